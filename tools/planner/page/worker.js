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

// The engine keeps the last run, and the page asks for what it shows: a page of days, the
// chart's points, and the CSV only when it is downloaded. Handing a run of 100,000 days over
// whole was 35 MB of JSON to read, and seconds.
// Each run is numbered, and a page of days or the CSV is asked for by the run's number: asked
// for while the next run goes, the last run's table or link would get the next run's.
let runNumber = 0;
// The verbs the page sends, and no other name: {verb: (engine, ...args) => result}.
const verbs = {
  facts: (engine, language) => engine.facts(language),
  report: (engine, bytes, name, options) => engine.report(bytes, name, options),
  shown: (engine, bytes, codePage) => engine.shown(bytes, codePage),
  fix: (engine, bytes, codePage) => engine.fix(bytes, codePage),
  write: (engine, rent, days) => engine.write(rent, days),
  scenario: (engine, text, name) => engine.scenario(text, name),
  // The run's summary with its number, its first `pageSize` days and the chart's points.
  simulate(engine, fields, pageSize) {
    const run = engine.run(fields);
    runNumber += 1;
    return run.ok ? { ...run, number: runNumber, dayCount: run.day_count, rows: engine.days(0, pageSize),
      chart: engine.chart(), traced: !!fields.trace } : run;
  },
  // Null once another run has replaced the run numbered `number`.
  days: (engine, number, from, count) => (number === runNumber ? engine.days(from, count) : null),
  csv: (engine, number) => (number === runNumber ? engine.csv() : null),
  trace: (engine, number) => (number === runNumber ? engine.trace() : null),
};

self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    if (!Object.hasOwn(verbs, op)) throw new Error("the engine has no verb " + JSON.stringify(op));
    const result = verbs[op](await ready, ...args);
    self.postMessage({ id, result }, result instanceof Uint8Array ? [result.buffer] : []);
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message || error) });
  }
};
ready.then(() => self.postMessage({ ready: true }),
  (error) => self.postMessage({ failed: String(error) }));
