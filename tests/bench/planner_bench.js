// The rent planner page in Chromium, for scripts/bench: its size and what takes the room, the
// time to first view, simulations of 365 and 3,650 days and the check of a 2 MiB file (the
// engine's work in its worker, measured from the page: the message there and back), the time
// from a click on Simulate to the table and chart shown, the longest task on the page's thread
// for runs up to 100,000 days (its span, and the processor time of the busiest task), a 2 MiB
// file from choosing it to its report on the page, and a paste of 50 MB. Each time is the
// median of five runs.
//   node planner_bench.js PAGE ENGINE_JS
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { chromium } = require("../../tools/planner/node_modules/playwright-core");

const [pagePath, enginePath] = process.argv.slice(2);
const ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const RUNS = 5;

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => (bytes / 1024).toFixed(0) + " KiB";

async function main() {
  const page = fs.readFileSync(pagePath, "utf-8");
  const engine = fs.readFileSync(enginePath, "utf-8");
  const base64 = engine.match(/data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/)[1];
  const uplotDir = path.join(__dirname, "..", "..", "tools", "planner", "node_modules", "uplot", "dist");
  const uplot = ["uPlot.iife.min.js", "uPlot.min.css"]
    .map((name) => fs.readFileSync(path.join(uplotDir, name), "utf-8")).join("");
  // The page carries the module gzipped (tools/planner/build_page.py).
  const packed = page.match(/rentEngineWasmGzip="([A-Za-z0-9+/=]+)"/)[1];
  const glue = engine.length - base64.length;
  console.log(`page: ${fs.statSync(pagePath).size} bytes (${kib(fs.statSync(pagePath).size)})`);
  console.log(`  WebAssembly module: ${kib(base64.length * 3 / 4)} as binary, ${kib(packed.length * 3 / 4)} gzipped, ` +
    `${kib(packed.length)} of the page as base64`);
  console.log(`  engine's JavaScript glue: ${kib(glue)}`);
  console.log(`  uPlot: ${kib(uplot.length)}`);
  console.log(`  the page's own HTML, script and style: ${kib(page.length - packed.length - glue - uplot.length)}`);

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "rent-planner-bench-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium", headless: true, offline: true, args: ARGS });
  const tab = await context.newPage();
  const views = [], ready = [];
  for (let run = 0; run < RUNS; ++run) {
    const start = Date.now();
    await tab.goto(pathToFileURL(pagePath).href, { waitUntil: "load" });
    views.push(await tab.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0]?.startTime
      ?? performance.getEntriesByType("navigation")[0].loadEventEnd));
    await tab.waitForFunction(() => document.getElementById("engine-status").textContent === "Ready.");
    ready.push(Date.now() - start);
  }
  console.log(`first view (first contentful paint): ${median(views).toFixed(0)} ms`);
  console.log(`page opened until the engine is ready: ${median(ready).toFixed(0)} ms`);
  const timed = (op, args) => tab.evaluate(async ([op, args]) => {
    const start = performance.now();
    await engine(op, ...args);
    return performance.now() - start;
  }, [op, args]);
  const big = "DailyRent=750\r\n" + ";".repeat(2 * 1024 * 1024 - 15);
  const run = (days) => ({ days: String(days), cash: "7000", income: "0,0,0,0,0,0,40000", jumps: "", config: null });
  const year = [], decade = [], check = [];
  for (let time = 0; time < RUNS; ++time) {
    year.push(await timed("simulate", [run(365), 100]));
    decade.push(await timed("simulate", [run(3650), 100]));
    check.push(await tab.evaluate(async (text) => {
      const bytes = new TextEncoder().encode(text);
      const start = performance.now();
      await engine("report", bytes, "big.ini", {});
      return performance.now() - start;
    }, big));
  }
  console.log(`365-day simulation in the engine: ${median(year).toFixed(0)} ms`);
  console.log(`3,650-day simulation in the engine: ${median(decade).toFixed(0)} ms`);
  console.log(`check of a 2 MiB file: ${median(check).toFixed(0)} ms`);

  // As a player sees it: from choosing the file (its change event) to its report on the page;
  // a paste of 50 MB, from the paste to the box filled, and from "Check" to its report.
  const shown = [], pasted = [], pasteChecked = [];
  for (let run = 0; run < RUNS; ++run) {
    await tab.evaluate(() => {
      window.benchStart = 0;
      document.getElementById("check-file").addEventListener("change", () => {
        window.benchStart = performance.now();
      }, { capture: true, once: true });
    });
    await tab.setInputFiles("#check-file", { name: `big${run}.ini`, mimeType: "application/octet-stream",
      buffer: Buffer.from(big, "latin1") });
    shown.push(await tab.evaluate(async (name) => {
      while (document.querySelector("#check-result h3")?.textContent !== "Report on " + name ||
        !document.querySelector("#check-result .verdict")) {
        await new Promise((resolve) => setTimeout(resolve, 1));
      }
      return performance.now() - window.benchStart;
    }, `big${run}.ini`));
    // A 50 MB paste: cut at once where the check stops looking, then checked.
    const [inserted, checkedAfter] = await tab.evaluate(async () => {
      const transfer = new DataTransfer();
      transfer.setData("text/plain", "DailyRent=750\r\n" + "x".repeat(50e6));
      const area = document.getElementById("check-text");
      area.value = "";
      area.focus();
      let start = performance.now();
      area.dispatchEvent(new ClipboardEvent("paste", { clipboardData: transfer, bubbles: true, cancelable: true }));
      const inserted = performance.now() - start;
      start = performance.now();
      document.getElementById("check-pasted").click();
      while (document.querySelector("#check-result h3")?.textContent !== "Report on the pasted text" ||
        !document.querySelector("#check-result .verdict")) {
        await new Promise((resolve) => setTimeout(resolve, 1));
      }
      return [inserted, performance.now() - start];
    });
    pasted.push(inserted);
    pasteChecked.push(checkedAfter);
  }
  console.log(`a 2 MiB file, from choosing it to its report on the page: ${median(shown).toFixed(0)} ms`);
  console.log(`a 50 MB paste, cut where the check stops looking: ${median(pasted).toFixed(0)} ms; ` +
    `then its report on the page: ${median(pasteChecked).toFixed(0)} ms`);

  // A click on Simulate, the button in view as a player sees it, until the table and the chart
  // are in the page and the frame that shows them is drawn, and the longest task the page's
  // thread ran meanwhile (tasks under 50 ms are not reported: 0).
  const clicked = (days) => tab.evaluate(async (days) => {
    document.getElementById("sim-days").value = days;
    document.getElementById("sim-defaults").checked = true;
    document.getElementById("simulate-result").replaceChildren();
    const button = document.querySelector("#simulate-form button[type=submit]");
    button.scrollIntoView({ block: "center" });
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    const tasks = [];
    const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries().map((task) => task.duration)));
    observer.observe({ type: "longtask" });
    const start = performance.now();
    button.click();
    await new Promise((resolve) => {
      const shown = () => document.querySelector("#simulate-result table") && document.querySelector("#simulate-result .chart canvas");
      // The frame after the one that lays them out has begun once that one is drawn.
      const look = () => requestAnimationFrame(() => (shown() ? setTimeout(resolve) : look()));
      look();
    });
    const took = performance.now() - start;
    await new Promise((resolve) => setTimeout(resolve, 200));
    observer.disconnect();
    return { took, longest: Math.max(0, ...tasks) };
  }, String(days));
  // The same click traced: of the page's thread's tasks, the most time on the processor. On a
  // machine that others share, a task's span also holds the time the thread waited for one.
  const cdp = await context.newCDPSession(tab);
  const traced = async (days) => {
    const events = [];
    const collect = (batch) => events.push(...batch.value);
    cdp.on("Tracing.dataCollected", collect);
    const complete = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
    await cdp.send("Tracing.start", { categories: "toplevel", transferMode: "ReportEvents" });
    const seen = await clicked(days);
    await cdp.send("Tracing.end");
    await complete;
    cdp.off("Tracing.dataCollected", collect);
    const main = new Set(events.filter((event) => event.name === "thread_name" && event.args.name === "CrRendererMain")
      .map((event) => `${event.pid}:${event.tid}`));
    const onMain = events.filter((event) => event.ph === "X" && event.tdur !== undefined && main.has(`${event.pid}:${event.tid}`));
    return { ...seen, busiest: Math.max(0, ...onMain.map((event) => event.tdur / 1000)) };
  };
  for (const days of [365, 3650, 100000]) {
    const times = [], longest = [], busiest = [];
    for (let time = 0; time < RUNS; ++time) {
      const seen = await traced(days);
      times.push(seen.took);
      longest.push(seen.longest);
      busiest.push(seen.busiest);
    }
    console.log(`${days.toLocaleString("en")} days, click to table and chart: ${median(times).toFixed(0)} ms; ` +
      `longest task on the page's thread: ${Math.max(...longest).toFixed(0)} ms, ` +
      `the most processor time of one: ${Math.max(...busiest).toFixed(0)} ms`);
  }
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
