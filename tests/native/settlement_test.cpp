/*
 * Drives settleDailyRent against scripted cash and checks the ledger it leaves behind (Debt and
 * UnpaidDays) together with its exact host calls. The helpers build expected traces from pieces: a
 * cash read, an optional RemoveCash of the due sum, and notices, plus a bounty's player read,
 * incident report and bounty set. Settings and ledger are plain globals that the tests write
 * directly, and reload() restores a fresh load between table rows. Further cases cover the bounty
 * cadence, zero-extended bounty arguments and due sums held at the 32-bit bounds.
 */
#include "rent/settlement.h"

#include <climits>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kUnpaid = "You don't have enough money to pay the rent. Debt increased.";

std::string quoted(const std::string& text) {
  return "SetNoticeText(\"" + text + "\")";
}

// The host calls of one notice of one or two texts.
Lines notice(const std::string& first, const std::string& second = "") {
  // An empty second text means a one-text notice, so no notice can carry an empty second line.
  Lines lines = {quoted(first)};
  if (!second.empty()) lines.push_back(quoted(second));
  lines.insert(lines.end(), {"ShowNotice()", "wait 5000", "ClearNotice()"});
  return lines;
}

Lines concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The removed sum is the whole due sum (rent plus debt), but the notice names the rent alone.
// Example: debt 15000 and cash 20000 give RemoveCash(20000) and a notice of $50.00.
Lines paid(Cents cash, const std::string& due, const std::string& rent, bool debtCleared) {
  return concat({{"GetCashCents() -> " + std::to_string(cash), "RemoveCash(" + due + ")"},
                 notice("Paid $" + rent + " for daily rent.", debtCleared ? "Debt cleared." : "")});
}

// An unpaid day only reads cash and shows a notice; no RemoveCash is ever traced.
Lines unpaid(Cents cash) {
  return concat({{"GetCashCents() -> " + std::to_string(cash)}, notice(kUnpaid)});
}

// amount is traced once as a signed decimal and passed unchanged to both the report and the bounty
// set, so both calls carry the same debt.
Lines bounty(const std::string& amount, const std::string& dollars) {
  return concat({{"GetPlayerIndex() -> 0",
                  // The trace shows a zero-extended value as its signed 32 bits.
                  "ReportBountyIncident(0, -1547772340, " + amount + ", 0, 1)",
                  "SetPlayerBounty(0, " + amount + ")"},
                 notice("You have a $" + dollars + " bounty for unpaid rent.")});
}

using SettlementTest = PluginTest;

// One settlement: the ledger and settings before it, the cash, and what it must leave and do.
// A row names only what differs from a fresh load with the default settings.
struct Transition {
  // Each default below equals a fresh load, and an expected ledger of zero after the settlement is
  // the default too.
  const char* name;
  Cents debt = 0;
  int unpaidDays = 0;
  Cents rent = kDefaultDailyRent;
  int bountyAfter = kDefaultBountyAfterDays;
  Cents cash = 0;
  Cents debtAfter = 0;
  int unpaidAfter = 0;
  Lines calls;
};

TEST_F(SettlementTest, EachTransitionTakesWhatItShouldAndTellsThePlayer) {
  // Worked rows: debt -300 with cash 5000 removes 5000 - 300 = 4700 and leaves the -300. Debt
  // 30000 after six unpaid days grows to 35000, and reaching the count resets UnpaidDays to 0
  // while the bounty is set.
  const Transition cases[] = {
      {.name = "paid, no debt", .cash = 7000, .calls = paid(7000, "5000", "50.00", false)},
      {.name = "cash equal to the due sum pays",
       .unpaidDays = 3,
       .cash = 5000,
       .calls = paid(5000, "5000", "50.00", false)},
      {.name = "one cent short pays nothing",
       .cash = 4999,
       .debtAfter = 5000,
       .unpaidAfter = 1,
       .calls = unpaid(4999)},
      {.name = "paid with debt: one sum, rent named alone",
       .debt = 15000,
       .unpaidDays = 2,
       .cash = 20000,
       .calls = paid(20000, "20000", "50.00", true)},
      {.name = "paid with a negative debt keeps it",
       .debt = -300,
       .cash = 5000,
       .debtAfter = -300,
       .calls = paid(5000, "4700", "50.00", false)},
      {.name = "unpaid below the bounty count",
       .debt = 5000,
       .unpaidDays = 1,
       .debtAfter = 10000,
       .unpaidAfter = 2,
       .calls = unpaid(0)},
      {.name = "unpaid reaching the bounty count",
       .debt = 30000,
       .unpaidDays = 6,
       .debtAfter = 35000,
       .calls = concat({unpaid(0), bounty("35000", "350.00")})},
      {.name = "unpaid past the bounty count",
       .unpaidDays = 9,
       .bountyAfter = 3,
       .debtAfter = 5000,
       .calls = concat({unpaid(0), bounty("5000", "50.00")})},
      {.name = "rent of zero pays zero", .rent = 0, .calls = paid(0, "0", "0.00", false)},
      {.name = "negative rent is passed as it is",
       .rent = -250,
       .calls = paid(0, "-250", "-2.50", false)},
      {.name = "negative rent lowers a debt",
       .debt = 1000,
       .unpaidDays = 4,
       .rent = -250,
       .debtAfter = 750,
       .unpaidAfter = 5,
       .calls = unpaid(0)},
      {.name = "negative cash",
       .cash = -1,
       .debtAfter = 5000,
       .unpaidAfter = 1,
       .calls = unpaid(-1)},
  };
  // reload() clears the previous row's ledger and settings before this row's values are written
  // over them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reload();
    Debt = c.debt;
    UnpaidDays = c.unpaidDays;
    DailyRent = c.rent;
    BountyAfterDays = c.bountyAfter;
    host_double::scriptCash({c.cash});
    settleDailyRent();
    EXPECT_EQ(Debt, c.debtAfter);
    EXPECT_EQ(UnpaidDays, c.unpaidAfter);
    EXPECT_EQ(host_double::trace(), c.calls);
    // The settings must come out of a settlement unchanged, even when they are zero or negative.
    EXPECT_EQ(DailyRent, c.rent);
    EXPECT_EQ(BountyAfterDays, c.bountyAfter);
  }
}

