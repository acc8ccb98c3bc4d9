"""Where each build tree lies. CMakePresets.json says it once (a preset's binaryDir, inherited
or its own); the scripts and the Python tools ask here instead of writing the folder again.

    python3 tools/build_trees.py PRESET     # prints the preset's build tree
    from build_trees import build_tree      # with tools/ on sys.path
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PRESETS = os.path.join(ROOT, "CMakePresets.json")


def build_tree(preset):
    """The absolute build tree of the configure preset `preset`."""
    with open(PRESETS, encoding="utf-8") as file:
        presets = {entry["name"]: entry for entry in json.load(file)["configurePresets"]}
    entry = presets[preset]
    while "binaryDir" not in entry:
        entry = presets[entry["inherits"]]
    folder = entry["binaryDir"].replace("${sourceDir}", ROOT).replace("${presetName}", preset)
    return os.path.normpath(folder)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: build_trees.py PRESET")
    try:
        print(build_tree(sys.argv[1]))
    except KeyError:
        sys.exit(f"build_trees.py: no configure preset named {sys.argv[1]!r} in {PRESETS}")
