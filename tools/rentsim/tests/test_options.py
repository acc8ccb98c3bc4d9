"""rentsim's options from a scenario file and the command line together: no Wine needed.

Run from ctest, or by hand: python3 -m unittest discover -s tools/rentsim/tests -p test_options.py
"""

import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from rentsim import UsageError  # noqa: E402 (found through the line above)
from rentsim.options import parse_options  # noqa: E402


def parsed(scenario, *arguments):
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "run.rentsim")
        with open(path, "w", encoding="utf-8") as file:
            file.write(scenario)
        return parse_options(["--scenario", path, *arguments])


class OptionsTest(unittest.TestCase):
    def test_the_command_line_comes_after_the_file(self):
        cases = [
            # scenario, command line, (days, cash, jumps, csv, trace)
            ("days 9\ncash 10\n", [], (9, 10, [], False, False)),
            # The last line for an option decides, and the command line after the file's.
            ("days 9\ndays 5\n", [], (5, 0, [], False, False)),
            ("days 9\ncash 10\n", ["--days", "7"], (7, 10, [], False, False)),
            ("days 9\n", ["--days=4", "--days", "6"], (6, 0, [], False, False)),
            # Jumps add up, the file's first, each form of the command line in its place.
            ("days 9\njump 3:+2\n--jump=5:0\n", ["--jump", "4:-1", "--jump=2:+3"],
             (9, 0, [(3, 2), (5, 0), (4, -1), (2, 3)], False, False)),
            ("days 9\ncsv\n", ["--csv"], (9, 0, [], True, False)),
            ("trace\n", [], (7, 0, [], False, True)),
        ]
        for scenario, arguments, expected in cases:
            with self.subTest(scenario=scenario, arguments=arguments):
                options = parsed(scenario, *arguments)
                self.assertEqual((options.days, options.cash, options.jump, options.csv,
                                  options.trace), expected)

    def test_bad_combinations_and_values_are_named(self):
        cases = [
            ("csv\n", ["--trace"], "argument --trace: not allowed with argument --csv"),
            ("trace\n", ["--csv"], "argument --trace: not allowed with argument --csv"),
            ("jump 3:+2\n", ["--jump"], "argument --jump: expected one argument"),
            ("jump\n", [], ":1: argument --jump: expected one argument"),
            ("csv yes\n", [], ":1: unrecognized arguments: yes"),
            ("days 9\njump 3\n", [], ":2: argument --jump: '3' is not DAY:DELTA"),
            ("days 3\n", ["--jump", "4:+1"], "--jump 4:1: the day must be from 2 to 3"),
        ]
        for scenario, arguments, message in cases:
            with self.subTest(scenario=scenario, arguments=arguments):
                with self.assertRaises(UsageError) as raised:
                    parsed(scenario, *arguments)
                self.assertIn(message, str(raised.exception))

    def test_a_hundred_thousand_jumps_are_read_in_order(self):
        days = 100_000
        jumps = [(2 + index % (days - 1), index % 5 - 2) for index in range(100_000)]
        scenario = f"days {days}\n" + "".join(f"jump {day}:{step:+d}\n" for day, step in jumps)
        options = parsed(scenario)
        self.assertEqual(options.jump, jumps)
        # Day 2 got two jumps, the first and the last: the later decides.
        self.assertEqual(options.calendar[1] - options.calendar[0], jumps[99_999][1])
        self.assertEqual(len(options.calendar), days)


if __name__ == "__main__":
    unittest.main()
