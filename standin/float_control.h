#pragma once
// The processor's floating-point control state as a host sees it at its boundary with the
// plug-in: the SSE control and status register (MXCSR) and the x87 control word. The x64
// calling convention makes their control bits callee-saved, and the plug-in never changes them,
// so a host may set them as the game does (flush-to-zero, a rounding mode, an exception
// unmasked) and expect them back unchanged. Status flags (MXCSR bits 0 to 5) are the only bits
// any floating-point operation may set, and are left out of every comparison.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace float_control {

struct State {
  std::uint32_t mxcsr;
  std::uint16_t x87;  // control word
};

// MXCSR bits.
inline constexpr std::uint32_t kStatusFlags = 0x003F;       // set by operations, sticky
inline constexpr std::uint32_t kDenormalsAreZero = 0x0040;  // denormal inputs read as zero
inline constexpr std::uint32_t kMaskInexact = 0x1000;       // masked: no exception
inline constexpr std::uint32_t kMaskOthers = 0x0F80;        // invalid, denormal, /0, over, under
inline constexpr std::uint32_t kRounding = 0x6000;          // 0 to nearest, then down, up, zero
inline constexpr std::uint32_t kFlushToZero = 0x8000;       // denormal results become zero

// The calling thread's state.
State current();
void set(const State& state);

// `base` changed as the words of `setting` say, each one of: flush-to-zero, denormals-are-zero,
// round-down, round-up, round-toward-zero, unmask-inexact, unmask-others. Nothing for an unknown
// word.
std::optional<State> withSetting(State base, std::string_view setting);

// Whether `now` has the control bits of `expected`.
inline bool sameControl(const State& expected, const State& now) {
  return (expected.mxcsr & ~kStatusFlags) == (now.mxcsr & ~kStatusFlags) && expected.x87 == now.x87;
}

// How `now` differs from `expected` in its control bits, in words; empty when it does not.
std::string changeOfControl(const State& expected, const State& now);

}  // namespace float_control
