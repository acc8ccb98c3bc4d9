#include "text.h"

#include <algorithm>
#include <vector>

#include "config/rent_config_reader.h"
#include "platform.h"
#include "unicode_forms.h"

namespace config_check {
namespace {

// Characters that would move, hide or reorder text on a terminal: C1 controls, the line and
// paragraph separators, and the bidirectional controls.
bool isControl(char32_t point) {
  return point < 0x20 || point == 0x7F || (point >= 0x80 && point <= 0x9F) || point == 0x2028 ||
         point == 0x2029 || (point >= 0x202A && point <= 0x202E) ||
         (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF;
}

}  // namespace

void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | point >> 18);
    out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A zero-width joiner or non-joiner between two characters that are no ASCII: part of the
// spelling of Persian, Arabic and Indic words, not a stray invisible character.
bool joinsLetters(std::string_view bytes, std::size_t at, const Decoded& decoded) {
  if (decoded.codePoint != 0x200C && decoded.codePoint != 0x200D) return false;
  const std::size_t next = at + decoded.length;
  return at > 0 && static_cast<unsigned char>(bytes[at - 1]) >= 0x80 && next < bytes.size() &&
         static_cast<unsigned char>(bytes[next]) >= 0x80;
}

// An invisible character that reorders the text around it, or the byte-order mark: never part
// of a note's words, and shown as its code point even there.
bool changesDirection(char32_t point) {
  return (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069) ||
         point == 0xFEFF;
}

// The code page chosen for the native build, and whether the player chose it.
unsigned chosenCodePage = 1252;
bool playerChose = false;
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::vector<BreakAt> hiddenBreaksIn(std::string_view text) {
  std::vector<BreakAt> breaks;
  const bool utf8 = isUtf8(text);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\r' || c == '\v' || c == '\f') {
      breaks.push_back({at, 1,
                        c == '\r'   ? HiddenBreak::CarriageReturn
                        : c == '\v' ? HiddenBreak::VerticalTab
                                    : HiddenBreak::FormFeed});
    } else if (utf8 && (c == '\xC2' || c == '\xE2')) {
      const Decoded decoded = decodeUtf8(text, at);
      if (decoded.codePoint == 0x85) breaks.push_back({at, 2, HiddenBreak::NextLine});
      if (decoded.codePoint == 0x2028) breaks.push_back({at, 3, HiddenBreak::LineSeparator});
      if (decoded.codePoint == 0x2029) breaks.push_back({at, 3, HiddenBreak::ParagraphSeparator});
    }
  }
  return breaks;
}

