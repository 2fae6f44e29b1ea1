#!/usr/bin/env python3
"""Checks the links between the README and docs/: every relative link names a
file that exists, every #anchor a heading of that file (as GitHub makes an
anchor of a heading), and the README links every guide of docs/. The test
command runs it; it names each broken link with its file and line."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LINK = re.compile(r"\]\(([^)\s]+)\)")


def anchors(path):
    """The anchors GitHub gives the headings of a Markdown file."""
    found, fenced = set(), False
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            fenced = not fenced
        if fenced or not line.startswith("#"):
            continue
        title = line.lstrip("#").strip().lower()
        slug = re.sub(r"[^\w\- ]", "", title).replace(" ", "-")
        base, n = slug, 1
        while slug in found:
            slug = f"{base}-{n}"
            n += 1
        found.add(slug)
    return found


def main():
    documents = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
    broken = 0
    linked = set()
    for document in documents:
        fenced = False
        for number, line in enumerate(document.read_text(encoding="utf-8").splitlines(), 1):
            if line.startswith("```"):
                fenced = not fenced
            if fenced:
                continue
            for target in LINK.findall(line):
                if re.match(r"[a-z]+:", target):
                    continue  # a web address
                name, _, anchor = target.partition("#")
                path = (document.parent / name).resolve() if name else document
                if document == documents[0]:
                    linked.add(path)
                problem = None
                if not path.exists():
                    problem = "no such file"
                elif anchor and path.suffix == ".md" and anchor not in anchors(path):
                    problem = f"no heading #{anchor} in {path.relative_to(ROOT)}"
                if problem:
                    print(f"{document.relative_to(ROOT)}:{number}: {target}: {problem}",
                          file=sys.stderr)
                    broken += 1
    for guide in documents[1:]:
        if guide.resolve() not in linked:
            print(f"README.md: no link to {guide.relative_to(ROOT)}", file=sys.stderr)
            broken += 1
    if broken:
        sys.exit(1)
    print(f"Links: every link of the README and docs/ ({len(documents)} files) leads somewhere")


if __name__ == "__main__":
    main()
