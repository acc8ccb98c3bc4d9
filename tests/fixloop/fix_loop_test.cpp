// The fix loop: its generator writes numbers as the world's players do and knows when the
// plug-in reads a line as meant; its classes catch the faults they name; and over a few thousand
// generated files the settings check shows none but the faults it is still known to have.

#include "fix_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fix_loop::Fault;
using fix_loop::PlayerLine;
using rent_config::Key;

// The classes the check still gets wrong, each of which must still turn up: when the check's
// rules are mended and one no longer does, the test fails until it leaves this list. None is
// left in the test's files.
const std::vector<Fault> kKnownFaults = {};
// Files of the loop in scripts/test; scripts/bench runs 100,000.
constexpr std::uint64_t kFiles = 3000;

// Finds a numbering system by name. A missing name records a non-fatal failure and returns the
// first system, so the remaining cases still run.
const fix_loop::NumberingSystem& system(std::string_view name) {
  for (const auto& system : fix_loop::numberingSystems()) {
    if (name == system.name) return system;
  }
  ADD_FAILURE() << "CLDR has no numbering system " << name;
  return fix_loop::numberingSystems().front();
}

// The cases cover Indian grouping and a number too short to group. They also cover multi-byte
// separators kept byte for byte, blanks before or after the placeholder, and a pattern with no
// blank, left unchanged.
TEST(FixLoopGenerator, WritesNumbersAsPlayersDo) {
  const struct {
    std::string written, expected;
  } cases[] = {
      {fix_loop::grouped(100000, ",", true), "1,00,000"},
      {fix_loop::grouped(12345678, ",", true), "1,23,45,678"},
      {fix_loop::grouped(999, ",", true), "999"},
      {fix_loop::grouped(1234567, ".", false), "1.234.567"},
      {fix_loop::grouped(3000, "\xD9\xAC", false),
       "3\xD9\xAC"
       "000"},
      {fix_loop::grouped(100000, "\xC2\xA0", false),
       "100\xC2\xA0"
       "000"},
      {fix_loop::inDigits("3,000", system("arab")), "\xD9\xA3,\xD9\xA0\xD9\xA0\xD9\xA0"},
      {fix_loop::inDigits("5", system("thai")), "\xE0\xB9\x95"},
      {fix_loop::filled("{0} g\xC3\xBCn", "3"), "3 g\xC3\xBCn"},
      {fix_loop::filled("{0}\xE5\xA4\xA9", "3"), "3\xE5\xA4\xA9"},
      {fix_loop::filled("siku {0}", "4"), "siku 4"},
      {fix_loop::withoutBlank("{0} hr"), "{0}hr"},
      {fix_loop::withoutBlank("saa {0}"), "saa{0}"},
      {fix_loop::withoutBlank("{0}\xC2\xA0\xD1\x87"), "{0}\xD1\x87"},
      {fix_loop::withoutBlank("{0}h"), "{0}h"},
  };
  // EXPECT_EQ does not stop the test, so every mismatching case is reported.
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected);
}

// Builds a line that is on, with the given keys and meant values.
PlayerLine line(std::string text, std::vector<fix_loop::Meant> meant) {
  PlayerLine made;
  made.text = std::move(text);
  made.meant = std::move(meant);
  return made;
}

// Builds a line the player turned off. The cases below expect one with noteMarker set to be read
// as meant, and one without it not to be.
PlayerLine off(std::string text, bool noteMarker) {
  PlayerLine made;
  made.text = std::move(text);
  made.turnedOff = true;
  made.noteMarker = noteMarker;
  return made;
}

// An empty value means the player meant the key but no certain number of cents or days.
const std::optional<std::int32_t> uncertain;

