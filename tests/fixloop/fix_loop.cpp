#include "fix_loop.h"

#include <stdio.h>

#include <algorithm>
#include <optional>

#include "config/rent_config_reader.h"
#include "text.h"

namespace fix_loop {
namespace {

using rent_config::Key;

// Every line's result, as the plug-in's own reader gives it.
struct LineResults {
  std::vector<rent_config::LineResult> lines;
  void lineByte(unsigned char) {}
  void lineEnd(const rent_config::LineResult& result) { lines.push_back(result); }
  void fileEnd(rent_config::FileEnd, std::size_t) {}
};

// Reads `bytes` through the plug-in's reader from the default settings.
config_check::SettingValues read(std::string_view bytes, LineResults& results) {
  config_check::SettingValues settings = config_check::defaultSettings();
  std::int32_t* targets[rent_config::kSettingCount];
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) targets[i] = &settings[i];
  std::string copy(bytes);
  // fmemopen refuses an empty buffer; an empty file sets nothing.
  if (copy.empty()) return settings;
  if (FILE* file = fmemopen(copy.data(), copy.size(), "rb")) {
    rent_config::readRentConfig(file, targets, results);
    fclose(file);
  }
  return settings;
}

// The settings a line sets when it is a file's only line, by key.
std::map<Key, std::int32_t> setsAlone(std::string_view line) {
  LineResults results;
  read(line, results);
  std::map<Key, std::int32_t> sets;
  for (const auto& result : results.lines) {
    if (result.key != Key::None && result.valueStored) sets[result.key] = result.value;
  }
  return sets;
}

// What a fix sets: one line, or one for each setting of a line that held both.
std::map<Key, std::int32_t> setsByFix(std::string_view fix) {
  std::map<Key, std::int32_t> sets;
  std::size_t at = 0;
  while (at <= fix.size()) {
    std::size_t end = fix.find('\n', at);
    if (end == std::string_view::npos) end = fix.size();
    for (const auto& [key, value] : setsAlone(fix.substr(at, end - at))) sets[key] = value;
    at = end + 1;
  }
  return sets;
}

std::string shown(std::string_view bytes) {
  return "`" + config_check::displayText(bytes) + "`";
}

// Where the file came from, as examples begin.
std::string origin(const PlayerFile& file) {
  const std::string page =
      file.saving == Saving::Ansi ? " " + std::to_string(file.language->codePage) : std::string();
  return std::string("[") + file.language->code + ", " + std::string(savingName(file.saving)) +
         page + "] ";
}

std::string fileLines(const PlayerFile& file) {
  std::string lines;
  for (const PlayerLine& line : file.lines)
    lines += (lines.empty() ? "" : " / ") + shown(line.text);
  return lines;
}

// A line that is right to leave marked after the round, with no fix.
bool mayStayMarked(const PlayerLine& line) {
  if (line.turnedOff) return !line.noteMarker;
  if (line.mayGoUnfixed) return true;
  return line.meant.size() > 1 ||
         std::any_of(line.meant.begin(), line.meant.end(), [](const Meant& m) { return !m.value; });
}

std::string withoutCarriageReturn(std::string text) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// The fix the report offers for each of the file's lines. The report numbers its lines by their
// line feeds: where lone carriage returns join all of the file's lines into its first line, that
// line's fix holds one line for each of them, in order, between CR LF (see resaving.h). Where
// each report line starts is taken from how the file was saved, never from the report's text,
// which keeps only the first KiB of a line and does not show the lines it counts in runs.
std::vector<std::optional<std::string>> fixesByLine(const PlayerFile& file,
                                                    const config_check::Report& report) {
  std::vector<std::optional<std::string>> fixes(file.lines.size());
  const bool joined = joinsLines(file.saving);
  for (const auto& entry : report.lines) {
    if (!entry.fix || entry.number < 1) continue;
    if (!joined) {
      const auto at = static_cast<std::size_t>(entry.number) - 1;
      if (at < file.lines.size()) fixes[at] = entry.fix;
      continue;
    }
    if (entry.number != 1) continue;
    // The fixes of the lines it joins, where the check gives them one by one.
    for (const auto& [piece, fix] : entry.pieceFixes) {
      const auto at = static_cast<std::size_t>(piece);
      if (at < file.lines.size() && fix != asSaved(file, file.lines[at].text)) fixes[at] = fix;
    }
    if (!entry.pieceFixes.empty()) continue;
    // Every piece counts, an empty one after the last CR LF too.
    std::size_t at = 0;
    for (std::string_view rest = *entry.fix;; ++at) {
      const std::size_t end = rest.find("\r\n");
      const std::string piece(rest.substr(0, end));
      if (at < file.lines.size() && piece != asSaved(file, file.lines[at].text)) fixes[at] = piece;
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 2);
    }
  }
  return fixes;
}

}  // namespace

