// dollars_verify: formatDollars against glibc's printf, which prints the exact binary value of
// the single-precision product rounded half to even (see printf_oracle.h).
//   dollars_verify table          the oracle against the money table of the tests
//   dollars_verify sample         formatDollars against the oracle on the fixed sample
//   dollars_verify sample-hashes  the oracle's hash line for each run of the sample
//   dollars_verify all [--threads N] [--blocks FIRST COUNT] [--hashes FILE]
//                                 every int32 amount, in blocks of 2^24; FILE gets the
//                                 oracle's hash line for each block
// Exits 0 when everything agrees, 1 on any mismatch, 2 on bad arguments.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dollar_cases.h"
#include "sweep.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: dollars_verify table | sample | sample-hashes |\n"
               "       all [--threads N] [--blocks FIRST COUNT] [--hashes FILE]\n");
  return 2;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int checkTable() {
  int failed = 0;
  for (const DollarCase& c : kDollarCases) {
    const OracleText text = oracleDollars(c.amount);
    if (std::strcmp(text.data(), c.text) == 0) continue;
    ++failed;
    std::printf("oracle: %d cents gave \"%s\", the table says \"%s\"\n", static_cast<int>(c.amount),
                text.data(), c.text);
  }
  const int cases = static_cast<int>(std::size(kDollarCases));
  std::printf("oracle against the money table: %d cases, %d disagree\n", cases, failed);
  return failed == 0 ? 0 : 1;
}

int report(const SweepResult& result, const char* runsName, std::size_t runs) {
  for (const Mismatch& m : result.firstMismatches) {
    std::printf("mismatch: %d cents: formatDollars \"%s\", printf \"%s\"\n",
                static_cast<int>(m.amount), m.actual.data(), m.expected.data());
  }
  std::printf("amounts compared: %lld\nmismatches: %lld\n%s: %zu\n",
              static_cast<long long>(result.compared), static_cast<long long>(result.mismatches),
              runsName, runs);
  return result.mismatches == 0 ? 0 : 1;
}

bool readInt(const char* text, long long low, long long high, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return *text != '\0' && *end == '\0' && value >= low && value <= high;
}

int checkAll(int argc, char** argv) {
  long long threads = 2, firstBlock = 0, blocks = kBlockCount;
  const char* hashFile = nullptr;
  for (int i = 2; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (std::strcmp(argv[i], "--threads") == 0 && more) {
      if (!readInt(argv[++i], 1, 64, threads)) return usage();
    } else if (std::strcmp(argv[i], "--blocks") == 0 && i + 2 < argc) {
      if (!readInt(argv[++i], 0, kBlockCount - 1, firstBlock)) return usage();
      if (!readInt(argv[++i], 1, kBlockCount - firstBlock, blocks)) return usage();
    } else if (std::strcmp(argv[i], "--hashes") == 0 && more) {
      hashFile = argv[++i];
    } else {
      return usage();
    }
  }
  std::vector<AmountRun> runs;
  for (long long b = firstBlock; b < firstBlock + blocks; ++b) runs.push_back(blockRun(b));

  const auto start = std::chrono::steady_clock::now();
  const SweepResult result =
      sweep(runs, {.compare = true, .threads = static_cast<int>(threads), .progressEvery = 16});
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  if (hashFile != nullptr) {
    std::FILE* out = std::fopen(hashFile, "w");
    if (out == nullptr) {
      std::perror(hashFile);
      return 2;
    }
    for (std::size_t r = 0; r < runs.size(); ++r) printRunHash(out, runs[r], result.hashes[r]);
    if (std::fclose(out) != 0) {
      std::perror(hashFile);
      return 2;
    }
  }
  const int status = report(result, "blocks", runs.size());
  std::printf("threads: %lld\nelapsed seconds: %.1f\nCPU seconds: %.1f\n", threads, elapsed.count(),
              cpuSeconds());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const char* mode = argv[1];
  if (std::strcmp(mode, "all") == 0) return checkAll(argc, argv);
  if (argc != 2) return usage();
  if (std::strcmp(mode, "table") == 0) return checkTable();
  const bool hashesOnly = std::strcmp(mode, "sample-hashes") == 0;
  if (!hashesOnly && std::strcmp(mode, "sample") != 0) return usage();

  const SweepResult result = sweep(kSampleRuns, {.compare = !hashesOnly, .threads = 1});
  if (!hashesOnly) return report(result, "runs", std::size(kSampleRuns));
  for (std::size_t r = 0; r < std::size(kSampleRuns); ++r) {
    printRunHash(stdout, kSampleRuns[r], result.hashes[r]);
  }
  return 0;
}
