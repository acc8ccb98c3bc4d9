#pragma once
// Dollar texts of amounts in cents, exactly as the notices carry them.

#include <array>

#include "rent/cents.h"

// A NUL-terminated dollar text; the longest, "-21474836.00", has 12 characters.
using DollarText = std::array<char, 16>;

// The dollar text of `amount`: the amount converted to single precision, multiplied by the
// single-precision number nearest to 0.01, and that product's exact value rounded half to
// even to two decimals. Written as an optional minus sign, the integer part, a full stop and
// two decimals, with no grouping. It reads no locale and allocates nothing, so neither the
// process's C locale nor a lack of memory can change or stop it.
DollarText formatDollars(Cents amount);
