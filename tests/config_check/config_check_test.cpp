// The settings check: what it says about the files players actually write.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "console_wait.h"
#include "line_advice.h"
#include "report.h"

using namespace std::string_literals;
using config_check::Outcome;
using rent_config::Key;

namespace {

namespace fs = std::filesystem;

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rent-check-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path write(const std::string& bytes, const std::string& name = "rent_config.ini") {
    const fs::path path = directory_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  config_check::Report check(const std::string& bytes) {
    return config_check::checkSettingsFile(write(bytes));
  }

  fs::path directory_;
};

// UTF-16 little-endian with its byte-order mark, as Notepad saves "Unicode"; ASCII input only.
std::string utf16(const std::string& text) {
  std::string result = "\xFF\xFE";
  for (const char c : text) result += std::string(1, c) + '\0';
  return result;
}

constexpr Key None = Key::None, Rent = Key::DailyRent, Days = Key::BountyAfterDays;
const std::optional<std::int32_t> noValue;

}  // namespace

// Each file holds one line the player got wrong, after a comment line so that its number shows
// it was counted; every one must be pointed out, with the setting meant where it was ignored.
TEST_F(CheckTest, PlayerMistakesArePointedOut) {
  const struct {
    std::string file;
    int line;
    Outcome outcome;
    Key meant;
    std::optional<std::int32_t> value;  // what the plug-in stores from the line
  } cases[] = {
      {"; x\nDailyRent = 3000\n", 2, Outcome::Ignored, Rent, noValue},
      {"; x\ndailyrent=3000\n", 2, Outcome::Ignored, Rent, noValue},
      {"; x\nDaily Rent=3000\n", 2, Outcome::Ignored, Rent, noValue},
      {"; x\n  DailyRent=3000\n", 2, Outcome::Ignored, Rent, noValue},
      {"; x\nDailyRent: 3000\n", 2, Outcome::Ignored, Rent, noValue},
      {"; x\nBOUNTYAFTERDAYS=3\n", 2, Outcome::Ignored, Days, noValue},
      {"; x\nBountyAfterDays 3\n", 2, Outcome::Ignored, Days, noValue},
      {"; x\nDailyRnet=3000\n", 2, Outcome::Ignored, Rent, noValue},
      {"\xEF\xBB\xBF"
       "DailyRent=3000\r\nBountyAfterDays=3\r\n",
       1, Outcome::Ignored, Rent, noValue},
      {utf16("; x\r\nDailyRent=3000\r\n"), 2, Outcome::Ignored, Rent, noValue},
      {"; x\nDailyRent=30\n", 2, Outcome::Set, None, 30},
      {"; x\nDailyRent=30.00\n", 2, Outcome::Set, None, 30},
      {"; x\nDailyRent=3,000\n", 2, Outcome::Set, None, 3},
      {"; x\nDailyRent=$30\n", 2, Outcome::Set, None, 0},
      {"; x\nDailyRent=\"3000\"\n", 2, Outcome::Set, None, 0},
      {"; x\nBountyAfterDays=three\n", 2, Outcome::Set, None, 0},
      {"; x\nBountyAfterDays=2.5\n", 2, Outcome::Set, None, 2},
      {"; x\nDailyRent=99999999999\n", 2, Outcome::Set, None, INT32_MAX},
      {"; x\nDailyRent=\n", 2, Outcome::Unchanged, None, noValue},
      {"; x\nDailyRent\n", 2, Outcome::Unchanged, None, noValue},
      {"; x\nRent=3000\n", 2, Outcome::Ignored, None, noValue},
      // Cut by Ctrl+Z: the line sets what came before it, the next line is not read.
      {"; x\nDailyRent=30\x1A"
       "00\n",
       2, Outcome::Set, None, 30},
      {"; x\r\n\x1A"
       "BountyAfterDays=3\r\n",
       2, Outcome::NotRead, Days, noValue},
      {"DailyRent=3000\n\x1A\nBountyAfterDays=3\n", 3, Outcome::NotRead, Days, noValue},
      // Lone carriage returns: one line, set from its start only.
      {"DailyRent=3000\rBountyAfterDays=3\r", 1, Outcome::Set, None, 3000},
      {"; x\rDailyRent=3000\r", 1, Outcome::Ignored, Rent, noValue},
  };
  for (const auto& c : cases) {
    const config_check::Report report = check(c.file);
    const std::string name = testing::PrintToString(c.file);
    ASSERT_GE(report.lines.size(), static_cast<std::size_t>(c.line)) << name;
    const config_check::LineReport& line = report.lines[c.line - 1];
    EXPECT_EQ(line.number, c.line) << name;
    EXPECT_EQ(line.outcome, c.outcome) << name;
    EXPECT_EQ(line.meant, c.meant) << name;
    EXPECT_EQ(line.value, c.value) << name;
    EXPECT_FALSE(line.advice.empty()) << name;
    EXPECT_EQ(config_check::exitStatus(report), 1) << name;
  }
}

