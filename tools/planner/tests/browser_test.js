// The rent planner page in a browser engine, opened from disk with the network off:
//   node browser_test.js ENGINE GROUP
// ENGINE: chromium, firefox or webkit (browsers/ENGINE.js drives it; webkit under xvfb-run -a).
// GROUP: offline, write, check, simulate or access.
// RENT_PLANNER_PAGE names the page and RENT_ENGINE the engine module that is inlined in it; the
// page's results are held to the engine's own in Node (which the Python tests hold to the
// check, rentsim and the DLL). RENT_BROWSER_SHOTS names a folder for a screenshot of each view,
// for a person to look at. Exit status 0 when every check of the group passes.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { rentEngineApi } = require("../engine_api.js");

const ROOT = path.resolve(__dirname, "..", "..", "..");
const PAGE = process.env.RENT_PLANNER_PAGE || path.join(ROOT, "dist", "RentPlanner.html");
const ENGINE = process.env.RENT_ENGINE || path.join(ROOT, "build", "wasm", "rent_engine.js");
const SHOTS = process.env.RENT_BROWSER_SHOTS;
const EXAMPLES = path.join(ROOT, "tools", "rentsim", "examples");
const AXE = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf-8");
// A window of 1280 by 900 at 200 % zoom lays the page out in 640 by 450 CSS pixels.
const VIEWS = {
  desktop: { width: 1280, height: 900, scale: 1 },
  phone: { width: 360, height: 740, scale: 3 },
  zoom: { width: 640, height: 450, scale: 2 },
};
const files = fs.mkdtempSync(path.join(os.tmpdir(), "rent-planner-files-"));
let engineName;
let browser;

async function openPage(view = VIEWS.desktop) {
  const tab = await browser.open(pathToFileURL(PAGE).href, view);
  await waitFor(tab, () => document.getElementById("engine-status").textContent === "Ready.");
  return tab;
}

