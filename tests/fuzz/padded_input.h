#pragma once
// A fuzz input that stands for a file longer than itself, so that the fuzzers reach the read
// limit (1 MiB) and past it with inputs of a few bytes. An input that starts with kPadMark is
//   kPadMark | count: 3 bytes | at: 2 bytes | unit size: 1 byte | unit | bytes
// (numbers little-endian), and stands for the first `at` bytes of `bytes` (all of them when
// there are fewer), then `count` bytes of `unit` repeated ("x" when it is empty; at most
// kMaxPadding), then the rest of `bytes`. Any other input is the file itself. seeds.py writes
// the seeds in this form and reads it back the same way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_input {

constexpr std::string_view kPadMark{"\0PAD", 4};
// Past what the plug-in reads (1 MiB) and the settings check looks at after it (1 MiB).
constexpr std::size_t kMaxPadding = (std::size_t{2} << 20) + 4096;

// The file `data` stands for.
std::string fileBytes(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz_input
