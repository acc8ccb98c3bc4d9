// The settings check on the lines players write in their own languages and habits: each line
// after a note, with the plug-in's reading, the exit status, and the fix (or none, where the
// value meant is not certain); every fix applied once gives a clean file with the value meant.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "check_fixture.h"
#include "report.h"
#include "text.h"
#include "unit_words.h"

namespace {

constexpr std::int32_t kRent = kDefaultDailyRent, kDays = kDefaultBountyAfterDays;

struct PlayerLine {
  const char* encoding;
  std::string line;
  // What the plug-in reads from the file.
  std::int32_t rent, days;
  int exit;
  // The fix of the line, and what the fixed file sets; or, with no fix, a phrase of the advice.
  std::optional<std::string> fix;
  std::int32_t fixedRent, fixedDays;
  std::string advice;
};

const std::optional<std::string> none;

const PlayerLine kPlayerLines[] = {
    // An input method's full-width characters.
    {"UTF-8",
     "DailyRent\xEF\xBC\x9D"
     "3000",
     kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "the = is a full-width \xEF\xBC\x9D"},
    {"UTF-8", "DailyRent=\xEF\xBC\x93\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90", 0, kDays, 1,
     "DailyRent=3000", 3000, kDays, "full-width"},
    {"UTF-8",
     "DailyRent\xEF\xBC\x9A\xE3\x80\x80"
     "3000",
     kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "full-width"},
    // Units of their own: read as written up to the number, never converted with certainty.
    {"UTF-8", "BountyAfterDays=2 Wochen", kRent, 2, 1, none, 0, 0,
     "14 days write BountyAfterDays=14"},
    {"UTF-8", "BountyAfterDays=2 semaines", kRent, 2, 1, none, 0, 0,
     "For 2 days write BountyAfterDays=2"},
    {"UTF-8", "BountyAfterDays=48 hours", kRent, 48, 1, none, 0, 0,
     "ignores \"hours\", which the check cannot read with certainty. For 48 days write "
     "BountyAfterDays=48; for 48 hours, about 2 days, write BountyAfterDays=2."},
    {"UTF-8", "BountyAfterDays=one week", kRent, 0, 1, none, 0, 0,
     "7 days write BountyAfterDays=7"},
    {"UTF-8", "DailyRent=3000 a week", 3000, kDays, 1, none, 0, 0, "ignores \"a week\""},
    // Words the check cannot read: no default and no misread number in their place.
    {"UTF-8", "BountyAfterDays=zwei", kRent, 0, 1, none, 0, 0, "digits alone"},
    // Money: a currency sign or word around the number, cents in any writing. Only the US
    // dollar is the game's: a sum in any other money has no certain value in cents.
    {"UTF-8",
     "DailyRent=\xE2\x82\xAC"
     "30",
     0, kDays, 1, none, 0, 0, "(\xE2\x82\xAC): the plug-in counts US cents"},
    {"UTF-8", "DailyRent=50 \xE2\x82\xAC", 50, kDays, 1, none, 0, 0, "counts US cents"},
    {"UTF-8", "DailyRent=30 z\xC5\x82", 30, kDays, 1, none, 0, 0, "(z\xC5\x82)"},
    {"UTF-8", "DailyRent=300 USD", 300, kDays, 1, "DailyRent=30000", 30000, kDays, ""},
    {"UTF-8", "DailyRent=300 bucks", 300, kDays, 1, "DailyRent=30000", 30000, kDays, ""},
    {"UTF-8", "DailyRent=75 ct", 75, kDays, 1, "DailyRent=75 cents", 75, kDays, ""},
    {"UTF-8", "DailyRent=75\xC2\xA2", 75, kDays, 1, "DailyRent=75 cents", 75, kDays, ""},
    {"UTF-8", "DailyRent=75\xEF\xBF\xA0", 75, kDays, 1, "DailyRent=75 cents", 75, kDays, ""},
    // Separators: groups of three digits, or dollars and cents.
    // The player's note after the value stays in the fix, as written.
    {"UTF-8", "DailyRent=3,000 ; senti", 3, kDays, 1, "DailyRent=3000 ; senti", 3000, kDays, ""},
    {"UTF-8",
     "DailyRent=2'500 # "
     "\xE0\xB8\x84\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB9\x80\xE0\xB8\x8A\xE0\xB9\x88\xE0\xB8\xB2",
     2, kDays, 1,
     "DailyRent=2500 # "
     "\xE0\xB8\x84\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB9\x80\xE0\xB8\x8A\xE0\xB9\x88\xE0\xB8\xB2",
     2500, kDays, ""},
    {"UTF-8", "DailyRent : $30 // a month", kRent, kDays, 1, "DailyRent=3000 // a month", 3000,
     kDays, ""},
    // ... unless it is in a code page the fix cannot write it in.
    {"Windows-1252, chosen", "DailyRent=3.000 ; f\xFCr einen Tag", 3, kDays, 1, "DailyRent=3000",
     3000, kDays, ""},
    {"UTF-8", "DailyRent=5.000", 5, kDays, 1, "DailyRent=5000", 5000, kDays, ""},
    {"UTF-8", "DailyRent=1.500", 1, kDays, 1, "DailyRent=1500", 1500, kDays, ""},
    {"UTF-8", "DailyRent=2'500", 2, kDays, 1, "DailyRent=2500", 2500, kDays, ""},
    {"UTF-8", "DailyRent=1,50", 1, kDays, 1, "DailyRent=150", 150, kDays, "decimal comma"},
    // Saved in a code page: a fix only where the player named it (Windows: always its own).
    {"Windows-1252, chosen",
     "DailyRent=2\xA0"
     "500",
     2, kDays, 1, "DailyRent=2500", 2500, kDays, ""},
    {"Windows-1252",
     "DailyRent=2\xA0"
     "500",
     2, kDays, 1, none, 0, 0, "does not know its code page"},
    {"GBK", "DailyRent=3000\xA3\xBB\xC3\xBF\xCC\xEC\xC8\xFD\xCA\xAE\xC3\xC0\xD4\xAA", 3000, kDays,
     1, none, 0, 0, "does not know its code page"},
    {"UTF-8", "BountyAfterDays=2.5", kRent, 2, 1, none, 0, 0, "3 days write BountyAfterDays=3"},
    {"UTF-8", "DailyRent=2.5", 2, kDays, 1, none, 0, 0,
     "250 cents ($2.50 a day) write DailyRent=250"},
    // English number words: certain.
    {"UTF-8", "BountyAfterDays=twenty-one", kRent, 0, 1, "BountyAfterDays=21", kRent, 21, ""},
    {"UTF-8", "BountyAfterDays=five", kRent, 0, 1, "BountyAfterDays=5", kRent, 5, ""},
    {"UTF-8", "DailyRent=$five", 0, kDays, 1, "DailyRent=500", 500, kDays, ""},
    {"UTF-8", "DailyRent=five dollars", 0, kDays, 1, "DailyRent=500", 500, kDays, ""},
    {"UTF-8", "DailyRent=thirty dollars", 0, kDays, 1, "DailyRent=3000", 3000, kDays, ""},
    // A rent without a unit: one rule, whatever else is wrong with the line.
    {"UTF-8", "DailyRent=50", 50, kDays, 1, none, 0, 0,
     "5000 cents ($50.00 a day) write DailyRent=5000"},
    {"UTF-8", "DailyRent = 50", kRent, kDays, 1, none, 0, 0,
     "5000 cents ($50.00 a day) write DailyRent=5000"},
    {"UTF-8", "DailyRent=twenty five", 0, kDays, 1, none, 0, 0, "write DailyRent=25 cents"},
    // A rent is never negative, but which sum was meant is not certain either.
    {"UTF-8", "DailyRent=-50", -50, kDays, 1, none, 0, 0,
     "negative rent asks the game to take a negative sum). For 50 cents"},
    {"UTF-8", "DailyRent=-5 dollars", -5, kDays, 1, none, 0, 0,
     "For 500 cents ($5.00 a day) write DailyRent=500."},
    {"UTF-8", "DailyRent=-2147483649", INT32_MIN, kDays, 1, none, 0, 0,
     "A rent must not be negative."},
    // Look-alike letters and invisible characters in the name.
    {"UTF-8", "DailyR\xD0\xB5nt=3000", kRent, kDays, 1, "DailyRent=3000", 3000, kDays,
     "the \xD0\xB5 in DailyR\xD0\xB5nt is a Cyrillic letter"},
    {"UTF-8", "Da\xC4\xB1lyRent=3000", kRent, kDays, 1, "DailyRent=3000", 3000, kDays,
     "look-alike"},
    {"UTF-8", "DA\xC4\xB0LYRENT=3000", kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "mark"},
    {"UTF-8",
     "\xE2\x80\x8B"
     "DailyRent=3000",
     kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "<U+200B>"},
    {"UTF-8",
     "Daily\xC2\xAD"
     "Rent=3000",
     kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "<U+00AD>"},
    {"UTF-8", "\xCE\x92ountyAfterDays=3", kRent, kDays, 1, "BountyAfterDays=3", kRent, 3,
     "Greek letter"},
    // Lines the player disabled: notes, whatever their marker.
    {"UTF-8", "-- DailyRent=1000 (old price)", kRent, kDays, 0, none, 0, 0, ""},
    {"UTF-8", "' DailyRent=1000", kRent, kDays, 0, none, 0, 0, ""},
    {"UTF-8", "REM DailyRent=1000", kRent, kDays, 0, none, 0, 0, ""},
    {"UTF-8", "<!-- DailyRent=1000 -->", kRent, kDays, 0, none, 0, 0, ""},
    {"UTF-8", "// DailyRent = 10.00", kRent, kDays, 0, none, 0, 0, ""},
    // Notes saved as ANSI or Shift-JIS: read as notes.
    {"Windows-1252", "; 50 \x80 die Woche", kRent, kDays, 0, none, 0, 0, ""},
    {"Shift-JIS", "; \x8D\x95\x8B\xE0", kRent, kDays, 0, none, 0, 0, ""},
    // Digits of any numbering system are digits: the value is certain, the fix writes ASCII.
    {"UTF-8", "DailyRent=\xD9\xA3\xD9\xA0\xD9\xA0\xD9\xA0", 0, kDays, 1, "DailyRent=3000", 3000,
     kDays, "digits of another script"},
    {"UTF-8", "DailyRent=\xDB\xB3\xDB\xB0\xDB\xB0\xDB\xB0", 0, kDays, 1, "DailyRent=3000", 3000,
     kDays, ""},
    {"UTF-8", "DailyRent=\xE0\xA5\xA9\xE0\xA5\xA6\xE0\xA5\xA6\xE0\xA5\xA6", 0, kDays, 1,
     "DailyRent=3000", 3000, kDays, ""},
    {"UTF-8", "BountyAfterDays=\xE0\xB9\x95", kRent, 0, 1, "BountyAfterDays=5", kRent, 5,
     "the digit \xE0\xB9\x95 is 5"},
    // Chinese decimal numerals, digit by digit: "二六" is 26, "三天" three days.
    {"UTF-8", "BountyAfterDays=\xE4\xBA\x8C\xE5\x85\xAD", kRent, 0, 1, "BountyAfterDays=26", kRent,
     26, "digits of another script"},
    {"UTF-8", "BountyAfterDays=\xE4\xB8\x89\xE5\xA4\xA9", kRent, 0, 1, "BountyAfterDays=3", kRent,
     3, ""},
    // ... but "三十" (thirty) is no digit-by-digit number: no reading is certain.
    {"UTF-8", "BountyAfterDays=\xE4\xB8\x89\xE5\x8D\x81", kRent, 0, 1, none, 0, 0, ""},
    // Dollars in any language are dollars; any other money leaves the value uncertain.
    {"UTF-8", "DailyRent=30\xEB\x8B\xAC\xEB\x9F\xAC", 30, kDays, 1, "DailyRent=3000", 3000, kDays,
     ""},
    {"UTF-8", "DailyRent=30\xE7\xBE\x8E\xE5\x85\x83", 30, kDays, 1, "DailyRent=3000", 3000, kDays,
     ""},
    {"UTF-8", "DailyRent=30 d\xC3\xB3lares", 30, kDays, 1, "DailyRent=3000", 3000, kDays, ""},
    {"UTF-8", "DailyRent=US$30", 0, kDays, 1, "DailyRent=3000", 3000, kDays, ""},
    // Dollars with words after them the check cannot read: dollars all the same, never cents.
    {"UTF-8", "DailyRent=$30/day", 0, kDays, 1, none, 0, 0,
     " For 3000 cents ($30.00 a day) write DailyRent=3000."},
    {"UTF-8", "DailyRent=30\xE3\x83\x89\xE3\x83\xAB", 30, kDays, 1, "DailyRent=3000", 3000, kDays,
     ""},
    // As CLDR writes the name ("США"), and with the joiners it is spelt with (Kannada).
    {"UTF-8",
     "DailyRent=30 \xD0\xB4\xD0\xBE\xD0\xBB\xD0\xBB\xD0\xB0\xD1\x80\xD0\xBE\xD0\xB2 "
     "\xD0\xA1\xD0\xA8\xD0\x90",
     30, kDays, 1, "DailyRent=3000", 3000, kDays, ""},
    {"UTF-8",
     "DailyRent=30 \xE0\xB2\xA1\xE0\xB2\xBE\xE0\xB2\xB2\xE0\xB2\xB0\xE0\xB3\x8D\xE2\x80\x8C"
     "\xE2\x80\x8C\xE0\xB2\x97\xE0\xB2\xB3\xE0\xB3\x81",
     30, kDays, 1, "DailyRent=3000", 3000, kDays, ""},
    // "American" alone names no money; a lone "d" is a day, never a money's sign.
    {"UTF-8", "DailyRent=30 american", 30, kDays, 1, none, 0, 0, "ignores \"american\""},
    {"UTF-8", "DailyRent=30 d", 30, kDays, 1, none, 0, 0, "ignores \"d\""},
    {"UTF-8",
     "DailyRent=\xEF\xBF\xA6"
     "3000",
     0, kDays, 1, none, 0, 0, "(\xEF\xBF\xA6): the plug-in counts US cents"},
    {"UTF-8", "DailyRent=30.000\xE2\x82\xAB", 30, kDays, 1, none, 0, 0, "counts US cents"},
    {"UTF-8", "DailyRent=3.000 TL", 3, kDays, 1, none, 0, 0, "(TL)"},
    {"UTF-8",
     "DailyRent=\xE2\x82\xB9"
     "30",
     0, kDays, 1, none, 0, 0, "counts US cents"},
    {"UTF-8",
     "DailyRent=\xE0\xB8\xBF"
     "30",
     0, kDays, 1, none, 0, 0, "counts US cents"},
    {"UTF-8",
     "DailyRent=\xE2\x82\xAA"
     "30",
     0, kDays, 1, none, 0, 0, "counts US cents"},
    {"UTF-8", "DailyRent=300 \xD1\x80\xD1\x83\xD0\xB1", 300, kDays, 1, none, 0, 0,
     "(\xD1\x80\xD1\x83\xD0\xB1)"},
    // Groups of any locale, India's among them; a decimal separator before two digits.
    {"UTF-8", "DailyRent=1,00,000", 1, kDays, 1, "DailyRent=100000", 100000, kDays, ""},
    {"UTF-8",
     "DailyRent=3\xD9\xAC"
     "000",
     3, kDays, 1, "DailyRent=3000", 3000, kDays, "\"\xD9\xAC\" grouping"},
    {"UTF-8", "DailyRent=\xD9\xA3\xD9\xA0\xD9\xAB\xD9\xA5\xD9\xA0 US$", 0, kDays, 1,
     "DailyRent=3050", 3050, kDays, "decimal separator \xD9\xAB"},
    // Days in any language are what BountyAfterDays counts; weeks have two readings.
    {"UTF-8", "BountyAfterDays=3 g\xC3\xBCn", kRent, 3, 0, none, 0, 0, ""},
    {"UTF-8",
     "BountyAfterDays=5 d\xC3\xAD"
     "as",
     kRent, 5, 0, none, 0, 0, ""},
    {"UTF-8", "BountyAfterDays=4 \xD8\xB1\xD9\x88\xD8\xB2", kRent, 4, 0, none, 0, 0, ""},
    {"UTF-8", "BountyAfterDays=3\xE5\xA4\xA9", kRent, 3, 0, none, 0, 0, ""},
    {"UTF-8", "BountyAfterDays=5 jours", kRent, 5, 0, none, 0, 0, ""},
    {"UTF-8", "BountyAfterDays=8 hari", kRent, 8, 0, none, 0, 0, ""},
    // A word that one language gives to the day and another to another span: each reading.
    // Indonesian's "hr" is a day ("hari"), everyone else's an hour; Turkish writes "8d" for
    // minutes, Scottish Gaelic for seconds.
    {"UTF-8", "BountyAfterDays=192hr", kRent, 192, 1, none, 0, 0,
     "For 192 days write BountyAfterDays=192; for 192 hours, about 8 days, write "
     "BountyAfterDays=8."},
    {"UTF-8", "BountyAfterDays=192 hr", kRent, 192, 1, none, 0, 0,
     "(the unit \"hr\" is a day in some languages and an hour in others)"},
    {"UTF-8", "BountyAfterDays=8d", kRent, 8, 1, none, 0, 0,
     "for 8 seconds or 8 minutes, less than a day, write BountyAfterDays=1."},
    // Other spans than days and weeks: the days as read, and the span's days.
    {"UTF-8", "BountyAfterDays=3 jam", kRent, 3, 1, none, 0, 0,
     "For 3 days write BountyAfterDays=3; for 3 hours, less than a day, write "
     "BountyAfterDays=1."},
    {"UTF-8", "BountyAfterDays=90 Sekunden", kRent, 90, 1, none, 0, 0,
     "for 90 seconds, less than a day, write BountyAfterDays=1."},
    {"UTF-8", "BountyAfterDays=2880 min", kRent, 2880, 1, none, 0, 0,
     "for 2880 minutes, about 2 days, write BountyAfterDays=2."},
    {"UTF-8", "BountyAfterDays=30hrs", kRent, 30, 1, none, 0, 0,
     "for 30 hours, about 1 day, write BountyAfterDays=1."},
    {"UTF-8", "BountyAfterDays=2 meses", kRent, 2, 1, none, 0, 0,
     "for 2 months, about 61 days, write BountyAfterDays=61."},
    {"UTF-8", "BountyAfterDays=1 \xE5\xB9\xB4", kRent, 1, 1, none, 0, 0,
     "for 1 year, about 365 days, write BountyAfterDays=365."},
    {"UTF-8", "BountyAfterDays=saa 5", kRent, 0, 1, none, 0, 0,
     "for 5 hours, less than a day, write BountyAfterDays=1."},
    {"UTF-8", "DailyRent=3000 hr", 3000, kDays, 1, none, 0, 0,
     "ignores \"hr\", which the check cannot read with certainty. For 3000 cents"},
    {"UTF-8", "BountyAfterDays=siku 4", kRent, 0, 1, "BountyAfterDays=4", kRent, 4,
     "\"siku\" before the number"},
    {"UTF-8", "BountyAfterDays=wiki 2", kRent, 0, 1, none, 0, 0,
     "14 days write BountyAfterDays=14"},
    {"UTF-8", "BountyAfterDays=2\xEC\xA3\xBC", kRent, 2, 1, none, 0, 0,
     "14 days write BountyAfterDays=14"},
    {"UTF-8", "BountyAfterDays=1\xE5\x91\xA8", kRent, 1, 1, none, 0, 0,
     "7 days write BountyAfterDays=7"},
    {"UTF-8",
     "BountyAfterDays=1 "
     "\xE0\xB8\xAA\xE0\xB8\xB1\xE0\xB8\x9B\xE0\xB8\x94\xE0\xB8\xB2\xE0\xB8\xAB\xE0\xB9\x8C",
     kRent, 1, 1, none, 0, 0, "For 1 day write"},
    {"UTF-8", "BountyAfterDays=1 \xCE\xB5\xCE\xB2\xCE\xB4\xCE\xBF\xCE\xBC\xCE\xAC\xCE\xB4\xCE\xB1",
     kRent, 1, 1, none, 0, 0, "7 days write BountyAfterDays=7"},
    // A unit with more words after it, exponents, hex, superscripts, number words that are no
    // one plain number: attention, and no fix; quotes keep the player's letters.
    {"UTF-8", "DailyRent=3000 cents a week", 3000, kDays, 1, none, 0, 0,
     "ignores \"cents a week\""},
    {"UTF-8", "BountyAfterDays=2 days 12 hours", kRent, 2, 1, none, 0, 0,
     "ignores \"days 12 hours\""},
    {"UTF-8",
     "BountyAfterDays=2 d\xC3\xAD"
     "as h\xC3\xA1"
     "biles",
     kRent, 2, 1, none, 0, 0,
     "\"d\xC3\xAD"
     "as h\xC3\xA1"
     "biles\""},
    {"UTF-8", "DailyRent=30 dollars 50 cents", 30, kDays, 1, none, 0, 0, ""},
    {"UTF-8", "DailyRent=5e1", 5, kDays, 1, none, 0, 0, "exponent"},
    {"UTF-8", "DailyRent=1e3", 1, kDays, 1, none, 0, 0, "For 1000 cents"},
    {"UTF-8", "BountyAfterDays=1e3", kRent, 1, 1, none, 0, 0, "For 1000 days"},
    {"UTF-8", "DailyRent=0x32", 0, kDays, 1, none, 0, 0, "hexadecimal"},
    {"UTF-8", "DailyRent=0x1F4", 0, kDays, 1, none, 0, 0, "For 500 cents"},
    {"UTF-8", "DailyRent=10\xC2\xB3", 10, kDays, 1, none, 0, 0, ""},
    {"UTF-8", "BountyAfterDays=one two", kRent, 0, 1, none, 0, 0, ""},
    {"UTF-8", "BountyAfterDays=\"2\" weeks", kRent, 0, 1, none, 0, 0,
     "14 days write BountyAfterDays=14"},
    // A line the plug-in ignores that names a setting, or anything like one, or holds a number:
    // never "all good"; no fix where the value or the intent is not certain.
    {"UTF-8", "DailyRent-2500", kRent, kDays, 1, none, 0, 0,
     "For 2500 cents ($25.00 a day) write DailyRent=2500"},
    {"UTF-8", "dailyRent.500", kRent, kDays, 1, none, 0, 0, "Looks meant to set DailyRent"},
    {"UTF-8", "DailyRate43", kRent, kDays, 1, none, 0, 0, "names none of its settings"},
    {"UTF-8", "DailyRent3000", kRent, kDays, 1, none, 0, 0, "For 3000 cents"},
    // The digits glued to the name start the value: never a name of its own.
    {"UTF-8", "DailyRent3 000", kRent, kDays, 1, none, 0, 0, "For 3000 cents"},
    {"UTF-8", "BountyAfterDays1 4", kRent, kDays, 1, none, 0, 0, ""},
    {"UTF-8",
     "\xE6\xAF\x8F\xE6\x97\xA5\xE7\xA7\x9F\xE9\x87\x91\xEF\xBC\x9A"
     "3000",
     kRent, kDays, 1, none, 0, 0, "is not a setting"},
    {"UTF-8", "Alquiler diario: 3000", kRent, kDays, 1, none, 0, 0, "is not a setting"},
    {"UTF-8", "\xEC\x9D\xBC\xEC\x9D\xBC \xEC\x9E\x84\xEB\x8C\x80\xEB\xA3\x8C: 3000", kRent, kDays,
     1, none, 0, 0, "is not a setting"},
    {"UTF-8", "Daily Rent 3000", kRent, kDays, 1, none, 0, 0,
     "For 3000 cents ($30.00 a day) write DailyRent=3000"},
    {"UTF-8", "[Rent] DailyRent=3000", kRent, kDays, 1, none, 0, 0, "section header"},
    {"UTF-8", "!DailyRent=100", kRent, kDays, 1, none, 0, 0, "no note marker"},
    {"UTF-8", "XDailyRent=0", kRent, kDays, 1, none, 0, 0, "For 0 cents"},
    {"UTF-8", "/* DailyRent=100", kRent, kDays, 1, none, 0, 0, "no note marker"},
    {"UTF-8",
     "DailyRent=2500\xE3\x80\x81"
     "BountyAfterDays=4",
     2500, kDays, 1, none, 0, 0, "another setting on the same line"},
    {"UTF-8", "DaliyRent=0 cents, BountyAfterDays=7", kRent, kDays, 1, none, 0, 0,
     "another setting on the same line"},
    // Lines from other kinds of files: quotes of any kind around the name and a comma after the
    // value (JSON, Python, a word processor's quotes); the name further on, or glued to a value
    // in words; money written in the name, as after the value.
    {"UTF-8", "'DailyRent': 3000,", kRent, kDays, 1, "DailyRent=3000", 3000, kDays,
     "quotes around the name ('DailyRent'); \":\" instead of \"=\"; a comma after the value"},
    {"UTF-8", "\"BountyAfterDays\": \"4\",", kRent, kDays, 1, "BountyAfterDays=4", kRent, 4, ""},
    {"UTF-8",
     "\xE2\x80\x99"
     "DailyRent\xE2\x80\x99=3000",
     kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "quotes around the name"},
    {"UTF-8",
     "\xC2\xAB"
     "DailyRent\xC2\xBB = 3000",
     kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "quotes around the name"},
    {"UTF-8", "DailyRent=3000,", 3000, kDays, 1, "DailyRent=3000", 3000, kDays,
     "a comma after the value"},
    {"UTF-8", "DailyRentthirty dollars", kRent, kDays, 1, none, 0, 0,
     "For 3000 cents ($30.00 a day) write DailyRent=3000"},
    {"UTF-8", "DailyRentThirty Dollars", kRent, kDays, 1, none, 0, 0,
     "For 3000 cents ($30.00 a day) write DailyRent=3000"},
    {"UTF-8", "BountyAfterDaysfive", kRent, kDays, 1, none, 0, 0, "For 5 days write"},
    {"UTF-8", "Set DailyRent to 3000", kRent, kDays, 1, none, 0, 0, "words before the name (Set)"},
    {"UTF-8", "DailyRent$=150", kRent, kDays, 1, "DailyRent=15000", 15000, kDays,
     "\"$\" in the name"},
    {"UTF-8", "DailyRent (USD)=150", kRent, kDays, 1, "DailyRent=15000", 15000, kDays, ""},
    {"UTF-8", "DailyRent\xE2\x82\xAC=150", kRent, kDays, 1, none, 0, 0,
     "(\xE2\x82\xAC): the plug-in counts US cents"},
    {"UTF-8", "DailyRent_EUR=150", kRent, kDays, 1, none, 0, 0, "(EUR)"},
    // Characters after the whole name may be a money the check does not know (the rand's R).
    {"UTF-8", "DailyRentR=5100", kRent, kDays, 1, none, 0, 0,
     "characters after the name (R). For 5100 cents"},
    // A quote that closes no name is a note's mark still; a name that goes on is another name.
    {"UTF-8", "'DailyRent=1000", kRent, kDays, 0, none, 0, 0, ""},
    {"UTF-8", "DailyRentals=3000", kRent, kDays, 1, none, 0, 0, "is not a setting"},
    // Behind a vertical tab, a line separator: lines for an editor, one line for the plug-in.
    {"UTF-8", "; rent\vDailyRent=3000\vBountyAfterDays=3", kRent, kDays, 1, none, 0, 0,
     "Its vertical tabs (\\x0B) end lines for an editor but not for the plug-in"},
    {"UTF-8",
     "; rent\xE2\x80\xA8"
     "DailyRent=3000",
     kRent, kDays, 1, none, 0, 0, "line separators (U+2028"},
    // A Ctrl+Z inside a line: the fix mends the whole line, or nothing.
    {"UTF-8",
     "DailyRent=30.00 dol\x1A"
     "lars",
     30, kDays, 1, "DailyRent=3000", 3000, kDays, ""},
    {"UTF-8",
     "BountyAfterDays=2 Wo\x1A"
     "chen",
     kRent, 2, 1, none, 0, 0, "14 days write BountyAfterDays=14"},
    {"UTF-8",
     "DailyRent=\x1A"
     "3000",
     kRent, kDays, 1, "DailyRent=3000", 3000, kDays, "Ctrl+Z"},
    // ... and where lone carriage returns join it to the next, the fix puts each on a line of
    // its own as well.
    {"UTF-8",
     "DailyRent=\x1A"
     "15700\r; note",
     kRent, kDays, 1, "DailyRent=15700\r\n; note", 15700, kDays, "Ctrl+Z"},
};

}  // namespace

