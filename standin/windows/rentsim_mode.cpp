// rentsim's side of a run, in one start of the runner under Wine:
//
//   runner.exe --rentsim FOLDER
//
// It reads rentsim's command line from FOLDER\arguments (each argument's bytes, ended by a NUL
// byte, as the modder gave them) and the scenario file it names from FOLDER\scenario (rentsim
// copies it there, read within its bounds), and checks every option. It writes FOLDER\plan,
// NAME NUL VALUE NUL for each file rentsim must handle (config, check, plot), the days to play
// and "help" with --help (whose text goes to standard output), then says "planned" on standard
// error and waits for a line on standard input. On "go" it plays the days with the real
// RentPlugin.asi (in the runner's working directory) in FOLDER\run, where rentsim has put the
// config's copy as rent_config.ini, and writes the table, the CSV or the trace to standard
// output; with a plot, the CSV also to FOLDER\rows.csv. Each game day played is a line "day N"
// on standard error, a few a second at most. Anything else on standard input ends it there.
//
// Bad input: one line on standard error and exit status 2. A run the plug-in broke, or that
// could not be played: one line and status 1.

#include "rentsim_mode.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "outputs.h"
#include "play.h"
#include "run_options.h"
#include "windows_platform.h"

namespace {

using simulation::RunOptions;

class RentsimPlatform final : public WindowsPlatform {
 public:
  scenario::Outcome ownVerb(scenario::Game&, const scenario::Words&, const std::string&) override {
    return scenario::Outcome::Unknown;
  }
};

bool readFile(const std::wstring& path, std::string& bytes) {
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
  std::fprintf(stderr, "%s\n", message.c_str());
  return status;
}

// The options of rentsim's command line and scenario file, finished; status 0, or the status
// to exit with after the error is written.
int readOptions(const std::wstring& folder, RunOptions& options) {
  std::string arguments;
  if (!readFile(folder + L"\\arguments", arguments)) {
    return fail(1, "runner: cannot read rentsim's arguments in " + wideToUtf8(folder));
  }
  std::vector<std::string> list;
  for (std::size_t at = 0; at < arguments.size();) {
    const std::size_t end = arguments.find('\0', at);
    list.push_back(arguments.substr(at, end - at));
    at = end == std::string::npos ? arguments.size() : end + 1;
  }
  std::string error;
  if (const std::optional<std::string> name = simulation::scenarioNamed(list)) {
    std::string bytes;
    if (!readFile(folder + L"\\scenario", bytes)) {
      return fail(1, "runner: cannot read the copy of the scenario file in " + wideToUtf8(folder));
    }
    if (!simulation::readScenario(bytes, *name, options, error)) return fail(2, error);
  }
  if (!simulation::readArguments(list, options, error)) {
    return fail(2, error + " (rentsim --help lists the options)");
  }
  if (!options.help && !simulation::finishOptions(options, error)) return fail(2, error);
  return 0;
}

// Writes the plan and waits for rentsim's word: none when it says to play, else the status to
// end with.
std::optional<int> plan(const std::wstring& folder, const RunOptions& options) {
  std::string plan;
  const auto add = [&](const char* name, const std::optional<std::string>& value) {
    if (value) plan.append(name).append(1, '\0').append(*value).append(1, '\0');
  };
  if (options.help) {
    add("help", "");
    std::fputs(simulation::helpText().c_str(), stdout);
    std::fflush(stdout);
  } else {
    add("config", options.config);
    add("check", options.check);
    add("plot", options.plot);
    add("days", std::to_string(options.days));
  }
  if (!writeFile(folder + L"\\plan", plan)) {
    return fail(1, "runner: cannot write the plan in " + wideToUtf8(folder));
  }
  std::fputs("planned\n", stderr);
  std::fflush(stderr);
  char word[8] = {};
  if (std::fgets(word, sizeof word, stdin) != nullptr && std::strcmp(word, "go\n") == 0) {
    return std::nullopt;
  }
  return 0;
}

int run(const std::wstring& folder, const RunOptions& options) {
  RentsimPlatform platform;
  ULONGLONG shown = 0;
  simulation::Stage stage{platform, wideToUtf8(folder + L"\\run"), "RentPlugin.asi",
                          options.trace ? stdout : nullptr, [&](int day) {
                            const ULONGLONG now = GetTickCount64();
                            if (now - shown < 200) return;
                            shown = now;
                            std::fprintf(stderr, "day %d\n", day);
                            std::fflush(stderr);
                          }};
  simulation::Run result;
  std::string error;
  if (!simulation::play(options, stage, result, error)) return fail(1, error);
  if (options.plot && !writeFile(folder + L"\\rows.csv", simulation::csv(result.days))) {
    return fail(1, "runner: cannot write the rows for the plot in " + wideToUtf8(folder));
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
  if (argc != 3) return fail(2, "usage: runner.exe --rentsim FOLDER");
  // Bytes as they are: no CR before each line feed, as rentsim writes them on Linux.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  const std::wstring folder = argv[2];
  RunOptions options;
  if (const int status = readOptions(folder, options); status != 0) return status;
  if (const std::optional<int> status = plan(folder, options)) return *status;
  return run(folder, options);
}
