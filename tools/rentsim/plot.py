"""--plot: the run's cash and debt drawn by gnuplot, from the rows the runner wrote."""

import csv
import os
import shutil
import subprocess

from . import RunError, UsageError
from .files import shown_name

# gnuplot's terminal for each picture format, by the file name's extension (the engine has
# refused any other name before the run).
PLOT_TERMINALS = {
    ".svg": 'svg size 960,540 dynamic background rgb "white" font "sans,12"',
    ".png": 'pngcairo size 960,540 background rgb "white" font "sans,10"',
}


def check_plot_folder(path):
    directory = os.path.dirname(os.path.abspath(path))
    if not os.path.isdir(directory):
        raise UsageError(f"cannot write the plot {shown_name(path)}: no directory "
                         f"{shown_name(directory)}")


def write_plot(path, rows_csv):
    """Draws the days of `rows_csv` (the CSV of `rentsim --csv`) into `path`."""
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        raise RunError("gnuplot is missing for --plot; install it with: apt-get install "
                       "gnuplot-nox")

    def number(amount):
        return "?" if amount == "" else f"{int(amount) / 100:.2f}"

    with open(rows_csv, newline="", encoding="utf-8") as file:
        rows = list(csv.DictReader(file))
    data = "\n".join(f"{row['day']} {number(row['cash_before'])} {number(row['debt_after'])} "
                     f"{number(row['bounty'])}" for row in rows)
    script = f"""
set terminal {PLOT_TERMINALS[os.path.splitext(path)[1].lower()]}
set title "RentPlugin: the player's cash and debt, game day by game day"
set xlabel "game day"
set ylabel "dollars"
set datafile missing "?"
set key top left
set grid
set xrange [0.5:{len(rows) + 0.5}]
set xtics {"1" if len(rows) <= 31 else "autofreq"}
set format x "%.0f"
$days << EOD
{data}
EOD
plot $days using 1:2 with linespoints pointtype 7 pointsize 0.4 title "cash before the rent", \\
     $days using 1:3 with linespoints pointtype 7 pointsize 0.4 title "debt after the day", \\
     $days using 1:4 with impulses linewidth 2 title "bounty", \\
     $days using 1:4 with points pointtype 9 pointsize 1.4 notitle
"""
    result = subprocess.run([gnuplot], input=script.encode(), capture_output=True)
    if result.returncode != 0 or not result.stdout:
        message = result.stderr.decode(errors="replace").strip().splitlines()
        raise RunError(f"gnuplot failed: {message[-1] if message else 'no output'}")
    try:
        with open(path, "wb") as file:
            file.write(result.stdout)
    except OSError as error:
        raise RunError(f"cannot write the plot {shown_name(path)}: {error.strerror}") from None
