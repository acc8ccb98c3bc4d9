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

Its modules, in the order a run goes through them: options (the command line and scenario
files), run (the build, and the settings check and the runner under Wine), ledger (the trace
read into days), output (the table, CSV and plot). `python3 -m rentsim` with tools/ on the path
runs it; scripts/rentsim does so.
"""


class UsageError(Exception):
    """Bad input from the command line or a scenario file: exit status 2."""


class RunError(Exception):
    """Anything else that stops a run (Wine missing, build failed, plug-in fault): status 1."""
