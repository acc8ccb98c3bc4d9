"""rentsim against the real plug-in under Wine: its table, its other outputs and its errors.

Run from ctest (the windows-release build sets RENTSIM_RUNNER to its runner), or by hand:
    python3 -m unittest discover -s tools/rentsim/tests
"""

import csv
import io
import json
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from build_trees import build_tree  # noqa: E402 (found through the line above)
from wine import wine_command, windows_path  # noqa: E402

RENTSIM = os.path.join(ROOT, "scripts", "rentsim")
BUILT_RUNNER = os.path.join(build_tree("windows-release"), "wine", "runner.exe")
CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")

UNPAID = "You don't have enough money to pay the rent. Debt increased."
PAID = "Paid $50.00 for daily rent."


# A run that waited on a pipe or a device would never end: this bounds the wait for one.
HANG_SECONDS = 300


def rentsim(*arguments, env=None, cwd=None):
    return subprocess.run([RENTSIM, *arguments], capture_output=True, text=True,
                          env={**os.environ, **(env or {})}, cwd=cwd, timeout=HANG_SECONDS)


def check_report(path):
    """The settings check's JSON report on `path`, run under Wine."""
    result = subprocess.run(wine_command(CHECK, "--json", windows_path(path)),
                            stdin=subprocess.DEVNULL, capture_output=True)
    return json.loads(result.stdout)


def csv_rows(text):
    return list(csv.DictReader(io.StringIO(text)))


class RentsimTest(unittest.TestCase):
    def run_ok(self, *arguments, **keywords):
        result = rentsim(*arguments, **keywords)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        return result.stdout


class KnownScenarioTest(RentsimTest):
    """Twelve days with the default settings: a paid day, seven unpaid ones ending in the bounty,
    a payday that clears the debt, a long sleep of three days, a day on which the calendar does
    not move, and one on which it goes back five days."""

    SCENARIO = ["--days", "12", "--cash", "7000", "--income", "0,0,0,0,0,0,0,45000",
                "--jump", "10:+3", "--jump", "11:0", "--jump", "12:-5"]
    # day, calendar, cash before, due, taken, debt after, unpaid days, bounty, notices
    EXPECTED = [
        ("1", "1", "7000", "5000", "5000", "0", "0", "", PAID),
        ("2", "2", "2000", "5000", "0", "5000", "1", "", UNPAID),
        ("3", "3", "2000", "10000", "0", "10000", "2", "", UNPAID),
        ("4", "4", "2000", "15000", "0", "15000", "3", "", UNPAID),
        ("5", "5", "2000", "20000", "0", "20000", "4", "", UNPAID),
        ("6", "6", "2000", "25000", "0", "25000", "5", "", UNPAID),
        ("7", "7", "2000", "30000", "0", "30000", "6", "", UNPAID),
        ("8", "8", "2000", "35000", "0", "35000", "0", "35000",
         UNPAID + " | You have a $350.00 bounty for unpaid rent."),
        # The day's income of 450.00 came after the eighth settlement.
        ("9", "9", "47000", "40000", "40000", "0", "0", "", PAID + " + Debt cleared."),
        ("10", "12", "7000", "5000", "5000", "0", "0", "", PAID),
        ("11", "12", "", "", "", "0", "0", "", ""),
        ("12", "7", "2000", "5000", "0", "5000", "1", "", UNPAID),
    ]

    @classmethod
    def setUpClass(cls):
        cls.csv = rentsim(*cls.SCENARIO, "--csv")
        cls.trace = rentsim(*cls.SCENARIO, "--trace")

    def test_rows_are_the_days_the_scenario_gives(self):
        self.assertEqual(self.csv.returncode, 0, self.csv.stderr)
        rows = [tuple(row.values()) for row in csv_rows(self.csv.stdout)]
        self.assertEqual(rows, self.EXPECTED)

    def test_rows_agree_with_the_host_calls_of_the_trace(self):
        self.assertEqual(self.trace.returncode, 0, self.trace.stderr)
        trace = self.trace.stdout.splitlines()
        rows = csv_rows(self.csv.stdout)

        def values(name, argument=None):
            pattern = re.compile(rf"^{name}\((.*)\)(?: -> (-?\d+))?$")
            found = [pattern.match(line) for line in trace]
            return [m.group(2) if argument is None else m.group(1).split(", ")[argument]
                    for m in found if m]

        paid = [row for row in rows if row["taken"] not in ("", "0")]
        self.assertEqual(values("RemoveCash", 0), [row["taken"] for row in paid])
        settled = [row for row in rows if row["cash_before"]]
        self.assertEqual(values("GetCashCents"), [row["cash_before"] for row in settled])
        bounties = [row["bounty"] for row in rows if row["bounty"]]
        self.assertEqual(values("ReportBountyIncident", 2), bounties)
        self.assertEqual(values("SetPlayerBounty", 1), bounties)
        texts = [line[len('SetNoticeText("'):-2] for line in trace
                 if line.startswith("SetNoticeText(")]
        self.assertEqual(texts, [text for row in rows if row["notices"]
                                 for text in re.split(r" \| | \+ ", row["notices"])])
        # Twelve game days and one load of the plug-in: the settings come from the check.
        self.assertEqual(sum(line.startswith("# day ") for line in trace), 12)
        self.assertEqual(trace.count("load RentPlugin.asi"), 1)

    def test_table_shows_the_same_days_with_the_settings_the_plug_in_read(self):
        table = self.run_ok(*self.SCENARIO)
        lines = [" ".join(line.split()) for line in table.splitlines()]
        self.assertIn("no rent_config.ini (the plug-in's defaults)", lines[0])
        self.assertEqual("Settings, as the settings check reads them: rent $50.00 a day; a bounty "
                         "after 7 unpaid days in a row (DailyRent 5000 cents, BountyAfterDays 7).",
                         lines[1])
        for expected in [
            f"1 1 70.00 50.00 50.00 0.00 0 [{PAID}]",
            f"8 8 20.00 350.00 0.00 350.00 0 [{UNPAID}]",
            "[You have a $350.00 bounty for unpaid rent.]",
            ">>> day 8: a bounty of $350.00 lands on the player",
            f"9 9 470.00 400.00 400.00 0.00 0 [{PAID} + Debt cleared.]",
            f"10 12 70.00 50.00 50.00 0.00 0 [{PAID}]",
            "(3 days passed: one day's rent)",
            "11 12 - - - 0.00 0 (the calendar did not change: nothing settled)",
            f"12 7 20.00 50.00 0.00 50.00 1 [{UNPAID}]",
            "(the calendar went back 5 days: one day's rent)",
            # The last cash: 70.00 + 450.00 earned - 500.00 taken.
            "12 days: $500.00 taken in rent; at the end $20.00 in cash and $50.00 of debt; "
            "a bounty of $350.00 on day 8.",
        ]:
            self.assertIn(expected, lines)


