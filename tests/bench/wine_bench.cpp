// What hours of play cost the real plug-in under Wine, measured with a bare host: the stand-in
// ScriptHookRDR2.dll bound to callbacks that answer at once and record nothing, so that the
// script's stack holds the plug-in's frames and next to nothing of the host's, and a soak of a
// million passes takes seconds. The protocol itself is checked by the runner's scenarios.
//
//   wine_bench.exe PLUGIN DIRECTORY
//
// DIRECTORY must hold typical.ini (a usual settings file), limit.ini (a file at the read limit)
// and bounty.ini (BountyAfterDays=1); the bench changes into it and copies each to
// rent_config.ini in turn. Prints one figure a line; exits 1 when something stays behind.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game_natives.h"
#include "process_probe.h"
#include "standin.h"

namespace {

constexpr std::uint64_t kGetCalendarDay = game_natives::gameNativeHash("GetCalendarDay");
constexpr std::uint64_t kGetCashCents = game_natives::gameNativeHash("GetCashCents");
// Filled into the script's stack before it runs; the deepest byte that differs marks its use.
constexpr unsigned char kPattern = 0xA7;
// How much of the stack below the fiber's first frame is filled and scanned.
constexpr std::size_t kScannedBytes = 64 * 1024;

void* runnerFiber = nullptr;
void* scriptFiber = nullptr;
void (*script)() = nullptr;
HMODULE plugin = nullptr;

std::int32_t day = 1;
std::int32_t cash = 0;
std::uint64_t currentHash = 0;
std::uint64_t slot = 0;
std::uint64_t nativeCalls = 0;
std::uint64_t waits = 0;
// The wait just made, read by the runner after the script switched back.
unsigned long lastWait = 0;
// Whether the script is to stop at its first native call, once its settings are read.
bool stopAtFirstNative = false;
bool stoppedAtFirstNative = false;

// The script fiber's first frame, from which its stack use is counted.
unsigned char* stackBase = nullptr;
// The filled part of the stack, [stackBottom, fillTop): below the first frame, with room left
// for the frames that do the filling.
unsigned char* fillTop = nullptr;
unsigned char* stackBottom = nullptr;
// Where the script stands while it is stopped at a native call: below it nothing is live.
unsigned char* scriptStop = nullptr;

// `address` moved down the stack by `bytes`, in plain integers: the compiler rightly objects
// to pointer arithmetic outside an object.
unsigned char* below(void* address, std::size_t bytes) {
  return reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(address) - bytes);
}

void hostRegister(void*, void (*function)()) {
  script = function;
}
void hostUnregister(void*) {}

void hostWait(unsigned long milliseconds) {
  ++waits;
  lastWait = milliseconds;
  SwitchToFiber(runnerFiber);
}

void hostNativeInit(std::uint64_t hash) {
  currentHash = hash;
  if (stopAtFirstNative) {
    // SwitchToFiber's own frame lies below this one, well within the margin.
    scriptStop = below(__builtin_frame_address(0), 1024);
    stopAtFirstNative = false;
    stoppedAtFirstNative = true;
    SwitchToFiber(runnerFiber);
  }
}

void hostNativePush64(std::uint64_t) {}

std::uint64_t* hostNativeCall() {
  ++nativeCalls;
  if (currentHash == kGetCalendarDay) {
    slot = static_cast<std::uint32_t>(day);
  } else if (currentHash == kGetCashCents) {
    slot = static_cast<std::uint32_t>(cash);
  } else {
    slot = 0;  // the player index; every other native's slot goes unread
  }
  return &slot;
}

const StandinCallbacks kCallbacks = {hostRegister,   hostUnregister,   hostWait,
                                     hostNativeInit, hostNativePush64, hostNativeCall};

// Fills the stack below `top`, which must lie below every live frame of the script fiber.
void fillStack(unsigned char* top) {
  std::memset(stackBottom, kPattern, static_cast<std::size_t>(top - stackBottom));
}

// Bytes of stack, from the fiber's first frame down, that the script has reached since the
// last fill: its deepest write.
std::size_t stackUsed() {
  const unsigned char* deepest = stackBottom;
  while (deepest < fillTop && *deepest == kPattern) ++deepest;
  return static_cast<std::size_t>(stackBase - deepest);
}

void WINAPI runScript(void*) {
  // Everything below this frame is free until the script calls into the plug-in. The fiber's
  // stack is committed well past the scanned part (see load), so the fill touches no guard page.
  stackBase = static_cast<unsigned char*>(__builtin_frame_address(0));
  fillTop = below(stackBase, 256);
  stackBottom = below(fillTop, kScannedBytes);
  fillStack(fillTop);
  script();
  std::puts("FAULT: the script returned");
  std::exit(1);
}

bool copyFile(const char* from) {
  return CopyFileA(from, "rent_config.ini", FALSE) != 0;
}

