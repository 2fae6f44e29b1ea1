#!/usr/bin/env python3
"""Whether two CSV files of gauss4's results sheet hold the same rows: the
same texts, and in the number columns the same numbers however they are
written ("-5,55695882797913E-5" and "-5.55695882797913E-05" are one number).

    python3 same_numbers.py A.csv B.csv [DELIMITER_OF_A [DELIMITER_OF_B]]
"""
import csv
import sys

NUMBER_COLUMNS = {"system", "x1", "x2", "x3", "x4", "determinant"}


def rows(path, delimiter):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f, delimiter=delimiter))


def value(text):
    return float(text.replace(",", "."))


def main():
    a = rows(sys.argv[1], sys.argv[3] if len(sys.argv) > 3 else ",")
    b = rows(sys.argv[2], sys.argv[4] if len(sys.argv) > 4 else ",")
    problems = []
    if len(a) != len(b):
        problems.append(f"{len(a)} rows against {len(b)}")
    header = a[0] if a else []
    numbers = 0
    for number, (row_a, row_b) in enumerate(zip(a, b), start=1):
        if len(row_a) != len(row_b):
            problems.append(f"row {number}: {len(row_a)} cells against {len(row_b)}")
            continue
        for column, (x, y) in enumerate(zip(row_a, row_b)):
            name = header[column] if column < len(header) else ""
            if number > 1 and name in NUMBER_COLUMNS and x and y:
                numbers += 1
                if value(x) != value(y):
                    problems.append(f"row {number}, {name}: {x} against {y}")
            elif x != y:
                problems.append(f"row {number}, {name}: {x!r} against {y!r}")
    for problem in problems[:20]:
        print("DIFFERENT:", problem)
    print(f"{len(a)} rows, {numbers} numbers compared: {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
