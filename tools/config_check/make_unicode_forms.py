#!/usr/bin/env python3
"""Writes unicode_forms.inc and code_pages.inc. unicode_forms.inc holds the characters a
player may type in place of those a settings line uses (the letters of the setting and unit
names, digits, blanks, "=", ":", signs, separators), each with the ASCII character it stands
for. From Unicode's own data, as Debian ships it:

- compatibility forms (full-width letters and digits, the ideographic and no-break spaces,
  full-width "=" and ":"): the compatibility decompositions of UnicodeData.txt (unicode-data);
- letters with a mark on an ASCII letter (the Turkish dotted capital I): its canonical
  decomposition there;
- look-alike letters of the Cyrillic, Greek and Latin scripts (Cyrillic e, Turkish dotless i):
  Unicode's confusables, as python3-confusable-homoglyphs ships them;
- currency signs (general category Sc) but the cent signs, which stand for "$";
- invisible characters (zero-width space and joiner, soft hyphen, byte-order mark):
  Default_Ignorable_Code_Point of DerivedCoreProperties.txt.

Only the Basic Multilingual Plane: keyboards and input methods type nothing beyond it that
stands for these characters.

code_pages.inc and double_byte_code_pages.inc hold the ANSI code pages of Windows, which the
native build can decode a file from.

    make_unicode_forms.py DIR           writes both files into DIR
    make_unicode_forms.py --check DIR   exit 1 when either differs from what would be written
"""

import json
import re
import sys
from pathlib import Path

from generated_tables import write_or_check
from settings_table import read_settings

UNICODE_DIR = Path("/usr/share/unicode")
CONFUSABLES = Path("/usr/lib/python3/dist-packages/confusable_homoglyphs/confusables.json")
CONFUSABLES_PACKAGE = "python3-confusable-homoglyphs"

# The characters a settings line is made of: the setting names and units (rent_config.h's
# kSettings), digits, blanks and the separators and signs the check reads.
SETTING_WORDS = "".join(setting["name"] + setting["unit"] for setting in read_settings())
LETTERS = set(SETTING_WORDS.upper()) | set(SETTING_WORDS.lower())
TARGETS = LETTERS | set("0123456789 =:+-.,'$;#/")
CENT_SIGNS = (0x00A2, 0xFFE0)
LOOK_ALIKE_SCRIPTS = ("CYRILLIC", "GREEK", "LATIN")


def unicode_version():
    first = (UNICODE_DIR / "DerivedCoreProperties.txt").read_text().splitlines()[0]
    return re.search(r"(\d+\.\d+\.\d+)", first).group(1)


def read_unicode_data():
    """Code point -> (name, general category, decomposition)."""
    data = {}
    for line in (UNICODE_DIR / "UnicodeData.txt").read_text().splitlines():
        fields = line.split(";")
        point = int(fields[0], 16)
        if point > 0xFFFF:
            break
        data[point] = (fields[1], fields[2], fields[5])
    return data


def full_decomposition(point, data, compatibility):
    """The code points `point` decomposes to, recursively."""
    entry = data.get(point)
    if entry is None or not entry[2]:
        return [point]
    parts = entry[2].split()
    if parts[0].startswith("<"):
        if not compatibility:
            return [point]
        parts = parts[1:]
    result = []
    for part in parts:
        result += full_decomposition(int(part, 16), data, compatibility)
    return result


def default_ignorable():
    points = set()
    for line in (UNICODE_DIR / "DerivedCoreProperties.txt").read_text().splitlines():
        match = re.match(r"([0-9A-F]+)(?:\.\.([0-9A-F]+))?\s*; Default_Ignorable_Code_Point", line)
        if match:
            first = int(match.group(1), 16)
            last = int(match.group(2) or match.group(1), 16)
            points.update(range(first, min(last, 0xFFFF) + 1))
    return points


