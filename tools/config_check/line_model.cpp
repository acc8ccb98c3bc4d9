#include "line_model.h"

#include <algorithm>
#include <iterator>

#include "config/rent_config_reader.h"

namespace config_check {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineText lineText(std::string_view bytes) {
  LineText line;
  if (startsWith(bytes, kByteOrderMark) && !isUtf8(bytes)) {
    // Decoded in a code page, the mark would turn into letters of it ("ï»¿").
    line = lineText(bytes.substr(kByteOrderMark.size()));
    line.decoded.text.insert(0, kByteOrderMark);
    for (FormUse& use : line.read.uses) use.writtenAt += kByteOrderMark.size();
    line.read.uses.insert(line.read.uses.begin(),
                          FormUse{std::string(kByteOrderMark), unicodeForm(0xFEFF), 0, 0});
    return line;
  }
  line.decoded = readable(bytes);
  line.read = readAsPerson(line.decoded.text);
  line.assumedCodePage = line.decoded.encoding != "UTF-8" && !codePageIsPlayers();
  return line;
}

// Offsets are found by halving, never by walking the uses: a line can be cut into as many parts
// as it has characters (lone carriage returns), and a file saved as UTF-16 is one line of 1 MiB.
std::size_t readOffset(const ReadAsWritten& read, std::size_t written) {
  const auto after =
      std::partition_point(read.uses.begin(), read.uses.end(),
                           [&](const FormUse& use) { return use.writtenAt < written; });
  if (after == read.uses.begin()) return std::min(written, read.text.size());
  const FormUse& last = *std::prev(after);
  const std::size_t readEnd = last.at + (last.form->ascii != 0 ? 1 : 0);
  const std::size_t writtenEnd = last.writtenAt + last.written.size();
  // Inside a character read otherwise: where it ends.
  if (writtenEnd >= written) return readEnd;
  return std::min(readEnd + (written - writtenEnd), read.text.size());
}

std::size_t writtenOffset(const ReadAsWritten& read, std::size_t at) {
  const auto after = std::partition_point(
      read.uses.begin(), read.uses.end(),
      [&](const FormUse& use) { return use.at < at || (use.at == at && use.form->ascii == 0); });
  if (after == read.uses.begin()) return at;
  const FormUse& last = *std::prev(after);
  return last.writtenAt + last.written.size() + (at - last.at - (last.form->ascii != 0 ? 1 : 0));
}

LineText textPart(const LineText& line, std::size_t from, std::size_t to) {
  const std::string& written = line.decoded.text;
  from = std::min(from, written.size());
  to = std::clamp(to, from, written.size());
  LineText part;
  part.decoded.encoding = line.decoded.encoding;
  part.decoded.text = written.substr(from, to - from);
  part.assumedCodePage = line.assumedCodePage;
  const std::size_t readFrom = readOffset(line.read, from);
  const std::size_t readTo = readOffset(line.read, to);
  part.read.text = line.read.text.substr(readFrom, readTo - readFrom);
  const auto startsBefore = [](std::size_t offset) {
    return [offset](const FormUse& use) { return use.writtenAt < offset; };
  };
  const auto first =
      std::partition_point(line.read.uses.begin(), line.read.uses.end(), startsBefore(from));
  const auto last = std::partition_point(first, line.read.uses.end(), startsBefore(to));
  for (auto use = first; use != last; ++use) {
    FormUse kept = *use;
    kept.at -= readFrom;
    kept.writtenAt -= from;
    part.read.uses.push_back(std::move(kept));
  }
  return part;
}

LineText withoutCtrlZ(const LineText& line) {
  const char ctrlZ = static_cast<char>(rent_config::kCtrlZ);
  LineText whole = line;
  // Ctrl+Z characters are ASCII, read as they are: they lie at the same places before each use in
  // the text as written and as read, counted once from the start.
  std::size_t dropped = 0, writtenAt = 0;
  for (FormUse& use : whole.read.uses) {
    for (; writtenAt < use.writtenAt; ++writtenAt) dropped += line.decoded.text[writtenAt] == ctrlZ;
    use.at -= dropped;
    use.writtenAt -= dropped;
  }
  std::erase(whole.decoded.text, ctrlZ);
  std::erase(whole.read.text, ctrlZ);
  return whole;
}

}  // namespace config_check
