// The rent planner page in Debian's Chromium, opened from disk with the network off:
//   node browser_test.js GROUP        GROUP: offline, write, check, simulate or access
// RENT_PLANNER_PAGE names the page and RENT_ENGINE the engine module that is inlined in it; the
// page's results are held to the engine's own in Node (which the Python tests hold to the
// check, rentsim and the DLL). Exit status 0 when every check of the group passes.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { chromium } = require("playwright-core");
const { rentEngineApi } = require("../engine_api.js");

const ROOT = path.resolve(__dirname, "..", "..", "..");
const PAGE = process.env.RENT_PLANNER_PAGE || path.join(ROOT, "dist", "RentPlanner.html");
const ENGINE = process.env.RENT_ENGINE || path.join(ROOT, "build", "wasm", "rent_engine.js");
const EXAMPLES = path.join(ROOT, "tools", "rentsim", "examples");
const ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];

// A fresh browser profile, the network off, and every request and error of the page noted.
async function openPage(viewport = { width: 1280, height: 900 }, deviceScaleFactor = 1, more = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "rent-planner-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium", headless: true, offline: true, args: ARGS,
    acceptDownloads: true, viewport, deviceScaleFactor, ...more,
  });
  const page = await context.newPage();
  const seen = { requests: [], errors: [] };
  context.on("request", (request) => seen.requests.push(request.url()));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") seen.errors.push(message.text());
  });
  page.on("pageerror", (error) => seen.errors.push(String(error)));
  await page.goto(pathToFileURL(PAGE).href);
  await page.waitForFunction(() => document.getElementById("engine-status").textContent === "Ready." &&
    document.getElementById("check-code-page").options.length > 0);
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, seen, close };
}

async function downloaded(page, action) {
  const [download] = await Promise.all([page.waitForEvent("download"), action()]);
  return fs.readFileSync(await download.path());
}

async function writeSettings(page, rent, days) {
  await page.fill("#write-rent", rent);
  await page.fill("#write-days", days);
  await page.click("#write-form button");
}

async function checkFile(page, name, bytes) {
  await page.setInputFiles("#check-file", { name, mimeType: "application/octet-stream", buffer: bytes });
  await page.waitForSelector(`#check-result h3:text-is("Report on ${name}")`);
}

// The report's words as the page shows them, paragraph by paragraph and row by row, blanks
// dropped; and the same of the engine's paragraphs, which the Python tests hold to the exe's text.
async function shownReport(page) {
  return page.$$eval("#check-result > p:not(.code-page):not(.table-hint), #check-result > h4, #check-result tbody tr",
    (nodes) => nodes.map((node) => node.textContent.replace(/\s+/g, "")));
}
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
async function expectFieldError(page, field, reason) {
  await page.waitForFunction(([field, reason]) => document.getElementById(field + "-error")?.textContent === reason,
    [field, reason]);
  const tied = await page.$eval("#" + field, (input) => ({
    invalid: input.getAttribute("aria-invalid"),
    described: (input.getAttribute("aria-describedby") || "").split(" "),
  }));
  assert.equal(tied.invalid, "true", field);
  assert.ok(tied.described.includes(field + "-error"), field);
  assert.doesNotMatch(reason, /--/, field);
  assert.equal(await page.textContent("#" + field.split("-")[0].replace("sim", "simulate") + "-status"), reason);
  await page.focus("#" + field);
  if (await page.$eval("#" + field, (input) => input.type === "file")) {
    await page.dispatchEvent("#" + field, "change");
  } else {
    await page.keyboard.press("End");
    await page.keyboard.type(" ");
  }
  assert.equal(await page.$("#" + field + "-error"), null, field);
  assert.equal(await page.getAttribute("#" + field, "aria-invalid"), null, field);
}

// A paste of `head` and then `more` times "x", made in the page (50 MB would be slow to send).
async function pasteText(page, head, more = 0) {
  await page.evaluate(([head, more]) => {
    const transfer = new DataTransfer();
    transfer.setData("text/plain", head + "x".repeat(more));
    const area = document.getElementById("check-text");
    area.focus();
    area.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
  }, [head, more]);
}

