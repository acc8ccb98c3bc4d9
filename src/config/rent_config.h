#pragma once
// The settings and the reader of rent_config.ini, their only writer.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// Cents charged for each new day the watcher sees.
extern std::int32_t DailyRent;
// Consecutive unpaid days that bring the bounty.
extern std::int32_t BountyAfterDays;

namespace rent_config {

// The settings in the order of kSettings; None is no setting.
enum class Key : unsigned char { DailyRent, BountyAfterDays, None };

enum class Unit : unsigned char { Cents, Days };

struct SettingInfo {
  // The key as written in the file, compared byte for byte.
  std::string_view name;
  std::int32_t defaultValue;
  Unit unit;
};

// Every setting the file can hold: the reader matches keys against this table, and the settings
// check words its reports from it. A new setting is a row here, a Key above and its variable.
inline constexpr SettingInfo kSettings[] = {
    {"DailyRent", 5000, Unit::Cents},
    {"BountyAfterDays", 7, Unit::Days},
};
inline constexpr std::size_t kSettingCount = std::size(kSettings);
static_assert(kSettingCount == static_cast<std::size_t>(Key::None));

constexpr const SettingInfo& settingInfo(Key key) {
  return kSettings[static_cast<std::size_t>(key)];
}

}  // namespace rent_config

constexpr std::int32_t kDefaultDailyRent =
    rent_config::settingInfo(rent_config::Key::DailyRent).defaultValue;
constexpr std::int32_t kDefaultBountyAfterDays =
    rent_config::settingInfo(rent_config::Key::BountyAfterDays).defaultValue;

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
