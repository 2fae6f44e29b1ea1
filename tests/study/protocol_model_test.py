#!/usr/bin/python3
"""The study protocol against an arithmetic model of its own.

For a table of hand-picked systems (an exchange at each column, two
exchanges, each kind of stop, inexact cells, an overflow, the decimal comma)
and for seeded random systems, gauss4 --steps --exact --json is compared with
arithmetic_model.py, which writes the solver's double arithmetic out with
exact fractions: every step (pivot row, exchange, multipliers, matrix), the
back substitution in the order computed, the results, the exact part (which
cells are stored exactly, rank, determinant, solution, correct digits,
condition number) and the diagnosis of a stop, whose wording is the rule's.
The readable protocol (--steps --exact without --json) is checked for its
exchange and stop lines.

    protocol_model_test.py GAUSS4 [--systems N] [--seed S]
"""

import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import arithmetic_model as model  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "common"))
import json_schemas  # noqa: E402

REGULAR = "Zadaná matice soustavy je regulární (hodnost 4), "
DIAGNOSES = {
    "threshold-column": REGULAR + "výpočet zastavil jen práh 1E-8: ve sloupci {k} nemá žádný "
    "prvek na diagonále ani pod ní velikost aspoň 1E-8.",
    "rounding-column": REGULAR + "výpočet zastavilo jen zaokrouhlování: ve sloupci {k} vyšly "
    "všechny prvky na diagonále a pod ní nulové.",
    "threshold-last": REGULAR + "výpočet zastavil jen práh 1E-8: poslední pivot má velikost "
    "menší než 1E-8.",
    "rounding-last": REGULAR + "výpočet zastavilo jen zaokrouhlování: poslední pivot vyšel nulový.",
    "singular": "Zadaná matice soustavy je přesně singulární (hodnost {rank}), soustava nemá "
    "jediné řešení: zastavení výpočtu je oprávněné.",
    "completed-singular": "Zadaná matice soustavy je přesně singulární (hodnost {rank}), soustava "
    "nemá jediné řešení: výpočet doběhl jen proto, že zaokrouhlování nechalo pivoty nenulové. "
    "Zobrazené řešení a determinant jsou artefakty zaokrouhlování a nemají význam.",
}

ONE_PLUS_TINY = "1.00000000000000000001"  # read as exactly 1, though 1 + 1e-20 was typed

