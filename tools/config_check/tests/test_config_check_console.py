"""RentConfigCheck.exe under Wine in a console of its own, as a double-click gives it: Wine makes
a terminal the process's own console. The check waits for Enter only when a person would
otherwise lose the report: both standard input and output on that console, and no --json.

Run from ctest after a windows-release build.
"""

import os
import pty
import select
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from wine import wine_command, windows_path  # noqa: E402 (found through the line above)

CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")
PROMPT = b"Press Enter to close this window."
# Generous bounds for a Wine start; they only end a check that hangs.
START_SECONDS = 90


def start_in_console(arguments, scratch, output_file=None):
    """Starts the check with a terminal as standard input (and output, unless `output_file`):
    returns the process and the terminal's master side."""
    master, slave = pty.openpty()
    output = open(output_file, "wb") if output_file else slave
    process = subprocess.Popen(wine_command(CHECK, *arguments), stdin=slave, stdout=output,
                               stderr=slave, cwd=scratch, start_new_session=True)
    os.close(slave)
    if output_file:
        output.close()
    return process, master


def read_until(master, process, wanted):
    """What the terminal shows until `wanted` appears, the process ends or time runs out."""
    shown = b""
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline and wanted not in shown:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the terminal closed with the process
                break
            shown += chunk
        elif process.poll() is not None:
            break
    return shown


class OwnConsoleTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name
        self.path = windows_path(os.path.join(self.scratch, "rent_config.ini"))
        with open(os.path.join(self.scratch, "rent_config.ini"), "w") as file:
            file.write("DailyRent=3000\n")

    def finish(self, process, master):
        try:
            return process.wait(timeout=START_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            self.fail("the check still runs")
        finally:
            os.close(master)

    def test_double_clicked_it_waits_for_enter_after_the_report(self):
        process, master = start_in_console([self.path], self.scratch)
        shown = read_until(master, process, PROMPT)
        self.assertIn(b"All good", shown)
        self.assertIn(PROMPT, shown)
        time.sleep(1)
        self.assertIsNone(process.poll(), "it closed before Enter")
        os.write(master, b"\r\n")
        self.assertEqual(self.finish(process, master), 0)

    def test_it_never_waits_when_the_report_goes_elsewhere(self):
        cases = [("output to a file", [self.path], True), ("--json", ["--json", self.path], False)]
        for name, arguments, to_file in cases:
            with self.subTest(name):
                output = os.path.join(self.scratch, "report.txt") if to_file else None
                process, master = start_in_console(arguments, self.scratch, output)
                shown = read_until(master, process, PROMPT)
                self.assertEqual(self.finish(process, master), 0)
                self.assertNotIn(PROMPT, shown)
                if output:
                    with open(output, "rb") as file:
                        report = file.read()
                    self.assertIn(b"All good", report)
                    self.assertNotIn(PROMPT, report)


if __name__ == "__main__":
    unittest.main()
