#pragma once
// What the words around a number name, in any language: days, weeks, the US dollar, other
// money, cents; and the English number words. From CLDR's data (unit_words.inc and
// number_words.inc, written by make_cldr_tables.py), with a small table of what CLDR lacks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace config_check {

enum class UnitWord : unsigned char {
  Day,         // "days", "gün", "일", "天"
  Week,        // "weeks", "주", "周", "สัปดาห์"
  Dollars,     // the US dollar: "USD", "US$", "dollars", "dólares", "달러", "美元"
  OtherMoney,  // any other money: "€", "EUR", "TL", "zł", "руб.", "원"
  Cents,       // "cents", "cent": the unit DailyRent counts in
  OtherCents,  // "ct", "c", "¢": cents written otherwise
};

struct UnitMatch {
  UnitWord kind;
  // How many bytes of the text it takes.
  std::size_t length = 0;
};

// The longest word or name at the start of `written` (the text as the player wrote it, no
// look-alike folded) that ends where a word ends: at the text's end or before an ASCII
// character that is no letter. ASCII letters count in any case.
std::optional<UnitMatch> unitWordAt(std::string_view written);

struct NumberWord {
  std::string_view word;
  std::int64_t value;
  // Whether it multiplies what comes before it: "hundred", "thousand".
  bool multiplies;
};

// The English number word `word` (lower case), or null.
const NumberWord* numberWord(std::string_view word);

}  // namespace config_check
