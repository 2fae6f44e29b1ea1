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
  - exit status 0, 1 and 2 (an unreadable sheet, named by file and line).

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
        report = json.loads(out)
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
        report = json.loads(out)
        # The steps not written after a zero pivot are reported missing.
        stages = [s for s in report["stages"] if s["kind"] not in ("missing", "omitted")]
        self.expect(name, len(stages) == len(matrices) - 1, "%d stages" % len(stages))
        for s in stages:
            if s["column"] != stage:
                self.expect(name, s["correct"], "step %d marked wrong (follow-through)" % s["column"])
        wrong = stages[stage - 1]
        self.expect(name, not wrong["correct"], "step %d not marked wrong" % stage)
        error = wrong["error"] or {}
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
        solution = report["solution"]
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
    t.expect("last-place", status == 1 and json.loads(out)["stages"][0]["error"]["row"] == 2,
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
    report = json.loads(out) if status in (0, 1) else {}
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
        report = json.loads(out) if status in (0, 1) else {}
        t.expect(name, status == 0, "exit %d %s" % (status, err))
        if report:
            t.expect(name, report["determinant"]["bySystem"]["correct"]
                     and report["determinant"]["byTriangle"]["correct"], "determinant 0 wrong")
            t.expect(name, report["systemRank"] == 3, "rank %s" % report["systemRank"])
            t.expect(name, len(report["stages"]) < 2 or report["stages"][1]["ruleRow"] is None,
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
             and json.loads(checked.stdout)["work"] == os.path.join(folder, "bad\ufffd\x1b[31mred.tsv"),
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

    for failure in t.failures:
        print("FAILED " + failure)
    print("%d sheets, %d failures" % (t.cases, len(t.failures)))
    return 1 if t.failures else 0


if __name__ == "__main__":
    sys.exit(main())
