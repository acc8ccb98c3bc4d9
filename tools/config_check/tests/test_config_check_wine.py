"""RentConfigCheck.exe under Wine against the real plug-in: the settings the check reports are
the ones dist/RentPlugin.asi reads, file for file; and, run without a console, it never waits.

Run from ctest (the windows-release build sets CONFIG_CHECK_RUNNER to its runner), or by hand
after a windows-release build:
    CONFIG_CHECK_RUNNER=build/windows-release/wine/runner.exe \\
        python3 -m unittest discover -s tools/config_check/tests
"""

import concurrent.futures
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from wine import wine_command, windows_path  # noqa: E402 (found through the line above)

PLUGIN = os.path.join(ROOT, "dist", "RentPlugin.asi")
CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
WINE_CONFIGS = os.path.join(ROOT, "tests", "wine", "configs")
# The settings-file cases the Wine tests run the plug-in on, one a line (see its header).
CONFIG_CASES = os.path.join(ROOT, "tests", "wine", "config_cases.table")
CASE_LINE = re.compile(r'^(\S+)\s+(\S+)\s+"((?:[^"\\]|\\.)*)"\s+\S+\s+\S+\s*$')
ESCAPES = {"r": b"\r", "n": b"\n", "t": b"\t", "\\": b"\\", '"': b'"'}
# Unpaid days the plug-in is watched for its bounty; a BountyAfterDays beyond shows as None.
DAY_CAP = 40
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1
# A generous bound for one run of the check; it only stops a check that waits for ever.
HANG_SECONDS = 120


def unescape(text):
    """The bytes a case's quoted text stands for: \\r \\n \\t \\\\ \\" and \\xHH."""
    out = bytearray()
    at = 0
    while at < len(text):
        if text[at] != "\\":
            out += text[at].encode("latin-1")
            at += 1
        elif text[at + 1] == "x":
            out.append(int(text[at + 2:at + 4], 16))
            at += 4
        else:
            out += ESCAPES[text[at + 1]]
            at += 2
    return bytes(out)


def write_config_cases(scratch):
    """Each case of the Wine tests' table, written as that table says into a directory of its
    own: its name to that directory."""
    cases = {}
    with open(CONFIG_CASES) as table:
        for line in table:
            if not line.strip() or line.startswith("#"):
                continue
            match = CASE_LINE.match(line)
            if match is None:
                raise AssertionError(f"cannot read the case line {line!r}")
            name, file, text = match.groups()
            directory = os.path.join(scratch, "case-" + name)
            path = os.path.join(directory, *file.split("/"))
            os.makedirs(os.path.dirname(path))
            with open(path, "wb") as target:
                target.write(unescape(text))
            cases["case " + name] = directory
    return cases


# Files at the 1 MiB read limit, and the DailyRent the plug-in must take from each: a line ends
# within the limit or is dropped with everything after it.
READ_LIMIT = 1 << 20
HEAD = b"DailyRent=100\n"
PAD = b";" + b"x" * (READ_LIMIT - len(HEAD) - len(b"DailyRent=750") - 2) + b"\n"
LIMIT_FILES = {
    "limit: last line ends the file at the limit": (HEAD + PAD + b"DailyRent=750", 750),
    "limit: line feed on the last byte": (HEAD + PAD + b"DailyRent=75\n" + b"DailyRent=1\n", 75),
    "limit: line cut by it": (HEAD + PAD + b"DailyRent=750 " + b"y" * 64 + b"\n", 100),
    "limit: one line longer than it": (b"DailyRent=750" + b" " * READ_LIMIT + b"\n", 5000),
}


def write_limit_files(scratch):
    cases = {}
    for index, (name, (content, _)) in enumerate(LIMIT_FILES.items()):
        directory = os.path.join(scratch, f"limit-{index}")
        os.mkdir(directory)
        with open(os.path.join(directory, "rent_config.ini"), "wb") as target:
            target.write(content)
        cases[name] = directory
    return cases


def check_settings(path):
    result = subprocess.run(wine_command(CHECK, "--json", windows_path(path)),
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=HANG_SECONDS)
    report = json.loads(result.stdout)
    return report["settings"]["DailyRent"], report["settings"]["BountyAfterDays"]