bool load(const char* path) {
  script = nullptr;
  plugin = LoadLibraryA(path);
  if (plugin == nullptr || script == nullptr) {
    std::printf("FAULT: loading %s failed\n", path);
    return false;
  }
  scriptFiber = CreateFiberEx(4 * kScannedBytes, 4 * kScannedBytes, 0, runScript, nullptr);
  return scriptFiber != nullptr;
}

void unload() {
  FreeLibrary(plugin);
  DeleteFiber(scriptFiber);
  plugin = nullptr;
  scriptFiber = nullptr;
}

// Resumes the script until it has made `passes` waits of 0 ms.
void runPasses(std::uint64_t passes) {
  while (passes > 0) {
    SwitchToFiber(scriptFiber);
    if (lastWait == 0) --passes;
  }
}

double milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// The load and the settings read, up to the script's first native call: the median of `runs`.
double startMs(const char* plugin, const char* settings, int runs) {
  if (!copyFile(settings)) return -1;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    if (!load(plugin)) return -1;
    stopAtFirstNative = true;
    SwitchToFiber(scriptFiber);
    QueryPerformanceCounter(&to);
    unload();
    times.push_back(milliseconds(from, to));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Reports what grew between two footprints; true when nothing did beyond `heapSlack` bytes.
bool flat(const char* what, process_probe::Footprint before, process_probe::Footprint after,
          std::uint64_t heapSlack) {
  const long long heap = static_cast<long long>(after.heap) - static_cast<long long>(before.heap);
  std::printf("%s: heap %+lld bytes, handles %s, TLS indexes %s\n", what, heap,
              after.handle == before.handle ? "flat" : "GREW",
              after.tls == before.tls ? "flat" : "GREW");
  return heap <= static_cast<long long>(heapSlack) && after.handle == before.handle &&
         after.tls == before.tls;
}

bool measureStack(const char* path) {
  if (!copyFile("bounty.ini") || !load(path)) return false;
  day = 5;
  cash = 0;
  stopAtFirstNative = true;
  SwitchToFiber(scriptFiber);
  if (!stoppedAtFirstNative) return false;
  std::printf("stack at start (settings read, C runtime's file reading included): %zu bytes\n",
              stackUsed());
  // The script is stopped in a shallow frame now; refill only what lies below it.
  fillStack(scriptStop);
  runPasses(1);  // an unpaid day with a bounty: two notices
  std::printf("stack in a settlement with a bounty: %zu bytes\n", stackUsed());
  unload();
  return true;
}

bool soak(const char* path) {
  if (!copyFile("typical.ini") || !load(path)) return false;
  day = 1;
  cash = 1'000'000;
  runPasses(1);
  const process_probe::Footprint before = process_probe::footprint();
  const std::uint64_t callsBefore = nativeCalls + waits;
  constexpr std::uint64_t kIdlePasses = 1'000'000;
  runPasses(kIdlePasses);
  std::printf("host calls per idle pass: %.3f\n",
              static_cast<double>(nativeCalls + waits - callsBefore) / kIdlePasses);
  // Paid, unpaid and bounty days in turn: no cash on two days of three.
  constexpr int kDayChanges = 100'000;
  for (int i = 0; i < kDayChanges; ++i) {
    ++day;
    cash = i % 3 == 0 ? 1'000'000'000 : 0;
    runPasses(1);
  }
  const bool ok = flat("soak of 1,000,000 idle passes and 100,000 day changes", before,
                       process_probe::footprint(), 0);
  unload();
  return ok;
}

bool cycles(const char* path) {
  if (!copyFile("typical.ini")) return false;
  constexpr int kCycles = 5000;
  process_probe::Footprint before{};
  for (int i = 0; i < kCycles; ++i) {
    if (!load(path)) return false;
    runPasses(1);
    unload();
    if (i == 0) before = process_probe::footprint();
  }
  const bool ok = flat("5,000 load/unload cycles after the first", before,
                       process_probe::footprint(), process_probe::kHeapPerCycle * (kCycles - 1));
  const bool reloaded = load(path);
  if (reloaded) {
    runPasses(1);
    unload();
  }
  std::printf("load number 5,001: %s\n", reloaded ? "works" : "FAILED");
  return ok && reloaded;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: wine_bench.exe PLUGIN DIRECTORY\n", stderr);
    return 2;
  }
  char plugin[MAX_PATH];
  if (GetFullPathNameA(argv[1], MAX_PATH, plugin, nullptr) == 0 || !SetCurrentDirectoryA(argv[2])) {
    std::fputs("wine_bench: bad plug-in path or directory\n", stderr);
    return 2;
  }
  standinBind(&kCallbacks);
  runnerFiber = ConvertThreadToFiber(nullptr);

  bool ok = measureStack(plugin);
  std::printf("start with a typical settings file: %.3f ms (median of 50)\n",
              startMs(plugin, "typical.ini", 50));
  std::printf("start with a settings file at the read limit: %.3f ms (median of 20)\n",
              startMs(plugin, "limit.ini", 20));
  ok = soak(plugin) && ok;
  ok = cycles(plugin) && ok;
  DeleteFileA("rent_config.ini");
  return ok ? 0 : 1;
}
