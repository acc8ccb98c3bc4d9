/*
 * Recognises the unit words a player may write after a number (currency and other units from a
 * generated table, plus cents and slang for dollars) and number words. unitWordAt lowers the start
 * of the text and tries each prefix that ends a word, keeping the longest that lookUp knows.
 * lookUp searches the own list first, then the sorted generated table.
 */
#include "unit_words.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "text.h"

namespace config_check {
namespace {

struct UnitEntry {
  std::string_view word;
  UnitWord kind;
  Spans spans = 0;
};

// Must be sorted by ascending word, as lookUp searches it with lower_bound.
constexpr UnitEntry kUnitWords[] = {
#include "unit_words.inc"
};

// What CLDR has no unit for: the cents DailyRent counts in, and slang for dollars.
constexpr UnitEntry kOwnWords[] = {
    {"buck", UnitWord::Dollars},        {"bucks", UnitWord::Dollars},
    {"c", UnitWord::OtherCents},        {"cent", UnitWord::Cents},
    {"cents", UnitWord::Cents},         {"ct", UnitWord::OtherCents},
    {"\xC2\xA2", UnitWord::OtherCents}, {"\xEF\xBF\xA0", UnitWord::OtherCents},  // ¢ and ￠
};

constexpr NumberWord kNumberWords[] = {
#include "number_words.inc"
};

// Longer names than any player types after a number.
constexpr std::size_t kLongestName = 64;

// The own list is searched first, so its entry wins over one spelled the same in the generated
// table.
const UnitEntry* lookUp(std::string_view word) {
  for (const UnitEntry& own : kOwnWords) {
    if (own.word == word) return &own;
  }
  const auto found = std::lower_bound(
      std::begin(kUnitWords), std::end(kUnitWords), word,
      [](const UnitEntry& entry, std::string_view wanted) { return entry.word < wanted; });
  if (found != std::end(kUnitWords) && found->word == word) return found;
  return nullptr;
}

// A byte of 0x80 or above continues the word, so a match never ends in the middle of a UTF-8
// character.
bool endsWord(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  const auto byte = static_cast<unsigned char>(text[at]);
  return byte < 0x80 && !((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
}

}  // namespace

// Boundaries are tested on `written`, which lowerAscii leaves the same length. For "Cents a day",
// "c" is refused because "e" follows, and "cents" matches Cents with length 5; longer prefixes
// such as "cents a" are still tried.
std::optional<UnitMatch> unitWordAt(std::string_view written) {
  const std::string lower = lowerAscii(written.substr(0, kLongestName));
  std::optional<UnitMatch> longest;
  for (std::size_t end = 1; end <= lower.size(); ++end) {
    if (!endsWord(written, end)) continue;
    if (const UnitEntry* entry = lookUp(std::string_view(lower).substr(0, end))) {
      longest = UnitMatch{entry->kind, entry->spans, end};
    }
  }
  return longest;
}

// A linear exact match, with no change of letter case.
const NumberWord* numberWord(std::string_view word) {
  for (const NumberWord& known : kNumberWords) {
    if (known.word == word) return &known;
  }
  return nullptr;
}

}  // namespace config_check
