#pragma once
// The languages the fix loop's players write in, as CLDR describes them, and the digits of every
// numbering system; generated at build time by make_world.py from Debian's unicode-cldr-core and
// unicode-data, so no list of the world's letters is kept by hand.

#include <cstddef>
#include <span>

namespace fix_loop {

struct NumberingSystem {
  const char* name;
  // UTF-8, zero to nine.
  const char* digits[10];
};

// How a language writes n of a span: whole, abbreviated and narrow ("{0} hours", "{0} hr",
// "{0}h"); "" where CLDR has no form of that length, but never all three.
struct SpanForms {
  const char* whole;
  const char* abbreviated;
  const char* narrow;
};

// The spans other than days and weeks that players write in place of days, in the order of
// Language::otherSpans.
enum class OtherSpan { Hours, Minutes, Months, Years };
inline constexpr std::size_t kOtherSpanCount = 4;

struct Language {
  const char* code;
  // The numbering system of its own, and the separators it uses with it; "" for none but ASCII.
  const char* nativeDigits;
  const char* nativeDecimal;
  const char* nativeGroup;
  // The separators with ASCII digits, and whether it groups as 1,00,000 (India).
  const char* decimal;
  const char* group;
  bool indianGrouping;
  // The US dollar's sign and plural name in this language.
  const char* dollarSign;
  const char* dollarName;
  // The currency of the language's likely region, its sign and plural name; "" where it is the
  // dollar.
  const char* currency;
  const char* currencySign;
  const char* currencyName;
  // "{0} days" and "{0} weeks" in this language.
  const char* dayPattern;
  const char* weekPattern;
  // Hours, minutes, months and years, by OtherSpan.
  SpanForms otherSpans[kOtherSpanCount];
  // The ANSI code page Windows saves the language's words in, by its script; 0 for none.
  unsigned codePage;
};

std::span<const NumberingSystem> numberingSystems();
std::span<const Language> languages();
// ⁰ to ⁹.
std::span<const char* const> superscriptDigits();

}  // namespace fix_loop
