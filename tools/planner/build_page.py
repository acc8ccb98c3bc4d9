#!/usr/bin/env python3
"""Builds RentPlanner.html, one self-contained file: the page's template with its style, its
script, the chart library and the engine (the WebAssembly module inlined as base64, and the
worker that runs it) written into it. Nothing is left to fetch.

    build_page.py OUTPUT ENGINE_JS UPLOT_DIR VERSION
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def main(output, engine, uplot, version):
    page = read(os.path.join(HERE, "page", "RentPlanner.html"))
    parts = {
        "/*UPLOT_CSS*/": read(os.path.join(uplot, "uPlot.min.css")),
        "/*PAGE_CSS*/": read(os.path.join(HERE, "page", "page.css")),
        "/*ENGINE_JS*/": read(engine),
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
    if len(sys.argv) != 5:
        sys.exit("usage: build_page.py OUTPUT ENGINE_JS UPLOT_DIR VERSION")
    main(*sys.argv[1:])
