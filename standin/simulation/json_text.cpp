#include "json_text.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace simulation {

void appendJsonString(std::string& out, std::string_view text) {
  // Text beyond ASCII goes through nlohmann's writer, which replaces bytes that are no UTF-8
  // exactly as the rest of the page's JSON does; the rows' texts are ASCII.
  for (const char c : text) {
    if ((c & 0x80) != 0) {
      out += nlohmann::json(std::string(text))
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    }
  }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void appendJsonNumber(std::string& out, std::int64_t value) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // By length: Emscripten's libc++ appends a range of iterators a character at a time.
  out.append(text, static_cast<std::size_t>(end - text));
}

void appendJsonNumberOrNull(std::string& out, const std::optional<std::int64_t>& value) {
  if (value) {
    appendJsonNumber(out, *value);
  } else {
    out += "null";
  }
}

void appendJsonStringOrNull(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    appendJsonString(out, *text);
  } else {
    out += "null";
  }
}

void appendJsonKey(std::string& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\":";
}

}  // namespace simulation
