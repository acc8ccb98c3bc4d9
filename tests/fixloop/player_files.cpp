/*
 * Builds, from a seed, a settings file as players of many languages write one, and saves it as
 * bytes. playerFile draws every choice from one Dice in a fixed order: a body of DailyRent and
 * BountyAfterDays lines in many habits, lines turned off and notes, all shuffled. It then adds an
 * optional leading note, a saving and line breaks, and sometimes a long note first. Each
 * PlayerLine keeps its text, its habit and the keys and values the player meant, with an empty
 * value where none is certain. savedBytes turns the lines into bytes, while asSaved and resaved
 * give text as the file's encoding stores it and as it would be written back.
 */
#include "player_files.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace fix_loop {
namespace {

using rent_config::Key;

// splitmix64: small, and the same numbers on every compiler, which the standard's distributions
// do not promise.
struct Dice {
  // This is the whole generator state. The seed sets it, so one seed yields the same file as long
  // as the draws keep their order.
  std::uint64_t state;

  // Each call advances the state by a fixed step and mixes the result, so the sequence depends
  // only on the starting state.
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Returns 0 to count - 1; count must not be 0.
  std::uint32_t below(std::uint32_t count) { return static_cast<std::uint32_t>(next() % count); }
  // Percent is out of 100: chance(70) holds when the draw is 0 to 69, and chance(0) never holds.
  bool chance(std::uint32_t percent) { return below(100) < percent; }
  template <class Items>
  const auto& pick(const Items& items) {
    return items[below(static_cast<std::uint32_t>(std::size(items)))];
  }
};

// Markers a line may start with to become a note; notes and lines turned off as notes draw from
// these.
const std::string_view kNoteMarkers[] = {"; ", ";", "# ", "#", "// ", "-- ", "' ", "REM "};
// Marks of a note after a value, as INI files have them (the others would start a note only at
// the start of a line), and the full-width semicolon of a CJK input method.
const std::string_view kTrailingNoteMarkers[] = {"; ", ";", "# ", "\xEF\xBC\x9B"};
// Marks that some other language uses for a note, and a player may use to turn a line off.
const std::string_view kOtherMarkers[] = {"/* ", "/*", "% ", "!", "*", "> "};
// Separators that bothSettings puts between the two settings on one line.
const std::string_view kBetweenTwoSettings[] = {", ", ",",  "\xE3\x80\x81", "\xEF\xBC\x8C",
                                                " ",  "\t", " & ",          " | "};

// A line meaning a single key; value is nullopt where the player's number is not certain.
PlayerLine setting(const char* habit, Key key, std::string text,
                   std::optional<std::int32_t> value) {
  PlayerLine line;
  line.text = std::move(text);
  line.habit = habit;
  line.meant.push_back({key, value});
  return line;
}

// Sets mayGoUnfixed on the habits the generators below choose to mark with it.
PlayerLine unfixedAllowed(PlayerLine line) {
  line.mayGoUnfixed = true;
  return line;
}

// A language naming no known system gets a random one, which costs a draw and so shifts every
// later choice for that seed.
const NumberingSystem& systemNamed(std::string_view name, Dice& dice) {
  for (const NumberingSystem& system : numberingSystems()) {
    if (name == system.name) return system;
  }
  return dice.pick(numberingSystems());
}

// A note as the player writes one: a number of days and the dollar's name in their language.
std::string noteWords(Dice& dice, const Language& language) {
  // Days run from 1 to 30; filled puts the number into the language's day pattern.
  return filled(language.dayPattern, std::to_string(1 + dice.below(30))) + " " +
         language.dollarName;
}

std::string note(Dice& dice, const Language& language) {
  // One note in ten is an HTML comment; the rest start with a line-start marker.
  if (dice.chance(10)) return "<!-- " + noteWords(dice, language) + " -->";
  return std::string(dice.pick(kNoteMarkers)) + noteWords(dice, language);
}

std::string trailingNote(Dice& dice, const Language& language) {
  return " " + std::string(dice.pick(kTrailingNoteMarkers)) + noteWords(dice, language);
}

PlayerLine noteLine(Dice& dice, const Language& language) {
  PlayerLine line;
  line.text = note(dice, language);
  line.habit = "a note";
  return line;
}

// A currency other than the dollar: the language's own, or where that is the dollar another's.
const Language& currencyOwner(Dice& dice, const Language& language) {
  // A language with an empty currency is redrawn until one has a currency, so languages() must
  // hold at least one with a currency for the loop to end.
  const Language* owner = &language;
  while (owner->currency[0] == '\0') {
    owner = &dice.pick(languages());
  }
  return *owner;
}

PlayerLine rentLine(Dice& dice, const Language& language) {
  // Dollars run from 1 to 200, and the meant value is in cents: 30 dollars becomes 3000, which the
  // habits that write dollars still mean.
  const std::int32_t dollars = 1 + static_cast<std::int32_t>(dice.below(200));
  const std::int32_t cents = dollars * 100;
  const std::string d = std::to_string(dollars), c = std::to_string(cents);
  const std::string name = "DailyRent=";
  // Cases 0 to 16 and the default (17) are each drawn one time in 18.
  switch (dice.below(18)) {
    case 0:
      return setting("as written", Key::DailyRent, name + c, cents);
    case 1:
      return setting("a note after the value", Key::DailyRent,
                     name + c + trailingNote(dice, language), cents);
    case 2:
      return setting("the dollar's sign before", Key::DailyRent, name + language.dollarSign + d,
                     cents);
    case 3:
      return setting("the dollar's sign after", Key::DailyRent,
                     name + d + (dice.chance(50) ? " " : "") + language.dollarSign, cents);
    case 4:
      return setting("the dollar's name", Key::DailyRent, name + d + " " + language.dollarName,
                     cents);
    case 5:
      return setting("USD", Key::DailyRent, name + (dice.chance(50) ? "USD " + d : d + " USD"),
                     cents);
    case 6: {
      const std::int32_t more = 1 + static_cast<std::int32_t>(dice.below(99));
      const std::string two = (more < 10 ? "0" : "") + std::to_string(more);
      const std::string sign = dice.chance(50) ? "$" : "";
      // The extra cents are zero-padded to two digits after the language's decimal mark: 30
      // dollars and 5 cents is written 30, the mark and 05, and means 3005.
      return setting("dollars and cents", Key::DailyRent, name + sign + d + language.decimal + two,
                     cents + more);
    }
    case 7: {
      const std::int32_t more = 1 + static_cast<std::int32_t>(dice.below(99));
      return unfixedAllowed(setting("dollars and cents in words", Key::DailyRent,
                                    name + d + " dollars " + std::to_string(more) + " cents",
                                    cents + more));
    }
    case 8: {
      // An amount in another currency has no certain value in cents, whichever number is written.
      const Language& owner = currencyOwner(dice, language);
      const std::string number = std::to_string(dice.chance(50) ? dollars : cents);
      switch (dice.below(3)) {
        case 0:
          return setting("another currency's sign before", Key::DailyRent,
                         name + owner.currencySign + number, std::nullopt);
        case 1:
          return setting("another currency's sign after", Key::DailyRent,
                         name + number + " " + owner.currencySign, std::nullopt);
        default:
          return setting("another currency's name", Key::DailyRent,
                         name + number + " " + owner.currencyName, std::nullopt);
      }
    }
    case 9: {
      // A value from 1000 to 999999, grouped; Indian grouping is used in 70% of files whose
      // language uses it.
      const std::int32_t large = static_cast<std::int32_t>(1000 + dice.below(999000));
      const bool indian = language.indianGrouping && dice.chance(70);
      return setting(indian ? "Indian grouping" : "grouped digits", Key::DailyRent,
                     name + grouped(large, language.group, indian), large);
    }
    case 10: {
      const NumberingSystem& system = systemNamed(language.nativeDigits, dice);
      // Four times in ten, the cents are grouped with the language's native separator before the
      // digits are converted; inDigits leaves separators as they are.
      const std::string written =
          dice.chance(40) ? grouped(cents, language.nativeGroup, language.indianGrouping) : c;
      return setting("native digits", Key::DailyRent, name + inDigits(written, system), cents);
    }
    case 11: {
      const std::string_view forms[] = {
          "DailyRent = ",          "dailyrent=",  "DailyRent: ", "DailyRent\xEF\xBC\x9A",
          "DailyRent\xEF\xBC\x9D", "Daily Rent=", "DailyRent ="};
      return setting("the name written otherwise", Key::DailyRent,
                     std::string(dice.pick(forms)) + c, cents);
    }
    case 12:
      return unfixedAllowed(
          setting("the name glued to its value", Key::DailyRent, "DailyRent" + c, cents));
    case 13:
      return unfixedAllowed(
          setting("a section header before", Key::DailyRent, "[Rent] " + name + c, cents));
    case 14: {
      // Takes index 1 to 9 of superscriptDigits. None of the forms below is a number the plug-in
      // reads, so no value is certain.
      const std::string_view super = superscriptDigits()[1 + dice.below(9)];
      const std::string forms[] = {d + "e2", "$" + d.substr(0, 1) + "e1",
                                   "0x" + d, d + std::string(super),
                                   "-" + c,  "10" + std::string(superscriptDigits()[3]),
                                   "one two"};
      return setting("a number the plug-in cannot read", Key::DailyRent, name + dice.pick(forms),
                     std::nullopt);
    }
    case 15: {
      // A rent for a week or another span gives no daily value, so the value is nullopt.
      const std::string forms[] = {c + " a week", c + " cents a week", "$" + d + " a week",
                                   c + " " + filled(language.weekPattern, "1")};
      return setting("a rent for another span", Key::DailyRent, name + dice.pick(forms),
                     std::nullopt);
    }
    case 16: {
      // A bare count of cents from 1 to 99, meant as that many cents rather than dollars.
      const std::int32_t few = 1 + static_cast<std::int32_t>(dice.below(99));
      const std::string_view units[] = {" cents", "\xC2\xA2", " ct", " cent"};
      return setting("cents", Key::DailyRent,
                     name + std::to_string(few) + std::string(dice.pick(units)), few);
    }
    default: {
      // A Ctrl+Z before the value, inside the name or after the value; the meant value stays the
      // cents.
      const std::string forms[] = {name + "\x1A" + c, "Daily\x1ARent=" + c, name + c + "\x1A"};
      return setting("a Ctrl+Z in the line", Key::DailyRent, dice.pick(forms), cents);
    }
  }
}

// English, whose abbreviations players of every language use ("24hr", "5 min").
const Language& english(const Language& otherwise) {
  for (const Language& language : languages()) {
    if (std::string_view(language.code) == "en") return language;
  }
  return otherwise;
}

// BountyAfterDays in hours, minutes, months or years, as the language (or, one time in three,
// English) writes them whole, abbreviated or narrow, with or without the blank: no number of
// days is certain. Hours come as whole days ("24hr", "192 hr") as often as not.
PlayerLine otherSpanLine(Dice& dice, const Language& player) {
  // English is used one time in three, whatever the player's language.
  const Language& language = dice.chance(33) ? english(player) : player;
  constexpr const char* kHabits[] = {"hours for the days", "minutes for the days",
                                     "months for the days", "years for the days"};
  // Upper bounds per span, in the order of kHabits; the static_assert keeps both arrays
  // kOtherSpanCount long.
  constexpr std::uint32_t kMost[] = {200, 3000, 24, 5};
  static_assert(std::size(kHabits) == kOtherSpanCount && std::size(kMost) == kOtherSpanCount);
  const std::uint32_t span = dice.below(kOtherSpanCount);
  const SpanForms& forms = language.otherSpans[span];
  std::vector<std::string> lengths;
  // Empty forms are skipped; pick needs at least one form left.
  for (const char* form : {forms.whole, forms.abbreviated, forms.narrow}) {
    if (*form != '\0') lengths.emplace_back(form);
  }
  std::string pattern = dice.pick(lengths);
  // Half the time, the blank beside the placeholder is dropped.
  if (dice.chance(50)) pattern = withoutBlank(pattern);
  std::uint32_t number = 1 + dice.below(kMost[span]);
  // Half of the hour values are whole days, 24 to 240 in steps of 24.
  if (span == static_cast<std::uint32_t>(OtherSpan::Hours) && dice.chance(50)) {
    number = 24 * (1 + dice.below(10));
  }
  return setting(kHabits[span], Key::BountyAfterDays,
                 "BountyAfterDays=" + filled(pattern, std::to_string(number)), std::nullopt);
}

PlayerLine bountyLine(Dice& dice, const Language& language) {
  // Days run from 1 to 30 and weeks from 1 to 4. Both are drawn before the case, so every case
  // spends these draws.
  const std::int32_t days = 1 + static_cast<std::int32_t>(dice.below(30));
  const std::string n = std::to_string(days), weeks = std::to_string(1 + dice.below(4));
  const std::string name = "BountyAfterDays=";
  // Cases 0 to 9 and the default (10) are each drawn one time in 11.
  switch (dice.below(11)) {
    case 0:
      return setting("as written", Key::BountyAfterDays, name + n, days);
    case 1:
      return setting("blanks before the value", Key::BountyAfterDays,
                     name + std::string(1 + dice.below(6), dice.chance(50) ? ' ' : '\t') + n, days);
    case 2:
      return setting("days in words", Key::BountyAfterDays, name + filled(language.dayPattern, n),
                     days);
    // A count of weeks is not taken as a certain number of days.
    case 3:
      return setting("weeks in words", Key::BountyAfterDays,
                     name + filled(language.weekPattern, weeks), std::nullopt);
    case 4:
      return setting("native digits", Key::BountyAfterDays,
                     name + inDigits(n, systemNamed(language.nativeDigits, dice)), days);
    // Days mixed with hours or weeks, or a quoted count of weeks, leave no certain number of days.
    case 5: {
      const std::string forms[] = {n + " days 12 hours", n + " days or " + weeks + " weeks",
                                   "\"" + weeks + "\" weeks"};
      return setting("days mixed with other spans", Key::BountyAfterDays, name + dice.pick(forms),
                     std::nullopt);
    }
    case 6: {
      const std::string_view forms[] = {
          "BountyAfterDays = ", "bountyafterdays=", "BountyAfterDays: ", "Bounty After Days=",
          "BountyAfterDays\xEF\xBC\x9D"};
      return setting("the name written otherwise", Key::BountyAfterDays,
                     std::string(dice.pick(forms)) + n, days);
    }
    case 7:
      return unfixedAllowed(setting("the name glued to its value", Key::BountyAfterDays,
                                    "BountyAfterDays" + n, days));
    case 8: {
      const std::string forms[] = {"one two", n + std::string(superscriptDigits()[2]), n + "e0"};
      return setting("a number the plug-in cannot read", Key::BountyAfterDays,
                     name + dice.pick(forms), std::nullopt);
    }
    case 9:
      return otherSpanLine(dice, language);
    default:
      return setting("a note after the value", Key::BountyAfterDays,
                     name + n + trailingNote(dice, language), days);
  }
}

// 1 to 99 in English words, as a player glues them to a name: "thirty", "forty-two".
std::string inEnglishWords(std::int32_t number) {
  static constexpr std::string_view kOnes[] = {
      "",         "one",     "two",     "three",     "four",     "five",    "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static constexpr std::string_view kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                               "fifty", "sixty", "seventy", "eighty", "ninety"};
  // Below 20, the word comes straight from kOnes. Above, the tens word gets a hyphen and the ones
  // word unless the ones are zero: 57 gives fifty-seven and 20 gives twenty.
  if (number < 20) return std::string(kOnes[number]);
  return std::string(kTens[number / 10]) +
         (number % 10 == 0 ? "" : "-" + std::string(kOnes[number % 10]));
}

// A line as another kind of file writes it, or with money in the name: JSON's or Python's
// quotes, colon and comma; a word processor's quotes around the name; a number in words glued
// to the name; the money written after the name instead of with the value.
PlayerLine otherFormLine(Dice& dice, const Language& language) {
  // Dollars run from 1 to 99, so inEnglishWords always gets a number in its range.
  const std::int32_t dollars = 1 + static_cast<std::int32_t>(dice.below(99));
  const std::string d = std::to_string(dollars), c = std::to_string(dollars * 100);
  switch (dice.below(4)) {
    case 0: {
      const std::string quote = dice.chance(50) ? "'" : "\"";
      // A JSON or Python line still means its cents; the quotes, colon and trailing comma are the
      // habit.
      return setting("a line from JSON or Python", Key::DailyRent,
                     quote + "DailyRent" + quote + ": " + c + ",", dollars * 100);
    }
    case 1: {
      // Opening and closing quotes as word processors and keyboards of many languages type them.
      const std::string_view quotes[][2] = {
          {"\xE2\x80\x98", "\xE2\x80\x99"}, {"\xE2\x80\x99", "\xE2\x80\x99"},
          {"\xE2\x80\x9C", "\xE2\x80\x9D"}, {"\xE2\x80\x9E", "\xE2\x80\x9C"},
          {"\xC2\xAB", "\xC2\xBB"},         {"\xE3\x80\x8C", "\xE3\x80\x8D"}};
      const auto& pair = dice.pick(quotes);
      return setting("a word processor's quotes around the name", Key::DailyRent,
                     std::string(pair[0]) + "DailyRent" + std::string(pair[1]) + "=" + c,
                     dollars * 100);
    }
    case 2:
      return unfixedAllowed(setting("a number in words glued to the name", Key::DailyRent,
                                    "DailyRent" + inEnglishWords(dollars) + " dollars",
                                    dollars * 100));
    default: {
      // Half the time the dollar's mark goes into the name, keeping a certain value in cents.
      // Otherwise another currency's sign leaves no certain value.
      if (dice.chance(50)) {
        const std::string forms[] = {"$", language.dollarSign, " (USD)", "_USD"};
        return setting("the dollar in the name", Key::DailyRent,
                       "DailyRent" + dice.pick(forms) + "=" + d, dollars * 100);
      }
      const Language& owner = currencyOwner(dice, language);
      return setting(
          "another money in the name", Key::DailyRent,
          "DailyRent" + std::string(owner.currencySign) + "=" + (dice.chance(50) ? d : c),
          std::nullopt);
    }
  }
}

// A line as written, of either setting, that the player then turns off.
PlayerLine turnedOff(Dice& dice) {
  // Rent runs from 100 to 10000 in steps of 100, or days from 1 to 30.
  const std::string line = dice.chance(50)
                               ? "DailyRent=" + std::to_string(100 * (1 + dice.below(100)))
                               : "BountyAfterDays=" + std::to_string(1 + dice.below(30));
  PlayerLine off;
  off.turnedOff = true;
  off.noteMarker = dice.chance(50);
  // noteMarker records whether the line is turned off with a note marker or HTML comment, or with
  // a mark from another language.
  if (off.noteMarker) {
    off.habit = "turned off as a note";
    off.text =
        dice.chance(10) ? "<!-- " + line + " -->" : std::string(dice.pick(kNoteMarkers)) + line;
  } else {
    off.habit = "turned off by another language's mark";
    off.text = std::string(dice.pick(kOtherMarkers)) + line;
  }
  return off;
}

PlayerLine bothSettings(Dice& dice) {
  // Cents in whole dollars run from 100 to 20000 and days from 1 to 30; the line means both.
  const std::int32_t cents = 100 * (1 + static_cast<std::int32_t>(dice.below(200)));
  const std::int32_t days = 1 + static_cast<std::int32_t>(dice.below(30));
  PlayerLine line;
  line.habit = "both settings on one line";
  line.text = "DailyRent=" + std::to_string(cents) + std::string(dice.pick(kBetweenTwoSettings)) +
              "BountyAfterDays=" + std::to_string(days);
  line.meant = {{Key::DailyRent, cents}, {Key::BountyAfterDays, days}};
  return line;
}

// Writes one 16-bit unit in byte order. Unit 0x1234 gives 0x34 then 0x12 little-endian, and 0x12
// then 0x34 big-endian. Only the low 16 bits are kept, so larger code points must be split first.
void appendUtf16(std::string& out, char32_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

// Converts UTF-8 to UTF-16 without a byte-order mark; callers that want one prepend it.
std::string utf16(std::string_view utf8, bool bigEndian) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four. 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for
    // three and 0x07 for four.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // Each continuation byte adds six bits; a sequence cut short by the end of input stops early.
    for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
      code = code << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    }
    // Code points past 0xFFFF become a surrogate pair. For 0x1F600, subtracting 0x10000 gives
    // 0xF600, which yields 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (code >= 0x10000) {
      appendUtf16(out, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
      appendUtf16(out, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
    } else {
      appendUtf16(out, code, bigEndian);
    }
    at += length;
  }
  return out;
}

std::string joined(const PlayerFile& file, std::string_view end) {
  std::string text;
  // Every line, the last included, is followed by end.
  for (const PlayerLine& line : file.lines) text += line.text + std::string(end);
  return text;
}

// UTF-8 text in a Windows code page, through glibc's converters; nullopt where the code page has
// no place for a character.
std::optional<std::string> inCodePage(std::string_view utf8, unsigned codePage) {
  // iconv_open fails for a code page glibc does not know, and the result is then nullopt.
  const iconv_t conversion = iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8");
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // The output buffer is twice the input plus four bytes.
  std::string in(utf8), out(2 * utf8.size() + 4, '\0');
  char* from = in.data();
  char* to = out.data();
  std::size_t fromLeft = in.size(), toLeft = out.size();
  const std::size_t converted = iconv(conversion, &from, &fromLeft, &to, &toLeft);
  iconv_close(conversion);
  // iconv returns -1 on any error, including an unconvertible character or a full output buffer;
  // input left over also counts as failure.
  if (converted == static_cast<std::size_t>(-1) || fromLeft != 0) return std::nullopt;
  // Trims the buffer to the bytes actually written.
  out.resize(out.size() - toLeft);
  return out;
}

Saving savingOf(Dice& dice, const Language& language) {
  // UTF-8 is chosen seven times in ten. ANSI takes a quarter of the rest where the language has a
  // code page (0 meaning none), so 7.5% of such files. Otherwise one of the eight other savings is
  // chosen.
  if (dice.chance(70)) return Saving::Utf8;
  if (language.codePage != 0 && dice.chance(25)) return Saving::Ansi;
  constexpr Saving kOthers[] = {Saving::ByteOrderMark,       Saving::Utf16Le,
                                Saving::Utf16LeNoMark,       Saving::Utf16Be,
                                Saving::LoneCarriageReturns, Saving::Utf16LeLoneCarriageReturns,
                                Saving::CtrlZAtEnd,          Saving::OtherLineBreaks};
  return dice.pick(kOthers);
}

}  // namespace

