#include "guess.h"

#include <algorithm>
#include <array>

#include "config/rent_config_reader.h"
#include "text.h"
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

// A byte a name can hold: printable ASCII.
bool isNameByte(char c) {
  return c > ' ' && c < 0x7F;
}

std::optional<std::int64_t> numberWord(std::string_view word) {
  static constexpr std::array<std::string_view, 21> kWords = {
      "zero",     "one",     "two",     "three",     "four",     "five",     "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  const std::string folded = lowerAscii(word);
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    if (folded == kWords[i]) return static_cast<std::int64_t>(i);
  }
  return std::nullopt;
}

int hexDigit(char c) {
  if (isDigit(static_cast<unsigned char>(c))) return c - '0';
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The length of a blank that may group digits at `at`: a space, or a no-break space in UTF-8
// or in Windows-1252; 0 if there is none.
std::size_t groupingBlank(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == ' ' || text[at] == '\xA0') return 1;
  if (startsWith(text.substr(at), "\xC2\xA0")) return 2;
  if (startsWith(text.substr(at), "\xE2\x80\xAF")) return 3;  // narrow no-break space
  return 0;
}

// Three digits at `at` that end a group: no fourth digit follows.
bool groupOfThreeAt(std::string_view text, std::size_t at) {
  return digitAt(text, at) && digitAt(text, at + 1) && digitAt(text, at + 2) &&
         !digitAt(text, at + 3);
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

std::int64_t capped(std::int64_t value) {
  return std::clamp(value, -kNumberCap, kNumberCap);
}

// The number a "0x" at the start of `text` introduces, if hexadecimal digits follow it.
std::optional<std::int64_t> hexNumber(std::string_view text) {
  if (text.size() <= 2 || text[0] != '0' || (text[1] | 0x20) != 'x' || hexDigit(text[2]) < 0) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (std::size_t at = 2; at < text.size() && hexDigit(text[at]) >= 0; ++at) {
    value = std::min(value * 16 + hexDigit(text[at]), kNumberCap);
  }
  return value;
}

// The exponent an "e" or "E" at `at` writes ("e3", "E+3"), if digits follow it.
std::optional<std::int64_t> exponentAt(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || (text[at] | 0x20) != 'e') return std::nullopt;
  std::size_t digitsAt = at + 1;
  if (text[digitsAt] == '+') ++digitsAt;
  if (!digitAt(text, digitsAt)) return std::nullopt;
  return takeDigits(text, digitsAt).whole;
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

}  // namespace

bool namesCents(std::string_view after) {
  const std::string words = lowerAscii(trimLeft(after));
  const std::size_t end = words.find_first_not_of("abcdefghijklmnopqrstuvwxyz");
  const std::string word = words.substr(0, end);
  return word == "cents" || word == "cent" || word == "c" || startsWith(words, "\xC2\xA2");
}

NameGuess guessName(std::string_view written) {
  NameGuess guess;
  const std::string_view core = trim(written);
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
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    const std::string name = lowerAscii(rent_config::kSettings[i].name);
    if (folded == name) {
      guess.key = static_cast<Key>(i);
      guess.causes.clear();
      break;
    }
    if (guess.key == Key::None && compact.size() >= 6 && editDistance(folded, name) <= 2) {
      guess.key = static_cast<Key>(i);
      guess.causes.push_back("the name is misspelt (" + displayText(compact) + ")");
    }
  }
  if (guess.key == Key::None) return guess;
  const std::string_view exact = keyName(guess.key);
  if (rent_config::isWhiteSpace(static_cast<unsigned char>(written.front()))) {
    guess.causes.insert(guess.causes.begin(), "blanks before the name");
  }
  if (blankInside) guess.causes.push_back("blanks or other characters inside the name");
  if (oddByte) guess.causes.push_back("invisible or non-ASCII characters in the name");
  if (folded == lowerAscii(exact) && compact != exact) {
    guess.causes.push_back("other letter case: it must be " + std::string(exact));
  }
  return guess;
}

