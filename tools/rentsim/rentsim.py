#!/usr/bin/env python3
"""rentsim: what a week, a month or a year of play costs under the real RentPlugin.asi.

What the game sees comes from the real plug-in, never from a model of it: rentsim writes a
scenario for the stand-in host's runner (tests/wine/runner.cpp), runs the real DLL under Wine
through scripts/wine-run, and reads the trace of host calls back into one row per game day.

Two things a player's game never shows are the plug-in's debt and its count of unpaid days. For
those columns rentsim does model the plug-in's ledger, from what the game did see: the sums
taken, the bounty amounts and the notices, plus the settings the plug-in read, which come from
the settings check (RentConfigCheck.exe, run under Wine on the same rent_config.ini): it reads
the file with the plug-in's own reading code. Where that model and the plug-in part, the cash,
sums and notices shown are still the plug-in's own.
"""

import argparse
import csv
import dataclasses
import json
import os
import re
import selectors
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The build tree that rentsim keeps up to date, and the runner in it.
BUILD_DIR = os.path.join(ROOT, "build", "windows-release")
DEFAULT_RUNNER = os.path.join(BUILD_DIR, "wine", "runner.exe")
PLUGIN = os.path.join(ROOT, "dist", "RentPlugin.asi")
CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1
# Three centuries of game days: a few seconds under Wine; the runner itself has no limit.
MAX_DAYS = 100_000
# How long the runner may write nothing before the plug-in counts as stuck.
STALL_SECONDS = 60

INSTALL_WINE = "install it with: apt-get install wine64 (as root, or through sudo)"
BUILD_HOWTO = (
    "cmake --preset windows-release && cmake --build --preset windows-release "
    "(scripts/demo installs the packages this needs and builds it)"
)


class UsageError(Exception):
    """Bad input from the command line or a scenario file: exit status 2."""


class RunError(Exception):
    """Anything else that stops a run (Wine missing, build failed, plug-in fault): status 1."""


# ---------------------------------------------------------------------------------------------
# Options and scenario files


class Parser(argparse.ArgumentParser):
    # argparse prints the usage and exits; a modder gets one line instead.
    def error(self, message):
        raise UsageError(f"{message} (rentsim --help lists the options)")


# Longer inputs are cut in messages; a number that long is out of every range anyway.
SHOWN_INPUT = 24


def cut(text):
    return text if len(text) <= SHOWN_INPUT else text[:SHOWN_INPUT - 3] + "..."


def parse_whole(text):
    """The whole number `text` spells, or None. A number of over 18 digits counts as its sign
    times 10**18: out of every range here, and Python refuses to read very long ones."""
    match = re.fullmatch(r"([+-]?)0*([0-9]+)", text.strip())
    if not match:
        return None
    sign = -1 if match.group(1) == "-" else 1
    return sign * (10**18 if len(match.group(2)) > 18 else int(match.group(2)))


def whole_number(text):
    value = parse_whole(text)
    if value is None:
        raise argparse.ArgumentTypeError(f"{cut(text)!r} is not a whole number")
    if not INT32_MIN <= value <= INT32_MAX:
        raise argparse.ArgumentTypeError(
            f"{cut(text.strip())} is out of the 32-bit range ({INT32_MIN} to {INT32_MAX})")
    return value


# A sum written in dollars: "$50", "50.00", "-$12.5".
DOLLARS = re.compile(r"([+-]?)\$?([+-]?)([0-9]{1,12})(?:\.([0-9]{1,2}))?")


def cents(text):
    if parse_whole(text) is not None:
        return whole_number(text)
    match = DOLLARS.fullmatch(text.strip())
    if match and ("$" in text or "." in text):
        value = int(match.group(3)) * 100 + int((match.group(4) or "0").ljust(2, "0"))
        sign = "-" if "-" in match.group(1) + match.group(2) else ""
        hint = f"{money(-value if sign else value)} is {sign}{value}"
    else:
        hint = "5000 is $50.00"
    raise argparse.ArgumentTypeError(
        f"{cut(text)!r} is not a whole number of cents (amounts are in cents: {hint})")