class SettingsTest(RentsimTest):
    """A rent_config.ini changes what the plug-in charges, and the table follows it: the
    settings line in the settings check's own words, the due sums and the debt, a negative rent
    included, and a note where the notices' dollar texts differ from the table's exact ones."""

    CASES = [
        # config, options, (DailyRent, BountyAfterDays) as the check reads them, rows as (day,
        # cash before, due, taken, debt, unpaid, bounty), the table's last line, the note on
        # the notices' dollar texts
        ("DailyRent=2000\nBountyAfterDays=3\n", ["--days", "5", "--cash", "2500"], (2000, 3),
         [("1", "2500", "2000", "2000", "0", "0", ""),
          ("2", "500", "2000", "0", "2000", "1", ""),
          ("4", "500", "6000", "0", "6000", "0", "6000"),
          ("5", "500", "8000", "0", "8000", "1", "")],
         "5 days: $20.00 taken in rent; at the end $5.00 in cash and $80.00 of debt; "
         "a bounty of $60.00 on day 4.", None),
        # Longer than the run: the settings line still names it.
        ("DailyRent=3000\nBountyAfterDays=30\n", ["--days", "2"], (3000, 30),
         [("1", "0", "3000", "0", "3000", "1", ""),
          ("2", "0", "6000", "0", "6000", "2", "")],
         "2 days: $0.00 taken in rent; at the end $0.00 in cash and $60.00 of debt; no bounty.",
         None),
        ("BountyAfterDays=0\n", ["--days", "2"], (5000, 0),
         [("1", "0", "5000", "0", "5000", "0", "5000"),
          ("2", "0", "10000", "0", "10000", "0", "10000")],
         "bounties on days 1, 2, the last of $100.00.", None),
        # A negative rent: a debt below 0 is never cleared, and a paid day leaves it standing.
        ("DailyRent=-500\n", ["--days", "3", "--cash", "-100000", "--income", "0,200000"],
         (-500, 7),
         [("1", "-100000", "-500", "0", "-500", "1", ""),
          ("2", "-100000", "-1000", "0", "-1000", "2", ""),
          ("3", "100000", "-1500", "-1500", "-1000", "0", "")],
         # Taking -15.00 gave the player 15.00.
         "3 days: -$15.00 taken in rent; at the end $1015.00 in cash and -$10.00 of debt;",
         None),
        # The notices' dollar texts go through single precision: $65536.06 is shown as
        # $65536.05, the second day's bounty of $131072.12 as $131072.11.
        ("DailyRent=6553606\nBountyAfterDays=1\n", ["--days", "2", "--cash", "6553606"],
         (6553606, 1),
         [("1", "6553606", "6553606", "6553606", "0", "0", ""),
          ("2", "0", "6553606", "0", "6553606", "0", "6553606")],
         "a bounty of $65536.06 on day 2.",
         "Notices show amounts in single precision: $65536.05 for 6553606 cents."),
    ]

    def test_config_cases(self):
        for config, options, settings, expected, summary, note in self.CASES:
            with self.subTest(config=config), tempfile.TemporaryDirectory() as scratch:
                path = os.path.join(scratch, "my.ini")
                with open(path, "w") as file:
                    file.write(config)
                lines = self.run_ok("--config", path, *options).splitlines()
                report = check_report(path)
                self.assertEqual(
                    (report["settings"]["DailyRent"], report["settings"]["BountyAfterDays"]),
                    settings)
                # The check's summary word for word: rentsim words no setting itself.
                self.assertEqual(lines[1], "Settings, as the settings check reads them: "
                                 f"{report['summary']} (DailyRent {settings[0]} cents, "
                                 f"BountyAfterDays {settings[1]}).")
                self.assertIn(summary, lines[-1])
                self.assertEqual([line for line in lines if line.startswith("Notices show")],
                                 [note] if note else [])
                rows = {row["day"]: row for row in
                        csv_rows(self.run_ok("--config", path, *options, "--csv"))}
                for day, cash, due, taken, debt, unpaid, bounty in expected:
                    row = rows[day]
                    self.assertEqual((row["cash_before"], row["due"], row["taken"],
                                      row["debt_after"], row["unpaid_days"], row["bounty"]),
                                     (cash, due, taken, debt, unpaid, bounty), f"day {day}")
                # Each dollar text the note names is one the plug-in's notices carried.
                notices = " ".join(row["notices"] for row in rows.values())
                for text in re.findall(r"(\$-?[\d.]+) for", note or ""):
                    self.assertIn(text + " ", notices)

    def test_a_file_the_check_has_advice_on_is_pointed_out(self):
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "my.ini")
            with open(path, "w") as file:
                file.write("; rent\nDailyRent = 3000\n")
            lines = self.run_ok("--config", path, "--days", "1").splitlines()
            self.assertEqual(lines[2], "The settings check finds something in the file to look "
                                       f"at: rentsim --check {path} says what.")

    def test_check_shows_how_each_line_is_read_and_exits_with_the_check_s_status(self):
        cases = [
            ("; rent\nDailyRent = 3000\n", 1,
             ["Line 2: DailyRent = 3000", "Looks meant to set DailyRent", "Write instead: DailyRent=3000"]),
            ("DailyRent=3000\nBountyAfterDays=3\n", 0,
             ["sets DailyRent to 3000 cents ($30.00 a day)",
              "rent $30.00 a day; a bounty after 3 unpaid days in a row"]),
        ]
        for config, status, expected in cases:
            with self.subTest(config=config), tempfile.TemporaryDirectory() as scratch:
                path = os.path.join(scratch, "rent_config.ini")
                with open(path, "w") as file:
                    file.write(config)
                result = rentsim("--check", path)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                text = " ".join(result.stdout.split())
                for words in expected:
                    self.assertIn(words, text)


