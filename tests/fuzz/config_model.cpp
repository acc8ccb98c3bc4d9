#include "config_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace config_model {
namespace {

// 1 MiB, written out here rather than taken from the plug-in.
constexpr std::size_t kReadLimit = 1048576;

// The bytes the reader takes: the first kReadLimit, without the line the limit cuts unless a
// Ctrl+Z within them ended the file first.
std::string withinLimit(const std::string& bytes) {
  if (bytes.size() <= kReadLimit) return bytes;
  const std::string taken = bytes.substr(0, kReadLimit);
  if (taken.find('\x1A') != std::string::npos) return taken;
  const std::size_t lastLineFeed = taken.rfind('\n');
  return lastLineFeed == std::string::npos ? std::string() : taken.substr(0, lastLineFeed + 1);
}

// What Windows text mode hands on: everything before the first Ctrl+Z, with each CR that
// directly precedes an LF removed.
std::string textMode(const std::string& bytes) {
  std::string text = bytes.substr(0, bytes.find('\x1A'));
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      result.push_back(text.substr(start));
      break;
    }
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

// Nothing for a blank value, else the number it starts with (0 when it has no digit).
std::optional<std::int32_t> value(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string::npos) return std::nullopt;
  std::size_t at = first;
  bool negative = false;
  if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    ++at;
  }
  const std::size_t digitsEnd = text.find_first_not_of("0123456789", at);
  std::string digits =
      text.substr(at, digitsEnd == std::string::npos ? std::string::npos : digitsEnd - at);
  if (digits.empty()) return 0;
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  // Two strings of digits without leading zeros compare as numbers by length, then text.
  const std::string limit = negative ? "2147483648" : "2147483647";
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits >= limit)) {
    return negative ? INT32_MIN : INT32_MAX;
  }
  const long long magnitude = std::atoll(digits.c_str());
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

Settings read(const std::string& fileBytes, Settings start) {
  Settings settings = start;
  for (const std::string& line : lines(textMode(withinLimit(fileBytes)))) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    std::int32_t* setting = key == "DailyRent"         ? &settings.dailyRent
                            : key == "BountyAfterDays" ? &settings.bountyAfterDays
                                                       : nullptr;
    if (setting == nullptr) continue;
    if (const auto number = value(line.substr(equals + 1))) *setting = *number;
  }
  return settings;
}

}  // namespace config_model
