#include "config/rent_config.h"

#include <cstdio>

#include "config/rent_config_reader.h"

std::int32_t DailyRent = kDefaultDailyRent;
std::int32_t BountyAfterDays = kDefaultBountyAfterDays;

void loadRentConfig() {
  std::FILE* file = rent_config::openRentConfigFile("rent_config.ini");
  if (file == nullptr) return;
  rent_config::NoObserver unobserved;
  rent_config::readRentConfig(file, DailyRent, BountyAfterDays, unobserved);
  std::fclose(file);  // nothing was written, so a failure to close loses nothing
}
