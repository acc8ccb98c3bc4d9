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

// Bytes of the file read at most, 1 MiB: far more than any settings file holds, and little
// enough that the read is brief whatever sits behind the name. A line counts only when its line
// feed, or the end of the file, lies within them.
constexpr std::size_t kRentConfigReadLimit = std::size_t{1} << 20;

// Reads rent_config.ini from the current working directory into the two settings, each
// starting from the value it holds. One line a setting, "Key=value"; every other line is
// ignored. The file is read as Windows text mode reads it, on every platform, up to
// kRentConfigReadLimit bytes; the line that limit cuts, and all after it, are ignored. A file
// that is missing or cannot be opened leaves both settings; nothing is ever reported.
void loadRentConfig();
