// Holds the plug-in's reader of rent_config.ini against the plain model in config_model.cpp.
// An input is 8 bytes of starting settings (DailyRent, then BountyAfterDays, each 32 bits,
// little-endian; missing bytes are zero) followed by the file, in the form of padded_input.h.
// Any difference in the resulting settings stops the run with both results on standard error.

#include <cstdint>
#include <cstdio>
#include <string>

#include "config/rent_config.h"
#include "config_model.h"
#include "padded_input.h"
#include "work_directory.h"

namespace {

// The 32-bit little-endian value at `offset` of the input; bytes past its end count as zero.
std::int32_t startingSetting(const std::uint8_t* data, std::size_t size, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && offset + i < size; ++i) {
    value |= std::uint32_t{data[offset + i]} << (8 * i);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_work::makeWorkDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const config_model::Settings start = {startingSetting(data, size, 0),
                                        startingSetting(data, size, 4)};
  const std::string file = size > 8 ? fuzz_input::fileBytes(data + 8, size - 8) : std::string();
  fuzz_work::writeSettingsFile(file);

  DailyRent = start.dailyRent;
  BountyAfterDays = start.bountyAfterDays;
  fuzz_work::loadInWorkDirectory();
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
