// The page: takes the player's input, hands it to the engine in the worker and shows what comes
// back. Every rule about rent, settings and the check lives in the engine (the plug-in's and
// the check's C++), never here.
"use strict";

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

// The engine, in a worker made from this page's own text: no file is fetched.
const worker = new Worker(URL.createObjectURL(
  new Blob([$("worker-source").textContent], { type: "text/javascript" })));
const pending = new Map();
let nextId = 1;
worker.onmessage = (event) => {
  const message = event.data;
  if (message.ready) {
    $("engine-status").textContent = "Ready.";
    return;
  }
  if (message.failed) {
    $("engine-status").textContent = "The plug-in's code could not start: " + message.failed;
    return;
  }
  const { resolve, reject } = pending.get(message.id);
  pending.delete(message.id);
  if (message.error !== undefined) reject(new Error(message.error));
  else resolve(message.result);
};
function engine(op, ...args) {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, op, args });
  });
}

function element(tag, properties = {}, ...children) {
  const node = document.createElement(tag);
  Object.assign(node, properties);
  for (const child of children) {
    if (child !== null && child !== undefined) node.append(child);
  }
  return node;
}

function download(bytes, name, text) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  return element("a", { href: url, download: name, className: "download", textContent: text });
}

function show(container, ...children) {
  container.replaceChildren(...children.filter((child) => child));
}

function failure(text) {
  return element("p", { className: "error", role: "alert", textContent: text });
}

// The settings files the simulation can use, besides the player's own.
const settingsFiles = { written: null, checked: null };
function offerForSimulation(kind, bytes) {
  settingsFiles[kind] = bytes;
  const radio = $("sim-" + kind);
  radio.disabled = false;
}

// ---- Write
$("write-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const out = $("write-result");
  const result = await engine("write", $("write-rent").value, $("write-days").value);
  if (!result.ok) {
    show(out, failure(result.error));
    return;
  }
  const bytes = encoder.encode(result.file);
  offerForSimulation("written", bytes);
  show(out,
    element("p", {}, "The plug-in will read: ", element("strong", { textContent: result.report.summary }), "."),
    element("pre", { className: "file", textContent: result.file.replaceAll("\r\n", "\n") }),
    download(bytes, "rent_config.ini", "Download rent_config.ini"),
    element("p", { className: "hint",
      textContent: "Put it in the game's folder, beside RentPlugin.asi. The simulation below can use it." }));
});

// ---- Check
let checkedBytes = null;

async function check(bytes, name) {
  checkedBytes = bytes;
  const out = $("check-result");
  show(out, element("p", { textContent: "Checking " + name + "…" }));
  const report = await engine("check", bytes, name);
  offerForSimulation("checked", bytes);
  show(out, ...reportView(report, name));
}

const VERDICTS = [
  "The plug-in reads everything in this file as written.",
  "Something in this file needs your attention.",
  "This file cannot be read.",
];

function reportView(report, name) {
  const parts = [element("h3", { textContent: "Report on " + name })];
  parts.push(element("p", { className: "verdict status-" + report.exit_status,
    textContent: VERDICTS[report.exit_status] }));
  if (report.error) parts.push(failure(report.error));
  parts.push(element("p", {}, "Settings: ", element("strong", { textContent: report.summary }), "."));
  const lists = [["Whole file", report.headlines.map((h) => h.text)],
    ["Rare choices", report.warnings]];
  for (const [title, items] of lists) {
    if (items.length) {
      parts.push(element("h4", { textContent: title }),
        element("ul", {}, ...items.map((text) => element("li", { textContent: text }))));
    }
  }
  if (report.lines.length) parts.push(linesTable(report));
  if (report.more_lines_not_shown) {
    parts.push(element("p", { textContent: "The file goes on past what the check looked at." }));
  }
  if (report.exit_status === 1) {
    const button = element("button", { type: "button", textContent: "Apply the fixes" });
    const fixed = element("div", { className: "fixed", "aria-live": "polite" });
    button.addEventListener("click", async () => {
      const bytes = await engine("fix", checkedBytes);
      const after = await engine("check", bytes, "rent_config.ini");
      show(fixed,
        element("p", { textContent: "The fixed file: " + VERDICTS[after.exit_status] +
          " Settings: " + after.summary + "." }),
        element("pre", { className: "file", textContent: new TextDecoder().decode(bytes).replaceAll("\r\n", "\n") }),
        download(bytes, "rent_config.ini", "Download the fixed rent_config.ini"));
    });
    parts.push(button, fixed);
  }
  return parts;
}

