/*
 * Decodes a line's bytes once into a LineText that pairs the decoded UTF-8 text with the text as a
 * person reads it. Each FormUse records a span written one way and read as one character or as
 * nothing. The offset functions convert between the two texts by adding up the bytes each earlier
 * use drops. textPart and withoutCtrlZ shift those records rather than decoding anything again.
 */
#include "line_model.h"

#include <algorithm>

#include "config/rent_config_reader.h"

namespace config_check {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes of the decoded text a use stands for, less the one it reads as.
std::size_t dropped(const FormUse& use) {
  // A use written as 3 bytes and read as one ASCII character drops 2; one whose form has no ASCII
  // reading drops all 3.
  return use.written.size() - (use.form->ascii != 0 ? 1 : 0);
}

}  // namespace

LineText lineText(std::string_view bytes) {
  LineText line;
  // The mark is handled here only when the rest is no UTF-8; in UTF-8 it decodes as itself below.
  if (startsWith(bytes, kByteOrderMark) && !isUtf8(bytes)) {
    // Decoded in a code page, the mark would turn into letters of it ("ï»¿").
    line = lineText(bytes.substr(kByteOrderMark.size()));
    line.decoded.text.insert(0, kByteOrderMark);
    // The rest was decoded without the mark, so every use moves 3 bytes later, and a use for
    // U+FEFF goes first so the mark maps like any other character.
    for (FormUse& use : line.read.uses) use.writtenAt += kByteOrderMark.size();
    line.read.uses.insert(line.read.uses.begin(),
                          FormUse{std::string(kByteOrderMark), unicodeForm(0xFEFF), 0, 0});
    return line;
  }
  line.decoded = readable(bytes);
  line.read = readAsPerson(line.decoded.text);
  // Set only for a code-page decoding the player did not choose, never for UTF-8.
  line.assumedCodePage = line.decoded.encoding != "UTF-8" && !codePageIsPlayers();
  return line;
}

// The uses are walked in order, stopping at the first that starts at or after `written`. For
// example, a 3-byte use at written offset 2 read as one ASCII letter maps written offset 6 to read
// offset 4.
std::size_t readOffset(const ReadAsWritten& read, std::size_t written) {
  std::size_t shift = 0;
  for (const FormUse& use : read.uses) {
    if (use.writtenAt >= written) break;
    // Inside a character read otherwise: where it ends.
    if (use.writtenAt + use.written.size() > written) return use.at + (use.form->ascii ? 1 : 0);
    shift += dropped(use);
  }
  return std::min(written - shift, read.text.size());
}

std::size_t writtenOffset(const ReadAsWritten& read, std::size_t at) {
  std::size_t shift = 0;
  for (const FormUse& use : read.uses) {
    // A read offset at an ASCII-read character maps to where that character's writing starts, so
    // its dropped bytes are not counted.
    if (use.at > at || (use.at == at && use.form->ascii != 0)) break;
    shift += dropped(use);
  }
  return at + shift;
}

LineText textPart(const LineText& line, std::size_t from, std::size_t to) {
  const std::string& written = line.decoded.text;
  from = std::min(from, written.size());
  // Clamping keeps `to` at or after `from`, so a reversed range gives an empty part rather than an
  // underflowing length.
  to = std::clamp(to, from, written.size());
  LineText part;
  part.decoded.encoding = line.decoded.encoding;
  part.decoded.text = written.substr(from, to - from);
  part.assumedCodePage = line.assumedCodePage;
  const std::size_t readFrom = readOffset(line.read, from);
  const std::size_t readTo = readOffset(line.read, to);
  part.read.text = line.read.text.substr(readFrom, readTo - readFrom);
  for (const FormUse& use : line.read.uses) {
    // Only uses that start inside the range are kept, re-based to the part's own offsets.
    if (use.writtenAt < from || use.writtenAt >= to) continue;
    FormUse kept = use;
    kept.at -= readFrom;
    kept.writtenAt -= from;
    part.read.uses.push_back(std::move(kept));
  }
  return part;
}

LineText withoutCtrlZ(const LineText& line) {
  const char ctrlZ = static_cast<char>(rent_config::kCtrlZ);
  LineText whole = line;
  // How many Ctrl+Z characters lie before `at` in `text`.
  const auto before = [&](const std::string& text, std::size_t at) {
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, ctrlZ));
  };
  for (FormUse& use : whole.read.uses) {
    // Each use moves back by the Ctrl+Z characters before it, counted in each text separately
    // since the offsets differ.
    use.at -= before(line.read.text, use.at);
    use.writtenAt -= before(line.decoded.text, use.writtenAt);
  }
  std::erase(whole.decoded.text, ctrlZ);
  std::erase(whole.read.text, ctrlZ);
  return whole;
}

}  // namespace config_check
