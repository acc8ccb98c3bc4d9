/*
 * Serves the rent planner page: checks a settings file's bytes or a paste and returns the report
 * as JSON, shows a file's text, applies the check's fixes, lists the code pages and settings, and
 * writes a new settings file from the page's rent and bounty fields. Each check goes through
 * checkBytes, which runs the config check as if the file sat in the game folder under its base
 * name, then relabels the report with the name given. Calls that must decode bytes that are no
 * UTF-8 run inside inCodePage, which sets the check's native code page for the call and puts the
 * earlier one back after it. writeJson parses its two fields with rentCents and bountyDays, builds
 * the file with settingsFile and checks that text through checkJson.
 */
#include "planner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "blanks.h"
#include "config/rent_config.h"
#include "lines.h"
#include "money_text.h"
#include "report.h"
#include "text.h"
#include "wording.h"

namespace planner {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using rent_config::Key;

// What Write writes: a sum or a count that the plug-in's settings hold, and none below zero (a
// negative rent asks the game to take a negative sum, and no count of days is below zero).
constexpr std::int32_t kWriteLeast = 0;
// One upper bound serves both fields, which the static_assert below allows by requiring both
// settings to have the same type.
constexpr std::int32_t kWriteMost = std::numeric_limits<decltype(DailyRent)>::max();
static_assert(std::is_same_v<decltype(DailyRent), decltype(BountyAfterDays)>);

// Evaluated at compile time: every default must be at or above kWriteLeast, since the page's
// fields start from the defaults.
constexpr bool defaultsCanBeWritten() {
  for (const rent_config::SettingInfo& setting : rent_config::kSettings) {
    if (setting.defaultValue < kWriteLeast) return false;
  }
  return true;
}
static_assert(defaultsCanBeWritten(), "Write's fields start at the defaults");

// The player's file under its own name, so that a name the plug-in does not read gets the
// check's own sentences on it; a paste is rent_config.ini, its name unknown. The check takes it
// as the game folder's, beside the plug-in, so that the report speaks of the file alone.
config_check::Report checkBytes(std::string_view bytes, const std::string& name,
                                const std::string& fileName = "") {
  // "C:\\Games\\rent_config.ini" gives the base "rent_config.ini"; an empty base, "." or ".."
  // falls back to that name.
  const std::string& given = fileName.empty() ? name : fileName;
  const std::size_t slash = given.find_last_of("/\\");
  std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") base = "rent_config.ini";
  config_check::Report report = config_check::checkBytesInGameFolder(
      bytes, fs::path(std::u8string(base.begin(), base.end())));
  // The check saw only the base name; the report is given the full name back for display.
  report.file = config_check::pathText(fs::path(std::u8string(name.begin(), name.end())));
  return report;
}

// Runs `work` with bytes that are no UTF-8 read in `codePage`, when the check knows it.
template <class Work>
auto inCodePage(unsigned codePage, Work work) {
  // A code page outside kNativeCodePages leaves the current one in force for the work.
  const unsigned before = config_check::nativeCodePage();
  const bool chosen = config_check::nativeCodePageChosen();
  for (const unsigned known : config_check::kNativeCodePages) {
    if (known == codePage) config_check::chooseNativeCodePage(codePage);
  }
  auto result = work();
  // As it was: a code page the player did not choose stays assumed.
  if (chosen) {
    config_check::chooseNativeCodePage(before);
  } else {
    config_check::assumeNativeCodePage();
  }
  return result;
}

json paragraphJson(const config_check::Paragraph& paragraph) {
  using Kind = config_check::Paragraph::Kind;
  // Indexed by the paragraph kind's integer value, so this list must follow the order of
  // Paragraph::Kind.
  static constexpr const char* kKinds[] = {"title",  "file",  "finding",  "lines_title",
                                           "line",   "lines", "settings", "setting_finding",
                                           "verdict"};
  json out = {{"kind", kKinds[static_cast<int>(paragraph.kind)]}};
  // Only a Line paragraph carries the line's fields; every other kind gives its mark and text.
  if (paragraph.kind != Kind::Line) {
    out["mark"] = paragraph.mark;
    out["text"] = paragraph.text.text;
    return out;
  }
  const config_check::Paragraph::ShownLine& line = paragraph.line;
  out["number"] = line.number;
  out["label"] = line.label;
  out["text"] = line.text;
  out["outcome"] = line.outcome.text;
  // The page gets null, not an empty text, when a line has no advice or no fix.
  out["advice"] = line.advice.empty() ? json(nullptr) : json(line.advice.text);
  out["fix"] = line.fix ? json(*line.fix) : json(nullptr);
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  // Every line, the last included, ends in CR LF.
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// "5000 cents = $50.00".
std::string centsInDollars(std::int32_t cents) {
  return std::to_string(cents) + " " +
         std::string(config_check::unitName(rent_config::Unit::Cents)) + " = " +
         config_check::exactDollars(cents);
}

// A value as Write's field for its setting takes it: a sum of cents in dollars ("50.00"), a
// count as it is. Write takes no value below kWriteLeast.
std::string writeField(rent_config::Unit unit, std::int32_t value) {
  // 5000 cents gives the dollar form "50.00"; a count of days is written as it is.
  if (unit != rent_config::Unit::Cents) return std::to_string(value);
  return text_kit::exactAmount(value);
}

// The report's verdict in one plain clause for the page's status line, which is read out on
// its own: the verdict in the report points at marks and at text above it.
std::string statusClause(const config_check::Report& report, bool pasted) {
  switch (config_check::exitStatus(report)) {
    case 0:
      return pasted ? "every line is read as written, though a paste cannot show the file's "
                      "encoding, byte-order mark or name"
                    : "every line is read as written";
    case 1:
      // Status 1 with no marked lines still needs attention for something outside the table of
      // lines.
      return report.attentionLines == 0 ? "something needs your attention"
                                        : config_check::linesNeedAttention(report.attentionLines) +
                                              " your attention, each marked in the table of lines";
    default:
      return "the file could not be checked";
  }
}

// The code page a Windows of this language uses for ANSI text, by the language's primary tag
// (and the script or region where Chinese needs it); any other language uses 1252.
unsigned codePageOfLanguage(std::string_view language) {
  const std::string tag = config_check::lowerAscii(language);
  // The primary tag is what comes before the first "-" or "_": "zh-hant-tw" gives "zh" and 950,
  // "zh-cn" gives 936, and "pt-br" gives "pt", which is not listed, so 1252.
  const std::string primary = tag.substr(0, tag.find_first_of("-_"));
  if (primary == "zh") {
    const bool traditional =
        tag.find("hant") != std::string::npos || tag.find("-tw") != std::string::npos ||
        tag.find("-hk") != std::string::npos || tag.find("-mo") != std::string::npos;
    return traditional ? 950 : 936;
  }
  static constexpr std::pair<std::string_view, unsigned> kLanguages[] = {
      {"th", 874},  {"ja", 932},  {"ko", 949},  {"cs", 1250}, {"hu", 1250}, {"pl", 1250},
      {"ro", 1250}, {"sk", 1250}, {"sl", 1250}, {"hr", 1250}, {"sq", 1250}, {"bs", 1250},
      {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251}, {"sr", 1251},
      {"kk", 1251}, {"ky", 1251}, {"mn", 1251}, {"tt", 1251}, {"tg", 1251}, {"el", 1253},
      {"tr", 1254}, {"az", 1254}, {"he", 1255}, {"yi", 1255}, {"ar", 1256}, {"fa", 1256},
      {"ur", 1256}, {"ps", 1256}, {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258}};
  for (const auto& [code, page] : kLanguages) {
    if (primary == code) return page;
  }
  return 1252;
}

}  // namespace

std::string checkJson(std::string_view bytes, const std::string& name) {
  return config_check::jsonReport(checkBytes(bytes, name));
}

std::string pageReportJson(std::string_view bytes, const std::string& name, bool pasted,
                           bool cutPaste, unsigned codePage) {
  return inCodePage(codePage, [&] {
    // A paste is checked under the name rent_config.ini, whatever name the page gives it.
    const config_check::Report report = checkBytes(bytes, name, pasted ? "rent_config.ini" : "");
    std::vector<config_check::Paragraph> paragraphs = config_check::reportParagraphs(report);
    std::vector<std::string> first;
    if (pasted) {
      first.push_back(
          "A paste shows only the text: not the file's encoding, its byte-order mark or its "
          "name, each of which can make the plug-in ignore the whole file. Below is how the "
          "plug-in reads this text saved as UTF-8, without a byte-order mark, as "
          "rent_config.ini; open the file itself (\u201cOpen a settings file\u201d) to have "
          "those checked too.");
    }
    if (cutPaste) {
      first.push_back("The paste goes on past the first " +
                      config_check::groupedCount(bytes.size()) +
                      " bytes, and only those were kept: the plug-in reads at most " +
                      config_check::readLimitInWords() +
                      ", and what follows that far on changes nothing the check says.");
    }
    // Said first, before anything that could sound like a verdict on the file.
    for (auto at = first.rbegin(); at != first.rend(); ++at) {
      config_check::Paragraph paragraph;
      paragraph.kind = config_check::Paragraph::Kind::File;
      paragraph.text = *at;
      paragraphs.insert(paragraphs.begin() + 1, paragraph);
    }
    // The report's JSON is parsed back so it nests as an object, not as a string; code_page is the
    // page in force during the check.
    json out = {{"report", json::parse(config_check::jsonReport(report))},
                {"paragraphs", json::array()},
                {"fixable", config_check::fixesChangeTheFile(report)},
                {"status", statusClause(report, pasted)},
                {"code_page", config_check::nativeCodePage()}};
    for (const config_check::Paragraph& paragraph : paragraphs) {
      out["paragraphs"].push_back(paragraphJson(paragraph));
    }
    // Invalid UTF-8 in any text is replaced instead of making the dump throw.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
  });
}

std::string pageFactsJson(std::string_view language) {
  // Windows's names for its ANSI code pages.
  static constexpr std::pair<unsigned, std::string_view> kNames[] = {{874, "Thai"},
                                                                     {932, "Japanese"},
                                                                     {936, "Chinese, simplified"},
                                                                     {949, "Korean"},
                                                                     {950, "Chinese, traditional"},
                                                                     {1250, "Central European"},
                                                                     {1251, "Cyrillic"},
                                                                     {1252, "Western European"},
                                                                     {1253, "Greek"},
                                                                     {1254, "Turkish"},
                                                                     {1255, "Hebrew"},
                                                                     {1256, "Arabic"},
                                                                     {1257, "Baltic"},
                                                                     {1258, "Vietnamese"}};
  json pages = json::array();
  // The default is the language's page only when the check can decode it; otherwise 1252 stays.
  const unsigned likely = codePageOfLanguage(language);
  unsigned chosen = 1252;
  for (const unsigned page : config_check::kNativeCodePages) {
    if (!config_check::decodesCodePage(page)) continue;
    std::string name = "windows-" + std::to_string(page);
    for (const auto& [number, words] : kNames) {
      if (number == page) name += " (" + std::string(words) + ")";
    }
    pages.push_back({{"number", page}, {"name", name}});
    if (page == likely) chosen = page;
  }
  return json{
      {"code_pages", pages}, {"default", chosen}, {"bytes_looked_at", config_check::kLookedAtBytes}}
      .dump();
}

std::string shownFileJson(std::string_view bytes, unsigned codePage) {
  return inCodePage(codePage, [&] {
    std::string text;
    json encodings = json::array();
    // Each line is split at line feeds and made readable on its own, and each encoding the lines
    // were read in is listed once, in the order it first appears.
    for (const text_kit::Line& line : text_kit::splitLines(bytes, text_kit::LineEnds::LineFeed)) {
      const config_check::Readable shown = config_check::readable(line.text);
      if (std::find(encodings.begin(), encodings.end(), shown.encoding) == encodings.end()) {
        encodings.push_back(shown.encoding);
      }
      text += config_check::displayText(shown.text) + "\n";
    }
    return json{{"text", text}, {"encodings", encodings}}.dump(-1, ' ', false,
                                                               json::error_handler_t::replace);
  });
}

std::string withFixes(std::string_view bytes, unsigned codePage) {
  return inCodePage(codePage, [&] {
    // The bytes are checked under rent_config.ini, and the check's fixes are applied to them.
    return config_check::withFixes(bytes, checkBytes(bytes, "rent_config.ini"));
  });
}

// Blanks and one "$" may lead; " $30.5 " trims to "30.5", whole "30" and cents "5", giving 3000 +
// 50 = 3050 cents, and "30.05" gives 3005.
std::optional<std::int32_t> rentCents(std::string_view text, std::string& error) {
  std::string_view rest = text_kit::trimBlanks(text);
  if (rest.starts_with('$')) rest = text_kit::trimBlanks(rest.substr(1));
  // A minus sign is refused before any other rule, with the bound it falls below.
  if (rest.starts_with('-')) {
    error = "The rent cannot be below " + config_check::exactDollars(kWriteLeast) + ".";
    return std::nullopt;
  }
  const std::size_t point = rest.find('.');
  const std::string_view whole = rest.substr(0, point);
  const std::string_view cents = point == std::string_view::npos ? "" : rest.substr(point + 1);
  if (rest.find(',') != std::string_view::npos) {
    error = "Write the rent without commas, with a full stop before the cents: 30.50.";
    return std::nullopt;
  }
  if (!text_kit::allDigits(whole) ||
      (point != std::string_view::npos && !text_kit::allDigits(cents))) {
    error = "Write the rent in dollars and cents, for example 30, 30.50 or $30.";
    return std::nullopt;
  }
  if (cents.size() > 2) {
    error = "A rent has at most two decimals: the cents.";
    return std::nullopt;
  }
  std::int64_t dollars = 0;
  // Leading zeros are dropped, so "000" leaves empty digits, which the failure branch below turns
  // into 0 dollars.
  const std::string_view digits =
      whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  if (digits.size() > 9 ||
      std::from_chars(digits.data(), digits.data() + digits.size(), dollars).ec != std::errc{}) {
    // More than nine significant digits, or a failed parse, sets a sum far past kWriteMost, so the
    // error below reports the limit; this sum times 100 still fits in 64 bits.
    dollars = digits.empty() ? 0 : INT64_MAX / 1000;
  }
  std::int64_t total = dollars * 100;
  if (!cents.empty()) total += (cents[0] - '0') * 10 + (cents.size() > 1 ? cents[1] - '0' : 0);
  // One cent past exactDollars(kWriteMost) is already refused here.
  if (total > kWriteMost) {
    error = "The plug-in holds at most " + config_check::exactDollars(kWriteMost) + " a day.";
    return std::nullopt;
  }
  return static_cast<std::int32_t>(total);
}

std::optional<std::int32_t> bountyDays(std::string_view text, std::string& error) {
  const std::string_view digits = text_kit::trimBlanks(text);
  std::int32_t days = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), days);
  // The digit check and the end check turn away signs, inner blanks and trailing text with the
  // whole-number message before any range error is looked at.
  if (!text_kit::allDigits(digits) || end != digits.data() + digits.size()) {
    error = "Write the unpaid days as a whole number, for example 14.";
    return std::nullopt;
  }
  // Reached only with all digits, so a failure here is a value past the type's range, reported as
  // the limit.
  if (failure != std::errc{}) {
    error = "The plug-in counts at most " + std::to_string(kWriteMost) + " days.";
    return std::nullopt;
  }
  return days;
}

