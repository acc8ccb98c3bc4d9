#include "shown_text.h"

#include <cstdio>

#include "unicode_forms.h"

namespace simulation {
namespace {

std::string hexByte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02x", value & 0xFF);
  return text;
}

}  // namespace

std::string shown(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const config_check::Decoded decoded = config_check::decodeUtf8(text, at);
    if (decoded.length == 0) {
      out += hexByte(static_cast<unsigned char>(text[at++]));
      continue;
    }
    const char32_t c = decoded.codePoint;
    if ((c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F)) {
      out += hexByte(static_cast<unsigned>(c));
    } else if (c == 0x2028 || c == 0x2029) {
      // They end a line in some editors and terminals: shown, never obeyed.
      out += c == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      out.append(text.substr(at, decoded.length));
    }
    at += decoded.length;
  }
  return out;
}

std::string cut(std::string_view text, std::size_t characters) {
  // Counted in characters, so a cut never splits one; a byte that is no UTF-8 counts as one.
  // The count stops one past the bound: a long text costs no more than a short one.
  std::size_t counted = 0, at = 0, cutAt = 0;
  while (at < text.size() && counted <= characters) {
    if (counted == characters - 3) cutAt = at;
    const std::size_t length = config_check::decodeUtf8(text, at).length;
    at += length == 0 ? 1 : length;
    ++counted;
  }
  if (counted <= characters) return std::string(text);
  return std::string(text.substr(0, cutAt)) + "...";
}

std::string quoted(std::string_view text) {
  return "'" + shown(cut(text)) + "'";
}

std::string shownWord(std::string_view text) {
  return shown(cut(text, kShownWordCharacters));
}

std::string shownName(std::string_view text) {
  return shown(cut(text, kShownNameCharacters));
}

std::string shellWord(std::string_view path) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("@%+=:,./_-").find(c) != std::string_view::npos;
  };
  bool allPlain = !path.empty();
  for (char c : path) allPlain = allPlain && plain(c);
  if (allPlain) return std::string(path);
  std::string out = "'";
  for (char c : path) out += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
  return out + "'";
}

std::string plural(std::int64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace simulation
