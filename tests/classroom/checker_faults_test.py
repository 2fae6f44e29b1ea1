#!/usr/bin/env python3
"""Worked sheets for the faults a checker can make, marked by gauss4 check.

Each sheet is worked here with Python's fractions from the rule a student
follows (eliminate column k with the chosen pivot row, then back substitution
and the product of the diagonal with the sign of the exchanges), with one
slip planted where the case says, and every later stage worked right from the
student's own numbers. The checker's JSON must then say, stage by stage,
what the case says by hand:

- follow-through: a slip in step 1 costs step 1 alone; steps 2 and 3, the
  solution and the determinant worked from the wrong numbers are right "by
  the student's last matrix" (and the solution wrong by the given system);
- a decimal is right only within half a unit of its last place: 0.333 and
  0.3333 for 1/3 are right, 0.334 and 0.3334 are not; 0.667 for 2/3 is
  right, 0.666 is not;
- two exchanges leave the determinant's sign as it is: the triangle's
  product, not its negation;
- the multiplier of another row is named by where that row stands after
  the step's exchange, not where it stood before.

Usage: checker_faults_test.py GAUSS4
"""
import json
import os
import subprocess
import sys
import tempfile
from fractions import Fraction as F


def eliminate(matrix, k, pivot, multipliers=None):
    """Step k (0-based) with pivot row pivot: the exchange, then the rows
    below eliminated, each with its own multiplier unless multipliers[i]
    gives another."""
    m = [row[:] for row in matrix]
    m[k], m[pivot] = m[pivot], m[k]
    for i in range(k + 1, 4):
        factor = m[i][k] / m[k][k]
        if multipliers and i in multipliers:
            factor = multipliers[i]
        m[i] = [a - factor * b for a, b in zip(m[i], m[k])]
        m[i][k] = F(0)  # the student writes the zero of the pivot column
    return m


def back_substitute(m):
    x = [F(0)] * 4
    for i in (3, 2, 1, 0):
        x[i] = (m[i][4] - sum(m[i][c] * x[c] for c in range(i + 1, 4))) / m[i][i]
    return x


def text(value):
    if isinstance(value, str):
        return value
    return str(value.numerator) if value.denominator == 1 else f"{value.numerator}/{value.denominator}"


def sheet(system, steps, solution=None, determinant=None):
    """A work file; without a solution and a determinant it ends after the steps."""
    blocks = ["# Test, příklad 1"]
    for block in [system] + steps:
        blocks.append("\n".join("\t".join(text(v) for v in row) for row in block))
    if solution is not None:
        blocks.append("\t".join(text(v) for v in solution))
    if determinant is not None:
        blocks.append(text(determinant))
    return "\n\n".join(blocks) + "\n"


def check(gauss4, work):
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False, encoding="utf-8") as f:
        f.write(work)
        name = f.name
    try:
        done = subprocess.run([gauss4, "check", "--json", "--separator", ".", name],
                              capture_output=True, text=True, encoding="utf-8")
    finally:
        os.unlink(name)
    if done.returncode not in (0, 1):
        raise SystemExit(f"gauss4 check: status {done.returncode}: {done.stderr}\n{work}")
    return json.loads(done.stdout.splitlines()[0])


def rows(*values):
    return [[F(v) for v in row] for row in values]


def follow_through_case():
    system = rows([-1, 1, 3, 2, 10], [3, 2, 1, -1, 0], [2, 3, -1, 1, 0], [1, -1, 2, 3, 15])
    step1 = eliminate(system, 0, 0)
    step1[2][4] += 1  # the slip: 21 for 20 in row 3's right side
    step2 = eliminate(step1, 1, 1)
    step3 = eliminate(step2, 2, 2)
    x = back_substitute(step3)
    det = step3[0][0] * step3[1][1] * step3[2][2] * step3[3][3]
    return sheet(system, [step1, step2, step3], x, det), x


def rounding_case(written):
    # Step 1 of this system leaves 1/3 in row 2, column 2, and 2/3 in row 3.
    system = rows([3, 1, 1, 1, 6], [1, 2, 1, 0, 4], [2, 3, 1, 1, 7], [1, 1, 3, 1, 6])
    step1 = eliminate(system, 0, 0)
    cells = [[v for v in row] for row in step1]
    # row 2: 1 - (1/3)·1 = 2/3 in column 3; row 3: 1 - (2/3)·1 = 1/3 in column 3
    assert step1[1][2] == F(2, 3) and step1[2][2] == F(1, 3), step1
    cells[1][2], cells[2][2] = written
    return sheet(system, [cells])


