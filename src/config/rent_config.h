#pragma once
// The two settings and the reader of rent_config.ini, their only writer.

#include <cstddef>
#include <cstdint>

// Cents charged for each new day the watcher sees.
extern std::int32_t DailyRent;
// Consecutive unpaid days that bring the bounty.
extern std::int32_t BountyAfterDays;

constexpr std::int32_t kDefaultDailyRent = 5000;
constexpr std::int32_t kDefaultBountyAfterDays = 7;

// Bytes the reader takes from the file at a time. Named here so tests can put a carriage
// return exactly at the end of a chunk.
constexpr std::size_t kRentConfigChunkBytes = 512;

// Reads rent_config.ini from the current working directory into the two settings, each
// starting from the value it holds. One line a setting, "Key=value"; every other line is
// ignored. The file is read as Windows text mode reads it, on every platform. A file that is
// missing or cannot be opened leaves both settings; nothing is ever reported.
void loadRentConfig();
