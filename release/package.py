#!/usr/bin/env python3
"""Packs the release zip so that the same inputs always give the same bytes.

    package.py OUTPUT.zip [--text] NAME=PATH ...

Members go in the order given. A member after --text is a text file for players: its line
feeds become CR LF, as Notepad expects. Every member gets the same date, the ZIP epoch, and the
same permissions, whatever the files on disk have; nothing of the machine, the time or the user
goes into the archive.
"""

import os
import sys
import zipfile

# The earliest date a ZIP entry can hold.
EPOCH = (1980, 1, 1, 0, 0, 0)
# rw-r--r--, a regular file, as recorded for Unix extractors.
MODE = 0o100644


def member(name, data):
    info = zipfile.ZipInfo(name, date_time=EPOCH)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3
    info.external_attr = MODE << 16
    return info, data


def main(argv):
    if len(argv) < 2:
        print("usage: package.py OUTPUT.zip [--text] NAME=PATH ...", file=sys.stderr)
        return 2
    output, members, text = argv[0], [], False
    for argument in argv[1:]:
        if argument == "--text":
            text = True
            continue
        name, _, path = argument.partition("=")
        with open(path, "rb") as file:
            data = file.read()
        if text:
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        members.append(member(name, data))
        text = False
    # Written beside the output and renamed, so no reader ever sees half a zip; the name is
    # this process's own, as two builds of the tree may package at once.
    partial = f"{output}.{os.getpid()}.partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for info, data in members:
            archive.writestr(info, data, compresslevel=9)
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
