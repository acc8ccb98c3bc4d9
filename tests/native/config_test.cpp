/*
 * Tests the plug-in's settings reader through loadRentConfig, with rent_config.ini written into
 * the fixture's directory, and once directly through rent_config::readRentConfig for its per-line
 * report. ConfigTest writes the file byte for byte, and readFile resets to fresh load state before
 * loading, so each case starts from the same values. Tests that need to see what a reading leaves
 * alone set DailyRent and BountyAfterDays by hand and call loadRentConfig themselves. The cases
 * cover number parsing, line splitting, chunk ends, the read limit and missing files.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "config/rent_config.h"
#include "config/rent_config_reader.h"
#include "plugin_fixture.h"
#include "settings_files.h"

using namespace std::string_literals;
using settings_files::paddedToReadLimit;
using settings_files::utf16;

namespace {

class ConfigTest : public PluginTest {
 protected:
  void writeFile(const std::string& bytes) {
    // Binary and truncating, so the bytes land exactly as given, CR and Ctrl+Z included, and no
    // tail of a longer earlier file remains.
    std::ofstream file(directory() / "rent_config.ini", std::ios::binary | std::ios::trunc);
    file << bytes;
    ASSERT_TRUE(file.good());
  }

  // Reads a settings file of these bytes, as a fresh load does.
  void readFile(const std::string& bytes) {
    writeFile(bytes);
    // The reset comes before loading so that a case's expectations never depend on what the
    // previous case left; settings no line touches then read as their defaults.
    giveFreshLoadState();
    loadRentConfig();
  }
};

// The same text saved by an editor that ends lines in CR LF.
std::string withCrLf(const std::string& text) {
  std::string result;
  // Every LF turns into CR LF and every other byte is copied, so "a\nb" becomes "a\r\nb".
  for (const char c : text) result += c == '\n' ? "\r\n" : std::string(1, c);
  return result;
}

}  // namespace

TEST_F(ConfigTest, ValueTextGivesTheSettingByTheDecimalRules) {
  // An empty optional marks a value after which the setting keeps what it had.
  const std::optional<std::int32_t> unchanged;
  const struct {
    std::string value;  // everything after the first '=' of the line
    std::optional<std::int32_t> setting;
  } cases[] = {
      {"250", 250},
      {"+250", 250},
      {" \t 250", 250},
      {"\v\f\r250", 250},
      {"250 dollars", 250},
      {"250\rx", 250},
      {"250;comment", 250},
      {"000250", 250},
      {"0", 0},
      {"-0", 0},
      {"0x250", 0},
      {"2.50", 2},
      {"2,500", 2},
      {"1e3", 1},
      {"-250", -250},
      {"- 250", 0},
      {"=250", 0},
      {"$250", 0},
      {"rent", 0},
      {"+", 0},
      {"-", 0},
      {"+-5", 0},
      {"-+5", 0},
      {"\xA0"
       "250",
       0},  // a no-break space is no white space
      {"\x80"
       "250",
       0},
      {"\0"
       "250"s,
       0},
      {"", unchanged},
      {"   ", unchanged},
      {" \t\v\f\r", unchanged},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"4294967296", INT32_MAX},
      {"4294967301", INT32_MAX},  // 2^32 + 5: a 32-bit wrap would give 5
      {"18446744073709551621", INT32_MAX},
      {"99999999999999999999", INT32_MAX},
      {"0000000000000000000002147483647", INT32_MAX},
      {"0000000000000000000000000000042", 42},
      {"-2147483648", INT32_MIN},
      {"-2147483647", -2147483647},
      {"-2147483649", INT32_MIN},
      {"-4294967296", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
  };
  // No case produces this start value, so a setting left alone can be told apart from one written
  // as 0 or capped.
  const std::int32_t start = -4321;
  for (const auto& c : cases) {
    // Each value goes under both keys, and the other setting must still hold the start, so a line
    // writes only its own key.
    for (const bool daily : {true, false}) {
      const std::string line = (daily ? "DailyRent=" : "BountyAfterDays=") + c.value + "\n";
      writeFile(line);
      DailyRent = start;
      BountyAfterDays = start;
      loadRentConfig();
      const std::int32_t written = daily ? DailyRent : BountyAfterDays;
      const std::int32_t other = daily ? BountyAfterDays : DailyRent;
      // For " \t\v\f\r" nothing is stored and -4321 remains; for "250;comment" the digits stop at
      // ';' and 250 is written.
      EXPECT_EQ(written, c.setting.value_or(start)) << testing::PrintToString(line);
      EXPECT_EQ(other, start) << testing::PrintToString(line);
    }
  }
}

// The expectations follow Windows text mode: CR LF reads as LF, and a lone CR stays in the line
// and ends the number there, so "CR only: one line" never reaches its second key. Ctrl+Z ends the
// file, but the part of the line before it is still read, as "Ctrl+Z mid-number" gives 75.
TEST_F(ConfigTest, LinesAreSplitAsWindowsTextModeReadsThem) {
  // The defaults stand for a setting that no line of the case changes.
  const std::int32_t rent = kDefaultDailyRent, days = kDefaultBountyAfterDays;
  const struct {
    const char* name;
    std::string file;
    std::int32_t dailyRent, bountyAfterDays;
  } cases[] = {
      {"empty file", "", rent, days},
      {"empty lines only", "\n\n\r\n\n", rent, days},
      {"LF", "DailyRent=750\nBountyAfterDays=3\n", 750, 3},
      {"CR LF", "DailyRent=750\r\nBountyAfterDays=3\r\n", 750, 3},
      {"CR CR LF", "DailyRent=750\r\r\nBountyAfterDays=3\r\r\n", 750, 3},
      {"LF CR starts the next key with CR", "DailyRent=750\n\rBountyAfterDays=3\n", 750, days},
      {"CR only: one line", "DailyRent=750\rBountyAfterDays=3\r", 750, days},
      {"CR only, setting not first", "[Rent]\rDailyRent=750\r", rent, days},
      {"CR inside a key", "Daily\rRent=750\n", rent, days},
      {"CR before =", "DailyRent\r=750\n", rent, days},
      {"CR ends the file", "BountyAfterDays=-\r", rent, 0},
      {"Ctrl+Z between lines",
       "DailyRent=750\n\x1A"
       "BountyAfterDays=3\n",
       750, days},
      {"Ctrl+Z mid-number",
       "DailyRent=75\x1A"
       "0\nBountyAfterDays=3\n",
       75, days},
      {"Ctrl+Z in a key", "Daily\x1ARent=750\n", rent, days},
      {"Ctrl+Z first",
       "\x1A"
       "DailyRent=750\n",
       rent, days},
      {"CR then Ctrl+Z", "BountyAfterDays=3\r\x1A\nDailyRent=750", rent, 3},
      {"last line without LF", "BountyAfterDays=3\nDailyRent=750", 750, 3},
      {"key alone", "DailyRent\nBountyAfterDays", rent, days},
      {"empty value", "DailyRent=\nBountyAfterDays=", rent, days},
      {"word value", "DailyRent=fifty\nBountyAfterDays=seven", 0, 0},
      {"two =, number first", "DailyRent=250=300\n", 250, days},
      {"two =, second first", "DailyRent==250\n", 0, days},
      {"later line decides", "DailyRent=1\nDailyRent=2\nDailyRent=750\n", 750, days},
      {"later empty value leaves it",
       "DailyRent=750\nDailyRent=\nBountyAfterDays=3\n"
       "BountyAfterDays= \t\n",
       750, 3},
      {"later word sets 0", "DailyRent=750\nDailyRent=x\n", 0, days},
      {"later key alone leaves it", "DailyRent=750\nDailyRent\n", 750, days},
      {"keys in any order among others", "x=1\nBountyAfterDays=3\n\n;c\nDailyRent=750\ny\n", 750,
       3},
      {"zero and negative stored", "DailyRent=0\nBountyAfterDays=-3\n", 0, -3},
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBF"
       "DailyRent=750\nBountyAfterDays=3\n",
       rent, 3},
      {"UTF-16", utf16("DailyRent=750\r\nBountyAfterDays=3\r\n"), rent, days},
      {"NUL in a key", "Daily\0Rent=750\n"s, rent, days},
      {"NUL after a number",
       "DailyRent=750\0"
       "9\n"s,
       750, days},
      {"high bytes in other lines", "\xFF\xFE\x80\nDailyRent=750\n", 750, days},
      {"other letter case", "dailyrent=750\nBOUNTYAFTERDAYS=3\n", rent, days},
      {"blank before =", "DailyRent =750\nBountyAfterDays\t=3\n", rent, days},
      {"indented key", " DailyRent=750\n\tBountyAfterDays=3\n", rent, days},
      {"comment after the number", "DailyRent=750 ; cents\nBountyAfterDays=3# days\n", 750, 3},
      {"comment lines", "; DailyRent=1\n# DailyRent=2\n// BountyAfterDays=3\n", rent, days},
      {"keys near the recognised ones",
       "Daily=1\nDailyRen=2\nDailyRentX=3\nBountyAfterDay=4\nBountyAfterDaysX=5\n"
       "DailyRentBountyAfterDays=6\n=7\nDailyRant=8\nBountyAfterdays=9\n",
       rent, days},
  };
  for (const auto& c : cases) {
    readFile(c.file);
    EXPECT_EQ(DailyRent, c.dailyRent) << c.name;
    EXPECT_EQ(BountyAfterDays, c.bountyAfterDays) << c.name;
  }
}

// The line "BountyAfterDays = 3" does not count, because a blank before '=' makes the key unknown,
// and the text after the last line's number is ignored; with LF or CR LF the result is 750 and 10.
TEST_F(ConfigTest, FiveLineExampleSetsBothInEitherLineEnding) {
  const std::string example =
      "[Rent]\n"
      "; rent in cents per day\n"
      "DailyRent=750\n"
      "BountyAfterDays = 3\n"
      "BountyAfterDays=10 days\n";
  for (const std::string& file : {example, withCrLf(example)}) {
    readFile(file);
    EXPECT_EQ(DailyRent, 750);
    EXPECT_EQ(BountyAfterDays, 10);
  }
}

// The reader takes the file in chunks; a CR that ends one chunk is decided by the first byte
// of the next. Each text is placed so that its CR falls on and around the ends of the first
// two chunks.
TEST_F(ConfigTest, CarriageReturnAtTheEndOfAChunk) {
  const struct {
    const char* text;  // follows a line of padding; holds one CR
    std::int32_t dailyRent, bountyAfterDays;
  } cases[] = {
      {"Daily\rRent=750\nBountyAfterDays=3\n", kDefaultDailyRent, 3},  // the lone CR stays
      {"DailyRent=\r750\nBountyAfterDays=3\n", 750, 3},                // the byte after it is kept
      {"DailyRent=750\r\nBountyAfterDays=3\n", 750, 3},                // CR LF still ends the line
      {"DailyRent=750\r\x1A"
       "BountyAfterDays=3\n",
       750, kDefaultBountyAfterDays},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    // Position of the one CR, from which the padding is sized.
    const std::size_t carriageReturn = text.find('\r');
    // The CR is placed around both the first and the second chunk end, so a CR held over between
    // chunks is handled more than once.
    for (const std::size_t chunkEnd : {kRentConfigChunkBytes, 2 * kRentConfigChunkBytes}) {
      // CR indexes run from chunkEnd - 2 to chunkEnd + 1, so it sits before, on, and just after
      // the last byte of a chunk.
      for (std::size_t at = chunkEnd - 2; at <= chunkEnd + 1; ++at) {
        // Padding of `at - carriageReturn` bytes, its line feed included, puts the CR at `at`.
        const std::string file = std::string(at - carriageReturn - 1, 'x') + "\n" + text;
        readFile(file);
        EXPECT_EQ(DailyRent, c.dailyRent) << testing::PrintToString(text) << " CR at " << at;
        EXPECT_EQ(BountyAfterDays, c.bountyAfterDays)
            << testing::PrintToString(text) << " CR at " << at;
      }
    }
  }
}

TEST_F(ConfigTest, LongLinesWithinTheReadLimitAreReadWhole) {
  // A quarter of the limit in nines and half in padding keep each file under kRentConfigReadLimit,
  // so these lines are read whole; "long numbers" shows that a value far past 32 bits is capped,
  // not wrapped.
  const std::string nines(kRentConfigReadLimit / 4, '9');
  const std::size_t room = kRentConfigReadLimit / 2;
  const struct {
    const char* name;
    std::string file;
    std::int32_t dailyRent, bountyAfterDays;
  } cases[] = {
      {"long line before", std::string(room, 'x') + "=1\nDailyRent=750\n", 750,
       kDefaultBountyAfterDays},
      {"long key", "DailyRent" + nines + "=1\nBountyAfterDays=3\n", kDefaultDailyRent, 3},
      {"long leading zeros", "DailyRent=" + std::string(room, '0') + "42\n", 42,
       kDefaultBountyAfterDays},
      {"long numbers", "DailyRent=" + nines + "\nBountyAfterDays=-" + nines, INT32_MAX, INT32_MIN},
      {"long blank value", "DailyRent=" + std::string(room, ' ') + "\n", kDefaultDailyRent,
       kDefaultBountyAfterDays},
      {"long text after the number", "DailyRent=750 " + nines + "\nBountyAfterDays=3", 750, 3},
  };
  for (const auto& c : cases) {
    readFile(c.file);
    EXPECT_EQ(DailyRent, c.dailyRent) << c.name;
    EXPECT_EQ(BountyAfterDays, c.bountyAfterDays) << c.name;
  }
}

// The reader takes at most kRentConfigReadLimit bytes. Each file starts with a line that sets
// BountyAfterDays to 3, padded so that `tail` ends exactly at the limit; `beyond` follows it.
TEST_F(ConfigTest, ReadStopsAtTheLimitAndDropsTheLineItCuts) {
  // This line would set BountyAfterDays to 9 if read, so each case that still expects 3 shows the
  // read stopped before it.
  const std::string after = "BountyAfterDays=9\n";
  const struct {
    const char* name;
    std::string tail, beyond;
    std::int32_t dailyRent, bountyAfterDays;
  } cases[] = {
      {"file of exactly the limit, last line without LF", "DailyRent=750", "", 750, 3},
      {"file of exactly the limit, ending in CR", "DailyRent=750\r", "", 750, 3},
      {"line feed on the limit's last byte", "DailyRent=750\n", after, 750, 3},
      {"CR LF split by the limit", "DailyRent=750\r", "\n" + after, kDefaultDailyRent, 3},
      {"line cut after its number", "DailyRent=750 and more", after, kDefaultDailyRent, 3},
      {"line cut inside its number", "DailyRent=75", "0\n" + after, kDefaultDailyRent, 3},
      {"line cut after a word value", "DailyRent=x", "\n", kDefaultDailyRent, 3},
      {"Ctrl+Z on the limit's last byte", "DailyRent=750\x1A", after, 750, 3},
      {"Ctrl+Z just past the limit", "DailyRent=750", "\x1A", kDefaultDailyRent, 3},
      {"one byte past the limit", "DailyRent=750", "\n", kDefaultDailyRent, 3},
  };
  for (const auto& c : cases) {
    // Whenever beyond is not empty the file runs past the limit, and a last line not ended by LF
    // inside the limit is then dropped: "CR LF split by the limit" and "one byte past the limit"
    // leave the default rent, while the same tail in a file of exactly the limit gives 750.
    readFile(paddedToReadLimit("BountyAfterDays=3\n", c.tail) + c.beyond);
    EXPECT_EQ(DailyRent, c.dailyRent) << c.name;
    EXPECT_EQ(BountyAfterDays, c.bountyAfterDays) << c.name;
  }

  // One line longer than the limit never reaches its end within the read, so neither its value nor
  // the next line is taken.
  readFile("DailyRent=750" + std::string(kRentConfigReadLimit, ' ') + "\nBountyAfterDays=3\n");
  EXPECT_EQ(DailyRent, kDefaultDailyRent) << "one line longer than the limit";
  EXPECT_EQ(BountyAfterDays, kDefaultBountyAfterDays) << "one line longer than the limit";
}

TEST_F(ConfigTest, EndlessSourceIsReadOnlyToTheLimit) {
  // A settings file that never ends: the read must stop at the limit and leave the settings.
  std::filesystem::create_symlink("/dev/zero", directory() / "rent_config.ini");
  DailyRent = 123;
  BountyAfterDays = -4;
  loadRentConfig();
  EXPECT_EQ(DailyRent, 123);
  EXPECT_EQ(BountyAfterDays, -4);
}

// Nothing of one reading carries into the next: a key or number cut by the end of a file is
// not continued by the next file.
TEST_F(ConfigTest, EachReadingStartsAtALineStart) {
  const struct {
    const char* first;
    const char* second;
  } cases[] = {{"Bounty", "AfterDays=3"}, {"DailyRent=", "3"}, {"DailyRent=1", "2"}};
  for (const auto& c : cases) {
    // Only the first file goes through readFile; the second loads on top of what the first left,
    // so "DailyRent=1" followed by "2" must leave 1, not 12.
    readFile(c.first);
    const std::int32_t rent = DailyRent, days = BountyAfterDays;
    writeFile(c.second);
    loadRentConfig();
    EXPECT_EQ(DailyRent, rent) << c.first << " | " << c.second;
    EXPECT_EQ(BountyAfterDays, days) << c.first << " | " << c.second;
  }
}

TEST_F(ConfigTest, NoReadableFileLeavesTheSettingsAndCreatesNothing) {
  const auto path = directory() / "rent_config.ini";
  DailyRent = 123;
  BountyAfterDays = -4;
  // With no file at all, loading must not create one.
  loadRentConfig();
  EXPECT_FALSE(std::filesystem::exists(path));

  // A directory under the file's name cannot be read as the file, even with a settings file inside
  // it.
  std::filesystem::create_directory(path);
  std::ofstream(path / "rent_config.ini") << "DailyRent=750\n";
  loadRentConfig();

  EXPECT_EQ(DailyRent, 123);
  EXPECT_EQ(BountyAfterDays, -4);
}

TEST_F(ConfigTest, ScriptReadsTheFileBeforeItsFirstSettlement) {
  // 750 cents a day shows up as $7.50 in the notice, so the file's rent, not the default, was in
  // effect at settlement.
  writeFile("DailyRent=750\nBountyAfterDays=1\n");
  host_double::scriptDays({1});
  host_double::scriptCash({0});
  host_double::runScript(1);
  const auto trace = host_double::trace();
  // Unpaid with one unpaid day allowed: the bounty is the rent of that one day.
  EXPECT_NE(std::find(trace.begin(), trace.end(),
                      "SetNoticeText(\"You have a $7.50 bounty for unpaid rent.\")"),
            trace.end());
}

namespace {

// Records what the reader reports of each line.
struct LineFactsRecorder {
  // Only line results are kept; lineByte and fileEnd are there for readRentConfig's handler and
  // ignore what they get.
  std::vector<rent_config::LineResult> lines;
  void lineByte(unsigned char) {}
  void lineEnd(const rent_config::LineResult& result) { lines.push_back(result); }
  void fileEnd(rent_config::FileEnd, std::size_t) {}
};

}  // namespace

// The facts the settings check builds on, as the reader reports them for one line.
TEST(ReaderLineFactsTest, EachLineReportsWhereAndHowItsValueWasRead) {
  using rent_config::Key;
  // valueStart and valueEnd are offsets in the line. In "DailyRent=  -250 cents" the value starts
  // at 10, just past '=', and ends at 16, after the last digit; "DailyRent=-" ends at 11, after
  // the sign, with no digit.
  const struct {
    std::string line;
    Key key;
    bool equalsSeen, valueStored, hadDigit, capped;
    std::int32_t value;
    std::size_t valueStart, valueEnd;
  } cases[] = {
      {"DailyRent=250", Key::DailyRent, true, true, true, false, 250, 10, 13},
      {"DailyRent=  -250 cents", Key::DailyRent, true, true, true, false, -250, 10, 16},
      {"BountyAfterDays=x", Key::BountyAfterDays, true, true, false, false, 0, 16, 16},
      {"DailyRent=-", Key::DailyRent, true, true, false, false, 0, 10, 11},
      {"DailyRent=", Key::DailyRent, true, false, false, false, 0, 10, 0},
      {"DailyRent", Key::DailyRent, false, false, false, false, 0, 0, 0},
      {"Foo", Key::None, false, false, false, false, 0, 0, 0},
      {"Foo=1", Key::None, false, false, false, false, 0, 0, 0},
      {"=1", Key::None, false, false, false, false, 0, 0, 0},
      {"DailyRent=2147483647", Key::DailyRent, true, true, true, false, INT32_MAX, 10, 20},
      {"DailyRent=2147483648", Key::DailyRent, true, true, true, true, INT32_MAX, 10, 20},
      {"DailyRent=-2147483648", Key::DailyRent, true, true, true, false, INT32_MIN, 10, 21},
      {"DailyRent=-2147483649", Key::DailyRent, true, true, true, true, INT32_MIN, 10, 21},
      {"DailyRent=99999999999999999999", Key::DailyRent, true, true, true, true, INT32_MAX, 10, 30},
  };
  for (const auto& c : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(c.line.data(), 1, c.line.size(), file);
    std::rewind(file);
    std::int32_t rent = 1, days = 2;
    std::int32_t* const settings[] = {&rent, &days};
    LineFactsRecorder recorder;
    rent_config::readRentConfig(file, settings, recorder);
    std::fclose(file);
    // A one-line file without LF still yields exactly one line result.
    ASSERT_EQ(recorder.lines.size(), 1u) << c.line;
    const rent_config::LineResult& got = recorder.lines[0];
    EXPECT_EQ(got.key, c.key) << c.line;
    EXPECT_EQ(got.equalsSeen, c.equalsSeen) << c.line;
    EXPECT_EQ(got.valueStored, c.valueStored) << c.line;
    EXPECT_EQ(got.hadDigit, c.hadDigit) << c.line;
    EXPECT_EQ(got.capped, c.capped) << c.line;
    // value and valueEnd are compared only when something was stored; the "DailyRent=" case lists
    // valueEnd 0, but it is not checked.
    if (c.valueStored) EXPECT_EQ(got.value, c.value) << c.line;
    EXPECT_EQ(got.valueStart, c.valueStart) << c.line;
    if (c.valueStored) EXPECT_EQ(got.valueEnd, c.valueEnd) << c.line;
  }
}
