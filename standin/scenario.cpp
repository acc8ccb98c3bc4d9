#include "scenario.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "float_control.h"
#include "scenario_tables.h"

namespace scenario {

std::filesystem::path utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

namespace {

// The script that the next script context starts, with its host.
struct StartingScript {
  host_protocol::HostProtocol* host = nullptr;
  host_protocol::ScriptFunction script = nullptr;
} starting;

// Where each script context starts: control enters the plug-in, in the host's chosen
// floating-point environment, on whichever thread or fiber the platform runs the script.
void enterScript() {
  const StartingScript script = starting;
  script.host->enterPlugin();
  script.script();
}

}  // namespace

bool Game::load(const std::string& path) {
  traceLine("load " + path);
  host_.forgetRegistration();
  host_.enterPlugin();
  void* module = platform_.loadPlugin(*this, path);
  host_.leftPlugin("its entry point (load)");
  if (module == nullptr) return false;
  loaded_ = true;
  if (host_.registeredScript() == nullptr) {
    fail("the plug-in registered no script");
    return false;
  }
  if (host_.registeredModule() != module) {
    fail("register with %p, the module is %p", host_.registeredModule(), module);
  }
  starting = {&host_, host_.registeredScript()};
  scriptStarted_ = platform_.startScript(enterScript);
  if (!scriptStarted_) fail("no script context for the plug-in's script");
  return scriptStarted_;
}

void Game::unload() {
  if (!loaded_) return;
  traceLine("unload");
  host_.enterPlugin();
  platform_.unloadPlugin();
  host_.leftPlugin("its entry point (unload)");
  loaded_ = false;
  if (host_.forgetNoticeTexts()) {
    note("unloaded with a notice on screen: the host reads its texts no more");
  }
  if (!host_.unregistered()) fail("the plug-in did not unregister on unload");
  if (scriptStarted_) platform_.dropScript();
  scriptStarted_ = false;
}

void Game::setDayDuringNextNotice(std::int32_t day) {
  dayPending_ = true;
  pendingDay_ = day;
}

void Game::runPasses(int passes) {
  if (!scriptStarted_) {
    fail("pass before load");
    return;
  }
  while (passes > 0 && resumeOnce()) {
    if (lastWait_ == 0) --passes;
  }
}

void Game::runToNotice() {
  if (!scriptStarted_) {
    fail("pass before load");
    return;
  }
  if (resumeOnce() && lastWait_ == 0) fail("pass-to-notice: the script waited 0 ms, no notice");
}

bool Game::resumeOnce() {
  if (!platform_.resumeScript()) {
    fail("the script returned");
    return false;
  }
  if (!quiet_) clock_ += lastWait_;
  if (lastWait_ != 0 && dayPending_) {
    dayPending_ = false;
    day_ = pendingDay_;
    note("the calendar turns to day %" PRId32 " during the notice", day_);
  }
  return true;
}

std::int32_t Game::cashCents() {
  const std::int32_t cents = static_cast<std::int32_t>(
      cash_ > INT32_MAX ? INT32_MAX : (cash_ < INT32_MIN ? INT32_MIN : cash_));
  if (watcher_ != nullptr) watcher_->cashRead(cents);
  return cents;
}

void Game::removeCash(std::int32_t cents) {
  cash_ -= cents;
  if (observed_ != nullptr) observed_->removed.push_back(cents);
  if (watcher_ != nullptr) watcher_->cashRemoved(cents);
}

void Game::setBounty(std::int32_t, std::int32_t cents) {
  if (observed_ != nullptr) ++observed_->bounties;
  if (watcher_ != nullptr) watcher_->bountySet(cents);
}

void Game::showNotice(const std::vector<std::string>& texts) {
  if (observed_ != nullptr) observed_->notices.push_back(texts);
  if (watcher_ != nullptr) watcher_->noticeShown(texts);
}

void Game::suspend(std::uint32_t milliseconds) {
  lastWait_ = milliseconds;
  platform_.suspendScript();
}

void Game::traceLine(const std::string& line) {
  if (quiet_ || trace_ == nullptr) return;
  std::fputs(line.c_str(), trace_);
  std::fputc('\n', trace_);
}

void Game::fault(const std::string& message) {
  fail("%s", message.c_str());
}

void Game::write(const char* prefix, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  traceLine(prefix + std::string(text));
}

void Game::note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write("# ", format, args);
  va_end(args);
}

