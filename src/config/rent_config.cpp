#include "config/rent_config.h"

#include <cstdio>

#include "config/rent_config_reader.h"

std::int32_t DailyRent = kDefaultDailyRent;
std::int32_t BountyAfterDays = kDefaultBountyAfterDays;

void loadRentConfig() {
  std::FILE* file = rent_config::openRentConfigFile("rent_config.ini");
  if (file == nullptr) return;
  rent_config::NoObserver unobserved;
  // In the order of rent_config::kSettings.
  std::int32_t* const settings[] = {&DailyRent, &BountyAfterDays};
  rent_config::readRentConfig(file, settings, unobserved);
  std::fclose(file);  // nothing was written, so a failure to close loses nothing
}
