// The report as a player reads it in a console window.

#include <algorithm>

#include "platform.h"
#include "report.h"
#include "text.h"

namespace config_check {
namespace {

using rent_config::Key;

constexpr std::size_t kWidth = 79;
// Longer lines are shown cut, with the count of bytes left out.
constexpr std::size_t kShownBytes = 160;
// Characters of a line shown at most, escapes included.
constexpr std::size_t kShownColumns = 480;

// Columns of a word past which it is broken wherever it must be: a path or a quote of a line
// without blanks, which would otherwise run on.
constexpr std::size_t kLongestWord = 2 * kWidth;

// The first `columns` characters of `word`, never inside a UTF-8 sequence.
std::size_t wordPiece(const std::string& word, std::size_t columns) {
  std::size_t end = 0;
  for (std::size_t count = 0; end < word.size() && count < columns; ++count) {
    ++end;
    while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) ++end;
  }
  return end;
}

// `text` broken at blanks into lines of at most kWidth columns, each starting with `indent`;
// a blank within a stretch the phrase keeps on one line is no place for a break. A word longer
// than kLongestWord is broken too, so no line is longer than kLongestTextLine.
std::string wrapped(const Phrase& phrase, const std::string& indent) {
  const std::string& text = phrase.text;
  std::string out, line = indent;
  auto kept = phrase.unbroken.begin();
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    for (; end < text.size(); ++end) {
      while (kept != phrase.unbroken.end() && kept->second <= end) ++kept;
      const bool unbroken = kept != phrase.unbroken.end() && kept->first <= end;
      if (text[end] == ' ' && !unbroken) break;
    }
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      const std::size_t piece = wordPiece(word, kLongestWord);
      const std::string part = word.substr(0, piece);
      word.erase(0, piece);
      if (line.size() > indent.size() && line.size() + 1 + part.size() > kWidth) {
        out += line + "\n";
        line = indent;
      }
      line += (line.size() > indent.size() ? " " : "") + part;
      if (!word.empty()) {
        out += line + "\n";
        line = indent;
      }
    }
  }
  return out + line + "\n";
}

Phrase whatItDid(const LineReport& line) {
  const std::string name(keyName(line.setting));
  switch (line.outcome) {
    case Outcome::Set:
      return "sets " + name + " to " + unbreakable(valueInWords(line.setting, *line.value, true));
    case Outcome::Unchanged:
      return "changes nothing: " + name + " keeps its value";
    case Outcome::Ignored:
      return line.meant != Key::None ? "ignored: sets nothing"
                                     : "ignored (a note, a blank line or no setting)";
    case Outcome::NotRead:
      return "not read";
  }
  return "";
}

// Where the note in `text`, a line's text as shown, starts: all of a line that needs no
// attention, else from a note mark at its start or after a blank.
std::size_t noteFrom(const LineReport& line, std::string_view text) {
  if (line.advice.empty()) return 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool wordStart =
        at == 0 || rent_config::isWhiteSpace(static_cast<unsigned char>(text[at - 1]));
    if (wordStart && (text[at] == ';' || text[at] == '#')) return at;
  }
  return std::string_view::npos;
}

// The first `count` of a line's `bytes` as shown, in the encoding the whole line is shown in: a
// part that happens to be UTF-8 is no reason to show it otherwise.
std::string shownPart(const LineReport& line, std::string_view bytes, std::size_t count) {
  const bool utf8 = line.shown.encoding == "UTF-8";
  // Never inside a UTF-8 sequence.
  for (int back = 0; utf8 && back < 3 && count > 0 && count < bytes.size() &&
                     (static_cast<unsigned char>(bytes[count]) & 0xC0) == 0x80;
       ++back) {
    --count;
  }
  const std::string_view part = bytes.substr(0, count);
  std::string encoding;
  const std::string text = utf8 ? std::string(part) : decodeAnsi(part, encoding);
  return displayText(text, true, noteFrom(line, text));
}

