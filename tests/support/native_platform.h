#pragma once
// Scenarios in the native build: the plug-in's code linked into the test (linked_platform.h),
// its script run on a thread of its own (script_thread.h).

#include "linked_platform.h"
#include "script_thread.h"

class NativePlatform final : public LinkedPlatform {
 public:
  NativePlatform() = default;
  ~NativePlatform() { script_.stop(); }

  bool startScript(host_protocol::ScriptFunction script) override;
  bool resumeScript() override { return script_.resume(); }
  void suspendScript() override;
  void dropScript() override { script_.stop(); }

 private:
  ScriptThread script_;
};
