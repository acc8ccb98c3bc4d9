"""The command line and scenario files: what a run plays, checked before anything runs."""

import argparse
import os
import re

from . import UsageError
from .ledger import INT32_MAX, INT32_MIN
from .output import money, plot_terminal

# Three centuries of game days: a few seconds under Wine; the runner itself has no limit.
MAX_DAYS = 100_000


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

