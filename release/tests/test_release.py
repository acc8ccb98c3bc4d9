"""The release players install: dist/RentPlugin-VERSION.zip, its sample settings, texts and the
programs' version resources.

Run from ctest (the windows-release build sets RENT_VERSION and RENTSIM_RUNNER), or by hand
after a windows-release build:
    RENT_VERSION=1.0.0 python3 -m unittest discover -s release/tests
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from settings_files import default_settings  # noqa: E402 (found through the lines above)
from wine import wine_command, windows_path  # noqa: E402

# The build's version, from project() in CMakeLists.txt: the zip's name carries it.
VERSION = os.environ.get("RENT_VERSION") or sys.exit("RENT_VERSION is not set: see " + __file__)
ZIP_NAME = f"RentPlugin-{VERSION}.zip"
ZIP = os.path.join(ROOT, "dist", ZIP_NAME)
PACKAGE = os.path.join(ROOT, "release", "package.py")
RENTSIM = os.path.join(ROOT, "scripts", "rentsim")
README = "RentPlugin-README.txt"
CHANGELOG = "RentPlugin-CHANGELOG.txt"
LICENSE = "RentPlugin-LICENSE.txt"
# The rent planner page the build packs, when it packs one (the build sets RENT_PLANNER_PAGE).
PAGE = os.environ.get("RENT_PLANNER_PAGE")
PAGE_MEMBERS = ["RentPlanner.html"] if PAGE else []
# The sample settings file: under a name of its own, so extracting an update over an installed
# copy never replaces the player's rent_config.ini.
SAMPLE = "RentPlugin-sample-rent_config.ini"
MEMBERS = ["RentPlugin.asi", "RentConfigCheck.exe", *PAGE_MEMBERS, SAMPLE, README, CHANGELOG,
           LICENSE]
PROGRAMS = ("RentPlugin.asi", "RentConfigCheck.exe")
# Members packed byte for byte as built; the others are texts for Notepad.
AS_BUILT = (*PROGRAMS, *PAGE_MEMBERS)
TEXTS = [name for name in MEMBERS if name not in AS_BUILT]


def release_epoch():
    """The release's date in seconds: SOURCE_DATE_EPOCH as the build saw it, else the commit
    time of HEAD."""
    return int(os.environ.get("SOURCE_DATE_EPOCH") or subprocess.run(
        ["git", "-C", ROOT, "log", "-1", "--format=%ct"], check=True, capture_output=True,
        text=True).stdout)


def zip_date(seconds):
    """A UTC time as a ZIP entry holds it: in two-second steps."""
    return time.gmtime(seconds - seconds % 2)[:6]


def read_zip():
    with zipfile.ZipFile(ZIP) as archive:
        return archive.infolist(), {name: archive.read(name) for name in archive.namelist()}


def unpack(data, names, directory):
    """Writes the zip's members `names` into `directory`; returns their paths by name."""
    paths = {}
    for name in names:
        paths[name] = os.path.join(directory, name)
        with open(paths[name], "wb") as file:
            file.write(data[name])
    return paths


def plugin_defaults():
    """The defaults as the plug-in's table of settings sets them."""
    return default_settings()


def windows_dlls():
    """The DLLs every supported Windows has, in lower case: the lines of release/windows_dlls.txt
    that are neither blank nor comments ('#')."""
    with open(os.path.join(ROOT, "release", "windows_dlls.txt")) as listing:
        lines = (line.strip() for line in listing)
        return {line.lower() for line in lines if line and not line.startswith("#")}


def section(text, title):
    """The body of a section of the player README: the lines after its title and the dashes
    under it, up to the next such title."""
    lines = text.splitlines()
    titles = [index for index in range(len(lines) - 1)
              if lines[index] and lines[index + 1] == "-" * len(lines[index])]
    start = next(index for index in titles if lines[index] == title) + 2
    end = next((index for index in titles if index > start), len(lines))
    return "\n".join(lines[start:end])


def version_strings(dll):
    """The StringFileInfo values of a PE file's version resource: a UTF-16 key, NULs up to a
    four-byte boundary, the value, a NUL."""
    strings = {}
    for offset in (0, 1):  # the resource may start at an odd byte of the file
        text = dll[offset:].decode("utf-16-le", "replace")
        for key in ("ProductName", "FileDescription", "FileVersion", "ProductVersion",
                    "CompanyName", "LegalCopyright"):
            found = re.search(key + "\0+([^\0]+)\0", text)
            if found and key not in strings:
                strings[key] = found.group(1)
    return strings


