#include "report.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "line_advice.h"

namespace config_check {
namespace {

namespace fs = std::filesystem;
using rent_config::Key;

constexpr std::string_view kFileName = "rent_config.ini";
constexpr std::string_view kPluginName = "RentPlugin.asi";

// Windows compares file names without regard to letter case.
bool sameName(const fs::path& name, std::string_view expected) {
  return lowerAscii(name.filename().string()) == lowerAscii(expected);
}

// "rent_config.ini.txt", "rent-config.ini", "Rent Config.txt": letters alone spell it.
bool nearMiss(const std::string& name) {
  std::string letters;
  for (const char c : lowerAscii(name)) {
    if (c != '_' && c != '-' && c != ' ' && c != '.') letters += c;
  }
  return letters.find("rentconfig") != std::string::npos && !sameName(name, kFileName);
}

fs::path folderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

void lookAround(Report& report, const fs::path& path) {
  const fs::path folder = folderOf(path);
  std::error_code error;
  report.pluginInFolder = fs::is_regular_file(folder / kPluginName, error);
  if (!report.pluginInFolder) {
    report.notes.push_back(
        "There is no RentPlugin.asi in this folder. The plug-in reads rent_config.ini from the "
        "game's working directory, normally the game's folder beside RDR2.exe and "
        "RentPlugin.asi: this folder may not be it.");
  }
  if (report.found && !sameName(path, kFileName)) {
    report.problems.push_back(
        "The plug-in reads only a file named rent_config.ini, and this one "
        "is named " +
        path.filename().string() + ": rename it.");
  }
  if (report.found) return;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (nearMiss(name)) report.nearMisses.push_back(name);
  }
  std::sort(report.nearMisses.begin(), report.nearMisses.end());
}

void addWarnings(Report& report) {
  if (report.dailyRent == 0) report.warnings.push_back("DailyRent is 0: the rent is free.");
  if (report.dailyRent < 0) {
    report.warnings.push_back(
        "DailyRent is negative: each day the game is asked to take a negative sum, and the "
        "notice shows a minus sign.");
  }
  if (report.bountyAfterDays <= 1) {
    report.warnings.push_back("BountyAfterDays is " + std::to_string(report.bountyAfterDays) +
                              ": every unpaid day brings a bounty for the whole debt.");
  }
}

void addLines(Report& report, ReadFile& read) {
  const NotReadReason reason =
      read.end == rent_config::FileEnd::CtrlZ ? NotReadReason::CtrlZ : NotReadReason::ReadLimit;
  report.lines.reserve(read.lines.size());
  int number = 0;
  for (ReadLine& line : read.lines) {
    LineReport out;
    out.number = ++number;
    const Advice advice = adviseLine(line, number == 1, reason);
    out.outcome = line.outcome;
    out.meant = advice.meant;
    out.advice = advice.text;
    if (line.outcome == Outcome::Set || line.outcome == Outcome::Unchanged) {
      out.setting = line.result.key;
    }
    if (line.outcome == Outcome::Set) {
      out.value = line.result.value;
      (out.setting == Key::DailyRent ? report.dailyRentLine : report.bountyAfterDaysLine) = number;
    }
    out.text = std::move(line.text);
    report.lines.push_back(std::move(out));
  }
  report.moreLinesNotShown = read.moreNotShown;
}

}  // namespace

Report checkSettingsFile(const fs::path& path) {
  Report report;
  report.file = path.string();
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) {
    report.error = "This is a folder, not a file: the plug-in reads nothing from it.";
    return report;
  }
  report.found = fs::exists(status);
  lookAround(report, path);
  if (!report.found) {
    addWarnings(report);
    return report;
  }
  std::FILE* file = rent_config::openRentConfigFile(report.file.c_str());
  if (file == nullptr) {
    report.error =
        "The file cannot be opened: another program may hold it, or it may not be readable. "
        "The plug-in would use its defaults.";
    return report;
  }
  ReadFile read = readLines(file);
  std::fclose(file);
  if (read.readError) {
    report.error = "Reading the file failed partway; the plug-in would stop reading there too.";
  }
  report.dailyRent = read.dailyRent;
  report.bountyAfterDays = read.bountyAfterDays;
  addLines(report, read);
  addWarnings(report);
  return report;
}

int exitStatus(const Report& report) {
  if (!report.error.empty()) return 2;
  if (!report.found || !report.problems.empty()) return 1;
  const bool attention = std::any_of(report.lines.begin(), report.lines.end(),
                                     [](const LineReport& line) { return !line.advice.empty(); });
  return attention ? 1 : 0;
}

std::string settingsInWords(std::int32_t dailyRent, std::int32_t bountyAfterDays) {
  const std::string rent = "rent " + sumInDollars(dailyRent) + " a day";
  const std::string bounty =
      bountyAfterDays <= 1
          ? "a bounty on every unpaid day"
          : "a bounty after " + std::to_string(bountyAfterDays) + " unpaid days in a row";
  return rent + "; " + bounty;
}

std::string escapedText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      text += "\\\\";
    } else if (byte == '\t') {
      text += "\\t";
    } else if (byte == '\r') {
      text += "\\r";
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  return text;
}

std::string_view outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Set:
      return "set";
    case Outcome::Unchanged:
      return "unchanged";
    case Outcome::Ignored:
      return "ignored";
    case Outcome::NotRead:
      return "not read";
  }
  return "";
}

}  // namespace config_check
