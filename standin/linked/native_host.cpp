/*
 * Forwards each of the six host functions, exported with C linkage under the plain names the
 * plug-in links against, to the HostProtocol last passed to bind. A host call made while none is
 * bound writes a line to stderr and aborts the process.
 */
#include "native_host.h"

#include <cstdio>
#include <cstdlib>

#include "host/script_host.h"

namespace native_host {
namespace {

host_protocol::HostProtocol* bound = nullptr;

host_protocol::HostProtocol& host() {
  if (bound == nullptr) {
    std::fputs("native host: a host call before any host was bound\n", stderr);
    std::abort();
  }
  return *bound;
}

}  // namespace

void bind(host_protocol::HostProtocol* host) {
  bound = host;
}

}  // namespace native_host

using native_host::host;

extern "C" void scriptRegister(ModuleHandle module, ScriptFunction script) {
  host().scriptRegister(module, script);
}
extern "C" void scriptUnregister(ModuleHandle module) {
  host().scriptUnregister(module);
}
extern "C" void scriptWait(std::uint32_t milliseconds) {
  host().scriptWait(milliseconds);
}
extern "C" void nativeInit(std::uint64_t hash) {
  host().nativeInit(hash);
}
extern "C" void nativePush64(std::uint64_t value) {
  host().nativePush64(value);
}
extern "C" std::uint64_t* nativeCall() {
  return host().nativeCall();
}
