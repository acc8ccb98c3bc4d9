// The settings check: what it says about the files players actually write.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "check_fixture.h"
#include "report.h"
#include "text.h"
#include "wording.h"

using namespace std::string_literals;
using config_check::Outcome;
using rent_config::Key;

namespace {

constexpr Key None = Key::None, Rent = Key::DailyRent, Days = Key::BountyAfterDays;
const std::optional<std::int32_t> noValue;

}  // namespace

// Each file holds one line the player got wrong, after a note so that its number shows it was
// counted; every one must be pointed out, with the setting meant where it was ignored.
TEST_F(CheckTest, PlayerMistakesArePointedOut) {
  const struct {
    std::string file;
    int line;
    Outcome outcome;
    Key meant;
    std::optional<std::int32_t> value;  // what the plug-in stores from the line
  } cases[] = {
      {"; x\nDailyRent = 3000\n", 2, Outcome::Ignored, Rent, noValue},
      {"; x\nDailyRent\t=3000\n", 2, Outcome::Ignored, Rent, noValue},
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
      {"; x\nDailyRent=0.50\n", 2, Outcome::Set, None, 0},
      {"; x\nDailyRent=3,000\n", 2, Outcome::Set, None, 3},
      {"; x\nDailyRent=5 000\n", 2, Outcome::Set, None, 5},
      {"; x\nDailyRent=125 000\n", 2, Outcome::Set, None, 125},
      {"; x\nDailyRent=2\xC2\xA0"
       "500\n",
       2, Outcome::Set, None, 2},
      {"; x\nDailyRent=1e3\n", 2, Outcome::Set, None, 1},
      {"; x\nDailyRent=250e2\n", 2, Outcome::Set, None, 250},
      {"; x\nBountyAfterDays=1e3\n", 2, Outcome::Set, None, 1},
      {"; x\nDailyRent=0x10\n", 2, Outcome::Set, None, 0},
      {"; x\nDailyRent=0x1F4\n", 2, Outcome::Set, None, 0},
      {"; x\nDailyRent=-500\n", 2, Outcome::Set, None, -500},
      {"; x\nDailyRent=-\n", 2, Outcome::Set, None, 0},
      {"; x\nDailyRent=$30\n", 2, Outcome::Set, None, 0},
      {"; x\nDailyRent=\"3000\"\n", 2, Outcome::Set, None, 0},
      {"; x\nBountyAfterDays=three\n", 2, Outcome::Set, None, 0},
      {"; x\nBountyAfterDays=2.5\n", 2, Outcome::Set, None, 2},
      {"; x\nDailyRent=99999999999\n", 2, Outcome::Set, None, INT32_MAX},
      {"; x\nDailyRent=2147483648\n", 2, Outcome::Set, None, INT32_MAX},
      {"; x\nDailyRent=-2147483649\n", 2, Outcome::Set, None, INT32_MIN},
      {"; x\nBountyAfterDays=-2147483649\n", 2, Outcome::Set, None, INT32_MIN},
      // Set twice: the first line is never used.
      {"DailyRent=2000\nDailyRent=3000\n", 1, Outcome::Set, None, 2000},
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

// Following the advice works: every fix put in place of its line gives a file that passes and
// sets what the player meant.
TEST_F(CheckTest, FixesGiveACleanFileWithTheSettingsMeant) {
  const struct {
    std::string file;
    std::int32_t rent, days;  // what the player meant
  } cases[] = {
      {"DailyRent = 3000\nBountyAfterDays=3\n", 3000, 3},
      {"DailyRent\t=3000\n", 3000, 7},
      {"dailyrent=3000\n", 3000, 7},
      {"  DailyRent=3000\r\nBountyAfterDays : 4\r\n", 3000, 4},
      {"DailyRnet=3000\n", 3000, 7},
      {"DailyRent: $30.00\n", 3000, 7},
      {"DailyRent=30.00\n", 3000, 7},
      {"DailyRent=0.50\n", 50, 7},
      {"DailyRent=30 dollars\n", 3000, 7},
      {"DailyRent=3,000\n", 3000, 7},
      {"DailyRent=5 000\n", 5000, 7},
      {"DailyRent=2 500\n", 2500, 7},
      {"DailyRent=125 000\n", 125000, 7},
      {"DailyRent=2\xC2\xA0"
       "500\n",
       2500, 7},
      {"DailyRent=\"3000\"\n", 3000, 7},
      {"DailyRent=$30\n", 3000, 7},
      {"BountyAfterDays=three\n", 5000, 3},
      {"DailyRent=99999999999\n", INT32_MAX, 7},
      {"DailyRent=2147483648\n", INT32_MAX, 7},
      {"BountyAfterDays=-2147483649\n", 5000, INT32_MIN},
      {"DailyRent=\nBountyAfterDays\n", 5000, 7},
      {"DailyRent=2000\nBountyAfterDays=3\nDailyRent=3000\n", 3000, 3},
      {"DailyRent=3000\nDailyRent=\n", 3000, 7},
      {"DailyRent=30\x1A"
       "00\nBountyAfterDays=3\n",
       3000, 3},
      {"DailyRent=3000\r\n\x1A\r\nBountyAfterDays=3\r\n", 3000, 3},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(c.file);
    const config_check::Report report = check(c.file);
    EXPECT_EQ(config_check::exitStatus(report), 1) << name;
    const std::string fixed = config_check::withFixes(c.file, report);
    const config_check::Report after = check(fixed);
    EXPECT_EQ(config_check::exitStatus(after), 0)
        << name << " fixed as " << testing::PrintToString(fixed);
    EXPECT_EQ(after.settings[0], c.rent) << name;
    EXPECT_EQ(after.settings[1], c.days) << name;
    for (const auto& line : report.lines) {
      if (line.fix) EXPECT_NE(*line.fix, line.text) << name << " line " << line.number;
    }
  }
}

// UTF-16 little-endian without a byte-order mark (ASCII input only), and big-endian.
std::string utf16Unmarked(const std::string& text, bool bigEndian = false) {
  std::string bytes;
  for (const char c : text) bytes += bigEndian ? "\0"s + c : std::string(1, c) + '\0';
  return bytes;
}

// UTF-16 without a byte-order mark is known by its ASCII text with a NUL beside each character,
// on one side; letters of other scripts and runs of NUL characters do not make it so.
TEST(Utf16WithoutAMark, IsFoundByItsText) {
  const struct {
    std::string bytes;
    bool utf16;
  } cases[] = {
      {utf16Unmarked("DailyRent=3000\r\n"), true},
      {utf16Unmarked("DailyRent=3000\r\n", true), true},
      {"DailyRent=3000\r\n", false},
      // Burmese letters from U+1000 on hold a NUL byte on the other side.
      {utf16Unmarked("; ") + "\x1B\x10\x00\x10\x00\x10\x00\x10"s + utf16Unmarked("\r\nRent=1\r\n"),
       true},
      {utf16Unmarked("DailyRent=3000\r\n") + "\0\0"s, true},
      {utf16Unmarked("Rent=1\r\n") + std::string(20, '\0'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(config_check::decodedUtf16(c.bytes).has_value(), c.utf16)
        << testing::PrintToString(c.bytes);
  }
}

// One round of fixes mends the whole file and its lines at once: the file saved again as its
// headline says (UTF-8, no byte-order mark, CR LF for lone carriage returns), each line's fix
// offered in the same report and written into the lines saved so.
TEST_F(CheckTest, OneRoundMendsTheWholeFileAndItsLines) {
  const struct {
    std::string file;
    std::int32_t rent, days;  // what the player meant
  } cases[] = {
      {"\xEF\xBB\xBF"
       "DailyRent=$30\r\nBountyAfterDays = 5 days\r\n",
       3000, 5},
      {utf16("DailyRent=30 dollars\r\nBountyAfterDays : 4\r\n"), 3000, 4},
      // A note in Chinese first: few NUL bytes at the start, and the check still finds UTF-16.
      {"\x3B\x00\x20\x00\xB6\x5B\xC3\x8C\x0D\x00\x0A\x00"s + utf16Unmarked("dailyrent=3000\r\n"),
       3000, 7},
      {utf16Unmarked("DailyRent=$30\n", true), 3000, 7},
      // A note in Burmese, whose letters from U+1000 on have a NUL on the other side.
      {utf16Unmarked("; ") + "\x1B\x10\x00\x10\x3A\x10"s + utf16Unmarked(" ") +
           "\x00\x10\x00\x10\x00\x10"s + utf16Unmarked("\r\nDailyRent = 3000\r\n"),
       3000, 7},
      {"; x\rdailyrent=3000\rBountyAfterDays=3\r", 3000, 3},
      // Apart, a line that lone carriage returns hid wins over an earlier one.
      {"DailyRent=2000\nx\rDailyRent=3000\r\n", 3000, 7},
      {utf16("; note\rDailyRent = 3000\r"), 3000, 7},
      {"\xEF\xBB\xBF"
       "DailyRent=$30\rBountyAfterDays=2\r",
       3000, 2},
      // Lone carriage returns behind a Ctrl+Z that a fix takes away: read once it is gone.
      {"DailyRent=75\x1A"
       "0\r\nx\rBountyAfterDays=3\r\n",
       750, 3},
      // The other line and paragraph separators, as lone carriage returns.
      {"; rent\vDailyRent=3000\vBountyAfterDays=3\r\n", 3000, 3},
      {"; rent\f\fdailyrent=3000\r\nBountyAfterDays=3\f\r\n", 3000, 3},
      {"; rent\xC2\x85"
       "DailyRent=$30\xC2\x85"
       "BountyAfterDays=3\n",
       3000, 3},
      {"; rent\xE2\x80\xA8"
       "DailyRent=3000\xE2\x80\xA9"
       "BountyAfterDays = 3\r\n",
       3000, 3},
      {"\xFF\xFE"s + utf16Unmarked("; rent") + "\x28\x20"s + utf16Unmarked("DailyRent=3000\r\n"),
       3000, 7},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(c.file);
    const config_check::Report report = check(c.file);
    EXPECT_EQ(config_check::exitStatus(report), 1) << name;
    EXPECT_TRUE(config_check::fixesChangeTheFile(report)) << name;
    const std::string fixed = config_check::withFixes(c.file, report);
    const config_check::Report after = check(fixed);
    EXPECT_EQ(config_check::exitStatus(after), 0)
        << name << " fixed as " << testing::PrintToString(fixed);
    EXPECT_EQ(after.settings, (config_check::SettingValues{c.rent, c.days})) << name;
  }
}

// A line that needs attention once the file is saved again, with no certain fix then, is marked
// already: the round of fixes never ends at a line the report showed as fine.
TEST_F(CheckTest, ALineThatNeedsAttentionOnceSavedAgainIsMarkedNow) {
  const struct {
    std::string file;
    std::string advice;  // a phrase of line 2's advice
  } cases[] = {
      // In UTF-16, two byte pairs of the second name read as CJK: saved again, no setting.
      {"\xFF\xFE"s + utf16Unmarked("DailyRent:750\r\nB") + "\x6F\x7D\x00\x75"s +
           utf16Unmarked("zntyAfterDays=3\r\n"),
       "not a setting"},
      // A lone carriage return after a line too long for a fix: what follows it is no setting.
      {"DailyRent=750\r\n" + std::string(300, 'x') + "\rRent=1\r\n", "\"Rent\" is not a setting"},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(c.file);
    const config_check::Report report = check(c.file);
    ASSERT_GE(report.lines.size(), 2u) << name;
    EXPECT_EQ(report.lines[1].number, 2) << name;
    EXPECT_NE(report.lines[1].advice.text.find("Once the file is saved again"), std::string::npos)
        << name;
    EXPECT_NE(report.lines[1].advice.text.find(c.advice), std::string::npos) << name;
    EXPECT_FALSE(report.lines[1].fix) << name;
  }
}

// A line that lone carriage returns join is fixed line by line once the file is saved again: a
// line no value is certain for stays as written where the plug-in reads it today, and still
// needs attention then, or becomes a note where it does not (see below); and lines past
// what the report keeps of a line are fixed though the fix cannot be shown.
TEST_F(CheckTest, JoinedLinesAreFixedOneByOne) {
  const std::string longNote = "; " + std::string(config_check::kKeptLineBytes, 'n');
  const struct {
    std::string file, fixed;
    bool shown;          // whether the report shows the fix
    int attentionAfter;  // the exit status once the fixes are in
  } cases[] = {
      {"DailyRent=$30\rBountyAfterDays=2 weeks\r",
       "DailyRent=3000\r\n; BountyAfterDays=2 weeks\r\n", true, 0},
      {"BountyAfterDays=2 weeks\rDailyRent=$30", "BountyAfterDays=2 weeks\r\nDailyRent=3000", true,
       1},
      {longNote + "\rDailyRent=$30\r", longNote + "\r\nDailyRent=3000\r\n", false, 0},
      {utf16(longNote + "\rDailyRent=$30\rBountyAfterDays = 3"),
       longNote + "\r\nDailyRent=3000\r\nBountyAfterDays=3", false, 0},
      // A Ctrl+Z before the first carriage return hides them from the plug-in until it goes.
      {"Daily\x1ARent=3000\rBountyAfterDays=2 weeks\r; x\r",
       "DailyRent=3000\r\n; BountyAfterDays=2 weeks\r\n; x\r\n", true, 0},
      // One that ends the file joins nothing: the fix leaves it out.
      {"Daily\x1ARent=3000\r", "DailyRent=3000", true, 0},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(
        c.fixed.substr(c.fixed.size() - std::min<std::size_t>(c.fixed.size(), 30)));
    const config_check::Report report = check(c.file);
    ASSERT_FALSE(report.lines.empty()) << name;
    EXPECT_EQ(report.lines[0].fix.has_value(), c.shown) << name;
    EXPECT_EQ(report.lines[0].fixLeavesSome, c.attentionAfter == 1) << name;
    const std::string fixed = config_check::withFixes(c.file, report);
    EXPECT_EQ(fixed, c.fixed) << name;
    const config_check::Report after = check(fixed);
    EXPECT_EQ(config_check::exitStatus(after), c.attentionAfter) << name;
    EXPECT_EQ(after.settings[0], 3000) << name;
  }
}

// The fixed file keeps the line ends the player chose, CR LF or LF, line by line, so it grows
// only by its fixes; lone carriage returns become CR LF throughout, as the advice on them says.
TEST_F(CheckTest, FixedFilesKeepThePlayersLineEnds) {
  // A file of the plug-in's read limit in LF lines: written with CR LF it would pass the limit.
  std::string atTheLimit = "DailyRent = 3000\n";
  while (atTheLimit.size() + 9 <= kRentConfigReadLimit) atTheLimit += "; a note\n";
  atTheLimit += std::string(kRentConfigReadLimit - atTheLimit.size(), ';');
  const struct {
    std::string file, fixed;
  } cases[] = {
      {"DailyRent=$30\nBountyAfterDays=3\n", "DailyRent=3000\nBountyAfterDays=3\n"},
      {"; a\r\nDailyRent=$30\nBountyAfterDays = 3\r\n",
       "; a\r\nDailyRent=3000\nBountyAfterDays=3\r\n"},
      {"DailyRent=$30", "DailyRent=3000"},
      {"\xEF\xBB\xBF"
       "DailyRent=$30\n; x\n",
       "DailyRent=3000\n; x\n"},
      {utf16("DailyRent=$30\n; x\n"), "DailyRent=3000\n; x\n"},
      {"; x\rDailyRent=$30\r", "; x\r\nDailyRent=3000\r\n"},
      {"; x\rDailyRent=$30\nBountyAfterDays=3\n", "; x\r\nDailyRent=3000\r\nBountyAfterDays=3\r\n"},
      {utf16("; x\rDailyRent=$30\n"), "; x\r\nDailyRent=3000\r\n"},
      {atTheLimit, "DailyRent=3000" + atTheLimit.substr(16)},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(c.file.substr(0, 60));
    const config_check::Report report = check(c.file);
    const std::string fixed = config_check::withFixes(c.file, report);
    EXPECT_EQ(fixed, c.fixed) << name;
    EXPECT_EQ(config_check::exitStatus(check(fixed)), 0) << name;
  }
}

// Advice on how a line reads once the file is saved again names the lines as the report numbers
// them, though lone carriage returns make more lines of them then.
TEST_F(CheckTest, AdviceOnceSavedAgainNamesTheReportsLines) {
  std::string beyondTheShownLines;
  for (std::size_t i = 1; i < config_check::kShownLines; ++i) beyondTheShownLines += "Rent=1\n";
  const struct {
    std::string file;
    std::size_t line;                // the index of the report line advised on
    std::string advice, notAdvised;  // a phrase of its advice, and one it must not hold
  } cases[] = {
      {"DailyRent=3000\rDailyRent=2000\nBountyAfterDays=5\n", 0,
       "set again on a later part of this line, to 2000 cents", "line 2"},
      {"x\rDailyRent=3000\r\nBountyAfterDays=5\r\nDailyRent=2000\r\n", 0,
       "set again on line 3, to 2000 cents", "line 4"},
      {beyondTheShownLines + "; n\r; n\rRent=1\n", config_check::kShownLines - 1,
       "this line becomes several lines, and some of them need attention: save the file that "
       "way, then check it again to see which.",
       "check the file again then"},
  };
  for (const auto& c : cases) {
    const std::string& name = c.advice;
    const config_check::Report report = check(c.file);
    ASSERT_GT(report.lines.size(), c.line) << name;
    const std::string& advice = report.lines[c.line].advice.text;
    EXPECT_NE(advice.find(c.advice), std::string::npos) << name << ": " << advice;
    EXPECT_EQ(advice.find(c.notAdvised), std::string::npos) << name << ": " << advice;
  }
}

// Quiet lines are shown as a run, with no advice of their own: one that needs attention once the
// file is saved again still counts, so a UTF-16 file of such lines is never "all good".
TEST_F(CheckTest, ARunOfLinesThatNeedAttentionOnceSavedAgainCountsThem) {
  std::string lines = "Rate=750\r\n";
  for (int i = 0; i < 11; ++i) lines += "x\r\n";
  const config_check::Report report = check(utf16(lines));
  ASSERT_EQ(report.runs.size(), 1u);
  EXPECT_EQ(report.runs[0].attention, 1u);
  EXPECT_EQ(report.attentionLines, 1u);
  EXPECT_EQ(config_check::exitStatus(report), 1);
}

// Saving the file again as a whole (without its byte-order mark, as UTF-8, its lone carriage
// returns made line ends) or deleting a Ctrl+Z turns on lines the plug-in does not read today:
// one whose value is not certain becomes a note, and the plug-in keeps the value it uses today;
// a certain one is read.
TEST_F(CheckTest, SavingAgainTurnsOnNoUncertainValue) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string week = "\xE4\xB8\x80\xE9\x80\xB1\xE9\x96\x93";
  constexpr std::int32_t kRent = kDefaultDailyRent, kDays = kDefaultBountyAfterDays;
  const struct {
    std::string file, fixed;
    std::int32_t rent, days;  // what the plug-in reads from the fixed file
  } cases[] = {
      {bom + "BountyAfterDays=" + week + "\r\nDailyRent=3000\r\n",
       "; BountyAfterDays=" + week + "\r\nDailyRent=3000\r\n", 3000, kDays},
      {bom + "BountyAfterDays=one week\n", "; BountyAfterDays=one week\n", kRent, kDays},
      {bom + "BountyAfterDays=2 weeks\n", "; BountyAfterDays=2 weeks\n", kRent, kDays},
      {bom + "DailyRent=3000 rub\r\n", "; DailyRent=3000 rub\r\n", kRent, kDays},
      {utf16("BountyAfterDays=2 weeks\r\nDailyRent=3000\r\n"),
       "; BountyAfterDays=2 weeks\r\nDailyRent=3000\r\n", 3000, kDays},
      {"\xFE\xFF\0D\0a\0i\0l\0y\0R\0e\0n\0t\0=\0"
       "3\0\n"s,
       "; DailyRent=3\n", kRent, kDays},
      {"; x\rBountyAfterDays=2 weeks\r", "; x\r\n; BountyAfterDays=2 weeks\r\n", kRent, kDays},
      {utf16("BountyAfterDays=2 weeks\r"), "; BountyAfterDays=2 weeks", kRent, kDays},
      // So does deleting a Ctrl+Z that hides it.
      {"DailyRent=500\x1A\nBountyAfterDays=2 weeks\n", "DailyRent=500\n; BountyAfterDays=2 weeks\n",
       500, kDays},
      // A certain value is read once the file is saved again, as meant.
      {bom + "BountyAfterDays=14\n", "BountyAfterDays=14\n", kRent, 14},
      {utf16("BountyAfterDays=3 days\r\n"), "BountyAfterDays=3 days\r\n", kRent, 3},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(c.file);
    const config_check::Report report = check(c.file);
    const std::string fixed = config_check::withFixes(c.file, report);
    EXPECT_EQ(fixed, c.fixed) << name;
    const config_check::Report after = check(fixed);
    EXPECT_EQ(after.settings, (config_check::SettingValues{c.rent, c.days})) << name;
    EXPECT_EQ(config_check::exitStatus(after), 0) << name;
    const bool keptOff = c.fixed.find("; ") != std::string::npos;
    const bool saysSo = std::any_of(report.lines.begin(), report.lines.end(), [](const auto& line) {
      return line.advice.text.find("the fix makes the line a note") != std::string::npos;
    });
    EXPECT_EQ(saysSo, keptOff) << name;
  }
}

// Causes of the whole file get one headline before the lines; no single line fixes them.
TEST_F(CheckTest, WholeFileCausesHaveAHeadlineAndNoLineFix) {
  const struct {
    std::string file;
    std::string headline;  // a phrase of the headline
    bool attention;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "DailyRent=2000\n",
       "byte-order mark", true},
      {utf16("DailyRent=3000\r\nBountyAfterDays=3\r\n"), "UTF-16", true},
      {"\xFE\xFF\0D\0a\0i\0l\0y\0R\0e\0n\0t\0=\0"
       "3\0"
       "0\0"
       "0\0\n"s,
       "UTF-16", true},
      {"DailyRent=3000\rBountyAfterDays=3\r", "so BountyAfterDays after it is not read", true},
      {"; x\rDailyRent=3000\rBountyAfterDays=3\r",
       "so DailyRent and BountyAfterDays after it are not read", true},
      // Saved as UTF-8 alone, its lines would still be one: it needs attention whatever they say.
      {utf16("; a note\r; another\r"), "UTF-16", true},
      // A name glued to its value, then lone carriage returns: the setting is not read.
      {utf16("BountyAfterDays24\r; note\r"), "UTF-16", true},
      // Every other character Unicode counts as a line or paragraph separator hides lines too.
      {"; rent\vDailyRent=3000\vBountyAfterDays=3\r\n",
       "end in a vertical tab (\\x0B), which ends a line for an editor but not for the plug-in",
       true},
      {"; rent\fDailyRent=3000\r\n", "so DailyRent after it is not read", true},
      {"; rent\xC2\x85"
       "DailyRent=3000\xE2\x80\xA8"
       "BountyAfterDays=3\r\n",
       "a next-line character (U+0085, shown as \\xC2\\x85) or a line separator", true},
      {"DailyRent=3000\xE2\x80\xA9; note\n", "a paragraph separator (U+2029", true},
      {"; x\rDailyRent=3000\vBountyAfterDays=3\r\n",
       "a carriage return alone (old Mac line ends) or a vertical tab", true},
      {"\xFF\xFE"s + utf16Unmarked("; rent") + "\x28\x20"s + utf16Unmarked("DailyRent=3000\r\n"),
       "its lines end in a line separator (U+2028", true},
      {"", "The file is empty: the plug-in uses its defaults.", false},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(c.file);
    const config_check::Report report = check(c.file);
    const auto headlines = config_check::findingsOn(report, config_check::Topic::File);
    ASSERT_FALSE(headlines.empty()) << name;
    EXPECT_NE(headlines.front().text.find(c.headline), std::string::npos)
        << name << " gave: " << headlines.front().text;
    EXPECT_EQ(headlines.front().severity == config_check::Severity::Attention, c.attention) << name;
    EXPECT_EQ(config_check::exitStatus(report), c.attention ? 1 : 0) << name;
    for (const auto& line : report.lines) EXPECT_FALSE(line.fix.has_value()) << name;
    EXPECT_EQ(config_check::textReport(report).find(c.headline.substr(0, 10)) <
                  config_check::textReport(report).find("What the plug-in does"),
              true)
        << name;
  }
  // A UTF-16 file's lines are shown decoded, each read as nothing.
  const config_check::Report report = check(utf16("; note\r\nDailyRent=3000\r\n"));
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[1].text, "DailyRent=3000");
  EXPECT_EQ(report.lines[1].meant, Rent);
  EXPECT_EQ(report.settings[0], kDefaultDailyRent);
}

// Notes, sections, blank lines, good settings and legal rare values: no advice, exit 0.
TEST_F(CheckTest, CleanFilesPass) {
  const std::string cases[] = {
      "[Rent]\r\n; rent in cents per day\r\nDailyRent=750\r\n\r\n# days\r\nBountyAfterDays=10 "
      "days\r\n",
      "\xEF\xBB\xBF; a note first keeps the byte-order mark harmless\nDailyRent=5000\n",
      "DailyRent= 2500 ; cents\nBountyAfterDays=+3\n",
      "// DailyRent = 30.00 in a comment is fine\n\n   \n\x1A",
      "DailyRent=100\x1A",  // nothing after the Ctrl+Z: it cuts nothing
      "DailyRent=50 cents\n",
      "DailyRent=1 cent\n",
      "DailyRent=0\nBountyAfterDays=1\n",
      "BountyAfterDays=-2\n",
      "DailyRent=2147483647\n",
      "DailyRent=100\n",
  };
  for (const std::string& file : cases) {
    const config_check::Report report = check(file);
    for (const auto& line : report.lines) {
      EXPECT_EQ(line.advice.text, "") << testing::PrintToString(file) << " line " << line.number;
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
  EXPECT_EQ(report.settings, config_check::defaultSettings());
  EXPECT_NE(report.settingLines[0], 0);
  EXPECT_NE(report.settingLines[1], 0);
}

TEST(WordingTest, SumsAreExactAndNoticesQuotedAsTheyShow) {
  const struct {
    std::int32_t rent, days;
    std::string words;
  } cases[] = {
      {3000, 3, "rent $30.00 a day; a bounty after 3 unpaid days in a row"},
      {5000, 7, "rent $50.00 a day; a bounty after 7 unpaid days in a row"},
      {0, 1, "rent $0.00 a day; a bounty on every unpaid day"},
      {-500, -2, "rent -$5.00 a day; a bounty on every unpaid day"},
      {6553606, 7,
       "rent $65536.06 a day (notices show $65536.05); a bounty after 7 unpaid days in a row"},
      {INT32_MAX, 2,
       "rent $21474836.47 a day (notices show $21474836.00); a bounty after 2 unpaid days in a "
       "row"},
      {INT32_MIN, 2,
       "rent -$21474836.48 a day (notices show $-21474836.00); a bounty after 2 unpaid days in a "
       "row"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(config_check::settingsInWords({c.rent, c.days}), c.words);
  }
  EXPECT_EQ(text_kit::exactDollars(INT32_MAX), "$21474836.47");
  EXPECT_EQ(text_kit::exactDollars(-1), "-$0.01");
  EXPECT_EQ(config_check::linesNeedAttention(1), "1 line needs");
  EXPECT_EQ(config_check::linesNeedAttention(1234), "1,234 lines need");
}

TEST_F(CheckTest, RareValuesWarnWithoutFailing) {
  const struct {
    std::string file;
    std::size_t warnings;
  } cases[] = {
      {"DailyRent=0\n", 1},
      {"BountyAfterDays=1\n", 1},
      {"BountyAfterDays=-3\n", 1},
      {"DailyRent=0\nBountyAfterDays=0\n", 2},
  };
  for (const auto& c : cases) {
    const config_check::Report report = check(c.file);
    EXPECT_EQ(config_check::findingsOn(report, config_check::Topic::Setting).size(), c.warnings)
        << c.file;
    EXPECT_EQ(config_check::exitStatus(report), 0) << c.file;
  }
}

TEST_F(CheckTest, FilesLongerThanTheReadLimitNeedAttention) {
  const std::string cut = "DailyRent=750";
  const std::string file =
      settings_files::paddedToReadLimit("BountyAfterDays=3\n", cut.substr(0, 7)) + cut.substr(7) +
      "\nDailyRent=1\n";
  const config_check::Report report = check(file);
  ASSERT_EQ(report.lines.size(), 4u);
  EXPECT_EQ(report.lines[0].outcome, Outcome::Set);
  EXPECT_EQ(report.lines[2].outcome, Outcome::NotRead);
  EXPECT_EQ(report.lines[2].text, cut);  // whole, though only its first bytes were read
  EXPECT_EQ(report.lines[2].meant, Rent);
  EXPECT_EQ(report.lines[3].outcome, Outcome::NotRead);
  EXPECT_NE(report.lines[3].advice.text.find("1 MiB"), std::string::npos);
  EXPECT_EQ(report.settings[0], kDefaultDailyRent);
  EXPECT_EQ(config_check::exitStatus(report), 1);

  // Only notes past the limit: the file still needs attention, as nothing past it is read.
  const config_check::Report notes = check(std::string(kRentConfigReadLimit, '\n') + "; note\n");
  EXPECT_EQ(config_check::exitStatus(notes), 1);
  EXPECT_NE(config_check::findingsOn(notes, config_check::Topic::File).front().text.find("1 MiB"),
            std::string::npos);
  // Exactly the limit: everything is read.
  EXPECT_EQ(config_check::exitStatus(
                check(settings_files::paddedToReadLimit("DailyRent=1 cent\n", "\n"))),
            0);
}

// Whatever the file, the report stays short enough to read on a console: long stretches of
// lines that need nothing become one range, and past a bound lines are only counted.
TEST_F(CheckTest, ReportsStayBoundedWhateverTheFile) {
  std::string manyMistakes;
  for (int i = 0; i < 1000; ++i) manyMistakes += "dailyrent=1\n";
  std::string shortLines;
  for (int i = 0; i < 500000; ++i) shortLines += "a\n";
  // One line of full-width signs that lone carriage returns cut into a part per sign, and one
  // whose text after a Ctrl+Z is 768 KiB of them: each part is cut from the line's one reading.
  std::string wideParts = "\xFF\xFE", wideAfterCtrlZ = "DailyRent=1\x1A";
  for (int i = 0; i < (1 << 18); ++i) {
    wideParts += std::string("\r\0\x1D\xFF", 4);
    wideAfterCtrlZ += "\xEF\xBC\x9D";
  }
  const struct {
    std::string name, file;
    std::uint64_t attention;
    std::string range;  // what the text report must show: a run, or the start of a line
  } cases[] = {
      {"2 MiB of line feeds", std::string(std::size_t{2} << 20, '\n'), 0,
       "Lines 1 to 1,048,576: 1,048,576 lines that set nothing"},
      {"500,000 short lines", shortLines, 0, "Lines 1 to 500,000: 500,000 lines that set nothing"},
      {"1,000 mistakes", manyMistakes, 1000, "800 of them need attention"},
      {"a note, 20 blank lines, a setting", "; x\n" + std::string(20, '\n') + "DailyRent=3000\n", 0,
       "Lines 1 to 21: 21 lines that set nothing"},
      {"1 MiB of UTF-16 in parts", wideParts, 1, "Line 1: \\r\xEF\xBC\x9D\\r"},
      {"768 KiB after a Ctrl+Z", wideAfterCtrlZ + "\n", 1, "Line 1: DailyRent=1\\x1A"},
  };
  for (const auto& c : cases) {
    const config_check::Report report = check(c.file);
    EXPECT_LE(report.lines.size(), config_check::kShownLines + 3) << c.name;
    EXPECT_EQ(report.attentionLines, c.attention) << c.name;
    const std::string text = config_check::textReport(report);
    EXPECT_NE(text.find(c.range), std::string::npos) << c.name;
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 1500) << c.name;
    EXPECT_NO_THROW(static_cast<void>(nlohmann::json::parse(config_check::jsonReport(report))))
        << c.name;
  }
}

// The bounds the README states, on the files that once broke them: no line of the text report
// longer than 1 KiB, the text at most 256 KiB, the JSON at most 4 MiB, each setting named once
// in a headline.
TEST_F(CheckTest, ReportsKeepTheirStatedBounds) {
  std::string controlLines;
  for (int i = 0; i < 520; ++i) controlLines += std::string(4000, '\x01') + "=1\n";
  std::string softHyphens;
  for (int i = 0; i < 300; ++i) softHyphens += "DailyRent=" + std::string(2000, '\xAD') + "\n";
  std::string loneCarriageReturns;
  while (loneCarriageReturns.size() < 1700000) loneCarriageReturns += "DailyRent=1\r";
  const struct {
    std::string name, file;
  } cases[] = {
      {"520 lines of 4,000 control bytes", controlLines},
      {"300 lines of soft hyphens in the code page", softHyphens},
      {"a path of no blanks", "DailyRent=" + std::string(3000, '7') + "\n"},
      {"lone carriage returns in 1.7 MB", loneCarriageReturns},
  };
  for (const auto& c : cases) {
    const config_check::Report report = check(c.file);
    const std::string text = config_check::textReport(report);
    EXPECT_LE(text.size(), config_check::kLongestText) << c.name;
    std::size_t longest = 0;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
      end = text.find('\n', at);
      longest = std::max(longest, end - at);
    }
    EXPECT_LE(longest, config_check::kLongestTextLine) << c.name;
    EXPECT_LE(config_check::jsonReport(report).size(), config_check::kLongestJson) << c.name;
    for (const auto& headline : config_check::findingsOn(report, config_check::Topic::File)) {
      EXPECT_LE(headline.text.size(), 600u) << c.name << ": " << headline.text.substr(0, 200);
    }
  }
}

TEST_F(CheckTest, MissingFileNamesTheNearMissesButNotTheReleasesOwnFiles) {
  write("DailyRent=3000\n", "rent_config.ini.txt");
  write("x", "rent-config.ini");
  write("x", "notes.txt");
  for (const char* own : {"RentConfigCheck.exe", "RentPlugin-README.txt",
                          "RentPlugin-CHANGELOG.txt", "RentPlugin-LICENSE.txt"}) {
    write("x", own);
  }
  config_check::Report report = config_check::checkSettingsFile(directory_ / "rent_config.ini");
  EXPECT_FALSE(report.found);
  EXPECT_EQ(report.nearMisses,
            (std::vector<std::string>{"rent-config.ini", "rent_config.ini.txt"}));
  EXPECT_FALSE(report.pluginInFolder);
  EXPECT_EQ(config_check::findingsOn(report, config_check::Topic::Folder).size(), 1u);
  EXPECT_EQ(config_check::exitStatus(report), 1);

  // Dropped onto the check under the wrong name: what it holds, and that the name is wrong.
  write("", "RentPlugin.asi");
  report = config_check::checkSettingsFile(directory_ / "rent_config.ini.txt");
  EXPECT_TRUE(report.found);
  EXPECT_TRUE(report.pluginInFolder);
  EXPECT_EQ(report.settings[0], 3000);
  EXPECT_EQ(config_check::findingsOn(report, config_check::Topic::Name).size(), 1u);
  EXPECT_EQ(config_check::exitStatus(report), 1);
  // The plug-in does not read it: said first, and the settings worded as what it would use.
  EXPECT_FALSE(report.readByPlugin);
  std::string text = config_check::textReport(report);
  EXPECT_LT(text.find("the plug-in does not read this file"), text.find("Line 1"));
  EXPECT_NE(text.find("If this file were the game folder's"), std::string::npos) << text;
  // Beside the plug-in, under its name: the file it reads.
  report = config_check::checkSettingsFile(write("DailyRent=3000\n"));
  EXPECT_TRUE(report.readByPlugin);
  text = config_check::textReport(report);
  EXPECT_NE(text.find("The plug-in will use: rent $30.00 a day"), std::string::npos) << text;
}

TEST_F(CheckTest, AFolderOfTheSettingsFilesNameSaysWhatToDo) {
  fs::create_directory(directory_ / "rent_config.ini");
  const config_check::Report report =
      config_check::checkSettingsFile(directory_ / "rent_config.ini");
  EXPECT_NE(report.error.find("folder"), std::string::npos);
  EXPECT_NE(report.error.find("rename the folder"), std::string::npos);
  EXPECT_EQ(config_check::exitStatus(report), 2);
}

// The JSON gives a tool the exact path and line texts back: values, not display text.
TEST_F(CheckTest, JsonHoldsValuesNotDisplayText) {
  const fs::path folder = directory_ / "Jeux vid\xC3\xA9o \xE2\x80\x93 \xF0\x9F\x8E\xAE \\ back";
  fs::create_directory(folder);
  const fs::path path = folder / "rent_config.ini";
  std::ofstream(path, std::ios::binary)
      << "[Rent]\nDailyRent=30.00\n\tf\xC3\xBCr=1\nx\xE9y\nBountyAfterDays\n";
  const config_check::Report report = config_check::checkSettingsFile(path);
  const nlohmann::json json = nlohmann::json::parse(config_check::jsonReport(report));
  EXPECT_EQ(json["file"], path.string());
  EXPECT_EQ(json["found"], true);
  EXPECT_EQ(json["settings"], (nlohmann::json{{"DailyRent", 30}, {"BountyAfterDays", 7}}));
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"number": 1, "text": "[Rent]", "outcome": "ignored", "setting": null, "value": null,
     "meant": null, "advice": null, "fix": null},
    {"number": 2, "text": "DailyRent=30.00", "outcome": "set", "setting": "DailyRent",
     "value": 30, "meant": null, "fix": "DailyRent=3000"},
    {"number": 3, "text": "\tf\u00fcr=1", "outcome": "ignored", "setting": null,
     "value": null, "meant": null, "fix": null},
    {"number": 4, "text": "x\u00e9y", "bytes": "78E979", "encoding": "windows-1252",
     "outcome": "ignored"},
    {"number": 5, "text": "BountyAfterDays", "outcome": "unchanged",
     "setting": "BountyAfterDays", "value": null, "meant": null, "fix": "BountyAfterDays=7"}
  ])");
  ASSERT_EQ(json["lines"].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    for (const auto& [field, value] : expected[i].items()) {
      EXPECT_EQ(json["lines"][i][field], value) << "line " << i + 1 << " " << field;
    }
  }
  EXPECT_FALSE(json["lines"][0].contains("bytes"));
  EXPECT_TRUE(json["lines"][1]["advice"].is_string());
  EXPECT_TRUE(json["lines"][2]["advice"].is_string());  // "für" is no setting
  EXPECT_EQ(json["exit_status"], 1);
  // The text report shows the folder's characters as they are.
  EXPECT_NE(config_check::textReport(report).find("vid\xC3\xA9o \xE2\x80\x93 \xF0\x9F\x8E\xAE"),
            std::string::npos);
}

