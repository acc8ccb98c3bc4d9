#pragma once
// The fix loop: a player's file checked, every fix the check offers applied once as the page's
// "Apply the fixes" applies them, checked again, and what went wrong sorted into the classes
// below, each against what the player meant. All in-process: thousands of files take seconds.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player_files.h"
#include "report.h"

namespace fix_loop {

enum class Fault {
  // (a) a fix gives a value other than the one meant
  OtherValue,
  // (b) a fix where no value is certain
  FixWithoutCertainty,
  // (c) "all good" (exit 0) on the first check while a line says otherwise
  AllGoodWhileWrong,
  // (d) after one round not exit 0, with something marked other than the uncertain lines
  NotCleanAfterOneRound,
  // (e) a line the player turned off (or a note) turned on by a fix
  TurnedOn,
  // (f) a line of both settings whose fix keeps only one
  SettingLost,
  // (g) a fix that changes the value of a line the plug-in already reads as meant
  ReadAsWrittenChanged,
};
inline constexpr std::size_t kFaultCount = 7;

char faultLetter(Fault fault);
std::string_view faultMeaning(Fault fault);

// The check on the bytes of a file named rent_config.ini beside the plug-in, as the exe gives it;
// bytes that are no UTF-8 decoded from `codePage`, or from the check's own choice (0).
config_check::Report checkBytes(const std::string& bytes);
config_check::Report checkBytes(const std::string& bytes, unsigned codePage);
// Whether the check can decode a file in this ANSI code page.
bool checkDecodes(unsigned codePage);

// What the plug-in reads from these bytes, from its defaults.
config_check::SettingValues pluginReads(std::string_view bytes);

// Whether the plug-in reads the line as its player meant it, or the line needs the player's
// attention: a setting misread, a value that is not certain, a line turned off by a mark that
// is no note's, two settings on one line.
bool saysOtherwise(const PlayerLine& line);
// The same for the file: a line says otherwise, or the way it was saved changes what the
// plug-in reads or hides lines from it (UTF-16 hides every setting, lone carriage returns join
// lines).
bool saysOtherwise(const PlayerFile& file);

// The fault, if any, of the fix the check offers for a line.
std::optional<Fault> faultOfFix(const PlayerLine& line, std::string_view fix);

struct Finding {
  Fault fault;
  // The habit behind it, and the lines that show it, for a developer.
  std::string habit;
  std::string example;
};

// One round of the loop on one file: every fault it shows, at most one of each class.
std::vector<Finding> runFixLoop(const PlayerFile& file);

struct Tally {
  std::uint64_t files = 0;
  // Files showing each fault.
  std::array<std::uint64_t, kFaultCount> filesWith{};
  // The habits behind each fault, counted.
  std::array<std::map<std::string, std::uint64_t>, kFaultCount> habits;
  // The first example of each habit behind each fault.
  std::array<std::map<std::string, std::string>, kFaultCount> examples;
  // Files the plug-in reads as meant, whose settings are still not the ones meant: a fault of
  // the generator itself, which would make every other figure wrong.
  std::uint64_t generatorFaults = 0;
  std::vector<std::string> generatorExamples;
};

// Runs the loop on the files of seeds first .. first+count-1.
Tally runFiles(std::uint64_t first, std::uint64_t count);

}  // namespace fix_loop