std::string shownText(const LineReport& line) {
  std::string_view bytes = line.text;
  // The byte-order mark is no text of the line: a headline speaks of it.
  if (line.number == 1 && startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::size_t left = line.length - (line.text.size() - bytes.size());
  const bool whole = bytes.size() == left;
  if (whole && left <= kShownBytes) {
    const std::string shown = displayText(line.shown.text, true, noteFrom(line, line.shown.text));
    if (shown.size() <= kShownColumns) return shown;
  }
  // As many bytes as fit in kShownColumns once escaped: \xHH and <U+00AD> take room.
  std::size_t fits = 0, tooMany = std::min(kShownBytes, bytes.size()) + 1;
  while (fits + 1 < tooMany) {
    const std::size_t middle = (fits + tooMany) / 2;
    (shownPart(line, bytes, middle).size() <= kShownColumns ? fits : tooMany) = middle;
  }
  return shownPart(line, bytes, fits) + "... (" + groupedCount(left - fits) + " more bytes)";
}

Phrase runInWords(const LineRun& run) {
  const auto count = static_cast<std::uint64_t>(run.last - run.number + 1);
  Phrase words = "Lines " + groupedCount(static_cast<std::uint64_t>(run.number)) + " to " +
                 groupedCount(static_cast<std::uint64_t>(run.last)) + ": " + groupedCount(count) +
                 " lines";
  const std::string read = run.outcome == Outcome::NotRead ? " not read" : "";
  if (run.attention == 0 && run.linesThatSet == 0) {
    return words + (run.outcome == Outcome::NotRead ? " that are not read and set nothing"
                                                    : " that set nothing");
  }
  words += read + ", not shown one by one";
  if (run.linesThatSet > 0) {
    words += "; " + unbreakable(groupedCount(run.linesThatSet) + " of them set something");
  }
  if (run.attention > 0) {
    words += "; " + unbreakable(groupedCount(run.attention) + " of them need attention");
  }
  return words + ".";
}

std::string settingSource(int line) {
  return line == 0 ? "the default" : "line " + groupedCount(static_cast<std::uint64_t>(line));
}

Phrase settingsLine(const Report& report) {
  Phrase sources;
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    // "DailyRent 3000, line 6" stays on one line.
    sources +=
        std::string(i == 0 ? "" : "; ") + unbreakable(std::string(rent_config::kSettings[i].name) +
                                                      " " + std::to_string(report.settings[i]) +
                                                      ", " + settingSource(report.settingLines[i]));
  }
  return (report.readByPlugin || !report.found
              ? "The plug-in will use: "
              : "If this file were the game folder's rent_config.ini, the plug-in would use: ") +
         settingsInWords(report.settings) + " (" + sources + ").";
}

// The mark a finding shows of its severity; what is said of the folder only tells, unmarked.
std::string findingMark(const Finding& finding) {
  if (finding.severity == Severity::Attention) return "!";
  return finding.topic == Topic::Folder ? "" : "Note:";
}

std::string verdict(const Report& report) {
  switch (exitStatus(report)) {
    case 0:
      return "All good: every line is read as written.";
    case 1:
      return report.attentionLines == 0 ? "Something needs your attention: see above."
                                        : linesNeedAttention(report.attentionLines) +
                                              " your attention: see the lines marked \"!\" above.";
    default:
      return "The file could not be checked.";
  }
}

// A paragraph as the console shows it, with the blank line that sets it apart.
std::string rendered(const Paragraph& paragraph) {
  using Kind = Paragraph::Kind;
  const Phrase marked =
      paragraph.mark.empty() ? paragraph.text : Phrase(paragraph.mark + " ") + paragraph.text;
  const std::string indent = paragraph.mark.empty() ? "" : "  ";
  switch (paragraph.kind) {
    case Kind::Title:
      return paragraph.text.text + "\n\n";
    case Kind::File:
      return wrapped(paragraph.text, "");
    case Kind::Finding:
      return "\n" + wrapped(marked, indent);
    case Kind::SettingFinding:
      return wrapped(marked, indent);
    case Kind::LinesTitle:
    case Kind::Verdict:
      return "\n" + paragraph.text.text + "\n";
    case Kind::Lines:
    case Kind::Settings:
      return "\n" + wrapped(paragraph.text, "");
    case Kind::Line: {
      const Paragraph::ShownLine& line = paragraph.line;
      const std::string indent(line.label.size() + 2, ' ');
      std::string out = "\n" + line.label + ": " + line.text + "\n" + wrapped(line.outcome, indent);
      if (!line.advice.empty()) out += wrapped("! " + line.advice, indent + "  ");
      if (line.fix) {
        // A fix of several lines, one for each line that lone carriage returns joined, shows
        // them one under the other.
        const std::string label = "Write instead: ";
        std::string_view rest = *line.fix;
        for (bool first = true; first || !rest.empty(); first = false) {
          const std::size_t end = std::min(rest.find('\n'), rest.size());
          out += indent + "  " + (first ? label : std::string(label.size(), ' ')) +
                 std::string(rest.substr(0, end)) + "\n";
          rest.remove_prefix(std::min(end + 1, rest.size()));
        }
      }
      return out;
    }
  }
  return {};
}

// The report's paragraphs and its text, built together: the text's length decides where the
// list of lines stops.
struct Builder {
  std::vector<Paragraph> paragraphs;
  std::string text;

  void add(Paragraph paragraph) {
    text += rendered(paragraph);
    paragraphs.push_back(std::move(paragraph));
  }
  void add(Paragraph::Kind kind, Phrase words, std::string mark = {}) {
    Paragraph paragraph;
    paragraph.kind = kind;
    paragraph.text = std::move(words);
    paragraph.mark = std::move(mark);
    add(std::move(paragraph));
  }
};

