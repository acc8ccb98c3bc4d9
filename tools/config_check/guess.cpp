#include "guess.h"

#include <algorithm>
#include <array>
#include <memory>

#include "blanks.h"
#include "config/rent_config_reader.h"
#include "text.h"
#include "unicode_forms.h"
#include "unit_words.h"
#include "wording.h"

namespace config_check {
namespace {

using rent_config::isDigit;
using rent_config::Key;

// Numbers are followed no further than this, whatever their length: far beyond any setting.
constexpr std::int64_t kNumberCap = std::int64_t{1} << 50;

bool digitAt(std::string_view text, std::size_t at) {
  return at < text.size() && isDigit(static_cast<unsigned char>(text[at]));
}

bool letterAt(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] | 0x20) >= 'a' && (text[at] | 0x20) <= 'z';
}

// A byte a name can hold: printable ASCII.
bool isNameByte(char c) {
  return c > ' ' && c < 0x7F;
}

// English number words at the start of `text` ("five", "twenty-one", "two hundred and five"),
// certain since the language of the setting names is English; `at` is left after the last word
// taken.
std::optional<std::int64_t> numberWords(std::string_view text, std::size_t& at) {
  std::int64_t total = 0, current = 0;
  bool any = false;
  std::size_t next = at;
  for (;;) {
    std::size_t end = next;
    while (letterAt(text, end)) ++end;
    if (end == next) break;
    const std::string word = lowerAscii(text.substr(next, end - next));
    const NumberWord* number = numberWord(word);
    // "twenty-one", never "one two": a word below ten follows only a word of tens.
    const bool joins = current % 100 == 0 || (number != nullptr && number->value < 10 &&
                                              current % 10 == 0 && current % 100 >= 20);
    if (number != nullptr && !number->multiplies && !joins) {
      break;
    } else if (number != nullptr && !number->multiplies) {
      current += number->value;
    } else if (number != nullptr && any && number->value < 1000) {
      current = current * number->value;
    } else if (number != nullptr && any) {
      total += current * number->value;
      current = 0;
    } else if (word != "and" || !any) {
      break;
    }
    any = true;
    at = end;
    next = end;
    if (next < text.size() && (text[next] == ' ' || text[next] == '-')) ++next;
  }
  if (!any) return std::nullopt;
  return std::min(total + current, kNumberCap);
}

int hexDigit(char c) {
  if (isDigit(static_cast<unsigned char>(c))) return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

struct Number {
  std::int64_t whole = 0;
  std::size_t digits = 0;
};

// Takes the decimal digits at `at`, held at kNumberCap.
Number takeDigits(std::string_view text, std::size_t& at) {
  Number number;
  for (; digitAt(text, at); ++at, ++number.digits) {
    number.whole = std::min(number.whole * 10 + (text[at] - '0'), kNumberCap);
  }
  return number;
}

// Digits at `at`: how many follow each other there.
std::size_t digitRun(std::string_view text, std::size_t at) {
  std::size_t count = 0;
  while (digitAt(text, at + count)) ++count;
  return count;
}

// The number a "0x" at the start of `text` introduces, if hexadecimal digits follow it.
std::optional<std::int64_t> hexNumber(std::string_view text, std::size_t& at) {
  if (text.size() <= 2 || text[0] != '0' || (text[1] | 0x20) != 'x' || hexDigit(text[2]) < 0) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (at = 2; at < text.size() && hexDigit(text[at]) >= 0; ++at) {
    value = std::min(value * 16 + hexDigit(text[at]), kNumberCap);
  }
  return value;
}

// The exponent an "e" or "E" at `at` writes ("e3", "E+3"), if digits follow it.
std::optional<std::int64_t> exponentAt(std::string_view text, std::size_t& at) {
  if (at + 1 >= text.size() || (text[at] | 0x20) != 'e') return std::nullopt;
  std::size_t digitsAt = at + 1;
  if (text[digitsAt] == '+') ++digitsAt;
  if (!digitAt(text, digitsAt)) return std::nullopt;
  const std::int64_t exponent = takeDigits(text, digitsAt).whole;
  at = digitsAt;
  return exponent;
}

// whole.fraction times ten to the exponent, where `decimals` digits make the fraction; none
// when that is no whole number, or too large to mean anything.
std::optional<std::int64_t> scaled(std::int64_t whole, std::int64_t fraction, std::size_t decimals,
                                   std::int64_t exponent) {
  const auto shownDecimals = static_cast<std::int64_t>(decimals);
  if (exponent > 15 || exponent < shownDecimals) return std::nullopt;
  std::int64_t value = whole;
  for (std::int64_t i = 0; i < shownDecimals; ++i) value = std::min(value * 10, kNumberCap);
  value = std::min(value + fraction, kNumberCap);
  for (std::int64_t i = shownDecimals; i < exponent; ++i) value = std::min(value * 10, kNumberCap);
  return value;
}

// What follows a number.
enum class After {
  Nothing,
  Note,
  Cents,
  OtherCents,
  Days,
  Dollars,
  Weeks,
  // Other spans of time than a day or a week alone: "hours", or "hr", a day or an hour.
  OtherSpans,
  OtherMoney,
  Unknown
};

bool isNoteStart(std::string_view text) {
  return !text.empty() && (text.front() == ';' || text.front() == '#' || text.front() == '\'' ||
                           startsWith(text, "//") || startsWith(text, "--"));
}

// Where a note starts in `text` (which starts at `offset`): a note mark at its start or after a
// blank. npos for none.
std::size_t noteStart(std::string_view text, std::size_t offset) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool wordStart =
        at == 0 || rent_config::isWhiteSpace(static_cast<unsigned char>(text[at - 1]));
    if (wordStart && isNoteStart(text.substr(at))) return offset + at;
  }
  return std::string_view::npos;
}

// The text of `read` in [from, to) as the player wrote it: every character read otherwise put
// back, invisible ones left out.
std::string writtenBetween(const ReadAsWritten& read, std::size_t from, std::size_t to) {
  std::string written;
  auto use = std::lower_bound(read.uses.begin(), read.uses.end(), from,
                              [](const FormUse& one, std::size_t at) { return one.at < at; });
  to = std::min(to, read.text.size());
  for (std::size_t at = from; at < to; ++at) {
    while (use != read.uses.end() && use->at == at && use->form->ascii == 0) ++use;
    if (use != read.uses.end() && use->at == at) {
      written += use->written;
      ++use;
    } else {
      written += read.text[at];
    }
  }
  return written;
}