# name: (rows of five cells, what the hand-worked run must show). The
# expectations written here are checked besides the model's.
CASES = {
    # Row 3 is twice row 2 less row 1 (rank 3), but 0.1 ... 0.9 are no
    # doubles: row 3 leaves a residue below 1E-8 in column 3, so row 4 comes
    # up, and Kivo_Pro completes with a determinant of the order 1E-17.
    "completed-singular": ([["0.1", "0.2", "0.3", "0.4", "1"], ["0.4", "0.5", "0.6", "0.7", "2"],
                            ["0.7", "0.8", "0.9", "1", "3"], ["1", "0", "0", "1", "1"]],
                           {"outcome": "completed", "rank": 3, "exchanges": {3: 4},
                            "diagnosis": ("completed-singular", {"rank": 3}),
                            # Ternova's test of the last pivot stops it.
                            "ternova": {"outcome": "stopped", "stage": "back-substitution",
                                        "diagnosis": ("singular", {"rank": 3})}}),
    "example": ([["-1", "1", "3", "2", "10"], ["3", "2", "1", "-1", "0"],
                 ["2", "3", "-1", "1", "0"], ["1", "-1", "2", "3", "15"]],
                {"exchanges": {}, "outcome": "completed", "determinant": "125"}),
    "exchange-column-1": ([["0", "1", "1", "1", "3"], ["1", "1", "1", "1", "4"],
                           ["1", "2", "1", "1", "5"], ["1", "1", "2", "0.1", "4.1"]],
                          {"exchanges": {1: 2}, "outcome": "completed"}),
    "exchange-column-2": ([["1", "1", "0", "0", "2"], ["1", "1", "1", "0", "3"],
                           ["0", "0", "1", "1", "2"], ["0", "2", "0", "1", "3"]],
                          {"exchanges": {2: 4}, "outcome": "completed"}),
    "exchange-column-3": ([["1", "0", "0", "0", "1"], ["0", "1", "0", "0", "1"],
                           ["0", "0", "0", "1", "1"], ["0", "0", "1", "1", "2"]],
                          {"exchanges": {3: 4}, "outcome": "completed", "determinant": "-1"}),
    # Exchanges at columns 1 and 3: the determinant's sign is back to +.
    "two-exchanges": ([["0", "2", "0", "0", "2"], ["3", "0", "0", "0", "3"],
                       ["0", "0", "0", "5", "5"], ["0", "0", "7", "0", "7"]],
                      {"exchanges": {1: 2, 3: 4}, "outcome": "completed", "determinant": "210"}),
    "exchange-with-first-usable-row": ([["1e-9", "1", "0", "0", "1"], ["2", "0", "1", "0", "3"],
                                        ["5", "0", "0", "1", "6"], ["1", "1", "1", "1", "4"]],
                                       {"exchanges": {1: 2}, "outcome": "completed"}),
    "zero-column-1": ([["0", "1", "2", "3", "1"], ["0", "2", "4", "7", "2"],
                       ["0", "1", "1", "1", "3"], ["0", "3", "5", "9", "4"]],
                      {"exchanges": {}, "outcome": "stopped", "stage": "elimination",
                       "rank": 3, "diagnosis": ("singular", {"rank": 3})}),
    # Column 2's only non-zero entry on or below the diagonal is the diagonal's.
    "threshold-at-diagonal": ([["1", "0", "0", "0", "1"], ["0", "1e-9", "0", "0", "1"],
                               ["0", "0", "1", "0", "1"], ["0", "0", "0", "1", "1"]],
                              {"exchanges": {}, "outcome": "stopped", "stage": "elimination",
                               "rank": 4, "diagnosis": ("threshold-column", {"k": 2})}),
    "threshold-below-diagonal": ([["1", "0", "0", "0", "1"], ["0", "0", "0", "1", "1"],
                                  ["0", "0", "1", "0", "1"], ["0", "-5e-9", "0", "0", "1"]],
                                 {"exchanges": {}, "outcome": "stopped", "stage": "elimination",
                                  "rank": 4, "diagnosis": ("threshold-column", {"k": 2})}),
    "rounding-zero-column": ([["1", "1", "0", "0", "1"], ["1", ONE_PLUS_TINY, "0", "0", "1"],
                              ["0", "0", "1", "0", "1"], ["0", "0", "0", "1", "1"]],
                             {"exchanges": {}, "outcome": "stopped", "stage": "elimination",
                              "rank": 4, "diagnosis": ("rounding-column", {"k": 2})}),
    "rounding-zero-last-pivot": ([["1", "0", "0", "0", "1"], ["0", "1", "0", "0", "1"],
                                  ["0", "0", "1", "1", "1"], ["0", "0", "1", ONE_PLUS_TINY, "1"]],
                                 {"exchanges": {}, "outcome": "stopped",
                                  "stage": "back-substitution", "rank": 4,
                                  "diagnosis": ("rounding-last", {})}),
    "tiny-last-pivot": ([["1", "0", "0", "0", "1"], ["0", "1", "0", "0", "1"],
                         ["0", "0", "1", "1", "1"], ["0", "0", "1", "1.000000001", "1"]],
                        {"exchanges": {}, "rank": 4,
                         "ternova": {"outcome": "stopped", "stage": "back-substitution",
                                     "diagnosis": ("threshold-last", {})},
                         "kivo-pro": {"outcome": "completed"}}),
    "rank-2-last-pivot": ([["1", "2", "3", "4", "1"], ["2", "4", "6", "8", "2"],
                           ["1", "0", "1", "0", "2"], ["0", "1", "0", "1", "2"]],
                          {"outcome": "stopped", "stage": "back-substitution",
                           "exchanges": {2: 3, 3: 4}, "rank": 3,
                           "diagnosis": ("singular", {"rank": 3})}),
    "rank-1": ([["1", "2", "3", "4", "1"], ["2", "4", "6", "8", "2"],
                ["3", "6", "9", "12", "3"], ["-1", "-2", "-3", "-4", "1"]],
               {"outcome": "stopped", "stage": "elimination", "rank": 1,
                "diagnosis": ("singular", {"rank": 1})}),
    "overflow": ([["1e-8", "1", "0", "0", "1"], ["1e301", "0", "1", "0", "1"],
                  ["0", "0", "1", "0", "1"], ["0", "0", "0", "1", "1"]],
                 {"outcome": "error", "stage": "elimination"}),
    "inexact-cells": ([["0.1", "0.5", "0.25", "2.675", "0.3"], ["1", "3", "1e-3", "1e3", "7"],
                       ["0.125", "-0.2", "4", "1", "1.1"], ["5", "1", "1", "2", "-0.75"]],
                      {"outcome": "completed",
                       "inexact": {(0, 0), (0, 3), (0, 4), (1, 2), (2, 1), (2, 4)}}),
}


