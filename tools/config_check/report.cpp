#include "report.h"

#include <algorithm>
#include <system_error>

#include "guess.h"
#include "platform.h"
#include "text.h"

namespace config_check {
namespace {

namespace fs = std::filesystem;
using rent_config::FileEnd;
using rent_config::Key;

constexpr std::string_view kFileName = "rent_config.ini";
constexpr std::string_view kPluginName = "RentPlugin.asi";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The files of the release besides the settings file: never a near miss of its name.
constexpr std::string_view kReleaseFiles[] = {"RentPlugin.asi", "RentConfigCheck.exe",
                                              "RentPlugin-README.txt", "RentPlugin-CHANGELOG.txt",
                                              "RentPlugin-LICENSE.txt"};
// Lines that set nothing and need nothing, one after another, shown as one run from this many.
constexpr std::size_t kQuietRunLines = 10;

std::size_t keyIndex(Key key) {
  return static_cast<std::size_t>(key);
}

// Builds the report's lines as the reader hands them over: one entry a line while lines are
// few, runs for long stretches of lines that set nothing, and runs only once kShownLines
// lines are shown, so that memory and output stay bounded whatever the file.
struct LineList {
  explicit LineList(Report& target) : report(target) {}

  Report& report;
  // The last line's number.
  int number = 0;
  // Single entries shown so far.
  std::size_t shown = 0;
  // Quiet lines held back, shown one by one if fewer than kQuietRunLines follow each other.
  std::vector<LineReport> quiet;
  // Per setting, the entry of the line that set it last.
  std::array<std::size_t, rent_config::kSettingCount> lastSetEntry{};
  std::array<bool, rent_config::kSettingCount> lastSetNeedsAttention{};
  std::array<std::string, rent_config::kSettingCount> lastSetText{};

  void flushQuiet() {
    for (LineReport& line : quiet) {
      report.lines.push_back(std::move(line));
      ++shown;
    }
    quiet.clear();
  }

  void addToRun(const LineReport& line, bool attention) {
    const bool unread = line.outcome == Outcome::NotRead;
    if (report.lines.empty() || !report.lines.back().isRun() ||
        (report.lines.back().outcome == Outcome::NotRead) != unread ||
        report.lines.back().last != line.number - 1) {
      LineReport run;
      run.run = true;
      run.number = line.number;
      run.outcome = unread ? Outcome::NotRead : Outcome::Ignored;
      report.lines.push_back(std::move(run));
    }
    LineReport& run = report.lines.back();
    run.last = line.number;
    run.attention += attention ? 1 : 0;
    run.setting_lines += line.value.has_value() ? 1 : 0;
  }

  // Appends a line; returns the index of its entry (a run's for a line counted in one).
  std::size_t add(LineReport line, bool attention) {
    const bool interesting = attention || line.outcome == Outcome::Set ||
                             line.outcome == Outcome::Unchanged || line.meant != Key::None;
    if (attention) ++report.attentionLines;
    if (shown + quiet.size() >= kShownLines) {
      flushQuietAsRun();
      addToRun(line, attention);
      return report.lines.size() - 1;
    }
    if (!interesting) {
      const bool extendsRun =
          quiet.empty() && !report.lines.empty() && report.lines.back().isRun() &&
          report.lines.back().last == line.number - 1 &&
          (report.lines.back().outcome == Outcome::NotRead) == (line.outcome == Outcome::NotRead) &&
          report.lines.back().attention == 0;
      if (extendsRun) {
        addToRun(line, false);
        return report.lines.size() - 1;
      }
      if (!quiet.empty() &&
          (quiet.back().outcome == Outcome::NotRead) != (line.outcome == Outcome::NotRead)) {
        flushQuiet();
      }
      quiet.push_back(std::move(line));
      if (quiet.size() >= kQuietRunLines) flushQuietAsRun();
      return report.lines.size();
    }
    flushQuiet();
    report.lines.push_back(std::move(line));
    ++shown;
    return report.lines.size() - 1;
  }

  void flushQuietAsRun() {
    if (quiet.size() < kQuietRunLines) {
      flushQuiet();
      return;
    }
    for (const LineReport& line : quiet) addToRun(line, false);
    quiet.clear();
  }

