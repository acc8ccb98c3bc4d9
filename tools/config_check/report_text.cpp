// The report as a player reads it in a console window.

#include <algorithm>
#include <filesystem>

#include "line_advice.h"
#include "report.h"

namespace config_check {
namespace {

using rent_config::Key;

constexpr std::size_t kWidth = 79;
// Longer lines are shown cut, with the count of bytes left out.
constexpr std::size_t kShownBytes = 160;

// `text` broken into lines of at most kWidth columns, each starting with `indent`.
std::string wrapped(const std::string& text, const std::string& indent) {
  std::string out, line = indent;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line = indent;
    }
    line += (line.size() > indent.size() ? " " : "") + word;
    at = end + 1;
  }
  return out + line + "\n";
}

std::string whatItDid(const LineReport& line) {
  const std::string name(keyName(line.setting));
  switch (line.outcome) {
    case Outcome::Set:
      if (line.setting == Key::DailyRent) {
        return "sets DailyRent to " + std::to_string(*line.value) + " cents (" +
               sumInDollars(*line.value) + " a day)";
      }
      return "sets BountyAfterDays to " + std::to_string(*line.value);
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

std::string shownText(const std::string& bytes) {
  if (bytes.size() <= kShownBytes) return escapedText(bytes);
  return escapedText(std::string_view(bytes).substr(0, kShownBytes)) + "... (" +
         std::to_string(bytes.size() - kShownBytes) + " more bytes)";
}

std::string settingSource(int line) {
  return line == 0 ? "the default" : "line " + std::to_string(line);
}

}  // namespace

std::string textReport(const Report& report) {
  std::string out = "RentConfigCheck: how RentPlugin reads its settings file\n\n";
  out += wrapped("Checked: " + report.file, "");
  if (!report.error.empty()) {
    out += wrapped("Cannot check it. " + report.error, "");
  } else if (!report.found) {
    out += wrapped(
        "Not found. Without rent_config.ini the plug-in uses its defaults. Put the file in the "
        "game's folder, beside RentPlugin.asi, under exactly that name.",
        "");
    if (!report.nearMisses.empty()) {
      std::string names;
      for (const std::string& name : report.nearMisses) names += (names.empty() ? "" : ", ") + name;
      out += wrapped("This folder holds files with names close to it: " + names +
                         ". Rename the one you edited to rent_config.ini (Windows may hide "
                         "the ending .txt: let Explorer show file name extensions).",
                     "");
    }
  } else {
    out += "Found. What the plug-in does with each line:\n";
  }
  for (const std::string& text : report.notes) out += "\n" + wrapped(text, "");
  for (const std::string& text : report.problems) out += "\n" + wrapped("! " + text, "  ");

  for (const LineReport& line : report.lines) {
    const std::string number = "Line " + std::to_string(line.number) + ": ";
    out += "\n" + number + shownText(line.text) + "\n";
    const std::string indent(number.size(), ' ');
    out += wrapped(whatItDid(line), indent);
    if (!line.advice.empty()) out += wrapped("! " + line.advice, indent + "  ");
  }
  if (report.moreLinesNotShown) out += "\n(More lines follow, none of them read.)\n";

  if (report.error.empty() || report.found) {
    out += "\n" + wrapped("The plug-in will use: " +
                              settingsInWords(report.dailyRent, report.bountyAfterDays) +
                              " (DailyRent " + std::to_string(report.dailyRent) + ", " +
                              settingSource(report.dailyRentLine) + "; BountyAfterDays " +
                              std::to_string(report.bountyAfterDays) + ", " +
                              settingSource(report.bountyAfterDaysLine) + ").",
                          "");
  }
  for (const std::string& text : report.warnings) out += wrapped("Note: " + text, "  ");

  const auto attention = static_cast<std::size_t>(
      std::count_if(report.lines.begin(), report.lines.end(),
                    [](const LineReport& line) { return !line.advice.empty(); }));
  out += "\n";
  switch (exitStatus(report)) {
    case 0:
      out += "All good: every line is read as written.\n";
      break;
    case 1:
      out += attention == 0
                 ? "Something needs your attention: see above.\n"
                 : std::to_string(attention) + (attention == 1 ? " line needs" : " lines need") +
                       " your attention: see the lines marked \"!\" above.\n";
      break;
    default:
      out += "The file could not be checked.\n";
  }
  return out;
}

}  // namespace config_check