def run(gauss4, rows_list, variant, sep, readable=False):
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False, encoding="utf-8") as f:
        for rows in rows_list:
            for row in rows:
                f.write("\t".join(row) + "\n")
            f.write("\n")
        name = f.name
    try:
        args = [gauss4, "--steps", "--exact", "--variant", variant, "--separator", sep]
        if not readable:
            args.append("--json")
        done = subprocess.run(args + [name], capture_output=True, text=True, encoding="utf-8")
    finally:
        os.unlink(name)
    if done.returncode not in (0, 1):
        raise SystemExit(f"gauss4 ended with {done.returncode}: {done.stderr}")
    return done.stdout


def with_separator(rows, sep):
    return [[cell.replace(".", sep) for cell in row] for row in rows]


def expected_record(rows, variant, sep):
    """What the model says the JSON record holds (texts where the program shows texts)."""
    typed = [[model.parse_number(c, sep) for c in row] for row in rows]
    record = {}
    try:
        matrix = [[model.store(v) for v in row[:4]] for row in typed]
        right = [model.store(row[4]) for row in typed]
    except model.Overflow:
        return {"outcome": "error", "stage": "input"}
    steps, completed = [], False
    stage = "elimination"
    try:
        completed, sign = model.eliminate(matrix, right, steps)
        if completed:
            record["eliminated"] = {
                "matrix": [[model.format_number(v, sep) for v in row] for row in matrix],
                "rightSide": [model.format_number(v, sep) for v in right]}
            stage = "back-substitution"
            order = model.back_substitute(matrix, right, variant)
            if order is None:
                completed = False
            else:
                record["solution"] = [model.format_number(v, sep) for v in reversed(order)]
                record["backSubstitution"] = [model.format_number(v, sep) for v in order]
                stage = "determinant"
                record["determinant"] = model.format_number(model.determinant(matrix, sign), sep)
                stage = None
        record["outcome"] = "completed" if stage is None else "stopped"
        if stage is not None:
            record["stage"] = stage
    except model.Overflow:
        record["outcome"] = "error"
        record["stage"] = stage
    record["steps"] = steps
    record["lastPivotZero"] = completed or matrix[3][3] == 0
    return record


