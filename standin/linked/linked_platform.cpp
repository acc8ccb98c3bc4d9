/*
 * Plays the plug-in's load and unload in a build where its code is linked in. Loading binds the
 * game's host protocol as the target of the plug-in's host calls, resets the module variables and
 * calls the module entry with 1; unloading calls it with 0. The address of a member byte serves as
 * the module handle, which the host compares with the handle given at register. Scratch
 * directories made here are removed, and the host unbound, when the platform is destroyed.
 */
#include "linked_platform.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "fresh_load.h"
#include "host/script_main.h"
#include "native_host.h"

LinkedPlatform::~LinkedPlatform() {
  native_host::bind(nullptr);
  std::error_code ignored;
  for (const std::string& directory : scratch_) std::filesystem::remove_all(directory, ignored);
}

void* LinkedPlatform::loadPlugin(scenario::Game& game, const std::string&) {
  native_host::bind(&game.host());
  // The reset comes before the entry, so the entry sees the values a fresh load gives, not those a
  // previous load left behind.
  giveFreshLoadState();
  moduleEntry(&module_, 1);
  return &module_;
}

void LinkedPlatform::unloadPlugin() {
  moduleEntry(&module_, 0);
}

bool LinkedPlatform::enterScratchDirectory() {
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "rent-scenario-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place and creates the directory; on any failure nothing is
  // recorded and the working directory stays as it was.
  if (error || mkdtemp(pattern.data()) == nullptr) return false;
  scratch_.push_back(pattern);
  std::filesystem::current_path(pattern, error);
  return !error;
}

std::string LinkedPlatform::moduleVariables() {
  return moduleStateBytes();
}

void LinkedPlatform::skip(const std::string& what) {
  skipped_.push_back("skipped natively: " + what);
  std::fprintf(stderr, "%s\n", skipped_.back().c_str());
}

scenario::Outcome LinkedPlatform::ownVerb(scenario::Game&, const scenario::Words& words,
                                          const std::string& text) {
  const std::string line = text.substr(0, text.find_last_not_of(" \t") + 1);
  const std::string& verb = words[0];
  if ((verb == "locale" && words.size() == 2) || (verb == "cycles" && words.size() == 3) ||
      (verb == "script-fiber" && words.size() == 3)) {
    skip(line);
    return scenario::Outcome::Skipped;
  }
  if (verb == "hold" && words.size() == 3) {
    // A POSIX file is always shared; only holding it without sharing changes what the plug-in
    // can read.
    if (words[2] == "shared") {
      skip(line);
      return scenario::Outcome::Skipped;
    }
    skip(line + ", and the rest of the scenario, which depends on it");
    return scenario::Outcome::RestNeedsIt;
  }
  return scenario::Outcome::Unknown;
}
