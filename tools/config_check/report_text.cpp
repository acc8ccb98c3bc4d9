// The report as a player reads it in a console window.

#include <algorithm>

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

// The first `bytes` bytes of a line as shown, never inside a UTF-8 sequence.
std::string shownPart(std::string_view line, std::size_t bytes) {
  for (int back = 0; back < 3 && bytes > 0 && bytes < line.size() &&
                     (static_cast<unsigned char>(line[bytes]) & 0xC0) == 0x80;
       ++back) {
    --bytes;
  }
  return displayText(readable(line.substr(0, bytes)).text);
}

std::string shownText(const LineReport& line) {
  std::string_view bytes = line.text;
  // The byte-order mark is no text of the line: a headline speaks of it.
  if (line.number == 1 && startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::size_t left = line.length - (line.text.size() - bytes.size());
  const bool whole = bytes.size() == left;
  if (whole && left <= kShownBytes) {
    const std::string shown = displayText(readable(bytes).text);
    if (shown.size() <= kShownColumns) return shown;
  }
  // As many bytes as fit in kShownColumns once escaped: \xHH and <U+00AD> take room.
  std::size_t fits = 0, tooMany = std::min(kShownBytes, bytes.size()) + 1;
  while (fits + 1 < tooMany) {
    const std::size_t middle = (fits + tooMany) / 2;
    (shownPart(bytes, middle).size() <= kShownColumns ? fits : tooMany) = middle;
  }
  return shownPart(bytes, fits) + "... (" + groupedCount(left - fits) + " more bytes)";
}

Phrase runInWords(const LineReport& run) {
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

// A finding marked by its severity; what is said of the folder only tells, unmarked.
std::string findingText(const Finding& finding) {
  if (finding.severity == Severity::Attention) return wrapped("! " + finding.text, "  ");
  return finding.topic == Topic::Folder ? wrapped(finding.text, "")
                                        : wrapped("Note: " + finding.text, "  ");
}

std::string verdict(const Report& report) {
  switch (exitStatus(report)) {
    case 0:
      return "All good: every line is read as written.\n";
    case 1:
      return report.attentionLines == 0
                 ? "Something needs your attention: see above.\n"
                 : linesNeedAttention(report.attentionLines) +
                       " your attention: see the lines marked \"!\" above.\n";
    default:
      return "The file could not be checked.\n";
  }
}

}  // namespace

std::string textReport(const Report& report) {
  std::string out = "RentConfigCheck: how RentPlugin reads its settings file\n\n";
  out += wrapped("Checked: " + displayText(pathText(report.file), false), "");
  if (!report.error.empty()) {
    out += wrapped("Cannot check it. " + report.error, "");
  } else if (!report.found) {
    out += wrapped(
        "Not found. Without rent_config.ini the plug-in uses its defaults. Put the file in the "
        "game's folder, beside RentPlugin.asi, under exactly that name.",
        "");
    if (!report.nearMisses.empty()) {
      Phrase names;
      for (const std::string& name : report.nearMisses) {
        names += (names.empty() ? "" : ", ") + unbreakable(displayText(name));
      }
      out += wrapped("This folder holds files with names close to it: " + names +
                         ". Rename the one you edited to rent_config.ini (Windows may hide "
                         "the ending .txt: let Explorer show file name extensions).",
                     "");
    }
  } else if (report.readByPlugin) {
    out += "Found.\n";
  } else {
    // First, since everything below describes a file the game does not read.
    out += wrapped(
        "Found, but the plug-in does not read this file: it reads only rent_config.ini in the "
        "game's folder, beside RentPlugin.asi. Below is how it would read this file there.",
        "");
  }
  for (const Topic topic : {Topic::File, Topic::Folder, Topic::Name}) {
    for (const Finding& finding : findingsOn(report, topic)) out += "\n" + findingText(finding);
  }

  if (!report.lines.empty()) out += "\nWhat the plug-in does with each line:\n";
  // Room kept for what follows the lines: the settings, their notes and the verdict.
  constexpr std::size_t kLinesBudget = kLongestText - (16 << 10);
  for (std::size_t i = 0; i < report.lines.size(); ++i) {
    const LineReport& line = report.lines[i];
    if (out.size() > kLinesBudget) {
      out +=
          "\n" + wrapped("The report stops here to stay short: " +
                             groupedCount(report.lines.size() - i) + " more entries, from line " +
                             groupedCount(static_cast<std::uint64_t>(line.number)) +
                             " on, are in the --json report.",
                         "");
      break;
    }
    if (line.isRun()) {
      out += "\n" + wrapped(runInWords(line), "");
      continue;
    }
    const std::string number =
        "Line " + groupedCount(static_cast<std::uint64_t>(line.number)) + ": ";
    out += "\n" + number + shownText(line) + "\n";
    const std::string indent(number.size(), ' ');
    out += wrapped(whatItDid(line), indent);
    if (!line.advice.empty()) out += wrapped("! " + line.advice, indent + "  ");
    if (line.fix) {
      out +=
          indent + "  Write instead: " +
          (line.fix->empty() ? "(nothing: an empty line)" : displayText(readable(*line.fix).text)) +
          "\n";
    }
  }
  if (report.moreLinesNotShown) out += "\n(More lines follow, none of them read.)\n";

  if (report.error.empty() || report.found) out += "\n" + wrapped(settingsLine(report), "");
  for (const Finding& finding : findingsOn(report, Topic::Setting)) out += findingText(finding);
  return out + "\n" + verdict(report);
}

}  // namespace config_check