def fmt_step(step, sep):
    record = {
        "column": step["column"],
        "pivotRow": step.get("pivotRow"),
        "exchangedWith": step.get("exchangedWith"),
        "multipliers": [model.format_number(m, sep) for m in step["multipliers"]],
        "matrix": [[model.format_number(v, sep) for v in row] for row in step["matrix"]],
        "rightSide": [model.format_number(v, sep) for v in step["rightSide"]],
    }
    # An absent value's member is left out of the JSON.
    return {key: value for key, value in record.items() if value is not None}


def expected_diagnosis(rank, expected, variant, last_matrix_zero):
    """The diagnosis a stop gets, by the rule the protocol states."""
    if rank < 4:
        return DIAGNOSES["singular"].format(rank=rank)
    if expected.get("stage") == "elimination":
        stop = expected["steps"][-1]
        kind = "threshold-column" if stop["stopHadNonZero"] else "rounding-column"
        return DIAGNOSES[kind].format(k=stop["column"])
    if variant == "ternova" and not last_matrix_zero:
        return DIAGNOSES["threshold-last"]
    return DIAGNOSES["rounding-last"]


def value_of(text, sep):
    return Fraction(text.replace(sep, "."))


def compare(name, rows, variant, sep, got, failures, hand=None):
    def fail(what):
        failures.append(f"{name} ({variant}, '{sep}'): {what}")

    expected = expected_record(rows, variant, sep)
    for key in ("outcome", "stage", "eliminated", "solution", "determinant"):
        if got.get(key) != expected.get(key):
            fail(f"{key} is {got.get(key)!r}, the model says {expected.get(key)!r}")
    if expected["outcome"] == "error" and expected.get("stage") == "input":
        return
    steps = [fmt_step(s, sep) for s in expected["steps"]]
    if got.get("steps") != steps:
        fail(f"steps differ:\n  got   {got.get('steps')}\n  model {steps}")
    if got.get("backSubstitution", []) != expected.get("backSubstitution", []):
        fail(f"backSubstitution {got.get('backSubstitution')} != {expected.get('backSubstitution')}")

    exact_cells = [[model.exact_decimal(c, sep) for c in row] for row in rows]
    exact_matrix = [row[:4] for row in exact_cells]
    exact = got.get("exact")
    if exact is None:
        fail("no exact part")
        return
    stored = [[model.store(model.parse_number(c, sep)) for c in row] for row in rows]
    input_exact = [[stored[i][j] == exact_cells[i][j] for j in range(5)] for i in range(4)]
    if exact["inputExact"] != input_exact:
        fail(f"inputExact {exact['inputExact']} != {input_exact}")
    rank, inverse = model.exact_rank_and_inverse(exact_matrix)
    if exact["rank"] != rank or exact["regular"] != (rank == 4):
        fail(f"rank {exact['rank']}, regular {exact['regular']}; exactly {rank}")
    det = exact_determinant(exact_matrix)
    if exact["determinant"] != model.exact_text(det, sep):
        fail(f"exact determinant {exact['determinant']} != {det}")
    if inverse is not None:
        solution = [sum(inverse[i][j] * exact_cells[j][4] for j in range(4)) for i in range(4)]
        if exact.get("solution") != [model.exact_text(x, sep) for x in solution]:
            fail(f"exact solution {exact['solution']} != {solution}")
        cond = model.rounded_text(model.condition_number(exact_matrix, inverse), 3, sep)
        if exact["conditionNumber"] != cond:
            fail(f"condition number {exact['conditionNumber']} != {cond}")
        # For a program: the same three digits as a JSON number, left out
        # where a double cannot hold them (Python reads them as infinity).
        value = model.rounded_text(model.condition_number(exact_matrix, inverse), 3, ".")
        if math.isinf(float(value)):
            if "conditionValue" in exact:
                fail(f"conditionValue {exact['conditionValue']} beyond a double's range")
        elif exact.get("conditionValue") != float(value):
            fail(f"conditionValue {exact.get('conditionValue')} != {value}")
        if exact.get("conditionInfinite") is not False:
            fail("a regular matrix's condition number marked infinite")
        if "solution" in expected:
            digits = [model.correct_digits(value_of(t, sep), x)
                      for t, x in zip(expected["solution"], solution)]
            if exact.get("solutionDigits") != digits:
                fail(f"solutionDigits {exact['solutionDigits']} != {digits}")
        elif exact.get("solutionDigits") is not None:
            fail("solutionDigits for a solution the run never showed")
    else:
        if exact.get("solution") is not None or exact["conditionNumber"] != "nekonečno":
            fail("a singular matrix with an exact solution or a finite condition number")
        if "conditionValue" not in exact or exact["conditionValue"] is not None or \
                exact.get("conditionInfinite") is not True:
            fail("a singular matrix's condition number is not null and infinite")
    if "determinant" in expected:
        digits = model.correct_digits(value_of(expected["determinant"], sep), det)
        if exact.get("determinantDigits") != digits:
            fail(f"determinantDigits {exact['determinantDigits']} != {digits}")
    elif exact.get("determinantDigits") is not None:
        fail("determinantDigits for a determinant the run never showed")

    if expected["outcome"] == "stopped":
        steps_model = expected["steps"]
        want = expected_diagnosis(rank, {"stage": expected.get("stage"), "steps": steps_model},
                                  variant, last_pivot_is_zero(rows, sep))
        if exact.get("diagnosis") != want:
            fail(f"diagnosis {exact['diagnosis']!r}, the rule gives {want!r}")
    elif expected["outcome"] == "completed" and rank < 4:
        # Rounding carried the run through a singular matrix: what it shows
        # means nothing, and the diagnosis says so.
        want = DIAGNOSES["completed-singular"].format(rank=rank)
        if exact.get("diagnosis") != want:
            fail(f"diagnosis {exact['diagnosis']!r} for a completed singular run, not {want!r}")
    elif exact.get("diagnosis") is not None:
        fail(f"a diagnosis for a run that {expected['outcome']}: {exact['diagnosis']!r}")

    if hand:
        check_hand(hand, variant, got, rank, fail)


