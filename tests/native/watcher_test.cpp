#include <algorithm>
#include <climits>
#include <cstdint>

#include "host/natives.h"
#include "plugin_fixture.h"

namespace {

class WatcherTest : public PluginTest {
 protected:
  // Enough cash for every settlement to pay.
  void reload() override {
    PluginTest::reload();
    host_double::scriptCash({1'000'000});
  }

  // Each settlement reads the cash exactly once.
  static long settlements() { return countOf("GetCashCents"); }
  static long dayReads() { return countOf("GetCalendarDay"); }

  static long countOf(const std::string& native) {
    const auto trace = host_double::trace();
    return std::count_if(trace.begin(), trace.end(),
                         [&](const std::string& line) { return line.starts_with(native + "("); });
  }
};

const std::vector<std::string> kPaidSettlement = {"GetCashCents() -> 1000000",
                                                  "RemoveCash(5000)",
                                                  "SetNoticeText(\"Paid $50.00 for daily rent.\")",
                                                  "ShowNotice()",
                                                  "wait 5000",
                                                  "ClearNotice()"};

}  // namespace

TEST_F(WatcherTest, PassesRunInTheFixedOrder) {
  host_double::scriptDays({12, 12, 13});
  host_double::runScript(3);
  std::vector<std::string> expected = {"GetCalendarDay() -> 12"};
  expected.insert(expected.end(), kPaidSettlement.begin(), kPaidSettlement.end());
  expected.insert(expected.end(),
                  {"wait 0", "GetCalendarDay() -> 12", "wait 0", "GetCalendarDay() -> 13"});
  expected.insert(expected.end(), kPaidSettlement.begin(), kPaidSettlement.end());
  expected.push_back("wait 0");
  EXPECT_EQ(host_double::trace(), expected);
  EXPECT_EQ(LastDay, 13);
}

TEST_F(WatcherTest, SameDayAgainMakesOneReadAndOneZeroWait) {
  host_double::scriptDays({7});
  host_double::runScript(1);
  const std::size_t afterFirstPass = host_double::trace().size();
  host_double::runScript(1);
  EXPECT_EQ(host_double::traceFrom(afterFirstPass),
            (std::vector<std::string>{"GetCalendarDay() -> 7", "wait 0"}));
  EXPECT_EQ(LastDay, 7);
}

// Each pass reads the day once, and a pass whose day differs from the last settles. Every case
// starts from a fresh load.
TEST_F(WatcherTest, DayChangesAreTestedForInequalityAndCountedOnce) {
  const struct {
    const char* name;
    std::vector<std::int32_t> days;  // one reading per pass
    long settlements;
    std::int32_t lastDay;
  } cases[] = {
      {"first pass on day 0", {0, 0, 0}, 1, 0},
      {"first pass on day 1", {1, 1, 1}, 1, 1},
      {"first pass on day 13", {13, 13, 13}, 1, 13},
      {"first pass on day -2", {-2, -2, -2}, 1, -2},
      {"first pass on the largest day", {INT_MAX, INT_MAX, INT_MAX}, 1, INT_MAX},
      {"first pass on the smallest day", {INT_MIN, INT_MIN, INT_MIN}, 1, INT_MIN},
      {"smaller day", {9, 4, 4}, 2, 4},
      {"jump over many days", {3, 300, 300}, 2, 300},
      {"back and forth", {5, 6, 5, 6}, 4, 6},
      {"no change for long", {8, 8, 8, 8, 8}, 1, 8},
      {"extremes", {INT_MIN, INT_MAX, INT_MIN}, 3, INT_MIN},
      // The game moves to day 6 while the day-5 notice is on screen. Re-reading the day after
      // the settlement would store 6 and lose that day; the day read before it must be stored.
      {"day change during a settlement", {5, 6, 6}, 2, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reload();
    host_double::scriptDays(c.days);
    host_double::runScript(static_cast<int>(c.days.size()));
    EXPECT_EQ(dayReads(), static_cast<long>(c.days.size()));
    EXPECT_EQ(settlements(), c.settlements);
    EXPECT_EQ(LastDay, c.lastDay);
  }
}

TEST_F(WatcherTest, MissingSettingsFileLeavesTheDefaultsAndTheWatcherStarts) {
  host_double::scriptDays({1});
  host_double::runScript(1);
  EXPECT_EQ(DailyRent, kDefaultDailyRent);
  EXPECT_EQ(BountyAfterDays, kDefaultBountyAfterDays);
  EXPECT_EQ(settlements(), 1);
}
