// Debian's Chromium through playwright-core, which is given the browser's path and so never
// downloads one. One browser for the whole run; each view is a context of its own, offline.
"use strict";
const fs = require("node:fs");
const { chromium } = require("playwright-core");

const ARGS = ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const KEYS = { Tab: "Tab", Enter: "Enter", End: "End", Backspace: "Backspace", Shift: "Shift", SelectAll: "Control+A",
  Paste: "Control+V" };

async function launch({ dark = false } = {}) {
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args: ARGS });
  return {
    // Each context may have a language of its own.
    languages: true,
    async open(url, { width, height, scale }, { locale } = {}) {
      const context = await browser.newContext({ offline: true, acceptDownloads: true, locale,
        viewport: { width, height }, deviceScaleFactor: scale, colorScheme: dark ? "dark" : "light" });
      const page = await context.newPage();
      const seen = { requests: [], errors: [] };
      context.on("request", (request) => seen.requests.push(request.url()));
      page.on("console", (message) => {
        if (message.type() === "error" || message.type() === "warning") seen.errors.push(message.text());
      });
      page.on("pageerror", (error) => seen.errors.push(String(error)));
      await page.goto(url);
      return {
        evaluate: (fn, ...args) => page.evaluate(`(${fn})(...${JSON.stringify(args)})`),
        click: (selector) => page.click(selector),
        press: (key) => page.keyboard.press(KEYS[key]),
        type: (text) => page.keyboard.type(text),
        setFile: (selector, file) => page.setInputFiles(selector, file),
        navigate: (to) => page.goto(to),
        back: () => page.goBack(),
        reload: () => page.reload(),
        forward: () => page.goForward(),
        async download(action) {
          const [download] = await Promise.all([page.waitForEvent("download"), action()]);
          return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
        },
        screenshot: (file) => page.screenshot({ path: file, fullPage: true }),
        seen: () => seen,
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

module.exports = { launch };