def day_count(text):
    value = parse_whole(text)
    if value is None:
        raise argparse.ArgumentTypeError(f"{cut(text)!r} is not a whole number of days")
    # One message for every number out of range, however far out.
    if not 1 <= value <= MAX_DAYS:
        raise argparse.ArgumentTypeError(f"{cut(text.strip())} is not from 1 to {MAX_DAYS}")
    return value


def income_list(text):
    try:
        return [cents(part) for part in text.split(",")]
    except argparse.ArgumentTypeError as error:
        raise argparse.ArgumentTypeError(f"in {text!r}: {error}") from None


def jump(text):
    match = re.fullmatch(r"([^:]+):([^:]+)", text.strip())
    if not match:
        raise argparse.ArgumentTypeError(f"{text!r} is not DAY:DELTA (for example 5:+3 or 9:-2)")
    return whole_number(match.group(1)), whole_number(match.group(2))


def make_parser():
    parser = Parser(
        prog="rentsim",
        allow_abbrev=False,
        formatter_class=argparse.RawDescriptionHelpFormatter,
        description=(
            "Runs the real dist/RentPlugin.asi under a stand-in host and Wine for a number of\n"
            "game days and shows what it charged: one row per day, as the game saw it.\n"
            "Amounts are in cents, as in rent_config.ini (5000 cents = $50.00)."),
        epilog=(
            "Each game day the calendar turns (one day on, unless --jump says otherwise), the\n"
            "plug-in settles the rent on its next check, and then the player earns that day's\n"
            "income. The first day is the plug-in's first check after it loads.\n\n"
            "A scenario file holds the same options, one a line, with or without the dashes:\n"
            "    days 30\n    cash 7000\n    income 0,0,0,0,0,0,40000\n    jump 10:+3\n"
            "    config my_rent_config.ini\n"
            "A relative config path in it is taken from the file's directory; '#' starts a\n"
            "comment. Options on the command line come after the file's and win over them.\n\n"
            "Each run first brings the build of the plug-in up to date with the sources\n"
            "(cmake --build --preset windows-release), unless RENTSIM_RUNNER names a runner."),
    )
    parser.add_argument("--scenario", metavar="FILE", help="read options from FILE first")
    parser.add_argument("--days", type=day_count, default=7, metavar="N",
                        help="game days to play (default 7)")
    parser.add_argument("--cash", type=cents, default=0, metavar="CENTS",
                        help="the player's cash before the first day (default 0)")
    parser.add_argument("--income", type=income_list, default=[0], metavar="CENTS[,CENTS...]",
                        help="what the player earns each day after the rent; a list gives "
                             "day 1, day 2, ... and starts over at its end (default 0)")
    parser.add_argument("--jump", type=jump, action="append", default=[], metavar="DAY:DELTA",
                        help="on game day DAY the calendar moves DELTA days instead of one: "
                             "+3 for a long sleep, 0 for no change, -2 for a day going back "
                             "(repeatable)")
    parser.add_argument("--config", metavar="FILE",
                        help="the rent_config.ini the plug-in reads (default: none, so the "
                             "plug-in's defaults)")
    parser.add_argument("--no-config", dest="config", action="store_const", const=None,
                        help="no rent_config.ini, whatever came before")
    output = parser.add_mutually_exclusive_group()
    output.add_argument("--csv", action="store_true", help="write the table as CSV, in cents")
    output.add_argument("--trace", action="store_true",
                        help="print every host call of the run in order, instead of the table")
    parser.add_argument("--check", metavar="FILE",
                        help="only show how the plug-in reads FILE as its rent_config.ini, line "
                             "by line (RentConfigCheck.exe under Wine), and exit with its status")
    parser.add_argument("--plot", metavar="FILE.svg|FILE.png",
                        help="also draw cash and debt over the days, bounties marked (gnuplot); "
                             "the name says the format, SVG or PNG")
    return parser


