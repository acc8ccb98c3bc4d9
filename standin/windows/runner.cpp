// Runs the real plug-in under the stand-in host, as the game would, from a scenario file.
//
//   runner.exe SCENARIO        (SCENARIO "-" reads standard input; the trace goes to stdout)
//   runner.exe --hold FILE shared|exclusive   (internal: holds FILE open for another runner)
//   runner.exe --rentsim FOLDER PLUGIN_FOLDER (rentsim's runs: rentsim_mode.cpp)
//
// The scenario language is the one every build shares (standin/scenario.h), plus the verbs
// that only Windows can honour. Each writes one "# windows: " note when it succeeds, which a
// native run of the same scenario does not expect:
//   locale NAME             setlocale(LC_ALL, NAME) in the C runtime the plug-in shares
//   hold FILE shared|exclusive
//                           another process holds FILE open: sharing reading and writing,
//                           or sharing nothing
//   cycles N PATH           N quiet rounds of load PATH, pass 1, unload (N at least 2); then
//                           checks that the rounds after the first left no TLS index, no
//                           handle and at most process_probe::kHeapPerCycle bytes of heap a
//                           round behind
//   script-fiber RESERVE COMMIT
//                           from the next load on, the script runs on a thread other than the
//                           loader's, in a fiber of RESERVE bytes of stack with COMMIT of them
//                           committed (worker_fiber.h)
// Exit status: 0 when the plug-in kept the host's contract, 1 on any fault, 2 on bad usage.

#include <windows.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "process_probe.h"
#include "rentsim_mode.h"
#include "scenario.h"
#include "windows_platform.h"
#include "worker_fiber.h"

namespace {

using scenario::Game;
using scenario::Outcome;
using scenario::Words;

// A child process that holds files open until the runner ends.
HANDLE holder = nullptr;

int holdFile(const wchar_t* path, const wchar_t* mode) {
  const DWORD share = std::wcscmp(mode, L"exclusive") == 0 ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::puts("held");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}

bool startHolder(const std::string& path, const std::string& mode) {
  std::wstring self(32768, L'\0');  // the longest path Windows allows
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring command =
      L"\"" + self + L"\" --hold \"" + utf8ToWide(path) + L"\" " + utf8ToWide(mode);
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  CloseHandle(writeEnd);
  if (!started) return false;
  CloseHandle(process.hThread);
  holder = process.hProcess;
  char reply[8] = {};
  DWORD got = 0;
  const bool held =
      ReadFile(readEnd, reply, 4, &got, nullptr) && std::strncmp(reply, "held", 4) == 0;
  CloseHandle(readEnd);
  return held;
}

void stopHolder() {
  if (holder == nullptr) return;
  TerminateProcess(holder, 0);
  WaitForSingleObject(holder, INFINITE);
  CloseHandle(holder);
  holder = nullptr;
}

bool cycleOnce(Game& game, const std::string& path) {
  if (!game.load(path)) return false;
  game.runPasses(1);
  game.unload();
  return !game.faulted();
}

// The first round is not counted: it may set up what the loader keeps for good.
Outcome runCycles(Game& game, int count, const std::string& path) {
  if (count < 2) {
    game.fail("cycles needs at least 2 rounds");
    return Outcome::Failed;
  }
  game.setQuiet(true);
  bool loaded = cycleOnce(game, path);
  const process_probe::Footprint before = process_probe::footprint();
  for (int i = 1; i < count && loaded; ++i) loaded = cycleOnce(game, path);
  game.setQuiet(false);
  if (!loaded) return Outcome::Failed;
  const process_probe::Footprint after = process_probe::footprint();
  const std::uint64_t heapGrowth = after.heap > before.heap ? after.heap - before.heap : 0;
  const std::uint64_t perCycle = heapGrowth / static_cast<std::uint64_t>(count - 1);
  if (after.tls != before.tls) {
    game.fail("%d load/unload cycles left TLS indexes behind", count);
  }
  if (after.handle != before.handle) {
    game.fail("%d load/unload cycles left handles behind", count);
  }
  if (perCycle > process_probe::kHeapPerCycle) {
    game.fail("%d load/unload cycles left %llu bytes of heap behind, %llu a cycle", count,
              static_cast<unsigned long long>(heapGrowth),
              static_cast<unsigned long long>(perCycle));
  }
  if (game.faulted()) return Outcome::Failed;
  game.platformNote("%d load/unload cycles of %s; no TLS index, handle or heap left behind", count,
                    path.c_str());
  return Outcome::Done;
}

Outcome setLocale(Game& game, const Words& words) {
  if (std::setlocale(LC_ALL, words[1].c_str()) == nullptr) return Outcome::Unknown;
  game.platformNote("locale %s: decimal separator '%s'", words[1].c_str(),
                    std::localeconv()->decimal_point);
  return Outcome::Done;
}

Outcome hold(Game& game, const Words& words) {
  if (!startHolder(words[1], words[2])) return Outcome::Unknown;
  game.platformNote("another process holds %s (%s)", words[1].c_str(), words[2].c_str());
  return Outcome::Done;
}

Outcome cycles(Game& game, const Words& words) {
  char* end = nullptr;
  const long count = std::strtol(words[1].c_str(), &end, 10);
  if (end == words[1].c_str() || *end != '\0') return Outcome::Unknown;
  return runCycles(game, static_cast<int>(count), words[2]);
}

// The stack the script-fiber verb asked for; 0 while the script runs in the runner's fiber.
std::size_t fiberReserve = 0;
std::size_t fiberCommit = 0;

Outcome scriptFiber(Game& game, const Words& words) {
  char* end = nullptr;
  const unsigned long reserve = std::strtoul(words[1].c_str(), &end, 10);
  if (end == words[1].c_str() || *end != '\0') return Outcome::Unknown;
  const unsigned long commit = std::strtoul(words[2].c_str(), &end, 10);
  if (end == words[2].c_str() || *end != '\0' || commit == 0 || commit > reserve) {
    return Outcome::Unknown;
  }
  fiberReserve = reserve;
  fiberCommit = commit;
  game.platformNote(
      "the script runs on a thread other than the loader's, in a fiber of %lu bytes of stack "
      "(%lu committed)",
      reserve, commit);
  return Outcome::Done;
}

// The verbs only Windows can honour: name, words on the line (the verb included), handler.
// A handler returns Outcome::Unknown when the line's words make no sense to it.
struct WindowsVerb {
  const char* name;
  std::size_t words;
  Outcome (*run)(Game& game, const Words& words);
};

constexpr WindowsVerb kWindowsVerbs[] = {
    {"locale", 2, setLocale},
    {"hold", 3, hold},
    {"cycles", 3, cycles},
    {"script-fiber", 3, scriptFiber},
};

class RunnerPlatform final : public WindowsPlatform {
 public:
  using WindowsPlatform::WindowsPlatform;