std::string inDigits(std::string_view digits, const NumberingSystem& system) {
  std::string out;
  for (const char c : digits) {
    if (c >= '0' && c <= '9') {
      // Each ASCII digit is replaced by the system's digit string; every other byte, separators
      // and multi-byte text included, is copied as it is.
      out += system.digits[c - '0'];
    } else {
      out += c;
    }
  }
  return out;
}

// The first group takes three digits and, with indian set, later groups take two. With a comma,
// 1234567 gives 12,34,567 in Indian grouping and 1,234,567 otherwise; 999 gets no separator.
std::string grouped(std::int64_t value, std::string_view group, bool indian) {
  std::string digits = std::to_string(value);
  std::string out;
  std::size_t size = 3;
  while (digits.size() > size) {
    out = std::string(group) + digits.substr(digits.size() - size) + out;
    digits.resize(digits.size() - size);
    if (indian) size = 2;
  }
  return digits + out;
}

std::string filled(std::string_view pattern, std::string_view number) {
  const std::size_t at = pattern.find("{0}");
  // A pattern without the placeholder gets the number and a blank in front: "days" with 3 gives "3
  // days". Only the first placeholder is filled.
  if (at == std::string_view::npos) return std::string(number) + " " + std::string(pattern);
  return std::string(pattern.substr(0, at)) + std::string(number) +
         std::string(pattern.substr(at + 3));
}

