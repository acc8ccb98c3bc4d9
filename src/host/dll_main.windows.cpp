// The DLL entry point. The only file of the plug-in that includes <windows.h>.
#include <windows.h>

#include "host/script_main.h"

// extern "C": the runtime's DLL start-up calls DllMain by its plain name, and would fall
// back to an empty default of its own if ours were C++-mangled.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
  return moduleEntry(module, reason);
}
