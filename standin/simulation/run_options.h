#pragma once
// What a run plays, read from rentsim's command line, a scenario file or the planner page's
// fields: one reading for every program, with the same words and the same bounds for each
// error. Nothing here opens a file: the caller gives the bytes (rentsim's runner reads them
// from the names given, the page from the files the player chose), and a config is only named.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simulation {

// Three centuries of game days.
inline constexpr int kMaxDays = 100000;

// A scenario file holds one option a line: a year of daily jumps is 5 KiB, a hundred thousand
// jumps 2 MiB. A longer file is refused (readScenario), so a caller reads one byte past this.
inline constexpr std::size_t kScenarioFileLimit = 16 << 20;
// More than both the plug-in (1 MiB) and the settings check (the 1 MiB the plug-in reads and
// 1 MiB past it) read of a settings file: a longer file is copied this far for the run, and
// both read the copy as they would the whole file.
inline constexpr std::size_t kSettingsCopyLimit = 16 << 20;

// The bytes of a settings file that a run copies for its plug-in (kSettingsCopyLimit).
std::string_view settingsCopy(std::string_view bytes);

struct Jump {
  std::int64_t day = 0;
  std::int64_t delta = 0;
  // Where it was given, for the error when the run has no such day: "run.rentsim:4: ", or
  // empty for the command line and the page's field.
  std::string where;
  // Given in the page's field, whose errors speak of no option.
  bool fromField = false;
};

struct RunOptions {
  int days = 7;
  std::int64_t cash = 0;
  std::vector<std::int64_t> income{0};
  std::vector<Jump> jumps;  // in the order given: a later jump on the same day wins
  // The files named, as given; a relative one a scenario file names is taken from that file's
  // folder, where it has one. The settings file: none for the plug-in's defaults.
  std::optional<std::string> config;
  bool csv = false;
  bool trace = false;
  std::optional<std::string> check;
  std::optional<std::string> plot;
  bool help = false;
  // The line of a scenario file that asked for the CSV, the trace, the check or the plot
  // ("run.rentsim:4: "; empty when none did): the page, which has no terminal or folder of its
  // own, says what it does with each such line.
  std::string csvLine, traceLine, checkLine, plotLine;
  // The calendar day the game shows on each game day, 1 first; filled by finishOptions.
  std::vector<std::int64_t> calendar;
};

// The name given to --scenario on `arguments`, the last one if several.
std::optional<std::string> scenarioNamed(const std::vector<std::string>& arguments);

// Sets in `options` what a scenario file says, line by line. `name` is the file as the modder
// knows it: errors start with "NAME:LINE: ", and a relative file name (config, check, plot) is
// taken from its folder.
// A file longer than kScenarioFileLimit is an error. Lines end with CR LF, LF or a lone CR
// (which a settings file keeps inside its line); a byte-order mark may start it; any byte that
// is no UTF-8 is an error that names its line.
bool readScenario(std::string_view bytes, std::string_view name, RunOptions& options,
                  std::string& error);

// Sets what the command line says (its --scenario aside, which the caller read first).
bool readArguments(const std::vector<std::string>& arguments, RunOptions& options,
                   std::string& error);

// Checks the options against each other and the run (every jump on a day of the run, the
// calendar inside the 32-bit range) and fills in the calendar.
bool finishOptions(RunOptions& options, std::string& error);

// The picture format a plot's name asks for by its extension, in any case: "svg" or "png", or
// empty for any other name.
std::string plotFormat(std::string_view name);

// The page's fields, each read as its option reads its value; an error names no option, and
// `field` says whose it is: "days", "cash", "income" or "jumps".
bool readFields(std::string_view days, std::string_view cash, std::string_view income,
                std::string_view jumps, RunOptions& options, std::string& error,
                std::string& field);

// The page's fields that give `options` (finished) again: the days, the cash, the income list
// ("0,40000") and the jumps ("9:+3, 12:-2"), each as its field reads it.
struct Fields {
  std::string days, cash, income, jumps;
};
Fields fieldsOf(const RunOptions& options);

// A jump as the page's field writes it: "9:+3".
std::string jumpText(const Jump& jump);

// rentsim --help.
std::string helpText();

}  // namespace simulation
