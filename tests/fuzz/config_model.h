#pragma once
// A second, deliberately plain reading of rent_config.ini for the fuzzer to hold the plug-in's
// reader against: whole-file strings, text mode by search and replace, lines by splitting,
// and the number by comparing digit strings. It shares no code with the plug-in.

#include <cstdint>
#include <string>

namespace config_model {

struct Settings {
  std::int32_t dailyRent;
  std::int32_t bountyAfterDays;
};

// The settings after reading a file of these bytes, starting from `start`.
Settings read(const std::string& fileBytes, Settings start);

}  // namespace config_model
