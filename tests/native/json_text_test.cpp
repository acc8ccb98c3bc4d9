// The run's JSON written by hand must read as nlohmann::json writes the rest of the page's JSON:
// escapes, control characters, text beyond ASCII and bytes that are no UTF-8.
#include "json_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(JsonTextTest, StringsAreWrittenAsNlohmannWritesThem) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", "\"\""},
      {"Paid $50.00 for daily rent.", "\"Paid $50.00 for daily rent.\""},
      {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"del \x7f stays", "\"del \x7f stays\""},
      {"caf\xc3\xa9 \xe2\x80\xa8", "\"caf\xc3\xa9 \xe2\x80\xa8\""},
      {"a\xff"
       "b",
       "\"a\xef\xbf\xbd"
       "b\""},
      {"\xc3\n\"", "\"\xef\xbf\xbd\\n\\\"\""},
  };
  for (const auto& c : cases) {
    std::string out = "[";
    simulation::appendJsonString(out, c.text);
    EXPECT_EQ(out, "[" + c.expected) << c.text;
  }
}

TEST(JsonTextTest, NumbersAndNulls) {
  const struct {
    std::optional<std::int64_t> value;
    std::string expected;
  } cases[] = {
      {0, "0"},
      {-1, "-1"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
      {std::nullopt, "null"},
  };
  for (const auto& c : cases) {
    std::string out;
    simulation::appendJsonNumberOrNull(out, c.value);
    EXPECT_EQ(out, c.expected);
  }
  std::string text;
  simulation::appendJsonStringOrNull(text, std::nullopt);
  simulation::appendJsonKey(text, "cash_text");
  EXPECT_EQ(text, "null\"cash_text\":");
}

}  // namespace
