#pragma once
// The two settings and the reader of rent_config.ini, their only writer.

#include <cstdint>

// Cents charged for each new day the watcher sees.
extern std::int32_t DailyRent;
// Consecutive unpaid days that bring the bounty.
extern std::int32_t BountyAfterDays;

constexpr std::int32_t kDefaultDailyRent = 5000;
constexpr std::int32_t kDefaultBountyAfterDays = 7;

// Reads rent_config.ini from the current working directory into the two settings.
// Not yet implemented: for now it reads nothing and the defaults stand.
void loadRentConfig();
