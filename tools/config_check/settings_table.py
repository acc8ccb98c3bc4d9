#!/usr/bin/env python3
"""The settings of rent_config::kSettings, read from src/config/rent_config.h itself, so that the
table generators and the Python tests hold no copy of them: each setting's name, its default and
its unit, in the table's order. A unit is named as the file names it, its enumerator in lower
case ("Unit::Cents" is "cents").

    settings_table.py [HEADER]   prints them as JSON: [{"name", "default", "unit"}, ...]
"""

import json
import re
import sys
from pathlib import Path

HEADER = Path(__file__).resolve().parents[2] / "src" / "config" / "rent_config.h"

TABLE = re.compile(r"kSettings\[\]\s*=\s*\{(.*?)\n\};", re.S)
ROW = re.compile(r'\{"([A-Za-z]+)",\s*(-?\d+),\s*Unit::([A-Za-z]+)\}')


def read_settings(header=HEADER):
    """[{"name", "default", "unit"}, ...]; ValueError when the table is not in the form read."""
    found = TABLE.search(Path(header).read_text())
    if found is None:
        raise ValueError(f"{header}: no kSettings table")
    body = found.group(1)
    rows = ROW.findall(body)
    # A row in another form would be left out without a word: every brace must be a row read.
    if not rows or len(rows) != body.count("{"):
        raise ValueError(f"{header}: a row of kSettings is not of the form {{\"Name\", 0, Unit::X}}")
    return [{"name": name, "default": int(default), "unit": unit.lower()}
            for name, default, unit in rows]


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    print(json.dumps(read_settings(*sys.argv[1:])))
