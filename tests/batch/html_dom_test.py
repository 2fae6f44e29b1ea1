#!/usr/bin/python3
"""The HTML protocol as a browser reads it.

gauss4 --html writes a page for systems whose cells hold markup, quotes and
entity-like texts (and, with the separator "<", numbers whose texts hold
markup characters); headless Chromium loads it and --dump-dom prints the
document it built. The test checks that every such text is a text node of
its table cell, exactly as typed, that the document holds no element the
input could have brought (no script, img, b or comment from a cell), and that
the page is self-contained: lang="cs", UTF-8, no script, no link, no
reference to anything outside. The protocol, the checker's page and the
exercise sheet each show bidirectional controls, U+2028 and invisible format
characters from a cell or a file name as their codes, are made only of their
own elements, and begin with the same Content-Security-Policy.

    html_dom_test.py GAUSS4 CHROMIUM
"""

import html.parser
import os
import subprocess
import sys
import tempfile

MARKUP_CELLS = [
    "<script>alert(1)</script>",
    '"',
    "'",
    "&amp;",
    "<b>x</b>",
    '" onmouseover="alert(1)',
    "</td></tr></table><img src=x onerror=alert(1)>",
    "<!-- a comment",
    "&lt;",
    "]]>",
]


# The elements the pages are made of; anything else in a DOM came from
# somewhere else.
PAGE_TAGS = {"html", "head", "meta", "title", "style", "body", "h1", "h2", "h3", "p", "span",
             "div", "section", "table", "thead", "tbody", "tr", "th", "td", "ul", "li", "i", "sub",
             "strong", "colgroup", "col", "wbr"}


