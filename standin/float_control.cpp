// The parts of float control every backend shares: the words of a setting and the words of a
// change. Reading and setting the state is each processor's own (float_control_x86.cpp,
// float_control_wasm.cpp).
#include "float_control.h"

#include <cstdio>

namespace float_control {

std::optional<State> withSetting(State base, std::string_view setting) {
  struct Word {
    std::string_view name;
    std::uint32_t clear, set;
  };
  constexpr Word kWords[] = {
      {"flush-to-zero", 0, kFlushToZero},       {"denormals-are-zero", 0, kDenormalsAreZero},
      {"round-down", kRounding, 0x2000},        {"round-up", kRounding, 0x4000},
      {"round-toward-zero", kRounding, 0x6000}, {"unmask-inexact", kMaskInexact, 0},
      {"unmask-others", kMaskOthers, 0},
  };
  for (const Word& word : kWords) {
    if (word.name == setting) {
      base.mxcsr = (base.mxcsr & ~word.clear) | word.set;
      return base;
    }
  }
  return std::nullopt;
}

std::string changeOfControl(const State& expected, const State& now) {
  std::string change;
  char text[96];
  if ((expected.mxcsr & ~kStatusFlags) != (now.mxcsr & ~kStatusFlags)) {
    std::snprintf(text, sizeof text, "MXCSR control bits 0x%04X became 0x%04X",
                  static_cast<unsigned>(expected.mxcsr & ~kStatusFlags),
                  static_cast<unsigned>(now.mxcsr & ~kStatusFlags));
    change = text;
  }
  if (expected.x87 != now.x87) {
    std::snprintf(text, sizeof text, "%sx87 control word 0x%04X became 0x%04X",
                  change.empty() ? "" : ", ", static_cast<unsigned>(expected.x87),
                  static_cast<unsigned>(now.x87));
    change += text;
  }
  return change;
}

}  // namespace float_control