def last_pivot_is_zero(rows, sep):
    matrix = [[model.store(model.parse_number(c, sep)) for c in row[:4]] for row in rows]
    right = [model.store(model.parse_number(row[4], sep)) for row in rows]
    completed, _ = model.eliminate(matrix, right, [])
    return completed and matrix[3][3] == 0


def exact_determinant(m):
    a = [row[:] for row in m]
    det = Fraction(1)
    for k in range(4):
        p = next((r for r in range(k, 4) if a[r][k] != 0), None)
        if p is None:
            return Fraction(0)
        if p != k:
            a[k], a[p] = a[p], a[k]
            det = -det
        det *= a[k][k]
        for r in range(k + 1, 4):
            f = a[r][k] / a[k][k]
            a[r] = [v - f * w for v, w in zip(a[r], a[k])]
    return det


def check_hand(hand, variant, got, rank, fail):
    """The expectations written into the table by hand."""
    hand = dict(hand, **hand.get(variant, {}))
    for key in ("outcome", "stage", "determinant"):
        if key in hand and got.get(key) != hand[key]:
            fail(f"by hand {key} is {hand[key]!r}, gauss4 says {got.get(key)!r}")
    if "exchanges" in hand:
        exchanges = {s["column"]: s.get("exchangedWith") for s in got.get("steps", [])
                     if s.get("exchangedWith") is not None}
        if exchanges != hand["exchanges"]:
            fail(f"by hand the exchanges are {hand['exchanges']}, gauss4 made {exchanges}")
    if "rank" in hand and rank != hand["rank"]:
        fail(f"the table's rank {hand['rank']} is not the exact rank {rank}")
    if "rank" in hand and got.get("exact", {}).get("rank") != hand["rank"]:
        fail(f"by hand the rank is {hand['rank']}, gauss4 says {got.get('exact', {}).get('rank')}")
    if "diagnosis" in hand:
        kind, fields = hand["diagnosis"]
        if got.get("exact", {}).get("diagnosis") != DIAGNOSES[kind].format(**fields):
            fail(f"by hand the diagnosis is {kind} {fields}: {got.get('exact', {}).get('diagnosis')!r}")
    if "inexact" in hand:
        marked = {(i, j) for i, row in enumerate(got["exact"]["inputExact"])
                  for j, exact in enumerate(row) if not exact}
        if marked != hand["inexact"]:
            fail(f"by hand the inexact cells are {sorted(hand['inexact'])}, gauss4: {sorted(marked)}")


