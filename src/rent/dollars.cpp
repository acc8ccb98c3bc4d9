#include "rent/dollars.h"

#include <bit>
#include <cstdint>

namespace {

// The single-precision scale, 0x3C23D70A: a little below one hundredth. Multiplying by it
// is not dividing by 100: 6553606 cents come out as 65536.05, not 65536.06.
constexpr float kCentsToDollars = 0.01f;

// Hundredths in the exact value of `value`, rounded to nearest with ties to even.
std::uint64_t roundedHundredths(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biasedExponent = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  // value = significand * 2^exponent, exactly.
  const std::uint64_t significand = biasedExponent ? (fraction | 0x800000u) : fraction;
  const int exponent = (biasedExponent ? static_cast<int>(biasedExponent) : 1) - 150;
  const std::uint64_t scaled = significand * 100;  // below 2^31
  // Dollars from Cents stay below 2^25, so a non-negative exponent is at most 1.
  if (exponent >= 0) return scaled << exponent;
  const int shift = -exponent;
  if (shift >= 63) return 0;  // the value is far below half a hundredth
  const std::uint64_t whole = scaled >> shift;
  const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return whole + ((rest > half || (rest == half && (whole & 1))) ? 1 : 0);
}

}  // namespace

DollarText formatDollars(Cents amount) {
  // Both roundings follow the processor's rounding mode, which the plug-in never changes.
  const float dollars = static_cast<float>(amount) * kCentsToDollars;
  const std::uint64_t hundredths = roundedHundredths(dollars);

  char reversed[24];
  int length = 0;
  std::uint64_t rest = hundredths;
  for (int digit = 0; digit < 3 || rest != 0; ++digit) {
    if (digit == 2) reversed[length++] = '.';
    reversed[length++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (dollars < 0) reversed[length++] = '-';

  DollarText text{};
  for (int i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
  return text;
}
