#include "resaving.h"

#include <algorithm>
#include <vector>

#include "lines.h"
#include "text.h"

namespace config_check {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text the file is saved again from: decoded from UTF-16, without its byte-order mark.
std::string resavedText(std::string_view file, const Resaving& resaving) {
  std::string text(file);
  if (resaving.fromUtf16) text = decodedUtf16(file).value_or(text);
  if (resaving.withoutByteOrderMark && startsWith(text, kByteOrderMark)) text.erase(0, 3);
  return text;
}

// Calls each(number, line, lineEnd) for the lines of `text` as the report numbers them: the
// plug-in's lines, numbered from 1.
template <class Each>
void forEachNumberedLine(std::string_view text, Each each) {
  int number = 0;
  for (const text_kit::Line& line : text_kit::splitLines(text, text_kit::LineEnds::LineFeed)) {
    each(++number, line.text, line.end);
  }
}

// The end a line takes once the file is saved again: the one the player chose, except where
// hidden breaks join lines, and the advice is to save with Windows line ends throughout.
std::string_view endOnceResaved(std::string_view lineEnd, const Resaving& resaving) {
  return resaving.hiddenBreaksApart && !lineEnd.empty() ? "\r\n" : lineEnd;
}

// The line with each of its hidden breaks (text.h) made a line end; the lines it becomes that
// have a fix in `pieceFixes` (by their place in it) written so.
std::string apart(std::string_view line,
                  const std::vector<std::pair<int, std::string>>& pieceFixes = {}) {
  std::string out;
  auto fix = pieceFixes.begin();
  int piece = 0;
  std::size_t at = 0;
  const auto addPiece = [&](std::size_t end) {
    while (fix != pieceFixes.end() && fix->first < piece) ++fix;
    out += fix != pieceFixes.end() && fix->first == piece ? std::string_view(fix->second)
                                                          : line.substr(at, end - at);
    ++piece;
  };
  for (const BreakAt& found : hiddenBreaksIn(line)) {
    addPiece(found.at);
    out += "\r\n";
    at = found.at + found.length;
  }
  addPiece(line.size());
  return out;
}

// The shown line `number` of `lines`, looked for from `at` on; null where it is not shown.
const LineReport* shownLine(const std::vector<LineReport>& lines, std::size_t& at, int number) {
  while (at < lines.size() && lines[at].number < number) ++at;
  return at < lines.size() && lines[at].number == number ? &lines[at] : nullptr;
}

// Whether a run of `runs` counts line `number`, looked for from `at` on.
bool counted(const std::vector<LineRun>& runs, std::size_t& at, int number) {
  while (at < runs.size() && runs[at].last < number) ++at;
  return at < runs.size() && runs[at].number <= number;
}

// What the check of the file saved again advises on its lines first..first+count-1, as much as
// a kept line's length holds. Where those lines are only counted, the advice is to check again
// once the file is saved.
Phrase adviceOnceResaved(const Report& again, int first, int count) {
  Phrase advice;
  for (const LineReport& piece : again.lines) {
    if (piece.number < first || piece.number >= first + count || piece.advice.empty()) continue;
    if (advice.text.size() + piece.advice.text.size() >= kKeptLineBytes) break;
    advice += (advice.empty() ? "" : " ") + piece.advice;
  }
  if (!advice.empty()) return "Once the file is saved again as above: " + advice;
  for (const LineRun& run : again.runs) {
    if (run.attention > 0 && run.number < first + count && run.last >= first) {
      return Phrase(count > 1 ? "Once the file is saved again as above, this line becomes "
                                "several lines, and some of them need attention: save the file "
                                "that way, then check it again to see which."
                              : "Once the file is saved again as above, this line needs "
                                "attention: save the file that way, then check it again to see "
                                "why.");
    }
  }
  return advice;
}

// Whether the file saved again turns on `piece`, a setting whose value is not certain: the
// plug-in reads no value from it today (it reads the line it lies in, if `joined`, as part of
// that line's value or note) and would read one once saved, and the check has no fix for it.
bool switchedOnUncertain(const LineReport& line, const LineReport& piece, bool joined) {
  if (piece.outcome != Outcome::Set || piece.fix || piece.advice.empty()) return false;
  return joined || line.outcome != Outcome::Set || line.setting != piece.setting;
}

// The report's line that holds line `number` of the file saved again, from the first line of
// each report line there; 0 for none.
int reportLineOf(const std::vector<std::pair<int, int>>& spans, int number) {
  const auto after =
      std::upper_bound(spans.begin(), spans.end(), number,
                       [](int n, const std::pair<int, int>& span) { return n < span.first; });
  return static_cast<int>(after - spans.begin());
}

// Lines shown as a run have no advice of their own: a run with lines that need attention once
// the file is saved again counts them, so the report is never "all good" for them.
void countRunsOnceResaved(const Report& again, const std::vector<std::pair<int, int>>& spans,
                          Report& report) {
  if (report.runs.empty()) return;
  std::vector<int> needy;
  for (const LineReport& piece : again.lines) {
    if (!piece.advice.empty()) needy.push_back(reportLineOf(spans, piece.number));
  }
  for (const LineRun& run : again.runs) {
    if (run.attention > 0) needy.push_back(reportLineOf(spans, run.number));
  }
  std::sort(needy.begin(), needy.end());
  needy.erase(std::unique(needy.begin(), needy.end()), needy.end());
  for (LineRun& run : report.runs) {
    if (run.attention > 0) continue;
    const auto from = std::lower_bound(needy.begin(), needy.end(), run.number);
    const auto to = std::upper_bound(from, needy.end(), run.last);
    run.attention = static_cast<std::uint64_t>(to - from);
    report.attentionLines += run.attention;
  }
}

// The advice on a line given a fix once the file is saved again, from the advice on what it
// becomes then. A line that saving again leaves as it is (not `changed`) keeps its own advice;
// one it changes is advised as it will be then too.
void adviseFixOnceResaved(LineReport& line, const Phrase& advice, bool changed, Report& report) {
  if (line.advice.empty()) {
    ++report.attentionLines;
    line.advice = advice.empty() ? Phrase(
                                       "Once the file is saved again as above, write this "
                                       "line as below.")
                                 : "Once the file is saved again as above: " + advice;
  } else if (changed && !advice.empty()) {
    line.advice += " Once the file is saved again as above: " + advice;
  }
}

}  // namespace

