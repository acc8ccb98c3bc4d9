/*
 * Decides what the planner page asks for and says for a scenario's options. A check option takes
 * over the whole plan: it names the file to check and returns before config, csv, trace or plot
 * are looked at. Otherwise the config file, if any, becomes the file to choose, and each of csv,
 * trace and plot adds a sentence that starts with that option's own line; only trace also sets a
 * flag.
 */
#include "page_plan.h"

#include "shown_text.h"

namespace simulation {
namespace {

// The last part of a path as the scenario gives it, either separator.
std::string lastPart(std::string_view path) {
  // Either separator counts, so "a\\b/c.ini" gives "c.ini", and a path with neither comes back
  // whole.
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string choose(const std::string& path, const std::string& name) {
  // When the path is already the bare name, the sentence has just shown it, so "it" stands in for
  // it.
  return "choose " + (path == name ? std::string("it") : shownName(name)) +
         " under \u201cThis file\u201d";
}

}  // namespace

PagePlan pagePlan(const RunOptions& options, std::string_view scenarioName) {
  PagePlan plan;
  // An empty scenario name falls back to "The scenario".
  const std::string scenario = shownName(scenarioName.empty() ? "The scenario" : scenarioName);
  if (options.check) {
    // rentsim checks the file and plays nothing: the run's other outputs never come.
    plan.check = true;
    plan.file = *options.check;
    plan.fileName = lastPart(*options.check);
    plan.notes.push_back(options.checkLine + "check " + shownName(*options.check) +
                         ": rentsim shows the settings check's report on that file in place of a "
                         "run, and so does the page, for the file as if it lay beside "
                         "RentPlugin.asi: " +
                         choose(*options.check, plan.fileName) + " and press Simulate.");
    return plan;
  }
  if (options.config) {
    plan.file = *options.config;
    plan.fileName = lastPart(*options.config);
    plan.notes.push_back(scenario + " names the settings file " + shownName(*options.config) +
                         ": " + choose(*options.config, plan.fileName) + ".");
  } else {
    // No file is set, so the page asks for none.
    plan.notes.push_back(scenario + " uses no settings file: the plug-in's defaults.");
  }
  if (options.csv) {
    plan.notes.push_back(options.csvLine +
                         "csv: rentsim writes the days as CSV in place of the table; the page "
                         "shows the table, and that CSV is the download below it.");
  }
  if (options.trace) {
    plan.trace = true;
    plan.notes.push_back(options.traceLine +
                         "trace: rentsim prints every host call of the run in place of the "
                         "table; the page shows the table, and that trace is a download below "
                         "it.");
  }
  if (options.plot) {
    plan.notes.push_back(options.plotLine + "plot " + shownName(*options.plot) +
                         ": rentsim draws cash and debt into that file; the page draws them in "
                         "its chart below and writes no file.");
  }
  return plan;
}

}  // namespace simulation
