// The simulation engine's runs on the plug-in's code linked in: the days recorded from the
// game's callbacks, the ledger followed from them, and what the table and the CSV show.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "native_platform.h"
#include "outputs.h"
#include "play.h"
#include "run_json.h"
#include "run_options.h"
#include "simulation_folder.h"

namespace {

// A run of the scenario file `file` with `config` as its rent_config.ini (none when null).
class SimulationRunTest : public SimulationFolderTest {
 protected:
  simulation::Run play(const std::string& file, const char* config) {
    std::string error;
    EXPECT_TRUE(simulation::readScenario(file, "", options_, error)) << error;
    EXPECT_TRUE(simulation::finishOptions(options_, error)) << error;
    if (config != nullptr) {
      giveConfig(config);
      options_.config = "my rent's.ini";
    }
    simulation::Run run;
    NativePlatform platform;
    simulation::Stage stage{platform, folder().string(), "RentPlugin.asi", nullptr, nullptr};
    EXPECT_TRUE(simulation::play(options_, stage, run, error)) << error;
    return run;
  }

  simulation::RunOptions options_;
};

constexpr const char* kPaid = "Paid $50.00 for daily rent.";
constexpr const char* kUnpaid = "You don't have enough money to pay the rent. Debt increased.";

TEST_F(SimulationRunTest, TheDaysAreTheGamesAndTheLedgerFollowsThem) {
  // A paid day, seven unpaid ones ending in the bounty, a payday that clears the debt, a long
  // sleep, a day on which the calendar stands still and one on which it goes back.
  const simulation::Run run =
      play("days 12\ncash 7000\nincome 0,0,0,0,0,0,0,45000\njump 10:+3\njump 11:0\njump 12:-5\n",
           nullptr);
  const std::string u = kUnpaid;
  EXPECT_EQ(simulation::csv(run.days),
            "day,calendar,cash_before,due,taken,debt_after,unpaid_days,bounty,notices\n"
            "1,1,7000,5000,5000,0,0,," +
                std::string(kPaid) +
                "\n"
                "2,2,2000,5000,0,5000,1,," +
                u +
                "\n"
                "3,3,2000,10000,0,10000,2,," +
                u +
                "\n"
                "4,4,2000,15000,0,15000,3,," +
                u +
                "\n"
                "5,5,2000,20000,0,20000,4,," +
                u +
                "\n"
                "6,6,2000,25000,0,25000,5,," +
                u +
                "\n"
                "7,7,2000,30000,0,30000,6,," +
                u +
                "\n"
                "8,8,2000,35000,0,35000,0,35000," +
                u +
                " | You have a $350.00 bounty for unpaid rent.\n"
                "9,9,47000,40000,40000,0,0,," +
                kPaid +
                " + Debt cleared.\n"
                "10,12,7000,5000,5000,0,0,," +
                kPaid +
                "\n"
                "11,12,,,,0,0,,\n"
                "12,7,2000,5000,0,5000,1,," +
                u + "\n");
  const std::string table = simulation::table(options_, run);
  for (const char* line : {
           "(3 days passed: one day's rent)",
           "(the calendar did not change: nothing settled)",
           "(the calendar went back 5 days: one day's rent)",
           "  >>> day 8: a bounty of $350.00 lands on the player\n",
           "\n12 days: $500.00 taken in rent; at the end $20.00 in cash and $50.00 of debt; a "
           "bounty of $350.00 on day 8.\n",
       }) {
    EXPECT_NE(table.find(line), std::string::npos) << line << "\n" << table;
  }
}

TEST_F(SimulationRunTest, ANegativeRentLeavesADebtBelowZeroStanding) {
  const simulation::Run run = play("days 3\ncash -100000\nincome 0,200000\n", "DailyRent=-500\n");
  EXPECT_EQ(simulation::csv(run.days),
            "day,calendar,cash_before,due,taken,debt_after,unpaid_days,bounty,notices\n"
            "1,1,-100000,-500,0,-500,1,,You don't have enough money to pay the rent. Debt "
            "increased.\n"
            "2,2,-100000,-1000,0,-1000,2,,You don't have enough money to pay the rent. Debt "
            "increased.\n"
            "3,3,100000,-1500,-1500,-1000,0,,Paid $-5.00 for daily rent.\n");
}

TEST_F(SimulationRunTest, TheHeadingNamesTheSettingsAndWhereNoticesRoundDifferently) {
  const simulation::Run run =
      play("days 2\ncash 6553606\n", "DailyRent=6553606\nBountyAfterDays = 1\n");
  const std::string table = simulation::table(options_, run);
  const std::string heading = table.substr(0, table.find("\n\n") + 1);
  EXPECT_EQ(heading,
            "RentPlugin.asi, rent_config.ini from my rent's.ini\n"
            "Settings, as the settings check reads them: " +
                run.settings.summary +
                " (DailyRent 6553606 cents, BountyAfterDays 7).\n"
                "The settings check finds something in the file to look at: rentsim --check "
                "'my rent'\"'\"'s.ini' says what.\n"
                "Start: cash 6553606 cents; income 0 cents a day. Amounts below in dollars.\n"
                "Notices show amounts in single precision: $65536.05 for 6553606 cents.\n");
}

// The page's JSON of a run names the settings as the table's heading does, each setting of
// rent_config::kSettings by its name, its keys in the order nlohmann::json writes them (the
// page's tests compare the two).
TEST_F(SimulationRunTest, ThePagesJsonNamesTheSettingsAsTheHeadingDoes) {
  const simulation::Run run = play("days 2\n", "BountyAfterDays=3\nDailyRent=250\n");
  const std::string text = simulation::runJson(options_, run);
  const nlohmann::json json = nlohmann::json::parse(text);
  EXPECT_EQ(json.dump(), text);
  EXPECT_EQ(json["settings"], (nlohmann::json{{"DailyRent", 250}, {"BountyAfterDays", 3}}));
  EXPECT_EQ(json["settings_text"], "DailyRent 250 cents, BountyAfterDays 3");
  EXPECT_NE(simulation::table(options_, run).find(" (DailyRent 250 cents, BountyAfterDays 3).\n"),
            std::string::npos);
}

std::string repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

TEST(HeadingTest, TheSettingsFilesNameIsEchoedWithinItsBound) {
  // A name the check sends the modder to: the first line names the file, the last says what to
  // run; a name past the bound is cut, and a command that would be cut is not offered.
  const std::string longName = "/mods/" + std::string(10 * 1024, 'a') + ".ini";
  const std::string cutName = longName.substr(0, 197) + "...";
  const struct {
    std::string name;
    std::string fileLine;
    std::string checkLine;
  } cases[] = {
      {"my.ini", "rent_config.ini from my.ini", "rentsim --check my.ini says what."},
      {"a\x1b"
       "b.ini",
       "rent_config.ini from a\\x1bb.ini", "rentsim --check 'a\\x1bb.ini' says what."},
      {longName, "rent_config.ini from " + cutName, "rentsim --check on that file says what."},
      {std::string(3000, '\xff'), "rent_config.ini from " + repeated("\\xff", 197) + "...",
       "rentsim --check on that file says what."},
  };
  for (const auto& c : cases) {
    simulation::RunOptions options;
    options.config = c.name;
    simulation::Run run;
    run.settings.needsLook = true;
    const std::string table = simulation::table(options, run);
    const std::string first = table.substr(0, table.find('\n'));
    EXPECT_EQ(first, "RentPlugin.asi, " + c.fileLine) << c.name.size();
    const std::size_t hint = table.find("rentsim --check ");
    ASSERT_NE(hint, std::string::npos) << table.substr(0, 300);
    EXPECT_EQ(table.substr(hint, table.find('\n', hint) - hint), c.checkLine) << c.name.size();
  }
}

TEST(PrecisionNoteTest, NamesOnlyAmountsWhoseNoticeTextDiffers) {
  const auto note = [](std::int64_t rent, std::vector<std::int64_t> bounties) {
    std::vector<simulation::Day> days;
    for (std::int64_t bounty : bounties) days.push_back({.bounty = bounty});
    return simulation::precisionNote(rent, days).value_or("none");
  };
  EXPECT_EQ(note(5000, {6553605, -6553605}), "none");
  EXPECT_EQ(note(6553606, {5000, 6553606}),
            "Notices show amounts in single precision: $65536.05 for 6553606 cents.");
  EXPECT_EQ(note(-6553606, {}),
            "Notices show amounts in single precision: $-65536.05 for -6553606 cents.");
  EXPECT_EQ(note(6553606, {9999999, 16777217, 123456789, 13107212}),
            "Notices show amounts in single precision: $65536.05 for 6553606 cents, $99999.98 "
            "for 9999999 cents, $167772.16 for 16777217 cents and 2 more.");
}

}  // namespace
