// The planner's functions as the page calls them, through WebAssembly: bytes in as a pointer and
// a length, every result left in one buffer that plannerResult and plannerResultSize show, so
// that text and bytes of any size come back the same way.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "planner.h"
#include "simulation.h"

namespace {

// The last call's result: JSON text, or the bytes of a file.
std::string result;

std::string_view bytes(const char* data, int size) {
  return size > 0 ? std::string_view(data, static_cast<std::size_t>(size)) : std::string_view();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* plannerResult() {
  return result.data();
}

EMSCRIPTEN_KEEPALIVE int plannerResultSize() {
  return static_cast<int>(result.size());
}

// What the page shows of the check on a file or (`pasted`) a paste, read in `codePage` (JSON).
EMSCRIPTEN_KEEPALIVE void plannerReport(const char* file, int size, const char* name, int nameSize,
                                        int pasted, int cutPaste, int codePage) {
  result = planner::pageReportJson(bytes(file, size), std::string(bytes(name, nameSize)),
                                   pasted != 0, cutPaste != 0, static_cast<unsigned>(codePage));
}

// The code pages, the one likely for a browser's language, and how much of a file to read (JSON).
EMSCRIPTEN_KEEPALIVE void plannerFacts(const char* language, int size) {
  result = planner::pageFactsJson(bytes(language, size));
}

// A file's lines as the check shows them, for a preview (JSON).
EMSCRIPTEN_KEEPALIVE void plannerShown(const char* file, int size, int codePage) {
  result = planner::shownFileJson(bytes(file, size), static_cast<unsigned>(codePage));
}

// The file with the check's fixes in place, text that is no UTF-8 read in `codePage` (bytes).
EMSCRIPTEN_KEEPALIVE void plannerFix(const char* file, int size, int codePage) {
  result = planner::withFixes(bytes(file, size), static_cast<unsigned>(codePage));
}

// The settings, their names, units and defaults, as the page shows them (JSON).
EMSCRIPTEN_KEEPALIVE void plannerSettings() {
  result = planner::settingsJson();
}

// The settings file for a rent and unpaid days as the player typed them (JSON).
EMSCRIPTEN_KEEPALIVE void plannerWrite(const char* rent, int rentSize, const char* days,
                                       int daysSize) {
  result = planner::writeJson(bytes(rent, rentSize), bytes(days, daysSize));
}

// A run of days from the page's fields; `config` is used when `hasConfig`, and the trace is kept
// with `trace` (a scenario's "trace" line): the run's summary
// (JSON), the run kept for the three calls after this one. A field the run cannot take is named
// ("field": days, cash, income or jumps) with the reason in the page's words, never in rentsim's
// option syntax.
EMSCRIPTEN_KEEPALIVE void plannerSimulate(const char* days, int daysSize, const char* cash,
                                          int cashSize, const char* income, int incomeSize,
                                          const char* jumps, int jumpsSize, const char* config,
                                          int configSize, int hasConfig, int trace) {
  std::optional<std::string> settings;
  if (hasConfig) settings = std::string(bytes(config, configSize));
  result = planner::simulationJson(bytes(days, daysSize), bytes(cash, cashSize),
                                   bytes(income, incomeSize), bytes(jumps, jumpsSize), settings,
                                   trace != 0);
}

// Days `from` (0 first) on of the last run, at most `count` of them (JSON).
EMSCRIPTEN_KEEPALIVE void plannerDays(int from, int count) {
  result = planner::keptDaysJson(from, count);
}

// The chart's points of the last run (JSON).
EMSCRIPTEN_KEEPALIVE void plannerChart() {
  result = planner::keptChartJson();
}

// The CSV of the last run (bytes), made only when the player downloads it.
EMSCRIPTEN_KEEPALIVE void plannerCsv() {
  result = planner::keptCsv();
}

// The trace of the last run, if it kept one (bytes), as rentsim --trace prints it.
EMSCRIPTEN_KEEPALIVE void plannerTrace() {
  result = planner::keptTraceText();
}

// The page's fields from a rentsim scenario file that the player calls `name` (JSON).
EMSCRIPTEN_KEEPALIVE void plannerScenario(const char* text, int size, const char* name,
                                          int nameSize) {
  result = planner::scenarioJson(bytes(text, size), bytes(name, nameSize));
}

}  // extern "C"
