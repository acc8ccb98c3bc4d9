"""--plot: gnuplot, a Linux program, runs the script the runner wrote for the run's picture
(standin/simulation/plot_script.h) and rentsim writes the picture to the file named."""

import os
import shutil
import subprocess

from . import RunError
from .files import foreign


def draw_plot(scratch):
    """Draws the picture the runner's script in `scratch` describes, if it wrote one, into the
    file it names (plot.name: the name as given, a NUL byte, the name as a message shows it)."""
    script = os.path.join(scratch, "plot.gp")
    if not os.path.exists(script):
        return
    with open(os.path.join(scratch, "plot.name"), "rb") as file:
        name, shown = file.read().split(b"\0", 1)
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        raise RunError("gnuplot is missing for --plot; install it with: apt-get install "
                       "gnuplot-nox")
    with open(script, "rb") as lines:
        result = subprocess.run([gnuplot], stdin=lines, capture_output=True)
    if result.returncode != 0 or not result.stdout:
        message = result.stderr.decode(errors="replace").strip().splitlines()
        raise RunError(f"gnuplot failed: {foreign(message[-1]) if message else 'no output'}")
    try:
        with open(os.fsdecode(name), "wb") as file:
            file.write(result.stdout)
    except OSError as error:
        raise RunError(f"cannot write the plot {shown.decode()}: {error.strerror}") from None
