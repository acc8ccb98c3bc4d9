// Holds the settings check to its promises on any file: the JSON parses, its settings are the
// ones the plug-in's loadRentConfig reads from the same bytes, the exit status follows the
// rules, no byte of the file reaches a terminal raw, and the report stays bounded. An input is
// the file, in the form of padded_input.h.

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "config/rent_config.h"
#include "padded_input.h"
#include "report.h"
#include "work_directory.h"

namespace {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "check_fuzzer: %s\n", what);
  __builtin_trap();
}

// What the plug-in reads from the file, from its defaults.
config_check::SettingValues pluginSettings() {
  DailyRent = kDefaultDailyRent;
  BountyAfterDays = kDefaultBountyAfterDays;
  fuzz_work::loadInWorkDirectory();
  return {DailyRent, BountyAfterDays};
}

bool needsAttention(const nlohmann::json& report) {
  for (const auto& headline : report["headlines"]) {
    if (headline["attention"] == true) return true;
  }
  for (const auto& line : report["lines"]) {
    if (line.contains("attention") ? line["attention"] != 0 : !line["advice"].is_null())
      return true;
  }
  return !report["problems"].empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_work::makeWorkDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const config_check::Report report = config_check::checkSettingsFile(
      fuzz_work::writeSettingsFile(fuzz_input::fileBytes(data, size)));
  const nlohmann::json json = nlohmann::json::parse(config_check::jsonReport(report));

  const config_check::SettingValues read = pluginSettings();
  check(json["settings"]["DailyRent"] == read[0] && json["settings"]["BountyAfterDays"] == read[1],
        "the check's settings differ from the plug-in's");

  const int status = json["exit_status"];
  check(status == config_check::exitStatus(report), "two exit statuses");
  check(status == 0 || status == 1, "a readable file must be checked");
  check((status == 1) == needsAttention(json), "the exit status does not follow the findings");
  std::uint64_t attention = 0;
  for (const auto& line : json["lines"]) {
    attention += line.contains("attention") ? line["attention"].get<std::uint64_t>()
                                            : (line["advice"].is_null() ? 0 : 1);
    check(!line.contains("fix") || line["fix"].is_null() || line["fix"] != line["text"],
          "a fix that is the line itself");
  }
  check(attention == json["attention_lines"], "lines needing attention miscounted");
  check(report.lines.size() <= config_check::kShownLines + 3, "the report is not bounded");

  for (const char c : config_check::textReport(report)) {
    check(static_cast<unsigned char>(c) >= 0x20 || c == '\n',
          "a control byte reaches the terminal");
  }
  return 0;
}
