// The script host's six functions declared as its contract gives them, with the types of
// <windows.h> written out as that header declares them, and defined so that the object file
// carries their names. Compiled only by clang for the MSVC x64 target: the names it mangles are
// what the host exports, and check-host-names compares them with src/host/host_names.txt.
// Written apart from script_host.h on purpose: its portable types would mangle otherwise.

struct HINSTANCE__ {
  int unused;
};
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using DWORD = unsigned long;
using UINT64 = unsigned long long;

void scriptRegister(HMODULE, void (*)()) {}
void scriptUnregister(HMODULE) {}
void scriptWait(DWORD) {}
void nativeInit(UINT64) {}
void nativePush64(UINT64) {}
UINT64* nativeCall() {
  return nullptr;
}
