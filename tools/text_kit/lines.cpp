/*
 * Splits text into lines under one of two end rules, each line a pair of views into the caller's
 * text, so the lines are valid only while that text lives.
 */
#include "lines.h"

namespace text_kit {

namespace {

// Where the end of the line that starts at `at` begins, and how long it is.
std::string_view endAt(std::string_view text, std::size_t at, LineEnds rule) {
  const std::size_t found = text.find_first_of(rule == LineEnds::LineFeed ? "\n" : "\r\n", at);
  // With no end left, this empty view sits at the very end, so the last line runs to the end of
  // the text.
  if (found == std::string_view::npos) return text.substr(text.size());
  if (text[found] == '\n') {
    // A CR joins the LF only if it lies inside the current line, so at > 0 never reads a CR from
    // the line before.
    const bool afterCr = rule == LineEnds::LineFeed && found > at && text[found - 1] == '\r';
    return afterCr ? text.substr(found - 1, 2) : text.substr(found, 1);
  }
  // A CR takes a following LF, so "a\r\nb" gives two lines, not three.
  return text.substr(found, text.substr(found, 2) == "\r\n" ? 2 : 1);
}

}  // namespace

std::vector<Line> splitLines(std::string_view text, LineEnds rule) {
  std::vector<Line> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view end = endAt(text, at, rule);
    const std::size_t endStart = static_cast<std::size_t>(end.data() - text.data());
    lines.push_back({text.substr(at, endStart - at), end});
    // Text ending in an end stops here, so it makes no empty last line.
    at = endStart + end.size();
  }
  return lines;
}

}  // namespace text_kit
