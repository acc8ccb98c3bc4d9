// The fuzzers' seeds are what their names say: each seed of the settings check's corpus gives
// the settings, the finding about the whole file and the lines it is named for, and the
// reader's corpus holds the same files after its 8 bytes of starting settings.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "padded_input.h"
#include "report.h"

namespace {

namespace fs = std::filesystem;
using config_check::Outcome;

struct SeedCase {
  const char* name;
  std::int32_t dailyRent, bountyAfterDays;
  // Words of the one finding about the whole file the seed is named for; none when empty.
  const char* headline;
  // A line outcome the seed shows, by line number (0: none to look at).
  int line;
  Outcome outcome;
};

constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;

constexpr SeedCase kSeeds[] = {
    {"blank-values", 5000, 7, "", 2, Outcome::Unchanged},
    {"bytes", 0, 0, "", 1, Outcome::Ignored},
    {"chunk-crlf", 7, 7, "", 2, Outcome::Set},
    {"chunk-lone-cr", 5000, 3, "carriage return", 2, Outcome::Ignored},
    {"cr-only", 750, 7, "carriage return", 1, Outcome::Set},
    {"crlf", 750, 3, "", 2, Outcome::Set},
    {"ctrl-z", 75, 2, "", 3, Outcome::NotRead},
    {"example", 750, 10, "", 4, Outcome::Ignored},
    {"limits", kMin, kMin, "", 3, Outcome::Set},
    {"long-digits", kMax, kMin, "", 1, Outcome::Set},
    {"mistakes", 1250, 7, "", 2, Outcome::Ignored},
    {"names-written-otherwise", 5000, 7, "", 4, Outcome::Ignored},
    {"other-line-breaks", 5000, 7, "vertical tab", 1, Outcome::Ignored},
    {"repeats", 0, 4, "", 4, Outcome::Unchanged},
    {"signs", 0, 0, "", 3, Outcome::Set},
    {"utf16le", 5000, 7, "UTF-16", 0, Outcome::Set},
    {"utf8-bom", 5000, 3, "byte-order mark", 1, Outcome::Ignored},
    {"read-limit-cuts-a-line", 100, 7, "longer than", 3, Outcome::NotRead},
    {"read-limit-after-a-line-feed", 75, 7, "longer than", 3, Outcome::Set},
    {"read-limit-between-cr-and-lf", 100, 7, "longer than", 3, Outcome::NotRead},
    {"read-limit-inside-the-first-line", 5000, 7, "longer than", 1, Outcome::NotRead},
    {"read-limit-and-more-past-the-look", 5000, 3, "longer than", 2, Outcome::NotRead},
};

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string fileOf(const std::string& input) {
  return fuzz_input::fileBytes(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::set<std::string> seedNames(const fs::path& corpus) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class CorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rent-corpus-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  config_check::Report check(const std::string& file) {
    const fs::path path = directory_ / "rent_config.ini";
    std::ofstream(path, std::ios::binary) << file;
    return config_check::checkSettingsFile(path);
  }

  fs::path directory_;
};

TEST_F(CorpusTest, EachSeedOfTheCheckShowsWhatItIsNamedFor) {
  std::set<std::string> named;
  for (const SeedCase& seed : kSeeds) {
    SCOPED_TRACE(seed.name);
    named.insert(seed.name);
    const config_check::Report report =
        check(fileOf(readFile(fs::path(RENT_FUZZ_CHECK_SEEDS) / seed.name)));
    EXPECT_TRUE(report.error.empty()) << report.error;
    EXPECT_EQ(report.settings[0], seed.dailyRent);
    EXPECT_EQ(report.settings[1], seed.bountyAfterDays);
    const auto headlines = config_check::findingsOn(report, config_check::Topic::File);
    const bool headline =
        std::any_of(headlines.begin(), headlines.end(), [&](const config_check::Finding& h) {
          return *seed.headline != '\0' && h.text.find(seed.headline) != std::string::npos;
        });
    EXPECT_EQ(headline, *seed.headline != '\0') << config_check::textReport(report);
    if (*seed.headline == '\0') EXPECT_TRUE(headlines.empty());
    if (seed.line == 0) continue;
    const auto line =
        std::find_if(report.lines.begin(), report.lines.end(),
                     [&](const config_check::LineReport& l) { return l.number == seed.line; });
    ASSERT_NE(line, report.lines.end());
    EXPECT_EQ(line->outcome, seed.outcome) << config_check::textReport(report);
  }
  EXPECT_EQ(seedNames(RENT_FUZZ_CHECK_SEEDS), named)
      << "a seed without its row, or a row without its seed";
}

TEST_F(CorpusTest, TheReaderHasTheSameFilesAfterItsStartingSettings) {
  EXPECT_EQ(seedNames(RENT_FUZZ_CONFIG_SEEDS), seedNames(RENT_FUZZ_CHECK_SEEDS));
  for (const std::string& name : seedNames(RENT_FUZZ_CONFIG_SEEDS)) {
    SCOPED_TRACE(name);
    const std::string reader = readFile(fs::path(RENT_FUZZ_CONFIG_SEEDS) / name);
    ASSERT_GE(reader.size(), 8u);
    EXPECT_EQ(fileOf(reader.substr(8)), fileOf(readFile(fs::path(RENT_FUZZ_CHECK_SEEDS) / name)));
  }
}

TEST(PaddedInputTest, StandsForTheFileItDescribes) {
  const std::string mark(fuzz_input::kPadMark);
  const struct {
    std::string input, file;
  } cases[] = {
      {"DailyRent=1\n", "DailyRent=1\n"},
      {"", ""},
      // Too short to hold its header: the file itself.
      {mark + "\x03", mark + "\x03"},
      // count 3, at 2, unit "ab": "he" + "aba" + "ad".
      {mark + std::string("\x03\x00\x00\x02\x00\x02", 6) + "abhead", "heabaad"},
      // An empty unit pads with "x"; `at` past the bytes pads at the end.
      {mark + std::string("\x02\x00\x00\x09\x00\x00", 6) + "ab", "abxx"},
      // A unit cut short by the end of the input.
      {mark + std::string("\x04\x00\x00\x00\x00\x05", 6) + "ab", "abab"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileOf(c.input), c.file) << testing::PrintToString(c.input);
  // The padding is capped, whatever the count says.
  EXPECT_EQ(fileOf(mark + std::string("\xFF\xFF\xFF\x00\x00\x00", 6)).size(),
            fuzz_input::kMaxPadding);
}

}  // namespace
