#pragma once
// A run's days as the game saw them, recorded from the game's own callbacks while the plug-in
// plays, and the plug-in's debt and count of unpaid days, which the game never sees, followed
// from what it did see.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenario.h"

namespace simulation {

struct Day {
  int day = 0;                         // the game day, 1 first
  std::int64_t calendar = 0;           // the calendar day the game showed
  bool settled = false;                // the plug-in saw a new day and read the cash
  std::optional<std::int64_t> cash;    // what the game reported
  std::optional<std::int64_t> due;     // debt and rent of the day
  std::optional<std::int64_t> taken;   // what the plug-in removed (0 on an unpaid day)
  std::int64_t debt = 0;               // the plug-in's debt after the day
  std::int64_t unpaid = 0;             // its count of unpaid days after the day
  std::optional<std::int64_t> bounty;  // the bounty put on the player that day
  std::vector<std::string> notices;    // each notice's texts joined with " + "
};

class DayRecorder final : public scenario::GameWatcher {
 public:
  explicit DayRecorder(std::size_t days) { days_.reserve(days); }

  // The game turns to its next day: what the plug-in does from now on belongs to it.
  void beginDay(std::int64_t calendar);
  std::vector<Day>& days() { return days_; }

  // A day settles from the plug-in's cash read on: what came before it on that day (a notice
  // of a load, say) is no part of the settlement.
  void cashRead(std::int32_t cents) override;
  void cashRemoved(std::int32_t cents) override;
  void bountySet(std::int32_t cents) override;
  void noticeShown(const std::vector<std::string>& texts) override;

 private:
  std::vector<Day> days_;
  bool settling_ = false;
};

// Follows the plug-in's debt and count of unpaid days through the settled days by its own
// rules, from the cash it read and the settings as it read them, and fills in each day's due
// sum, debt and unpaid days, and 0 taken on an unpaid day. False with `error` on the first day
// whose removal or bounty, as the game saw them, is not what those rules give: the rows would
// then show a ledger the plug-in did not keep.
bool followLedger(std::vector<Day>& days, std::int64_t dailyRent, std::int64_t bountyAfterDays,
                  std::string& error);

// `value` held to the 32-bit range, as the plug-in's sums are.
std::int64_t saturated(std::int64_t value);

}  // namespace simulation
