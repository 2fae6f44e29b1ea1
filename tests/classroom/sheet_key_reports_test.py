#!/usr/bin/env python3
"""The classroom pages and tables against what was worked out by hand.

- The exercise sheet read as a browser's parser reads it: each equation's
  cells turned back into coefficients (sign cells, the typeset minus, the
  unknowns' subscripts) equal the systems of the same generate run in TSV;
  the exercises numbered from 1; the points of a points file in words
  ("3, 2,5 a 2,05 bodu", "4 body", "1 bod") and summed per exercise.
- The answer key of systems with two row exchanges: each step's title names
  the exchange found by an exact elimination in Python's fractions, the
  pivot is marked on the diagonal in both tables, the program's multipliers
  are named by the rows below the pivot, the determinant's sign is + after
  two exchanges.
- Works checked by hand: a right one, a slip carried on rightly
  (follow-through), a wrong unknown with a missing determinant, a work with
  nothing but the system by a student whose name a spreadsheet would take
  for a formula, a file name with "<" and "&". Their text, JSON and HTML
  reports and the class table in text, CSV and HTML.

Usage: sheet_key_reports_test.py GAUSS4
"""
import csv
import html.parser
import io
import json
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction as F

MINUS = "\u2212"
FAILURES = []


def expect(what, condition):
    if not condition:
        FAILURES.append(what)


class Tree(html.parser.HTMLParser):
    """Elements as nested dicts: tag, attrs, children (dicts or texts)."""

    VOID = {"meta", "br", "col", "img", "link", "input", "hr"}

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.root = {"tag": "", "attrs": {}, "children": []}
        self.stack = [self.root]
        self.feed(text)
        self.close()

    def handle_starttag(self, tag, attrs):
        node = {"tag": tag, "attrs": dict(attrs), "children": []}
        self.stack[-1]["children"].append(node)
        if tag not in self.VOID:
            self.stack.append(node)

    def handle_endtag(self, tag):
        for i in range(len(self.stack) - 1, 0, -1):
            if self.stack[i]["tag"] == tag:
                del self.stack[i:]
                return

    def handle_data(self, data):
        self.stack[-1]["children"].append(data)


def text_of(node):
    return "".join(c if isinstance(c, str) else text_of(c) for c in node["children"])


def classes(node):
    return node["attrs"].get("class", "").split()


def find(node, tag, cls=None):
    """Every element below node with that tag (and class), in document order."""
    out = []
    for c in node["children"]:
        if isinstance(c, str):
            continue
        if c["tag"] == tag and (cls is None or cls in classes(c)):
            out.append(c)
        out.extend(find(c, tag, cls))
    return out


def rows_of(table):
    return [find(tr, "td") for tr in find(table, "tr")]


def gauss4(*args, check=True, cwd=None):
    result = subprocess.run([GAUSS4, *args], capture_output=True, text=True, cwd=cwd)
    if check and result.returncode not in (0, 1):
        raise RuntimeError("gauss4 %s: %d %s" % (" ".join(args), result.returncode, result.stderr))
    return result


def number(text):
    return F(text.replace(MINUS, "-").replace(",", "."))


def tsv_systems(text):
    out, block = [], []
    for line in text.splitlines():
        if line.strip():
            block.append([number(c) for c in line.split("\t")])
        elif block:
            out.append(block)
            block = []
    if block:
        out.append(block)
    return out


def equation(cells):
    """An equation row of the sheet (its td elements, brace left out): the
    four coefficients and the right side; problems of its writing listed."""
    problems = []
    texts = [text_of(c) for c in cells]
    if len(texts) != 9:
        return None, ["%d cells" % len(texts)]
    coefficients = []
    seen_term = False
    for j in range(4):
        term = cells[2 * j]
        sign = "" if j == 0 else texts[2 * j - 1]
        body = texts[2 * j]
        if body == "":
            if sign != "":
                problems.append("sign %r before an empty term %d" % (sign, j + 1))
            coefficients.append(F(0))
            continue
        subs = find(term, "sub")
        index = text_of(subs[0]) if subs else ""
        if index != str(j + 1):
            problems.append("term %d names x%s" % (j + 1, index))
        m = re.fullmatch(r"(" + MINUS + r")?(\d*)x" + re.escape(index), body)
        if not m:
            problems.append("term %r" % body)
            coefficients.append(None)
            continue
        magnitude = F(int(m.group(2))) if m.group(2) else F(1)
        if m.group(2) == "1":
            problems.append("the coefficient 1 written in %r" % body)
        if seen_term:
            if m.group(1):
                problems.append("a minus inside term %r" % body)
            if sign not in ("+", MINUS):
                problems.append("sign %r between terms" % sign)
            value = -magnitude if sign == MINUS else magnitude
        else:
            if sign != "":
                problems.append("sign %r before the first term" % sign)
            value = -magnitude if m.group(1) else magnitude
        seen_term = True
        coefficients.append(value)
    if texts[7] != "=":
        problems.append("no = but %r" % texts[7])
    if "-" in texts[8]:
        problems.append("a hyphen for the minus in %r" % texts[8])
    return coefficients + [number(texts[8])], problems