ValueGuess guessValue(Key key, std::string_view text) {
  ValueGuess guess;
  std::string_view rest = trim(text);
  if (rest.empty()) return guess;
  if (rest.front() == '"' || rest.front() == '\'') {
    guess.causes.push_back("quotes around the value");
    const char quote = rest.front();
    rest.remove_prefix(1);
    if (const std::size_t end = rest.find(quote); end != std::string_view::npos) {
      rest = rest.substr(0, end);
    }
    rest = trim(rest);
  }
  bool negative = false, dollars = false;
  for (int step = 0; step < 2 && !rest.empty(); ++step) {
    if (rest.front() == '-' || rest.front() == '+') {
      negative = rest.front() == '-';
      if (rest.size() > 1 && rent_config::isWhiteSpace(static_cast<unsigned char>(rest[1]))) {
        guess.causes.push_back("a blank after the sign");
      }
      rest = trimLeft(rest.substr(1));
    } else if (rest.front() == '$') {
      dollars = true;
      guess.causes.push_back("a \"$\" sign");
      rest = trimLeft(rest.substr(1));
    }
  }
  const auto signedValue = [&](std::int64_t value) { return negative ? -value : value; };

  // "0x1F4": the plug-in reads the 0 and stops at the x.
  if (const std::optional<std::int64_t> hex = hexNumber(rest)) {
    guess.causes.push_back("a hexadecimal number: the plug-in reads decimal digits only");
    guess.meant = signedValue(*hex);
    return guess;
  }

  std::size_t at = 0;
  Number number = takeDigits(rest, at);
  if (number.digits == 0) {
    std::size_t end = 0;
    while (end < rest.size() && (rest[end] | 0x20) >= 'a' && (rest[end] | 0x20) <= 'z') ++end;
    const std::optional<std::int64_t> word = numberWord(rest.substr(0, end));
    if (!word) return guess;
    guess.causes.push_back("the number in words");
    guess.meant = signedValue(*word);
    return guess;
  }
  std::int64_t whole = number.whole;
  // Thousands grouped by commas ("3,000") or by blanks ("5 000", also no-break spaces).
  if (number.digits <= 3) {
    bool commas = false, blanks = false;
    for (;;) {
      const std::size_t blank = groupingBlank(rest, at);
      const bool comma = at < rest.size() && rest[at] == ',';
      const std::size_t width = comma ? 1 : blank;
      if (width == 0 || !groupOfThreeAt(rest, at + width)) break;
      (comma ? commas : blanks) = true;
      at += width;
      whole = std::min(whole * 1000 + takeDigits(rest, at).whole, kNumberCap);
    }
    if (commas) guess.causes.push_back("a comma grouping the digits");
    if (blanks) guess.causes.push_back("a blank grouping the digits");
  }
  // A fraction, in hundredths.
  std::int64_t hundredths = 0;
  std::size_t fractionDigits = 0;
  // The fraction's first twelve digits as a whole number.
  std::int64_t fraction = 0;
  if (at + 1 < rest.size() && (rest[at] == '.' || rest[at] == ',') && digitAt(rest, at + 1)) {
    ++at;
    for (; digitAt(rest, at); ++at, ++fractionDigits) {
      if (fractionDigits < 2) hundredths = hundredths * 10 + (rest[at] - '0');
      if (fractionDigits < 12) fraction = fraction * 10 + (rest[at] - '0');
    }
    if (fractionDigits == 1) hundredths *= 10;
  }
  // An exponent: "1e3", "2.5E+3".
  if (const std::optional<std::int64_t> exponent = exponentAt(rest, at)) {
    guess.causes.push_back("an exponent: the plug-in reads plain digits only");
    const std::optional<std::int64_t> value =
        scaled(whole, fraction, std::min<std::size_t>(fractionDigits, 12), *exponent);
    if (value) guess.meant = signedValue(*value);
    return guess;
  }
  const std::string_view after = rest.substr(at);
  const std::string afterWords = lowerAscii(trimLeft(after));
  if (startsWith(afterWords, "dollar") || startsWith(afterWords, "$")) {
    dollars = true;
    guess.causes.push_back("a sum in dollars");
  }
  const bool cents = namesCents(after);
  const bool unitIsCents = countsCents(key);
  if (fractionDigits > 0 && !unitIsCents) {
    guess.causes.push_back("a fraction: days are whole numbers");
  } else if (fractionDigits > 0 && !cents) {
    dollars = true;
    guess.causes.push_back("a decimal point: " + std::string(keyName(key)) + " counts cents");
  }
  std::int64_t value = whole;
  if (unitIsCents && dollars && !cents) value = capped(whole * 100 + hundredths);
  guess.meant = signedValue(value);
  return guess;
}

bool isNote(std::string_view text) {
  text = trim(text);
  return text.empty() || text.front() == ';' || text.front() == '#' || startsWith(text, "//") ||
         text.front() == '[';
}

LineGuess guessLine(std::string_view text) {
  LineGuess result;
  if (isNote(text)) return result;
  const std::size_t equals = text.find('=');
  const std::size_t colon = text.find(':');
  std::size_t separator = std::min(equals, colon);
  std::size_t valueStart = separator + 1;
  if (separator == std::string_view::npos) {
    // "DailyRent 3000": a name and a value without any separator.
    const std::string_view body = trimLeft(text);
    const std::size_t blank = body.find_first_of(" \t");
    if (blank == std::string_view::npos) return result;
    separator = static_cast<std::size_t>(body.data() - text.data()) + blank;
    valueStart = separator;
  }
  const std::string_view name = text.substr(0, separator);
  const std::string_view value = text.substr(std::min(valueStart, text.size()));
  const NameGuess guess = guessName(name);
  if (guess.key == Key::None) {
    if (equals != std::string_view::npos && !trim(name).empty()) {
      result.unknownName = std::string(trim(name));
    }
    return result;
  }
  result.meant = guess.key;
  result.causes = guess.causes;
  if (separator == colon) {
    result.causes.push_back("\":\" instead of \"=\"");
  } else if (separator != equals) {
    result.causes.push_back("no \"=\" between the name and the value");
  } else if (!name.empty() && rent_config::isWhiteSpace(static_cast<unsigned char>(name.back()))) {
    result.causes.push_back(name.back() == '\t' ? "a tab before \"=\"" : "blanks before \"=\"");
  }
  const ValueGuess valueGuess = guessValue(guess.key, value);
  result.causes.insert(result.causes.end(), valueGuess.causes.begin(), valueGuess.causes.end());
  result.value = valueGuess.meant;
  return result;
}

std::string fixLine(Key key, std::int64_t value) {
  const bool cents = countsCents(key);
  if (cents && value < 0) value = -value;
  value = std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
  const std::string line = std::string(keyName(key)) + "=" + std::to_string(value);
  if (!cents || value <= 0 || value >= 100) return line;
  return line + (value == 1 ? " cent" : " cents");
}

}  // namespace config_check
