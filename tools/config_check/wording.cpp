/*
 * Turns setting values and other facts into the phrases that several reports share: sums of cents
 * as exact dollars, counts of days, what each setting does in the game, lists joined with "and" or
 * "or", and fixed sentences about the read limit and names that are no file. A setting's effect
 * comes from the kEffects row at its key's index, and a compile-time check ties those rows to
 * rent_config::kSettings by name and order, so a key always reaches its own row. settingsInWords
 * and settingNamesInWords walk the settings table in its order, and both end in listInWords or
 * plain joining.
 */
#include "wording.h"

#include <iterator>

#include "text.h"

namespace config_check {

using rent_config::Key;

// Each default is copied to its own index in rent_config::kSettings, so the array's order is the
// table's, as SettingValues requires.
SettingValues defaultSettings() {
  SettingValues values{};
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    values[i] = rent_config::kSettings[i].defaultValue;
  }
  return values;
}

bool countsCents(Key key) {
  return rent_config::settingInfo(key).unit == rent_config::Unit::Cents;
}

// Key::None has no row in the settings table, so it is checked before settingInfo is asked about
// it.
std::string_view keyName(Key key) {
  return key == Key::None ? std::string_view() : rent_config::settingInfo(key).name;
}

std::string_view unitName(rent_config::Unit unit) {
  switch (unit) {
    case rent_config::Unit::Cents:
      return "cents";
    case rent_config::Unit::Days:
      return "days";
  }
  // A unit that no case covers gives an empty name.
  return {};
}

// Only 1 and -1 take the singular; 0 reads as "0 days" or "0 cents".
std::string valueInWords(Key key, std::int64_t value, bool perDay) {
  if (countsCents(key)) {
    const bool one = value == 1 || value == -1;
    return std::to_string(value) + (one ? " cent (" : " cents (") + exactDollars(value) +
           (perDay ? " a day)" : ")");
  }
  return std::to_string(value) + (value == 1 || value == -1 ? " day" : " days");
}

namespace {

std::string rentEffect(std::int32_t value) {
  std::string words = "rent " + exactDollars(value) + " a day";
  if (text_kit::noticeBendsAmount(value)) {
    words += " (notices show " + noticeDollars(value) + ")";
  }
  return words;
}

// Zero and negative values read the same as 1: every unpaid day.
std::string bountyEffect(std::int32_t value) {
  return value <= 1 ? "a bounty on every unpaid day"
                    : "a bounty after " + std::to_string(value) + " unpaid days in a row";
}

// What each setting does in the game, in words: a row for each row of rent_config::kSettings,
// in its order. A new setting needs its own row here, whatever its unit.
struct SettingEffect {
  std::string_view name;
  std::string (*words)(std::int32_t value);
};

// effectInWords looks rows up by the key's integer value, so the rows must follow the settings
// table's order.
constexpr SettingEffect kEffects[] = {
    {"DailyRent", rentEffect},
    {"BountyAfterDays", bountyEffect},
};

// Runs at compile time: a missing, extra or reordered row fails the build at the static_assert
// below.
constexpr bool effectsFollowTheSettings() {
  if (std::size(kEffects) != rent_config::kSettingCount) return false;
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    if (kEffects[i].name != rent_config::kSettings[i].name) return false;
  }
  return true;
}
static_assert(effectsFollowTheSettings(), "a row of kEffects for each setting, in its order");

}  // namespace

// The key must be a setting's key: its value indexes kEffects, which has exactly one row per
// setting.
std::string effectInWords(Key key, std::int32_t value) {
  return kEffects[static_cast<std::size_t>(key)].words(value);
}

std::string settingsInWords(const SettingValues& settings) {
  std::string words;
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    words += (i == 0 ? "" : "; ") + effectInWords(static_cast<Key>(i), settings[i]);
  }
  return words;
}

// Three items trace as "" + a, ", " + b, " and " + c, giving "a, b and c"; an empty list gives an
// empty text.
std::string listInWords(const std::vector<std::string>& items) {
  std::string words;
  for (std::size_t i = 0; i < items.size(); ++i) {
    words += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  }
  return words;
}

std::string hiddenBreaksInWords(unsigned kinds, bool plural) {
  // As the report shows each in a line.
  static constexpr std::string_view kOne[] = {
      "a carriage return alone (old Mac line ends)",
      "a vertical tab (\\x0B)",
      "a form feed (\\x0C)",
      "a next-line character (U+0085, shown as \\xC2\\x85)",
      "a line separator (U+2028, shown as \\xE2\\x80\\xA8)",
      "a paragraph separator (U+2029, shown as \\xE2\\x80\\xA9)"};
  static constexpr std::string_view kMany[] = {
      "carriage returns alone",
      "vertical tabs (\\x0B)",
      "form feeds (\\x0C)",
      "next-line characters (U+0085, shown as \\xC2\\x85)",
      "line separators (U+2028, shown as \\xE2\\x80\\xA8)",
      "paragraph separators (U+2029, shown as \\xE2\\x80\\xA9)"};
  // Row i of each table names HiddenBreak kind i, the kind that bit i of `kinds` stands for; bits
  // at kHiddenBreakKinds and above are ignored.
  static_assert(std::size(kOne) == kHiddenBreakKinds && std::size(kMany) == kHiddenBreakKinds);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kHiddenBreakKinds; ++i) {
    if ((kinds >> i & 1u) != 0) names.emplace_back(plural ? kMany[i] : kOne[i]);
  }
  // The plural form and lists of fewer than two go through listInWords; a singular list of two or
  // more instead ends in " or ", as in "a, b or c".
  if (plural || names.size() < 2) return listInWords(names);
  const std::string last = names.back();
  names.pop_back();
  std::string words;
  for (const std::string& name : names) words += (words.empty() ? "" : ", ") + name;
  return words + " or " + last;
}

std::string settingNamesInWords() {
  std::vector<std::string> names;
  for (const rent_config::SettingInfo& setting : rent_config::kSettings) {
    names.emplace_back(setting.name);
  }
  return listInWords(names);
}

std::string readLimitInWords() {
  // The limit is a whole number of MiB, so shifting by 20 drops nothing.
  static_assert(kRentConfigReadLimit % (std::size_t{1} << 20) == 0);
  return std::to_string(kRentConfigReadLimit >> 20) + " MiB (" +
         groupedCount(kRentConfigReadLimit) + " bytes)";
}

std::string linesNeedAttention(std::uint64_t count) {
  return groupedCount(count) + (count == 1 ? " line needs" : " lines need");
}

std::string notAFileInWords(const std::string& what) {
  return "This is " + what +
         ", not a file: the plug-in reads nothing from it and uses its defaults.";
}

}  // namespace config_check
