/*
 * Tests formatDollars against the shared table of cases, and across -6553605 to 6553605 cents
 * against dollars and cents worked out by integer division.
 */
#include "rent/dollars.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "dollar_cases.h"

namespace {

std::string dollars(Cents amount) {
  return formatDollars(amount).data();
}

TEST(FormatDollarsTest, RendersTheSinglePrecisionFigureRoundedHalfToEven) {
  for (const DollarCase& c : kDollarCases) EXPECT_EQ(dollars(c.amount), c.text) << c.amount;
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
