// The rent planner page in a browser engine, opened from disk with the network off:
//   node browser_test.js ENGINE GROUP
// ENGINE: chromium, firefox or webkit (browsers/ENGINE.js drives it; webkit under xvfb-run -a).
// GROUP: offline, write, check, truth, simulate, runs, chart, phone, history, access, dark or
// cleanup.
// RENT_PLANNER_PAGE names the page and RENT_ENGINE the engine module that is inlined in it; the
// page's results are held to the engine's own in Node (which the Python tests hold to the
// check, rentsim and the DLL). RENT_BROWSER_SHOTS names a folder for a screenshot of each view,
// for a person to look at. Exit status 0 when every check of the group passes.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { pathToFileURL } = require("node:url");
const { rentEngineApi } = require("../engine_api.js");
const { PREFIX, scratchFolderForThisProcess } = require("./browsers/scratch.js");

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
// Every temporary file of this test goes into its scratch folder, and leaves with it.
const scratch = scratchFolderForThisProcess();
const files = fs.mkdtempSync(path.join(scratch, "files-"));
let engineName;
let browser;

async function openPage(view = VIEWS.desktop, options = {}, inBrowser = browser) {
  const tab = await inBrowser.open(pathToFileURL(PAGE).href, view, options);
  // An error in the page (an exception it does not catch, an error on its console) fails every
  // test, whatever else the test looks at.
  const close = tab.close;
  tab.close = async () => {
    const { errors } = await tab.seen();
    await close();
    assert.deepEqual(errors, [], "errors in the page");
  };
  await waitFor(tab, () => document.getElementById("engine-status").textContent === "Ready." &&
    document.getElementById("check-code-page").options.length > 0);
  return tab;
}

