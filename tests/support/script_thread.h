#pragma once
// The native hosts' script context: the registered script runs on a thread of its own, and
// exactly one of that thread and the host's runs at a time, handing over at scriptWait. Unlike
// stopping the script by throwing from its wait, this lets a scenario pause the script and go
// on with it later, as the Wine runner does with a fiber.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ScriptThread {
 public:
  ScriptThread() = default;
  ScriptThread(const ScriptThread&) = delete;
  ScriptThread& operator=(const ScriptThread&) = delete;
  ~ScriptThread() { stop(); }

  // A new script context for `script`, which waits for the first resume(). Stops any earlier.
  void start(void (*script)());
  // Runs the script until it suspends again. False once it has returned (or never started).
  bool resume();
  // From inside the script: hands control back to the host until the next resume().
  void suspend();
  // Ends a script that is suspended: its wait throws, unwinding it to the thread's start (the
  // plug-in's frames hold nothing to release, and carry unwind tables). Waits for the thread.
  void stop();

  bool running() const { return thread_.joinable(); }
  bool onScriptThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Stopped {};
  enum class Turn { Host, Script };

  void body(void (*script)());
  void handOver(Turn to, std::unique_lock<std::mutex>& lock);

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Turn turn_ = Turn::Host;
  bool stopping_ = false;
  bool returned_ = false;
};
