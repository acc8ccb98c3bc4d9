"""rentsim: what a week, a month or a year of play costs under the real RentPlugin.asi.

What the game sees comes from the real plug-in, never from a model of it: the Windows runner
(standin/windows/runner.cpp, its --rentsim mode) runs the simulation engine (standin/simulation), the
one the rent planner page runs too, on the real DLL under Wine. The engine reads the options and
scenario files, records each day from the game's callbacks, follows the plug-in's debt and
unpaid days from what the game saw, and writes the table, the CSV or the trace.

The runner reads the command line, the scenario file and the files they name, within the
engine's bounds, runs the settings check for --check and writes every message, each input
echoed safely. rentsim itself keeps what only it does, in the order a run goes through it: run
(the build when the sources are newer, the runner under Wine with its watchdog and progress),
files (output passed on as it comes, failing loudly) and plot (gnuplot, on the script the
runner wrote). `python3 -m rentsim` with tools/ on the path runs it; scripts/rentsim does so.
"""


class UsageError(Exception):
    """Bad input rentsim finds itself (the runner reads the rest): a runner named by
    RENTSIM_RUNNER that is not there. Exit status 2."""


class RunError(Exception):
    """Anything else that stops a run (Wine missing, build failed, plug-in fault): status 1."""
