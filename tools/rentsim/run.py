"""The build, and the runner and the settings check under Wine: the runner reads the modder's
options and plays the days on the real plug-in through the simulation engine
(standin/simulation); rentsim hands it the files it read and shows what it writes."""

import os
import re
import selectors
import shutil
import subprocess
import sys
import tempfile
import time

import wine
from build_trees import build_tree

from . import RunError, UsageError
from .files import (CONFIG_COPY_LIMIT, SCENARIO_LIMIT, read_bounded, say, shown_name,
                    write_bytes)

ROOT = wine.ROOT
# The build tree that rentsim keeps up to date, and the runner in it.
BUILD_DIR = build_tree("windows-release")
DEFAULT_RUNNER = os.path.join(BUILD_DIR, "wine", "runner.exe")
PLUGIN = os.path.join(ROOT, "dist", "RentPlugin.asi")
CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")

# How long the runner may write nothing before the plug-in counts as stuck.
STALL_SECONDS = 60

INSTALL_WINE = "install it with: apt-get install wine64 (as root, or through sudo)"
BUILD_HOWTO = (
    "cmake --preset windows-release && cmake --build --preset windows-release "
    "(scripts/demo installs the packages this needs and builds it)"
)


def make_scratch():
    # The runner notes its working directory on one trace line: the path holds no line break.
    # It holds no "#" either, which the runner's scenarios read as a comment.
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


# What a run needs (the runner brings the stand-in host with it), and the release zip, so dist/
# never holds a zip older than the plug-in beside it.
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
                say(line, escaped=False)
    if process.returncode != 0:
        raise RunError(f"the build failed ({' '.join(command)}); see above")


def ensure_built():
    """Brings the plug-in, the check and the runner up to date with the sources, so what
    runs is what they say: a build with nothing to do takes a fraction of a second. A runner
    named by RENTSIM_RUNNER comes with a build of its own, made by whoever named it (the
    tests, which run beside their build). Returns the runner."""
    named = os.environ.get("RENTSIM_RUNNER")
    runner = named or DEFAULT_RUNNER
    needed = (runner, PLUGIN, CHECK)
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
        raise UsageError(f"no runner at {runner} (RENTSIM_RUNNER)")
    missing = [path for path in needed if not os.path.isfile(path)]
    if missing:
        raise RunError(f"no {' or '.join(missing)}; build the release with: {BUILD_HOWTO}")
    return runner


class Progress:
    """A day counter on stderr, for a person watching a terminal; silent otherwise."""

    def __init__(self, days="?"):
        self.days = days
        self.shown = 0.0
        self.active = sys.stderr is not None and sys.stderr.isatty()

    def show(self, day):
        now = time.monotonic()
        if not self.active or now - self.shown < 0.2:
            return
        self.shown = now
        self.write(f"\rrentsim: playing game day {day} of {self.days}\033[K")

    def done(self):
        if self.active and self.shown:
            self.write("\r\033[K")

    def write(self, text):
        try:
            sys.stderr.write(text)
            sys.stderr.flush()
        except OSError:
            self.active = False


def relay(process, out, progress, planned):
    """Passes the runner's standard output to `out` as it comes, shows the days it reports on
    standard error and calls `planned` when it has planned the run; returns the other lines of
    its standard error. The virtual clock makes waits cost nothing, so a runner that writes
    nothing for STALL_SECONDS is stuck inside the plug-in, which never gives control back: it
    is stopped."""
    selector = selectors.DefaultSelector()
    selector.register(process.stdout, selectors.EVENT_READ)
    selector.register(process.stderr, selectors.EVENT_READ)
    pending, errors = b"", []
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
            elif key.fileobj is process.stdout:
                out(chunk)
            else:
                *complete, pending = (pending + chunk).split(b"\n")
                for raw in complete:
                    line = raw.decode("utf-8", "replace").rstrip("\r")
                    if re.fullmatch(r"day \d+", line):
                        progress.show(int(line[4:]))
                    elif line == "planned":
                        planned()
                    else:
                        errors.append(line)
    if pending:
        errors.append(pending.decode("utf-8", "replace").rstrip("\r"))
    return errors


def wine_command(program, *arguments):
    wine_run = os.environ.get("RENTSIM_WINE_RUN", wine.WINE_RUN)
    return wine.wine_command(program, *arguments, wine_run=wine_run)


