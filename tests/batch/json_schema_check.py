#!/usr/bin/env python3
"""Every JSON line that gauss4 writes for the test fixtures, generated
systems and the workbook table's systems, in both variants, with both
separators and every protocol option, checked against its schema in
docs/schemas with python3-jsonschema; and records broken on purpose, which
the schemas must refuse (so that a schema that takes anything fails here).

    python3 tests/batch/json_schema_check.py GAUSS4
"""
import copy
import glob
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "common"))
import json_schemas  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OPTIONS = [([], "record"), (["--steps"], "protocol"), (["--exact"], "protocol"),
           (["--steps", "--exact"], "protocol")]


def lines_of(gauss4, args, stdin=None):
    run = subprocess.run([gauss4, "--json"] + args, input=stdin, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, check=False, env={"LC_ALL": "C"})
    return [json.loads(line) for line in run.stdout.decode("utf-8").splitlines()]


def main():
    gauss4 = sys.argv[1]
    failures = []
    checked = 0
    inputs = sorted(glob.glob(os.path.join(HERE, "fixtures", "*.tsv")) +
                    glob.glob(os.path.join(HERE, "fixtures", "*.csv")))
    generated = b""
    for extra in (["--solution", "fraction"], ["--singular"], ["--exchange", "twice", "--hand"]):
        generated += subprocess.run([gauss4, "generate", "--seed", "5", "--count", "40"] + extra,
                                    stdout=subprocess.PIPE, check=True).stdout + b"\n"
    for variant in ("kivo-pro", "ternova"):
        for separator in (".", ","):
            for options, kind in OPTIONS:
                args = ["--variant", variant, "--separator", separator] + options
                runs = [(path, lines_of(gauss4, args + [path])) for path in inputs]
                runs.append(("generated", lines_of(gauss4, args, generated)))
                for name, records in runs:
                    for record in records:
                        checked += 1
                        for problem in json_schemas.problems(kind, record):
                            failures.append(f"{os.path.basename(name)} {' '.join(args)}: "
                                            f"system {record.get('system')}: {problem}")

    # Records that break a rule: each must be refused.
    example = lines_of(gauss4, ["--steps", "--exact", os.path.join(HERE, "fixtures",
                                                                   "example.tsv")])[0]
    broken = {
        "no input": lambda r: r.pop("input"),
        "an unknown member": lambda r: r.update(extra=1),
        "a null member": lambda r: r.update(message=None),
        "a stage though completed": lambda r: r.update(stage="input"),
        "a line 0": lambda r: r.update(input="example.tsv:0"),
        "three solution texts": lambda r: r["solution"].pop(),
        "the condition value as text": lambda r: r["exact"].update(conditionValue="4.2"),
        "a finite condition marked infinite": lambda r: r["exact"].update(conditionInfinite=True),
        "a pivot row null": lambda r: r["steps"][0].update(pivotRow=None),
        "a pivot row 0": lambda r: r["steps"][0].update(pivotRow=0),
        "steps at input": lambda r: r.update(outcome="error", stage="input", message="x"),
    }
    if json_schemas.problems("protocol", example):
        failures.append("the example itself is refused")
    for name, breaking in broken.items():
        record = copy.deepcopy(example)
        breaking(record)
        if not json_schemas.problems("protocol", record):
            failures.append(f"the schema takes a record with {name}")

    for failure in failures[:30]:
        print("FAILED:", failure)
    print(f"{checked} JSON lines checked against docs/schemas, {len(broken)} broken records: "
          f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
