#!/usr/bin/env python3
"""The work checker (`gauss4 check`) on a table of worked student sheets.

Every sheet is worked here, with Python's exact fractions, as a student would
work it: the steps of the elimination from the system as given, each from the
student's own previous matrix, written as fractions or as decimals rounded to
a number of places (either rounding exact values or carrying on with the
rounded ones), then the solution and the determinant. Slips are planted into
single steps; the later steps are worked on from the wrong matrix, as a
student does. For each sheet the table says what the checker must answer, and
the answer is read from its JSON report:
  - all-correct work, also with the largest entry taken as pivot (a note,
    not an error), at several precisions and in both rounding styles;
  - each common slip planted once in each step where it can occur: that step
    wrong, the first wrong cell where it was planted, the slip named, every
    other step right (follow-through), the solution right by the student's
    last matrix and wrong by the system;
  - exit status 0, 1 and 2 (an unreadable sheet, named by file and line);
  - each case that marking once got wrong: a slip in the back substitution
    named at its unknown, rounded unknowns carried on, an exchange block
    before an unchanged step, a lost sign on rounded numbers with the value
    expected from the student's own numbers, incomplete work named missing,
    a scaled row, files with a byte-order mark or the typeset minus, the
    reader's messages at the right line in Czech, the student's name,
    points, and a class at once with its table.

Usage: check_work_sheets.py GAUSS4 [WORKDIR]
"""
import html.parser
import json
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction as F

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "common"))
import json_schemas  # noqa: E402

# What the check records broke of their schema (docs/schemas), over the run.
SCHEMA_FAILURES = []


def checked_json(text):
    """The record of one work, checked against the schema of check --json."""
    record = json.loads(text)
    SCHEMA_FAILURES.extend("check --json: " + p for p in json_schemas.problems("check", record))
    return record

SEPARATOR = ","
THRESHOLD = F(1e-8)

# The systems, as rows of four coefficients and the right side.
EXAMPLE = [[-1, 1, 3, 2, 10], [3, 2, 1, -1, 0], [2, 3, -1, 1, 0], [1, -1, 2, 3, 15]]
# Multipliers that are not whole, distinct in every step.
THIRDS = [[3, 1, 2, 1, 15], [1, 4, 1, 2, 20], [2, 1, 5, 1, 23], [1, 2, 1, 6, 32]]
# A zero pivot in step 1, in step 2 and in step 3.
ZERO_1 = [[0, 1, 1, 1, 9], [0, 2, 1, 0, 7], [2, 1, 0, 1, 8], [5, 0, 1, 1, 12]]
ZERO_2 = [[3, 3, 1, 2, 20], [1, 1, 2, 1, 13], [0, 1, 1, 1, 9], [1, 0, 0, 1, 5]]
ZERO_3 = [[1, 0, 0, 1, 5], [0, 1, 0, 1, 6], [1, 1, 0, 1, 7], [0, 0, 1, 1, 7]]


def exact(rows):
    return [[F(v) for v in row] for row in rows]


def round_to(value, places):
    """value rounded to places decimals, halves away from zero, as a Fraction."""
    scaled = abs(value) * 10 ** places
    n = int(scaled + F(1, 2))
    return F(n if value >= 0 else -n, 10 ** places)


