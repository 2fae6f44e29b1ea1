#!/usr/bin/env python3
"""gauss4 in the user's language, as LANGUAGE, LC_ALL, LC_MESSAGES and LANG
choose it, and its reports the same bytes in every language.

  language_test.py GAUSS4 LOCALES CATALOGUE FIXTURES

LOCALES is the folder of locales the build compiles (cs_CZ.UTF-8, ps_AF.UTF-8),
given to gauss4 as LOCPATH; CATALOGUE the Czech gauss4.mo of the build tree.
The Czech texts expected are read from that catalogue by Python's own gettext,
not by the program; the English ones are written here. Without the compiled
locales (no localedef, no locale data) the test is skipped with status 77.
"""
import gettext
import os
import re
import subprocess
import sys

GAUSS4, LOCALES, CATALOGUE, FIXTURES = sys.argv[1:5]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(args, env, stdin=b""):
    environment = {k: v for k, v in os.environ.items()
                   if not (k.startswith("LC_") or k in ("LANG", "LANGUAGE", "LOCPATH"))}
    environment.update(env)
    result = subprocess.run([GAUSS4] + args, input=stdin, capture_output=True, cwd=FIXTURES,
                            env=environment, timeout=120)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


def flat(text):
    """text with every run of white space as one space: the help wraps."""
    return re.sub(r"\s+", " ", text).strip()


if not os.path.isdir(os.path.join(LOCALES, "cs_CZ.UTF-8")):
    print(f"SKIP: the compiled Czech locale is missing in {LOCALES} (localedef and the "
          "locale data of the 'locales' package, scripts/install-deps.sh test)")
    sys.exit(77)

with open(CATALOGUE, "rb") as f:
    czech = gettext.GNUTranslations(f)


def cs(msgid):
    translated = czech.gettext(msgid)
    if translated == msgid and msgid != "TEXT":
        fail(f"the catalogue has no Czech for {msgid[:50]!r}")
    return translated


def filled(text, *arguments):
    return re.sub(r"%([1-9])", lambda m: arguments[int(m.group(1)) - 1], text)


# Each environment, and whether it asks for Czech. LANGUAGE chooses, but not
# where the locale is C or POSIX, as in every GNU program; a locale that is
# not installed is C.
ENGLISH = [
    {"LC_ALL": "C"},
    {},
    {"LANGUAGE": "cs", "LC_ALL": "C"},
    {"LANGUAGE": "cs", "LC_ALL": "POSIX"},
    {"LC_ALL": "cs_CZ.UTF-8"},  # not installed: no LOCPATH
    {"LC_ALL": "cs_CZ.UTF-8", "LANGUAGE": "en", "LOCPATH": LOCALES},
    {"LC_MESSAGES": "C", "LANG": "cs_CZ.UTF-8", "LOCPATH": LOCALES},
]
CZECH = [
    {"LC_ALL": "cs_CZ.UTF-8", "LOCPATH": LOCALES},
    {"LANG": "cs_CZ.UTF-8", "LOCPATH": LOCALES},
    {"LC_MESSAGES": "cs_CZ.UTF-8", "LOCPATH": LOCALES},
    {"LANGUAGE": "cs", "LC_ALL": "ps_AF.UTF-8", "LOCPATH": LOCALES},
    {"LANGUAGE": "cs:en", "LANG": "ps_AF.UTF-8", "LOCPATH": LOCALES},
]

# Texts of each help, in English as the sources give them.
HELPS = {
    ("--help",): [
        "The results of the window \"Gaussova eliminační metoda\" for many systems.",
        "Print this help message and exit",
        "Print the version and exit",
        "kivo-pro or ternova: the program whose press of \"Řešit\" is run",
        "decimal separator, exactly one character (default: the locale's); not a digit, e, E, "
        "a sign, white space, a control or invisible character or the delimiter",
        "one JSON object per system and line",
        "add every step of the elimination and of the back substitution",
        "the sheet read of each .xlsx or .ods workbook (default: its first)",
        "input files, read in order (\"-\" is standard input)",
        "Exercises for Gaussian elimination by hand, in gauss4's input format or as a sheet.",
        "Checks students' hand work stage by stage, one work or a class (see gauss4(1) for the "
        "format).",
    ],
    ("generate", "--help"): [
        "Exercises for Gaussian elimination by hand, in gauss4's input format or as a sheet.",
        "the same seed gives the same systems, 0 to 18446744073709551615",
        "number of systems",
        "every unknown lies in -R..R",
        "the answer key as HTML: each step in exact fractions beside the program's own",
        "decimal separator, exactly one character (default: the locale's); not a digit, e, E, "
        "a sign, white space or a control or invisible character",
    ],
    ("check", "--help"): [
        "Checks students' hand work stage by stage, one work or a class (see gauss4(1) for the "
        "format).",
        "work files, folders (their .tsv, .csv and .txt files) or \"-\" for standard input",
        "the class table into FILE: .csv for a spreadsheet, .html, or text (repeatable)",
        "the report as a printable HTML page",
    ],
}
# The main help's own words and its text after the options.
MAIN_WORDS_EN = ["Usage: gauss4 [OPTIONS] [FILE...] [SUBCOMMAND]", "Positionals:", "Options:",
                 "Subcommands:", "--variant NAME (kivo-pro)", "--xlsx FILE", "Input:",
                 "Exit status: the table in the manual page gauss4(1)"]
