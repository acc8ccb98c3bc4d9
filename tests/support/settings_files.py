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


def settings_table():
    """The settings as the plug-in's table in src/config/rent_config.h lists them, in its order:
    (name, default, unit) with unit "Cents" or "Days"."""
    with open(_HEADER) as header:
        rows = re.findall(r'\{"(\w+)", (-?\d+), Unit::(\w+)\}', header.read())
    if not rows:
        raise RuntimeError(f"{_HEADER} no longer lists the settings as {{\"Name\", default, Unit::X}}")
    return [(name, int(default), unit) for name, default, unit in rows]


def default_settings():
    """Each setting's default by name."""
    return {name: default for name, default, _ in settings_table()}
