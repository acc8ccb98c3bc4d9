"""rentsim's command: `python3 -m rentsim` with tools/ on the path (scripts/rentsim runs it).

Exit status: 0 when the run was shown; 2 for bad input (options, scenario or settings files, a
runner named by RENTSIM_RUNNER that is not there); 1 for anything else that stops it (Wine
missing, a failed build, a plug-in that breaks the host's contract, an output that cannot be
written); with --check, the settings check's own. Each failure is one line on standard error.
"""

import sys

from . import RunError, UsageError
from .files import Output, OutputError, discard_output, hold_closed_streams, say
from .ledger import follow_ledger
from .options import parse_options
from .output import print_table, write_csv, write_plot
from .run import ensure_built, run_check, run_runner


def run(argv, out):
    options = parse_options(argv)
    if options.check is not None:
        ensure_built()
        output, status = run_check(options.check, json_output=False)
        out.write(output)
        return status
    if options.trace:
        settings, days = run_runner(options, lambda line: out.write(line + "\n"))
    else:
        settings, days = run_runner(options, lambda line: None)
    follow_ledger(days, settings.daily_rent)
    if options.plot is not None:
        write_plot(options.plot, days)
    if options.csv:
        write_csv(days, out)
    elif not options.trace:
        print_table(options, days, settings, out)
    return 0


def main(argv):
    hold_closed_streams()
    if sys.stdout is not None:
        sys.stdout.reconfigure(errors="backslashreplace")
    out = Output(sys.stdout)
    try:
        try:
            status = run(argv, out)
        except SystemExit as done:  # --help, printed by argparse
            status = done.code or 0
        out.flush()
        return status
    except UsageError as error:
        say(f"rentsim: error: {error}")
        return 2
    except RunError as error:
        say(f"rentsim: error: {error}")
        return 1
    except OutputError as error:
        discard_output()
        say(f"rentsim: error: cannot write the output: {error}")
        return 1
    except KeyboardInterrupt:
        say("rentsim: interrupted")
        return 130
    except MemoryError:
        say("rentsim: error: out of memory")
        return 1
    except Exception as error:  # noqa: BLE001 (a modder gets one line, never a traceback)
        say(f"rentsim: error: unexpected {type(error).__name__}: {error}")
        return 1


sys.exit(main(sys.argv[1:]))
