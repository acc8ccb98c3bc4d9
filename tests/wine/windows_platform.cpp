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

const StandinCallbacks kCallbacks = {hostRegister,   hostUnregister,   hostWait,
                                     hostNativeInit, hostNativePush64, hostNativeCall};

}  // namespace

WindowsPlatform::WindowsPlatform() {
  standinBind(&kCallbacks);
  // If this fails and gives null, the failure stays quiet here: startScript then returns false.
  runnerFiber_ = ConvertThreadToFiber(nullptr);
  char directory[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, directory);
  startDirectory_ = directory;
}

void* WindowsPlatform::loadPlugin(scenario::Game& game, const std::string& path) {
  boundHost = &game.host();
  // A relative path is taken from where the runner started, so a scenario may change the
  // working directory first.
  const bool relative = path[0] != '\\' && path[0] != '/' && (path.size() < 2 || path[1] != ':');
  const std::string file = relative ? startDirectory_ + "\\" + path : path;
  plugin_ = LoadLibraryA(file.c_str());
  if (plugin_ == nullptr) {
    game.fail("LoadLibrary(%s) failed with error %lu", file.c_str(), GetLastError());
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
  scriptFiber_ = CreateFiber(256 * 1024, runScript, this);
  return scriptFiber_ != nullptr;
}

void WINAPI WindowsPlatform::runScript(void* platform) {
  auto* self = static_cast<WindowsPlatform*>(platform);
  self->script_();
  // The flag is set before switching away because a fiber function must not return. resumeScript
  // reads it to report that the script has finished.
  self->scriptReturned_ = true;
  SwitchToFiber(self->runnerFiber_);
}

bool WindowsPlatform::resumeScript() {
  if (scriptFiber_ == nullptr || scriptReturned_) return false;
  SwitchToFiber(scriptFiber_);
  // True only while the script is suspended partway through its run.
  return !scriptReturned_;
}

void WindowsPlatform::dropScript() {
  // The fiber holds frames of the unloaded module; it is never resumed.
  if (scriptFiber_ != nullptr) DeleteFiber(scriptFiber_);
  scriptFiber_ = nullptr;
}

bool WindowsPlatform::enterScratchDirectory() {
  char base[MAX_PATH], directory[MAX_PATH];
  if (GetTempPathA(MAX_PATH, base) == 0 || GetTempFileNameA(base, "rnt", 0, directory) == 0) {
    return false;
  }
  // GetTempFileName made a file of that name; a directory takes its place.
  DeleteFileA(directory);
  return CreateDirectoryA(directory, nullptr) && SetCurrentDirectoryA(directory);
}
