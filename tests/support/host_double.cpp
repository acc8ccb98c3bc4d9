/*
 * Implements the host double: one lazily created Double pairs a ScriptedWorld, which answers the
 * protocol's world queries from scripted vectors and collects trace lines, with a RecordingHost
 * that logs registrations and native calls before handing them to the shared HostProtocol. Every
 * public function reaches that pair through state(), which builds one on first use. reset replaces
 * it and rebinds native_host to the new host. runScript drives the registered script, or
 * scriptMain, on the world's ScriptThread, counting zero-millisecond waits.
 */
#include "host_double.h"

#include <gtest/gtest.h>

#include <memory>

#include "game_natives.h"
#include "host/script_main.h"
#include "host_protocol.h"
#include "native_host.h"
#include "script_thread.h"

namespace host_double {
namespace {

using host_protocol::HostProtocol;

class ScriptedWorld : public host_protocol::World, public host_protocol::Reporter {
 public:
  std::int32_t calendarDay() override { return nextOf(days, dayReads); }
  std::int32_t cashCents() override { return nextOf(cash, cashReads); }
  std::int32_t playerIndex() override { return player; }
  // The cash is scripted: what is taken shows in the trace and in pushedTo.
  void removeCash(std::int32_t) override {}
  void setBounty(std::int32_t, std::int32_t) override {}
  void showNotice(const std::vector<std::string>&) override {}
  // Time always goes onto the virtual clock. Only a wait made on the script's own thread yields,
  // so a wait from code a test calls directly returns at once.
  void suspend(std::uint32_t milliseconds) override {
    clock += milliseconds;
    lastWait = milliseconds;
    if (script.running() && script.onScriptThread()) script.suspend();
  }
  void traceLine(const std::string& line) override { lines.push_back(line); }
  void fault(const std::string& message) override { ADD_FAILURE() << "host double: " << message; }

  // The index stops at the last value, so it repeats: with days {3, 5}, reads 0, 1 and 2 give 3, 5
  // and 5. reads keeps counting past the end.
  static std::int32_t nextOf(const std::vector<std::int32_t>& values, std::size_t& reads) {
    const std::size_t index = reads < values.size() ? reads : values.size() - 1;
    ++reads;
    return values[index];
  }

  std::vector<std::string> lines;
  std::vector<host_protocol::NativeCall> natives;
  std::vector<ModuleHandle> registered;
  std::vector<ModuleHandle> unregistered;
  std::vector<std::int32_t> days{0};
  std::vector<std::int32_t> cash{0};
  std::size_t dayReads = 0;
  std::size_t cashReads = 0;
  std::int32_t player = 0;
  std::uint64_t clock = 0;
  std::uint32_t lastWait = 0;
  ScriptThread script;
};

// The protocol, plus the raw values a test may look at beside the trace.
class RecordingHost : public HostProtocol {
 public:
  explicit RecordingHost(ScriptedWorld& world) : HostProtocol(world, world), world_(world) {}
  void scriptRegister(void* module, ScriptFunction script) override {
    world_.registered.push_back(module);
    HostProtocol::scriptRegister(module, script);
  }
  void scriptUnregister(void* module) override {
    world_.unregistered.push_back(module);
    HostProtocol::scriptUnregister(module);
  }
  // The call is recorded after the base protocol has handled it, so that lastCall() describes this
  // call.
  std::uint64_t* nativeCall() override {
    std::uint64_t* slot = HostProtocol::nativeCall();
    world_.natives.push_back(lastCall());
    return slot;
  }

 private:
  ScriptedWorld& world_;
};

struct Double {
  ScriptedWorld world;
  RecordingHost host{world};
};

// One double serves the whole test process. Only reset replaces it.
std::unique_ptr<Double> current;

Double& state() {
  if (!current) reset();
  return *current;
}

}  // namespace

void reset() {
  // The old script is stopped before its world is destroyed, so its thread never runs against a
  // freed Double.
  if (current) current->world.script.stop();
  current = std::make_unique<Double>();
  native_host::bind(&current->host);
}
void scriptDays(std::vector<std::int32_t> days) {
  state().world.days = std::move(days);
}
void scriptCash(std::vector<std::int32_t> cash) {
  state().world.cash = std::move(cash);
}
void setPlayerIndex(std::int32_t player) {
  state().world.player = player;
}

void runScript(int passes) {
  ScriptedWorld& world = state().world;
  if (!world.script.running()) {
    const ScriptFunction registered = state().host.registeredScript();
    world.script.start(registered ? registered : scriptMain);
  }
  // Only resumes whose last wait was 0 ms count. For example, with passes 2 and waits of 1000, 0
  // and 0, it takes three resumes.
  while (passes > 0) {
    // resume gives false once the script function has returned.
    if (!world.script.resume()) {
      ADD_FAILURE() << "the script returned";
      return;
    }
    if (world.lastWait == 0) --passes;
  }
}

std::vector<std::string> trace() {
  return state().world.lines;
}
std::vector<std::string> traceFrom(std::size_t skip) {
  const std::vector<std::string>& lines = state().world.lines;
  // skip is clamped to the size, so a skip past the end gives an empty vector.
  return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(skip, lines.size())), lines.end()};
}
std::vector<ModuleHandle> registeredModules() {
  return state().world.registered;
}
std::vector<ModuleHandle> unregisteredModules() {
  return state().world.unregistered;
}
ScriptFunction registeredScript() {
  return state().host.registeredScript();
}
std::uint64_t clockMs() {
  return state().world.clock;
}

std::vector<std::vector<std::uint64_t>> pushedTo(const std::string& name) {
  std::vector<std::vector<std::uint64_t>> result;
  for (const host_protocol::NativeCall& call : state().world.natives) {
    // Each call is matched by looking its hash up in the game's native table. Calls whose hash has
    // no entry are left out.
    const game_natives::GameNative* native = game_natives::findGameNative(call.hash);
    if (native != nullptr && name == native->name) result.push_back(call.arguments);
  }
  return result;
}

}  // namespace host_double
