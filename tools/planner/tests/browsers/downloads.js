// For drivers that let the browser save a download into a folder: the file that appears there
// after an action, once the browser has finished writing it.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

async function savedBy(folder, action, timeout = 30000) {
  const before = new Set(fs.readdirSync(folder));
  await action();
  // The size of the file seen at the last look.
  let lastSize = -1;
  for (const start = Date.now(); Date.now() - start < timeout;) {
    // Browsers keep their own settings in hidden files and folders beside what they save.
    const names = fs.readdirSync(folder).filter((name) => !before.has(name) && !name.startsWith("."));
    // Browsers write into a temporary name (.part, .download, .wkdownload) and rename it when done;
    // WebKit also makes the final name, empty, before it starts. Every file the page offers holds
    // something, so a file is taken once it is not empty and no longer growing.
    const done = names.find((name) => !/\.(part|download|wkdownload)$/.test(name));
    const size = (done && fs.statSync(path.join(folder, done), { throwIfNoEntry: false })?.size) ?? -1;
    const steady = size > 0 && size === lastSize;
    lastSize = size;
    if (steady && !names.some((name) => name !== done)) {
      // Taken away, so that the next download of the same name is a new file again.
      const file = path.join(folder, done);
      const bytes = fs.readFileSync(file);
      fs.rmSync(file);
      return { name: done, bytes };
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no download appeared in ${folder}: it holds ${fs.readdirSync(folder).join(", ")}`);
}

module.exports = { savedBy };
