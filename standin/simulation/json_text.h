#pragma once
// JSON written by appending to one string, for the run's rows: a long run has a row per day, and
// a document of objects per row costs several times the run itself. What it writes is what
// nlohmann::json's dump(-1, ' ', false, replace) writes for the same values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace simulation {

void appendJsonString(std::string& out, std::string_view text);
void appendJsonNumber(std::string& out, std::int64_t value);
// The number, or null.
void appendJsonNumberOrNull(std::string& out, const std::optional<std::int64_t>& value);
// The text, or null.
void appendJsonStringOrNull(std::string& out, const std::optional<std::string>& text);
// `"key":`, for a key that needs no escape.
void appendJsonKey(std::string& out, std::string_view key);

}  // namespace simulation
