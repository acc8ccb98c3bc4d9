// WebAssembly has one floating-point environment, round to nearest with nothing trapped or
// flushed, and no register to change it. The state a host sets is only recorded, so the checks
// at the boundary compare like with like; what the plug-in computes is that of the default
// environment whatever is set.
#include "float_control.h"

namespace float_control {
namespace {

State recorded = {0x1F80, 0x037F};  // the x64 defaults

}  // namespace

State current() {
  return recorded;
}

void set(const State& state) {
  recorded = state;
}

}  // namespace float_control
