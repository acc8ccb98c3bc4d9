#include "play.h"

#include <filesystem>

#include "report.h"

namespace simulation {
namespace {

Settings readSettings(const std::string& folder) {
  const config_check::Report report =
      config_check::checkSettingsFile(scenario::utf8Path(folder) / "rent_config.ini");
  Settings settings;
  settings.dailyRent = report.settings[static_cast<std::size_t>(rent_config::Key::DailyRent)];
  settings.bountyAfterDays =
      report.settings[static_cast<std::size_t>(rent_config::Key::BountyAfterDays)];
  settings.summary = config_check::settingsInWords(report.settings);
  settings.needsLook = report.attentionLines > 0;
  for (const config_check::Finding& finding :
       config_check::findingsOn(report, config_check::Topic::File)) {
    settings.needsLook =
        settings.needsLook || finding.severity == config_check::Severity::Attention;
  }
  settings.checkStatus = config_check::exitStatus(report);
  return settings;
}

}  // namespace

bool play(const RunOptions& options, Stage& stage, Run& run, std::string& error) {
  run.settings = readSettings(stage.folder);
  DayRecorder recorder(options.calendar.size());
  scenario::Game game(stage.platform, stage.trace);
  game.watch(&recorder);
  std::error_code failed;
  std::filesystem::current_path(scenario::utf8Path(stage.folder), failed);
  if (failed) {
    error = "cannot enter the run's folder " + stage.folder + ": " + failed.message();
    return false;
  }
  game.note("working directory %s", stage.folder.c_str());
  game.setCash(options.cash);
  game.note("cash %lld", static_cast<long long>(options.cash));
  for (std::size_t index = 0; index < options.calendar.size() && !game.faulted(); ++index) {
    const std::int64_t calendar = options.calendar[index];
    game.setDay(static_cast<std::int32_t>(calendar));
    game.note("day %lld", static_cast<long long>(calendar));
    recorder.beginDay(calendar);
    if (index == 0 && !game.load(stage.plugin)) break;
    game.runPasses(1);
    const std::int64_t earned = options.income[index % options.income.size()];
    if (earned != 0) {
      game.addCash(earned);
      game.note("income %lld", static_cast<long long>(earned));
    }
    if (stage.dayPlayed) stage.dayPlayed(static_cast<int>(index) + 1);
  }
  game.unload();
  game.note("clock %llu ms", static_cast<unsigned long long>(game.clockMs()));
  game.watch(nullptr);
  if (game.faulted()) {
    error = "the plug-in broke the host's contract: " + game.firstFault();
    return false;
  }
  run.days = std::move(recorder.days());
  followLedger(run.days, run.settings.dailyRent);
  return true;
}

}  // namespace simulation
