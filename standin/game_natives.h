#pragma once
// The natives as the game knows them, for every stand-in host (the native test double, the Wine
// runner and the WebAssembly build). Written out apart from the plug-in's own table, so that a
// wrong hash in the plug-in shows as an unknown native in every test, not only under Wine.

#include <cstdint>
#include <string_view>

namespace game_natives {

struct GameNative {
  std::uint64_t hash;
  const char* name;
  bool hasResult;  // the game writes a 32-bit result into the slot that nativeCall returns
};

inline constexpr GameNative kGameNatives[] = {
    {0xDF2FD796C54480A5, "GetCalendarDay", true},
    {0x0C02DABFA3B98176, "GetCashCents", true},
    {0x466BC8769CF26A7A, "RemoveCash", false},
    {0x217E9DC48139933D, "GetPlayerIndex", true},
    {0xF60386770878A98F, "ReportBountyIncident", false},
    {0x093A9D1F72DF0D19, "SetPlayerBounty", false},
    {0xFA233F8FE190514C, "SetNoticeText", false},
    {0xE9990552DEC71600, "ShowNotice", false},
    {0xDFF0D417277B41F8, "ClearNotice", false},
};

// What the high half of a result slot holds, and what a slot holds once it is stale.
inline constexpr std::uint64_t kHighGarbage = 0xA5A5A5A500000000;
inline constexpr std::uint64_t kStaleSlot = 0xDEADBEEFDEADBEEF;

// The native with this hash, or nullptr when the game has none.
inline const GameNative* findGameNative(std::uint64_t hash) {
  for (const GameNative& native : kGameNatives) {
    if (native.hash == hash) return &native;
  }
  return nullptr;
}

// The hash of the native the game knows by `name`, or 0 when it has none.
constexpr std::uint64_t gameNativeHash(std::string_view name) {
  for (const GameNative& native : kGameNatives) {
    if (native.name == name) return native.hash;
  }
  return 0;
}

}  // namespace game_natives
