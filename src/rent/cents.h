#pragma once
// Money as the plug-in counts it.

#include <cstdint>

// An amount of money in hundredths of a dollar.
using Cents = std::int32_t;
