#pragma once
// rentsim --plot: the run's cash and debt with the bounty days marked, as a script for gnuplot
// (a Linux program, which rentsim runs once the runner under Wine has written this).

#include <string>
#include <string_view>
#include <vector>

#include "days.h"

namespace simulation {

// The gnuplot script that writes the picture of `days` to its standard output, in the format
// `format` names (plotFormat: "svg" or "png"). It draws the chart's points (chart_points.h),
// as the planner page does.
std::string plotScript(const std::vector<Day>& days, std::string_view format);

}  // namespace simulation