TEST_F(CheckTest, PlayersLinesInEveryLanguage) {
  for (const PlayerLine& c : kPlayerLines) {
    if (std::string_view(c.encoding).ends_with(", chosen")) {
      config_check::chooseNativeCodePage(1252);
    } else {
      config_check::assumeNativeCodePage();
    }
    const std::string file = "; settings\n" + c.line + "\n";
    const std::string name = std::string(c.encoding) + " " + testing::PrintToString(c.line);
    const config_check::Report report = check(file);
    EXPECT_EQ(report.settings, (config_check::SettingValues{c.rent, c.days})) << name;
    EXPECT_EQ(config_check::exitStatus(report), c.exit) << name;
    ASSERT_GE(report.lines.size(), 2u) << name;
    const config_check::LineReport& line = report.lines[1];
    EXPECT_EQ(line.fix, c.fix) << name << ": " << line.advice.text;
    const std::string& advice = line.advice.text;
    EXPECT_NE(advice.find(c.advice), std::string::npos) << name << ": " << advice;
    if (!c.fix) continue;
    const std::string fixed = config_check::withFixes(file, report);
    const config_check::Report after = check(fixed);
    EXPECT_EQ(config_check::exitStatus(after), 0) << name << " fixed as " << fixed;
    EXPECT_EQ(after.settings, (config_check::SettingValues{c.fixedRent, c.fixedDays})) << name;
  }
}

