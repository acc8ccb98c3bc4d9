#include "game.h"

#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "game_natives.h"
#include "standin.h"

namespace game {
namespace {

using game_natives::GameNative;
using game_natives::kHighGarbage;
using game_natives::kStaleSlot;

// The longest notice text the runner will read at an address the plug-in hands over.
constexpr std::size_t kMaxText = 4096;

// A text given to SetNoticeText: its address and the bytes read there at the time, read again at
// ClearNotice to check the plug-in left them unchanged.
struct NoticeText {
  const char* address;
  std::string content;
};

std::FILE* traceFile = stdout;
bool quiet = false;                // trace lines are dropped; faults are still written
HMODULE plugin = nullptr;          // the loaded plug-in
void* registeredModule = nullptr;  // the handle scriptRegister received
void (*script)() = nullptr;        // the function scriptRegister received
bool unregistered = false;
void* runnerFiber = nullptr;
void* scriptFiber = nullptr;
bool scriptReturned = false;
// The latest wait; runPasses adds it to clock and counts a pass only when it is 0.
unsigned long lastWait = 0;
std::uint64_t clock = 0;
bool anyFault = false;

std::int32_t day = 0;
// Set by setDayDuringNextNotice; runPasses moves pendingDay into day after the next nonzero wait.
bool dayPending = false;
std::int32_t pendingDay = 0;
std::int64_t cash = 0;
std::int32_t player = 0;

const GameNative* current = nullptr;  // the native between nativeInit and nativeCall
std::vector<std::uint64_t> arguments;
// The word hostNativeCall hands back a pointer to; every host call resets it to kStaleSlot, so a
// result read after a later call is stale.
std::uint64_t slot = kStaleSlot;
std::vector<NoticeText> noticeTexts;  // set since the last ClearNotice

void line(const char* format, va_list args) {
  if (quiet) return;
  std::vfprintf(traceFile, format, args);
  std::fputc('\n', traceFile);
}

void trace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  line(format, args);
  va_end(args);
}

// cash is 64-bit so income can grow past the 32-bit answer; 3000000000 cents reports as
// 2147483647.
std::int32_t reportedCash() {
  if (cash > INT32_MAX) return INT32_MAX;
  if (cash < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(cash);
}

// Every host call makes the last result stale; none may fall inside a native call.
void beginHostCall(const char* what) {
  slot = kStaleSlot;
  if (current != nullptr) fault("%s between nativeInit and nativeCall of %s", what, current->name);
}

std::string describeArgument(std::uint64_t value) {
  char text[32];
  // An upper half of zero means a 32-bit value, shown signed (0xFFFFFFFF as -1); anything else,
  // such as a pointer, in hex.
  if (value >> 32 == 0) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(value)));
  } else {
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(value));
  }
  return text;
}

std::string readText(std::uint64_t address) {
  const char* text = reinterpret_cast<const char*>(address);
  if (text == nullptr) return "(null)";
  // At most kMaxText bytes are read, so a text with no terminator within them is cut there.
  return std::string(text, strnlen(text, kMaxText));
}

void checkNoticeTexts() {
  for (const NoticeText& text : noticeTexts) {
    if (readText(reinterpret_cast<std::uintptr_t>(text.address)) != text.content) {
      fault("notice text \"%s\" changed before ClearNotice returned", text.content.c_str());
    }
  }
  noticeTexts.clear();
}

// Natives with a result return it here; the others act on the world (RemoveCash takes its first
// argument as int32 off cash) and answer 0.
std::int32_t answer(const GameNative& native) {
  const std::string name = native.name;
  if (name == "GetCalendarDay") return day;
  if (name == "GetCashCents") return reportedCash();
  if (name == "GetPlayerIndex") return player;
  if (name == "RemoveCash") cash -= static_cast<std::int32_t>(arguments.at(0));
  if (name == "SetNoticeText") {
    const char* address = reinterpret_cast<const char*>(arguments.at(0));
    noticeTexts.push_back({address, readText(arguments.at(0))});
  }
  if (name == "ClearNotice") checkNoticeTexts();
  return 0;
}

void hostRegister(void* module, void (*function)()) {
  beginHostCall("scriptRegister");
  registeredModule = module;
  script = function;
  trace("register");
}

void hostUnregister(void* module) {
  beginHostCall("scriptUnregister");
  unregistered = true;
  if (module == registeredModule) {
    trace("unregister (the registered handle)");
  } else {
    trace("unregister (another handle)");
    fault("unregister with %p, register had %p", module, registeredModule);
  }
}

void hostWait(unsigned long milliseconds) {
  beginHostCall("scriptWait");
  trace("wait %lu", milliseconds);
  lastWait = milliseconds;
  SwitchToFiber(runnerFiber);
}

void hostNativeInit(std::uint64_t hash) {
  beginHostCall("nativeInit");
  current = game_natives::findGameNative(hash);
  if (current == nullptr) fault("unknown native 0x%016llX", static_cast<unsigned long long>(hash));
  arguments.clear();
}

