#include "wasm_platform.h"

namespace {

// The script's stack, as a Windows fiber's would be; the buffers hold the frames a switch
// unwinds, a few calls deep on either side.
constexpr std::size_t kScriptStackBytes = 256 * 1024;
constexpr std::size_t kUnwoundBytes = 64 * 1024;

}  // namespace

WasmPlatform::WasmPlatform()
    : hostUnwound_(kUnwoundBytes), scriptStack_(kScriptStackBytes), scriptUnwound_(kUnwoundBytes) {
  emscripten_fiber_init_from_current_context(&hostFiber_, hostUnwound_.data(), hostUnwound_.size());
}

bool WasmPlatform::startScript(host_protocol::ScriptFunction script) {
  script_ = script;
  returned_ = false;
  emscripten_fiber_init(&scriptFiber_, runScript, this, scriptStack_.data(), scriptStack_.size(),
                        scriptUnwound_.data(), scriptUnwound_.size());
  return true;
}

void WasmPlatform::runScript(void* platform) {
  auto* self = static_cast<WasmPlatform*>(platform);
  self->script_();
  self->returned_ = true;
  self->inScript_ = false;
  // A fiber's function must never return.
  for (;;) emscripten_fiber_swap(&self->scriptFiber_, &self->hostFiber_);
}

bool WasmPlatform::resumeScript() {
  if (script_ == nullptr || returned_) return false;
  inScript_ = true;
  emscripten_fiber_swap(&hostFiber_, &scriptFiber_);
  return !returned_;
}

void WasmPlatform::suspendScript() {
  // A wait outside the script context (the module entry must make none) has nothing to suspend.
  if (!inScript_) return;
  inScript_ = false;
  emscripten_fiber_swap(&scriptFiber_, &hostFiber_);
}
