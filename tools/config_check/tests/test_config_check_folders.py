"""RentConfigCheck.exe under Wine in folders named as players name them: accented letters, a
dash outside the ANSI code page, CJK and an emoji. Double-clicked there (no argument, the
folder as working directory) or given the file, it reads what the real plug-in reads in that
folder, names the path exactly and shows its characters.

Run from ctest (the windows-release build sets CONFIG_CHECK_RUNNER to its runner).
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from wine import wine_command, windows_path  # noqa: E402 (found through the line above)
from runner_scenarios import faults, run_scenario  # noqa: E402 (beside this file)

PLUGIN = os.path.join(ROOT, "dist", "RentPlugin.asi")
CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")
FOLDERS = ["Jeux vidéo", "Spiel – Ü", "ゲーム", "🎮 josé"]
SETTINGS = b"; r\xc3\xa9glages\r\nDailyRent=3000\r\nBountyAfterDays=3\r\n"


def run_check(*arguments, cwd=None):
    result = subprocess.run(wine_command(CHECK, *arguments), cwd=cwd, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8", "replace")


def probe_plug_in(folder, settings, scratch):
    """The real plug-in with `folder` as its working directory, probed by the runner's
    config-cases-here verb on a table of one case: the folder's own rent_config.ini, expected to
    give `settings`. The runner's exit status and trace."""
    table = os.path.join(scratch, "folder.table")
    source = os.path.relpath(os.path.join(folder, "rent_config.ini"), scratch)
    with open(table, "w", encoding="utf-8") as file:
        file.write(f'folder rent_config.ini @"{source}" '
                   f'={settings["DailyRent"]} ={settings["BountyAfterDays"]}\n')
    return run_scenario(f"cwd {windows_path(folder)}", f"config-cases-here {windows_path(table)} "
                        f"{os.path.relpath(PLUGIN, ROOT)}")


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
                    # Double-clicked in the folder: JSON with the exact path back.
                    status, out, err = run_check("--json", cwd=folder)
                    report = json.loads(out)
                    self.assertEqual(status, 0, out + err)
                    self.assertEqual(report["file"], windows_path(path))
                    self.assertEqual(report["settings"], {"DailyRent": 3000, "BountyAfterDays": 3})
                    self.assertEqual(report["lines"][0]["text"], "; réglages")

                    # The real plug-in, run in the same folder, reads the same settings.
                    status, trace = probe_plug_in(folder, report["settings"], scratch)
                    self.assertEqual(faults(trace), [], "the plug-in reads other settings")
                    self.assertEqual(status, 0, trace[-2000:])
                    self.assertIn(f"# config-cases-here in {windows_path(folder)}\n", trace)
                    self.assertIn("# config folder: ", trace, "the runner did not probe")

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