def exact_steps(system):
    """The program's rule (the first row whose entry is at least 1e-8 in
    magnitude) in exact fractions: per column the pivot row found (1-based),
    and the determinant."""
    m = [row[:] for row in system]
    found, sign = [], 1
    for k in range(3):
        p = next(r for r in range(k, 4) if abs(m[r][k]) >= F(1, 10**8))
        found.append(p + 1)
        if p != k:
            m[k], m[p] = m[p], m[k]
            sign = -sign
        for i in range(k + 1, 4):
            f = m[i][k] / m[k][k]
            m[i] = [m[i][c] - f * m[k][c] for c in range(5)]
    det = F(sign)
    for i in range(4):
        det *= m[i][i]
    return found, det, sign


def sheet_and_key(folder):
    points = os.path.join(folder, "body.txt")
    with open(points, "w", encoding="utf-8") as f:
        # Distinct values, one place and two, four (body) and one (bod).
        f.write("krok1 = 3\nkrok2 = 2,5\nkrok3 = 2,05\nreseni = 4\ndeterminant = 1\n")
    # 3 + 2,5 + 2,05 + 4 + 1 = 12,55.
    leading_zero_negative = False
    for options in (["--seed", "5", "--count", "6", "--hand", "--exchange", "twice"],
                    ["--seed", "11", "--count", "6", "--solution", "fraction", "--exchange", "once"],
                    ["--seed", "3", "--count", "4", "--singular"]):
        options = options + ["--separator", ","]
        given = tsv_systems(gauss4("generate", *options).stdout)
        page = Tree(gauss4("generate", *options, "--sheet", "--points", points).stdout)
        sections = find(page.root, "section", "exercise")
        name = " ".join(options)
        expect("%s: %d exercises on the sheet, %d generated" % (name, len(sections), len(given)),
               len(sections) == len(given) > 0)
        task = text_of(find(page.root, "p", "task")[0])
        expect("%s: the points in the task %r" % (name, task),
               "za každý krok 3, 2,5 a 2,05 bodu, za řešení 4 body, za determinant 1 bod." in task)
        for n, (section, system) in enumerate(zip(sections, given), 1):
            h2 = text_of(find(section, "h2")[0])
            expect("%s: heading %r" % (name, h2), h2 == "Příklad %d (12,55 bodu)" % n)
            rows = rows_of(find(section, "table", "system")[0])
            for i, row in enumerate(rows):
                cells = row[1:] if i == 0 else row
                values, problems = equation(cells)
                expect("%s, exercise %d, equation %d: %s" % (name, n, i + 1, problems), not problems)
                expect("%s, exercise %d, equation %d: %s, generated %s" % (name, n, i + 1, values, system[i]),
                       values == system[i])
                if system[i][0] == 0 and any(c < 0 for c in system[i][1:4] if c != 0):
                    first = next(c for c in system[i][1:4] if c != 0)
                    leading_zero_negative = leading_zero_negative or first < 0
    expect("no equation whose first term is negative after a zero coefficient", leading_zero_negative)

    # The key of the first run: two exchanges in every system.
    options = ["--seed", "5", "--count", "6", "--hand", "--exchange", "twice", "--separator", ","]
    given = tsv_systems(gauss4("generate", *options).stdout)
    key = Tree(gauss4("generate", *options, "--key").stdout)
    sections = find(key.root, "section", "exercise")
    expect("%d exercises in the key" % len(sections), len(sections) == len(given))
    for n, (section, system) in enumerate(zip(sections, given), 1):
        found, det, sign = exact_steps(system)
        expect("exercise %d: %d exchanges by hand" % (n, sum(p != k + 1 for k, p in enumerate(found))),
               sum(p != k + 1 for k, p in enumerate(found)) == 2 and sign == 1)
        steps = find(section, "div", "step")
        expect("exercise %d: %d steps" % (n, len(steps)), len(steps) == 3)
        for k, (step, p) in enumerate(zip(steps, found), 1):
            title = text_of(find(step, "h3")[0])
            want = ("Krok %d: sloupec %d, výměna řádků %d a %d, pivotní řádek %d (2 body)" % (k, k, k, p, k)
                    if p != k else "Krok %d: sloupec %d, pivotní řádek %d, bez výměny (2 body)" % (k, k, k))
            expect("exercise %d, step %d: %r, by hand %r" % (n, k, title, want), title == want)
            for table in find(step, "table", "matrix"):
                marked = [(i + 1, c + 1) for i, row in enumerate(rows_of(table))
                          for c, td in enumerate(row) if "pivot" in classes(td)]
                expect("exercise %d, step %d: pivot marked at %s" % (n, k, marked), marked == [(k, k)])
            labels = [text_of(p) for p in find(step, "p", "label")]
            named = re.findall(r"řádek (\d)", labels[-1]) if labels else []
            expect("exercise %d, step %d: the program's multipliers of rows %s" % (n, k, named),
                   named == [str(r) for r in range(k + 1, 5)])
        result = text_of(find(section, "div", "result")[0])
        want = "ručně %s (součin diagonály, znaménko + za 2 výměny)" % str(det).replace("-", MINUS)
        expect("exercise %d: determinant %r not in %r" % (n, want, result), want in result)


