#pragma once
// The script host's side of every call the plug-in makes, for both stand-in hosts: the native
// test double and the stand-in ScriptHookRDR2.dll that the Wine runner binds. Each host supplies
// a World (the game's answers, and how the script is suspended at a wait) and a Reporter (where
// trace lines and faults go); everything the host's contract says lives here, once.
//
// It is as unkind as that contract allows: a 32-bit result comes with garbage in the high half
// of its slot, every host call makes the last result slot stale, and each text handed to
// SetNoticeText is read again at ClearNotice, so a text released or changed too early shows.
// Answers are chosen by the game's own table of natives (game_natives.h), never by the
// plug-in's names for them.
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

 private:
  struct NoticeText {
    const char* address;
    std::string content;
  };

  void beginHostCall(const char* what);
  std::int32_t answer(const game_natives::GameNative& native);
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
  std::vector<NoticeText> noticeTexts_;  // set since the last ClearNotice
};

}  // namespace host_protocol