class ZipTest(unittest.TestCase):
    def test_holds_the_programs_sample_settings_and_texts_with_fixed_metadata(self):
        # The zip for this build's version, not one an older build left in dist/.
        self.assertTrue(os.path.isfile(ZIP), f"the build left no dist/{ZIP_NAME}")
        infos, data = read_zip()
        self.assertEqual([info.filename for info in infos], MEMBERS)
        for info in infos:
            self.assertEqual(info.date_time, zip_date(release_epoch()), info.filename)
            self.assertEqual(info.external_attr >> 16, 0o100644, info.filename)
        for name in PROGRAMS:
            self.assertEqual(data[name][:2], b"MZ", name)
        if PAGE:
            with open(PAGE, "rb") as page:
                self.assertEqual(data["RentPlanner.html"], page.read())
        # Players open the text files in Notepad: CR LF everywhere, no bare line feed.
        for name in TEXTS:
            self.assertNotIn(b"\n", data[name].replace(b"\r\n", b""), name)
            self.assertTrue(data[name].endswith(b"\r\n"), name)

    def test_packaging_the_same_files_again_gives_the_same_bytes(self):
        _, data = read_zip()
        with open(ZIP, "rb") as file:
            original = file.read()
        with tempfile.TemporaryDirectory() as scratch:
            # Other times, other permissions and another umask than the build had: none of
            # them may reach the archive.
            arguments = []
            for index, (name, path) in enumerate(unpack(data, MEMBERS, scratch).items()):
                os.chmod(path, 0o600 if index % 2 else 0o755)
                os.utime(path, (1234567890 + index, 1234567890 + index))
                arguments += (["--text"] if name not in AS_BUILT else []) + [f"{name}={path}"]
            output = os.path.join(scratch, "again.zip")
            subprocess.run([sys.executable, PACKAGE, output, "--date-from-git", ROOT, *arguments],
                           check=True, preexec_fn=lambda: os.umask(0o077))
            with open(output, "rb") as file:
                self.assertEqual(file.read(), original)

    def test_programs_need_no_dll_that_players_lack(self):
        # Players have Windows and the script host, never MinGW's runtime DLLs.
        allowed = windows_dlls()
        _, data = read_zip()
        with tempfile.TemporaryDirectory() as scratch:
            paths = unpack(data, PROGRAMS, scratch)
            for name, extra in (("RentPlugin.asi", {"scripthookrdr2.dll"}),
                                ("RentConfigCheck.exe", set())):
                headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", paths[name]],
                                         check=True, capture_output=True, text=True).stdout
                imports = {dll.lower() for dll in re.findall(r"DLL Name: (\S+)", headers)}
                self.assertTrue(imports, name)
                self.assertLessEqual(imports, allowed | extra, name)

    def test_version_resource_names_the_product_the_build_version_and_the_licence_holder(self):
        _, data = read_zip()
        copyright_line = next(line for line in data[LICENSE].decode().splitlines()
                              if line.startswith("Copyright"))
        holder = re.fullmatch(r"Copyright \(c\) \d{4} (.+)", copyright_line)
        self.assertTrue(holder, copyright_line)
        for name, description in (("RentPlugin.asi", "rent"),
                                  ("RentConfigCheck.exe", "rent_config.ini")):
            strings = version_strings(data[name])
            self.assertEqual(strings.get("ProductName"), "RentPlugin", name)
            self.assertEqual(strings.get("FileVersion"), VERSION, name)
            self.assertEqual(strings.get("ProductVersion"), VERSION, name)
            self.assertIn(description, strings.get("FileDescription", ""), name)
            self.assertEqual(strings.get("LegalCopyright"), copyright_line, name)
            self.assertEqual(strings.get("CompanyName"), holder.group(1), name)
        self.assertIn(f"RentPlugin {VERSION}", data[README].decode().splitlines()[0])

    def test_licence_is_mit(self):
        _, data = read_zip()
        text = " ".join(data[LICENSE].decode().split())
        self.assertTrue(text.startswith("MIT License Copyright (c) "), text[:80])
        for clause in ("Permission is hereby granted, free of charge, to any person obtaining a "
                       "copy of this software",
                       "The above copyright notice and this permission notice shall be included "
                       "in all copies or substantial portions of the Software.",
                       'THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND'):
            self.assertIn(clause, text)

    def test_changelog_starts_with_this_version(self):
        # A version bump without its entry fails here; older entries follow, newest first.
        _, data = read_zip()
        entries = re.findall(r"^## (\d+\.\d+\.\d+)\b", data[CHANGELOG].decode(), re.MULTILINE)
        self.assertTrue(entries, "the changelog has no entry")
        self.assertEqual(entries[0], VERSION)
        versions = [tuple(map(int, entry.split("."))) for entry in entries]
        self.assertEqual(versions, sorted(set(versions), reverse=True), entries)

    def test_uninstall_names_every_file_of_the_zip_and_no_other(self):
        # And the settings file the player made from the sample, which the zip does not hold.
        infos, data = read_zip()
        uninstall = section(data[README].decode(), "Uninstall")
        named = set(re.findall(r"[A-Za-z][\w-]*\.[A-Za-z]{3,4}\b", uninstall))
        self.assertEqual(named, {info.filename for info in infos} | {"rent_config.ini"}, uninstall)