class OutputTest(RentsimTest):
    def test_a_year_as_csv_has_one_row_of_every_column_per_day(self):
        rows = list(csv.reader(io.StringIO(self.run_ok(
            "--days", "365", "--cash", "1000", "--income", "4000,4000,4000,20000", "--csv"))))
        self.assertEqual(rows[0], ["day", "calendar", "cash_before", "due", "taken",
                                   "debt_after", "unpaid_days", "bounty", "notices"])
        self.assertEqual([row[0] for row in rows[1:]], [str(day) for day in range(1, 366)])
        for row in rows[1:]:
            self.assertEqual(len(row), 9, row)
            for amount in row[1:7]:
                self.assertRegex(amount, r"^-?\d+$", row)
            self.assertRegex(row[7], r"^(-?\d+)?$", row)
            self.assertTrue(row[8], row)

    def test_plot_draws_cash_debt_and_bounties_and_the_table_still_prints(self):
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "rent.svg")
            table = self.run_ok("--days", "9", "--plot", path)
            self.assertIn(">>> day 7: a bounty of $350.00 lands on the player", table)
            svg = ElementTree.parse(path).getroot()
            self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
            texts = {"".join(node.itertext()).strip() for node in svg.iter()}
            for title in ("cash before the rent", "debt after the day", "bounty"):
                self.assertIn(title, texts)

    def test_plot_named_png_is_a_png_picture(self):
        for name in ("rent.png", "RENT.PNG"):
            with self.subTest(name=name), tempfile.TemporaryDirectory() as scratch:
                path = os.path.join(scratch, name)
                self.run_ok("--days", "3", "--plot", path)
                with open(path, "rb") as file:
                    header = file.read(24)
                # The signature, then the IHDR chunk: width and height, big-endian.
                self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(header[12:16], b"IHDR")
                self.assertEqual((int.from_bytes(header[16:20], "big"),
                                  int.from_bytes(header[20:24], "big")), (960, 540))

    def test_scenario_file_options_with_command_line_options_after_them(self):
        with tempfile.TemporaryDirectory() as scratch:
            with open(os.path.join(scratch, "rent_config.ini"), "w") as file:
                file.write("; nothing set\n")
            scenario = os.path.join(scratch, "week.rentsim")
            with open(scenario, "w") as file:
                file.write("# a short week\ndays 5\ncash 12000  # two days' rent\n"
                           "config rent_config.ini\n")
            # The config path is taken from the scenario file's directory, not the cwd.
            table = self.run_ok("--scenario", scenario, "--days", "3", cwd=ROOT)
            lines = table.splitlines()
            self.assertIn(os.path.join(scratch, "rent_config.ini"), lines[0])
            self.assertIn("3 days: $100.00 taken in rent; at the end $20.00 in cash and $50.00 "
                          "of debt", table)
            table = self.run_ok("--scenario", scenario, "--no-config")
            self.assertIn("no rent_config.ini", table.splitlines()[0])

    def test_files_a_scenario_names_lie_beside_it(self):
        """Every relative file name in a scenario is taken from its folder, as its config is."""
        with tempfile.TemporaryDirectory() as scratch, tempfile.TemporaryDirectory() as cwd:
            with open(os.path.join(scratch, "rent_config.ini"), "w") as file:
                file.write("DailyRent=3000\nBountyAfterDays=3\n")
            scenario = os.path.join(scratch, "files.rentsim")
            with open(scenario, "w") as file:
                file.write("check rent_config.ini\n")
            checked = rentsim("--scenario", scenario, cwd=cwd)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
            self.assertIn("rent $30.00 a day; a bounty after 3 unpaid days in a row",
                          " ".join(checked.stdout.split()))
            with open(scenario, "w") as file:
                file.write("days 2\nplot week.svg\n")
            self.run_ok("--scenario", scenario, cwd=cwd)
            self.assertTrue(os.path.isfile(os.path.join(scratch, "week.svg")))
            self.assertEqual(os.listdir(cwd), [])

    def test_scenario_file_lines_as_editors_and_command_lines_write_them(self):
        cases = [
            # file, the table's last line
            ("\ufeffdays 2\n", "2 days: $0.00 taken in rent"),  # Notepad's byte-order mark
            ("--days 1\n--cash 5000\n", "1 day: $50.00 taken in rent"),
            ("--days=3\ncash=10000\n", "3 days: $100.00 taken in rent"),
        ]
        for text, summary in cases:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as scratch:
                scenario = os.path.join(scratch, "days.rentsim")
                with open(scenario, "w", encoding="utf-8") as file:
                    file.write(text)
                self.assertIn(summary, self.run_ok("--scenario", scenario).splitlines()[-1])


