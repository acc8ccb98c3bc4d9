// For drivers that let the browser save a download into a folder: the file that appears there
// after an action, once the browser has finished writing it.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

async function savedBy(folder, action, timeout = 30000) {
  const before = new Set(fs.readdirSync(folder));
  await action();
  for (const start = Date.now(); Date.now() - start < timeout;) {
    // Browsers keep their own settings in hidden files and folders beside what they save.
    const names = fs.readdirSync(folder).filter((name) => !before.has(name) && !name.startsWith("."));
    // Browsers write into a temporary name first (.part, .download) and rename it when done.
    const done = names.find((name) => !/\.(part|download)$/.test(name));
    if (done && !names.some((name) => name !== done)) {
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
