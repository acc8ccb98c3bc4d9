/*
 * Turns what the plug-in's reader recorded for one line of the settings file into one paragraph of
 * advice for the player. adviseLine cuts the text to the bytes the reader took, strips UTF-16 NULs
 * and a leading byte-order mark, and splits the line at lone carriage returns. It then picks one
 * helper by outcome: adviseSet for a set value, adviseUnchanged for an empty or bare name, and
 * guessLine with adviseSkipped for anything else. guessName and guessValue read the text loosely,
 * as a person would, and the advice compares that reading with the value the reader actually
 * stored. The helpers share no state.
 */
#include "line_advice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rent/dollars.h"

namespace config_check {
namespace {

using rent_config::Key;

// Stripped only from the first line, where a file's leading bytes appear.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Times 100, this caps the digits read by guessValue, so a long run of digits cannot overflow
// int64 even after dollars are turned into cents.
constexpr std::int64_t kInt32Max = INT32_MAX;

// Counts space and the bytes tab through carriage return (0x09 to 0x0D) as blanks.
bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
// A byte a name can hold: printable ASCII.
bool isNameByte(char c) {
  // Rejects space, control bytes, DEL and every byte from 0x80 up, whether char is signed or not,
  // so any non-ASCII byte counts as odd.
  return c > ' ' && c < 0x7F;
}

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  return text;
}
std::string_view trim(std::string_view text) {
  text = trimLeft(text);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  // substr clamps its length, so a text shorter than `prefix` simply compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string result;
  // {"a", "b"} gives "a; b", with no separator before the first part.
  for (const std::string& part : parts) result += (result.empty() ? "" : "; ") + part;
  return result;
}

// Levenshtein distance kept in a single row: `diagonal` holds the previous row's value at j-1
// before it is overwritten. "dailyrnt" against "dailyrent" gives 1.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The three terms are a deletion (the cell above), an insertion (the cell to the left) and a
      // substitution or match (the diagonal).
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A value as the player reads it: DailyRent with its dollars, BountyAfterDays in days.
std::string shown(Key key, std::int64_t value) {
  // 250 gives "250 cents (" + sumInDollars(250) + ")". Day counts take the singular only for 1 and
  // -1, so 8 gives "8 days".
  if (key == Key::DailyRent) return std::to_string(value) + " cents (" + sumInDollars(value) + ")";
  return std::to_string(value) + (value == 1 || value == -1 ? " day" : " days");
}

// --- Names ---------------------------------------------------------------------------------

struct NameGuess {
  Key key = Key::None;
  std::vector<std::string> causes;
};

// The setting `written` (everything before the separator) looks meant for, and how it
// differs from the exact name.
NameGuess guessName(std::string_view written) {
  // Blanks, underscores and hyphens are dropped and case is folded before comparing. A near match
  // needs at least 6 kept characters and an edit distance of 2 or less, so "DailyRnt" gives
  // DailyRent with a misspelling cause, while "Rent" matches nothing.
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
  // An exact match assigns the key even when an earlier key matched only loosely. A loose match
  // never replaces a key that is already set.
  for (const Key key : {Key::DailyRent, Key::BountyAfterDays}) {
    const std::string_view name = keyName(key);
    if (folded == lowerAscii(name)) {
      guess.key = key;
    } else if (guess.key == Key::None && compact.size() >= 6 &&
               editDistance(folded, lowerAscii(name)) <= 2) {
      guess.key = key;
      guess.causes.push_back("the name is misspelt (" + compact + ")");
    }
  }
  if (guess.key == Key::None) return guess;
  // `written` is not empty here, because `core` was not empty. The cause is inserted first so that
  // it leads the list.
  if (isSpace(written.front())) guess.causes.insert(guess.causes.begin(), "blanks before the name");
  if (blankInside) guess.causes.push_back("blanks or other characters inside the name");
  if (oddByte) guess.causes.push_back("invisible or non-ASCII characters in the name");
  // The letter-case cause applies only to names that match exactly once case is folded:
  // "dailyrent" gets it, but a misspelt name does not.
  if (folded == lowerAscii(keyName(guess.key)) && compact != keyName(guess.key)) {
    guess.causes.push_back("other letter case: it must be " + std::string(keyName(guess.key)));
  }
  return guess;
}

// --- Values --------------------------------------------------------------------------------

struct ValueGuess {
  // The number the player meant, in the setting's unit; none when the text does not say.
  std::optional<std::int64_t> meant;
  std::vector<std::string> causes;
};

// The array index is the value, so this covers only single words from zero to twenty.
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

// What `text` (everything after the separator) looks meant to say for `key`.
ValueGuess guessValue(Key key, std::string_view text) {
  // Reads loosely: optional quotes, then up to two sign or "$" marks, digits with optional comma
  // grouping, an optional fraction, and a trailing dollar word or sign. Each departure from a
  // plain number adds a cause.
  ValueGuess guess;
  std::string_view rest = trim(text);
  if (rest.empty()) return guess;
  // Only straight quotes are recognised. Without a closing quote, the whole rest of the text is
  // kept.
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
  // Two passes accept both "-$5" and "$-5". If two signs appear, the later one decides.
  for (int step = 0; step < 2 && !rest.empty(); ++step) {
    if (rest.front() == '-' || rest.front() == '+') {
      negative = rest.front() == '-';
      rest = trimLeft(rest.substr(1));
    } else if (rest.front() == '$') {
      dollars = true;
      guess.causes.push_back("a \"$\" sign");
      rest = trimLeft(rest.substr(1));
    }
  }
  std::int64_t whole = 0;
  std::size_t at = 0;
  bool grouped = false;
  auto takeDigits = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++at) {
      whole = std::min<std::int64_t>(whole * 10 + (rest[at] - '0'), kInt32Max * 100);
    }
  };
  while (at < rest.size() && isDigit(rest[at])) takeDigits(1);
  // Without leading digits, only the first run of letters is tried as a number word. "ten" gives
  // 10 in the setting's unit, and any text after the word is not examined.
  if (at == 0) {
    std::size_t end = 0;
    while (end < rest.size() && ((rest[end] | 0x20) >= 'a' && (rest[end] | 0x20) <= 'z')) ++end;
    const std::optional<std::int64_t> word = numberWord(rest.substr(0, end));
    if (!word) return guess;
    guess.causes.push_back("the number in words");
    guess.meant = negative ? -*word : *word;
    return guess;
  }
  // Thousands grouped by commas: "3,000".
  while (at + 3 < rest.size() + 0 && rest[at] == ',' && isDigit(rest[at + 1]) &&
         isDigit(rest[at + 2]) && isDigit(rest[at + 3]) &&
         (at + 4 == rest.size() || !isDigit(rest[at + 4]))) {
    // A comma counts as a thousands separator only when exactly three digits follow it.
    // "1,000,000" gives 1000000, while "3,50" is left for the fraction step.
    grouped = true;
    ++at;
    takeDigits(3);
  }
  if (grouped) guess.causes.push_back("a comma grouping the digits");
  std::int64_t hundredths = 0;
  bool fraction = false;
  // Either "." or "," may start a fraction. Only the first two digits count, and a single digit is
  // scaled: "2.5" gives 50 hundredths, and "2.505" also gives 50.
  if (at + 1 < rest.size() && (rest[at] == '.' || rest[at] == ',') && isDigit(rest[at + 1])) {
    fraction = true;
    ++at;
    int digits = 0;
    for (; at < rest.size() && isDigit(rest[at]); ++at, ++digits) {
      if (digits < 2) hundredths = hundredths * 10 + (rest[at] - '0');
    }
    if (digits == 1) hundredths *= 10;
  }
  const std::string after = lowerAscii(trimLeft(rest.substr(at)));
  // `after` is already lower-cased, so "Dollars" and "DOLLAR" match as well.
  if (startsWith(after, "dollar") || startsWith(after, "$")) {
    dollars = true;
    guess.causes.push_back("a sum in dollars");
  }
  // For BountyAfterDays the fraction is dropped, so "2.5" gives 2 days. For DailyRent any fraction
  // implies dollars.
  if (fraction && key == Key::BountyAfterDays) {
    guess.causes.push_back("a fraction: days are whole numbers");
  } else if (fraction) {
    dollars = true;
    guess.causes.push_back("a decimal point: DailyRent counts cents");
  }
  std::int64_t value = whole;
  // "$30", "30 dollars" and "30.00" all give 3000 cents for DailyRent. For BountyAfterDays,
  // dollars do not scale the value.
  if (key == Key::DailyRent && dollars) value = whole * 100 + hundredths;
  guess.meant = negative ? -value : value;
  return guess;
}

