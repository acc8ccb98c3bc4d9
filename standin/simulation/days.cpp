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

void followLedger(std::vector<Day>& days, std::int64_t rent) {
  std::int64_t debt = 0, unpaid = 0;
  for (Day& row : days) {
    if (row.settled && row.taken) {
      row.due = row.taken;
      const std::int64_t before = saturated(*row.taken - rent);
      // A debt above 0 is cleared; one of 0 or less (a negative rent) stays.
      debt = before > 0 ? 0 : before;
      unpaid = 0;
    } else if (row.settled) {
      row.due = saturated(debt + rent);
      row.taken = 0;
      debt = *row.due;
      ++unpaid;
      if (row.bounty) {
        debt = *row.bounty;
        unpaid = 0;
      }
    }
    row.debt = debt;
    row.unpaid = unpaid;
  }
}

}  // namespace simulation
