/*
 * Plays a scenario against a Game, line by line. The Interpreter turns each line into a verb, and
 * a line that asks for waits hands control to the plug-in's script through Platform::runScript. At
 * each wait the Driver calls Game::afterWait, which counts the wait; once the asked waits are
 * spent, the Interpreter plays further lines as the host's turn, so lines and script alternate
 * within one drive, which a load, an unload or the end closes. Game also serves as the host
 * protocol's World and Reporter, handing cash, bounties and notices to an observer or watcher and
 * writing trace lines and faults.
 */
#include "scenario.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "float_control.h"

namespace scenario {

// The bytes go in through u8string, so the name is read as UTF-8 and not in the narrow locale's
// code page.
std::filesystem::path utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string excerpt(const std::string& line) {
  constexpr std::size_t kBytes = 60;
  if (line.size() <= kBytes) return line;
  // Example: a 100-byte line keeps its first 57 bytes plus "...", 60 in all; when byte 57 is a
  // UTF-8 continuation byte, the cut moves back, at most three bytes, so no character is split.
  std::size_t end = kBytes - 3;
  // Back to the first byte of a character: UTF-8's others are 10xxxxxx, three at most.
  for (int back = 0; back < 3 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80; ++back) {
    --end;
  }
  return line.substr(0, end) + "...";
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
  // Copied first: starting is a single global that the next load rewrites.
  const StartingScript script = starting;
  script.host->enterPlugin();
  script.script();
}

}  // namespace

bool Game::load(const std::string& path) {
  traceLine("load " + path);
  // Cleared first, so the checks below see only what this load's entry point registered.
  host_.forgetRegistration();
  // The entry point runs as plug-in code: the chosen floating-point environment is set before it
  // and checked after it, as at every host call.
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
    // A wrong handle is a fault, but the load goes on; a missing script stops it.
    fail("register with %p, the module is %p", host_.registeredModule(), module);
  }
  // Passed through the global, since startScript takes a plain function with no context.
  starting = {&host_, host_.registeredScript()};
  scriptStarted_ = platform_.startScript(enterScript);
  if (!scriptStarted_) fail("no script context for the plug-in's script");
  return scriptStarted_;
}

