#pragma once
// The report's lines as the reader hands them over, kept bounded whatever the file: one entry a
// line while lines are few, one run for a long stretch of lines that set nothing, and only runs
// once kShownLines lines are shown.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "report.h"

namespace config_check {

struct LineList {
  explicit LineList(Report& target) : report(target) {}

  // Adds the line the facts describe, with its advice, and follows which line set what.
  void addRead(const LineFacts& facts, std::size_t length, Advice advice);
  // Appends a line; returns the index of its entry (a run's for a line counted in one).
  std::size_t add(LineReport line, bool attention);
  // Ends the list: the lines held back take their place.
  void finish();

  Report& report;
  // The last line's number.
  int number = 0;

 private:
  void flushQuiet();
  void flushQuietAsRun();
  void addToRun(const LineReport& line, bool attention);
  // A line that set `key` again: the line that set it before is never used.
  void overrides(rent_config::Key key, int winner, std::int32_t value);

  // Single entries shown so far.
  std::size_t shown_ = 0;
  // Lines that set nothing and need nothing, held back: shown one by one if fewer than
  // kQuietRunLines follow each other, else as one run.
  std::vector<LineReport> quiet_;
  // Per setting: the entry of the line that set it last, and whether that line needed attention
  // already.
  std::array<std::size_t, rent_config::kSettingCount> lastSetEntry_{};
  std::array<bool, rent_config::kSettingCount> lastSetNeedsAttention_{};
};

}  // namespace config_check
