#include "float_control.h"

#include <cstdio>

namespace float_control {

#if defined(__x86_64__) || defined(__i386__)
State current() {
  State state{};
  state.mxcsr = __builtin_ia32_stmxcsr();
  __asm__ volatile("fnstcw %0" : "=m"(state.x87));
  return state;
}

void set(const State& state) {
  __builtin_ia32_ldmxcsr(state.mxcsr);
  __asm__ volatile("fldcw %0" : : "m"(state.x87));
}
#else
// WebAssembly has one floating-point environment, round to nearest with nothing trapped or
// flushed, and no register to change it. The state a host sets is only recorded, so the checks
// at the boundary compare like with like; what the plug-in computes is that of the default
// environment whatever is set.
static State recorded = {0x1F80, 0x037F};  // the x64 defaults

State current() {
  return recorded;
}

void set(const State& state) {
  recorded = state;
}
#endif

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
