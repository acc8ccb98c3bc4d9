#pragma once
// The dollar text of an amount of cents as glibc's printf writes it, the reference that the
// plug-in's own formatter is checked against.

#include <array>
#include <cstdint>

using OracleText = std::array<char, 24>;

// printf("%.2f") of the single-precision product amount * 0.01f, widened to double without
// change. glibc prints the exact binary value rounded half to even, so this is the text the
// plug-in must write, computed by code that has nothing in common with the plug-in's.
OracleText oracleDollars(std::int32_t amount);