TEST_F(CheckTest, AdviceNamesTheFix) {
  const struct {
    std::string file;
    std::string fix;  // must appear in the first line's advice
  } cases[] = {
      {"DailyRent = 3000\n", "Write it as DailyRent=3000."},
      {"DailyRent: $30.00\n", "Write it as DailyRent=3000."},
      {"DailyRent=30.00\n", "Write it as DailyRent=3000."},
      {"DailyRent=3,000\n", "Write it as DailyRent=3000."},
      {"DailyRent=\"3000\"\n", "Write it as DailyRent=3000."},
      {"BountyAfterDays=three\n", "Write it as BountyAfterDays=3."},
      {"DailyRent=30\n", "write DailyRent=3000."},
      {"dailyrent=3000\n", "it must be DailyRent"},
      {"DailyRent=1\x1A", ""},  // nothing after the Ctrl+Z: it cuts nothing
  };
  for (const auto& c : cases) {
    const config_check::Report report = check(c.file);
    ASSERT_FALSE(report.lines.empty()) << c.file;
    EXPECT_NE(report.lines[0].advice.find(c.fix), std::string::npos)
        << c.file << " gave: " << report.lines[0].advice;
  }
}

// Notes, sections, blank lines and good settings: read as written, no advice, exit 0.
TEST_F(CheckTest, CleanFilesPass) {
  const std::string cases[] = {
      "",
      "[Rent]\r\n; rent in cents per day\r\nDailyRent=750\r\n\r\n# days\r\nBountyAfterDays=10 "
      "days\r\n",
      "\xEF\xBB\xBF; a note first keeps the byte-order mark harmless\nDailyRent=5000\n",
      "DailyRent= 2500 ; cents\nBountyAfterDays=+3\nDailyRent=100\n",
      "// DailyRent = 30.00 in a comment is fine\n\n   \n\x1A",
  };
  for (const std::string& file : cases) {
    const config_check::Report report = check(file);
    for (const auto& line : report.lines) {
      EXPECT_EQ(line.advice, "") << testing::PrintToString(file) << " line " << line.number;
      if (line.outcome == Outcome::Ignored) EXPECT_EQ(line.meant, None);
    }
    EXPECT_EQ(config_check::exitStatus(report), 0) << testing::PrintToString(file);
  }
}

TEST_F(CheckTest, SampleFileOfTheReleasePasses) {
  std::ifstream sample(fs::path(RENT_SOURCE_DIR) / "release" / "rent_config.ini", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(sample)), {});
  ASSERT_FALSE(bytes.empty());
  const config_check::Report report = check(bytes);
  EXPECT_EQ(config_check::exitStatus(report), 0);
  EXPECT_EQ(report.dailyRent, kDefaultDailyRent);
  EXPECT_EQ(report.dailyRentLine, 7);
  EXPECT_EQ(report.bountyAfterDaysLine, 11);
}

TEST_F(CheckTest, SettingsAreSummedUpInWordsWithWarningsForRareValues) {
  const struct {
    std::string file;
    std::string words;
    std::size_t warnings;
  } cases[] = {
      {"DailyRent=3000\nBountyAfterDays=3\n",
       "rent $30.00 a day; a bounty after 3 unpaid days in a row", 0},
      {"", "rent $50.00 a day; a bounty after 7 unpaid days in a row", 0},
      {"BountyAfterDays=30\n", "rent $50.00 a day; a bounty after 30 unpaid days in a row", 0},
      {"DailyRent=0\nBountyAfterDays=1\n", "rent $0.00 a day; a bounty on every unpaid day", 2},
      {"DailyRent=-500\nBountyAfterDays=-2\n", "rent -$5.00 a day; a bounty on every unpaid day",
       2},
  };
  for (const auto& c : cases) {
    const config_check::Report report = check(c.file);
    EXPECT_EQ(config_check::settingsInWords(report.dailyRent, report.bountyAfterDays), c.words);
    EXPECT_EQ(report.warnings.size(), c.warnings) << c.file;
    EXPECT_EQ(config_check::exitStatus(report), 0) << c.file;
  }
}