void hostNativePush64(std::uint64_t value) {
  if (current == nullptr) fault("nativePush64 outside a native call");
  arguments.push_back(value);
}

std::uint64_t* hostNativeCall() {
  const GameNative* native = current;
  // Cleared before answering, so a second nativeCall without a fresh nativeInit is a fault, not a
  // repeat.
  current = nullptr;
  if (native == nullptr) {
    fault("nativeCall without nativeInit");
    return &slot;
  }
  std::string text = std::string(native->name) + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i) text += ", ";
    if (std::strcmp(native->name, "SetNoticeText") == 0) {
      text.append(1, '"').append(readText(arguments[i])).append(1, '"');
    } else {
      text += describeArgument(arguments[i]);
    }
  }
  text += ")";
  const std::int32_t result = answer(*native);
  if (native->hasResult) text += " -> " + std::to_string(result);
  trace("%s", text.c_str());
  // Only the low 32 bits carry the result; the high half is kHighGarbage, not zero. A native
  // without a result leaves kStaleSlot.
  slot = native->hasResult ? kHighGarbage | static_cast<std::uint32_t>(result) : kStaleSlot;
  return &slot;
}

const StandinCallbacks kCallbacks = {hostRegister,   hostUnregister,   hostWait,
                                     hostNativeInit, hostNativePush64, hostNativeCall};

// A fiber function must not return, since that ends the thread, so a script that returns is marked
// and control goes back to the runner.
void WINAPI runScript(void*) {
  script();
  scriptReturned = true;
  SwitchToFiber(runnerFiber);
}

}  // namespace

void start(std::FILE* traceTo) {
  traceFile = traceTo;
  standinBind(&kCallbacks);
  // Fibers switch only from a fiber, so the runner's thread becomes runnerFiber, the target of
  // each hostWait.
  runnerFiber = ConvertThreadToFiber(nullptr);
  if (runnerFiber == nullptr) fault("ConvertThreadToFiber failed");
}

bool load(const char* name, const char* path) {
  trace("load %s", name);
  // LoadLibrary runs the plug-in's entry point, which calls hostRegister before it returns; what
  // an earlier load recorded is cleared first so a missing register shows.
  registeredModule = nullptr;
  script = nullptr;
  unregistered = false;
  scriptReturned = false;
  plugin = LoadLibraryA(path);
  if (plugin == nullptr) {
    fault("LoadLibrary(%s) failed with error %lu", path, GetLastError());
    return false;
  }
  if (script == nullptr) {
    fault("the plug-in registered no script");
    return false;
  }
  if (registeredModule != plugin)
    fault("register with %p, the module is %p", registeredModule, plugin);
  // Created but not entered; the first runPasses switches into it.
  scriptFiber = CreateFiber(256 * 1024, runScript, nullptr);
  if (scriptFiber == nullptr) fault("CreateFiber failed");
  return scriptFiber != nullptr;
}

void unload() {
  if (plugin == nullptr) return;
  trace("unload");
  FreeLibrary(plugin);
  plugin = nullptr;
  if (!unregistered) fault("the plug-in did not unregister on unload");
  // The script's fiber holds frames of the unloaded module; it is never resumed.
  if (scriptFiber != nullptr) DeleteFiber(scriptFiber);
  scriptFiber = nullptr;
}

void setDay(std::int32_t value) {
  day = value;
}
void setDayDuringNextNotice(std::int32_t value) {
  dayPending = true;
  pendingDay = value;
}
void setCash(std::int64_t cents) {
  cash = cents;
}
void addCash(std::int64_t cents) {
  cash += cents;
}
void setPlayer(std::int32_t value) {
  player = value;
}

void runPasses(int passes) {
  if (scriptFiber == nullptr) {
    fault("pass before load");
    return;
  }
  // Each switch runs the script up to its next hostWait. With passes 2 and waits 0, 500, 0: clock
  // grows by 500 and the loop ends after the second 0.
  while (passes > 0 && !scriptReturned) {
    SwitchToFiber(scriptFiber);
    clock += lastWait;
    if (lastWait == 0) {
      --passes;
    } else if (dayPending) {
      dayPending = false;
      day = pendingDay;
      note("the calendar turns to day %d during the notice", static_cast<int>(day));
    }
  }
  if (scriptReturned) fault("the script returned");
}

void note(const char* format, ...) {
  std::fputs("# ", traceFile);
  va_list args;
  va_start(args, format);
  line(format, args);
  va_end(args);
}

void fault(const char* format, ...) {
  anyFault = true;
  // A fault ends the quiet, so it and the lines after it are written.
  quiet = false;
  std::fputs("FAULT: ", traceFile);
  va_list args;
  va_start(args, format);
  line(format, args);
  va_end(args);
}

void setQuiet(bool on) {
  quiet = on;
}

bool faulted() {
  return anyFault;
}
std::uint64_t clockMs() {
  return clock;
}

}  // namespace game