std::optional<Fault> faultOfFix(const PlayerLine& line, std::string_view fix) {
  const std::map<Key, std::int32_t> sets = setsByFix(fix);
  if (line.meant.empty()) {
    if (!sets.empty()) return Fault::TurnedOn;
    return std::nullopt;
  }
  if (line.meant.size() > 1) {
    for (const Meant& meant : line.meant) {
      if (!sets.contains(meant.key)) return Fault::SettingLost;
    }
  }
  for (const Meant& meant : line.meant) {
    const auto set = sets.find(meant.key);
    if (!meant.value) {
      if (set != sets.end()) return Fault::FixWithoutCertainty;
      continue;
    }
    if (set != sets.end() && set->second == *meant.value) continue;
    return saysOtherwise(line) ? Fault::OtherValue : Fault::ReadAsWrittenChanged;
  }
  return std::nullopt;
}

char faultLetter(Fault fault) {
  return static_cast<char>('a' + static_cast<int>(fault));
}

std::string_view faultMeaning(Fault fault) {
  switch (fault) {
    case Fault::OtherValue:
      return "a fix gives a value other than the one meant";
    case Fault::FixWithoutCertainty:
      return "a fix where no value is certain";
    case Fault::AllGoodWhileWrong:
      return "\"all good\" on the first check while a line says otherwise";
    case Fault::NotCleanAfterOneRound:
      return "after one round not exit 0, though only uncertain lines may stay marked";
    case Fault::TurnedOn:
      return "a line turned off (or a note) turned on by a fix";
    case Fault::SettingLost:
      return "a line of both settings whose fix keeps one";
    case Fault::ReadAsWrittenChanged:
      return "a fix changes the value of a line the plug-in reads as meant";
  }
  return "";
}

bool checkDecodes(unsigned codePage) {
  return std::find(std::begin(config_check::kNativeCodePages),
                   std::end(config_check::kNativeCodePages),
                   codePage) != std::end(config_check::kNativeCodePages);
}

// The page is the player's own, as the exe's GetACP() would give it; afterwards the check
// assumes its default again, so no file's choice carries over to the next.
config_check::Report checkBytes(const std::string& bytes, unsigned codePage) {
  if (codePage != 0) config_check::chooseNativeCodePage(codePage);
  config_check::Report report = checkBytes(bytes);
  config_check::assumeNativeCodePage();
  return report;
}

config_check::Report checkBytes(const std::string& bytes) {
  return config_check::checkBytesInGameFolder(bytes, "rent_config.ini");
}

config_check::SettingValues pluginReads(std::string_view bytes) {
  LineResults results;
  return read(bytes, results);
}

bool saysOtherwise(const PlayerLine& line) {
  if (line.turnedOff) return !line.noteMarker;
  if (line.meant.empty()) return false;
  if (line.meant.size() > 1 || !line.meant[0].value) return true;
  const auto sets = setsAlone(line.text);
  const auto set = sets.find(line.meant[0].key);
  return sets.size() != 1 || set == sets.end() || set->second != *line.meant[0].value;
}

