"""The command line the table generators share: write each table into a folder, or with --check
say which committed table differs from what its generator writes now."""

import sys
from pathlib import Path


def write_or_check(outputs, arguments, usage, generator):
    """Writes or checks `outputs` (file name -> function giving its text) in the folder that
    `arguments` names; returns the exit status."""
    check = arguments[:1] == ["--check"]
    if check:
        arguments = arguments[1:]
    if len(arguments) != 1 or not Path(arguments[0]).is_dir():
        print(usage, file=sys.stderr)
        return 2
    for name, make in outputs.items():
        path = Path(arguments[0]) / name
        if not check:
            path.write_text(make())
        elif not path.exists() or path.read_text() != make():
            print(f"{path} differs from what {generator} writes", file=sys.stderr)
            return 1
    return 0
