#!/usr/bin/env python3
"""Many worked sheets with planted slips, checked by `gauss4 check` in one run.

Each sheet is worked here with Python's exact fractions as a student works
it: a random regular system (zeros placed so that row exchanges come), each
step from the student's own previous numbers, written as fractions or as
decimals rounded to 2 to 4 places (carrying the rounded numbers on, or
rounding exact ones), with the first usable pivot, the largest or any
non-zero one, an exchange now and then written as a block of its own, rows
multiplied by a number (to clear fractions, or by -1, 2, 10), saved as TSV or
CSV (";" or "," with quotes), some with a byte-order mark, CRLF or the
typeset minus sign. Most sheets get one planted slip: in a step (a sign lost
or added, another row's multiplier, the right side forgotten, the pivot row
not carried, a value off), in the back substitution (one unknown wrong, the
ones after it worked right from it), in the determinant, or a part left out
(a step, the solution, the determinant). Every later stage is worked right
from the wrong numbers.

For every sheet the answer is known from the way it was made: a correct sheet
must be "vše správně" with no stage wrong; a slipped one must have exactly
the planted stage wrong, at the planted cell (the first that differs from the
step done right from the same matrix) or unknown, with the slip's name where
the cell is one of a named kind, and nothing else wrong (follow-through); a
part left out must be reported missing by name.

Usage: planted_sheets.py GAUSS4 [--count N] [--seed S] [--folder DIR]
"""
import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
from fractions import Fraction as F

THRESHOLD = F(1e-8)


def round_to(value, places):
    scaled = abs(value) * 10 ** places
    n = int(scaled + F(1, 2))
    return F(n if value >= 0 else -n, 10 ** places)


