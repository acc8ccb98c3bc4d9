#!/usr/bin/env python3
"""Packs the release zip so that the same inputs always give the same bytes.

    package.py OUTPUT.zip [--date-from-git DIR] [--depfile FILE]
               [--text | --built-elsewhere STEP] NAME=PATH ...

Members go in the order given. A member after --text is a text file for players: its line feeds
become CR LF, as Notepad expects. A member after --built-elsewhere STEP is made by another build
tree, which has the rule for it: when it is missing, one line says that STEP (for example "build
the wasm preset first") makes it, before any member is read. --depfile writes every member's
file to FILE as the build's dependencies of OUTPUT: the build packs the zip again when any of
them changes, and needs no rule of its own for the others' files. Every member gets the same
permissions, whatever the files on disk have, and the same date: the release's, by the
SOURCE_DATE_EPOCH convention. That is the variable (seconds since 1970 UTC) when it is set and
not empty, else the commit time of HEAD in the git work tree DIR, else, for sources outside git
(an unpacked tarball) with no variable, the earliest date a ZIP entry holds, 1980-01-01, with a
note on stderr. ZIP keeps a local time without a zone: the date is written in UTC, so the bytes
do not depend on the machine's zone, and it is brought into what ZIP can hold (1980 to 2107,
even seconds). Nothing else of the machine, the time or the user goes into the archive.
"""

import calendar
import os
import subprocess
import sys
import time
import zipfile

# The earliest and latest dates a ZIP entry can hold; it counts seconds in twos.
ZIP_FIRST = (1980, 1, 1, 0, 0, 0)
ZIP_LAST = (2107, 12, 31, 23, 59, 58)
# rw-r--r--, a regular file, as recorded for Unix extractors.
MODE = 0o100644


class UsageError(Exception):
    pass


def head_commit_time(directory):
    """The commit time of HEAD when `directory` is the top of a git work tree, else None."""
    def git(*arguments):
        return subprocess.run(["git", "-C", directory, *arguments], capture_output=True,
                              text=True, check=True).stdout.strip()
    try:
        # A tree without git of its own that lies inside another repository is not dated by
        # that repository's commits.
        if os.path.realpath(git("rev-parse", "--show-toplevel")) != os.path.realpath(directory):
            return None
        return int(git("log", "-1", "--format=%ct"))
    except (OSError, subprocess.CalledProcessError, ValueError):
        return None


def release_date(git_directory):
    """The members' date, as ZIP holds it: see the module's description."""
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if value:
        if not (value.isascii() and value.isdigit()):
            raise UsageError(f"SOURCE_DATE_EPOCH must be whole seconds since 1970, not {value!r}")
        seconds = int(value)
    else:
        seconds = head_commit_time(git_directory) if git_directory else None
        if seconds is None:
            print("package.py: no SOURCE_DATE_EPOCH and no git commit to date the release: "
                  "its members are dated 1980-01-01", file=sys.stderr)
            return ZIP_FIRST
    seconds = min(seconds, calendar.timegm(ZIP_LAST))
    return max(ZIP_FIRST, time.gmtime(seconds - seconds % 2)[:6])


def member(name, data, date):
    info = zipfile.ZipInfo(name, date_time=date)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3
    info.external_attr = MODE << 16
    return info, data


def depfile_word(path):
    """`path` as a word of a Makefile rule, the form ninja reads depfiles in."""
    return path.replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")


def parse(arguments):
    """The options and the members, as (name, path, text, built_elsewhere) in order."""
    options, members, text, elsewhere = {}, [], False, None
    arguments = list(arguments)
    while arguments:
        argument = arguments.pop(0)
        if argument in ("--date-from-git", "--depfile", "--built-elsewhere"):
            if not arguments:
                raise UsageError(f"{argument} needs a value")
            value = arguments.pop(0)
            if argument == "--built-elsewhere":
                elsewhere = value
            else:
                options[argument] = value
        elif argument == "--text":
            text = True
        else:
            name, equals, path = argument.partition("=")
            if not equals:
                raise UsageError(f"a member is NAME=PATH, not {argument!r}")
            members.append((name, path, text, elsewhere))
            text, elsewhere = False, None
    return options, members


def main(argv):
    usage = ("usage: package.py OUTPUT.zip [--date-from-git DIR] [--depfile FILE] "
             "[--text | --built-elsewhere STEP] NAME=PATH ...")
    if len(argv) < 2:
        print(usage, file=sys.stderr)
        return 2
    output = argv[0]
    try:
        options, listed = parse(argv[1:])
    except UsageError as error:
        print(f"package.py: {error}", file=sys.stderr)
        return 2
    # What another tree makes is looked for first, and alone said: this build has just made
    # the rest.
    for _, path, _, elsewhere in listed:
        if elsewhere is not None and not os.path.isfile(path):
            print(f"error: {path} is not built yet: the release zip carries it, so {elsewhere}",
                  file=sys.stderr)
            return 1
    try:
        date = release_date(options.get("--date-from-git"))
    except UsageError as error:
        print(f"package.py: {error}", file=sys.stderr)
        return 2
    members = []
    for name, path, text, _ in listed:
        with open(path, "rb") as file:
            data = file.read()
        if text:
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        members.append(member(name, data, date))
    # Written beside the output and renamed, so no reader ever sees half a zip; the name is
    # this process's own, as two builds of the tree may package at once.
    partial = f"{output}.{os.getpid()}.partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for info, data in members:
            archive.writestr(info, data, compresslevel=9)
    os.replace(partial, output)
    if "--depfile" in options:
        with open(options["--depfile"], "w", encoding="utf-8") as depfile:
            words = [depfile_word(path) for _, path, _, _ in listed]
            depfile.write(f"{depfile_word(output)}: {' '.join(words)}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
