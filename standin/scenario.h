#pragma once
// Scenarios: the plug-in run the way the game runs it, from a script of lines, with every host
// call written as a trace. One interpreter for every build: the Wine runner plays the real DLL
// (standin/windows/runner.cpp), the native tests play the plug-in's code linked with them
// (tests/native/scenario_test.cpp), and so does the WebAssembly build in Node
// (standin/wasm/wasm_scenario_main.cpp); all three must write the same trace for a scenario.
//
// Scenario lines, in order; "#" starts a comment:
//   cwd DIR                 the working directory, where the plug-in looks for its settings
//                           (DIR is the rest of the line, blanks and all, in UTF-8)
//   scratch                 the working directory becomes a new empty temporary directory
//   write FILE TEXT         FILE in the working directory holds TEXT and a line feed
//   append FILE TEXT        TEXT and a line feed are added at the end of FILE
//   load PATH               the plug-in at PATH is loaded; its entry registers its script
//   unload                  the plug-in is unloaded (also done at the end)
//   day N                   the calendar shows day N from now on
//   day-during-notice N     the calendar turns to day N as the next notice wait begins
//   cash N / income N       the player's cash becomes N / grows by N cents
//   player N                the value GetPlayerIndex answers
//   pass N                  resume the script until it has waited 0 ms N times
//   pass-to-notice          resume the script to its next wait, which must be a notice's (a
//                           fault when it waits 0 ms), and leave it inside: an unload may follow
//   float-environment WORD...
//                           from the next call into the plug-in on, the host sets MXCSR as
//                           the host's own state changed by the WORDs (float_control.h:
//                           flush-to-zero, denormals-are-zero, round-down, round-up,
//                           round-toward-zero, unmask-inexact, unmask-others)
// A program may add verbs of its own (addVerb): the tests add the verbs that run tables of
// settings files and amounts through the plug-in (tests/scenario_tables/scenario_tables.h).
// A platform may have verbs of its own (Platform::ownVerb): the Wine runner's set a C locale,
// hold a file from another process and measure the process; a platform that cannot honour
// another's verb skips it, or ends the run there, and says so.
//
// The trace: the host calls (host_protocol.h), "load PATH" and "unload", the interpreter's notes
// as "# ..." lines, notes of a platform's own verbs as "# PLATFORM: ..." lines (the Wine
// runner's "# windows: ..."), and "FAULT: ..." for
// every breach of the host's contract or bad scenario line. Every return from the plug-in, its
// entry point's included, must leave the floating-point control bits as the host set them. Quiet
// loads write no trace and add nothing to the clock; their faults are written all the same.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host_protocol.h"

namespace scenario {

class Game;

// Scenario and table texts are UTF-8. A path made from char would be read in the ANSI code page
// on Windows, which cannot name every folder; one made from char8_t is UTF-8 on every build,
// and std::filesystem and the file streams open it through the wide calls there.
std::filesystem::path utf8Path(const std::string& text);

// A line of a scenario or a table as a fault quotes it: its first 60 bytes, cut between
// characters, and "..." when there is more, so that a fault is one short line whatever the line.
std::string excerpt(const std::string& line);

using Words = std::vector<std::string>;

// What became of a verb of a platform's own (Platform::ownVerb).
enum class Outcome {
  Done,
  Failed,   // its fault is written
  Unknown,  // no such verb: the line cannot be read
  // Another platform's verb, which this one cannot honour:
  Skipped,      // the run goes on; the plug-in's calls are the same without it
  RestNeedsIt,  // the run ends here: what follows depends on it
};

// Asked at each of the script's waits whether the script goes on (Platform::runScript).
class AtWait {
 public:
  // False: the script is left where it waits.
  virtual bool goOn() = 0;