SYSTEM = [["-1", "1", "3", "2", "10"], ["3", "2", "1", "-1", "0"], ["2", "3", "-1", "1", "0"],
          ["1", "-1", "2", "3", "15"]]
# By hand, the program's rule (pivot -1, then 5, then -5; no exchange):
# multipliers -3, -2, -1; then 1 and 0; then -1.
STEP1 = [SYSTEM[0], ["0", "5", "10", "5", "30"], ["0", "5", "5", "5", "20"], ["0", "0", "5", "5", "25"]]
STEP2 = STEP1[:2] + [["0", "0", "-5", "0", "-10"], STEP1[3]]
STEP3 = STEP2[:3] + [["0", "0", "0", "5", "15"]]
# x4 = 15/5 = 3, x3 = -10/-5 = 2, x2 = (30 - 20 - 15)/5 = -1, x1 = (10 + 1 - 6 - 6)/-1 = 1;
# the determinant (-1)(5)(-5)(5) = 125.
# Petr writes -9 for -10 in step 2 (row 3, right side) and carries it on:
# row 4 becomes 0 0 0 5 16; from his matrix x4 = 16/5, x3 = 9/5,
# x2 = (30 - 18 - 16)/5 = -4/5, x1 = (10 - 4/5 - 27/5 - 32/5)/-1 = 1.
PETR2 = STEP1[:2] + [["0", "0", "-5", "0", "-9"], STEP1[3]]
PETR3 = PETR2[:3] + [["0", "0", "0", "5", "16"]]


def work(comment, blocks):
    return "# " + comment + "\n" + "\n\n".join("\n".join("\t".join(r) for r in b) for b in blocks) + "\n"


