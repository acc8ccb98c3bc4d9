"""rentsim's dollar texts beside the plug-in's: no Wine needed.

Run from ctest, or by hand: python3 -m unittest discover -s tools/rentsim/tests -p test_output.py
"""

import os
import re
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from rentsim.output import dollars, heading, notice_dollars, precision_note  # noqa: E402
from rentsim.run import Settings  # noqa: E402

# The amounts whose notice texts the plug-in's own tests pin down, natively and under Wine.
DOLLAR_CASES = os.path.join(ROOT, "standin", "dollar_cases.h")
LIMITS = {"INT_MAX": 2**31 - 1, "INT_MIN": -(2**31)}


def dollar_cases():
    with open(DOLLAR_CASES) as header:
        pairs = re.findall(r'\{(-?\w+), "(-?[0-9.]+)"\}', header.read())
    return [(LIMITS.get(amount) or int(amount), text) for amount, text in pairs]


class NoticeDollarsTest(unittest.TestCase):
    def test_every_amount_of_the_plug_in_s_dollar_cases_gets_its_notice_text(self):
        cases = dollar_cases()
        self.assertIn((6553606, "65536.05"), cases)
        for amount, text in cases:
            with self.subTest(amount=amount):
                self.assertEqual(notice_dollars(amount), text)
        # The table's own text of the same amount stays exact.
        self.assertEqual(dollars(6553606), "65536.06")

    def test_note_names_only_amounts_whose_notice_text_differs(self):
        cases = [
            # amounts the notices carry, the note
            ([5000, 6553605, -6553605], None),
            ([6553606, 5000, 6553606],
             "Notices show amounts in single precision: $65536.05 for 6553606 cents."),
            ([-6553606], "Notices show amounts in single precision: $-65536.05 for -6553606 "
                         "cents."),
            ([6553606, 9999999, 16777217, 123456789, 13107212],
             "Notices show amounts in single precision: $65536.05 for 6553606 cents, "
             "$99999.98 for 9999999 cents, $167772.16 for 16777217 cents and 2 more."),
        ]
        for amounts, note in cases:
            with self.subTest(amounts=amounts):
                self.assertEqual(precision_note(amounts), note)


if __name__ == "__main__":
    unittest.main()


class HeadingTest(unittest.TestCase):
    """The hint to run the check: a command that pastes as it is, and only for what the check
    finds in the file, never for its name, since rentsim hands it over as rent_config.ini."""

    def options(self, config):
        return type("Options", (), {"config": config, "cash": 0, "income": [0]})()

    def test_the_suggested_command_quotes_the_path(self):
        settings = Settings(5000, 7, "rent $50.00 a day", True)
        lines = heading(self.options("/tmp/Mein Spiel/my rent.ini"), settings, [])
        self.assertIn("rentsim --check '/tmp/Mein Spiel/my rent.ini' says what.", lines[2])

    def test_no_hint_when_only_the_name_differs(self):
        settings = Settings(5000, 7, "rent $50.00 a day", False)
        lines = heading(self.options("/tmp/my rent.ini"), settings, [])
        self.assertFalse(any("--check" in line for line in lines))
