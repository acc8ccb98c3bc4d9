"""RentConfigCheck on names that lead to no readable file, and with output it cannot write: each
name is called what it is (a device, a pipe, a loop of links, a name too long, a folder out of
reach), with exit status 2, and "not found" only where nothing is there; an output that cannot be
written is exit status 3 with one line on standard error.

CONFIG_CHECK_PROGRAM names the check. The native build runs it as it is; with CONFIG_CHECK_WINE=1
it is the Windows build, run under Wine, which reaches the same files through drive Z:.
"""

import json
import os
import socket
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from wine import wine_command, windows_path  # noqa: E402 (found through the line above)

PROGRAM = os.environ.get("CONFIG_CHECK_PROGRAM", os.path.join(ROOT, "dist", "RentConfigCheck.exe"))
UNDER_WINE = os.environ.get("CONFIG_CHECK_WINE") == "1"
BUILD = "windows" if UNDER_WINE else "native"
# A check that blocked on a pipe or a device would never end: this bounds the wait for one.
HANG_SECONDS = 120
SETTINGS = b"DailyRent=3000\r\nBountyAfterDays=3\r\n"
# Only a user other than root meets permissions.
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.getuid() == 0 else []


def command(*arguments):
    return wine_command(PROGRAM, *arguments) if UNDER_WINE else [PROGRAM, *arguments]


def name_of(path):
    """How the check is given a file of the scratch folder."""
    return windows_path(path) if UNDER_WINE else path


def write(path, content=SETTINGS):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(content)
    return path


# Each maker gets the scratch folder and returns the name to check.
def settings_file(scratch):
    return name_of(write(os.path.join(scratch, "game", "rent_config.ini")))


def missing(scratch):
    return name_of(os.path.join(scratch, "rent_config.ini"))


def folder(scratch):
    os.mkdir(os.path.join(scratch, "rent_config.ini"))
    return name_of(os.path.join(scratch, "rent_config.ini"))


def fifo(scratch):
    os.mkfifo(os.path.join(scratch, "rent_config.ini"))
    return name_of(os.path.join(scratch, "rent_config.ini"))


def unix_socket(scratch):
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(os.path.join(scratch, "rent_config.ini"))
    listener.close()  # the socket file stays
    return name_of(os.path.join(scratch, "rent_config.ini"))


def link_to_itself(scratch):
    os.symlink("rent_config.ini", os.path.join(scratch, "rent_config.ini"))
    return name_of(os.path.join(scratch, "rent_config.ini"))


def folder_link_loop(scratch):
    os.symlink("b", os.path.join(scratch, "a"))
    os.symlink("a", os.path.join(scratch, "b"))
    return name_of(os.path.join(scratch, "a", "rent_config.ini"))


def broken_link(scratch):
    os.symlink("gone.ini", os.path.join(scratch, "rent_config.ini"))
    return name_of(os.path.join(scratch, "rent_config.ini"))


def file_on_the_way(scratch):
    write(os.path.join(scratch, "game"))
    return name_of(os.path.join(scratch, "game", "rent_config.ini"))


def name_too_long(scratch):
    return os.path.join(scratch, *["a" * 200] * 25, "rent_config.ini")  # 5,000 characters and more


def folder_without_permission(scratch):
    path = write(os.path.join(scratch, "game", "rent_config.ini"))
    os.chmod(os.path.dirname(path), 0)
    return path


def file_without_permission(scratch):
    path = write(os.path.join(scratch, "rent_config.ini"))
    os.chmod(path, 0)
    return path


def named(name):
    return lambda scratch: name


def with_settings_file(name):
    """A settings file in the case's folder, and `name` in that folder, as the check is given."""
    def make(scratch):
        write(os.path.join(scratch, "rent_config.ini"))
        return name_of(os.path.join(scratch, name))
    return make


