// What the planner page asks of a kept run: the chart's points of a long run keep every peak of
// cash and debt and the largest bounty of each stretch, a page of days in the middle of the run
// says how its first day's calendar moved from the day before it, and the CSV quotes notices
// as a CSV reader needs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart_points.h"
#include "outputs.h"
#include "run_json.h"

namespace {

using simulation::Day;

std::vector<Day> steadyDays(std::size_t count) {
  std::vector<Day> days(count);
  for (std::size_t i = 0; i < count; ++i) {
    days[i].day = static_cast<int>(i) + 1;
    days[i].calendar = static_cast<std::int64_t>(i) + 1;
    days[i].settled = true;
    days[i].cash = 100;
  }
  return days;
}

// The points drawn within [from, to).
std::vector<std::size_t> pointsWithin(const std::vector<Day>& days, std::size_t from,
                                      std::size_t to) {
  std::vector<std::size_t> within;
  for (std::size_t index : simulation::chartPoints(days)) {
    if (index >= from && index < to) within.push_back(index);
  }
  return within;
}

TEST(ChartPointsTest, AShortRunDrawsEveryDay) {
  for (std::size_t count : {0u, 1u, 2000u}) {
    EXPECT_EQ(simulation::chartPoints(steadyDays(count)).size(), count) << count;
  }
}

TEST(ChartPointsTest, ALongRunKeepsEachStretchsEndsAndPeaks) {
  // 10,000 days: stretches of 10, here the one of days 101 to 110 (indexes 100 to 109).
  struct Change {
    std::size_t index;
    std::optional<std::int64_t> cash;
    std::int64_t debt;
    std::optional<std::int64_t> bounty;
  };
  const struct {
    const char* name;
    std::vector<Change> changes;
    std::vector<std::size_t> expected;
  } cases[] = {
      {"nothing moves", {}, {100, 109}},
      {"the lowest cash", {{104, 5, 0, {}}}, {100, 104, 109}},
      {"of two lowest, the first", {{104, 5, 0, {}}, {106, 5, 0, {}}}, {100, 104, 109}},
      {"the highest and the lowest cash",
       {{103, 500, 0, {}}, {107, 5, 0, {}}},
       {100, 103, 107, 109}},
      {"the highest debt", {{102, 100, 900, {}}}, {100, 102, 109}},
      {"the largest bounty", {{103, 100, 0, 10}, {105, 100, 0, 20}}, {100, 105, 109}},
      {"days without cash are passed over",
       {{100, {}, 0, {}},
        {101, {}, 0, {}},
        {102, {}, 0, {}},
        {103, 7, 0, {}},
        {104, {}, 0, {}},
        {105, {}, 0, {}},
        {106, {}, 0, {}},
        {107, {}, 0, {}},
        {108, {}, 0, {}}},
       {100, 103, 109}},
  };
  for (const auto& c : cases) {
    std::vector<Day> days = steadyDays(10000);
    for (const Change& change : c.changes) {
      days[change.index].cash = change.cash;
      days[change.index].debt = change.debt;
      days[change.index].bounty = change.bounty;
    }
    EXPECT_EQ(pointsWithin(days, 100, 110), c.expected) << c.name;
    EXPECT_EQ(simulation::chartPoints(days).size(), 2000 + c.expected.size() - 2) << c.name;
  }
}

TEST(ChartPointsTest, TheLastStretchMayBeShorter) {
  // 2,002 days in stretches of 3: the last holds day 2,002 alone.
  const std::vector<std::size_t> points = simulation::chartPoints(steadyDays(2002));
  EXPECT_EQ(points.back(), 2001u);
  EXPECT_EQ(points.size(), 2 * 667u + 1);
}

TEST(RunPartsTest, APageOfDaysStartsWhereAsked) {
  std::vector<Day> days = steadyDays(5);
  days[2].calendar = 6;  // day 3 jumps three days on
  const struct {
    std::size_t from, count;
    std::vector<int> expected;
  } cases[] = {{0, 2, {1, 2}}, {2, 100, {3, 4, 5}}, {5, 3, {}}, {99, 1, {}}, {1, 0, {}}};
  for (const auto& c : cases) {
    const std::string json = simulation::daysJson(days, c.from, c.count);
    std::vector<int> found;
    for (std::size_t at = json.find("\"day\":"); at != std::string::npos;
         at = json.find("\"day\":", at + 1)) {
      found.push_back(std::stoi(json.substr(at + 6)));
    }
    EXPECT_EQ(found, c.expected) << c.from << " " << c.count;
  }
  // The page's first day is held to the day before it, which is on another page.
  EXPECT_NE(simulation::daysJson(days, 2, 1).find("\"note\":\"(4 days passed: one day's rent)\""),
            std::string::npos)
      << simulation::daysJson(days, 2, 1);
  EXPECT_NE(simulation::daysJson(days, 0, 1).find("\"note\":null"), std::string::npos);
}

TEST(RunPartsTest, TheCsvQuotesNoticesThatNeedIt) {
  const struct {
    std::vector<std::string> notices;
    std::string field;
  } cases[] = {
      {{}, ""},
      {{"Paid $50.00 for daily rent."}, "Paid $50.00 for daily rent."},
      {{"Paid $50.00 for daily rent. + Debt cleared.", "Bounty"},
       "Paid $50.00 for daily rent. + Debt cleared. | Bounty"},
      {{"a, b"}, "\"a, b\""},
      {{"say \"hi\"", "x"}, "\"say \"\"hi\"\" | x\""},
      {{"two\nlines"}, "\"two\nlines\""},
      {{"cr\r"}, "\"cr\r\""},
  };
  for (const auto& c : cases) {
    std::vector<Day> days = steadyDays(1);
    days[0].notices = c.notices;
    EXPECT_EQ(simulation::csv(days),
              "day,calendar,cash_before,due,taken,debt_after,unpaid_days,bounty,notices\n"
              "1,1,100,,,0,0,," +
                  c.field + "\n")
        << c.field;
  }
}

}  // namespace
