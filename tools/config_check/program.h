#pragma once
// RentConfigCheck's command line, the same on every system:
//
//   RentConfigCheck [--json] [FILE ...]
//   RentConfigCheck --help | --version
//
// Without FILE it checks rent_config.ini in the working directory, where the plug-in looks;
// with several, one report each, in order (--json: an array of them). Exit status: the highest
// of the reports' (0 all read as written; 1 file missing or something needs attention; 2 a name
// that is no readable file), or 2 for bad usage; 3 when the output could not be written (a
// full disk, a closed output, a pipe nobody reads), whatever the reports said.

#include <filesystem>
#include <vector>

namespace config_check {

// Runs the check on the arguments after the program's name; returns the exit status.
int runProgram(const std::vector<std::filesystem::path>& arguments);

}  // namespace config_check