 protected:
  ~AtWait() = default;
};

// How a run of the script ended (Platform::runScript).
enum class Ran {
  Left,         // at a wait, by the host's choice
  Returned,     // the script returned
  LeftEarlier,  // not run: it was left for good before, at a wait (a platform that calls it on
                // its own stack)
};

// What each build supplies: the plug-in's life, its script context, scratch directories and
// the verbs of its own.
class Platform {
 public:
  // Loads the plug-in named `path` in the scenario, whose entry registers its script with
  // game.host(). Returns the module handle, or nullptr after writing a fault.
  virtual void* loadPlugin(Game& game, const std::string& path) = 0;
  virtual void unloadPlugin() = 0;
  // A script context for `script`, which starts at the first resumeScript().
  virtual bool startScript(host_protocol::ScriptFunction script) = 0;
  // Runs the script from where it stands; after each of its waits, `atWait` says whether it
  // goes on. As the game's host does, this runs the script in a context of its own: resumed
  // (resumeScript) after each wait, which switches back (suspendScript), so a script left at a wait
  // can be run on later. A platform may instead call the script on its own stack and ask `atWait`
  // from inside the wait: no switch at a wait, but a script left is left for good.
  virtual Ran runScript(AtWait& atWait);
  // Runs the script until its next wait; false once it has returned.
  virtual bool resumeScript() = 0;
  // Inside a wait: back to whoever resumed the script.
  virtual void suspendScript() = 0;
  // The script of an unloaded plug-in is never resumed.
  virtual void dropScript() = 0;
  virtual bool enterScratchDirectory() = 0;
  // The bytes of the loaded plug-in's module variables, laid out alike for every load of the
  // same plug-in: the writable sections of the DLL's image, or natively its variables one after
  // the other. A table verb finds a setting there that no host call shows.
  virtual std::string moduleVariables() = 0;
  // A verb of the platform's own, or of another platform's that it knows; `words` are the line's
  // words, `text` the line without its comment.
  virtual Outcome ownVerb(Game& game, const Words& words, const std::string& text) = 0;
  // The name its own verbs' notes carry ("# NAME: ...").
  virtual const char* name() const = 0;

 protected:
  ~Platform() = default;
};

// What the plug-in did while a table verb watched it.
struct Observed {
  std::vector<std::int32_t> removed;  // RemoveCash amounts
  int bounties = 0;                   // SetPlayerBounty calls
  std::vector<std::vector<std::string>> notices;
};

// What the plug-in does to the game, as the game sees it happen: a simulation records its days
// from these calls rather than from the trace.
class GameWatcher {
 public:
  virtual void cashRead(std::int32_t cents) = 0;
  virtual void cashRemoved(std::int32_t cents) = 0;
  virtual void bountySet(std::int32_t cents) = 0;
  virtual void noticeShown(const std::vector<std::string>& texts) = 0;

 protected:
  ~GameWatcher() = default;
};

#define SCENARIO_PRINTF(formatIndex, firstArgument) \
  __attribute__((format(printf, formatIndex, firstArgument)))

// The host's turn, once the script has made the waits it was asked for (Game::drive).
class HostTurn {
 public:
  // Does the host's work; true after asking for more waits (Game::askPasses, askNotice), and
  // the script goes on; false, and the script is left where it waits.
  virtual bool next() = 0;

 protected:
  ~HostTurn() = default;
};

// The scripted game behind the host: its world, the trace, the clock, and the plug-in's loads.
class Game final : public host_protocol::World, public host_protocol::Reporter {
 public:
  // A null `trace` writes none: a run that only wants its days pays for no text.
  Game(Platform& platform, std::FILE* trace) : platform_(platform), trace_(trace) {}
  host_protocol::HostProtocol& host() { return host_; }

  bool load(const std::string& path);
  void unload();
  // Resumes the script until it has made `passes` waits of 0 ms. Where the platform leaves a
  // script for good, this works once a load: a host that runs the script again and again asks
  // for its waits in a drive instead.
  void runPasses(int passes);
  // Resumes the script to its next wait, which must be longer than 0 ms: a notice on screen.
  void runToNotice();
  // The same, asked for a drive; false, after a fault, when no script is loaded.
  bool askPasses(int passes);
  bool askNotice();
  // Runs the script for the waits asked for, then gives `turn` its turn, and again, until the
  // turn leaves the script. Where the platform runs the script on the host's stack, the turn
  // runs inside the script's wait, and the script is left for good.
  void drive(HostTurn& turn);

