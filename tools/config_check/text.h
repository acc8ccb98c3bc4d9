#pragma once
// Text utilities of the settings check: trimming and comparing the bytes of a line, and turning
// bytes of any kind into text that is safe to show or to put into JSON.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace config_check {

// Stands for a blank that must not become a line break when the report is wrapped: values,
// names and lines quoted in a message are joined with it (see unbreakable()).
constexpr char kNoBreakSpace = '\x1F';

std::string_view trimLeft(std::string_view text);
std::string_view trim(std::string_view text);
bool startsWith(std::string_view text, std::string_view prefix);

// `text` with its ASCII letters in lower case, every other byte as it is: setting names and
// Windows file names are told apart without regard to letter case.
std::string lowerAscii(std::string_view text);

// Edits (insertions, deletions, substitutions) that turn `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b);

// `text` with its blanks turned into kNoBreakSpace, so wrapping keeps it on one line.
std::string unbreakable(std::string_view text);

// `text` with every kNoBreakSpace a blank again, as it is shown.
std::string withBlanks(std::string text);

// The bytes as a person can read them on any terminal: printable ASCII and printable
// characters of valid UTF-8 as they are; the backslash, tab and carriage return as \\, \t and
// \r; every other byte, control bytes and bytes that are no UTF-8 among them, as \xHH.
std::string displayText(std::string_view bytes);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes);

// The bytes as UTF-8 text: each byte that is no part of valid UTF-8 becomes U+FFFD.
std::string utf8Text(std::string_view bytes);

// The bytes in upper-case hexadecimal, two digits a byte.
std::string hexBytes(std::string_view bytes);

// "314,590": a count with its thousands grouped.
std::string groupedCount(std::uint64_t count);

// The text of a file saved as UTF-16, as UTF-8, when its bytes look like it: a byte-order mark,
// or NUL bytes beside most ASCII characters at its start. Its byte-order mark is dropped.
std::optional<std::string> decodedUtf16(std::string_view bytes);

}  // namespace config_check
