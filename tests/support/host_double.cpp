#include "host_double.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game_natives.h"
#include "host/natives.h"
#include "host/script_main.h"

namespace host_double {
namespace {

using game_natives::GameNative;
using game_natives::kHighGarbage;
using game_natives::kStaleSlot;

struct NativeCall {
  std::uint64_t hash = 0;
  std::vector<std::uint64_t> arguments;
};

struct PendingText {
  const char* address;
  std::string content;
};

struct State {
  std::vector<std::string> lines;
  std::vector<NativeCall> natives;
  std::vector<ModuleHandle> registered;
  std::vector<ModuleHandle> unregistered;
  ScriptFunction script = nullptr;
  std::vector<std::int32_t> days{0};
  std::vector<std::int32_t> cash{0};
  std::size_t dayReads = 0;
  std::size_t cashReads = 0;
  std::int32_t player = 0;
  bool callOpen = false;  // between nativeInit and nativeCall
  NativeCall current;
  std::uint64_t slot = kStaleSlot;
  std::vector<PendingText> noticeTexts;
  int passesLeft = -1;  // waits of 0 ms before the script is stopped; -1: never
  bool stopped = false;
  std::uint64_t clock = 0;
};

State state;

std::string describeArgument(const GameNative* native, std::uint64_t value) {
  if (native != nullptr && std::strcmp(native->name, "SetNoticeText") == 0) {
    return "\"" + std::string(reinterpret_cast<const char*>(value)) + "\"";
  }
  char text[32];
  if (value >> 32 == 0) {
    std::snprintf(text, sizeof text, "%" PRId32, static_cast<std::int32_t>(value));
  } else {
    std::snprintf(text, sizeof text, "0x%016" PRIX64, value);
  }
  return text;
}

std::int32_t nextOf(const std::vector<std::int32_t>& values, std::size_t& reads) {
  const std::size_t index = reads < values.size() ? reads : values.size() - 1;
  ++reads;
  return values[index];
}

// Every host call makes an earlier result slot stale, and none may interrupt a native call.
void beginHostCall(const char* what) {
  if (state.stopped) {
    std::fprintf(stderr, "host double: %s after the script was stopped\n", what);
    std::abort();
  }
  state.slot = kStaleSlot;
  if (state.callOpen) ADD_FAILURE() << what << " between nativeInit and nativeCall";
}

void checkNoticeTexts() {
  for (const PendingText& text : state.noticeTexts) {
    if (std::strncmp(text.address, text.content.c_str(), text.content.size() + 1) != 0) {
      ADD_FAILURE() << "notice text \"" << text.content << "\" changed before ClearNotice";
    }
  }
  state.noticeTexts.clear();
}

}  // namespace

void reset() {
  state = State{};
}
void scriptDays(std::vector<std::int32_t> days) {
  state.days = std::move(days);
}
void scriptCash(std::vector<std::int32_t> cash) {
  state.cash = std::move(cash);
}
void setPlayerIndex(std::int32_t player) {
  state.player = player;
}

void runScript(int passes) {
  state.passesLeft = passes;
  state.stopped = false;
  ScriptFunction script = state.script ? state.script : scriptMain;
  try {
    script();
    ADD_FAILURE() << "the script returned";
  } catch (const ScriptStopped&) {
  }
}

std::vector<std::string> trace() {
  return state.lines;
}
std::vector<std::string> traceFrom(std::size_t skip) {
  return {state.lines.begin() + static_cast<std::ptrdiff_t>(std::min(skip, state.lines.size())),
          state.lines.end()};
}
std::vector<ModuleHandle> registeredModules() {
  return state.registered;
}
std::vector<ModuleHandle> unregisteredModules() {
  return state.unregistered;
}
ScriptFunction registeredScript() {
  return state.script;
}
std::uint64_t clockMs() {
  return state.clock;
}

std::vector<std::vector<std::uint64_t>> pushedTo(std::uint64_t hash) {
  std::vector<std::vector<std::uint64_t>> result;
  for (const NativeCall& call : state.natives) {
    if (call.hash == hash) result.push_back(call.arguments);
  }
  return result;
}

}  // namespace host_double

using namespace host_double;

extern "C" void scriptRegister(ModuleHandle module, ScriptFunction script) {
  beginHostCall("scriptRegister");
  state.registered.push_back(module);
  state.script = script;
  state.lines.push_back("register");
}

extern "C" void scriptUnregister(ModuleHandle module) {
  beginHostCall("scriptUnregister");
  state.unregistered.push_back(module);
  state.lines.push_back("unregister");
}

extern "C" void scriptWait(std::uint32_t milliseconds) {
  beginHostCall("scriptWait");
  state.lines.push_back("wait " + std::to_string(milliseconds));
  state.clock += milliseconds;
  if (milliseconds == 0 && state.passesLeft > 0 && --state.passesLeft == 0) {
    state.stopped = true;
    throw ScriptStopped{};
  }
}

extern "C" void nativeInit(std::uint64_t hash) {
  beginHostCall("nativeInit");
  if (game_natives::findGameNative(hash) == nullptr)
    ADD_FAILURE() << "unknown native hash " << hash;
  state.callOpen = true;
  state.current = NativeCall{hash, {}};
}

extern "C" void nativePush64(std::uint64_t value) {
  if (!state.callOpen) ADD_FAILURE() << "nativePush64 without nativeInit";
  state.current.arguments.push_back(value);
}

extern "C" std::uint64_t* nativeCall() {
  if (!state.callOpen) ADD_FAILURE() << "nativeCall without nativeInit";
  state.callOpen = false;
  const NativeCall call = state.current;
  state.natives.push_back(call);
  const GameNative* native = game_natives::findGameNative(call.hash);
  std::string line = std::string(native ? native->name : "?") + "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    line += (i ? ", " : "") + describeArgument(native, call.arguments[i]);
  }
  line += ")";

  std::int32_t result = 0;
  switch (static_cast<Native>(call.hash)) {
    case Native::GetCalendarDay:
      result = nextOf(state.days, state.dayReads);
      break;
    case Native::GetCashCents:
      result = nextOf(state.cash, state.cashReads);
      break;
    case Native::GetPlayerIndex:
      result = state.player;
      break;
    case Native::SetNoticeText: {
      const char* text = reinterpret_cast<const char*>(call.arguments.at(0));
      state.noticeTexts.push_back({text, text});
      break;
    }
    case Native::ClearNotice:
      checkNoticeTexts();
      break;
    default:
      break;
  }
  const bool hasResult = native != nullptr && native->hasResult;
  if (hasResult) line += " -> " + std::to_string(result);
  state.lines.push_back(line);
  state.slot = hasResult ? kHighGarbage | static_cast<std::uint32_t>(result) : kStaleSlot;
  return &state.slot;
}
