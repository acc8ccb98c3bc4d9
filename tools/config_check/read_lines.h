#pragma once
// A settings file read exactly as the plug-in reads it, line by line: what each line did, and
// the bytes the plug-in never reached, split into lines the same way for the report.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/rent_config_reader.h"

namespace config_check {

enum class Outcome { Set, Unchanged, Ignored, NotRead };

struct ReadLine {
  // The line's bytes after text mode, its line end excluded. For the line a Ctrl+Z or the read
  // limit cut, the bytes after the cut follow the ones the plug-in read.
  std::string text;
  // How many leading bytes of `text` the plug-in read.
  std::size_t readBytes = 0;
  Outcome outcome = Outcome::Ignored;
  rent_config::LineResult result{};
};

struct ReadFile {
  // The settings after the file, starting from the plug-in's defaults.
  std::int32_t dailyRent = kDefaultDailyRent;
  std::int32_t bountyAfterDays = kDefaultBountyAfterDays;
  std::vector<ReadLine> lines;
  rent_config::FileEnd end = rent_config::FileEnd::EndOfFile;
  // The lines past the reading are shown only up to a bound of their own: true when the file
  // went on beyond that.
  bool moreNotShown = false;
  // A read error, which the plug-in takes for the end of the file.
  bool readError = false;
};

// Reads `file` from its start; the caller opens and closes it.
ReadFile readLines(std::FILE* file);

}  // namespace config_check
