"""What rentsim reads and writes outside its runs: the modder's files, read as the settings check
reads them (a regular file or nothing, never a wait on a pipe or a device, never more than a
bound), and its own output, where a failed write is a failure and no byte of input reaches a
terminal raw."""

import errno
import os
import re
import stat
import sys

from . import RunError, UsageError

# A scenario file holds one option a line: a year of daily jumps is 5 KiB, a hundred thousand
# jumps 2 MiB. Longer files are refused, not read.
SCENARIO_LIMIT = 16 << 20
# More than both the plug-in (1 MiB) and the settings check (the 1 MiB the plug-in reads and
# 1 MiB past it) read of a settings file: a longer file is copied that far for the run, and
# both read the copy as they would the whole file.
CONFIG_COPY_LIMIT = 16 << 20

# Control characters, and the bytes of the command line that are no UTF-8 (Python holds them as
# lone surrogates): shown as \xHH, as the settings check shows them.
UNSAFE = re.compile("[\x00-\x09\x0b-\x1f\x7f-\x9f\udc80-\udcff]")


def shown(text):
    """`text` with every control character (the line feed aside) and every byte that is no
    UTF-8 as \\xHH: safe on any terminal."""
    return UNSAFE.sub(lambda match: f"\\x{ord(match.group()) & 0xFF:02x}", str(text))


# A file's name in a message: long enough for the paths modders use, not for the megabyte that a
# scenario line may hold where a name goes (the engine's bound, shown_text.h).
NAME_SHOWN = 200


def shown_name(path):
    """`path` cut to NAME_SHOWN characters (three fewer and "...")."""
    text = str(path)
    return text if len(text) <= NAME_SHOWN else text[:NAME_SHOWN - 3] + "..."


def kind(mode):
    """What a name that is no regular file stands for."""
    if stat.S_ISDIR(mode):
        return "a directory"
    if stat.S_ISFIFO(mode):
        return "a named pipe (FIFO)"
    if stat.S_ISSOCK(mode):
        return "a socket"
    return "a device"


def read_bounded(path, limit, what):
    """The bytes of the regular file at `path`, `limit` at most; `whole` says whether they are
    all of it. Anything else is bad input (UsageError): a name that is no file or cannot be read
    gets one sentence that says which."""
    name = shown_name(path)
    try:
        status = os.stat(path)
    except OSError as error:
        if error.errno == errno.ENOENT:
            raise UsageError(f"the {what} {name} does not exist") from None
        raise UsageError(f"cannot read the {what} {name}: {error.strerror}") from None
    if not stat.S_ISREG(status.st_mode):
        raise UsageError(f"the {what} {name} is {kind(status.st_mode)}, not a file")
    try:
        # Non-blocking: were the name a pipe by now, opening it would not wait for a writer.
        descriptor = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except OSError as error:
        raise UsageError(f"cannot read the {what} {name}: {error.strerror}") from None
    try:
        if not stat.S_ISREG(os.fstat(descriptor).st_mode):
            raise UsageError(f"the {what} {name} is no longer a file")
        chunks, size = [], 0
        while size <= limit:
            chunk = os.read(descriptor, min(1 << 20, limit + 1 - size))
            if not chunk:
                break
            chunks.append(chunk)
            size += len(chunk)
    except OSError as error:
        raise UsageError(f"cannot read the {what} {name}: {error.strerror}") from None
    finally:
        os.close(descriptor)
    content = b"".join(chunks)
    return content[:limit], len(content) <= limit


class OutputError(Exception):
    """Standard output could not take what rentsim wrote: exit status 1."""


def failure(error):
    if isinstance(error, BrokenPipeError) or error.errno == errno.EPIPE:
        return "nothing reads it (a broken pipe)"
    if error.errno == errno.EBADF:
        return "it is closed"
    return error.strerror or str(error)


class Output:
    """Standard output for the table, the CSV, the trace and the check's report: text goes
    out with control characters shown as \\xHH, and a write that fails (a full disk, a closed
    output, a pipe nobody reads) raises OutputError."""

    def __init__(self, stream):
        self.stream = stream

    def write(self, text):
        if self.stream is None:
            raise OutputError("it is closed")
        try:
            return self.stream.write(shown(text))
        except OSError as error:
            raise OutputError(failure(error)) from None

    def flush(self):
        if self.stream is None:
            return
        try:
            self.stream.flush()
        except OSError as error:
            raise OutputError(failure(error)) from None


def discard_output():
    """Standard output goes nowhere from here on, so the interpreter's last flush of what is
    left in its buffer cannot fail once more at exit."""
    try:
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 1)
        os.close(null)
    except OSError:
        pass


def say(message, escaped=True):
    """One line on standard error, where standard error can take it; with `escaped`, control
    characters shown as \\xHH (the build's own lines keep theirs, its colours among them)."""
    if sys.stderr is None:
        return
    try:
        print(shown(message) if escaped else message, file=sys.stderr, flush=True)
    except (OSError, AttributeError):
        pass


def hold_closed_streams():
    """Standard streams the caller closed are held by the null device opened for reading, so
    no file rentsim opens takes their place, and a write to them fails as it would have."""
    for descriptor in (0, 1, 2):
        try:
            os.fstat(descriptor)
        except OSError:
            try:
                placeholder = os.open(os.devnull, os.O_RDONLY)
            except OSError:
                continue
            if placeholder != descriptor:
                os.close(placeholder)


def write_bytes(path, content, what):
    try:
        with open(path, "wb") as file:
            file.write(content)
    except OSError as error:
        raise RunError(f"cannot write the {what} {shown_name(path)}: {error.strerror}") from None