  // A line that set `key` again: the line that set it before is never used.
  void overrides(Key key, int winner, std::int32_t value) {
    const std::size_t index = keyIndex(key);
    if (report.settingLines[index] == 0) return;
    LineReport& entry = report.lines[lastSetEntry[index]];
    if (!lastSetNeedsAttention[index]) {
      ++report.attentionLines;
      if (entry.isRun()) ++entry.attention;
    }
    if (!entry.isRun()) {
      const Advice advice = adviseOverridden(lastSetText[index], key, winner, value);
      entry.advice = entry.advice.empty() ? advice.text : entry.advice + " " + advice.text;
      entry.fix = advice.fix;
    }
  }

  void addRead(const LineFacts& facts, std::size_t length, Advice advice) {
    LineReport line;
    line.number = ++number;
    line.last = number;
    line.text = std::string(facts.text.substr(0, kKeptLineBytes));
    line.length = length;
    line.outcome = facts.outcome;
    line.meant = advice.meant;
    if (facts.outcome == Outcome::Set || facts.outcome == Outcome::Unchanged) {
      line.setting = facts.result.key;
    }
    if (facts.outcome == Outcome::Set) line.value = facts.result.value;
    if (facts.afterCtrlZ) {
      line.text += static_cast<char>(rent_config::kCtrlZ) + std::string(*facts.afterCtrlZ);
      line.length += 1 + facts.afterCtrlZ->size();
    }
    line.text.resize(std::min(line.text.size(), kKeptLineBytes));
    const bool attention = !advice.text.empty();
    line.advice = std::move(advice.text);
    line.fix = std::move(advice.fix);
    if (facts.outcome == Outcome::Set) {
      const Key key = facts.result.key;
      overrides(key, number, facts.result.value);
      report.settings[keyIndex(key)] = facts.result.value;
      report.settingLines[keyIndex(key)] = number;
      lastSetNeedsAttention[keyIndex(key)] = attention;
      lastSetText[keyIndex(key)] = std::string(facts.text);
      lastSetEntry[keyIndex(key)] = add(std::move(line), attention);
    } else {
      add(std::move(line), attention);
    }
  }

  void finish() { flushQuietAsRun(); }
};

// The line the reader ended last, held until the end of the file says whether a Ctrl+Z cut it.
struct HeldLine {
  std::string text;
  std::size_t length = 0;
  rent_config::LineResult result{};
};

Outcome outcomeOf(const rent_config::LineResult& result) {
  return result.valueStored        ? Outcome::Set
         : result.key != Key::None ? Outcome::Unchanged
                                   : Outcome::Ignored;
}

// Whether the line's carriage returns stand alone before more text: the file's lines end in
// CR only, and the plug-in reads them as one.
bool hidesLinesBehindCarriageReturns(std::string_view text) {
  const std::size_t cr = text.find('\r');
  return cr != std::string_view::npos && !trim(text.substr(cr)).empty();
}

// Receives the lines from the plug-in's reader, adds whole-file findings to each.
struct Collector {
  explicit Collector(Report& target) : report(target), list(target) {}

  Report& report;
  LineList list;
  std::string current;
  std::size_t currentLength = 0;
  std::optional<HeldLine> held;
  FileEnd end = FileEnd::EndOfFile;
  std::size_t taken = 0;
  bool byteOrderMarkHidesSetting = false;
  bool loneCarriageReturns = false;
  std::vector<std::string> lostToCarriageReturns;

  void lineByte(unsigned char byte) {
    if (current.size() < kKeptLineBytes) current.push_back(static_cast<char>(byte));
    ++currentLength;
  }

  void lineEnd(const rent_config::LineResult& result) {
    if (held) finishLine(*held, std::nullopt);
    held = HeldLine{std::move(current), currentLength, result};
    current.clear();
    currentLength = 0;
  }

  void fileEnd(FileEnd how, std::size_t bytesTaken) {
    end = how;
    taken = bytesTaken;
  }

