// The report for tools and tests: one JSON object.

#include <nlohmann/json.hpp>

#include "line_advice.h"
#include "report.h"

namespace config_check {
namespace {

using rent_config::Key;

nlohmann::json keyOrNull(Key key) {
  return key == Key::None ? nlohmann::json(nullptr) : nlohmann::json(std::string(keyName(key)));
}

nlohmann::json textOrNull(const std::string& text) {
  return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

}  // namespace

std::string jsonReport(const Report& report) {
  nlohmann::json lines = nlohmann::json::array();
  for (const LineReport& line : report.lines) {
    lines.push_back({
        {"number", line.number},
        // Escaped, so any byte of the file survives as ASCII.
        {"text", escapedText(line.text)},
        {"outcome", std::string(outcomeName(line.outcome))},
        {"setting", keyOrNull(line.setting)},
        {"value", line.value ? nlohmann::json(*line.value) : nlohmann::json(nullptr)},
        {"meant", keyOrNull(line.meant)},
        {"advice", textOrNull(line.advice)},
    });
  }
  const nlohmann::json object = {
      // Paths and names may hold any byte the system allows: escaped like the lines.
      {"file", escapedText(report.file)},
      {"found", report.found},
      {"error", textOrNull(report.error)},
      {"settings", {{"DailyRent", report.dailyRent}, {"BountyAfterDays", report.bountyAfterDays}}},
      {"summary", settingsInWords(report.dailyRent, report.bountyAfterDays)},
      {"warnings", report.warnings},
      {"problems", report.problems},
      {"notes", report.notes},
      {"near_misses",
       [&] {
         nlohmann::json names = nlohmann::json::array();
         for (const std::string& name : report.nearMisses) names.push_back(escapedText(name));
         return names;
       }()},
      {"plugin_in_folder", report.pluginInFolder},
      {"lines", std::move(lines)},
      {"more_lines_not_shown", report.moreLinesNotShown},
      {"exit_status", exitStatus(report)},
  };
  // Any byte that is still no UTF-8 (a problem naming an odd file name) is replaced, not thrown.
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace config_check
