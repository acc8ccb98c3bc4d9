// Runs the real plug-in under the stand-in host, as the game would, from a scenario file.
//
//   runner.exe SCENARIO        (SCENARIO "-" reads standard input; the trace goes to stdout)
//   runner.exe --hold FILE shared|exclusive   (internal: holds FILE open for another runner)
//
// Scenario lines, in order; "#" starts a comment:
//   locale NAME             setlocale(LC_ALL, NAME) before the plug-in loads
//   cwd DIR                 the working directory, where the plug-in looks for its settings
//   hold FILE shared|exclusive
//                           another process holds FILE open: sharing reading and writing,
//                           or sharing nothing
//   load PATH               LoadLibrary(PATH); the plug-in registers its script
//   day N                   the calendar shows day N from now on
//   day-during-notice N     the calendar turns to day N as the next notice wait begins
//   cash N / income N       the player's cash becomes N / grows by N cents
//   player N                the value GetPlayerIndex answers
//   pass N                  resume the script until it has waited 0 ms N times
//   unload                  FreeLibrary (also done at the end)
//   scratch                 the working directory becomes a new empty temporary directory
//   write FILE TEXT         FILE in the working directory holds TEXT and a line feed
//   append FILE TEXT        TEXT and a line feed are added at the end of FILE
//   cycles N PATH           N quiet rounds of load PATH, pass 1, unload (N at least 2); then
//                           checks that the rounds after the first left no TLS index, no
//                           handle and at most kHeapPerCycle bytes of heap a round behind
// Exit status: 0 when the plug-in kept the host's contract, 1 on any fault, 2 on bad usage.

#include <windows.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game.h"
#include "process_probe.h"

