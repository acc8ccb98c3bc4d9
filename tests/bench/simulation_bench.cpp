// The simulation engine as the planner page runs it (the plug-in's code linked in, every wait
// answered inside it: standin/wasm/wasm_platform.h), natively and optimised, so that perf can
// say where a long run's time goes:
//
//   simulation_bench [DAYS [RUNS]]   DAYS game days (100,000), RUNS times (5): each run's time
//                                    and its processor time in user mode (the kernel's share
//                                    is mostly the first touch of the days' memory), the best
//                                    of each, and a checksum of the CSV to compare builds
//
// The run pays, runs into debt, draws bounties and jumps the calendar, as a modder's long run
// does; it plays with the sample settings file in a folder of its own under the system's
// temporary folder.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "outputs.h"
#include "play.h"
#include "run_options.h"
#include "wasm_platform.h"

int main(int argc, char** argv) {
  const std::string days = argc > 1 ? argv[1] : "100000";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "rent-simulation-bench";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "rent_config.ini") << "DailyRent=5000\nBountyAfterDays=3\n";

  simulation::RunOptions options;
  std::string error, field;
  if (!simulation::readFields(days, "20000", "0,0,0,0,9000,0,40000", "9:+3, 20:0, 33:-2", options,
                              error, field)) {
    std::fprintf(stderr, "%s: %s\n", field.c_str(), error.c_str());
    return 2;
  }
  options.config = "";
  const auto userMs = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3;
  };
  double best = 0, bestUser = 0;
  for (int run = 0; run < runs; ++run) {
    simulation::Run result;
    const double userStart = userMs();
    const auto start = std::chrono::steady_clock::now();
    {
      WasmPlatform platform;
      simulation::Stage stage{platform, folder.string(), "RentPlugin.asi", nullptr, nullptr};
      if (!simulation::play(options, stage, result, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
      }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double user = userMs() - userStart;
    best = run == 0 || ms < best ? ms : best;
    bestUser = run == 0 || user < bestUser ? user : bestUser;
    const std::string csv = simulation::csv(result.days);
    std::printf("run %d: %s days in %.1f ms (%.1f ms user), CSV %zu bytes, checksum %zx\n", run + 1,
                days.c_str(), ms, user, csv.size(), std::hash<std::string>{}(csv));
  }
  std::printf("best: %.1f ms, %.1f ms user\n", best, bestUser);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder);
  return 0;
}