std::string withoutBlank(std::string pattern) {
  const std::size_t at = pattern.find("{0}");
  if (at == std::string::npos) return pattern;
  // For each blank in turn, one right after the placeholder is removed first, then one right
  // before it. Only the first match goes, so "{0} days" gives "{0}days".
  for (const std::string_view blank : {" ", "\xC2\xA0", "\xE2\x80\xAF"}) {
    if (pattern.compare(at + 3, blank.size(), blank) == 0) {
      return pattern.erase(at + 3, blank.size());
    }
    // at >= blank.size() keeps the compared range from starting before the pattern.
    if (at >= blank.size() && pattern.compare(at - blank.size(), blank.size(), blank) == 0) {
      return pattern.erase(at - blank.size(), blank.size());
    }
  }
  return pattern;
}

PlayerFile playerFile(std::uint64_t seed) {
  Dice dice{seed};
  PlayerFile file;
  file.language = &dice.pick(languages());
  const Language& language = *file.language;
  // The body holds the settings, a turned-off line and notes; it is shuffled before the optional
  // leading note goes in front.
  std::vector<PlayerLine> body;
  // Both settings share one line in 15% of files. Otherwise a rent line comes in 80% (one in ten
  // of those in another form), and a bounty line in 60% or whenever no rent line was drawn, so
  // every file has a setting.
  if (dice.chance(15)) {
    body.push_back(bothSettings(dice));
  } else {
    if (dice.chance(80)) {
      body.push_back(dice.chance(10) ? otherFormLine(dice, language) : rentLine(dice, language));
    }
    if (dice.chance(60) || body.empty()) body.push_back(bountyLine(dice, language));
  }
  if (dice.chance(25)) body.push_back(turnedOff(dice));
  // Zero to two notes.
  for (std::uint32_t notes = dice.below(3); notes > 0; --notes) {
    body.push_back(noteLine(dice, language));
  }
  // A Fisher-Yates shuffle: each position from the end swaps with a random one at or before it.
  for (std::size_t i = body.size(); i > 1; --i) std::swap(body[i - 1], body[dice.below(i)]);
  if (dice.chance(70)) file.lines.push_back(noteLine(dice, language));
  file.lines.insert(file.lines.end(), body.begin(), body.end());
  file.saving = savingOf(dice, language);
  file.crlf = dice.chance(50);
  // breakKind is only drawn for this saving, so other files spend no draw on it.
  if (file.saving == Saving::OtherLineBreaks) file.breakKind = dice.below(5);
  // A note past 1 KiB: a lone carriage return after it lies beyond what the check keeps of a line.
  if (dice.chance(5)) {
    PlayerLine longNote = noteLine(dice, language);
    while (longNote.text.size() <= 1100) longNote.text += " " + noteWords(dice, language);
    longNote.habit = "a long note";
    file.lines.insert(file.lines.begin(), longNote);
  }
  // A file whose characters the code page cannot hold stays UTF-8, as Notepad warns it would not.
  std::optional<std::string> bytes = savedBytes(file);
  // Only the ANSI saving can fail. The file then falls back to UTF-8 without another draw.
  if (!bytes) {
    file.saving = Saving::Utf8;
    bytes = savedBytes(file);
  }
  file.bytes = std::move(*bytes);
  return file;
}

