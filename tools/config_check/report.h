#pragma once
// The settings check's findings about one rent_config.ini: what the plug-in will read from it,
// line by line, and what the player should change.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "read_lines.h"

namespace config_check {

struct LineReport {
  int number = 0;
  // The line's bytes as the plug-in saw them (see ReadLine::text).
  std::string text;
  Outcome outcome = Outcome::Ignored;
  // The setting the line set or left unchanged.
  rent_config::Key setting = rent_config::Key::None;
  std::optional<std::int32_t> value;
  rent_config::Key meant = rent_config::Key::None;
  // Empty when the line needs no attention.
  std::string advice;
};

struct Report {
  std::string file;
  bool found = false;
  // Why the file could not be read; the check then fails with exit status 2.
  std::string error;
  std::int32_t dailyRent = kDefaultDailyRent;
  std::int32_t bountyAfterDays = kDefaultBountyAfterDays;
  // The line that set each setting last; 0 for the default.
  int dailyRentLine = 0;
  int bountyAfterDaysLine = 0;
  std::vector<LineReport> lines;
  bool moreLinesNotShown = false;
  // About the file's name and folder; each needs the player's attention.
  std::vector<std::string> problems;
  // About its folder, for information.
  std::vector<std::string> notes;
  // Files in the folder whose names come close to rent_config.ini.
  std::vector<std::string> nearMisses;
  bool pluginInFolder = false;
  // Settings that are legal but rarely meant.
  std::vector<std::string> warnings;
};

Report checkSettingsFile(const std::filesystem::path& path);

// 0: found and nothing needs attention; 1: missing, or something needs attention; 2: the file
// cannot be read.
int exitStatus(const Report& report);

// "rent $30.00 a day; a bounty after 3 unpaid days in a row"
std::string settingsInWords(std::int32_t dailyRent, std::int32_t bountyAfterDays);

// Printable ASCII as it is; every other byte, and the backslash, escaped.
std::string escapedText(std::string_view bytes);

std::string_view outcomeName(Outcome outcome);

std::string textReport(const Report& report);
std::string jsonReport(const Report& report);

}  // namespace config_check