  Outcome ownVerb(Game& game, const Words& words, const std::string&) override {
    for (const WindowsVerb& verb : kWindowsVerbs) {
      if (words[0] == verb.name && words.size() == verb.words) return verb.run(game, words);
    }
    return Outcome::Unknown;
  }

  // With script-fiber, the script's context is a worker's fiber; else the runner's own.
  bool startScript(host_protocol::ScriptFunction script) override {
    onWorker_ = fiberReserve != 0;
    if (!onWorker_) return WindowsPlatform::startScript(script);
    return worker_.start(script, fiberReserve, fiberCommit);
  }
  bool resumeScript() override {
    return onWorker_ ? worker_.resume() : WindowsPlatform::resumeScript();
  }
  void suspendScript() override {
    if (!onWorker_) return WindowsPlatform::suspendScript();
    if (!worker_.onWorker()) {
      std::fputs("runner: a wait outside the script's thread\n", stderr);
      std::abort();
    }
    worker_.suspend();
  }
  void dropScript() override {
    if (onWorker_) {
      worker_.stop();
    } else {
      WindowsPlatform::dropScript();
    }
  }

 private:
  WorkerFiber worker_;
  bool onWorker_ = false;
};

}  // namespace

// Wide arguments (linked with -municode): the narrow ones are in the ANSI code page, which
// cannot name every folder a scenario may lie in.
int wmain(int argc, wchar_t** argv) {
  if (argc == 4 && std::wcscmp(argv[1], L"--hold") == 0) return holdFile(argv[2], argv[3]);
  if (argc >= 2 && std::wcscmp(argv[1], L"--rentsim") == 0) return rentsimMode(argc, argv);
  if (argc != 2) {
    std::fputs("usage: runner.exe SCENARIO | -\n", stderr);
    return 2;
  }
  std::FILE* lines = std::wcscmp(argv[1], L"-") == 0 ? stdin : _wfopen(argv[1], L"r");
  if (lines == nullptr) {
    std::fprintf(stderr, "runner: cannot open %s\n", wideToUtf8(argv[1]).c_str());
    return 2;
  }
  RunnerPlatform platform;
  scenario::Game game(platform, stdout);
  const scenario::Result result = scenario::run(lines, game, platform);
  stopHolder();
  std::fflush(stdout);
  return result.faulted ? 1 : 0;
}