def works(folder):
    files = {
        "jana.tsv": work("Jana Nováková, příklad 1", [SYSTEM, STEP1, STEP2, STEP3, [["1", "-1", "2", "3"]], [["125"]]]),
        "petr.tsv": work("Petr Dvořák, příklad 1", [SYSTEM, STEP1, PETR2, PETR3, [["1", "-4/5", "9/5", "16/5"]], [["125"]]]),
        "karel.tsv": work("Karel Novák, příklad 1", [SYSTEM, STEP1, STEP2, STEP3, [["1", "1", "2", "3"]]]),
        "eva.tsv": work('=Eva "Evka" Malá, příklad 2', [SYSTEM]),
        "a<b&c.tsv": work("Jana Nováková, příklad 1", [SYSTEM, STEP1, STEP2, STEP3, [["1", "-1", "2", "3"]], [["125"]]]),
    }
    paths = {}
    for name, content in files.items():
        paths[name] = name  # as named in the folder, where gauss4 runs
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(content)
    base = ["check", "--separator", ",", "--points", "body.txt"]

    def here(*args):
        return gauss4(*args, cwd=folder)

    # Petr: the slip named at its cell, the solution right by his own matrix.
    petr = here(*base, paths["petr.tsv"]).stdout
    for line in ("  první chybná buňka: řádek 3, sloupec 5 (pravá strana): napsáno „-9“, očekáváno -10\n",
                 "Krok 3: sloupec 3 (petr.tsv:17): správně\n",
                 "  podle vaší poslední matice: správně\n",
                 # 3 + 0 + 2,05 + 4 + 1 of 12,55.
                 "Body: celkem 10,05 z 12,55 (krok 1 3/3, krok 2 0/2,5, krok 3 2,05/2,05, řešení 4/4, determinant 1/1)\n",
                 "Výsledek: v práci jsou chyby\n"):
        expect("petr's report lacks %r" % line, line in petr)
    record = json.loads(here(*base, "--json", paths["petr.tsv"]).stdout)
    points_json = record["points"]
    expect("petr's JSON points %s" % points_json,
           points_json["total"] == 10.05 and points_json["max"] == 12.55
           and points_json["stages"]["step2"] == {"points": 0, "max": 2.5, "firstSlip": points_json["stages"]["step2"].get("firstSlip")}
           and points_json["stages"]["step3"]["points"] == 2.05)
    expect("petr's JSON error %s" % record["stages"][1].get("error"),
           record["stages"][1].get("error", {}).get("row") == 3 and record["stages"][1]["error"].get("column") == 5)
    page = Tree(here(*base, "--html", paths["petr.tsv"]).stdout)
    stages = find(page.root, "section", "stage")
    heads = [text_of(find(s, "h2")[0]) for s in stages]
    expect("petr's HTML stages %s" % heads, len(heads) == 6)
    if len(heads) == 6:
        wrong = [(i + 1, c + 1) for i, row in enumerate(rows_of(find(stages[2], "table", "matrix")[0]))
                 for c, td in enumerate(row) if "wrong" in classes(td)]
        expect("petr's step 2: wrong cells %s" % wrong, wrong == [(3, 5)])
        expect("petr's step 2 heading %r" % heads[2], heads[2].startswith("Krok 2: sloupec 2: chyba"))
        expect("petr's solution heading %r" % heads[4], heads[4].startswith("Řešení: správně"))
        expect("petr's determinant heading %r" % heads[5], heads[5].startswith("Determinant matice soustavy: správně"))

    # Karel: x2 wrong both ways, the determinant missing.
    karel = here(*base, paths["karel.tsv"]).stdout
    for line in ("  podle vaší poslední matice: chyba: x2 napsáno „1“, očekáváno -1\n",
                 "Determinant matice soustavy: chybí\n",
                 # 3 + 2,5 + 2,05 + 0 + 0.
                 "Body: celkem 7,55 z 12,55 (krok 1 3/3, krok 2 2,5/2,5, krok 3 2,05/2,05, řešení 0/4, determinant 0/1)\n",
                 "Výsledek: v práci jsou chyby; chybí: determinant\n"):
        expect("karel's report lacks %r" % line, line in karel)

    # The file name with "<" and "&", as a browser reads the page.
    page = Tree(here(*base, "--html", paths["a<b&c.tsv"]).stdout)
    shown = [text_of(p) for p in find(page.root, "p", "file")]
    expect("the file name in the HTML report %s" % shown, shown == ["Práce: a<b&c.tsv"])

    # The class: five works, by hand.
    order = ["jana.tsv", "petr.tsv", "karel.tsv", "eva.tsv", "a<b&c.tsv"]
    table_text, table_csv, table_html = ("trida" + e for e in (".txt", ".csv", ".html"))
    here(*base, *(paths[n] for n in order), "--class=" + table_text, "--class=" + table_csv,
           "--class=" + table_html)
    ok = "správně"
    slip = record["points"]["stages"]["step2"]["firstSlip"]
    want = [
        ["Student", "Příklad", "Soubor", "Body", "Max.", "Krok 1", "Krok 2", "Krok 3", "Řešení", "Determinant"],
        ["Jana Nováková", "1", "jana.tsv", "12,55", "12,55", ok, ok, ok, ok, ok],
        ["Petr Dvořák", "1", "petr.tsv", "10,05", "12,55", ok, slip, ok, ok, ok],
        ["Karel Novák", "1", "karel.tsv", "7,55", "12,55", ok, ok, ok, None, None],
        ['=Eva "Evka" Malá', "2", "eva.tsv", "0", "12,55", None, None, None, None, None],
        ["Jana Nováková", "1", "a<b&c.tsv", "12,55", "12,55", ok, ok, ok, ok, ok],
    ]

    def matches(got, wanted):
        return len(got) == len(wanted) and all(w is None or g == w for g, w in zip(got, wanted))

    table_text, table_csv, table_html = (os.path.join(folder, t) for t in (table_text, table_csv, table_html))
    with open(table_csv, "rb") as f:
        raw = f.read()
    expect("the CSV begins with a BOM", raw.startswith(b"\xef\xbb\xbf"))
    text = raw.decode("utf-8-sig")
    expect("the CSV's lines end in CRLF", text.count("\r\n") == 6 and text.count("\n") == 6)
    # The decimal comma: cells separated by ";".
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";"))
    csv_want = [r[:] for r in want]
    csv_want[4][0] = "'" + csv_want[4][0]  # a formula's "=" made harmless
    expect("CSV rows %s" % rows, len(rows) == 6 and all(matches(g, w) for g, w in zip(rows, csv_want)))
    expect("the CSV's quoted name", "\"'=Eva \"\"Evka\"\" Malá\";" in text)

    with open(table_text, encoding="utf-8") as f:
        lines = f.read().split("\n")
    expect("the text table's first line %r" % lines[0], lines[0] == "Třída: 5 prací")
    # Columns two spaces past the widest cell, counted in characters.
    body = lines[1:7]
    cells = [re.split(r"  +", line) for line in body]
    expect("text table rows %s" % cells, len(cells) == 6 and all(len(c) == 10 for c in cells))
    if len(cells) == 6 and all(len(c) == 10 for c in cells):
        for r, c in zip(cells, want):
            expect("text table row %s" % r, matches(r, c))
        starts, at = [], 0
        for c in range(9):
            at += max(len(row[c]) for row in cells) + 2
            starts.append(at)
        for line, row in zip(body, cells):
            got = [line.index(row[c + 1], start - 1) for c, start in enumerate(starts)]
            expect("text table columns at %s, by hand %s: %r" % (got, starts, line), got == starts)

    # "--class FILE" then the works: the works are read, not written over.
    here(*base, "--class", "trida2.csv", "jana.tsv", "petr.tsv")
    with open(os.path.join(folder, "jana.tsv"), encoding="utf-8") as f:
        expect("jana.tsv written over by --class", f.read() == files["jana.tsv"])
    with open(os.path.join(folder, "trida2.csv"), encoding="utf-8-sig") as f:
        rows = list(csv.reader(f, delimiter=";"))
    expect("the class of two works %s" % rows, len(rows) == 3 and [r[2] for r in rows[1:]] == ["jana.tsv", "petr.tsv"])

    page = Tree(open(table_html, encoding="utf-8").read())
    table = find(page.root, "table", "class")[0]
    heads = [text_of(th) for th in find(table, "th")]
    body_rows = [[text_of(td) for td in find(tr, "td")] for tr in find(table, "tr")[1:]]
    expect("HTML class table heads %s" % heads, heads == want[0])
    expect("HTML class table rows %s" % body_rows,
           len(body_rows) == 5 and all(matches(g, w) for g, w in zip(body_rows, want[1:])))
    expect("the class page's count", "5 prací" in text_of(page.root))
    stage_classes = [[classes(td) for td in find(tr, "td")[5:]] for tr in find(table, "tr")[1:]]
    expect("HTML class table: the stage cells' marks %s" % stage_classes[:2],
           stage_classes[0] == [["ok"]] * 5 and stage_classes[1][1] == ["bad"] and stage_classes[1][0] == ["ok"])


def main():
    global GAUSS4
    GAUSS4 = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="gauss4-sheets-") as folder:
        sheet_and_key(folder)
        works(folder)
    for failure in FAILURES:
        print("FAILED " + failure)
    print("sheet, key and reports by hand: %d failures" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
