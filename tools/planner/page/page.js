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

// One sentence for assistive technology; the results themselves are plain regions.
function announce(part, sentence) {
  $(part + "-status").textContent = sentence;
}

// A reason tied to its field: named by the field's label, announced, and gone once the field
// changes.
function fieldError(id, reason) {
  const field = $(id);
  const label = field.labels?.[0]?.textContent.trim() || field.getAttribute("aria-label");
  let note = $(id + "-error");
  if (!note) {
    note = element("p", { id: id + "-error", className: "error" });
    (field.closest(".field, fieldset > div") || field.parentElement).append(note);
  }
  note.textContent = label.replace(/:$/, "") + ": " + reason;
  field.setAttribute("aria-invalid", "true");
  const described = (field.getAttribute("aria-describedby") || "").split(" ").filter(Boolean);
  if (!described.includes(note.id)) field.setAttribute("aria-describedby", [note.id, ...described].join(" "));
  field.focus();
  return note.textContent;
}

function clearFieldError(field) {
  const note = $(field.id + "-error");
  if (!note) return;
  note.remove();
  field.removeAttribute("aria-invalid");
  const described = field.getAttribute("aria-describedby").split(" ").filter((id) => id !== note.id);
  if (described.length) field.setAttribute("aria-describedby", described.join(" "));
  else field.removeAttribute("aria-describedby");
}
document.addEventListener("input", (event) => clearFieldError(event.target));
document.addEventListener("change", (event) => clearFieldError(event.target));

// Facts the engine knows: the code pages the check reads and how much of a file it looks at.
const facts = engine("facts", navigator.language || "");
let bytesLookedAt = Infinity;
facts.then((known) => {
  bytesLookedAt = known.bytes_looked_at;
  const select = $("check-code-page");
  for (const page of known.code_pages) {
    select.append(element("option", { value: String(page.number), textContent: page.name }));
  }
  select.value = String(known.default);
  restoreTyped();
});

// ---- What the page holds: the file each part has and the settings chosen for the run. Each
// part reads it from here, and the controls only show it: a browser may bring a control back in
// another state on back, forward or reload (a disabled choice checked, none checked, a file
// chosen that the page never read).
const held = {
  written: null, // Write's file: {bytes}
  checked: null, // Check's file: {bytes, name, pasted, cut, codePage}, `fixed` once the fixes are applied
  own: null, // Simulate's settings file: {bytes, name}
  scenario: null, // Simulate's scenario: {name, file (the settings file it names: {path, name}), shows, trace}
  settings: "defaults", // the run's settings: the value of one of the choices sim-settings
};

// The settings for the run that a choice stands for: {bytes, words}, bytes null for the
// plug-in's defaults; null while the part it comes from holds no file.
function settingsFile(choice) {
  const { written, checked, own } = held;
  if (choice === "defaults") return { bytes: null, words: "the plug-in's defaults (no rent_config.ini)" };
  if (choice === "written") return written && { bytes: written.bytes, words: "the file from Write" };
  if (choice === "own") return own && { bytes: own.bytes, words: own.name };
  if (!checked) return null;
  return checked.fixed ? { bytes: checked.fixed, words: "the fixed file from Check (" + checked.name + " with the fixes applied)" }
    : { bytes: checked.bytes, words: "the file from Check, " + checked.name };
}

// The choices of settings as `held` has them: one checked, each enabled that has a file to use
// and named by it.
const CHOICE_LABELS = Object.fromEntries([...document.querySelectorAll("input[name=sim-settings]")]
  .map((radio) => [radio.value, radio.labels[0].textContent]));
function showSettings() {
  for (const radio of document.querySelectorAll("input[name=sim-settings]")) {
    const file = settingsFile(radio.value);
    radio.disabled = !file && radio.value !== "own";
    radio.checked = radio.value === held.settings;
    if (radio.value === "written" || radio.value === "checked") {
      radio.labels[0].textContent = file ? file.words[0].toUpperCase() + file.words.slice(1) : CHOICE_LABELS[radio.value];
    }
  }
}