MAIN_WORDS_CS = ["%s: gauss4 [%s] [%s...] [%s]" % (cs("Usage"), cs("OPTIONS"), cs("FILE"),
                                                   cs("SUBCOMMAND")),
                 cs("Positionals") + ":", cs("Options") + ":", cs("Subcommands") + ":",
                 "--variant %s (kivo-pro)" % cs("NAME"), "--xlsx %s" % cs("FILE")]
INPUT_HELP_START = "Input:\n  UTF-8 text."

# What the example system gives, as gauss4 prints it in every language.
EXAMPLE_JSON = ('{"system":1,"outcome":"completed","eliminated":{"matrix":[["-1","1","3","2"],'
                '["0","5","10","5"],["0","0","-5","0"],["0","0","0","5"]],'
                '"rightSide":["10","30","-10","15"]},"solution":["1","-1","2","3"],'
                '"determinant":"125","input":"example.tsv:1"}')


def check_helps(env, in_czech):
    name = f"{env}"
    for args, texts in HELPS.items():
        status, out, err = run(list(args), env)
        if status != 0 or err:
            fail(f"{name} {args}: status {status}, stderr {err!r}")
        for text in texts:
            expected = cs(text) if in_czech else text
            if flat(expected) not in flat(out):
                fail(f"{name} {args}: {expected[:60]!r} is not in the help")
            if in_czech and flat(text) in flat(out):
                fail(f"{name} {args}: the English {text[:60]!r} is in the help")
        for line in out.split("\n"):
            if len(line) > 79 and not line.lstrip().startswith("{"):
                fail(f"{name} {args}: a line wider than 79 columns: {line!r}")
    status, out, _ = run(["--help"], env)
    for word in MAIN_WORDS_CS if in_czech else MAIN_WORDS_EN:
        if word not in out:
            fail(f"{name} --help: {word!r} is not in it")
    input_help = [m for m in czech._catalog if isinstance(m, str) and m.startswith(INPUT_HELP_START)]
    if len(input_help) != 1:
        fail("the catalogue does not hold the help's text on the input")
    elif (cs(input_help[0]) if in_czech else input_help[0]) not in out:
        fail(f"{name} --help: the text on the input is not the catalogue's, line for line")
    if EXAMPLE_JSON not in out:
        fail(f"{name} --help: the example's answer is not what gauss4 prints")
    status, out, err = run(["--json", "example.tsv"], env)
    if out != EXAMPLE_JSON + "\n":
        fail(f"{name}: gauss4 --json example.tsv is not the help's example: {out!r}")


