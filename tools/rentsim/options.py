"""The command line and scenario files: what a run plays, checked before anything runs."""

import argparse
import os
import re
import sys

from . import UsageError
from .files import CONFIG_COPY_LIMIT, SCENARIO_LIMIT, Output, read_bounded
from .ledger import INT32_MAX, INT32_MIN
from .output import money, plot_terminal

# Three centuries of game days: a few seconds under Wine; the runner itself has no limit.
MAX_DAYS = 100_000


class Parser(argparse.ArgumentParser):
    # argparse prints the usage and exits; a modder gets one line instead.
    def error(self, message):
        raise UsageError(f"{message} (rentsim --help lists the options)")

    # Where the table goes, so that a write that fails fails --help too.
    def print_help(self, file=None):
        Output(sys.stdout).write(self.format_help())


# Longer inputs are cut in messages; a number that long is out of every range anyway.
SHOWN_INPUT = 24


def cut(text):
    return text if len(text) <= SHOWN_INPUT else text[:SHOWN_INPUT - 3] + "..."


WHOLE = re.compile(r"([+-]?)0*([0-9]+)")


def parse_whole(text):
    """The whole number `text` spells, or None. A number of over 18 digits counts as its sign
    times 10**18: out of every range here, and Python refuses to read very long ones."""
    match = WHOLE.fullmatch(text.strip())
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


JUMP = re.compile(r"([^:]+):([^:]+)")


def jump(text):
    match = JUMP.fullmatch(text.strip())
    if not match:
        raise argparse.ArgumentTypeError(f"{text!r} is not DAY:DELTA (for example 5:+3 or 9:-2)")
    return whole_number(match.group(1)), whole_number(match.group(2))


def make_parser():
    """The parser of the command line, and its options by name ("--days"), from which scenario
    lines are read one by one."""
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
    actions = {}

    def add(container, *names, **keywords):
        action = container.add_argument(*names, **keywords)
        actions.update(dict.fromkeys(action.option_strings, action))

    add(parser, "--scenario", metavar="FILE", help="read options from FILE first")
    add(parser, "--days", type=day_count, default=7, metavar="N",
        help="game days to play (default 7)")
    add(parser, "--cash", type=cents, default=0, metavar="CENTS",
        help="the player's cash before the first day (default 0)")
    add(parser, "--income", type=income_list, default=[0], metavar="CENTS[,CENTS...]",
        help="what the player earns each day after the rent; a list gives day 1, day 2, ... and "
             "starts over at its end (default 0)")
    add(parser, "--jump", type=jump, action="append", default=[], metavar="DAY:DELTA",
        help="on game day DAY the calendar moves DELTA days instead of one: +3 for a long "
             "sleep, 0 for no change, -2 for a day going back (repeatable)")
    add(parser, "--config", metavar="FILE",
        help="the rent_config.ini the plug-in reads (default: none, so the plug-in's defaults)")
    add(parser, "--no-config", dest="config", action="store_const", const=None,
        help="no rent_config.ini, whatever came before")
    output = parser.add_mutually_exclusive_group()
    add(output, "--csv", action="store_true", help="write the table as CSV, in cents")
    add(output, "--trace", action="store_true",
        help="print every host call of the run in order, instead of the table")
    add(parser, "--check", metavar="FILE",
        help="only show how the plug-in reads FILE as its rent_config.ini, line by line "
             "(RentConfigCheck.exe under Wine), and exit with its status")
    add(parser, "--plot", metavar="FILE.svg|FILE.png",
        help="also draw cash and debt over the days, bounties marked (gnuplot); the name says "
             "the format, SVG or PNG")
    return parser, actions


def typed(parser, action, value):
    """`value` as `action` takes it, or the message argparse would give."""
    if action.type is None:
        return value
    try:
        return action.type(value)
    except argparse.ArgumentTypeError as error:
        parser.error(f"argument {action.option_strings[0]}: {error}")
    except ValueError:
        parser.error(f"argument {action.option_strings[0]}: invalid value: {value!r}")


def scenario_lines(path):
    """The lines of a scenario file, read bounded; bad input when it is no UTF-8 text file."""
    content, whole = read_bounded(path, SCENARIO_LIMIT, "scenario file")
    if not whole:
        raise UsageError(f"the scenario file {path} is longer than {SCENARIO_LIMIT >> 20} MiB")
    try:
        # utf-8-sig: Notepad and other editors may start the file with a byte-order mark.
        return content.decode("utf-8-sig").splitlines()
    except UnicodeDecodeError as error:
        raise UsageError(f"cannot read the scenario file {path}: byte {error.start} is no "
                         "UTF-8") from None


def read_scenario(path, parser, actions, options):
    """Sets in `options` what the scenario file at `path` says, line by line; returns its jumps.
    Each line is read on its own, so the time grows with the number of lines, not its square."""
    jumps = []
    base = os.path.dirname(os.path.abspath(path))
    for number, line in enumerate(scenario_lines(path), 1):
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
        try:
            action = actions.get("--" + name)
            if action is None:
                given = " ".join(["--" + name] + ([value] if value is not None else []))
                parser.error(f"unrecognized arguments: {given}")
            if action.nargs == 0:
                if value is not None:
                    parser.error(f"unrecognized arguments: {value}")
                setattr(options, action.dest, action.const)
            elif value is None:
                parser.error(f"argument {action.option_strings[0]}: expected one argument")
            elif action.dest == "jump":
                jumps.append(typed(parser, action, value))
            else:
                setattr(options, action.dest, typed(parser, action, value))
        except UsageError as error:
            raise UsageError(f"{path}:{number}: {error}") from None
    return jumps


def without_jumps(argv):
    """The command line less its --jump options, and their values in order. argparse takes a
    time that grows with the square of the options it is given; a modder may give thousands of
    jumps."""
    rest, jumps = [], []
    arguments = iter(argv)
    for argument in arguments:
        if argument == "--jump":
            value = next(arguments, None)
            if value is None or value.startswith("--"):
                raise UsageError("argument --jump: expected one argument (rentsim --help lists "
                                 "the options)")
            jumps.append(value)
        elif argument.startswith("--jump="):
            jumps.append(argument[len("--jump="):])
        else:
            rest.append(argument)
    return rest, jumps


def parse_options(argv):
    parser, actions = make_parser()
    argv, jump_texts = without_jumps(list(argv))
    first = Parser(add_help=False, allow_abbrev=False)
    first.add_argument("--scenario")
    known, _ = first.parse_known_args(argv)
    options = argparse.Namespace()
    jumps = read_scenario(known.scenario, parser, actions, options) if known.scenario else []
    # The command line's options after the file's: argparse keeps what the file set unless the
    # command line sets it again.
    options = parser.parse_args(argv, namespace=options)
    options.jump = jumps + [typed(parser, actions["--jump"], text) for text in jump_texts]
    if options.csv and options.trace:
        parser.error("argument --trace: not allowed with argument --csv")
    if options.check is not None and not os.path.exists(options.check):
        raise UsageError(f"the file to check {options.check} does not exist")
    if options.config is not None:
        options.config_bytes, _ = read_bounded(options.config, CONFIG_COPY_LIMIT, "config file")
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

