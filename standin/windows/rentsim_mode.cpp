// rentsim's run, in one start of the runner under Wine:
//
//   runner.exe --rentsim FOLDER PLUGIN_FOLDER
//
// rentsim starts it in the modder's working directory, with FOLDER (a new folder of its own)
// holding FOLDER\arguments: rentsim's command line, each argument's bytes ended by a NUL byte,
// as the modder gave them. The runner reads the options, the scenario file and the files they
// name (names as simulation/run_options.h and rentsim_files.h take them), plays the days with
// the real RentPlugin.asi of PLUGIN_FOLDER in FOLDER\run, where it copies the config as
// rent_config.ini, and writes what rentsim shows to standard output: the help, the table, the
// CSV, the trace, or the settings check's report for --check. With a plot, it writes
// FOLDER\plot.gp, the gnuplot script that draws the picture to its standard output, and
// FOLDER\plot.name, the picture's name as given, a NUL byte and the name as a message shows it.
//
// Standard error: each game day played as a line "day N of DAYS", a few a second at most, and
// on failure one line "rentsim: error: ...", the modder's. Exit status: rentsim's (0 shown, 2
// bad input, 1 a run the plug-in broke or that could not be played; with --check, the check's).

#include "rentsim_mode.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "outputs.h"
#include "play.h"
#include "plot_script.h"
#include "program.h"
#include "rentsim_files.h"
#include "run_options.h"
#include "shown_text.h"
#include "windows_platform.h"

namespace {

using simulation::RunOptions;

class RentsimPlatform final : public WindowsPlatform {
 public:
  scenario::Outcome ownVerb(scenario::Game&, const scenario::Words&, const std::string&) override {
    return scenario::Outcome::Unknown;
  }
};

// What rentsim wrote in its own folder: no bound but the command line's.
bool readOwnFile(const std::wstring& path, std::string& bytes) {
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return false;
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool writeFile(const std::wstring& path, const std::string& bytes) {
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "rentsim: error: %s\n", message.c_str());
  return status;
}

std::vector<std::string> split(const std::string& arguments) {
  std::vector<std::string> list;
  for (std::size_t at = 0; at < arguments.size();) {
    const std::size_t end = arguments.find('\0', at);
    list.push_back(arguments.substr(at, end - at));
    at = end == std::string::npos ? arguments.size() : end + 1;
  }
  return list;
}

// The options of rentsim's command line and scenario file, finished; status 0, or the status
// to exit with after the error is written.
int readOptions(const std::wstring& folder, RunOptions& options) {
  std::string arguments, error;
  if (!readOwnFile(folder + L"\\arguments", arguments)) {
    return fail(1, "cannot read rentsim's arguments in " + wideToUtf8(folder));
  }
  const std::vector<std::string> list = split(arguments);
  if (const std::optional<std::string> name = simulation::scenarioNamed(list)) {
    // One byte past the bound, for readScenario to tell a file that is too long.
    std::string bytes;
    if (!readNamedFile(*name, simulation::kScenarioFileLimit + 1, "scenario file", bytes, error) ||
        !simulation::readScenario(bytes, *name, options, error)) {
      return fail(2, error);
    }
  }
  if (!simulation::readArguments(list, options, error)) {
    return fail(2, error + " (rentsim --help lists the options)");
  }
  if (!options.help && !simulation::finishOptions(options, error)) return fail(2, error);
  return 0;
}

// The settings check's report on the file, as RentConfigCheck.exe gives it run in the file's
// folder on the file's name: the same code, in this process.
int check(const std::string& named) {
  if (!nameExists(named)) {
    return fail(2, "the file to check " + simulation::shownName(named) + " does not exist");
  }
  const std::filesystem::path path = windowsName(named);
  if (path.has_parent_path() && !SetCurrentDirectoryW(path.parent_path().c_str())) {
    return fail(2, "cannot enter the folder of the file to check " + simulation::shownName(named));
  }
  return config_check::runProgram({path.filename()});
}

// The run's folder, with the copy of its config; the plot's folder checked.
int prepare(const std::wstring& run, const RunOptions& options) {
  std::string error, bytes;
  if (options.config && !readNamedFile(*options.config, simulation::kSettingsCopyLimit,
                                       "config file", bytes, error)) {
    return fail(2, error);
  }
  if (options.plot && !folderThere(*options.plot, "plot", error)) return fail(2, error);
  if (!CreateDirectoryW(run.c_str(), nullptr) ||
      (options.config && !writeFile(run + L"\\rent_config.ini", bytes))) {
    return fail(1, "cannot write the copy of the config file in " + wideToUtf8(run));
  }
  return 0;
}

int writePlot(const std::wstring& folder, const RunOptions& options,
              const simulation::Run& result) {
  const std::string& name = *options.plot;
  if (!writeFile(folder + L"\\plot.gp",
                 simulation::plotScript(result.days, simulation::plotFormat(name))) ||
      !writeFile(folder + L"\\plot.name", name + '\0' + simulation::shownName(name))) {
    return fail(1, "cannot write the plot's script in " + wideToUtf8(folder));
  }
  return 0;
}

int play(const std::wstring& folder, const RunOptions& options) {
  RentsimPlatform platform;
  ULONGLONG shown = 0;
  const std::string days = std::to_string(options.days);
  simulation::Stage stage{platform, wideToUtf8(folder + L"\\run"), "RentPlugin.asi",
                          options.trace ? stdout : nullptr, [&](int day) {
                            const ULONGLONG now = GetTickCount64();
                            if (now - shown < 200) return;
                            shown = now;
                            std::fprintf(stderr, "day %d of %s\n", day, days.c_str());
                            std::fflush(stderr);
                          }};
  simulation::Run result;
  std::string error;
  if (!simulation::play(options, stage, result, error)) return fail(1, error);
  if (options.plot) {
    if (const int status = writePlot(folder, options, result); status != 0) return status;
  }
  if (!options.trace) {
    const std::string out =
        options.csv ? simulation::csv(result.days) : simulation::table(options, result);
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int rentsimMode(int argc, wchar_t** argv) {
  if (argc != 4) return fail(2, "usage: runner.exe --rentsim FOLDER PLUGIN_FOLDER");
  // Bytes as they are: no CR before each line feed, as rentsim writes them on Linux.
  _setmode(_fileno(stdout), _O_BINARY);
  const std::wstring folder = argv[2];
  RunOptions options;
  if (const int status = readOptions(folder, options); status != 0) return status;
  if (options.help) {
    std::fputs(simulation::helpText().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.check) return check(*options.check);
  if (const int status = prepare(folder + L"\\run", options); status != 0) return status;
  // The plug-in is loaded by its name from its folder, as the game loads it from its own.
  if (!SetCurrentDirectoryW(argv[3])) {
    return fail(1, "cannot enter the plug-in's folder " + wideToUtf8(argv[3]));
  }
  return play(folder, options);
}
