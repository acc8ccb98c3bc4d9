#pragma once
// What the words around a number name, in any language: days, weeks and other spans of time,
// the US dollar, other money, cents; and the English number words. From CLDR's data
// (unit_words.inc and number_words.inc, written by make_cldr_tables.py), with a small table of
// what CLDR lacks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace config_check {

// A span of time that a word after a number may name.
enum class Span : unsigned char { Second, Minute, Hour, Day, Week, Month, Year };

// A set of spans, a bit for each.
using Spans = std::uint8_t;

constexpr Spans spanBit(Span span) {
  return static_cast<Spans>(1u << static_cast<unsigned>(span));
}

enum class UnitWord : unsigned char {
  Day,  // "days", "gün", "일", "天": a day in every language that has the word
  Week,  // "weeks", "주", "周", "สัปดาห์": a week in every language that has the word
  // Any other span, or more than one: "hours", "Monate"; "hr", a day in Indonesian and an hour
  // in English; "d", a day in English and a minute in Turkish.
  OtherSpan,
  Dollars,     // the US dollar: "USD", "US$", "dollars", "dólares", "달러", "美元"
  OtherMoney,  // any other money: "€", "EUR", "TL", "zł", "руб.", "원"
  Cents,       // "cents", "cent": the unit DailyRent counts in
  OtherCents,  // "ct", "c", "¢": cents written otherwise
};

struct UnitMatch {
  UnitWord kind;
  // For UnitWord::OtherSpan, the spans the word may name.
  Spans spans = 0;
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
