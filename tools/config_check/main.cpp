// RentConfigCheck: shows a player, line by line, how RentPlugin reads rent_config.ini. The
// command line is described in program.h.

#include <filesystem>
#include <vector>

#include "platform.h"
#include "program.h"

#ifdef _WIN32
// Wide arguments (linked with -municode): the ANSI command line would turn every character
// outside the code page into "?".
extern "C" int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  config_check::prepareStandardStreams();
  return config_check::runProgram(std::vector<std::filesystem::path>(argv + 1, argv + argc));
}
