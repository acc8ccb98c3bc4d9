#pragma once
// Scenarios in the WebAssembly build: the plug-in's code linked in (linked_platform.h), its
// script run in an Emscripten fiber, as the Wine runner runs it in a Windows fiber. Fibers need
// the module linked with -sASYNCIFY: a switch unwinds the C stack into the fiber's own buffer.
// One switch of context never returns a value through an export: the export that runs a
// scenario leaves its results in memory.

#include <emscripten/fiber.h>

#include <vector>

#include "linked_platform.h"

class WasmPlatform final : public LinkedPlatform {
 public:
  WasmPlatform();

  bool startScript(host_protocol::ScriptFunction script) override;
  bool resumeScript() override;
  void suspendScript() override;
  // The fiber of an unloaded plug-in is never resumed; the next script starts afresh in it.
  void dropScript() override { script_ = nullptr; }

 private:
  static void runScript(void* platform);

  emscripten_fiber_t hostFiber_;
  emscripten_fiber_t scriptFiber_;
  std::vector<char> hostUnwound_;    // the host's frames while the script runs
  std::vector<char> scriptStack_;    // the script's C stack
  std::vector<char> scriptUnwound_;  // the script's frames while it waits
  host_protocol::ScriptFunction script_ = nullptr;
  bool inScript_ = false;
  bool returned_ = false;
};