def scenario_arguments(path):
    """The options of a scenario file, as command-line arguments."""
    try:
        # utf-8-sig: Notepad and other editors may start the file with a byte-order mark.
        with open(path, encoding="utf-8-sig") as file:
            lines = file.read().splitlines()
    except (OSError, UnicodeDecodeError) as error:
        raise UsageError(f"cannot read the scenario file {path}: "
                         f"{getattr(error, 'strerror', None) or error}") from None
    arguments = []
    base = os.path.dirname(os.path.abspath(path))
    for number, line in enumerate(lines, 1):
        words = line.split("#", 1)[0].split(None, 1)
        if not words:
            continue
        name, value = words[0], (words[1].strip() if len(words) > 1 else None)
        # "--days 5" and "--days=5", copied from a command line, mean "days 5".
        name, equals, rest = name.lstrip("-").partition("=")
        if equals:
            value = " ".join(part for part in (rest, value) if part)
        if not name:
            raise UsageError(f"{path}:{number}: {line.strip()!r} names no option")
        if name in ("scenario", "help", "h"):
            raise UsageError(f"{path}:{number}: '{name}' cannot stand in a scenario file")
        if name == "config" and value is not None:
            value = os.path.join(base, value)
        line_arguments = ["--" + name] + ([value] if value is not None else [])
        try:
            make_parser().parse_args(line_arguments)
        except UsageError as error:
            raise UsageError(f"{path}:{number}: {error}") from None
        arguments += line_arguments
    return arguments


def parse_options(argv):
    first = Parser(add_help=False, allow_abbrev=False)
    first.add_argument("--scenario")
    known, _ = first.parse_known_args(argv)
    arguments = scenario_arguments(known.scenario) if known.scenario else []
    options = make_parser().parse_args(arguments + list(argv))
    if options.check is not None and not os.path.exists(options.check):
        raise UsageError(f"the file to check {options.check} does not exist")
    if options.config is not None and not os.path.isfile(options.config):
        what = "is a directory" if os.path.isdir(options.config) else "does not exist"
        raise UsageError(f"the config file {options.config} {what}")
    if options.plot is not None:
        if plot_terminal(options.plot) is None:
            raise UsageError(f"cannot tell the format of the plot {options.plot}: name it "
                             "FILE.svg or FILE.png")
        directory = os.path.dirname(os.path.abspath(options.plot))
        if not os.path.isdir(directory):
            raise UsageError(f"cannot write the plot {options.plot}: no directory {directory}")
    options.calendar = calendar_days(options.days, options.jump)
    return options


def calendar_days(days, jumps):
    """The calendar day the game shows on each game day, 1 first."""
    delta = {}
    for day, step in jumps:
        if not 2 <= day <= days:
            raise UsageError(f"--jump {day}:{step}: the day must be from 2 to {days} "
                             "(day 1 is where the calendar starts)")
        delta[day] = step
    calendar = [1]
    for day in range(2, days + 1):
        calendar.append(calendar[-1] + delta.get(day, 1))
        if not INT32_MIN <= calendar[-1] <= INT32_MAX:
            raise UsageError(f"on day {day} the calendar would leave the 32-bit range")
    return calendar


# ---------------------------------------------------------------------------------------------
# The run under Wine


def windows_path(path):
    # Wine maps drive Z: to the root of the Unix file system.
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def write_scenario(options, scratch):
    """The runner's scenario: the modder's days, from a fresh load."""
    lines = ["cwd " + windows_path(scratch), f"cash {options.cash}"]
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
    with open(path, "w", encoding="ascii", newline="\n") as file:
        file.write("\n".join(lines) + "\n")
    return path


