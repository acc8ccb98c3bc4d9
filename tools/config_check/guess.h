#pragma once
// What a line of rent_config.ini looks meant to say. Guesswork about intent lives here only:
// what the plug-in actually read comes from its own reader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/rent_config.h"

namespace config_check {

struct NameGuess {
  rent_config::Key key = rent_config::Key::None;
  // How the written name differs from the setting's exact name.
  std::vector<std::string> causes;
};

// The setting that `written` (everything before the separator) looks meant for.
NameGuess guessName(std::string_view written);

struct ValueGuess {
  // The number the player meant, in the setting's unit; none when the text does not say.
  std::optional<std::int64_t> meant;
  // How the text differs from a plain number.
  std::vector<std::string> causes;
};

// What `text` (everything after the separator) looks meant to say for `key`.
ValueGuess guessValue(rent_config::Key key, std::string_view text);

// Whether a line is one the plug-in is meant to skip: blank, a comment or a section header.
bool isNote(std::string_view text);

struct LineGuess {
  rent_config::Key meant = rent_config::Key::None;
  // How the line differs from one that the plug-in reads as meant.
  std::vector<std::string> causes;
  std::optional<std::int64_t> value;
  // A name before "=" that is no setting at all.
  std::string unknownName;
};

// What a line that set nothing looks meant for.
LineGuess guessLine(std::string_view text);

// The line to write for `key` and a value meant for it: in range, never a negative rent, and a
// rent below a dollar with its unit after it ("DailyRent=50 cents"), which the plug-in reads
// as 50 and the check as meant.
std::string fixLine(rent_config::Key key, std::int64_t value);

// Whether the words after a number name cents ("50 cents", "50 c").
bool namesCents(std::string_view after);

}  // namespace config_check