def forms():
    data = read_unicode_data()
    table = {}
    for point, (name, category, _) in data.items():
        if point < 0x80 or name.startswith("<"):
            continue
        compat = full_decomposition(point, data, True)
        canonical = full_decomposition(point, data, False)
        marks = all(data.get(p, ("", "", ""))[1] == "Mn" for p in canonical[1:])
        if len(compat) == 1 and chr(compat[0]) in TARGETS:
            kind = "FullWidth" if name.startswith("FULLWIDTH") else "Compatibility"
            table[point] = (chr(compat[0]), kind, name)
        elif len(canonical) > 1 and chr(canonical[0]) in LETTERS and marks:
            table[point] = (chr(canonical[0]), "Marked", name)
    for point, (name, category, _) in data.items():
        # Currency signs stand for a sum in whole money, as "$" does; the cent signs for cents.
        if category == "Sc" and point >= 0x80 and point not in table and point not in CENT_SIGNS:
            table[point] = ("$", "Currency", name)
    confusables = json.loads(CONFUSABLES.read_text())
    for char, alikes in confusables.items():
        point = ord(char) if len(char) == 1 else None
        if point is None or point < 0x80 or point > 0xFFFF or point in table:
            continue
        name, category, _ = data.get(point, ("", "", ""))
        if not name.startswith(LOOK_ALIKE_SCRIPTS) or not category.startswith("L"):
            continue
        for alike in alikes:
            if alike["c"] in LETTERS:
                table[point] = (alike["c"], "LookAlike", name)
                break
    for point in default_ignorable():
        if point in data and point not in table and not data[point][0].startswith("<"):
            table[point] = ("", "Invisible", data[point][0])
    return table


def render():
    version = unicode_version()
    lines = [
        "// Generated by make_unicode_forms.py: do not edit. The characters a player may type in",
        "// place of those a settings line uses, each with the ASCII character it stands for",
        "// (none for an invisible one). Sources: UnicodeData.txt and DerivedCoreProperties.txt of",
        f"// Unicode {version} (Debian's unicode-data), and Unicode's confusables as Debian's",
        f"// {CONFUSABLES_PACKAGE} ships them. Sorted by code point.",
    ]
    for point, (ascii, kind, name) in sorted(forms().items()):
        text = "\\\\" if ascii == "\\" else ("\\'" if ascii == "'" else ascii)
        char = f"'{text}'" if ascii else "0"
        lines.append(f'{{0x{point:04X}, {char}, FormKind::{kind}, "{name}"}},')
    return "\n".join(lines) + "\n"


# The ANSI code pages of Windows, which the native build can show a file in (Windows asks the
# system instead): single bytes, and the double-byte ones' lead bytes with their trail bytes.
CODE_PAGES = (874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258)
DOUBLE_BYTE_CODE_PAGES = (932, 936, 949, 950)
FIRST_TRAIL, LAST_TRAIL = 0x40, 0xFE


def decoded(data, page):
    try:
        text = data.decode(f"cp{page}")
    except UnicodeDecodeError:
        return 0
    # One character, and none that the code page leaves undefined (a C1 control).
    if len(text) != 1 or 0x80 <= ord(text) < 0xA0 or ord(text) > 0xFFFF:
        return 0
    return ord(text)


def rows_of(points):
    rows = [", ".join(points[i:i + 8]) for i in range(0, len(points), 8)]
    return ",\n    ".join(rows)


def render_code_pages():
    lines = [
        "// Generated by make_unicode_forms.py: do not edit. Bytes 0x80 to 0xFF of the ANSI code",
        "// pages the native build shows files in, as code points (0: no character, or a lead",
        "// byte of a double-byte code page), from Python's codecs.",
    ]
    for page in CODE_PAGES:
        points = [f"0x{decoded(bytes([byte]), page):04X}" for byte in range(0x80, 0x100)]
        lines.append(f"{{{page}, {{" + rows_of(points).replace("0x0000", "0") + "}},")
    return "\n".join(lines) + "\n"


def render_double_byte():
    lines = [
        "// Generated by make_unicode_forms.py: do not edit. The double-byte ANSI code pages",
        f"// ({', '.join(map(str, DOUBLE_BYTE_CODE_PAGES))}): for each lead byte, the code points of "
        f"its trail bytes 0x{FIRST_TRAIL:02X} to",
        f"// 0x{LAST_TRAIL:02X} (0: no character), from Python's codecs. Sorted by code page and lead byte.",
    ]
    for page in DOUBLE_BYTE_CODE_PAGES:
        for lead in range(0x81, 0x100):
            points = [decoded(bytes([lead, trail]), page)
                      for trail in range(FIRST_TRAIL, LAST_TRAIL + 1)]
            if not any(points):
                continue
            shown = [f"0x{point:04X}" if point else "0" for point in points]
            lines.append(f"{{{page}, 0x{lead:02X}, {{" + rows_of(shown) + "}},")
    return "\n".join(lines) + "\n"


OUTPUTS = {
    "unicode_forms.inc": render,
    "code_pages.inc": render_code_pages,
    "double_byte_code_pages.inc": render_double_byte,
}


def main(arguments):
    return write_or_check(OUTPUTS, arguments, __doc__, "make_unicode_forms.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