class FolderNameTest(RentsimTest):
    """rentsim, the runner, the plug-in and the check under folders whose names Windows reads
    only through its wide calls: the checkout, rentsim's temporary folder and the settings file
    all lie in a folder of each name. A copy of what a run needs stands in for the checkout."""

    NAMES = ["Jeux vidéo", "Spiel – Ü", "ゲーム", "🎮"]
    RUNNER = os.environ.get("RENTSIM_RUNNER") or BUILT_RUNNER

    def copy_checkout(self, checkout):
        for name in ("scripts/rentsim", "scripts/wine-run", "tools/wine.py", "tools/build_trees.py",
                     "CMakePresets.json",
                     "dist/RentPlugin.asi", "dist/RentConfigCheck.exe"):
            os.makedirs(os.path.dirname(os.path.join(checkout, name)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, name), os.path.join(checkout, name))
        shutil.copytree(os.path.join(ROOT, "tools", "rentsim"),
                        os.path.join(checkout, "tools", "rentsim"),
                        ignore=shutil.ignore_patterns("tests", "examples", "__pycache__"))
        # The runner brings the stand-in host beside it.
        wine = os.path.join(checkout, "build", "wine")
        os.makedirs(wine)
        for name in ("runner.exe", "ScriptHookRDR2.dll"):
            shutil.copy2(os.path.join(os.path.dirname(self.RUNNER), name), wine)
        return os.path.join(checkout, "scripts", "rentsim"), os.path.join(wine, "runner.exe")

    def test_folder_names(self):
        for name in self.NAMES:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as scratch:
                folder = os.path.join(scratch, name)
                temporary = os.path.join(folder, "tmp")
                os.makedirs(temporary)
                script, runner = self.copy_checkout(os.path.join(folder, "checkout"))
                config = os.path.join(folder, "rent_config.ini")
                with open(config, "w") as file:
                    file.write("DailyRent=3000\nBountyAfterDays=2\n")
                environment = {
                    "RENTSIM_RUNNER": runner, "TMPDIR": temporary,
                    # The build's Wine prefix: one made in the copy would cost a Wine start.
                    "WINEPREFIX": os.environ.get("WINEPREFIX") or os.path.join(
                        ROOT, "build", "wineprefix")}
                result = subprocess.run(
                    [script, "--days", "3", "--cash", "3000", "--config", config],
                    capture_output=True, text=True, env={**os.environ, **environment})
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                lines = result.stdout.splitlines()
                self.assertEqual(lines[0], f"RentPlugin.asi, rent_config.ini from {config}")
                # The check read the file in the temporary folder, the plug-in too: it took
                # 30.00 from its folder beside the runner, then put a bounty after two days.
                self.assertIn("(DailyRent 3000 cents, BountyAfterDays 2)", lines[1])
                self.assertIn("3 days: $30.00 taken in rent; at the end $0.00 in cash and "
                              "$60.00 of debt; a bounty of $60.00 on day 3.", lines[-1])
                # The runner's scenario and working directory were in the temporary folder.
                result = subprocess.run([script, "--days", "1", "--trace"], capture_output=True,
                                        text=True, env={**os.environ, **environment})
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertRegex(result.stdout, "(?m)^# working directory " +
                                 re.escape(windows_path(temporary) + "\\rentsim-"))
                # Wine keeps files of its own in TMPDIR; rentsim leaves nothing there.
                self.assertEqual([entry for entry in os.listdir(temporary)
                                  if entry.startswith("rentsim-")], [])
                result = subprocess.run([script, "--check", config], capture_output=True,
                                        text=True, env={**os.environ, **environment})
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("sets DailyRent to 3000 cents", result.stdout)


