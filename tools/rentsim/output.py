"""What a run shows: the table, the CSV and the plot. Dollar texts here are exact; the notices
beside them come from the plug-in, whose dollar texts go through single precision."""

import csv
import fractions
import os
import shlex
import shutil
import struct
import subprocess

from . import RunError
from .ledger import saturated


def dollars(amount):
    """A table cell: dollars and cents, without the sign of the currency."""
    if amount is None:
        return "-"
    sign = "-" if amount < 0 else ""
    return f"{sign}{abs(amount) // 100}.{abs(amount) % 100:02d}"


def money(amount):
    """A sum in a sentence: "$30.00", "-$30.00"."""
    return ("-$" if amount < 0 else "$") + dollars(abs(amount))


def plural(count, noun):
    return f"{count} {noun}" + ("" if count == 1 else "s")


def notice_text(notice):
    return " + ".join(notice)


def single(value):
    """`value` rounded to single precision, as a float holds it."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def notice_dollars(amount):
    """The dollar text a notice carries for `amount` (src/rent/dollars.h): the amount in single
    precision times the single-precision number nearest to 0.01, and that product's exact value
    rounded half to even to two decimals. It only names where a notice differs from the exact
    texts here; the notices shown are always the plug-in's own."""
    product = single(single(amount) * single(0.01))  # a double holds the product exactly
    hundredths = round(abs(fractions.Fraction(product)) * 100)  # half to even
    return f"{'-' if product < 0 else ''}{hundredths // 100}.{hundredths % 100:02d}"


def precision_note(amounts):
    """A line for the amounts whose notice text differs from the exact one, or None."""
    differing = [amount for amount in dict.fromkeys(amounts)
                 if notice_dollars(amount) != dollars(amount)]
    if not differing:
        return None
    listed = ", ".join(f"${notice_dollars(amount)} for {amount} cents"
                       for amount in differing[:3])
    if len(differing) > 3:
        listed += f" and {len(differing) - 3} more"
    return f"Notices show amounts in single precision: {listed}."


def config_shown(options):
    """The --config file as the modder named it: relative to here when it lies below."""
    shown = os.path.relpath(options.config)
    return os.path.abspath(options.config) if shown.startswith("..") else shown


def heading(options, settings, days):
    """The lines above the table: the file, the settings in the check's words, the start, and
    where the notices' dollar texts differ from the table's."""
    if options.config:
        config = f"rent_config.ini from {config_shown(options)}"
    else:
        config = "no rent_config.ini (the plug-in's defaults)"
    lines = [f"RentPlugin.asi, {config}",
             f"Settings, as the settings check reads them: {settings.summary} (DailyRent "
             f"{settings.daily_rent} cents, BountyAfterDays {settings.bounty_after_days})."]
    if options.config and settings.needs_look:
        lines.append(f"The settings check finds something in the file to look at: rentsim "
                     f"--check {shlex.quote(config_shown(options))} says what.")
    income = ",".join(str(value) for value in options.income)
    lines.append(f"Start: cash {options.cash} cents; income {income} cents a day. "
                 "Amounts below in dollars.")
    note = precision_note([settings.daily_rent] +
                          [row.bounty for row in days if row.bounty is not None])
    if note:
        lines.append(note)
    return lines


def calendar_note(row, previous):
    """Why a day settled as it did, when its calendar did not move by exactly one day."""
    if not row.settled:
        return "(the calendar did not change: nothing settled)"
    if previous is None:
        return None
    step = row.calendar - previous.calendar
    if step > 1:
        return f"({plural(step, 'day')} passed: one day's rent)"
    if step < 0:
        return f"(the calendar went back {plural(-step, 'day')}: one day's rent)"
    return None


def final_cash(options, days, taken):
    """The player's cash after the last day's income, as the game reports it."""
    income = options.income
    earned = sum(income[index % len(income)] for index in range(len(days)))
    return saturated(options.cash + earned - taken)


