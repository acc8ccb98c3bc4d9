#include "rent/dollars.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string dollars(Cents amount) {
  return formatDollars(amount).data();
}

TEST(FormatDollarsTest, RendersTheSinglePrecisionFigureRoundedHalfToEven) {
  const struct {
    Cents amount;
    const char* text;
  } cases[] = {
      {0, "0.00"},
      {1, "0.01"},
      {-1, "-0.01"},
      {50, "0.50"},
      {-50, "-0.50"},
      {99, "0.99"},
      {100, "1.00"},
      {5000, "50.00"},
      {-5000, "-50.00"},
      {12345, "123.45"},
      {123456, "1234.56"},
      {6553605, "65536.05"},
      {-6553605, "-65536.05"},
      {6553606, "65536.05"},    // true dollars 65536.06: the product went through single precision
      {9999999, "99999.98"},    // true 99999.99
      {13107213, "131072.12"},  // exactly half-way: to the even digit
      {13107238, "131072.38"},  // exactly half-way: to the even digit
      {16777216, "167772.16"},
      {16777217, "167772.16"},    // converts to 16777216 first
      {123456789, "1234567.88"},  // converts to 123456792; half-way, to even
      {INT_MAX, "21474836.00"},
      {INT_MIN, "-21474836.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(dollars(c.amount), c.text) << c.amount;
}

TEST(FormatDollarsTest, AgreesWithExactDecimalRoundingWhereSinglePrecisionIsExact) {
  // Up to 6553605 cents the figure is the true dollars and cents.
  for (Cents amount = -6553605; amount <= 6553605; amount += 997) {
    const Cents magnitude = amount < 0 ? -amount : amount;
    std::string expected = std::to_string(magnitude / 100) + "." +
                           std::to_string(magnitude % 100 / 10) + std::to_string(magnitude % 10);
    if (amount < 0) expected = "-" + expected;
    ASSERT_EQ(dollars(amount), expected) << amount;
  }
}

}  // namespace
