#pragma once
// Settings files for the tests of the settings reader and of the settings check, built the same
// way in both.

#include <stdexcept>
#include <string>

#include "config/rent_config.h"

namespace settings_files {

// UTF-16 little-endian with its byte-order mark, as Notepad saves "Unicode"; ASCII input only.
inline std::string utf16(const std::string& text) {
  std::string result = "\xFF\xFE";
  for (const char c : text) result += std::string(1, c) + '\0';
  return result;
}

// `head`, then a comment line that pads, then `tail`: exactly kRentConfigReadLimit bytes, so
// the last byte of `tail` is the last byte the reader takes. `head` must end a line.
inline std::string paddedToReadLimit(const std::string& head, const std::string& tail) {
  const std::size_t used = head.size() + tail.size() + 2;  // the comment's ';' and line feed
  if (used > kRentConfigReadLimit) throw std::length_error("no room to pad to the read limit");
  return head + ";" + std::string(kRentConfigReadLimit - used, 'x') + "\n" + tail;
}

}  // namespace settings_files
