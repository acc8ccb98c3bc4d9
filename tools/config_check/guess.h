#pragma once
// What a line of rent_config.ini looks meant to say. Guesswork about intent lives here only:
// what the plug-in actually read comes from its own reader. A line is first read as a person
// reads it (unicode_forms.h): full-width, look-alike and invisible characters count as the ones
// they stand for, and each is named as a cause.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/rent_config.h"
#include "line_model.h"
#include "text.h"

namespace config_check {

struct NameGuess {
  rent_config::Key key = rent_config::Key::None;
  // How the written name differs from the setting's exact name.
  std::vector<std::string> causes;
  // Characters before the name that are no note marker ("!DailyRent", "XDailyRent"): perhaps
  // the player's own way to turn the line off.
  std::string prefix;
  // Characters after the whole name ("DailyRentR"): a money, a unit or a slip, none certain.
  std::string suffix;
};

// The setting that `name` (everything before the separator) looks meant for.
NameGuess guessName(const LineText& name);

// A value a player could have meant, in the setting's unit.
struct Reading {
  std::int64_t value = 0;
  // Where the value counts the number in other spans of time than days, those spans and the
  // days they make: "192 hours, about 8 days", "8 minutes or 8 seconds, less than a day".
  Phrase span;
};

// Where the text between quotation marks of any kind lies in `written` ("'DailyRent'",
// "’DailyRent’", "«DailyRent»"), blanks around them aside; none where no quotes surround it.
using QuotedRange = std::pair<std::size_t, std::size_t>;
std::optional<QuotedRange> insideQuotes(std::string_view written);

struct ValueGuess {
  // The number the player meant, in the setting's unit, where that is certain.
  std::optional<std::int64_t> meant;
  // How the text differs from a plain number.
  std::vector<std::string> causes;
  // Where the meaning is not certain: what a player could have meant.
  std::vector<Reading> readings;
  // Words after the number that the check cannot read as a unit, as written.
  std::string unknownWords;
  // Whether the text is a plain number the plug-in reads exactly as written: ASCII digits, then
  // nothing, a note or the setting's own unit ("cents", "days").
  bool plain = false;
  // Whether the text holds any number at all, in digits or words.
  bool number = false;
  // Where a note after the value starts in the text as read; npos for none.
  std::size_t noteAt = std::string_view::npos;
};

// What the value of `line`, from `at` of its text as read (after the separator), looks meant
// to say for `key`.
ValueGuess guessValue(rent_config::Key key, const LineText& line, std::size_t at);

struct LineGuess {
  rent_config::Key meant = rent_config::Key::None;
  // How the line differs from one that the plug-in reads as meant.
  std::vector<std::string> causes;
  // The value meant, where certain, and the readings where not.
  std::optional<std::int64_t> value;
  std::vector<Reading> readings;
  std::string unknownWords;
  // Where a note after the value starts in the text as read; npos for none.
  std::size_t noteAt = std::string_view::npos;
  // A name before "=" or ":" that is no setting at all.
  std::string unknownName;
  // Whether the line holds a number, "=" or ":": a line the plug-in ignores is then no note.
  bool likeSetting = false;
};

// What a line that set nothing looks meant for. A line that is blank, a section header, or a
// note or disabled with a comment marker of any common kind (; # // -- ' REM <!--) is meant for
// nothing.
LineGuess guessLine(const LineText& line);

// The line to write for `key` and a value meant for it: in range, never a negative rent, and a
// rent below a dollar with its unit after it ("DailyRent=50 cents"), which the plug-in reads
// as 50 and the check as meant.
std::string fixLine(rent_config::Key key, std::int64_t value);

// Causes joined for a sentence: "a; b; c".
std::string joinedCauses(const std::vector<std::string>& causes);

// At most `bytes` bytes of `text` as shown, with "..." where it was cut: advice quotes no more.
std::string shownPrefix(std::string_view text, std::size_t bytes = 48);

}  // namespace config_check
