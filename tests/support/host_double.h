#pragma once
// A test double of the script host for the native unit tests: the shared host protocol
// (host_protocol.h) over a world that a test scripts, with protocol faults reported as
// GoogleTest failures.
//
// A scripted script runs in a script context of its own (runScript); a wait made by code that
// a test calls directly returns at once, after adding its time to the virtual clock.

#include <cstdint>
#include <string>
#include <vector>

#include "host/script_host.h"

namespace host_double {

// Stops a running script, forgets all calls and scripted values, and resets the virtual clock.
// The plug-in's host calls go to this double from now on.
void reset();

// Values returned by successive GetCalendarDay / GetCashCents calls; the last one repeats.
void scriptDays(std::vector<std::int32_t> days);
void scriptCash(std::vector<std::int32_t> cash);
// The value GetPlayerIndex returns (default 0).
void setPlayerIndex(std::int32_t player);

// Runs the registered script (scriptMain if none was registered) like the host does until it
// has made `passes` more waits of 0 ms, and returns with the script suspended in the last of
// them; the next call resumes it there.
void runScript(int passes);

// The host calls made so far, one line each, in the trace format of host_protocol.h.
std::vector<std::string> trace();
// The lines of trace() after the first `skip` of them.
std::vector<std::string> traceFrom(std::size_t skip);

// The handles passed to scriptRegister / scriptUnregister, and the function registered.
std::vector<ModuleHandle> registeredModules();
std::vector<ModuleHandle> unregisteredModules();
ScriptFunction registeredScript();

// The raw 64-bit values pushed to each call of the game's native `name`, one vector per call.
std::vector<std::vector<std::uint64_t>> pushedTo(const std::string& name);

// Milliseconds of virtual time that waits have added up to.
std::uint64_t clockMs();

}  // namespace host_double