def make_scratch():
    # The runner's scenario language has no quoting: the directory's path must hold no blank.
    for base in (None, "/tmp"):
        scratch = tempfile.mkdtemp(prefix="rentsim-", dir=base)
        if not re.search(r"[\s#]", scratch):
            return scratch
        os.rmdir(scratch)
    raise RunError("no temporary directory without blanks in its path (set TMPDIR)")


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
                print(line, file=sys.stderr, flush=True)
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
            print("rentsim: warning: cmake is missing, so the release may be older than the "
                  "sources", file=sys.stderr)
        else:
            if not os.path.isfile(os.path.join(BUILD_DIR, "CMakeCache.txt")):
                print("rentsim: configuring the release build: cmake --preset windows-release",
                      file=sys.stderr)
                run_build_step(["cmake", "--preset", "windows-release"])
            run_build_step(["cmake", "--build", "--preset", "windows-release", "-j", "2",
                            "--target", *BUILD_TARGETS])
    if named and not os.path.isfile(runner):
        raise RunError(f"no runner at {runner} (RENTSIM_RUNNER)")
    missing = [path for path in needed if not os.path.isfile(path)]
    if missing:
        raise RunError(f"no {' or '.join(missing)}; build the release with: {BUILD_HOWTO}")
    return runner


class Progress:
    """A day counter on stderr, for a person watching a terminal; silent otherwise."""

    def __init__(self, days):
        self.days = days
        self.shown = 0.0
        self.active = sys.stderr.isatty()

    def show(self, reader):
        now = time.monotonic()
        if not self.active or now - self.shown < 0.2:
            return
        self.shown = now
        text = f"playing game day {len(reader.days)} of {self.days}"
        sys.stderr.write(f"\rrentsim: {text}\033[K")
        sys.stderr.flush()

    def done(self):
        if self.active and self.shown:
            sys.stderr.write("\r\033[K")
            sys.stderr.flush()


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
            yield raw.decode("latin-1").rstrip("\r")
    if pending:
        yield pending.decode("latin-1").rstrip("\r")


def wine_command(program, *arguments):
    wine_run = os.environ.get("RENTSIM_WINE_RUN", WINE_RUN)
    return [wine_run, program, *arguments]


def run_check(path, json_output):
    """RentConfigCheck.exe on `path` under Wine: its output and exit status. It never waits
    for Enter here: its standard input is no console."""
    command = wine_command(CHECK, *(["--json"] if json_output else []), windows_path(path))
    try:
        result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True)
    except OSError as error:
        raise RunError(f"cannot run Wine through {command[0]}: {error.strerror}; "
                       f"{INSTALL_WINE}") from None
    if result.returncode == 127:
        raise RunError(f"Wine is missing; {INSTALL_WINE}")
    if result.returncode not in (0, 1, 2):
        detail = result.stderr.decode("latin-1").strip().splitlines()
        raise RunError(f"the settings check failed with status {result.returncode}: "
                       f"{detail[-1] if detail else 'no message'}")
    # Windows text mode writes CR LF.
    return result.stdout.decode("utf-8", "replace").replace("\r\n", "\n"), result.returncode


def read_settings(config):
    """The settings the plug-in reads from `config` (a missing file: its defaults)."""
    output, _ = run_check(config, json_output=True)
    try:
        settings = json.loads(output)["settings"]
        return settings["DailyRent"], settings["BountyAfterDays"]
    except (ValueError, KeyError, TypeError):
        raise RunError("the settings check gave no settings") from None


def run_runner(options, echo):
    """Runs the scenario and reads its trace as it comes; `echo` gets each line of the
    modder's run."""
    runner = ensure_built()
    scratch = make_scratch()
    reader = TraceReader()
    try:
        config = os.path.join(scratch, "rent_config.ini")
        if options.config is not None:
            shutil.copyfile(options.config, config)
        reader.settings = read_settings(config)
        scenario = write_scenario(options, scratch)
        progress = Progress(options.days)
        with tempfile.TemporaryFile() as errors:
            command = wine_command(runner, windows_path(scenario))
            try:
                process = subprocess.Popen(
                    command, cwd=os.path.dirname(PLUGIN),
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=errors)
            except OSError as error:
                raise RunError(f"cannot run Wine through {command[0]}: {error.strerror}; "
                               f"{INSTALL_WINE}") from None
            with process:
                for line in trace_lines(process):
                    reader.feed(line)
                    echo(line)
                    if line.startswith("# day "):
                        progress.show(reader)
            progress.done()
            errors.seek(0)
            stderr = errors.read().decode("latin-1", "replace").strip()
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
    return reader


