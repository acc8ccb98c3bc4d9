#include "host_protocol.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace host_protocol {
namespace {

using game_natives::GameNative;

// The longest notice text the host reads at an address the plug-in hands over: a text without
// its NUL must not send the host through the plug-in's memory.
constexpr std::size_t kMaxText = 4096;

std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIX64, value);
  return text;
}

std::string describeArgument(std::uint64_t value) {
  if (value >> 32 != 0) return hex(value);
  return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

std::string readText(std::uint64_t address) {
  const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address));
  if (text == nullptr) return "(null)";
  return std::string(text, strnlen(text, kMaxText));
}

// A host call as one crossing of the boundary: back from the plug-in on entry, into it again
// on return.
class Crossing {
 public:
  Crossing(HostProtocol& host, const char* call) : host_(host) { host_.leftPlugin(call); }
  ~Crossing() { host_.enterPlugin(); }
  Crossing(const Crossing&) = delete;
  Crossing& operator=(const Crossing&) = delete;

 private:
  HostProtocol& host_;
};

// The natives the host answers, known by their hashes: a call compares numbers, not names.
constexpr std::uint64_t kGetCalendarDay = game_natives::gameNativeHash("GetCalendarDay");
constexpr std::uint64_t kGetCashCents = game_natives::gameNativeHash("GetCashCents");
constexpr std::uint64_t kGetPlayerIndex = game_natives::gameNativeHash("GetPlayerIndex");
constexpr std::uint64_t kRemoveCash = game_natives::gameNativeHash("RemoveCash");
constexpr std::uint64_t kSetPlayerBounty = game_natives::gameNativeHash("SetPlayerBounty");
constexpr std::uint64_t kSetNoticeText = game_natives::gameNativeHash("SetNoticeText");
constexpr std::uint64_t kShowNotice = game_natives::gameNativeHash("ShowNotice");
constexpr std::uint64_t kClearNotice = game_natives::gameNativeHash("ClearNotice");

bool is(const GameNative* native, std::uint64_t hash) {
  return native != nullptr && native->hash == hash;
}

// Whether the text at `address` still reads `content`, without copying it.
bool stillReads(const char* address, const std::string& content) {
  if (address == nullptr) return content == "(null)";
  return std::string_view(address, strnlen(address, kMaxText)) == content;
}

// A 32-bit argument as the game takes it: the low half of the value pushed.
std::int32_t int32Argument(const std::vector<std::uint64_t>& arguments, std::size_t index) {
  if (index >= arguments.size()) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(arguments[index]));
}

}  // namespace

void HostProtocol::beginHostCall(const char* what) {
  slot_ = game_natives::kStaleSlot;
  if (callOpen_) {
    fault(std::string(what) + " between nativeInit and nativeCall of " +
          (native_ ? native_->name : hex(call_.hash)));
  }
}

void HostProtocol::forgetRegistration() {
  registeredModule_ = nullptr;
  script_ = nullptr;
  unregistered_ = false;
}

void HostProtocol::scriptRegister(void* module, ScriptFunction script) {
  const Crossing crossing(*this, "scriptRegister");
  beginHostCall("scriptRegister");
  registeredModule_ = module;
  script_ = script;
  reporter_.traceLine("register");
}

void HostProtocol::scriptUnregister(void* module) {
  const Crossing crossing(*this, "scriptUnregister");
  beginHostCall("scriptUnregister");
  unregistered_ = true;
  if (module != nullptr && module == registeredModule_) {
    reporter_.traceLine("unregister (the registered handle)");
    return;
  }
  reporter_.traceLine("unregister (another handle)");
  char message[96];
  std::snprintf(message, sizeof message, "unregister with %p, register had %p", module,
                registeredModule_);
  fault(message);
}

void HostProtocol::scriptWait(std::uint32_t milliseconds) {
  // The crossing written out: a host may leave the script inside this wait for good, and a
  // frame left that way must hold nothing to destroy.
  leftPlugin("scriptWait");
  beginHostCall("scriptWait");
  if (reporter_.tracing()) reporter_.traceLine("wait " + std::to_string(milliseconds));
  world_.suspend(milliseconds);
  enterPlugin();
}

