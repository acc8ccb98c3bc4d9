/*
 * Writes cents as dollar text: exactAmount and exactDollars keep every cent, while the notice
 * forms use formatDollars, and noticeBendsAmount tells whether the two texts differ.
 */
#include "money_text.h"

#include <charconv>

#include "rent/dollars.h"

namespace text_kit {

std::string exactAmount(std::int64_t cents) {
  // Written by hand rather than by printf: a long run writes several of these a day.
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  char text[32];
  char* at = text;
  if (cents < 0) *at++ = '-';
  at = std::to_chars(at, text + sizeof text, magnitude / 100).ptr;
  // For -1205: magnitude 1205, whole part 12, hundredths 5, written "-12.05".
  const auto hundredths = static_cast<char>(magnitude % 100);
  *at++ = '.';
  *at++ = static_cast<char>('0' + hundredths / 10);
  *at++ = static_cast<char>('0' + hundredths % 10);
  return std::string(text, at);
}

std::string exactDollars(std::int64_t cents) {
  const std::string amount = exactAmount(cents);
  // Puts the minus ahead of the dollar sign: -1205 becomes "-$12.05".
  return cents < 0 ? "-$" + amount.substr(1) : "$" + amount;
}

std::string noticeDollars(Cents cents) {
  return "$" + std::string(formatDollars(cents).data());
}

bool noticeBendsAmount(Cents cents) {
  return std::string(formatDollars(cents).data()) != exactAmount(cents);
}

}  // namespace text_kit
