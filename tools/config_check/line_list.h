#pragma once
// The report's lines as the reader hands them over, kept bounded whatever the file: one entry a
// line while lines are few, one run for a long stretch of lines that set nothing, and only runs
// once kShownLines lines are shown.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "line_model.h"
#include "report.h"

namespace config_check {

struct LineList {
  explicit LineList(Report& target) : report(target) {}

  // Adds the line the facts describe, with its advice, and follows which line set what.
  void addRead(const LineFacts& facts, std::size_t length, Advice advice);
  // Where a line went: shown, or counted in a run; the index in its list.
  struct Entry {
    bool inRun = false;
    std::size_t index = 0;
  };
  // Appends a line. `decoded`, where given, is its text decoded (line_model.h): kept as shown
  // unless the line was cut for keeping.
  Entry add(LineReport line, bool attention, const LineText* decoded = nullptr);
  // Ends the list: the lines held back take their place.
  void finish();

  Report& report;
  // The last line's number.
  int number = 0;

 private:
  void flushQuiet();
  void flushQuietAsRun();
  Entry addToRun(const LineReport& line, bool attention);
  // Whether the last entry so far is a run.
  bool runIsLast() const;
  // A line that set `key` again: the line that set it before is never used.
  void overrides(rent_config::Key key, int winner, std::int32_t value);

  // Single entries shown so far.
  std::size_t shown_ = 0;
  // Lines that set nothing and need nothing, held back: shown one by one if fewer than
  // kQuietRunLines follow each other, else as one run.
  std::vector<LineReport> quiet_;
  // Per setting: the entry of the line that set it last, and whether that line needed attention
  // already.
  std::array<Entry, rent_config::kSettingCount> lastSetEntry_{};
  std::array<bool, rent_config::kSettingCount> lastSetNeedsAttention_{};
};

}  // namespace config_check
