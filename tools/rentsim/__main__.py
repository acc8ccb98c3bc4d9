"""rentsim's command: `python3 -m rentsim` with tools/ on the path (scripts/rentsim runs it).

Exit status: 0 when the run was shown; 2 for bad input (options, scenario or settings files, a
runner named by RENTSIM_RUNNER that is not there); 1 for anything else that stops it (Wine
missing, a failed build, a plug-in that breaks the host's contract, an output that cannot be
written); with --check, the settings check's own. Each failure is one line on standard error.
"""

import sys

from . import RunError, UsageError
from .files import Output, OutputError, discard_output, foreign, hold_closed_streams, say
from .plot import draw_plot
from .run import Runner, ensure_built


def run(argv, out):
    runner = Runner(ensure_built(), argv)
    try:
        status = runner.run(out.write)
        if status == 0:
            draw_plot(runner.scratch)
        return status
    finally:
        runner.close()


def main(argv):
    hold_closed_streams()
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
        say(f"rentsim: error: unexpected {type(error).__name__}: {foreign(error)}")
        return 1


sys.exit(main(sys.argv[1:]))
