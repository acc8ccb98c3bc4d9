#include "line_list.h"

#include <algorithm>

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

void LineList::addToRun(const LineReport& line, bool attention) {
  if (report.lines.empty() || !report.lines.back().isRun() ||
      unread(report.lines.back()) != unread(line) || report.lines.back().last != line.number - 1) {
    LineReport run;
    run.run = true;
    run.number = line.number;
    run.outcome = unread(line) ? Outcome::NotRead : Outcome::Ignored;
    report.lines.push_back(std::move(run));
  }
  LineReport& run = report.lines.back();
  run.last = line.number;
  run.attention += attention ? 1 : 0;
  run.linesThatSet += line.value.has_value() ? 1 : 0;
}

std::size_t LineList::add(LineReport line, bool attention) {
  const bool interesting = attention || line.outcome == Outcome::Set ||
                           line.outcome == Outcome::Unchanged || line.meant != Key::None;
  if (attention) ++report.attentionLines;
  if (shown_ + quiet_.size() >= kShownLines) {
    flushQuietAsRun();
    addToRun(line, attention);
    return report.lines.size() - 1;
  }
  if (interesting) {
    flushQuiet();
    report.lines.push_back(std::move(line));
    ++shown_;
    return report.lines.size() - 1;
  }
  const LineReport* last = report.lines.empty() ? nullptr : &report.lines.back();
  if (quiet_.empty() && last != nullptr && last->isRun() && last->last == line.number - 1 &&
      unread(*last) == unread(line) && last->attention == 0) {
    addToRun(line, false);
    return report.lines.size() - 1;
  }
  if (!quiet_.empty() && unread(quiet_.back()) != unread(line)) flushQuiet();
  quiet_.push_back(std::move(line));
  if (quiet_.size() >= kQuietRunLines) flushQuietAsRun();
  return report.lines.size();
}

void LineList::overrides(Key key, int winner, std::int32_t value) {
  const std::size_t index = keyIndex(key);
  if (report.settingLines[index] == 0) return;
  LineReport& entry = report.lines[lastSetEntry_[index]];
  if (!lastSetNeedsAttention_[index]) {
    ++report.attentionLines;
    if (entry.isRun()) ++entry.attention;
  }
  if (!entry.isRun()) {
    const Phrase advice = overriddenInWords(key, winner, value);
    entry.advice = entry.advice.empty() ? advice : entry.advice + " " + advice;
  }
}

void LineList::addRead(const LineFacts& facts, std::size_t length, Advice advice) {
  LineReport line;
  line.number = ++number;
  line.last = number;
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
    add(std::move(line), attention);
    return;
  }
  const Key key = facts.result.key;
  const std::size_t index = keyIndex(key);
  overrides(key, number, facts.result.value);
  report.settings[index] = facts.result.value;
  report.settingLines[index] = number;
  lastSetNeedsAttention_[index] = attention;
  lastSetEntry_[index] = add(std::move(line), attention);
}

void LineList::finish() {
  flushQuietAsRun();
}

}  // namespace config_check
