// The simulation engine's ledger against the plug-in's own: runs played on the plug-in's code
// linked in, each day's debt and count of unpaid days as the engine follows them beside the
// plug-in's module state after that day, and the due sum, what was taken and the bounty beside
// the host calls the game received that day.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/rent_config.h"
#include "days.h"
#include "native_platform.h"
#include "outputs.h"
#include "play.h"
#include "rent/settlement.h"
#include "run_options.h"
#include "simulation_folder.h"

namespace {

using Sum = std::optional<std::int64_t>;

// What the plug-in holds after a game day, and the host calls the game received on it.
struct PluginDay {
  std::int32_t debt = 0;
  std::int32_t unpaid = 0;
  std::string calls;
};

// A day's ledger as a row of the engine shows it.
struct Ledger {
  Sum due, taken;
  std::int64_t debt = 0, unpaid = 0;
  Sum bounty;
  bool operator==(const Ledger&) const = default;
};

std::string text(const Sum& cents) {
  return cents ? std::to_string(*cents) : "-";
}

std::string text(const Ledger& ledger) {
  return "due " + text(ledger.due) + ", taken " + text(ledger.taken) + ", debt " +
         std::to_string(ledger.debt) + ", unpaid " + std::to_string(ledger.unpaid) + ", bounty " +
         text(ledger.bounty);
}

// The last number of the first host call in `calls` that starts with `call`: the value a read
// returned, or the amount of a removal or a bounty.
Sum lastNumberOf(const std::string& calls, std::string_view call) {
  const std::string lines = "\n" + calls;
  const std::size_t start = lines.find("\n" + std::string(call));
  if (start == std::string::npos) return std::nullopt;
  const std::string line = lines.substr(start + 1, lines.find('\n', start + 1) - start - 1);
  return std::stoll(line.substr(line.find_last_of(" (") + 1));
}

// The day as the plug-in kept it: its debt and count after the day, and what the game received.
// An unpaid day leaves its due sum as the debt; a paid one removes it.
Ledger pluginLedger(const PluginDay& day) {
  Ledger ledger{.debt = day.debt, .unpaid = day.unpaid};
  if (lastNumberOf(day.calls, "GetCashCents()")) {
    ledger.taken = lastNumberOf(day.calls, "RemoveCash(");
    ledger.due = ledger.taken ? ledger.taken : Sum(day.debt);
    ledger.taken = ledger.taken.value_or(0);
  }
  ledger.bounty = lastNumberOf(day.calls, "SetPlayerBounty(");
  return ledger;
}

// The first day the engine's rows differ from the plug-in on, in words; empty when none does.
std::string departure(const std::vector<simulation::Day>& rows,
                      const std::vector<PluginDay>& plugin) {
  if (rows.size() != plugin.size()) {
    return std::to_string(rows.size()) + " rows for " + std::to_string(plugin.size()) + " days";
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const simulation::Day& row = rows[i];
    const Ledger engine{row.due, row.taken, row.debt, row.unpaid, row.bounty};
    const Ledger truth = pluginLedger(plugin[i]);
    if (engine != truth) {
      return "day " + std::to_string(row.day) + ": the engine shows " + text(engine) +
             "; the plug-in kept " + text(truth);
    }
  }
  return "";
}

class SimulationLedgerTest : public SimulationFolderTest {
 protected:
  // Plays `scenario` with `config` as its rent_config.ini (none: the plug-in's defaults);
  // the empty string when the engine followed the plug-in on every day, else where it did not.
  std::string playBeside(const std::string& scenario, const std::optional<std::string>& config) {
    simulation::RunOptions options;
    std::string error;
    if (!simulation::readScenario(scenario, "", options, error) ||
        !simulation::finishOptions(options, error)) {
      return "the scenario: " + error;
    }
    giveConfig(config);
    char* trace = nullptr;
    std::size_t traceSize = 0;
    std::FILE* traceFile = open_memstream(&trace, &traceSize);
    std::size_t dayStart = 0;
    plugin_.clear();
    NativePlatform platform;
    simulation::Stage stage{
        platform, folder().string(), "RentPlugin.asi", traceFile, [&](int) {
          std::fflush(traceFile);
          plugin_.push_back({Debt, UnpaidDays, std::string(trace + dayStart, trace + traceSize)});
          dayStart = traceSize;
        }};
    run_ = {};
    const bool played = simulation::play(options, stage, run_, error);
    std::fclose(traceFile);
    std::free(trace);
    if (!played) return "the run: " + error;
    using rent_config::Key;
    if (simulation::settingValue(run_.settings, Key::DailyRent) != DailyRent ||
        simulation::settingValue(run_.settings, Key::BountyAfterDays) != BountyAfterDays) {
      return "the run's settings " + run_.settings.summary + " are not the plug-in's: DailyRent " +
             std::to_string(DailyRent) + ", BountyAfterDays " + std::to_string(BountyAfterDays);
    }
    return departure(run_.days, plugin_);
  }