class Document(html.parser.HTMLParser):
    """The elements and the texts of the table cells, in order."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.attributes = []
        self.comments = []
        self.cells = []  # the text of each td, in document order
        self.text = ""  # every text node, decoded
        self._cell = None

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        self.attributes.extend(attrs)
        if tag == "td":
            self._cell = ""

    def handle_endtag(self, tag):
        if tag == "td" and self._cell is not None:
            self.cells.append(self._cell)
            self._cell = None

    def handle_data(self, data):
        self.text += data
        if self._cell is not None:
            self._cell += data

    def handle_comment(self, data):
        self.comments.append(data)


def dump_dom(chromium, page, profile):
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
             "--dump-dom"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    try:
        run = subprocess.run([chromium, *flags, "file://" + page], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             encoding="utf-8", timeout=60)
    except subprocess.TimeoutExpired:
        # A script the page should not have (an alert() waits for ever).
        return "<p>Chromium did not finish loading the page</p>"
    return run.stdout


def main():
    gauss4, chromium = sys.argv[1:3]
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        # Systems 2 and 3: markup in every cell of equation 1 (ten texts over two
        # systems); the reading stops at the first cell, and the page shows
        # the cells as typed and the error box's text.
        systems = []
        for first in range(0, len(MARKUP_CELLS), 5):
            rows = [MARKUP_CELLS[first:first + 5]] + [["1", "0", "0", "0", "1"]] * 3
            systems.append(rows)
        source = os.path.join(folder, "markup.tsv")
        with open(source, "w", encoding="utf-8") as out:
            # A plain system first: a first line without any number would be
            # taken for a header and skipped.
            out.write("1\t0\t0\t0\t1\n0\t1\t0\t0\t1\n0\t0\t1\t0\t1\n0\t0\t0\t1\t1\n\n")
            for rows in systems:
                out.write("".join("\t".join(row) + "\n" for row in rows) + "\n")
        # With the separator "<" every number with a fraction is written with
        # a "<", in the steps, the results and the exact values.
        lesser = os.path.join(folder, "lesser.tsv")
        with open(lesser, "w", encoding="utf-8") as out:
            out.write("2\t0\t0\t0\t1\n0\t4\t0\t0\t1\n0\t0\t8\t0\t1\n0\t0\t0\t3\t1\n")

        for name, options, expected_cells in [
            ("markup", ["--separator", "."], [c for rows in systems for row in rows for c in row]),
            ("lesser", ["--separator", "<"], None),
        ]:
            page = os.path.join(folder, name + ".html")
            with open(page, "w", encoding="utf-8") as out:
                subprocess.run([gauss4, "--html", *options,
                                source if name == "markup" else lesser],
                               stdout=out, check=False)
            raw = open(page, encoding="utf-8").read()
            check(raw.startswith('<!DOCTYPE html>\n<html lang="cs">'), f"{name}: doctype and lang")
            check('<meta charset="utf-8">' in raw, f"{name}: charset")
            for forbidden in ("<script", "<link", "<img", "@import", "url("):
                check(forbidden not in raw.lower(), f"{name}: the page holds {forbidden!r}")

            dom = Document()
            dom.feed(dump_dom(chromium, page, os.path.join(folder, "profile")))
            for tag in ("script", "img", "b", "link", "iframe", "object"):
                check(tag not in dom.tags, f"{name}: the DOM has a <{tag}> element")
            check(not dom.comments, f"{name}: the DOM has comments {dom.comments}")
            check(all(a[0] not in ("onmouseover", "onerror", "src", "href") for a in dom.attributes),
                  f"{name}: an attribute came from the input or points outside")
            if expected_cells is not None:
                # Each system's "Zadaná soustava" is its first table: 20 cells.
                typed = [c for c in dom.cells if c in MARKUP_CELLS]
                check(typed == MARKUP_CELLS, f"{name}: typed cells in the DOM: {typed}")
                # The error box's text names the first cell of each system.
                for m in MARKUP_CELLS[::5]:
                    check(f"'{m}' is not a valid floating point value." in dom.text,
                          f"{name}: the message for {m!r}")
            else:
                # 1/2, 1/4, 1/8 and 1/3: the solver's texts and the exact ones.
                for value in ("0<5", "0<25", "0<125", "0<333333333333333"):
                    check(value in dom.cells, f"{name}: {value!r} is not a cell's text")
                check("1/3" in dom.cells and "1/8" in dom.cells, f"{name}: exact fractions")

        # Bidirectional controls, U+2028 and invisible format characters from
        # a cell or a file name show as their codes on every page, as in the
        # text report, and every page carries the same security policy.
        hidden = os.path.join(folder, "r\u202evsc\u2028.tsv")
        with open(hidden, "w", encoding="utf-8") as out:
            out.write("1\t0\t0\t0\t1\n\u202e51\t1\u200b5\t\u2066x\u2069\t\ufeff1\t1\u00ad\n"
                      + "1\t0\t0\t0\t1\n" * 2)
        work = os.path.join(folder, "w\u202eork.tsv")
        with open(work, "w", encoding="utf-8") as out:
            out.write("2\t0\t0\t0\t2\n0\t1\t0\t0\t1\n0\t0\t1\t0\t1\n0\t0\t0\t1\t1\n\n1\t1\t1\t1\n")
        second = os.path.join(folder, "second.tsv")
        with open(second, "w", encoding="utf-8") as out:
            out.write(open(work, encoding="utf-8").read())
        pages = {
            "protocol": ([gauss4, "--html", "--separator", ".", hidden],
                         ["<U+202E>51", "1<U+200B>5", "<U+2066>x<U+2069>", "<U+FEFF>1", "1<U+00AD>"],
                         "r<U+202E>vsc<U+2028>.tsv:1"),
            "check": ([gauss4, "check", "--html", "--separator", ".", work], [], "w<U+202E>ork.tsv"),
            "sheet": ([gauss4, "generate", "--sheet", "--count", "2", "--separator", "."], [], None),
            "key": ([gauss4, "generate", "--key", "--count", "2", "--separator", "."], [], None),
            "class": ([gauss4, "check", "--html", "--separator", ".", work, second], [],
                      "w<U+202E>ork.tsv"),
        }
        policy = ('<meta http-equiv="Content-Security-Policy" content="default-src \'none\'; '
                  "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">")
        for name, (command, cells, heading) in pages.items():
            page = os.path.join(folder, name + "-hidden.html")
            with open(page, "w", encoding="utf-8") as out:
                subprocess.run(command, stdout=out, check=False, env={**os.environ, "LC_ALL": "C"})
            raw = open(page, encoding="utf-8").read()
            check(raw.startswith('<!DOCTYPE html>\n<html lang="cs">\n<head>\n<meta charset="utf-8">\n'
                                 + policy + "\n"), f"{name}: the page's start and its policy")
            for c in "\u202e\u2066\u2069\u2028\u200b\ufeff\u00ad":
                check(c not in raw, f"{name}: U+{ord(c):04X} is in the page raw")
            dom = Document()
            dom.feed(dump_dom(chromium, page, os.path.join(folder, "profile")))
            check(set(dom.tags) <= PAGE_TAGS, f"{name}: elements {set(dom.tags) - PAGE_TAGS}")
            for cell in cells:
                check(cell in dom.cells, f"{name}: the cell {cell!r} is not shown as its codes")
            if heading is not None:
                check(heading in dom.text, f"{name}: the file name {heading!r} is not in the page")

    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
