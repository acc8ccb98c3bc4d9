/*
 * Measures what the process holds with direct Win32 reads: busy bytes, by walking each heap under
 * its lock, and the next handle value and TLS index, each by allocating one and freeing it at
 * once, so repeated calls compare.
 */
#include "process_probe.h"

#include <windows.h>

#include <array>

namespace process_probe {

std::uint64_t heapInUse() {
  // A fixed array: the measurement itself must not allocate.
  std::array<HANDLE, 256> heaps;
  const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  std::uint64_t busy = 0;
  // GetProcessHeaps reports the full count even past 256, so the loop also stops at the array's
  // end.
  for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return busy;
}

std::uint64_t nextHandleValue() {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(event);
  return reinterpret_cast<std::uintptr_t>(event);
}

std::uint64_t nextTlsIndex() {
  const DWORD index = TlsAlloc();
  TlsFree(index);
  return index;
}

Footprint footprint() {
  return {heapInUse(), nextHandleValue(), nextTlsIndex()};
}

}  // namespace process_probe
