// A tiny plug-in shaped like the real one: it binds the host's six functions and nothing else.
// tests/pe/pe_fixtures.cmake builds it once as it ships and in variants that each break one rule
// pe_check holds the release DLL to; the macros below select a variant.
#include <cstdint>
#include <string>

#include "host/script_host.h"

#if defined(PE_FIXTURE_WRONG_WAIT)
// A wait declared with int where the host takes an unsigned long: another decorated name.
extern "C" void wrongWait(int milliseconds) __asm__("\"?scriptWait@@YAXH@Z\"");
#define FIXTURE_WAIT(milliseconds) wrongWait(milliseconds)
#else
#define FIXTURE_WAIT(milliseconds) scriptWait(milliseconds)
#endif

static void fixtureScript() {
  for (std::uint64_t day = 0;; ++day) {
    nativeInit(0x1234);
#if !defined(PE_FIXTURE_NO_PUSH)
    nativePush64(day);
#endif
    nativeCall();
#if defined(PE_FIXTURE_RUNTIME)
    // Pulls in libstdc++ and its unwinder, which a link without -static takes from DLLs.
    try {
      throw std::string("day");
    } catch (const std::string&) {
    }
#endif
    FIXTURE_WAIT(0);
  }
}

// Plain types: the fixtures, like the plug-in's portable code, do without <windows.h>.
extern "C" int DllMain(void* module, unsigned long reason, void*) {
  if (reason == 1) scriptRegister(module, fixtureScript);
  if (reason == 0) scriptUnregister(module);
  return 1;
}

#if defined(PE_FIXTURE_EXPORT)
extern "C" __declspec(dllexport) int fixtureVersion() {
  return 1;
}
#endif

#if defined(PE_FIXTURE_EXE)
int main() {
  return DllMain(nullptr, 1, nullptr) - 1;
}
#endif
