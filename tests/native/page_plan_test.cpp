// What the planner page does with a scenario file's lines that rentsim answers on a terminal or
// in a folder: each gets a sentence naming its line, and the check's line asks for its file.
#include "page_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_options.h"

namespace {

TEST(PagePlanTest, EachOutputLineIsNamedWithWhatThePageDoes) {
  const std::string csv =
      "csv: rentsim writes the days as CSV in place of the table; the page shows the table, and "
      "that CSV is the download below it.";
  const std::string trace =
      "trace: rentsim prints every host call of the run in place of the table; the page shows "
      "the table, and that trace is a download below it.";
  const std::string noConfig = "run.rentsim uses no settings file: the plug-in's defaults.";
  const struct {
    std::string file;
    std::string checked;  // the file the page asks for to check; empty: a run
    bool trace;
    std::vector<std::string> notes;
  } cases[] = {
      {"days 3\n", "", false, {noConfig}},
      {"days 3\ncsv\n", "", false, {noConfig, "run.rentsim:2: " + csv}},
      {"--trace\n", "", true, {noConfig, "run.rentsim:1: " + trace}},
      {"config my.ini\r\ncsv # cents\r\n",
       "",
       false,
       {"run.rentsim names the settings file my.ini: choose it under \u201cThis file\u201d.",
        "run.rentsim:2: " + csv}},
      {"plot out/chart.svg\nconfig ../my.ini\n",
       "",
       false,
       {"run.rentsim names the settings file ../my.ini: choose my.ini under \u201cThis "
        "file\u201d.",
        "run.rentsim:1: plot out/chart.svg: rentsim draws cash and debt into that file; the page "
        "draws them in its chart below and writes no file."}},
      // rentsim checks the file and plays nothing: the run's lines say nothing then.
      {"config a.ini\ncheck b.ini\ntrace\n",
       "b.ini",
       false,
       {"run.rentsim:2: check b.ini: rentsim shows the settings check's report on that file in "
        "place of a run, and so does the page, for the file as if it lay beside RentPlugin.asi: "
        "choose it under \u201cThis file\u201d and press Simulate."}},
  };
  for (const auto& c : cases) {
    simulation::RunOptions options;
    std::string error;
    ASSERT_TRUE(simulation::readScenario(c.file, "run.rentsim", options, error)) << error;
    ASSERT_TRUE(simulation::finishOptions(options, error)) << error;
    const simulation::PagePlan plan = simulation::pagePlan(options, "run.rentsim");
    EXPECT_EQ(plan.check ? plan.fileName : "", c.checked) << c.file;
    EXPECT_EQ(plan.trace, c.trace) << c.file;
    EXPECT_EQ(plan.notes, c.notes) << c.file;
  }
}

TEST(PagePlanTest, ANameTooLongToShowIsCut) {
  simulation::RunOptions options;
  options.config = std::string(10 * 1024, 'n') + ".ini";
  const simulation::PagePlan plan = simulation::pagePlan(options, std::string(300, 's'));
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_EQ(plan.notes[0], std::string(197, 's') + "... names the settings file " +
                               std::string(197, 'n') +
                               "...: choose it under \u201cThis file\u201d.");
  // The file asked for is the whole name: the chooser's file must match it.
  EXPECT_EQ(plan.fileName, *options.config);
}

}  // namespace
