/*
 * Turns a padded fuzz input into the file it stands for. Inputs shorter than the ten-byte header,
 * or not starting with kPadMark, come back as they are. Otherwise count, at and unit size are read
 * at fixed offsets, and the unit is written repeatedly between the first `at` bytes and the rest.
 */
#include "padded_input.h"

#include <algorithm>

namespace fuzz_input {
namespace {

std::size_t littleEndian(std::string_view bytes) {
  std::size_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    // Starting from the last byte makes it the most significant, so bytes 03 00 00 give 3.
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

}  // namespace

std::string fileBytes(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kHeader = 10;
  if (input.size() < kHeader || input.substr(0, kPadMark.size()) != kPadMark) {
    return std::string(input);
  }
  const std::size_t count = std::min(littleEndian(input.substr(4, 3)), kMaxPadding);
  const std::size_t at = littleEndian(input.substr(7, 2));
  const std::size_t unitSize = static_cast<unsigned char>(input[9]);
  std::string_view unit = input.substr(kHeader, unitSize);
  const std::string_view rest = input.substr(std::min(input.size(), kHeader + unitSize));
  if (unit.empty()) unit = "x";
  std::string file(rest.substr(0, at));
  file.reserve(rest.size() + count);
  // The last piece may be only a prefix of the unit: count 4 with unit "abc" appends "abc", then
  // "a".
  for (std::size_t left = count; left > 0;) {
    const std::size_t piece = std::min(left, unit.size());
    file.append(unit.substr(0, piece));
    left -= piece;
  }
  file.append(rest.substr(std::min(at, rest.size())));
  return file;
}

}  // namespace fuzz_input
