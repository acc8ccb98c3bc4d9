#!/usr/bin/env python3
"""Builds RentPlanner.html, one self-contained file: the page's template with its style, its
script, the chart library and the engine (the WebAssembly module inlined as base64, and the
worker that runs it) written into it. Nothing is left to fetch. The module goes in gzipped,
which halves the file; the worker unpacks it (worker.js).

The settings' names, units and defaults come from the engine itself, run in Node
(planner::settingsJson, from rent_config::kSettings): the template's /*SETTING NAME FACT*/ stands
for FACT of the setting NAME, so the page shows its defaults from its first frame with no copy of
them to fall out of step.

    build_page.py OUTPUT ENGINE_JS UPLOT_DIR VERSION NODE
"""

import base64
import gzip
import html
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


# Where Emscripten's glue (built with -sSINGLE_FILE) holds the module.
MODULE = re.compile(r'wasmBinaryFile="data:application/octet-stream;base64,([A-Za-z0-9+/=]+)"')


def gzipped_module(engine_js):
    """The engine's glue without its module, and before it the module gzipped, as base64, in
    rentEngineWasmGzip: the worker hands RentEngine the unpacked bytes (wasmBinary), which the
    glue takes in place of its own. Dated 0, so the same module gives the same page."""
    found = MODULE.search(engine_js)
    if found is None:
        sys.exit("build_page.py: the engine's glue holds no inlined module")
    packed = gzip.compress(base64.b64decode(found.group(1)), 9, mtime=0)
    glue = engine_js[:found.start(1)] + engine_js[found.end(1):]
    return f'var rentEngineWasmGzip="{base64.b64encode(packed).decode("ascii")}";\n' + glue


SETTING = re.compile(r"/\*SETTING (\w+) (\w+)\*/")


def engine_settings(node, engine):
    """The engine's settings table: [{name, unit, default, write_field, in_dollars}]."""
    script = ("const { rentEngineApi } = require(process.argv[1]);"
              "require(process.argv[2])().then((module) => "
              "process.stdout.write(JSON.stringify(rentEngineApi(module).settings())));")
    run = subprocess.run([node, "-e", script, os.path.join(HERE, "engine_api.js"),
                          os.path.abspath(engine)], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"build_page.py: the engine gave no settings: {run.stderr.strip()}")
    return json.loads(run.stdout)


def with_settings(page, settings):
    """The template with each /*SETTING NAME FACT*/ written out, as text of an HTML element or
    attribute."""
    by_name = {setting["name"]: setting for setting in settings}

    def fact(found):
        name, key = found.groups()
        value = by_name.get(name, {}).get(key)
        if value is None:
            sys.exit(f"build_page.py: the engine's settings have no {key} of {name}")
        return html.escape(str(value))

    return SETTING.sub(fact, page)


def main(output, engine, uplot, version, node):
    page = with_settings(read(os.path.join(HERE, "page", "RentPlanner.html")),
                         engine_settings(node, engine))
    parts = {
        "/*UPLOT_CSS*/": read(os.path.join(uplot, "uPlot.min.css")),
        "/*PAGE_CSS*/": read(os.path.join(HERE, "page", "page.css")),
        "/*ENGINE_JS*/": gzipped_module(read(engine)),
        "/*ENGINE_API*/": read(os.path.join(HERE, "engine_api.js")),
        "/*WORKER_JS*/": read(os.path.join(HERE, "page", "worker.js")),
        "/*UPLOT_JS*/": read(os.path.join(uplot, "uPlot.iife.min.js")),
        "/*PAGE_JS*/": read(os.path.join(HERE, "page", "page.js")),
        "/*VERSION*/": version,
    }
    for marker, text in parts.items():
        if marker not in page:
            sys.exit(f"build_page.py: the template has no {marker}")
        # A script element ends at the first "</script" whatever surrounds it.
        if marker != "/*VERSION*/" and "</script" in text.lower():
            sys.exit(f"build_page.py: the text for {marker} holds '</script'")
        page = page.replace(marker, text, 1)
    partial = output + ".partial"
    with open(partial, "w", encoding="utf-8", newline="\n") as file:
        file.write(page)
    os.replace(partial, output)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: build_page.py OUTPUT ENGINE_JS UPLOT_DIR VERSION NODE")
    main(*sys.argv[1:])