int winnerAsNamed(const Report& report, int line, int winner) {
  const std::vector<int>& firsts = report.firstLinesOnceResaved;
  if (firsts.empty()) return winner;
  const auto numberBefore = [&](int number) {
    return static_cast<int>(std::upper_bound(firsts.begin(), firsts.end(), number) -
                            firsts.begin());
  };
  const int named = numberBefore(winner);
  return named == numberBefore(line) ? 0 : named;
}

void takeFixesOnceResaved(std::string_view bytes, Report& report) {
  const Resaving& resaving = report.resaving;
  // What the report shows of a UTF-16 file is what the plug-in's read limit holds.
  const std::string text =
      resavedText(resaving.fromUtf16 ? bytes.substr(0, kRentConfigReadLimit) : bytes, resaving);
  // Each of the report's lines as the lines of the file saved again: the first, and how many.
  std::vector<std::pair<int, int>> spans;
  std::string resaved;
  int lines = 0;
  Report again;
  forEachNumberedLine(text, [&](int, std::string_view line, std::string_view lineEnd) {
    const int count =
        resaving.hiddenBreaksApart ? 1 + static_cast<int>(hiddenBreaksIn(line).size()) : 1;
    spans.emplace_back(lines + 1, count);
    lines += count;
    if (resaving.hiddenBreaksApart) again.firstLinesOnceResaved.push_back(lines + 1 - count);
    resaved += resaving.hiddenBreaksApart ? apart(line) : std::string(line);
    resaved += endOnceResaved(lineEnd, resaving);
  });
  checkAsRead(resaved, again);
  // The lines saved again in full: the report keeps only the start of a long one.
  std::vector<std::string_view> resavedLines;
  forEachNumberedLine(
      resaved, [&](int, std::string_view line, std::string_view) { resavedLines.push_back(line); });

  std::size_t at = 0, run = 0;
  for (LineReport& line : report.lines) {
    line.fix.reset();
    line.fixLeavesSome = false;
    line.pieceFixes.clear();
    if (line.number < 1 || static_cast<std::size_t>(line.number) > spans.size()) continue;
    const auto [first, count] = spans[static_cast<std::size_t>(line.number) - 1];
    std::string fix;
    std::vector<std::pair<int, std::string>> pieceFixes;
    Phrase advice;
    // Whether a piece gets a fix; whether the fix can be offered at all; whether it can be
    // shown whole; whether some piece needs attention that no certain value mends.
    bool fixed = false, whole = true, shown = true, leavesSome = false, keptOffs = false;
    rent_config::Key meant = rent_config::Key::None;
    for (int number = first; number < first + count; ++number) {
      const LineReport* piece = shownLine(again.lines, at, number);
      // A line counted in a run has no fix of its own: the lines it joins keep theirs.
      if (piece == nullptr && counted(again.runs, run, number)) {
        whole = false;
        break;
      }
      // Past the last line: the nothing after a final carriage return.
      if (piece == nullptr) continue;
      const std::string_view written = static_cast<std::size_t>(number) <= resavedLines.size()
                                           ? resavedLines[static_cast<std::size_t>(number) - 1]
                                           : std::string_view();
      std::optional<std::string> pieceFix = piece->fix;
      // Saving again must not turn on a setting whose value is not certain: such a line that the
      // plug-in does not read today becomes a note, and keeps its advice.
      if (!pieceFix && switchedOnUncertain(line, *piece, number > first)) {
        pieceFix = keptOff(written);
        keptOffs = keptOffs || pieceFix.has_value();
      }
      // A joined line that needs attention where no fix is certain stays as written, and
      // keeps its advice once it is a line of its own.
      leavesSome = leavesSome || (!pieceFix && !piece->advice.empty());
      fixed = fixed || pieceFix.has_value();
      // The advice on the first of them, as much as a kept line's length holds.
      if (!piece->advice.empty() &&
          advice.text.size() + piece->advice.text.size() < kKeptLineBytes) {
        advice += (advice.empty() ? "" : " ") + piece->advice;
      }
      if (meant == rent_config::Key::None) {
        meant = piece->setting != rent_config::Key::None ? piece->setting : piece->meant;
      }
      if (pieceFix) pieceFixes.emplace_back(number - first, *pieceFix);
      // Each line of a shown fix a settings line's length, all of them no longer than a line
      // the report keeps: the report stays within its bounds. A longer one is only written.
      if (!pieceFix && written.size() > kLongestFix) shown = false;
      if (shown) {
        fix += (number == first ? "" : "\r\n") + (pieceFix ? *pieceFix : std::string(written));
      }
      if (fix.size() > kKeptLineBytes) shown = false;
    }
    // The lines it becomes are fixed when the file is saved again as it must be, whether or
    // not the fix can be shown.
    if (fixed && whole && resaving.hiddenBreaksApart && count > 1) {
      line.pieceFixes = std::move(pieceFixes);
    }
    if (!fixed || !whole || !shown) {
      // A line the file saved again still needs attention for is never left looking fine.
      if ((!whole || !shown || leavesSome) && line.advice.empty()) {
        const Phrase later = adviceOnceResaved(again, first, count);
        if (!later.empty()) {
          ++report.attentionLines;
          line.advice = later;
        }
      }
      continue;
    }
    line.fix = fix;
    line.fixLeavesSome = leavesSome;
    if (keptOffs) advice += keptOffInWords();
    if (line.meant == rent_config::Key::None && line.setting == rent_config::Key::None) {
      line.meant = meant;
    }
    const bool changed =
        resaving.fromUtf16 || count > 1 || (line.number == 1 && resaving.withoutByteOrderMark);
    adviseFixOnceResaved(line, advice, changed, report);
  }
  countRunsOnceResaved(again, spans, report);
}

std::string withFixes(std::string_view file, const Report& report) {
  const std::string text = resavedText(file, report.resaving);
  std::string fixed;
  std::size_t at = 0;
  forEachNumberedLine(text, [&](int number, std::string_view line, std::string_view lineEnd) {
    const LineReport* entry = shownLine(report.lines, at, number);
    if (entry != nullptr && !entry->pieceFixes.empty()) {
      fixed += apart(line, entry->pieceFixes);
    } else if (entry != nullptr && entry->fix) {
      // A line that hidden breaks join takes the branch above: this fix is one line.
      fixed += *entry->fix;
    } else if (report.resaving.hiddenBreaksApart) {
      fixed += apart(line);
    } else {
      fixed += line;
    }
    fixed += endOnceResaved(lineEnd, report.resaving);
  });
  return fixed;
}

bool fixesChangeTheFile(const Report& report) {
  return report.resaving.any() ||
         std::any_of(report.lines.begin(), report.lines.end(),
                     [](const LineReport& line) { return line.fix.has_value(); });
}

}  // namespace config_check