  void finishLine(const HeldLine& line, std::optional<std::string_view> afterCtrlZ) {
    LineFacts facts;
    facts.text = line.text;
    // A Ctrl+Z at the very start of a line leaves nothing of it read.
    facts.outcome = line.length == 0 && afterCtrlZ ? Outcome::NotRead : outcomeOf(line.result);
    facts.result = line.result;
    facts.afterCtrlZ = afterCtrlZ;
    Advice advice = adviseLine(facts);
    if (list.number == 0 && startsWith(line.text, kByteOrderMark) &&
        facts.outcome != Outcome::Set) {
      const LineGuess guess = guessLine(std::string_view(line.text).substr(kByteOrderMark.size()));
      if (guess.meant != Key::None) {
        byteOrderMarkHidesSetting = true;
        advice.meant = guess.meant;
        advice.text =
            "The byte-order mark at the start of the file hides this line's setting (see above).";
        advice.fix.reset();
      }
    }
    if (hidesLinesBehindCarriageReturns(line.text)) {
      std::vector<Key> lost;
      std::string_view rest = line.text;
      for (std::size_t cr = rest.find('\r'); cr != std::string_view::npos; cr = rest.find('\r')) {
        rest.remove_prefix(cr + 1);
        const Key meant = guessLine(rest.substr(0, rest.find('\r'))).meant;
        if (meant != Key::None) lost.push_back(meant);
      }
      if (!lost.empty()) {
        loneCarriageReturns = true;
        if (advice.meant == Key::None && facts.outcome == Outcome::Ignored)
          advice.meant = lost.front();
        for (const Key key : lost) lostToCarriageReturns.emplace_back(keyName(key));
        advice.text += std::string(advice.text.empty() ? "" : " ") +
                       "Its carriage returns stand alone, so the plug-in reads the text after them "
                       "as part of this line (see above).";
        advice.fix.reset();
      }
    }
    list.addRead(facts, line.length, std::move(advice));
  }

