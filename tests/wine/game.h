#pragma once
// The scripted game behind the stand-in host: it answers the plug-in's natives, keeps the
// player's cash, runs the registered script in a fiber of its own, and writes every host call
// as one line of a readable trace.

#include <cstdint>
#include <cstdio>

namespace game {

// Binds the stand-in host to this game and makes the calling thread a fiber. Call once.
void start(std::FILE* trace);

// Loads the plug-in from `path` with LoadLibrary; its entry point registers the script.
// The trace names it `name`. False on failure.
bool load(const char* name, const char* path);
// Unloads it with FreeLibrary and checks that unregister came with the registered handle.
void unload();

// The world the natives report.
void setDay(std::int32_t day);
// The calendar turns to `day` as the next notice wait begins (a change during a settlement).
void setDayDuringNextNotice(std::int32_t day);
void setCash(std::int64_t cents);
void addCash(std::int64_t cents);
void setPlayer(std::int32_t player);

// Resumes the script until it has made `passes` waits of 0 ms.
void runPasses(int passes);

// Writes a line of the runner's own into the trace, prefixed with "# ".
void note(const char* format, ...);
// Records a fault of the plug-in or the scenario; the runner then exits with status 1.
void fault(const char* format, ...);
bool faulted();
// Drops trace lines while on (faults are still written, and end the quiet).
void setQuiet(bool on);

// Virtual milliseconds that the script's waits have added up to.
std::uint64_t clockMs();

}  // namespace game
