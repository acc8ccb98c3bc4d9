/*
 * Turns what examineName learns about a name into a Report before any reading is done. A name
 * problem becomes the report's error in words, and no settings are read. Otherwise
 * checkSettingsFile reads the file under the name the system actually opens. Where that name
 * differs from the one given, a note saying so goes first among the findings.
 */
#include "named_file.h"

#include <string>

#include "platform.h"
#include "text.h"
#include "wording.h"

namespace config_check {
namespace {

std::string problemText(const NameFacts& facts) {
  switch (facts.problem) {
    case NameProblem::None:
      break;
    case NameProblem::NotAFile: {
      std::string text = notAFileInWords(facts.what);
      // The device's reserved name is added only when the platform layer reported one.
      if (!facts.reservedName.empty()) {
        text += " Windows keeps the name " + displayText(facts.reservedName) +
                " for a device, whatever its extension and folder: name the settings file "
                "rent_config.ini.";
      }
      return text;
    }
    case NameProblem::LinkLoop:
      return "This name leads into a loop of symbolic links that point back to themselves: no "
             "file lies at its end, and the plug-in would use its defaults.";
    case NameProblem::BrokenLink:
      return "This is a symbolic link to " + displayText(facts.what) +
             ", which does not exist: the plug-in would find no file and use its defaults.";
    case NameProblem::TooLong:
      return "This name is too long for the system to look up: no program can open it, and the "
             "plug-in would use its defaults. Keep the settings file in a folder with a shorter "
             "path.";
    case NameProblem::NoPermissionToLook:
      return "You have no permission to look inside a folder on the way to this name, so "
             "whether the file is there cannot be told; the game, run as you, could not read it "
             "either.";
    case NameProblem::NoPermissionToRead:
      return "You have no permission to read this file: the game, run as you, could not read it "
             "either, and the plug-in would use its defaults.";
    case NameProblem::FileOnTheWay:
      return "A part of this path before its last is a file, not a folder: nothing can lie "
             "inside it, and the plug-in would use its defaults.";
    case NameProblem::Other:
      return "The system cannot look up this name (" + displayText(facts.what) +
             "): the plug-in would use its defaults.";
  }
  // Reached for NameProblem::None, which gives no error text.
  return {};
}

}  // namespace

Report checkNamedFile(const std::filesystem::path& path) {
  const NameFacts facts = examineName(path);
  if (facts.problem != NameProblem::None) {
    Report report;
    report.file = path;
    // Whether something is there depends on the problem: a broken link or a link loop counts as
    // found, a name too long does not.
    report.found = facts.exists;
    report.error = problemText(facts);
    return report;
  }
  // An empty `opens` means the system opens the name as given.
  if (facts.opens.empty()) return checkSettingsFile(path);
  Report report = checkSettingsFile(facts.opens);
  // The report names the file the player gave, not the altered name that was read.
  report.file = path;
  // Inserted at the front so this note comes before every finding from the read.
  report.findings.insert(
      report.findings.begin(),
      {Topic::Folder, Severity::Information,
       "Windows reads this name as " + displayText(pathText(facts.opens.filename())) +
           ": it drops the dots and blanks at the end of a name."});
  return report;
}

}  // namespace config_check
