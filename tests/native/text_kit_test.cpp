#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "blanks.h"
#include "money_text.h"

namespace {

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
  for (std::string_view text : {"", " 1", "1 ", "-1", "+1", "1.5", "\xd9\xa3"}) {
    EXPECT_FALSE(text_kit::allDigits(text)) << text;
  }
}

}  // namespace