After afterOf(UnitWord kind) {
  switch (kind) {
    case UnitWord::Day:
      return After::Days;
    case UnitWord::Week:
      return After::Weeks;
    case UnitWord::OtherSpan:
      return After::OtherSpans;
    case UnitWord::Dollars:
      return After::Dollars;
    case UnitWord::OtherMoney:
      return After::OtherMoney;
    case UnitWord::Cents:
      return After::Cents;
    case UnitWord::OtherCents:
      return After::OtherCents;
  }
  return After::Unknown;
}

struct Unit {
  After kind = After::Nothing;
  // The unit as written, where one was read.
  std::string written;
  // The spans of time it may name, for After::OtherSpans.
  Spans spans = 0;
};

// What follows a number: `after` as read, `written` as the player wrote it. A unit followed by
// more words ("2 days 12 hours", "3000 cents a week") is no unit the check is sure of.
Unit classifyAfter(std::string_view after, std::string_view written, bool currencyForm) {
  const std::string_view text = text_kit::trimWhiteSpaceLeft(after);
  const std::string_view words = text_kit::trimWhiteSpaceLeft(written);
  if (text.empty()) return {};
  if (isNoteStart(text)) return {After::Note, {}};
  std::size_t length = 0;
  After kind = After::Unknown;
  Spans spans = 0;
  if (const std::optional<UnitMatch> unit = unitWordAt(words)) {
    kind = afterOf(unit->kind);
    length = unit->length;
    spans = unit->spans;
  } else if (text.front() == '$') {
    // A currency sign that is no dollar's is read as "$": it is another money all the same.
    kind = currencyForm ? After::OtherMoney : After::Dollars;
    const std::size_t sign = decodeUtf8(words, 0).length;
    length = sign == 0 ? 1 : sign;
  } else if (startsWith(lowerAscii(text.substr(0, 4)), "per ") ||
             startsWith(lowerAscii(text.substr(0, 2)), "a ") ||
             startsWith(lowerAscii(text.substr(0, 5)), "each ")) {
    // "3000 a week": the rate's period.
    const std::string_view period = text_kit::trimWhiteSpaceLeft(words.substr(words.find(' ')));
    const std::optional<UnitMatch> unit = unitWordAt(period);
    if (unit && (unit->kind == UnitWord::Week || unit->kind == UnitWord::Day)) {
      return {After::Weeks, std::string(period.substr(0, unit->length))};
    }
    return {After::Unknown, {}};
  }
  if (kind == After::Unknown) return {After::Unknown, {}};
  std::string_view rest = text_kit::trimWhiteSpaceLeft(words.substr(length));
  // A full stop or comma that ends the sentence.
  if (!rest.empty() && (rest.front() == '.' || rest.front() == ',' || rest.front() == '!')) {
    rest = text_kit::trimWhiteSpaceLeft(rest.substr(1));
  }
  if (!rest.empty() && !isNoteStart(rest)) {
    // The money a line is written in stays known, whatever follows it.
    return {kind == After::OtherMoney ? After::OtherMoney : After::Unknown,
            std::string(words.substr(0, length))};
  }
  return {kind, std::string(words.substr(0, length)), spans};
}

bool hasReading(const std::vector<Reading>& readings, std::int64_t value) {
  return std::any_of(readings.begin(), readings.end(),
                     [&](const Reading& reading) { return reading.value == value; });
}

void addReading(ValueGuess& guess, std::int64_t value, Phrase span = {}) {
  if (!hasReading(guess.readings, value)) guess.readings.push_back({value, std::move(span)});
}

// A span of time in days, `days` / `per`: months and years as the Gregorian calendar's 146,097
// days in 400 years have them.
struct SpanInDays {
  Span span;
  std::string_view name;
  std::int64_t days, per;
};

constexpr SpanInDays kSpansInDays[] = {
    {Span::Second, "second", 1, 86400}, {Span::Minute, "minute", 1, 1440},
    {Span::Hour, "hour", 1, 24},        {Span::Day, "day", 1, 1},
    {Span::Week, "week", 7, 1},         {Span::Month, "month", 146097, 4800},
    {Span::Year, "year", 146097, 400},
};

// The readings of `number` in `key`'s days where it counts one of `spans`: the days as the
// plug-in reads them; whole days for a day or a week, as weeks have always been read; and for
// each other span its days, rounded and never less than a day, with the span in words beside
// them. Spans that give the same days share a reading ("8 minutes or 8 seconds").
void addSpanReadings(ValueGuess& guess, Key key, std::int64_t number, Spans spans) {
  addReading(guess, number);
  const std::int64_t size = std::min<std::int64_t>(number < 0 ? -number : number, INT32_MAX);
  const std::int64_t sign = number < 0 ? -1 : 1;
  // The readings of spans apart from the day and the week, and whether each is below a day.
  std::vector<std::pair<Reading, bool>> others;
  for (const SpanInDays& each : kSpansInDays) {
    if ((spans & spanBit(each.span)) == 0) continue;
    if (each.per == 1) {
      addReading(guess, std::min(number * each.days, kNumberCap));
      continue;
    }
    const std::int64_t days = (size * each.days + each.per / 2) / each.per;
    const bool belowADay = days == 0 && size != 0;
    const std::int64_t value = sign * (belowADay ? 1 : days);
    const Phrase named =
        unbreakable(std::to_string(number) + " " + std::string(each.name) + (size == 1 ? "" : "s"));
    const auto same = std::find_if(others.begin(), others.end(), [&](const auto& other) {
      return other.first.value == value && other.second == belowADay;
    });
    if (same != others.end()) {
      same->first.span += " or " + named;
    } else {
      others.push_back({{value, named}, belowADay});
    }
  }
  for (auto& [reading, belowADay] : others) {
    addReading(
        guess, reading.value,
        reading.span + (belowADay ? Phrase(", less than a day")
                                  : ", about " + unbreakable(valueInWords(key, reading.value))));
  }
}

// "a minute or an hour": spans in words, each with its article.
std::string spansInWords(Spans spans) {
  std::vector<std::string> named;
  for (const SpanInDays& each : kSpansInDays) {
    if (each.span != Span::Day && (spans & spanBit(each.span)) != 0) {
      named.push_back((each.span == Span::Hour ? "an " : "a ") + std::string(each.name));
    }
  }
  std::string words;
  for (std::size_t i = 0; i < named.size(); ++i) {
    words += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + named[i];
  }
  return words;
}