# ---------------------------------------------------------------------------------------------
# From the trace to rows


@dataclasses.dataclass(slots=True)
class Day:
    day: int                 # the game day, 1 first
    calendar: int            # the calendar day the plug-in read
    settled: bool = False    # whether the plug-in saw a new day and settled
    cash: int = None         # what GetCashCents reported
    due: int = None          # debt + rent of the day
    taken: int = None        # what RemoveCash took (0 on an unpaid day)
    debt: int = 0            # the plug-in's debt after the day
    unpaid: int = 0          # its count of unpaid days after the day
    bounty: int = None       # the bounty put on the player that day
    notices: list = dataclasses.field(default_factory=list)  # each notice: its texts in order


# A native call as the runner writes it: name, arguments, and " -> result" when it has one.
CALL = re.compile(r"^(\w+)\((.*)\)(?: -> (-?\d+))?$")


class TraceReader:
    """Reads the runner's trace line by line: one Day for each "# day" note of the modder's
    run. Nothing else of the trace is kept."""

    def __init__(self):
        self.run = 0        # 1 once the modder's run has begun
        self.settings = None  # (DailyRent, BountyAfterDays) as the plug-in reads them
        self.days = []
        self.faults = []
        self.calendar = None
        self.settlement = None
        self.texts = []

    def feed(self, line):
        if line.startswith("# working directory Z:"):
            self.run += 1
            self.settlement = None
        elif line.startswith("FAULT: "):
            self.faults.append(line[7:])
        elif line.startswith("# day ") and self.run == 1:
            self.days.append(Day(day=len(self.days) + 1, calendar=int(line[6:])))
            self.settlement = None
        else:
            match = CALL.match(line)
            if match:
                self.call(*match.groups())

    def call(self, name, arguments, result):
        if name == "GetCalendarDay":
            self.calendar = int(result)
        elif name == "GetCashCents":
            if not self.days:
                return
            self.settlement = self.days[-1]
            self.settlement.settled = True
            self.settlement.calendar = self.calendar
            self.settlement.cash = int(result)
        elif self.settlement is None:
            return
        elif name == "RemoveCash":
            self.settlement.taken = int(arguments, 0)
        elif name == "ReportBountyIncident":
            self.settlement.bounty = int(arguments.split(", ")[2], 0)
        elif name == "SetNoticeText":
            # The same few texts come back every day: one copy of each is enough.
            self.texts.append(sys.intern(arguments[1:-1]))
        elif name == "ShowNotice":
            self.settlement.notices.append(tuple(self.texts))
            self.texts = []


def saturated(value):
    return max(INT32_MIN, min(INT32_MAX, value))


def follow_ledger(days, rent):
    """Fills in the due sum, the debt and the count of unpaid days, which the game never
    sees, from what it did see: a paid day takes debt and rent in one sum, so it shows the
    debt as the plug-in held it; a bounty names the whole debt; an unpaid day adds the rent."""
    debt = unpaid = 0
    for row in days:
        if row.settled and row.taken is not None:
            row.due = row.taken
            before = saturated(row.taken - rent)
            # A debt above 0 is cleared; one of 0 or less (a negative rent) stays.
            debt, unpaid = (0 if before > 0 else before), 0
        elif row.settled:
            row.due = saturated(debt + rent)
            row.taken = 0
            debt, unpaid = row.due, unpaid + 1
            if row.bounty is not None:
                debt, unpaid = row.bounty, 0
        row.debt, row.unpaid = debt, unpaid


# ---------------------------------------------------------------------------------------------
# Output


