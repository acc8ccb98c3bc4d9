"""The build, and the runner under Wine: the runner reads the modder's options, the scenario
and the files they name, plays the days on the real plug-in through the simulation engine
(standin/simulation) or runs the settings check, and writes what rentsim shows; rentsim starts
it, watches it and passes on what it writes."""

import os
import re
import selectors
import shutil
import subprocess
import sys
import tempfile

import wine
from build_trees import build_tree

from . import RunError, UsageError
from .files import foreign, say, write_bytes

ROOT = wine.ROOT
# The build tree that rentsim keeps up to date, and the runner in it.
BUILD_DIR = build_tree("windows-release")
DEFAULT_RUNNER = os.path.join(BUILD_DIR, "wine", "runner.exe")
PLUGIN = os.path.join(ROOT, "dist", "RentPlugin.asi")

# How long the runner may write nothing before the plug-in counts as stuck.
STALL_SECONDS = 60

INSTALL_WINE = "install it with: apt-get install wine64 (as root, or through sudo)"
BUILD_HOWTO = (
    "cmake --preset windows-release && cmake --build --preset windows-release "
    "(scripts/demo installs the packages this needs and builds it)"
)


def make_scratch():
    # The runner notes its working directory on one trace line: the path holds no line break,
    # nor a "#", which the runner's scenarios read as a comment.
    for base in (None, "/tmp"):
        try:
            scratch = tempfile.mkdtemp(prefix="rentsim-", dir=base)
        except OSError as error:
            raise RunError(f"cannot make a temporary directory: {error.strerror} (set TMPDIR)") \
                from None
        if not re.search(r"[\r\n#]", scratch):
            return scratch
        os.rmdir(scratch)
    raise RunError("no temporary directory without '#' in its path (set TMPDIR)")


# What a run needs (the runner brings the stand-in host and the settings check's code with it),
# and what the release zip holds, so dist/ never holds a zip older than the plug-in beside it.
BUILD_TARGETS = ["RentPlugin", "RentConfigCheck", "runner", "release_zip"]
# What ninja says when everything is up to date: not worth a modder's attention on every run.
NO_WORK = re.compile(r"^(ninja: no work to do\.|\[\d+/\d+\] Re-checking globbed directories\.\.\.)$")