void Game::unload() {
  // A no-op without a load, so run may unload at its end whatever the scenario did.
  if (!loaded_) return;
  traceLine("unload");
  host_.enterPlugin();
  platform_.unloadPlugin();
  host_.leftPlugin("its entry point (unload)");
  loaded_ = false;
  // The texts lay in the plug-in's memory, so they are dropped after the unload; a notice still up
  // earns only a note.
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

// resumeScript runs the script to its next wait and reports false when it did not stop at one; the
// AtWait may leave the script suspended at a wait, ready for a later drive.
Ran Platform::runScript(AtWait& atWait) {
  while (resumeScript()) {
    if (!atWait.goOn()) return Ran::Left;
  }
  return Ran::Returned;
}

class Game::Driver final : public AtWait {
 public:
  Driver(Game& game, HostTurn* turn) : game_(game), turn_(turn) {}
  bool goOn() override { return game_.afterWait(turn_); }

 private:
  Game& game_;
  HostTurn* turn_;
};

void Game::runPasses(int passes) {
  if (askPasses(passes)) drive(nullptr);
}

void Game::runToNotice() {
  if (askNotice()) drive(nullptr);
}

bool Game::askPasses(int passes) {
  if (!scriptStarted_) {
    fail("pass before load");
    return false;
  }
  passesAsked_ = passes;
  return true;
}

bool Game::askNotice() {
  if (!scriptStarted_) {
    fail("pass before load");
    return false;
  }
  noticeAsked_ = true;
  return true;
}

void Game::drive(HostTurn& turn) {
  drive(&turn);
}

bool Game::moreWaitsAsked(HostTurn* turn) {
  // A spent or negative pass count is reset to 0, so it never carries over. Without a turn (a
  // drive of its own) or when the turn asks for no waits, it returns false.
  while (passesAsked_ <= 0 && !noticeAsked_) {
    passesAsked_ = 0;
    if (turn == nullptr || !turn->next()) return false;
  }
  return true;
}

void Game::drive(HostTurn* turn) {
  if (!moreWaitsAsked(turn)) return;
  Driver driver(*this, turn);
  const Ran ran = platform_.runScript(driver);
  // Left: the script sits suspended at a wait with nothing more asked.
  if (ran == Ran::Left) return;
  // The script is no longer at a wait, so the waits still asked can never be served and are
  // dropped.
  passesAsked_ = 0;
  noticeAsked_ = false;
  if (ran == Ran::Returned) {
    fail("the script returned");
  } else {
    fail("the script was left for good at an earlier wait: ask for all its waits in one drive");
  }
}

bool Game::afterWait(HostTurn* turn) {
  // The clock adds the time of every wait, except while quiet.
  if (!quiet_) clock_ += lastWait_;
  // The pending day takes only a wait longer than 0 ms: with day-during-notice 5 and waits of 0
  // and then 2000 ms, the day turns at the second wait.
  if (lastWait_ != 0 && dayPending_) {
    dayPending_ = false;
    day_ = pendingDay_;
    note("the calendar turns to day %" PRId32 " during the notice", day_);
  }
  // pass-to-notice is spent by the next wait, whatever its length, and faults when that wait was 0
  // ms. pass counts only 0 ms waits, so pass 3 also runs through any longer waits among the three.
  if (noticeAsked_) {
    noticeAsked_ = false;
    if (lastWait_ == 0) fail("pass-to-notice: the script waited 0 ms, no notice");
  } else if (lastWait_ == 0) {
    --passesAsked_;
  }
  return moreWaitsAsked(turn);
}

std::int32_t Game::cashCents() {
  // cash_ may lie outside the int32 range, and the game's answer saturates: 3000000000 cents reads
  // as INT32_MAX.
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
  // Quiet suppresses every trace line; run uses it to hide what follows another platform's verb.
  if (quiet_ || trace_ == nullptr) return;
  std::fputs(line.c_str(), trace_);
  std::fputc('\n', trace_);
}

void Game::fault(const std::string& message) {
  fail("%s", message.c_str());
}

// The text is only formatted when tracing; vsnprintf cuts anything past 1023 bytes.
void Game::write(const char* prefix, const char* format, va_list args) {
  if (!tracing()) return;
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

void Game::platformNote(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write((std::string("# ") + platform_.name() + ": ").c_str(), format, args);
  va_end(args);
}

void Game::fail(const char* format, ...) {
  faulted_ = true;
  // A fault ends quiet, so it is written even when the run had gone quiet.
  quiet_ = false;
  va_list args;
  va_start(args, format);
  // Only the first fault's text is kept; the copy is needed because write consumes args again
  // below.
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
    // With no blank after the word, end is npos: substr takes the rest, and the search from npos
    // returns npos, which ends the loop.
    words.push_back(text.substr(at, end - at));
    at = text.find_first_not_of(" \t", end);
  }
  return words;
}

// The line from its word `index` on, the blanks inside kept: a text or a path may hold blanks.
std::string wordsFrom(const std::string& text, std::size_t index) {
  // Callers check the word count first, so the word at index exists. Example: "write a.txt hello
  // world" with index 2 gives "hello  world", the double blank kept.
  std::size_t at = text.find_first_not_of(" \t");
  for (std::size_t word = 0; word < index; ++word) {
    at = text.find_first_not_of(" \t", text.find_first_of(" \t", at));
  }
  return text.substr(at, text.find_last_not_of(" \t") + 1 - at);
}

bool parseInt(const std::string& text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be the number: "12x" and "" both fail.
  return end != text.c_str() && *end == '\0';
}

// The name is UTF-8: a stream opened on a path reaches any name Windows allows.
bool writeFile(const std::string& name, const std::string& content, bool append) {
  // append writes at the end, otherwise the file is truncated; the content always gets a trailing
  // newline.
  std::ofstream file(utf8Path(name), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  file << content << '\n';
  file.close();
  // Checked after close, so a failed open, write or flush all report false.
  return !file.fail();
}

struct AddedVerbEntry {
  std::string name;
  std::size_t words;
  AddedVerb run;
};

std::vector<AddedVerbEntry>& addedVerbs() {
  // A function-local static, so addVerb works even from other files' static initializers, before
  // run.
  static std::vector<AddedVerbEntry> verbs;
  return verbs;
}

const AddedVerbEntry* findAddedVerb(const Words& words) {
  for (const AddedVerbEntry& verb : addedVerbs()) {
    // Matched by name and exact word count, so one name may be added once for each count.
    if (verb.name == words[0] && verb.words == words.size()) return &verb;
  }
  return nullptr;
}

enum class Step {
  Next,
  Resume,      // the line asked the script for waits
  ScriptEnds,  // a load or an unload: the script of the last load is over
  Stop,
  RestNeedsIt,  // a verb of another platform's, which this one cannot honour
  End,          // no lines left
};

// What became of a line for the verbs every build honours.
enum class Done {
  Yes,
  AskedWaits,
  Reloaded,    // a load or an unload
  NotMine,     // none of them
  Unreadable,  // one of them, but its words do not fit or it cannot be done
  Stopped,     // the scenario cannot go on; the fault is written
};

// The lines are played between the script's waits: as the host's turn in a drive of the
// script, which ends at a load or an unload, at the end and at a line that stops the run.
class Interpreter final : public HostTurn {
 public:
  Interpreter(Game& game, Platform& platform, std::FILE* lines)
      : game_(game), platform_(platform), lines_(lines) {}

  // Plays lines up to one that asks the script for waits or ends its turn.
  Step play();
  bool next() override {
    // The Driver calls this at a wait once the asked waits are spent; only Resume lets the script
    // run on, and the step is kept for run to act on after the drive.
    last_ = play();
    return last_ == Step::Resume;
  }
  // What ended the last turn.
  Step last() const { return last_; }
  int platformVerbs() const { return platformVerbs_; }

 private:
  Step line(int number, const std::string& raw);
  Done verb(const Words& words, const std::string& text);

  Game& game_;
  Platform& platform_;
  std::FILE* lines_;
  int number_ = 0;
  Step last_ = Step::Next;
  int platformVerbs_ = 0;
};

// The next line of `file` without its end, however long; false when none is left.
bool nextLine(std::FILE* file, std::string& line) {
  line.clear();
  int c = std::getc(file);
  if (c == EOF) return false;
  // Read byte by byte, so a line of any length fits; a last line without a newline still counts,
  // and carriage returns at its end are dropped.
  for (; c != EOF && c != '\n'; c = std::getc(file)) line += static_cast<char>(c);
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

Step Interpreter::play() {
  for (std::string raw; nextLine(lines_, raw);) {
    const Step step = line(++number_, raw);
    if (step != Step::Next) return step;
  }
  return Step::End;
}

Step Interpreter::line(int number, const std::string& raw) {
  // Everything from the first # on is a comment, even inside a text word.
  const std::string text = raw.substr(0, raw.find('#'));
  const Words words = split(text);
  if (words.empty()) return Step::Next;
  Done done = verb(words, text);
  if (done == Done::NotMine) {
    const Outcome outcome = platform_.ownVerb(game_, words, text);
    // Counted for withoutPlatformNotes, which pairs platform notes with these verbs.
    if (outcome != Outcome::Unknown) ++platformVerbs_;
    switch (outcome) {
      case Outcome::Done:
      case Outcome::Skipped:
        return Step::Next;
      case Outcome::RestNeedsIt:
        return Step::RestNeedsIt;
      case Outcome::Failed:
        return Step::Stop;
      case Outcome::Unknown:
        done = Done::Unreadable;
        break;
    }
  }
  switch (done) {
    case Done::Yes:
      return Step::Next;
    case Done::AskedWaits:
      return Step::Resume;
    case Done::Reloaded:
      return Step::ScriptEnds;
    case Done::Unreadable:
      game_.fail("scenario line %d: cannot read \"%s\"", number, excerpt(raw).c_str());
      return Step::Stop;
    // Stopped, whose fault the failing call has already written.
    default:
      return Step::Stop;
  }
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
    // A failed load stops the scenario; a successful one ends the drive, since the old script is
    // gone.
    if (!game_.load(words[1])) return Done::Stopped;
    return Done::Reloaded;
  } else if (verb == "unload" && count == 1) {
    game_.unload();
    return Done::Reloaded;
  } else if (verb == "pass-to-notice" && count == 1) {
    // A refused ask falls through to Done::Yes: its fault is written, and the lines go on.
    if (game_.askNotice()) return Done::AskedWaits;
  } else if (verb == "float-environment" && count >= 2) {
    // The words apply to the host's own state, not to the last environment, so each line states
    // the whole environment.
    float_control::State state = game_.host().hostFloatState();
    for (std::size_t i = 1; i < count; ++i) {
      const std::optional<float_control::State> changed =
          float_control::withSetting(state, words[i]);
      if (!changed) return Done::Unreadable;
      state = *changed;
    }
    game_.host().setFloatEnvironment(state);
    game_.note("floating-point environment: %s", wordsFrom(text, 1).c_str());
  } else if (const AddedVerbEntry* added = findAddedVerb(words)) {
    if (!added->run(game_, platform_, words)) return Done::Unreadable;
  } else {
    long long value = 0;
    // Every remaining verb takes exactly one integer word; any other shape belongs to the
    // platform.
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
      if (game_.askPasses(static_cast<int>(value))) return Done::AskedWaits;
    } else {
      return Done::NotMine;
    }
  }
  return Done::Yes;
}

}  // namespace

