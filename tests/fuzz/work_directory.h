#pragma once
// The scratch directory both fuzzers write the settings file into and run the plug-in's reader
// in. A failure to make, write or enter it stops the run.

#include <string>

namespace fuzz_work {

// Makes the directory; it is removed when the run ends normally. Call once, first.
void makeWorkDirectory();

// Writes `bytes` as rent_config.ini into the directory; returns the file's path.
std::string writeSettingsFile(const std::string& bytes);

// Runs loadRentConfig() in the directory, where it finds the file; libFuzzer's own relative
// paths stay relative to where it was started.
void loadInWorkDirectory();

}  // namespace fuzz_work