namespace {

// Whether only blanks and hidden breaks follow the first of `breaks`.
bool onlyBlanksAfterFirst(std::string_view text, const std::vector<BreakAt>& breaks) {
  std::size_t next = 0;
  for (std::size_t at = breaks.front().at; at < text.size();) {
    if (next < breaks.size() && breaks[next].at == at) {
      at += breaks[next++].length;
    } else if (rent_config::isWhiteSpace(static_cast<unsigned char>(text[at]))) {
      ++at;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool hidesLinesBehindBreaks(std::string_view text) {
  const std::vector<BreakAt> breaks = hiddenBreaksIn(text);
  return !breaks.empty() && !onlyBlanksAfterFirst(text, breaks);
}

unsigned hiddenBreakKinds(std::string_view text) {
  const std::vector<BreakAt> breaks = hiddenBreaksIn(text);
  if (breaks.empty() || onlyBlanksAfterFirst(text, breaks)) return 0;
  unsigned kinds = 0;
  for (const BreakAt& found : breaks) kinds |= 1u << static_cast<unsigned>(found.kind);
  return kinds;
}

std::string withBreaksAs(std::string_view text, std::string_view with) {
  std::string out;
  std::size_t from = 0;
  for (const BreakAt& found : hiddenBreaksIn(text)) {
    out.append(text.substr(from, found.at - from));
    out.append(with);
    from = found.at + found.length;
  }
  out.append(text.substr(from));
  return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string lowerAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

Phrase& Phrase::operator+=(const Phrase& more) {
  const std::size_t offset = text.size();
  text += more.text;
  // By index: `more` may be this phrase itself.
  for (std::size_t i = 0, count = more.unbroken.size(); i < count; ++i) {
    unbroken.emplace_back(offset + more.unbroken[i].first, offset + more.unbroken[i].second);
  }
  return *this;
}

Phrase operator+(Phrase first, const Phrase& second) {
  first += second;
  return first;
}

Phrase unbreakable(std::string_view text) {
  Phrase phrase{std::string(text)};
  if (!text.empty()) phrase.unbroken.emplace_back(0, text.size());
  return phrase;
}

std::string displayText(std::string_view bytes, bool escapeBackslash, std::size_t noteFrom) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    const Decoded decoded = decodeUtf8(bytes, at);
    if (byte == '\\') {
      text += escapeBackslash ? "\\\\" : "\\";
    } else if (byte == '\t') {
      text += "\\t";
    } else if (byte == '\r') {
      text += "\\r";
    } else if (const UnicodeForm* form =
                   decoded.length > 1 ? unicodeForm(decoded.codePoint) : nullptr;
               form != nullptr && form->kind == FormKind::Invisible &&
               !joinsLetters(bytes, at, decoded) &&
               (at < noteFrom || changesDirection(decoded.codePoint))) {
      // The cause when it sits in a name: shown so that it can be seen.
      text += codePointTag(decoded.codePoint);
      at += decoded.length;
      continue;
    } else if (decoded.length > 0 && !isControl(decoded.codePoint)) {
      text.append(bytes.substr(at, decoded.length));
      at += decoded.length;
      continue;
    } else {
      text += "\\x";
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0xF];
    }
    ++at;
  }
  return text;
}

bool isUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = decodeUtf8(bytes, at).length;
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string utf8Text(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = decodeUtf8(bytes, at).length;
    if (length == 0) {
      appendUtf8(text, kReplacement);
      ++at;
    } else {
      text.append(bytes.substr(at, length));
      at += length;
    }
  }
  return text;
}

unsigned nativeCodePage() {
  return chosenCodePage;
}

void chooseNativeCodePage(unsigned codePage) {
  chosenCodePage = codePage;
  playerChose = true;
}

void assumeNativeCodePage() {
  chosenCodePage = 1252;
  playerChose = false;
}

bool nativeCodePageChosen() {
  return playerChose;
}

bool codePageIsPlayers() {
  return ansiCodePageIsPlayers();
}

Readable readable(std::string_view bytes) {
  if (isUtf8(bytes)) return {std::string(bytes), "UTF-8"};
  Readable result;
  result.text = decodeAnsi(bytes, result.encoding);
  return result;
}

std::string hexBytes(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0xF];
  }
  return hex;
}

std::string groupedCount(std::uint64_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::optional<std::string> decodedUtf16(std::string_view bytes) {
  bool bigEndian = false;
  std::size_t at = 0;
  if (startsWith(bytes, "\xFF\xFE")) {
    at = 2;
  } else if (startsWith(bytes, "\xFE\xFF")) {
    at = 2, bigEndian = true;
  } else {
    // Without a byte-order mark: ASCII text (setting names, digits, "=", blanks, line ends)
    // with a NUL beside each character, on one side far more often than on the other. Letters
    // of other scripts (a long note in Chinese) hold no NUL, or now and then one on the other
    // side (U+4E00 reads as "N"); Burmese letters from U+1000 on read as control characters.
    const auto textual = [](unsigned char byte) {
      return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
    };
    // Runs of NUL characters are no text in either order: bytes of some other kind.
    std::size_t littleEndianUnits = 0, bigEndianUnits = 0, nulUnits = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      littleEndianUnits += second == 0 && textual(first);
      bigEndianUnits += first == 0 && textual(second);
      nulUnits += first == 0 && second == 0;
    }
    constexpr std::size_t kFewest = 4, kDominance = 8;
    if (littleEndianUnits >= kFewest &&
        littleEndianUnits >= kDominance * std::max(bigEndianUnits, nulUnits)) {
      bigEndian = false;
    } else if (bigEndianUnits >= kFewest &&
               bigEndianUnits >= kDominance * std::max(littleEndianUnits, nulUnits)) {
      bigEndian = true;
    } else {
      return std::nullopt;
    }
  }
  std::string text;
  auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
  };
  for (; at + 1 < bytes.size(); at += 2) {
    char32_t unit = unitAt(at);
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < bytes.size()) {
      const char32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      }
    }
    appendUtf8(text, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  return text;
}

}  // namespace config_check
