// Holds the settings check to its promises on any file: the JSON parses, its settings are the
// ones the plug-in's loadRentConfig reads from the same bytes, the exit status follows the
// rules, no byte of the file reaches a terminal raw, the report stays within its bounds, a fix
// never changes a setting its line did not name, the value of a line read as written or another
// money into US cents, and one round of fixes leaves nothing to fix.
// An input is the file, in the form of padded_input.h.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "advice.h"
#include "config/rent_config.h"
#include "guess.h"
#include "line_model.h"
#include "padded_input.h"
#include "report.h"
#include "text.h"
#include "unit_words.h"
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

// Whether the value of `text`, before any note, names money other than the US dollar at the
// start of a word. The name before the value is left out: a misspelt name such as "Da)lyRent"
// or "DailyR$tt" holds what is a currency elsewhere ("DA", the Algerian dinar; "$tt", the
// Trinidad dollar).
bool namesOtherMoney(std::string_view text) {
  text = text.substr(0, text.find_first_of(";#"));
  std::size_t name = 0;
  if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
    name = equals;
  }
  while (name < text.size()) {
    const auto c = static_cast<unsigned char>(text[name]);
    if (c >= 0x80 || c <= ' ' || c == '=' || c == ':' || c == '$' || (c >= '0' && c <= '9')) break;
    ++name;
  }
  text.remove_prefix(name);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto before = at == 0 ? ' ' : static_cast<unsigned char>(text[at - 1]);
    const bool starts = before < 0x80 && !((before | 0x20) >= 'a' && (before | 0x20) <= 'z');
    if (!starts) continue;
    const auto unit = config_check::unitWordAt(text.substr(at));
    if (unit && unit->kind == config_check::UnitWord::OtherMoney) return true;
  }
  return false;
}

// Whether the line is a setting written exactly as the plug-in reads it: the name, "=" and the
// value's digits, nothing else. A negative rent is no such line: it pays the player, and its
// fix says so.
bool plainSetting(const config_check::LineReport& line) {
  return line.outcome == config_check::Outcome::Set && line.value &&
         !(line.setting == rent_config::Key::DailyRent && *line.value < 0) &&
         line.text ==
             std::string(rent_config::kSettings[static_cast<std::size_t>(line.setting)].name) +
                 "=" + std::to_string(*line.value);
}

// The fixes of the lines that hidden breaks join into `line`, each judged against the
// line it mends, as far as the report keeps them (of an 8-bit file: UTF-16's carriage returns
// are two bytes).
void checkPieceFixes(const config_check::LineReport& line) {
  if (line.pieceFixes.empty() || line.text.find('\0') != std::string::npos) return;
  std::vector<std::string_view> pieces;
  const std::string_view text = line.text;
  std::size_t from = 0;
  for (const config_check::BreakAt& found : config_check::hiddenBreaksIn(text)) {
    pieces.push_back(text.substr(from, found.at - from));
    from = found.at + found.length;
  }
  pieces.push_back(text.substr(from));
  for (const auto& [at, fix] : line.pieceFixes) {
    check(fix.size() <= config_check::kLongestFix, "a fix longer than a settings line");
    if (static_cast<std::size_t>(at) >= pieces.size()) continue;
    const std::string_view piece = pieces[static_cast<std::size_t>(at)];
    const rent_config::LineResult once = config_check::readLineAlone(fix);
    // Each of them may name a setting of its own, read or guessed, with its Ctrl+Z or without:
    // the fix sets only that one.
    const config_check::LineText text = config_check::lineText(piece);
    check(once.key == rent_config::Key::None ||
              once.key == config_check::readLineAlone(piece).key ||
              once.key == config_check::guessLine(text).meant ||
              once.key == config_check::guessLine(config_check::withoutCtrlZ(text)).meant,
          "a fix changes a setting its line did not name");
    check(!once.valueStored || !namesOtherMoney(config_check::readable(piece).text),
          "a fix turns another money into US cents");
  }
}