# What the check is given, the builds the case applies to, its exit status and words of its
# report. No report says "rename it", and none with status 2 says "Not found".
NAMES = [
    ("a settings file", settings_file, "native windows", 0, ["Found"]),
    ("nothing there", missing, "native windows", 1, ["Not found."]),
    ("a folder", folder, "native windows", 2, ["This is a folder, not a file"]),
    ("a FIFO", fifo, "native windows", 2, ["This is a named pipe (FIFO), not a file"]),
    ("a socket", unix_socket, "native windows", 2, ["socket", "not a file"]),
    ("/dev/null", named("/dev/null"), "native", 2, ["This is a device, not a file"]),
    ("/dev/null through Z:", named(r"Z:\dev\null"), "windows", 2,
     ["This is a device, not a file"]),
    ("/dev/zero through Z:", named(r"Z:\dev\zero"), "windows", 2,
     ["This is a device, not a file"]),
    ("a link to itself", link_to_itself, "native windows", 2, ["a loop of symbolic links"]),
    ("a loop of folder links", folder_link_loop, "native windows", 2,
     ["a loop of symbolic links"]),
    ("a link to nothing", broken_link, "native", 2, ["a symbolic link to gone.ini"]),
    ("a file on the way", file_on_the_way, "native windows", 2, ["is a file, not a folder"]),
    ("a name too long", name_too_long, "native", 2, ["too long for the system"]),
    ("a folder without permission", folder_without_permission, "native", 2,
     ["no permission to look inside a folder"]),
    ("a file without permission", file_without_permission, "native", 2,
     ["no permission to read this file"]),
    # Windows keeps these names for devices, in any case, with any extension, in any folder.
    ("NUL", named("NUL"), "windows", 2, ["This is a device", "the name NUL "]),
    ("nul.ini", named("nul.ini"), "windows", 2, ["This is a device", "the name nul "]),
    ("CON", named("CON"), "windows", 2, ["This is a device"]),
    ("Aux.txt", named("Aux.txt"), "windows", 2, ["This is a device"]),
    ("COM1", named("COM1"), "windows", 2, ["This is a device"]),
    ("prn", named("prn"), "windows", 2, ["This is a device"]),
    ("LPT1.ini", named("LPT1.ini"), "windows", 2, ["This is a device"]),
    ("NUL in a folder", lambda scratch: name_of(os.path.join(scratch, "NUL.ini")), "windows", 2,
     ["This is a device"]),
    (r"\\.\NUL", named(r"\\.\NUL"), "windows", 2, ["This is a device"]),
    (r"\\?\NUL", named(r"\\?\NUL"), "windows", 2, ["This is a device"]),
    (r"\\.\COM1", named(r"\\.\COM1"), "windows", 2, ["This is a device"]),
    (r"\\.\pipe\rent", named(r"\\.\pipe\rent"), "windows", 2, ["This is a named pipe"]),
    (r"\\?\pipe\rent", named(r"\\?\pipe\rent"), "windows", 2, ["This is a named pipe"]),
    ("a file named with the long-path prefix", lambda scratch: "\\\\?\\" + settings_file(scratch),
     "windows", 0, ["Found"]),
    # Names Windows alters: it opens rent_config.ini, so nothing needs renaming.
    ("a trailing dot", with_settings_file("rent_config.ini."), "windows", 0,
     ["Windows reads this name as rent_config.ini"]),
    ("a trailing blank", with_settings_file("rent_config.ini "), "windows", 0,
     ["Windows reads this name as rent_config.ini"]),
    ("dots and blanks", with_settings_file("rent_config.ini. ."), "windows", 0,
     ["Windows reads this name as rent_config.ini"]),
    # On Linux these are names like any other, of files that are not there.
    ("NUL natively", named("NUL"), "native", 1, ["Not found."]),
    ("a trailing dot natively", with_settings_file("rent_config.ini."), "native", 1,
     ["Not found."]),
]

# The first line of each text report: several files give several reports, in order.
TITLE = "RentConfigCheck: how RentPlugin reads its settings file"