def check_readable(gauss4, failures):
    """The readable protocol names each exchange by its two rows, and a stop as a stop."""
    for name in ("exchange-column-1", "exchange-column-2", "exchange-column-3", "two-exchanges",
                 "example", "zero-column-1", "threshold-at-diagonal"):
        rows, hand = CASES[name]
        text = run(gauss4, [rows], "kivo-pro", ".", readable=True)
        lines = [line for line in text.splitlines() if line.startswith("Krok ")]
        expected = []
        for k in (1, 2, 3):
            if k in hand["exchanges"]:
                expected.append(f"Krok {k}: sloupec {k}, výměna řádků {k} a {hand['exchanges'][k]}")
            else:
                expected.append(f"Krok {k}: sloupec {k}, pivot v řádku {k}")
        if hand.get("stage") == "elimination":
            stop = int(hand["diagnosis"][1].get("k", 1))
            expected = expected[:stop - 1] + [
                f"Krok {stop}: sloupec {stop}, žádný použitelný pivot: výpočet se zastavil"]
        if lines != expected:
            failures.append(f"{name}: the readable steps are {lines}, by hand {expected}")


def random_cell(rng, sep):
    shape = rng.randrange(10)
    if shape < 3:
        return "0"
    if shape < 6:
        return str(rng.randint(-9, 9))
    if shape < 8:
        return f"{rng.randint(-9, 9)}{sep}{rng.randint(0, 99):02d}"
    if shape == 8:
        return f"{rng.randint(1, 9)}e-{rng.randint(8, 10)}"
    return f"{rng.randint(-99, 99)}{sep}{rng.randint(0, 9999):04d}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("gauss4")
    parser.add_argument("--systems", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=int(os.environ.get("GAUSS_TEST_SEED", "28")))
    args = parser.parse_args()
    failures = []
    shapes = set()  # of the records checked against the schema

    names = list(CASES)
    for variant in ("kivo-pro", "ternova"):
        for sep in (".", ","):
            rows_list = [with_separator(CASES[n][0], sep) for n in names]
            lines = run(args.gauss4, rows_list, variant, sep).splitlines()
            if len(lines) != len(names):
                raise SystemExit(f"{len(lines)} records for {len(names)} systems")
            for name, rows, line in zip(names, rows_list, lines):
                record = json.loads(line)
                failures += json_schemas.problems_of_new_shape("protocol", record, shapes)
                compare(name, rows, variant, sep, record, failures, CASES[name][1])

    rng = random.Random(args.seed)
    for variant in ("kivo-pro", "ternova"):
        for sep in (".", ","):
            systems = [[[random_cell(rng, sep) for _ in range(5)] for _ in range(4)]
                       for _ in range(args.systems // 4)]
            lines = run(args.gauss4, systems, variant, sep).splitlines()
            for i, (rows, line) in enumerate(zip(systems, lines)):
                record = json.loads(line)
                failures += json_schemas.problems_of_new_shape("protocol", record, shapes)
                compare(f"random {i}", rows, variant, sep, record, failures)
    check_readable(args.gauss4, failures)

    for failure in failures[:30]:
        print(failure)
    print(f"seed {args.seed}: {len(failures)} difference(s) from the model")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
