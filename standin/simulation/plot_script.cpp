/*
 * Writes a gnuplot script with the chart's points inline as a data block. Each point gives the day
 * number, the cash before, the debt after and the bounty, in dollars. Where cash or a bounty is
 * absent it writes "?", and "set datafile missing" makes gnuplot skip it. The bounty column is
 * drawn twice: once as impulses and once as point marks.
 */
#include "plot_script.h"

#include "chart_points.h"
#include "money_text.h"
#include "shown_text.h"

namespace simulation {
namespace {

// A sum in dollars, or gnuplot's mark of a missing value.
std::string dollarsOrMissing(const std::optional<std::int64_t>& cents) {
  return cents ? text_kit::exactAmount(*cents) : "?";
}

std::string terminal(std::string_view format) {
  // Any format other than "png" gets the SVG terminal.
  return format == "png" ? R"(pngcairo size 960,540 background rgb "white" font "sans,10")"
                         : R"(svg size 960,540 dynamic background rgb "white" font "sans,12")";
}

}  // namespace

std::string plotScript(const std::vector<Day>& days, std::string_view format) {
  std::string data;
  for (const std::size_t index : chartPoints(days)) {
    const Day& day = days[index];
    data += std::to_string(day.day) + " " + dollarsOrMissing(day.cash) + " " +
            text_kit::exactAmount(day.debt) + " " + dollarsOrMissing(day.bounty) + "\n";
  }
  const std::string count = std::to_string(days.size());
  // The x range reaches half a day past both ends, so 10 days give [0.5:10.5] and the end points
  // stay off the border. Runs of up to 31 days get a tick on every day.
  return "set terminal " + terminal(format) +
         "\n"
         "set title \"RentPlugin: the player's cash and debt, game day by game day\"\n"
         "set xlabel \"game day\"\n"
         "set ylabel \"dollars\"\n"
         "set datafile missing \"?\"\n"
         "set key top left\n"
         "set grid\n"
         "set xrange [0.5:" +
         count + ".5]\nset xtics " + (days.size() <= 31 ? "1" : "autofreq") +
         "\n"
         "set format x \"%.0f\"\n"
         "$days << EOD\n" +
         data +
         "EOD\n"
         "plot $days using 1:2 with linespoints pointtype 7 pointsize 0.4 title \"cash before "
         "the rent\", \\\n"
         "     $days using 1:3 with linespoints pointtype 7 pointsize 0.4 title \"debt after the "
         "day\", \\\n"
         "     $days using 1:4 with impulses linewidth 2 title \"bounty\", \\\n"
         "     $days using 1:4 with points pointtype 9 pointsize 1.4 notitle\n";
}

}  // namespace simulation
