// The page's worker: runs the engine off the page's thread, so a long check or run never stops
// the page. Each message {id, op, args} gets {id, result} or {id, error}.
"use strict";
const ready = RentEngine().then(rentEngineApi);
const encoder = new TextEncoder();

// The last run's days stay here, and the page asks for a page of them at a time: handing a
// run of 100,000 days over whole would hold the page's thread for seconds.
let days = [];
const ops = {
  // The run with `pageSize` of its days, each column the chart draws and the CSV as bytes.
  simulate(engine, fields, pageSize) {
    const run = engine.simulate(fields);
    if (!run.ok) return run;
    days = run.rows;
    const column = (key) => days.map((day) => day[key]);
    return { ...run, rows: days.slice(0, pageSize), dayCount: days.length, csv: encoder.encode(run.csv),
      chart: { day: column("day"), cash: column("cash"), debt: column("debt"), bounty: column("bounty") } };
  },
  days: (engine, from, count) => days.slice(from, from + count),
};

self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    const engine = await ready;
    const result = ops[op] ? ops[op](engine, ...args) : engine[op](...args);
    const bytes = result instanceof Uint8Array ? result : result && result.csv;
    self.postMessage({ id, result }, bytes instanceof Uint8Array ? [bytes.buffer] : []);
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message || error) });
  }
};
ready.then(() => self.postMessage({ ready: true }),
  (error) => self.postMessage({ failed: String(error) }));