// Polls a function of the page until it gives something true, and gives that (true for an
// element: drivers do not all bring elements back).
async function waitFor(tab, fn, ...args) {
  const probe = `(...args) => { const value = (${fn})(...args); return value instanceof Node || value; }`;
  for (const start = Date.now(); ;) {
    // While the page is left or loaded, some drivers refuse to evaluate: that is waited out too.
    let value, refused;
    try {
      value = await tab.evaluate(probe, ...args);
    } catch (error) {
      refused = error;
    }
    if (value) return value;
    if (Date.now() - start > 60000) {
      const errors = await Promise.resolve(tab.seen()).then(({ errors }) => errors, () => []);
      throw new Error(`waited a minute for ${fn}(${JSON.stringify(args)})${refused ? ": " + refused : ""}` +
        (errors.length ? `; errors in the page: ${errors.join("; ")}` : ""));
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const textOf = (tab, selector) => tab.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
const valueOf = (tab, selector) => tab.evaluate((s) => document.querySelector(s).value, selector);
const focus = (tab, selector) => tab.evaluate((s) => document.querySelector(s).focus(), selector);

// A run whole through the engine's calls the page's worker makes: the summary, every day (rows),
// the CSV and the trace.
function wholeRun(engine, fields) {
  const run = engine.run(fields);
  const text = (bytes) => Buffer.from(bytes).toString("utf-8");
  return run.ok ? { ...run, rows: engine.days(0, run.day_count), csv: text(engine.csv()), trace: text(engine.trace()) } : run;
}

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

// A report shown after the last one: the one before may have had the same title.
const markReports = (tab) => tab.evaluate(() => {
  for (const title of document.querySelectorAll("#check-result h3")) title.dataset.seen = "";
});
const reportOn = (tab, name) => waitFor(tab, (title) => [...document.querySelectorAll("#check-result h3")]
  .some((h) => h.textContent === title && h.dataset.seen === undefined), "Report on " + name);

async function checkFile(tab, name, bytes) {
  await markReports(tab);
  await chooseFile(tab, "#check-file", name, bytes);
  await reportOn(tab, name);
}

// The report's words as the page shows them, paragraph by paragraph and row by row, blanks
// dropped; and the same of the engine's paragraphs, which the Python tests hold to the exe's text.
const shownReport = (tab) => tab.evaluate(() =>
  [...document.querySelectorAll("#check-result > p:not(.code-page):not(.table-hint), #check-result > h4, #check-result tbody tr")]
    .map((node) => node.textContent.replace(/\s+/g, "")));
function reportWords(shown) {
  return shown.paragraphs.map((paragraph) => {
    const words = paragraph.kind === "line"
      ? paragraph.label + paragraph.text + paragraph.outcome + (paragraph.advice ? "! " + paragraph.advice : "") +
        (paragraph.fix !== null ? "Write instead: " + paragraph.fix : "")
      : (paragraph.mark ? paragraph.mark + " " : "") + paragraph.text;
    return words.replace(/\s+/g, "");
  });
}

// The reason shown under a field, tied to it, said once; gone when the field changes.
async function expectFieldError(tab, field, reason) {
  await waitFor(tab, (field, reason) => document.getElementById(field + "-error")?.textContent === reason, field, reason);
  const tied = await tab.evaluate((field) => {
    const input = document.getElementById(field);
    return { invalid: input.getAttribute("aria-invalid"), described: (input.getAttribute("aria-describedby") || "").split(" ") };
  }, field);
  assert.equal(tied.invalid, "true", field);
  assert.ok(tied.described.includes(field + "-error"), field);
  assert.doesNotMatch(reason, /--/, field);
  assert.equal(await textOf(tab, "#" + field.split("-")[0].replace("sim", "simulate") + "-status"), reason);
  await focus(tab, "#" + field);
  if (await tab.evaluate((field) => document.getElementById(field).type === "file", field)) {
    await tab.evaluate((field) => document.getElementById(field).dispatchEvent(new Event("change", { bubbles: true })), field);
  } else {
    await tab.press("End");
    await tab.type(" ");
  }
  const after = await tab.evaluate((field) => [!!document.getElementById(field + "-error"),
    document.getElementById(field).getAttribute("aria-invalid")], field);
  assert.deepEqual(after, [false, null], field);
}

// A person's paste of `head` and then `more` times "x" into the paste box, through the
// browser's clipboard: the page puts the text there (made in the page: 50 MB would be slow to
// send) in the handler of a key pressed, as a page may only then, and Control+V pastes it.
async function pasteText(tab, head, more = 0) {
  await tab.evaluate((head, more) => {
    window.rentTestClipboard = null;
    const area = document.getElementById("check-text");
    area.addEventListener("keydown", () => navigator.clipboard.writeText(head + "x".repeat(more)).then(
      () => { window.rentTestClipboard = "written"; }, (error) => { window.rentTestClipboard = String(error); }), { once: true });
    area.focus();
  }, head, more);
  await tab.press("Shift");
  assert.equal(await waitFor(tab, () => window.rentTestClipboard), "written");
  await tab.press("Paste");
}

// Text as readable in the scheme as the light scheme's: 4.5 to 1 at least.
async function assertContrast(tab, scheme) {
  const contrasts = await tab.evaluate(() => {
    const rgb = (text) => text.match(/[\d.]+/g).slice(0, 3).map(Number);
    const luminance = (text) => {
      const [r, g, b] = rgb(text).map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => { const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05); };
    const page = getComputedStyle(document.body).backgroundColor;
    const out = { page: luminance(page) };
    for (const selector of ["body", ".hint", "a", "h2", "#write-result strong", "label"]) {
      out[selector] = ratio(getComputedStyle(document.querySelector(selector)).color, page);
    }
    const button = getComputedStyle(document.querySelector("button"));
    out.button = ratio(button.color, button.backgroundColor);
    return out;
  });
  assert.equal(contrasts.page < 0.1, scheme === "dark", scheme);
  for (const [what, value] of Object.entries(contrasts)) {
    if (what !== "page") assert.ok(value >= 4.5, `${scheme} ${what}: ${value}`);
  }
}

// Chooses an option as a person would, the list's input and change following.
const select = (tab, selector, value) => tab.evaluate((selector, value) => {
  const list = document.querySelector(selector);
  list.value = value;
  list.dispatchEvent(new Event("input", { bubbles: true }));
  list.dispatchEvent(new Event("change", { bubbles: true }));
}, selector, value);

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
    // The engine runs in the worker, not on the page's thread, and answers the page's verbs and no
    // other name.
    assert.equal(await tab.evaluate(() => typeof RentEngine), "undefined");
    const refused = await tab.evaluate(() => Promise.all(["check", "run", "chart", "toString", "_malloc"].map(
      (verb) => engine(verb, new Uint8Array(1), "x").then(() => "answered", (error) => error.message))));
    assert.deepEqual(refused, ["check", "run", "chart", "toString", "_malloc"].map((verb) => `the engine has no verb "${verb}"`));
    await screenshot(tab, "offline");
    await assertClean(tab);
    await tab.close();
  },

  // The rent as players think of it becomes the engine's file, downloaded as it is.
  async write(engine) {
    const tab = await openPage();
    // The fields start at the plug-in's defaults, written into the page from the engine's table.
    const defaults = Object.fromEntries(engine.settings().map((setting) => [setting.name, setting.write_field]));
    assert.deepEqual([await valueOf(tab, "#write-rent"), await valueOf(tab, "#write-days")],
      [defaults.DailyRent, defaults.BountyAfterDays]);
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
    // A reason names its field, is tied to it and goes once the field changes.
    for (const [rent, days, field, label] of [["30,50", "7", "write-rent", "Daily rent, in dollars and cents"],
      ["30.555", "7", "write-rent", "Daily rent, in dollars and cents"],
      ["-5", "7", "write-rent", "Daily rent, in dollars and cents"],
      ["30", "two", "write-days", "Unpaid days in a row before the debt becomes a bounty"]]) {
      await writeSettings(tab, rent, days);
      await expectFieldError(tab, field, label + ": " + engine.write(rent, days).error);
    }
    await assertClean(tab);
    await tab.close();
  },

  // The check's report on bytes as they are, in the exe's paragraphs; the fixes applied where
  // there are any.
  async check(engine) {
    const tab = await openPage();
    const cases = [
      // name, bytes, whether "Apply the fixes" changes anything
      ["utf16.ini", Buffer.from("\ufeffDailyRent=2500\r\nBountyAfterDays=3\r\n", "utf16le"), true],
      ["bom.ini", Buffer.from("\xEF\xBB\xBFDailyRent=$30\r\nBountyAfterDays = 5 days\r\n", "latin1"), true],
      ["bytes.ini", Buffer.from("DailyRent=1500\r\n; caf\xE9\r\nBountyAfterDays=two\r\n", "latin1"), true],
      ["big.ini", Buffer.concat([Buffer.from("DailyRent=750\r\n"), Buffer.alloc(2 * 1024 * 1024 - 15, 0x3b)]), false],
      ["clean.ini", Buffer.from("DailyRent=3000\r\nBountyAfterDays=5\r\n"), false],
      ["lone-cr.ini", Buffer.from("DailyRent=750\rBountyAfterDays=2\r"), true],
      ["no-last-line-end.ini", Buffer.from("DailyRent=750\nBountyAfterDays=2"), false],
      ["two-readings.ini", Buffer.from("DailyRent=50\r\n"), false],
      ["dollars.ini", Buffer.from("DailyRent=30 dollars\r\n"), true],
    ];
    for (const [name, bytes, fixable] of cases) {
      await checkFile(tab, name, bytes);
      const shown = engine.report(bytes, name);
      assert.equal(shown.fixable, fixable, name);
      assert.deepEqual(await shownReport(tab), reportWords(shown), name);
      assert.match(await tab.evaluate(() => document.querySelector("#check-result .verdict").className),
        new RegExp("status-" + shown.report.exit_status), name);
      assert.equal(await tab.evaluate(() => !!document.querySelector("#check-result button")), fixable, name);
      if (fixable) {
        await tab.click("#check-result button");
        await waitFor(tab, () => document.querySelector("#check-result .fixed a.download"));
        const fixed = await tab.download(() => tab.click("#check-result .fixed a.download"));
        assert.equal(fixed.name, "rent_config.ini", name);
        assert.deepEqual(new Uint8Array(fixed.bytes), engine.fix(bytes), name);
      }
    }
    // A file dropped on the box.
    await markReports(tab);
    await tab.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(["DailyRent=4200\r\n"], "dropped.ini"));
      document.getElementById("check-drop").dispatchEvent(
        new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    await reportOn(tab, "dropped.ini");
    assert.deepEqual(await shownReport(tab), reportWords(engine.report(Buffer.from("DailyRent=4200\r\n"), "dropped.ini")));
    await assertClean(tab);
    await tab.close();
  },

  // No green verdict the plug-in does not share: a name it does not read, a paste that cannot
  // show the file's encoding or name; and text shown with the exe's escapes, in the code page
  // chosen.
  async truth(engine) {
    const tab = await openPage();
    const clean = Buffer.from("DailyRent=3000\r\nBountyAfterDays=5\r\n");
    for (const name of ["rent_config.ini.txt", "rent_config (1).ini", "RENT_CONFIG.INI"]) {
      await checkFile(tab, name, clean);
      const shown = await shownReport(tab);
      assert.deepEqual(shown, reportWords(engine.report(clean, name)), name);
      const readByPlugin = name === "RENT_CONFIG.INI";
      assert.equal(shown[2].startsWith("Found,buttheplug-indoesnotreadthisfile"), !readByPlugin, name);
      assert.equal(shown.at(-1) === "Allgood:everylineisreadaswritten.", readByPlugin, name);
    }
    // The status line, read out on its own, says the verdict in one plain sentence; the report
    // keeps the exe's words.
    for (const [name, text, status] of [
      ["rent_config.ini", "DailyRent=3000\r\n", "every line is read as written"],
      ["rent_config (1).ini", "DailyRent=3000\r\n", "something needs your attention"],
      ["rent_config.ini", "DailyRent=30 dollars\r\n", "1 line needs your attention, each marked in the table of lines"],
      ["rent_config.ini", "DailyRent =3000\r\nBountyAfterDays=two\r\n",
        "2 lines need your attention, each marked in the table of lines"],
    ]) {
      await checkFile(tab, name, Buffer.from(text));
      assert.equal(await textOf(tab, "#check-status"), `The report on ${name} is below: ${status}.`, text);
    }
    // A paste: what it cannot show is said first, before any verdict.
    await fill(tab, "#check-text", "DailyRent=3000\nBountyAfterDays=5\n");
    await markReports(tab);
    await tab.click("#check-pasted");
    await reportOn(tab, "the pasted text");
    assert.equal(await textOf(tab, "#check-status"), "The report on the pasted text is below: every line is read as " +
      "written, though a paste cannot show the file's encoding, byte-order mark or name.");
    const pasted = await shownReport(tab);
    assert.deepEqual(pasted, reportWords(engine.report(Buffer.from("DailyRent=3000\nBountyAfterDays=5\n"),
      "the pasted text", { pasted: true })));
    assert.match(pasted[1], /^Apasteshowsonlythetext:notthefile'sencoding,itsbyte-ordermarkoritsname/);
    // A paste of 50 MB is cut at once where the check stops looking, and the report says so.
    await fill(tab, "#check-text", "");
    await pasteText(tab, "DailyRent=3000\n", 50e6);
    await waitFor(tab, () => document.getElementById("check-text").value.length === 64 * 1024);
    await markReports(tab);
    await tab.click("#check-pasted");
    await reportOn(tab, "the pasted text");
    const most = engine.facts("en").bytes_looked_at;
    const kept = Buffer.from("DailyRent=3000\n" + "x".repeat(most - 15));
    const cut = await shownReport(tab);
    assert.deepEqual(cut, reportWords(engine.report(kept, "the pasted text", { pasted: true, cutPaste: true })));
    assert.match(cut[2], /^Thepastegoesonpastthefirst2,097,153bytes/);
    // Typed over, the box is what is checked again.
    await fill(tab, "#check-text", "DailyRent=3000\n");
    await tab.click("#check-pasted");
    await waitFor(tab, () => !/goes on past/.test(document.getElementById("check-result").textContent));
    // The bytes a paste stands for: a byte-order mark copied with the text is one.
    await tab.evaluate(() => {
      const area = document.getElementById("check-text");
      area.value = "\ufeffDailyRent=3000\n";
      area.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await tab.click("#check-pasted");
    await waitFor(tab, () => document.querySelector("#check-result .verdict.status-1"));
    // Control bytes and invisible characters as the exe shows them.
    const escapes = [
      // bytes of a line, what the page shows of it
      ["; bell\x07", "; bell\\x07"],
      // In a note, a zero-width space or a soft hyphen is text (Thai and Khmer part words with
      // the one); a character that reorders the text after it is not.
      ["; a\u200Bb", "; a\u200Bb"],
      ["; soft\u00ADhyphen", "; soft\u00ADhyphen"],
      ["; a\u202Eb", "; a<U+202E>b"],
      ["DailyRent=75\x1A0", "DailyRent=75\\x1A0"],
    ];
    for (const [line, expected] of escapes) {
      await checkFile(tab, "rent_config.ini", Buffer.from(line + "\r\n", "utf-8"));
      assert.equal(await textOf(tab, "#check-result tbody tr td code"), expected, line);
    }
    // ANSI text in the code page chosen; the fixed file's preview as its download decodes.
    const cyrillic = Buffer.from([0x3b, 0x20, 0xc0, 0xf0, 0xe5, 0xed, 0xe4, 0xe0, 0x0d, 0x0a]);
    for (const [codePage, expected] of [["1251", "; Аренда"], ["1252", "; Àðåíäà"]]) {
      await select(tab, "#check-code-page", codePage);
      await checkFile(tab, "rent_config.ini", cyrillic);
      assert.equal(await textOf(tab, "#check-result tbody tr td code"), expected, codePage);
      assert.match(await textOf(tab, "#check-result .code-page"), new RegExp("windows-" + codePage));
    }
    await select(tab, "#check-code-page", "1252");
    const spanish = Buffer.from("; Configuraci\xF3n\r\nDailyRent=30 dollars\r\n", "latin1");
    await checkFile(tab, "rent_config.ini", spanish);
    await tab.click("#check-result button");
    const preview = await waitFor(tab, () => document.querySelector("#check-result .fixed pre")?.textContent);
    assert.match(preview, /^; Configuración\nDailyRent=3000\n$/);
    assert.equal(await textOf(tab, "#check-status"), "The fixes are applied: in the fixed file, every line is read as written.");
    // The fixes read the file in the code page chosen, as its report did: "δολάρια" is dollars.
    await select(tab, "#check-code-page", "1253");
    await checkFile(tab, "rent_config.ini",
      Buffer.from([...Buffer.from("DailyRent=30 "), 0xe4, 0xef, 0xeb, 0xdc, 0xf1, 0xe9, 0xe1, 0x0d, 0x0a]));
    await tab.click("#check-result button");
    assert.equal(await waitFor(tab, () => document.querySelector("#check-result .fixed pre")?.textContent),
      "DailyRent=3000\n");
    await assertClean(tab);
    await tab.close();
    // The code page a browser's language makes likely, offered first: in a view of that
    // language, or in a browser launched in it where the language is the browser's.
    for (const [locale, codePage] of [["ru-RU", "1251"], ["pl-PL", "1250"], ["en-US", "1252"], ["de-DE", "1252"]]) {
      const inLanguage = browser.languages ? browser : await launchBrowser({ language: locale });
      try {
        const opened = await openPage(VIEWS.desktop, { locale }, inLanguage);
        assert.equal(await opened.evaluate(() => navigator.language), locale,
          "the browser's language (WebKitGTK's is its process's locale: scripts/test generates it)");
        assert.equal(await valueOf(opened, "#check-code-page"), codePage, locale);
        await opened.close();
      } finally {
        if (inLanguage !== browser) await inLanguage.close();
      }
    }
  },

  // Every rentsim example fills the fields and gives the engine's CSV, its rows and its chart.
  async simulate(engine) {
    const tab = await openPage();
    // Paging by keyboard, before the tab downloads anything (Firefox then takes Enter from the
    // page): Enter on "Later days" up to the last page leaves the focus on a live control, where
    // Enter goes on.
    for (const [key, text] of Object.entries({ days: "250", cash: "7000", income: "0", jumps: "" })) await fill(tab, "#sim-" + key, text);
    await simulate(tab);
    await focus(tab, "#simulate-result [role=group] button:last-child");
    const focused = () => tab.evaluate(() => (document.activeElement === document.body ? "the page's body"
      : (document.activeElement.disabled ? "disabled " : "") + document.activeElement.textContent));
    assert.equal(await focused(), "Later days");
    for (const [first, last, control] of [[101, 200, "Later days"], [201, 250, "Earlier days"], [101, 200, "Earlier days"]]) {
      await tab.press("Enter");
      await waitFor(tab, (text) => document.querySelector("#simulate-result caption").textContent === text,
        `Days ${first} to ${last} of 250, in dollars`);
      assert.equal(await focused(), control, `days ${first} to ${last}`);
    }
    await tab.evaluate(() => document.getElementById("simulate-result").replaceChildren());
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
      const run = wholeRun(engine, { ...fields, config });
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
    const run = wholeRun(engine, { days: "3", cash: "0", income: "0", jumps: "",
      config: Buffer.from(engine.write("65536.06", "2").file) });
    assert.ok(note.startsWith(run.precision_note), note);
    // A long run: the table a page of days at a time, the chart and the CSV whole.
    const caption = (text) => waitFor(tab, (text) => [...document.querySelectorAll("#simulate-result caption")]
      .some((node) => node.textContent === text), text);
    const button = (text) => `#simulate-result button[data-test-name="${text}"]`;
    const nameButtons = () => tab.evaluate(() => {
      for (const node of document.querySelectorAll("#simulate-result button")) node.dataset.testName = node.textContent;
    });
    const long = { days: "250", cash: "7000", income: "0,0,0,0,0,0,40000", jumps: "9:+3" };
    await tab.click("#sim-defaults");
    for (const key of Object.keys(long)) await fill(tab, "#sim-" + key, long[key]);
    await tab.click("#simulate-form button[type=submit]");
    await caption("Days 1 to 100 of 250, in dollars");
    const year = wholeRun(engine, { ...long, config: null });
    const expectDays = async (first, last) => {
      await caption(`Days ${first} to ${last} of 250, in dollars`);
      const rows = await tab.evaluate(() =>
        [...document.querySelectorAll("#simulate-result .scroll tbody tr")].map((tr) => tr.textContent));
      assert.equal(rows.length, last - first + 1, `days ${first} to ${last}`);
      rows.forEach((text, index) => {
        const row = year.rows[first - 1 + index];
        assert.ok(text.startsWith(String(row.day)) && text.includes(row.cash_text) && text.includes(row.debt_text),
          `day ${row.day}: ${text}`);
      });
      const disabled = await tab.evaluate(() => Object.fromEntries([...document.querySelectorAll("#simulate-result button")]
        .map((node) => [node.textContent, node.disabled])));
      assert.equal(disabled["Earlier days"], first === 1);
      assert.equal(disabled["Later days"], last === 250);
    };
    for (const [action, first, last] of [[null, 1, 100], ["Later days", 101, 200], ["Later days", 201, 250],
      ["Earlier days", 101, 200]]) {
      if (action) {
        await nameButtons();
        await tab.click(button(action));
      }
      await expectDays(first, last);
    }
    for (const [day, first, last] of [["250", 201, 250], ["1", 1, 100], ["100", 1, 100], ["101", 101, 200],
      ["9999", 201, 250], ["-3", 1, 100]]) {
      await fill(tab, "#sim-show-day", day);
      await nameButtons();
      await tab.click(button("Show"));
      await expectDays(first, last);
    }
    const yearCsv = await tab.download(() => tab.click("#simulate-result a.download"));
    assert.equal(yearCsv.bytes.toString("utf-8"), year.csv);
    // A run too long to chart every day keeps each day where cash, debt or a bounty peaks.
    const decade = { days: "20000", cash: "300000", income: "0,0,0,0,0,0,0,0,0,0,0,90000", jumps: "" };
    for (const key of Object.keys(decade)) await fill(tab, "#sim-" + key, decade[key]);
    await tab.click("#simulate-form button[type=submit]");
    await caption("Days 1 to 100 of 20000, in dollars");
    const drawn = await tab.evaluate(() => chart.data);
    const all = wholeRun(engine, { ...decade, config: null }).rows;
    assert.ok(drawn[0].length < all.length / 2, `${drawn[0].length} points for ${all.length} days`);
    const dollars = (cents) => (cents === null ? null : cents / 100);
    for (const [series, key] of [[1, "cash"], [2, "debt"], [3, "bounty"]]) {
      const values = (list) => list.filter((value) => value !== null);
      const every = values(all.map((row) => dollars(row[key])));
      for (const peak of [Math.min, Math.max]) assert.equal(peak(...values(drawn[series])), peak(...every), key);
    }
    assert.deepEqual(drawn[3].map((bounty, index) => bounty !== null && drawn[0][index]).filter(Boolean),
      all.filter((row) => row.bounty !== null && drawn[0].includes(row.day)).map((row) => row.day));
    // A bad field is refused with the engine's reason, tied to the field, in the page's words.
    for (const [field, value, label] of [["days", "0", "Game days"], ["cash", "$50", "Cash before the first day, in cents"],
      ["income", "5,x", "Income each day, in cents"], ["jumps", "1:+3", "Calendar jumps"], ["jumps", "9:-2", "Calendar jumps"]]) {
      const fields = { days: "3", cash: "0", income: "0", jumps: "", [field]: value };
      for (const [key, text] of Object.entries(fields)) await fill(tab, "#sim-" + key, text);
      await tab.click("#simulate-form button[type=submit]");
      await expectFieldError(tab, "sim-" + field, label + ": " + wholeRun(engine, fields).error);
    }
    // A bad scenario file is refused in rentsim's own words, naming the file and the line.
    const bad = Buffer.from("days 3\r\ncsv yes\r\n");
    await chooseFile(tab, "#sim-scenario", "bad.rentsim", bad);
    const reason = engine.scenario(bad, "bad.rentsim").error;
    assert.equal(reason, "bad.rentsim:2: unrecognized arguments: yes");
    await waitFor(tab, (reason) => document.getElementById("sim-scenario-error")?.textContent ===
      "Open a rentsim scenario (.rentsim) to fill the fields: " + reason, reason);
    await assertClean(tab);
    await tab.close();
  },

  // A run says what it uses: the settings file a scenario names and no other, the fixed file
  // from Check once the fixes are applied; while it runs, its button and region say so.
  async runs(engine) {
    const tab = await openPage();
    const settings = () => textOf(tab, "#simulate-result h3 + p");
    // "Apply the fixes" under the report a scenario's check line gets fixes the file the report
    // is on, offered by its name, and leaves Check's file and status and the run's choices as
    // they were: in a tab that has checked nothing, and (below) once Check holds a file.
    const problem = Buffer.from("DailyRent=45 dollars\r\nBountyAfterDays=3\r\n");
    const fixUnderScenarioReport = async (tab) => {
      const check = () => tab.evaluate(() => [document.getElementById("check-status").textContent,
        document.getElementById("check-result").textContent, document.querySelector("label[for=sim-checked]").textContent]);
      const before = await check();
      await chooseFile(tab, "#sim-scenario", "check.rentsim", Buffer.from("days 3\r\ncheck problem.ini\r\n"));
      await waitFor(tab, () => /problem\.ini/.test(document.getElementById("sim-config-hint").textContent));
      await chooseFile(tab, "#sim-config", "problem.ini", problem);
      await waitFor(tab, () => /^Chosen: problem\.ini/.test(document.getElementById("sim-config-hint").textContent));
      await tab.click("#simulate-form button[type=submit]");
      await waitFor(tab, () => document.querySelector("#simulate-result h3")?.textContent === "Report on problem.ini" &&
        document.querySelector("#simulate-result button"));
      await tab.click("#simulate-result button");
      const fixed = engine.fix(problem);
      assert.equal(await waitFor(tab, () => document.querySelector("#simulate-result .fixed pre")?.textContent),
        engine.shown(fixed, 1252).text);
      const saved = await tab.download(() => tab.click("#simulate-result .fixed a.download"));
      assert.equal(saved.name, "problem.ini");
      assert.deepEqual(new Uint8Array(saved.bytes), fixed);
      assert.match(await textOf(tab, "#simulate-status"), /^The fixes are applied: /);
      assert.deepEqual(await check(), before);
    };
    const fresh = await openPage();
    await fixUnderScenarioReport(fresh);
    await fresh.close();
    // Another file first, then the scenario that names short-fuse.ini: the first is forgotten.
    await chooseFile(tab, "#sim-config", "server.ini", Buffer.from("DailyRent=100\r\n"));
    await simulateExample(tab, path.join(EXAMPLES, "short-fuse.rentsim"));
    assert.equal(await valueOf(tab, "#sim-config"), "");
    assert.match(await textOf(tab, "#sim-config-hint"), /short-fuse\.ini/);
    const askedFor = "Settings file for the run: choose short-fuse.ini, the settings file the scenario names";
    await tab.click("#simulate-form button[type=submit]");
    await expectFieldError(tab, "sim-config", askedFor);
    // A file of another name is refused, and the run still asks for the one named.
    await chooseFile(tab, "#sim-config", "edge.ini", Buffer.from("DailyRent=100\r\n"));
    await expectFieldError(tab, "sim-config", "Settings file for the run: the scenario names short-fuse.ini, not edge.ini: " +
      "choose short-fuse.ini");
    assert.equal(await valueOf(tab, "#sim-config"), "");
    await tab.click("#simulate-form button[type=submit]");
    await expectFieldError(tab, "sim-config", askedFor);
    await chooseFile(tab, "#sim-config", path.join(EXAMPLES, "short-fuse.ini"));
    await simulate(tab);
    const fields = engine.scenario(fs.readFileSync(path.join(EXAMPLES, "short-fuse.rentsim")));
    const own = wholeRun(engine, { ...fields, config: fs.readFileSync(path.join(EXAMPLES, "short-fuse.ini")) });
    assert.match(await settings(), new RegExp("^Settings: short-fuse\\.ini, .*" + own.summary.replace(/[$.()]/g, "\\$&")));
    assert.ok((await settings()).endsWith(` (${own.settings_text}).`), "the settings by name, as rentsim's heading gives them");
    // "The file from Check": the fixed bytes once the fixes are applied, and it says so.
    const unfixed = Buffer.from("DailyRent=30 dollars\r\nBountyAfterDays=2\r\n");
    await checkFile(tab, "mine.ini", unfixed);
    const runWith = async (bytes) => {
      await tab.click("#sim-checked");
      await tab.click("#simulate-form button[type=submit]");
      await waitFor(tab, (summary) => document.querySelector("#simulate-result h3 + p strong")?.textContent === summary,
        wholeRun(engine, { ...fields, config: bytes }).summary);
      return settings();
    };
    assert.match(await runWith(unfixed), /^Settings: the file from Check, mine\.ini, /);
    await tab.click("#check-result button");
    await waitFor(tab, () => document.querySelector("#check-result .fixed a.download"));
    assert.match(await runWith(Buffer.from(engine.fix(unfixed))), /^Settings: the fixed file from Check \(mine\.ini with the fixes applied\)/);
    assert.notEqual(wholeRun(engine, { ...fields, config: unfixed }).summary,
      wholeRun(engine, { ...fields, config: Buffer.from(engine.fix(unfixed)) }).summary);
    // While a run goes, its button is disabled and its region busy; both end with it.
    await fill(tab, "#sim-days", "365");
    const during = await tab.evaluate(() => {
      document.getElementById("simulate-form").requestSubmit();
      return [document.querySelector("#simulate-form button[type=submit]").disabled,
        document.getElementById("simulate-result").getAttribute("aria-busy")];
    });
    assert.deepEqual(during, [true, "true"]);
    await waitFor(tab, () => !document.getElementById("simulate-result").hasAttribute("aria-busy"));
    assert.equal(await tab.evaluate(() => document.querySelector("#simulate-form button[type=submit]").disabled), false);
    // The live regions say one sentence, never the results: a year of days is in a region.
    const live = await tab.evaluate(() =>
      [...document.querySelectorAll("[aria-live], [role=status], [role=alert]")].map((node) => node.textContent));
    for (const text of live) {
      assert.ok(text.length < 400 && !/[.:!?…]\s+[A-Z][^.]*[.!?…]\s+[A-Z]/.test(text), text);
    }
    assert.ok((await textOf(tab, "#simulate-status")).startsWith("The run of 365 days is below"));
    // The chart: described by its summary, its legend hidden from assistive technology.
    const chart = await tab.evaluate(() => {
      const box = document.querySelector("#simulate-result .chart");
      return { described: document.getElementById(box.getAttribute("aria-describedby"))?.textContent,
        legend: box.querySelector(".u-legend")?.getAttribute("aria-hidden") };
    });
    assert.ok(chart.described.includes(wholeRun(engine, { ...fields, days: "365", config: Buffer.from(engine.fix(unfixed)) }).closing));
    assert.equal(chart.legend, "true");
    // A run's days and CSV are asked for by its number: once the next run has replaced it in the
    // engine, the last run's table and link get nothing rather than the next run's.
    const asked = await tab.evaluate(async () => {
      const fields = (days) => ({ days, cash: "0", income: "0", jumps: "", config: null });
      const first = await engine("simulate", fields("3"), 100);
      const next = await engine("simulate", fields("5"), 100);
      const csv = async (number) => (await engine("csv", number)) && new TextDecoder().decode(await engine("csv", number));
      return { stale: [await engine("days", first.number, 0, 100), await csv(first.number)],
        next: [(await engine("days", next.number, 3, 100)).map((row) => row.day), (await csv(next.number)).split("\n").length] };
    });
    assert.deepEqual(asked, { stale: [null, null], next: [[4, 5], 7] });
    // A scenario's check line gets the check's report on the file it names in place of a run, a
    // trace line the run's trace as a download: each said first, naming its line.
    const checking = Buffer.from("days 3\r\ncheck mine.ini\r\n");
    await chooseFile(tab, "#sim-scenario", "check.rentsim", checking);
    const [checkNote] = engine.scenario(checking, "check.rentsim").notes;
    assert.match(checkNote, /^check\.rentsim:2: check mine\.ini: /);
    await waitFor(tab, (note) => document.querySelector("#simulate-result p")?.textContent === note, checkNote);
    await chooseFile(tab, "#sim-config", "mine.ini", unfixed);
    await tab.click("#simulate-form button[type=submit]");
    await waitFor(tab, () => document.querySelector("#simulate-result h3")?.textContent === "Report on mine.ini" &&
      document.querySelector("#simulate-result table.lines"));
    await fixUnderScenarioReport(tab);
    const tracing = Buffer.from("days 2\r\ntrace\r\n");
    await chooseFile(tab, "#sim-scenario", "trace.rentsim", tracing);
    const traceFields = engine.scenario(tracing, "trace.rentsim");
    assert.match(traceFields.notes[1], /^trace\.rentsim:2: trace: /);
    await waitFor(tab, (note) => document.getElementById("simulate-result").textContent.includes(note), traceFields.notes[1]);
    await simulate(tab);
    const trace = await tab.download(() => tab.click("#simulate-result a.download[download='rentsim-trace.txt']"));
    assert.equal(trace.bytes.toString("utf-8"), wholeRun(engine, { ...traceFields, config: null, trace: true }).trace);
    assert.match(trace.bytes.toString("utf-8"), /^load RentPlugin\.asi$/m);
    // A file chosen again is read again, the scenario and the settings file alike: edited
    // between two runs, the second run has their new days and rent.
    const folder = fs.mkdtempSync(path.join(files, "again-"));
    const [plan, config] = [path.join(folder, "plan.rentsim"), path.join(folder, "rent_config.ini")];
    for (const [days, rent] of [["5", "1000"], ["9", "9000"]]) {
      fs.writeFileSync(plan, `days ${days}\r\nconfig rent_config.ini\r\n`);
      fs.writeFileSync(config, `DailyRent=${rent}\r\n`);
      await chooseFile(tab, "#sim-scenario", plan);
      await waitFor(tab, (days) => document.getElementById("sim-days").value === days &&
        /^The scenario names/.test(document.getElementById("sim-config-hint").textContent), days);
      await chooseFile(tab, "#sim-config", config);
      await waitFor(tab, () => /^Chosen: rent_config\.ini/.test(document.getElementById("sim-config-hint").textContent));
      await simulate(tab);
      const expected = wholeRun(engine, { ...engine.scenario(fs.readFileSync(plan)), config: fs.readFileSync(config) });
      assert.equal(await tab.evaluate(() => document.querySelectorAll("#simulate-result .scroll tbody tr").length), Number(days));
      assert.equal(await textOf(tab, "#simulate-result h3 + p strong"), expected.summary, rent);
    }
    await assertClean(tab);
    await tab.close();
  },

  // A phone, the dark, a file dropped anywhere, and back and forward.
  async phone(engine) {
    const tab = await openPage(VIEWS.phone);
    await writeSettings(tab, "30", "7");
    await waitFor(tab, () => document.querySelector("#write-result a.download"));
    await fill(tab, "#sim-days", "30");
    await simulate(tab);
    // Every column of the days table and of the report's lines can be reached, and the page
    // says how.
    await checkFile(tab, "rent_config.ini", Buffer.from("DailyRent=30 dollars\r\n"));
    for (const selector of ["#simulate-result .scroll:has(caption)", "#check-result .scroll"]) {
      const table = await tab.evaluate((selector) => {
        const region = document.querySelector(selector);
        region.scrollLeft = region.scrollWidth;
        const last = region.querySelector("thead th:last-child").getBoundingClientRect();
        const box = region.getBoundingClientRect();
        const hint = region.parentElement.querySelector(".table-hint");
        return { scrolls: region.scrollWidth > region.clientWidth, focusable: region.tabIndex === 0,
          lastInView: last.right <= box.right + 1 && last.left >= box.left - 1,
          hint: hint && hint.offsetParent !== null ? hint.textContent : "" };
      }, selector);
      assert.deepEqual(table, { scrolls: true, focusable: true, lastInView: true,
        hint: "The table is wider than a phone's screen: swipe it sideways, or focus it and use the arrow keys, to reach every column." }, selector);
    }
    // No word of the written file or of a quoted line is split across two lines on a phone (a
    // line may end after a word's hyphen, as "plug-" does in Firefox).
    const split = await tab.evaluate(() => [...document.querySelectorAll("#write-result pre, #check-result td code")].flatMap((node) => {
      const text = node.firstChild;
      return [...text.data.matchAll(/[^\s-]+/g)].filter((word) => {
        const range = document.createRange();
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        // WebKit adds an empty box at the start of the next line for a word before a wrap.
        return new Set([...range.getClientRects()].filter((rect) => rect.width > 0)
          .map((rect) => Math.round(rect.top))).size > 1;
      }).map((word) => word[0]);
    }));
    assert.deepEqual(split, []);
    // Text breaks between words; a long word only where it must.
    const breaks = await tab.evaluate(() => [...document.querySelectorAll("pre, code, p, td")]
      .map((node) => getComputedStyle(node)).filter((style) => style.wordBreak === "break-all").length);
    assert.equal(breaks, 0);
    // Targets of at least 24 by 24 CSS pixels, links in running text aside.
    const small = await tab.evaluate(() => [...document.querySelectorAll("a, button, input, select, textarea")]
      .filter((node) => node.offsetParent !== null && !(node.tagName === "A" && node.closest("p")))
      .map((node) => [node.id || node.textContent.trim().slice(0, 30), node.getBoundingClientRect()])
      .filter(([, box]) => box.width < 24 || box.height < 24).map(([name, box]) => `${name}: ${box.width}x${box.height}`));
    assert.deepEqual(small, []);
    // Text as readable as the light scheme's (the dark scheme's in the group dark).
    await assertContrast(tab, "light");
    // A file dropped anywhere goes to the part under it, never in place of the page.
    const drop = (selector, name, text) => tab.evaluate((selector, name, text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], name));
      const event = new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true });
      return document.querySelector(selector).dispatchEvent(event);
    }, selector, name, text);
    await markReports(tab);
    assert.equal(await drop("#write h2", "rent_config.ini", "DailyRent=4200\r\n"), false);
    await reportOn(tab, "rent_config.ini");
    assert.equal(await drop("footer", "other.ini", "DailyRent=4300\r\n"), false);
    await reportOn(tab, "other.ini");
    const scenario = fs.readFileSync(path.join(EXAMPLES, "short-fuse.rentsim"), "utf-8");
    assert.equal(await drop("#sim-days", "short-fuse.rentsim", scenario), false);
    await waitFor(tab, (days) => document.getElementById("sim-days").value === days, engine.scenario(Buffer.from(scenario)).days);
    assert.equal(await drop("#simulate fieldset", "short-fuse.ini", "DailyRent=4400\r\n"), false);
    await waitFor(tab, () => document.getElementById("sim-own").checked);
    await tab.click("#simulate-form button[type=submit]");
    const settings = await waitFor(tab, () => document.querySelector("#simulate-result h3 + p")?.textContent);
    assert.match(settings, /^Settings: short-fuse\.ini, .*\$44\.00 a day/);
    const dragOver = await tab.evaluate(() => !document.body.dispatchEvent(new DragEvent("dragover", { bubbles: true, cancelable: true })));
    assert.equal(dragOver, true, "a drag over the page is the page's");
    await assertClean(tab);
    await tab.close();
  },

  // Back and forward keep what was typed; back, forward and reload leave a page that works.
  async history() {
    const tab = await openPage();
    const typed = { "#write-rent": "42.50", "#write-days": "9", "#check-text": "DailyRent=1234\n", "#sim-days": "12",
      "#sim-cash": "800", "#sim-income": "0,100", "#sim-jumps": "3:+2" };
    for (const [selector, text] of Object.entries(typed)) await fill(tab, selector, text);
    await select(tab, "#check-code-page", "1250");
    // Files in each part, and the run's settings from Write: a page the browser keeps still holds
    // them, a page loaded again holds none, whatever state its controls come back in.
    const chooseWritten = async () => {
      await chooseFile(tab, "#sim-config", "mine.ini", Buffer.from("DailyRent=2000\r\n"));
      await waitFor(tab, () => /mine\.ini/.test(document.getElementById("sim-config-hint").textContent));
      await tab.click("#write-form button");
      await waitFor(tab, () => document.querySelector("#write-result a.download"));
      await tab.click("#sim-written");
      await tab.evaluate(() => {
        window.rentTestKept = true;
      });
    };
    const usable = async (when) => {
      const kept = await tab.evaluate(() => window.rentTestKept === true);
      const state = await tab.evaluate(() => ({
        chosen: [...document.querySelectorAll("input[name=sim-settings]")].filter((radio) => radio.checked)
          .map((radio) => ({ id: radio.id, label: radio.labels[0].textContent, disabled: radio.disabled })),
        files: ["check-file", "sim-scenario", "sim-config"].map((id) => document.getElementById(id).value),
        hint: document.getElementById("sim-config-hint").textContent,
        busy: document.querySelector("#simulate-form button[type=submit]").disabled }));
      assert.deepEqual(state.chosen.map(({ id, disabled }) => [id, disabled]), [[kept ? "sim-written" : "sim-defaults", false]], when);
      assert.deepEqual(state.files, ["", "", ""], when);
      assert.equal(/mine\.ini/.test(state.hint), kept, when);
      assert.equal(state.busy, false, when);
      // The run goes, with the settings chosen.
      await tab.evaluate(() => document.getElementById("simulate-result").replaceChildren());
      await simulate(tab);
      const [first, ...rest] = state.chosen[0].label;
      assert.ok((await textOf(tab, "#simulate-result h3 + p")).startsWith("Settings: " + first.toLowerCase() + rest.join("")), when);
    };
    await chooseWritten();
    const elsewhere = path.join(files, "elsewhere.html");
    fs.writeFileSync(elsewhere, "<!DOCTYPE html><title>Elsewhere</title><p>Elsewhere</p>");
    await new Promise((resolve) => setTimeout(resolve, 300));
    await tab.navigate(pathToFileURL(elsewhere).href);
    await waitFor(tab, () => document.title === "Elsewhere");
    // Twice: the second time the page may come from the browser's cache of pages.
    for (const round of [1, 2]) {
      await tab.back();
      await waitFor(tab, () => document.getElementById("engine-status")?.textContent === "Ready.");
      await waitFor(tab, () => document.getElementById("check-code-page").value === "1250");
      // A browser may empty a field a moment after it shows the page again.
      await new Promise((resolve) => setTimeout(resolve, 300));
      for (const [selector, text] of Object.entries(typed)) {
        assert.equal(await valueOf(tab, selector), text, `${selector}, back ${round}`);
      }
      await usable(`back ${round}`);
      if (round === 1) {
        await tab.forward();
        await waitFor(tab, () => document.title === "Elsewhere");
      }
    }
    await chooseWritten();
    await tab.reload();
    await waitFor(tab, () => window.rentTestKept === undefined && document.getElementById("engine-status")?.textContent === "Ready.");
    await usable("reload");
    await assertClean(tab);
    await tab.close();
  },

  // The chart's axes: no tick value or axis title drawn over another, nor cut at the chart's
  // edge, at a phone's width and a desktop's, for runs short and long, poor and rich.
  async chart() {
    const runs = [
      // days, cash before the first day, income each day (cents)
      ["7", "7000", "0"],
      ["30", "0", "0"],
      ["365", "7000", "0,0,0,0,0,0,40000"],
      ["20000", "300000", "0,0,0,0,0,0,0,0,0,0,0,90000"],
      ["100000", "2147483647", "0"],
    ];
    for (const view of ["phone", "desktop"]) {
      const tab = await openPage(VIEWS[view]);
      for (const [days, cash, income] of runs) {
        for (const [key, text] of Object.entries({ days, cash, income, jumps: "" })) await fill(tab, "#sim-" + key, text);
        await tab.evaluate(() => document.getElementById("simulate-result").replaceChildren());
        await simulate(tab);
        const { labels, width, height } = await chartLabels(tab);
        const run = `${view}, ${days} days from ${cash} with ${income}`;
        // Two values at least on each axis, for its scale to be read.
        for (const axis of [0, 1]) {
          assert.ok(labels.filter((label) => label.axis === axis).length >= 2, `${run}, axis ${axis}: ${JSON.stringify(labels)}`);
        }
        const inside = (label) => label.left >= 0 && label.top >= 0 && label.right <= width && label.bottom <= height;
        assert.deepEqual(labels.filter((label) => !inside(label)).map((label) => label.text), [], `${run}: cut`);
        const overlaps = [];
        labels.forEach((a, index) => labels.slice(index + 1).forEach((b) => {
          if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) overlaps.push(`${a.text} and ${b.text}`);
        }));
        assert.deepEqual(overlaps, [], `${run}: ${JSON.stringify(labels)}`);
        if (days === "365") await screenshot(tab, "chart-" + view);
      }
      await assertClean(tab);
      await tab.close();
    }
  },

  // A test killed mid-way, by SIGKILL, so that none of its own handlers runs, leaves no process
  // of the browser or its driver behind, and no temporary file of theirs or its own.
  async cleanup() {
    const test = spawn(process.execPath, [__filename, engineName, "held"], { stdio: ["ignore", "pipe", "inherit"] });
    await new Promise((resolve, reject) => {
      test.stdout.on("data", (data) => data.includes("open") && resolve());
      test.on("exit", (code) => reject(new Error(`the held test ended first (${code})`)));
    });
    const started = descendants(test.pid);
    assert.ok(started.length > 0, "the held test started no browser");
    // The held test's scratch folder lies in this one's, its TMPDIR.
    const folders = () => fs.readdirSync(scratch).filter((name) => name.startsWith(PREFIX));
    assert.equal(folders().length, 1, "the held test's scratch folder");
    test.kill("SIGKILL");
    let left = started;
    for (const start = Date.now(); left.length > 0 && Date.now() - start < 10000;) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      left = left.filter(({ pid }) => alive(pid));
    }
    assert.deepEqual(left, [], "processes left running");
    let kept = folders();
    for (const start = Date.now(); kept.length > 0 && Date.now() - start < 10000;) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      kept = folders();
    }
    assert.deepEqual(kept, [], "temporary folders left");
  },

  // The page open, and then nothing: the test that the group cleanup kills.
  async held() {
    await openPage();
    console.log("open");
    await new Promise(() => {});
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

// The processes started by a process, its children's included: [{pid, name}].
function descendants(root) {
  const parents = new Map();
  for (const entry of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      // "pid (name) state ppid ...": the name may hold blanks and brackets.
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf-8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      parents.set(Number(entry), { ppid, name });
    } catch {
      // Gone while it was read.
    }
  }
  const found = [];
  const walk = (pid) => {
    for (const [child, { ppid, name }] of parents) {
      if (ppid !== pid) continue;
      found.push({ pid: child, name });
      walk(child);
    }
  };
  walk(root);
  return found;
}

