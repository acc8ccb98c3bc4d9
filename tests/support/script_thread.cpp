/*
 * Runs a script on its own thread, one side at a time: turn_, guarded by mutex_, names who may
 * run, and each side hands over by setting it, waking changed_ and sleeping until the other sets
 * it back.
 */
#include "script_thread.h"

void ScriptThread::handOver(Turn to, std::unique_lock<std::mutex>& lock) {
  turn_ = to;
  changed_.notify_all();
  changed_.wait(lock, [&] { return turn_ != to; });
}

void ScriptThread::body(void (*script)()) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return turn_ == Turn::Script; });
  }
  if (!stopping_) {
    try {
      script();
    } catch (const Stopped&) {
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Setting returned_ and giving the turn back wakes the host waiting in resume() or stop();
  // resume() then reports false.
  returned_ = true;
  turn_ = Turn::Host;
  changed_.notify_all();
}

void ScriptThread::start(void (*script)()) {
  stop();
  turn_ = Turn::Host;
  stopping_ = false;
  returned_ = false;
  thread_ = std::thread(&ScriptThread::body, this, script);
}

bool ScriptThread::resume() {
  if (!running()) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  if (returned_) return false;
  handOver(Turn::Script, lock);
  return !returned_;
}

void ScriptThread::suspend() {
  std::unique_lock<std::mutex> lock(mutex_);
  handOver(Turn::Host, lock);
  if (stopping_) throw Stopped{};
}

void ScriptThread::stop() {
  if (!running()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    if (!returned_) {
      turn_ = Turn::Script;
      changed_.notify_all();
    }
  }
  thread_.join();
}
