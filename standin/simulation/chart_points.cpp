/*
 * Picks the indexes of the days a chart draws. A run of up to 2 * kChartStretches days gives every
 * index. A longer run is cut into stretches of `step` days. Each stretch gives its first and last
 * days and the days extreme() finds for cash, debt and bounty.
 */
#include "chart_points.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace simulation {
namespace {

// The first day of [from, to) whose sum beats every earlier one's, days without the sum aside.
template <typename Sum, typename Beats>
std::optional<std::size_t> extreme(const std::vector<Day>& days, std::size_t from, std::size_t to,
                                   Sum sum, Beats beats) {
  std::optional<std::size_t> at;
  std::optional<std::int64_t> best;
  for (std::size_t index = from; index < to; ++index) {
    const std::optional<std::int64_t> value = sum(days[index]);
    // The strict comparison keeps the earliest day on a tie; no day with a value leaves nullopt.
    if (value && (!best || beats(*value, *best))) {
      at = index;
      best = value;
    }
  }
  return at;
}

}  // namespace

std::vector<std::size_t> chartPoints(const std::vector<Day>& days) {
  std::vector<std::size_t> points;
  if (days.size() <= 2 * kChartStretches) {
    for (std::size_t index = 0; index < days.size(); ++index) points.push_back(index);
    return points;
  }
  const auto cash = [](const Day& day) { return day.cash; };
  // Debt is always set; it is wrapped so extreme() takes it like the optional sums.
  const auto debt = [](const Day& day) { return std::optional<std::int64_t>(day.debt); };
  const auto bounty = [](const Day& day) { return day.bounty; };
  const auto lower = [](std::int64_t a, std::int64_t b) { return a < b; };
  const auto higher = [](std::int64_t a, std::int64_t b) { return a > b; };
  // Ceiling division: 2500 days gives step 3, so 834 stretches, the last holding only day 2499.
  const std::size_t step = (days.size() + kChartStretches - 1) / kChartStretches;
  for (std::size_t from = 0; from < days.size(); from += step) {
    const std::size_t to = std::min(from + step, days.size());
    std::vector<std::size_t> marks = {from, to - 1};
    for (const std::optional<std::size_t> at :
         {extreme(days, from, to, cash, lower), extreme(days, from, to, cash, higher),
          extreme(days, from, to, debt, lower), extreme(days, from, to, debt, higher),
          extreme(days, from, to, bounty, higher)}) {
      if (at) marks.push_back(*at);
    }
    // Marks can coincide, such as a one-day stretch whose first and last are equal; stretches
    // ascend, so points stay sorted and unique.
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    points.insert(points.end(), marks.begin(), marks.end());
  }
  return points;
}

}  // namespace simulation
