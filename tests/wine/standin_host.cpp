// The stand-in ScriptHookRDR2.dll: forwards every host call to the bound runner.
#define standinBind standinBindImported
#include "standin.h"
#undef standinBind

#include <cstdio>
#include <cstdlib>

namespace {

// Set only by standinBind; each forwarding function reads it through runner().
const StandinCallbacks* bound = nullptr;

// Aborts with a message on stderr when nothing is bound, so a host call made before binding never
// dereferences null.
const StandinCallbacks& runner() {
  if (bound == nullptr) {
    std::fputs("stand-in host: called before a runner was bound\n", stderr);
    std::abort();
  }
  return *bound;
}

}  // namespace

extern "C" {

// Only the pointer is kept, so the table must outlive every later host call.
void standinBind(const StandinCallbacks* callbacks) {
  bound = callbacks;
}
void standinRegister(void* module, void (*script)()) {
  runner().scriptRegister(module, script);
}
void standinUnregister(void* module) {
  runner().scriptUnregister(module);
}
void standinWait(unsigned long milliseconds) {
  runner().scriptWait(milliseconds);
}
void standinNativeInit(std::uint64_t hash) {
  runner().nativeInit(hash);
}
void standinNativePush64(std::uint64_t value) {
  runner().nativePush64(value);
}
std::uint64_t* standinNativeCall() {
  return runner().nativeCall();
}

}  // extern "C"
