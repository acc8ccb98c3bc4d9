"""Windows paths and Wine runs, for rentsim and the Python tests: how a Unix path looks to a
Windows program under Wine, and how a program is started under Wine so that every name reaches
it intact.

Import it with the tools/ folder on sys.path (scripts/rentsim and the tests put it there).
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The project's Wine wrapper: a prefix inside the build tree, Wine's own diagnostics silenced.
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")


def windows_path(path):
    """The Windows name of a Unix path: Wine maps drive Z: to the root of the file system."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine_command(program, *arguments, wine_run=WINE_RUN):
    """The command that runs `program` under Wine through the wrapper `wine_run`. Wine maps Unix
    names to Windows names as UTF-8 only in a UTF-8 locale, whatever the caller's: without one a
    folder such as "Jeux vidéo" or "ゲーム" reaches the program garbled. C.UTF-8 is the UTF-8
    locale every Debian has."""
    return ["env", "LC_ALL=C.UTF-8", wine_run, program, *arguments]