class BuildTest(unittest.TestCase):
    """Unless RENTSIM_RUNNER names a runner, every run first has the build bring the release
    up to date, so a plug-in older than its sources never runs. A stand-in cmake shows what
    rentsim asks of the build and answers for it."""

    BUILD = ("--build --preset windows-release -j 2 --target RentPlugin RentConfigCheck runner "
             "release_zip")

    def run_with_cmake(self, answer, *arguments):
        with tempfile.TemporaryDirectory() as scratch:
            calls = os.path.join(scratch, "calls")
            cmake = os.path.join(scratch, "cmake")
            with open(cmake, "w") as file:
                file.write(f'#!/bin/sh\necho "$*" >> {calls}\n'
                           f'[ "$1" = --build ] || exit 0\n{answer}\n')
            os.chmod(cmake, stat.S_IRWXU)
            environment = {name: value for name, value in os.environ.items()
                           if name != "RENTSIM_RUNNER"}
            environment["PATH"] = scratch + os.pathsep + environment["PATH"]
            result = subprocess.run([RENTSIM, *arguments], capture_output=True, text=True,
                                    env=environment)
            with open(calls) as file:
                return result, file.read().splitlines()

    def test_a_failed_build_stops_the_run_though_an_older_plug_in_is_there(self):
        self.assertTrue(os.path.isfile(os.path.join(ROOT, "dist", "RentPlugin.asi")))
        for arguments in (["--days", "2"], ["--check", os.devnull]):
            with self.subTest(arguments=arguments):
                result, calls = self.run_with_cmake(
                    'echo "FAILED: src/rent/settlement.cpp.obj"; exit 1', *arguments)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertIn(self.BUILD, calls)
                self.assertIn("FAILED: src/rent/settlement.cpp.obj", result.stderr)
                self.assertTrue(result.stderr.splitlines()[-1].startswith(
                    "rentsim: error: the build failed"), result.stderr)

    @unittest.skipUnless(os.path.isfile(BUILT_RUNNER), "no windows-release build")
    def test_a_build_with_nothing_to_do_says_nothing(self):
        result, calls = self.run_with_cmake(
            'echo "[0/2] Re-checking globbed directories..."; echo "ninja: no work to do."',
            "--days", "2")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertIn(self.BUILD, calls)
        self.assertIn("2 days: ", result.stdout)