def check_messages(env, in_czech):
    name = f"{env}"
    t = cs if in_czech else (lambda text: text)
    more = t("Run 'gauss4 --help' for more information.")
    for args, expected in [
        (["--columns", "9"],
         "gauss4: --columns: " +
         t("must name five different columns: the four coefficients and the right-hand side")),
        (["--columns", "x"], "gauss4: --columns: " + t("not a list of columns such as 1-5 or 2-5,7")),
        (["--separator", "5"], "gauss4: --separator: " + t("a digit cannot be the decimal separator")),
        (["--separator", "E"], "gauss4: --separator: " +
         t("'e' and 'E' begin the exponent and cannot be the decimal separator")),
        (["--separator", "ab"], "gauss4: --separator: " + t("must be exactly one character")),
        (["--delimiter", ";", "--separator", ";"], "gauss4: --separator: " +
         filled(t("the CSV delimiter '%1' cannot also be the decimal separator"), ";")),
        (["generate", "--seed", "-1"], "gauss4: --seed: " +
         t("must be a whole number from 0 to 18446744073709551615")),
        # CLI11's own words, with what the command line gave.
        (["--color"], filled("gauss4: " + t("The following argument was not expected: %1"),
                             "--color")),
        (["check"], "gauss4: " + filled(t("%1 is required"), t("WORK"))),
        (["--json", "--csv"], "gauss4: " + filled(t("%1 excludes %2"), "--json", "--csv")),
        (["--jobs", "0"],
         "gauss4: " + filled(t("%1: Value %2 not in range %3 to %4"), "--jobs", "0", "1", "1024")),
        (["--variant", "x"],
         "gauss4: " + filled(t("%1: %2 not in %3"), "--variant", "x", "{kivo-pro,ternova}")),
        (["--jobs"], "gauss4: " + filled(t("%1: %2 required %3 missing"), "--jobs", "1", "N")),
        (["generate", "--count", "x"],
         "gauss4: " + filled(t("Could not convert: %1 = %2"), "--count", "x")),
        (["check", "--reports", "no-such-folder", "x"],
         "gauss4: " + filled(t("%1: Directory does not exist: %2"), "--reports", "no-such-folder")),
    ]:
        status, out, err = run(args, env)
        if status != 2 or out or err != expected + "\n" + more + "\n":
            fail(f"{name} {args}: status {status}, stdout {out!r}, stderr {err!r}; "
                 f"expected {expected!r}")
    # generate refuses the separator that is its CSV's delimiter, in a line
    # of its own.
    status, out, err = run(["generate", "--output", "csv", "--delimiter", ";", "--separator", ";"],
                           env)
    expected = "gauss4 generate: " + filled(
        t("the CSV delimiter '%1' cannot also be the decimal separator"), ";") + "\n"
    if status != 2 or err != expected:
        fail(f"{name} generate ;/;: status {status}, stderr {err!r}")


def check_warning(env, in_czech):
    """The warning of a numeric locale that is not installed, for every
    command, in the language of LC_MESSAGES."""
    t = cs if in_czech else (lambda text: text)
    env = dict(env, LC_NUMERIC="xx_XX.UTF-8")
    for command, program in [(["example.tsv"], "gauss4"),
                             (["generate", "--count", "1"], "gauss4 generate"),
                             (["check", "/dev/null"], "gauss4 check")]:
        _, _, err = run(command, env)
        expected = program + ": " + filled(
            t("warning: the locale \"%1\" (%2) is not installed; the decimal separator is "
              "\"%3\" (give another with --separator)"), "xx_XX.UTF-8", "LC_NUMERIC", ".")
        if not err.startswith(expected + "\n"):
            fail(f"{command} with {env}: stderr {err!r}, expected {expected!r} first")


def libc_text(text, in_czech):
    """A C library error text as the C library's own Czech catalogue has it
    (English where the machine has none)."""
    if not in_czech:
        return text
    try:
        return gettext.translation("libc", "/usr/share/locale", ["cs"]).gettext(text)
    except OSError:
        return text


def check_run_messages(env, in_czech):
    """What a run says on standard error when its input cannot be read, in
    the language asked for; the text report before it is the same."""
    t = cs if in_czech else (lambda text: text)
    missing = libc_text("No such file or directory", in_czech)
    for args, status, expected in [
        (["malformed.tsv"], 2,
         "gauss4: malformed.tsv:7: " + filled(t("expected 5 tab-separated cells, found %1"), "3")),
        (["incomplete.tsv"], 2, "gauss4: incomplete.tsv:7: " +
         filled(t("incomplete system: the input ends after %1 of its 4 equations"), "2")),
        (["invalid-utf8.tsv"], 2, "gauss4: invalid-utf8.tsv:7: " +
         filled(t("invalid UTF-8 (byte %1 at column %2)"), "0xFF", "5")),
        (["example.tsv", "no-such-file.tsv"], 2,
         "gauss4: no-such-file.tsv: " + filled(t("cannot open: %1"), missing)),
        (["--jobs", "3", "example.tsv", "malformed.tsv"], 2,
         "gauss4: malformed.tsv:7: " + filled(t("expected 5 tab-separated cells, found %1"), "3")),
        (["--delimiter", ";", "-"], 0, "gauss4: <stdin>:1: " +
         t("the line is taken for a header: none of its cells is a number")),
        (["generate", "--count", "0"], 2,
         "gauss4 generate: " + filled(t("--count must lie in 1..%1"), "100000")),
        (["generate", "--singular", "--exchange", "once"], 2, "gauss4 generate: " +
         t("--exchange is for regular systems; it cannot go with --singular")),
        (["check", "no-such-file.tsv"], 2,
         "gauss4 check: no-such-file.tsv: " + filled(t("cannot open: %1"), missing)),
    ]:
        header = b"a;b;c;d;e\n-1;1;3;2;10\n3;2;1;-1;0\n2;3;-1;1;0\n1;-1;2;3;15\n"
        # The separator given: a locale that is not installed says so first.
        given = ([args[0], "--separator", "."] + args[1:] if args[0] in ("generate", "check")
                 else ["--separator", "."] + args)
        got_status, _, err = run(given, env, header if args[-1] == "-" else b"")
        if got_status != status or err != expected + "\n":
            fail(f"{env} {args}: status {got_status} (expected {status}), stderr {err!r}, "
                 f"expected {expected!r}")