// The expectations read these as meant: a trailing note, blanks or a tab after the equals sign,
// words after the number and a Ctrl+Z after the value. They read these as not meant: money signs
// or names, a missing equals sign, blanks around it, a Ctrl+Z before the value, other digits, an
// uncertain value and two settings on one line.
TEST(FixLoopGenerator, KnowsWhenThePlugInReadsALineAsMeant) {
  const struct {
    PlayerLine line;
    bool saysOtherwise;
  } cases[] = {
      {line("DailyRent=3000", {{Key::DailyRent, 3000}}), false},
      {line("DailyRent=3000 ; thirty dollars", {{Key::DailyRent, 3000}}), false},
      {line("BountyAfterDays=3 g\xC3\xBCn", {{Key::BountyAfterDays, 3}}), false},
      {line("BountyAfterDays=\t 3", {{Key::BountyAfterDays, 3}}), false},
      {line("DailyRent=3000\x1A", {{Key::DailyRent, 3000}}), false},
      {line("DailyRent=$30", {{Key::DailyRent, 3000}}), true},
      {line("DailyRent=30 USD", {{Key::DailyRent, 3000}}), true},
      {line("DailyRent3000", {{Key::DailyRent, 3000}}), true},
      {line("DailyRent = 3000", {{Key::DailyRent, 3000}}), true},
      {line("DailyRent=\x1A"
            "3000",
            {{Key::DailyRent, 3000}}),
       true},
      {line("DailyRent=\xD9\xA3\xD9\xA0\xD9\xA0\xD9\xA0", {{Key::DailyRent, 3000}}), true},
      {line("DailyRent=3000 a week", {{Key::DailyRent, uncertain}}), true},
      {line("DailyRent=2500, BountyAfterDays=4",
            {{Key::DailyRent, 2500}, {Key::BountyAfterDays, 4}}),
       true},
      {off("; DailyRent=100", true), false},
      {off("<!-- DailyRent=100 -->", true), false},
      {off("/* DailyRent=100", false), true},
      {line("# 30 dollars", {}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fix_loop::saysOtherwise(c.line), c.saysOtherwise) << c.line.text;
  }
}

// The same lines are saved in different ways. A byte-order mark hides a setting on the first line,
// and lone carriage returns hide the lines they join. A UTF-16 BE file holding only a note, or a
// file with other line breaks whose single setting ends with the usual break, reads as meant.
TEST(FixLoopGenerator, KnowsWhenTheWayAFileIsSavedHidesLines) {
  const auto file = [](fix_loop::Saving saving, std::vector<std::string> texts) {
    fix_loop::PlayerFile made;
    made.saving = saving;
    for (auto& text : texts) {
      made.lines.push_back(line(std::move(text), {}));
      // Only DailyRent lines get a meant value; notes keep none.
      if (made.lines.back().text.starts_with("DailyRent=")) {
        made.lines.back().meant = {{Key::DailyRent, 3000}};
      }
    }
    // value() would throw only where savedBytes fails, and only the ANSI saving can fail there; no
    // case here uses it.
    made.bytes = fix_loop::savedBytes(made).value();
    return made;
  };
  using fix_loop::Saving;
  const struct {
    fix_loop::PlayerFile file;
    bool saysOtherwise;
  } cases[] = {
      {file(Saving::Utf8, {"; rent", "DailyRent=3000"}), false},
      {file(Saving::CtrlZAtEnd, {"; rent", "DailyRent=3000"}), false},
      {file(Saving::ByteOrderMark, {"; rent", "DailyRent=3000"}), false},
      {file(Saving::ByteOrderMark, {"DailyRent=3000"}), true},
      {file(Saving::Utf16Le, {"; rent", "DailyRent=3000"}), true},
      {file(Saving::Utf16LeNoMark, {"; rent", "DailyRent=3000"}), true},
      {file(Saving::Utf16Be, {"; rent"}), false},
      {file(Saving::LoneCarriageReturns, {"; rent", "DailyRent=3000"}), true},
      {file(Saving::Utf16LeLoneCarriageReturns, {"; rent", "# more"}), true},
      {file(Saving::OtherLineBreaks, {"; rent", "DailyRent=3000"}), true},
      {file(Saving::OtherLineBreaks, {"DailyRent=3000"}), false},
      {file(Saving::Utf8, {"; rent\x1A", "DailyRent=3000"}), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fix_loop::saysOtherwise(c.file), c.saysOtherwise)
        << fix_loop::savingName(c.file.saving) << " " << testing::PrintToString(c.file.bytes);
  }
}

// faultOfFix names the fault a fixed text commits against what the line meant, or none. A rewrite
// to the meant value passes, and so does turning off a line whose value is uncertain. Turning on
// an off line or a note gives TurnedOn, and dropping one of two settings gives SettingLost.
// Writing an uncertain value as certain gives FixWithoutCertainty, and changing or turning off a
// line already read as meant gives ReadAsWrittenChanged.
TEST(FixLoopClasses, SortEachFixByWhatThePlayerMeant) {
  const PlayerLine dollars = line("DailyRent=$30", {{Key::DailyRent, 3000}});
  const PlayerLine weekly = line("DailyRent=3000 a week", {{Key::DailyRent, uncertain}});
  const PlayerLine both = line("DailyRent=2500, BountyAfterDays=4",
                               {{Key::DailyRent, 2500}, {Key::BountyAfterDays, 4}});
  const PlayerLine written = line("DailyRent=3000 ; \xC2\xA3 30", {{Key::DailyRent, 3000}});
  const PlayerLine cents = line("DailyRent=75\xC2\xA2", {{Key::DailyRent, 75}});
  const std::optional<Fault> none;
  const struct {
    const PlayerLine& line;
    std::string fix;
    std::optional<Fault> fault;
  } cases[] = {
      {dollars, "DailyRent=3000", none},
      {dollars, "DailyRent=30", Fault::OtherValue},
      {dollars, "; DailyRent=$30", Fault::OtherValue},
      {weekly, "DailyRent=3000", Fault::FixWithoutCertainty},
      {weekly, "; DailyRent=3000 a week", none},
      {off("/* DailyRent=100", false), "DailyRent=100", Fault::TurnedOn},
      {off("/* DailyRent=100", false), "; DailyRent=100", none},
      {line("# 3 days", {}), "BountyAfterDays=3", Fault::TurnedOn},
      {both, "DailyRent=2500\nBountyAfterDays=4", none},
      {both, "DailyRent=2500\r\nBountyAfterDays=4", none},
      {both, "DailyRent=2500", Fault::SettingLost},
      {both, "; DailyRent=2500, BountyAfterDays=4", Fault::SettingLost},
      {both, "DailyRent=2500\nBountyAfterDays=5", Fault::OtherValue},
      {written, "DailyRent=300000", Fault::ReadAsWrittenChanged},
      {written, "; DailyRent=3000", Fault::ReadAsWrittenChanged},
      {cents, "DailyRent=75 cents", none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fix_loop::faultOfFix(c.line, c.fix), c.fault) << c.line.text << " -> " << c.fix;
  }
}

// Each fix is judged against the line it mends: the report numbers lines by their line feeds,
// whatever the lone carriage returns inside one of them, and wherever they lie in it.
TEST(FixLoop, JudgesEachFixOnTheLineItMends) {
  // The first line varies per case and holds no setting. Each of the two lines after it needs a
  // fix, so a fix judged against the wrong line turns up as a finding.
  const auto file = [](fix_loop::Saving saving, std::string first) {
    fix_loop::PlayerFile made;
    made.language = &fix_loop::languages().front();
    made.saving = saving;
    made.lines = {line(std::move(first), {}), line("DailyRent=$30", {{Key::DailyRent, 3000}}),
                  line("BountyAfterDays = 3", {{Key::BountyAfterDays, 3}})};
    made.bytes = fix_loop::savedBytes(made).value();
    return made;
  };
  using fix_loop::Saving;
  // The 1100 dots put the carriage return past the 1 KiB of a line that the check keeps, as
  // playerFile's long notes do.
  const fix_loop::PlayerFile cases[] = {
      file(Saving::Utf8, "; a note\r; its second half"),
      file(Saving::Utf8, "; a note past 1 KiB " + std::string(1100, '.') + "\r; its end"),
      file(Saving::LoneCarriageReturns, "; a note"),
      file(Saving::Utf16LeLoneCarriageReturns, "; a note"),
      file(Saving::OtherLineBreaks, "; a note"),
  };
  // Any finding at all fails the test, printed as its fault letter and example.
  for (const auto& c : cases) {
    for (const auto& finding : fix_loop::runFixLoop(c)) {
      ADD_FAILURE() << fix_loop::faultLetter(finding.fault) << " " << finding.example;
    }
  }
}

// Saving the file again or deleting a Ctrl+Z turns on lines the plug-in does not read today:
// one whose value is not certain must stay unread, and one with a certain value is read as meant.
TEST(FixLoop, NoRoundTurnsOnAnUncertainValue) {
  // Each case pairs a line whose value is uncertain with a misread line or a saving that hides
  // lines, so a fix round has reason to rewrite or re-save the file.
  const auto file = [](fix_loop::Saving saving, std::vector<PlayerLine> lines) {
    fix_loop::PlayerFile made;
    made.language = &fix_loop::languages().front();
    made.saving = saving;
    made.lines = std::move(lines);
    made.bytes = fix_loop::savedBytes(made).value();
    return made;
  };
  using fix_loop::Saving;
  // The value after the equals sign is non-ASCII text with no certain number of days.
  const PlayerLine week = line("BountyAfterDays=\xE4\xB8\x80\xE9\x80\xB1\xE9\x96\x93",
                               {{Key::BountyAfterDays, uncertain}});
  const PlayerLine weeks = line("BountyAfterDays=2 weeks", {{Key::BountyAfterDays, uncertain}});
  const PlayerLine roubles = line("DailyRent=3000 rub", {{Key::DailyRent, uncertain}});
  const PlayerLine rent = line("DailyRent=3000", {{Key::DailyRent, 3000}});
  const PlayerLine dollars = line("DailyRent=$30", {{Key::DailyRent, 3000}});
  // In the case with a Ctrl+Z after 500, the round may delete it, yet the uncertain line after it
  // must still stay unread.
  const fix_loop::PlayerFile cases[] = {
      file(Saving::ByteOrderMark, {week, rent}),
      file(Saving::ByteOrderMark, {weeks}),
      file(Saving::ByteOrderMark, {roubles}),
      file(Saving::Utf16Le, {weeks, dollars}),
      file(Saving::LoneCarriageReturns, {dollars, weeks}),
      file(Saving::Utf8, {line("DailyRent=500\x1A", {{Key::DailyRent, 500}}), weeks}),
      file(Saving::ByteOrderMark,
           {line("BountyAfterDays=14", {{Key::BountyAfterDays, 14}}), dollars}),
  };
  for (const auto& c : cases) {
    for (const auto& finding : fix_loop::runFixLoop(c)) {
      ADD_FAILURE() << fix_loop::faultLetter(finding.fault) << " " << finding.example;
    }
  }
}

// Runs kFiles files from seed 1, where the bench's default run also starts. The generator must
// mislabel none, each listed known fault must still occur and every other fault must be absent.
// With kKnownFaults empty, every fault class must count zero files.
TEST(FixLoop, TheCheckShowsOnlyItsKnownFaults) {
  const fix_loop::Tally tally = fix_loop::runFiles(1, kFiles);
  EXPECT_EQ(tally.generatorFaults, 0u) << testing::PrintToString(tally.generatorExamples);
  for (std::size_t i = 0; i < fix_loop::kFaultCount; ++i) {
    const auto fault = static_cast<Fault>(i);
    std::string examples;
    // Joins the example kept for each habit under the fault, so a failure shows what the check got
    // wrong.
    for (const auto& [habit, example] : tally.examples[i]) examples += "\n  " + example;
    const std::string name = std::string("(") + fix_loop::faultLetter(fault) + ") " +
                             std::string(fix_loop::faultMeaning(fault));
    if (std::find(std::begin(kKnownFaults), std::end(kKnownFaults), fault) !=
        std::end(kKnownFaults)) {
      EXPECT_GT(tally.filesWith[i], 0u)
          << name << " no longer occurs: take it off the list of known faults";
    } else {
      EXPECT_EQ(tally.filesWith[i], 0u) << name << ", for example:" << examples;
    }
  }
}

}  // namespace