// Polls a function of the page until it gives something true, and gives that (true for an
// element: drivers do not all bring elements back).
async function waitFor(tab, fn, ...args) {
  const probe = `(...args) => { const value = (${fn})(...args); return value instanceof Node || value; }`;
  for (const start = Date.now(); ;) {
    const value = await tab.evaluate(probe, ...args);
    if (value) return value;
    if (Date.now() - start > 60000) throw new Error(`waited a minute for ${fn}(${JSON.stringify(args)})`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const textOf = (tab, selector) => tab.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
const valueOf = (tab, selector) => tab.evaluate((s) => document.querySelector(s).value, selector);
const focus = (tab, selector) => tab.evaluate((s) => document.querySelector(s).focus(), selector);

// Types into a field by keyboard, over what it held.
async function fill(tab, selector, text) {
  await focus(tab, selector);
  await tab.press("SelectAll");
  await (text ? tab.type(text) : tab.press("Backspace"));
  assert.equal(await valueOf(tab, selector), text, selector);
}

// Chooses a file for a file input: the bytes under the name, or a file on disk.
let fileCount = 0;
async function chooseFile(tab, selector, name, bytes) {
  let file = name;
  if (bytes) {
    const folder = path.join(files, String(++fileCount));
    fs.mkdirSync(folder);
    file = path.join(folder, name);
    fs.writeFileSync(file, bytes);
  }
  await tab.setFile(selector, file);
}

async function assertClean(tab) {
  const { requests, errors } = await tab.seen();
  assert.deepEqual(requests.filter((url) => !/^(file|blob|data|about):/.test(url)), [], "foreign requests");
  assert.deepEqual(errors, [], "console errors");
}

async function writeSettings(tab, rent, days) {
  await fill(tab, "#write-rent", rent);
  await fill(tab, "#write-days", days);
  await tab.click("#write-form button");
}

const reportOn = (tab, name) => waitFor(tab,
  (title) => [...document.querySelectorAll("#check-result h3")].some((h) => h.textContent === title), "Report on " + name);

async function checkFile(tab, name, bytes) {
  await chooseFile(tab, "#check-file", name, bytes);
  await reportOn(tab, name);
}

async function simulateExample(tab, scenario) {
  await chooseFile(tab, "#sim-scenario", scenario);
  return waitFor(tab, () => document.querySelector("#simulate-result p")?.textContent);
}

async function simulate(tab) {
  await tab.click("#simulate-form button[type=submit]");
  await waitFor(tab, () => document.querySelector("#simulate-result table"));
}

// axe-core on the whole page as it stands: WCAG 2.1 A and AA, and 2.2 AA (target size).
async function assertAccessible(tab, state) {
  if (!(await tab.evaluate(() => typeof axe !== "undefined"))) {
    // An inline script, which the page's Content-Security-Policy allows.
    await tab.evaluate((source) => {
      const script = document.createElement("script");
      script.textContent = source;
      document.head.append(script);
    }, AXE);
  }
  const violations = await tab.evaluate(async () => {
    const results = await axe.run(document, {
      runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"] } });
    return results.violations.map((violation) => `${violation.id} (${violation.impact}): ${violation.help}\n` +
      violation.nodes.map((node) => `  ${node.target.join(" ")}: ${node.failureSummary.replaceAll("\n", " ")}`)
        .join("\n"));
  });
  assert.deepEqual(violations, [], `axe in ${engineName}, ${state}:\n${violations.join("\n")}`);
}

async function screenshot(tab, name) {
  if (!SHOTS) return;
  fs.mkdirSync(SHOTS, { recursive: true });
  await tab.screenshot(path.join(SHOTS, `${engineName}-${name}.png`));
}

const groups = {
  // From disk, offline: nothing but the page's own file, blobs and data is ever asked for.
  async offline() {
    const tab = await openPage();
    assert.match(await textOf(tab, "#honest"), /plug-in's own code.*same results as the plug-in's DLL/s);
    await writeSettings(tab, "30", "7");
    await waitFor(tab, () => document.querySelector("#write-result a.download"));
    await checkFile(tab, "rent_config.ini", Buffer.from("DailyRent=3000\r\n"));
    await simulate(tab);
    // The engine runs in the worker, not on the page's thread.
    assert.equal(await tab.evaluate(() => typeof RentEngine), "undefined");
    await screenshot(tab, "offline");
    await assertClean(tab);
    await tab.close();
  },

  // The rent as players think of it becomes the engine's file, downloaded as it is.
  async write(engine) {
    const tab = await openPage();
    for (const [rent, days] of [["$30.50", "14"], ["30", "7"], ["0.50", "0"]]) {
      // By keyboard alone: the fields, then Enter.
      await focus(tab, "#write-rent");
      await tab.press("SelectAll");
      await tab.type(rent);
      await tab.press("Tab");
      await tab.press("SelectAll");
      await tab.type(days);
      await tab.press("Enter");
      const expected = engine.write(rent, days);
      await waitFor(tab, (summary) => document.querySelector("#write-result strong")?.textContent === summary,
        expected.report.summary);
      const { name, bytes } = await tab.download(() => tab.click("#write-result a.download"));
      assert.equal(name, "rent_config.ini");
      assert.equal(bytes.toString("utf-8"), expected.file);
      assert.notEqual(bytes[0], 0xef);
      assert.ok(!bytes.toString("latin1").replaceAll("\r\n", "").includes("\n"));
    }
    for (const rent of ["30,50", "30.555", "-5"]) {
      await writeSettings(tab, rent, "7");
      await waitFor(tab, (error) => document.querySelector("#write-result [role=alert]")?.textContent === error,
        engine.write(rent, "7").error);
    }
    await assertClean(tab);
    await tab.close();
  },

  // The check's report on bytes as they are, shown line by line; the fixes applied.
  async check(engine) {
    const tab = await openPage();
    const cases = {
      "utf16.ini": Buffer.from("\ufeffDailyRent=2500\r\nBountyAfterDays=3\r\n", "utf16le"),
      "bom.ini": Buffer.from("\xEF\xBB\xBFDailyRent=$30\r\nBountyAfterDays = 5 days\r\n", "latin1"),
      "bytes.ini": Buffer.from("DailyRent=1500\r\n; caf\xE9\r\nBountyAfterDays=two\r\n", "latin1"),
      "big.ini": Buffer.concat([Buffer.from("DailyRent=750\r\n"), Buffer.alloc(2 * 1024 * 1024 - 15, 0x3b)]),
      "clean.ini": Buffer.from("DailyRent=3000\r\nBountyAfterDays=5\r\n"),
    };
    for (const [name, bytes] of Object.entries(cases)) {
      await checkFile(tab, name, bytes);
      const report = engine.check(bytes, name);
      const shown = await tab.evaluate(() => ({
        summary: document.querySelector("#check-result strong").textContent,
        verdict: document.querySelector("#check-result .verdict").className,
        rows: [...document.querySelectorAll("#check-result tbody tr")].map((row) => row.textContent),
        items: [...document.querySelectorAll("#check-result li")].map((item) => item.textContent),
        apply: !!document.querySelector("#check-result button"),
      }));
      assert.equal(shown.summary, report.summary, name);
      assert.match(shown.verdict, new RegExp("status-" + report.exit_status), name);
      assert.equal(shown.rows.length, report.lines.length, name);
      report.lines.forEach((line, index) => {
        for (const text of [line.advice, line.fix]) {
          if (text) assert.ok(shown.rows[index].includes(text), `${name} line ${line.number}: ${text}`);
        }
      });
      for (const headline of report.headlines) assert.ok(shown.items.includes(headline.text), name);
      assert.equal(shown.apply, report.exit_status === 1, name);
      if (report.exit_status === 1 && name !== "big.ini") {
        await tab.click("#check-result button");
        await waitFor(tab, () => document.querySelector("#check-result .fixed a.download"));
        const fixed = await tab.download(() => tab.click("#check-result .fixed a.download"));
        assert.equal(fixed.name, "rent_config.ini", name);
        assert.deepEqual(new Uint8Array(fixed.bytes), engine.fix(bytes), name);
      }
    }
    // Pasted text, and a file dropped on the box.
    await fill(tab, "#check-text", "DailyRent =750\nBountyAfterDays=2\n");
    await tab.click("#check-pasted");
    await reportOn(tab, "the pasted text");
    await tab.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(["DailyRent=4200\r\n"], "dropped.ini"));
      document.getElementById("check-drop").dispatchEvent(
        new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await reportOn(tab, "dropped.ini");
    assert.equal(await textOf(tab, "#check-result strong"),
      engine.check(Buffer.from("DailyRent=4200\r\n"), "dropped.ini").summary);
    await assertClean(tab);
    await tab.close();
  },

  // Every rentsim example fills the fields and gives the engine's CSV, its rows and its chart.
  async simulate(engine) {
    const tab = await openPage();
    const examples = fs.readdirSync(EXAMPLES).filter((name) => name.endsWith(".rentsim"));
    assert.ok(examples.length > 0);
    for (const name of examples) {
      const scenario = path.join(EXAMPLES, name);
      const fields = engine.scenario(fs.readFileSync(scenario));
      await simulateExample(tab, scenario);
      for (const key of ["days", "cash", "income", "jumps"]) {
        assert.equal(await valueOf(tab, "#sim-" + key), fields[key], `${name}: ${key}`);
      }
      let config = null;
      if (fields.config) {
        config = fs.readFileSync(path.join(EXAMPLES, fields.config));
        await chooseFile(tab, "#sim-config", path.join(EXAMPLES, fields.config));
      }
      await tab.evaluate(() => document.getElementById("simulate-result").replaceChildren());
      await simulate(tab);
      const run = engine.simulate({ ...fields, config });
      const csv = await tab.download(() => tab.click("#simulate-result a.download"));
      assert.equal(csv.name, "rentsim.csv");
      assert.equal(csv.bytes.toString("utf-8"), run.csv, name);
      const rows = await tab.evaluate(() =>
        [...document.querySelectorAll("#simulate-result .scroll tbody tr")].map((tr) => tr.textContent));
      assert.equal(rows.length, run.rows.length);
      run.rows.forEach((row, index) => {
        for (const text of [row.cash_text, row.debt_text, ...row.notices]) assert.ok(rows[index].includes(text));
        if (row.bounty_text) assert.ok(rows[index].includes(row.bounty_text));
      });
      assert.ok(await tab.evaluate(() => !!document.querySelector("#simulate-result .chart canvas")), "the chart is drawn");
    }
    await screenshot(tab, "simulate");
    // Settings from Write, where a notice's single precision shows another cent.
    await writeSettings(tab, "65536.06", "2");
    await waitFor(tab, () => document.querySelector("#write-result a.download"));
    await tab.click("#sim-written");
    await fill(tab, "#sim-days", "3");
    await fill(tab, "#sim-cash", "0");
    await fill(tab, "#sim-income", "0");
    await fill(tab, "#sim-jumps", "");
    await tab.click("#simulate-form button[type=submit]");
    const note = await waitFor(tab, () => document.querySelector("#simulate-result .note")?.textContent);
    const run = engine.simulate({ days: "3", cash: "0", income: "0", jumps: "",
      config: Buffer.from(engine.write("65536.06", "2").file) });
    assert.ok(note.startsWith(run.precision_note), note);
    // A bad field is refused with the engine's reason.
    await fill(tab, "#sim-days", "0");
    await tab.click("#simulate-form button[type=submit]");
    await waitFor(tab, () => document.querySelector("#simulate-result [role=alert]"));
    await assertClean(tab);
    await tab.close();
  },

  // Each view in turn: axe in every state of every part; every control labelled and reachable
  // by Tab; nothing lost at a phone's width or at 200 %.
  async access() {
    for (const [name, view] of Object.entries(VIEWS)) await accessIn(name, view);
  },

  // The same in a browser whose system asks for dark colours (prefers-color-scheme: dark).
  async dark() {
    for (const name of ["desktop", "phone"]) await accessIn("dark-" + name, VIEWS[name]);
  },
};

async function accessIn(name, view) {
  const tab = await openPage(view);
  await assertAccessible(tab, `${name}, as opened`);
  // Each part refusing its input, or finding faults.
  await writeSettings(tab, "30,50", "7");
  await waitFor(tab, () => document.querySelector("#write-result [role=alert]"));
  await checkFile(tab, "rent_config.ini", Buffer.from("DailyRent =3000\r\nBountyAfterDays=two\r\n"));
  await fill(tab, "#sim-days", "0");
  await tab.click("#simulate-form button[type=submit]");
  await waitFor(tab, () => document.querySelector("#simulate-result [role=alert]"));
  await assertAccessible(tab, `${name}, each part refusing its input`);
  // Each part with its results.
  await writeSettings(tab, "30", "7");
  await waitFor(tab, () => document.querySelector("#write-result a.download"));
  await tab.click("#check-result button");
  await waitFor(tab, () => document.querySelector("#check-result .fixed a.download"));
  await chooseFile(tab, "#sim-scenario", path.join(EXAMPLES, "short-fuse.rentsim"));
  await waitFor(tab, () => document.querySelector("#simulate-result p")?.textContent.includes("short-fuse.ini"));
  await chooseFile(tab, "#sim-config", path.join(EXAMPLES, "short-fuse.ini"));
  await simulate(tab);
  await assertAccessible(tab, `${name}, each part with its results`);
  await screenshot(tab, name);

  const unlabelled = await tab.evaluate(() => [...document.querySelectorAll("input, textarea, select, button")]
    .filter((control) => !(control.labels?.length || control.getAttribute("aria-label") || control.textContent.trim()))
    .map((control) => control.outerHTML));
  assert.deepEqual(unlabelled, []);
  // Tab from the top until focus comes round: every control on the way.
  const reachable = await tab.evaluate(() => [...document.querySelectorAll(
    "a[href], input:not([disabled]), textarea, button, [tabindex='0']")]
    .filter((control) => control.type !== "radio" || control.checked)
    .map((control, index) => control.dataset.tabProbe = String(index)));
  const reached = new Set();
  await tab.evaluate(() => document.activeElement.blur());
  for (let press = 0; press < reachable.length + 10; ++press) {
    await tab.press("Tab");
    reached.add(await tab.evaluate(() => document.activeElement.dataset.tabProbe));
  }
  const missed = reachable.filter((probe) => !reached.has(probe));
  assert.deepEqual(missed, [], `unreachable in the view ${name}`);
  // No content beyond the page's width; wide tables scroll in a region of their own.
  const overflow = await tab.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than ${view.width} px`);
  const clipped = await tab.evaluate(() => [...document.querySelectorAll("p, li, label, h1, h2, h3, th, td, pre")]
    // An inline box has no client width to hold its text to.
    .filter((node) => !node.closest(".scroll") && getComputedStyle(node).display !== "inline" &&
      node.scrollWidth > node.clientWidth + 1)
    .map((node) => node.textContent.slice(0, 40)));
  assert.deepEqual(clipped, [], `cut in the view ${name}`);
  await assertClean(tab);
  await tab.close();
}

async function main(engine, group) {
  if (!["chromium", "firefox", "webkit"].includes(engine) || !groups[group]) {
    throw new Error("usage: browser_test.js chromium|firefox|webkit " + Object.keys(groups).join("|"));
  }
  engineName = engine;
  const api = rentEngineApi(await require(path.resolve(ENGINE))());
  browser = await require(`./browsers/${engine}.js`).launch({ dark: group === "dark" });
  try {
    await groups[group](api);
  } finally {
    await browser.close();
    fs.rmSync(files, { recursive: true, force: true });
  }
  console.log(`browser ${engine} ${group}: passed`);
}

main(process.argv[2], process.argv[3]).catch((error) => {
  console.error(error);
  process.exit(1);
});
