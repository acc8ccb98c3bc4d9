#pragma once
// Amounts in cents and the dollar texts the notices must carry for them, one table for every
// test of them: the native tests, the scenarios' dollar-texts verb (under Wine, natively and as
// WebAssembly), the Windows test that runs under a regional C locale, and the printf oracle's
// check of the table itself.

#include <climits>

#include "rent/settlement.h"

struct DollarCase {
  Cents amount;
  const char* text;
};

inline constexpr DollarCase kDollarCases[] = {
    {0, "0.00"},
    {1, "0.01"},
    {-1, "-0.01"},
    {50, "0.50"},
    {-50, "-0.50"},
    {99, "0.99"},
    {100, "1.00"},
    {5000, "50.00"},
    {-5000, "-50.00"},
    {12345, "123.45"},
    {123456, "1234.56"},
    {6553605, "65536.05"},
    {-6553605, "-65536.05"},
    {6553606, "65536.05"},    // true dollars 65536.06: the product went through single precision
    {9999999, "99999.98"},    // true 99999.99
    {13107213, "131072.12"},  // exactly half-way: to the even digit
    {13107238, "131072.38"},  // exactly half-way: to the even digit
    {16777216, "167772.16"},
    {16777217, "167772.16"},    // converts to 16777216 first
    {123456789, "1234567.88"},  // converts to 123456792; half-way, to even
    {INT_MAX, "21474836.00"},
    {INT_MIN, "-21474836.00"},
};