// The causes of the characters read otherwise than written, grouped by kind: one character
// alone is named in the player's terms, several of a kind in one cause.
std::vector<std::string> formCauses(const std::vector<const FormUse*>& uses,
                                    std::string_view word) {
  std::vector<std::string> causes;
  // Separators are named with the grouping or fraction they write.
  constexpr FormKind kKinds[] = {FormKind::Digit,    FormKind::FullWidth, FormKind::Compatibility,
                                 FormKind::Marked,   FormKind::LookAlike, FormKind::Currency,
                                 FormKind::Invisible};
  for (const FormKind kind : kKinds) {
    std::vector<const FormUse*> distinct;
    for (const FormUse* use : uses) {
      if (use->form->kind != kind) continue;
      const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const FormUse* other) {
        return other->written == use->written;
      });
      if (!seen) distinct.push_back(use);
    }
    if (distinct.empty()) continue;
    if (distinct.size() == 1) {
      causes.push_back(formCause(*distinct.front(), word));
      continue;
    }
    std::vector<std::string> shown;
    for (const FormUse* use : distinct) {
      shown.push_back(kind == FormKind::Invisible ? codePointTag(use->form->codePoint)
                                                  : use->written);
      if (shown.size() == 6) break;
    }
    const std::string list = listInWords(shown);
    switch (kind) {
      case FormKind::FullWidth:
        causes.push_back("full-width characters from an input method (" + list + ")");
        break;
      case FormKind::Compatibility:
        causes.push_back("other forms of plain characters (" + list + ")");
        break;
      case FormKind::Marked:
        causes.push_back("letters with marks (" + list + ")");
        break;
      case FormKind::LookAlike:
        causes.push_back("letters of another alphabet that look Latin (" + list + ")");
        break;
      case FormKind::Currency:
        causes.push_back("currency signs (" + list + ")");
        break;
      case FormKind::Invisible:
        causes.push_back("invisible characters (" + list + ")");
        break;
      case FormKind::Digit:
        causes.push_back("digits of another script (" + list +
                         "): the plug-in reads the digits 0 to 9 only");
        break;
      case FormKind::DecimalSeparator:
      case FormKind::GroupSeparator:
        break;
    }
  }
  return causes;
}

// The uses of `read` that lie in [from, to) of its text.
std::vector<const FormUse*> usesWithin(const ReadAsWritten& read, std::size_t from,
                                       std::size_t to) {
  std::vector<const FormUse*> uses;
  for (const FormUse& use : read.uses) {
    if (use.at >= from && use.at < to) uses.push_back(&use);
  }
  return uses;
}

// The form of the character `read` holds at `at` in its text, where it was read otherwise.
const UnicodeForm* formAt(const ReadAsWritten& read, std::size_t at) {
  auto use =
      std::lower_bound(read.uses.begin(), read.uses.end(), at,
                       [](const FormUse& one, std::size_t wanted) { return one.at < wanted; });
  for (; use != read.uses.end() && use->at == at; ++use) {
    if (use->form->ascii != 0) return use->form;
  }
  return nullptr;
}

// How many bytes of `read`'s text from `from` on were written as `written` bytes.
std::size_t readLength(const ReadAsWritten& read, std::size_t from, std::size_t written) {
  std::size_t at = from;
  while (written > 0 && at < read.text.size()) {
    const std::size_t one = writtenBetween(read, at, at + 1).size();
    written -= std::min(written, std::max<std::size_t>(one, 1));
    ++at;
  }
  return at - from;
}

// Digit groups at `at`, after a first group of `first` digits: groups of three after one
// separator of any locale ("5.000", "3,000", "1'500", "2 500", "3٬000"), or India's groups of two
// before a last one of three ("1,00,000"). Returns the separator, 0 where none was taken.
char takeGroups(const ReadAsWritten& read, std::string_view rest, std::size_t restFrom,
                std::size_t first, std::size_t& at, std::int64_t& whole) {
  const auto separatorAt = [&](std::size_t i) {
    if (i >= rest.size()) return '\0';
    const char c = rest[i];
    if (c != '.' && c != ',' && c != '\'' && c != ' ') return '\0';
    const UnicodeForm* form = formAt(read, restFrom + i);
    return form != nullptr && form->kind == FormKind::DecimalSeparator ? '\0' : c;
  };
  if (first == 0 || first > 3) return 0;
  const char separator = separatorAt(at);
  if (separator == 0) return 0;
  // India's: twos, then a three that no digit follows.
  std::size_t indian = at;
  std::int64_t indianWhole = whole;
  bool twos = false;
  while (first <= 2 && separatorAt(indian) == separator && digitRun(rest, indian + 1) == 2) {
    ++indian;
    indianWhole = std::min(indianWhole * 100 + takeDigits(rest, indian).whole, kNumberCap);
    twos = true;
  }
  if (twos && separatorAt(indian) == separator && digitRun(rest, indian + 1) == 3) {
    ++indian;
    whole = std::min(indianWhole * 1000 + takeDigits(rest, indian).whole, kNumberCap);
    at = indian;
    return separator;
  }
  bool taken = false;
  while (separatorAt(at) == separator && digitRun(rest, at + 1) == 3) {
    ++at;
    whole = std::min(whole * 1000 + takeDigits(rest, at).whole, kNumberCap);
    taken = true;
  }
  return taken ? separator : 0;
}

// The length in `rest` (which starts at `restFrom` of `read`'s text) of a word for a span of
// time that a blank parts from what follows, as "siku 4" writes it; 0 where there is none. A
// lone letter ("d 4") is too little to tell.
std::size_t spanWordLength(const ReadAsWritten& read, std::string_view rest, std::size_t restFrom,
                           const std::optional<UnitMatch>& unit) {
  const bool span = unit && (unit->kind == UnitWord::Day || unit->kind == UnitWord::Week ||
                             unit->kind == UnitWord::OtherSpan);
  if (!span || unit->length < 2) return 0;
  const std::size_t length = readLength(read, restFrom, unit->length);
  return length < rest.size() && rent_config::isWhiteSpace(static_cast<unsigned char>(rest[length]))
             ? length
             : 0;
}

// Money written into a setting's name, before the separator: "DailyRent$", "DailyRent€",
// "DailyRent (USD)". It is the value's money, as if written before the number.
struct NameMoney {
  // Where the name proper ends in the written text.
  std::size_t nameEnd = 0;
  bool dollars = false;
  // The money as written.
  std::string written;
};

