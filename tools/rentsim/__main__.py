"""rentsim's command: `python3 -m rentsim` with tools/ on the path (scripts/rentsim runs it)."""

import os
import sys

from . import RunError, UsageError
from .ledger import follow_ledger
from .options import parse_options
from .output import print_table, write_csv, write_plot
from .run import ensure_built, run_check, run_runner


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
            settings, days = run_runner(options, lambda line: print(line))
        else:
            settings, days = run_runner(options, lambda line: None)
        follow_ledger(days, settings.daily_rent)
        if options.plot is not None:
            write_plot(options.plot, days)
        if options.csv:
            write_csv(days, sys.stdout)
        elif not options.trace:
            print_table(options, days, settings, sys.stdout)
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


sys.exit(main(sys.argv[1:]))
