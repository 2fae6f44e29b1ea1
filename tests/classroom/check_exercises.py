#!/usr/bin/env python3
"""Checks the promises of `gauss4 generate` with exact rational arithmetic of
its own (Python's fractions), independently of the program's code.

For every option combination it runs the generator, reads the systems back
from its TSV output and checks, system by system:
  - the count, and that no two systems are the same;
  - every coefficient is a whole number in -R..R, no row or column is zero;
  - regular systems: the matrix is regular and the exact solution is of the
    kind asked for (whole within --range; fractions with denominators up to
    12, at least one not whole; decimals with at most 2 places, at least one
    not whole); right sides are whole for integer and fraction solutions;
  - the number of row exchanges that the solver's rule makes (the first entry
    on or below the diagonal whose magnitude reaches 1e-8; on exact values);
  - --hand: every multiplier, matrix entry and right side of that elimination
    is whole or a fraction with denominator up to 12;
  - --singular: the rank is 2 or 3, and the exact elimination stops;
and finally runs gauss4 itself on the systems with the variant: every regular
system completes and every singular one stops.

Usage: check_exercises.py GAUSS4 [--count N] [--seed S] [--only NAME]
Prints one line per combination and exits 1 when any promise is broken.
"""
import argparse
import itertools
import json
import os
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "common"))
import json_schemas  # noqa: E402

THRESHOLD = Fraction(1e-8)  # the double nearest 1e-8, exactly


def combinations():
    for solution in ("integer", "fraction", "decimal"):
        for exchange in (None, "never", "once", "twice"):
            for hand in (False, True):
                yield {"solution": solution, "exchange": exchange, "hand": hand,
                       "singular": False, "variant": "kivo-pro"}
        for hand in (False, True):
            for variant in ("kivo-pro", "ternova"):
                yield {"solution": solution, "exchange": None, "hand": hand,
                       "singular": True, "variant": variant}
    # Narrow bounds, where the search has the least room.
    yield {"solution": "fraction", "exchange": "twice", "hand": True, "singular": False,
           "variant": "ternova", "range": 3, "coefficients": 4}
    yield {"solution": "integer", "exchange": "once", "hand": False, "singular": False,
           "variant": "kivo-pro", "range": 20, "coefficients": 30}


def name(combo):
    parts = ["--solution " + combo["solution"]]
    if combo["exchange"]:
        parts.append("--exchange " + combo["exchange"])
    if combo["hand"]:
        parts.append("--hand")
    if combo["singular"]:
        parts.append("--singular")
    parts.append("--variant " + combo["variant"])
    if "range" in combo:
        parts.append("--range %d --coefficients %d" % (combo["range"], combo["coefficients"]))
    return " ".join(parts)


def arguments(combo, count, seed):
    args = ["generate", "--seed", str(seed), "--count", str(count), "--separator", "."]
    args += name(combo).split()
    return args


def read_systems(text):
    systems, rows = [], []
    for line in text.split("\n"):
        if line == "":
            if rows:
                systems.append(rows)
                rows = []
            continue
        cells = line.split("\t")
        if len(cells) != 5:
            raise ValueError("line with %d cells: %r" % (len(cells), line))
        rows.append(cells)
        if len(rows) == 4:
            systems.append(rows)
            rows = []
    if rows:
        raise ValueError("incomplete system at the end")
    return systems


def is_hand(value):
    return value.denominator <= 12


def solver_elimination(a, b):
    """The solver's rule on exact values: returns (exchanges, stopped, hand)."""
    a = [row[:] for row in a]
    b = b[:]
    exchanges, hand = 0, True
    for k in range(3):
        if abs(a[k][k]) < THRESHOLD:
            found = next((j for j in range(k + 1, 4) if abs(a[j][k]) >= THRESHOLD), None)
            if found is None:
                return exchanges, True, hand
            a[k], a[found] = a[found], a[k]
            b[k], b[found] = b[found], b[k]
            exchanges += 1
        for j in range(k + 1, 4):
            m = a[j][k] / a[k][k]
            hand = hand and is_hand(m)
            for c in range(k, 4):
                a[j][c] -= m * a[k][c]
                hand = hand and is_hand(a[j][c])
            b[j] -= m * b[k]
            hand = hand and is_hand(b[j])
    return exchanges, a[3][3] == 0, hand


def rank(a):
    a = [row[:] for row in a]
    r = 0
    for c in range(4):
        p = next((i for i in range(r, 4) if a[i][c] != 0), None)
        if p is None:
            continue
        a[r], a[p] = a[p], a[r]
        for i in range(r + 1, 4):
            m = a[i][c] / a[r][c]
            for cc in range(c, 4):
                a[i][cc] -= m * a[r][cc]
        r += 1
    return r


def solve(a, b):
    """Gauss-Jordan with any non-zero pivot: the exact solution."""
    m = [a[i][:] + [b[i]] for i in range(4)]
    for c in range(4):
        p = next(i for i in range(c, 4) if m[i][c] != 0)
        m[c], m[p] = m[p], m[c]
        for i in range(4):
            if i != c and m[i][c] != 0:
                f = m[i][c] / m[c][c]
                m[i] = [x - f * y for x, y in zip(m[i], m[c])]
    return [m[i][4] / m[i][i] for i in range(4)]


