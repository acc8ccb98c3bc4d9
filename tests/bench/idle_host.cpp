// A trivial host for measuring the watcher's idle pass natively: the calendar never moves, cash
// is plentiful, and scriptWait(0) ends the process after kPasses idle passes. It sits in a
// translation unit of its own so the compiler cannot fold the host into the plug-in's loop.
// It counts every host call and every allocation made once the idle passes have begun.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game_natives.h"
#include "host/script_main.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);

namespace {

constexpr std::uint64_t kPasses = 1'000'000;
// Any day: the first pass settles it, every later pass finds it unchanged.
constexpr std::uint64_t kDay = 12;
// Enough for any rent, so the first settlement is paid and shows one notice.
constexpr std::uint64_t kCash = 0x7FFFFFFF;

// Waits of 0 ms so far: the first ends the settling pass, the rest are idle passes.
std::uint64_t zeroWaits = 0;
// Native calls and waits, and allocations, made after the first wait of 0 ms.
std::uint64_t idleHostCalls = 0;
std::uint64_t idleAllocations = 0;
std::uint64_t slot = 0;
// The native begun; answers are chosen by its hash.
std::uint64_t currentHash = 0;
constexpr std::uint64_t kGetCalendarDay = game_natives::gameNativeHash("GetCalendarDay");

void countHostCall() {
  if (zeroWaits > 0) ++idleHostCalls;
}

void countAllocation() {
  if (zeroWaits > 0) ++idleAllocations;
}

}  // namespace

// Every allocation of the process goes through these, the C runtime's own included.
extern "C" void* malloc(std::size_t size) {
  countAllocation();
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  countAllocation();
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
  countAllocation();
  return __libc_realloc(block, size);
}

extern "C" {

void scriptRegister(ModuleHandle, ScriptFunction) {}
void scriptUnregister(ModuleHandle) {}

void scriptWait(std::uint32_t milliseconds) {
  countHostCall();
  if (milliseconds != 0) return;
  if (zeroWaits++ < kPasses) return;
  // Every wait of 0 ms after the first ended one idle pass, this one included.
  const std::uint64_t passes = zeroWaits - 1;
  std::printf("idle passes: %llu\n", static_cast<unsigned long long>(passes));
  std::printf("host calls per idle pass (native calls and waits): %.3f\n",
              static_cast<double>(idleHostCalls) / static_cast<double>(passes));
  std::printf("allocations per idle pass: %.3f\n",
              static_cast<double>(idleAllocations) / static_cast<double>(passes));
  std::fflush(stdout);
  std::_Exit(0);
}

void nativeInit(std::uint64_t hash) {
  currentHash = hash;
}

void nativePush64(std::uint64_t) {}

// One native call is one host call, however many arguments it pushed.
std::uint64_t* nativeCall() {
  countHostCall();
  // The day for GetCalendarDay, the cash for GetCashCents; no other native's slot is read.
  slot = currentHash == kGetCalendarDay ? kDay : kCash;
  return &slot;
}

}  // extern "C"

int main() {
  scriptMain();
}