// The files Simulate holds, named beside their controls: a file control is emptied once it is
// read, so that the same file chosen again after an edit is read again (a browser sends no change
// for a file chosen a second time).
function showSimulateFiles() {
  const { own, scenario } = held;
  $("sim-scenario-hint").textContent = scenario
    ? "The fields come from " + scenario.name + " as it was when opened: open it again after changing it." : "";
  $("sim-config-hint").textContent = own ? "Chosen: " + own.name + ", as it was then: choose it again after changing it."
    : scenario?.file ? "The scenario names " + scenario.file.name + ": choose it here." : "";
}

function showHeld() {
  showSettings();
  showSimulateFiles();
}

// ---- Write
$("write-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const out = $("write-result");
  const result = await engine("write", $("write-rent").value, $("write-days").value);
  if (!result.ok) {
    show(out);
    announce("write", fieldError(result.field === "rent" ? "write-rent" : "write-days", result.error));
    return;
  }
  const bytes = encoder.encode(result.file);
  held.written = { bytes };
  showSettings();
  show(out,
    element("h3", { id: "write-result-title", textContent: "rent_config.ini, written" }),
    element("p", {}, "The plug-in will read: ", element("strong", { textContent: result.report.summary }), "."),
    element("pre", { className: "file", textContent: result.file.replaceAll("\r\n", "\n") }),
    download(bytes, "rent_config.ini", "Download rent_config.ini"),
    element("p", { className: "hint",
      textContent: "Put it in the game's folder, beside RentPlugin.asi. The simulation below can use it." }));
  announce("write", "The settings file is written: " + result.report.summary + ".");
});

// ---- Check
// Checks a file or a paste: {bytes, name, pasted, cut}.
async function check(source) {
  const checked = { ...source, codePage: Number($("check-code-page").value) };
  held.checked = checked;
  const out = $("check-result");
  out.setAttribute("aria-busy", "true");
  announce("check", "Checking " + source.name + "…");
  const shown = await engine("report", source.bytes, source.name, {
    pasted: source.pasted, cutPaste: source.cut, codePage: checked.codePage,
  });
  showSettings();
  show(out, ...reportView(shown, checked, "check"));
  out.removeAttribute("aria-busy");
  announce("check", "The report on " + source.name + " is below: " + shown.status + ".");
}

// The check's paragraphs on `source` ({bytes, name, codePage}), in the exe's order and words;
// lines side by side become a table. `part` (check or simulate) shows it.
function reportView(shown, source, part) {
  const parts = [element("h3", { textContent: "Report on " + source.name }),
    element("p", { className: "code-page", textContent: "Text that is not UTF-8 is read in code page " +
      $("check-code-page").selectedOptions[0].textContent + ": change it above if the notes look wrong." })];
  let rows = null;
  for (const paragraph of shown.paragraphs) {
    if (paragraph.kind === "line" || paragraph.kind === "lines") {
      if (!rows) {
        rows = element("tbody");
        parts.push(element("p", { className: "hint table-hint", textContent: TABLE_HINT }), linesTable(rows));
      }
      rows.append(lineRow(paragraph));
      continue;
    }
    rows = null;
    if (paragraph.kind === "lines_title") {
      parts.push(element("h4", { textContent: paragraph.text }));
    } else if (paragraph.kind === "verdict") {
      parts.push(element("p", { className: "verdict status-" + shown.report.exit_status, textContent: paragraph.text }));
    } else {
      parts.push(paragraphView(paragraph, shown.report.summary));
    }
  }
  if (shown.fixable) {
    const button = element("button", { type: "button", textContent: "Apply the fixes" });
    const fixed = element("div", { className: "fixed" });
    button.addEventListener("click", () => applyFixes(source, part, fixed));
    parts.push(button, fixed);
  }
  return parts;
}

function paragraphView(paragraph, summary) {
  const mark = paragraph.mark ? element("strong", { textContent: paragraph.mark + " " }) : null;
  const at = paragraph.kind === "settings" ? paragraph.text.indexOf(summary) : -1;
  const words = at < 0 ? [paragraph.text] : [paragraph.text.slice(0, at),
    element("strong", { textContent: summary }), paragraph.text.slice(at + summary.length)];
  return element("p", { className: "paragraph " + paragraph.kind + (paragraph.mark === "!" ? " attention" : "") },
    mark, ...words);
}

