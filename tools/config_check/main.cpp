// RentConfigCheck: shows a player, line by line, how RentPlugin reads rent_config.ini.
//
//   RentConfigCheck [--json] [FILE]
//
// Without FILE it checks rent_config.ini in the working directory, where the plug-in looks.
// Exit status: 0 all read as written; 1 file missing or something needs attention; 2 bad usage
// or a file that cannot be read.

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "console_wait.h"
#include "report.h"

namespace {

constexpr const char* kUsage =
    "usage: RentConfigCheck [--json] [FILE]\n"
    "Shows how RentPlugin reads FILE, or rent_config.ini in the current folder.\n";

int run(int argc, char** argv, bool& json) {
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--json") == 0) {
      json = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0 ||
               std::strcmp(argv[i], "/?") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (path == nullptr && (argv[i][0] != '-' || argv[i][1] == '\0')) {
      path = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // The plug-in opens the bare name in the working directory; the report shows where that is.
  std::error_code ignored;
  const std::filesystem::path file = path != nullptr
                                         ? std::filesystem::path(path)
                                         : std::filesystem::absolute("rent_config.ini", ignored);
  const config_check::Report report = config_check::checkSettingsFile(file);
  const std::string out =
      json ? config_check::jsonReport(report) : config_check::textReport(report);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return config_check::exitStatus(report);
}

}  // namespace

int main(int argc, char** argv) {
  bool json = false;
  int status = 2;
  try {
    status = run(argc, argv, json);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "RentConfigCheck: %s\n", error.what());
  }
  if (config_check::shouldWaitForEnter(json, config_check::currentConsole())) {
    config_check::waitForEnter();
  }
  return status;
}
