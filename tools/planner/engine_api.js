// The planner's engine, the WebAssembly module of the plug-in's and the check's code, as the page's
// worker calls it (the Node tests call the same functions). Bytes go in and JSON or bytes come
// out; nothing here decides anything about rent or settings.
"use strict";

function rentEngineApi(engine) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  // Calls `name` with each argument (text or bytes) as a pointer and a length, then `extra`.
  function call(name, args, extra = []) {
    const pointers = [];
    const values = [];
    for (const arg of args) {
      const bytes = typeof arg === "string" ? encoder.encode(arg) : arg;
      const pointer = engine._malloc(Math.max(bytes.length, 1));
      engine.HEAPU8.set(bytes, pointer);
      pointers.push(pointer);
      values.push(pointer, bytes.length);
    }
    try {
      engine["_" + name](...values, ...extra);
    } finally {
      for (const pointer of pointers) engine._free(pointer);
    }
    const at = engine._plannerResult();
    return engine.HEAPU8.slice(at, at + engine._plannerResultSize());
  }
  const json = (bytes) => JSON.parse(decoder.decode(bytes));

  return {
    // What the page shows of the check: {report (RentConfigCheck --json's object), paragraphs,
    // fixable, status, code_page}.
    report: (bytes, name, { pasted = false, cutPaste = false, codePage = 1252 } = {}) =>
      json(call("plannerReport", [bytes, name], [pasted ? 1 : 0, cutPaste ? 1 : 0, codePage])),
    // The settings as the page shows them: [{name, unit, default, write_field, in_dollars}].
    settings: () => json(call("plannerSettings", [])),
    // {code_pages, default, bytes_looked_at} for a browser's language.
    facts: (language) => json(call("plannerFacts", [language])),
    // {text, encodings}: a file's lines as the check shows them.
    shown: (bytes, codePage) => json(call("plannerShown", [bytes], [codePage])),
    // The file's bytes with the check's fixes in place, as the report in `codePage` gives them.
    fix: (bytes, codePage = 1252) => call("plannerFix", [bytes], [codePage]),
    // {ok, error, file, report} for a rent and days as typed.
    write: (rent, days) => json(call("plannerWrite", [rent, days])),
    // A run of days, kept in the engine: {ok, error, settings, summary, closing, day_count, ...};
    // `config` is bytes or null; `trace` keeps the trace of the run's host calls.
    run: ({ days, cash, income, jumps, config, trace = false }) =>
      json(call("plannerSimulate", [days, cash, income, jumps, config || new Uint8Array(0)],
                [config ? 1 : 0, trace ? 1 : 0])),
    // Of the last run: days `from` (0 first) on, at most `count`; the chart's points, {day,
    // cash, debt, bounty}; the CSV's bytes.
    days: (from, count) => json(call("plannerDays", [], [from, count])),
    chart: () => json(call("plannerChart", [])),
    csv: () => call("plannerCsv", []),
    // The trace of the last run, if it kept one: bytes, empty when it did not.
    trace: () => call("plannerTrace", []),
    // The fields a rentsim scenario file gives; `name`, if given, goes before a line's error.
    scenario: (text, name) => json(call("plannerScenario", [text, name || ""])),
  };
}

if (typeof module !== "undefined") module.exports = { rentEngineApi };
