#include "windows_platform.h"

#include "standin.h"

namespace {

// The protocol the stand-in DLL's calls go to.
host_protocol::HostProtocol* boundHost = nullptr;

void hostRegister(void* module, void (*script)()) {
  boundHost->scriptRegister(module, script);
}
void hostUnregister(void* module) {
  boundHost->scriptUnregister(module);
}
void hostWait(unsigned long milliseconds) {
  // unsigned long is 32 bits on Windows, so the cast loses nothing.
  boundHost->scriptWait(static_cast<std::uint32_t>(milliseconds));
}
void hostNativeInit(std::uint64_t hash) {
  boundHost->nativeInit(hash);
}
void hostNativePush64(std::uint64_t value) {
  boundHost->nativePush64(value);
}
std::uint64_t* hostNativeCall() {
  return boundHost->nativeCall();
}

// The order must match StandinCallbacks: register, unregister, wait, init, push, call.
const StandinCallbacks kCallbacks = {hostRegister,   hostUnregister,   hostWait,
                                     hostNativeInit, hostNativePush64, hostNativeCall};

std::wstring currentDirectory() {
  // Asked with no buffer, GetCurrentDirectoryW returns the length with its terminator; the second
  // call returns it without, so resize drops the trailing null.
  std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
  directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
  return directory;
}

}  // namespace

std::wstring utf8ToWide(const std::string& text) {
  const int size = static_cast<int>(text.size());
  // A first call with no buffer returns the count of UTF-16 units; with an explicit length no
  // terminator is counted or written, and empty text gives an empty string.
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string wideToUtf8(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  return utf8;
}

WindowsPlatform::WindowsPlatform() {
  // ConvertThreadToFiber gives runScript and suspendScript a fiber to switch back to.
  standinBind(&kCallbacks);
  runnerFiber_ = ConvertThreadToFiber(nullptr);
  startDirectory_ = currentDirectory();
}

void* WindowsPlatform::loadPlugin(scenario::Game& game, const std::string& path) {
  boundHost = &game.host();
  // A relative path is taken from where the runner started, so a scenario may change the
  // working directory first.
  const bool relative = path[0] != '\\' && path[0] != '/' && (path.size() < 2 || path[1] != ':');
  const std::wstring file =
      relative ? startDirectory_ + L"\\" + utf8ToWide(path) : utf8ToWide(path);
  plugin_ = LoadLibraryW(file.c_str());
  if (plugin_ == nullptr) {
    const DWORD error = GetLastError();
    // plugin_ stays null and is returned as null.
    game.fail("LoadLibrary(%s) failed with error %lu", wideToUtf8(file).c_str(), error);
  }
  return plugin_;
}

void WindowsPlatform::unloadPlugin() {
  FreeLibrary(plugin_);
  plugin_ = nullptr;
}

bool WindowsPlatform::startScript(host_protocol::ScriptFunction script) {
  if (runnerFiber_ == nullptr) return false;
  script_ = script;
  scriptReturned_ = false;
  // The 256 KiB is the stack committed at first; runScript gets this to reach script_.
  scriptFiber_ = CreateFiber(256 * 1024, runScript, this);
  return scriptFiber_ != nullptr;
}

void WINAPI WindowsPlatform::runScript(void* platform) {
  auto* self = static_cast<WindowsPlatform*>(platform);
  self->script_();
  // A fiber routine that returns ends its thread, so it marks the return and switches back for
  // resumeScript to see.
  self->scriptReturned_ = true;
  SwitchToFiber(self->runnerFiber_);
}

bool WindowsPlatform::resumeScript() {
  if (scriptFiber_ == nullptr || scriptReturned_) return false;
  SwitchToFiber(scriptFiber_);
  // True while the script is parked in a wait, false once it has returned.
  return !scriptReturned_;
}

void WindowsPlatform::dropScript() {
  // The fiber holds frames of the unloaded module; it is never resumed.
  if (scriptFiber_ != nullptr) DeleteFiber(scriptFiber_);
  scriptFiber_ = nullptr;
}

std::string WindowsPlatform::moduleVariables() {
  std::string bytes;
  if (plugin_ == nullptr) return bytes;
  // An HMODULE is the base address of the mapped image, so the PE headers are read in place. Every
  // writable section is appended in section order at its in-memory size.
  const auto* base = reinterpret_cast<const unsigned char*>(plugin_);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (section->Characteristics & IMAGE_SCN_MEM_WRITE) {
      bytes.append(reinterpret_cast<const char*>(base + section->VirtualAddress),
                   section->Misc.VirtualSize);
    }
  }
  return bytes;
}

bool WindowsPlatform::enterScratchDirectory() {
  wchar_t base[MAX_PATH + 1], directory[MAX_PATH];
  if (GetTempPathW(MAX_PATH + 1, base) == 0 || GetTempFileNameW(base, L"rnt", 0, directory) == 0) {
    return false;
  }
  // GetTempFileName made a file of that name; a directory takes its place.
  DeleteFileW(directory);
  // True only if the directory is both made and entered.
  return CreateDirectoryW(directory, nullptr) && SetCurrentDirectoryW(directory);
}
