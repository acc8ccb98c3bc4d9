#pragma once
// Dollar texts of the tools, in one place: the exact sum a person reads in a report or a table,
// and the text a notice shows, which is always the plug-in's own formatDollars.

#include <cstdint>
#include <string>

#include "rent/cents.h"

namespace text_kit {

// The exact sum without the currency's sign: "-12.50".
std::string exactAmount(std::int64_t cents);

// The exact sum in a sentence, the sign before the dollar sign as people write it: "$30.00",
// "-$30.00".
std::string exactDollars(std::int64_t cents);

// What a notice shows for `cents`, with its dollar sign: single precision bends some amounts
// ("$65536.05" for 6553606 cents).
std::string noticeDollars(Cents cents);

// Whether a notice shows `cents` as anything but its exact sum.
bool noticeBendsAmount(Cents cents);

}  // namespace text_kit
