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


# Every ANSI code page of Windows, chosen with --code-page in a Windows whose own is 1252: a note
# in it, as the player reads it.
CHOSEN = [
    (874, "; ค่าเช่า 30 ดอลลาร์"),
    (932, "; 家賃は一日 ５０ ドル"),
    (936, "; 每天三十美元"),
    (949, "; 하루 30달러"),
    (950, "; 每天三十美元"),
    (1250, "; czynsz 30 zł"),
    (1251, "; аренда 50 руб."),
    (1252, "; Miete für den Tag"),
    (1253, "; ενοίκιο 30 δολάρια"),
    (1254, "; günlük kira"),
    (1255, "; שכירות"),
    (1256, "; اجاره روزانه"),
    (1257, "; nuoma per dieną"),
    (1258, "; thuê nhà đ"),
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

    def test_every_ansi_code_page_by_its_number(self):
        with tempfile.TemporaryDirectory(prefix="rent-code-page-") as scratch:
            path = os.path.join(scratch, "rent_config.ini")
            for page, shown in CHOSEN:
                with self.subTest(page=page):
                    note = shown.encode(f"cp{page}")
                    with open(path, "wb") as file:
                        file.write(note + b"\r\nDailyRent=3000\r\n")
                    option = f"--code-page={page}"
                    status, text = run_check("C.UTF-8", option, windows_path(path))
                    self.assertEqual(status, 0, text)
                    text = text.replace("\r\n", "\n")
                    self.assertIn("Line 1: " + shown + "\n", text)
                    self.assertIn(f"shown in the code page windows-{page}.", text)
                    status, out = run_check("C.UTF-8", "--json", option, windows_path(path))
                    line = json.loads(out)["lines"][0]
                    self.assertEqual((line["text"], line["encoding"]), (shown, f"windows-{page}"))

    def test_a_byte_that_is_no_character_is_the_files_byte(self):
        with tempfile.TemporaryDirectory(prefix="rent-code-page-") as scratch:
            path = os.path.join(scratch, "rent_config.ini")
            with open(path, "wb") as file:
                file.write(b"; 50 \x81\r\nDailyRent=3000\r\n")
            status, text = run_check("C.UTF-8", windows_path(path))
            self.assertIn("Line 1: ; 50 \\x81\n", text.replace("\r\n", "\n"))
            status, out = run_check("C.UTF-8", "--json", windows_path(path))
            line = json.loads(out)["lines"][0]
            self.assertEqual((line["text"], line["bytes"]), ("; 50 \ufffd", "3B20353020" "81"))


if __name__ == "__main__":
    unittest.main()