def run_check(path, json_output):
    """RentConfigCheck.exe on `path` under Wine: its output and exit status. It runs in the
    file's folder and is given the file's name, so the folder reaches it as its working
    directory, whatever characters its name holds. It never waits for Enter here: its
    standard input is no console."""
    folder, name = os.path.split(os.path.abspath(path))
    command = wine_command(CHECK, *(["--json"] if json_output else []), name)
    try:
        result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL,
                                capture_output=True)
    except OSError as error:
        raise RunError(f"cannot run Wine: {error.strerror}; {INSTALL_WINE}") from None
    if result.returncode == 127:
        detail = result.stderr.decode("utf-8", "replace").strip().splitlines()
        raise RunError(f"Wine is missing ({detail[-1] if detail else 'no message'}); "
                       f"{INSTALL_WINE}")
    # The check writes a report on any file: without one it never ran, whatever the status
    # (Wine's own failures exit with 1 too, as the check does for a file that needs a look).
    if result.returncode not in (0, 1, 2) or not result.stdout:
        detail = result.stderr.decode("utf-8", "replace").strip().splitlines()
        raise RunError(f"the settings check failed with status {result.returncode}: "
                       f"{detail[-1] if detail else 'no message'}")
    # Windows text mode writes CR LF.
    return result.stdout.decode("utf-8", "replace").replace("\r\n", "\n"), result.returncode


def files_named(argv):
    """The scenario and config files the command line names, as the runner reads them: the
    last --scenario, and the last --config unless a --no-config follows it."""
    named = {"scenario": None, "config": None}
    for index, argument in enumerate(argv):
        name, equals, value = argument.partition("=")
        if name in ("--scenario", "--config") and not equals and index + 1 < len(argv):
            value = argv[index + 1]
        if name in ("--scenario", "--config") and (equals or index + 1 < len(argv)):
            named[name[2:]] = value
        elif argument == "--no-config":
            named["config"] = None
    return named


def read_config(path):
    content, _ = read_bounded(path, CONFIG_COPY_LIMIT, "config file")
    return content


class Runner:
    """One start of the runner for rentsim's run (runner.exe --rentsim FOLDER): it checks the
    options, rentsim checks the files they name, then the runner plays the days on the real
    plug-in and writes what the run shows."""

    def __init__(self, runner, argv):
        self.runner = runner
        self.scratch = make_scratch()
        named = files_named(argv)
        # Files named on the command line are read before Wine starts, as any bad input is.
        self.config = {}
        if named["config"] is not None:
            self.config[named["config"]] = read_config(named["config"])
        if named["scenario"] is not None:
            content, whole = read_bounded(named["scenario"], SCENARIO_LIMIT, "scenario file")
            if not whole:
                raise UsageError(f"the scenario file {shown_name(named['scenario'])} is longer "
                                 f"than {SCENARIO_LIMIT >> 20} MiB")
            write_bytes(os.path.join(self.scratch, "scenario"), content,
                        "copy of the scenario file")
        write_bytes(os.path.join(self.scratch, "arguments"),
                    b"".join(os.fsencode(argument) + b"\0" for argument in argv),
                    "runner's arguments")
        self.plan = None

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def run(self, out, decide):
        """Runs it; `decide(plan)` says whether to play the days once the runner has planned
        them ({"config": path, "check": ..., "plot": ..., "days": ..., "help": ...})."""
        command = wine_command(self.runner, "--rentsim", wine.windows_path(self.scratch))
        try:
            process = subprocess.Popen(command, cwd=os.path.dirname(PLUGIN),
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE)
        except OSError as error:
            raise RunError(f"cannot run Wine: {error.strerror}; {INSTALL_WINE}") from None
        progress = Progress()

        def planned():
            with open(os.path.join(self.scratch, "plan"), "rb") as file:
                fields = file.read().split(b"\0")
            self.plan = {fields[i].decode(): os.fsdecode(fields[i + 1])
                         for i in range(0, len(fields) - 1, 2)}
            go = decide(self.plan)
            if go:
                self.prepare()
                progress.days = self.plan["days"]
            try:
                process.stdin.write(b"go\n" if go else b"stop\n")
                process.stdin.close()
            except OSError:
                pass

        with process:
            try:
                errors = relay(process, out, progress, planned)
            except BaseException:
                process.kill()
                raise
        progress.done()
        detail = errors[-1] if errors else "no message"
        if process.returncode == 127:
            raise RunError(f"Wine is missing ({detail}); {INSTALL_WINE}")
        if process.returncode == 2:
            raise UsageError(detail)
        if process.returncode != 0:
            raise RunError(detail if errors else
                           f"the runner failed with status {process.returncode}")
        if self.plan is None:
            raise RunError("the runner ended before it planned the run")

    def prepare(self):
        """The run's folder, with the copy of its config."""
        folder = os.path.join(self.scratch, "run")
        os.mkdir(folder)
        config = self.plan.get("config")
        if config is not None:
            content = self.config.get(config)
            if content is None:
                content = read_config(config)
            write_bytes(os.path.join(folder, "rent_config.ini"), content,
                        "copy of the config file")