// Whether the value text starts, after white space, with an optional sign and a digit: a
// value the plug-in reads as a number rather than as 0.
bool startsWithNumber(std::string_view text) {
  text = trimLeft(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return !text.empty() && isDigit(text.front());
}

// Whether the number the value text starts with lies beyond the 32-bit range.
bool beyondRange(std::string_view text) {
  // Compares digit strings by length and then lexicographically, so any length works without
  // overflow. "2147483648" is beyond the range, "-2147483648" is not.
  text = trimLeft(text);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && isDigit(text[end])) ++end;
  std::string_view digits = text.substr(0, end);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  const std::string_view bound = negative ? "2147483648" : "2147483647";
  return digits.size() > bound.size() || (digits.size() == bound.size() && digits > bound);
}

std::string fixOf(Key key, const std::optional<std::int64_t>& value) {
  // Without a value meant, the fix shows "<number>", for example "DailyRent=<number>".
  return std::string(keyName(key)) + "=" + (value ? std::to_string(*value) : "<number>");
}

// A line that sets `key` to the plug-in's default: the example a fix offers when the player's
// own value says nothing.
std::string defaultFix(Key key) {
  return fixOf(key, key == Key::DailyRent ? kDefaultDailyRent : kDefaultBountyAfterDays);
}

