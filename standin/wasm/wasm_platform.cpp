#include "wasm_platform.h"

bool WasmPlatform::startScript(host_protocol::ScriptFunction script) {
  script_ = script;
  called_ = false;
  return true;
}

scenario::Ran WasmPlatform::runScript(scenario::AtWait& atWait) {
  if (called_) return scenario::Ran::LeftEarlier;
  if (script_ == nullptr) return scenario::Ran::Returned;
  called_ = true;
  Running running{&atWait, running_, {}};
  running_ = &running;
  // Volatile: read again after the longjmp, which may leave registers as they were at setjmp.
  volatile bool left = false;
  if (setjmp(running.leave) == 0) {
    script_();
  } else {
    left = true;
  }
  running_ = running.outer;
  return left ? scenario::Ran::Left : scenario::Ran::Returned;
}

void WasmPlatform::suspendScript() {
  // A wait outside the script (the module entry must make none) has nothing to answer.
  if (running_ == nullptr || running_->atWait == nullptr) return;
  if (!running_->atWait->goOn()) std::longjmp(running_->leave, 1);
}
