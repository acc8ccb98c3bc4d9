// Every scenario of tests/wine/scenarios, played natively against the plug-in's code: the trace
// must be the one the real DLL gives under Wine, line for line, as its .expected file holds it.
// Notes of the Wine runner's own verbs ("# windows: ..."), which a linked plug-in's platform
// cannot honour, are not expected natively; a run that ends at such a verb is compared up to
// it.
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "native_platform.h"

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

const fs::path kScenarios = fs::path(RENT_SOURCE_DIR) / "tests/wine/scenarios";

std::vector<std::string> scenarioNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kScenarios)) {
    if (entry.path().extension() == ".scenario") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

Lines readLines(std::istream& in) {
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ScenarioTest : public testing::TestWithParam<std::string> {
 protected:
  // The scenarios name their files relative to the source tree, as the Wine tests run them.
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(RENT_SOURCE_DIR);
  }
  void TearDown() override { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

TEST_P(ScenarioTest, GivesTheTraceTheRealPlugInGivesUnderWine) {
  const fs::path path = kScenarios / (GetParam() + ".scenario");
  std::FILE* lines = std::fopen(path.c_str(), "r");
  ASSERT_NE(lines, nullptr) << path;
  std::FILE* trace = std::tmpfile();
  ASSERT_NE(trace, nullptr);
  scenario::Result result;
  {
    NativePlatform platform;
    scenario::Game game(platform, trace);
    result = scenario::run(lines, game, platform);
  }
  std::fclose(lines);
  std::string written(static_cast<std::size_t>(std::ftell(trace)), '\0');
  std::rewind(trace);
  written.resize(std::fread(written.data(), 1, written.size(), trace));
  std::fclose(trace);

  std::istringstream actual(written);
  std::ifstream expected(kScenarios / (GetParam() + ".expected"));
  ASSERT_TRUE(expected) << "no expected trace for " << path;
  EXPECT_FALSE(result.faulted) << written;
  EXPECT_EQ(readLines(actual),
            scenario::withoutPlatformNotes("windows", readLines(expected), result));
}

INSTANTIATE_TEST_SUITE_P(Native, ScenarioTest, testing::ValuesIn(scenarioNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
