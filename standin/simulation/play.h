#pragma once
// A run: the plug-in loaded fresh through a stand-in host's platform, the calendar turning each
// game day (or jumping), the plug-in settling on its next check, then the player earning the
// day's income; its days recorded from the game's callbacks. The same steps for rentsim, which
// loads the real DLL under Wine, and for the planner page, which links the plug-in's code.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "days.h"
#include "run_options.h"
#include "scenario.h"
#include "wording.h"

namespace simulation {

// The settings the plug-in reads from the run's rent_config.ini, as the settings check reads
// them: its own reading code.
struct Settings {
  // Each setting's value, in the order of rent_config::kSettings.
  config_check::SettingValues values{};
  std::string summary;  // the check's words
  // The check finds something in the file for the player to look at.
  bool needsLook = false;
  int checkStatus = 0;
};

// The value the run's plug-in holds for the setting `key`.
std::int64_t settingValue(const Settings& settings, rent_config::Key key);

// Where the plug-in plays: its working directory, which holds the run's rent_config.ini when
// the run has one; the name it is loaded by; the trace of every host call (null: none); and
// who hears of each game day played.
struct Stage {
  scenario::Platform& platform;
  std::string folder;
  std::string plugin;
  std::FILE* trace = nullptr;
  std::function<void(int day)> dayPlayed;
};

struct Run {
  Settings settings;
  std::vector<Day> days;
};

// Plays the days of `options` (finished) on `stage`; false with `error` when the plug-in broke
// the host's contract or the run could not be played.
bool play(const RunOptions& options, Stage& stage, Run& run, std::string& error);

}  // namespace simulation