Paragraph shownLine(const LineReport& line) {
  Paragraph paragraph;
  paragraph.kind = Paragraph::Kind::Line;
  Paragraph::ShownLine& shown = paragraph.line;
  shown.number = line.number;
  shown.label = "Line " + groupedCount(static_cast<std::uint64_t>(line.number));
  shown.text = shownText(line);
  shown.outcome = whatItDid(line);
  shown.advice = line.advice;
  if (line.fix) {
    if (line.fix->empty()) {
      shown.fix = "(nothing: an empty line)";
    } else {
      // Each line of the fix as shown, on a line of its own.
      std::string fix;
      std::string_view rest = *line.fix;
      while (!rest.empty()) {
        const std::size_t end = std::min(rest.find("\r\n"), rest.size());
        fix += (fix.empty() ? "" : "\n") + displayText(readable(rest.substr(0, end)).text);
        rest.remove_prefix(std::min(end + 2, rest.size()));
      }
      shown.fix = fix;
    }
  }
  return paragraph;
}

Builder built(const Report& report) {
  using Kind = Paragraph::Kind;
  Builder out;
  out.add(Kind::Title, "RentConfigCheck: how RentPlugin reads its settings file");
  out.add(Kind::File, "Checked: " + displayText(pathText(report.file), false));
  if (!report.error.empty()) {
    out.add(Kind::File, "Cannot check it. " + report.error);
  } else if (!report.found) {
    out.add(Kind::File,
            "Not found. Without rent_config.ini the plug-in uses its defaults. Put the file in the "
            "game's folder, beside RentPlugin.asi, under exactly that name.");
    if (!report.nearMisses.empty()) {
      Phrase names;
      for (const std::string& name : report.nearMisses) {
        names += (names.empty() ? "" : ", ") + unbreakable(displayText(name));
      }
      out.add(Kind::File, "This folder holds files with names close to it: " + names +
                              ". Rename the one you edited to rent_config.ini (Windows may hide "
                              "the ending .txt: let Explorer show file name extensions).");
    }
  } else if (report.readByPlugin) {
    out.add(Kind::File, "Found.");
  } else {
    // First, since everything below describes a file the game does not read.
    out.add(Kind::File,
            "Found, but the plug-in does not read this file: it reads only rent_config.ini in the "
            "game's folder, beside RentPlugin.asi. Below is how it would read this file there.");
  }
  // The code page lines that are no UTF-8 are shown in, once.
  for (const LineReport& line : report.lines) {
    if (line.shown.encoding == "UTF-8") continue;
    out.add(Kind::File,
            "Lines that are no UTF-8 are shown in the code page " + line.shown.encoding +
                (codePageIsPlayers() ? std::string(".")
                                     : std::string(", which the check assumed: name the file's "
                                                   "own with --code-page=N.")));
    break;
  }
  for (const Topic topic : {Topic::File, Topic::Folder, Topic::Name}) {
    for (const Finding& finding : findingsOn(report, topic)) {
      out.add(Kind::Finding, finding.text, findingMark(finding));
    }
  }

  if (!report.lines.empty() || !report.runs.empty())
    out.add(Kind::LinesTitle, "What the plug-in does with each line:");
  // Room kept for what follows the lines: the settings, their notes and the verdict.
  constexpr std::size_t kLinesBudget = kLongestText - (16 << 10);
  std::size_t entries = 0;
  bool stopped = false;
  // The entries before the budget runs out; then one sentence on the rest.
  const auto fits = [&](int number) {
    if (stopped) return false;
    if (out.text.size() <= kLinesBudget) return true;
    stopped = true;
    out.add(Kind::Lines, "The report stops here to stay short: " +
                             groupedCount(report.lines.size() + report.runs.size() - entries) +
                             " more entries, from line " +
                             groupedCount(static_cast<std::uint64_t>(number)) +
                             " on, are in the --json report.");
    return false;
  };
  forEachInFileOrder(
      report,
      [&](const LineReport& line) {
        if (!fits(line.number)) return;
        ++entries;
        out.add(shownLine(line));
      },
      [&](const LineRun& run) {
        if (!fits(run.number)) return;
        ++entries;
        out.add(Kind::Lines, runInWords(run));
      });
  if (report.moreLinesNotShown) out.add(Kind::Lines, "(More lines follow, none of them read.)");

  if (report.error.empty() || report.found) out.add(Kind::Settings, settingsLine(report));
  for (const Finding& finding : findingsOn(report, Topic::Setting)) {
    out.add(Kind::SettingFinding, finding.text, findingMark(finding));
  }
  out.add(Kind::Verdict, verdict(report));
  return out;
}

}  // namespace

std::vector<Paragraph> reportParagraphs(const Report& report) {
  return built(report).paragraphs;
}

std::string textReport(const Report& report) {
  return built(report).text;
}

}  // namespace config_check