  simulation::Run run_;
  std::vector<PluginDay> plugin_;
};

// Runs whose sums lie where the rules turn: the bounds, which a due sum saturates at, and 0,
// which parts a debt that stays from one that is cleared.
TEST_F(SimulationLedgerTest, EdgeRunsFollowThePlugIn) {
  const struct {
    const char* what;
    const char* scenario;
    std::optional<std::string> config;
    // Each day's due, taken, debt_after, unpaid_days and bounty, as in the CSV.
    std::vector<std::string> ledger;
  } cases[] = {
      {"a paid day keeps a debt below 0 as it was, the sum taken saturated",
       "days 2\ncash -2147483648\n",
       "DailyRent=-2000000000\n",
       {"-2000000000,0,-2000000000,1,", "-2147483648,-2147483648,-2000000000,0,"}},
      {"a debt held at the top, then its bounty",
       "days 3\n",
       "DailyRent=2147483647\nBountyAfterDays=3\n",
       {"2147483647,0,2147483647,1,", "2147483647,0,2147483647,2,",
        "2147483647,0,2147483647,0,2147483647"}},
      {"a count of 0 or less brings a bounty on every unpaid day, the debt standing",
       "days 3\ncash 150\n",
       "DailyRent=100\nBountyAfterDays=-5\n",
       {"100,100,0,0,", "100,0,100,0,100", "200,0,200,0,200"}},
      {"a calendar that stands still settles nothing; one that goes back settles",
       "days 4\ncash 100000\njump 3:0\njump 4:-1\n",
       std::nullopt,
       {"5000,5000,0,0,", "5000,5000,0,0,", ",,0,0,", "5000,5000,0,0,"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(playBeside(c.scenario, c.config), "") << c.what;
    std::istringstream csv(simulation::csv(run_.days));
    std::string line;
    std::getline(csv, line);  // the header
    std::vector<std::string> ledger;
    while (std::getline(csv, line)) {
      // day,calendar,cash_before, then the ledger's five columns
      std::size_t start = 0;
      for (int comma = 0; comma < 3; ++comma) start = line.find(',', start) + 1;
      std::size_t end = start;
      for (int comma = 0; comma < 5; ++comma) end = line.find(',', end) + 1;
      ledger.push_back(line.substr(start, end - start - 1));
    }
    EXPECT_EQ(ledger, c.ledger) << c.what;
  }
}

// A day the plug-in settled, as the game saw it.
simulation::Day seen(int day, std::int64_t cash, Sum taken, Sum bounty) {
  return {.day = day, .settled = true, .cash = cash, .taken = taken, .bounty = bounty};
}

TEST(FollowLedgerTest, TheFirstDayTheRulesDoNotGiveIsNamed) {
  const struct {
    std::vector<simulation::Day> days;
    std::int64_t bountyAfterDays;
    std::string error;
  } cases[] = {
      {{seen(1, 0, 5000, {})},
       7,
       "on day 1 the game saw 5000 cents taken and no bounty where the plug-in's rules take "
       "nothing and put no bounty"},
      {{seen(1, 9000, 5000, {}), seen(2, 6000, 4000, {}), seen(3, 0, 1, {})},
       7,
       "on day 2 the game saw 4000 cents taken and no bounty where the plug-in's rules take "
       "5000 cents and put no bounty"},
      {{seen(1, 0, {}, {})},
       1,
       "on day 1 the game saw nothing taken and no bounty where the plug-in's rules take "
       "nothing and put a bounty of 5000 cents"},
      {{seen(1, 0, {}, 5000)},
       2,
       "on day 1 the game saw nothing taken and a bounty of 5000 cents where the plug-in's rules "
       "take nothing and put no bounty"},
  };
  for (const auto& c : cases) {
    std::vector<simulation::Day> days = c.days;
    std::string error;
    EXPECT_FALSE(simulation::followLedger(days, 5000, c.bountyAfterDays, error));
    EXPECT_EQ(error, c.error);
  }
}

// An amount anywhere in the 32-bit range, most often where the rules turn.
std::int64_t amount(std::mt19937_64& random) {
  const auto near = static_cast<std::int64_t>(random() % 4);
  switch (random() % 5) {
    case 0:
      return near - 2;
    case 1:
      return INT32_MIN + near;
    case 2:
      return INT32_MAX - near;
    case 3:
      return static_cast<std::int64_t>(random() % 20001) - 5000;
    default:
      return static_cast<std::int32_t>(random());
  }
}

// A run's scenario: up to 30 days, the cash and a list of incomes, and calendar jumps (none,
// back, small, long, and far either way), the calendar kept within the 32-bit range: a far jump
// that would leave it goes the other way.
std::string scenarioOf(std::mt19937_64& random) {
  const int days = static_cast<int>(random() % 30) + 1;
  std::string scenario = "days " + std::to_string(days) + "\ncash " +
                         std::to_string(amount(random)) + "\nincome " +
                         std::to_string(amount(random));
  for (std::uint64_t more = random() % 4; more > 0; --more) {
    scenario += "," + std::to_string(amount(random));
  }
  scenario += "\n";
  std::int64_t calendar = 1;
  for (int day = 2; day <= days; ++day) {
    std::int64_t delta = 1;
    if (random() % 4 == 0) {
      const std::int64_t deltas[] = {0, -1, -3, 2, 5, static_cast<std::int32_t>(random()) / 2};
      delta = deltas[random() % std::size(deltas)];
    }
    if (calendar + delta < INT32_MIN || calendar + delta > INT32_MAX) delta = -delta;
    calendar += delta;
    if (delta != 1) scenario += "jump " + std::to_string(day) + ":" + std::to_string(delta) + "\n";
  }
  return scenario;
}

// A settings file: the plug-in's defaults now and then, each setting mostly given, a count of
// days mostly small enough to reach, and now and then a number past the range, held at its bound.
std::optional<std::string> configOf(std::mt19937_64& random) {
  if (random() % 8 == 0) return std::nullopt;
  const auto value = [&](std::int64_t given) {
    return random() % 8 == 0 ? (given < 0 ? "-" : "") + std::string("99999999999")
                             : std::to_string(given);
  };
  std::string config;
  if (random() % 8 != 0) config += "DailyRent=" + value(amount(random)) + "\r\n";
  if (random() % 8 != 0) {
    const std::int64_t days =
        random() % 3 == 0 ? amount(random) : static_cast<std::int64_t>(random() % 6);
    config += "BountyAfterDays=" + value(days) + "\r\n";
  }
  return config;
}

TEST_F(SimulationLedgerTest, RandomRunsFollowThePlugIn) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    std::mt19937_64 random(seed);
    const std::string scenario = scenarioOf(random);
    const std::optional<std::string> config = configOf(random);
    const std::string found = playBeside(scenario, config);
    EXPECT_EQ(found, "") << "seed " << seed << "\n"
                         << scenario << "rent_config.ini: " << config.value_or("none");
  }
}

}  // namespace
