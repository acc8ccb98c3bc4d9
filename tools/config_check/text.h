#pragma once
// Text utilities of the settings check: comparing the bytes of a line, and turning
// bytes of any kind into text that is safe to show or to put into JSON.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace config_check {

// Words of the report with the stretches that wrapping keeps on one line ("3000 cents ($30.00 a
// day)", a quoted line), held beside the text and never in its bytes: whatever a file holds,
// none of its bytes can join or split the report's lines.
struct Phrase {
  Phrase() = default;
  Phrase(std::string plain) : text(std::move(plain)) {}
  Phrase(const char* plain) : text(plain) {}

  bool empty() const { return text.empty(); }
  Phrase& operator+=(const Phrase& more);

  std::string text;
  // Byte ranges [first, second) of `text`, in order, whose blanks are no place for a line break.
  std::vector<std::pair<std::size_t, std::size_t>> unbroken;
};

Phrase operator+(Phrase first, const Phrase& second);

bool startsWith(std::string_view text, std::string_view prefix);

// The characters that end a line for a person's editor but not for the plug-in, which ends a
// line at a line feed only: a carriage return alone (old Mac line ends), and every other
// character Unicode counts as a line or paragraph separator.
enum class HiddenBreak : unsigned char {
  CarriageReturn,
  VerticalTab,
  FormFeed,
  NextLine,
  LineSeparator,
  ParagraphSeparator,
};
inline constexpr std::size_t kHiddenBreakKinds = 6;

struct BreakAt {
  std::size_t at = 0;
  std::size_t length = 0;
  HiddenBreak kind = HiddenBreak::CarriageReturn;
};

// The hidden breaks in `text`, in order. NEL (U+0085), U+2028 and U+2029 count in UTF-8 text
// only: in a line of a code page their bytes are other characters.
std::vector<BreakAt> hiddenBreaksIn(std::string_view text);

// Whether the line's hidden breaks stand before more text: the player sees lines that the
// plug-in reads as one. Breaks with only blanks (or other breaks) after them split nothing.
bool hidesLinesBehindBreaks(std::string_view text);

// The kinds of the hidden breaks in `text`, bit i for HiddenBreak i; 0 where they split nothing
// (hidesLinesBehindBreaks).
unsigned hiddenBreakKinds(std::string_view text);

// `text` with each hidden break replaced by `with`.
std::string withBreaksAs(std::string_view text, std::string_view with);

// `text` with its ASCII letters in lower case, every other byte as it is: setting names and
// Windows file names are told apart without regard to letter case.
std::string lowerAscii(std::string_view text);

// Edits (insertions, deletions, substitutions) that turn `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b);

// `text` as one stretch that wrapping keeps on one line.
Phrase unbreakable(std::string_view text);

// The bytes as a person can read them on any terminal: printable ASCII and printable
// characters of valid UTF-8 as they are; the backslash, tab and carriage return as \\, \t and
// \r; an invisible character as <U+200B>; every other byte, control bytes and bytes that are
// no UTF-8 among them, as \xHH. A path keeps its backslashes single (`escapeBackslash` false), as
// Windows writes them. From `noteFrom` on the bytes are a note, whose zero-width spaces, joiners
// and directional marks are part of its words (Thai, Khmer, Hebrew): shown as they are.
std::string displayText(std::string_view bytes, bool escapeBackslash = true,
                        std::size_t noteFrom = std::string_view::npos);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool isUtf8(std::string_view bytes);

// The bytes as UTF-8 text: each byte that is no part of valid UTF-8 becomes U+FFFD.
std::string utf8Text(std::string_view bytes);

// The ANSI code pages of Windows, which --code-page chooses from: the native build decodes them
// from generated tables, Windows asks the system.
inline constexpr unsigned kNativeCodePages[] = {874,  932,  936,  949,  950,  1250, 1251,
                                                1252, 1253, 1254, 1255, 1256, 1257, 1258};

// The code page the native build decodes files that are no UTF-8 from; 1252 unless chosen.
unsigned nativeCodePage();
// The player's choice: fixes may then rest on text decoded in it.
void chooseNativeCodePage(unsigned codePage);
// Back to 1252, assumed rather than chosen.
void assumeNativeCodePage();
// Whether the ANSI code page text is decoded in is the player's own: on Windows the system's
// (or the one chosen), elsewhere only one the player chose.
bool codePageIsPlayers();

// Whether chooseNativeCodePage was called since the last assumeNativeCodePage.
bool nativeCodePageChosen();

// `bytes` decoded from one of kNativeCodePages into UTF-8; a byte that decodes to nothing stays,
// and so do both bytes of a pair of a double-byte code page that is no character. Only in the
// builds that are not for Windows (code_pages.cpp), which asks the system.
std::string decodeCodePage(std::string_view bytes, unsigned codePage);

// Whether decodeCodePage decodes `codePage`: every ANSI code page of Windows, in every build.
bool decodesCodePage(unsigned codePage);

// Appends `point` to `out` in UTF-8.
void appendUtf8(std::string& out, char32_t point);

struct Readable {
  // The text as UTF-8, where the bytes allowed it.
  std::string text;
  // The encoding it was read in: "UTF-8", or the ANSI code page ("windows-1252").
  std::string encoding;
};

// A line's bytes as a person sees them in Notepad: as they are when they are UTF-8, else
// decoded from the ANSI code page (see decodeAnsi in platform.h).
Readable readable(std::string_view bytes);

// The bytes in upper-case hexadecimal, two digits a byte.
std::string hexBytes(std::string_view bytes);

// "314,590": a count with its thousands grouped.
std::string groupedCount(std::uint64_t count);

// The text of a file saved as UTF-16, as UTF-8, when its bytes look like it: a byte-order mark,
// or ASCII characters with a NUL beside them, on one side only. The one rule of the check, its
// fixes and the rent planner. Its byte-order mark is dropped.
std::optional<std::string> decodedUtf16(std::string_view bytes);

}  // namespace config_check