class ZipDateTest(unittest.TestCase):
    """package.py dates the members by SOURCE_DATE_EPOCH, else HEAD's commit, else 1980, in UTC
    whatever the machine's zone, within what ZIP can hold."""

    NO_GIT = None
    CASES = [
        # (what, SOURCE_DATE_EPOCH, commit date of the tree's only commit, members' date)
        ("the variable, an odd second rounded down", "1700000001", NO_GIT,
         (2023, 11, 14, 22, 13, 20)),
        ("the variable wins over the commit", "1700000000", "2001-02-03T04:05:06+00:00",
         (2023, 11, 14, 22, 13, 20)),
        ("a variable before 1980", "315532799", NO_GIT, (1980, 1, 1, 0, 0, 0)),
        ("a variable after 2107", "99999999999", NO_GIT, (2107, 12, 31, 23, 59, 58)),
        ("the commit", None, "2001-02-03T04:05:07+00:00", (2001, 2, 3, 4, 5, 6)),
        ("a commit made in another zone, in UTC", None, "2001-02-03T23:30:00-05:00",
         (2001, 2, 4, 4, 30, 0)),
        ("no variable and no git", None, NO_GIT, (1980, 1, 1, 0, 0, 0)),
    ]

    def package(self, scratch, epoch, commit_date):
        """Packs one member of a fresh tree in `scratch`; returns package.py's result and the
        members' dates."""
        tree = os.path.join(scratch, "tree")
        os.mkdir(tree)
        with open(os.path.join(tree, "member.txt"), "w") as file:
            file.write("text\n")
        # A zone far from UTC, so local time cannot pass for it.
        environment = {**os.environ, "TZ": "XYZ-14"}
        environment.pop("SOURCE_DATE_EPOCH", None)
        if epoch is not None:
            environment["SOURCE_DATE_EPOCH"] = epoch
        if commit_date is not None:
            git = {**environment, "GIT_AUTHOR_NAME": "a", "GIT_AUTHOR_EMAIL": "a@example.org",
                   "GIT_COMMITTER_NAME": "a", "GIT_COMMITTER_EMAIL": "a@example.org",
                   "GIT_COMMITTER_DATE": commit_date, "GIT_AUTHOR_DATE": commit_date}
            for command in (["init", "-q"], ["add", "member.txt"], ["commit", "-q", "-m", "m"]):
                subprocess.run(["git", "-C", tree, *command], check=True, env=git)
        output = os.path.join(scratch, "out.zip")
        result = subprocess.run([sys.executable, PACKAGE, output, "--date-from-git", tree,
                                 "--text", "member.txt=" + os.path.join(tree, "member.txt")],
                                capture_output=True, text=True, env=environment)
        if result.returncode != 0:
            return result, None
        with zipfile.ZipFile(output) as archive:
            return result, {info.date_time for info in archive.infolist()}

    def test_members_dates(self):
        for what, epoch, commit_date, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as scratch:
                result, dates = self.package(scratch, epoch, commit_date)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(dates, {expected})
                # Only a release with nothing to date it by says so.
                self.assertEqual("dated 1980-01-01" in result.stderr,
                                 epoch is None and commit_date is None, result.stderr)

    def test_a_variable_that_is_no_number_of_seconds_stops_the_packaging(self):
        for epoch in ("tomorrow", "-5", "1.5e9", "١٢٣"):
            with self.subTest(epoch), tempfile.TemporaryDirectory() as scratch:
                result, _ = self.package(scratch, epoch, None)
                self.assertEqual(result.returncode, 2)
                self.assertIn("SOURCE_DATE_EPOCH must be whole seconds", result.stderr)


