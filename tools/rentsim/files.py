"""What rentsim writes: the runner's output passed on as it comes, where a failed write is a
failure, and one line on standard error for each message."""

import errno
import os
import sys

from . import RunError


def foreign(text):
    """A message of another program's (Wine, gnuplot) or a name from the environment, safe on
    any terminal: what the runner writes is safe already (standin/simulation/shown_text.h)."""
    return ascii(str(text))[1:-1]


class OutputError(Exception):
    """Standard output could not take what rentsim wrote: exit status 1."""


def failure(error):
    if isinstance(error, BrokenPipeError) or error.errno == errno.EPIPE:
        return "nothing reads it (a broken pipe)"
    if error.errno == errno.EBADF:
        return "it is closed"
    return error.strerror or str(error)


class Output:
    """Standard output for the runner's bytes (the help, the table, the CSV, the trace, the
    check's report), as they are; a write that fails (a full disk, a closed output, a pipe
    nobody reads) raises OutputError."""

    def __init__(self, stream):
        self.stream = stream.buffer if stream is not None else None

    def write(self, data):
        if self.stream is None:
            raise OutputError("it is closed")
        try:
            self.stream.write(data)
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


def say(message):
    """One line on standard error, where standard error can take it."""
    if sys.stderr is None:
        return
    try:
        print(message, file=sys.stderr, flush=True)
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
        raise RunError(f"cannot write the {what} {foreign(path)}: {error.strerror}") from None
