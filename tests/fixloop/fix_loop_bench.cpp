// The fix loop over many generated files, for scripts/bench: the rate of each fault class, the
// habits behind it and a few examples of each, so a developer sees what the check gets wrong.
//
//   fix_loop_bench [FILES [FIRST_SEED]]     (100,000 files from seed 1 by default)
//   fix_loop_bench --show SEED              one file: its lines, the check's report, the file
//                                           after one round of fixes and the report on it

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fix_loop.h"
#include "text.h"

namespace {

// Prints one generated file for a seed. It shows the language code and saving, then each line with
// the habit that made it, marked where the plug-in reads it otherwise than meant. Then come the
// check's report on the saved bytes and every finding of a fix round, each as its fault letter and
// example. It always returns 0.
int show(std::uint64_t seed) {
  const fix_loop::PlayerFile file = fix_loop::playerFile(seed);
  std::printf("%s, %s\n", file.language->code,
              std::string(fix_loop::savingName(file.saving)).c_str());
  for (const fix_loop::PlayerLine& line : file.lines) {
    std::printf("  %s: %s%s\n", line.habit, config_check::displayText(line.text).c_str(),
                fix_loop::saysOtherwise(line) ? "  (says otherwise)" : "");
  }
  // The check runs on the file's bytes, not on its lines, so the saving (UTF-16, lone carriage
  // returns and the like) shapes this report.
  const config_check::Report first = fix_loop::checkBytes(file.bytes);
  std::printf("\n%s\n", config_check::textReport(first).c_str());
  for (const fix_loop::Finding& finding : fix_loop::runFixLoop(file)) {
    std::printf("(%c) %s\n", fix_loop::faultLetter(finding.fault), finding.example.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only a call with exactly two arguments and --show as the first picks the single-file mode; any
  // other call reads the first argument as the file count.
  if (argc == 3 && std::string(argv[1]) == "--show")
    return show(std::strtoull(argv[2], nullptr, 10));
  const std::uint64_t files = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const auto start = std::chrono::steady_clock::now();
  const fix_loop::Tally tally = fix_loop::runFiles(seed, files);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fix loop: %llu files from seed %llu in %.1f s (%.0f files a second)\n",
              static_cast<unsigned long long>(tally.files), static_cast<unsigned long long>(seed),
              seconds, static_cast<double>(tally.files) / seconds);
  std::printf("files the generator mislabels (must be 0): %llu\n",
              static_cast<unsigned long long>(tally.generatorFaults));
  for (const std::string& example : tally.generatorExamples) std::printf("  %s\n", example.c_str());
  // Casting each index to Fault takes the fault values to run from 0 to kFaultCount - 1. The
  // denominator falls back to 1, so a run of zero files prints 0.00 % instead of dividing by zero.
  for (std::size_t i = 0; i < fix_loop::kFaultCount; ++i) {
    const auto fault = static_cast<fix_loop::Fault>(i);
    std::printf("(%c) %6.2f %%  %llu files: %s\n", fix_loop::faultLetter(fault),
                100.0 * static_cast<double>(tally.filesWith[i]) /
                    static_cast<double>(tally.files ? tally.files : 1),
                static_cast<unsigned long long>(tally.filesWith[i]),
                std::string(fix_loop::faultMeaning(fault)).c_str());
  }
  for (std::size_t i = 0; i < fix_loop::kFaultCount; ++i) {
    if (tally.filesWith[i] == 0) continue;
    const auto fault = static_cast<fix_loop::Fault>(i);
    std::printf("\n(%c) %s, by the habit behind it, with its first file:\n",
                fix_loop::faultLetter(fault), std::string(fix_loop::faultMeaning(fault)).c_str());
    std::vector<std::pair<std::uint64_t, std::string>> habits;
    // Pairs are stored as (count, habit) so that sorting through reverse iterators puts the most
    // frequent habit first, with ties going by habit name in reverse order; counts 12 and 5 print
    // 12 first.
    for (const auto& [habit, count] : tally.habits[i]) habits.emplace_back(count, habit);
    std::sort(habits.rbegin(), habits.rend());
    for (const auto& [count, habit] : habits) {
      // at() throws std::out_of_range unless the tally kept an example for every habit it counted.
      std::printf("  %s: %llu\n    %s\n", habit.c_str(), static_cast<unsigned long long>(count),
                  tally.examples[i].at(habit).c_str());
    }
  }
  // A nonzero exit status flags a mislabelled generated file, not a fault of the check.
  return tally.generatorFaults == 0 ? 0 : 1;
}
