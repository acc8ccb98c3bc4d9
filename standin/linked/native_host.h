#pragma once
// The host's six functions in the native build, where the plug-in links them by their plain
// names: each goes to the protocol of whichever host is running the plug-in at the time (the
// test double, or a scenario's game), as the stand-in DLL forwards to its runner under Wine.

#include "host_protocol.h"

namespace native_host {

// From now on the plug-in's host calls go to `host`.
void bind(host_protocol::HostProtocol* host);

}  // namespace native_host