class SampleConfigTest(unittest.TestCase):
    """The sample rent_config.ini, as players get it, read by the real plug-in."""

    def test_sample_sets_both_keys_to_the_plug_ins_defaults(self):
        _, data = read_zip()
        lines = data[SAMPLE].decode("ascii").splitlines()
        for key, value in plugin_defaults().items():
            self.assertEqual([line for line in lines if line.startswith(key)],
                             [f"{key}={value}"])
        # An editor that adds a byte-order mark spoils the first line only: no setting there.
        self.assertTrue(lines[0].startswith(";"), lines[0])

    def run_check(self, data, settings):
        """RentConfigCheck.exe of the zip on a file holding `settings`: its status and report."""
        with tempfile.TemporaryDirectory() as scratch:
            paths = unpack(data, ["RentConfigCheck.exe"], scratch)
            paths["rent_config.ini"] = os.path.join(scratch, "rent_config.ini")
            with open(paths["rent_config.ini"], "wb") as file:
                file.write(settings)
            result = subprocess.run(wine_command(paths["RentConfigCheck.exe"], "--json",
                                                 windows_path(paths["rent_config.ini"])),
                                    capture_output=True, text=True, stdin=subprocess.DEVNULL)
        return result.returncode, json.loads(result.stdout or "null"), result.stderr

    def test_settings_check_in_the_zip_passes_it(self):
        _, data = read_zip()
        status, report, errors = self.run_check(data, data[SAMPLE])
        self.assertEqual(status, 0, f"{report}{errors}")
        self.assertEqual(report["settings"], plugin_defaults())
        self.assertEqual([line for line in report["lines"] if line["advice"]], [])

    def test_the_way_to_write_a_rent_below_a_dollar_reads_as_written(self):
        # The sample file and the README name the unit after the number; the plug-in's reader
        # (through the check) must take the cents from it.
        _, data = read_zip()
        written = re.search(r"DailyRent=(\d+) cents", data[SAMPLE].decode())
        self.assertTrue(written, "the sample names no rent in cents")
        self.assertIn(written.group(0), data[README].decode())
        status, report, errors = self.run_check(data, written.group(0).encode() + b"\r\n")
        self.assertEqual(report and report["settings"]["DailyRent"], int(written.group(1)),
                         errors)
        self.assertEqual(status, 0, f"{report}{errors}")

    def test_the_check_takes_no_file_of_the_zip_for_a_misnamed_settings_file(self):
        # Extracted as it is, no rent_config.ini yet: the release's own files are no near misses.
        _, data = read_zip()
        with tempfile.TemporaryDirectory() as scratch:
            paths = unpack(data, list(data), scratch)
            result = subprocess.run(wine_command(paths["RentConfigCheck.exe"], "--json"),
                                    cwd=scratch, capture_output=True, text=True,
                                    stdin=subprocess.DEVNULL)
        report = json.loads(result.stdout)
        self.assertEqual((report["found"], report["near_misses"]), (False, []))
        self.assertTrue(report["plugin_in_folder"])

    def test_real_plug_in_reads_exactly_the_defaults_from_it(self):
        _, data = read_zip()
        # Nine days without money: the defaults' rent each day and the bounty on the seventh.
        scenario = ["--days", "9", "--cash", "7000"]
        with tempfile.TemporaryDirectory() as scratch:
            sample = unpack(data, [SAMPLE], scratch)[SAMPLE]
            runs = {}
            for name, config in (("sample", ["--config", sample]), ("none", [])):
                for output in ([], ["--trace"]):
                    result = subprocess.run([RENTSIM, *scenario, *config, *output],
                                            capture_output=True, text=True)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    # Only the line naming the config, and the scratch directory's name in
                    # the trace, may differ.
                    runs[name, bool(output)] = [
                        line for line in result.stdout.splitlines()[1:]
                        if not line.startswith("# working directory")]
        self.assertEqual(runs["sample", False], runs["none", False])
        self.assertEqual(runs["sample", True], runs["none", True])
        defaults = plugin_defaults()
        self.assertIn(f"DailyRent {defaults['DailyRent']} cents", runs["none", False][0])
        self.assertIn(f"a bounty after {defaults['BountyAfterDays']} unpaid days",
                      runs["none", False][0])


