#!/usr/bin/env python3
"""Instructions on the watcher's idle path in a compiled scriptMain, read off its disassembly.

The loop is the span from the target of scriptMain's backward jump to that jump. An idle pass
takes every instruction of it except those the branch on a changed day skips over (the
settlement and the store of the day), so the count is the loop's length less that span.

    idle_path.py OBJDUMP OBJECT [MAX]     prints the count; with MAX, fails above it
"""

import re
import subprocess
import sys


def disassembly(objdump, obj):
    out = subprocess.run([objdump, "-d", "--no-show-raw-insn", obj], check=True,
                         capture_output=True, text=True).stdout
    body = re.search(r"<_Z10scriptMainv>:\n(.*?)(?:\n\n|\Z)", out, re.S)
    if body is None:
        sys.exit(f"idle_path: no scriptMain in {obj}")
    rows = []
    for line in body.group(1).splitlines():
        m = re.match(r"\s*([0-9a-f]+):\s+(\S+)\s*(.*)", line)
        if m:
            rows.append((int(m.group(1), 16), m.group(2), m.group(3)))
    return rows


def target(operand):
    m = re.match(r"([0-9a-f]+)\b", operand)
    return int(m.group(1), 16) if m else None


def idle_path_length(rows):
    jumps = [(at, target(op)) for at, mnemonic, op in rows if mnemonic == "jmp"]
    back = [(at, to) for at, to in jumps if to is not None and to < at]
    if not back:
        sys.exit("idle_path: scriptMain has no loop")
    end, head = back[-1]
    loop = [row for row in rows if head <= row[0] <= end]
    skipped = 0
    for at, mnemonic, op in loop:
        to = target(op)
        if mnemonic.startswith("j") and mnemonic != "jmp" and to is not None and at < to <= end:
            # The branch taken when the day is unchanged jumps over the settlement.
            skipped = sum(1 for row in loop if at < row[0] < to)
            break
    return len(loop) - skipped


if __name__ == "__main__":
    count = idle_path_length(disassembly(sys.argv[1], sys.argv[2]))
    print(count)
    if len(sys.argv) > 3 and count > int(sys.argv[3]):
        sys.exit(f"idle_path: {count} instructions on the idle path, more than {sys.argv[3]}")