function linesTable(body) {
  const head = element("tr", {}, ...["Line", "Text", "What the plug-in does", "Cause and fix"]
    .map((title) => element("th", { scope: "col", textContent: title })));
  return scrollable("Lines of the file", element("table", { className: "lines" }, element("thead", {}, head), body));
}

function lineRow(paragraph) {
  if (paragraph.kind === "lines") {
    return element("tr", {}, element("td", { colSpan: 4, textContent: paragraph.text }));
  }
  const advice = element("td");
  if (paragraph.advice) advice.append(element("strong", { textContent: "! " }), paragraph.advice);
  if (paragraph.fix !== null) {
    advice.append(element("br"), "Write instead: ", element("code", { textContent: paragraph.fix }));
  }
  return element("tr", { className: paragraph.advice ? "attention" : "" },
    element("th", { scope: "row", textContent: paragraph.label }),
    element("td", {}, element("code", { textContent: paragraph.text })),
    element("td", { textContent: paragraph.outcome }), advice);
}

// The fixes put in place in the file the report is on, read in the report's code page: Check's
// file becomes the rent_config.ini the plug-in reads (and the fixed file from Check for a run),
// a scenario's file stays the file it names.
async function applyFixes(source, part, box) {
  const { codePage } = source;
  const bytes = await engine("fix", source.bytes, codePage);
  const name = part === "check" ? "rent_config.ini" : source.name;
  const [after, preview] = await Promise.all([
    engine("report", bytes, name, { codePage }), engine("shown", bytes, codePage)]);
  source.fixed = bytes;
  if (source === held.checked) showSettings();
  const verdict = after.paragraphs[after.paragraphs.length - 1].text;
  show(box,
    element("h4", { textContent: "The fixed file" }),
    element("p", { textContent: verdict + " Settings: " + after.report.summary + "." }),
    element("pre", { className: "file", textContent: preview.text }),
    download(bytes, name, "Download the fixed " + name));
  announce(part, "The fixes are applied: in the fixed file, " + after.status + ".");
}

const TABLE_HINT = "The table is wider than a phone's screen: swipe it sideways, or focus it and use the arrow keys, to reach every column.";
function scrollable(label, content) {
  return element("div", { className: "scroll", tabIndex: 0, role: "region", ariaLabel: label }, content);
}

// The part of a file that the check looks at: the plug-in reads less, and what lies further on
// changes nothing the check says.
async function fileBytes(file) {
  const { bytes_looked_at: most } = await facts;
  return new Uint8Array(await file.slice(0, most).arrayBuffer());
}

async function checkFile(file) {
  await check({ bytes: await fileBytes(file), name: file.name, pasted: false, cut: false });
}

$("check-file").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  // Emptied, so that the same file opened again after an edit is checked again: a browser sends
  // no change for a file chosen a second time.
  event.target.value = "";
  if (file) await checkFile(file);
});

// A long paste is kept aside, cut where the check stops looking, and the box shows only its start:
// a box of megabytes takes the page seconds to lay out, and a paste of 50 MB stops it.
const SHOWN_PASTE = 64 * 1024;
let longPaste = null;
$("check-text").addEventListener("paste", (event) => {
  const text = event.clipboardData.getData("text/plain");
  if (text.length <= SHOWN_PASTE) return;
  event.preventDefault();
  longPaste = { text: text.slice(0, bytesLookedAt), cut: text.length > bytesLookedAt };
  event.target.value = text.slice(0, SHOWN_PASTE);
  announce("check", "The paste is long: the box shows its start, and the check reads it as far as it looks.");
});
$("check-text").addEventListener("input", () => {
  longPaste = null;
});
$("check-pasted").addEventListener("click", async () => {
  const { bytes_looked_at: most } = await facts;
  const bytes = encoder.encode(longPaste ? longPaste.text : $("check-text").value);
  await check({ bytes: bytes.slice(0, most), name: "the pasted text", pasted: true,
    cut: (longPaste?.cut ?? false) || bytes.length > most });
});
$("check-code-page").addEventListener("change", () => {
  if (held.checked) check({ ...held.checked, fixed: undefined });
});

