#include "native_platform.h"

bool NativePlatform::startScript(host_protocol::ScriptFunction script) {
  script_.start(script);
  return true;
}

void NativePlatform::suspendScript() {
  // A wait outside the script context (the module entry must make none) has nothing to suspend.
  if (script_.running() && script_.onScriptThread()) script_.suspend();
}
