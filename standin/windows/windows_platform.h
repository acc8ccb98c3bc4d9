#pragma once
// Scenarios under Wine: the real plug-in DLL loaded with LoadLibrary, its host calls arriving
// through the stand-in ScriptHookRDR2.dll, and its script run in a fiber, as the host runs it.
// The verbs only Windows can honour are the runner's (runner.cpp).

#include <windows.h>

#include <string>

#include "scenario.h"

// Scenario files and traces are UTF-8; Windows takes paths as UTF-16 through its wide calls (the
// narrow ones read the ANSI code page, which cannot name every folder).
std::wstring utf8ToWide(const std::string& text);
std::string wideToUtf8(const std::wstring& text);

class WindowsPlatform : public scenario::Platform {
 public:
  // Binds the stand-in host and makes the calling thread a fiber. One per process.
  WindowsPlatform();

  // The stand-in host's calls go to game.host() from now on.
  void* loadPlugin(scenario::Game& game, const std::string& path) override;
  void unloadPlugin() override;
  bool startScript(host_protocol::ScriptFunction script) override;
  bool resumeScript() override;
  void suspendScript() override { SwitchToFiber(runnerFiber_); }
  void dropScript() override;
  bool enterScratchDirectory() override;
  std::string moduleVariables() override;
  const char* name() const override { return "windows"; }

 private:
  static void WINAPI runScript(void* platform);

  std::wstring startDirectory_;  // where a relative plug-in path is taken from
  HMODULE plugin_ = nullptr;
  void* runnerFiber_ = nullptr;
  void* scriptFiber_ = nullptr;
  host_protocol::ScriptFunction script_ = nullptr;
  bool scriptReturned_ = false;
};
