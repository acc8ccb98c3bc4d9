// Debian's WebKitGTK through selenium-webdriver against Debian's WebKitWebDriver, which starts
// Debian's MiniBrowser; selenium-webdriver is given the driver's address, so its own driver
// manager never runs and nothing is downloaded. MiniBrowser needs an X display (xvfb-run).
//
// What WebDriver does not offer here is had from the browser itself: MiniBrowser writes the
// page's console to its standard output, and saves downloads in the home folder. Its window is
// never narrower than its toolbar (about 450 px), so a narrower view shows the page in a frame
// of the view's size in a page of our own: the page lays itself out, runs and is tested in that
// frame. (A frame saves only its first two downloads here, so wider views have the page itself.)
"use strict";
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { Builder, By, Key } = require("selenium-webdriver");
const { savedBy } = require("./downloads.js");

const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const KEYS = { Tab: Key.TAB, Enter: Key.ENTER, End: Key.END, Backspace: Key.BACK_SPACE };

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    }).on("error", reject);
  });
}

async function startDriver(home) {
  const port = await freePort();
  const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`], {
    stdio: "ignore", env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") } });
  const address = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      if ((await fetch(`${address}/status`)).ok) return { driver, address };
    } catch (error) {
      if (tries > 100 || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${error}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The page's console lines as MiniBrowser writes them: "URL:LINE:COLUMN: CONSOLE ERROR text".
function consoleProblems(log) {
  if (!fs.existsSync(log)) return [];
  return fs.readFileSync(log, "utf-8").split("\n")
    .filter((line) => / CONSOLE (JS ERROR|ERROR|WARN) /.test(line));
}

// Sizes the window so that the page has the view's width and height, where the window can be
// that narrow; says whether it could.
async function fitWindow(session, width, height) {
  const window = session.manage().window();
  for (let tries = 0; tries < 3; ++tries) {
    const [innerWidth, innerHeight] = await session.executeScript("return [innerWidth, innerHeight]");
    if (innerWidth === width && innerHeight === height) return true;
    const rect = await window.getRect();
    await window.setRect({ x: 0, y: 0, width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
  }
  return false;
}

async function launch({ dark = false } = {}) {
  if (!process.env.DISPLAY) throw new Error("WebKitGTK needs an X display: run under xvfb-run -a");
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "rent-planner-webkit-"));
  const home = path.join(folder, "home");
  fs.mkdirSync(home);
  const log = path.join(folder, "console.log");
  const wrapper = path.join(folder, "minibrowser");
  fs.writeFileSync(wrapper, `#!/bin/sh\nexec ${MINIBROWSER} "$@" >>${log} 2>&1\n`, { mode: 0o755 });
  const { driver, address } = await startDriver(home);
  // A proxy at a closed port: no request leaves the machine.
  const args = ["--automation", "--enable-write-console-messages-to-stdout=true", "--proxy=http://127.0.0.1:9"];
  if (dark) args.push("--dark-mode");
  const session = await new Builder().usingServer(address).withCapabilities({
    browserName: "MiniBrowser", "webkitgtk:browserOptions": { binary: wrapper, args } }).build();
  let views = 0;
  return {
    // The language is the session's, not a view's.
    languages: false,
    async open(url, { width, height }) {
      await session.switchTo().defaultContent();
      const logged = consoleProblems(log).length;
      await session.get(url);
      if (!(await fitWindow(session, width, height))) {
        const frame = path.join(folder, `view-${++views}.html`);
        fs.writeFileSync(frame, `<!DOCTYPE html><html lang="en"><title>${width} by ${height}</title>` +
          `<style>body { margin: 0 } iframe { display: block; border: 0 }</style>` +
          `<iframe src="${url}" width="${width}" height="${height}" title="The page"></iframe></html>`);
        await session.get(new URL(`file://${frame}`).href);
        await fitWindow(session, width + 20, height + 20);
        await session.switchTo().frame(0);
        // WebDriver sees the frame before its page has loaded.
        await session.wait(async () => (await session.executeScript(
          "return location.href !== 'about:blank' && document.readyState === 'complete'")), 30000);
      }
      // The first keys after a load take the focus to the window and away from any element:
      // a press of Shift, which changes nothing, takes that turn.
      await session.actions().keyDown(Key.SHIFT).keyUp(Key.SHIFT).perform();
      const keys = (...sequence) => session.actions().sendKeys(...sequence).perform();
      return {
        evaluate: (fn, ...args) => session.executeScript(`return (${fn})(...arguments)`, ...args),
        click: async (selector) => (await session.findElement(By.css(selector))).click(),
        press: (key) => (key === "SelectAll"
          ? session.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).perform()
          : keys(KEYS[key])),
        type: (text) => keys(text),
        setFile: async (selector, file) => (await session.findElement(By.css(selector))).sendKeys(file),
        download: (action) => savedBy(home, action),
        async screenshot(file) {
          fs.writeFileSync(file, Buffer.from(await session.takeScreenshot(), "base64"));
        },
        async seen() {
          const requests = await session.executeScript(
            "return performance.getEntries().map((entry) => entry.name).filter((name) => /^[a-z]+:/.test(name))");
          return { requests, errors: consoleProblems(log).slice(logged) };
        },
        close: async () => {},
      };
    },
    async close() {
      await session.quit().catch(() => {});
      driver.kill();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

module.exports = { launch };
