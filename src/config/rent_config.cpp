#include "config/rent_config.h"

std::int32_t DailyRent = kDefaultDailyRent;
std::int32_t BountyAfterDays = kDefaultBountyAfterDays;

void loadRentConfig() {}
