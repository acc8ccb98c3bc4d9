// The report for tools and tests: one JSON object of values, not of display text.

#include <nlohmann/json.hpp>

#include "report.h"
#include "text.h"

namespace config_check {
namespace {

using nlohmann::json;
using rent_config::Key;

// Key::None becomes JSON null rather than a name, so readers test for null instead of comparing
// strings.
json keyOrNull(Key key) {
  return key == Key::None ? json(nullptr) : json(std::string(keyName(key)));
}

// An empty text means "none" and is written as null, so "error" and "advice" are never "".
json textOrNull(const std::string& text) {
  return text.empty() ? json(nullptr) : json(text);
}

// The findings on `topic` as a list of their texts.
json findingTexts(const Report& report, Topic topic) {
  // Always an array, empty when the topic has no findings, so readers never meet null here.
  json list = json::array();
  for (const Finding& finding : findingsOn(report, topic)) list.push_back(utf8Text(finding.text));
  return list;
}

// "lines" is the inclusive count of the run: number 10 and last 14 give 5.
json runObject(const LineRun& run) {
  return {{"number", run.number},
          {"last", run.last},
          {"lines", run.last - run.number + 1},
          {"outcome", std::string(outcomeName(run.outcome))},
          {"setting_lines", run.linesThatSet},
          {"attention", run.attention}};
}

json lineObject(const LineReport& line) {
  // Only the sizes of `bytes` and line.text are compared below, to see whether a byte-order mark
  // was taken off.
  std::string_view bytes = line.text;
  // The byte-order mark is no text of the line: the headline and "bytes" keep it.
  if (line.number == 1 && startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const Readable& text = line.shown;
  json object = {
      {"number", line.number},
      {"text", utf8Text(text.text)},
      {"length", line.length},
      {"outcome", std::string(outcomeName(line.outcome))},
      {"setting", keyOrNull(line.setting)},
      {"value", line.value ? json(*line.value) : json(nullptr)},
      {"meant", keyOrNull(line.meant)},
      {"advice", textOrNull(utf8Text(line.advice.text))},
      {"fix", line.fix ? json(utf8Text(readable(*line.fix).text)) : json(nullptr)},
  };
  if (text.encoding != "UTF-8") object["encoding"] = text.encoding;
  // Bytes that are no UTF-8 are kept: "text" then holds U+FFFD in their place.
  if (!isUtf8(line.text) || bytes.size() != line.text.size()) {
    object["bytes"] = hexBytes(line.text);
  }
  // The report kept fewer bytes than the line holds, so "text" and "bytes" are only its start.
  if (line.text.size() < line.length) object["cut"] = true;
  return object;
}

json reportObject(const Report& report) {
  json lines = json::array();
  // Shown lines and runs go into one array in file order; a run object is told apart by its "last"
  // key.
  forEachInFileOrder(
      report, [&](const LineReport& line) { lines.push_back(lineObject(line)); },
      [&](const LineRun& run) { lines.push_back(runObject(run)); });
  json settings = json::object();
  // The value at index i of report.settings is taken as belonging to kSettings[i].
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) {
    settings[std::string(rent_config::kSettings[i].name)] = report.settings[i];
  }
  json headlines = json::array();
  for (const Finding& finding : findingsOn(report, Topic::File)) {
    headlines.push_back(
        {{"text", utf8Text(finding.text)}, {"attention", finding.severity == Severity::Attention}});
  }
  json nearMisses = json::array();
  for (const std::string& name : report.nearMisses) nearMisses.push_back(utf8Text(name));
  return {
      {"file", utf8Text(pathText(report.file))},
      {"found", report.found},
      {"error", textOrNull(report.error)},
      {"settings", std::move(settings)},
      {"summary", settingsInWords(report.settings)},
      {"headlines", std::move(headlines)},
      {"warnings", findingTexts(report, Topic::Setting)},
      {"problems", findingTexts(report, Topic::Name)},
      {"notes", findingTexts(report, Topic::Folder)},
      {"near_misses", std::move(nearMisses)},
      {"plugin_in_folder", report.pluginInFolder},
      {"read_by_plugin", report.readByPlugin},
      {"lines", std::move(lines)},
      {"more_lines_not_shown", report.moreLinesNotShown},
      {"attention_lines", report.attentionLines},
      {"exit_status", exitStatus(report)},
  };
}

}  // namespace

std::string jsonReport(const Report& report) {
  return reportObject(report).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string jsonReports(const std::vector<Report>& reports) {
  json list = json::array();
  for (const Report& report : reports) list.push_back(reportObject(report));
  // One object per report, in the vector's order; no reports give "[]".
  return list.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace config_check