def text(value, style):
    """How the student writes value: "fraction" or ("decimal", places)."""
    if value.denominator == 1:
        return str(value.numerator)
    if style == "fraction":
        return "%d/%d" % (value.numerator, value.denominator)
    places = style[1]
    r = round_to(value, places)
    sign = "-" if r < 0 else ""
    digits = str(abs(r.numerator) * (10 ** places // r.denominator)).rjust(places + 1, "0")
    return sign + digits[:-places] + SEPARATOR + digits[-places:]


def written(value, style):
    """The value the student's text stands for (what a carrying student goes on with)."""
    if value.denominator == 1 or style == "fraction":
        return value
    return round_to(value, style[1])


def choose_pivot(m, k, rule):
    if rule == "largest":
        return max(range(k, 4), key=lambda r: (abs(m[r][k]), -r))
    return next(r for r in range(k, 4) if abs(m[r][k]) >= THRESHOLD)


def step(m, k, pivot):
    m = [row[:] for row in m]
    m[k], m[pivot] = m[pivot], m[k]
    for i in range(k + 1, 4):
        f = m[i][k] / m[k][k]
        m[i] = [0 if c == k else m[i][c] - f * m[k][c] for c in range(5)]
    return m


def work(system, rule="first", style="fraction", carry=False, slip=None):
    """The student's sheet: a list of (matrix values, matrix texts) and the
    solution and determinant texts, with the slip (kind, step) planted."""
    values = exact(system)
    shown = values
    matrices = [values]
    exchanges = 0
    for k in range(3):
        base = shown if carry else values
        pivot = choose_pivot(base, k, rule)
        if slip and slip[1] == k + 1 and slip[0] == "zero-pivot":
            # The zero in place taken: nothing below can be eliminated, and the
            # student stops there.
            matrices.append([row[:] for row in base])
            return matrices, None, None
        else:
            exchanges += pivot != k
            new = step(base, k, pivot)
        if slip and slip[1] == k + 1 and slip[0] != "zero-pivot":
            new = plant(base, new, k, pivot, slip[0])
        values = new
        shown = [[written(v, style) for v in row] for row in new]
        matrices.append(new)
    last = shown if carry else values
    x = [F(0)] * 4
    for i in range(3, -1, -1):
        x[i] = (last[i][4] - sum(last[i][c] * x[c] for c in range(i + 1, 4))) / last[i][i]
    det = F(-1) ** exchanges
    for i in range(4):
        det *= last[i][i]
    return matrices, x, det


def plant(base, new, k, pivot, kind):
    m = [row[:] for row in base]
    m[k], m[pivot] = m[pivot], m[k]
    multipliers = {i: m[i][k] / m[k][k] for i in range(k + 1, 4)}
    out = [row[:] for row in new]
    if kind == "pivot-row-not-carried":
        c = next(c for c in range(k + 1, 5) if True)
        out[k][c] += 1
        return out
    # The first row below the pivot with a multiplier that changes something.
    i = next(i for i in range(k + 1, 4) if multipliers[i] != 0)
    if kind == "sign":
        out[i] = [0 if c == k else m[i][c] + multipliers[i] * m[k][c] for c in range(5)]
    elif kind == "sign-everywhere":  # the pivot column added too: its entry doubled
        out[i] = [m[i][c] + multipliers[i] * m[k][c] for c in range(5)]
    elif kind == "other-multiplier":
        j = next(j for j in range(k + 1, 4)
                 if j != i and multipliers[j] not in (multipliers[i], -multipliers[i], 0))
        out[i] = [0 if c == k else m[i][c] - multipliers[j] * m[k][c] for c in range(5)]
        plant.other_row = j + 1
    elif kind == "right-side-forgotten":
        out[i][4] = m[i][4]
    return out


def first_difference(a, b):
    for i in range(4):
        for c in range(5):
            if a[i][c] != b[i][c]:
                return i + 1, c + 1
    return None


def sheet_text(matrices, x, det, style):
    blocks = ["# student's work\n"]
    for m in matrices:
        blocks.append("".join("\t".join(text(v, style) for v in row) + "\n" for row in m))
    if x is not None:
        blocks.append("\t".join(text(v, style) for v in x) + "\n")
        blocks.append(text(det, style) + "\n")
    return "\n".join(blocks)


def run(gauss4, path, *extra):
    result = subprocess.run([gauss4, "check", "--json", "--separator", SEPARATOR, *extra, path],
                            capture_output=True, text=True)
    return result.returncode, result.stdout, result.stderr


class Table:
    def __init__(self, gauss4, folder):
        self.gauss4, self.folder, self.failures, self.cases = gauss4, folder, [], 0

    def write(self, name, content):
        path = os.path.join(self.folder, name + ".tsv")
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
        return path

    def expect(self, name, condition, what):
        if not condition:
            self.failures.append("%s: %s" % (name, what))

    def correct(self, name, system, **options):
        self.cases += 1
        style = options.get("style", "fraction")
        matrices, x, det = work(system, **options)
        path = self.write(name, sheet_text(matrices, x, det, style))
        status, out, err = run(self.gauss4, path)
        self.expect(name, status == 0, "exit %d, %s %s" % (status, out, err))
        if status not in (0, 1):
            return None
        report = checked_json(out)
        # Carrying rounded values on, the student may miss the system's exact
        # values by the rounding alone: a note, never when working exactly.
        for part in ("solution", "determinant"):
            rounding = report[part]["bySystem"]["roundingOnly"]
            self.expect(name, options.get("carry") or not rounding, part + ": a rounding note")
        return report

    def slipped(self, name, system, kind, stage, style="fraction"):
        self.cases += 1
        matrices, x, det = work(system, style=style, slip=(kind, stage))
        path = self.write(name, sheet_text(matrices, x, det, style))
        status, out, err = run(self.gauss4, path)
        self.expect(name, status == 1, "exit %d (%s)" % (status, err))
        if status != 1:
            return
        report = checked_json(out)
        # The steps not written after a zero pivot are reported missing.
        stages = [s for s in report["stages"] if s["kind"] not in ("missing", "omitted")]
        self.expect(name, len(stages) == len(matrices) - 1, "%d stages" % len(stages))
        for s in stages:
            if s["column"] != stage:
                self.expect(name, s["correct"], "step %d marked wrong (follow-through)" % s["column"])
        wrong = stages[stage - 1]
        self.expect(name, not wrong["correct"], "step %d not marked wrong" % stage)
        error = wrong.get("error") or {}
        named = "sign" if kind == "sign-everywhere" else kind
        self.expect(name, error.get("slip") == named, "slip %r, not %r" % (error.get("slip"), named))
        if kind == "zero-pivot":
            where = (stage, stage)
        else:
            # Where the planted step first differs from the same step done right
            # on the same previous matrix.
            previous = matrices[stage - 1]
            pivot = choose_pivot(previous, stage - 1, "first")
            where = first_difference(matrices[stage], step(previous, stage - 1, pivot))
        self.expect(name, (error.get("row"), error.get("column")) == where,
                    "located at %s, planted at %s" % ((error.get("row"), error.get("column")), where))
        if kind == "other-multiplier":
            self.expect(name, error.get("otherRow") == plant.other_row,
                        "other row %s, not %s" % (error.get("otherRow"), plant.other_row))
        solution = report.get("solution")
        if kind != "zero-pivot":
            self.expect(name, solution["byTriangle"]["correct"],
                        "solution by the last matrix wrong")
            self.expect(name, not solution["bySystem"]["correct"], "solution by the system right")


def main():
    gauss4 = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="work-sheets-")
    os.makedirs(folder, exist_ok=True)
    t = Table(gauss4, folder)

    # All correct: fractions, the first usable pivot and the largest one.
    for system_name, system in (("example", EXAMPLE), ("thirds", THIRDS), ("zero1", ZERO_1),
                                ("zero2", ZERO_2), ("zero3", ZERO_3)):
        report = t.correct("correct-%s" % system_name, system)
        if report:
            t.expect(system_name, not any(s["pivotDiffersFromRule"] for s in report["stages"]),
                     "a note on the program's own pivot")
        report = t.correct("largest-%s" % system_name, system, rule="largest")
        if report:
            m = exact(system)
            notes = []
            for k in range(3):
                notes.append(choose_pivot(m, k, "largest") != choose_pivot(m, k, "first"))
                m = step(m, k, choose_pivot(m, k, "largest"))
            got = [s["pivotDiffersFromRule"] for s in report["stages"]]
            t.expect("largest-" + system_name, got == notes, "notes %s, expected %s" % (got, notes))
            t.expect("largest-" + system_name, all(s["correct"] for s in report["stages"]),
                     "a step marked wrong")
    # Rounded decimals at several precisions, rounding exact values or
    # carrying the rounded ones on: no false alarm.
    for system_name, system in (("thirds", THIRDS), ("zero2", ZERO_2), ("example", EXAMPLE)):
        for places in (1, 2, 3, 4, 6, 9):
            for carry in (False, True):
                for rule in ("first", "largest"):
                    t.correct("rounded-%s-%d-%s-%s" % (system_name, places,
                                                       "carry" if carry else "exact", rule),
                              system, style=("decimal", places), carry=carry, rule=rule)
    # Each slip once in each step where it can occur (another row's multiplier
    # needs two rows below the pivot: steps 1 and 2).
    for kind in ("sign", "sign-everywhere", "other-multiplier", "right-side-forgotten",
                 "pivot-row-not-carried"):
        for stage in (1, 2, 3):
            if kind == "other-multiplier" and stage == 3:
                continue
            for style in ("fraction", ("decimal", 3)):
                label = "fraction" if style == "fraction" else "decimal3"
                t.slipped("slip-%s-%d-%s" % (kind, stage, label), THIRDS, kind, stage, style)
    for stage, system in ((1, ZERO_1), (2, ZERO_2), (3, ZERO_3)):
        t.slipped("slip-zero-pivot-%d" % stage, system, "zero-pivot", stage)

    # A decimal off by one unit in its last place is wrong; the same value as
    # a fraction is right; 0,333 for 1/3 is right, 0,334 is not.
    matrices, x, det = work(THIRDS, style=("decimal", 3))
    good = sheet_text(matrices, x, det, ("decimal", 3))
    first_third = text(matrices[1][1][1], ("decimal", 3))  # 11/3 -> 3,667
    bad = good.replace(first_third, first_third[:-1] + str(int(first_third[-1]) + 1), 1)
    path = t.write("last-place", bad)
    status, out, _ = run(gauss4, path)
    t.cases += 1
    t.expect("last-place", status == 1 and checked_json(out)["stages"][0].get("error")["row"] == 2,
             "a wrong last digit not found (exit %d)" % status)

    # An exchange written as a block of its own, then the step without it:
    # recognised, every stage right, the determinant's sign counted once.
    matrices, x, det = work(ZERO_1)
    given = matrices[0]
    swapped = [given[2], given[1], given[0], given[3]]
    blocks = [given, swapped] + matrices[1:]
    path = t.write("lone-exchange", sheet_text(blocks, x, det, "fraction"))
    status, out, err = run(gauss4, path)
    t.cases += 1
    report = checked_json(out) if status in (0, 1) else {}
    t.expect("lone-exchange", status == 0, "exit %d %s" % (status, err))
    if report:
        kinds = [(s["kind"], s["column"], s.get("exchangedWith")) for s in report["stages"]]
        t.expect("lone-exchange", kinds == [("exchange", 1, 3), ("step", 1, None), ("step", 2, None),
                                            ("step", 3, None)], "stages %s" % kinds)

    # The stop lesson: a singular system (rank 2 after step 1 leaves column 2
    # zero), worked to the stop and on through the empty column: every step
    # right, the determinant 0 right, the program's stop noted in step 2.
    singular = exact([[1, 2, 3, 4, 1], [2, 4, 1, 1, 2], [3, 6, 2, 2, 3], [1, 2, 0, 5, 4]])
    after1 = step(singular, 0, 0)
    for name, blocks in (("singular-stop", [singular, after1]),
                         ("singular-on", [singular, after1, after1])):
        path = t.write(name, sheet_text(blocks, None, None, "fraction") + "\n0\n")
        status, out, err = run(gauss4, path)
        t.cases += 1
        report = checked_json(out) if status in (0, 1) else {}
        t.expect(name, status == 0, "exit %d %s" % (status, err))
        if report:
            t.expect(name, report.get("determinant")["bySystem"]["correct"]
                     and report.get("determinant")["byTriangle"]["correct"], "determinant 0 wrong")
            t.expect(name, report["systemRank"] == 3, "rank %s" % report["systemRank"])
            t.expect(name, len(report["stages"]) < 2 or report["stages"][1].get("ruleRow") is None,
                     "no stop noted in step 2")

    # Unreadable work: exit 2 with file and line.
    for name, content, line in (("not-a-number", "1\t2\t3\t4\t5\n1\t2\tx\t4\t5\n" + "1\t2\t3\t4\t5\n" * 2, 2),
                                ("ragged", "1\t2\t3\t4\t5\n1\t2\t3\t4\n", 2),
                                ("shape", "1\t2\t3\t4\t5\n\n1\t2\n", 1)):
        path = t.write(name, content)
        status, out, err = run(gauss4, path)
        t.cases += 1
        t.expect(name, status == 2 and ("%s:%d:" % (path, line)) in err,
                 "exit %d, message %r" % (status, err))

    # The pages hold the texts they show as text: a separator "<" on the sheet
    # and a file named with markup on the checked page come out as typed.
    class Page(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.tags, self.text = [], ""

        def handle_starttag(self, tag, attrs):
            self.tags.append(tag)

        def handle_data(self, data):
            self.text += data

    sheet = subprocess.run([gauss4, "generate", "--seed", "3", "--count", "3", "--solution",
                            "decimal", "--separator", "<", "--sheet"],
                           capture_output=True, text=True).stdout
    page = Page()
    page.feed(sheet)
    t.cases += 1
    t.expect("sheet-escaping", "&lt;" in sheet and "<" in page.text
             and page.text.count("Příklad") == 3 and 'lang="cs"' in sheet
             and "Gaussova eliminační metoda — cvičení" in page.text,
             "the sheet's texts are not held as text")
    marked = os.path.join(folder, "<b>\"x\".tsv")
    with open(marked, "w", encoding="utf-8") as f:
        f.write(sheet_text(*work(EXAMPLE), "fraction"))
    page = Page()
    page.feed(subprocess.run([gauss4, "check", "--html", marked], capture_output=True,
                             text=True).stdout)
    t.cases += 1
    t.expect("check-escaping", "b" not in page.tags and '<b>"x".tsv' in page.text,
             "the file name is not held as text")

    # Nothing a file name or a cell brings steers the terminal or breaks the
    # JSON: a name with a byte that is not UTF-8 and an ESC sequence, and a
    # cell holding ESC. The text shows ESC as its picture and the byte as
    # U+FFFD; the JSON holds U+FFFD for the byte and the ESC escaped.
    hostile = os.path.join(folder.encode(), b"bad\xff\x1b[31mred.tsv")
    with open(hostile, "w", encoding="utf-8") as f:
        f.write(sheet_text(*work(EXAMPLE), "fraction"))
    shown = os.path.join(folder, "bad\ufffd\u241b[31mred.tsv")
    checked = subprocess.run([gauss4, "check", "--separator", SEPARATOR, hostile],
                             capture_output=True)
    t.cases += 1
    t.expect("check-hostile-name-text",
             checked.returncode == 0 and b"\x1b" not in checked.stdout
             and ("Kontrola práce " + shown + "\n").encode() in checked.stdout,
             "exit %d, %r" % (checked.returncode, checked.stdout[:200]))
    checked = subprocess.run([gauss4, "check", "--json", "--separator", SEPARATOR, hostile],
                             capture_output=True)
    t.cases += 1
    t.expect("check-hostile-name-json",
             checked.returncode == 0 and b"\\u001b" in checked.stdout
             and checked_json(checked.stdout)["work"] == os.path.join(folder, "bad\ufffd\x1b[31mred.tsv"),
             "exit %d, %r" % (checked.returncode, checked.stdout[:200]))
    cell = t.write("escape-cell",
                   sheet_text(*work(EXAMPLE), "fraction").replace("\t10\n", "\t10\x1b[2J\n", 1))
    checked = subprocess.run([gauss4, "check", "--separator", SEPARATOR, hostile + b".missing"],
                             capture_output=True)
    refused = subprocess.run([gauss4, "check", "--separator", SEPARATOR, cell], capture_output=True)
    t.cases += 1
    t.expect("check-hostile-messages",
             checked.returncode == 2 and refused.returncode == 2
             and b"\x1b" not in checked.stderr + refused.stderr
             and (shown + ".missing: cannot open").encode() in checked.stderr
             and "\u201e10\u241b[2J\u201c".encode() in refused.stderr,
             "%r / %r" % (checked.stderr, refused.stderr))

    # Random work of the right shapes, full of zeros, signs and roundings:
    # always a report or a refusal (0, 1 or 2), never a crash.
    generator = random.Random(11)
    tokens = ["0", "0", "0", "1", "-1", "2", "1/3", "-2/7", "0,5", "0,333", "0,0", "1e-9",
              "-0", "3"]
    for n in range(300):
        blocks, base = [], [[generator.choice(tokens) for _ in range(5)] for _ in range(4)]
        for b in range(generator.randint(1, 7)):
            m = [row[:] for row in base]
            for _ in range(generator.randint(0, 6)):
                m[generator.randrange(4)][generator.randrange(5)] = generator.choice(tokens)
            if generator.random() < 0.3:
                generator.shuffle(m)
            blocks.append("\n".join("\t".join(row) for row in m))
            base = m
        if generator.random() < 0.7:
            blocks.append("\t".join(generator.choice(tokens) for _ in range(4)))
        if generator.random() < 0.7:
            blocks.append(generator.choice(tokens))
        path = t.write("random", "\n\n".join(blocks) + "\n")
        form = [["--json"], ["--html"], []][n % 3]
        status = subprocess.run([gauss4, "check", "--separator", SEPARATOR] + form + [path],
                                capture_output=True).returncode
        t.cases += 1
        t.expect("random-%d" % n, status in (0, 1, 2), "exit %d" % status)


    # ---- What marking must get right (each row a case that went wrong once).
    def report_of(name, content, *extra):
        path = t.write(name, content)
        status, out, err = run(gauss4, path, *extra)
        t.cases += 1
        return status, (checked_json(out) if status in (0, 1) and out else {}), err

    def blocks_text(blocks, comment="# Jana Nováková, příklad 3"):
        return comment + "\n" + "\n".join("".join("\t".join(row) + "\n" for row in b) for b in blocks)

    def texts(m, style="fraction"):
        return [[text(v, style) for v in row] for row in m]

    def determinant_of(system):
        m, sign = exact(system), F(1)
        for k in range(4):
            q = next(r for r in range(k, 4) if m[r][k] != 0)
            if q != k:
                m[k], m[q], sign = m[q], m[k], -sign
            for i in range(k + 1, 4):
                f = m[i][k] / m[k][k]
                m[i] = [m[i][c] - f * m[k][c] for c in range(5)]
        for k in range(4):
            sign *= m[k][k]
        return sign

    def triangle(system):
        m, exchanges = exact(system), 0
        for k in range(3):
            p = choose_pivot(m, k, "first")
            exchanges += p != k
            m = step(m, k, p)
        return m, exchanges

    def back(m, used=lambda v: v):
        """x4 first, each from the unknowns as the student wrote them."""
        x = [F(0)] * 4
        for i in range(3, -1, -1):
            x[i] = (m[i][4] - sum(m[i][c] * used(x[c]) for c in range(i + 1, 4))) / m[i][i]
        return x

    # A slip in x3, x2 and x1 worked right from it: named at x3, not at x1.
    matrices, x, det = work(THIRDS)
    last = matrices[-1]
    x = [F(0)] * 4
    for i in range(3, -1, -1):
        x[i] = (last[i][4] - sum(last[i][c] * x[c] for c in range(i + 1, 4))) / last[i][i]
        if i == 2:
            x[i] += 1
    status, report, err = report_of("unknown-slip", sheet_text(matrices, x, det, "fraction"))
    error = (report.get("solution") or {}).get("byTriangle", {}).get("error") or {}
    t.expect("unknown-slip", status == 1 and error.get("unknown") == 3
             and all(s["correct"] for s in report.get("stages", [])),
             "exit %d, solution error %s" % (status, error))

    # Rounded unknowns carried into the back substitution (x1 from the
    # rounded x2, x3, x4 as written): right, at most a rounding note.
    for places in (2, 3, 4):
        style = ("decimal", places)
        matrices, _, det = work(THIRDS, style=style, carry=True)
        shown = [[written(v, style) for v in row] for row in matrices[-1]]
        x = back(shown, lambda v: written(v, style))
        status, report, err = report_of("carried-unknowns-%d" % places, sheet_text(matrices, x, det, style))
        t.expect("carried-unknowns-%d" % places, status == 0 and report.get("solution", {}).get("byTriangle", {}).get("correct"),
                 "exit %d, %s" % (status, report.get("solution")))

    # The same where it shows: x4 = 1/3 written 0,3333 and x1 = 20 - 30 x4
    # worked from it (10,0010, not 10): right by the student's own numbers,
    # a rounding note by the system's.
    tri = [[1, 0, 0, 30, 20], [0, 1, 0, 0, 1], [0, 0, 1, 0, 2], [0, 0, 0, 3, 1]]
    tri_text = "".join("\t".join(str(v) for v in row) + "\n" for row in tri)
    status, report, err = report_of("carried-unknown-amplified",
                                    "\n".join([tri_text] * 4) + "\n10,0010\t1\t2\t0,3333\n\n3\n")
    solution = report.get("solution", {})
    t.expect("carried-unknown-amplified", status == 0 and solution.get("byTriangle", {}).get("correct")
             and solution.get("bySystem", {}).get("roundingOnly"), "exit %d, %s" % (status, solution))

    # A whole number among a student's decimals stands for the value to the
    # student's places: x4 = 18,51/9,24 = 2,0032... written 2 (as 2,00), and
    # x3, x2, x1 worked from it, are right by the student's own last matrix,
    # as they are by the system (whose solution is whole).
    system = [[7, 9, 7, 9, 107], [-5, -3, 5, 8, 3], [-3, -6, 4, 2, -26], [2, -9, 2, 1, -42]]
    given = [[str(v) for v in row] for row in system]
    first = [given[0], ["0", "3,43", "10", "14,43", "79,43"], ["0", "-2,14", "7", "5,86", "19,86"],
             ["0", "-11,57", "0", "-1,57", "-72,57"]]
    second = first[:2] + [["0", "0", "13,24", "14,86", "69,42"], ["0", "0", "33,73", "47,10", "195,36"]]
    third = second[:3] + [["0", "0", "0", "9,24", "18,51"]]
    exact_x = back(triangle(system)[0])
    # The student's own unknowns, each to two places from the ones before
    # (2,0032 2,9985 5,9971 2 here: written 2 3 6 2).
    shown = [[F(c.replace(",", ".")) for c in row] for row in third]
    x4 = shown[3][4] / shown[3][3]
    xs = [F(0)] * 4
    for i in range(3, -1, -1):
        xs[i] = round_to((shown[i][4] - sum(shown[i][c] * xs[c] for c in range(i + 1, 4))) / shown[i][i], 2)
    status, report, err = report_of(
        "whole-unknown-among-decimals",
        blocks_text([given, first, second, third]) + "\n" + "\t".join(str(v) for v in xs) + "\n")
    solution = report.get("solution", {})
    t.expect("whole-unknown-among-decimals",
             round_to(x4, 2) == 2 != x4 and xs == exact_x and status == 1
             and solution.get("byTriangle", {}).get("correct") and solution.get("bySystem", {}).get("correct")
             and report.get("missing", {}).get("determinant") and not report.get("missing", {}).get("solution"),
             "x4 %s, x %s (system %s), exit %d, %s" % (x4, xs, exact_x, status, solution))

    # An exchange written as a block of its own, followed by the step's block
    # unchanged (nothing left to eliminate): one step, no extra matrix, no
    # zero pivot after it. Column 3 (always so there) and column 1.
    for name, system, column in (("exchange-block-col3", ZERO_3, 3), ("exchange-block-col1", [[0, 1, 1, 1, 9], [4, 2, 0, 1, 9], [0, 3, 1, 2, 11], [0, 1, 2, 2, 12]], 1)):
        m = exact(system)
        blocks, exchanges = [m], 0
        for k in range(3):
            p = choose_pivot(m, k, "first")
            if p != k:
                swapped = [row[:] for row in m]
                swapped[k], swapped[p] = swapped[p], swapped[k]
                blocks.append(swapped)
                exchanges += 1
            m = step(m, k, p)
            blocks.append(m)
        x = back(m)
        d = F(-1) ** exchanges
        for i in range(4):
            d *= m[i][i]
        status, report, err = report_of(name, sheet_text(blocks, x, d, "fraction"))
        kinds = [(s["kind"], s["column"]) for s in report.get("stages", [])]
        t.expect(name, status == 0 and ("exchange", column) in kinds and ("extra", 4) not in kinds,
                 "exit %d, stages %s" % (status, kinds))

    # A lost sign on a sheet of rounded numbers carried on: named, and the
    # value expected is the one from the student's own previous numbers, not
    # from the system.
    style = ("decimal", 3)
    matrices, x, det = work(THIRDS, style=style, carry=True)
    before = [[written(v, style) for v in row] for row in matrices[1]]
    right = step(before, 1, 1)
    slipped = [row[:] for row in right]
    slipped[2][3] = -right[2][3]
    blocks = [matrices[0], matrices[1], slipped, step([[written(v, style) for v in row] for row in slipped], 2, 2)]
    status, report, err = report_of("rounded-lost-sign", sheet_text(blocks, None, None, style))
    stages = report.get("stages", [])
    error = (stages[1].get("error") or {}) if len(stages) > 1 else {}
    from_system = step(step(exact(THIRDS), 0, 0), 1, 1)[2][3]
    t.expect("rounded-lost-sign", status == 1 and error.get("slip") == "sign"
             and (error.get("row"), error.get("column")) == (3, 4)
             and F(error.get("expected", "0").replace(",", ".")) == right[2][3] != from_system,
             "exit %d, error %s, own %s, system %s" % (status, error, right[2][3], from_system))

    # Incomplete work is never right: the system alone, the system and step 1,
    # a skipped step, a missing solution, a missing determinant; each named.
    matrices, x, det = work(EXAMPLE)
    cases = (("only-system", [matrices[0]], x, det, [1, 2, 3], False, False),
             ("system-and-step-1", matrices[:2], None, None, [2, 3], True, True),
             ("skipped-step-2", [matrices[0], matrices[1], matrices[3]], x, det, [2], False, False),
             ("no-solution", matrices, None, det, [], True, False),
             ("no-determinant", matrices, x, None, [], False, True))
    for name, blocks, xs, d, steps, no_solution, no_det in cases:
        content = blocks_text([texts(m) for m in blocks])
        if xs is not None:
            content += "\n" + "\t".join(text(v, "fraction") for v in xs) + "\n"
        if d is not None:
            content += "\n" + text(d, "fraction") + "\n"
        status, report, err = report_of(name, content)
        missing = report.get("missing", {})
        t.expect(name, status == 1 and not report.get("correct") and report.get("complete") is False
                 and missing.get("steps") == steps
                 and missing.get("solution") == no_solution and missing.get("determinant") == no_det,
                 "exit %d, missing %s" % (status, missing))
        path = t.write(name, content)
        shown = subprocess.run([gauss4, "check", "--separator", SEPARATOR, path], capture_output=True, text=True).stdout
        t.cases += 1
        t.expect(name + "-text", "vše správně" not in shown and "chybí" in shown, shown[-300:])

    # A row multiplied by a number is a valid row operation: row 2 of step 1
    # times 3 to clear the thirds, noted; the determinant divided by it.
    matrices, x, det = work(THIRDS)
    scaled = [row[:] for row in matrices[1]]
    scaled[1] = [3 * v for v in scaled[1]]
    after = [scaled] + [step(scaled, 1, 1)]
    after.append(step(after[-1], 2, 2))
    d = F(1)
    for i in range(4):
        d *= after[-1][i][i]
    blocks = [matrices[0]] + after
    status, report, err = report_of("scaled-row", sheet_text(blocks, back(after[-1]), d / 3, "fraction"))
    stages = report.get("stages", [])
    t.expect("scaled-row", status == 0 and stages and stages[0].get("scaledRows") == [{"row": 2, "factor": "3"}],
             "exit %d, %s" % (status, stages[:1]))
    # ... and the determinant of the scaled triangle itself is wrong.
    status, report, err = report_of("scaled-row-determinant", sheet_text(blocks, back(after[-1]), d, "fraction"))
    t.expect("scaled-row-determinant", status == 1 and not (report.get("determinant") or {}).get("byTriangle", {}).get("correct"),
             "exit %d" % status)

    # A step that has nothing to do left out (column 2 already zero below
    # its pivot), and the next step's block with a slip in it: read as step 3
    # with its slip (the right side -14 for -15 here), step 2 omitted, not as
    # a wrong step 2 with step 3 left out.
    system = [[0, 4, -4, -1, 17], [4, -5, -5, -6, -21], [0, 0, -4, -4, -8], [0, 0, 4, -1, -7]]
    m = exact(system)
    exchanged = step(m, 0, 1)  # the exchange of rows 1 and 2, nothing below to eliminate
    slipped = step(exchanged, 2, 2)  # column 3: row 4 + row 3 = 0 0 0 -5 -15
    slipped[3][4] -= 1
    d = -exchanged[0][0] * exchanged[1][1] * slipped[2][2] * slipped[3][3]  # one exchange
    status, report, err = report_of("omitted-step-then-slip",
                                    sheet_text([m, exchanged, slipped], back(slipped), d, "fraction"))
    stages = report.get("stages", [])
    kinds = [(st["kind"], st["column"], st["correct"]) for st in stages]
    error = ([st.get("error") for st in stages if not st["correct"]] or [{}])[0] or {}
    t.expect("omitted-step-then-slip", status == 1 and ("omitted", 2, True) in kinds
             and kinds[-1] == ("step", 3, False) and sum(not st["correct"] for st in stages) == 1
             and (error.get("row"), error.get("column"), error.get("expected")) == (4, 5, "-15")
             and report.get("missing", {}).get("steps") == []
             and report.get("solution", {}).get("byTriangle", {}).get("correct"),
             "exit %d, stages %s, error %s" % (status, kinds, error))

    # A whole row worked with a wrong multiplier where the two rows it comes
    # from are proportional in three cells, so that it is also a multiple of
    # the right row with one cell wrong: read as the slip. Row 2 + row 1/3
    # for row 2 - row 1/3 (a sign), and row 3 + row 1 for row 3 + 5 row 1
    # (row 2's multiplier), each worked on right from the slip.
    for name, system, row, slip, planted in (
            ("sign-row-proportional", [[-3, -2, 4, -2, 6], [-1, 1, -2, 4, -3], [4, -4, -6, 2, -2], [0, -1, -5, -6, -4]],
             1, "sign", lambda m: [F(0)] + [m[1][c] + m[0][c] / 3 for c in range(1, 5)]),
            ("other-multiplier-proportional", [[-1, 5, -6, -3, -15], [1, -5, -5, 2, -17], [5, 4, 0, 0, 0], [-6, 1, 4, -1, 13]],
             2, "other-multiplier", lambda m: [F(0)] + [m[2][c] + m[0][c] for c in range(1, 5)])):
        m = exact(system)
        first = step(m, 0, 0)
        right = first[row]
        first[row] = planted(m)
        blocks, cur, exchanges = [m, first], first, 0
        for k in (1, 2):
            q = choose_pivot(cur, k, "first")
            exchanges += q != k
            cur = step(cur, k, q)
            blocks.append(cur)
        d = F(-1) ** exchanges
        for i in range(4):
            d *= cur[i][i]
        status, report, err = report_of(name, sheet_text(blocks, back(cur), d, "fraction"))
        stages = report.get("stages", [])
        error = (stages[0].get("error") or {}) if stages else {}
        column = next(c for c in range(5) if first[row][c] != right[c])
        t.expect(name, status == 1 and not stages[0]["correct"] and not stages[0].get("scaledRows")
                 and all(st["correct"] for st in stages[1:]) and error.get("slip") == slip
                 and (error.get("row"), error.get("column")) == (row + 1, column + 1)
                 and F(error.get("expected", "0")) == right[column]
                 and report.get("determinant", {}).get("byTriangle", {}).get("correct"),
                 "exit %d, error %s, stages %s" % (status, error, [st["kind"] for st in stages]))

    # The same among decimals, where the right row is small: 15,15 - 0,2639
    # * 58,46 = -0,28 and 60,62 - 0,2639 * 233,85 = -1,10 written with the
    # multiplier's sign lost as 30,58 and 122,34 is that slip, not the row
    # times -108 (which its rounding allows).
    blocks = [[["-3", "5", "-4", "4", "41"], ["3", "0", "-1", "-2", "-23"], ["3", "3", "0", "5", "11"], ["-2", "-1", "5", "6", "32"]],
              [["-2", "-1", "5", "6", "32"], ["0", "6,50", "-11,50", "-5", "-7"], ["0", "0", "38,46", "58,46", "233,85"], ["0", "0", "10,15", "15,15", "60,62"]]]
    blocks[0:1] = [blocks[0], [blocks[0][3], blocks[0][1], blocks[0][2], blocks[0][0]],
                   [["-2", "-1", "5", "6", "32"], ["0", "-15", "65", "70", "250"], ["0", "1,50", "7,50", "14", "59"], ["0", "6,50", "-11,50", "-5", "-7"]],
                   [["-2", "-1", "5", "6", "32"], ["0", "6,50", "-11,50", "-5", "-7"], ["0", "0", "10,15", "15,15", "60,62"], ["0", "0", "38,46", "58,46", "233,85"]]]
    num = lambda c: F(c.replace(",", "."))
    r3, r4 = [num(c) for c in blocks[-1][2]], [num(c) for c in blocks[-1][3]]
    m = r4[2] / r3[2]
    right = [r4[c] - m * r3[c] for c in range(5)]
    added = [r4[c] + m * r3[c] for c in range(5)]
    last = blocks[-1][:3] + [["0", "0", "0", text(added[3], ("decimal", 2)), text(added[4], ("decimal", 2))]]
    status, report, err = report_of("sign-row-small-right-row",
                                    blocks_text(blocks + [last]) + "\n-5\t2\t0,00\t4,00\n\n1528,94\n")
    stages = report.get("stages", [])
    third = [st for st in stages if st["kind"] == "step" and st["column"] == 3]
    error = (third[0].get("error") or {}) if third else {}
    t.expect("sign-row-small-right-row", status == 1 and third and not third[0]["correct"]
             and not third[0].get("scaledRows") and error.get("slip") == "sign"
             and (error.get("row"), error.get("column")) == (4, 4)
             and round_to(right[3], 2) == F(-28, 100) and last[3][3:] == ["30,58", "122,34"]
             and report.get("determinant", {}).get("byTriangle", {}).get("correct"),
             "exit %d, step 3 %s" % (status, third))

    # A row of whole numbers in a block of decimals, the row rounded to the
    # block's four places and then multiplied by 10: 0,8000 -5,6000 4,8000
    # from 53,3330/66,6670 (0,79999...) written 8 -56 48. Step 2 is that
    # block, not missing with a scaling before step 3.
    rows = [["-6", "2", "2", "3", "1"], ["0", "66,6670", "-53,3330", "40", "-186,6670"],
            ["0", "0", "0", "2", "-2"], ["0", "1", "0", "-5", "2"]]
    given = [rows[3], ["2", "6", "-6", "3", "-19"], rows[2], rows[0]]
    exchanged = [rows[0], given[1], rows[2], given[0]]
    step2 = rows[:3] + [["0", "0", "8", "-56", "48"]]
    step3 = [rows[0], rows[1], step2[3], rows[2]]
    status, report, err = report_of("scaled-whole-row-in-decimals",
                                    blocks_text([given, exchanged, rows, step2, step3]))
    stages = report.get("stages", [])
    second = [st for st in stages if st["kind"] == "step" and st["column"] == 2]
    t.expect("scaled-whole-row-in-decimals", status == 1 and all(st["correct"] for st in stages)
             and report.get("missing", {}).get("steps") == []
             and second and second[0].get("scaledRows") == [{"row": 4, "factor": "10"}],
             "exit %d, stages %s, missing %s" % (status, [(st["kind"], st["column"]) for st in stages],
                                                 report.get("missing")))

    # The pivot row moved up and the others shifted down (a rotation, two
    # exchanges) rather than two rows exchanged: valid, noted, and the
    # determinant's sign follows the order (+ here, where one exchange gives -).
    m = exact(ZERO_1)
    p = choose_pivot(m, 0, "first")
    rotated = [m[p]] + [m[i] for i in range(4) if i != p]
    blocks, cur = [m], [row[:] for row in rotated]
    for i in range(1, 4):
        f = cur[i][0] / cur[0][0]
        cur[i] = [F(0) if c == 0 else cur[i][c] - f * cur[0][c] for c in range(5)]
    blocks.append(cur)
    parity = 1 if p == 2 else -1  # rows 1, 2, 3 rotated: even; 1, 2 moved: odd
    exchanges = 0
    for k in (1, 2):
        q = choose_pivot(cur, k, "first")
        exchanges += q != k
        cur = step(cur, k, q)
        blocks.append(cur)
    d = F(parity) * F(-1) ** exchanges
    for i in range(4):
        d *= cur[i][i]
    status, report, err = report_of("rows-rotated", sheet_text(blocks, back(cur), d, "fraction"))
    stages = report.get("stages", [])
    t.expect("rows-rotated", status == 0 and stages and stages[0].get("rowsReordered") is True
             and d == determinant_of(ZERO_1), "exit %d, %s, det %s" % (status, stages[:1], d))
    status, report, err = report_of("rows-rotated-sign", sheet_text(blocks, back(cur), -d, "fraction"))
    t.expect("rows-rotated-sign", status == 1
             and not (report.get("determinant") or {}).get("byTriangle", {}).get("correct", True),
             "exit %d: the sign of one exchange taken for two" % status)

    # Files as people save them: a byte-order mark, CRLF, the typeset minus
    # sign and the en dash: read as the plain file.
    plain = sheet_text(*work(EXAMPLE), "fraction")
    for name, content in (("bom-crlf", "\ufeff" + plain.replace("\n", "\r\n")),
                          ("typeset-minus", plain.replace("-", "\u2212")),
                          ("en-dash", plain.replace("-", "\u2013"))):
        status, report, err = report_of(name, content)
        t.expect(name, status == 0, "exit %d, %s" % (status, err))

    # The reader's refusals name the line at fault, in Czech, with a hint for
    # spaces in place of TABs.
    system_lines = "".join("\t".join(str(v) for v in row) + "\n" for row in EXAMPLE)
    for name, content, line, words in (
            ("spaces", system_lines.replace("\t", " "), 1, "tabulátorem"),
            ("spaces-solution", system_lines + "\n1 -1 2 3\n", 6, "tabulátorem"),
            ("missing-cell-first-line", system_lines.replace("\t10\n", "\n", 1), 1, "4 buňky"),
            ("missing-cell-second-line", system_lines.replace("\t0\n2", "\n2", 1), 2, "4 buňky")):
        path = t.write(name, content)
        status, out, err = run(gauss4, path)
        t.cases += 1
        t.expect(name, status == 2 and ("%s:%d:" % (path, line)) in err and words in err,
                 "exit %d, %r" % (status, err))

    # The student's name on every report: text, JSON and HTML.
    path = t.write("named", plain.replace("# student's work", "# Jana Nováková, příklad 4"))
    shown = [subprocess.run([gauss4, "check", "--separator", SEPARATOR] + form + [path],
                            capture_output=True, text=True).stdout for form in ([], ["--json"], ["--html"])]
    t.cases += 1
    t.expect("named", "Student: Jana Nováková" in shown[0] and json.loads(shown[1]).get("student") == "Jana Nováková"
             and json.loads(shown[1]).get("exercise") == "4" and "Jana Nováková" in shown[2],
             "the name is not on every report")

    # Points: the defaults, a teacher's file, a wrong points file refused.
    matrices, x, det = work(THIRDS, slip=("sign", 2))
    path = t.write("points-slip", sheet_text(matrices, x, det, "fraction"))
    status, out, err = run(gauss4, path)
    points = checked_json(out).get("points", {}) if status == 1 else {}
    t.cases += 1
    t.expect("points-default", points.get("total") == 8 and points.get("max") == 10
             and points.get("stages", {}).get("step2") == {"points": 0, "max": 2, "firstSlip": "ř. 3, sl. 3: znaménková chyba"},
             "points %s" % points)
    scheme = os.path.join(folder, "body.txt")
    with open(scheme, "w", encoding="utf-8") as f:
        f.write("# body\nkrok1 = 3\nkrok2 = 2,5\nkrok3=1\nřešení = 2\ndeterminant = 0\n")
    status, out, err = run(gauss4, path, "--points", scheme)
    points = checked_json(out).get("points", {}) if status == 1 else {}
    t.cases += 1
    t.expect("points-file", points.get("total") == 6 and points.get("max") == 8.5, "points %s" % points)
    right_matrices, right_x, _ = work(THIRDS)
    without = t.write("no-determinant-asked", blocks_text([texts(m) for m in right_matrices]) + "\n" +
                      "\t".join(text(v, "fraction") for v in right_x) + "\n")
    status, out, err = run(gauss4, without, "--points", scheme)
    t.cases += 1
    t.expect("determinant-not-asked", status == 0, "exit %d %s" % (status, out[-200:]))
    with open(scheme, "w", encoding="utf-8") as f:
        f.write("krok1 = 3\nkrok4 = 1\n")
    status, out, err = run(gauss4, path, "--points", scheme)
    t.cases += 1
    t.expect("points-file-refused", status == 2 and (scheme + ":2:") in err, "exit %d %r" % (status, err))

    # A class at once: files and a folder in one run, each report, the class
    # table as text, CSV and HTML; the exit status over the run (2 wins over 1).
    import csv
    klass = os.path.join(folder, "class")
    os.makedirs(klass, exist_ok=True)
    names = []
    for n, (slip, student) in enumerate(((None, "Adam Bílý"), (("sign", 1), "Běla Černá"), (None, "Cyril Dvořák"))):
        matrices, x, det = work(EXAMPLE, slip=slip) if slip else work(EXAMPLE)
        with open(os.path.join(klass, "prace-%d.tsv" % n), "w", encoding="utf-8") as f:
            f.write(sheet_text(matrices, x, det, "fraction").replace("# student's work", "# %s, příklad %d" % (student, n + 1)))
        names.append(student)
    with open(os.path.join(klass, "notes.md"), "w") as f:
        f.write("not a work\n")
    table = os.path.join(folder, "trida.csv")
    page = os.path.join(folder, "trida.html")
    result = subprocess.run([gauss4, "check", "--separator", SEPARATOR, "--class", table, "--class", page, klass],
                            capture_output=True, text=True)
    t.cases += 1
    rows = []
    if os.path.exists(table):
        with open(table, encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f, delimiter=";"))
    t.expect("class-folder", result.returncode == 1 and len(rows) == 4 and [r[0] for r in rows[1:]] == names
             and rows[2][3] == "8" and rows[2][5].endswith("znaménková chyba") and rows[1][5] == "správně"
             and result.stdout.count("Kontrola práce") == 3 and "Třída: 3" in result.stdout,
             "exit %d, rows %s" % (result.returncode, rows))
    html_page = open(page, encoding="utf-8").read() if os.path.exists(page) else ""
    t.expect("class-html", all(n in html_page for n in names) and html_page.count("<tr>") == 4,
             "the class page")
    broken = t.write("broken", "1\t2\n")
    result = subprocess.run([gauss4, "check", "--separator", SEPARATOR, os.path.join(klass, "prace-0.tsv"), broken,
                             os.path.join(klass, "prace-1.tsv")], capture_output=True, text=True)
    t.cases += 1
    t.expect("class-exit", result.returncode == 2 and result.stdout.count("Kontrola práce") == 2
             and "nelze přečíst" in result.stdout, "exit %d" % result.returncode)

    t.failures.extend(SCHEMA_FAILURES[:20])
    for failure in t.failures:
        print("FAILED " + failure)
    print("%d sheets, %d failures" % (t.cases, len(t.failures)))
    return 1 if t.failures else 0


if __name__ == "__main__":
    sys.exit(main())