void addVerb(const char* name, std::size_t words, AddedVerb run) {
  addedVerbs().push_back({name, words, run});
}

Result run(std::FILE* lines, Game& game, Platform& platform) {
  Interpreter interpreter(game, platform, lines);
  Result result;
  for (Step step = interpreter.play(); step != Step::Stop && step != Step::End;) {
    // The rest of the lines is not played; quiet hides the closing unload and clock note, so the
    // trace ends at that verb.
    if (step == Step::RestNeedsIt) {
      result.endedAtForeignVerb = true;
      game.setQuiet(true);
      break;
    }
    if (step == Step::Resume) {
      // The drive plays further lines itself as the host's turn, so the interpreter's last step,
      // not a new play, says what comes next.
      game.drive(interpreter);
      // The turn that left the script says how the run goes on; the script's return, too.
      step = interpreter.last();
      // A Resume still standing means the script ended before those waits could run, so play goes
      // on from the next line.
      if (step != Step::Resume) continue;
    }
    step = interpreter.play();
  }
  // Every run ends with an unload, whether its lines ended, stopped or met a foreign verb.
  game.unload();
  if (!result.endedAtForeignVerb) {
    game.note("clock %llu ms", static_cast<unsigned long long>(game.clockMs()));
  }
  game.setQuiet(false);
  result.faulted = game.faulted();
  result.platformVerbs = interpreter.platformVerbs();
  return result;
}

std::vector<std::string> withoutPlatformNotes(const std::string& platform,
                                              const std::vector<std::string>& trace,
                                              const Result& result) {
  // Drops the lines of this platform's notes. After a foreign verb, the platformVerbs-th such note
  // also cuts off everything after it, so traces of different platforms compare only up to where
  // both played.
  const std::string notePrefix = "# " + platform + ": ";
  std::vector<std::string> lines;
  int platformNotes = 0;
  for (const std::string& line : trace) {
    if (!line.starts_with(notePrefix)) {
      lines.push_back(line);
    } else if (++platformNotes == result.platformVerbs && result.endedAtForeignVerb) {
      break;
    }
  }
  return lines;
}

}  // namespace scenario
