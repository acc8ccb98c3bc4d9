#!/usr/bin/env python3
"""Writes the world the fix loop's players come from, as C++ rows: every numeric numbering
system's digits, and for every language CLDR describes its own digits and their separators,
the separators and grouping of its ASCII digits, the ANSI code page Windows saves it in, the
US dollar's sign and name, its own currency's sign and name, how it writes n days and n weeks,
and n hours, minutes, months and years, whole, abbreviated and narrow.
Also the superscript digits, from UnicodeData.txt. Sources: Debian's unicode-cldr-core and
unicode-data, read at build time, so the rows follow whatever data the machine has.

    make_world.py OUTPUT [--cldr DIR] [--unicode-data FILE]
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ET

DEFAULT_CLDR = "/usr/share/unicode/cldr/common"
DEFAULT_UNICODE_DATA = "/usr/share/unicode/UnicodeData.txt"


def c_string(text):
    """A C++ string literal of the UTF-8 bytes; octal escapes never swallow a following digit."""
    out = []
    for byte in text.encode("utf-8"):
        if 0x20 <= byte < 0x7F and chr(byte) not in '"\\?':
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def numbering_systems(cldr):
    root = ET.parse(os.path.join(cldr, "supplemental", "numberingSystems.xml")).getroot()
    systems = {}
    for system in root.iter("numberingSystem"):
        digits = system.get("digits")
        if system.get("type") == "numeric" and digits and len(digits) == 10:
            systems[system.get("id")] = digits
    return systems


def current_currencies(cldr):
    """Region to the currency it uses today."""
    root = ET.parse(os.path.join(cldr, "supplemental", "supplementalData.xml")).getroot()
    currencies = {}
    for region in root.iter("region"):
        for currency in region.findall("currency"):
            if currency.get("to") is None and currency.get("tender") != "false":
                currencies[region.get("iso3166")] = currency.get("iso4217")
                break
    return currencies


def likely_subtags(cldr):
    """Language to its likely script and region."""
    root = ET.parse(os.path.join(cldr, "supplemental", "likelySubtags.xml")).getroot()
    likely = {}
    for subtag in root.iter("likelySubtag"):
        source, target = subtag.get("from"), subtag.get("to").split("_")
        if "_" not in source and len(target) == 3:
            likely[source] = (target[1], target[2])
    return likely


# The ANSI code pages Windows gives the languages of each script, tried in this order: a file a
# player saves as "ANSI" is in the first that holds the language's words.
SCRIPT_CODE_PAGES = {"Latn": [1252, 1250, 1257, 1254, 1258], "Cyrl": [1251], "Grek": [1253],
                     "Hebr": [1255], "Arab": [1256], "Thai": [874], "Jpan": [932],
                     "Hans": [936], "Hant": [950], "Kore": [949]}


def ansi_code_page(script, words):
    for page in SCRIPT_CODE_PAGES.get(script, []):
        try:
            for word in words:
                word.encode("cp%d" % page)
            return page
        except UnicodeEncodeError:
            continue
    return 0


def plain(element):
    """An element that is no alternative form and no draft CLDR does not vouch for."""
    return element.get("alt") is None and element.get("draft") not in ("unconfirmed",)


def first_text(parent, path):
    if parent is None:
        return ""
    for element in parent.findall(path):
        if plain(element) and element.text:
            return element.text.strip()
    return ""


# The spans other than days and weeks that players write in place of days, in the order of the
# rows' spans (world.h).
OTHER_SPANS = ("duration-hour", "duration-minute", "duration-month", "duration-year")
# Whole, abbreviated and narrow: "{0} hours", "{0} hr", "{0}h".
LENGTHS = ("long", "short", "narrow")


def unit_pattern(units, kind, lengths=("long", "short")):
    if units is None:
        return ""
    for length in lengths:
        unit = units.find("unitLength[@type='%s']/unit[@type='%s']" % (length, kind))
        if unit is None:
            continue
        for pattern in unit.findall("unitPattern"):
            if pattern.get("count") == "other" and pattern.get("case") is None and pattern.text:
                return pattern.text.strip()
    return ""


def currency_words(numbers, code):
    if numbers is None:
        return "", ""
    currency = numbers.find("currencies/currency[@type='%s']" % code)
    if currency is None:
        return "", ""
    name = ""
    for display in currency.findall("displayName"):
        if display.get("count") == "other" and display.text:
            name = display.text.strip()
    return first_text(currency, "symbol"), name


def language_rows(cldr, systems):
    likely, currencies = likely_subtags(cldr), current_currencies(cldr)
    main = os.path.join(cldr, "main")
    root_numbers = ET.parse(os.path.join(main, "root.xml")).getroot().find("numbers")
    rows = []
    for name in sorted(os.listdir(main)):
        language = name[: -len(".xml")]
        if "_" in language or language == "root" or not name.endswith(".xml"):
            continue
        root = ET.parse(os.path.join(main, name)).getroot()
        numbers, units = root.find("numbers"), root.find("units")
        if numbers is None:
            continue
        native = first_text(numbers, "otherNumberingSystems/native") or first_text(
            numbers, "defaultNumberingSystem")
        native = native if native in systems and native != "latn" else ""
        symbols = numbers.find("symbols[@numberSystem='latn']")
        decimal, group = first_text(symbols, "decimal"), first_text(symbols, "group")
        formats = "decimalFormatLength/decimalFormat/pattern"
        pattern = (first_text(numbers, "decimalFormats[@numberSystem='latn']/" + formats) or
                   first_text(numbers, "decimalFormats/" + formats))
        indian = pattern.startswith("#,##,##0")
        native_symbols = numbers.find("symbols[@numberSystem='%s']" % native) if native else None
        native_decimal = first_text(native_symbols, "decimal") or decimal
        native_group = first_text(native_symbols, "group") or group
        dollar_sign, dollar_name = currency_words(numbers, "USD")
        dollar_sign = dollar_sign or currency_words(root_numbers, "USD")[0]
        script, region = likely.get(language, ("", ""))
        own = currencies.get(region, "")
        own_sign, own_name = ("", "") if own in ("", "USD") else currency_words(numbers, own)
        own_sign = own_sign or currency_words(root_numbers, own)[0]
        # A bare "$" names no currency apart from the dollar a player of any country may mean.
        if not own_name or own_sign in ("", "$", "US$"):
            own = own_sign = own_name = ""
        day, week = unit_pattern(units, "duration-day"), unit_pattern(units, "duration-week")
        if not (decimal and group and day and week and dollar_name):
            continue
        spans = tuple(tuple(unit_pattern(units, span, (length,)) for length in LENGTHS)
                      for span in OTHER_SPANS)
        if not all(any(forms) for forms in spans):
            continue
        page = ansi_code_page(script, (dollar_name, day, week))
        rows.append((language, native, native_decimal, native_group, decimal, group, indian,
                     dollar_sign, dollar_name, own, own_sign, own_name, day, week, spans, page))
    return rows


def superscript_digits(unicode_data):
    digits = [""] * 10
    with open(unicode_data, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            decomposition = fields[5].split()
            if len(decomposition) == 2 and decomposition[0] == "<super>":
                base = int(decomposition[1], 16)
                if ord("0") <= base <= ord("9"):
                    digits[base - ord("0")] = chr(int(fields[0], 16))
    return digits


def cell(value):
    """A row's value in C++: a string literal, a bool, a number, or braces around a tuple's."""
    if isinstance(value, str):
        return c_string(value)
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, tuple):
        return "{" + ", ".join(cell(item) for item in value) + "}"
    return str(value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--cldr", default=DEFAULT_CLDR)
    parser.add_argument("--unicode-data", default=DEFAULT_UNICODE_DATA)
    options = parser.parse_args()
    for path, package in ((options.cldr, "unicode-cldr-core"),
                          (options.unicode_data, "unicode-data")):
        if not os.path.exists(path):
            sys.exit("make_world.py: %s is missing: install Debian's %s" % (path, package))
    systems = numbering_systems(options.cldr)
    lines = ["// Written by tests/fixloop/make_world.py from CLDR and UnicodeData.txt: "
             "do not edit."]
    lines.append("inline constexpr NumberingSystem kNumberingSystems[] = {")
    for name, digits in sorted(systems.items()):
        if name != "latn":
            cells = ", ".join(c_string(digit) for digit in digits)
            lines.append("    {%s, {%s}}," % (c_string(name), cells))
    lines.append("};")
    lines.append("inline constexpr Language kLanguages[] = {")
    for row in language_rows(options.cldr, systems):
        lines.append("    " + cell(row) + ",")
    lines.append("};")
    supers = superscript_digits(options.unicode_data)
    if not all(supers):
        sys.exit("make_world.py: UnicodeData.txt lacks a superscript digit")
    lines.append("inline constexpr const char* kSuperscriptDigits[] = {%s};" %
                 ", ".join(c_string(d) for d in supers))
    text = "\n".join(lines) + "\n"
    old = open(options.output, encoding="utf-8").read() if os.path.exists(options.output) else None
    if old != text:
        with open(options.output, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
