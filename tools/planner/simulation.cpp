#include "simulation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "outputs.h"
#include "page_plan.h"
#include "play.h"
#include "run_json.h"
#include "run_options.h"
#include "wasm_platform.h"

namespace planner {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Where a run's plug-in plays and looks for its settings, in the module's own file system.
const fs::path kRunFolder = "/rent-planner-run";

// The last run played: the page asks for its parts as it shows them.
simulation::RunOptions keptOptions;
simulation::Run keptRun;
std::string keptTrace;

std::string failure(const std::string& error, const char* field = nullptr) {
  json out = {{"ok", false}, {"error", error}};
  if (field != nullptr) out["field"] = field;
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool prepareFolder(const std::optional<std::string>& config, std::string& error) {
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(kRunFolder, ignored);
  fs::create_directories(kRunFolder, ignored);
  if (!config) return true;
  // Copied as far as rentsim copies a settings file for its run.
  const std::string_view copy = simulation::settingsCopy(*config);
  std::ofstream file(kRunFolder / "rent_config.ini", std::ios::binary);
  file.write(copy.data(), static_cast<std::streamsize>(copy.size()));
  file.close();
  if (file.fail()) error = "no room for the settings file of the run";
  return !file.fail();
}

}  // namespace

std::string simulationJson(std::string_view days, std::string_view cash, std::string_view income,
                           std::string_view jumps, const std::optional<std::string>& config,
                           bool trace) {
  keptRun = {};
  keptTrace.clear();
  keptTrace.shrink_to_fit();
  simulation::RunOptions options;
  std::string error, field;
  if (!simulation::readFields(days, cash, income, jumps, options, error, field)) {
    return failure(error, field.c_str());
  }
  // The run names its settings file only to say whether it has one: the page shows no path.
  if (config) options.config = "";
  if (!prepareFolder(config, error)) return failure(error);
  bool played = false;
  {
    // The trace is written as rentsim's runner writes it, into memory.
    char* traced = nullptr;
    std::size_t tracedSize = 0;
    std::FILE* traceFile = trace ? open_memstream(&traced, &tracedSize) : nullptr;
    WasmPlatform platform;
    simulation::Stage stage{platform, kRunFolder.string(), "RentPlugin.asi", traceFile, nullptr};
    played = simulation::play(options, stage, keptRun, error);
    if (traceFile != nullptr && std::fclose(traceFile) == 0 && played) {
      keptTrace.assign(traced, tracedSize);
    }
    std::free(traced);
    if (trace && played && keptTrace.empty()) {
      played = false;
      error = "no room for the trace of the run";
    }
  }
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(kRunFolder, ignored);
  if (!played) {
    keptRun = {};
    return failure(error);
  }
  keptOptions = std::move(options);
  return simulation::runJson(keptOptions, keptRun);
}

std::string keptDaysJson(int from, int count) {
  return simulation::daysJson(keptRun.days, static_cast<std::size_t>(std::max(from, 0)),
                              static_cast<std::size_t>(std::max(count, 0)));
}

std::string keptChartJson() {
  return simulation::chartJson(keptRun.days);
}

std::string keptCsv() {
  return simulation::csv(keptRun.days);
}

std::string keptTraceText() {
  return keptTrace;
}

std::string scenarioJson(std::string_view text, std::string_view name) {
  simulation::RunOptions options;
  std::string error;
  if (!simulation::readScenario(text, name, options, error) ||
      !simulation::finishOptions(options, error)) {
    return failure(error);
  }
  const simulation::Fields fields = simulation::fieldsOf(options);
  const simulation::PagePlan plan = simulation::pagePlan(options, name);
  return json{{"ok", true},
              {"days", fields.days},
              {"cash", fields.cash},
              {"income", fields.income},
              {"jumps", fields.jumps},
              {"config", options.config.value_or("")},
              // The name of the file the player is to choose: a chooser gives no folder.
              {"config_name", fs::path(options.config.value_or("")).filename().string()},
              {"file", plan.file ? json{{"path", *plan.file}, {"name", plan.fileName}} : json()},
              {"shows", plan.check ? "check" : "run"},
              {"trace", plan.trace},
              {"notes", plan.notes}}
      .dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace planner