def summary(options, days):
    taken = sum(row.taken or 0 for row in days)
    bounties = [row for row in days if row.bounty is not None]
    listed = ", ".join(str(row.day) for row in bounties[:10])
    if len(bounties) > 10:
        listed += f" and {len(bounties) - 10} more"
    if not bounties:
        bounty = "no bounty"
    elif len(bounties) == 1:
        bounty = f"a bounty of {money(bounties[0].bounty)} on day {listed}"
    else:
        bounty = f"bounties on days {listed}, the last of {money(bounties[-1].bounty)}"
    return (f"{plural(len(days), 'day')}: {money(taken)} taken in rent; at the end "
            f"{money(final_cash(options, days, taken))} in cash and {money(days[-1].debt)} of debt; "
            f"{bounty}.")


def print_table(options, days, settings, out):
    for line in heading(options, settings, days):
        print(line, file=out)
    print(file=out)
    header = ["day", "calendar", "cash before", "due", "taken", "debt after", "unpaid"]
    cells = []
    for row in days:
        if row.settled:
            cells.append([str(row.day), str(row.calendar), dollars(row.cash), dollars(row.due),
                          dollars(row.taken), dollars(row.debt), str(row.unpaid)])
        else:
            cells.append([str(row.day), str(row.calendar), "-", "-", "-", dollars(row.debt),
                          str(row.unpaid)])
    widths = [max(len(header[i]), *(len(c[i]) for c in cells)) for i in range(len(header))]

    def line(values, notices):
        return "  ".join(value.rjust(width) for value, width in zip(values, widths)) + \
            "  " + notices

    print(line(header, "notices"), file=out)
    indent = " " * (sum(widths) + 2 * len(widths))
    previous = None
    for row, values in zip(days, cells):
        notices = [f"[{notice_text(n)}]" for n in row.notices]
        note = calendar_note(row, previous)
        if note:
            notices.append(note)
        print(line(values, notices[0] if notices else ""), file=out)
        for more in notices[1:]:
            print(indent + more, file=out)
        if row.bounty is not None:
            print(f"  >>> day {row.day}: a bounty of {money(row.bounty)} lands on the player",
                  file=out)
        previous = row
    print(file=out)
    print(summary(options, days), file=out)


CSV_COLUMNS = ["day", "calendar", "cash_before", "due", "taken", "debt_after", "unpaid_days",
               "bounty", "notices"]


def write_csv(days, out):
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(CSV_COLUMNS)
    for row in days:
        def value(amount):
            return "" if amount is None else amount
        writer.writerow([row.day, row.calendar, value(row.cash), value(row.due),
                         value(row.taken), row.debt, row.unpaid, value(row.bounty),
                         " | ".join(notice_text(n) for n in row.notices)])


# gnuplot's terminal for each picture format, by the file name's extension.
PLOT_TERMINALS = {
    ".svg": 'svg size 960,540 dynamic background rgb "white" font "sans,12"',
    ".png": 'pngcairo size 960,540 background rgb "white" font "sans,10"',
}


def plot_terminal(path):
    return PLOT_TERMINALS.get(os.path.splitext(path)[1].lower())


def write_plot(path, days):
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        raise RunError("gnuplot is missing for --plot; install it with: apt-get install "
                       "gnuplot-nox")

    def number(amount):
        return "?" if amount is None else f"{amount / 100:.2f}"

    data = "\n".join(f"{row.day} {number(row.cash)} {number(row.debt)} {number(row.bounty)}"
                     for row in days)
    script = f"""
set terminal {plot_terminal(path)}
set title "RentPlugin: the player's cash and debt, game day by game day"
set xlabel "game day"
set ylabel "dollars"
set datafile missing "?"
set key top left
set grid
set xrange [0.5:{len(days) + 0.5}]
set xtics {"1" if len(days) <= 31 else "autofreq"}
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
        raise RunError(f"cannot write the plot {path}: {error.strerror}") from None

