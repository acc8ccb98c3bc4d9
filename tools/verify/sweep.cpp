/*
 * Runs are handed to workers one at a time through a shared atomic counter. Each worker hashes the
 * oracle's texts for its run and, when comparing, checks formatDollars against them, all without
 * locking. It then merges its counts and mismatches into the shared result under one mutex. The
 * calling thread works alongside the spawned ones.
 */
#include "sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "text_hash.h"

namespace {

bool byAmount(const Mismatch& a, const Mismatch& b) {
  return a.amount < b.amount;
}

// Keeps the lowest amounts only, so the report does not depend on how threads interleave.
void keepFirst(std::vector<Mismatch>& mismatches) {
  std::sort(mismatches.begin(), mismatches.end(), byAmount);
  if (mismatches.size() > kReportedMismatches) mismatches.resize(kReportedMismatches);
}

}  // namespace

SweepResult sweep(std::span<const AmountRun> runs, const SweepOptions& options) {
  SweepResult result;
  result.hashes.assign(runs.size(), 0);
  std::atomic<std::size_t> nextRun{0};
  std::mutex merge;
  std::size_t runsDone = 0;
  const auto start = std::chrono::steady_clock::now();

  const auto work = [&] {
    // Each post-increment hands out a distinct run index; a worker stops once the index passes the
    // last run.
    for (std::size_t r = nextRun++; r < runs.size(); r = nextRun++) {
      const AmountRun& run = runs[r];
      TextHash hash;
      std::int64_t mismatches = 0;
      std::vector<Mismatch> first;
      for (std::int64_t i = 0; i < run.count; ++i) {
        const std::int32_t amount = run.at(i);
        const OracleText expected = oracleDollars(amount);
        hash.add(expected.data());
        if (!options.compare) continue;
        const DollarText actual = formatDollars(amount);
        if (std::strcmp(actual.data(), expected.data()) == 0) continue;
        ++mismatches;
        // The per-run cap keeps memory small; the merge below still keeps only the lowest amounts
        // overall.
        if (first.size() < kReportedMismatches) first.push_back({amount, expected, actual});
      }

      const std::lock_guard<std::mutex> lock(merge);
      // Storing the hash by index keeps hashes in run order, whichever thread finishes first.
      result.hashes[r] = hash.value();
      if (options.compare) result.compared += run.count;
      result.mismatches += mismatches;
      result.firstMismatches.insert(result.firstMismatches.end(), first.begin(), first.end());
      keepFirst(result.firstMismatches);
      ++runsDone;
      if (options.progressEvery > 0 && runsDone % options.progressEvery == 0) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("  %zu of %zu runs done, %lld mismatches, %.0f s\n", runsDone, runs.size(),
                    static_cast<long long>(result.mismatches), elapsed.count());
        std::fflush(stdout);
      }
    }
  };

  std::vector<std::thread> workers;
  // This starts at 1 because the caller runs work itself, so threads = 1 spawns no thread.
  for (int t = 1; t < options.threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  return result;
}