// Reads a value text already read as a person reads it; `start` is where it starts in `read`.
// `nameMoney`: money written in the name.
ValueGuess guessReadValue(Key key, const ReadAsWritten& read, std::size_t start,
                          const NameMoney* nameMoney = nullptr) {
  ValueGuess guess;
  const std::string_view all = read.text;
  std::string_view rest = text_kit::trimWhiteSpaceLeft(all.substr(std::min(start, all.size())));
  const auto offsetOf = [&](std::string_view part) {
    return static_cast<std::size_t>(part.data() - all.data());
  };
  const auto writtenOf = [&](std::string_view part) {
    return writtenBetween(read, offsetOf(part), offsetOf(part) + part.size());
  };
  const std::size_t valueFrom = offsetOf(rest);
  if (rest.empty()) return guess;
  bool unusual = false;
  // What follows the closing quote ('"2" weeks'): it belongs to the value as much as the rest.
  std::string_view afterQuote;
  if (rest.front() == '"' || rest.front() == '\'') {
    guess.causes.push_back("quotes around the value");
    unusual = true;
    const char quote = rest.front();
    rest.remove_prefix(1);
    if (const std::size_t end = rest.find(quote); end != std::string_view::npos) {
      afterQuote = text_kit::trimWhiteSpace(rest.substr(end + 1));
      rest = rest.substr(0, end);
    }
    rest = text_kit::trimWhiteSpaceLeft(rest);
  }
  bool negative = false, dollars = false;
  // "siku 4", "wiki 2": languages that write the span before the number.
  std::optional<UnitMatch> spanBefore;
  std::string spanBeforeWritten;
  // Money other than the US dollar, as written: the plug-in counts US cents.
  std::string otherMoney;
  if (nameMoney != nullptr && nameMoney->dollars) {
    dollars = true;
    unusual = true;
    guess.causes.push_back("\"" + shownPrefix(nameMoney->written) + "\" in the name");
  } else if (nameMoney != nullptr) {
    otherMoney = nameMoney->written;
  }
  for (int step = 0; step < 2 && !rest.empty(); ++step) {
    const std::optional<UnitMatch> unit =
        digitAt(rest, 0) ? std::nullopt : unitWordAt(writtenOf(rest));
    if (rest.front() == '-' || rest.front() == '+') {
      negative = rest.front() == '-';
      if (rest.size() > 1 && rent_config::isWhiteSpace(static_cast<unsigned char>(rest[1]))) {
        guess.causes.push_back("a blank after the sign");
        unusual = true;
      }
      rest = text_kit::trimWhiteSpaceLeft(rest.substr(1));
    } else if (unit && (unit->kind == UnitWord::Dollars || unit->kind == UnitWord::OtherMoney)) {
      // "US$30", "USD 30", "€30", "R$30", "TL 30".
      unusual = true;
      const std::size_t length = readLength(read, offsetOf(rest), unit->length);
      if (unit->kind == UnitWord::OtherMoney) {
        otherMoney = writtenOf(rest.substr(0, length));
      } else {
        dollars = true;
        guess.causes.push_back("\"" + shownPrefix(writtenOf(rest.substr(0, length))) +
                               "\" before the number");
      }
      rest = text_kit::trimWhiteSpaceLeft(rest.substr(length));
    } else if (rest.front() == '$') {
      unusual = true;
      const UnicodeForm* form = formAt(read, offsetOf(rest));
      if (form != nullptr && form->kind == FormKind::Currency) {
        otherMoney = writtenOf(rest.substr(0, 1));
      } else {
        dollars = true;
        if (form == nullptr) guess.causes.push_back("a \"$\" sign");
      }
      rest = text_kit::trimWhiteSpaceLeft(rest.substr(1));
    } else if (const std::size_t span = spanWordLength(read, rest, offsetOf(rest), unit);
               span != 0 && !spanBefore) {
      spanBefore = unit;
      spanBeforeWritten = writtenOf(rest.substr(0, span));
      unusual = true;
      guess.causes.push_back("\"" + shownPrefix(spanBeforeWritten) + "\" before the number");
      rest = text_kit::trimWhiteSpaceLeft(rest.substr(span));
    }
  }
  const auto signedValue = [&](std::int64_t value) { return negative ? -value : value; };
  const bool cents = countsCents(key);

  std::size_t at = 0;
  // "0x1F4": the plug-in reads the 0 and stops at the x. What the player meant is no more
  // certain than the plug-in's reading.
  if (const std::optional<std::int64_t> hex = hexNumber(rest, at)) {
    guess.causes.push_back("a hexadecimal number: the plug-in reads decimal digits only");
    addReading(guess, signedValue(*hex));
    guess.number = true;
    return guess;
  }
  std::int64_t whole = 0;
  // Hundredths after a decimal separator, where exactly two digits follow it.
  std::optional<std::int64_t> hundredths;
  // A fraction that is no sum of dollars and cents: it has two readings.
  bool otherFraction = false;
  std::int64_t fraction = 0;
  std::size_t fractionDigits = 0;
  std::optional<std::int64_t> exponent;
  const Number number = takeDigits(rest, at);
  if (number.digits == 0) {
    const std::optional<std::int64_t> words = numberWords(rest, at);
    if (!words) return guess;
    guess.causes.push_back("the number in words");
    unusual = true;
    whole = *words;
  } else {
    whole = number.whole;
    const std::size_t groupAt = at;
    const char grouping = takeGroups(read, rest, offsetOf(rest), number.digits, at, whole);
    if (grouping != 0) {
      unusual = true;
      const std::string shown = writtenOf(rest.substr(groupAt, 1));
      guess.causes.push_back(grouping == ' ' ? "a blank grouping the digits"
                                             : "\"" + shown + "\" grouping the digits");
    }
    if (at + 1 < rest.size() && (rest[at] == '.' || rest[at] == ',') && rest[at] != grouping &&
        digitAt(rest, at + 1)) {
      const std::string separator = writtenOf(rest.substr(at, 1));
      ++at;
      for (; digitAt(rest, at); ++at, ++fractionDigits) {
        if (fractionDigits < 12) fraction = fraction * 10 + (rest[at] - '0');
      }
      unusual = true;
      if (fractionDigits == 2) {
        hundredths = fraction;
      } else {
        otherFraction = true;
      }
      guess.causes.push_back(separator == ","   ? "a decimal comma"
                             : separator == "." ? "a decimal point"
                                                : "the decimal separator " + separator);
    }
    exponent = exponentAt(rest, at);
  }
  guess.number = true;
  const std::size_t numberEnd = offsetOf(rest) + at;
  std::vector<const FormUse*> numberForms = usesWithin(read, valueFrom, numberEnd);
  // Another money's sign gets a cause of its own.
  std::erase_if(numberForms,
                [](const FormUse* use) { return use->form->kind == FormKind::Currency; });
  const std::vector<std::string> forms =
      formCauses(numberForms, shownPrefix(writtenBetween(read, valueFrom, all.size())));
  if (!forms.empty()) unusual = true;
  guess.causes.insert(guess.causes.begin(), forms.begin(), forms.end());
  // "10³": a power, or a digit, or a note mark: nothing is certain.
  const bool superscript =
      std::any_of(numberForms.begin(), numberForms.end(), [](const FormUse* use) {
        return std::string_view(use->form->name).find("SCRIPT") != std::string_view::npos;
      });

  if (exponent) {
    guess.causes.push_back("an exponent: the plug-in reads plain digits only");
    const std::optional<std::int64_t> value =
        scaled(whole, fraction, std::min<std::size_t>(fractionDigits, 12), *exponent);
    if (value) addReading(guess, signedValue(*value));
    return guess;
  }

  std::string_view after = rest.substr(at);
  // Words inside the quotes and after them: the check is sure of neither.
  bool wordsBothSides = false;
  if (!afterQuote.empty() && !isNoteStart(afterQuote)) {
    if (text_kit::trimWhiteSpace(after).empty()) {
      after = afterQuote;
    } else {
      wordsBothSides = true;
      after =
          all.substr(offsetOf(after), offsetOf(afterQuote) + afterQuote.size() - offsetOf(after));
    }
  }
  guess.noteAt = noteStart(after, offsetOf(after));
  // "'DailyRent': 3000,": a comma that ends a line of JSON or Python.
  if (text_kit::trimWhiteSpace(after) == ",") {
    guess.causes.push_back("a comma after the value");
    unusual = true;
    after = after.substr(0, 0);
  }
  const std::string writtenAfter = writtenOf(after);
  // "DailyRent=2500、BountyAfterDays=4": a fix of one setting would drop the other.
  const std::string lowerAfter = lowerAscii(after);
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    const std::string_view other = rent_config::kSettings[i].name;
    if (lowerAfter.find(lowerAscii(other)) == std::string::npos) continue;
    guess.causes.push_back("another setting on the same line (" + std::string(other) +
                           "): the plug-in reads one setting a line; write each on a line of its "
                           "own");
    return guess;
  }
  const std::string_view afterStart = text_kit::trimWhiteSpaceLeft(after);
  const UnicodeForm* afterForm = afterStart.empty() ? nullptr : formAt(read, offsetOf(afterStart));
  const Unit unit = classifyAfter(after, writtenAfter,
                                  afterForm != nullptr && afterForm->kind == FormKind::Currency);
  if (unit.kind == After::OtherMoney) otherMoney = unit.written;
  if (!otherMoney.empty()) {
    guess.causes.push_back("a sum in another money than the US dollar (" + shownPrefix(otherMoney) +
                           "): the plug-in counts US cents");
    return guess;
  }
  After kind = wordsBothSides ? After::Unknown : unit.kind;
  Spans spans = unit.spans;
  if (spanBefore) {
    // The span before the number, with nothing after it but a note: what the unit says.
    const After before = afterOf(spanBefore->kind);
    kind = kind == After::Nothing || kind == After::Note ? before : After::Unknown;
    spans = spanBefore->spans;
  }
  if (kind == After::Dollars) {
    dollars = true;
    unusual = true;
    guess.causes.push_back(unit.written.size() <= 3 && unit.written.find('$') != std::string::npos
                               ? "a currency sign after the number"
                               : "a sum of money in words");
  }
  if (kind == After::OtherCents) {
    unusual = true;
    guess.causes.push_back("the unit is written \"" + shownPrefix(unit.written) +
                           "\": the check knows it as cents");
  }
  if (dollars && !cents) kind = After::Unknown;
  if (kind == After::Cents || kind == After::OtherCents) {
    if (!cents) kind = After::Unknown;
  }
  if ((kind == After::Days || kind == After::OtherSpans) && cents) kind = After::Unknown;
  if (kind == After::OtherSpans && (spans & spanBit(Span::Day)) != 0) {
    guess.causes.push_back(
        "the unit \"" + shownPrefix(spanBefore ? spanBeforeWritten : unit.written) +
        "\" is a day in some languages and " + spansInWords(spans) + " in others");
  }

  const std::int64_t asRead = signedValue(whole);
  if (superscript) return guess;
  if (kind == After::Unknown || kind == After::Weeks || kind == After::OtherSpans) {
    const std::string_view words = text_kit::trimWhiteSpace(writtenAfter);
    guess.unknownWords = std::string(words.substr(0, std::min<std::size_t>(words.size(), 48)));
    // "$30/day": dollars, whatever the words after them say; never the cents the plug-in reads.
    addSpanReadings(guess, key, cents && dollars ? std::min(asRead * 100, kNumberCap) : asRead,
                    cents                       ? 0
                    : kind == After::Weeks      ? spanBit(Span::Week)
                    : kind == After::OtherSpans ? spans
                                                : 0);
    if (cents && !dollars && whole > 0 && whole < 100) addReading(guess, asRead * 100);
    return guess;
  }
  const bool centsUnit = kind == After::Cents || kind == After::OtherCents;
  if (otherFraction || (hundredths && (!cents || centsUnit))) {
    // "2.5" days, "2.5" dollars, "0.50 cents": more than one reading.
    addReading(guess, asRead);
    if (!cents) addReading(guess, asRead + 1);
    if (cents && !centsUnit && fractionDigits == 1) addReading(guess, asRead * 100 + fraction * 10);
    return guess;
  }
  std::int64_t value = whole;
  if (cents && (dollars || hundredths)) {
    value = std::min(whole * 100 + hundredths.value_or(0), kNumberCap);
  }
  const bool belowADollar =
      cents && !dollars && !centsUnit && !hundredths && whole > 0 && whole < 100;
  if (cents && negative) {
    // A rent is never negative: the sum without its sign is one reading, not a certainty.
    guess.causes.push_back("a minus sign: a negative rent asks the game to take a negative sum");
    addReading(guess, value);
    if (belowADollar) addReading(guess, value * 100);
    return guess;
  }
  if (belowADollar) {
    // "DailyRent=50": fifty cents as the plug-in reads it, or fifty dollars.
    addReading(guess, asRead);
    addReading(guess, asRead * 100);
    return guess;
  }
  guess.meant = signedValue(value);
  guess.plain = !unusual;
  return guess;
}