TEST_F(SettlementTest, SevenSettlementsFromAFreshLoad) {
  BountyAfterDays = 3;
  // Worked: 12000 pays 5000. Each 3000 then falls short while the debt climbs 5000, 10000, 15000.
  // On the third unpaid day the bounty count of 3 is reached, so the bounty is 15000 and the
  // counter resets. Debt then reaches 20000, 30000 pays the due 25000 and clears it, and 5000 pays
  // a plain day.
  host_double::scriptCash({12000, 3000, 3000, 3000, 3000, 30000, 5000});
  const struct {
    Cents debt;
    int unpaidDays;
    Lines calls;
  } expected[] = {
      {0, 0, paid(12000, "5000", "50.00", false)},
      {5000, 1, unpaid(3000)},
      {10000, 2, unpaid(3000)},
      {15000, 0, concat({unpaid(3000), bounty("15000", "150.00")})},
      {20000, 1, unpaid(3000)},
      {0, 0, paid(30000, "25000", "50.00", true)},
      {0, 0, paid(5000, "5000", "50.00", false)},
  };
  std::size_t seen = 0;
  for (const auto& settlement : expected) {
    settleDailyRent();
    EXPECT_EQ(Debt, settlement.debt);
    EXPECT_EQ(UnpaidDays, settlement.unpaidDays);
    EXPECT_EQ(host_double::traceFrom(seen), settlement.calls);
    // Moving seen past this settlement's lines makes each row compare only its own host calls.
    seen = host_double::trace().size();
  }
}

// Runs `days` unpaid settlements and returns the amounts of the bounties, with the day each came.
std::vector<std::pair<int, std::vector<std::uint64_t>>> bountiesOver(int days) {
  std::vector<std::pair<int, std::vector<std::uint64_t>>> bounties;
  for (int day = 1; day <= days; ++day) {
    // A bounty is detected by the SetPlayerBounty push count growing; the day is paired with that
    // call's arguments.
    const std::size_t before = host_double::pushedTo("SetPlayerBounty").size();
    settleDailyRent();
    const auto after = host_double::pushedTo("SetPlayerBounty");
    if (after.size() > before) bounties.push_back({day, after.back()});
  }
  return bounties;
}

TEST_F(SettlementTest, DefaultsBringABountyForTheWholeDebtEverySeventhUnpaidDay) {
  host_double::setPlayerIndex(4);
  host_double::scriptCash({0});
  // Each unpaid day adds 5000, so the bounties come at day 7 (35000), day 14 (70000) and day 21
  // (105000). Day 22 leaves the debt at 110000 with one unpaid day, and the player index 4 is the
  // bounty's first argument.
  EXPECT_EQ(bountiesOver(22), (std::vector<std::pair<int, std::vector<std::uint64_t>>>{
                                  {7, {4, 35000}}, {14, {4, 70000}}, {21, {4, 105000}}}));
  EXPECT_EQ(Debt, 110000);
  EXPECT_EQ(UnpaidDays, 1);
}

