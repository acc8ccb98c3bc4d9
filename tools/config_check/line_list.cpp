#include "line_list.h"

#include <algorithm>

#include "resaving.h"
#include "text.h"

namespace config_check {
namespace {

using rent_config::Key;

// Lines that set nothing and need nothing, one after another, shown as one run from this many.
constexpr std::size_t kQuietRunLines = 10;

std::size_t keyIndex(Key key) {
  return static_cast<std::size_t>(key);
}

bool unread(const LineReport& line) {
  return line.outcome == Outcome::NotRead;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Fills in how the reports show `line`: cut from `decoded` where that holds the bytes kept, else
// decoded from them.
void showAs(LineReport& line, const LineText* decoded) {
  const bool marked = startsWith(line.text, kByteOrderMark);
  // The mark goes from line 1 only; decoded text holds a mark before bytes that are no UTF-8 as
  // the character it is, where they would decode as letters.
  const std::size_t mark = line.number == 1 && marked ? kByteOrderMark.size() : 0;
  if (decoded != nullptr && line.text.size() == line.length && (mark != 0 || !marked)) {
    line.shown = textPart(*decoded, mark).decoded;
    return;
  }
  std::string_view bytes = std::string_view(line.text).substr(mark);
  // Cut for keeping inside a character: the cut makes no UTF-8 line of the file's another's.
  if (line.text.size() < line.length && !isUtf8(bytes)) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
      const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      if (byte >= 0xC0 && isUtf8(bytes.substr(0, bytes.size() - back))) {
        bytes.remove_suffix(back);
      }
      break;
    }
  }
  line.shown = readable(bytes);
}

}  // namespace

void LineList::flushQuiet() {
  for (LineReport& line : quiet_) {
    report.lines.push_back(std::move(line));
    ++shown_;
  }
  quiet_.clear();
}

void LineList::flushQuietAsRun() {
  if (quiet_.size() < kQuietRunLines) {
    flushQuiet();
    return;
  }
  for (const LineReport& line : quiet_) addToRun(line, false);
  quiet_.clear();
}

bool LineList::runIsLast() const {
  return !report.runs.empty() &&
         (report.lines.empty() || report.runs.back().number > report.lines.back().number);
}

LineList::Entry LineList::addToRun(const LineReport& line, bool attention) {
  if (!runIsLast() || (report.runs.back().outcome == Outcome::NotRead) != unread(line) ||
      report.runs.back().last != line.number - 1) {
    LineRun run;
    run.number = line.number;
    run.outcome = unread(line) ? Outcome::NotRead : Outcome::Ignored;
    report.runs.push_back(run);
  }
  LineRun& run = report.runs.back();
  run.last = line.number;
  run.attention += attention ? 1 : 0;
  run.linesThatSet += line.value.has_value() ? 1 : 0;
  return {true, report.runs.size() - 1};
}

LineList::Entry LineList::add(LineReport line, bool attention, const LineText* decoded) {
  const bool interesting = attention || line.outcome == Outcome::Set ||
                           line.outcome == Outcome::Unchanged || line.meant != Key::None;
  if (attention) ++report.attentionLines;
  if (shown_ + quiet_.size() >= kShownLines) {
    flushQuietAsRun();
    return addToRun(line, attention);
  }
  // Only a line that may be shown is decoded for showing.
  showAs(line, decoded);
  if (interesting) {
    flushQuiet();
    report.lines.push_back(std::move(line));
    ++shown_;
    return {false, report.lines.size() - 1};
  }
  if (quiet_.empty() && runIsLast() && report.runs.back().last == line.number - 1 &&
      (report.runs.back().outcome == Outcome::NotRead) == unread(line) &&
      report.runs.back().attention == 0) {
    return addToRun(line, false);
  }
  if (!quiet_.empty() && unread(quiet_.back()) != unread(line)) flushQuiet();
  quiet_.push_back(std::move(line));
  if (quiet_.size() >= kQuietRunLines) flushQuietAsRun();
  // A quiet line sets nothing: no one asks where it went.
  return {};
}

void LineList::overrides(Key key, int winner, std::int32_t value) {
  const std::size_t index = keyIndex(key);
  if (report.settingLines[index] == 0) return;
  const Entry entry = lastSetEntry_[index];
  if (!lastSetNeedsAttention_[index]) {
    ++report.attentionLines;
    if (entry.inRun) ++report.runs[entry.index].attention;
  }
  if (!entry.inRun) {
    LineReport& line = report.lines[entry.index];
    const Phrase advice = overriddenInWords(key, winnerAsNamed(report, line.number, winner), value);
    line.advice = line.advice.empty() ? advice : line.advice + " " + advice;
    line.overriddenOn = winner;
  }
}

void LineList::addRead(const LineFacts& facts, std::size_t length, Advice advice) {
  LineReport line;
  line.number = ++number;
  line.text = std::string(facts.text.substr(0, kKeptLineBytes));
  line.length = length;
  line.outcome = facts.outcome;
  line.notRead = facts.notRead;
  line.meant = advice.meant;
  if (facts.outcome == Outcome::Set || facts.outcome == Outcome::Unchanged) {
    line.setting = facts.result.key;
  }
  if (facts.outcome == Outcome::Set) line.value = facts.result.value;
  if (facts.afterCtrlZ) {
    line.text += static_cast<char>(rent_config::kCtrlZ) + std::string(*facts.afterCtrlZ);
    line.length += 1 + facts.afterCtrlZ->size();
  }
  line.text.resize(std::min(line.text.size(), kKeptLineBytes));
  const bool attention = !advice.text.empty();
  line.advice = std::move(advice.text);
  line.fix = std::move(advice.fix);
  if (facts.outcome != Outcome::Set) {
    add(std::move(line), attention, facts.read);
    return;
  }
  const Key key = facts.result.key;
  const std::size_t index = keyIndex(key);
  overrides(key, number, facts.result.value);
  report.settings[index] = facts.result.value;
  report.settingLines[index] = number;
  lastSetNeedsAttention_[index] = attention;
  lastSetEntry_[index] = add(std::move(line), attention, facts.read);
}

void LineList::finish() {
  flushQuietAsRun();
}

}  // namespace config_check
