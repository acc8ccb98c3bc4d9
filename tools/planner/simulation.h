#pragma once
// The page's runs of days: the simulation engine (standin/simulation) that rentsim runs on the
// real DLL, here on the plug-in's code linked in. Every input gives JSON; an error is a message
// in it, never an exception.

#include <optional>
#include <string>
#include <string_view>

namespace planner {

// A run of the page's fields (rentsim's options of the same names), the settings file's bytes
// or none, played and kept for the calls below: the run's summary (simulation::runJson), or
// {"ok": false, "error"} with the "field" (days, cash, income or jumps) whose value the run
// cannot take, in the page's words. With `trace`, the run keeps the trace of every host call,
// as rentsim --trace prints it.
std::string simulationJson(std::string_view days, std::string_view cash, std::string_view income,
                           std::string_view jumps, const std::optional<std::string>& config,
                           bool trace);

// Of the last run played (none: nothing): days `from` (0 first) on, at most `count` of them
// (simulation::daysJson); the chart's points (simulation::chartJson); the CSV; the trace (empty
// unless the run kept one).
std::string keptDaysJson(int from, int count);
std::string keptChartJson();
std::string keptCsv();
std::string keptTraceText();

// The page's fields from a rentsim scenario file called `name` (empty: no name), read as rentsim
// reads it: {"ok", "days", "cash", "income", "jumps", "config", "config_name"} with the
// config's name as the file gives it (taken from the name's folder, if it has one) and the
// last part of that name, and what the page does with the file (simulation::pagePlan): "file"
// ({"path", "name"} to ask the player for, or null), "shows" ("run", or "check" for the check's
// report on that file), "trace" (whether the run keeps one) and "notes" (sentences to show);
// or {"ok": false, "error"} in rentsim's words, naming the line.
std::string scenarioJson(std::string_view text, std::string_view name);

}  // namespace planner