// Every word that CLDR gives to the day in one language and to another span of time in another,
// as the generated list has them: never all good, no fix, and a reading for each span, with or
// without a blank after the number.
TEST_F(CheckTest, AmbiguousSpanWordsGetTheReadingOfEachSpan) {
  using config_check::Span;
  using config_check::spanBit;
  const struct {
    std::string word;
    config_check::Spans spans;
  } kAmbiguous[] = {
#include "ambiguous_unit_words.inc"
  };
  const struct {
    Span span;
    std::string reading;
  } kReadings[] = {
      {Span::Day, "For 192 days write BountyAfterDays=192"},
      {Span::Second, "192 seconds"},
      {Span::Minute, "192 minutes"},
      {Span::Hour, "192 hours, about 8 days, write BountyAfterDays=8"},
      {Span::Week, "for 1344 days write BountyAfterDays=1344"},
      {Span::Month, "192 months, about 5844 days, write BountyAfterDays=5844"},
      {Span::Year, "192 years, about 70127 days, write BountyAfterDays=70127"},
  };
  for (const auto& [word, spans] : kAmbiguous) {
    for (const std::string& line : {"BountyAfterDays=192" + word, "BountyAfterDays=192 " + word}) {
      const config_check::Report report = check(line + "\n");
      EXPECT_EQ(config_check::exitStatus(report), 1) << line;
      ASSERT_EQ(report.lines.size(), 1u) << line;
      EXPECT_EQ(report.lines[0].fix, none) << line;
      const std::string& advice = report.lines[0].advice.text;
      for (const auto& [span, reading] : kReadings) {
        const bool named = advice.find(reading) != std::string::npos;
        EXPECT_EQ(named, (spans & spanBit(span)) != 0) << line << ": " << reading << "\n" << advice;
      }
    }
  }
}