// --- Lines ---------------------------------------------------------------------------------

std::string adviseSet(Key key, std::int32_t value, std::string_view valueText) {
  // The checks run in order, and only the first that applies speaks. A guessed value that differs
  // from the stored one comes first. Then come causes on an agreeing value, a value that is not a
  // number, a number beyond the range, and finally the cents hint.
  const std::string name(keyName(key));
  const ValueGuess guess = guessValue(key, valueText);
  if (guess.meant && *guess.meant != value) {
    return name + " is read as " + shown(key, value) + ", but the value looks meant as " +
           shown(key, *guess.meant) + " (" + joined(guess.causes) + "). Write it as " +
           fixOf(key, guess.meant) + ".";
  }
  if (guess.meant && !guess.causes.empty()) {
    return name + " is read as " + shown(key, value) + " (" + joined(guess.causes) +
           "). Write it as " + fixOf(key, guess.meant) + ".";
  }
  if (!startsWithNumber(valueText)) {
    return "The value does not start with a number, so " + name + " becomes 0" +
           (key == Key::DailyRent ? " (free rent)" : " (a bounty on every unpaid day)") +
           ". Write the number in digits alone, for example " + defaultFix(key) + ".";
  }
  if (beyondRange(valueText)) {
    return "The number is beyond what a setting holds, so " + name + " is read as " +
           shown(key, value) + ".";
  }
  // Given only when nothing else was flagged: for a stored 30 it says $0.30 a day and offers
  // DailyRent=3000.
  if (key == Key::DailyRent && value > 0 && value < 100 && guess.causes.empty()) {
    return "DailyRent counts cents: " + std::to_string(value) + " is " + sumInDollars(value) +
           " a day. For $" + std::to_string(value) +
           ".00 a day write DailyRent=" + std::to_string(std::int64_t{value} * 100) + ".";
  }
  // An empty string means no advice, and adviseLine drops empty parts.
  return "";
}

std::string adviseUnchanged(Key key, bool equalsSign) {
  const std::string name(keyName(key));
  const std::string example = defaultFix(key);
  // `equalsSign` tells "DailyRent=" with nothing after it apart from a bare "DailyRent".
  if (equalsSign) {
    return "The value after \"=\" is empty, so " + name +
           " keeps its value. Write a number "
           "after it, for example " +
           example + ".";
  }
  return name +
         " stands alone without \"=\" and a value, so it changes nothing. Write it as "
         "for example " +
         example + ".";
}

// Whether a line is a note the plug-in is meant to skip: blank, a comment or a section header.
bool isNote(std::string_view text) {
  text = trim(text);
  return text.empty() || text.front() == ';' || text.front() == '#' || startsWith(text, "//") ||
         text.front() == '[';
}

// What an ignored or unread part of a line looks meant for.
struct LineGuess {
  Key meant = Key::None;
  // How the part differs from a line the plug-in reads.
  std::vector<std::string> causes;
  // The line as it should be written.
  std::string fix;
  // A name before "=" that is no setting at all.
  std::string unknownName;
};