// Whether a process runs: a zombie has ended, though its parent has not yet reaped it.
function alive(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf-8");
    return stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3) !== "Z";
  } catch {
    return false;
  }
}

// Where the chart library drew each axis's tick values and title, in CSS pixels of the chart's
// canvas: the boxes its own layout gives them (ticks.size and gap from the axis, text measured
// in the axis's font), as uPlot 1.6 places them on a bottom and a left axis.
const chartLabels = (tab) => tab.evaluate(() => {
  const ratio = uPlot.pxRatio;
  const measure = document.createElement("canvas").getContext("2d");
  const width = (text, font) => {
    measure.font = font[0];
    return measure.measureText(text).width / ratio;
  };
  const plot = { left: chart.bbox.left / ratio, top: chart.bbox.top / ratio, width: chart.bbox.width / ratio,
    height: chart.bbox.height / ratio };
  const labels = [];
  chart.axes.forEach((axis, index) => {
    const size = axis.font[2];
    const offset = axis.ticks.size + axis.gap;
    axis._values.forEach((value, at) => {
      if (value === null) return;
      const text = String(value);
      const along = chart.valToPos(axis._splits[at], axis.scale);
      const wide = width(text, axis.font);
      labels.push(axis.side === 2
        ? { axis: index, text, left: plot.left + along - wide / 2, right: plot.left + along + wide / 2,
          top: axis._pos + offset, bottom: axis._pos + offset + size }
        : { axis: index, text, left: axis._pos - offset - wide, right: axis._pos - offset,
          top: plot.top + along - size / 2, bottom: plot.top + along + size / 2 });
    });
    if (axis.label === null || axis.label === undefined) return;
    const title = String(axis.label);
    const long = width(title, axis.labelFont);
    const thick = axis.labelFont[2];
    labels.push(axis.side === 2
      ? { axis: "title", text: title, left: plot.left + (plot.width - long) / 2, right: plot.left + (plot.width + long) / 2,
        top: axis._lpos + axis.labelGap, bottom: axis._lpos + axis.labelGap + thick }
      : { axis: "title", text: title, left: axis._lpos - axis.labelGap - thick, right: axis._lpos - axis.labelGap,
        top: plot.top + (plot.height - long) / 2, bottom: plot.top + (plot.height + long) / 2 });
  });
  return { labels, width: chart.width, height: chart.height };
});

