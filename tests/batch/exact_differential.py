#!/usr/bin/python3
"""The exact reference of the batch tool against SymPy.

Generates random systems whose cells are typed decimals of every shape the
number grammar accepts (spaces, signs, a leading or trailing separator, a lone
separator, leading zeros, long digit strings, exponents with and without sign
or digits), each written from a value chosen here as a Fraction; among them
regular systems, singular ones of rank 0 to 3, and regular ones that the
solver stops only by its 1e-8 threshold. One exact_dump process reads them
per separator; SymPy's DomainMatrix over QQ gives rank, determinant, solution
(lu_solve) and inverse (for the condition number) from the values chosen
here, and the texts are formed again by this script's own rules. Any
disagreement is printed and fails the test.

    exact_differential.py EXACT_DUMP [--systems N] [--seed S]
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
from fractions import Fraction

from sympy import QQ
from sympy.polys.matrices import DomainMatrix


# ---------------------------------------------------------------- texts


def typed_text(value, rng, sep):
    """A text that the grammar reads as value, a Fraction whose denominator
    divides a power of ten, in a randomly chosen shape."""
    if value == 0:
        return rng.choice(["0", "-0", sep, "-" + sep, "0" + sep + "000", "+0", "0e4999", "00",
                           " 0 ", "0e-12"])
    negative = value < 0
    magnitude = -value if negative else value
    # magnitude = m / 10^f
    f = 0
    while (magnitude * 10 ** f).denominator != 1:
        f += 1
    m = int(magnitude * 10 ** f)
    z = rng.choice([0, 0, 0, 1, 2])  # trailing zeros written
    m *= 10 ** z
    f += z
    e = rng.choice([0, 0, 0, 0, rng.randint(-6, 6), rng.randint(-30, 30)])
    fraction_digits = f + e  # value = m x 10^-fraction_digits x 10^e
    digits = str(m)
    if fraction_digits < 0:
        digits += "0" * -fraction_digits
        fraction_digits = 0
    lead = rng.choice([0, 0, 0, 1, 3])
    digits = "0" * (max(0, fraction_digits - len(digits)) + lead) + digits
    if fraction_digits == 0:
        number = digits + rng.choice(["", "", sep])
    else:
        integer = digits[:-fraction_digits]
        if integer.strip("0") == "" and rng.random() < 0.5:
            integer = ""  # ".5"
        number = integer + sep + digits[-fraction_digits:]
    if e == 0:
        exponent = rng.choice(["", "", "", "e", "E+", "e-", "e0", "E-000"])
    else:
        letter = rng.choice("eE")
        body = str(abs(e)).zfill(rng.choice([1, 1, 3]))
        sign = "-" if e < 0 else rng.choice(["", "+"])
        exponent = letter + sign + body
    # A letter after the separator alone ("." + "e") is fine: "." is a number.
    sign = "-" if negative else rng.choice(["", "", "+"])
    return " " * rng.choice([0, 0, 0, 1, 2]) + sign + number + exponent + " " * rng.choice(
        [0, 0, 0, 1])


def decimal_value(rng):
    """A decimal as students type it, now and then a long or tiny one."""
    kind = rng.random()
    if kind < 0.2:
        return Fraction(0)
    if kind < 0.6:
        return Fraction(rng.randint(-20, 20))
    if kind < 0.85:
        return Fraction(rng.randint(-9999, 9999), 10 ** rng.randint(1, 4))
    if kind < 0.95:
        return Fraction(rng.randint(-10 ** 25, 10 ** 25), 10 ** rng.randint(0, 30))
    return Fraction(rng.randint(-99, 99), 10 ** rng.randint(9, 20))


def small_decimal(rng):
    return Fraction(rng.randint(-9, 9), rng.choice([1, 1, 2, 10]))


def product(b, c):
    return [[sum(b[i][t] * c[t][j] for t in range(len(c))) for j in range(4)] for i in range(4)]


def random_matrix(rng, kind):
    if kind == "general":
        return [[decimal_value(rng) for _ in range(4)] for _ in range(4)]
    if kind.startswith("rank"):
        r = int(kind[4:])
        if r == 0:
            return [[Fraction(0)] * 4 for _ in range(4)]
        # B (4 x r) C (r x 4): rank at most r, as a rule exactly r.
        b = [[small_decimal(rng) for _ in range(r)] for _ in range(4)]
        c = [[small_decimal(rng) for _ in range(4)] for _ in range(r)]
        return product(b, c)
    if kind == "threshold":
        # Regular as a rule, but one column of the matrix is scaled below the
        # threshold: the solver stops in it (or, for the last column, at the
        # last pivot in Ternova).
        a = [[Fraction(rng.randint(-9, 9)) for _ in range(4)] for _ in range(4)]
        for i in range(4):
            a[i][i] += 40  # diagonally dominant, so regular
        column = rng.randint(0, 3)
        scale = Fraction(1, 10 ** rng.randint(9, 14))
        for i in range(4):
            a[i][column] *= scale
        return a
    if kind == "nearly-singular":
        a = product([[small_decimal(rng) for _ in range(3)] for _ in range(4)],
                    [[small_decimal(rng) for _ in range(4)] for _ in range(3)])
        a[rng.randint(0, 3)][rng.randint(0, 3)] += Fraction(rng.choice([1, -3, 7]),
                                                            10 ** rng.randint(5, 15))
        return a
    raise ValueError(kind)


KINDS = (["general"] * 8 + ["rank0"] + ["rank1"] * 3 + ["rank2"] * 3 + ["rank3"] * 3 +
         ["threshold"] * 4 + ["nearly-singular"] * 2)


# ------------------------------------------------- the expected texts


def decimal_digits(n):
    return len(str(abs(n)))


def rounded_text(value, digits, sep):
    """value to `digits` significant digits, ties away from zero, trailing
    zeros dropped, in the general format (fixed for 0.d.. x 10^n with
    -3 <= n <= 15)."""
    if value == 0:
        return "0"
    magnitude = abs(value)
    n = 0
    while magnitude >= Fraction(10) ** n:
        n += 1
    while magnitude < Fraction(10) ** (n - 1):
        n -= 1
    scaled = magnitude * Fraction(10) ** (digits - n)
    rounded = int(scaled + Fraction(1, 2))  # floor of a positive value
    if rounded == 10 ** digits:
        rounded //= 10
        n += 1
    significant = str(rounded).rstrip("0") or "0"
    k = len(significant)
    sign = "-" if value < 0 else ""
    if -3 <= n <= 15:
        if n >= 1:
            if k <= n:
                return sign + significant + "0" * (n - k)
            return sign + significant[:n] + sep + significant[n:]
        return sign + "0" + sep + "0" * -n + significant
    mantissa = significant[0] + (sep + significant[1:] if k > 1 else "")
    return sign + mantissa + "E" + str(n - 1)


def exact_text(value, sep):
    if decimal_digits(value.numerator) <= 30 and decimal_digits(value.denominator) <= 30:
        return str(value)
    return rounded_text(value, 20, sep) + "…"


def fraction_text(value):
    return str(value)  # "p/q" or "p", as GMP writes a reduced rational


# ------------------------------------------------------------ SymPy


def reference(matrix, right):
    a = DomainMatrix([[QQ(v.numerator, v.denominator) for v in row] for row in matrix], (4, 4), QQ)
    rank = a.rank()
    det = a.det()
    det = Fraction(int(det.numerator), int(det.denominator))
    if rank < 4:
        return rank, det, None, None
    b = DomainMatrix([[QQ(v.numerator, v.denominator)] for v in right], (4, 1), QQ)
    x = a.lu_solve(b).to_Matrix()
    solution = [Fraction(int(x[i, 0].p), int(x[i, 0].q)) for i in range(4)]
    inverse = a.inv().to_Matrix()

    def norm(rows):
        return max(sum(abs(v) for v in row) for row in rows)

    inv_rows = [[Fraction(int(inverse[i, j].p), int(inverse[i, j].q)) for j in range(4)]
                for i in range(4)]
    return rank, det, solution, norm(matrix) * norm(inv_rows)


# ------------------------------------------------------------- main


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exact_dump")
    parser.add_argument("--systems", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=11)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    by_separator = {".": [], ",": []}
    kinds_seen = {}
    for number in range(args.systems):
        sep = "." if number % 2 == 0 else ","
        kind = rng.choice(KINDS)
        kinds_seen[kind] = kinds_seen.get(kind, 0) + 1
        matrix = random_matrix(rng, kind)
        right = [decimal_value(rng) for _ in range(4)]
        cells = [[typed_text(v, rng, sep) for v in row] + [typed_text(right[i], rng, sep)]
                 for i, row in enumerate(matrix)]
        by_separator[sep].append((number, kind, matrix, right, cells))

    failures = 0
    ranks = {}
    with tempfile.TemporaryDirectory() as folder:
        for sep, systems in by_separator.items():
            path = os.path.join(folder, "systems.tsv")
            with open(path, "w", encoding="utf-8") as out:
                for *_, cells in systems:
                    for row in cells:
                        out.write("\t".join(row) + "\n")
                    out.write("\n")
            run = subprocess.run([args.exact_dump, sep, path], check=True,
                                 stdout=subprocess.PIPE, text=True, encoding="utf-8")
            lines = run.stdout.splitlines()
            if len(lines) != len(systems):
                print(f"separator {sep!r}: {len(lines)} lines for {len(systems)} systems")
                return 1
            for (number, kind, matrix, right, cells), line in zip(systems, lines):
                rank, det, solution, condition = reference(matrix, right)
                ranks[rank] = ranks.get(rank, 0) + 1
                expected = [str(rank), fraction_text(det)]
                expected += [fraction_text(v) for v in solution] if solution else ["-"] * 4
                expected.append(fraction_text(condition) if condition is not None else "-")
                expected.append(rounded_text(condition, 3, sep) if condition is not None
                                else "nekonečno")
                expected.append(exact_text(det, sep))
                expected += [exact_text(v, sep) for v in solution] if solution else ["-"] * 4
                got = line.split("\t")
                if got != expected:
                    failures += 1
                    if failures <= 5:
                        names = ["rank", "determinant"] + [f"x{i}" for i in range(1, 5)] + [
                            "condition", "condition text", "determinant text"] + [
                            f"x{i} text" for i in range(1, 5)]
                        print(f"system {number} ({kind}, separator {sep!r}): {cells}")
                        for name, g, e in zip(names, got + [""] * 13, expected):
                            if g != e:
                                print(f"  {name}: got {g!r}, SymPy {e!r}")
    print(f"{args.systems} systems, kinds {dict(sorted(kinds_seen.items()))}, "
          f"ranks {dict(sorted(ranks.items()))}: {failures} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
