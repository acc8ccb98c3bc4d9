#pragma once
// The settings check's findings about one rent_config.ini: what the plug-in will read from it,
// line by line, and what the player should change.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "advice.h"
#include "wording.h"

namespace config_check {

// Lines shown one by one; past them, lines are only counted, in runs.
constexpr std::size_t kShownLines = 200;
// Bytes of a line kept for the report; a longer line is shown cut, with its length. Small
// enough that the JSON of the most lines shown stays within kLongestJson whatever they hold.
constexpr std::size_t kKeptLineBytes = 1024;
// The longest text report and JSON, whatever the file, and the longest line of the text report.
constexpr std::size_t kLongestText = std::size_t{256} << 10;
constexpr std::size_t kLongestJson = std::size_t{4} << 20;
constexpr std::size_t kLongestTextLine = 1024;
// Bytes past the plug-in's read limit (or its Ctrl+Z) looked at for lines it would miss.
constexpr std::size_t kUnreadLookBytes = std::size_t{1} << 20;

// One line of the file, shown: what the plug-in did with it and what to change.
struct LineReport {
  int number = 0;
  // The line's bytes as the plug-in saw them, its line end excluded, at most kKeptLineBytes;
  // for the line a Ctrl+Z or the read limit cut, the bytes after the cut follow the ones read.
  std::string text;
  // `text` as the reports show it, decoded once: without the byte-order mark that starts line 1
  // (a headline speaks of it).
  Readable shown;
  // The line's full length in bytes.
  std::size_t length = 0;
  Outcome outcome = Outcome::Ignored;
  // Why a line with Outcome::NotRead was not read.
  NotReadReason notRead = NotReadReason::CtrlZ;
  // The setting the line set or left unchanged.
  rent_config::Key setting = rent_config::Key::None;
  std::optional<std::int32_t> value;
  rent_config::Key meant = rent_config::Key::None;
  // Empty when the line needs no attention.
  Phrase advice;
  std::optional<std::string> fix;
  // Whether `fix` leaves some of what the line joins as written, for want of a certain value:
  // those lines still need attention once it is written.
  bool fixLeavesSome = false;
  // For a line that hidden breaks join, the fixes of the lines it becomes once the file
  // is saved again, by their place in it from 0. withFixes writes them; `fix` shows them with
  // the lines between, unless that is longer than a report keeps.
  std::vector<std::pair<int, std::string>> pieceFixes;
  // The later line that sets this line's setting again, and wins; 0 for none.
  int overriddenOn = 0;
};

// Lines reported together, counted but not shown one by one: a long stretch that sets nothing,
// or any line past the first kShownLines.
struct LineRun {
  int number = 0;
  int last = 0;
  // Ignored, or NotRead for lines past a Ctrl+Z or the read limit.
  Outcome outcome = Outcome::Ignored;
  // How many of its lines need attention, and how many set something.
  std::uint64_t attention = 0;
  std::uint64_t linesThatSet = 0;
};

// Whether a finding needs the player's attention (exit status 1), or only tells.
enum class Severity { Attention, Information };

// What a finding is about, which decides where the report shows it: the file's bytes as a whole,
// its folder and its name before its lines; a setting's value that is legal but rarely meant
// after the settings.
enum class Topic { File, Folder, Name, Setting };

struct Finding {
  Topic topic = Topic::File;
  Severity severity = Severity::Information;
  std::string text;
  // Whether saving the file again, as withFixes does, mends what it is about.
  bool mendedBySaving = false;
};

// How putting the fixes in place saves the file again as a whole, as its findings advise: what
// a line's fix leaves to the file, so that one round of fixes mends both.
struct Resaving {
  // From UTF-16 (decodedUtf16's rule) to UTF-8.
  bool fromUtf16 = false;
  // Without the byte-order mark that starts it.
  bool withoutByteOrderMark = false;
  // With each hidden line break (a carriage return that stands alone, a vertical tab, a
  // line separator: text.h) made a line end (CR LF), where one hides text.
  bool hiddenBreaksApart = false;

