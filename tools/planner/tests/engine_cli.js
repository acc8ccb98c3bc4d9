// The planner's engine from the command line, for the Python tests, through the functions the
// page's worker calls:
//   node engine_cli.js ENGINE report NAME FILE... the page's report on each FILE, called NAME, as
//                                                 a JSON array (each holds the check's JSON)
//   node engine_cli.js ENGINE fix FILE [PAGE]     the fixed file's bytes, text that is no UTF-8
//                                                 read in code page PAGE (1252)
//   node engine_cli.js ENGINE shown PAGE FILE     the file's lines as the page shows them, text
//                                                 that is no UTF-8 read in code page PAGE
//   node engine_cli.js ENGINE facts LANGUAGE      the code pages the page offers, as JSON
//   node engine_cli.js ENGINE write RENT DAYS     the write result's JSON
//   node engine_cli.js ENGINE settings            the settings as the page shows them, as JSON
//   node engine_cli.js ENGINE csv SCENARIO        the CSV of a rentsim scenario file's run
//   node engine_cli.js ENGINE trace SCENARIO      the trace of its run's host calls, as the
//                                                 page offers it when the scenario asks for one
//   node engine_cli.js ENGINE scenario SCENARIO   the fields a scenario file gives, as JSON
//   node engine_cli.js ENGINE run JSON            the run's summary (JSON) for the page's fields
"use strict";
const fs = require("fs");
const path = require("path");
const { rentEngineApi } = require("../engine_api.js");

async function main([enginePath, verb, ...args]) {
  const engine = rentEngineApi(await require(path.resolve(enginePath))());
  let out;
  if (verb === "report") {
    out = JSON.stringify(args.slice(1).map((file) => engine.report(fs.readFileSync(file), args[0])));
  } else if (verb === "fix") {
    out = Buffer.from(engine.fix(fs.readFileSync(args[0]), args[1] ? Number(args[1]) : undefined));
  } else if (verb === "shown") {
    out = JSON.stringify(engine.shown(fs.readFileSync(args[1]), Number(args[0])));
  } else if (verb === "facts") {
    out = JSON.stringify(engine.facts(args[0]));
  } else if (verb === "write") {
    out = JSON.stringify(engine.write(args[0], args[1]));
  } else if (verb === "settings") {
    out = JSON.stringify(engine.settings());
  } else if (verb === "csv" || verb === "trace") {
    // Named by its path, as rentsim names it: a config is taken from its folder.
    const fields = engine.scenario(fs.readFileSync(args[0]), args[0]);
    if (!fields.ok) throw new Error(fields.error);
    const config = fields.config ? fs.readFileSync(fields.config) : null;
    const run = engine.run({ ...fields, config });
    if (!run.ok) throw new Error(run.error);
    out = engine[verb]();
  } else if (verb === "scenario") {
    out = JSON.stringify(engine.scenario(fs.readFileSync(args[0]), args[0]));
  } else if (verb === "run") {
    const fields = JSON.parse(args[0]);
    if (fields.config !== undefined && fields.config !== null) {
      fields.config = Buffer.from(fields.config);
    }
    out = JSON.stringify(engine.run(fields));
  } else {
    throw new Error("unknown verb " + verb);
  }
  process.stdout.write(out);
}

main(process.argv.slice(2)).catch((error) => {
  process.stderr.write(String(error.stack || error) + "\n");
  process.exit(1);
});
