#!/usr/bin/python3
"""The HTML protocol of hand-worked systems, read from the DOM Chromium builds.

The systems of protocol_model_test.py's table (an exchange at each column,
each kind of stop, inexact cells, an overflow) go through gauss4 --html; the
page is loaded by headless Chromium and its DOM read back. For every step the
test finds the one highlighted pivot and checks that it stands on the
diagonal at the step's column, with the model's text; the multipliers stand
beside rows k+1..4 and nowhere else; the step's sentence names the exchange by
hand; the typed cells marked inexact are exactly those whose double is not the
decimal typed; the back substitution is labelled x4, x3, x2, x1 in the order
computed. A file whose name holds markup, with a line that ends the reading,
and a cell with DEL check that the page's texts stay texts.

    html_pages_test.py GAUSS4 CHROMIUM
"""

import html.parser
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import arithmetic_model as model  # noqa: E402
from protocol_model_test import CASES  # noqa: E402


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent = tag, dict(attrs), parent
        self.children = []  # Nodes and strings, in order

    def classes(self):
        return set((self.attrs.get("class") or "").split())

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def find_all(self, tag, cls=None):
        found = []
        for c in self.children:
            if isinstance(c, Node):
                if c.tag == tag and (cls is None or cls in c.classes()):
                    found.append(c)
                found.extend(c.find_all(tag, cls))
        return found


VOID = {"meta", "br", "img", "link", "input", "hr"}


class Tree(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.current = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.current)
        self.current.children.append(node)
        if tag not in VOID:
            self.current = node

    def handle_endtag(self, tag):
        node = self.current
        while node is not self.root and node.tag != tag:
            node = node.parent
        if node is not self.root:
            self.current = node.parent

    def handle_data(self, data):
        self.current.children.append(data)


def dump_dom(chromium, page, profile):
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
             "--dump-dom"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    done = subprocess.run([chromium, *flags, "file://" + page], check=True, capture_output=True,
                          text=True, encoding="utf-8", timeout=120)
    tree = Tree()
    tree.feed(done.stdout)
    return tree.root


def grid(table):
    """The data rows of a matrix table: a list of rows of td Nodes."""
    return [row.find_all("td") for row in table.find_all("tr") if row.find_all("td")]


def model_steps(rows):
    matrix = [[model.store(model.parse_number(c, ".")) for c in row[:4]] for row in rows]
    right = [model.store(model.parse_number(row[4], ".")) for row in rows]
    steps = []
    try:
        model.eliminate(matrix, right, steps)
    except model.Overflow:
        pass
    return steps, matrix, right