class NameTest(unittest.TestCase):
    def check_all(self, cases, prefix=()):
        """The check given every case's name at once, as a text report and as JSON."""
        with tempfile.TemporaryDirectory() as scratch:
            os.chmod(scratch, 0o755)  # reachable for the user without permissions
            names = []
            for index, (_, make, _, _, _) in enumerate(cases):
                folder = os.path.join(scratch, str(index))
                os.mkdir(folder)
                names.append(make(folder))

            def run(*arguments):
                return subprocess.run([*prefix, *command(*arguments, *names)], cwd=scratch,
                                      stdin=subprocess.DEVNULL, capture_output=True,
                                      timeout=HANG_SECONDS)
            text, json_run = run(), run("--json")
        texts = text.stdout.decode("utf-8", "replace").split(TITLE)[1:]
        reports = json.loads(json_run.stdout)
        self.assertEqual((len(texts), len(reports)), (len(cases), len(cases)),
                         text.stderr.decode("utf-8", "replace"))
        self.assertEqual(text.returncode, max(case[3] for case in cases))
        for (label, _, _, status, words), report, shown in zip(cases, reports, texts):
            with self.subTest(name=label):
                shown = " ".join(shown.split())
                self.assertEqual(report["exit_status"], status, shown)
                for word in words:
                    self.assertIn(word, shown)
                self.assertNotIn("rename it", shown)
                if status == 2:
                    self.assertNotIn("Not found", shown)
                    self.assertIn(words[0], report["error"])

    def test_every_name_is_called_what_it_is(self):
        cases = [case for case in NAMES if BUILD in case[2].split()]
        self.check_all([case for case in cases if "permission" not in case[0]])
        # Permissions hold only for a user other than root.
        if BUILD == "native":
            self.check_all([case for case in cases if "permission" in case[0]], prefix=NOBODY)


def closed_output(*arguments):
    return ["sh", "-c", 'exec "$@" >&-', "sh", *command(*arguments)]


class OutputTest(unittest.TestCase):
    """An output that cannot be written fails the check with status 3, whatever the report
    said, and says why on standard error where that can be written."""

    CASES = [
        # arguments, standard output, standard error, what standard error says
        (["rent_config.ini"], "/dev/full", "pipe", "No space left on device"),
        (["--json", "rent_config.ini"], "/dev/full", "pipe", "No space left on device"),
        (["--version"], "/dev/full", "pipe", "No space left on device"),
        (["rent_config.ini"], "closed", "pipe", "the output is closed"),
        (["rent_config.ini"], "broken pipe", "pipe", "nothing reads the output (a broken pipe)"),
        (["--json", "missing.ini"], "broken pipe", "pipe", "(a broken pipe)"),
        (["rent_config.ini"], "/dev/full", "/dev/full", None),
    ]

    def test_output_failures(self):
        for arguments, out, err, says in self.CASES:
            with self.subTest(arguments=arguments, out=out, err=err), \
                    tempfile.TemporaryDirectory() as scratch:
                write(os.path.join(scratch, "rent_config.ini"))
                program = closed_output(*arguments) if out == "closed" else command(*arguments)
                reader = None
                if out == "broken pipe":
                    # The reading end is closed before the check starts: every write fails.
                    reader, stdout = os.pipe()
                    os.close(reader)
                elif out == "/dev/full":
                    stdout = open("/dev/full", "wb")
                else:
                    stdout = None
                stderr = open("/dev/full", "wb") if err == "/dev/full" else subprocess.PIPE
                try:
                    result = subprocess.run(program, cwd=scratch, stdin=subprocess.DEVNULL,
                                            stdout=stdout, stderr=stderr, timeout=HANG_SECONDS)
                finally:
                    for stream in (stdout, stderr):
                        if isinstance(stream, int) and stream > 2:
                            os.close(stream)
                        elif hasattr(stream, "close"):
                            stream.close()
                self.assertEqual(result.returncode, 3)
                if says is not None:
                    lines = result.stderr.decode("utf-8", "replace").splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertTrue(lines[0].startswith(
                        "RentConfigCheck: the output could not be written: "), lines)
                    self.assertIn(says, lines[0])


if __name__ == "__main__":
    unittest.main()
