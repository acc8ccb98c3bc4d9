#pragma once
// A script context on a thread other than the loader's, in a fiber with a small stack, as a host
// may give one: the host's thread resumes the script by waking the worker, which switches to the
// script's fiber; the script's wait switches back, and the worker wakes the host. One runs at a
// time.

#include <windows.h>

#include <cstddef>

class WorkerFiber {
 public:
  WorkerFiber() = default;
  WorkerFiber(const WorkerFiber&) = delete;
  WorkerFiber& operator=(const WorkerFiber&) = delete;
  ~WorkerFiber() { stop(); }

  // A new thread whose fiber of `reserve` bytes of stack, `commit` of them committed, runs
  // `script` from the first resume(). Wine gives a fiber more than it is asked for; the pages
  // below `reserve` are then made inaccessible, so a script that needs more faults as it would
  // on Windows. False when the thread or the fiber cannot be made.
  bool start(void (*script)(), std::size_t reserve, std::size_t commit);
  // From the host's thread: runs the script until it waits. False once it has returned.
  bool resume();
  // From the script, inside a wait: back to the host's thread.
  void suspend() { SwitchToFiber(threadFiber_); }
  // Ends the thread; a script suspended in a wait is never resumed and its fiber is deleted.
  void stop();
  // Whether the calling code runs on the worker, which only the script does.
  bool onWorker() const { return thread_ != nullptr && GetCurrentThreadId() == threadId_; }

 private:
  static DWORD WINAPI threadMain(void* self);
  static void WINAPI fiberMain(void* self);
  void limitStack() const;

  void (*script_)() = nullptr;
  std::size_t reserve_ = 0;
  std::size_t commit_ = 0;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE wake_ = nullptr;    // the worker may run the script
  HANDLE waited_ = nullptr;  // the script waits, has returned, or the worker has set up
  void* threadFiber_ = nullptr;
  void* scriptFiber_ = nullptr;
  bool ready_ = false;     // the worker made its fibers
  bool stopping_ = false;  // the worker ends at its next wake
  bool returned_ = false;
};
