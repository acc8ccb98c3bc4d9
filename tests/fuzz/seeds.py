#!/usr/bin/env python3
"""The fuzzers' seeds, one table for both corpora, and the padded form of an input that stands
for a file longer than itself (padded_input.h gives the same form in C++).

    tests/fuzz/seeds.py    # writes corpus/check/ and corpus/config/ anew from the table

Each target has a corpus of its own: the settings check's fuzzer takes an input as the file (in
its padded form, where it has one), the reader's fuzzer takes 8 bytes of starting settings first
(DailyRent, then BountyAfterDays, 32 bits each, little-endian). A seed is named for what it
shows; tests/fuzz/corpus_test.cpp holds each seed of the check's corpus to its name. Run it
after a change to the table, and commit the corpora it writes.
"""

import os
import struct
import sys

# An input that starts with these bytes is in the padded form.
PAD_MARK = b"\0PAD"
# Past what the plug-in reads (1 MiB) and the settings check looks at after it (1 MiB).
MAX_PADDING = (2 << 20) + 4096


def padded(head, count, unit, tail):
    """The input for the file `head` + `count` bytes of `unit` repeated + `tail`."""
    return (PAD_MARK + count.to_bytes(3, "little") + len(head).to_bytes(2, "little")
            + bytes([len(unit)]) + unit + head + tail)


def file_bytes(data):
    """The file an input stands for."""
    if not data.startswith(PAD_MARK) or len(data) < 10:
        return data
    count = min(int.from_bytes(data[4:7], "little"), MAX_PADDING)
    at = int.from_bytes(data[7:9], "little")
    unit = data[10:10 + data[9]] or b"x"
    rest = data[10 + data[9]:]
    padding = (unit * (count // len(unit) + 1))[:count]
    return rest[:at] + padding + rest[at:]


def seeds():
    """Name, starting settings for the reader's fuzzer, and input of each seed."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    from settings_files import READ_LIMIT

    def to_limit(head, tail, past=b""):
        """`head`, a comment line that pads, then `tail` ending on the read limit's last byte,
        then `past`."""
        count = READ_LIMIT - len(head) - len(tail) - 2  # the comment's ';' and line feed
        return padded(head + b";", count, b"x", b"\n" + tail + past)

    return SMALL_SEEDS + [
        # Files longer than their inputs: the read limit cuts a line, or falls just after one.
        ("read-limit-cuts-a-line", DEFAULTS,
         to_limit(b"DailyRent=100\n", b"DailyRent=750", b" and more\nBountyAfterDays=2\n")),
        ("read-limit-after-a-line-feed", DEFAULTS,
         to_limit(b"DailyRent=100\n", b"DailyRent=75\n", b"DailyRent=1\n")),
        ("read-limit-between-cr-and-lf", DEFAULTS,
         to_limit(b"DailyRent=100\n", b"DailyRent=75\r", b"\nDailyRent=1\n")),
        ("read-limit-inside-the-first-line", DEFAULTS,
         padded(b"DailyRent=750", READ_LIMIT, b" ", b"\nBountyAfterDays=2\n")),
        ("read-limit-and-more-past-the-look", DEFAULTS,
         padded(b"BountyAfterDays=3\n", MAX_PADDING, b"x", b"\nDailyRent=1\n")),
    ]


DEFAULTS = (5000, 7)
SMALL_SEEDS = [
    ("blank-values", (-2147483648, -5), b"DailyRent=   \t\x0b\x0c\r\nBountyAfterDays=\r\r\n"),
    ("bytes", DEFAULTS, b"Daily\x00Rent=1\nDailyRent=\x802\n\xff\nBountyAfterDays=\xa09\n"),
    # The reader takes the file in chunks of 512 bytes: a CR LF and a lone CR across the first
    # boundary.
    ("chunk-crlf", DEFAULTS, b"x" * 511 + b"\r\nDailyRent=7\r\n"),
    ("chunk-lone-cr", DEFAULTS,
     b"x" * 505 + b"\nDaily\rRent=9\nBountyAfterDays=3\r\rDailyRent=1\n"),
    ("cr-only", DEFAULTS, b"DailyRent=750\rBountyAfterDays=3\r"),
    ("crlf", DEFAULTS, b"DailyRent=750\r\nBountyAfterDays=3\r\n\r\n"),
    ("ctrl-z", DEFAULTS, b"BountyAfterDays=2\r\nDailyRent=75\x1a0\r\nBountyAfterDays=1\r\n"),
    ("example", DEFAULTS, b"[Rent]\n; rent in cents per day\nDailyRent=750\n"
                          b"BountyAfterDays = 3\nBountyAfterDays=10 days\n"),
    ("limits", (1, 1),
     b"DailyRent=2147483648\nBountyAfterDays=-2147483649\nDailyRent=-2147483648"),
    ("long-digits", (-1, 0),
     b"DailyRent=99999999999999999999\nBountyAfterDays=-000000000000002147483648\n"),
    ("mistakes", DEFAULTS,
     b"DailyRent =750\r\n  BountyAfterDays=1\r\nDailyRent=1250 ; twelve fifty\r\n"),
    ("names-written-otherwise", DEFAULTS,
     b"'DailyRent': 750,\r\nDailyRent\xe2\x82\xac=150\r\nDailyRentthirty dollars\r\n"
     b"\xe2\x80\x99BountyAfterDays\xe2\x80\x99=3\r\n"),
    ("other-line-breaks", DEFAULTS,
     b"; rent\x0bDailyRent=750\xe2\x80\xa8BountyAfterDays=3\xc2\x85; note\r\n"),
    ("repeats", (-7, 2147483647),
     b"DailyRent=1=2\nBountyAfterDays\nBountyAfterDays=4\nBountyAfterDays=\nDailyRent==5\n"),
    ("signs", DEFAULTS, b"DailyRent=+250\nBountyAfterDays=- 3\nDailyRent=0x250\nBountyAfterDays=-\n"),
    ("utf16le", DEFAULTS, b"\xff\xfe" + "DailyRent=750\r\nBountyAfterDays=3\r\n".encode("utf-16-le")),
    ("utf8-bom", DEFAULTS, b"\xef\xbb\xbfDailyRent=750\r\nBountyAfterDays=3\r\n"),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for target in ("check", "config"):
        folder = os.path.join(here, "corpus", target)
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            os.remove(os.path.join(folder, old))
        for name, (rent, days), data in seeds():
            prefix = struct.pack("<ii", rent, days) if target == "config" else b""
            with open(os.path.join(folder, name), "wb") as seed:
                seed.write(prefix + data)


if __name__ == "__main__":
    main()