def plugin_runs(directories):
    """For each directory, what the real plug-in did with the rent_config.ini there: the sum it
    took on a first day with all the cash there is (exactly DailyRent, as the debt is 0), then
    one entry a day with no cash at all, "paid", "unpaid" or "bounty", for DAY_CAP days. One
    runner and so one Wine start for all of them."""
    lines = []
    for directory in directories:
        lines += [f"cwd {windows_path(directory)}", "day 1", "cash 2147483647",
                  f"load {windows_path(PLUGIN)}", "pass 1", "cash -2147483648"]
        for day in range(2, DAY_CAP + 2):
            lines += [f"day {day}", "pass 1"]
        lines.append("unload")
    runner = os.path.abspath(os.environ.get("CONFIG_CHECK_RUNNER",
                            os.path.join(ROOT, "build", "windows-release", "wine", "runner.exe")))
    with tempfile.TemporaryDirectory() as scratch:
        scenario = os.path.join(scratch, "scenario.txt")
        with open(scenario, "w") as file:
            file.write("\n".join(lines) + "\n")
        # The trace goes to a file: under Wine, writing to a pipe costs far more.
        trace_path = os.path.join(scratch, "trace.txt")
        with open(trace_path, "w") as trace_file:
            result = subprocess.run(wine_command(runner, windows_path(scenario)), stdout=trace_file,
                                    stderr=subprocess.PIPE, text=True,
                                    cwd=os.path.dirname(PLUGIN))
        with open(trace_path) as trace_file:
            trace = trace_file.read()
    if result.returncode != 0:
        raise AssertionError(f"runner failed: {trace[-2000:]}{result.stderr}")
    runs = []
    for line in trace.splitlines():
        if line.startswith("# working directory"):
            runs.append({"rent": None, "days": []})
        elif line.startswith("GetCashCents("):
            runs[-1]["days"].append("unpaid")
        elif line.startswith("RemoveCash("):
            if runs[-1]["rent"] is None:
                runs[-1]["rent"] = int(re.match(r"RemoveCash\((-?\d+)\)", line).group(1))
            runs[-1]["days"][-1] = "paid"
        elif line.startswith("ReportBountyIncident("):
            runs[-1]["days"][-1] = "bounty"
    return runs


class AgreementTest(unittest.TestCase):
    """Every seed of the settings fuzzer and every settings case of the Wine tests."""

    def test_check_reports_the_settings_the_plug_in_reads(self):
        with tempfile.TemporaryDirectory(prefix="rent-agree-", dir="/tmp") as scratch:
            cases = {}
            for seed in sorted(glob.glob(os.path.join(CORPUS, "*"))):
                directory = os.path.join(scratch, os.path.basename(seed))
                os.mkdir(directory)
                with open(seed, "rb") as source, \
                        open(os.path.join(directory, "rent_config.ini"), "wb") as target:
                    # A seed starts with 8 bytes of starting settings; the file follows.
                    target.write(source.read()[8:])
                cases["seed " + os.path.basename(seed)] = directory
            # The Wine tests' own cases: a directory in place of the file and a misnamed file
            # among them.
            cases.update(write_config_cases(scratch))
            cases.update(write_limit_files(scratch))
            for config in sorted(glob.glob(os.path.join(WINE_CONFIGS, "*"))):
                cases["wine " + os.path.basename(config)] = config
            runs = plugin_runs(cases.values())
            self.assertEqual(len(runs), len(cases))
            # Each check is a Wine start of its own, mostly spent waiting: a few at a time.
            with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
                settings = list(pool.map(
                    lambda directory: check_settings(os.path.join(directory, "rent_config.ini")),
                    cases.values()))
            for name, run, read in zip(cases, runs, settings):
                with self.subTest(name):
                    self.check_agreement(read, run)
                    if name in LIMIT_FILES:
                        self.assertEqual(run["rent"], LIMIT_FILES[name][1], "DailyRent")

    def check_agreement(self, settings, run):
        rent, bounty_after = settings
        self.assertEqual(run["rent"], rent, "DailyRent")
        unpaid = run["days"][1:]
        self.assertEqual(len(unpaid), DAY_CAP)
        # With cash at the bottom of the range a day goes unpaid until the due sum, held at
        # that bottom, can be paid: only a debt grown very negative stops the count.
        before_paid = unpaid.index("paid") if "paid" in unpaid else DAY_CAP
        first_bounty = unpaid.index("bounty") + 1 if "bounty" in unpaid else None
        # BountyAfterDays 1, 0 and below all bring the bounty on the first unpaid day.
        expected = max(bounty_after, 1)
        if first_bounty is not None and first_bounty <= before_paid:
            self.assertEqual(first_bounty, expected, "BountyAfterDays")
        else:
            self.assertGreater(expected, before_paid, "BountyAfterDays")


class ConsoleTest(unittest.TestCase):
    def test_without_a_console_it_never_waits_for_enter(self):
        with tempfile.TemporaryDirectory() as scratch:
            # Standard input is a pipe that stays open: a check that waited would hang here.
            process = subprocess.Popen(wine_command(CHECK, windows_path(os.path.join(
                scratch, "rent_config.ini"))), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, text=True)
            try:
                output, _ = process.communicate(timeout=HANG_SECONDS)
            except subprocess.TimeoutExpired:
                process.kill()
                process.communicate()
                self.fail("the check waited for input without a console")
            finally:
                process.stdin.close() if not process.stdin.closed else None
        self.assertEqual(process.returncode, 1)  # no file
        self.assertIn("Not found", output)
        self.assertNotIn("Press Enter", output)


if __name__ == "__main__":
    unittest.main()
