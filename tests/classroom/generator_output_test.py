#!/usr/bin/env python3
"""What `gauss4 generate` writes, read back as its readers read it.

- The TSV and CSV outputs are blocks of exactly four lines of five cells,
  one empty line between two systems and none after the last, so that gauss4
  and a spreadsheet see the systems where they are.
- The exercise sheet's footer holds the options that made it: read back as
  a command line, it makes the same systems, and it names every option that
  was given (--hand, --singular, --exchange ... each by itself).
- The sheet writes the systems of the TSV output as equations, in order.
- --singular over many systems gives ranks 2 and 3 (exact, in fractions) and
  nothing else, and runs that stop in the elimination as well as at the last
  pivot, in each variant.

Usage: generator_output_test.py GAUSS4
"""
import html
import re
import shlex
import subprocess
import sys
from fractions import Fraction

OPTION_SETS = [
    ["--seed", "7", "--count", "4"],
    ["--seed", "8", "--count", "3", "--hand"],
    ["--seed", "9", "--count", "3", "--hand", "--exchange", "once"],
    ["--seed", "10", "--count", "3", "--exchange", "twice", "--solution", "fraction"],
    ["--seed", "11", "--count", "3", "--solution", "decimal", "--range", "5"],
    ["--seed", "12", "--count", "3", "--singular", "--variant", "ternova"],
    ["--seed", "13", "--count", "3", "--coefficients", "4", "--exchange", "never"],
    ["--seed", "14", "--count", "2", "--hand", "--solution", "fraction", "--separator", ","],
]


def generate(gauss4, args):
    done = subprocess.run([gauss4, "generate", *args], capture_output=True, text=True,
                          encoding="utf-8")
    if done.returncode != 0:
        raise SystemExit(f"generate {' '.join(args)}: status {done.returncode}: {done.stderr}")
    return done.stdout


def with_separator(args):
    return args if "--separator" in args else args + ["--separator", "."]


def blocks(text, split):
    """The systems of a generated text; raises on any other shape."""
    if not text.endswith("\n") or text.endswith("\n\n"):
        raise ValueError("the text must end with one line end after the last system")
    lines = text[:-1].split("\n")
    systems = []
    for start in range(0, len(lines), 5):
        rows = [split(line) for line in lines[start:start + 4]]
        if len(rows) != 4 or any(len(r) != 5 for r in rows):
            raise ValueError(f"system {len(systems) + 1} is not four lines of five cells")
        systems.append(rows)
        if start + 4 < len(lines) and lines[start + 4] != "":
            raise ValueError(f"no empty line after system {len(systems)}")
    return systems


def csv_cells(line):
    cells = re.findall(r'"([^"]*)"|([^,]+)', line)
    return [quoted or plain for quoted, plain in cells]


def rank(rows):
    a = [[Fraction(c.replace(",", ".")) for c in r[:4]] for r in rows]
    r = 0
    for col in range(4):
        p = next((i for i in range(r, 4) if a[i][col] != 0), None)
        if p is None:
            continue
        a[r], a[p] = a[p], a[r]
        for i in range(r + 1, 4):
            f = a[i][col] / a[r][col]
            a[i] = [x - f * y for x, y in zip(a[i], a[r])]
        r += 1
    return r


def footer_arguments(page):
    found = re.findall(r'<p class="footer">(.*?)</p>', page, re.S)
    if len(found) != 1:
        raise ValueError(f"{len(found)} footers")
    words = shlex.split(html.unescape(found[0]))
    if words[:2] != ["gauss4", "generate"]:
        raise ValueError(f"the footer does not begin with the command: {words[:2]}")
    return words[2:]


def sheet_systems(page):
    """The systems the sheet writes as equations (a·x1 + b·x2 ... = c), as exact rows."""
    systems = []
    for table in re.findall(r'<table class="system">(.*?)</table>', page, re.S):
        rows = []
        for tr in re.findall(r"<tr>(.*?)</tr>", table, re.S):
            cells = [html.unescape(re.sub(r"<[^>]+>", "", c)).strip()
                     for c in re.findall(r"<td[^>]*>(.*?)</td>", tr, re.S)]
            cells = [c for c in cells if c not in ("{", "")]
            row, sign = [Fraction(0)] * 5, 1
            for cell in cells[:-1]:
                if cell in ("+", "−", "="):
                    sign = -1 if cell == "−" else 1
                    continue
                term = re.fullmatch(r"(−?)(\d*(?:[.,]\d+)?)x([1-4])", cell)
                if term is None:
                    raise ValueError(f"a term the sheet should not write: {cell!r}")
                minus, digits, unknown = term.groups()
                value = Fraction(digits.replace(",", ".")) if digits else Fraction(1)
                row[int(unknown) - 1] = sign * (-value if minus else value)
            right = cells[-1].replace("−", "-").replace(",", ".")
            row[4] = Fraction(right)
            rows.append(row)
        systems.append(rows)
    return systems


def main():
    gauss4 = sys.argv[1]
    failures = []

    for given in OPTION_SETS:
        args = with_separator(given)
        name = " ".join(given)
        tsv = generate(gauss4, args)
        try:
            systems = blocks(tsv, lambda line: line.split("\t"))
        except ValueError as error:
            failures.append(f"{name}: TSV: {error}")
            continue
        if len(systems) != int(given[given.index("--count") + 1]):
            failures.append(f"{name}: {len(systems)} systems")
        try:
            csv = blocks(generate(gauss4, args + ["--output", "csv"]), csv_cells)
            if csv != systems:
                failures.append(f"{name}: the CSV holds other systems than the TSV")
        except ValueError as error:
            failures.append(f"{name}: CSV: {error}")

        page = generate(gauss4, args + ["--sheet"])
        try:
            footer = footer_arguments(page)
        except ValueError as error:
            failures.append(f"{name}: {error}")
            continue
        for i, word in enumerate(given):
            if word.startswith("--") and word != "--separator":
                value = given[i + 1] if i + 1 < len(given) and not given[i + 1].startswith("--") \
                    else None
                present = word in footer and (value is None or
                                              footer[footer.index(word) + 1] == value)
                if not present:
                    failures.append(f"{name}: the footer {footer} lacks {word} {value or ''}")
        again = generate(gauss4, with_separator(footer))
        if again != tsv:
            failures.append(f"{name}: the footer's options make other systems")
        exact = [[[Fraction(c.replace(",", ".")) for c in r] for r in rows] for rows in systems]
        try:
            if sheet_systems(page) != exact:
                failures.append(f"{name}: the sheet shows other systems than the TSV")
        except ValueError as error:
            failures.append(f"{name}: {error}")

    for variant in ("kivo-pro", "ternova"):
        text = generate(gauss4, ["--seed", "21", "--count", "400", "--singular", "--variant",
                                 variant, "--separator", "."])
        systems = blocks(text, lambda line: line.split("\t"))
        ranks = {rank(s) for s in systems}
        if ranks != {2, 3}:
            failures.append(f"--singular ({variant}): ranks {sorted(ranks)}, not 2 and 3")
        runs = subprocess.run([gauss4, "--json", "--separator", ".", "--variant", variant],
                              input=text, capture_output=True, text=True)
        stages = {line.split('"stage":"')[1].split('"')[0] if '"stage":"' in line else None
                  for line in runs.stdout.splitlines()}
        if stages != {"elimination", "back-substitution"}:
            failures.append(f"--singular ({variant}): the runs end at {stages}")

    for failure in failures:
        print(failure)
    print(f"{len(failures)} broken promise(s) of the output")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