// The separator is whichever of "=" or ":" comes first. With neither, the first blank after
// leading blanks splits the name from the value, so "DailyRent 3000" gives the name "DailyRent".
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
    // A single word without any blank or separator is taken as plain text.
    if (blank == std::string_view::npos) return result;
    // The offset of `body` inside `text` is the count of leading blanks, so `separator` indexes
    // `text`.
    separator = static_cast<std::size_t>(body.data() - text.data()) + blank;
    valueStart = separator;
  }
  const std::string_view name = text.substr(0, separator);
  const std::string_view value = text.substr(std::min(valueStart, text.size()));
  const NameGuess guess = guessName(name);
  if (guess.key == Key::None) {
    // An unknown name is reported only when the line has an "=" and the name is not blank:
    // "Rent=5" gives "Rent", but "Rent: 5" gives nothing.
    if (equals != std::string_view::npos && !trim(name).empty()) {
      result.unknownName = std::string(trim(name));
    }
    return result;
  }
  result.meant = guess.key;
  result.causes = guess.causes;
  // `colon` equals the separator only when the colon came before any "=". After the blank split,
  // the separator matches neither `colon` nor `equals`.
  if (separator == colon) {
    result.causes.push_back("\":\" instead of \"=\"");
  } else if (separator != equals) {
    result.causes.push_back("no \"=\" between the name and the value");
  } else if (!name.empty() && isSpace(name.back())) {
    result.causes.push_back("blanks before \"=\"");
  }
  const ValueGuess valueGuess = guessValue(guess.key, value);
  result.causes.insert(result.causes.end(), valueGuess.causes.begin(), valueGuess.causes.end());
  result.fix = fixOf(guess.key, valueGuess.meant);
  return result;
}

// A line saved as UTF-16 has a NUL byte beside every ASCII character.
bool looksUtf16(std::string_view text) {
  // A line counts as UTF-16 when at least a third of its bytes are NUL. ASCII text in UTF-16 is
  // about half NUL, so "A\0B\0" (2 of 4) passes.
  const auto nuls = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
  return nuls > 0 && nuls * 3 >= text.size();
}

std::string withoutUtf16(std::string_view text) {
  std::string result;
  for (const char c : text) {
    if (c != '\0') result += c;
  }
  // Once the NULs are gone, a UTF-16 byte-order mark, in either byte order, is left as two bytes
  // at the start.
  if (startsWith(result, "\xFF\xFE") || startsWith(result, "\xFE\xFF")) result.erase(0, 2);
  return result;
}

// The parts of a line between carriage returns that stand alone; more than one with text in it
// means the file's lines end in a carriage return only.
std::vector<std::string_view> partsBetweenCarriageReturns(std::string_view text) {
  // A CR LF line ends in a CR, which leaves a blank last part. Blank parts are removed, so such a
  // line yields one part, while "A=1\rB=2" yields two.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
       start = cr + 1, cr = text.find('\r', start)) {
    parts.push_back(text.substr(start, cr - start));
  }
  parts.push_back(text.substr(start));
  parts.erase(std::remove_if(parts.begin(), parts.end(),
                             [](std::string_view part) { return trim(part).empty(); }),
              parts.end());
  return parts;
}

constexpr std::string_view kCtrlZText = "\x1A";

std::string notReadWhy(NotReadReason reason) {
  // Any reason other than CtrlZ gets the 1 MiB message.
  return reason == NotReadReason::CtrlZ
             ? "Not read: the plug-in stops at the Ctrl+Z character (shown as \\x1A) before "
               "this line; delete that character."
             : "Not read: the plug-in reads only the first 1 MiB (1,048,576 bytes) of the "
               "file; move the settings to its start.";
}

// The advice for an ignored or unread part of a line; `causes` holds what is already known to
// be wrong with the whole file.
std::string adviseSkipped(const LineGuess& guess, const std::vector<std::string>& causes,
                          bool notRead, NotReadReason reason) {
  // Causes that apply to the whole file come first, then the line's own.
  std::vector<std::string> all = causes;
  all.insert(all.end(), guess.causes.begin(), guess.causes.end());
  if (guess.meant == Key::None) {
    // Notes, blank lines and plain text: the plug-in is meant to skip them.
    if (guess.unknownName.empty()) return "";
    const std::string unknown = "\"" + guess.unknownName +
                                "\" is not a setting of the plug-in, which knows only DailyRent "
                                "and BountyAfterDays: this line sets nothing.";
    // For an unread line, the reason it was not read replaces the unknown-name message.
    return notRead ? notReadWhy(reason) : unknown;
  }
  const std::string fix = " Write it as " + guess.fix + ".";
  if (notRead) {
    return notReadWhy(reason) +
           (all.empty() ? "" : " It would be ignored all the same: " + joined(all) + "." + fix);
  }
  return "Looks meant to set " + std::string(keyName(guess.meant)) +
         ", but the plug-in ignores this line: " +
         (all.empty() ? "it does not recognise the name" : joined(all)) + "." + fix;
}

}  // namespace

// The exact spelling that guessName compares against. Key::None gives "".
std::string_view keyName(Key key) {
  switch (key) {
    case Key::DailyRent:
      return "DailyRent";
    case Key::BountyAfterDays:
      return "BountyAfterDays";
    case Key::None:
      break;
  }
  return "";
}

