// A test's scratch folder, which every temporary file of the test, its browser's and its
// driver's goes into (TMPDIR) and which goes with the test however it ends: a SIGKILL runs no
// handler of ours, so a watchdog holds the reading end of a pipe whose writing end only this
// process has, and removes the folder once this process is gone (as process_group.js ends the
// browsers).
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const PREFIX = "rent-planner-test-";

function scratchFolderForThisProcess() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), PREFIX));
  // The moment's wait lets the browsers, killed at the same time, let go of their files.
  const watchdog = spawn("/bin/sh", ["-c", 'read -r _; sleep 1; rm -rf -- "$0"', folder],
    { detached: true, stdio: ["pipe", "ignore", "ignore"] });
  watchdog.unref();
  watchdog.stdin.unref();
  process.env.TMPDIR = folder;
  return folder;
}

module.exports = { PREFIX, scratchFolderForThisProcess };