def configure_scratch_copy(scratch, options):
    """Configures a copy of the sources in `scratch` for Windows, with the cache `options`;
    returns the copy's root and its build tree."""
    copy = os.path.join(scratch, "tree")
    shutil.copytree(ROOT, copy, ignore=shutil.ignore_patterns(".git", "build", "dist",
                                                              "node_modules"))
    build = os.path.join(copy, "build", "again")
    subprocess.run(["cmake", "-S", copy, "-B", build, "-G", "Ninja",
                    "-DCMAKE_TOOLCHAIN_FILE=" +
                    os.path.join(copy, "cmake", "x86_64-w64-mingw32.cmake"),
                    "-DCMAKE_BUILD_TYPE=Release", *options], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return copy, build


def build_scratch_copy(scratch, options, targets, **environment):
    """Configures a copy of the sources in `scratch` for Windows, with the cache `options`, and
    builds `targets` with the variables `environment` added; returns the copy's root and its
    build tree."""
    copy, build = configure_scratch_copy(scratch, options)
    subprocess.run(["cmake", "--build", build, "--target", *targets, "-j", "2"],
                   check=True, stdout=subprocess.DEVNULL, env={**os.environ, **environment})
    return copy, build


class ScratchBuildTest(unittest.TestCase):
    def assertSameDist(self, copy, names, why):
        for name in names:
            with open(os.path.join(copy, "dist", name), "rb") as again, \
                    open(os.path.join(ROOT, "dist", name), "rb") as first:
                self.assertTrue(again.read() == first.read(), f"{name} differs: {why}")


class ReproducibleBuildTest(ScratchBuildTest):
    """A second build of the same sources, in another directory, gives the same DLL and zip."""

    def test_second_build_in_a_scratch_copy(self):
        with tempfile.TemporaryDirectory() as scratch:
            # The copy has no git history: it is dated as a build from a tarball is.
            page = [f"-DRENT_PLANNER_PAGE={PAGE}"] if PAGE else []
            copy, _ = build_scratch_copy(scratch, page, ["release_zip"],
                                         SOURCE_DATE_EPOCH=str(release_epoch()))
            self.assertSameDist(copy, ("RentPlugin.asi", "RentConfigCheck.exe", ZIP_NAME),
                                "two builds of the same sources differ")


class PageNotBuiltTest(unittest.TestCase):
    """The page comes from the wasm tree. A clean clone's Windows tree, built before that tree
    has made it, stops with one sentence that names the missing step, not with ninja's "missing
    and no known rule to make it"; and the Windows tree's clean leaves the other tree's page
    alone."""

    def test_zip_before_the_page(self):
        with tempfile.TemporaryDirectory() as scratch:
            page = os.path.join(scratch, "RentPlanner.html")
            _, build = configure_scratch_copy(scratch, [f"-DRENT_PLANNER_PAGE={page}"])
            zip_path = os.path.join(build, "..", "..", "dist", ZIP_NAME)
            # The build knows how to come to the zip (a dry run plans every step)...
            planned = subprocess.run(["ninja", "-C", build, "-n", "release_zip"],
                                     capture_output=True, text=True)
            self.assertEqual(planned.returncode, 0, planned.stdout + planned.stderr)
            # ...and the zip's own step, which runs once the programs are built, says what to
            # build first before it reads anything else.
            step = subprocess.run(["ninja", "-C", build, "-t", "commands", "-s",
                                   os.path.normpath(zip_path)],
                                  capture_output=True, text=True, check=True).stdout
            packed = subprocess.run(step, shell=True, capture_output=True, text=True)
            self.assertNotEqual(packed.returncode, 0)
            self.assertEqual(packed.stdout, "")
            self.assertEqual(packed.stderr.splitlines(),
                             [f"error: {page} is not built yet: the release zip carries it, so "
                              "build the wasm preset first (npm ci --prefix tools/planner, cmake "
                              "--preset wasm, cmake --build --preset wasm), as scripts/demo does"])

    def test_clean_leaves_the_page(self):
        with tempfile.TemporaryDirectory() as scratch:
            page = os.path.join(scratch, "RentPlanner.html")
            with open(page, "w") as file:
                file.write("<!doctype html>")
            _, build = configure_scratch_copy(scratch, [f"-DRENT_PLANNER_PAGE={page}"])
            subprocess.run(["cmake", "--build", build, "--target", "clean"], check=True,
                           capture_output=True)
            with open(page) as file:
                self.assertEqual(file.read(), "<!doctype html>")


class OptimisationTest(ScratchBuildTest):
    """A configure that ran before the cross compiler was installed leaves CMAKE_CXX_FLAGS_RELEASE
    empty in the cache, and later configures keep it: the programs players get must still be
    built optimised, byte for byte what this build made."""

    def test_programs_from_a_cache_with_empty_release_flags(self):
        with tempfile.TemporaryDirectory() as scratch:
            copy, build = build_scratch_copy(scratch, ["-DCMAKE_CXX_FLAGS_RELEASE="],
                                             ["RentPlugin", "RentConfigCheck"])
            with open(os.path.join(build, "CMakeCache.txt")) as cache:
                self.assertIn("CMAKE_CXX_FLAGS_RELEASE:STRING=\n", cache.read())
            self.assertSameDist(copy, PROGRAMS, "built from a cache without release flags")


if __name__ == "__main__":
    unittest.main()
