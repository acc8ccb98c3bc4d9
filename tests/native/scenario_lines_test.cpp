// How the scenario interpreter takes its lines: each whole, however long, and a line it cannot
// read quoted in its fault only so far that the fault stays one short line.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "native_platform.h"
#include "scenario.h"

namespace {

// The trace's first fault, or its last line when there is none.
std::string outcome(const std::string& scenarioText) {
  std::FILE* lines = fmemopen(const_cast<char*>(scenarioText.data()), scenarioText.size(), "r");
  char* traceText = nullptr;
  std::size_t traceSize = 0;
  std::FILE* trace = open_memstream(&traceText, &traceSize);
  {
    NativePlatform platform;
    scenario::Game game(platform, trace);
    scenario::run(lines, game, platform);
  }
  std::fclose(lines);
  std::fclose(trace);
  const std::string written(traceText, traceSize);
  std::free(traceText);
  const std::size_t fault = written.find("FAULT: ");
  if (fault != std::string::npos) return written.substr(fault, written.find('\n', fault) - fault);
  const std::size_t last = written.rfind('\n', written.size() - 2);
  return written.substr(last + 1, written.size() - last - 2);
}

TEST(ScenarioLineTest, EachLineIsReadWholeAndAFaultQuotesItsStart) {
  const std::string word(1 << 20, 'w');
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "\u00e9";
  const struct {
    std::string scenario, expected;
  } cases[] = {
      {"dayz 2\n", "FAULT: scenario line 1: cannot read \"dayz 2\""},
      {word + "\n", "FAULT: scenario line 1: cannot read \"" + std::string(57, 'w') + "...\""},
      {"cash 5\ndayz " + word,
       "FAULT: scenario line 2: cannot read \"dayz " + std::string(52, 'w') + "...\""},
      // The 57th byte is the second of an e with an accent: the cut comes before that e.
      {"dayz x" + accents,
       "FAULT: scenario line 1: cannot read \"dayz x" + accents.substr(0, 50) + "...\""},
      // A long comment is one line, not the start of another.
      {"# " + std::string(5000, 'c') + "\ncash 5\n", "# clock 0 ms"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(c.scenario), c.expected) << c.scenario.substr(0, 80);
  }
}

}  // namespace
