// The planner's functions as the page calls them, through WebAssembly: bytes in as a pointer and
// a length, every result left in one buffer that plannerResult and plannerResultSize show. No
// function returns its result: a simulation switches between the host's and the script's
// fibers, after which a WebAssembly export's own return value no longer reaches its caller.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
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

std::string joinedNumbers(const std::vector<std::int64_t>& values) {
  std::string out;
  for (std::int64_t value : values) out += (out.empty() ? "" : ",") + std::to_string(value);
  return out;
}

// "5:+3", "9:-2": a jump as the page's field takes it.
std::string jumpText(int day, std::int64_t delta) {
  return std::to_string(day) + ":" + (delta >= 0 ? "+" : "") + std::to_string(delta);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* plannerResult() {
  return result.data();
}

EMSCRIPTEN_KEEPALIVE int plannerResultSize() {
  return static_cast<int>(result.size());
}

// The check's JSON report on a file of `size` bytes that the player calls `name`.
EMSCRIPTEN_KEEPALIVE void plannerCheck(const char* file, int size, const char* name, int nameSize) {
  result = planner::checkJson(bytes(file, size), std::string(bytes(name, nameSize)));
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

// The file with the check's fixes in place (bytes).
EMSCRIPTEN_KEEPALIVE void plannerFix(const char* file, int size) {
  result = planner::withFixes(bytes(file, size));
}

// The settings file for a rent and unpaid days as the player typed them (JSON).
EMSCRIPTEN_KEEPALIVE void plannerWrite(const char* rent, int rentSize, const char* days,
                                       int daysSize) {
  result = planner::writeJson(bytes(rent, rentSize), bytes(days, daysSize));
}

// A run of days from the page's fields; `config` is used when `hasConfig` (JSON). A field the run
// cannot take is named ("field": days, cash, income or jumps) with the reason in the page's
// words, never in rentsim's option syntax.
EMSCRIPTEN_KEEPALIVE void plannerSimulate(const char* days, int daysSize, const char* cash,
                                          int cashSize, const char* income, int incomeSize,
                                          const char* jumps, int jumpsSize, const char* config,
                                          int configSize, int hasConfig) {
  const std::string_view fields[] = {bytes(days, daysSize), bytes(cash, cashSize),
                                     bytes(income, incomeSize), bytes(jumps, jumpsSize)};
  const auto refused = [](const char* field, const std::string& error) {
    return nlohmann::json{{"ok", false}, {"field", field}, {"error", error}}.dump();
  };
  std::string error;
  // Each field alone beside values that are always good, so that the reason names its field.
  static constexpr const char* kNames[] = {"days", "cash", "income", "jumps"};
  for (int field = 0; field < 4; ++field) {
    std::string_view alone[] = {"1", "0", "0", ""};
    alone[field] = fields[field];
    if (field == 3) alone[0] = fields[0];
    if (!planner::readInputs(alone[0], alone[1], alone[2], alone[3], error)) {
      result = refused(kNames[field], error);
      return;
    }
  }
  std::optional<planner::SimulationInput> input =
      planner::readInputs(fields[0], fields[1], fields[2], fields[3], error);
  for (const auto& [day, delta] : input->jumps) {
    if (day < 2 || day > input->days) {
      result = refused("jumps", "the jump " + jumpText(day, delta) + " is on day " +
                                    std::to_string(day) + ", and a jump's day must be from 2 to " +
                                    std::to_string(input->days) +
                                    " (day 1 is where the calendar starts)");
      return;
    }
  }
  if (hasConfig) input->config = std::string(bytes(config, configSize));
  result = planner::simulationJson(*input);
}

// The page's fields from a rentsim scenario file (JSON).
EMSCRIPTEN_KEEPALIVE void plannerScenario(const char* text, int size) {
  std::string error;
  const std::optional<planner::SimulationInput> input =
      planner::readScenarioFile(bytes(text, size), error);
  if (!input) {
    result = nlohmann::json{{"ok", false}, {"error", error}}.dump();
    return;
  }
  std::string jumps;
  for (const auto& [day, delta] : input->jumps)
    jumps += (jumps.empty() ? "" : ", ") + jumpText(day, delta);
  result = nlohmann::json{{"ok", true},
                          {"days", std::to_string(input->days)},
                          {"cash", std::to_string(input->cash)},
                          {"income", joinedNumbers(input->income)},
                          {"jumps", jumps},
                          {"config", input->configName}}
               .dump();
}

}  // extern "C"
