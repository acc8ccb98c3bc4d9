/*
 * Plays one run. readSettings takes the values the settings check reads from the folder's
 * rent_config.ini. play then loads the plug-in into a scenario::Game with a DayRecorder watching
 * it, and Days drives the calendar and the income between the plug-in's checks. After unloading,
 * the recorded days go through followLedger with the daily rent and the bounty threshold. A fault,
 * a folder that cannot be entered or a ledger that cannot be followed returns false with error
 * filled in.
 */
#include "play.h"

#include <filesystem>

#include "report.h"

namespace simulation {
namespace {

Settings readSettings(const std::string& folder) {
  const config_check::Report report =
      config_check::checkSettingsFile(scenario::utf8Path(folder) / "rent_config.ini");
  Settings settings;
  settings.values = report.settings;
  settings.summary = config_check::settingsInWords(report.settings);
  // needsLook comes from the report's attention lines or from any file-topic finding of Attention
  // severity.
  settings.needsLook = report.attentionLines > 0;
  for (const config_check::Finding& finding :
       config_check::findingsOn(report, config_check::Topic::File)) {
    settings.needsLook =
        settings.needsLook || finding.severity == config_check::Severity::Attention;
  }
  settings.checkStatus = config_check::exitStatus(report);
  return settings;
}

// The host's turn between the script's checks: the day's income once the plug-in has settled,
// then the calendar's next day, and one more check of the plug-in's.
class Days final : public scenario::HostTurn {
 public:
  Days(const RunOptions& options, Stage& stage, scenario::Game& game, DayRecorder& recorder)
      : options_(options), stage_(stage), game_(game), recorder_(recorder) {}

  // Calendar values are narrowed to 32 bits for setDay; the recorder opens the day under the same
  // calendar value.
  void begin(std::size_t index) {
    const std::int64_t calendar = options_.calendar[index];
    game_.setDay(static_cast<std::int32_t>(calendar));
    game_.note("day %lld", static_cast<long long>(calendar));
    recorder_.beginDay(calendar);
  }

  bool next() override {
    // play has already begun day 0, so the first call only asks for the plug-in's first check;
    // each later call finishes the current day with its income before moving on.
    if (started_) {
      const std::int64_t earned = options_.income[index_ % options_.income.size()];
      if (earned != 0) {
        game_.addCash(earned);
        game_.note("income %lld", static_cast<long long>(earned));
      }
      if (stage_.dayPlayed) stage_.dayPlayed(static_cast<int>(index_) + 1);
      // Stops after the last calendar entry, or once the game has faulted, without beginning
      // another day.
      if (++index_ == options_.calendar.size() || game_.faulted()) return false;
      begin(index_);
    }
    started_ = true;
    return game_.askPasses(1);
  }

 private:
  const RunOptions& options_;
  Stage& stage_;
  scenario::Game& game_;
  DayRecorder& recorder_;
  std::size_t index_ = 0;
  bool started_ = false;
};

}  // namespace

std::int64_t settingValue(const Settings& settings, rent_config::Key key) {
  return settings.values[static_cast<std::size_t>(key)];
}

bool play(const RunOptions& options, Stage& stage, Run& run, std::string& error) {
  run.settings = readSettings(stage.folder);
  DayRecorder recorder(options.calendar.size());
  scenario::Game game(stage.platform, stage.trace);
  game.watch(&recorder);
  std::error_code failed;
  // This changes the working directory of the whole process, which is where the plug-in finds
  // rent_config.ini; nothing here changes it back.
  std::filesystem::current_path(scenario::utf8Path(stage.folder), failed);
  if (failed) {
    error = "cannot enter the run's folder " + stage.folder + ": " + failed.message();
    return false;
  }
  game.note("working directory %s", stage.folder.c_str());
  game.setCash(options.cash);
  game.note("cash %lld", static_cast<long long>(options.cash));
  // The first day is the plug-in's first check after it loads.
  Days days(options, stage, game, recorder);
  days.begin(0);
  // If loading fails, drive is skipped, but unload and the fault check still run.
  if (game.load(stage.plugin)) game.drive(days);
  game.unload();
  game.note("clock %llu ms", static_cast<unsigned long long>(game.clockMs()));
  // The recorder is detached before its days are moved out.
  game.watch(nullptr);
  if (game.faulted()) {
    error = "the plug-in broke the host's contract: " + game.firstFault();
    return false;
  }
  run.days = std::move(recorder.days());
  if (!followLedger(run.days, settingValue(run.settings, rent_config::Key::DailyRent),
                    settingValue(run.settings, rent_config::Key::BountyAfterDays), error)) {
    error = "the plug-in's ledger cannot be followed: " + error;
    return false;
  }
  return true;
}

}  // namespace simulation
