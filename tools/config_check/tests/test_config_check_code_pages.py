"""RentConfigCheck.exe under Wine in a Windows whose ANSI code page is not 1252: a settings
file saved as "ANSI" there (Notepad's default on older Windows) is shown in that code page, as
the player wrote it, in the report and in the JSON, which names the code page and keeps the
bytes. Each locale runs in a Wine prefix of its own, since a prefix keeps the code page it was
made with.

Needs the locales ru_RU.UTF-8 and ja_JP.UTF-8 (Debian's locales, then locale-gen; scripts/test
makes them). Run from ctest in the windows-release build.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from wine import WINE_RUN, windows_path  # noqa: E402 (found through the line above)

CHECK = os.path.join(ROOT, "dist", "RentConfigCheck.exe")
PREFIXES = os.path.join(ROOT, "build", "windows-release", "wineprefix-code-pages")

# Per locale: its code page, a note in it as bytes, and the note as the player reads it.
CASES = [
    ("ru_RU.UTF-8", "windows-1251", "; аренда 50 руб. в день".encode("cp1251"),
     "; аренда 50 руб. в день"),
    ("ja_JP.UTF-8", "windows-932", "; 家賃は一日 ５０ 円".encode("cp932"),
     "; 家賃は一日 ５０ 円"),
]


def locale_installed(name):
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    return name.lower().replace("utf-8", "utf8") in [entry.lower() for entry in listed]


def run_check(locale, *arguments):
    environment = dict(os.environ, LANG=locale, LC_ALL=locale,
                       WINEPREFIX=os.path.join(PREFIXES, locale.split(".")[0]))
    result = subprocess.run([WINE_RUN, CHECK, *arguments], env=environment,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    return result.returncode, result.stdout.decode("utf-8", "replace")


class CodePageTest(unittest.TestCase):
    def test_a_note_saved_as_ansi_reads_as_written(self):
        for locale, encoding, note, shown in CASES:
            with self.subTest(locale=locale):
                if not locale_installed(locale):
                    self.skipTest(f"the locale {locale} is not generated (locale-gen)")
                with tempfile.TemporaryDirectory(prefix="rent-code-page-") as scratch:
                    path = os.path.join(scratch, "rent_config.ini")
                    with open(path, "wb") as file:
                        file.write(note + b"\r\nDailyRent=3000\r\n")
                    status, text = run_check(locale, windows_path(path))
                    self.assertEqual(status, 0, text)
                    self.assertIn("Line 1: " + shown + "\n", text.replace("\r\n", "\n"))
                    status, out = run_check(locale, "--json", windows_path(path))
                    line = json.loads(out)["lines"][0]
                    self.assertEqual((line["text"], line["encoding"], line["bytes"]),
                                     (shown, encoding, note.hex().upper()))


if __name__ == "__main__":
    unittest.main()
