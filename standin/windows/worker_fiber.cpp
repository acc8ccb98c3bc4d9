/*
 * Runs a script on a worker thread inside a fiber of a chosen stack size, one step per call from
 * the host's thread. start makes two auto-reset events and the thread, then blocks until
 * threadMain reports whether it made its fibers. Each resume sets wake_ and blocks on waited_
 * while the worker switches into the script, which comes back by switching to threadFiber_. stop
 * sets stopping_, wakes the worker so it deletes its fibers, joins it and closes the handles.
 */
#include "worker_fiber.h"

bool WorkerFiber::start(void (*script)(), std::size_t reserve, std::size_t commit) {
  // Tears down an earlier run first, so start can be called again.
  stop();
  script_ = script;
  reserve_ = reserve;
  commit_ = commit;
  stopping_ = false;
  returned_ = false;
  ready_ = false;
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  waited_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (wake_ != nullptr && waited_ != nullptr) {
    thread_ = CreateThread(nullptr, 0, threadMain, this, 0, &threadId_);
  }
  if (thread_ == nullptr) {
    stop();
    return false;
  }
  // threadMain signals waited_ once after setup, whether or not its fibers were made.
  WaitForSingleObject(waited_, INFINITE);
  if (!ready_) stop();
  return ready_;
}

DWORD WINAPI WorkerFiber::threadMain(void* self) {
  auto* worker = static_cast<WorkerFiber*>(self);
  worker->threadFiber_ = ConvertThreadToFiber(nullptr);
  if (worker->threadFiber_ != nullptr) {
    worker->scriptFiber_ = CreateFiberEx(worker->commit_, worker->reserve_, 0, fiberMain, worker);
  }
  worker->ready_ = worker->scriptFiber_ != nullptr;
  SetEvent(worker->waited_);
  // Each wake runs the script until it suspends or returns, then wakes the host.
  while (worker->ready_) {
    WaitForSingleObject(worker->wake_, INFINITE);
    if (worker->stopping_) break;
    SwitchToFiber(worker->scriptFiber_);
    SetEvent(worker->waited_);
  }
  if (worker->scriptFiber_ != nullptr) DeleteFiber(worker->scriptFiber_);
  // Undoes ConvertThreadToFiber before the thread ends.
  if (worker->threadFiber_ != nullptr) ConvertFiberToThread();
  return 0;
}

void WINAPI WorkerFiber::fiberMain(void* self) {
  auto* worker = static_cast<WorkerFiber*>(self);
  worker->limitStack();
  worker->script_();
  worker->returned_ = true;
  SwitchToFiber(worker->threadFiber_);
}

void WorkerFiber::limitStack() const {
  // The fiber's stack: from the bottom of its reservation up to the base it grows down from.
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  auto* const bottom = reinterpret_cast<char*>(low);
  // With reserve_ of 64 KiB, limit sits 64 KiB below the base, and the pages from low up to it
  // become inaccessible; nothing changes when the reservation is no larger.
  char* const limit = reinterpret_cast<char*>(high) - reserve_;
  if (limit <= bottom) return;
  const auto size = static_cast<SIZE_T>(limit - bottom);
  DWORD previous = 0;
  // Reserved pages take a protection only once committed.
  VirtualAlloc(bottom, size, MEM_COMMIT, PAGE_NOACCESS);
  VirtualProtect(bottom, size, PAGE_NOACCESS, &previous);
}

bool WorkerFiber::resume() {
  if (thread_ == nullptr || returned_) return false;
  SetEvent(wake_);
  WaitForSingleObject(waited_, INFINITE);
  // Reads returned_ only after the worker has signalled waited_.
  return !returned_;
}

void WorkerFiber::stop() {
  if (thread_ != nullptr) {
    stopping_ = true;
    SetEvent(wake_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  if (wake_ != nullptr) CloseHandle(wake_);
  if (waited_ != nullptr) CloseHandle(waited_);
  thread_ = wake_ = waited_ = nullptr;
  threadId_ = 0;
  threadFiber_ = scriptFiber_ = nullptr;
}