// No byte of the file reaches a terminal raw, in the advice included.
TEST_F(CheckTest, ControlBytesOfTheFileNeverReachTheTerminal) {
  const std::string cases[] = {
      "\x1B[2J\x1B]0;title\x07=1\n",
      "Daily\x1B[31mRent=1\n",
      "DailyRent=\x1B[31m\n",
      "\x9B"
      "31m=1\n",
      "\xC2\x9B"
      "31m=1\n",
      "a\xE2\x80\xAE"
      "b=1\n",
      "Dai\x08lyRent=5000\n",
  };
  for (const std::string& file : cases) {
    const std::string text = config_check::textReport(check(file));
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 || byte == '\n') << testing::PrintToString(file);
    }
    EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << testing::PrintToString(file);
    EXPECT_EQ(text.find("\xE2\x80\xAE"), std::string::npos) << testing::PrintToString(file);
  }
}

// A wrapped report never breaks a value, a name or a fixed line apart.
TEST_F(CheckTest, WrappingKeepsValuesWhole) {
  const struct {
    std::string file, whole;
  } cases[] = {
      {"DailyRent=99999999999\n", "2147483647 cents ($21474836.47)"},
      {"; a long note to push the text along\nDailyRent=30\n", "write DailyRent=30 cents"},
      {"DailyRent=2000\n;\nDailyRent=3000\n", "3000 cents ($30.00)"},
      // The settings line once broke here: "(DailyRent" at the end of one line, "0," on the next.
      {"BountyAfterDays=1e1\nDailyRent=0.50\n", "DailyRent 0, line 2"},
  };
  for (const auto& c : cases) {
    const std::string text = config_check::textReport(check(c.file));
    EXPECT_NE(text.find(c.whole), std::string::npos) << c.file << text;
  }
}

// The table generators and the Python tests read kSettings out of rent_config.h
// (settings_table.py): what they read must be the table the check is built with, units named
// as the check names them.
TEST(SettingsTableTest, PythonReadsTheTableTheCheckIsBuiltWith) {
  std::FILE* pipe =
      popen("python3 '" RENT_SOURCE_DIR "/tools/config_check/settings_table.py'", "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    out.append(buffer, got);
  }
  ASSERT_EQ(pclose(pipe), 0) << out;
  nlohmann::json expected = nlohmann::json::array();
  for (const rent_config::SettingInfo& setting : rent_config::kSettings) {
    expected.push_back({{"name", std::string(setting.name)},
                        {"default", setting.defaultValue},
                        {"unit", std::string(config_check::unitName(setting.unit))}});
  }
  EXPECT_EQ(nlohmann::json::parse(out), expected);
}
