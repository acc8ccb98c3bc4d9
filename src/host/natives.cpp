#include "host/natives.h"

#include "host/script_host.h"

std::int32_t invokeNative(Native native, std::initializer_list<std::uint64_t> arguments,
                          NativeResult result) {
  nativeInit(static_cast<std::uint64_t>(native));
  for (const std::uint64_t argument : arguments) nativePush64(argument);
  const std::uint64_t* slot = nativeCall();
  if (result == NativeResult::None) return 0;
  // Only the low half belongs to a 32-bit result; the high half may hold anything.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(*slot));
}
