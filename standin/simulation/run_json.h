#pragma once
// The run as the planner page asks for it, a part at a time: the run's summary at once, then a
// page of its days, the chart's points, or the CSV (outputs.h) when the player downloads it. A
// run of 100,000 days written whole as JSON was 35 MB that the page's worker had to read.

#include <cstddef>
#include <string>
#include <vector>

#include "play.h"
#include "run_options.h"

namespace simulation {

// {"closing", "day_count", "error": null, "exit_status", "needs_look", "ok": true,
// "precision_note", "settings": {each setting's name: its value}, "settings_text" (outputs.h's
// settingValues), "summary"}.
std::string runJson(const RunOptions& options, const Run& run);

// Days `from` (0 first) on, at most `count` of them, as a JSON array of {bounty, bounty_text,
// calendar, cash, cash_text, day, debt, debt_text, due, due_text, note, notices, settled, taken,
// taken_text, unpaid}.
std::string daysJson(const std::vector<Day>& days, std::size_t from, std::size_t count);

// The chart's points (chart_points.h) as columns: {"bounty", "cash", "day", "debt"}, in cents,
// null where a day has no such sum.
std::string chartJson(const std::vector<Day>& days);

}  // namespace simulation
