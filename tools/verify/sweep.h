#pragma once
// Runs of amounts checked natively: formatDollars against the printf oracle, and the oracle's
// texts hashed per run for the comparison with the Windows build.

#include <cstdint>
#include <span>
#include <vector>

#include "amount_runs.h"
#include "printf_oracle.h"
#include "rent/dollars.h"

struct Mismatch {
  std::int32_t amount;
  OracleText expected;
  DollarText actual;
};

struct SweepResult {
  std::int64_t compared = 0;
  std::int64_t mismatches = 0;
  std::vector<Mismatch> firstMismatches;  // the lowest amounts, at most kReportedMismatches
  std::vector<std::uint64_t> hashes;      // of the oracle's texts, one per run
};

inline constexpr std::size_t kReportedMismatches = 10;

struct SweepOptions {
  bool compare = true;    // false: only hash the oracle's texts
  int threads = 1;        // runs are handed out one at a time
  int progressEvery = 0;  // print a progress line after this many runs; 0 for none
};

SweepResult sweep(std::span<const AmountRun> runs, const SweepOptions& options);