std::string settingsFile(std::int32_t rent, std::int32_t bountyAfterDays) {
  const rent_config::SettingInfo& rentSetting = rent_config::settingInfo(Key::DailyRent);
  const std::string rentName(rentSetting.name);
  const std::string cents(config_check::unitName(rentSetting.unit));
  const std::string daysName(rent_config::settingInfo(Key::BountyAfterDays).name);
  // Under a dollar the unit goes with the number, as the check advises: the plug-in reads the
  // number and stops at the blank.
  const std::string rentValue = std::to_string(rent) + (rent > 0 && rent < 100 ? " " + cents : "");
  const std::vector<std::string> lines = {
      "; RentPlugin settings, written by the rent planner. The plug-in reads this file once,",
      "; when its script starts; a line that starts with \";\" is a note it ignores.",
      ";",
      "; " + rentName + ": the " + cents + " taken for each new game day (" +
          centsInDollars(rentSetting.defaultValue) + ").",
      rentName + "=" + rentValue,
      ";",
      "; " + daysName + ": how many unpaid days in a row make the whole debt a bounty.",
      daysName + "=" + std::to_string(bountyAfterDays),
  };
  return joined(lines);
}

std::string writeJson(std::string_view rentText, std::string_view daysText) {
  json out = {{"ok", false}, {"error", nullptr}, {"file", nullptr}, {"report", nullptr}};
  std::string error;
  const std::optional<std::int32_t> rent = rentCents(rentText, error);
  // Days are parsed only when the rent parsed, so `error` holds one message and "field" names the
  // field it is about.
  const std::optional<std::int32_t> days = rent ? bountyDays(daysText, error) : std::nullopt;
  if (!rent || !days) {
    // The field the reason is about, for the page to tie it to.
    out["field"] = rent ? "days" : "rent";
    out["error"] = error;
    return out.dump();
  }
  const std::string file = settingsFile(*rent, *days);
  out["ok"] = true;
  out["file"] = file;
  // The written file is checked like any other, under rent_config.ini.
  out["report"] = json::parse(checkJson(file, "rent_config.ini"));
  return out.dump();
}

std::string settingsJson() {
  json settings = json::array();
  for (const rent_config::SettingInfo& setting : rent_config::kSettings) {
    const bool cents = setting.unit == rent_config::Unit::Cents;
    settings.push_back(
        {{"name", setting.name},
         {"unit", config_check::unitName(setting.unit)},
         {"default", setting.defaultValue},
         {"write_field", writeField(setting.unit, setting.defaultValue)},
         {"in_dollars", cents ? json(centsInDollars(setting.defaultValue)) : json()}});
  }
  return settings.dump();
}

}  // namespace planner
