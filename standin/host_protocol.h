#pragma once
// The script host's side of every call the plug-in makes, for every stand-in host: the native
// test double, the stand-in ScriptHookRDR2.dll that the Wine runner binds, and the WebAssembly
// build's host of the linked plug-in (native_host.h). Each host supplies a World (the game's
// answers, and how the script is suspended at a wait) and a Reporter (where trace lines and
// faults go); everything the host's contract says lives here, once.
//
// It is as unkind as that contract allows: a 32-bit result comes with garbage in the high half
// of its slot, every host call makes the last result slot stale, and each text handed to
// SetNoticeText is read again at ClearNotice, so a text released or changed too early shows;
// a text must be ASCII, which every code page the game may read it in shows alike.
// Answers are chosen by the game's own table of natives (game_natives.h), never by the
// plug-in's names for them. At every call into the plug-in (the return of each host call) it
// sets the floating-point environment a test chose, and at every return from it (each host
// call) it faults when the plug-in changed the control bits (float_control.h).
//
// One trace line per host call:
//   register
//   unregister (the registered handle) | unregister (another handle)
//   wait <ms>
//   <Native>(<arguments>) [-> <result>]
// An argument is its signed 32-bit value when its high half is zero, its raw value in hex
// otherwise, and the quoted text for SetNoticeText. An unknown native is named by its hash.

#include <cstdint>
#include <string>
#include <vector>

#include "float_control.h"
#include "game_natives.h"

namespace host_protocol {

using ScriptFunction = void (*)();

// The game behind the host: what the natives report and what they change.
class World {
 public:
  virtual std::int32_t calendarDay() = 0;
  virtual std::int32_t cashCents() = 0;
  virtual std::int32_t playerIndex() = 0;
  virtual void removeCash(std::int32_t cents) = 0;
  virtual void setBounty(std::int32_t player, std::int32_t cents) = 0;
  // ShowNotice, with the texts set since the last notice.
  virtual void showNotice(const std::vector<std::string>& texts) = 0;
  // scriptWait, once it is traced: the script gives up control until the host resumes it.
  virtual void suspend(std::uint32_t milliseconds) = 0;

 protected:
  ~World() = default;
};

class Reporter {
 public:
  virtual void traceLine(const std::string& line) = 0;
  // Whether trace lines are kept: a host that keeps none is spared building them.
  virtual bool tracing() const { return true; }
  // A breach of the host's contract by the plug-in.
  virtual void fault(const std::string& message) = 0;

 protected:
  ~Reporter() = default;
};

struct NativeCall {
  std::uint64_t hash = 0;
  std::vector<std::uint64_t> arguments;
};

class HostProtocol {
 public:
  HostProtocol(World& world, Reporter& reporter) : world_(world), reporter_(reporter) {}
  virtual ~HostProtocol() = default;

  // The host's six functions; a host that records more than the trace extends them.
  virtual void scriptRegister(void* module, ScriptFunction script);
  virtual void scriptUnregister(void* module);
  virtual void scriptWait(std::uint32_t milliseconds);
  virtual void nativeInit(std::uint64_t hash);
  virtual void nativePush64(std::uint64_t value);
  virtual std::uint64_t* nativeCall();

  // Forgets the last load's registration, for the next load.
  void forgetRegistration();
  void* registeredModule() const { return registeredModule_; }
  ScriptFunction registeredScript() const { return script_; }
  bool unregistered() const { return unregistered_; }
  // The native call that nativeCall finished last.
  const NativeCall& lastCall() const { return call_; }

  // The floating-point control state the plug-in is given, from the next call into it on; at
  // first the state the host was made in, which the host's own code keeps.
  void setFloatEnvironment(const float_control::State& state) { environment_ = state; }
  const float_control::State& hostFloatState() const { return hostState_; }
  // Control passes into the plug-in: the thread takes the chosen state.
  void enterPlugin();
  // Control came back from the plug-in at `where`: a fault when it changed the control bits
  // of the state it was given; the host's own state is then restored.
  void leftPlugin(const char* where);
  // The plug-in was unloaded: the texts of a notice still on screen lay in its memory, which
  // the host must not read again. Returns whether there was such a notice.
  bool forgetNoticeTexts();

 private:
  void beginHostCall(const char* what);
  std::int32_t answer(const game_natives::GameNative& native);
  // The trace line of the call just answered with `result`.
  std::string traceOfCall(std::int32_t result) const;
  void setNoticeText(std::uint64_t argument);
  void checkNoticeTexts();
  void fault(const std::string& message) { reporter_.fault(message); }

  World& world_;
  Reporter& reporter_;
  void* registeredModule_ = nullptr;
  ScriptFunction script_ = nullptr;
  bool unregistered_ = false;
  bool callOpen_ = false;                             // between nativeInit and nativeCall
  const game_natives::GameNative* native_ = nullptr;  // of the open call; nullptr when unknown
  NativeCall call_;
  std::uint64_t slot_ = game_natives::kStaleSlot;
  // The texts set since the last ClearNotice: where each lay, and what it read then (the
  // contents apart, so that ShowNotice hands them to the world as they are).
  std::vector<const char*> noticeAddresses_;
  std::vector<std::string> noticeContents_;
  const float_control::State hostState_ = float_control::current();
  float_control::State environment_ = hostState_;
};

}  // namespace host_protocol
