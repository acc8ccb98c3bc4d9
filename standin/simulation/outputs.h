#pragma once
// What a run shows: the table, the CSV, the closing summary and the notes (run_json.h has the
// planner page's JSON).
// The table's sums are exact; the notices beside them are the plug-in's own, whose dollar texts
// go through single precision, and a note names where the two differ.

#include <optional>
#include <string>
#include <vector>

#include "play.h"
#include "run_options.h"

namespace simulation {

// The lines above the table, the table, and the closing summary, each line ended by "\n".
std::string table(const RunOptions& options, const Run& run);

// The CSV of `rentsim --csv`: a row per day, sums in cents.
std::string csv(const std::vector<Day>& days);

// The run's settings as rent_config.ini holds them, each by its name, cents named as cents:
// "DailyRent 5000 cents, BountyAfterDays 7".
std::string settingValues(const Settings& settings);

// The line that sums up a run.
std::string closing(const RunOptions& options, const std::vector<Day>& days);

// The note for the rent and bounties whose notice texts differ from the exact ones, if any.
std::optional<std::string> precisionNote(std::int64_t rent, const std::vector<Day>& days);

// Why a day settled as it did, when its calendar did not move by exactly one day.
std::optional<std::string> calendarNote(const Day& row, const Day* previous);

}  // namespace simulation
