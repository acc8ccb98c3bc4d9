"""rentsim's command: `python3 -m rentsim` with tools/ on the path (scripts/rentsim runs it).

Exit status: 0 when the run was shown; 2 for bad input (options, scenario or settings files, a
runner named by RENTSIM_RUNNER that is not there); 1 for anything else that stops it (Wine
missing, a failed build, a plug-in that breaks the host's contract, an output that cannot be
written); with --check, the settings check's own. Each failure is one line on standard error.
"""

import codecs
import os
import sys

from . import RunError, UsageError
from .files import (Output, OutputError, discard_output, hold_closed_streams, say,
                    shown_name)
from .plot import check_plot_folder, write_plot
from .run import Runner, ensure_built, run_check


def run(argv, out):
    runner = Runner(ensure_built(), argv)
    try:
        # A character may be split between two reads of the runner's output.
        decoder = codecs.getincrementaldecoder("utf-8")("replace")

        def decide(plan):
            if "help" in plan or "check" in plan:
                return False
            if "plot" in plan:
                check_plot_folder(plan["plot"])
            return True

        runner.run(lambda chunk: out.write(decoder.decode(chunk)), decide)
        plan = runner.plan
        if "check" in plan:
            if not os.path.exists(plan["check"]):
                raise UsageError(f"the file to check {shown_name(plan['check'])} does not exist")
            output, status = run_check(plan["check"], json_output=False)
            out.write(output)
            return status
        if "plot" in plan:
            write_plot(plan["plot"], os.path.join(runner.scratch, "rows.csv"))
        return 0
    finally:
        runner.close()


def main(argv):
    hold_closed_streams()
    if sys.stdout is not None:
        sys.stdout.reconfigure(errors="backslashreplace")
    out = Output(sys.stdout)
    try:
        status = run(argv, out)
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