Advice adviseLine(const ReadLine& line, bool firstLine, NotReadReason notRead) {
  Advice advice;
  std::string_view text = line.text;
  const bool notReadLine = line.outcome == Outcome::NotRead;
  // The Ctrl+Z that cut this line, and whether anything but blanks follows it.
  const bool cutByCtrlZ =
      !notReadLine && line.readBytes < text.size() && text.substr(line.readBytes, 1) == kCtrlZText;
  // A Ctrl+Z followed only by blanks loses nothing, so it raises no message.
  const bool cutMatters = cutByCtrlZ && !trim(text.substr(line.readBytes + 1)).empty();
  // Only read lines are cut, so the advice judges just the bytes the plug-in saw. A line that was
  // not read keeps its whole text.
  if (!notReadLine) text = text.substr(0, line.readBytes);

  std::vector<std::string> causes;
  std::string cleaned;
  if (looksUtf16(text)) {
    // `cleaned` owns the bytes that `text` now views, so it must live until the end of the
    // function.
    cleaned = withoutUtf16(text);
    text = cleaned;
    causes.push_back(
        "the file is saved as UTF-16 (\"Unicode\"), which the plug-in cannot read: save it as "
        "\"ANSI\" or \"UTF-8\"");
  }
  // Drops the Ctrl+Z that stopped the reading, if it is the first byte of this unread line.
  if (notReadLine && startsWith(text, kCtrlZText)) text.remove_prefix(1);
  if (firstLine && startsWith(text, kUtf8ByteOrderMark)) {
    text.remove_prefix(kUtf8ByteOrderMark.size());
    causes.push_back(
        "the file starts with a byte-order mark (saved as \"UTF-8 with BOM\"), which the "
        "plug-in reads as part of the first name: save it as \"UTF-8\" or \"ANSI\", or keep a "
        "comment as the first line");
  }
  const std::vector<std::string_view> parts = partsBetweenCarriageReturns(text);
  const bool loneCarriageReturns = parts.size() > 1;
  // With lone carriage returns, only the first part is judged as this line's own setting.
  const std::string_view first = loneCarriageReturns ? parts.front() : text;

  std::vector<std::string> texts;
  const Key key = line.result.key;
  if (line.outcome == Outcome::Set) {
    const std::size_t equals = first.find('=');
    texts.push_back(adviseSet(key, line.result.value,
                              equals == std::string_view::npos ? "" : first.substr(equals + 1)));
  } else if (line.outcome == Outcome::Unchanged) {
    texts.push_back(adviseUnchanged(key, line.result.equalsSign));
  } else {
    const LineGuess guess = guessLine(first);
    advice.meant = guess.meant;
    texts.push_back(adviseSkipped(guess, causes, notReadLine, notRead));
  }
  if (loneCarriageReturns) {
    std::string lost;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const Key meant = guessLine(parts[i]).meant;
      if (meant == Key::None) continue;
      // A later part supplies the meant key only for an ignored line that had none. For
      // "DailyRent=5\rBountyAfterDays=3", `lost` becomes "BountyAfterDays".
      if (advice.meant == Key::None && line.outcome == Outcome::Ignored) advice.meant = meant;
      lost += (lost.empty() ? "" : ", ") + std::string(keyName(meant));
    }
    texts.push_back(
        "This line holds " + std::to_string(parts.size()) +
        " lines that end in a carriage return alone, and the plug-in reads them as one: only "
        "a setting at the very start of the file counts" +
        (lost.empty() ? std::string() : ", so " + lost + " after it is not read") +
        ". Save the file with Windows line ends (CR LF).");
  }
  if (cutMatters) {
    texts.push_back(
        "A Ctrl+Z character (shown as \\x1A) ends the file for the plug-in: the rest of this "
        "line and every line after it are not read. Delete that character.");
  }
  for (const std::string& part : texts) {
    // Non-empty pieces are joined with single spaces, in the order they were added.
    if (!part.empty()) advice.text += (advice.text.empty() ? "" : " ") + part;
  }
  return advice;
}

std::string lowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Only the letters A to Z change. Other bytes, including non-ASCII ones, pass through as they
    // are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string sumInDollars(std::int64_t cents) {
  // Clamped to the 32-bit range before the conversion to Cents, so a guessed value far out of
  // range still formats.
  const std::int64_t held = std::clamp<std::int64_t>(cents, INT32_MIN, INT32_MAX);
  const std::string text(formatDollars(static_cast<Cents>(held)).data());
  // The sign goes before the currency's, as people write it.
  return text.front() == '-' ? "-$" + text.substr(1) : "$" + text;
}

}  // namespace config_check
