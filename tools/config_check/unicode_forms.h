#pragma once
// A line as a person reads it: the characters a player may type in place of those a settings
// line uses (a full-width "=", a Cyrillic "е", a zero-width space) mapped to the ASCII ones,
// from Unicode's own data (unicode_forms.inc, written by make_unicode_forms.py), and the digits
// and separators of every numbering system and locale, from CLDR (native_digits.inc).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace config_check {

enum class FormKind : unsigned char {
  FullWidth,      // a full-width form from an input method: "＝", "３"
  Compatibility,  // another compatibility form: the no-break and ideographic spaces, "ⅼ"
  Marked,         // an ASCII letter with a mark: "İ", "é"
  LookAlike,      // a letter of another alphabet that looks the same: Cyrillic "е", "ı"
  Currency,       // a currency sign other than "$" and the cent signs: "€", "₽", "¥"
  Invisible,      // shows nothing: zero-width space and joiner, soft hyphen, byte-order mark
  // From CLDR (native_digits.inc, written by make_cldr_tables.py):
  Digit,             // a digit of another numbering system: "٣", "३", "๕"
  DecimalSeparator,  // a decimal separator of another script, read as ".": "٫"
  GroupSeparator,    // a group separator of another script, read as "'": "٬", "’"
};

struct UnicodeForm {
  char32_t codePoint;
  // The ASCII character it stands for; 0 for an invisible one, which stands for nothing.
  char ascii;
  FormKind kind;
  // Its Unicode name.
  const char* name;
};

// The form of `codePoint`, or null when it stands for none of a settings line's characters.
const UnicodeForm* unicodeForm(char32_t codePoint);

// One character of a line read otherwise than it is written.
struct FormUse {
  // The character as written, in UTF-8.
  std::string written;
  const UnicodeForm* form = nullptr;
  // Where it stands in the text as read (see ReadAsWritten), and in the text as written.
  std::size_t at = 0;
  std::size_t writtenAt = 0;
};

struct ReadAsWritten {
  // The text with every such character replaced by its ASCII one (an invisible one dropped).
  std::string text;
  std::vector<FormUse> uses;
};

// `utf8` as a person reads it. Bytes that are no UTF-8 stay as they are.
ReadAsWritten readAsPerson(std::string_view utf8);

// The cause in the player's terms: `the = is a full-width ＝`, `the е in DailyRеnt is a
// Cyrillic letter`, `an invisible character <U+200B> (zero width space) in <U+200B>DailyRent`.
// `word` is what it was written in, as shown.
std::string formCause(const FormUse& use, std::string_view word);

// "<U+200B>": how an invisible character is shown.
std::string codePointTag(char32_t codePoint);

// The code point of the UTF-8 sequence at `at` and its length; a length of 0 when the bytes
// there are no valid UTF-8.
struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;
};
Decoded decodeUtf8(std::string_view text, std::size_t at);

}  // namespace config_check
