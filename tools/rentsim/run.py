"""The build, and the settings check and the runner under Wine: what the real plug-in does
with the modder's days, read as its trace comes."""

import collections
import json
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
from .files import say, write_bytes
from .ledger import TraceReader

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


def write_scenario(options, scratch):
    """The runner's scenario: the modder's days, from a fresh load."""
    lines = ["cwd " + wine.windows_path(scratch), f"cash {options.cash}"]
    income = options.income
    for index, day in enumerate(options.calendar):
        lines.append(f"day {day}")
        if index == 0:
            lines.append("load RentPlugin.asi")
        lines.append("pass 1")
        earned = income[index % len(income)]
        if earned:
            lines.append(f"income {earned}")
    lines.append("unload")
    path = os.path.join(scratch, "scenario.txt")
    write_bytes(path, ("\n".join(lines) + "\n").encode("utf-8"), "runner's scenario")
    return path


def make_scratch():
    # A scenario line ends at a line break and its comment starts at "#": the directory's path
    # must hold neither (blanks and any other character are fine).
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

    def __init__(self, days):
        self.days = days
        self.shown = 0.0
        self.active = sys.stderr is not None and sys.stderr.isatty()

    def show(self, reader):
        now = time.monotonic()
        if not self.active or now - self.shown < 0.2:
            return
        self.shown = now
        self.write(f"\rrentsim: playing game day {len(reader.days)} of {self.days}\033[K")

    def done(self):
        if self.active and self.shown:
            self.write("\r\033[K")

    def write(self, text):
        try:
            sys.stderr.write(text)
            sys.stderr.flush()
        except OSError:
            self.active = False


def trace_lines(process):
    """The lines of the runner's trace as they come. The virtual clock makes waits cost
    nothing, so a runner that writes nothing for STALL_SECONDS is stuck inside the plug-in,
    which never gives control back: it is stopped."""
    selector = selectors.DefaultSelector()
    selector.register(process.stdout, selectors.EVENT_READ)
    pending = b""
    while True:
        if not selector.select(timeout=STALL_SECONDS):
            process.kill()
            raise RunError(f"the plug-in made no host call for {STALL_SECONDS} s and was "
                           "stopped: it never gave control back to the host")
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            break
        *complete, pending = (pending + chunk).split(b"\n")
        for raw in complete:
            yield raw.decode("utf-8", "replace").rstrip("\r")
    if pending:
        yield pending.decode("utf-8", "replace").rstrip("\r")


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
    if result.returncode not in (0, 1, 2):
        detail = result.stderr.decode("utf-8", "replace").strip().splitlines()
        raise RunError(f"the settings check failed with status {result.returncode}: "
                       f"{detail[-1] if detail else 'no message'}")
    # Windows text mode writes CR LF.
    return result.stdout.decode("utf-8", "replace").replace("\r\n", "\n"), result.returncode


# What the settings check says of a file: the settings the plug-in reads from it, those settings
# in words, and whether anything in it needs a look. Its name does not count: rentsim hands the
# file to the plug-in as rent_config.ini itself.
Settings = collections.namedtuple("Settings", "daily_rent bounty_after_days summary needs_look")


def read_settings(config):
    """The settings the plug-in reads from `config` (a missing file: its defaults), from the
    check's JSON report."""
    output, _ = run_check(config, json_output=True)
    try:
        report = json.loads(output)
        settings = report["settings"]
        needs_look = report["attention_lines"] > 0 or any(
            headline["attention"] for headline in report["headlines"])
        return Settings(settings["DailyRent"], settings["BountyAfterDays"], report["summary"],
                        needs_look)
    except (ValueError, KeyError, TypeError):
        raise RunError("the settings check gave no settings") from None


def run_runner(options, echo):
    """Runs the scenario and reads its trace as it comes; `echo` gets each line of the
    modder's run. Returns the settings check's Settings for the file and the days."""
    runner = ensure_built()
    scratch = make_scratch()
    reader = TraceReader()
    try:
        config = os.path.join(scratch, "rent_config.ini")
        if options.config is not None:
            write_bytes(config, options.config_bytes, "copy of the config file")
        settings = read_settings(config)
        scenario = write_scenario(options, scratch)
        progress = Progress(options.days)
        with tempfile.TemporaryFile() as errors:
            command = wine_command(runner, wine.windows_path(scenario))
            try:
                process = subprocess.Popen(
                    command, cwd=os.path.dirname(PLUGIN),
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=errors)
            except OSError as error:
                raise RunError(f"cannot run Wine: {error.strerror}; {INSTALL_WINE}") from None
            with process:
                for line in trace_lines(process):
                    reader.feed(line)
                    echo(line)
                    if line.startswith("# day "):
                        progress.show(reader)
            progress.done()
            errors.seek(0)
            stderr = errors.read().decode("utf-8", "replace").strip()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if process.returncode == 127:
        detail = stderr.splitlines()[-1] if stderr else "Wine's program is missing"
        raise RunError(f"Wine is missing ({detail}); {INSTALL_WINE}")
    if reader.faults:
        raise RunError(f"the plug-in broke the host's contract: {reader.faults[0]}")
    if process.returncode != 0:
        detail = stderr.splitlines()[-1] if stderr else "no message"
        raise RunError(f"the runner failed with status {process.returncode}: {detail}")
    if reader.run != 1 or len(reader.days) != options.days:
        raise RunError(f"the runner's trace holds {len(reader.days)} of {options.days} days")
    return settings, reader.days

