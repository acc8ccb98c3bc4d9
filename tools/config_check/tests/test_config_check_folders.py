"""RentConfigCheck.exe under Wine in folders named as players name them: accented letters, a
dash outside the ANSI code page, CJK and an emoji. Double-clicked there (no argument, the
folder as working directory) or given the file, it reads what the real plug-in reads in that
folder, names the path exactly and shows its characters.

Run from ctest (the windows-release build sets CONFIG_CHECK_RUNNER to its runner).
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from wine import wine_command, windows_path  # noqa: E402 (found through the line above)

PLUGIN = os.path.join(ROOT, "dist", "RentPlugin.asi")
CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")
RUNNER = os.path.abspath(os.environ.get(
    "CONFIG_CHECK_RUNNER", os.path.join(ROOT, "build", "windows-release", "wine", "runner.exe")))
FOLDERS = ["Jeux vidéo", "Spiel – Ü", "ゲーム", "🎮 josé"]
SETTINGS = b"; r\xc3\xa9glages\r\nDailyRent=3000\r\nBountyAfterDays=3\r\n"
# Unpaid days the plug-in is watched for its bounty: more than the file's BountyAfterDays.
DAYS_WATCHED = 5


def run_check(*arguments, cwd=None):
    result = subprocess.run(wine_command(CHECK, *arguments), cwd=cwd, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8", "replace")


def plugin_settings(folder, scratch):
    """What the real plug-in reads in `folder`, its working directory: the rent a first day takes
    with all the cash there is, and the unpaid day that brings the first bounty."""
    lines = [f"cwd {windows_path(folder)}", "day 1", "cash 2147483647",
             f"load {windows_path(PLUGIN)}", "pass 1", "cash -2147483648"]
    for day in range(2, DAYS_WATCHED + 2):
        lines += [f"day {day}", "pass 1"]
    lines.append("unload")
    scenario = os.path.join(scratch, "scenario.txt")
    with open(scenario, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    trace_path = os.path.join(scratch, "trace.txt")
    with open(trace_path, "wb") as trace:
        result = subprocess.run(wine_command(RUNNER, windows_path(scenario)), stdout=trace,
                                stderr=subprocess.PIPE, cwd=os.path.dirname(PLUGIN), timeout=300)
    with open(trace_path, encoding="utf-8") as trace:
        text = trace.read()
    if result.returncode != 0:
        raise AssertionError(f"runner failed: {text[-2000:]}{result.stderr!r}")
    rent = int(re.search(r"^RemoveCash\((-?\d+)\)", text, re.M).group(1))
    unpaid_days = text.split("ReportBountyIncident(")[0].count("GetCashCents(") - 1
    return rent, unpaid_days


class FolderTest(unittest.TestCase):
    def test_check_reads_what_the_plug_in_reads_in_every_folder(self):
        with tempfile.TemporaryDirectory(prefix="rent-folders-") as scratch:
            for name in FOLDERS:
                with self.subTest(folder=name):
                    folder = os.path.join(scratch, name)
                    os.mkdir(folder)
                    path = os.path.join(folder, "rent_config.ini")
                    with open(path, "wb") as file:
                        file.write(SETTINGS)
                    rent, unpaid_days = plugin_settings(folder, scratch)
                    self.assertEqual((rent, unpaid_days), (3000, 3))

                    # Double-clicked in the folder: JSON with the exact path back.
                    status, out, err = run_check("--json", cwd=folder)
                    report = json.loads(out)
                    self.assertEqual(status, 0, out + err)
                    self.assertEqual(report["file"], windows_path(path))
                    self.assertEqual(report["settings"],
                                     {"DailyRent": rent, "BountyAfterDays": unpaid_days})
                    self.assertEqual(report["lines"][0]["text"], "; réglages")

                    # The file dropped on it, text report: the folder's characters as they are.
                    status, out, err = run_check(windows_path(path))
                    self.assertEqual(status, 0, out + err)
                    self.assertIn(name, out)
                    self.assertIn("; réglages", out)
                    self.assertIn("All good", out)

    def test_files_named_outside_the_code_page_are_opened_and_listed(self):
        with tempfile.TemporaryDirectory(prefix="rent-folders-") as scratch:
            folder = os.path.join(scratch, "Spiel – ゲーム 🎮")
            os.mkdir(folder)
            odd = os.path.join(folder, "rent_config – 🎮.ini")
            with open(odd, "wb") as file:
                file.write(SETTINGS)
            status, out, err = run_check("--json", windows_path(odd))
            report = json.loads(out)
            self.assertEqual(report["file"], windows_path(odd))
            self.assertEqual(report["settings"]["DailyRent"], 3000)
            self.assertEqual(status, 1, out + err)  # the plug-in reads no file of that name
            self.assertTrue(any("rent_config – 🎮.ini" in problem for problem in report["problems"]))

            # Not found in the folder: the near miss is named exactly.
            status, out, err = run_check("--json", cwd=folder)
            report = json.loads(out)
            self.assertEqual(status, 1, out + err)
            self.assertEqual(report["near_misses"], ["rent_config – 🎮.ini"])


if __name__ == "__main__":
    unittest.main()