bool saysOtherwise(const PlayerFile& file) {
  for (const PlayerLine& line : file.lines) {
    if (saysOtherwise(line)) return true;
  }
  const bool namesASetting =
      std::any_of(file.lines.begin(), file.lines.end(),
                  [](const PlayerLine& line) { return !line.meant.empty(); });
  switch (file.saving) {
    case Saving::Utf16Le:
    case Saving::Utf16LeNoMark:
    case Saving::Utf16Be:
      if (namesASetting) return true;
      break;
    case Saving::LoneCarriageReturns:
    case Saving::Utf16LeLoneCarriageReturns:
    case Saving::OtherLineBreaks:
      if (file.lines.size() > 1) return true;
      break;
    default:
      break;
  }
  // Each line read on its own, one after the other: what a Ctrl+Z, a byte-order mark or a line
  // end the plug-in does not see changes.
  config_check::SettingValues lineByLine = config_check::defaultSettings();
  for (const PlayerLine& line : file.lines) {
    for (const auto& [key, value] : setsAlone(line.text)) {
      lineByLine[static_cast<std::size_t>(key)] = value;
    }
  }
  return pluginReads(file.bytes) != lineByLine;
}

namespace {

// The habit of a line whose value is not certain that one round turned on, with the file saved
// again or a Ctrl+Z deleted: the plug-in reads its setting from the fixed file otherwise than
// before, as no line meant it, nor the default.
std::optional<std::string> uncertainTurnedOn(const PlayerFile& judged, std::string_view before,
                                             std::string_view fixed) {
  const config_check::SettingValues was = pluginReads(before), now = pluginReads(fixed);
  for (std::size_t k = 0; k < rent_config::kSettingCount; ++k) {
    if (now[k] == was[k] || now[k] == config_check::defaultSettings()[k]) continue;
    std::optional<std::string> habit;
    bool meantSo = false;
    for (const PlayerLine& line : judged.lines) {
      for (const Meant& meant : line.meant) {
        if (static_cast<std::size_t>(meant.key) != k) continue;
        if (!meant.value) habit = line.habit;
        meantSo = meantSo || meant.value == now[k];
      }
    }
    if (habit && !meantSo) return habit;
  }
  return std::nullopt;
}

// Whether `fix` makes the line a note and the round leaves each of its settings as the plug-in
// reads it today: a line it does not read (behind a byte-order mark, in UTF-16, joined by lone
// carriage returns, past a Ctrl+Z) kept so, where the check has no certain value for it. The
// file is no worse.
bool keptAsRead(const PlayerLine& line, std::string_view fix, std::string_view before,
                std::string_view fixed) {
  if (!setsByFix(fix).empty()) return false;
  const config_check::SettingValues was = pluginReads(before), now = pluginReads(fixed);
  return std::all_of(line.meant.begin(), line.meant.end(), [&](const Meant& meant) {
    const auto k = static_cast<std::size_t>(meant.key);
    return was[k] == now[k];
  });
}

}  // namespace