def dollars(amount):
    """A table cell: dollars and cents, without the sign of the currency."""
    if amount is None:
        return "-"
    sign = "-" if amount < 0 else ""
    return f"{sign}{abs(amount) // 100}.{abs(amount) % 100:02d}"


def money(amount):
    """A sum in a sentence: "$30.00", "-$30.00"."""
    return ("-$" if amount < 0 else "$") + dollars(abs(amount))


def plural(count, noun):
    return f"{count} {noun}" + ("" if count == 1 else "s")


def notice_text(notice):
    return " + ".join(notice)


def settings_line(rent, bounty_after):
    if bounty_after <= 1:
        bounty = f"a bounty on every unpaid day (BountyAfterDays {bounty_after})"
    else:
        bounty = f"a bounty after {bounty_after} unpaid days in a row"
    return (f"As the plug-in read them: DailyRent {rent} cents ({money(rent)}) a day; "
            f"{bounty}.")


def calendar_note(row, previous):
    """Why a day settled as it did, when its calendar did not move by exactly one day."""
    if not row.settled:
        return "(the calendar did not change: nothing settled)"
    if previous is None:
        return None
    step = row.calendar - previous.calendar
    if step > 1:
        return f"({plural(step, 'day')} passed: one day's rent)"
    if step < 0:
        return f"(the calendar went back {plural(-step, 'day')}: one day's rent)"
    return None


def final_cash(options, days, taken):
    """The player's cash after the last day's income, as the game reports it."""
    income = options.income
    earned = sum(income[index % len(income)] for index in range(len(days)))
    return saturated(options.cash + earned - taken)


def summary(options, days):
    taken = sum(row.taken or 0 for row in days)
    bounties = [row for row in days if row.bounty is not None]
    listed = ", ".join(str(row.day) for row in bounties[:10])
    if len(bounties) > 10:
        listed += f" and {len(bounties) - 10} more"
    if not bounties:
        bounty = "no bounty"
    elif len(bounties) == 1:
        bounty = f"a bounty of {money(bounties[0].bounty)} on day {listed}"
    else:
        bounty = f"bounties on days {listed}, the last of {money(bounties[-1].bounty)}"
    return (f"{plural(len(days), 'day')}: {money(taken)} taken in rent; at the end "
            f"{money(final_cash(options, days, taken))} in cash and {money(days[-1].debt)} of debt; "
            f"{bounty}.")


def print_table(options, days, rent, bounty_after, out):
    if options.config:
        shown = os.path.relpath(options.config)
        if shown.startswith(".."):
            shown = os.path.abspath(options.config)
        config = f"rent_config.ini from {shown}"
    else:
        config = "no rent_config.ini (the plug-in's defaults)"
    income = ",".join(str(value) for value in options.income)
    print(f"RentPlugin.asi, {config}", file=out)
    print(settings_line(rent, bounty_after), file=out)
    print(f"Start: cash {options.cash} cents; income {income} cents a day. "
          "Amounts below in dollars.", file=out)
    print(file=out)
    header = ["day", "calendar", "cash before", "due", "taken", "debt after", "unpaid"]
    cells = []
    for row in days:
        if row.settled:
            cells.append([str(row.day), str(row.calendar), dollars(row.cash), dollars(row.due),
                          dollars(row.taken), dollars(row.debt), str(row.unpaid)])
        else:
            cells.append([str(row.day), str(row.calendar), "-", "-", "-", dollars(row.debt),
                          str(row.unpaid)])
    widths = [max(len(header[i]), *(len(c[i]) for c in cells)) for i in range(len(header))]

    def line(values, notices):
        return "  ".join(value.rjust(width) for value, width in zip(values, widths)) + \
            "  " + notices

    print(line(header, "notices"), file=out)
    indent = " " * (sum(widths) + 2 * len(widths))
    previous = None
    for row, values in zip(days, cells):
        notices = [f"[{notice_text(n)}]" for n in row.notices]
        note = calendar_note(row, previous)
        if note:
            notices.append(note)
        print(line(values, notices[0] if notices else ""), file=out)
        for more in notices[1:]:
            print(indent + more, file=out)
        if row.bounty is not None:
            print(f"  >>> day {row.day}: a bounty of {money(row.bounty)} lands on the player",
                  file=out)
        previous = row
    print(file=out)
    print(summary(options, days), file=out)


