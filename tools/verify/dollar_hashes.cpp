// dollar_hashes: the plug-in's dollar texts, from formatDollars as the release compiler builds
// it, hashed per run of amounts; run under Wine and compared line by line with the hashes that
// dollars_verify computes natively from the printf oracle (msvcrt's printf is not exact, so the
// oracle cannot run here).
//   dollar_hashes sample              one line per run of the fixed sample
//   dollar_hashes blocks FIRST COUNT  one line per block of 2^24 amounts
#include <cstdlib>
#include <cstring>

#include "amount_runs.h"
#include "rent/dollars.h"
#include "text_hash.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: dollar_hashes sample | blocks FIRST COUNT\n");
  return 2;
}

void printHash(const AmountRun& run) {
  TextHash hash;
  for (std::int64_t i = 0; i < run.count; ++i) hash.add(formatDollars(run.at(i)).data());
  printRunHash(stdout, run, hash.value());
  std::fflush(stdout);
}

bool readInt(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "sample") == 0) {
    for (const AmountRun& run : kSampleRuns) printHash(run);
    return 0;
  }
  long first = 0;
  long count = 0;
  if (argc != 4 || std::strcmp(argv[1], "blocks") != 0 ||
      !readInt(argv[2], 0, kBlockCount - 1, first) ||
      !readInt(argv[3], 1, kBlockCount - first, count)) {
    return usage();
  }
  for (long block = first; block < first + count; ++block) printHash(blockRun(block));
  return 0;
}