def run_build_step(command):
    """Runs one build command with its output on stderr, less the lines of a build with
    nothing to do; raises RunError when it fails."""
    try:
        process = subprocess.Popen(command, cwd=ROOT, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    except OSError as error:
        raise RunError(f"cannot run {command[0]}: {error.strerror}; build the release with: "
                       f"{BUILD_HOWTO}") from None
    with process:
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            if not NO_WORK.match(line):
                say(line)
    if process.returncode != 0:
        raise RunError(f"the build failed ({' '.join(command)}); see above")


def ensure_built():
    """Brings the plug-in and the runner up to date with the sources, so what runs is what
    they say: a build with nothing to do takes a fraction of a second. A runner
    named by RENTSIM_RUNNER comes with a build of its own, made by whoever named it (the
    tests, which run beside their build). Returns the runner."""
    named = os.environ.get("RENTSIM_RUNNER")
    runner = named or DEFAULT_RUNNER
    needed = (runner, PLUGIN)
    if not named:
        if shutil.which("cmake") is None:
            if not all(os.path.isfile(path) for path in needed):
                raise RunError(f"the release is not built and cmake is missing; build it with: "
                               f"{BUILD_HOWTO}")
            say("rentsim: warning: cmake is missing, so the release may be older than the "
                "sources")
        else:
            if not os.path.isfile(os.path.join(BUILD_DIR, "CMakeCache.txt")):
                say("rentsim: configuring the release build: cmake --preset windows-release")
                run_build_step(["cmake", "--preset", "windows-release"])
            run_build_step(["cmake", "--build", "--preset", "windows-release", "-j", "2",
                            "--target", *BUILD_TARGETS])
    if named and not os.path.isfile(runner):
        # The environment named it: bad input, as a wrong option would be.
        raise UsageError(f"no runner at {foreign(runner)} (RENTSIM_RUNNER)")
    missing = [path for path in needed if not os.path.isfile(path)]
    if missing:
        raise RunError(f"no {' or '.join(missing)}; build the release with: {BUILD_HOWTO}")
    return runner


class Progress:
    """The runner's day counter on stderr, for a person watching a terminal; silent
    otherwise."""

    def __init__(self):
        self.shown = False
        self.active = sys.stderr is not None and sys.stderr.isatty()

    def show(self, text):
        if self.active:
            self.shown = True
            self.write(f"\rrentsim: playing game {text}\033[K")

    def done(self):
        if self.active and self.shown:
            self.write("\r\033[K")

    def write(self, text):
        try:
            sys.stderr.write(text)
            sys.stderr.flush()
        except OSError:
            self.active = False


# The runner's lines on standard error: a day played, or its message to the modder.
DAY_LINE = re.compile(r"day \d+ of \d+")
OWN_LINE = "rentsim: "


def relay(process, out, progress):
    """Passes the runner's standard output to `out` as it comes, shows the days it reports and
    says its message on standard error; returns whether it said one, and the last other line
    (Wine's). The virtual clock makes waits cost nothing, so a runner that writes nothing for
    STALL_SECONDS is stuck inside the plug-in, which never gives control back: it is stopped."""
    selector = selectors.DefaultSelector()
    selector.register(process.stdout, selectors.EVENT_READ)
    selector.register(process.stderr, selectors.EVENT_READ)
    pending, said, other = b"", False, None
    while selector.get_map():
        ready = selector.select(timeout=STALL_SECONDS)
        if not ready:
            process.kill()
            raise RunError(f"the plug-in made no host call for {STALL_SECONDS} s and was "
                           "stopped: it never gave control back to the host")
        for key, _ in ready:
            chunk = os.read(key.fileobj.fileno(), 65536)
            if not chunk:
                selector.unregister(key.fileobj)
                continue
            if key.fileobj is process.stdout:
                out(chunk)
                continue
            *complete, pending = (pending + chunk).split(b"\n")
            for raw in complete:
                line = raw.decode("utf-8", "replace").rstrip("\r")
                if DAY_LINE.fullmatch(line):
                    progress.show(line)
                elif line.startswith(OWN_LINE):
                    progress.done()
                    say(line)
                    said = True
                elif line:
                    other = line
    if pending:
        other = pending.decode("utf-8", "replace").rstrip("\r")
    return said, other


def wine_command(program, *arguments):
    wine_run = os.environ.get("RENTSIM_WINE_RUN", wine.WINE_RUN)
    return wine.wine_command(program, *arguments, wine_run=wine_run)


class Runner:
    """One start of the runner for rentsim's run, in the modder's working directory:
    runner.exe --rentsim FOLDER PLUGIN_FOLDER (standin/windows/rentsim_mode.cpp)."""

    def __init__(self, runner, argv):
        self.runner = runner
        self.scratch = make_scratch()
        write_bytes(os.path.join(self.scratch, "arguments"),
                    b"".join(os.fsencode(argument) + b"\0" for argument in argv),
                    "runner's arguments")

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def run(self, out):
        """Runs it, its output passed to `out`; returns its exit status, rentsim's, once it
        has said why where it failed."""
        command = wine_command(self.runner, "--rentsim", wine.windows_path(self.scratch),
                               wine.windows_path(os.path.dirname(PLUGIN)))
        try:
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        except OSError as error:
            raise RunError(f"cannot run Wine: {error.strerror}; {INSTALL_WINE}") from None
        progress = Progress()
        with process:
            try:
                said, other = relay(process, out, progress)
            except BaseException:
                process.kill()
                raise
        progress.done()
        detail = foreign(other) if other else "no message"
        if process.returncode == 127:
            raise RunError(f"Wine is missing ({detail}); {INSTALL_WINE}")
        # 0 to 2 without a word are the settings check's own statuses.
        if not said and process.returncode not in (0, 1, 2):
            raise RunError(f"the runner failed with status {process.returncode}: {detail}")
        return process.returncode
