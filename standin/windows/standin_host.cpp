// The stand-in ScriptHookRDR2.dll: forwards every host call to the bound runner.
#define standinBind standinBindImported
#include "standin.h"
#undef standinBind

#include <cstdio>
#include <cstdlib>

namespace {

const StandinCallbacks* bound = nullptr;

const StandinCallbacks& runner() {
  if (bound == nullptr) {
    std::fputs("stand-in host: called before a runner was bound\n", stderr);
    std::abort();
  }
  return *bound;
}

}  // namespace

// The host's six functions under the plain names that the generated .def exports under the
// decorated ones.
extern "C" {

void standinBind(const StandinCallbacks* callbacks) {
  bound = callbacks;
}
void scriptRegister(void* module, void (*script)()) {
  runner().scriptRegister(module, script);
}
void scriptUnregister(void* module) {
  runner().scriptUnregister(module);
}
void scriptWait(unsigned long milliseconds) {
  runner().scriptWait(milliseconds);
}
void nativeInit(std::uint64_t hash) {
  runner().nativeInit(hash);
}
void nativePush64(std::uint64_t value) {
  runner().nativePush64(value);
}
std::uint64_t* nativeCall() {
  return runner().nativeCall();
}

}  // extern "C"
