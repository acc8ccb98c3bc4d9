#pragma once
// Scenarios in the native build: the plug-in's code linked into the test, "loaded" by giving it
// the state a fresh load of the DLL has and calling its module entry, its script run on a
// thread of its own (script_thread.h). Verbs that only Windows can honour are skipped, each with
// a line on stderr saying so.

#include <string>
#include <vector>

#include "scenario.h"
#include "script_thread.h"

class NativePlatform final : public scenario::Platform {
 public:
  NativePlatform() = default;
  NativePlatform(const NativePlatform&) = delete;
  NativePlatform& operator=(const NativePlatform&) = delete;
  // Removes the scratch directories and unbinds the host.
  ~NativePlatform();

  void* loadPlugin(scenario::Game& game, const std::string& path) override;
  void unloadPlugin() override;
  bool startScript(host_protocol::ScriptFunction script) override;
  bool resumeScript() override { return script_.resume(); }
  void suspendScript() override;
  void dropScript() override { script_.stop(); }
  bool enterScratchDirectory() override;
  std::string moduleVariables() override;
  scenario::Outcome windowsVerb(scenario::Game& game, const scenario::Words& words,
                                const std::string& text) override;

  // The lines skipped, as written to stderr.
  const std::vector<std::string>& skipped() const { return skipped_; }

 private:
  void skip(const std::string& what);

  char module_ = 0;  // its address is the module handle
  ScriptThread script_;
  std::vector<std::string> scratch_;
  std::vector<std::string> skipped_;
};
