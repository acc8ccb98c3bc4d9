#include "program.h"

#include <algorithm>
#include <exception>
#include <string>

#include "named_file.h"
#include "platform.h"
#include "report.h"
#include "text.h"

namespace config_check {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: RentConfigCheck [--json] [FILE ...]\n"
    "Shows how RentPlugin reads each FILE, or rent_config.ini in the current folder.\n"
    "  --json     one JSON object for tools (an array of them for several files)\n"
    "  --version  the version of the check\n"
    "  --code-page=N  the ANSI code page a file that is no UTF-8 was saved in: 874, 932, 936,\n"
    "             949, 950 or 1250 to 1258; by default Windows' own, elsewhere 1252\n";

// The exit status when the output could not be written: a full disk, a closed output, a pipe
// that nobody reads.
constexpr int kOutputFailed = 3;

// Writes `text` to standard output and gives `status`, or says on standard error (where it
// can) why the text could not be written and gives kOutputFailed.
int writeOutput(const std::string& text, int status) {
  const std::string failure = writeText(text);
  if (failure.empty()) return status;
  (void)writeText("RentConfigCheck: the output could not be written: " + failure + ".\n", true);
  return kOutputFailed;
}

struct Options {
  bool json = false;
  std::vector<fs::path> files;
  // The one sentence that says what is wrong with the command line.
  std::string misuse;
  bool help = false;
  bool version = false;
};

Options parse(const std::vector<fs::path>& arguments) {
  Options options;
  for (const fs::path& argument : arguments) {
    const std::string text = pathText(argument);
    if (text == "--json") {
      options.json = true;
    } else if (text == "--help" || text == "-h" || text == "/?") {
      options.help = true;
    } else if (text == "--version") {
      options.version = true;
    } else if (text.rfind("--code-page=", 0) == 0) {
      const std::string page = text.substr(std::string_view("--code-page=").size());
      bool known = false;
      for (const unsigned number : kNativeCodePages) {
        if (page == std::to_string(number)) chooseNativeCodePage(number), known = true;
      }
      if (!known) {
        options.misuse =
            "The code page " + page +
            " is none of the ANSI code pages 874, 932, 936, 949, 950 and 1250 to 1258.";
      }
    } else if (text.empty()) {
      options.misuse = "An empty argument names no file.";
    } else if (text == "-") {
      options.misuse =
          "\"-\" would mean standard input, which the check cannot read: give the "
          "settings file's path.";
    } else if (text.front() == '-') {
      options.misuse = "There is no option " + text + ".";
    } else {
      options.files.push_back(argument);
    }
    if (!options.misuse.empty()) break;
  }
  return options;
}

int run(const std::vector<fs::path>& arguments, bool& json) {
  Options options = parse(arguments);
  json = options.json;
  if (!options.misuse.empty()) {
    // Bad usage is status 2 whether or not standard error takes the sentence.
    (void)writeText("RentConfigCheck: " + options.misuse + "\n" + kUsage, true);
    return 2;
  }
  if (options.help) return writeOutput(kUsage, 0);
  if (options.version) return writeOutput("RentConfigCheck " RENT_VERSION "\n", 0);
  if (options.files.empty()) {
    // The plug-in opens the bare name in the working directory; the report shows where that is.
    std::error_code ignored;
    options.files.push_back(fs::absolute("rent_config.ini", ignored));
  }
  std::vector<Report> reports;
  int status = 0;
  std::string text;
  for (const fs::path& file : options.files) {
    Report report = checkNamedFile(file);
    status = std::max(status, exitStatus(report));
    if (json) {
      reports.push_back(std::move(report));
    } else {
      text += (text.empty() ? "" : "\n\n") + textReport(report);
    }
  }
  if (json) text = reports.size() == 1 ? jsonReport(reports.front()) : jsonReports(reports);
  return writeOutput(text, status);
}

}  // namespace

int runProgram(const std::vector<fs::path>& arguments) {
  bool json = false;
  int status = 2;
  try {
    status = run(arguments, json);
  } catch (const std::exception& error) {
    (void)writeText(std::string("RentConfigCheck: ") + error.what() + "\n", true);
  }
  if (!json && reportWouldVanish()) waitForEnter();
  return status;
}

}  // namespace config_check
