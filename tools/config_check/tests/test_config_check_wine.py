"""RentConfigCheck.exe under Wine against the real plug-in: the settings the check reports are
the ones dist/RentPlugin.asi reads, file for file; and, run without a console, it never waits.

Run from ctest (the windows-release build sets CONFIG_CHECK_RUNNER to its runner), or by hand
after a windows-release build:
    CONFIG_CHECK_RUNNER=build/windows-release/wine/test_runner.exe \\
        python3 -m unittest discover -s tools/config_check/tests
"""

import collections
import concurrent.futures
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
sys.path.insert(0, os.path.join(ROOT, "tests", "fuzz"))
from settings_files import READ_LIMIT, padded_to_read_limit  # noqa: E402 (the path above)
from seeds import file_bytes  # noqa: E402
from wine import wine_command, windows_path  # noqa: E402
from runner_scenarios import faults, run_scenario  # noqa: E402 (beside this file)

PLUGIN = os.path.join(ROOT, "dist", "RentPlugin.asi")
CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")
# The settings check's fuzz seeds: each input stands for a file (tests/fuzz/padded_input.h).
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus", "check")
WINE_CONFIGS = os.path.join(ROOT, "tests", "wine", "configs")
# The settings-file cases the Wine tests run the plug-in on, in the language of the runner's
# config-cases verb (tests/scenario_tables/scenario_tables.h).
CONFIG_CASES = os.path.join(ROOT, "tests", "wine", "config_cases.table")
# A generous bound for one run of the check; it only stops a check that waits for ever.
HANG_SECONDS = 120

# A case: NAME for the table and for failures, the settings file at FOLDER/WHERE. The check
# reads FOLDER/rent_config.ini, where the plug-in looks with FOLDER as its working directory.
Case = collections.namedtuple("Case", "name folder where")

# Files at the read limit, and the DailyRent both must take from each: a line ends within the
# limit or is dropped with everything after it.
HEAD = b"DailyRent=100\n"
LIMIT_FILES = {
    "limit-last-line-ends-the-file-at-it": (padded_to_read_limit(HEAD, b"DailyRent=750"), 750),
    "limit-line-feed-on-its-last-byte":
        (padded_to_read_limit(HEAD, b"DailyRent=75\n") + b"DailyRent=1\n", 75),
    "limit-line-cut-by-it":
        (padded_to_read_limit(HEAD, b"DailyRent=750") + b" " + b"y" * 64 + b"\n", 100),
    "limit-one-line-longer-than-it": (b"DailyRent=750" + b" " * READ_LIMIT + b"\n", 5000),
}


def written_case(name, folder, content):
    os.makedirs(folder)
    with open(os.path.join(folder, "rent_config.ini"), "wb") as target:
        target.write(content)
    return Case(name, folder, "rent_config.ini")


def seed_cases(scratch):
    cases = []
    for seed in sorted(glob.glob(os.path.join(CORPUS, "*"))):
        name = "seed-" + os.path.basename(seed)
        with open(seed, "rb") as source:
            cases.append(written_case(name, os.path.join(scratch, name),
                                      file_bytes(source.read())))
    return cases


def limit_cases(scratch):
    return [written_case(name, os.path.join(scratch, name), content)
            for name, (content, _) in LIMIT_FILES.items()]


def wine_config_cases(scratch):
    cases = []
    for config in sorted(glob.glob(os.path.join(WINE_CONFIGS, "*"))):
        name = "wine-" + os.path.basename(config)
        os.makedirs(os.path.join(scratch, name))
        shutil.copy(os.path.join(config, "rent_config.ini"), os.path.join(scratch, name))
        cases.append(Case(name, os.path.join(scratch, name), "rent_config.ini"))
    return cases


def table_cases(folder):
    """The Wine tests' own cases (a directory in place of the file and a misnamed file among
    them), written by the runner as their table says: the one file in FOLDER/NAME is WHERE."""
    status, trace = run_scenario(
        f"config-case-files {os.path.relpath(CONFIG_CASES, ROOT)} {windows_path(folder)}")
    if status != 0 or faults(trace):
        raise AssertionError(f"the runner did not write the table's files:\n{trace[-2000:]}")
    cases = []
    for name in sorted(os.listdir(folder)):
        directory = os.path.join(folder, name)
        files = [os.path.relpath(os.path.join(parent, file), directory)
                 for parent, _, names in os.walk(directory) for file in names]
        if len(files) != 1:
            raise AssertionError(f"case {name}: one settings file expected, found {files}")
        cases.append(Case("case-" + name, directory, files[0]))
    return cases


def check_settings(case):
    """DailyRent and BountyAfterDays as RentConfigCheck.exe reports them for the case."""
    result = subprocess.run(
        wine_command(CHECK, "--json", windows_path(os.path.join(case.folder, "rent_config.ini"))),
        stdin=subprocess.DEVNULL, capture_output=True, timeout=HANG_SECONDS)
    try:
        settings = json.loads(result.stdout)["settings"]
    except (ValueError, KeyError):
        raise AssertionError(f"{case.name}: the check gave no report (exit status "
                             f"{result.returncode}): {result.stderr[-2000:]!r}") from None
    return settings["DailyRent"], settings["BountyAfterDays"]


class AgreementTest(unittest.TestCase):
    """Every seed of the settings fuzzer, every settings case of the Wine tests, files at the
    read limit: the real plug-in, probed by the runner's config-cases verb, reads the settings
    the check reports."""

    def test_check_reports_the_settings_the_plug_in_reads(self):
        with tempfile.TemporaryDirectory(prefix="rent-agree-", dir="/tmp") as scratch:
            cases = (seed_cases(scratch) + table_cases(os.path.join(scratch, "table"))
                     + limit_cases(scratch) + wine_config_cases(scratch))
            # Each check is a Wine start of its own, mostly spent waiting: a few at a time.
            with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
                settings = list(pool.map(check_settings, cases))
            for case, (rent, _) in zip(cases, settings):
                if case.name in LIMIT_FILES:
                    self.assertEqual(rent, LIMIT_FILES[case.name][1],
                                     f"{case.name}: the check's DailyRent")
            # One table whose expectations are the check's settings; the verb works out what
            # the plug-in must then do.
            table = os.path.join(scratch, "agreement.table")
            with open(table, "w") as file:
                for case, (rent, bounty_after_days) in zip(cases, settings):
                    source = os.path.relpath(os.path.join(case.folder, case.where), scratch)
                    file.write(f"{case.name} {case.where} @{source} ={rent} ={bounty_after_days}\n")
            status, trace = run_scenario(
                f"config-cases {windows_path(table)} {os.path.relpath(PLUGIN, ROOT)}")
        found = faults(trace)
        if found:
            self.fail("the plug-in reads other settings than the check reports:\n"
                      + "\n".join(found))
        self.assertEqual(status, 0, trace[-2000:])
        unprobed = [case.name for case in cases if f"# config {case.name}: " not in trace]
        self.assertEqual(unprobed, [], "cases the runner did not probe")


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
