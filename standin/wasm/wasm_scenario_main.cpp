// The WebAssembly build's scenario runner, run by Node with the real file system:
//   node standin_scenario.js SCENARIO            writes the trace to standard output
//   node standin_scenario.js SCENARIO EXPECTED   compares it with EXPECTED, a trace of the real
//                                                DLL under Wine, as the native tests do
// Relative paths in a scenario start at the working directory, the checkout for the tests.
// Exit status: 0 when the run had no fault (and gave the expected trace), 1 otherwise, 2 for
// bad usage.
#include <cstdio>
#include <string>
#include <vector>

#include "scenario.h"
#include "wasm_platform.h"

namespace {

// The platform that wrote the expected traces: the Wine runner.
constexpr char kExpectedFrom[] = "windows";

std::vector<std::string> readLines(std::FILE* file) {
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
    } else {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Every line where the two differ, as "-expected" / "+actual".
bool reportDifferences(const std::vector<std::string>& expected,
                       const std::vector<std::string>& actual) {
  bool differ = false;
  for (std::size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
    const bool hasExpected = i < expected.size(), hasActual = i < actual.size();
    if (hasExpected && hasActual && expected[i] == actual[i]) continue;
    differ = true;
    std::printf("line %zu:\n", i + 1);
    if (hasExpected) std::printf("-%s\n", expected[i].c_str());
    if (hasActual) std::printf("+%s\n", actual[i].c_str());
  }
  return differ;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: standin_scenario SCENARIO [EXPECTED]\n", stderr);
    return 2;
  }
  std::FILE* lines = std::fopen(argv[1], "r");
  if (lines == nullptr) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<std::string> expected;
  if (argc == 3) {
    std::FILE* file = std::fopen(argv[2], "r");
    if (file == nullptr) {
      std::fprintf(stderr, "cannot read %s\n", argv[2]);
      return 2;
    }
    expected = readLines(file);
    std::fclose(file);
  }
  std::FILE* trace = argc == 3 ? std::tmpfile() : stdout;
  if (trace == nullptr) return 1;
  scenario::Result result;
  {
    WasmPlatform platform;
    scenario::Game game(platform, trace);
    result = scenario::run(lines, game, platform);
  }
  std::fclose(lines);
  if (argc == 2) return result.faulted ? 1 : 0;
  std::rewind(trace);
  const std::vector<std::string> actual = readLines(trace);
  std::fclose(trace);
  const bool differ =
      reportDifferences(scenario::withoutPlatformNotes(kExpectedFrom, expected, result), actual);
  if (differ) std::printf("the trace of %s differs from %s\n", argv[1], argv[2]);
  if (result.faulted) std::printf("the run had a fault\n");
  return differ || result.faulted ? 1 : 0;
}