// Unicode's quotation marks (Quotation_Mark in PropList.txt): '"', "'", "«", "‘", "’", "“", "„",
// "「", "＂" and the rest.
bool isQuotationMark(char32_t point) {
  constexpr char32_t kMarks[] = {0x0022, 0x0027, 0x00AB, 0x00BB, 0x2018, 0x2019, 0x201A, 0x201B,
                                 0x201C, 0x201D, 0x201E, 0x201F, 0x2039, 0x203A, 0x2E42, 0x300C,
                                 0x300D, 0x300E, 0x300F, 0x301D, 0x301E, 0x301F, 0xFE41, 0xFE42,
                                 0xFE43, 0xFE44, 0xFF02, 0xFF07, 0xFF62, 0xFF63};
  return std::find(std::begin(kMarks), std::end(kMarks), point) != std::end(kMarks);
}

// The quotation mark that `text` (UTF-8) starts with, and its length; 0 for none.
std::size_t quoteAtStart(std::string_view text) {
  const Decoded first = decodeUtf8(text, 0);
  return first.length > 0 && isQuotationMark(first.codePoint) ? first.length : 0;
}

// The same at the end of `text`.
std::size_t quoteAtEnd(std::string_view text) {
  std::size_t start = text.size();
  for (int back = 0; back < 4 && start > 0; ++back) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  const Decoded last = decodeUtf8(text, start);
  return last.length == text.size() - start && isQuotationMark(last.codePoint) ? last.length : 0;
}

}  // namespace