  // A line of the file that the plug-in never reached.
  void addUnread(std::string_view text, std::size_t length, NotReadReason reason) {
    LineFacts facts;
    facts.text = text;
    facts.outcome = Outcome::NotRead;
    facts.notRead = reason;
    Advice advice = adviseLine(facts);
    list.addRead(facts, length, std::move(advice));
  }
};

// The rest of the file from `from`, at most `most` bytes; `more` when it goes on.
std::string restOfFile(std::FILE* file, std::size_t from, std::size_t most, bool& more) {
  std::string rest;
  more = false;
  if (std::fseek(file, static_cast<long>(from), SEEK_SET) != 0) return rest;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    const std::size_t room = most - rest.size();
    rest.append(chunk, std::min(got, room));
    if (got > room) {
      more = true;
      break;
    }
  }
  return rest;
}

// The lines of `bytes` as an editor shows them: CR LF or LF ends a line.
template <class Each>
void forEachLine(std::string_view bytes, Each each) {
  while (!bytes.empty()) {
    const std::size_t feed = bytes.find('\n');
    std::string_view line = bytes.substr(0, feed);
    if (!line.empty() && line.back() == '\r' && feed != std::string_view::npos)
      line.remove_suffix(1);
    each(line);
    if (feed == std::string_view::npos) break;
    bytes.remove_prefix(feed + 1);
  }
}

void readPastTheEnd(std::FILE* file, Collector& collector) {
  Report& report = collector.report;
  std::size_t from = collector.taken;
  // A carriage return on the limit's last byte was waiting for its line feed: it belongs to
  // the cut line, which the reader never ended.
  if (collector.end == FileEnd::ReadLimit && from > 0 &&
      std::fseek(file, static_cast<long>(from - 1), SEEK_SET) == 0 && std::fgetc(file) == '\r') {
    --from;
  }
  std::string rest = restOfFile(file, from, kUnreadLookBytes, report.moreLinesNotShown);
  std::string_view unread = rest;
  // The rest of the cut line, up to its line feed.
  const std::size_t feed = unread.find('\n');
  std::string_view cutRest = unread.substr(0, feed);
  if (!cutRest.empty() && cutRest.back() == '\r' && feed != std::string_view::npos)
    cutRest.remove_suffix(1);
  unread = feed == std::string_view::npos ? std::string_view() : unread.substr(feed + 1);

  if (collector.end == FileEnd::ReadLimit) {
    if (collector.held) collector.finishLine(*collector.held, std::nullopt);
    collector.held.reset();
    // The rest follows the bytes read only when all of those were kept.
    const bool whole = collector.current.size() == collector.currentLength;
    const std::string text =
        collector.current +
        (whole ? std::string(cutRest.substr(0, kKeptLineBytes)) : std::string());
    collector.addUnread(text, collector.currentLength + cutRest.size(), NotReadReason::ReadLimit);
  } else {
    // The Ctrl+Z starts the rest; what follows it matters only if anything but blanks does.
    const std::string_view afterCtrlZ = cutRest.substr(std::min<std::size_t>(1, cutRest.size()));
    const bool nothingFollows =
        trim(afterCtrlZ).empty() &&
        std::all_of(unread.begin(), unread.end(),
                    [](char c) {
                      return rent_config::isWhiteSpace(static_cast<unsigned char>(c)) ||
                             static_cast<unsigned char>(c) == rent_config::kCtrlZ;
                    }) &&
        !report.moreLinesNotShown;
    HeldLine cut = std::move(*collector.held);
    collector.held.reset();
    if (nothingFollows) {
      // A Ctrl+Z after the last line, as old editors ended files, cuts nothing.
      if (cut.length > 0 || !afterCtrlZ.empty()) collector.finishLine(cut, std::nullopt);
      return;
    }
    collector.finishLine(cut, afterCtrlZ);
  }
  if (unread.empty() && collector.end == FileEnd::CtrlZ) return;
  const NotReadReason reason =
      collector.end == FileEnd::CtrlZ ? NotReadReason::CtrlZ : NotReadReason::ReadLimit;
  forEachLine(unread, [&](std::string_view line) {
    collector.addUnread(line.substr(0, kKeptLineBytes), line.size(), reason);
  });
}

void addHeadlines(Report& report, const Collector& collector) {
  if (collector.taken == 0 && collector.end == FileEnd::EndOfFile) {
    report.headlines.push_back({"The file is empty: the plug-in uses its defaults.", false});
  }
  if (collector.byteOrderMarkHidesSetting) {
    report.headlines.push_back(
        {"The file starts with a byte-order mark (it was saved as \"UTF-8 with BOM\"), which "
         "the plug-in reads as part of the first line's name: the setting on line 1 is ignored. "
         "Save the file as \"UTF-8\" (without BOM) or \"ANSI\", or make the first line a note "
         "such as \"; RentPlugin settings\".",
         true});
  }
  if (collector.loneCarriageReturns) {
    std::string lost;
    for (std::size_t i = 0; i < collector.lostToCarriageReturns.size(); ++i) {
      lost += (i == 0                                            ? ""
               : i + 1 == collector.lostToCarriageReturns.size() ? " and "
                                                                 : ", ") +
              collector.lostToCarriageReturns[i];
    }
    const std::size_t count = collector.lostToCarriageReturns.size();
    report.headlines.push_back(
        {"The file's lines end in a carriage return alone (old Mac line ends), and the plug-in "
         "reads such lines as one: only a setting at the very start of a line counts" +
             (lost.empty() ? std::string()
                           : ", so " + lost + (count == 1 ? " after it is" : " after it are") +
                                 " not read") +
             ". Save the file with Windows line ends (CR LF); Notepad does when you save it.",
         true});
  }
  if (collector.end == FileEnd::ReadLimit) {
    report.headlines.push_back(
        {"The file is longer than the 1 MiB (1,048,576 bytes) that the plug-in reads: it ignores "
         "everything after that. Keep the file short, with the settings at its start.",
         true});
  }
}

// A file saved as UTF-16: its lines decoded, none of them read as a setting.
bool reportUtf16(std::FILE* file, Report& report) {
  if (std::any_of(report.settingLines.begin(), report.settingLines.end(),
                  [](int line) { return line != 0; })) {
    return false;
  }
  bool more = false;
  // Its start tells; only then is the whole of what the plug-in reads decoded.
  if (!decodedUtf16(restOfFile(file, 0, 64, more))) return false;
  const std::string bytes = restOfFile(file, 0, kRentConfigReadLimit, more);
  const std::optional<std::string> text = decodedUtf16(bytes);
  if (!text) return false;
  report.lines.clear();
  report.attentionLines = 0;
  LineList list(report);
  bool meantSetting = false;
  forEachLine(*text, [&](std::string_view line) {
    LineReport entry;
    entry.number = ++list.number;
    entry.last = entry.number;
    entry.text = std::string(line.substr(0, kKeptLineBytes));
    entry.length = line.size();
    entry.meant = guessLine(line).meant;
    if (entry.meant != Key::None) {
      meantSetting = true;
      entry.advice = "Not read as a setting: the file is saved as UTF-16 (see above).";
    }
    const bool attention = !entry.advice.empty();
    list.add(std::move(entry), attention);
  });
  list.finish();
  report.moreLinesNotShown = more;
  report.headlines.insert(
      report.headlines.begin(),
      {"The file is saved as UTF-16 (Notepad calls it \"Unicode\"), which the plug-in cannot "
       "read: it sets nothing from any line and uses its defaults. The lines are shown decoded "
       "below. Save the file as \"UTF-8\" or \"ANSI\" (in Notepad: File, Save as, Encoding).",
       meantSetting});
  return true;
}

void addWarnings(Report& report) {
  const std::int32_t rent = report.settings[keyIndex(Key::DailyRent)];
  const std::int32_t days = report.settings[keyIndex(Key::BountyAfterDays)];
  if (rent == 0) report.warnings.push_back("DailyRent is 0: the rent is free.");
  if (days <= 1) {
    report.warnings.push_back("BountyAfterDays is " + std::to_string(days) +
                              ": every unpaid day brings a bounty for the whole debt.");
  }
}

// Windows compares file names without regard to letter case.
bool sameName(const std::string& name, std::string_view expected) {
  return lowerAscii(name) == lowerAscii(expected);
}

// "rent_config.ini.txt", "rent-config.ini", "Rent Config.txt": letters alone spell it.
bool nearMiss(const std::string& name) {
  for (const std::string_view own : kReleaseFiles) {
    if (sameName(name, own)) return false;
  }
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

void lookAround(Report& report) {
  const fs::path folder = folderOf(report.file);
  std::error_code error;
  report.pluginInFolder = fs::is_regular_file(folder / kPluginName, error);
  if (!report.pluginInFolder) {
    report.notes.push_back(
        "There is no RentPlugin.asi in this folder. The plug-in reads rent_config.ini from the "
        "game's working directory, normally the game's folder, which holds ScriptHookRDR2.dll "
        "and RentPlugin.asi: this folder may not be it.");
  }
  const std::string name = pathText(report.file.filename());
  if (report.found && !sameName(name, kFileName)) {
    report.problems.push_back(
        "The plug-in reads only a file named rent_config.ini, and this one is named " +
        displayText(name) + ": rename it.");
  }
  if (report.found) return;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string entryName = pathText(entry->path().filename());
    if (nearMiss(entryName)) report.nearMisses.push_back(entryName);
  }
  std::sort(report.nearMisses.begin(), report.nearMisses.end());
}

std::string notAFile(const std::string& what) {
  return "This is " + what +
         ", not a file: the plug-in reads nothing from it and uses its defaults.";
}

}  // namespace