// A file dropped anywhere goes to the part under it, never in place of the page.
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  $("check-drop").classList.toggle("over", !!event.target.closest?.("#check"));
});
document.addEventListener("dragleave", () => $("check-drop").classList.remove("over"));
document.addEventListener("drop", async (event) => {
  event.preventDefault();
  $("check-drop").classList.remove("over");
  const file = event.dataTransfer?.files[0];
  if (!file) return;
  if (!event.target.closest?.("#simulate")) {
    await checkFile(file);
    return;
  }
  const input = /\.rentsim$/i.test(file.name) ? $("sim-scenario") : $("sim-config");
  input.files = event.dataTransfer.files;
  input.dispatchEvent(new Event("change", { bubbles: true }));
});

// ---- Simulate
$("sim-config").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  // Read first: a reason given before the change event has gone through the page would be taken
  // away by it.
  const bytes = await fileBytes(file);
  // The scenario's run reads the file it names: with another file it would be another run.
  const named = held.scenario?.file;
  if (named && file.name !== named.name) {
    announce("simulate", fieldError("sim-config", "the scenario names " + named.name +
      ", not " + file.name + ": choose " + named.name));
    return;
  }
  held.own = { bytes, name: file.name };
  held.settings = "own";
  showHeld();
});

$("sim-scenario").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  // Named as rentsim names it, its error reads as rentsim's: "NAME:LINE: ...".
  const fields = await engine("scenario", new Uint8Array(await file.arrayBuffer()), file.name);
  show($("simulate-result"));
  if (!fields.ok) {
    announce("simulate", fieldError("sim-scenario", fields.error));
    return;
  }
  // Fields the scenario fills have changed: a reason given on them before is gone.
  for (const [name, id] of Object.entries(SIM_FIELDS)) {
    $(id).value = fields[name];
    clearFieldError($(id));
  }
  // The file the scenario names, and no other: a file chosen before is forgotten. What the
  // engine says the page does with it: shows "run" or "check", and a trace or not.
  held.scenario = { name: file.name, file: fields.file, shows: fields.shows, trace: fields.trace };
  held.own = null;
  held.settings = fields.file ? "own" : "defaults";
  clearFieldError($("sim-config"));
  showHeld();
  show($("simulate-result"), ...fields.notes.map((note) => element("p", { textContent: note })));
  announce("simulate", fields.notes.join(" "));
});

for (const radio of document.querySelectorAll("input[name=sim-settings]")) {
  radio.addEventListener("change", () => {
    held.settings = radio.value;
  });
}

const SIM_FIELDS = { days: "sim-days", cash: "sim-cash", income: "sim-income", jumps: "sim-jumps" };
let chart = null;
let chartObserver = null;
$("simulate-form").addEventListener("submit", async (event) => {
  event.preventDefault();
  const out = $("simulate-result");
  // A scenario that asks for the check reads the file it names, whatever the choice of settings.
  const checking = held.scenario?.shows === "check";
  const config = settingsFile(checking ? "own" : held.settings);
  if (!config) {
    announce("simulate", fieldError("sim-config", held.scenario?.file
      ? "choose " + held.scenario.file.name + ", the settings file the scenario names"
      : "choose the settings file for the run, or another choice of settings"));
    return;
  }
  const button = event.target.querySelector("button[type=submit]");
  button.disabled = true;
  out.setAttribute("aria-busy", "true");
  if (checking) {
    // The scenario asks for the check's report on its file, as rentsim shows it, not a run.
    const source = { ...held.own, codePage: Number($("check-code-page").value) };
    const shown = await engine("report", source.bytes, source.name, { codePage: source.codePage });
    show(out, ...reportView(shown, source, "simulate"));
    button.disabled = false;
    out.removeAttribute("aria-busy");
    announce("simulate", "The report on " + source.name + " is below: " + shown.status + ".");
    return;
  }
  announce("simulate", "Simulating " + $("sim-days").value.trim() + " days…");
  try {
    const run = await engine("simulate", {
      days: $("sim-days").value, cash: $("sim-cash").value, income: $("sim-income").value,
      jumps: $("sim-jumps").value, config: config.bytes, trace: !!held.scenario?.trace,
    }, DAYS_A_PAGE);
    if (!run.ok) {
      show(out);
      announce("simulate", run.field ? fieldError(SIM_FIELDS[run.field], run.error) : run.error);
      return;
    }
    showRun(out, run, config);
    announce("simulate", "The run of " + run.dayCount + " days is below: " + run.closing);
  } finally {
    button.disabled = false;
    out.removeAttribute("aria-busy");
  }
});

