#pragma once
// The days a chart of a run draws. Every day of a short run; of a long one, for each of
// kChartStretches stretches of days, the days where cash and debt are lowest and highest and
// where the largest bounty lands, and the stretch's first and last days: the lines and the
// marks look the same, at a few thousand points however long the run.

#include <cstddef>
#include <vector>

#include "days.h"

namespace simulation {

inline constexpr std::size_t kChartStretches = 1000;

// The indexes of the days drawn, in order.
std::vector<std::size_t> chartPoints(const std::vector<Day>& days);

}  // namespace simulation
