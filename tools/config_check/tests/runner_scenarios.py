"""The Wine runner (standin/windows/runner.cpp) on a scenario, for the settings check's tests that
probe the real plug-in. CONFIG_CHECK_RUNNER names the runner (the windows-release build sets
it); a relative plug-in path in a scenario starts at the checkout.
"""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from build_trees import build_tree  # noqa: E402 (found through the line above)
from wine import wine_command, windows_path  # noqa: E402

RUNNER = os.path.abspath(os.environ.get(
    "CONFIG_CHECK_RUNNER", os.path.join(build_tree("windows-release"), "wine", "test_runner.exe")))


def run_scenario(*lines):
    """The runner under Wine, started in the checkout, on a scenario of `lines`: its exit status
    and what it wrote."""
    with tempfile.TemporaryDirectory() as scratch:
        scenario = os.path.join(scratch, "scenario.txt")
        with open(scenario, "w", encoding="utf-8") as file:
            file.write("".join(line + "\n" for line in lines))
        # The trace goes to a file: under Wine, writing to a pipe costs far more.
        trace_path = os.path.join(scratch, "trace.txt")
        with open(trace_path, "w") as trace_file:
            result = subprocess.run(wine_command(RUNNER, windows_path(scenario)), stdout=trace_file,
                                    stderr=subprocess.PIPE, encoding="utf-8", errors="replace",
                                    cwd=ROOT)
        with open(trace_path, encoding="utf-8") as trace_file:
            return result.returncode, trace_file.read() + result.stderr


def faults(trace):
    return [line for line in trace.splitlines() if line.startswith("FAULT: ")]
