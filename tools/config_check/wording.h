#pragma once
// How the settings check and the simulator put settings and sums into words: one place for
// every phrase that more than one report shows.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/rent_config.h"
#include "money_text.h"

namespace config_check {

// A value for each setting, in the order of rent_config::kSettings.
using SettingValues = std::array<std::int32_t, rent_config::kSettingCount>;

SettingValues defaultSettings();

// Whether the setting counts cents (else days).
bool countsCents(rent_config::Key key);

// The setting's name as written in the file; empty for Key::None.
std::string_view keyName(rent_config::Key key);

// A unit as the file and the reports name it: "cents", "days". (settings_table.py names it so
// too, from the enumerator's name.)
std::string_view unitName(rent_config::Unit unit);

// The check's sums are exact ("$21474836.47", "-$5.00"); a notice's are the plug-in's own,
// through single precision, so from $65536.06 on one may be a cent or more off ("$-5.00").
using text_kit::exactDollars;
using text_kit::noticeDollars;

// A value in its setting's unit: "3000 cents ($30.00)", "1 day", "3 days"; with `perDay`, a
// sum of cents as a daily one: "3000 cents ($30.00 a day)".
std::string valueInWords(rent_config::Key key, std::int64_t value, bool perDay = false);

// What a setting's value does in the game: "rent $30.00 a day", "a bounty after 3 unpaid days in
// a row", "a bounty on every unpaid day". Where a notice shows the rent otherwise, it says so:
// "rent $65536.06 a day (notices show $65536.05)".
std::string effectInWords(rent_config::Key key, std::int32_t value);

// Every setting's effect, in the table's order: "rent $30.00 a day; a bounty after 3 unpaid
// days in a row".
std::string settingsInWords(const SettingValues& settings);

// "a", "a and b", "a, b and c".
std::string listInWords(const std::vector<std::string>& items);

// Hidden line breaks of the kinds `kinds` (bit i for HiddenBreak i, text.h) in words: "a vertical
// tab (\x0B) or a line separator (U+2028, ...)"; `plural`: "vertical tabs (\x0B) and ...".
std::string hiddenBreaksInWords(unsigned kinds, bool plural);

// "DailyRent and BountyAfterDays": every setting's name.
std::string settingNamesInWords();

// "1 MiB (1,048,576 bytes)": the most of a file the plug-in reads.
std::string readLimitInWords();

// "1 line needs", "3 lines need": the start of the sentence that counts what needs attention.
std::string linesNeedAttention(std::uint64_t count);

// What a name that leads to no file is, "a folder" or "a device", in a sentence.
std::string notAFileInWords(const std::string& what);

}  // namespace config_check
