#include "days.h"

#include <algorithm>
#include <climits>

namespace simulation {

void DayRecorder::beginDay(std::int64_t calendar) {
  Day day;
  day.day = static_cast<int>(days_.size()) + 1;
  day.calendar = calendar;
  days_.push_back(std::move(day));
  settling_ = false;
}

void DayRecorder::cashRead(std::int32_t cents) {
  if (days_.empty()) return;
  settling_ = true;
  days_.back().settled = true;
  days_.back().cash = cents;
}

void DayRecorder::cashRemoved(std::int32_t cents) {
  if (settling_) days_.back().taken = cents;
}

void DayRecorder::bountySet(std::int32_t cents) {
  if (settling_) days_.back().bounty = cents;
}

void DayRecorder::noticeShown(const std::vector<std::string>& texts) {
  if (!settling_) return;
  // Joined in place: a run shows a notice or two a game day.
  std::string& notice = days_.back().notices.emplace_back();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) notice += " + ";
    notice += texts[i];
  }
}

std::int64_t saturated(std::int64_t value) {
  return std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
}

namespace {

// The plug-in's Debt and UnpaidDays, which start at 0 on its load.
struct Ledger {
  std::int64_t debt = 0;
  std::int64_t unpaid = 0;
};

// What one settlement does to the game, by the plug-in's rules.
struct Settlement {
  std::int64_t due = 0;
  bool paid = false;
  std::optional<std::int64_t> bounty;
};

// One settlement as the plug-in makes it (src/rent/settlement.cpp): debt and rent are due
// together, their sum held to the 32-bit range; cash short of it leaves nothing taken, the sum
// becomes the debt and the day counts, and the count reaching BountyAfterDays puts the debt on
// the player as a bounty and starts over, the debt standing; a paid day takes the sum and ends
// the count, and clears a debt above 0 (a negative rent leaves one of 0 or less).
Settlement settle(Ledger& ledger, std::int64_t cash, std::int64_t rent,
                  std::int64_t bountyAfterDays) {
  Settlement settlement;
  settlement.due = saturated(ledger.debt + rent);
  if (cash < settlement.due) {
    ledger.debt = settlement.due;
    ++ledger.unpaid;
    if (ledger.unpaid >= bountyAfterDays) {
      settlement.bounty = ledger.debt;
      ledger.unpaid = 0;
    }
    return settlement;
  }
  settlement.paid = true;
  ledger.unpaid = 0;
  if (ledger.debt > 0) ledger.debt = 0;
  return settlement;
}

std::string takenText(const std::optional<std::int64_t>& cents) {
  return cents ? std::to_string(*cents) + " cents" : "nothing";
}

std::string bountyText(const std::optional<std::int64_t>& cents) {
  return cents ? "a bounty of " + std::to_string(*cents) + " cents" : "no bounty";
}

// Whether the game saw the settlement the rules give; otherwise `error` says how it differs.
bool seenAsSettled(const Day& row, const Settlement& settlement, std::string& error) {
  const std::optional<std::int64_t> take =
      settlement.paid ? std::optional<std::int64_t>(settlement.due) : std::nullopt;
  if (row.taken == take && row.bounty == settlement.bounty) return true;
  error = "on day " + std::to_string(row.day) + " the game saw " + takenText(row.taken) +
          " taken and " + bountyText(row.bounty) + " where the plug-in's rules take " +
          takenText(take) + " and put " + bountyText(settlement.bounty);
  return false;
}

}  // namespace

bool followLedger(std::vector<Day>& days, std::int64_t dailyRent, std::int64_t bountyAfterDays,
                  std::string& error) {
  Ledger ledger;
  for (Day& row : days) {
    if (row.settled && row.cash) {
      const Settlement settlement = settle(ledger, *row.cash, dailyRent, bountyAfterDays);
      if (!seenAsSettled(row, settlement, error)) return false;
      row.due = settlement.due;
      row.taken = row.taken.value_or(0);
    }
    row.debt = ledger.debt;
    row.unpaid = ledger.unpaid;
  }
  return true;
}

}  // namespace simulation
