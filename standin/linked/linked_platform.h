#pragma once
// Scenarios of a plug-in linked into its host rather than loaded as a DLL (the native tests,
// the WebAssembly build): "loaded" by giving the plug-in's code the state a fresh load of the DLL
// has and calling its module entry. Each build brings its own script context (a thread
// natively, the host's own stack in WebAssembly). Verbs that only Windows can honour are skipped,
// each with a line on stderr saying so.

#include <string>
#include <vector>

#include "scenario.h"

class LinkedPlatform : public scenario::Platform {
 public:
  LinkedPlatform() = default;
  LinkedPlatform(const LinkedPlatform&) = delete;
  LinkedPlatform& operator=(const LinkedPlatform&) = delete;

  void* loadPlugin(scenario::Game& game, const std::string& path) override;
  void unloadPlugin() override;
  bool enterScratchDirectory() override;
  std::string moduleVariables() override;
  // The Wine runner's verbs, which a linked plug-in's platform skips.
  scenario::Outcome ownVerb(scenario::Game& game, const scenario::Words& words,
                            const std::string& text) override;
  const char* name() const override { return "linked"; }

  // The lines skipped, as written to stderr.
  const std::vector<std::string>& skipped() const { return skipped_; }

 protected:
  // Removes the scratch directories and unbinds the host; the derived class has ended its
  // script first.
  ~LinkedPlatform();

 private:
  void skip(const std::string& what);

  char module_ = 0;  // its address is the module handle
  std::vector<std::string> scratch_;
  std::vector<std::string> skipped_;
};
