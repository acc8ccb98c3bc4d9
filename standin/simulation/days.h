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

// Fills in each day's due sum, debt and unpaid days for a daily rent of `rent`: a paid day
// takes debt and rent in one sum, so it shows the debt as the plug-in held it; a bounty names
// the whole debt; an unpaid day adds the rent.
void followLedger(std::vector<Day>& days, std::int64_t rent);

// `value` held to the 32-bit range, as the plug-in's sums are.
std::int64_t saturated(std::int64_t value);

}  // namespace simulation