  bool any() const { return fromUtf16 || withoutByteOrderMark || hiddenBreaksApart; }
};

struct Report {
  std::filesystem::path file;
  bool found = false;
  // Why the file could not be read; the check then fails with exit status 2.
  std::string error;
  SettingValues settings = defaultSettings();
  // The line that set each setting last; 0 for the default.
  std::array<int, rent_config::kSettingCount> settingLines{};
  // The findings about the file as a whole, in the order each topic shows them.
  std::vector<Finding> findings;
  // The lines shown one by one, and the runs of lines counted together, each in the file's
  // order; forEachInFileOrder gives both as the file has them.
  std::vector<LineReport> lines;
  std::vector<LineRun> runs;
  // Lines past the read limit or a Ctrl+Z that were not looked at: the file goes on.
  bool moreLinesNotShown = false;
  Resaving resaving;
  // Lines in the file that need attention, those in runs included.
  std::uint64_t attentionLines = 0;
  // Files in the folder whose names come close to rent_config.ini, in UTF-8.
  std::vector<std::string> nearMisses;
  bool pluginInFolder = false;
  // Whether this is the file the plug-in reads: rent_config.ini beside RentPlugin.asi.
  bool readByPlugin = false;
  // Where this is the report on the file saved again with lone carriage returns made line ends
  // (resaving.h): for each line of the file as the player has it, the number of the first line
  // it became, so that advice names the player's lines. Empty: the lines are the file's own.
  std::vector<int> firstLinesOnceResaved;
};

// Calls line(const LineReport&) and run(const LineRun&) for the report's entries, in the
// file's order.
template <class Line, class Run>
void forEachInFileOrder(const Report& report, Line line, Run run) {
  std::size_t nextRun = 0;
  for (const LineReport& shown : report.lines) {
    for (; nextRun < report.runs.size() && report.runs[nextRun].number < shown.number; ++nextRun) {
      run(report.runs[nextRun]);
    }
    line(shown);
  }
  for (; nextRun < report.runs.size(); ++nextRun) run(report.runs[nextRun]);
}

// The findings on `topic`, in their order.
std::vector<Finding> findingsOn(const Report& report, Topic topic);

// What a name turned out to be when it was opened.
enum class FileKind { Missing, File, Folder, Other };

// Checks the file at `path`, and its folder.
Report checkSettingsFile(const std::filesystem::path& path);

// Bytes of a file the check looks at: what the plug-in reads, kUnreadLookBytes past it, and one
// byte to tell whether the file goes on.
constexpr std::size_t kLookedAtBytes = kRentConfigReadLimit + kUnreadLookBytes + 1;

// Checks a file's bytes (the first kLookedAtBytes of it, or all) as the plug-in would read
// them. No look at the folder: the caller says what it knows of the file's name and folder.
void checkBytes(std::string_view bytes, Report& report);

// Checks `bytes` as the file `name` in the game's folder, beside RentPlugin.asi: the rent
// planner's page and the tests, which have bytes and a name but no folder.
Report checkBytesInGameFolder(std::string_view bytes, const std::filesystem::path& name);

// 0: found and nothing needs attention; 1: missing, or something needs attention; 2: the file
// cannot be read.
int exitStatus(const Report& report);

// The path in UTF-8, as reports show it.
std::string pathText(const std::filesystem::path& path);

std::string_view outcomeName(Outcome outcome);

// The file with every line that has a fix written as the fix says, saved again as a whole as
// `report.resaving` says: what a player who follows all the advice at once ends up with, and
// what the rent planner's "Apply the fixes" gives. Each line keeps the end the player chose
// (CR LF or LF), so a file grows only by its fixes; where lone carriage returns join lines,
// every line ends in CR LF, as the advice on them says to save it.
std::string withFixes(std::string_view file, const Report& report);

// Whether putting the fixes in place changes what the plug-in reads: a line's fix, or the file
// saved again. Line ends alone (CR LF for LF) it reads either way.
bool fixesChangeTheFile(const Report& report);

// One paragraph of the text report, before it is wrapped into lines: the console's report and the
// rent planner's page are made of the same paragraphs, so both say the same words in the same
// order.
struct Paragraph {
  enum class Kind {
    Title,
    // What was checked, and whether the plug-in reads it.
    File,
    // A finding about the whole file; `mark` tells attention ("!") from a note ("Note:").
    Finding,
    LinesTitle,
    // One line of the file: `line` holds what is shown of it.
    Line,
    // Lines counted together, or the sentence where the report stops listing them.
    Lines,
    Settings,
    // A setting's value that is legal but rarely meant.
    SettingFinding,
    Verdict,
  };
  struct ShownLine {
    int number = 0;
    // "Line 12": the label the report gives the line.
    std::string label;
    // The line as shown, escapes and cuts included.
    std::string text;
    Phrase outcome;
    Phrase advice;
    // What to write instead, as shown; "(nothing: an empty line)" for an empty line.
    std::optional<std::string> fix;
  };

  Kind kind = Kind::Title;
  // "!", "Note:" or nothing: the mark the console shows before the text.
  std::string mark;
  Phrase text;
  ShownLine line;
};

std::vector<Paragraph> reportParagraphs(const Report& report);
std::string textReport(const Report& report);
std::string jsonReport(const Report& report);
// Several reports: a JSON array of them.
std::string jsonReports(const std::vector<Report>& reports);

}  // namespace config_check
