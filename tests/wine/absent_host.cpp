// The plug-in in a game process without the script host: no ScriptHookRDR2.dll anywhere the
// loader looks (this program lies in a folder of its own and imports nothing of the host). The
// load must fail cleanly: LoadLibrary returns no module with ERROR_MOD_NOT_FOUND (126), nothing
// of the plug-in stays mapped, and the process goes on, to a second attempt that ends the same
// way. The loader binds a module's imports before it runs any of its code, the runtime's
// start-up and DllMain included; had DllMain run, its first act would have been a call into the
// missing host, and the process would not go on.
//   absent_host.exe PLUGIN
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

bool loadFails(const wchar_t* plugin, int attempt) {
  SetLastError(0);
  HMODULE module = LoadLibraryW(plugin);
  const DWORD error = GetLastError();
  if (module != nullptr) {
    std::printf("attempt %d: the plug-in loaded without its host\n", attempt);
    FreeLibrary(module);
    return false;
  }
  if (error != ERROR_MOD_NOT_FOUND) {
    std::printf("attempt %d: LoadLibrary failed with error %lu, not %ld\n", attempt, error,
                ERROR_MOD_NOT_FOUND);
    return false;
  }
  if (GetModuleHandleW(plugin) != nullptr) {
    std::printf("attempt %d: the plug-in stayed mapped after its load failed\n", attempt);
    return false;
  }
  std::printf("attempt %d: LoadLibrary failed with error %lu; nothing of the plug-in is mapped\n",
              attempt, error);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: absent_host.exe PLUGIN\n", stderr);
    return 2;
  }
  // Without these the test would prove nothing: a missing file fails with error 126 too.
  if (GetFileAttributesW(argv[1]) == INVALID_FILE_ATTRIBUTES) {
    std::puts("the plug-in's file is not there");
    return 1;
  }
  if (LoadLibraryW(L"ScriptHookRDR2.dll") != nullptr) {
    std::puts("a ScriptHookRDR2.dll is within the loader's reach");
    return 1;
  }
  const bool clean = loadFails(argv[1], 1) && loadFails(argv[1], 2);
  std::puts(clean ? "the process goes on" : "the load did not fail cleanly");
  return clean ? 0 : 1;
}
