#include "host/script_main.h"

#include "config/rent_config.h"
#include "host/natives.h"
#include "rent/settlement.h"

std::int32_t LastDay = -1;

namespace {

constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;

}  // namespace

// The plug-in is built without exception support: nothing in it throws, no handler of it
// catches, and no part of the C++ runtime's exception machinery is linked in. A fault inside
// the host or a native (a C++ exception or a structured exception such as an access violation)
// is the host's to handle: it passes through the plug-in's frames, which hold nothing to
// release, to whatever the host has around the script. The plug-in does not try to resume
// after one, since the game's state is then unknown.
void scriptMain() {
  loadRentConfig();
  for (;;) {
    const std::int32_t day = invokeNative(Native::GetCalendarDay, {}, NativeResult::Int32);
    if (day != LastDay) {
      settleDailyRent();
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
