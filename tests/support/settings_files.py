"""Settings files for the scripts and Python tests that feed the plug-in or the settings check,
built as tests/support/settings_files.h builds them for the C++ tests."""

import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "config",
                       "rent_config.h")


def _read_limit():
    """kRentConfigReadLimit, as src/config/rent_config.h defines it."""
    with open(_HEADER) as header:
        found = re.search(r"kRentConfigReadLimit = std::size_t\{1\} << (\d+);", header.read())
    if not found:
        raise RuntimeError(f"{_HEADER} no longer defines kRentConfigReadLimit as 1 << N")
    return 1 << int(found.group(1))


# The bytes of a settings file the reader takes at most.
READ_LIMIT = _read_limit()


def padded_to_read_limit(head, tail):
    """`head`, then a comment line that pads, then `tail` (bytes): exactly READ_LIMIT bytes, so
    the last byte of `tail` is the last byte the reader takes. `head` must end a line."""
    padding = READ_LIMIT - len(head) - len(tail) - 2  # the comment's ';' and line feed
    if padding < 0:
        raise ValueError("no room to pad to the read limit")
    return head + b";" + b"x" * padding + b"\n" + tail