std::vector<Finding> runFixLoop(const PlayerFile& file) {
  std::array<std::optional<Finding>, kFaultCount> found;
  const auto note = [&](Fault fault, std::string habit, std::string example) {
    auto& slot = found[static_cast<std::size_t>(fault)];
    if (!slot) slot = Finding{fault, std::move(habit), origin(file) + example};
  };
  // A file saved as "ANSI" is checked in the player's code page, as the exe on the player's
  // Windows checks it, where the check can decode that page. Where it cannot, it assumes
  // another: then no line whose meaning rests on bytes beyond ASCII has a certain value for it.
  const bool ansi = file.saving == Saving::Ansi;
  const unsigned page = ansi && checkDecodes(file.language->codePage) ? file.language->codePage : 0;
  // Those lines may also stay marked after the round.
  PlayerFile judged = file;
  std::vector<std::string> exempt;
  for (PlayerLine& line : judged.lines) {
    const bool assumed = ansi && page == 0 &&
                         std::any_of(line.text.begin(), line.text.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (assumed && saysOtherwise(line)) {
      for (Meant& meant : line.meant) meant.value.reset();
    }
    if (assumed || mayStayMarked(line)) exempt.push_back(asSaved(file, line.text));
  }

  const config_check::Report first = checkBytes(file.bytes, page);
  const bool wrong = saysOtherwise(file);
  if (wrong && config_check::exitStatus(first) == 0) {
    std::string habit = "the way it was saved (" + std::string(savingName(file.saving)) + ")";
    for (const PlayerLine& line : file.lines) {
      if (saysOtherwise(line)) habit = line.habit;
    }
    note(Fault::AllGoodWhileWrong, habit, fileLines(file));
  }
  // One round as the exe's advice and the page's "Apply the fixes" go: every fix of the first
  // report in place, and the file saved again as a whole where its findings say so.
  const std::vector<std::optional<std::string>> fixes = fixesByLine(file, first);
  const std::string fixed = config_check::withFixes(file.bytes, first);
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    if (!fixes[i]) continue;
    const PlayerLine& line = judged.lines[i];
    const auto fault = faultOfFix(line, *fixes[i]);
    if (fault && !keptAsRead(line, *fixes[i], file.bytes, fixed)) {
      note(*fault, line.habit, shown(line.text) + " -> " + shown(*fixes[i]));
    }
  }
  if (const auto habit = uncertainTurnedOn(judged, file.bytes, fixed)) {
    note(Fault::FixWithoutCertainty, *habit, fileLines(file) + " -> " + shown(fixed));
  }
  const config_check::Report after = checkBytes(fixed, page);
  if (config_check::exitStatus(after) != 0) {
    std::string left = std::any_of(after.findings.begin(), after.findings.end(),
                                   [](const config_check::Finding& finding) {
                                     return finding.topic == config_check::Topic::File &&
                                            finding.severity == config_check::Severity::Attention;
                                   })
                           ? "the file as a whole"
                           : "";
    std::string habit = left;
    for (const auto& run : after.runs) {
      if (run.attention == 0 || !left.empty()) continue;
      left = "lines " + std::to_string(run.number) + " to " + std::to_string(run.last);
      habit = "a line the fixes left";
    }
    for (const auto& entry : after.lines) {
      if (entry.advice.empty() || !left.empty()) continue;
      const std::string text = withoutCarriageReturn(entry.text);
      if (std::find(exempt.begin(), exempt.end(), text) == exempt.end()) {
        left =
            "line " + std::to_string(entry.number) + " " + shown(text) + ": " + entry.advice.text;
        habit = "a line the fixes left";
        for (std::size_t i = 0; i < file.lines.size(); ++i) {
          if (asSaved(file, file.lines[i].text) == text) habit = file.lines[i].habit;
        }
      }
    }
    if (!left.empty()) {
      note(Fault::NotCleanAfterOneRound, habit, fileLines(file) + "; left: " + left);
    }
  }
  std::vector<Finding> findings;
  for (auto& slot : found) {
    if (slot) findings.push_back(std::move(*slot));
  }
  return findings;
}

Tally runFiles(std::uint64_t first, std::uint64_t count) {
  constexpr std::size_t kGeneratorExamples = 4;
  Tally tally;
  for (std::uint64_t seed = first; seed < first + count; ++seed) {
    const PlayerFile file = playerFile(seed);
    ++tally.files;
    if (!saysOtherwise(file)) {
      config_check::SettingValues meant = config_check::defaultSettings();
      for (const PlayerLine& line : file.lines) {
        for (const Meant& m : line.meant) meant[static_cast<std::size_t>(m.key)] = *m.value;
      }
      if (pluginReads(file.bytes) != meant && ++tally.generatorFaults <= kGeneratorExamples) {
        tally.generatorExamples.push_back("seed " + std::to_string(seed) + " " + origin(file) +
                                          fileLines(file));
      }
    }
    for (const Finding& finding : runFixLoop(file)) {
      const auto at = static_cast<std::size_t>(finding.fault);
      ++tally.filesWith[at];
      if (++tally.habits[at][finding.habit] == 1) {
        tally.examples[at][finding.habit] = "seed " + std::to_string(seed) + " " + finding.example;
      }
    }
  }
  return tally;
}

}  // namespace fix_loop