// The CSV of the last run, made by the engine only when the player downloads it: a long run's is
// megabytes. The link then gets the file and is followed again, within the same click's grace.
function csvDownload(run) {
  return madeDownload(run, "csv", "rentsim.csv", "text/csv",
    "Download the days as CSV (cents, as rentsim --csv writes them)");
}

function madeDownload(run, op, name, type, text) {
  const link = element("a", { href: "#", download: name, className: "download", textContent: text });
  let made = false;
  link.addEventListener("click", async (event) => {
    if (made) return;
    event.preventDefault();
    const bytes = await engine(op, run.number);
    if (!bytes) return;
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    made = true;
    link.click();
  });
  return link;
}

function showRun(out, run, config) {
  // The chart's width, taken while the page is laid out: asked once the run is in the page, it
  // would lay out the whole table in this task instead of the next frame's.
  const width = out.clientWidth;
  const summary = element("p", { id: "chart-summary", className: "hint",
    textContent: "The chart shows the cash before each day and the debt after it, in dollars, over " +
      run.dayCount + " days, with the days a bounty lands marked. " + run.closing });
  const chartBox = element("div", { className: "chart", role: "img", ariaLabel: "Chart of cash and debt" });
  chartBox.setAttribute("aria-describedby", "chart-summary");
  show(out,
    element("h3", { textContent: "The run" }),
    element("p", {}, "Settings: " + config.words + ", as the settings check reads them: ",
      element("strong", { textContent: run.summary }),
      ` (${run.settings_text}).`),
    run.exit_status !== 0 ? element("p", { textContent: "The settings check finds something in the file to look at: see Check." }) : null,
    run.precision_note ? element("p", { className: "note", textContent: run.precision_note + " The table shows the exact amounts." }) : null,
    chartBox, summary,
    element("p", { className: "hint table-hint", textContent: TABLE_HINT }),
    daysTable(run),
    element("p", { textContent: run.closing }),
    csvDownload(run),
    run.traced ? madeDownload(run, "trace", "rentsim-trace.txt", "text/plain",
      "Download the trace of every host call (as rentsim --trace prints it)") : null);
  drawChart(chartBox, run, width);
}

// ---- What was typed, kept in the page's history entry: back and forward bring it back.
// (No field but the paste box is marked autocomplete="off": WebKit empties such fields when the
// page comes back from its cache, after the page's own pageshow.)
const TYPED = ["write-rent", "write-days", "check-text", "check-code-page", "sim-days", "sim-cash",
  "sim-income", "sim-jumps"];