async function simulateExample(page, scenario) {
  await page.setInputFiles("#sim-scenario", scenario);
  await page.waitForFunction(() => document.querySelector("#simulate-result p"));
  return page.textContent("#simulate-result p");
}

const groups = {
  // From disk, offline: nothing but the page's own file, blobs and data is ever asked for.
  async offline(engine) {
    const { page, seen, close } = await openPage();
    assert.match(await page.textContent("#honest"), /plug-in's own code.*same results as the plug-in's DLL/s);
    await writeSettings(page, "30", "7");
    await page.waitForSelector("#write-result a.download");
    await checkFile(page, "rent_config.ini", Buffer.from("DailyRent=3000\r\n"));
    await page.click("#simulate-form button[type=submit]");
    await page.waitForSelector("#simulate-result table");
    // The engine runs in the worker, not on the page's thread.
    assert.equal(await page.evaluate(() => typeof RentEngine), "undefined");
    const foreign = seen.requests.filter((url) => !/^(file|blob|data):/.test(url));
    assert.deepEqual(foreign, []);
    assert.deepEqual(seen.errors, []);
    await close();
  },

  // The rent as players think of it becomes the engine's file, downloaded as it is.
  async write(engine) {
    const { page, seen, close } = await openPage();
    for (const [rent, days] of [["$30.50", "14"], ["30", "7"], ["0.50", "0"]]) {
      // By keyboard alone: the fields, then Enter.
      await page.focus("#write-rent");
      await page.keyboard.press("Control+A");
      await page.keyboard.type(rent);
      await page.keyboard.press("Tab");
      await page.keyboard.press("Control+A");
      await page.keyboard.type(days);
      await page.keyboard.press("Enter");
      const expected = engine.write(rent, days);
      await page.waitForFunction((summary) => document.querySelector("#write-result strong")?.textContent === summary,
        expected.report.summary);
      const bytes = await downloaded(page, () => page.click("text=Download rent_config.ini"));
      assert.equal(bytes.toString("utf-8"), expected.file);
      assert.notEqual(bytes[0], 0xef);
      assert.ok(!bytes.toString("latin1").replaceAll("\r\n", "").includes("\n"));
    }
    // A reason names its field, is tied to it and goes once the field changes.
    for (const [rent, days, field, label] of [["30,50", "7", "write-rent", "Daily rent, in dollars and cents"],
      ["30.555", "7", "write-rent", "Daily rent, in dollars and cents"],
      ["-5", "7", "write-rent", "Daily rent, in dollars and cents"],
      ["30", "two", "write-days", "Unpaid days in a row before the debt becomes a bounty"]]) {
      await writeSettings(page, rent, days);
      await expectFieldError(page, field, label + ": " + engine.write(rent, days).error);
    }
    assert.deepEqual(seen.errors, []);
    await close();
  },

  // The check's report on bytes as they are, in the exe's paragraphs; the fixes applied where
  // there are any.
  async check(engine) {
    const { page, seen, close } = await openPage();
    const files = [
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
    for (const [name, bytes, fixable] of files) {
      await checkFile(page, name, bytes);
      const shown = engine.report(bytes, name);
      assert.equal(shown.fixable, fixable, name);
      assert.deepEqual(await shownReport(page), reportWords(shown), name);
      assert.match(await page.getAttribute("#check-result .verdict", "class"),
        new RegExp("status-" + shown.report.exit_status), name);
      assert.equal(!!await page.$("#check-result button"), fixable, name);
      if (fixable) {
        await page.click("#check-result button");
        await page.waitForSelector("#check-result .fixed a.download");
        const fixed = await downloaded(page, () => page.click("text=Download the fixed rent_config.ini"));
        assert.deepEqual(new Uint8Array(fixed), engine.fix(bytes), name);
      }
    }
    // A file dropped on the box.
    const dropped = await page.evaluateHandle(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(["DailyRent=4200\r\n"], "dropped.ini"));
      return transfer;
    });
    await page.dispatchEvent("#check-drop", "drop", { dataTransfer: dropped });
    await page.waitForSelector('#check-result h3:text-is("Report on dropped.ini")');
    assert.deepEqual(await shownReport(page), reportWords(engine.report(Buffer.from("DailyRent=4200\r\n"), "dropped.ini")));
    assert.deepEqual(seen.errors, []);
    await close();
  },

  // No green verdict the plug-in does not share: a name it does not read, a paste that cannot
  // show the file's encoding or name; and text shown with the exe's escapes, in the code page
  // chosen.
  async truth(engine) {
    const { page, seen, close } = await openPage();
    const clean = Buffer.from("DailyRent=3000\r\nBountyAfterDays=5\r\n");
    for (const name of ["rent_config.ini.txt", "rent_config (1).ini", "RENT_CONFIG.INI"]) {
      await checkFile(page, name, clean);
      const shown = await shownReport(page);
      assert.deepEqual(shown, reportWords(engine.report(clean, name)), name);
      const readByPlugin = name === "RENT_CONFIG.INI";
      assert.equal(shown[2].startsWith("Found,buttheplug-indoesnotreadthisfile"), !readByPlugin, name);
      assert.equal(shown.at(-1) === "Allgood:everylineisreadaswritten.", readByPlugin, name);
    }
    // A paste: what it cannot show is said first, before any verdict.
    await page.fill("#check-text", "DailyRent=3000\nBountyAfterDays=5\n");
    await page.click("#check-pasted");
    await page.waitForSelector('#check-result h3:text-is("Report on the pasted text")');
    const pasted = await shownReport(page);
    assert.deepEqual(pasted, reportWords(engine.report(Buffer.from("DailyRent=3000\nBountyAfterDays=5\n"),
      "the pasted text", { pasted: true })));
    assert.match(pasted[1], /^Apasteshowsonlythetext:notthefile'sencoding,itsbyte-ordermarkoritsname/);
    // A paste of 50 MB is cut at once where the check stops looking, and the report says so.
    await page.fill("#check-text", "");
    await pasteText(page, "DailyRent=3000\n", 50e6);
    assert.equal((await page.inputValue("#check-text")).length, 64 * 1024);
    await page.click("#check-pasted");
    await page.waitForSelector('#check-result h3:text-is("Report on the pasted text")');
    const most = engine.facts("en").bytes_looked_at;
    const kept = Buffer.from("DailyRent=3000\n" + "x".repeat(most - 15));
    const cut = await shownReport(page);
    assert.deepEqual(cut, reportWords(engine.report(kept, "the pasted text", { pasted: true, cutPaste: true })));
    assert.match(cut[2], /^Thepastegoesonpastthefirst2,097,153bytes/);
    // Typed over, the box is what is checked again.
    await page.fill("#check-text", "DailyRent=3000\n");
    await page.click("#check-pasted");
    await page.waitForFunction(() => !/goes on past/.test(document.getElementById("check-result").textContent));
    // The bytes a paste stands for: a byte-order mark copied with the text is one.
    await page.fill("#check-text", "\ufeffDailyRent=3000\n");
    await page.click("#check-pasted");
    await page.waitForFunction(() => document.querySelector("#check-result .verdict.status-1"));
    // Control bytes and invisible characters as the exe shows them.
    const escapes = [
      // bytes of a line, what the page shows of it
      ["; bell\x07", "; bell\\x07"],
      ["; a\u200Bb", "; a<U+200B>b"],
      ["; soft\u00ADhyphen", "; soft<U+00AD>hyphen"],
      ["DailyRent=75\x1A0", "DailyRent=75\\x1A0"],
    ];
    for (const [line, expected] of escapes) {
      await checkFile(page, "rent_config.ini", Buffer.from(line + "\r\n", "utf-8"));
      assert.equal(await page.textContent("#check-result tbody tr td code"), expected, line);
    }
    // ANSI text in the code page chosen; the fixed file's preview as its download decodes.
    const cyrillic = Buffer.from([0x3b, 0x20, 0xc0, 0xf0, 0xe5, 0xed, 0xe4, 0xe0, 0x0d, 0x0a]);
    for (const [codePage, expected] of [["1251", "; Аренда"], ["1252", "; Àðåíäà"]]) {
      await page.selectOption("#check-code-page", codePage);
      await checkFile(page, "rent_config.ini", cyrillic);
      assert.equal(await page.textContent("#check-result tbody tr td code"), expected, codePage);
      assert.match(await page.textContent("#check-result .code-page"), new RegExp("windows-" + codePage));
    }
    await page.selectOption("#check-code-page", "1252");
    const spanish = Buffer.from("; Configuraci\xF3n\r\nDailyRent=30 dollars\r\n", "latin1");
    await checkFile(page, "rent_config.ini", spanish);
    await page.click("#check-result button");
    await page.waitForSelector("#check-result .fixed pre");
    assert.match(await page.textContent("#check-result .fixed pre"), /^; Configuración\nDailyRent=3000\n$/);
    assert.deepEqual(seen.errors, []);
    await close();
    // The code page a browser's language makes likely, offered first.
    for (const [locale, codePage] of [["ru-RU", "1251"], ["pl-PL", "1250"], ["en-US", "1252"], ["de-DE", "1252"]]) {
      const opened = await openPage(undefined, 1, { locale });
      assert.equal(await opened.page.inputValue("#check-code-page"), codePage, locale);
      await opened.close();
    }
  },

  // Every rentsim example fills the fields and gives the engine's CSV, its rows and its chart.
  async simulate(engine) {
    const { page, seen, close } = await openPage();
    const examples = fs.readdirSync(EXAMPLES).filter((name) => name.endsWith(".rentsim"));
    assert.ok(examples.length > 0);
    for (const name of examples) {
      const scenario = path.join(EXAMPLES, name);
      const fields = engine.scenario(fs.readFileSync(scenario));
      await simulateExample(page, scenario);
      for (const key of ["days", "cash", "income", "jumps"]) {
        assert.equal(await page.inputValue("#sim-" + key), fields[key], `${name}: ${key}`);
      }
      let config = null;
      if (fields.config) {
        config = fs.readFileSync(path.join(EXAMPLES, fields.config));
        await page.setInputFiles("#sim-config", path.join(EXAMPLES, fields.config));
      }
      await page.click("#simulate-form button[type=submit]");
      await page.waitForSelector("#simulate-result table");
      const run = engine.simulate({ ...fields, config });
      const csv = await downloaded(page, () => page.click("text=Download the days as CSV"));
      assert.equal(csv.toString("utf-8"), run.csv, name);
      const rows = await page.$$eval("#simulate-result .scroll tbody tr", (trs) => trs.map((tr) => tr.textContent));
      assert.equal(rows.length, run.rows.length);
      run.rows.forEach((row, index) => {
        for (const text of [row.cash_text, row.debt_text, ...row.notices]) assert.ok(rows[index].includes(text));
        if (row.bounty_text) assert.ok(rows[index].includes(row.bounty_text));
      });
      assert.ok(await page.$("#simulate-result .chart canvas"), "the chart is drawn");
    }
    // Settings from Write, where a notice's single precision shows another cent.
    await writeSettings(page, "65536.06", "2");
    await page.waitForSelector("#write-result a.download");
    await page.check("#sim-written");
    await page.fill("#sim-days", "3");
    await page.fill("#sim-cash", "0");
    await page.fill("#sim-income", "0");
    await page.fill("#sim-jumps", "");
    await page.click("#simulate-form button[type=submit]");
    await page.waitForSelector("#simulate-result .note");
    const run = engine.simulate({ days: "3", cash: "0", income: "0", jumps: "",
      config: Buffer.from(engine.write("65536.06", "2").file) });
    assert.ok((await page.textContent("#simulate-result .note")).startsWith(run.precision_note));
    // A long run: the table a page of days at a time, the chart and the CSV whole.
    const long = { days: "250", cash: "7000", income: "0,0,0,0,0,0,40000", jumps: "9:+3" };
    await page.check("#sim-defaults");
    for (const key of Object.keys(long)) await page.fill("#sim-" + key, long[key]);
    await page.click("#simulate-form button[type=submit]");
    await page.waitForSelector('#simulate-result caption:text-is("Days 1 to 100 of 250, in dollars")');
    const year = engine.simulate({ ...long, config: null });
    const shownDays = () => page.$$eval("#simulate-result .scroll tbody tr", (trs) => trs.map((tr) => tr.textContent));
    const expectDays = async (first, last) => {
      await page.waitForSelector(`#simulate-result caption:text-is("Days ${first} to ${last} of 250, in dollars")`);
      const rows = await shownDays();
      assert.equal(rows.length, last - first + 1, `days ${first} to ${last}`);
      rows.forEach((text, index) => {
        const row = year.rows[first - 1 + index];
        assert.ok(text.startsWith(String(row.day)) && text.includes(row.cash_text) && text.includes(row.debt_text),
          `day ${row.day}: ${text}`);
      });
      assert.equal(await page.isDisabled('#simulate-result button:text-is("Earlier days")'), first === 1);
      assert.equal(await page.isDisabled('#simulate-result button:text-is("Later days")'), last === 250);
    };
    for (const [action, first, last] of [[null, 1, 100], ["Later days", 101, 200], ["Later days", 201, 250],
      ["Earlier days", 101, 200]]) {
      if (action) await page.click(`#simulate-result button:text-is("${action}")`);
      await expectDays(first, last);
    }
    for (const [day, first, last] of [["250", 201, 250], ["1", 1, 100], ["100", 1, 100], ["101", 101, 200],
      ["9999", 201, 250], ["-3", 1, 100]]) {
      await page.fill("#sim-show-day", day);
      await page.click('#simulate-result button:text-is("Show")');
      await expectDays(first, last);
    }
    const csv = await downloaded(page, () => page.click("text=Download the days as CSV"));
    assert.equal(csv.toString("utf-8"), year.csv);
    // A run too long to chart every day keeps each day where cash, debt or a bounty peaks.
    const decade = { days: "20000", cash: "300000", income: "0,0,0,0,0,0,0,0,0,0,0,90000", jumps: "" };
    for (const key of Object.keys(decade)) await page.fill("#sim-" + key, decade[key]);
    await page.click("#simulate-form button[type=submit]");
    await page.waitForSelector('#simulate-result caption:text-is("Days 1 to 100 of 20000, in dollars")');
    const drawn = await page.evaluate(() => chart.data);
    const all = engine.simulate({ ...decade, config: null }).rows;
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
      for (const [key, text] of Object.entries(fields)) await page.fill("#sim-" + key, text);
      await page.click("#simulate-form button[type=submit]");
      await expectFieldError(page, "sim-" + field, label + ": " + engine.simulate(fields).error);
    }
    // A bad scenario file is refused in rentsim's own words, naming the file and the line.
    const bad = { name: "bad.rentsim", mimeType: "text/plain", buffer: Buffer.from("days 3\r\ncsv yes\r\n") };
    await page.setInputFiles("#sim-scenario", bad);
    const reason = engine.scenario(bad.buffer, bad.name).error;
    assert.equal(reason, "bad.rentsim:2: unrecognized arguments: yes");
    await page.waitForFunction((reason) => document.getElementById("sim-scenario-error")?.textContent ===
      "Open a rentsim scenario (.rentsim) to fill the fields: " + reason, reason);
    assert.deepEqual(seen.errors, []);
    await close();
  },

  // A run says what it uses: the settings file a scenario names and no other, the fixed file
  // from Check once the fixes are applied; while it runs, its button and region say so.
  async runs(engine) {
    const { page, seen, close } = await openPage();
    const settings = async () => page.textContent("#simulate-result h3 + p");
    // Another file first, then the scenario that names short-fuse.ini: the first is forgotten.
    await page.setInputFiles("#sim-config", { name: "server.ini", mimeType: "text/plain", buffer: Buffer.from("DailyRent=100\r\n") });
    await simulateExample(page, path.join(EXAMPLES, "short-fuse.rentsim"));
    assert.equal(await page.inputValue("#sim-config"), "");
    assert.match(await page.textContent("#sim-config-hint"), /short-fuse\.ini/);
    await page.click("#simulate-form button[type=submit]");
    await expectFieldError(page, "sim-config", "Settings file for the run: choose short-fuse.ini, the settings file the scenario names");
    await page.setInputFiles("#sim-config", path.join(EXAMPLES, "short-fuse.ini"));
    await page.click("#simulate-form button[type=submit]");
    await page.waitForSelector("#simulate-result table");
    const fields = engine.scenario(fs.readFileSync(path.join(EXAMPLES, "short-fuse.rentsim")));
    const own = engine.simulate({ ...fields, config: fs.readFileSync(path.join(EXAMPLES, "short-fuse.ini")) });
    assert.match(await settings(), new RegExp("^Settings: short-fuse\\.ini, .*" + own.summary.replace(/[$.()]/g, "\\$&")));
    // "The file from Check": the fixed bytes once the fixes are applied, and it says so.
    const unfixed = Buffer.from("DailyRent=30 dollars\r\nBountyAfterDays=2\r\n");
    await checkFile(page, "mine.ini", unfixed);
    const runWith = async (bytes) => {
      await page.check("#sim-checked");
      await page.click("#simulate-form button[type=submit]");
      await page.waitForFunction((summary) => document.querySelector("#simulate-result h3 + p strong")?.textContent === summary,
        engine.simulate({ ...fields, config: bytes }).summary);
      return settings();
    };
    assert.match(await runWith(unfixed), /^Settings: the file from Check, mine\.ini, /);
    await page.click("#check-result button");
    await page.waitForSelector("#check-result .fixed a.download");
    assert.match(await runWith(Buffer.from(engine.fix(unfixed))), /^Settings: the fixed file from Check \(mine\.ini with the fixes applied\)/);
    assert.notEqual(engine.simulate({ ...fields, config: unfixed }).summary,
      engine.simulate({ ...fields, config: Buffer.from(engine.fix(unfixed)) }).summary);
    // While a run goes, its button is disabled and its region busy; both end with it.
    await page.fill("#sim-days", "365");
    const during = await page.evaluate(() => {
      document.getElementById("simulate-form").requestSubmit();
      return [document.querySelector("#simulate-form button[type=submit]").disabled,
        document.getElementById("simulate-result").getAttribute("aria-busy")];
    });
    assert.deepEqual(during, [true, "true"]);
    await page.waitForFunction(() => !document.getElementById("simulate-result").hasAttribute("aria-busy"));
    assert.equal(await page.isDisabled("#simulate-form button[type=submit]"), false);
    // The live regions say one sentence, never the results: a year of days is in a region.
    const live = await page.$$eval("[aria-live], [role=status], [role=alert]", (nodes) => nodes.map((node) => node.textContent));
    for (const text of live) {
      assert.ok(text.length < 400 && !/[.:!?…]\s+[A-Z][^.]*[.!?…]\s+[A-Z]/.test(text), text);
    }
    assert.ok((await page.textContent("#simulate-status")).startsWith("The run of 365 days is below"));
    // The chart: described by its summary, its legend hidden from assistive technology.
    const chart = await page.$eval("#simulate-result .chart", (box) => ({
      described: document.getElementById(box.getAttribute("aria-describedby"))?.textContent,
      legend: box.querySelector(".u-legend")?.getAttribute("aria-hidden"),
    }));
    assert.ok(chart.described.includes(engine.simulate({ ...fields, days: "365", config: Buffer.from(engine.fix(unfixed)) }).closing));
    assert.equal(chart.legend, "true");
    assert.deepEqual(seen.errors, []);
    await close();
  },

  // A phone, the dark, a file dropped anywhere, and back and forward.
  async phone(engine) {
    const { page, seen, close } = await openPage({ width: 360, height: 740 }, 3);
    await writeSettings(page, "30", "7");
    await page.waitForSelector("#write-result a.download");
    await page.fill("#sim-days", "30");
    await page.click("#simulate-form button[type=submit]");
    await page.waitForSelector("#simulate-result table");
    // Every column of the days table and of the report's lines can be reached, and the page
    // says how.
    await checkFile(page, "rent_config.ini", Buffer.from("DailyRent=30 dollars\r\n"));
    for (const selector of ["#simulate-result .scroll:has(caption)", "#check-result .scroll"]) {
      const table = await page.$eval(selector, (region) => {
        region.scrollLeft = region.scrollWidth;
        const last = region.querySelector("thead th:last-child").getBoundingClientRect();
        const box = region.getBoundingClientRect();
        const hint = region.parentElement.querySelector(".table-hint");
        return { scrolls: region.scrollWidth > region.clientWidth, focusable: region.tabIndex === 0,
          lastInView: last.right <= box.right + 1 && last.left >= box.left - 1,
          hint: hint && hint.offsetParent !== null ? hint.textContent : "" };
      });
      assert.deepEqual(table, { scrolls: true, focusable: true, lastInView: true,
        hint: "The table is wider than a phone's screen: swipe it sideways, or focus it and use the arrow keys, to reach every column." }, selector);
    }
    // No word of the written file or of a quoted line is split across two lines on a phone.
    const split = await page.$$eval("#write-result pre, #check-result td code", (nodes) => nodes.flatMap((node) => {
      const text = node.firstChild;
      return [...text.data.matchAll(/\S+/g)].filter((word) => {
        const range = document.createRange();
        range.setStart(text, word.index);
        range.setEnd(text, word.index + word[0].length);
        return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size > 1;
      }).map((word) => word[0]);
    }));
    assert.deepEqual(split, []);
    // Text breaks between words; a long word only where it must.
    const breaks = await page.$$eval("pre, code, p, td", (nodes) => nodes.map((node) => getComputedStyle(node))
      .filter((style) => style.wordBreak === "break-all").length);
    assert.equal(breaks, 0);
    // Targets of at least 24 by 24 CSS pixels, links in running text aside.
    const small = await page.$$eval("a, button, input, select, textarea", (nodes) => nodes
      .filter((node) => node.offsetParent !== null && !(node.tagName === "A" && node.closest("p")))
      .map((node) => [node.id || node.textContent.trim().slice(0, 30), node.getBoundingClientRect()])
      .filter(([, box]) => box.width < 24 || box.height < 24).map(([name, box]) => `${name}: ${box.width}x${box.height}`));
    assert.deepEqual(small, []);
    // The dark scheme, with text as readable as in the light.
    for (const scheme of ["light", "dark"]) {
      await page.emulateMedia({ colorScheme: scheme });
      const contrasts = await page.evaluate(() => {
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
    // A file dropped anywhere goes to the part under it, never in place of the page.
    const drop = (selector, name, text) => page.evaluate(([selector, name, text]) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], name));
      const event = new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true });
      return document.querySelector(selector).dispatchEvent(event);
    }, [selector, name, text]);
    assert.equal(await drop("#write h2", "rent_config.ini", "DailyRent=4200\r\n"), false);
    await page.waitForSelector('#check-result h3:text-is("Report on rent_config.ini")');
    assert.equal(await drop("footer", "other.ini", "DailyRent=4300\r\n"), false);
    await page.waitForSelector('#check-result h3:text-is("Report on other.ini")');
    const scenario = fs.readFileSync(path.join(EXAMPLES, "short-fuse.rentsim"), "utf-8");
    assert.equal(await drop("#sim-days", "short-fuse.rentsim", scenario), false);
    await page.waitForFunction((days) => document.getElementById("sim-days").value === days, engine.scenario(Buffer.from(scenario)).days);
    assert.equal(await drop("#simulate fieldset", "short-fuse.ini", "DailyRent=4400\r\n"), false);
    await page.waitForFunction(() => document.getElementById("sim-own").checked);
    await page.click("#simulate-form button[type=submit]");
    await page.waitForSelector("#simulate-result h3 + p");
    assert.match(await page.textContent("#simulate-result h3 + p"), /^Settings: short-fuse\.ini, .*\$44\.00 a day/);
    const dragOver = await page.evaluate(() => !document.body.dispatchEvent(new DragEvent("dragover", { bubbles: true, cancelable: true })));
    assert.equal(dragOver, true, "a drag over the page is the page's");
    // Back and forward keep what was typed.
    const typed = { "#write-rent": "42.50", "#write-days": "9", "#check-text": "DailyRent=1234\n", "#sim-days": "12",
      "#sim-cash": "800", "#sim-income": "0,100", "#sim-jumps": "3:+2" };
    for (const [selector, text] of Object.entries(typed)) await page.fill(selector, text);
    await page.selectOption("#check-code-page", "1250");
    const elsewhere = path.join(os.tmpdir(), "rent-planner-elsewhere.html");
    fs.writeFileSync(elsewhere, "<!DOCTYPE html><title>Elsewhere</title><p>Elsewhere</p>");
    await page.waitForTimeout(300);
    await page.goto(pathToFileURL(elsewhere).href);
    await page.goBack();
    await page.waitForFunction(() => document.getElementById("engine-status").textContent === "Ready.");
    await page.waitForFunction(() => document.getElementById("check-code-page").value === "1250");
    for (const [selector, text] of Object.entries(typed)) assert.equal(await page.inputValue(selector), text, selector);
    await page.goForward();
    await page.goBack();
    await page.waitForFunction(() => document.getElementById("check-code-page").value === "1250");
    assert.equal(await page.inputValue("#write-rent"), "42.50");
    fs.rmSync(elsewhere);
    assert.deepEqual(seen.errors, []);
    await close();
  },

  // Every control labelled and reachable by Tab; nothing lost at a phone's width or at 200 %.
  async access() {
    for (const [viewport, scale] of [[{ width: 1280, height: 900 }, 1], [{ width: 360, height: 740 }, 3],
      [{ width: 640, height: 450 }, 2]]) {
      const { page, seen, close } = await openPage(viewport, scale);
      await writeSettings(page, "30", "7");
      await page.waitForSelector("#write-result a.download");
      await checkFile(page, "rent_config.ini", Buffer.from("DailyRent =3000\r\n"));
      await page.setInputFiles("#sim-scenario", path.join(EXAMPLES, "short-fuse.rentsim"));
      await page.setInputFiles("#sim-config", path.join(EXAMPLES, "short-fuse.ini"));
      await page.click("#simulate-form button[type=submit]");
      await page.waitForSelector("#simulate-result table");
      const unlabelled = await page.$$eval("input, textarea, select, button", (controls) => controls
        .filter((control) => !(control.labels?.length || control.getAttribute("aria-label") || control.textContent.trim()))
        .map((control) => control.outerHTML));
      assert.deepEqual(unlabelled, []);
      // Tab from the top until focus comes round: every control on the way.
      const reachable = await page.$$eval("a[href], input:not([disabled]), textarea, button, [tabindex='0']",
        (controls) => controls.filter((control) => control.type !== "radio" || control.checked)
          .map((control, index) => control.dataset.tabProbe = String(index)));
      const reached = new Set();
      await page.evaluate(() => document.activeElement.blur());
      for (let press = 0; press < reachable.length + 10; ++press) {
        await page.keyboard.press("Tab");
        reached.add(await page.evaluate(() => document.activeElement.dataset.tabProbe));
      }
      const missed = reachable.filter((probe) => !reached.has(probe));
      assert.deepEqual(missed, [], `unreachable at ${viewport.width} px`);
      // No content beyond the page's width; wide tables scroll in a region of their own.
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `the page is ${overflow} px wider than ${viewport.width} px`);
      const clipped = await page.$$eval("p, li, label, h1, h2, h3, th, td, pre", (nodes) => nodes
        .filter((node) => !node.closest(".scroll") && node.scrollWidth > node.clientWidth + 1)
        .map((node) => node.textContent.slice(0, 40)));
      assert.deepEqual(clipped, [], `cut at ${viewport.width} px`);
      assert.deepEqual(seen.errors, []);
      await close();
    }
  },
};

async function main(group) {
  if (!groups[group]) throw new Error("usage: browser_test.js " + Object.keys(groups).join("|"));
  const engine = rentEngineApi(await require(path.resolve(ENGINE))());
  await groups[group](engine);
  console.log(`browser ${group}: passed`);
}

main(process.argv[2]).catch((error) => {
  console.error(error);
  process.exit(1);
});