TEST_F(CheckTest, LinesPastTheReadLimitAreNotRead) {
  const std::string head = "BountyAfterDays=3\n";
  const std::string cut = "DailyRent=750";
  const std::string file = head + std::string(kRentConfigReadLimit - head.size() - 8, 'x') + "\n" +
                           cut + "\nDailyRent=1\n";
  const config_check::Report report = check(file);
  ASSERT_EQ(report.lines.size(), 4u);
  EXPECT_EQ(report.lines[0].outcome, Outcome::Set);
  EXPECT_EQ(report.lines[2].outcome, Outcome::NotRead);
  EXPECT_EQ(report.lines[2].text, cut);  // whole, though only its first bytes were read
  EXPECT_EQ(report.lines[2].meant, Rent);
  EXPECT_EQ(report.lines[3].outcome, Outcome::NotRead);
  EXPECT_NE(report.lines[3].advice.find("1 MiB"), std::string::npos);
  EXPECT_EQ(report.dailyRent, kDefaultDailyRent);
  EXPECT_EQ(config_check::exitStatus(report), 1);
}

TEST_F(CheckTest, MissingFileNamesTheNearMissesAndAFolderWithoutThePlugIn) {
  write("DailyRent=3000\n", "rent_config.ini.txt");
  write("x", "rent-config.ini");
  write("x", "notes.txt");
  config_check::Report report = config_check::checkSettingsFile(directory_ / "rent_config.ini");
  EXPECT_FALSE(report.found);
  EXPECT_EQ(report.nearMisses,
            (std::vector<std::string>{"rent-config.ini", "rent_config.ini.txt"}));
  EXPECT_FALSE(report.pluginInFolder);
  EXPECT_EQ(report.notes.size(), 1u);
  EXPECT_EQ(config_check::exitStatus(report), 1);

  // Dropped onto the check under the wrong name: what it holds, and that the name is wrong.
  write("", "RentPlugin.asi");
  report = config_check::checkSettingsFile(directory_ / "rent_config.ini.txt");
  EXPECT_TRUE(report.found);
  EXPECT_TRUE(report.pluginInFolder);
  EXPECT_EQ(report.dailyRent, 3000);
  EXPECT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(config_check::exitStatus(report), 1);

  report = config_check::checkSettingsFile(directory_);
  EXPECT_FALSE(report.error.empty());
  EXPECT_EQ(config_check::exitStatus(report), 2);
}

TEST_F(CheckTest, JsonHoldsEveryLineWithItsOutcome) {
  const config_check::Report report =
      check("[Rent]\nDailyRent=30.00\n\xEF\xBB\xBF\tx=1\nBountyAfterDays\n");
  const nlohmann::json json = nlohmann::json::parse(config_check::jsonReport(report));
  EXPECT_EQ(json["found"], true);
  EXPECT_EQ(json["settings"], (nlohmann::json{{"DailyRent", 30}, {"BountyAfterDays", 7}}));
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"number": 1, "text": "[Rent]", "outcome": "ignored", "setting": null, "value": null,
     "meant": null, "advice": null},
    {"number": 2, "text": "DailyRent=30.00", "outcome": "set", "setting": "DailyRent",
     "value": 30, "meant": null},
    {"number": 3, "text": "\\xEF\\xBB\\xBF\\tx=1", "outcome": "ignored", "setting": null,
     "value": null, "meant": null},
    {"number": 4, "text": "BountyAfterDays", "outcome": "unchanged",
     "setting": "BountyAfterDays", "value": null, "meant": null}
  ])");
  ASSERT_EQ(json["lines"].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    for (const auto& [field, value] : expected[i].items()) {
      EXPECT_EQ(json["lines"][i][field], value) << "line " << i + 1 << " " << field;
    }
  }
  EXPECT_TRUE(json["lines"][1]["advice"].is_string());
  EXPECT_TRUE(json["lines"][2]["advice"].is_string());  // "x" is no setting
  EXPECT_EQ(json["exit_status"], 1);
}

TEST(ConsoleWaitTest, WaitsOnlyInAConsoleOfItsOwnAndNeverForJson) {
  const struct {
    bool json, inputIsConsole, consoleIsOwn, waits;
  } cases[] = {
      {false, true, true, true},    // double-clicked
      {false, true, false, false},  // run from cmd.exe, which keeps the window
      {false, false, true, false},  // input redirected: no Enter to read
      {true, true, true, false},    // for tools
  };
  for (const auto& c : cases) {
    EXPECT_EQ(config_check::shouldWaitForEnter(c.json, {c.inputIsConsole, c.consoleIsOwn}),
              c.waits);
  }
}

// The program itself: exit status by case, and the JSON it prints.
TEST_F(CheckTest, ProgramExitStatus) {
  const fs::path clean = write("DailyRent=3000\n");
  const fs::path wrong = write("DailyRent = 3000\n", "wrong.ini");
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {"--json " + clean.string(), 0},
      {clean.string(), 0},
      {"--json " + wrong.string(), 1},
      {(directory_ / "missing.ini").string(), 1},
      {directory_.string(), 2},
      {"--bogus", 2},
      {"a b", 2},
  };
  for (const auto& c : cases) {
    const std::string command =
        std::string(RENT_CONFIG_CHECK) + " " + c.arguments + " > /dev/null 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << command;
  }
}
