#pragma once
// Runs of amounts in cents: the whole int32 range in blocks, and the fixed sample that the
// tests check on every build. The native checker and the Windows hasher share them, so their
// hash lines can be compared as text.

#include <cinttypes>
#include <cstdint>
#include <cstdio>

struct AmountRun {
  std::int64_t first;
  std::int64_t count;
  std::int64_t stride = 1;

  std::int32_t at(std::int64_t index) const {
    return static_cast<std::int32_t>(first + index * stride);
  }
};

inline constexpr int kBlockBits = 24;
inline constexpr int kBlockCount = 1 << (32 - kBlockBits);

// Blocks 0 .. kBlockCount - 1 hold every int32 once, in ascending order.
constexpr AmountRun blockRun(int block) {
  return {std::int64_t{INT32_MIN} + (std::int64_t{block} << kBlockBits),
          std::int64_t{1} << kBlockBits};
}

// Where single precision bends the texts, each region in both signs, plus a strided pass over
// the whole range.
inline constexpr AmountRun kSampleRuns[] = {
    {-100000, 200001},  // the sign and the first cents and dollars
    // 2^16 dollars: from 6553606 on, the product no longer holds every cent, and from 6553613
    // on some products lie exactly half-way between two cents and go to the even digit.
    {6550000, 10000},
    {-6559999, 10000},
    // 2^17 dollars: the steps between floats double again.
    {13105000, 5000},
    {-13109999, 5000},
    // 2^24 cents: amounts stop converting to float exactly.
    {16772216, 10000},
    {-16782215, 10000},
    // 2^21 dollars: steps grow to 1/4 and the half-way products end (the last at 209715176).
    {209710000, 10000},
    {-209719999, 10000},
    {INT32_MAX - 99999, 100000},
    {INT32_MIN, 100000},
    {INT32_MIN, 4206629, 1021},  // the last one is INT32_MAX - 107
};

// One line per run: first amount, count, stride, hash; both programs print it this way.
inline void printRunHash(std::FILE* out, const AmountRun& run, std::uint64_t hash) {
  std::fprintf(out, "%" PRId64 " %" PRId64 " %" PRId64 " %016" PRIx64 "\n", run.first, run.count,
               run.stride, hash);
}
