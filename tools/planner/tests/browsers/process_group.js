// A browser or driver started in a process group of its own (spawned `detached`), with every
// process it starts, ends with this process however this process ends: by the adapter's
// close, by a signal, or by SIGKILL, after which no handler of ours runs. For that last, a
// watchdog holds the reading end of a pipe whose writing end only this process has: when this
// process is gone, the watchdog reads the pipe's end and kills the group.
"use strict";
const { spawn } = require("node:child_process");

// The groups still running; ended on this process's exit or on a signal that would end it.
const groups = new Set();
const endAll = () => {
  for (const end of [...groups]) end();
};
process.once("exit", endAll);
// Node runs no exit handler for a signal it does not catch: once the groups are gone, the
// signal ends this process as it would have.
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.once(signal, () => {
    endAll();
    process.kill(process.pid, signal);
  });
}

function endsWithThisProcess(leader) {
  const watchdog = spawn("/bin/sh", ["-c", 'read -r _; kill -KILL "-$0" 2>/dev/null', String(leader)],
    { detached: true, stdio: ["pipe", "ignore", "ignore"] });
  watchdog.unref();
  watchdog.stdin.unref();
  const end = () => {
    if (!groups.delete(end)) return;
    try {
      process.kill(-leader, "SIGKILL");
    } catch {
      // The group has ended already.
    }
    watchdog.kill("SIGKILL");
  };
  groups.add(end);
  return end;
}

module.exports = { endsWithThisProcess };
