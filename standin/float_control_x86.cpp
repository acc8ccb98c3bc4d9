// The state in an x86 processor's registers, for the hosts that run the plug-in natively and
// under Wine.
#include "float_control.h"

namespace float_control {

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

}  // namespace float_control