def check_section(name, section, rows, hand, fail):
    steps, matrix, right = model_steps(rows)
    fmt = lambda v: model.format_number(v, ".")  # noqa: E731
    step_divs = [d for d in section.find_all("div", "step")]
    if len(step_divs) != len(steps):
        fail(f"{name}: {len(step_divs)} steps on the page, {len(steps)} by the model")
        return
    for div, step in zip(step_divs, steps):
        k = step["column"]
        heading = div.find_all("h3")[0].text()
        if heading != f"Krok {k}: sloupec {k}":
            fail(f"{name}: step heading {heading!r}")
        sentence = div.find_all("p")[0].text()
        if step.get("pivotRow") is None:
            want = ("žádný použitelný pivot (|a| ≥ 1E-8) na diagonále ani pod ní: výpočet se "
                    "zastavil")
        elif k in hand.get("exchanges", {}):
            j = hand["exchanges"][k]
            want = f"výměna řádků {k} a {j} (sloupce {k} až 4 a pravé strany)"
        else:
            want = f"pivot v řádku {k}, bez výměny"
        if sentence != want:
            fail(f"{name}, step {k}: the sentence is {sentence!r}, by hand {want!r}")
        cells = grid(div.find_all("table")[0])
        pivots = [(i + 1, j + 1) for i, row in enumerate(cells) for j, td in enumerate(row)
                  if "pivot" in td.classes()]
        if step.get("pivotRow") is None:
            if pivots:
                fail(f"{name}, step {k}: a stop marks a pivot at {pivots}")
        else:
            if pivots != [(k, k)]:
                fail(f"{name}, step {k}: the pivot is marked at {pivots}, not at ({k}, {k})")
            elif cells[k - 1][k - 1].text() != fmt(step["matrix"][k - 1][k - 1]):
                fail(f"{name}, step {k}: the pivot's text {cells[k - 1][k - 1].text()!r}")
        shown = [row[5].text().strip() if len(row) > 5 else None for row in cells]
        want_multipliers = [""] * k + [fmt(m) for m in step["multipliers"]]
        if step.get("pivotRow") is None:
            want_multipliers = [""] * 4
        if shown != want_multipliers:
            fail(f"{name}, step {k}: multipliers {shown}, by the model {want_multipliers}")
        values = [[td.text() for td in row[:5]] for row in cells]
        want_values = [[fmt(v) for v in row] + [fmt(r)]
                       for row, r in zip(step["matrix"], step["rightSide"])]
        if values != want_values:
            fail(f"{name}, step {k}: the matrix {values}, by the model {want_values}")

    typed_table = None
    for div in section.find_all("div"):
        h = div.find_all("h3")
        if h and h[0].text() == "Zadaná soustava":
            typed_table = div.find_all("table")[0]
    if typed_table is None:
        fail(f"{name}: no typed system")
        return
    marked = {(i, j) for i, row in enumerate(grid(typed_table)) for j, td in enumerate(row)
              if "inexact" in td.classes()}
    want = {(i, j) for i, row in enumerate(rows) for j, c in enumerate(row)
            if model.store(model.parse_number(c, ".")) != model.exact_decimal(c, ".")}
    if "inexact" in hand and hand["inexact"] != want:
        fail(f"{name}: the table's inexact cells {hand['inexact']} are not the model's {want}")
    if marked != want:
        fail(f"{name}: cells marked inexact {sorted(marked)}, not stored exactly {sorted(want)}")

    back = [p for p in section.find_all("p") if p.text().startswith("x4 = ")]
    completed = all(s.get("pivotRow") is not None for s in steps) and len(steps) == 3
    order = model.back_substitute(matrix, right, "kivo-pro") if completed else None
    if order is None:
        if back:
            fail(f"{name}: a back substitution for a run that never reached it")
    else:
        want = "; ".join(f"x{4 - i} = {fmt(v)}" for i, v in enumerate(order))
        if not back or back[0].text() != want:
            fail(f"{name}: back substitution {back[0].text() if back else None!r}, want {want!r}")


def main():
    gauss4, chromium = sys.argv[1:3]
    failures = []
    fail = failures.append
    with tempfile.TemporaryDirectory() as folder:
        profile = os.path.join(folder, "profile")
        names = list(CASES)
        source = os.path.join(folder, "hand.tsv")
        with open(source, "w", encoding="utf-8") as out:
            for n in names:
                out.write("".join("\t".join(r) + "\n" for r in CASES[n][0]) + "\n")
        page = os.path.join(folder, "hand.html")
        with open(page, "w", encoding="utf-8") as out:
            subprocess.run([gauss4, "--html", "--separator", ".", source], stdout=out, check=False)
        root = dump_dom(chromium, page, profile)
        sections = root.find_all("section", "system")
        if len(sections) != len(names):
            fail(f"{len(sections)} sections for {len(names)} systems")
        for n, section in zip(names, sections):
            check_section(n, section, CASES[n][0], CASES[n][1], fail)

        # A name with markup, a cell with DEL and a line that ends the reading.
        odd = os.path.join(folder, "<b>třída<i>&amp;.tsv")
        with open(odd, "w", encoding="utf-8") as out:
            out.write("1\t0\x7f\t0\t0\t1\n0\t1\t0\t0\t1\n0\t0\t1\t0\t1\n0\t0\t0\t1\t1\n\n"
                      "1\t2\n")
        page = os.path.join(folder, "odd.html")
        with open(page, "w", encoding="utf-8") as out:
            subprocess.run([gauss4, "--html", "--separator", ".", odd], stdout=out, check=False)
        raw = open(page, "rb").read()
        if b"\x7f" in raw:
            fail("DEL is written raw into the page")
        root = dump_dom(chromium, page, profile)
        if root.find_all("b") or root.find_all("i"):
            fail("the file name's markup became an element")
        cells = [td.text() for td in root.find_all("td")]
        if "0\u2421" not in cells:
            fail(f"the cell with DEL is not shown as its picture: {cells[:6]}")
        failure = root.find_all("p", "failure")
        base = os.path.basename(odd)
        if len(failure) != 1 or not failure[0].text().startswith("Vstup nelze dočíst: ") \
                or base not in failure[0].text():
            fail(f"the reading's failure: {[f.text() for f in failure]}")
        heading = root.find_all("h2")[0].text() if root.find_all("h2") else ""
        if f"({odd}:1)" not in heading:
            fail(f"the heading does not name the file as it is: {heading!r}")

    for f in failures:
        print(f)
    print(f"{len(failures)} fault(s) in the pages")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