function linesTable(report) {
  const head = element("tr", {}, ...["Line", "Text", "What the plug-in does", "Cause and fix"]
    .map((title) => element("th", { scope: "col", textContent: title })));
  const rows = report.lines.map((line) => {
    const number = line.last !== undefined ? line.number + "–" + line.last : String(line.number);
    const text = line.text !== undefined ? line.text : line.lines + " lines";
    let outcome = line.outcome;
    if (line.setting) outcome += ": " + line.setting + (line.value !== null && line.value !== undefined ? " = " + line.value : "");
    const advice = element("td", {}, line.advice || "");
    if (line.fix) advice.append(element("br"), "Write instead: ", element("code", { textContent: line.fix }));
    const attention = line.advice || line.attention;
    return element("tr", { className: attention ? "attention" : "" },
      element("th", { scope: "row", textContent: number }),
      element("td", {}, element("code", { textContent: text })),
      element("td", { textContent: outcome }), advice);
  });
  return scrollable("Lines of the file", element("table", {},
    element("thead", {}, head), element("tbody", {}, ...rows)));
}

function scrollable(label, content) {
  return element("div", { className: "scroll", tabIndex: 0, role: "region", ariaLabel: label }, content);
}

async function fileBytes(file) {
  return new Uint8Array(await file.arrayBuffer());
}

$("check-file").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  if (file) await check(await fileBytes(file), file.name);
});
$("check-pasted").addEventListener("click", () => check(encoder.encode($("check-text").value), "the pasted text"));
const drop = $("check-drop");
drop.addEventListener("dragover", (event) => {
  event.preventDefault();
  drop.classList.add("over");
});
drop.addEventListener("dragleave", () => drop.classList.remove("over"));
drop.addEventListener("drop", async (event) => {
  event.preventDefault();
  drop.classList.remove("over");
  const file = event.dataTransfer.files[0];
  if (file) await check(await fileBytes(file), file.name);
});

// ---- Simulate
let ownConfig = null;
$("sim-config").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  ownConfig = file ? await fileBytes(file) : null;
  $("sim-own").checked = true;
});

$("sim-scenario").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  const fields = await engine("scenario", await fileBytes(file));
  const out = $("simulate-result");
  if (!fields.ok) {
    show(out, failure(file.name + ": " + fields.error));
    return;
  }
  $("sim-days").value = fields.days;
  $("sim-cash").value = fields.cash;
  $("sim-income").value = fields.income;
  $("sim-jumps").value = fields.jumps;
  show(out, element("p", { textContent: fields.config
    ? file.name + " names the settings file " + fields.config + ": choose it under \u201cThis file\u201d."
    : file.name + " uses no settings file: the plug-in's defaults." }));
  if (fields.config) {
    $("sim-own").checked = true;
  } else {
    $("sim-defaults").checked = true;
  }
});

function chosenConfig() {
  const choice = document.querySelector("input[name=sim-settings]:checked").value;
  if (choice === "defaults") return null;
  if (choice === "own") return ownConfig;
  return settingsFiles[choice];
}

let chart = null;
$("simulate-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const out = $("simulate-result");
  const choice = document.querySelector("input[name=sim-settings]:checked").value;
  if (choice === "own" && !ownConfig) {
    show(out, failure("Choose the settings file for the run, or another choice of settings."));
    return;
  }
  const run = await engine("simulate", {
    days: $("sim-days").value, cash: $("sim-cash").value, income: $("sim-income").value,
    jumps: $("sim-jumps").value, config: chosenConfig(),
  }, DAYS_A_PAGE);
  if (!run.ok) {
    show(out, failure(run.error));
    return;
  }
  const chartBox = element("div", { className: "chart", role: "img",
    ariaLabel: "Chart of the cash before each day and the debt after it, in dollars, bounty days marked" });
  show(out,
    element("p", {}, "Settings, as the settings check reads them: ", element("strong", { textContent: run.summary }),
      ` (DailyRent ${run.settings.DailyRent} cents, BountyAfterDays ${run.settings.BountyAfterDays}).`),
    run.exit_status !== 0 ? element("p", { textContent: "The settings check finds something in the file to look at: see Check." }) : null,
    run.precision_note ? element("p", { className: "note", textContent: run.precision_note + " The table shows the exact amounts." }) : null,
    chartBox,
    daysTable(run),
    element("p", { textContent: run.closing }),
    download(run.csv, "rentsim.csv", "Download the days as CSV (cents, as rentsim --csv writes them)"));
  drawChart(chartBox, run);
});

