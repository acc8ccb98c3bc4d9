#pragma once
// Lines of text by the rule of whoever reads them. The plug-in reads a line feed as the only
// end of a line (Windows' text mode turns CR LF into it); a scenario file, which modders write
// with any editor, ends a line at CR LF, LF or a lone CR.

#include <string_view>
#include <vector>

namespace text_kit {

enum class LineEnds {
  LineFeed,    // LF ends a line, a CR right before it belongs to that end; a lone CR is text
  AnyNewline,  // CR LF, LF or a lone CR ends a line
};

struct Line {
  std::string_view text;  // without its end
  std::string_view end;   // "\r\n", "\n", "\r", or empty for a last line without an end
};

// The lines of `text`; nothing after the last line end makes no line.
std::vector<Line> splitLines(std::string_view text, LineEnds rule);

}  // namespace text_kit