def check_workbook_message(env, in_czech):
    """A workbook's fault in the language asked for: a file that begins as a
    zip archive and is none (the reason after it is libzip's own)."""
    import tempfile
    t = cs if in_czech else (lambda text: text)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "broken.xlsx")
        with open(path, "wb") as f:
            f.write(b"PK\x03\x04 no archive follows")
        status, _, err = run(["--separator", ".", path], env)
    before = t("not a workbook: the zip archive cannot be opened (%1)").split("%1")[0]
    if status != 2 or not err.startswith(f"gauss4: {path}: {before}") or not err.endswith(")\n"):
        fail(f"{env} broken.xlsx: status {status}, stderr {err!r}, expected {before!r}")


# The reports of a run, in the C locale's language and in Czech, each with
# the decimal separator given so that only the language differs.
REPORT_RUNS = [
    ["--separator", ".", "example.tsv", "stops.tsv", "errors.tsv", "incomplete.tsv"],
    ["--separator", ".", "--json", "example.tsv", "stops.tsv", "errors.tsv"],
    ["--separator", ".", "--json", "--steps", "--exact", "example.tsv", "stops.tsv", "errors.tsv"],
    ["--separator", ".", "--steps", "--exact", "example.tsv", "stops.tsv"],
    ["--separator", ".", "--csv", "example.tsv", "stops.tsv", "errors.tsv"],
    ["--separator", ".", "--html", "example.tsv", "stops.tsv", "errors.tsv"],
    ["--separator", ".", "--html", "example.tsv", "malformed.tsv"],
    ["--separator", ".", "example.tsv", "malformed.tsv", "no-such-file.tsv"],
    ["--separator", ",", "comma.tsv"],
    ["generate", "--seed", "7", "--count", "3", "--separator", "."],
    ["generate", "--seed", "7", "--count", "3", "--output", "csv", "--delimiter", ";",
     "--separator", ","],
    ["generate", "--seed", "7", "--count", "2", "--hand", "--sheet", "--separator", "."],
    ["generate", "--seed", "7", "--count", "2", "--hand", "--key", "--separator", "."],
]


def check_reports():
    english = {"LC_ALL": "C"}
    for args in REPORT_RUNS:
        runs = [run(args, env) for env in [english] + CZECH]
        first = runs[0]
        for env, other in zip(CZECH, runs[1:]):
            if other[0] != first[0] or other[1] != first[1]:
                fail(f"{args} under {env}: the report differs from the C locale's "
                     f"(status {other[0]} against {first[0]})")
    # check's report of a work: the work is the example solved by hand.
    _, work, _ = run(["generate", "--seed", "3", "--count", "1"], english)
    runs = [run(["check", "--separator", ".", "-"], env, work.encode()) for env in
            [english] + CZECH]
    for env, other in zip(CZECH, runs[1:]):
        if other[:2] != runs[0][:2]:
            fail(f"check under {env}: the report differs from the C locale's")


for env in ENGLISH:
    check_helps(env, False)
    check_messages(env, False)
    check_run_messages(env, False)
    check_workbook_message(env, False)
for env in CZECH:
    check_helps(env, True)
    check_messages(env, True)
    check_run_messages(env, True)
    check_workbook_message(env, True)
check_warning({}, False)
check_warning({"LC_MESSAGES": "cs_CZ.UTF-8", "LOCPATH": LOCALES}, True)
check_warning({"LANGUAGE": "cs", "LC_MESSAGES": "ps_AF.UTF-8", "LOCPATH": LOCALES}, True)
check_reports()

if failures:
    print(f"{len(failures)} problems")
    sys.exit(1)
print(f"gauss4 speaks English under {len(ENGLISH)} environments and Czech under {len(CZECH)}; "
      f"{len(REPORT_RUNS) + 1} reports are the same bytes in both")