def check_system(cells, combo, value_range, coefficient_range):
    problems = []
    a = [[Fraction(cell) for cell in row[:4]] for row in cells]
    b = [Fraction(row[4]) for row in cells]
    for row in a:
        for x in row:
            if x.denominator != 1 or abs(x) > coefficient_range:
                problems.append("coefficient %s out of -%d..%d" % (x, coefficient_range,
                                                                  coefficient_range))
    if any(all(x == 0 for x in row) for row in a):
        problems.append("zero row")
    if any(all(a[i][j] == 0 for i in range(4)) for j in range(4)):
        problems.append("zero column")
    exchanges, stopped, hand = solver_elimination(a, b)
    if combo["hand"] and not hand:
        problems.append("an intermediate value is not hand-friendly")
    if combo["singular"]:
        r = rank(a)
        if r not in (2, 3):
            problems.append("rank %d" % r)
        if not stopped:
            problems.append("the exact elimination does not stop")
        return problems
    if rank(a) != 4:
        return problems + ["singular matrix"]
    if stopped:
        problems.append("the elimination stops")
    wanted = {"never": 0, "once": 1, "twice": 2}.get(combo["exchange"])
    if wanted is not None and exchanges != wanted:
        problems.append("%d exchanges" % exchanges)
    x = solve(a, b)
    kind = combo["solution"]
    if any(abs(v) > value_range for v in x):
        problems.append("solution outside the range")
    if kind in ("integer", "fraction") and any(v.denominator != 1 for v in b):
        problems.append("right side not whole")
    if kind == "integer" and any(v.denominator != 1 for v in x):
        problems.append("solution not whole")
    if kind == "fraction" and (any(v.denominator > 12 for v in x)
                               or all(v.denominator == 1 for v in x)):
        problems.append("solution not fractions up to twelfths")
    if kind == "decimal" and (any((v * 100).denominator != 1 for v in x)
                              or all(v.denominator == 1 for v in x)):
        problems.append("solution not decimals of at most 2 places")
    if combo["hand"] and any(v.denominator > 12 for v in x):
        problems.append("solution not hand-friendly")
    return problems


# The shapes of the records already checked against the schema.
SHAPES = set()


def check(gauss4, combo, count, seed):
    output = subprocess.run([gauss4] + arguments(combo, count, seed), check=True,
                            capture_output=True, text=True).stdout
    systems = read_systems(output)
    failures = []
    if len(systems) != count:
        failures.append("%d systems instead of %d" % (len(systems), count))
    if len({tuple(map(tuple, s)) for s in systems}) != len(systems):
        failures.append("systems repeat")
    value_range = combo.get("range", 9)
    coefficient_range = combo.get("coefficients", 9)
    for number, cells in enumerate(systems, 1):
        for problem in check_system(cells, combo, value_range, coefficient_range):
            failures.append("system %d: %s" % (number, problem))
    # The program itself, in the variant: regular systems complete, singular
    # ones stop, and its own steps make the promised exchanges.
    runs = subprocess.run([gauss4, "--json", "--steps", "--separator", ".", "--variant",
                           combo["variant"]], input=output, capture_output=True, text=True)
    expected = "stopped" if combo["singular"] else "completed"
    wanted = {"never": 0, "once": 1, "twice": 2}.get(combo["exchange"])
    reports = [json.loads(line) for line in runs.stdout.splitlines()]
    if len(reports) != len(systems):
        failures.append("gauss4 reported %d systems" % len(reports))
    for report in reports:
        failures += json_schemas.problems_of_new_shape("protocol", report, SHAPES)
        if report["outcome"] != expected:
            failures.append("system %d: gauss4 %s" % (report["system"], report["outcome"]))
        made = sum(step.get("exchangedWith") is not None for step in report.get("steps", []))
        if wanted is not None and made != wanted:
            failures.append("system %d: gauss4 made %d exchanges" % (report["system"], made))
    return systems, failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("gauss4")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=20261222)
    parser.add_argument("--only")
    args = parser.parse_args()
    broken = 0
    total = 0
    for index, combo in enumerate(combinations()):
        if args.only and args.only != name(combo):
            continue
        systems, failures = check(args.gauss4, combo, args.count, args.seed + index)
        total += len(systems)
        status = "ok" if not failures else "BROKEN (%d)" % len(failures)
        print("%-70s %6d systems  %s" % (name(combo), len(systems), status))
        for failure in failures[:5]:
            print("    " + failure)
        broken += bool(failures)
    # Options that cannot be kept are refused with exit status 2 and a reason.
    for bad, reason in ((["--range", "0"], "--range"), (["--coefficients", "100"], "--coefficients"),
                        (["--count", "0"], "--count"), (["--count", "100001"], "--count"),
                        (["--singular", "--exchange", "once"], "--singular"),
                        (["--solution", "real"], "--solution")):
        run = subprocess.run([args.gauss4, "generate"] + bad, capture_output=True, text=True)
        if run.returncode != 2 or reason not in run.stderr or run.stdout:
            print("refusal of %s: exit %d, %r" % (" ".join(bad), run.returncode, run.stderr))
            broken += 1
    print("%d systems checked, %d combinations broken" % (total, broken))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
