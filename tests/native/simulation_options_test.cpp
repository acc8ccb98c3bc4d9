// The simulation engine's reading of scenario files and command lines, which rentsim and the
// planner page share: each case gives the same options or the same error in both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_options.h"

namespace {

using simulation::RunOptions;

// What a reading gave, in a line: the options that matter, or the error.
std::string outcome(const RunOptions& options) {
  std::string jumps;
  for (std::int64_t day = 1; day < static_cast<std::int64_t>(options.calendar.size()); ++day) {
    const std::int64_t step = options.calendar[day] - options.calendar[day - 1];
    if (step != 1) jumps += " " + std::to_string(day + 1) + ":" + std::to_string(step);
  }
  std::string income;
  for (std::int64_t value : options.income)
    income += (income.empty() ? "" : ",") + std::to_string(value);
  return "days " + std::to_string(options.days) + ", cash " + std::to_string(options.cash) +
         ", income " + income + ", jumps" + (jumps.empty() ? " none" : jumps) + ", config " +
         options.config.value_or("none") + (options.csv ? ", csv" : "") +
         (options.trace ? ", trace" : "") + (options.check ? ", check " + *options.check : "") +
         (options.plot ? ", plot " + *options.plot : "");
}

// A scenario file called `name`, then `arguments` after it, as rentsim reads them.
std::string reading(std::string_view file, const std::string& name,
                    const std::vector<std::string>& arguments = {}) {
  RunOptions options;
  std::string error;
  if (!simulation::readScenario(file, name, options, error) ||
      !simulation::readArguments(arguments, options, error) ||
      !simulation::finishOptions(options, error)) {
    return error;
  }
  return outcome(options);
}

struct FileCase {
  std::string_view file;
  const char* name;
  std::string expected;
};

// A word of a megabyte, and what is echoed of it as a word and as a file's name: an error stays
// one short line.
const std::string kLongWord(1 << 20, 'w');
const std::string kLongWordShown = std::string(57, 'w') + "...";
const std::string kLongNameShown = std::string(197, 'w') + "...";
const std::string kDayzLong = "dayz " + kLongWord;
const std::string kCsvLong = "csv " + kLongWord;
const std::string kPlotLong = "plot " + kLongWord;
// Cut between characters, never inside one.
const std::string kDayzAccents = "dayz \xC3\xA9" + std::string(100, 'e');
// A file as long as a scenario file may be, and one a byte longer, whatever its lines.
const std::string kAtTheBound = "days 3\n" + std::string(simulation::kScenarioFileLimit - 7, '#');
const std::string kPastTheBound = kAtTheBound + "\n";

// The defaults: a week, no cash, no income, no jump, no settings file.
constexpr const char* kWeek = "days 7, cash 0, income 0, jumps none, config none";

const FileCase kFileCases[] = {
    // Line ends as in a settings file: CR LF, LF and a lone CR (old Mac files).
    {"days 4\rcash 100", "run.rentsim", "days 4, cash 100, income 0, jumps none, config none"},
    {"days 4\r\ncash 100\r\n", "run.rentsim",
     "days 4, cash 100, income 0, jumps none, config none"},
    {"days 5\r\n\rjump 9:+1", "run.rentsim",
     "run.rentsim:3: --jump 9:1: the day must be from 2 to 5 (day 1 is where the calendar starts)"},
    // Other characters that some editors break lines at are part of the line.
    {"days 4\fcash 100", "run.rentsim",
     "run.rentsim:1: argument --days: '4\\x0ccash 100' is not a whole number of days"},
    {"days 4\xE2\x80\xA8"
     "cash 100",
     "run.rentsim",
     "run.rentsim:1: argument --days: '4\\u2028cash 100' is not a whole number of days"},
    {"days\xC2\xA0"
     "5",
     "run.rentsim",
     "run.rentsim:1: unrecognized arguments: --days\xC2\xA0"
     "5 (after 'days' comes a <U+00A0> NO-BREAK SPACE, which separates nothing here: write a "
     "space or a tab)"},
    // A byte-order mark, dashes and equals signs as on a command line, comments.
    {"\xEF\xBB\xBF"
     "days 2",
     "run.rentsim", "days 2, cash 0, income 0, jumps none, config none"},
    {"--days=3\ncash=10000  # two days\n", "run.rentsim",
     "days 3, cash 10000, income 0, jumps none, config none"},
    {"# a week\n\n  \t\n", "run.rentsim", kWeek},
    // Flags take no value; options that take one need it.
    {"csv yes", "run.rentsim", "run.rentsim:1: unrecognized arguments: yes"},
    {"no-config x", "run.rentsim", "run.rentsim:1: unrecognized arguments: x"},
    {"config", "run.rentsim", "run.rentsim:1: argument --config: expected one argument"},
    {"days 3\njump\n", "run.rentsim", "run.rentsim:2: argument --jump: expected one argument"},
    {"csv\ntrace\n", "run.rentsim", "argument --trace: not allowed with argument --csv"},
    // A relative file name is taken from the scenario's folder; the page has none, only a name.
    {"config my.ini", "games/run.rentsim",
     "days 7, cash 0, income 0, jumps none, config games/my.ini"},
    {"check my.ini", "games/run.rentsim",
     "days 7, cash 0, income 0, jumps none, config none, check games/my.ini"},
    {"plot week.svg", "games/run.rentsim",
     "days 7, cash 0, income 0, jumps none, config none, plot games/week.svg"},
    {"check ../my.ini\nplot out/week.png", "C:\\Games\\run.rentsim",
     "days 7, cash 0, income 0, jumps none, config none, check C:\\Games\\../my.ini, "
     "plot C:\\Games\\out/week.png"},
    {"config my.ini", "", "days 7, cash 0, income 0, jumps none, config my.ini"},
    {"check my.ini\nplot week.svg", "run.rentsim",
     "days 7, cash 0, income 0, jumps none, config none, check my.ini, plot week.svg"},
    {"config /srv/my.ini", "games/run.rentsim",
     "days 7, cash 0, income 0, jumps none, config /srv/my.ini"},
    {"check D:\\my.ini\nplot \\\\server\\w.svg", "games/run.rentsim",
     "days 7, cash 0, income 0, jumps none, config none, check D:\\my.ini, plot "
     "\\\\server\\w.svg"},
    {"config a.ini\nno-config", "run.rentsim", kWeek},
    // Any byte that is no UTF-8 is an error naming its line, before any option is read.
    {"# r\xE9glages\ndays 2\n", "run.rentsim",
     "run.rentsim:1: the byte \\xe9 is no UTF-8: a scenario file is UTF-8 text"},
    {"days 3 # r\xE9glages", "run.rentsim",
     "run.rentsim:1: the byte \\xe9 is no UTF-8: a scenario file is UTF-8 text"},
    {"config caf\xE9.ini", "run.rentsim",
     "run.rentsim:1: the byte \\xe9 is no UTF-8: a scenario file is UTF-8 text"},
    {"dayz 1\ndays 3\xFF", "run.rentsim",
     "run.rentsim:2: the byte \\xff is no UTF-8: a scenario file is UTF-8 text"},
    {"days 3\xED\xA0\x80", "", "line 1: the byte \\xed is no UTF-8: a scenario file is UTF-8 text"},
    // Every option is checked against the run, naming the line that gave it.
    {"days 5\njump 9:+1\n", "run.rentsim",
     "run.rentsim:2: --jump 9:1: the day must be from 2 to 5 (day 1 is where the calendar starts)"},
    {"jump 9:+3\ndays 12", "", "days 12, cash 0, income 0, jumps 9:3, config none"},
    {"jump 1:+3", "",
     "line 1: --jump 1:3: the day must be from 2 to 7 (day 1 is where the calendar starts)"},
    {"days 3\njump 2:2147483647\n", "run.rentsim",
     "on day 2 the calendar would leave the 32-bit range"},
    {"days 9\njump 3\n", "run.rentsim",
     "run.rentsim:2: argument --jump: '3' is not DAY:DELTA (for example 5:+3 or 9:-2)"},
    // Sums in dollars get their cents in the hint.
    {"cash $50", "run.rentsim",
     "run.rentsim:1: argument --cash: '$50' is not a whole number of cents (amounts are in "
     "cents: $50.00 is 5000)"},
    {"cash -$12.5", "",
     "line 1: argument --cash: '-$12.5' is not a whole number of cents "
     "(amounts are in cents: -$12.50 is -1250)"},
    {"income 0,12.5", "",
     "line 1: argument --income: in '0,12.5': '12.5' is not a whole number "
     "of cents (amounts are in cents: $12.50 is 1250)"},
    {"cash fifty", "",
     "line 1: argument --cash: 'fifty' is not a whole number of cents (amounts "
     "are in cents: 5000 is $50.00)"},
    {"cash 2147483648", "",
     "line 1: argument --cash: 2147483648 is out of the 32-bit range "
     "(-2147483648 to 2147483647)"},
    {"days 0", "", "line 1: argument --days: 0 is not from 1 to 100000"},
    {"days 99999999999999999999999999", "",
     "line 1: argument --days: 999999999999999999999... is not from 1 to 100000"},
    // Names: unknown ones, ones no file may hold, and none at all; control bytes shown.
    {"dayz 2", "run.rentsim", "run.rentsim:1: unrecognized arguments: --dayz 2"},
    {std::string_view("dayz\0 2", 7), "run.rentsim",
     "run.rentsim:1: unrecognized arguments: --dayz\\x00 2"},
    {"d\x1b"
     "ays 2",
     "run.rentsim", "run.rentsim:1: unrecognized arguments: --d\\x1bays 2"},
    {"--", "run.rentsim", "run.rentsim:1: '--' names no option"},
    {"scenario other.rentsim", "run.rentsim",
     "run.rentsim:1: 'scenario' cannot stand in a scenario file"},
    {"--help", "run.rentsim", "run.rentsim:1: 'help' cannot stand in a scenario file"},
    // Whatever is echoed of a word is bounded.
    {kLongWord, "run.rentsim", "run.rentsim:1: unrecognized arguments: --" + kLongWordShown},
    {kDayzLong, "run.rentsim", "run.rentsim:1: unrecognized arguments: --dayz " + kLongWordShown},
    {kCsvLong, "run.rentsim", "run.rentsim:1: unrecognized arguments: " + kLongWordShown},
    {kPlotLong, "run.rentsim",
     "cannot tell the format of the plot " + kLongNameShown + ": name it FILE.svg or FILE.png"},
    {"dayz 2", kLongWord.c_str(), kLongNameShown + ":1: unrecognized arguments: --dayz 2"},
    {kDayzAccents, "run.rentsim",
     "run.rentsim:1: unrecognized arguments: --dayz \xC3\xA9" + std::string(56, 'e') + "..."},
    {kAtTheBound, "run.rentsim", "days 3, cash 0, income 0, jumps none, config none"},
    {kPastTheBound, "run.rentsim", "the scenario file run.rentsim is longer than 16 MiB"},
    {kPastTheBound, "", "the scenario file is longer than 16 MiB"},
};

TEST(ScenarioFileTest, EachFileGivesItsOptionsOrAnErrorNamingTheLine) {
  for (const FileCase& c : kFileCases) {
    EXPECT_EQ(reading(c.file, c.name), c.expected) << "file: " << c.file.substr(0, 80);
  }
}

struct CommandLineCase {
  const char* file;
  std::vector<std::string> arguments;
  std::string expected;
};

TEST(ScenarioFileTest, TheCommandLineComesAfterTheFile) {
  const CommandLineCase cases[] = {
      {"days 9\ncash 10\n", {}, "days 9, cash 10, income 0, jumps none, config none"},
      // The last line for an option decides, and the command line after the file's.
      {"days 9\ndays 5\n", {}, "days 5, cash 0, income 0, jumps none, config none"},
      {"days 9\ncash 10\n", {"--days", "7"}, "days 7, cash 10, income 0, jumps none, config none"},
      {"days 9\n",
       {"--days=4", "--days", "6"},
       "days 6, cash 0, income 0, jumps none, config none"},
      // Jumps add up, the file's first; a later one on the same day wins.
      {"days 9\njump 3:+2\n--jump=5:0\n",
       {"--jump", "4:-1", "--jump=3:+3"},
       "days 9, cash 0, income 0, jumps 3:3 4:-1 5:0, config none"},
      {"days 9\ncsv\n", {"--csv"}, "days 9, cash 0, income 0, jumps none, config none, csv"},
      {"config my.ini\n", {"--no-config"}, kWeek},
      {"csv\n", {"--trace"}, "argument --trace: not allowed with argument --csv"},
      {"trace\n", {"--csv"}, "argument --trace: not allowed with argument --csv"},
      {"jump 3:+2\n", {"--jump"}, "argument --jump: expected one argument"},
      {"days 3\n",
       {"--jump", "4:+1"},
       "--jump 4:1: the day must be from 2 to 3 (day 1 is where the calendar starts)"},
      {"", {"--days", "-1"}, "argument --days: -1 is not from 1 to 100000"},
      {"",
       {"--cash=-$30"},
       "argument --cash: '-$30' is not a whole number of cents (amounts "
       "are in cents: -$30.00 is -3000)"},
      {"",
       {"--cash", "\x1b[31m"},
       "argument --cash: '\\x1b[31m' is not a whole number of cents "
       "(amounts are in cents: 5000 is $50.00)"},
      {"", {"--col\x1bour"}, "unrecognized arguments: --col\\x1bour"},
      {"", {"seven"}, "unrecognized arguments: seven"},
      {"", {kLongWord}, "unrecognized arguments: " + kLongWordShown},
      {"", {"--" + kLongWord}, "unrecognized arguments: --" + std::string(55, 'w') + "..."},
      {"",
       {"--colour=" + kLongWord},
       "unrecognized arguments: --colour=" + std::string(48, 'w') + "..."},
      {"",
       {"--plot", kLongWord},
       "cannot tell the format of the plot " + kLongNameShown + ": name it FILE.svg or FILE.png"},
      {"", {"--csv=yes"}, "argument --csv: ignored explicit argument 'yes'"},
      {"",
       {"--plot", "rent.jpg"},
       "cannot tell the format of the plot rent.jpg: name it "
       "FILE.svg or FILE.png"},
  };
  for (const CommandLineCase& c : cases) {
    EXPECT_EQ(reading(c.file, "run.rentsim", c.arguments), c.expected)
        << "file: " << c.file
        << ", first argument: " << (c.arguments.empty() ? "" : c.arguments[0].substr(0, 80));
  }
}

TEST(ScenarioFileTest, AHundredThousandJumpsAreReadInOrder) {
  const int days = 100000;
  std::string file = "days " + std::to_string(days) + "\n";
  for (int index = 0; index < 100000; ++index) {
    const int step = index % 5 - 2;
    file += "jump " + std::to_string(2 + index % (days - 1)) + ":" + (step >= 0 ? "+" : "") +
            std::to_string(step) + "\n";
  }
  RunOptions options;
  std::string error;
  ASSERT_TRUE(simulation::readScenario(file, "run.rentsim", options, error)) << error;
  ASSERT_TRUE(simulation::finishOptions(options, error)) << error;
  ASSERT_EQ(options.calendar.size(), static_cast<std::size_t>(days));
  // Day 2 got two jumps, the first and the last (index 99999, a step of 2): the later decides.
  EXPECT_EQ(options.calendar[1] - options.calendar[0], 2);
  // Day 3 got only index 1's step of -1.
  EXPECT_EQ(options.calendar[2] - options.calendar[1], -1);
}

TEST(PageFieldsTest, EachFieldIsReadAsItsOptionAndAnErrorNamesTheField) {
  const struct {
    const char *days, *cash, *income, *jumps, *expected;
  } cases[] = {
      {"12", "7000", "0,40000", "4:+3, 6:0",
       "days 12, cash 7000, income 0,40000, jumps 4:3 6:0, config none"},
      {"0", "0", "0", "", "days: 0 is not from 1 to 100000"},
      {"7\xFF", "0", "0", "", "days: '7\\xff' is not a whole number of days"},
      {"7", "$50", "0", "",
       "cash: '$50' is not a whole number of cents (amounts are in cents: $50.00 is 5000)"},
      {"7", "0", "5,x", "",
       "income: in '5,x': 'x' is not a whole number of cents (amounts are in cents: 5000 is "
       "$50.00)"},
      {"7", "0", "0", "1:+3",
       "jumps: the jump 1:+3 is on day 1, and a jump's day must be from 2 to 7 (day 1 is where "
       "the calendar starts)"},
      {"7", "0", "0", "3", "jumps: '3' is not DAY:DELTA (for example 5:+3 or 9:-2)"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    std::string error, field;
    EXPECT_EQ(simulation::readFields(c.days, c.cash, c.income, c.jumps, options, error, field)
                  ? outcome(options)
                  : field + ": " + error,
              c.expected)
        << c.days << " " << c.cash << " " << c.income << " " << c.jumps;
  }
}

}  // namespace
