#pragma once
// The game natives the plug-in calls, and invokeNative, its one way of calling them.

#include <cstdint>
#include <initializer_list>

#include "host/script_host.h"

// Each native is named by the 64-bit hash the game knows it by.
enum class Native : std::uint64_t {
  GetCalendarDay = 0xDF2FD796C54480A5,        // () -> the current calendar day
  GetCashCents = 0x0C02DABFA3B98176,          // () -> the player's cash in cents
  RemoveCash = 0x466BC8769CF26A7A,            // (cents)
  GetPlayerIndex = 0x217E9DC48139933D,        // () -> the local player
  ReportBountyIncident = 0xF60386770878A98F,  // (player, code, cents, 0, 1)
  SetPlayerBounty = 0x093A9D1F72DF0D19,       // (player, cents)
  SetNoticeText = 0xFA233F8FE190514C,         // (text): one text of the coming notice
  ShowNotice = 0xE9990552DEC71600,            // (): shows the texts set since the last notice
  ClearNotice = 0xDFF0D417277B41F8,           // (): removes the notice
};

// Whether a native's result is read, and how.
enum class NativeResult {
  None,   // the slot is not read
  Int32,  // the slot's low half, taken as a signed 32-bit integer
};

// A 32-bit argument travels zero-extended: -1 is pushed as 0x00000000FFFFFFFF.
constexpr std::uint64_t intArgument(std::int32_t value) {
  return static_cast<std::uint32_t>(value);
}

// A text travels as its address. The caller keeps it alive as long as the game may read it.
inline std::uint64_t textArgument(const char* text) {
  return reinterpret_cast<std::uintptr_t>(text);
}

// Makes one native call: nativeInit, one nativePush64 per argument in order, nativeCall, and
// with NativeResult::Int32 reads the result at once, before any other host call.
// Returns that result, or 0 when `result` is NativeResult::None. Allocates nothing.
// Inline, so that the watcher's idle pass compiles down to the host calls themselves.
inline std::int32_t invokeNative(Native native, std::initializer_list<std::uint64_t> arguments = {},
                                 NativeResult result = NativeResult::None) {
  nativeInit(static_cast<std::uint64_t>(native));
  for (const std::uint64_t argument : arguments) nativePush64(argument);
  const std::uint64_t* slot = nativeCall();
  if (result == NativeResult::None) return 0;
  // Only the low half belongs to a 32-bit result; the high half may hold anything.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*slot));
}