CSV_COLUMNS = ["day", "calendar", "cash_before", "due", "taken", "debt_after", "unpaid_days",
               "bounty", "notices"]


def write_csv(days, out):
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(CSV_COLUMNS)
    for row in days:
        def value(amount):
            return "" if amount is None else amount
        writer.writerow([row.day, row.calendar, value(row.cash), value(row.due),
                         value(row.taken), row.debt, row.unpaid, value(row.bounty),
                         " | ".join(notice_text(n) for n in row.notices)])


# gnuplot's terminal for each picture format, by the file name's extension.
PLOT_TERMINALS = {
    ".svg": 'svg size 960,540 dynamic background rgb "white" font "sans,12"',
    ".png": 'pngcairo size 960,540 background rgb "white" font "sans,10"',
}


def plot_terminal(path):
    return PLOT_TERMINALS.get(os.path.splitext(path)[1].lower())


def write_plot(path, days):
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        raise RunError("gnuplot is missing for --plot; install it with: apt-get install "
                       "gnuplot-nox")

    def number(amount):
        return "?" if amount is None else f"{amount / 100:.2f}"

    data = "\n".join(f"{row.day} {number(row.cash)} {number(row.debt)} {number(row.bounty)}"
                     for row in days)
    script = f"""
set terminal {plot_terminal(path)}
set title "RentPlugin: the player's cash and debt, game day by game day"
set xlabel "game day"
set ylabel "dollars"
set datafile missing "?"
set key top left
set grid
set xrange [0.5:{len(days) + 0.5}]
set xtics {"1" if len(days) <= 31 else "autofreq"}
set format x "%.0f"
$days << EOD
{data}
EOD
plot $days using 1:2 with linespoints pointtype 7 pointsize 0.4 title "cash before the rent", \\
     $days using 1:3 with linespoints pointtype 7 pointsize 0.4 title "debt after the day", \\
     $days using 1:4 with impulses linewidth 2 title "bounty", \\
     $days using 1:4 with points pointtype 9 pointsize 1.4 notitle
"""
    result = subprocess.run([gnuplot], input=script.encode(), capture_output=True)
    if result.returncode != 0 or not result.stdout:
        message = result.stderr.decode(errors="replace").strip().splitlines()
        raise RunError(f"gnuplot failed: {message[-1] if message else 'no output'}")
    try:
        with open(path, "wb") as file:
            file.write(result.stdout)
    except OSError as error:
        raise RunError(f"cannot write the plot {path}: {error.strerror}") from None


def main(argv):
    try:
        options = parse_options(argv)
    except UsageError as error:
        print(f"rentsim: error: {error}", file=sys.stderr)
        return 2
    try:
        if options.check is not None:
            ensure_built()
            output, status = run_check(options.check, json_output=False)
            sys.stdout.write(output)
            return status
        if options.trace:
            reader = run_runner(options, lambda line: print(line))
        else:
            reader = run_runner(options, lambda line: None)
        rent, bounty_after = reader.settings
        days = reader.days
        follow_ledger(days, rent)
        if options.plot is not None:
            write_plot(options.plot, days)
        if options.csv:
            write_csv(days, sys.stdout)
        elif not options.trace:
            print_table(options, days, rent, bounty_after, sys.stdout)
    except RunError as error:
        print(f"rentsim: error: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print("rentsim: interrupted", file=sys.stderr)
        return 130
    except BrokenPipeError:
        # The reader (head, less) stopped early; nothing is wrong with the run. Python would
        # complain when it flushes stdout at exit, so stdout goes nowhere from here on.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        return 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
