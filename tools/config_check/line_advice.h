#pragma once
// What a line of rent_config.ini looks meant to do, and what the player should change when the
// plug-in reads it otherwise. Guesswork about intent lives here only: what the plug-in actually
// read comes from its own reader (read_lines.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "read_lines.h"

namespace config_check {

struct Advice {
  // The setting an ignored or unread line looks meant for.
  rent_config::Key meant = rent_config::Key::None;
  // What to change, in plain words; empty when the line needs no attention.
  std::string text;
};

// Why the lines with Outcome::NotRead were not read, for their advice.
enum class NotReadReason { CtrlZ, ReadLimit };

Advice adviseLine(const ReadLine& line, bool firstLine, NotReadReason notRead);

// The setting's name as written in the file.
std::string_view keyName(rent_config::Key key);

// `text` with its ASCII letters in lower case, every other byte as it is: setting names and
// Windows file names are told apart without regard to letter case.
std::string lowerAscii(std::string_view text);

// A sum of cents in a sentence: "$30.00", "-$30.00"; beyond the 32-bit range, its limit.
std::string sumInDollars(std::int64_t cents);

}  // namespace config_check
