#include "host/script_main.h"

#include "config/rent_config.h"
#include "host/natives.h"
#include "rent/settlement.h"

std::int32_t LastDay = -1;

namespace {

constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;

// The host runs the script inside the game's process, where an escaping exception ends the
// game. Every call into another module goes through here; what it throws is dropped and the
// watcher carries on.
void runGuarded(void (*step)()) noexcept {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

void scriptMain() {
  runGuarded(loadRentConfig);
  for (;;) {
    const std::int32_t day = invokeNative(Native::GetCalendarDay, {}, NativeResult::Int32);
    if (day != LastDay) {
      runGuarded(settleDailyRent);
      // The day read before the settlement, not a fresh one: a day that changes while a
      // notice is on screen is settled on the next pass.
      LastDay = day;
    }
    scriptWait(0);
  }
}

int moduleEntry(ModuleHandle module, std::uint32_t reason) noexcept {
  if (reason == kProcessAttach) {
    scriptRegister(module, scriptMain);
  } else if (reason == kProcessDetach) {
    scriptUnregister(module);
  }
  return 1;
}