std::optional<QuotedRange> insideQuotes(std::string_view written) {
  const std::string_view core = text_kit::trimWhiteSpace(written);
  const std::size_t open = quoteAtStart(core);
  if (open == 0 || core.size() <= open) return std::nullopt;
  const std::size_t close = quoteAtEnd(core.substr(open));
  if (close == 0 || core.size() - open - close == 0) return std::nullopt;
  const auto from = static_cast<std::size_t>(core.data() - written.data()) + open;
  return QuotedRange{from, from + core.size() - open - close};
}

std::string shownPrefix(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return displayText(text);
  // Never in the middle of a UTF-8 sequence.
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return displayText(text.substr(0, end)) + "...";
}

std::string joinedCauses(const std::vector<std::string>& causes) {
  std::string result;
  for (const std::string& cause : causes) result += (result.empty() ? "" : "; ") + cause;
  return result;
}

NameGuess guessName(const LineText& name) {
  NameGuess guess;
  const std::string_view written = name.decoded.text;
  if (const std::optional<QuotedRange> inside = insideQuotes(written)) {
    guess = guessName(textPart(name, inside->first, inside->second));
    if (guess.key != Key::None) {
      guess.causes.insert(
          guess.causes.begin(),
          "quotes around the name (" + shownPrefix(text_kit::trimWhiteSpace(written)) + ")");
    }
    return guess;
  }
  const ReadAsWritten& read = name.read;
  const std::string_view core = text_kit::trimWhiteSpace(read.text);
  if (core.empty()) return guess;
  std::string compact;
  bool blankInside = false, oddByte = false;
  for (const char c : core) {
    if (isNameByte(c) && c != '_' && c != '-') {
      compact += c;
    } else if (c == ' ' || c == '\t' || c == '_' || c == '-') {
      blankInside = true;
    } else {
      oddByte = true;
    }
  }
  const std::string folded = lowerAscii(compact);
  bool misspelt = false;
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    const std::string name = lowerAscii(rent_config::kSettings[i].name);
    if (folded == name) {
      guess.key = static_cast<Key>(i);
      misspelt = false;
      break;
    }
    // The name after characters of the player's own: no misspelling, and never enabled.
    if (guess.key == Key::None && !oddByte && folded.size() > name.size() &&
        folded.ends_with(name)) {
      guess.key = static_cast<Key>(i);
      guess.prefix = compact.substr(0, folded.size() - name.size());
      continue;
    }
    // The whole name, then characters of the player's own ("DailyRentR": rand?): the value is
    // not certain. Lower-case letters go on the name's last word: another word ("DailyRentals").
    if (guess.key == Key::None && !oddByte && folded.size() > name.size() &&
        folded.starts_with(name) && !(compact[name.size()] >= 'a' && compact[name.size()] <= 'z')) {
      guess.key = static_cast<Key>(i);
      guess.suffix = compact.substr(name.size());
      continue;
    }
    // A misspelling only where every character was read: never a word the player did not write.
    if (guess.key == Key::None && !oddByte && compact.size() >= 6 &&
        editDistance(folded, name) <= 2) {
      guess.key = static_cast<Key>(i);
      misspelt = true;
    }
  }
  if (guess.key == Key::None) return guess;
  const std::string_view exact = keyName(guess.key);
  const std::string shown = displayText(text_kit::trimWhiteSpace(written).substr(0, 64));
  if (rent_config::isWhiteSpace(static_cast<unsigned char>(read.text.front()))) {
    guess.causes.push_back("blanks before the name");
  }
  if (misspelt) guess.causes.push_back("the name is misspelt (" + shown + ")");
  if (!guess.suffix.empty()) {
    guess.causes.push_back("characters after the name (" + shownPrefix(guess.suffix) + ")");
  }
  if (!guess.prefix.empty()) {
    guess.causes.push_back("characters before the name (" + shownPrefix(guess.prefix) +
                           ") that are no note marker: if they turn the line off, make it a note "
                           "with \";\" in front");
  }
  std::vector<const FormUse*> uses;
  for (const FormUse& use : read.uses) uses.push_back(&use);
  const std::vector<std::string> forms = formCauses(uses, shown);
  guess.causes.insert(guess.causes.end(), forms.begin(), forms.end());
  if (blankInside) guess.causes.push_back("blanks or other characters inside the name");
  if (oddByte) guess.causes.push_back("characters that are no letters inside the name");
  if (folded == lowerAscii(exact) && compact != exact) {
    guess.causes.push_back("other letter case: it must be " + std::string(exact));
  }
  return guess;
}

