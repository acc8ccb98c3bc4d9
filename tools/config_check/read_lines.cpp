#include "read_lines.h"

#include <utility>

namespace config_check {
namespace {

using rent_config::FileEnd;
using rent_config::Key;

// Records every line the reader hands over; the reader decides everything else.
struct LineCollector {
  std::vector<ReadLine> lines;
  std::string current;
  FileEnd end = FileEnd::EndOfFile;
  std::size_t taken = 0;

  void lineByte(unsigned char byte) { current.push_back(static_cast<char>(byte)); }

  void lineEnd(const rent_config::LineResult& result) {
    ReadLine line;
    line.readBytes = current.size();
    line.text = std::move(current);
    line.result = result;
    line.outcome = result.valueStored        ? Outcome::Set
                   : result.key != Key::None ? Outcome::Unchanged
                                             : Outcome::Ignored;
    lines.push_back(std::move(line));
    current.clear();
  }

  void fileEnd(FileEnd how, std::size_t bytesTaken) {
    end = how;
    taken = bytesTaken;
  }
};

// The unread rest of the file, at most as much again as the plug-in reads.
std::string unreadBytes(std::FILE* file, std::size_t from, bool& more) {
  std::string rest;
  if (std::fseek(file, static_cast<long>(from), SEEK_SET) != 0) return rest;
  rest.resize(kRentConfigReadLimit + 1);
  rest.resize(std::fread(rest.data(), 1, rest.size(), file));
  more = rest.size() > kRentConfigReadLimit;
  if (more) rest.resize(kRentConfigReadLimit);
  return rest;
}

// The unread bytes in lines as an editor shows them: CR LF or LF ends a line.
std::vector<std::string> splitLines(const std::string& bytes) {
  std::vector<std::string> lines(1);
  for (const char byte : bytes) {
    if (byte == '\n') {
      if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
      lines.emplace_back();
    } else {
      lines.back().push_back(byte);
    }
  }
  return lines;
}

}  // namespace

ReadFile readLines(std::FILE* file) {
  ReadFile read;
  LineCollector collector;
  rent_config::readRentConfig(file, read.dailyRent, read.bountyAfterDays, collector);
  read.readError = std::ferror(file) != 0;
  read.end = collector.end;
  read.lines = std::move(collector.lines);

  if (collector.end == FileEnd::ReadLimit) {
    // The cut line got no lineEnd; its bytes so far are in `current`. A carriage return on the
    // limit's last byte was still waiting for its next byte, so it never reached the line.
    ReadLine cut;
    cut.readBytes = collector.current.size();
    cut.text = std::move(collector.current);
    cut.outcome = Outcome::NotRead;
    read.lines.push_back(std::move(cut));
  }
  // Without a Ctrl+Z or the limit, the file ended after the last line feed or inside the last
  // line; an empty "line" after the last line feed is no line.
  if (collector.end == FileEnd::EndOfFile) {
    if (!read.lines.empty() && read.lines.back().text.empty()) read.lines.pop_back();
    return read;
  }

  std::string rest = unreadBytes(file, collector.taken, read.moreNotShown);
  if (collector.end == FileEnd::ReadLimit && collector.taken > 0 &&
      std::fseek(file, static_cast<long>(collector.taken - 1), SEEK_SET) == 0 &&
      std::fgetc(file) == '\r') {
    rest.insert(rest.begin(), '\r');
  }
  std::vector<std::string> unread = splitLines(rest);
  if (unread.back().empty()) unread.pop_back();  // the file ended in a line feed
  ReadLine& cut = read.lines.back();
  if (!unread.empty()) {
    cut.text += unread.front();
    unread.erase(unread.begin());
  }
  // A Ctrl+Z alone after the last line, as old editors ended files, cuts nothing.
  if (cut.readBytes == 0 && cut.text.size() <= 1 && unread.empty()) {
    read.lines.pop_back();
  } else if (cut.readBytes == 0) {
    cut.outcome = Outcome::NotRead;
  }
  for (std::string& text : unread) {
    ReadLine line;
    line.text = std::move(text);
    line.outcome = Outcome::NotRead;
    read.lines.push_back(std::move(line));
  }
  return read;
}

}  // namespace config_check
