#pragma once
// The script's life: registration from the module entry, and scriptMain with the day watcher.

#include <cstdint>

#include "host/script_host.h"

// The calendar day read before the last settlement; -1 until the first pass after a load.
extern std::int32_t LastDay;

// The script: loads the settings once, then watches the calendar day for ever, settling the
// rent at each change and yielding to the host after every pass. Never returns, and throws
// nothing of its own.
void scriptMain();

// Everything the module entry does, for the loader's notification `reason`: registers
// scriptMain on process attach (1), unregisters on process detach (0), ignores every other
// reason. Always returns 1 (TRUE).
int moduleEntry(ModuleHandle module, std::uint32_t reason) noexcept;