void Game::windowsNote(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write("# windows: ", format, args);
  va_end(args);
}

void Game::fail(const char* format, ...) {
  faulted_ = true;
  quiet_ = false;
  va_list args;
  va_start(args, format);
  if (firstFault_.empty()) {
    va_list copy;
    va_copy(copy, args);
    char text[1024];
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    firstFault_ = text;
  }
  write("FAULT: ", format, args);
  va_end(args);
}

namespace {

Words split(const std::string& text) {
  Words words;
  std::size_t at = text.find_first_not_of(" \t");
  while (at != std::string::npos) {
    const std::size_t end = text.find_first_of(" \t", at);
    words.push_back(text.substr(at, end - at));
    at = text.find_first_not_of(" \t", end);
  }
  return words;
}

// The line from its word `index` on, the blanks inside kept: a text or a path may hold blanks.
std::string wordsFrom(const std::string& text, std::size_t index) {
  std::size_t at = text.find_first_not_of(" \t");
  for (std::size_t word = 0; word < index; ++word) {
    at = text.find_first_not_of(" \t", text.find_first_of(" \t", at));
  }
  return text.substr(at, text.find_last_not_of(" \t") + 1 - at);
}

bool parseInt(const std::string& text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0';
}

// The name is UTF-8: a stream opened on a path reaches any name Windows allows.
bool writeFile(const std::string& name, const std::string& content, bool append) {
  std::ofstream file(utf8Path(name), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  file << content << '\n';
  file.close();
  return !file.fail();
}

enum class Step { Next, Stop, EndForWindows };

// What became of a line for the verbs every build honours.
enum class Done {
  Yes,
  NotMine,     // none of them
  Unreadable,  // one of them, but its words do not fit or it cannot be done
  Stopped,     // the scenario cannot go on; the fault is written
};

class Interpreter {
 public:
  Interpreter(Game& game, Platform& platform) : game_(game), platform_(platform) {}

  Step line(int number, const std::string& raw);
  int windowsVerbs() const { return windowsVerbs_; }

 private:
  Done verb(const Words& words, const std::string& text);

  Game& game_;
  Platform& platform_;
  int windowsVerbs_ = 0;
};

Step Interpreter::line(int number, const std::string& raw) {
  const std::string text = raw.substr(0, raw.find('#'));
  const Words words = split(text);
  if (words.empty()) return Step::Next;
  Done done = verb(words, text);
  if (done == Done::NotMine) {
    const Outcome outcome = platform_.windowsVerb(game_, words, text);
    if (outcome != Outcome::Unknown) ++windowsVerbs_;
    switch (outcome) {
      case Outcome::Done:
      case Outcome::SkippedNatively:
        return Step::Next;
      case Outcome::RestNeedsWindows:
        return Step::EndForWindows;
      case Outcome::Failed:
        return Step::Stop;
      case Outcome::Unknown:
        done = Done::Unreadable;
        break;
    }
  }
  if (done == Done::Unreadable) {
    game_.fail("scenario line %d: cannot read \"%s\"", number, raw.c_str());
  }
  return done == Done::Yes ? Step::Next : Step::Stop;
}

Done Interpreter::verb(const Words& words, const std::string& text) {
  const std::string& verb = words[0];
  const std::size_t count = words.size();
  if (verb == "cwd" && count >= 2) {
    const std::string directory = wordsFrom(text, 1);
    std::error_code error;
    std::filesystem::current_path(utf8Path(directory), error);
    if (error) return Done::Unreadable;
    game_.note("working directory %s", directory.c_str());
  } else if (verb == "scratch" && count == 1) {
    if (!platform_.enterScratchDirectory()) return Done::Unreadable;
    game_.note("working directory: a new empty directory");
  } else if ((verb == "write" || verb == "append") && count >= 3) {
    if (!writeFile(words[1], wordsFrom(text, 2), verb == "append")) return Done::Unreadable;
    game_.note("%s", text.c_str());
  } else if (verb == "load" && count == 2) {
    if (!game_.load(words[1])) return Done::Stopped;
  } else if (verb == "unload" && count == 1) {
    game_.unload();
  } else if (verb == "pass-to-notice" && count == 1) {
    game_.runToNotice();
  } else if (verb == "float-environment" && count >= 2) {
    float_control::State state = game_.host().hostFloatState();
    for (std::size_t i = 1; i < count; ++i) {
      const std::optional<float_control::State> changed =
          float_control::withSetting(state, words[i]);
      if (!changed) return Done::Unreadable;
      state = *changed;
    }
    game_.host().setFloatEnvironment(state);
    game_.note("floating-point environment: %s", wordsFrom(text, 1).c_str());
  } else if (verb == "dollar-texts" && count == 2) {
    runDollarTexts(game_, platform_, words[1]);
  } else if ((verb == "config-cases" || verb == "config-cases-here") && count == 3) {
    const bool here = verb == "config-cases-here";
    runConfigCases(game_, platform_, words[1], words[2],
                   here ? ProbeDirectory::Working : ProbeDirectory::Scratch);
  } else if (verb == "config-case-files" && count == 3) {
    writeConfigCaseFiles(game_, words[1], words[2]);
  } else {
    long long value = 0;
    const bool numeric = count == 2 && parseInt(words[1], value);
    if (!numeric) {
      return Done::NotMine;
    } else if (verb == "day") {
      game_.setDay(static_cast<std::int32_t>(value));
      game_.note("day %lld", value);
    } else if (verb == "day-during-notice") {
      game_.setDayDuringNextNotice(static_cast<std::int32_t>(value));
    } else if (verb == "cash") {
      game_.setCash(value);
      game_.note("cash %lld", value);
    } else if (verb == "income") {
      game_.addCash(value);
      game_.note("income %lld", value);
    } else if (verb == "player") {
      game_.setPlayer(static_cast<std::int32_t>(value));
    } else if (verb == "pass") {
      game_.runPasses(static_cast<int>(value));
    } else {
      return Done::NotMine;
    }
  }
  return Done::Yes;
}

}  // namespace

Result run(std::FILE* lines, Game& game, Platform& platform) {
  Interpreter interpreter(game, platform);
  Result result;
  char buffer[1024];
  for (int number = 1; std::fgets(buffer, sizeof buffer, lines) != nullptr; ++number) {
    std::string raw = buffer;
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) raw.pop_back();
    const Step step = interpreter.line(number, raw);
    if (step == Step::EndForWindows) {
      result.endedForWindows = true;
      game.setQuiet(true);
      break;
    }
    if (step == Step::Stop) break;
  }
  game.unload();
  if (!result.endedForWindows) {
    game.note("clock %llu ms", static_cast<unsigned long long>(game.clockMs()));
  }
  game.setQuiet(false);
  result.faulted = game.faulted();
  result.windowsVerbs = interpreter.windowsVerbs();
  return result;
}

std::vector<std::string> withoutWindowsNotes(const std::vector<std::string>& windowsTrace,
                                             const Result& result) {
  std::vector<std::string> lines;
  int windowsNotes = 0;
  for (const std::string& line : windowsTrace) {
    if (!line.starts_with("# windows: ")) {
      lines.push_back(line);
    } else if (++windowsNotes == result.windowsVerbs && result.endedForWindows) {
      break;
    }
  }
  return lines;
}

}  // namespace scenario
