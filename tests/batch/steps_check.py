#!/usr/bin/python3
"""The steps that gauss4 --steps reports are the solver's own.

Runs gauss4 --steps --exact --json once per variant and separator over
generated systems (typed decimals of many shapes; regular, singular with
equal or proportional rows or a zero column, and columns below the pivot
threshold; now and then a cell that is no number) and checks every line: the last
step's matrix and right sides are the "eliminated" texts, the back
substitution's texts are "solution" in the order computed (Solution[4]
first), a stop in elimination is a last step without pivot or multipliers, a
system rejected at input has no steps and no exact part, and every step
object has its members in the documented order.

    steps_check.py GAUSS4 [--systems N] [--seed S]
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "common"))
import json_schemas  # noqa: E402

# In this order; an absent value's member is left out.
STEP_MEMBERS = ["column", "pivotRow", "exchangedWith", "multipliers", "matrix", "rightSide"]
EXACT_MEMBERS = ["inputExact", "rank", "regular", "determinant", "solution", "solutionDigits",
                 "determinantDigits", "conditionNumber", "conditionValue", "conditionInfinite",
                 "diagnosis"]
ALWAYS = {"column", "multipliers", "matrix", "rightSide", "inputExact", "rank", "regular",
          "determinant", "conditionNumber", "conditionInfinite"}


def in_order(keys, members):
    """Whether keys are members in their order, with every one of ALWAYS."""
    return [k for k in members if k in keys] == keys and all(
        k in keys for k in members if k in ALWAYS)


def number(rng, sep, scale=""):
    """A typed decimal in one of the shapes the grammar accepts."""
    shape = rng.randrange(12)
    n = rng.randint(-20, 20)
    if shape < 4:
        text = str(n)
    elif shape < 7:
        text = f"{n}{sep}{rng.randint(0, 999):03d}"
    elif shape == 7:
        text = f"{sep}{rng.randint(1, 99)}" if n >= 0 else f"-{sep}{rng.randint(1, 99)}"
    elif shape == 8:
        text = f"{n}{sep}"
    elif shape == 9:
        text = f"{n}e{rng.randint(-3, 3)}"
    elif shape == 10:
        text = f"{rng.randint(1, 10 ** 20)}E-{rng.randint(15, 25)}"
    else:
        text = "0" if rng.random() < 0.5 else "-0"
    if scale and text not in ("0", "-0") and "e" not in text.lower():
        text += scale
    return " " * rng.choice([0, 0, 1]) + text + " " * rng.choice([0, 0, 1])


def system(rng, sep):
    kind = rng.randrange(6)
    rows = [[number(rng, sep) for _ in range(5)] for _ in range(4)]
    if kind == 1:  # two equal rows: singular
        i, j = rng.sample(range(4), 2)
        rows[j] = list(rows[i])
    elif kind == 2:  # a proportional row: singular in exact arithmetic
        i, j = rng.sample(range(4), 2)
        factor = rng.choice([2, 3, -1, 10])
        rows[i] = [str(rng.randint(-9, 9)) for _ in range(5)]
        rows[j] = [str(int(v) * factor) for v in rows[i]]
    elif kind == 3:  # a zero column
        column = rng.randrange(4)
        for row in rows:
            row[column] = rng.choice(["0", "-0", "0" + sep])
    elif kind == 4:  # a column below the threshold
        column = rng.randrange(4)
        for row in rows:
            row[column] = number(rng, sep, scale=f"e-{rng.randint(9, 13)}")
    return rows


def check_line(line, failures):
    def fail(what):
        failures.append(f"system {line.get('system')}: {what}")

    if line["outcome"] == "error" and line.get("stage") == "input":
        if "steps" in line or "backSubstitution" in line or "exact" in line:
            fail("a system rejected at input has steps or an exact part")
        return
    steps = line.get("steps")
    if steps is None or "backSubstitution" not in line or "exact" not in line:
        fail("steps, backSubstitution or exact missing")
        return
    keys = list(line.keys())
    if keys[-4:] != ["steps", "backSubstitution", "exact", "input"]:
        fail(f"members out of order: {keys}")
    if not in_order(list(line["exact"].keys()), EXACT_MEMBERS):
        fail(f"exact members {list(line['exact'].keys())}")
    for number, step in enumerate(steps, start=1):
        if not in_order(list(step.keys()), STEP_MEMBERS):
            fail(f"step members {list(step.keys())}")
        if step["column"] != number:
            fail(f"step {number} is column {step['column']}")
        k = step["column"]
        if step.get("pivotRow") is None:
            if step["multipliers"] != [] or step.get("exchangedWith") is not None:
                fail("a stop with multipliers or an exchange")
            if number != len(steps):
                fail("steps after a stop")
        else:
            exchanged = step.get("exchangedWith")
            if exchanged is None and step.get("pivotRow") != k:
                fail("pivot row without an exchange is not k")
            if exchanged is not None and not (k < exchanged <= 4 and exchanged == step.get("pivotRow")):
                fail(f"exchange with {exchanged}, pivot row {step['pivotRow']}")
            if len(step["multipliers"]) != 4 - k:
                fail(f"{len(step['multipliers'])} multipliers in column {k}")
    eliminated = line.get("eliminated")
    if eliminated is not None:
        if len(steps) != 3:
            fail(f"{len(steps)} steps for an eliminated system")
        elif steps[-1]["matrix"] != eliminated["matrix"] or \
                steps[-1]["rightSide"] != eliminated["rightSide"]:
            fail("the last step is not the eliminated system")
    elif line["outcome"] == "stopped":
        if not steps or steps[-1].get("pivotRow") is not None:
            fail("a stop in elimination without a stopped step")
    solution = line.get("solution")
    back = line["backSubstitution"]
    if solution is not None:
        if back != solution[::-1]:
            fail(f"back substitution {back} is not the solution {solution} from the last")
    elif line["outcome"] == "stopped" and back:
        fail("back substitution values after a stop")
    exact = line["exact"]
    # A diagnosis for every stop, and for a run that completed on a matrix
    # that is not regular (its results are rounding artefacts); none else.
    diagnosed = line["outcome"] == "stopped" or (line["outcome"] == "completed" and not exact["regular"])
    if diagnosed != (exact.get("diagnosis") is not None):
        fail("a diagnosis without a stop or a singular matrix, or a stop without one")
    if (solution is not None) != (exact.get("solutionDigits") is not None) and exact["regular"]:
        fail("solution digits without a shown solution, or none for one")
    if ("determinant" in line) != (exact.get("determinantDigits") is not None):
        fail("determinant digits without a shown determinant, or none for one")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("gauss4")
    parser.add_argument("--systems", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=12)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    runs = [("kivo-pro", "."), ("ternova", "."), ("kivo-pro", ","), ("ternova", ",")]
    failures = []
    counts = {}
    shapes = set()  # of the lines checked against the schema
    with tempfile.TemporaryDirectory() as folder:
        for index, (variant, sep) in enumerate(runs):
            share = args.systems // len(runs) + (index < args.systems % len(runs))
            path = os.path.join(folder, "systems.tsv")
            with open(path, "w", encoding="utf-8") as out:
                for _ in range(share):
                    cells = system(rng, sep)
                    if rng.random() < 0.02:
                        cells[rng.randint(0, 3)][rng.randint(0, 4)] = rng.choice(
                            ["x", "1e5000", "", "1" + ("," if sep == "." else ".") + "5"])
                    for row in cells:
                        out.write("\t".join(row) + "\n")
                    out.write("\n")
            run = subprocess.run([args.gauss4, "--steps", "--exact", "--json", "--variant", variant,
                                  "--separator", sep, path], stdout=subprocess.PIPE, text=True,
                                 encoding="utf-8")
            if run.returncode not in (0, 1):
                failures.append(f"{variant} {sep!r}: exit status {run.returncode}")
                continue
            lines = run.stdout.splitlines()
            if len(lines) != share:
                failures.append(f"{variant} {sep!r}: {len(lines)} lines for {share} systems")
            for text in lines:
                line = json.loads(text)
                for problem in json_schemas.problems_of_new_shape("protocol", line, shapes):
                    failures.append(f"{variant} {sep!r}: not as its schema says: {problem}")
                key = (line["outcome"], line.get("stage", ""))
                counts[key] = counts.get(key, 0) + 1
                check_line(line, failures)
    for failure in failures[:20]:
        print("FAILED:", failure)
    print(f"{args.systems} systems, outcomes {dict(sorted(counts.items()))}: "
          f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
