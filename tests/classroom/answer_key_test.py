#!/usr/bin/env python3
"""The answer key and the exercise sheet of `gauss4 generate`, read as a
browser's parser reads them and checked against an elimination in Python's
exact fractions.

- The key (--key) numbers the systems as the sheet does ("Příklad N", the
  same systems in the same order); for --hand exercises each step's hand
  table holds the exact fractions of the elimination by the program's rule
  (the first usable pivot), the multipliers beside the rows, the solution
  and the determinant exact.
- The sheet has a class line, the points of each exercise (by default and
  from a points file), page numbers for print and the wording of the
  augmented matrix.

Usage: answer_key_test.py GAUSS4
"""
import html.parser
import os
import subprocess
import sys
import tempfile
from fractions import Fraction as F

MINUS = "\u2212"


class Page(html.parser.HTMLParser):
    """The text of each element with a class, in order, and the h2 texts."""

    def __init__(self):
        super().__init__()
        self.stack, self.sections, self.text = [], [], ""

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.stack.append((tag, attrs.get("class", "")))
        if tag == "section" and "exercise" in attrs.get("class", ""):
            self.sections.append({"h2": "", "tables": [], "labels": [], "text": ""})
        if tag == "table" and self.sections:
            self.sections[-1]["tables"].append({"class": attrs.get("class", ""), "rows": []})
        if tag == "tr" and self.sections and self.sections[-1]["tables"]:
            self.sections[-1]["tables"][-1]["rows"].append([])
        if tag == "td" and self.sections and self.sections[-1]["tables"]:
            rows = self.sections[-1]["tables"][-1]["rows"]
            if rows:
                rows[-1].append("")

    def handle_endtag(self, tag):
        while self.stack:
            if self.stack.pop()[0] == tag:
                break

    def handle_data(self, data):
        self.text += data
        if not self.sections:
            return
        section = self.sections[-1]
        section["text"] += data
        tags = [t for t, _ in self.stack]
        if "h2" in tags:
            section["h2"] += data
        if tags and tags[-1] == "p" and "label" in self.stack[-1][1]:
            section["labels"].append(data)
        if "td" in tags and section["tables"]:
            rows = section["tables"][-1]["rows"]
            if rows and rows[-1]:
                rows[-1][-1] += data


def value(text):
    return F(text.strip().replace(MINUS, "-").replace(",", "."))


