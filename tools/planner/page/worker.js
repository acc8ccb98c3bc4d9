// The page's worker: runs the engine off the page's thread, so a long check or run never stops
// the page. Each message {id, op, args} gets {id, result} or {id, error}.
"use strict";

// The page carries the engine's module gzipped (build_page.py): unpacked here, by the browser.
async function engineModule() {
  const packed = Uint8Array.from(atob(rentEngineWasmGzip), (c) => c.charCodeAt(0));
  // A Response's body, not a Blob's stream: WebKitGTK cannot read a Blob in a worker of a page
  // opened from disk ("The I/O read operation failed").
  const stream = new Response(packed).body.pipeThrough(new DecompressionStream("gzip"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
const ready = engineModule().then((wasmBinary) => RentEngine({ wasmBinary })).then(rentEngineApi);

// The last run's days stay here, and the page asks for a page of them at a time: handing a run
// of 100,000 days over whole would hold the page's thread for seconds. What the page gets of a
// long run is as small as a short run's: a page of days, the chart's points and the CSV as a
// file.
let days = [];
// The chart of a long run draws, for each of this many stretches of days, the days where cash
// and debt are lowest and highest and where the largest bounty lands, and the stretch's ends:
// lines and marks look the same, at a few thousand points however long the run.
const CHART_STRETCHES = 1000;

function chartDays() {
  if (days.length <= 2 * CHART_STRETCHES) return days;
  const step = Math.ceil(days.length / CHART_STRETCHES);
  const picked = [];
  for (let from = 0; from < days.length; from += step) {
    const to = Math.min(from + step, days.length);
    const marks = new Set([from, to - 1]);
    const extreme = (key, beats) => {
      let at = -1;
      for (let index = from; index < to; ++index) {
        const value = days[index][key];
        if (value !== null && (at < 0 || beats(value, days[at][key]))) at = index;
      }
      if (at >= 0) marks.add(at);
    };
    for (const key of ["cash", "debt"]) {
      extreme(key, (a, b) => a < b);
      extreme(key, (a, b) => a > b);
    }
    extreme("bounty", (a, b) => a > b);
    for (const index of [...marks].sort((a, b) => a - b)) picked.push(days[index]);
  }
  return picked;
}

const ops = {
  // The run with `pageSize` of its days, the chart's columns and the CSV as a file.
  simulate(engine, fields, pageSize) {
    const run = engine.simulate(fields);
    if (!run.ok) return run;
    days = run.rows;
    const drawn = chartDays();
    const column = (key) => drawn.map((day) => day[key]);
    return { ...run, rows: days.slice(0, pageSize), dayCount: days.length,
      csv: new Blob([run.csv], { type: "text/csv" }),
      chart: { day: column("day"), cash: column("cash"), debt: column("debt"), bounty: column("bounty") } };
  },
  days: (engine, from, count) => days.slice(from, from + count),
};

self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    const engine = await ready;
    const result = ops[op] ? ops[op](engine, ...args) : engine[op](...args);
    self.postMessage({ id, result }, result instanceof Uint8Array ? [result.buffer] : []);
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message || error) });
  }
};
ready.then(() => self.postMessage({ ready: true }),
  (error) => self.postMessage({ failed: String(error) }));