std::optional<std::string> savedBytes(const PlayerFile& file) {
  // Each line ends in CRLF or LF as crlf says. The lone carriage return savings ignore crlf, and
  // other line breaks use it only after the last line.
  const std::string text = joined(file, file.crlf ? "\r\n" : "\n");
  switch (file.saving) {
    case Saving::Utf8:
      return text;
    case Saving::ByteOrderMark:
      return "\xEF\xBB\xBF" + text;
    case Saving::Utf16Le:
      return "\xFF\xFE" + utf16(text, false);
    case Saving::Utf16LeNoMark:
      return utf16(text, false);
    case Saving::Utf16Be:
      return "\xFE\xFF" + utf16(text, true);
    case Saving::LoneCarriageReturns:
      return joined(file, "\r");
    case Saving::Utf16LeLoneCarriageReturns:
      return "\xFF\xFE" + utf16(joined(file, "\r"), false);
    case Saving::CtrlZAtEnd:
      return text + "\x1A";
    case Saving::OtherLineBreaks: {
      // One break for the file, the last line ended as Windows ends lines.
      const std::string_view breaks[] = {"\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
      // breakKind % 5 keeps any kind in range. Lines a and b with crlf set give a, the chosen
      // break, b and then CRLF.
      const std::string_view lineBreak = breaks[file.breakKind % std::size(breaks)];
      std::string joinedText = joined(file, lineBreak);
      // Removes the break after the last line, so that line ends with CRLF or LF instead.
      joinedText.resize(joinedText.size() - lineBreak.size());
      return joinedText + (file.crlf ? "\r\n" : "\n");
    }
    case Saving::Ansi:
      return inCodePage(text, file.language->codePage);
  }
  // Reached only for a value outside the listed savings.
  return text;
}

std::string asSaved(const PlayerFile& file, std::string_view text) {
  // Only ANSI re-encodes; text the code page cannot hold comes back as the UTF-8 it was.
  if (file.saving != Saving::Ansi) return std::string(text);
  return inCodePage(text, file.language->codePage).value_or(std::string(text));
}

std::string resaved(const PlayerFile& file) {
  // Joins the lines with CRLF where the file used CRLF or a saving that joinsLines names, and with
  // LF otherwise; no mark is added and nothing is re-encoded.
  return joined(file, file.crlf || joinsLines(file.saving) ? "\r\n" : "\n");
}

// The savings whose lines end in lone carriage returns or other breaks; the tests expect these to
// hide lines.
bool joinsLines(Saving saving) {
  return saving == Saving::LoneCarriageReturns || saving == Saving::Utf16LeLoneCarriageReturns ||
         saving == Saving::OtherLineBreaks;
}

std::string_view savingName(Saving saving) {
  switch (saving) {
    case Saving::Utf8:
      return "UTF-8";
    case Saving::ByteOrderMark:
      return "UTF-8 with a byte-order mark";
    case Saving::Utf16Le:
      return "UTF-16 LE";
    case Saving::Utf16LeNoMark:
      return "UTF-16 LE without a byte-order mark";
    case Saving::Utf16Be:
      return "UTF-16 BE";
    case Saving::LoneCarriageReturns:
      return "lone carriage returns";
    case Saving::Utf16LeLoneCarriageReturns:
      return "UTF-16 LE with lone carriage returns";
    case Saving::CtrlZAtEnd:
      return "a Ctrl+Z at the end";
    case Saving::OtherLineBreaks:
      return "vertical tabs or line separators";
    case Saving::Ansi:
      return "ANSI";
  }
  // Reached only for a value outside the listed savings.
  return "";
}

}  // namespace fix_loop