def run(gauss4, *args):
    result = subprocess.run([gauss4, "generate", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("gauss4 generate %s: %s" % (" ".join(args), result.stderr))
    return result.stdout


def systems(tsv):
    out, block = [], []
    for line in tsv.splitlines():
        if line.strip():
            block.append([value(c) for c in line.split("\t")])
        elif block:
            out.append(block)
            block = []
    if block:
        out.append(block)
    return out


def eliminate(system):
    """The steps by the program's rule, the multipliers, the solution, the determinant."""
    m = [row[:] for row in system]
    steps, sign = [], 1
    for k in range(3):
        p = next(r for r in range(k, 4) if abs(m[r][k]) >= F(1e-8))
        if p != k:
            m[k], m[p] = m[p], m[k]
            sign = -sign
        mult = {}
        for i in range(k + 1, 4):
            mult[i] = m[i][k] / m[k][k]
            m[i] = [F(0) if c == k else m[i][c] - mult[i] * m[k][c] for c in range(5)]
        steps.append(([row[:] for row in m], mult))
    x = [F(0)] * 4
    for i in range(3, -1, -1):
        x[i] = (m[i][4] - sum(m[i][c] * x[c] for c in range(i + 1, 4))) / m[i][i]
    det = F(sign)
    for i in range(4):
        det *= m[i][i]
    return steps, x, det


def main():
    gauss4 = sys.argv[1]
    failures = []
    options = ["--seed", "7", "--count", "5", "--solution", "fraction", "--hand", "--exchange", "once",
               "--separator", ","]
    given = systems(run(gauss4, *options))
    key, sheet = Page(), Page()
    key_page = run(gauss4, *options, "--key")
    sheet_page = run(gauss4, *options, "--sheet")
    key.feed(key_page)
    sheet.feed(sheet_page)

    def expect(what, condition):
        if not condition:
            failures.append(what)

    expect("5 exercises in the key, %d" % len(key.sections), len(key.sections) == 5)
    expect("5 exercises on the sheet, %d" % len(sheet.sections), len(sheet.sections) == 5)
    for n, (k, s, system) in enumerate(zip(key.sections, sheet.sections, given), 1):
        name = "Příklad %d" % n
        expect(name + ": key heading %r" % k["h2"], k["h2"].startswith(name + " "))
        expect(name + ": sheet heading %r" % s["h2"], s["h2"].startswith(name + " ") and "(10 bodů)" in s["h2"])
        # The same system on both: the first table of each, as text.
        expect(name + ": not the sheet's system", k["tables"][0]["rows"] == s["tables"][0]["rows"])
        steps, x, det = eliminate(system)
        hand = [t for t in k["tables"] if t["class"] == "matrix"]
        for j, (matrix, mult) in enumerate(steps):
            rows = hand[j]["rows"]
            got = [[value(c) for c in row[:5]] for row in rows]
            expect("%s, step %d: %s, exactly %s" % (name, j + 1, got, matrix), got == matrix)
            for i, f in mult.items():
                shown = rows[i][5] if len(rows[i]) > 5 else ""
                expect("%s, step %d: multiplier of row %d %r, exactly %s" % (name, j + 1, i + 1, shown, f),
                       shown.startswith("násobitel ") and value(shown[len("násobitel "):]) == f)
            expect("%s, step %d: a hand value not whole or a fraction" % (name, j + 1),
                   all("," not in c and "E" not in c for row in rows for c in row[:5]))
        solution = hand[3]["rows"]
        expect("%s: solution %s, exactly %s" % (name, solution[1], x),
               [value(c) for c in solution[1][1:]] == x)
        det_text = "ručně " + str(det).replace("-", MINUS)
        expect("%s: determinant, exactly %s" % (name, det),
               (det_text + " ") in k["text"] or (det_text + ";") in k["text"])
        expect(name + ": the program's tables missing",
               sum(1 for t in k["tables"] if "program" in t["class"]) == 3)
    expect("the key's labels", "Program (desetinná čísla)" in key.text and "pivotní řádek" in key.text)
    for words in ("Třída:", "Jméno:", "Datum:", "rozšířenou matici soustavy", "counter(page)"):
        expect("the sheet lacks %r" % words, words in sheet_page)

    # A points file on the sheet and in the key.
    folder = tempfile.mkdtemp(prefix="key-")
    points = os.path.join(folder, "body.txt")
    with open(points, "w", encoding="utf-8") as f:
        f.write("krok1 = 3\nkrok2 = 2\nkrok3 = 1\nreseni = 2\ndeterminant = 0,5\n")
    sheet = Page()
    sheet.feed(run(gauss4, *options, "--sheet", "--points", points))
    expect("points from the file: %r" % sheet.sections[0]["h2"], "(8,5 bodu)" in sheet.sections[0]["h2"])
    expect("the steps' points on the sheet", "za každý krok 3, 2 a 1 bod" in sheet.text)
    key = Page()
    key.feed(run(gauss4, *options, "--key", "--points", points))
    expect("points in the key", "(3 body)" in key.sections[0]["text"] and "(0,5 bodu)" in key.sections[0]["text"])
    refused = subprocess.run([gauss4, "generate", "--sheet", "--points", os.path.join(folder, "none.txt")],
                             capture_output=True, text=True)
    expect("a missing points file: exit %d" % refused.returncode, refused.returncode == 2)

    for failure in failures:
        print("FAILED " + failure)
    print("answer key and sheet: %d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