void HostProtocol::nativeInit(std::uint64_t hash) {
  const Crossing crossing(*this, "nativeInit");
  beginHostCall("nativeInit");
  native_ = game_natives::findGameNative(hash);
  if (native_ == nullptr) fault("unknown native " + hex(hash));
  callOpen_ = true;
  // The arguments' room is kept from call to call: a run makes several calls a game day.
  call_.hash = hash;
  call_.arguments.clear();
}

void HostProtocol::nativePush64(std::uint64_t value) {
  const Crossing crossing(*this, "nativePush64");
  slot_ = game_natives::kStaleSlot;
  if (!callOpen_) {
    fault("nativePush64 without nativeInit");
    return;
  }
  call_.arguments.push_back(value);
}

std::uint64_t* HostProtocol::nativeCall() {
  const Crossing crossing(*this, "nativeCall");
  slot_ = game_natives::kStaleSlot;
  if (!callOpen_) {
    fault("nativeCall without nativeInit");
    return &slot_;
  }
  callOpen_ = false;
  const std::int32_t result = native_ ? answer(*native_) : 0;
  if (reporter_.tracing()) reporter_.traceLine(traceOfCall(result));
  if (native_ != nullptr && native_->hasResult) {
    slot_ = game_natives::kHighGarbage | static_cast<std::uint32_t>(result);
  }
  return &slot_;
}

std::string HostProtocol::traceOfCall(std::int32_t result) const {
  // Appended piece by piece: GCC 12 misreads "x" + string + "x" at -O3 (-Wrestrict).
  std::string line = native_ ? native_->name : hex(call_.hash);
  line.append(1, '(');
  for (std::size_t i = 0; i < call_.arguments.size(); ++i) {
    if (i > 0) line.append(", ");
    if (is(native_, kSetNoticeText)) {
      line.append(1, '"').append(readText(call_.arguments[i])).append(1, '"');
    } else {
      line.append(describeArgument(call_.arguments[i]));
    }
  }
  line.append(1, ')');
  if (native_ != nullptr && native_->hasResult) line.append(" -> ").append(std::to_string(result));
  return line;
}

std::int32_t HostProtocol::answer(const GameNative& native) {
  const std::vector<std::uint64_t>& arguments = call_.arguments;
  switch (native.hash) {
    case kGetCalendarDay:
      return world_.calendarDay();
    case kGetCashCents:
      return world_.cashCents();
    case kGetPlayerIndex:
      return world_.playerIndex();
    case kRemoveCash:
      world_.removeCash(int32Argument(arguments, 0));
      break;
    case kSetPlayerBounty:
      world_.setBounty(int32Argument(arguments, 0), int32Argument(arguments, 1));
      break;
    case kSetNoticeText:
      if (!arguments.empty()) setNoticeText(arguments[0]);
      break;
    case kShowNotice:
      world_.showNotice(noticeContents_);
      break;
    case kClearNotice:
      checkNoticeTexts();
      break;
    default:
      break;
  }
  return 0;
}

void HostProtocol::setNoticeText(std::uint64_t argument) {
  noticeAddresses_.push_back(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(argument)));
  noticeContents_.push_back(readText(argument));
  // The game reads 8-bit text in a code page the plug-in does not know: only ASCII is read
  // alike in all of them.
  const std::string& content = noticeContents_.back();
  if (std::any_of(content.begin(), content.end(), [](char c) { return (c & 0x80) != 0; })) {
    fault("notice text \"" + content + "\" holds bytes outside ASCII");
  }
}

void HostProtocol::enterPlugin() {
  float_control::set(environment_);
}

void HostProtocol::leftPlugin(const char* where) {
  const float_control::State now = float_control::current();
  float_control::set(hostState_);
  // Put in words only when there is a change: this runs at every host call.
  if (float_control::sameControl(environment_, now)) return;
  fault(std::string("the plug-in returned from ") + where + " with " +
        float_control::changeOfControl(environment_, now));
}

bool HostProtocol::forgetNoticeTexts() {
  const bool onScreen = !noticeContents_.empty();
  noticeAddresses_.clear();
  noticeContents_.clear();
  return onScreen;
}

void HostProtocol::checkNoticeTexts() {
  for (std::size_t i = 0; i < noticeContents_.size(); ++i) {
    if (!stillReads(noticeAddresses_[i], noticeContents_[i])) {
      fault("notice text \"" + noticeContents_[i] + "\" changed before ClearNotice returned");
    }
  }
  noticeAddresses_.clear();
  noticeContents_.clear();
}

}  // namespace host_protocol