std::string pathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void checkOpenFile(std::FILE* file, Report& report) {
  Collector collector(report);
  std::int32_t* targets[rent_config::kSettingCount];
  for (std::size_t i = 0; i < rent_config::kSettingCount; ++i) targets[i] = &report.settings[i];
  rent_config::readRentConfig(file, targets, collector);
  if (std::ferror(file) != 0) {
    report.error = "Reading the file failed partway; the plug-in would stop reading there too.";
  }
  if (collector.end == FileEnd::EndOfFile) {
    // An empty "line" after the last line feed is no line.
    if (collector.held && collector.held->length > 0) {
      collector.finishLine(*collector.held, std::nullopt);
    }
  } else {
    readPastTheEnd(file, collector);
  }
  collector.list.finish();
  if (!reportUtf16(file, report)) addHeadlines(report, collector);
  addWarnings(report);
  // A line with an empty value keeps the value it had: the fix writes that value, or makes the
  // line a note where another line sets it.
  for (LineReport& line : report.lines) {
    if (line.isRun() || line.outcome != Outcome::Unchanged) continue;
    const std::size_t index = keyIndex(line.setting);
    line.fix = report.settingLines[index] == 0
                   ? fixLine(line.setting, rent_config::kSettings[index].defaultValue)
                   : "; " + line.text;
  }
}

Report checkSettingsFile(const fs::path& path) {
  Report report;
  report.file = path;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  report.found = fs::exists(status);
  if (fs::is_directory(status)) {
    report.error = notAFile("a folder") +
                   " Look inside it (your settings file may be there), "
                   "then delete or rename the folder and keep your settings in a file named "
                   "rent_config.ini in its place.";
    return report;
  }
  if (report.found && !fs::is_regular_file(status)) {
    report.error = notAFile(fs::is_fifo(status)     ? "a named pipe (FIFO)"
                            : fs::is_socket(status) ? "a socket"
                                                    : "a device");
    return report;
  }
  lookAround(report);
  if (!report.found) {
    addWarnings(report);
    return report;
  }
  std::string openError;
  std::FILE* file = openSettingsFile(path, openError);
  if (file == nullptr) {
    report.error = openError.empty()
                       ? "The file cannot be opened: another program may hold it, or it may not be "
                         "readable. The plug-in would use its defaults."
                       : notAFile(openError);
    return report;
  }
  checkOpenFile(file, report);
  std::fclose(file);
  return report;
}

int exitStatus(const Report& report) {
  if (!report.error.empty()) return 2;
  if (!report.found || !report.problems.empty() || report.attentionLines > 0) return 1;
  return std::any_of(report.headlines.begin(), report.headlines.end(),
                     [](const Headline& headline) { return headline.attention; })
             ? 1
             : 0;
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
