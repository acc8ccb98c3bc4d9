#pragma once
// Scenarios in the WebAssembly build: the plug-in's code linked in (linked_platform.h), its
// script called on the host's own stack. Nothing runs between the script's waits but the host's
// turn, which answers from the virtual world alone, so the turn runs inside the wait and the wait
// returns: no switch of stacks (Emscripten's fibers unwind and rewind the stack through
// JavaScript at each one). The script is left once, where it waits, when the host is done with
// it (an unload, or the end of the run): a longjmp back to where it was called, across frames
// that hold nothing to destroy (the plug-in's, and the host's call that waits).

#include <csetjmp>

#include "linked_platform.h"

class WasmPlatform final : public LinkedPlatform {
 public:
  bool startScript(host_protocol::ScriptFunction script) override;
  scenario::Ran runScript(scenario::AtWait& atWait) override;
  // Every wait is answered inside it: runScript never resumes.
  bool resumeScript() override { return false; }
  void suspendScript() override;
  void dropScript() override { script_ = nullptr; }

 private:
  // A script on the stack. A table verb may load and run a plug-in inside the wait of another
  // load's script: the entries make a stack of their own.
  struct Running {
    scenario::AtWait* atWait;
    Running* outer;
    std::jmp_buf leave;
  };

  host_protocol::ScriptFunction script_ = nullptr;
  bool called_ = false;  // a script left at a wait cannot go on
  Running* running_ = nullptr;
};