namespace {

// A child process that holds files open until the runner ends.
HANDLE holder = nullptr;
// The directory the runner started in: a relative plug-in path is taken from there, so a
// scenario may change the working directory first.
std::string startDirectory;

int holdFile(const char* path, const char* mode) {
  const DWORD share = std::strcmp(mode, "exclusive") == 0 ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::puts("held");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}

bool startHolder(const char* path, const char* mode) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string command = std::string("\"") + self + "\" --hold \"" + path + "\" " + mode;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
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

std::string pluginPath(const char* path) {
  const bool relative = path[0] != '\\' && path[0] != '/' && path[1] != ':';
  return relative ? startDirectory + "\\" + path : path;
}

bool enterScratchDirectory() {
  char base[MAX_PATH], directory[MAX_PATH];
  if (GetTempPathA(MAX_PATH, base) == 0 || GetTempFileNameA(base, "rnt", 0, directory) == 0) {
    return false;
  }
  // GetTempFileName made a file of that name; a directory takes its place.
  DeleteFileA(directory);
  return CreateDirectoryA(directory, nullptr) && SetCurrentDirectoryA(directory);
}

bool writeFile(const char* name, const std::string& content, bool append) {
  std::FILE* file = std::fopen(name, append ? "ab" : "wb");
  if (file == nullptr) return false;
  const bool written = std::fprintf(file, "%s\n", content.c_str()) >= 0;
  return std::fclose(file) == 0 && written;
}

// Heap a load/unload round may leave: the loader itself keeps about 31 bytes a round under
// Wine for any DLL, however small; a plug-in's own leak is far more.
constexpr std::uint64_t kHeapPerCycle = 64;

bool cycleOnce(const char* path) {
  if (!game::load(path, pluginPath(path).c_str())) return false;
  game::runPasses(1);
  game::unload();
  return !game::faulted();
}

// The first round is not counted: it may set up what the loader keeps for good.
bool runCycles(int count, const char* path) {
  if (count < 2) {
    game::fault("cycles needs at least 2 rounds");
    return false;
  }
  game::setQuiet(true);
  bool loaded = cycleOnce(path);
  const std::uint64_t heap = process_probe::heapInUse();
  const std::uint64_t handle = process_probe::nextHandleValue();
  const std::uint64_t tls = process_probe::nextTlsIndex();
  for (int i = 1; i < count && loaded; ++i) loaded = cycleOnce(path);
  game::setQuiet(false);
  if (!loaded) return false;
  const std::uint64_t heapAfter = process_probe::heapInUse();
  const std::uint64_t heapGrowth = heapAfter > heap ? heapAfter - heap : 0;
  const std::uint64_t perCycle = heapGrowth / static_cast<std::uint64_t>(count - 1);
  if (process_probe::nextTlsIndex() != tls) {
    game::fault("%d load/unload cycles left TLS indexes behind", count);
  }
  if (process_probe::nextHandleValue() != handle) {
    game::fault("%d load/unload cycles left handles behind", count);
  }
  if (perCycle > kHeapPerCycle) {
    game::fault("%d load/unload cycles left %llu bytes of heap behind, %llu a cycle", count,
                static_cast<unsigned long long>(heapGrowth),
                static_cast<unsigned long long>(perCycle));
  }
  if (!game::faulted()) {
    game::note("%d load/unload cycles of %s; no TLS index, handle or heap left behind", count,
               path);
  }
  return !game::faulted();
}

bool parseInt(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

bool runLine(int number, const std::string& raw) {
  std::string text = raw.substr(0, raw.find('#'));
  char command[64] = {}, first[MAX_PATH] = {}, second[64] = {};
  const int fields = std::sscanf(text.c_str(), "%63s %259s %63s", command, first, second);
  if (fields <= 0) return true;
  const std::string verb = command;
  long long value = 0;
  const bool numeric = fields >= 2 && parseInt(first, value);
  auto bad = [&] {
    game::fault("scenario line %d: cannot read \"%s\"", number, raw.c_str());
    return false;
  };

  if (verb == "locale" && fields == 2) {
    if (std::setlocale(LC_ALL, first) == nullptr) return bad();
    game::note("locale %s: decimal separator '%s'", first, std::localeconv()->decimal_point);
  } else if (verb == "cwd" && fields == 2) {
    if (!SetCurrentDirectoryA(first)) return bad();
    game::note("working directory %s", first);
  } else if (verb == "hold" && fields == 3) {
    if (!startHolder(first, second)) return bad();
    game::note("another process holds %s (%s)", first, second);
  } else if (verb == "load" && fields == 2) {
    return game::load(first, pluginPath(first).c_str());
  } else if (verb == "unload" && fields == 1) {
    game::unload();
  } else if (verb == "scratch" && fields == 1) {
    if (!enterScratchDirectory()) return bad();
    game::note("working directory: a new empty directory");
  } else if ((verb == "write" || verb == "append") && fields == 3) {
    const std::size_t at = text.find(second, text.find(first) + std::strlen(first));
    const std::string content = text.substr(at, text.find_last_not_of(" \t") + 1 - at);
    if (!writeFile(first, content, verb == "append")) return bad();
    game::note("%s", text.c_str());
  } else if (verb == "cycles" && fields == 3 && parseInt(first, value)) {
    return runCycles(static_cast<int>(value), second);
  } else if (!numeric || fields != 2) {
    return bad();
  } else if (verb == "day") {
    game::setDay(static_cast<std::int32_t>(value));
    game::note("day %lld", value);
  } else if (verb == "day-during-notice") {
    game::setDayDuringNextNotice(static_cast<std::int32_t>(value));
  } else if (verb == "cash") {
    game::setCash(value);
    game::note("cash %lld", value);
  } else if (verb == "income") {
    game::addCash(value);
    game::note("income %lld", value);
  } else if (verb == "player") {
    game::setPlayer(static_cast<std::int32_t>(value));
  } else if (verb == "pass") {
    game::runPasses(static_cast<int>(value));
  } else {
    return bad();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) return holdFile(argv[2], argv[3]);
  if (argc != 2) {
    std::fputs("usage: runner.exe SCENARIO | -\n", stderr);
    return 2;
  }
  std::FILE* scenario = std::strcmp(argv[1], "-") == 0 ? stdin : std::fopen(argv[1], "r");
  if (scenario == nullptr) {
    std::fprintf(stderr, "runner: cannot open %s\n", argv[1]);
    return 2;
  }
  char directory[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, directory);
  startDirectory = directory;
  game::start(stdout);
  char buffer[1024];
  for (int number = 1; std::fgets(buffer, sizeof buffer, scenario) != nullptr; ++number) {
    std::string raw = buffer;
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) raw.pop_back();
    if (!runLine(number, raw)) break;
  }
  game::unload();
  stopHolder();
  game::note("clock %llu ms", static_cast<unsigned long long>(game::clockMs()));
  std::fflush(stdout);
  return game::faulted() ? 1 : 0;
}