// One round of fixes: every fix of a report applied once gives a clean file, with each setting
// taken from the last line that sets it, as the plug-in takes it.
TEST_F(CheckTest, OneRoundOfFixesGivesACleanFile) {
  const struct {
    std::string file;
    std::int32_t rent, days;
  } cases[] = {
      // Fixes that set a setting another line sets become notes.
      {"DailyRent = 3000\nDailyRent=2000\n", 2000, kDays},
      {"DailyRent=2000\nDailyRent = 3000\n", 3000, kDays},
      {"dailyrent=1000\nDailyRent : 2000\nDailyRent=$30\n", 3000, kDays},
      {"DailyRent=\nDailyRent = 3000\n", 3000, kDays},
      {"DailyRent=\nDailyRent=\n", kRent, kDays},
      {"BountyAfterDays=3\nBountyAfterDays=\n", kRent, 3},
      // A disabled line never comes back.
      {"-- DailyRent=1000 (old price)\nDailyRent = 3000\n", 3000, kDays},
      // A later line behind a Ctrl+Z wins once the fix takes the Ctrl+Z away.
      {"DailyRent=3000\nBountyAfterDays=5\x1A\nDailyRent=2000\n", 2000, 5},
      // A lone carriage return that a later line overrides: the fix keeps no carriage return.
      {"DailyRent=3000\r\r\nDailyRent=2000\r\n", 2000, kDays},
  };
  for (const auto& c : cases) {
    const std::string name = testing::PrintToString(c.file);
    const config_check::Report report = check(c.file);
    const std::string fixed = config_check::withFixes(c.file, report);
    const config_check::Report after = check(fixed);
    for (const auto& line : report.lines) {
      if (line.fix) EXPECT_EQ(line.fix->find('\r'), std::string::npos) << name;
    }
    EXPECT_EQ(config_check::exitStatus(after), 0)
        << name << " fixed as " << testing::PrintToString(fixed);
    EXPECT_EQ(after.settings, (config_check::SettingValues{c.rent, c.days})) << name;
  }
}

