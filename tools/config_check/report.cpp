/*
 * Checks one settings file for the player. It looks at what kind of thing the path names, looks in
 * its folder for RentPlugin.asi and for names close to rent_config.ini, reads a bounded prefix of
 * the bytes for checkBytes, and then adds notes on legal but unusual setting values.
 * checkSettingsFile runs these steps in order and stops early with an error for a folder, a pipe,
 * a socket, another non-file or a file that will not open. checkBytesInGameFolder skips the folder
 * look by assuming the plug-in sits beside the file. exitStatus condenses a report into 0, 1 or 2.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <system_error>

#include "platform.h"
#include "text.h"
#include "wording.h"

namespace config_check {
namespace {

namespace fs = std::filesystem;
using rent_config::Key;

constexpr std::string_view kFileName = "rent_config.ini";
constexpr std::string_view kPluginName = "RentPlugin.asi";
// The files of the release besides the settings file: never a near miss of its name.
constexpr std::string_view kReleaseFiles[] = {
    "RentPlugin.asi",           "RentConfigCheck.exe",    "RentPlugin-README.txt",
    "RentPlugin-CHANGELOG.txt", "RentPlugin-LICENSE.txt", "RentPlugin-sample-rent_config.ini"};

// Uses the key's enum value directly as its index into report.settings and settingLines.
std::size_t keyIndex(Key key) {
  return static_cast<std::size_t>(key);
}

// Both notes are Information, so they never raise the exit status on their own. Callers run this
// after checkBytes, so it sees the file's final values, or the defaults when the file is missing.
void addWarnings(Report& report) {
  const std::int32_t rent = report.settings[keyIndex(Key::DailyRent)];
  const std::int32_t days = report.settings[keyIndex(Key::BountyAfterDays)];
  if (rent == 0) {
    report.findings.push_back({Topic::Setting, Severity::Information,
                               std::string(keyName(Key::DailyRent)) + " is 0: the rent is free."});
  }
  // Covers 1, 0 and negative values alike.
  if (days <= 1) {
    report.findings.push_back({Topic::Setting, Severity::Information,
                               std::string(keyName(Key::BountyAfterDays)) + " is " +
                                   std::to_string(days) +
                                   ": every unpaid day brings a bounty for the whole debt."});
  }
}

// Windows compares file names without regard to letter case.
bool sameName(const std::string& name, std::string_view expected) {
  return lowerAscii(name) == lowerAscii(expected);
}

// "rent_config.ini.txt", "rent-config.ini", "Rent Config.txt": letters alone spell it.
bool nearMiss(const std::string& name) {
  // Release files are excluded first, because "RentPlugin-sample-rent_config.ini" also contains
  // the letters "rentconfig".
  for (const std::string_view own : kReleaseFiles) {
    if (sameName(name, own)) return false;
  }
  std::string letters;
  // Example: "Rent Config.txt" lowers and strips to "rentconfigtxt", which contains "rentconfig"
  // and is not rent_config.ini, so it counts as a near miss.
  for (const char c : lowerAscii(name)) {
    if (c != '_' && c != '-' && c != ' ' && c != '.') letters += c;
  }
  return letters.find("rentconfig") != std::string::npos && !sameName(name, kFileName);
}

fs::path folderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  // A bare file name has an empty parent; "." makes its folder the working directory.
  return parent.empty() ? fs::path(".") : parent;
}

// What the name alone tells: whether the plug-in reads this file, once its folder is known.
void judgeName(Report& report) {
  const std::string name = pathText(report.file.filename());
  // Depends on pluginInFolder, so lookAround calls this only after its plug-in check.
  report.readByPlugin = report.found && report.pluginInFolder && sameName(name, kFileName);
  if (report.found && !sameName(name, kFileName)) {
    report.findings.push_back(
        {Topic::Name, Severity::Attention,
         "The plug-in reads only a file named rent_config.ini, and this one is named " +
             displayText(name) + ": rename it."});
  }
}

void lookAround(Report& report) {
  const fs::path folder = folderOf(report.file);
  std::error_code error;
  // This overload turns a failed status check into "no plug-in" instead of throwing.
  report.pluginInFolder = fs::is_regular_file(folder / kPluginName, error);
  if (!report.pluginInFolder) {
    report.findings.push_back(
        {Topic::Folder, Severity::Information,
         "There is no RentPlugin.asi in this folder. The plug-in reads rent_config.ini from the "
         "game's working directory, normally the game's folder, which holds ScriptHookRDR2.dll "
         "and RentPlugin.asi: this folder may not be it."});
  }
  judgeName(report);
  // Near misses are searched for only when the named file does not exist.
  if (report.found) return;
  // A folder that cannot be opened, or an entry that fails to advance, ends the scan with whatever
  // was collected so far.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string entryName = pathText(entry->path().filename());
    if (nearMiss(entryName)) report.nearMisses.push_back(entryName);
  }
  // Sorting makes the listing independent of the directory's order.
  std::sort(report.nearMisses.begin(), report.nearMisses.end());
}

// The file's bytes, as many as the check looks at; false when reading failed partway.
bool readLookedAt(std::FILE* file, std::string& bytes) {
  // In chunks into room reserved once: a short file costs no more memory than its length, and
  // a long one is never copied as the string grows.
  bytes.reserve(kLookedAtBytes);
  char chunk[4096];
  while (bytes.size() < kLookedAtBytes) {
    const std::size_t got =
        std::fread(chunk, 1, std::min(sizeof chunk, kLookedAtBytes - bytes.size()), file);
    // Zero bytes means end of file or a read error; ferror below tells the two apart.
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  return std::ferror(file) == 0;
}

}  // namespace

std::string pathText(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

Report checkSettingsFile(const fs::path& path) {
  Report report;
  report.file = path;
  std::error_code error;
  // Any status failure gives an unknown or not-found status, so found stays false.
  const fs::file_status status = fs::status(path, error);
  report.found = fs::exists(status);
  if (fs::is_directory(status)) {
    report.error = notAFileInWords("a folder") +
                   " Look inside it (your settings file may be there), "
                   "then delete or rename the folder and keep your settings in a file named "
                   "rent_config.ini in its place.";
    return report;
  }
  if (report.found && !fs::is_regular_file(status)) {
    report.error = notAFileInWords(fs::is_fifo(status)     ? "a named pipe (FIFO)"
                                   : fs::is_socket(status) ? "a socket"
                                                           : "a device");
    return report;
  }
  lookAround(report);
  // A missing file still gets addWarnings on the defaults, which are what the plug-in would use.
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
                       : notAFileInWords(openError);
    return report;
  }
  std::string bytes;
  const bool whole = readLookedAt(file, bytes);
  // The file is closed before the check. A partial read is still checked, and then the error set
  // below makes exitStatus return 2.
  std::fclose(file);
  checkBytes(bytes, report);
  if (!whole) {
    report.error = "Reading the file failed partway; the plug-in would stop reading there too.";
  }
  addWarnings(report);
  return report;
}

Report checkBytesInGameFolder(std::string_view bytes, const fs::path& name) {
  Report report;
  report.file = name;
  report.found = true;
  // With the plug-in assumed beside the file, readByPlugin depends only on the name.
  report.pluginInFolder = true;
  judgeName(report);
  checkBytes(bytes, report);
  addWarnings(report);
  return report;
}

std::vector<Finding> findingsOn(const Report& report, Topic topic) {
  std::vector<Finding> found;
  std::copy_if(report.findings.begin(), report.findings.end(), std::back_inserter(found),
               [&](const Finding& finding) { return finding.topic == topic; });
  return found;
}

int exitStatus(const Report& report) {
  // An error outranks everything; a missing file or any attention line gives 1 before the findings
  // are scanned.
  if (!report.error.empty()) return 2;
  if (!report.found || report.attentionLines > 0) return 1;
  return std::any_of(report.findings.begin(), report.findings.end(),
                     [](const Finding& finding) { return finding.severity == Severity::Attention; })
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
  // Reached only for a value outside the four enumerators.
  return "";
}

}  // namespace config_check