let keepTimer = 0;
document.addEventListener("input", () => {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(keepTyped, 200);
});
document.addEventListener("change", (event) => {
  if (TYPED.includes(event.target.id)) keepTyped();
});
// A history entry holds a few pages of text at most: writing megabytes into it takes seconds.
const KEPT_TEXT = 64 * 1024;
function keepTyped() {
  const typed = Object.fromEntries(TYPED.map((id) => [id, $(id).value])
    .filter(([, value]) => value.length <= KEPT_TEXT));
  history.replaceState({ ...history.state, typed }, "");
}
function restoreTyped() {
  const typed = history.state?.typed;
  if (!typed) return;
  for (const id of TYPED) {
    if (typeof typed[id] === "string" && [...($(id).options || [{ value: typed[id] }])].some((o) => o.value === typed[id])) {
      $(id).value = typed[id];
    }
  }
}
// The page's controls as it holds them: a page loaded again (a reload, or back to a page the
// browser did not keep) holds no file and runs nothing, whatever state the browser brings the
// controls back in, as it parses them or by the time it shows the page.
for (const id of ["check-file", "sim-scenario", "sim-config"]) $(id).value = "";
$("simulate-form").querySelector("button[type=submit]").disabled = false;
showHeld();
window.addEventListener("pageshow", (event) => {
  if (event.persisted) restoreTyped();
  showHeld();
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
    // A button disabled under the keyboard's focus would drop it to the page's body: it goes to
    // the button for the other way instead.
    const focused = document.activeElement;
    earlier.disabled = page === 0;
    later.disabled = page === pages - 1;
    if (focused === earlier && earlier.disabled) later.focus();
    if (focused === later && later.disabled) earlier.focus();
  };
  async function turnTo(to) {
    const wanted = Math.min(Math.max(to, 0), pages - 1);
    const rows = await engine("days", run.number, wanted * DAYS_A_PAGE, DAYS_A_PAGE);
    if (!rows) return;
    page = wanted;
    body.replaceChildren(...rows.map(dayRow));
    shown();
  }
  shown();
  return element("div", {}, element("p", { textContent: `The table shows ${DAYS_A_PAGE} of the ${run.dayCount} days at a time; the chart and the CSV hold them all.` }),
    element("div", { role: "group", ariaLabel: "Pages of days" }, earlier, later), jump, table);
}

// The page's colours, so that the chart follows the dark scheme too.
function colour(name) {
  return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
}

// The width of the widest tick text of an axis, so that no tick runs into the axis's label.
const measure = document.createElement("canvas").getContext("2d");
function ticksWidth(values) {
  measure.font = "12px system-ui, -apple-system, sans-serif";
  return values ? Math.max(0, ...values.map((value) => measure.measureText(value).width)) : 0;
}

function drawChart(box, run, boxWidth) {
  if (chart) chart.destroy();
  const dollars = (cents) => (cents === null ? null : cents / 100);
  const data = [run.chart.day, run.chart.cash.map(dollars), run.chart.debt.map(dollars), run.chart.bounty.map(dollars)];
  const width = (measured = box.clientWidth) => Math.max(240, measured);
  const ink = colour("--ink");
  const grid = { stroke: colour("--line"), width: 1 };
  let drawnWidth = width(boxWidth);
  chart = new uPlot({
    width: drawnWidth, height: 260,
    scales: { x: { time: false } },
    // Room between day ticks for the widest day's text: a fixed room leaves a phone's chart of
    // a year one tick.
    axes: [{ label: "game day", stroke: ink, grid, ticks: grid,
      space: (self, axis, min, max) => Math.ceil(ticksWidth([Math.round(max).toLocaleString()])) + 16,
      incrs: [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000] },
    { label: "dollars", stroke: ink, grid, ticks: grid, size: (self, values) => Math.ceil(ticksWidth(values)) + 48 }],
    series: [{ label: "day" },
      { label: "cash before", stroke: colour("--focus"), width: 2 },
      { label: "debt after", stroke: colour("--error"), width: 2, dash: [6, 4] },
      { label: "bounty", stroke: colour("--bounty"), width: 0, points: { show: true, size: 10, fill: colour("--bounty") } }],
  }, data, box);
  // The legend repeats what the summary says; assistive technology gets the summary alone.
  box.querySelector(".u-legend")?.setAttribute("aria-hidden", "true");
  // An observer reports the box's size once at first: drawing the chart again for it would
  // double the page's longest task.
  // The last run's box, taken out of the page, must not size this run's chart.
  chartObserver?.disconnect();
  chartObserver = new ResizeObserver(() => {
    if (width() === drawnWidth) return;
    drawnWidth = width();
    chart.setSize({ width: drawnWidth, height: 260 });
  });
  chartObserver.observe(box);
}
