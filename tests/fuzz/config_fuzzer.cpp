// Holds the plug-in's reader of rent_config.ini against the plain model in config_model.cpp.
// An input is 8 bytes of starting settings (DailyRent, then BountyAfterDays, each 32 bits,
// little-endian; missing bytes are zero) followed by the bytes of the file. Any difference in
// the resulting settings stops the run with both results on standard error.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/rent_config.h"
#include "config_model.h"

namespace {

// The directory the fuzzer made for the settings file; removed when the run ends normally.
std::string workDirectory;
// The directory the fuzzer was started in, where libFuzzer's relative paths point.
std::string startDirectory;

void removeWorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(workDirectory, ignored);
}

void fail(const char* what) {
  std::perror(what);
  std::abort();
}

void makeWorkDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rent-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) fail("config_fuzzer: work directory");
  workDirectory = pattern;
  startDirectory = std::filesystem::current_path().string();
  std::atexit(removeWorkDirectory);
}

// The 32-bit little-endian value at `offset` of the input; bytes past its end count as zero.
std::int32_t startingSetting(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && offset + i < size; ++i) {
    value |= std::uint32_t{data[offset + i]} << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

void writeSettingsFile(const std::string& bytes) {
  const std::string path = workDirectory + "/rent_config.ini";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fclose(file) != 0) {
    fail("config_fuzzer: rent_config.ini");
  }
}

// The plug-in's reader, run where it finds the file; libFuzzer's own paths stay relative to
// where it was started.
void loadInWorkDirectory() {
  if (chdir(workDirectory.c_str()) != 0) fail("config_fuzzer: chdir");
  loadRentConfig();
  if (chdir(startDirectory.c_str()) != 0) fail("config_fuzzer: chdir back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  makeWorkDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const config_model::Settings start = {startingSetting(data, size, 0),
                                        startingSetting(data, size, 4)};
  const std::string file =
      size > 8 ? std::string(reinterpret_cast<const char*>(data) + 8, size - 8) : std::string();
  writeSettingsFile(file);

  DailyRent = start.dailyRent;
  BountyAfterDays = start.bountyAfterDays;
  loadInWorkDirectory();
  const config_model::Settings expected = config_model::read(file, start);

  if (DailyRent != expected.dailyRent || BountyAfterDays != expected.bountyAfterDays) {
    std::fprintf(stderr,
                 "config_fuzzer: from DailyRent=%d BountyAfterDays=%d the plug-in read "
                 "DailyRent=%d BountyAfterDays=%d, the model DailyRent=%d BountyAfterDays=%d\n",
                 start.dailyRent, start.bountyAfterDays, DailyRent, BountyAfterDays,
                 expected.dailyRent, expected.bountyAfterDays);
    __builtin_trap();
  }
  return 0;
}