namespace {

// Where the value is not certain after all: what was meant becomes one reading.
void makeUncertain(std::optional<std::int64_t>& value, std::vector<Reading>& readings) {
  if (!value) return;
  if (!hasReading(readings, *value)) readings.insert(readings.begin(), Reading{*value, {}});
  value.reset();
}

// Whether what a line means, from `from` of its decoded text on, rests on a code page the check
// assumed: characters that are no ASCII before any note, in a file that is no UTF-8.
bool restsOnAssumedCodePage(const LineText& line, std::size_t from = 0) {
  if (!line.assumedCodePage) return false;
  const std::string_view text = std::string_view(line.decoded.text).substr(from);
  const std::string_view meaning = text.substr(0, text.find_first_of(";#"));
  return std::any_of(meaning.begin(), meaning.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string assumedCodePageCause() {
  return "the file is no UTF-8 and the check does not know its code page: it read it as "
         "windows-" +
         std::to_string(nativeCodePage()) + " (name yours with --code-page)";
}

LineGuess guessReadLine(const LineText& line);

}  // namespace

ValueGuess guessValue(Key key, const LineText& line, std::size_t at) {
  ValueGuess guess = guessReadValue(key, line.read, at);
  if (!guess.plain && guess.number &&
      restsOnAssumedCodePage(line, writtenOffset(line.read, std::min(at, line.read.text.size())))) {
    guess.causes.push_back(assumedCodePageCause());
    makeUncertain(guess.meant, guess.readings);
  }
  return guess;
}

namespace {

// Whether a line, trimmed as a person reads it, is one the plug-in is meant to skip.
bool readAsNote(std::string_view trimmed) {
  if (trimmed.empty() || isNoteStart(trimmed) || startsWith(trimmed, "<!--")) return true;
  if (trimmed.front() == '[') {
    // A section header, alone or with a note after it.
    const std::size_t close = trimmed.find(']');
    const std::string_view after =
        close == std::string_view::npos ? "" : text_kit::trimWhiteSpace(trimmed.substr(close + 1));
    return after.empty() || isNoteStart(after);
  }
  // REM, as batch files disable a line.
  return lowerAscii(trimmed.substr(0, 3)) == "rem" &&
         (trimmed.size() == 3 || trimmed[3] == ' ' || trimmed[3] == '\t');
}

// Whether the line starts with a setting's name in quotes ("'DailyRent': 3000,",
// "’DailyRent’=3000"): that quote is no note's mark.
bool startsWithQuotedName(const LineText& line) {
  const std::string_view written = text_kit::trimWhiteSpaceLeft(line.decoded.text);
  const std::size_t open = quoteAtStart(written);
  if (open == 0) return false;
  for (std::size_t at = open; at < written.size();) {
    const Decoded one = decodeUtf8(written, at);
    if (one.length == 0) return false;
    if (isQuotationMark(one.codePoint)) {
      const auto from = static_cast<std::size_t>(written.data() - line.decoded.text.data());
      const NameGuess name = guessName(textPart(line, from, from + at + one.length));
      return name.key != Key::None && name.prefix.empty();
    }
    at += one.length;
  }
  return false;
}

// How much of `text` from `from` on spells `name`, in any letter case and with blanks,
// underscores or hyphens inside; 0 where it does not.
std::size_t spelledLength(std::string_view text, std::size_t from, std::string_view name) {
  std::size_t at = from, matched = 0;
  while (matched < name.size() && at < text.size()) {
    if (letterAt(text, at) && (text[at] | 0x20) == (name[matched] | 0x20)) {
      ++matched;
      ++at;
    } else if (matched > 0 &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '_' || text[at] == '-')) {
      ++at;
    } else {
      break;
    }
  }
  return matched == name.size() ? at - from : 0;
}

// Money written after the name proper in `name` (everything before the separator): a sign or a
// money's name, glued to it or after a blank, an underscore or an opening bracket.
std::optional<NameMoney> moneyInName(const LineText& name) {
  const ReadAsWritten& read = name.read;
  const std::string_view written = name.decoded.text;
  const auto start =
      static_cast<std::size_t>(text_kit::trimWhiteSpaceLeft(read.text).data() - read.text.data());
  for (const rent_config::SettingInfo& setting : rent_config::kSettings) {
    const std::size_t length = spelledLength(read.text, start, setting.name);
    if (length == 0) continue;
    const std::size_t nameEnd = writtenOffset(read, start + length);
    std::size_t from = nameEnd;
    while (from < written.size() &&
           std::string_view(" \t_([").find(written[from]) != std::string_view::npos) {
      ++from;
    }
    std::string_view tail =
        text_kit::trimWhiteSpace(written.substr(std::min(from, written.size())));
    if (!tail.empty() && (tail.back() == ')' || tail.back() == ']')) tail.remove_suffix(1);
    const std::optional<UnitMatch> unit =
        tail == "$" ? std::optional<UnitMatch>(UnitMatch{.kind = UnitWord::Dollars, .length = 1})
                    : unitWordAt(tail);
    if (tail.empty() || !unit || unit->length != tail.size() ||
        (unit->kind != UnitWord::Dollars && unit->kind != UnitWord::OtherMoney)) {
      return std::nullopt;
    }
    return NameMoney{nameEnd, unit->kind == UnitWord::Dollars, std::string(tail)};
  }
  return std::nullopt;
}

struct NameAt {
  Key key = Key::None;
  // Where it lies in the text as read.
  std::size_t from = 0, to = 0;
};

// The first setting's name in `text` (a line as read): in any letter case, with blanks,
// underscores or hyphens inside, as a word of its own or glued to number words
// ("DailyRentthirty dollars").
std::optional<NameAt> settingNameIn(std::string_view text) {
  for (std::size_t from = 0; from < text.size(); ++from) {
    if (!letterAt(text, from) || (from > 0 && letterAt(text, from - 1))) continue;
    for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
      const std::size_t length = spelledLength(text, from, rent_config::kSettings[i].name);
      std::size_t words = from + length;
      if (length == 0 || (letterAt(text, words) && !numberWords(text, words))) continue;
      return NameAt{static_cast<Key>(i), from, from + length};
    }
  }
  return std::nullopt;
}

// A line whose start names no setting, but which holds a setting's name further on ("Set
// DailyRent to 3000", "Daily Rent thirty dollars", "DailyRentthirty dollars"), before any note:
// meant for that setting, with no value certain.
LineGuess nameFurtherOn(const LineText& whole) {
  LineGuess result;
  const ReadAsWritten& read = whole.read;
  const std::string_view text = read.text;
  const std::string_view meaning = text.substr(0, text.find_first_of(";#"));
  const std::optional<NameAt> found = settingNameIn(meaning);
  if (!found) return result;
  result.meant = found->key;
  result.likeSetting = true;
  if (const std::string before = writtenBetween(read, 0, found->from);
      !text_kit::trimWhiteSpace(before).empty()) {
    result.causes.push_back("words before the name (" +
                            shownPrefix(text_kit::trimWhiteSpace(before)) +
                            "): the plug-in reads a name only at the start of a line");
  }
  const NameGuess name =
      guessName(textPart(whole, writtenOffset(read, found->from), writtenOffset(read, found->to)));
  result.causes.insert(result.causes.end(), name.causes.begin(), name.causes.end());
  std::size_t value = found->to;
  while (value < text.size() && (text[value] == ' ' || text[value] == '\t')) ++value;
  if (value < text.size() && (text[value] == '=' || text[value] == ':')) {
    ++value;
  } else {
    result.causes.push_back("no \"=\" between the name and the value");
  }
  const ValueGuess guess = guessReadValue(found->key, read, value);
  result.causes.insert(result.causes.end(), guess.causes.begin(), guess.causes.end());
  result.value = guess.meant;
  result.readings = guess.readings;
  result.unknownWords = guess.unknownWords;
  makeUncertain(result.value, result.readings);
  return result;
}

}  // namespace

