#pragma once
// What a plug-in may leave behind in the process that loads it: heap, handles, TLS indexes.
// Under Wine the usual counters (PrivateUsage, GetProcessHandleCount) read 0, so each is
// measured directly.

#include <cstdint>

namespace process_probe {

// Bytes in busy blocks over every heap of the process.
std::uint64_t heapInUse();
// The value the next new handle gets: it grows while handles are left open.
std::uint64_t nextHandleValue();
// The index the next TlsAlloc gives: it grows while indexes are left allocated.
std::uint64_t nextTlsIndex();

// All three at once.
struct Footprint {
  std::uint64_t heap, handle, tls;
};
Footprint footprint();

// Heap a load/unload round may leave: the loader itself keeps about 31 bytes a round under
// Wine for any DLL, however small; a plug-in's own leak is far more.
constexpr std::uint64_t kHeapPerCycle = 64;

}  // namespace process_probe
