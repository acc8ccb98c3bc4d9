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
//   cycles N PATH           N quiet rounds of load PATH, pass 1, unload; then checks that
//                           they left no Windows TLS index behind
// Exit status: 0 when the plug-in kept the host's contract, 1 on any fault, 2 on bad usage.

#include <windows.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game.h"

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

// The index the next TlsAlloc gives: it grows if a load left an index allocated.
DWORD nextTlsIndex() {
  const DWORD index = TlsAlloc();
  TlsFree(index);
  return index;
}

bool runCycles(int count, const char* path) {
  const DWORD before = nextTlsIndex();
  game::setQuiet(true);
  for (int i = 0; i < count && !game::faulted(); ++i) {
    if (!game::load(path, pluginPath(path).c_str())) break;
    game::runPasses(1);
    game::unload();
  }
  game::setQuiet(false);
  const DWORD after = nextTlsIndex();
  if (after != before) {
    game::fault("%d load/unload cycles moved the next TLS index from %lu to %lu", count, before,
                after);
  } else {
    game::note("%d load/unload cycles of %s; no TLS index left behind", count, path);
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
