/*
 * Checks the text helpers behind the simulation's output against fixed tables: cent amounts as
 * exact decimal and dollar text, the dollar text a notice shows, two trimming rules, a digits-only
 * test and two ways of splitting lines. Each test runs its table through one loop, so a new edge
 * case is one more row. The local split helper writes each line as text|end, which lets a whole
 * split compare as one string.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blanks.h"
#include "lines.h"
#include "money_text.h"

namespace {

// The rows at the int32 and int64 bounds matter most, since INT32_MIN and INT64_MIN have no
// positive counterpart in their type; exactDollars puts the minus before the dollar sign.
TEST(MoneyTextTest, ExactSumsAtTheLimits) {
  const struct {
    std::int64_t cents;
    const char* amount;
    const char* dollars;
  } cases[] = {
      {0, "0.00", "$0.00"},
      {5, "0.05", "$0.05"},
      {-1, "-0.01", "-$0.01"},
      {5000, "50.00", "$50.00"},
      {6553606, "65536.06", "$65536.06"},
      {INT32_MAX, "21474836.47", "$21474836.47"},
      {INT32_MIN, "-21474836.48", "-$21474836.48"},
      {INT64_MAX, "92233720368547758.07", "$92233720368547758.07"},
      {INT64_MIN, "-92233720368547758.08", "-$92233720368547758.08"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_kit::exactAmount(c.cents), c.amount) << c.cents;
    EXPECT_EQ(text_kit::exactDollars(c.cents), c.dollars) << c.cents;
  }
}

// bent marks the rows whose notice text differs from the exact sum: 6553606 cents shows $65536.05,
// not $65536.06, and INT32_MIN loses its cents; a negative notice puts the minus after the dollar
// sign, as in $-5.00.
TEST(MoneyTextTest, NoticesShowThePluginsText) {
  const struct {
    Cents cents;
    const char* shown;
    bool bent;
  } cases[] = {
      {5000, "$50.00", false},
      {-500, "$-5.00", false},
      {6553606, "$65536.05", true},
      {INT32_MIN, "$-21474836.00", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_kit::noticeDollars(c.cents), c.shown) << c.cents;
    EXPECT_EQ(text_kit::noticeBendsAmount(c.cents), c.bent) << c.cents;
  }
}

// trimBlanks drops only spaces and tabs at the ends, while trimWhiteSpace also drops CR, LF, VT
// and FF; neither touches inner blanks or a leading two-byte no-break space.
TEST(BlanksTest, BlanksAreNarrowerThanThePluginsWhiteSpace) {
  const struct {
    std::string_view text, blanksTrimmed, whiteSpaceTrimmed;
  } cases[] = {
      {"", "", ""},
      {" \t30 \t", "30", "30"},
      {"\r\n30\v\f", "\r\n30\v\f", "30"},
      {" 3 0 ", "3 0", "3 0"},
      {"\xc2\xa0"
       "30",
       "\xc2\xa0"
       "30",
       "\xc2\xa0"
       "30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_kit::trimBlanks(c.text), c.blanksTrimmed);
    EXPECT_EQ(text_kit::trimWhiteSpace(c.text), c.whiteSpaceTrimmed);
  }
  EXPECT_EQ(text_kit::trimWhiteSpaceLeft(" 30 "), "30 ");
}

TEST(BlanksTest, DigitsAloneAndNotEmpty) {
  EXPECT_TRUE(text_kit::allDigits("0123456789"));
  // Empty text fails too, as do signs, blanks, a decimal point and a two-byte non-ASCII sequence.
  for (std::string_view text : {"", " 1", "1 ", "-1", "+1", "1.5", "\xd9\xa3"}) {
    EXPECT_FALSE(text_kit::allDigits(text)) << text;
  }
}

// Each line as text|end, joined by spaces: "a|\r\n b|".
std::string split(std::string_view text, text_kit::LineEnds rule) {
  std::string out;
  for (const text_kit::Line& line : text_kit::splitLines(text, rule)) {
    out += (out.empty() ? "" : " ") + std::string(line.text) + "|" + std::string(line.end);
  }
  return out;
}

// LineFeed ends a line only at \n, taking a \r just before it into the end; AnyNewline also ends
// one at a lone \r, so "a\r\r\nb" gives two lines under LineFeed and three under AnyNewline.
// Neither yields an empty line after a final end.
TEST(LinesTest, ThePluginsLinesAndAScenariosLines) {
  using enum text_kit::LineEnds;
  const struct {
    std::string_view text;
    std::string pluginLines, scenarioLines;
  } cases[] = {
      {"", "", ""},
      {"a", "a|", "a|"},
      {"a\n", "a|\n", "a|\n"},
      {"a\r\nb", "a|\r\n b|", "a|\r\n b|"},
      {"a\rb\r", "a\rb\r|", "a|\r b|\r"},
      {"a\r\r\nb", "a\r|\r\n b|", "a|\r |\r\n b|"},
      {"\n\n", "|\n |\n", "|\n |\n"},
      {"\r\n\r", "|\r\n \r|", "|\r\n |\r"},
      {"a\n\rb", "a|\n \rb|", "a|\n |\r b|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split(c.text, LineFeed), c.pluginLines) << c.text;
    EXPECT_EQ(split(c.text, AnyNewline), c.scenarioLines) << c.text;
  }
}

}  // namespace