def two_exchanges_case(sign):
    system = rows([0, 2, 0, 0, 2], [3, 0, 0, 0, 3], [0, 0, 0, 5, 5], [0, 0, 7, 0, 7])
    step1 = eliminate(system, 0, 1)
    step2 = eliminate(step1, 1, 1)
    step3 = eliminate(step2, 2, 3)
    x = back_substitute(step3)
    product = step3[0][0] * step3[1][1] * step3[2][2] * step3[3][3]
    # Two exchanges: the determinant is the product itself (3·2·7·5 = 210).
    assert product == 210
    return sheet(system, [step1, step2, step3], x, sign * product)


def other_multiplier_case():
    system = rows([2, 1, 1, 1, 5], [4, 3, 1, 2, 10], [1, 1, 1, 1, 4], [3, 1, 2, 1, 7])
    # The student takes row 3 as the pivot row (a valid choice), so row 1
    # stands in row 3 after the exchange; in row 4 the multiplier of that row
    # (2, that of the row now third) is used instead of row 4's own (3).
    step1 = eliminate(system, 0, 2, multipliers={3: F(2)})
    return sheet(system, [step1])


def main():
    gauss4 = sys.argv[1]
    failures = []

    def expect(what, condition):
        if not condition:
            failures.append(what)

    work, _ = follow_through_case()
    got = check(gauss4, work)
    verdicts = [s["correct"] for s in got["stages"] if s["kind"] == "step"]
    expect(f"follow-through: step verdicts {verdicts}, by hand [False, True, True]",
           verdicts == [False, True, True])
    error = [s for s in got["stages"] if s["kind"] == "step"][0].get("error")
    expect(f"follow-through: step 1's slip at {error}, by hand row 3, column 5 (the right side)",
           error is not None and (error["row"], error["column"]) == (3, 5))
    expect("follow-through: the solution from the student's own triangle is right",
           got.get("solution")["byTriangle"]["correct"])
    expect("follow-through: the solution is wrong by the given system",
           not got.get("solution")["bySystem"]["correct"])
    expect("follow-through: the determinant from the student's own triangle is right",
           got.get("determinant")["byTriangle"]["correct"])

    for written, right in [(("0.667", "0.333"), True), (("0.6667", "0.3333"), True),
                           (("0.667", "0.334"), False), (("0.6667", "0.3334"), False),
                           (("0.666", "0.333"), False), (("0.67", "0.33"), True),
                           (("0.66", "0.33"), False)]:
        got = check(gauss4, rounding_case(written))
        step = [s for s in got["stages"] if s["kind"] == "step"][0]
        expect(f"rounding: {written} judged {'right' if step['correct'] else 'wrong'}, "
               f"by hand {'right' if right else 'wrong'}", step["correct"] == right)

    for sign, right in [(1, True), (-1, False)]:
        got = check(gauss4, two_exchanges_case(sign))
        steps = [s for s in got["stages"] if s["kind"] == "step"]
        expect(f"two exchanges: the steps {[s['correct'] for s in steps]} are right",
               all(s["correct"] for s in steps))
        expect(f"two exchanges: determinant {sign * 210} judged "
               f"{got['determinant']['byTriangle']['correct']}, by hand {right}",
               got.get("determinant")["byTriangle"]["correct"] == right)
        expect(f"two exchanges: determinant {sign * 210} by the system "
               f"{got['determinant']['bySystem']['correct']}, by hand {right}",
               got.get("determinant")["bySystem"]["correct"] == right)

    got = check(gauss4, other_multiplier_case())
    step = [s for s in got["stages"] if s["kind"] == "step"][0]
    error = step.get("error") or {}
    expect(f"other multiplier: {error}, by hand row 4 with the multiplier of row 3",
           not step["correct"] and error.get("row") == 4 and
           error.get("slip") == "other-multiplier" and error.get("otherRow") == 3)

    for failure in failures:
        print(failure)
    print(f"{len(failures)} fault(s) of the checker")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