async function accessIn(name, view) {
  const tab = await openPage(view);
  // The browser asks for the colours the view is named for.
  assert.equal(await tab.evaluate(() => matchMedia("(prefers-color-scheme: dark)").matches), name.startsWith("dark"), name);
  await assertAccessible(tab, `${name}, as opened`);
  // Each part refusing its input, or finding faults.
  await writeSettings(tab, "30,50", "7");
  await waitFor(tab, () => document.getElementById("write-rent-error"));
  await checkFile(tab, "rent_config.ini", Buffer.from("DailyRent =3000\r\nBountyAfterDays=two\r\n"));
  await fill(tab, "#sim-days", "0");
  await tab.click("#simulate-form button[type=submit]");
  await waitFor(tab, () => document.getElementById("sim-days-error"));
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
  // Every field refused before has changed since: no reason is left beside it.
  assert.deepEqual(await tab.evaluate(() => [...document.querySelectorAll(".error")].map((note) => note.textContent)), [], name);
  await assertAccessible(tab, `${name}, each part with its results`);
  await assertContrast(tab, name.startsWith("dark") ? "dark" : "light");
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

const launchBrowser = (options) => require(`./browsers/${engineName}.js`).launch(options);

async function main(engine, group) {
  if (!["chromium", "firefox", "webkit"].includes(engine) || !groups[group]) {
    throw new Error("usage: browser_test.js chromium|firefox|webkit " + Object.keys(groups).join("|"));
  }
  engineName = engine;
  const api = rentEngineApi(await require(path.resolve(ENGINE))());
  // The group cleanup runs a test of its own to kill.
  browser = group === "cleanup" ? null : await launchBrowser({ dark: group === "dark" });
  try {
    await groups[group](api);
  } finally {
    await browser?.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`browser ${engine} ${group}: passed`);
}

main(process.argv[2], process.argv[3]).catch((error) => {
  console.error(error);
  process.exit(1);
});