// The lines that need attention, by number; a run's lines count when any of them does.
std::vector<int> attentionLines(const config_check::Report& report) {
  std::vector<int> numbers;
  for (const auto& line : report.lines) {
    if (!line.advice.empty()) numbers.push_back(line.number);
  }
  for (const auto& run : report.runs) {
    if (run.attention > 0) numbers.push_back(run.number);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Every fix applied once: the lines that still need attention needed it before and had no fix,
// and with a fix for everything that needed one, the file is clean.
void checkOneRoundOfFixes(const std::string& bytes, const config_check::Report& report) {
  bool everythingFixed = true;
  std::vector<int> unfixed;
  for (const auto& line : report.lines) {
    if (!line.advice.empty() && (!line.fix || line.fixLeavesSome)) {
      everythingFixed = false;
      unfixed.push_back(line.number);
    }
  }
  for (const auto& run : report.runs) {
    if (run.attention > 0) {
      everythingFixed = false;
      unfixed.push_back(run.number);
    }
  }
  for (const auto& finding : report.findings) {
    everythingFixed &=
        finding.severity != config_check::Severity::Attention || finding.mendedBySaving;
  }
  const std::string fixed = config_check::withFixes(bytes, report);
  if (fixed == bytes) return;
  // Lines keep their own ends, but a fix longer than its line, lone carriage returns made CR LF
  // and UTF-16 saved as UTF-8 (which grows by half) can take a file of about 1 MiB past the
  // plug-in's read limit, and the check then rightly says where the plug-in stops reading. (A
  // UTF-16 file past the limit gets no word about its length: the plug-in reads nothing of it
  // anyway.)
  if (fixed.size() > kRentConfigReadLimit) {
    const bool grows = report.resaving.fromUtf16 || report.resaving.hiddenBreaksApart ||
                       std::any_of(report.lines.begin(), report.lines.end(), [](const auto& line) {
                         return line.fix && line.fix->size() > line.length;
                       });
    check(grows || bytes.size() > kRentConfigReadLimit,
          "fixes that lengthen no line take the file past the read limit");
    return;
  }
  const config_check::Report after =
      config_check::checkSettingsFile(fuzz_work::writeSettingsFile(fixed));
  if (everythingFixed) {
    check(config_check::exitStatus(after) == 0, "one round of fixes leaves something to fix");
  }
  // Runs and whole-file causes shift what can be compared line by line.
  if (!report.runs.empty() || !config_check::findingsOn(report, config_check::Topic::File).empty())
    return;
  for (const int number : attentionLines(after)) {
    check(std::find(unfixed.begin(), unfixed.end(), number) != unfixed.end(),
          "a fix makes another line need attention");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_work::makeWorkDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz_input::fileBytes(data, size);
  const config_check::Report report =
      config_check::checkSettingsFile(fuzz_work::writeSettingsFile(bytes));
  const std::string jsonText = config_check::jsonReport(report);
  check(jsonText.size() <= config_check::kLongestJson, "the JSON is longer than its bound");
  const nlohmann::json json = nlohmann::json::parse(jsonText);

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
  for (const auto& line : report.lines) {
    checkPieceFixes(line);
    if (!line.fix) continue;
    const rent_config::Key fixed = config_check::readLineAlone(*line.fix).key;
    check(!line.pieceFixes.empty() || fixed == rent_config::Key::None || fixed == line.setting ||
              fixed == line.meant,
          "a fix changes a setting its line did not name");
    // One line for each line that lone carriage returns joined, each a settings line's length.
    for (std::string_view rest = *line.fix; !rest.empty();) {
      const std::size_t end = std::min(rest.find("\r\n"), rest.size());
      check(end <= config_check::kLongestFix, "a fix longer than a settings line");
      rest.remove_prefix(std::min(end + 2, rest.size()));
    }
    // A line that lone carriage returns join is judged by the lines it becomes, above.
    if (!line.pieceFixes.empty()) continue;
    const rent_config::LineResult once = config_check::readLineAlone(*line.fix);
    // A note in place of a line another one overrides sets nothing: it changes no value.
    check(!once.valueStored || !plainSetting(line) || once.value == *line.value,
          "a fix changes the value of a line the plug-in reads as written");
    check(!once.valueStored || !namesOtherMoney(config_check::readable(line.text).text),
          "a fix turns another money into US cents");
  }
  check(attention == json["attention_lines"], "lines needing attention miscounted");
  check(report.lines.size() + report.runs.size() <= config_check::kShownLines + 3,
        "the report is not bounded");

  const std::string text = config_check::textReport(report);
  check(text.size() <= config_check::kLongestText, "the text report is longer than its bound");
  std::size_t column = 0;
  for (const char c : text) {
    check(static_cast<unsigned char>(c) >= 0x20 || c == '\n',
          "a control byte reaches the terminal");
    column = c == '\n' ? 0 : column + 1;
    check(column <= config_check::kLongestTextLine, "a line of the text report is too long");
  }
  checkOneRoundOfFixes(bytes, report);
  return 0;
}