// The table shows this many days at a time; the worker keeps the rest of a long run.
const DAYS_A_PAGE = 100;

function dayRow(row) {
  const notices = element("td");
  for (const notice of row.notices) notices.append(element("div", { textContent: notice }));
  if (row.note) notices.append(element("div", { className: "hint", textContent: row.note }));
  if (row.bounty_text) notices.append(element("div", { className: "bounty", textContent: "A bounty of " + row.bounty_text + " lands on the player." }));
  return element("tr", { className: row.bounty_text ? "attention" : "" },
    element("th", { scope: "row", textContent: String(row.day) }),
    element("td", { textContent: String(row.calendar) }),
    ...[row.cash_text, row.due_text, row.taken_text, row.debt_text].map((text) => element("td", { className: "number", textContent: text })),
    element("td", { className: "number", textContent: String(row.unpaid) }), notices);
}

function daysTable(run) {
  const titles = ["Day", "Calendar", "Cash before", "Due", "Taken", "Debt after", "Unpaid days", "Notices"];
  const head = element("tr", {}, ...titles.map((title) => element("th", { scope: "col", textContent: title })));
  const caption = element("caption", { textContent: "Days of the run, in dollars" });
  const body = element("tbody", {}, ...run.rows.map(dayRow));
  const table = scrollable("Days of the run", element("table", {}, caption, element("thead", {}, head), body));
  if (run.dayCount <= DAYS_A_PAGE) return table;

  // A long run, a page of days at a time: buttons for the pages beside, and a day to go to.
  const pages = Math.ceil(run.dayCount / DAYS_A_PAGE);
  let page = 0;
  const button = (text, to) => element("button", { type: "button", textContent: text, onclick: () => turnTo(to()) });
  const earlier = button("Earlier days", () => page - 1);
  const later = button("Later days", () => page + 1);
  const day = element("input", { id: "sim-show-day", type: "number", min: 1, max: run.dayCount, value: 1, inputMode: "numeric" });
  const jump = element("form", { className: "field", noValidate: true },
    element("label", { htmlFor: "sim-show-day", textContent: `Show the page with day (1 to ${run.dayCount})` }), day,
    element("button", { type: "submit", textContent: "Show" }));
  jump.addEventListener("submit", (event) => {
    event.preventDefault();
    const wanted = Math.min(Math.max(Math.trunc(Number(day.value)) || 1, 1), run.dayCount);
    turnTo(Math.floor((wanted - 1) / DAYS_A_PAGE));
  });
  const shown = () => {
    const first = page * DAYS_A_PAGE + 1;
    caption.textContent = `Days ${first} to ${Math.min(first + DAYS_A_PAGE - 1, run.dayCount)} of ${run.dayCount}, in dollars`;
    earlier.disabled = page === 0;
    later.disabled = page === pages - 1;
  };
  async function turnTo(to) {
    page = Math.min(Math.max(to, 0), pages - 1);
    body.replaceChildren(...(await engine("days", page * DAYS_A_PAGE, DAYS_A_PAGE)).map(dayRow));
    shown();
  }
  shown();
  return element("div", {}, element("p", { textContent: `The table shows ${DAYS_A_PAGE} of the ${run.dayCount} days at a time; the chart and the CSV hold them all.` }),
    element("div", { role: "group", ariaLabel: "Pages of days" }, earlier, later), jump, table);
}

function drawChart(box, run) {
  if (chart) chart.destroy();
  const dollars = (cents) => (cents === null ? null : cents / 100);
  const data = [run.chart.day, run.chart.cash.map(dollars), run.chart.debt.map(dollars), run.chart.bounty.map(dollars)];
  const width = () => Math.max(240, box.clientWidth);
  chart = new uPlot({
    width: width(), height: 260,
    scales: { x: { time: false } },
    axes: [{ label: "game day", incrs: [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000] },
      { label: "dollars", size: 70 }],
    series: [{ label: "day" },
      { label: "cash before", stroke: "#1f5fa8", width: 2 },
      { label: "debt after", stroke: "#b3261e", width: 2, dash: [6, 4] },
      { label: "bounty", stroke: "#6a1b9a", width: 0, points: { show: true, size: 10, fill: "#6a1b9a" } }],
  }, data, box);
  new ResizeObserver(() => chart && chart.setSize({ width: width(), height: 260 })).observe(box);
}