// A line that a later line behind a Ctrl+Z overrides: the advice says what the plug-in reads
// today and which value wins once the Ctrl+Z goes, the later line's own.
TEST_F(CheckTest, AdviceNamesTheValueALineBehindACtrlZHolds) {
  const config_check::Report report =
      check("DailyRent=3000\nBountyAfterDays=5\x1A\nDailyRent=2000\n");
  ASSERT_GE(report.lines.size(), 1u);
  const std::string& advice = report.lines[0].advice.text;
  EXPECT_NE(
      advice.find("once the Ctrl+Z before line 3 is deleted, that line sets it to 2000 cents"),
      std::string::npos)
      << advice;
}

// Shown as the player wrote it: a file that is no UTF-8 in its ANSI code page, the path with
// single backslashes, no byte-order mark as text, invisible characters made visible.
TEST_F(CheckTest, LinesAreShownAsWritten) {
  std::string fullWidthSigns;
  for (int i = 0; i < 400; ++i) fullWidthSigns += "\xEF\xBC\x9D";
  const struct {
    unsigned codePage;
    std::string file, shown;
  } cases[] = {
      {1252, "; 50 \x80 z\xB3\n", "; 50 \xE2\x82\xAC z\xC2\xB3"},
      {1250, "; 50 z\xB3\n", "; 50 z\xC5\x82"},
      {1251, "; \xE0\xF0\xE5\xED\xE4\xE0\n", "; \xD0\xB0\xD1\x80\xD0\xB5\xD0\xBD\xD0\xB4\xD0\xB0"},
      {1252, "\xEF\xBB\xBF; note\nDailyRent=1 cent\n", "Line 1: ; note\n"},
      {1252,
       "\xE2\x80\x8B"
       "DailyRent=3000\n",
       "Line 1: <U+200B>DailyRent=3000"},  // Every ANSI code page of Windows, the double-byte ones
                                           // among them.
      {874, "; \xA4\xE8\xD2\xE0\xAA\xE8\xD2 30 \xB4\xCD\xC5\xC5\xD2\xC3\xEC\n",
       "; \xE0\xB8\x84\xE0\xB9\x88\xE0\xB8\xB2\xE0\xB9\x80\xE0\xB8\x8A\xE0\xB9\x88\xE0\xB8\xB2 30 "
       "\xE0\xB8\x94\xE0\xB8\xAD\xE0\xB8\xA5\xE0\xB8\xA5\xE0\xB8\xB2\xE0\xB8\xA3\xE0\xB9\x8C"},
      {932, "; \x89\xC6\x92\xC0\x82\xCD\x88\xEA\x93\xFA \x82T\x82O \x83h\x83\x8B\n",
       "; \xE5\xAE\xB6\xE8\xB3\x83\xE3\x81\xAF\xE4\xB8\x80\xE6\x97\xA5 \xEF\xBC\x95\xEF\xBC\x90 "
       "\xE3\x83\x89\xE3\x83\xAB"},
      {936, "; \xC3\xBF\xCC\xEC\xC8\xFD\xCA\xAE\xC3\xC0\xD4\xAA\n",
       "; \xE6\xAF\x8F\xE5\xA4\xA9\xE4\xB8\x89\xE5\x8D\x81\xE7\xBE\x8E\xE5\x85\x83"},
      {949, "; \xC7\xCF\xB7\xE7 30\xB4\xDE\xB7\xAF\n",
       "; \xED\x95\x98\xEB\xA3\xA8 30\xEB\x8B\xAC\xEB\x9F\xAC"},
      {950,
       "; \xA8"
       "C\xA4\xD1\xA4T\xA4Q\xAC\xFC\xA4\xB8\n",
       "; \xE6\xAF\x8F\xE5\xA4\xA9\xE4\xB8\x89\xE5\x8D\x81\xE7\xBE\x8E\xE5\x85\x83"},
      {1253, "; \xE5\xED\xEF\xDF\xEA\xE9\xEF 30 \xE4\xEF\xEB\xDC\xF1\xE9\xE1\n",
       "; \xCE\xB5\xCE\xBD\xCE\xBF\xCE\xAF\xCE\xBA\xCE\xB9\xCE\xBF 30 "
       "\xCE\xB4\xCE\xBF\xCE\xBB\xCE\xAC\xCF\x81\xCE\xB9\xCE\xB1"},
      {1254, "; g\xFCnl\xFCk kira\n", "; g\xC3\xBCnl\xC3\xBCk kira"},
      {1255, "; \xF9\xEB\xE9\xF8\xE5\xFA\n", "; \xD7\xA9\xD7\x9B\xD7\x99\xD7\xA8\xD7\x95\xD7\xAA"},
      {1256, "; \xC7\xCC\xC7\xD1\xE5 \xD1\xE6\xD2\xC7\xE4\xE5\n",
       "; \xD8\xA7\xD8\xAC\xD8\xA7\xD8\xB1\xD9\x87 "
       "\xD8\xB1\xD9\x88\xD8\xB2\xD8\xA7\xD9\x86\xD9\x87"},
      {1257, "; nuoma per dien\xE0\n", "; nuoma per dien\xC4\x85"},
      {1258, "; thu\xEA nh\xE0 \xF0\n", "; thu\xC3\xAA nh\xC3\xA0 \xC4\x91"},
      // A byte that is no character there: the file's byte, as \xHH; so is a lead byte alone.
      {1252, "; 50 \x81\n", "; 50 \\x81\n"},
      {936, "; \x81\n", "; \\x81\n"},
      {936, "; \xC3\xC0\n", "are shown in the code page windows-936.\n"},
      // Too long to show whole: its start is shown in the line's code page too, though it alone
      // would be UTF-8.
      {1252, "; caf\xC3\xA9 " + std::string(300, 'x') + " caf\xE9\n",
       "Line 1: ; caf\xC3\x83\xC2\xA9 xx"},
      // A UTF-8 line kept in part, cut inside a character, is UTF-8 all the same.
      {1252, "; " + fullWidthSigns + "\n", "Line 1: ; \xEF\xBC\x9D\xEF\xBC\x9D"},
      // In a note, zero-width spaces and directional marks are part of the words; characters
      // that reorder the text are shown as code points even there.
      {1252,
       "; "
       "\xE1\x9E\x90\xE1\x9F\x92\xE1\x9E\x9B\xE1\x9F\x83\xE2\x80\x8B\xE1\x9E\x88\xE1\x9F\x92\xE1"
       "\x9E\x93\xE1\x9E\xBD\xE1\x9E\x9B\n",
       "Line 1: ; "
       "\xE1\x9E\x90\xE1\x9F\x92\xE1\x9E\x9B\xE1\x9F\x83\xE2\x80\x8B\xE1\x9E\x88\xE1\x9F\x92\xE1"
       "\x9E\x93\xE1\x9E\xBD\xE1\x9E\x9B\n"},
      {1252, "\xE2\x80\x8F; \xD7\xA9\xD7\x9B\xD7\x99\xD7\xA8\xD7\x95\xD7\xAA\n",
       "Line 1: \xE2\x80\x8F; \xD7\xA9\xD7\x9B\xD7\x99\xD7\xA8\xD7\x95\xD7\xAA\n"},
      {1252,
       "DailyRent=3,000 ; "
       "\xE1\x9E\x90\xE1\x9F\x92\xE1\x9E\x9B\xE1\x9F\x83\xE2\x80\x8B\xE1\x9E\x88\xE1\x9F\x92\xE1"
       "\x9E\x93\xE1\x9E\xBD\xE1\x9E\x9B\n",
       "Line 1: DailyRent=3,000 ; "
       "\xE1\x9E\x90\xE1\x9F\x92\xE1\x9E\x9B\xE1\x9F\x83\xE2\x80\x8B\xE1\x9E\x88\xE1\x9F\x92\xE1"
       "\x9E\x93\xE1\x9E\xBD\xE1\x9E\x9B\n"},
      {1252,
       "; a\xE2\x80\xAE"
       "b\n",
       "Line 1: ; a<U+202E>b\n"},
      // Joiners that belong to a word, as written.
      {1252, "; \xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85\n",
       "; \xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85\n"},
  };
  for (const auto& c : cases) {
    config_check::chooseNativeCodePage(c.codePage);
    const std::string text = config_check::textReport(check(c.file));
    EXPECT_NE(text.find(c.shown), std::string::npos) << c.codePage << "\n" << text;
  }
  config_check::chooseNativeCodePage(1252);
  // In the JSON, a byte that is no character is U+FFFD, with the file's bytes beside it.
  const nlohmann::json odd = nlohmann::json::parse(config_check::jsonReport(check("; 50 \x81\n")));
  EXPECT_EQ(odd["lines"][0]["text"], "; 50 \xEF\xBF\xBD");
  EXPECT_EQ(odd["lines"][0]["bytes"],
            "3B20353020"
            "81");
  const nlohmann::json json = nlohmann::json::parse(config_check::jsonReport(check("; 50 \x80\n")));
  EXPECT_EQ(json["lines"][0]["text"], "; 50 \xE2\x82\xAC");
  EXPECT_EQ(json["lines"][0]["encoding"], "windows-1252");
  EXPECT_EQ(json["lines"][0]["bytes"],
            "3B20353020"
            "80");

  config_check::Report report;
  report.file = "C:\\Spiele\\Mein Spiel\\rent_config.ini";
  EXPECT_NE(config_check::textReport(report).find("Checked: C:\\Spiele\\Mein Spiel\\"),
            std::string::npos);
}
