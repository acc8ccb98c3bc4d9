#pragma once
// Days of play, as rentsim plays them: the plug-in's own code loaded fresh under the stand-in
// host, on a virtual clock, the calendar turning each game day (or jumping), the player earning
// each day's income after the plug-in settled. The rows, the CSV and the notes are rentsim's.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planner {

// What a run plays; rentsim's options of the same names.
struct SimulationInput {
  int days = 7;
  std::int64_t cash = 0;
  std::vector<std::int64_t> income{0};
  std::map<int, std::int64_t> jumps;  // game day -> calendar delta
  // The settings file's bytes; none: the plug-in's defaults.
  std::optional<std::string> config;
  // The config's name as a scenario file gives it, for the page to ask for that file.
  std::string configName;
};

// The inputs a rentsim scenario file (`--scenario`) gives, or nullopt with `error`. A config
// named in it is only named: its bytes come from the player.
std::optional<SimulationInput> readScenarioFile(std::string_view text, std::string& error);

// The inputs from the page's fields, as rentsim's options take them; nullopt with `error`.
std::optional<SimulationInput> readInputs(std::string_view days, std::string_view cash,
                                          std::string_view income, std::string_view jumps,
                                          std::string& error);

// JSON of the run: {"ok", "error", "settings", "summary", "exit_status", "precision_note",
// "rows": [{day, calendar, settled, cash, due, taken, debt, unpaid, bounty, notices, note,
// and the dollar texts of each sum}], "closing", "csv"}.
std::string simulationJson(const SimulationInput& input);

// The CSV that `rentsim --csv` writes for the same run (also in the JSON above).
std::string simulationCsv(const SimulationInput& input, std::string& error);

}  // namespace planner