TEST_F(SettlementTest, BountyAfterOneOrLessBringsABountyEveryUnpaidDay) {
  for (const int bountyAfter : {1, 0, -5, INT_MIN}) {
    SCOPED_TRACE(bountyAfter);
    reload();
    BountyAfterDays = bountyAfter;
    host_double::scriptCash({0});
    // A count of 1 or less brings a bounty every unpaid day and resets the counter each time.
    EXPECT_EQ(bountiesOver(3), (std::vector<std::pair<int, std::vector<std::uint64_t>>>{
                                   {1, {0, 5000}}, {2, {0, 10000}}, {3, {0, 15000}}}));
    EXPECT_EQ(UnpaidDays, 0);
    // Each day shows two notices of 5000 ms, the unpaid one and the bounty, so three days take
    // 30000 ms.
    EXPECT_EQ(host_double::clockMs(), 3 * 10000u);
  }
}

TEST_F(SettlementTest, BountyArgumentsAreZeroExtendedAndShareOneReadingOfDebt) {
  // Index -1 must arrive as 0xFFFFFFFF in both calls.
  host_double::setPlayerIndex(-1);
  Debt = 30000;
  UnpaidDays = 6;
  host_double::scriptCash({0});
  settleDailyRent();
  const auto reported = host_double::pushedTo("ReportBountyIncident");
  const auto set = host_double::pushedTo("SetPlayerBounty");
  // The second value here is the same 32 bits that the bounty helper's trace prints as a signed
  // number. The debt of 30000 + 5000 = 35000 is pushed to both calls.
  EXPECT_EQ(reported,
            (std::vector<std::vector<std::uint64_t>>{{0xFFFFFFFF, 0xA3BEDE4C, 35000, 0, 1}}));
  EXPECT_EQ(set, (std::vector<std::vector<std::uint64_t>>{{0xFFFFFFFF, 35000}}));
  EXPECT_EQ(Debt, 35000);
}

TEST_F(SettlementTest, ApplyRentBountyLeavesTheLedgerAlone) {
  Debt = 12345;
  UnpaidDays = 3;
  // Only reports and sets a bounty for the current debt. Example: 12345 cents is shown as $123.45,
  // and neither Debt nor UnpaidDays moves.
  applyRentBounty();
  EXPECT_EQ(Debt, 12345);
  EXPECT_EQ(UnpaidDays, 3);
  EXPECT_EQ(host_double::trace(), bounty("12345", "123.45"));
}

TEST_F(SettlementTest, DueSumSaturatesInsteadOfWrapping) {
  const struct {
    const char* name;
    Cents debt;
    Cents rent;
    Cents cash;
    Cents debtAfter;
    const char* removed;  // the RemoveCash argument, or "" when nothing is taken
  } cases[] = {
      {"huge debt stays owed, not a credit", INT_MAX - 100, 5000, 0, INT_MAX, ""},
      {"the bound itself can be paid", INT_MAX - 100, 5000, INT_MAX, 0, "2147483647"},
      {"huge negative due sum is taken as the bound", -10, INT_MIN, 0, -10, "-2147483648"},
      {"both at the lower bound", INT_MIN, INT_MIN, INT_MIN, INT_MIN, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reload();
    Debt = c.debt;
    DailyRent = c.rent;
    host_double::scriptCash({c.cash});
    settleDailyRent();
    EXPECT_EQ(Debt, c.debtAfter);
    const auto removed = host_double::pushedTo("RemoveCash");
    // An empty expected string stands for "no RemoveCash at all".
    if (*c.removed == '\0') {
      EXPECT_TRUE(removed.empty());
    } else {
      ASSERT_EQ(removed.size(), 1u);
      // Index 1 because the cash read is always the first traced call.
      EXPECT_EQ(host_double::trace().at(1), std::string("RemoveCash(") + c.removed + ")");
    }
  }
}

TEST_F(SettlementTest, MaximalRentOverManyUnpaidDaysHoldsTheDebtAtTheBound) {
  DailyRent = INT_MAX;
  BountyAfterDays = 2;
  // One cent short of INT_MAX keeps every day unpaid, and the debt is held at INT_MAX from the
  // first day on.
  host_double::scriptCash({INT_MAX - 1});
  const auto bounties = bountiesOver(40);
  EXPECT_EQ(Debt, INT_MAX);
  // A count of 2 over 40 unpaid days gives 20 bounties, each pushing the bound 0x7FFFFFFF.
  ASSERT_EQ(bounties.size(), 20u);
  for (const auto& [day, pushed] : bounties) {
    EXPECT_EQ(pushed, (std::vector<std::uint64_t>{0, 0x7FFFFFFF})) << day;
  }
  // The debt held at the bound is still payable in full.
  host_double::scriptCash({INT_MAX});
  settleDailyRent();
  EXPECT_EQ(Debt, 0);
}

}  // namespace