LineGuess guessLine(const LineText& whole) {
  // A hidden break (a carriage return alone, a vertical tab, a line separator) ends the line for
  // a person, as an editor shows it: what follows is another line, which the plug-in joins to
  // this one.
  const std::vector<BreakAt> breaks = hiddenBreaksIn(whole.decoded.text);
  std::unique_ptr<LineText> cut;
  if (!breaks.empty()) cut = std::make_unique<LineText>(textPart(whole, 0, breaks.front().at));
  const LineText& line = cut ? *cut : whole;
  LineGuess result = guessReadLine(line);
  if (result.meant != Key::None && restsOnAssumedCodePage(line)) {
    result.causes.push_back(assumedCodePageCause());
    makeUncertain(result.value, result.readings);
  }
  return result;
}

namespace {

LineGuess guessReadLine(const LineText& whole) {
  LineGuess result;
  const std::string_view text = whole.decoded.text;
  const ReadAsWritten& read = whole.read;
  if (readAsNote(text_kit::trimWhiteSpace(read.text)) && !startsWithQuotedName(whole))
    return result;
  {
    // "[Rent] DailyRent=3000": the plug-in reads the header as part of the name.
    const std::string_view trimmed = text_kit::trimWhiteSpaceLeft(text);
    const std::size_t close = trimmed.find(']');
    if (!trimmed.empty() && trimmed.front() == '[' && close != std::string_view::npos) {
      const std::size_t headerEnd = static_cast<std::size_t>(trimmed.data() - text.data()) + close;
      LineGuess rest = guessReadLine(textPart(whole, headerEnd + 1));
      if (rest.meant != Key::None) {
        rest.causes.insert(rest.causes.begin(),
                           "a section header before the name (" +
                               shownPrefix(trimmed.substr(0, close + 1)) +
                               "), which the plug-in reads as part of the name");
        makeUncertain(rest.value, rest.readings);
      }
      rest.likeSetting = true;
      return rest;
    }
  }
  const std::string_view line = read.text;
  result.likeSetting = std::any_of(line.begin(), line.end(), [](char c) {
    return c == '=' || c == ':' || isDigit(static_cast<unsigned char>(c));
  });
  // Where the start names no setting: one named further on, if any.
  const auto furtherOn = [&] {
    LineGuess further = nameFurtherOn(whole);
    further.likeSetting = further.likeSetting || result.likeSetting;
    return further;
  };
  const std::size_t equals = line.find('=');
  const std::size_t colon = line.find(':');
  std::size_t separator = std::min(equals, colon);
  std::size_t valueStart = separator + 1;
  // A name glued to its value ("DailyRent3000", "DailyRent-2500"): never certain.
  bool glued = false;
  if (separator == std::string_view::npos) {
    // "DailyRent 3000": a name and a value without any separator.
    const std::string_view body = text_kit::trimWhiteSpaceLeft(line);
    std::size_t blank = body.find_first_of(" \t");
    std::size_t letters = 0;
    while (letterAt(body, letters)) ++letters;
    // "DailyRent3 000": the digits after the name start the value, glued to it all the same.
    if (blank != std::string_view::npos && letters > 0 && letters < blank &&
        isDigit(static_cast<unsigned char>(body[letters]))) {
      blank = letters;
      glued = true;
    }
    if (blank == std::string_view::npos) {
      blank = 0;
      while (letterAt(body, blank)) ++blank;
      if (blank == 0 || blank == body.size()) return furtherOn();
      glued = true;
    }
    separator = static_cast<std::size_t>(body.data() - line.data()) + blank;
    valueStart = separator;
  }
  // The name as written: up to where its read form ends, with the invisible characters right
  // before the separator.
  const std::size_t writtenEnd = std::min(writtenOffset(read, separator), text.size());
  const LineText name = textPart(whole, 0, writtenEnd);
  const std::optional<NameMoney> money = moneyInName(name);
  const NameGuess guess = guessName(money ? textPart(name, 0, money->nameEnd) : name);
  // "DailyRentThirty dollars": the characters after the name are its value, in words.
  if (guess.key == Key::None || !guess.suffix.empty()) {
    if (LineGuess further = furtherOn(); further.meant != Key::None) return further;
  }
  if (guess.key == Key::None) {
    if ((separator == equals || separator == colon) &&
        !text_kit::trimWhiteSpace(line.substr(0, separator)).empty()) {
      result.unknownName = shownPrefix(text_kit::trimWhiteSpace(name.decoded.text));
    }
    return result;
  }
  result.meant = guess.key;
  result.causes = guess.causes;
  const std::vector<const FormUse*> separatorForms = usesWithin(read, separator, separator + 1);
  if (!separatorForms.empty() && separatorForms.front()->form->ascii != ' ') {
    result.causes.push_back(formCause(*separatorForms.front(), ""));
  }
  if (separator == colon) {
    result.causes.push_back("\":\" instead of \"=\"");
  } else if (separator != equals) {
    result.causes.push_back("no \"=\" between the name and the value");
  } else if (separator > 0 &&
             rent_config::isWhiteSpace(static_cast<unsigned char>(line[separator - 1]))) {
    result.causes.push_back(line[separator - 1] == '\t' ? "a tab before \"=\""
                                                        : "blanks before \"=\"");
  }
  const ValueGuess valueGuess =
      guessReadValue(guess.key, read, std::min(valueStart, line.size()), money ? &*money : nullptr);
  result.causes.insert(result.causes.end(), valueGuess.causes.begin(), valueGuess.causes.end());
  result.value = valueGuess.meant;
  result.readings = valueGuess.readings;
  result.unknownWords = valueGuess.unknownWords;
  result.noteAt = valueGuess.noteAt;
  if (glued || !guess.prefix.empty() || !guess.suffix.empty()) {
    makeUncertain(result.value, result.readings);
  }
  return result;
}

}  // namespace

std::string fixLine(Key key, std::int64_t value) {
  const bool cents = countsCents(key);
  if (cents && value < 0) value = -value;
  value = std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
  const std::string line = std::string(keyName(key)) + "=" + std::to_string(value);
  if (!cents || value <= 0 || value >= 100) return line;
  return line + (value == 1 ? " cent" : " cents");
}

}  // namespace config_check