  void setDay(std::int32_t day) { day_ = day; }
  void setDayDuringNextNotice(std::int32_t day);
  void setCash(std::int64_t cents) { cash_ = cents; }
  void addCash(std::int64_t cents) { cash_ += cents; }
  void setPlayer(std::int32_t player) { player_ = player; }

  // A "# " line of the trace.
  void note(const char* format, ...) SCENARIO_PRINTF(2, 3);
  // A "# PLATFORM: " line: the note of a verb of the platform's own.
  void platformNote(const char* format, ...) SCENARIO_PRINTF(2, 3);
  // A "FAULT: " line; the run then fails. It ends a quiet stretch.
  void fail(const char* format, ...) SCENARIO_PRINTF(2, 3);
  bool faulted() const { return faulted_; }
  // The message of the first fault, for one line that says what went wrong.
  const std::string& firstFault() const { return firstFault_; }
  // Drops trace lines, and the clock stands still, while on.
  void setQuiet(bool on) { quiet_ = on; }
  // What the plug-in does from now on is added to `observed` (nullptr: to nothing).
  void observe(Observed* observed) { observed_ = observed; }
  void watch(GameWatcher* watcher) { watcher_ = watcher; }
  std::uint64_t clockMs() const { return clock_; }

  // The world, as the host protocol asks for it.
  std::int32_t calendarDay() override { return day_; }
  std::int32_t cashCents() override;
  std::int32_t playerIndex() override { return player_; }
  void removeCash(std::int32_t cents) override;
  void setBounty(std::int32_t player, std::int32_t cents) override;
  void showNotice(const std::vector<std::string>& texts) override;
  void suspend(std::uint32_t milliseconds) override;
  void traceLine(const std::string& line) override;
  bool tracing() const override { return !quiet_ && trace_ != nullptr; }
  void fault(const std::string& message) override;

 private:
  class Driver;

  void write(const char* prefix, const char* format, va_list args);
  // What a drive does at each wait; `turn` may be nullptr: none.
  bool afterWait(HostTurn* turn);
  // Gives `turn` its turns until it asks for waits (true) or leaves the script (false).
  bool moreWaitsAsked(HostTurn* turn);
  void drive(HostTurn* turn);

  Platform& platform_;
  std::FILE* trace_;
  host_protocol::HostProtocol host_{*this, *this};
  bool loaded_ = false;
  bool scriptStarted_ = false;
  bool quiet_ = false;
  bool faulted_ = false;
  Observed* observed_ = nullptr;
  GameWatcher* watcher_ = nullptr;
  std::string firstFault_;
  std::uint32_t lastWait_ = 0;
  int passesAsked_ = 0;  // waits of 0 ms still to come
  bool noticeAsked_ = false;
  std::uint64_t clock_ = 0;
  std::int32_t day_ = 0;
  bool dayPending_ = false;
  std::int32_t pendingDay_ = 0;
  std::int64_t cash_ = 0;
  std::int32_t player_ = 0;
};

// How a scenario ended.
struct Result {
  bool faulted = false;
  // The run ended at another platform's verb, which its own could not honour; the trace stops
  // before it.
  bool endedAtForeignVerb = false;
  // Verbs of a platform's own that the run reached, the one it ended at included.
  int platformVerbs = 0;
};

// A verb a program adds to the language: it does what the line's `words` (the verb's name
// first) say, writing its own notes and faults, and returns false when the words make no sense
// to it.
using AddedVerb = bool (*)(Game& game, Platform& platform, const Words& words);
void addVerb(const char* name, std::size_t words, AddedVerb run);

// Runs the scenario read from `lines`, then unloads the plug-in and notes the clock.
Result run(std::FILE* lines, Game& game, Platform& platform);

// The lines of `trace`, written on the platform `platform`, that a run elsewhere, which cannot
// honour that platform's own verbs, must write, given how it ended: without their
// "# PLATFORM: " notes, and up to the verb it ended at.
std::vector<std::string> withoutPlatformNotes(const std::string& platform,
                                              const std::vector<std::string>& trace,
                                              const Result& result);

}  // namespace scenario