class Style:
    """How a student writes numbers: exact fractions, or decimals to places."""

    def __init__(self, places=None, carry=False):
        self.places, self.carry = places, carry

    def shown(self, value):
        """The number the written text stands for."""
        if self.places is None or value.denominator == 1:
            return value
        return round_to(value, self.places)

    def text(self, value):
        if value.denominator == 1:
            return str(value.numerator)
        if self.places is None:
            return "%d/%d" % (value.numerator, value.denominator)
        r = round_to(value, self.places)
        digits = str(abs(r.numerator) * (10 ** self.places // r.denominator)).rjust(self.places + 1, "0")
        return ("-" if r < 0 else "") + digits[:-self.places] + "," + digits[-self.places:]


def determinant(m):
    m = [row[:4] for row in m]
    det = F(1)
    for k in range(4):
        p = next((r for r in range(k, 4) if m[r][k] != 0), None)
        if p is None:
            return F(0)
        if p != k:
            m[k], m[p] = m[p], m[k]
            det = -det
        det *= m[k][k]
        for i in range(k + 1, 4):
            f = m[i][k] / m[k][k]
            m[i] = [m[i][c] - f * m[k][c] for c in range(4)]
    return det


def make_system(rng):
    while True:
        a = [[F(rng.randint(-6, 6)) for _ in range(4)] for _ in range(4)]
        if rng.random() < 0.35:
            a[0][0] = F(0)
        if rng.random() < 0.25:  # column 2 vanishes below row 1 after step 1
            t = F(rng.choice([-2, -1, 1, 2]))
            a[1][0], a[1][1] = t * a[0][0], t * a[0][1]
        if rng.random() < 0.15:
            a[2][0] = a[3][0] = F(0)
        if determinant(a) == 0:
            continue
        x = [F(rng.randint(-5, 5)) for _ in range(4)]
        return [row + [sum(row[c] * x[c] for c in range(4))] for row in a]


def eliminate(m, k, pivot):
    """Step k from m with pivot row pivot: the exchanged matrix, the step's result."""
    m = [row[:] for row in m]
    m[k], m[pivot] = m[pivot], m[k]
    out = [row[:] for row in m]
    if m[k][k] != 0:
        for i in range(k + 1, 4):
            f = m[i][k] / m[k][k]
            out[i] = [F(0) if c == k else m[i][c] - f * m[k][c] for c in range(5)]
    return m, out


def proportional(a, b):
    """Whether row a is row b times a number other than 1 (both not all zero)."""
    ratio = None
    for x, y in zip(a, b):
        if (x == 0) != (y == 0):
            return False
        if y != 0:
            r = x / y
            if ratio is None:
                ratio = r
            elif r != ratio:
                return False
    return ratio is not None and ratio != 1


class Sheet:
    """One worked sheet: its blocks of texts and what the checker must say."""

    def __init__(self, rng, index):
        self.rng = rng
        self.name = "sheet-%05d" % index
        self.style = rng.choice([Style(), Style(), Style(2, True), Style(3, True), Style(4, True),
                                 Style(3, False), Style(4, False)])
        self.rule = rng.choice(["first", "first", "largest", "any"])
        self.slip = None if rng.random() < 0.25 else rng.choice(
            ["sign-cell", "sign-row", "other-multiplier", "right-side-forgotten",
             "pivot-row-not-carried", "value", "unknown", "determinant", "drop-step",
             "drop-solution", "drop-determinant"])
        self.slip_stage = rng.randint(1, 3)
        self.expect = {}  # what the checker must answer about the slip
        self.blocks = []  # each a list of rows of values (the student's written numbers)

    def pivot(self, m, k):
        # A pivot that the student's precision shows as a number (no 0,000).
        candidates = [r for r in range(k, 4) if m[r][k] != 0 and abs(self.style.shown(m[r][k])) >= F(1, 20)]
        if not candidates:
            return k
        if self.rule == "largest":
            return max(candidates, key=lambda r: (abs(m[r][k]), -r))
        if self.rule == "any":
            return self.rng.choice(candidates)
        return next((r for r in candidates if abs(m[r][k]) >= THRESHOLD), candidates[0])

    def write(self, values):
        """The block as the student writes it: texts, and the values they stand for."""
        self.blocks.append([[self.style.text(v) for v in row] for row in values])
        return [[self.style.shown(v) for v in row] for row in values]

    def scale(self, after):
        """Maybe one row of the step's result multiplied by a number: the
        written block and the factor (1 for none). A student working in
        decimals multiplies the rounded numbers."""
        block = [row[:] for row in after]
        if self.rng.random() > 0.25:
            return block, F(1)
        rows = [i for i in range(4) if sum(v != 0 for v in after[i]) >= 2]
        if not rows:
            return block, F(1)
        i = self.rng.choice(rows)
        if self.style.places is None:
            lcm = 1
            for v in after[i]:
                lcm = lcm * v.denominator // math.gcd(lcm, v.denominator)
            factor = F(lcm) if lcm > 1 else F(self.rng.choice([2, -1, 3]))
            block[i] = [factor * v for v in after[i]]
        else:
            factor = F(self.rng.choice([2, -1, 10]))
            block[i] = [factor * self.style.shown(v) for v in after[i]]
        return block, factor

    def plant(self, before, after, k):
        """A slip in the step's result after (from the exchanged matrix
        before): the slipped result and the named kinds it is planted as
        (None for a value merely off); None where the step has no place for it."""
        kind, out = self.slip, [row[:] for row in after]
        mult = {i: before[i][k] / before[k][k] for i in range(k + 1, 4)} if before[k][k] != 0 else {}
        below = [i for i in range(k + 1, 4) if mult.get(i, 0) != 0]
        if kind == "pivot-row-not-carried":
            i, c = self.rng.choice([(i, c) for i in range(k + 1) for c in range(k, 5)])
            out[i][c] += 1
            return out, {"pivot-row-not-carried"}
        if not below:
            return None
        i = self.rng.choice(below)
        if kind == "sign-cell":
            cells = [c for c in range(k + 1, 5) if abs(after[i][c]) >= F(1, 10)]
            if not cells:
                return None
            c = self.rng.choice(cells)
            out[i][c] = -after[i][c]
        elif kind == "sign-row":
            out[i] = [F(0) if c == k else before[i][c] + mult[i] * before[k][c] for c in range(5)]
        elif kind == "other-multiplier":
            others = [j for j in range(k + 1, 4) if j != i and mult.get(j, 0) not in (0, mult[i], -mult[i])]
            if not others:
                return None
            j = self.rng.choice(others)
            out[i] = [F(0) if c == k else before[i][c] - mult[j] * before[k][c] for c in range(5)]
            # Rows with the same multiplier are the same slip.
            self.expect["otherRows"] = {t + 1 for t in range(k + 1, 4) if t != i and mult[t] == mult[j]}
        elif kind == "right-side-forgotten":
            if mult[i] * before[k][4] == 0:
                return None
            out[i][4] = before[i][4]
        elif kind == "value":
            out[i][self.rng.choice(range(k + 1, 5))] += 1
        if proportional(out[i], after[i]) or self.nearly_proportional(out[i], after[i]):
            return None  # a multiple of the right row: a valid scaling, no slip
        return out, ({"sign"} if kind.startswith("sign") else ({kind} if kind != "value" else None))

    def nearly_proportional(self, a, b):
        """Whether row a is, at the student's precision, row b times a number."""
        if self.style.places is None:
            return False
        ratios = [x / y for x, y in zip(a, b) if abs(y) > F(1, 10)]
        small = all(abs(x) <= F(1, 10) for x, y in zip(a, b) if abs(y) <= F(1, 10))
        if not ratios or not small or any(r == 0 for r in ratios):
            return False
        return max(ratios) - min(ratios) < F(1, 100) * max(abs(r) for r in ratios)

    def half(self, value):
        """Half a unit of the last place written for value; 0 when exact."""
        if self.style.places is None or value.denominator == 1:
            return F(0)
        return F(1, 2 * 10 ** self.style.places)

    def visible(self, before, k, i, c, slipped):
        """Whether the slipped value of cell (i, c) lies outside every value
        the student's previous numbers allow: each written decimal stands for
        all that round to it, and the multiplier may be rounded to the
        student's places."""
        def span(v):
            h = self.half(v)
            v = self.style.shown(v)
            return (v - h, v + h)

        def mul(a, b):
            p = [a[0] * b[0], a[0] * b[1], a[1] * b[0], a[1] * b[1]]
            return (min(p), max(p))

        def div(a, b):
            if b[0] <= 0 <= b[1]:
                return None
            return mul(a, (1 / b[1], 1 / b[0]))

        if i <= k or before[k][k] == 0:
            reach = [span(before[i][c])]
        else:
            m = div(span(before[i][k]), span(before[k][k]))
            if m is None:
                return False
            ms = [m]
            if self.style.places is not None:
                ms.append((round_to(m[0], self.style.places), round_to(m[1], self.style.places)))
            reach = []
            for m in ms:
                p = mul(m, span(before[k][c]))
                a = span(before[i][c])
                reach.append((a[0] - p[1], a[1] - p[0]))
        w, h = self.style.shown(slipped), self.half(slipped)
        return all(w + h < lo or w - h > hi for lo, hi in reach)

    def named(self, before, k, i, c, written):
        """The named slips that explain the written value of cell (i, c), by
        the definitions of the README, at the student's precision."""
        shown = self.style.shown
        kinds = set()
        if i <= k:
            return {"pivot-row-not-carried"}
        if before[k][k] == 0:
            return kinds
        m = before[i][k] / before[k][k]
        right = before[i][c] - m * before[k][c]
        if c == 4 and shown(before[i][4]) == written and m * before[k][4] != 0:
            kinds.add("right-side-forgotten")
        if shown(before[i][c] + m * before[k][c]) == written or (right != 0 and shown(-right) == written):
            kinds.add("sign")
        for t in range(k + 1, 4):
            mt = before[t][k] / before[k][k]
            if t != i and mt != m and shown(before[i][c] - mt * before[k][c]) == written:
                kinds.add("other-multiplier")
        return kinds

    def work(self, system):
        shown = self.style.shown
        self.write(system)
        cur = system
        exchanges, factors = 0, F(1)
        for k in range(3):
            pivot = self.pivot(cur, k)
            before, after = eliminate(cur, k, pivot)
            exchanges += pivot != k
            nothing_left = all(before[i][k] == 0 for i in range(k + 1, 4))
            if pivot != k and self.rng.random() < 0.4:
                self.write(before)  # the exchange as a block of its own
            if self.expect.get("missing-step") == k and pivot == k and nothing_left:
                return False  # the step after the one left out changes nothing: it reads as that one
            if self.slip == "drop-step" and self.slip_stage == k + 1 and not nothing_left:
                self.expect = {"missing-step": k + 1}
                cur = [[shown(v) for v in row] for row in after] if self.style.carry else after
                continue
            if self.slip in ("sign-cell", "sign-row", "other-multiplier", "right-side-forgotten",
                             "pivot-row-not-carried", "value") and self.slip_stage == k + 1:
                planted = self.plant(before, after, k)
                if planted is None:
                    return False
                right = [[shown(v) for v in row] for row in after]
                after, kind = planted
                written = [[shown(v) for v in row] for row in after]
                differ = [(i, c) for i in range(4) for c in range(5) if right[i][c] != written[i][c]]
                # A difference within a unit or two of the last place would be
                # rounding, not a slip: such a sheet says nothing.
                if not differ or any(abs(right[i][c] - written[i][c]) < F(1, 20) for i, c in differ):
                    return False
                i, c = differ[0]
                if not self.visible(before, k, i, c, after[i][c]):
                    return False
                named = self.named(before, k, i, c, written[i][c]) if kind else None
                if kind and not (kind & named):
                    return False
                self.expect.update({"stage": k + 1, "cell": (i + 1, c + 1), "named": named})
                block, factor = after, F(1)
            else:
                block, factor = self.scale(after)
            factors *= factor
            written = self.write(block)
            cur = written if self.style.carry else block
        if any(cur[i][i] == 0 for i in range(4)):
            return False
        x, used = [F(0)] * 4, [F(0)] * 4
        wrong_unknown = self.rng.randrange(4)
        for i in range(3, -1, -1):
            x[i] = (cur[i][4] - sum(cur[i][c] * used[c] for c in range(i + 1, 4))) / cur[i][i]
            if self.slip == "unknown" and i == wrong_unknown:
                x[i] += 1
                self.expect["unknown"] = i + 1
            used[i] = shown(x[i]) if self.style.carry else x[i]
        det = F(-1) ** exchanges
        for i in range(4):
            det *= cur[i][i]
        det /= factors
        if self.slip == "determinant":
            if det == 0:
                return False
            det = -det
            self.expect["determinant"] = True
        if self.slip != "drop-solution":
            self.blocks.append([[self.style.text(v) for v in x]])
        else:
            self.expect["missing-solution"] = True
        if self.slip != "drop-determinant":
            self.blocks.append([[self.style.text(det)]])
        else:
            self.expect["missing-determinant"] = True
        if self.slip == "drop-step" and "missing-step" not in self.expect:
            return False
        return True

    def text(self):
        rng = self.rng
        form = rng.choice(["tsv", "tsv", "semicolon", "comma"])
        minus = "\u2212" if rng.random() < 0.2 else "-"
        newline = "\r\n" if rng.random() < 0.2 else "\n"

        def cell(t):
            t = t.replace("-", minus)
            return '"%s"' % t if form == "comma" and "," in t else t

        delimiter = {"tsv": "\t", "semicolon": ";", "comma": ","}[form]
        parts = ["# Student %s, příklad %d" % (self.name, rng.randint(1, 6))]
        for block in self.blocks:
            parts.append(newline.join(delimiter.join(cell(t) for t in row) for row in block))
        body = (newline + newline).join(parts[1:])
        return ("\ufeff" if rng.random() < 0.2 else "") + parts[0] + newline + body + newline


def judge(sheet, report):
    """The faults of the checker's report on sheet, as texts."""
    faults = []
    e = sheet.expect
    stages = report["stages"]
    written = [s for s in stages if s["kind"] not in ("missing", "omitted")]
    wrong = [s for s in stages if not s["correct"]]
    solution, det = report.get("solution"), report.get("determinant")
    missing = report["missing"]
    if not e:
        if not report["correct"]:
            faults.append("a correct sheet marked wrong: %s" % json.dumps(
                [s for s in stages if not s["correct"]] or [solution, det, missing], ensure_ascii=False)[:400])
        return faults
    if "stage" in e:
        steps = [s for s in written if s["kind"] == "step" and s["column"] == e["stage"]]
        if len(wrong) != 1 or not steps or steps[0]["correct"]:
            faults.append("step %d planted, wrong: %s" % (e["stage"], [(s["kind"], s["column"]) for s in wrong]))
        else:
            error = steps[0].get("error") or {}
            if (error.get("row"), error.get("column")) != e["cell"]:
                faults.append("located at %s, planted at %s" % ((error.get("row"), error.get("column")), e["cell"]))
            if e["named"] and error.get("slip") not in e["named"]:
                faults.append("slip %r, planted %s" % (error.get("slip"), e["named"]))
            if error.get("slip") == "other-multiplier" and "otherRows" in e and error.get("otherRow") not in e["otherRows"]:
                faults.append("other row %s, planted %s" % (error.get("otherRow"), e["otherRows"]))
        if not solution["byTriangle"]["correct"] or not det["byTriangle"]["correct"]:
            faults.append("no follow-through to the solution or determinant")
    elif "unknown" in e:
        bt = solution["byTriangle"]
        if wrong or bt["correct"] or (bt.get("error") or {}).get("unknown") != e["unknown"]:
            faults.append("x%d planted, got %s / stages %s" % (e["unknown"], bt.get("error"), [s["column"] for s in wrong]))
        if not det["byTriangle"]["correct"]:
            faults.append("the determinant marked wrong")
    elif "determinant" in e:
        if wrong or det["byTriangle"]["correct"] or not solution["byTriangle"]["correct"]:
            faults.append("determinant planted, got %s" % det)
    elif "missing-step" in e:
        if missing["steps"] != [e["missing-step"]] or len(wrong) != 1:
            faults.append("step %d left out, missing %s, wrong %s" % (e["missing-step"], missing["steps"],
                                                                     [(s["kind"], s["column"]) for s in wrong]))
    elif "missing-solution" in e:
        if not missing["solution"] or wrong or report["correct"]:
            faults.append("the solution left out, missing %s" % missing)
    elif "missing-determinant" in e:
        if not missing["determinant"] or wrong or report["correct"]:
            faults.append("the determinant left out, missing %s" % missing)
    if report["correct"]:
        faults.append("slipped sheet marked all right")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("gauss4")
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=int(os.environ.get("GAUSS_TEST_SEED", "22")))
    parser.add_argument("--folder")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    folder = args.folder or tempfile.mkdtemp(prefix="planted-")
    works, reports = os.path.join(folder, "works"), os.path.join(folder, "reports")
    for path in (works, reports):
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
    sheets = []
    while len(sheets) < args.count:
        sheet = Sheet(rng, len(sheets))
        if not sheet.work(make_system(rng)):
            continue
        with open(os.path.join(works, sheet.name + ".tsv"), "w", encoding="utf-8", newline="") as f:
            f.write(sheet.text())
        sheets.append(sheet)
    run = subprocess.run([args.gauss4, "check", "--json", "--separator", ",", "--reports", reports, works],
                         capture_output=True, text=True)
    if run.returncode not in (0, 1) or run.stderr:
        print("gauss4 check: exit %d, %s" % (run.returncode, run.stderr[:2000]))
        return 1
    failures, kinds = [], {}
    for sheet in sheets:
        kind = sheet.slip if sheet.expect else "correct"
        kinds[kind] = kinds.get(kind, 0) + 1
        with open(os.path.join(reports, sheet.name + ".json"), encoding="utf-8") as f:
            report = json.loads(f.read())
        for fault in judge(sheet, report):
            failures.append("%s (%s, %s places %s%s, pivot %s): %s" % (
                sheet.name, kind, "fraction" if sheet.style.places is None else "decimal",
                sheet.style.places, " carried" if sheet.style.carry else "", sheet.rule, fault))
    for failure in failures[:40]:
        print("FAILED " + failure)
    print("%d sheets (seed %d, %s), %d failures" % (
        len(sheets), args.seed, ", ".join("%s %d" % kv for kv in sorted(kinds.items())), len(failures)))
    if not args.folder:
        shutil.rmtree(folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
