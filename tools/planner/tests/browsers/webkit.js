// Debian's WebKitGTK through selenium-webdriver against Debian's WebKitWebDriver, which starts
// Debian's MiniBrowser; selenium-webdriver is given the driver's address, so its own driver
// manager never runs and nothing is downloaded. MiniBrowser needs an X display (xvfb-run).
//
// WebKitWebDriver offers no console and no download: the page's errors are noted by listeners
// put into it once it has loaded (an error while it loads shows only by what fails: the engine
// never ready, a control that does nothing), and MiniBrowser saves downloads in the home
// folder, which is ours. Its window is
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
const { endsWithThisProcess } = require("./process_group.js");

const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const KEYS = { Tab: Key.TAB, Enter: Key.ENTER, End: Key.END, Backspace: Key.BACK_SPACE, Shift: Key.SHIFT };
// Keys held with Control.
const CHORDS = { SelectAll: "a", Paste: "v" };

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    }).on("error", reject);
  });
}

async function startDriver(home, language) {
  const port = await freePort();
  // The driver starts MiniBrowser, which starts WebKit's processes: all in the driver's group.
  const driver = spawn("/usr/bin/WebKitWebDriver", [`--port=${port}`], {
    detached: true, stdio: "ignore", env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, ".config"),
      // WebKitGTK takes the page's language from the process's locale (LC_CTYPE), which must
      // exist on the machine: one missing is the C locale, and the language en-US.
      LANGUAGE: language.replace("-", "_"), LC_ALL: language.replace("-", "_") + ".UTF-8" } });
  const end = endsWithThisProcess(driver.pid);
  const address = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      if ((await fetch(`${address}/status`)).ok) return { end, address };
    } catch (error) {
      if (tries > 100 || driver.exitCode !== null) {
        end();
        throw new Error(`WebKitWebDriver did not start: ${error}`);
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Notes in the page every error and warning from now on, as the other drivers' events do; once
// a page: one the browser kept, shown again, keeps its notes.
function listenForProblems() {
  if (window.rentTestProblems) return;
  window.rentTestProblems = [];
  const note = (text) => window.rentTestProblems.push(text);
  for (const level of ["error", "warn"]) {
    const original = console[level];
    console[level] = (...args) => {
      note(args.map(String).join(" "));
      original.apply(console, args);
    };
  }
  addEventListener("error", (event) => note(String(event.error || event.message || event.target?.outerHTML)), true);
  addEventListener("unhandledrejection", (event) => note("unhandled rejection: " + event.reason));
  addEventListener("securitypolicyviolation", (event) => note(`refused by ${event.violatedDirective}: ${event.blockedURI}`));
}

// Sizes the window so that the page has the view's width and height, where the window can be
// that narrow; says whether it could.
async function fitWindow(session, width, height) {
  const window = session.manage().window();
  const view = () => session.executeScript("return [innerWidth, innerHeight]");
  for (let tries = 0; tries < 5; ++tries) {
    const [innerWidth, innerHeight] = await view();
    if (innerWidth === width && innerHeight === height) return true;
    const rect = await window.getRect();
    await window.setRect({ x: 0, y: 0, width: rect.width + width - innerWidth, height: rect.height + height - innerHeight });
    // The page sees its new size a moment after the window has it, later on a busy machine; a
    // window that no longer changes is as small as it gets.
    const changed = await session.wait(async () => {
      const [nowWidth, nowHeight] = await view();
      return nowWidth !== innerWidth || nowHeight !== innerHeight;
    }, 2000).then(() => true, () => false);
    if (!changed) break;
  }
  const [innerWidth, innerHeight] = await view();
  return innerWidth === width && innerHeight === height;
}

async function launch({ dark = false, language = "en-US" } = {}) {
  if (!process.env.DISPLAY) throw new Error("WebKitGTK needs an X display: run under xvfb-run -a");
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "rent-planner-webkit-"));
  const home = path.join(folder, "home");
  fs.mkdirSync(home);
  const driver = await startDriver(home, language);
  // A proxy at a closed port: no request leaves the machine.
  const args = ["--automation", "--proxy=http://127.0.0.1:9"];
  if (dark) args.push("--dark-mode");
  const session = await new Builder().usingServer(driver.address).withCapabilities({
    browserName: "MiniBrowser", "webkitgtk:browserOptions": { binary: MINIBROWSER, args } }).build();
  let views = 0;
  return {
    // The language is the browser's, given at launch, not a view's.
    languages: false,
    async open(url, { width, height }) {
      await session.switchTo().defaultContent();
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
      await session.executeScript(`(${listenForProblems})()`);
      let framed = false;
      try {
        framed = await session.executeScript("return window !== top");
      } catch {
        framed = true;
      }
      // History moves the whole window: a view in a frame has none of its own.
      const move = async (step) => {
        if (framed) throw new Error(`no history in a view ${width} px wide`);
        await step();
        await session.wait(async () => (await session.executeScript("return document.readyState === 'complete'")), 30000);
        await session.executeScript(`(${listenForProblems})()`);
      };
      const keys = (...sequence) => session.actions().sendKeys(...sequence).perform();
      return {
        evaluate: (fn, ...args) => session.executeScript(`return (${fn})(...arguments)`, ...args),
        // WebDriver's click scrolls an element only to the view's bottom edge, where MiniBrowser's
        // downloads bar appears after a first download and takes the click: the element is put in
        // the middle of the view first.
        async click(selector) {
          const target = await session.findElement(By.css(selector));
          await session.executeScript("arguments[0].scrollIntoView({ block: 'center', inline: 'center' })", target);
          await target.click();
        },
        press: (key) => (CHORDS[key]
          ? session.actions().keyDown(Key.CONTROL).sendKeys(CHORDS[key]).keyUp(Key.CONTROL).perform()
          : keys(KEYS[key])),
        // A line end is the Enter key, as a person types it.
        type: (text) => keys(text.replaceAll("\n", Key.ENTER)),
        setFile: async (selector, file) => (await session.findElement(By.css(selector))).sendKeys(file),
        navigate: (to) => move(() => session.get(to)),
        back: () => move(() => session.navigate().back()),
        reload: () => move(() => session.navigate().refresh()),
        forward: () => move(() => session.navigate().forward()),
        download: (action) => savedBy(home, action),
        async screenshot(file) {
          fs.writeFileSync(file, Buffer.from(await session.takeScreenshot(), "base64"));
        },
        async seen() {
          const requests = await session.executeScript(
            "return performance.getEntries().map((entry) => entry.name).filter((name) => /^[a-z]+:/.test(name))");
          return { requests, errors: await session.executeScript("return window.rentTestProblems") };
        },
        close: async () => {},
      };
    },
    async close() {
      await session.quit().catch(() => {});
      driver.end();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

module.exports = { launch };