class ErrorTest(unittest.TestCase):
    """Bad input: one line on stderr, nothing on stdout, and a non-zero status."""

    def test_bad_input(self):
        cases = [
            (["--colour"], "unrecognized arguments: --colour"),
            # Every count of days out of range gets the same message, however far out.
            (["--days", "-1"], "argument --days: -1 is not from 1 to 100000"),
            (["--days", "0"], "argument --days: 0 is not from 1 to 100000"),
            (["--days", "100001"], "argument --days: 100001 is not from 1 to 100000"),
            (["--days", "4294967296"], "argument --days: 4294967296 is not from 1 to 100000"),
            (["--days", "9" * 5000],
             "argument --days: 999999999999999999999... is not from 1 to 100000"),
            (["--days", "seven"], "argument --days: 'seven' is not a whole number of days"),
            (["--cash", "2147483648"], "argument --cash: 2147483648 is out of the 32-bit range"),
            (["--cash", "-2147483649"], "argument --cash: -2147483649 is out of the 32-bit"),
            (["--income", "5000,-2147483649"], "-2147483649 is out of the 32-bit range"),
            # Sums written in dollars: the message says what they are in cents.
            (["--cash", "50.00"], "argument --cash: '50.00' is not a whole number of cents"),
            (["--cash", "$50"], "(amounts are in cents: $50.00 is 5000)"),
            (["--cash=-$30"], "(amounts are in cents: -$30.00 is -3000)"),
            (["--income", "0,12.5"], "in '0,12.5': '12.5' is not a whole number of cents "
                                     "(amounts are in cents: $12.50 is 1250)"),
            (["--cash", "fifty"], "(amounts are in cents: 5000 is $50.00)"),
            (["--jump", "8:1"], "--jump 8:1: the day must be from 2 to 7"),
            (["--jump", "2:2147483647"], "on day 2 the calendar would leave the 32-bit range"),
            (["--config", "/nonexistent/rent_config.ini"],
             "the config file /nonexistent/rent_config.ini does not exist"),
            (["--csv", "--trace"], "not allowed with argument --csv"),
            (["--plot", "/nonexistent/rent.svg"], "cannot write the plot /nonexistent/rent.svg"),
            (["--plot", "rent.jpg"], "the plot rent.jpg: name it FILE.svg or FILE.png"),
            (["--scenario", "/nonexistent.rentsim"],
             "the scenario file /nonexistent.rentsim does not exist"),
            # Input echoed in a message shows control characters and bytes that are no UTF-8
            # as \xHH.
            (["--cash", "\x1b[31m"], "argument --cash: '\\x1b[31m' is not a whole number"),
            (["--col\x1bour"], "unrecognized arguments: --col\\x1bour"),
            # A control character is no part of a Windows name: the runner cannot open it.
            ([b"--config", b"\xff\x1b.ini"], "cannot read the config file \\xff\\x1b.ini: "),
            # Separators some terminals take for a line end, as the planner page shows them.
            (["--config", "no\u2028such.ini"], "the config file no\\u2028such.ini does not exist"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                self.check_one_line_error(rentsim(*arguments), message, status=2)

    def test_bad_line_of_a_scenario_file_is_named(self):
        cases = [
            ("days 3\n\nincome 10,x\n", ":3: argument --income"),
            ("dayz 2\n", ":1: unrecognized arguments: --dayz 2"),
            ("--days=0\n", ":1: argument --days: 0 is not from 1 to 100000"),
            ("--\n", ":1: '--' names no option"),
            ("scenario other.rentsim\n", ":1: 'scenario' cannot stand in a scenario file"),
            ("dayz\x00 2\n", ":1: unrecognized arguments: --dayz\\x00 2"),
            ("d\x1bays 2\n", ":1: unrecognized arguments: --d\\x1bays 2"),
            # The file's options and the command line's are one command line.
            ("csv\n", "argument --trace: not allowed with argument --csv", ["--trace"]),
        ]
        for text, message, *more in cases:
            with self.subTest(text=text), \
                    tempfile.NamedTemporaryFile("w", suffix=".rentsim") as scenario:
                scenario.write(text)
                scenario.flush()
                result = rentsim("--scenario", scenario.name, *(more[0] if more else []))
                self.check_one_line_error(result, message if more else scenario.name + message,
                                          status=2)

    def test_a_long_word_gives_a_short_error(self):
        """Of a word only its start is echoed, and of a file's name more: the name of a
        megabyte that a scenario line may hold where a name goes is cut too."""
        word = "w" * (1 << 20)
        shown = "w" * 57 + "..."
        with tempfile.TemporaryDirectory() as scratch:
            scenarios = {}
            for name, text in (("word", f"days 2\ndayz {word}\n"), ("name", f"config {word}\n")):
                scenarios[name] = os.path.join(scratch, name + ".rentsim")
                with open(scenarios[name], "w") as file:
                    file.write(text)
            config = os.path.join(scratch, word)[:197] + "... does not exist"
            cases = [
                # The command line holds at most 128 KiB a word.
                (["--" + word[:100000]], "unrecognized arguments: --" + "w" * 55 + "..."),
                (["--days", "2", word[:100000]], "unrecognized arguments: " + shown),
                (["--scenario", scenarios["word"]],
                 f"{scenarios['word']}:2: unrecognized arguments: --dayz {shown}"),
                (["--scenario", scenarios["name"]], f"the config file {config}"),
            ]
            for arguments, message in cases:
                with self.subTest(arguments=[argument[:20] for argument in arguments]):
                    result = rentsim(*arguments)
                    self.check_one_line_error(result, message, status=2)
                    self.assertLess(len(result.stderr), 300, result.stderr[:400])

    def test_files_that_are_no_readable_file(self):
        """Scenario and settings files are read as the settings check reads its file: a regular
        file or nothing, never a wait on a pipe or a device, never more than a bound. The
        runner reads them under Wine, which runs as the user whose prefix it is: the check's
        own tests cover permissions, natively."""
        with tempfile.TemporaryDirectory() as scratch:
            os.chmod(scratch, 0o755)  # reachable for the user without permissions

            def path(name):
                return os.path.join(scratch, name)
            os.mkfifo(path("fifo"))
            listener = socket.socket(socket.AF_UNIX)
            listener.bind(path("socket"))
            listener.close()
            os.symlink("loop", path("loop"))
            with open(path("huge.rentsim"), "wb") as file:
                file.truncate((16 << 20) + 1)  # one byte past the bound, and sparse
            with open(path("latin-1.rentsim"), "wb") as file:
                file.write(b"# r\xe9glages\ndays 2\n")
            cases = [
                # option, name, what the message says
                ("--scenario", "/dev/zero", "the scenario file /dev/zero is a device, not a file"),
                ("--scenario", path("fifo"), "fifo is a named pipe (FIFO), not a file"),
                ("--scenario", path("socket"), "socket is a socket or another special file, not"),
                ("--scenario", scratch, f"the scenario file {scratch} is a directory, not a file"),
                ("--scenario", path("loop"), "loop: a loop of symbolic links"),
                ("--scenario", path("huge.rentsim"), "huge.rentsim is longer than 16 MiB"),
                ("--scenario", path("latin-1.rentsim"),
                 "latin-1.rentsim:1: the byte \\xe9 is no UTF-8: a scenario file is UTF-8 text"),
                ("--config", "/dev/zero", "the config file /dev/zero is a device, not a file"),
                ("--config", path("fifo"), "fifo is a named pipe (FIFO), not a file"),
                ("--config", path("socket"), "socket is a socket or another special file, not"),
                ("--config", scratch, f"the config file {scratch} is a directory, not a file"),
                ("--config", path("loop"), "loop: a loop of symbolic links"),
            ]
            for option, name, message in cases:
                with self.subTest(option=option, name=name):
                    self.check_one_line_error(rentsim(option, name), message, status=2)

    def test_a_runner_the_environment_names_that_is_not_there_is_bad_input(self):
        result = rentsim("--days", "2", env={"RENTSIM_RUNNER": "/nonexistent/runner.exe"})
        self.check_one_line_error(result, "no runner at /nonexistent/runner.exe (RENTSIM_RUNNER)",
                                  status=2)

    def test_wine_missing(self):
        with tempfile.TemporaryDirectory() as scratch:
            # The project's own Wine wrapper, on a machine where Wine is not installed.
            wrapper = os.path.join(scratch, "wine-run")
            with open(os.path.join(ROOT, "scripts", "wine-run")) as source:
                text = source.read()
            self.assertIn("/usr/lib/wine/wine64", text)
            with open(wrapper, "w") as copy:
                copy.write(text.replace("/usr/lib/wine/wine64", "/nonexistent/wine64"))
            os.chmod(wrapper, stat.S_IRWXU)
            for path in (wrapper, os.path.join(scratch, "no-such-wrapper")):
                with self.subTest(wrapper=path):
                    result = rentsim("--days", "2", env={"RENTSIM_WINE_RUN": path})
                    self.check_one_line_error(result, "apt-get install wine64", status=1)
                    self.assertIn("Wine", result.stderr)

    def check_one_line_error(self, result, message, status):
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertTrue(result.stderr.startswith("rentsim: error: "), result.stderr)
        self.assertIn(message, result.stderr)
        self.assertNotRegex(result.stderr, "[\x00-\x09\x0b-\x1f\x7f]", "a raw control byte")


class OutputFailureTest(unittest.TestCase):
    """Output that cannot be written is a failure: exit status 1 and one line on standard error
    where standard error can take it, never a traceback."""

    CASES = [
        # arguments, standard output, standard error, what standard error says
        (["--days", "2"], "/dev/full", "pipe", "No space left on device"),
        (["--days", "2", "--csv"], "closed", "pipe", "it is closed"),
        (["--days", "2", "--trace"], "broken pipe", "pipe", "nothing reads it (a broken pipe)"),
        (["--check", "rent_config.ini"], "/dev/full", "pipe", "No space left on device"),
        (["--help"], "/dev/full", "pipe", "No space left on device"),
        (["--help"], "closed", "pipe", "it is closed"),
        (["--days", "2"], "/dev/full", "/dev/full", None),
    ]

    def test_output_failures(self):
        for arguments, out, err, says in self.CASES:
            with self.subTest(arguments=arguments, out=out, err=err), \
                    tempfile.TemporaryDirectory() as scratch:
                with open(os.path.join(scratch, "rent_config.ini"), "w") as file:
                    file.write("DailyRent=3000\n")
                command = [RENTSIM, *arguments]
                if out == "closed":
                    command = ["sh", "-c", 'exec "$@" >&-', "sh", *command]
                if out == "broken pipe":
                    # The reading end is closed before rentsim starts: every write fails.
                    reader, stdout = os.pipe()
                    os.close(reader)
                else:
                    stdout = os.open("/dev/full", os.O_WRONLY) if out == "/dev/full" else None
                stderr = os.open("/dev/full", os.O_WRONLY) if err == "/dev/full" else subprocess.PIPE
                try:
                    result = subprocess.run(command, cwd=scratch, stdin=subprocess.DEVNULL,
                                            stdout=stdout, stderr=stderr, timeout=HANG_SECONDS)
                finally:
                    for stream in (stdout, stderr):
                        if isinstance(stream, int) and stream > 2:
                            os.close(stream)
                self.assertEqual(result.returncode, 1)
                if says is not None:
                    lines = result.stderr.decode("utf-8", "replace").splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertEqual(lines[0], f"rentsim: error: cannot write the output: {says}")


if __name__ == "__main__":
    unittest.main()
