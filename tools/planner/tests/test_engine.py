"""The rent planner's engine (the WebAssembly module the page runs) in Node, held to the programs
it stands for: the settings check's JSON, rentsim's CSV and the real plug-in under Wine.

Run from ctest (the wasm build sets RENT_ENGINE, RENT_NATIVE_CHECK and RENTSIM_RUNNER).
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
sys.path.insert(0, os.path.join(ROOT, "tools", "config_check", "tests"))
sys.path.insert(0, os.path.join(ROOT, "tools", "config_check"))
from build_trees import build_tree  # noqa: E402 (found through the lines above)
from runner_scenarios import faults, run_scenario  # noqa: E402
from settings_files import padded_to_read_limit  # noqa: E402
from settings_table import read_settings  # noqa: E402
from wine import windows_path  # noqa: E402

ENGINE = os.environ.get("RENT_ENGINE") or os.path.join(build_tree("wasm"), "rent_engine.js")
SCENARIO_RUNNER = os.path.join(os.path.dirname(ENGINE), "standin_scenario.js")
NATIVE_CHECK = os.environ.get("RENT_NATIVE_CHECK") or os.path.join(
    build_tree("native"), "RentConfigCheck")
CLI = os.path.join(ROOT, "tools", "planner", "tests", "engine_cli.js")
PAGE = os.environ.get("RENT_PLANNER_PAGE") or os.path.join(ROOT, "dist", "RentPlanner.html")
RENTSIM = os.path.join(ROOT, "scripts", "rentsim")
EXAMPLES = os.path.join(ROOT, "tools", "rentsim", "examples")


def engine(*arguments, binary=False):
    result = subprocess.run(["node", CLI, ENGINE, *arguments], capture_output=True, check=True)
    return result.stdout if binary else result.stdout.decode("utf-8")


def native_check(data, code_page=None):
    """RentConfigCheck --json on `data` as rent_config.ini beside the plug-in, text that is no
    UTF-8 read in `code_page` if one is given (the exe's own default if not)."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "rent_config.ini"), "wb") as file:
            file.write(data)
        open(os.path.join(folder, "RentPlugin.asi"), "wb").close()
        named = [f"--code-page={code_page}"] if code_page else []
        result = subprocess.run([NATIVE_CHECK, "--json", *named, "rent_config.ini"], cwd=folder,
                                capture_output=True)
        return json.loads(result.stdout)


def native_text(data):
    """RentConfigCheck's text report on `data` as rent_config.ini beside the plug-in, in the
    code page the page's report is read in by default (the player's choice there)."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "rent_config.ini"), "wb") as file:
            file.write(data)
        open(os.path.join(folder, "RentPlugin.asi"), "wb").close()
        result = subprocess.run([NATIVE_CHECK, "--code-page=1252", "rent_config.ini"], cwd=folder,
                                capture_output=True, stdin=subprocess.DEVNULL)
        return result.stdout.decode("utf-8")


def engine_reports(files, name="rent_config.ini"):
    """The page's report on each of `files` (bytes) called `name`, in one run of Node: its
    paragraphs, and the check's JSON in "report"."""
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for index, data in enumerate(files):
            paths.append(os.path.join(folder, str(index)))
            with open(paths[-1], "wb") as file:
                file.write(data)
        return json.loads(engine("report", name, *paths))


def paragraphs_text(paragraphs):
    """The page's paragraphs as words in a row: what the console shows, its wrapping aside."""
    words = []
    for paragraph in paragraphs:
        if paragraph["kind"] == "line":
            words += [paragraph["label"] + ": " + paragraph["text"], paragraph["outcome"]]
            if paragraph["advice"]:
                words.append("! " + paragraph["advice"])
            if paragraph["fix"] is not None:
                words.append("Write instead: " + paragraph["fix"])
        else:
            words.append((paragraph["mark"] + " " if paragraph["mark"] else "") +
                         paragraph["text"])
    return " ".join(words)


def case_files():
    """Every settings file of the Wine tables, as the runner's config-case-files verb writes
    them, and the fuzzers' seeds: {label: bytes}."""
    files = {}
    with tempfile.TemporaryDirectory() as folder:
        for table in ("config_cases.table", "config_settings.table"):
            out = os.path.join(folder, table)
            scenario = os.path.join(folder, "write.scenario")
            with open(scenario, "w") as file:
                file.write(f"config-case-files tests/wine/{table} {out}\n")
            subprocess.run(["node", SCENARIO_RUNNER, scenario], cwd=ROOT, check=True,
                           capture_output=True)
            for case in sorted(os.listdir(out)):
                path = os.path.join(out, case, "rent_config.ini")
                if os.path.isfile(path):
                    with open(path, "rb") as file:
                        files[f"{table}:{case}"] = file.read()
    corpus = os.path.join(ROOT, "tests", "fuzz", "corpus")
    for directory, _, names in os.walk(corpus):
        for name in sorted(names):
            with open(os.path.join(directory, name), "rb") as file:
                # A seed starts with 8 bytes of starting settings; the file follows.
                files["seed " + name] = file.read()[8:]
    return files


class CheckTest(unittest.TestCase):
    """The page's report holds the check's: the same JSON for every file of the tables, text that
    is no UTF-8 read in the code page the page names (1252 unless the player picks another)."""

    def test_every_table_file_gets_the_checks_own_report(self):
        files = case_files()
        self.assertGreater(len(files), 20)
        files["2 MiB"] = padded_to_read_limit(b"DailyRent=750\r\n", b"") * 2
        files["empty"] = b""
        reports = engine_reports(list(files.values()))
        for (label, data), report in zip(files.items(), reports, strict=True):
            with self.subTest(file=label):
                self.assertEqual(report["report"], native_check(data, 1252))


class PageReportTest(unittest.TestCase):
    """The page's report says what the exe's text report says, in its order and words."""

    def test_every_table_file_gets_the_exes_words(self):
        files = case_files()
        files["2 MiB"] = padded_to_read_limit(b"DailyRent=750\r\n", b"") * 2
        files["empty"] = b""
        reports = engine_reports(list(files.values()))
        for (label, data), report in zip(files.items(), reports, strict=True):
            with self.subTest(file=label):
                # Wrapping breaks a long word where it must: the words are held without blanks.
                self.assertEqual("".join(paragraphs_text(report["paragraphs"]).split()),
                                 "".join(native_text(data).split()))

    def test_notes_saved_as_ansi_read_as_written_in_every_code_page(self):
        # A note in the player's language, saved by Notepad as "ANSI" on their Windows.
        notes = {874: "; ค่าเช่า 30 ดอลลาร์", 932: "; 家賃は一日 ５０ ドル", 936: "; 每天三十美元",
                 949: "; 하루 30달러", 950: "; 每天三十美元", 1251: "; Аренда", 1253: "; ενοίκιο"}
        facts = json.loads(engine("facts", "en-US"))
        self.assertEqual(sorted(page["number"] for page in facts["code_pages"]),
                         [874, 932, 936, 949, 950] + list(range(1250, 1259)))
        with tempfile.TemporaryDirectory() as folder:
            for page, note in notes.items():
                path = os.path.join(folder, str(page))
                with open(path, "wb") as file:
                    file.write((note + "\r\nDailyRent=3000\r\n").encode(f"cp{page}"))
                with self.subTest(code_page=page):
                    shown = json.loads(engine("shown", str(page), path))
                    self.assertEqual(shown["text"].splitlines()[0], note)


class FixTest(unittest.TestCase):
    """"Apply the fixes" gives a file the check passes, with the settings the player meant."""

    CASES = [
        # file, DailyRent, BountyAfterDays meant, the fixed file's line ends: the player's own,
        # CR LF where lone carriage returns joined lines
        (b"\xEF\xBB\xBFDailyRent=$30\r\nBountyAfterDays = 5 days\r\n", 3000, 5, b"\r\n"),
        ("DailyRent=2500\r\nBountyAfterDays=3\r\n".encode("utf-16"), 2500, 3, b"\r\n"),
        ("DailyRent=2500\nBountyAfterDays=3\n".encode("utf-16"), 2500, 3, b"\n"),
        (b"DailyRent=750\rBountyAfterDays=2\r", 750, 2, b"\r\n"),
        (b"DailyRent =750\r\n  BountyAfterDays=1\r\nDailyRent=1250 ; twelve fifty\r\n", 1250, 1,
         b"\r\n"),
        (b"DailyRent=0.50\n", 50, 7, b"\n"),
        ("DailyRent\uff1d\uff13\uff10\uff10\uff10\r\n".encode(), 3000, 7, b"\r\n"),
        (b"; nothing wrong here\r\nDailyRent=4000\r\n", 4000, 7, b"\r\n"),
        # UTF-16 without a byte-order mark, found by the check's one rule, a line's fix with it.
        ("; \u5bb6\u8cc3\r\nDailyRent=3000\r\n".encode("utf-16-le"), 3000, 7, b"\r\n"),
        ("; \u5bb6\u8cc3\r\nDailyRent=$30\rBountyAfterDays=4\r".encode("utf-16-be"), 3000, 4,
         b"\r\n"),
    ]

    def test_fixed_files_pass_with_the_settings_meant(self):
        for data, rent, days, ends in self.CASES:
            with self.subTest(file=data):
                with tempfile.NamedTemporaryFile() as file:
                    file.write(data)
                    file.flush()
                    fixed = engine("fix", file.name, binary=True)
                report = native_check(fixed)
                self.assertEqual(report["exit_status"], 0, report)
                self.assertEqual(report["settings"], {"DailyRent": rent, "BountyAfterDays": days})
                self.assertEqual(re.findall(rb"\r?\n", fixed), [ends] * fixed.count(b"\n"))

    def test_fixes_read_text_in_the_code_page_of_the_report(self):
        # "δολάρια" in Windows-1253: dollars to a Greek player's report, and so to its fixes; in
        # a code page the check only assumes, no fix rests on it.
        data = "DailyRent=30 δολάρια\r\n".encode("cp1253")
        with tempfile.NamedTemporaryFile() as file:
            file.write(data)
            file.flush()
            for code_page, fixed in (("1253", b"DailyRent=3000\r\n"), ("1252", data)):
                with self.subTest(code_page=code_page):
                    self.assertEqual(engine("fix", file.name, code_page, binary=True), fixed)

    def test_a_line_of_two_readings_stays_as_written(self):
        # 50 cents or $50.00: the check cannot tell, so it offers no fix and none is applied.
        with tempfile.NamedTemporaryFile() as file:
            file.write(b"DailyRent=50\n")
            file.flush()
            self.assertEqual(engine("fix", file.name, binary=True), b"DailyRent=50\n")


class WriteTest(unittest.TestCase):
    """A rent as a player writes it becomes a settings file the check passes."""

    CASES = [
        # rent, days, DailyRent written, or the field a refusal names
        ("30", "14", 3000),
        ("30.50", "14", 3050),
        ("$30", "7", 3000),
        (" $ 30.5 ", "7", 3050),
        ("0.50", "7", 50),
        ("0", "3", 0),
        ("21474836.47", "1", 2147483647),
        ("21474836.48", "1", "rent"),
        ("30.555", "7", "rent"),
        ("30,50", "7", "rent"),
        ("-5", "7", "rent"),
        ("thirty", "7", "rent"),
        ("", "7", "rent"),
        ("30", "two", "days"),
        ("30", "-1", "days"),
    ]

    def test_rents_in_dollars(self):
        for rent, days, cents in self.CASES:
            with self.subTest(rent=rent, days=days):
                result = json.loads(engine("write", rent, days))
                self.assertEqual(result["ok"], isinstance(cents, int), result)
                if not result["ok"]:
                    self.assertTrue(result["error"])
                    self.assertEqual(result["field"], cents)
                    continue
                data = result["file"].encode("utf-8")
                self.assertFalse(data.startswith(b"\xEF\xBB\xBF"))
                self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
                self.assertTrue(data.endswith(b"\r\n"))
                report = native_check(data)
                self.assertEqual(report["exit_status"], 0, report)
                self.assertEqual(report["settings"],
                                 {"DailyRent": cents, "BountyAfterDays": int(days)})
                self.assertEqual(result["report"]["summary"], report["summary"])
                notes = [line for line in data.decode().splitlines() if line.startswith(";")]
                for name in ("DailyRent", "BountyAfterDays"):
                    self.assertTrue(any(name in note for note in notes), notes)


    def test_the_page_starts_at_the_plug_ins_defaults(self):
        """The engine's settings are rent_config.h's table; the page's Write fields start at
        their defaults as Write takes them, which give the file of the plug-in's defaults; and
        the page says what a default rent's cents are in dollars."""
        settings = json.loads(engine("settings"))
        self.assertEqual([{key: setting[key] for key in ("name", "default", "unit")}
                          for setting in settings], read_settings())
        fields = {setting["name"]: setting["write_field"] for setting in settings}
        with open(PAGE, encoding="utf-8") as file:
            page = file.read()
        shown = {field: re.search(rf'<input id="{field}"[^>]*\svalue="([^"]*)"', page).group(1)
                 for field in ("write-rent", "write-days")}
        self.assertEqual(shown, {"write-rent": fields["DailyRent"],
                                 "write-days": fields["BountyAfterDays"]})
        report = native_check(json.loads(engine("write", *shown.values()))["file"].encode())
        self.assertEqual(report["exit_status"], 0, report)
        self.assertEqual(report["settings"],
                         {setting["name"]: setting["default"] for setting in settings})
        rent = next(setting for setting in settings if setting["unit"] == "cents")
        self.assertIn(f"({rent['in_dollars']})", page)

    def test_the_real_plug_in_reads_the_written_settings(self):
        """The DLL under Wine, probed by the runner's config-cases verb, takes from each file
        the settings chosen."""
        with tempfile.TemporaryDirectory() as folder:
            rows = []
            for index, (rent, days, cents) in enumerate(self.CASES):
                if not isinstance(cents, int):  # a refusal names its field instead
                    continue
                path = os.path.join(folder, f"{index}.ini")
                with open(path, "w", encoding="utf-8", newline="") as file:
                    file.write(json.loads(engine("write", rent, days))["file"])
                rows.append(f"written-{index} rent_config.ini @{path} ={cents} ={days}")
            table = os.path.join(folder, "written.table")
            with open(table, "w", encoding="utf-8") as file:
                file.write("\n".join(rows) + "\n")
            status, trace = run_scenario(f"config-cases {windows_path(table)} dist/RentPlugin.asi")
            self.assertEqual(faults(trace), [])
            self.assertEqual(status, 0, trace)
            self.assertEqual(trace.count("written-"), len(rows), trace)


class SimulationTest(unittest.TestCase):
    """The page and rentsim run one engine: for every example, for runs with jumps, incomes that
    start over and settings at the edges of what a notice shows, the page's CSV is rentsim's on
    the real DLL; for every bad scenario file, the page's error is rentsim's, word for word."""

    def rentsim(self, *arguments):
        return subprocess.run([RENTSIM, *arguments], capture_output=True, text=True)

    def rentsim_csv(self, *arguments):
        result = self.rentsim("--csv", *arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_every_example_gives_rentsims_csv(self):
        examples = sorted(name for name in os.listdir(EXAMPLES) if name.endswith(".rentsim"))
        self.assertTrue(examples)
        for name in examples:
            with self.subTest(example=name):
                path = os.path.join(EXAMPLES, name)
                self.assertEqual(engine("csv", path), self.rentsim_csv("--scenario", path))

    RUNS = [
        # scenario file (bytes), settings file (None: none)
        (b"days 12\ncash 7000\nincome 0,0,0,0,0,0,40000\njump 4:+3\njump 6:0\njump 9:-2\n",
         None),
        (b"--days=9\ncash 0\n", b"DailyRent=6553606\r\nBountyAfterDays=2\r\n"),
        (b"days 5\ncash 2147483647\nincome 2147483647\n", b"DailyRent=-300\r\n"),
        (b"\xef\xbb\xbfdays 4  # a comment\r\ncash 100\r\n", b"BountyAfterDays=0\r\n"),
        # Old Mac line ends, a later jump on the same day winning, a config line overridden.
        (b"days 4\rcash 100\rjump 3:+5\rjump 3:-1\r", b"DailyRent=40\n"),
        (b"days 3\nconfig missing.ini\nno-config\n", None),
    ]

    def test_runs_give_rentsims_csv(self):
        for text, config in self.RUNS:
            with self.subTest(scenario=text, config=config), \
                    tempfile.TemporaryDirectory() as folder:
                scenario = os.path.join(folder, "run.rentsim")
                if config is not None:
                    with open(os.path.join(folder, "my.ini"), "wb") as file:
                        file.write(config)
                    text += b"config my.ini\n"
                with open(scenario, "wb") as file:
                    file.write(text)
                self.assertEqual(engine("csv", scenario), self.rentsim_csv("--scenario", scenario))

    # A settings file for the lines below that name one: the check finds a line to look at.
    MY_INI = b"DailyRent=$30\r\nBountyAfterDays=2\r\n"
    OUTPUT_LINES = [
        # scenario file (my.ini beside it), what rentsim writes for it, the start of the page's
        # note on it (FOLDER: the scenario's)
        (b"days 9\ncash 7000\nincome 0,0,0,0,0,0,40000\ncsv\n", "csv", "run.rentsim:4: csv: "),
        (b"--csv  # in cents\r\ndays 4\r\njump 3:+2\r\n", "csv", "run.rentsim:1: csv: "),
        (b"days 5\njump 3:-1\ntrace\nconfig my.ini\n", "trace", "run.rentsim:3: trace: "),
        (b"days 9\ncash 100\ntrace\n", "trace", "run.rentsim:3: trace: "),
        (b"days 6\nplot chart.svg\nconfig my.ini\n", "plot",
         "run.rentsim:2: plot FOLDER/chart.svg: "),
        (b"days 6\ncheck my.ini\ncsv\n", "check", "run.rentsim:2: check FOLDER/my.ini: "),
        (b"check my.ini\nconfig other.ini\ntrace\n", "check",
         "run.rentsim:1: check FOLDER/my.ini: "),
    ]

    def test_output_lines_give_rentsims_output_or_say_what_the_page_does(self):
        # What rentsim writes for a csv, trace or check line is what the page shows or offers
        # for it; a plot's picture is the page's own chart. Each such line gets a note.
        for text, kind, note in self.OUTPUT_LINES:
            with self.subTest(scenario=text), tempfile.TemporaryDirectory() as folder:
                scenario = os.path.join(folder, "run.rentsim")
                with open(scenario, "wb") as file:
                    file.write(text)
                with open(os.path.join(folder, "my.ini"), "wb") as file:
                    file.write(self.MY_INI)
                # The page's check takes the file as lying beside the plug-in.
                open(os.path.join(folder, "RentPlugin.asi"), "wb").close()
                fields = json.loads(engine("scenario", scenario))
                self.assertTrue(fields["ok"], fields)
                self.assertEqual(fields["shows"], "check" if kind == "check" else "run")
                self.assertEqual(fields["trace"], kind == "trace")
                # The engine is given the scenario by its path, as rentsim is.
                note = os.path.join(folder, note.replace("FOLDER", folder))
                self.assertTrue(any(line.startswith(note) for line in fields["notes"]),
                                fields["notes"])
                result = self.rentsim(*(["--csv"] if kind == "plot" else []),
                                      "--scenario", scenario)
                if kind == "check":
                    self.assertEqual(fields["file"], {"path": os.path.join(folder, "my.ini"),
                                                      "name": "my.ini"})
                    [report] = engine_reports([self.MY_INI], "my.ini")
                    self.assertEqual(result.returncode, report["report"]["exit_status"],
                                     result.stderr)
                    self.assertEqual("".join(paragraphs_text(report["paragraphs"]).split()),
                                     "".join(result.stdout.split()), result.stderr)
                    continue
                self.assertEqual(result.returncode, 0, result.stderr)
                if kind == "trace":
                    # The one line that differs: each plays in a folder of its own.
                    folders = re.compile(r"^(.*working directory ).*$", re.MULTILINE)
                    self.assertEqual(folders.sub(r"\1", engine("trace", scenario)),
                                     folders.sub(r"\1", result.stdout))
                else:
                    self.assertEqual(engine("csv", scenario), result.stdout)

    BAD_FILES = [
        b"csv yes\n",
        b"days 3 # r\xe9glages\n",
        b"# r\xe9glages\ndays 2\n",
        b"config caf\xe9.ini\n",
        b"days 3\xff\n",
        b"days 5\njump 9:+1\n",
        b"cash $50\n",
        b"days 4\x0ccash 100\n",
        "days 4\u2028cash 100\n".encode(),
        "days\u00a05\n".encode(),
        b"no-config x\n",
        b"config\n",
        b"csv\ntrace\n",
        b"days 3\njump 2:2147483647\n",
        b"scenario other.rentsim\n",
        # One line past 16 MiB, of comments that would be read as nothing.
        b"days 3\n" + (b"# " + b"x" * 1022 + b"\n") * 16385,
    ]

    def test_bad_scenario_files_get_rentsims_error(self):
        for text in self.BAD_FILES:
            with self.subTest(scenario=text), tempfile.TemporaryDirectory() as folder:
                scenario = os.path.join(folder, "run.rentsim")
                with open(scenario, "wb") as file:
                    file.write(text)
                fields = json.loads(engine("scenario", scenario))
                self.assertFalse(fields["ok"])
                result = self.rentsim("--scenario", scenario)
                self.assertEqual((result.returncode, result.stdout), (2, ""), result.stderr)
                self.assertEqual(result.stderr, f"rentsim: error: {fields['error']}\n")

    def test_a_scenario_names_the_settings_file_to_choose(self):
        # A file chooser gives a name without its folder: the page asks for that name.
        for text, config_name in ((b"config edge.ini\n", "edge.ini"),
                                  (b"config ../configs/edge.ini\n", "edge.ini"),
                                  (b"days 3\n", "")):
            with self.subTest(scenario=text), tempfile.TemporaryDirectory() as folder:
                scenario = os.path.join(folder, "run.rentsim")
                with open(scenario, "wb") as file:
                    file.write(text)
                self.assertEqual(json.loads(engine("scenario", scenario))["config_name"],
                                 config_name)

    def test_bad_inputs_are_refused_with_a_reason(self):
        # The field at fault, for the page to tie the reason to, and no option syntax of
        # rentsim's in the reason: the page has no --jump.
        for fields, field in (({"days": "0"}, "days"), ({"cash": "$50"}, "cash"),
                              ({"income": "5,x"}, "income"), ({"jumps": "1:+3"}, "jumps"),
                              ({"jumps": "3"}, "jumps"), ({"days": "100001"}, "days"),
                              ({"days": "3", "jumps": "5:+1"}, "jumps"),
                              ({"days": "x", "jumps": "5:+1"}, "days")):
            with self.subTest(fields=fields):
                run = json.loads(engine("run", json.dumps(
                    {"days": "7", "cash": "0", "income": "0", "jumps": "", **fields})))
                self.assertFalse(run["ok"])
                self.assertEqual(run["field"], field)
                self.assertTrue(run["error"])
                self.assertNotIn("--", run["error"])
        run = json.loads(engine("run", json.dumps(
            {"days": "7", "cash": "0", "income": "0", "jumps": "1:+3"})))
        self.assertIn("1:+3", run["error"])


if __name__ == "__main__":
    unittest.main()
