#pragma once
// What the planner page does with a scenario file. rentsim writes to a terminal and into
// folders; the page has neither. For each line that asks for what only they give (the CSV or
// the trace in place of the table, the settings check's report in place of a run, a picture
// of the chart), the page gives the same result where it can show it and says so, naming the
// line: a scenario never plays differently without a word.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_options.h"

namespace simulation {

struct PagePlan {
  // The file the page asks the player for, by the name a file chooser gives (no folder): the
  // settings file of the run, or the file to check. None: the run has no settings file.
  std::optional<std::string> file;
  std::string fileName;
  // The settings check's report on `file` in place of a run, as rentsim shows it.
  bool check = false;
  // The run keeps the trace of every host call, for the player to download.
  bool trace = false;
  // What the page does with the scenario, in sentences to show: the file to choose, then each
  // line that the page answers its own way.
  std::vector<std::string> notes;
};

// The plan for `options` (finished) from the scenario file the player calls `scenarioName`.
PagePlan pagePlan(const RunOptions& options, std::string_view scenarioName);

}  // namespace simulation
