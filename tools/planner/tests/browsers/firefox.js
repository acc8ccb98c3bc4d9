// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi; puppeteer-core is given the
// browser's path and downloads nothing. One browser for the whole run (dark mode is a launch
// preference: BiDi has no emulation of it); each view is a browser context of its own, offline.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { savedBy } = require("./downloads.js");
const { endsWithThisProcess } = require("./process_group.js");

// Keys held with Control.
const CHORDS = { SelectAll: "a", Paste: "v" };

async function press(keyboard, key) {
  if (!CHORDS[key]) return keyboard.press(key);
  await keyboard.down("Control");
  await keyboard.press(CHORDS[key]);
  await keyboard.up("Control");
}

async function launch({ dark = false, language = "en-US" } = {}) {
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr",
    headless: true, extraPrefsFirefox: {
    "layout.css.prefers-color-scheme.content-override": dark ? 0 : 1, "intl.accept_languages": language } });
  // puppeteer starts Firefox in a process group of its own, but cannot end it if node is killed.
  const end = endsWithThisProcess(browser.process().pid);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "rent-planner-firefox-"));
  return {
    // The language is a launch preference, not a context's.
    languages: false,
    async open(url, { width, height, scale }) {
      const downloads = fs.mkdtempSync(path.join(folder, "downloads-"));
      const context = await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: downloads } });
      const page = await context.newPage();
      const seen = { requests: [], errors: [] };
      page.on("request", (request) => seen.requests.push(request.url()));
      page.on("console", (message) => {
        if (message.type() === "error" || message.type() === "warn") seen.errors.push(message.text());
      });
      page.on("pageerror", (error) => seen.errors.push(String(error)));
      await page.setViewport({ width, height, deviceScaleFactor: scale });
      await page.setOfflineMode(true);
      await page.goto(url);
      return {
        evaluate: (fn, ...args) => page.evaluate(`(${fn})(...${JSON.stringify(args)})`),
        // The element is put in the middle of the view first: puppeteer's own scroll over BiDi
        // at times leaves it below the view's bottom edge, and the click then lands on nothing.
        async click(selector) {
          await page.$eval(selector, (target) => target.scrollIntoView({ block: "center", inline: "center" }));
          await page.click(selector);
        },
        press: (key) => press(page.keyboard, key),
        type: (text) => page.keyboard.type(text),
        setFile: async (selector, file) => (await page.$(selector)).uploadFile(file),
        navigate: (to) => page.goto(to),
        // puppeteer waits for a load that a page kept in the back-forward cache never has.
        back: () => page.evaluate(() => setTimeout(() => history.back())),
        forward: () => page.evaluate(() => setTimeout(() => history.forward())),
        reload: () => page.evaluate(() => setTimeout(() => location.reload())),
        download: (action) => savedBy(downloads, action),
        screenshot: (file) => page.screenshot({ path: file, fullPage: true }),
        seen: () => seen,
        close: () => context.close(),
      };
    },
    async close() {
      await browser.close();
      end();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

module.exports = { launch };
