#pragma once
// A test double of the script host, linked into the native tests in place of the real one.
//
// It records every host call in order, answers the natives from values a test scripts, and
// is as unkind as the host's contract allows: a 32-bit result comes with garbage in the high
// half of its slot, and the slot is overwritten by the next host call of any kind. At each
// ClearNotice it checks that every text handed to SetNoticeText is still intact at its address.
// Protocol faults are reported as GoogleTest failures.

#include <cstdint>
#include <string>
#include <vector>

#include "host/script_host.h"

namespace host_double {

// Thrown from scriptWait(0) once the passes a test asked for are done; it ends runScript.
struct ScriptStopped {};

// Forgets all calls and scripted values, and resets the virtual clock.
void reset();

// Values returned by successive GetCalendarDay / GetCashCents calls; the last one repeats.
void scriptDays(std::vector<std::int32_t> days);
void scriptCash(std::vector<std::int32_t> cash);
// The value GetPlayerIndex returns (default 0).
void setPlayerIndex(std::int32_t player);

// Runs the registered script (scriptMain if none was registered) like the host does, until
// it has made `passes` waits of 0 ms, and returns then.
void runScript(int passes);

// The host calls made so far, one line each, in order:
//   register / unregister            (module handles are checked with registeredModule())
//   wait <ms>
//   <Native>(<arguments>) [-> <result>]
// An argument is its signed 32-bit value when its high half is zero, its raw value in hex
// otherwise, and the quoted text for SetNoticeText. Calendar and cash answers show "-> value".
std::vector<std::string> trace();
// The lines of trace() after the first `skip` of them.
std::vector<std::string> traceFrom(std::size_t skip);

// The handles passed to scriptRegister / scriptUnregister, and the function registered.
std::vector<ModuleHandle> registeredModules();
std::vector<ModuleHandle> unregisteredModules();
ScriptFunction registeredScript();

// The raw 64-bit values pushed to each call of `native`, one vector per call.
std::vector<std::vector<std::uint64_t>> pushedTo(std::uint64_t hash);

// Milliseconds of virtual time that waits have added up to.
std::uint64_t clockMs();

}  // namespace host_double
