#!/usr/bin/env python3
"""The catalogues of po/ against the sources and against each other.

  catalogue_test.py SOURCE_ROOT

- po/gauss4.pot is what scripts/update-po.sh makes from the sources now;
- po/POTFILES names every program source that marks a text (Tr, Msgid,
  Bilingual);
- msgfmt counts every message of every po/<language>.po as translated, none
  fuzzy or untranslated, and finds no fault (--check);
- each catalogue has exactly the template's texts, no obsolete ones;
- each translation keeps its text's placeholders (%1 ... %9) and line ends,
  and a text of several lines keeps them within 79 columns;
- a translation is never the English text copied, but for the few words
  listed here that are the same in both languages.
"""
import glob
import os
import re
import subprocess
import sys

# Texts that read the same in the language (a placeholder of the help).
SAME_IN = {"cs": {"TEXT"}}
PROGRAM_FOLDERS = ["core", "workbook", "batch", "study", "classroom", "cli", "web", "app"]
MARKER = re.compile(r"\b(Tr|Msgid|Bilingual)\(")

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def unquote(text):
    """A PO string's contents ("a\\n\\"b\\"") as the text it stands for."""
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append(escapes.get(text[i + 1], "\\" + text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """{msgid: msgstr} of a PO file, without the header; and whether it has
    obsolete (#~) entries."""
    entries = {}
    obsolete = False
    field = None
    values = {}

    def finish():
        if "msgid" in values and values["msgid"] != "":
            entries[values["msgid"]] = values.get("msgstr", "")

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#~"):
                obsolete = True
                continue
            if line.startswith("#") or not line.strip():
                if line.strip() == "" and values:
                    finish()
                    values = {}
                    field = None
                continue
            m = re.match(r'^(msgid|msgstr|msgctxt|msgid_plural)\s+"(.*)"$', line)
            if m:
                if m.group(1) == "msgid" and "msgid" in values:
                    finish()
                    values = {}
                field = m.group(1)
                values[field] = unquote(m.group(2))
                continue
            m = re.match(r'^"(.*)"$', line)
            if m and field:
                values[field] += unquote(m.group(1))
                continue
            fail(f"{path}: a line that is not PO: {line!r}")
    if values:
        finish()
    return entries, obsolete


def columns(line):
    return len(line)


def main():
    root = sys.argv[1]
    os.chdir(root)

    # The template is up to date.
    check = subprocess.run(["bash", "scripts/update-po.sh", "--check"], capture_output=True,
                           text=True)
    if check.returncode != 0:
        fail("po/gauss4.pot is not what the sources give:\n" + check.stdout + check.stderr)

    # POTFILES names every source that marks a text, and no other.
    with open("po/POTFILES", encoding="utf-8") as f:
        listed = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    marking = set()
    for folder in PROGRAM_FOLDERS:
        for path in glob.glob(f"{folder}/**/*.cpp", recursive=True) + glob.glob(
                f"{folder}/**/*.h", recursive=True):
            if path.startswith("core/messages."):
                continue
            with open(path, encoding="utf-8") as f:
                if MARKER.search(f.read()):
                    marking.add(path)
    for path in sorted(marking - listed):
        fail(f"{path} marks texts but po/POTFILES does not name it")
    for path in sorted(listed - marking):
        fail(f"po/POTFILES names {path}, which marks no text")

    template, _ = read_po("po/gauss4.pot")
    if not template:
        fail("po/gauss4.pot holds no texts")
    languages = sorted(glob.glob("po/*.po"))
    if not languages:
        fail("no catalogue in po/")
    for po in languages:
        language = os.path.basename(po)[:-3]
        statistics = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, po],
                                    capture_output=True, text=True)
        said = statistics.stderr.strip()
        m = re.fullmatch(r"(\d+) translated messages?\.", said)
        if statistics.returncode != 0 or not m:
            fail(f"{po}: msgfmt says: {said}")
        elif int(m.group(1)) != len(template):
            fail(f"{po}: {m.group(1)} translated messages, the template has {len(template)}")

        entries, obsolete = read_po(po)
        if obsolete:
            fail(f"{po}: obsolete entries (#~) are left in it")
        for msgid in sorted(set(template) - set(entries)):
            fail(f"{po}: no entry for {msgid[:60]!r}")
        for msgid in sorted(set(entries) - set(template)):
            fail(f"{po}: an entry the template does not have: {msgid[:60]!r}")
        for msgid, msgstr in entries.items():
            name = repr(msgid[:60])
            if msgstr == "":
                fail(f"{po}: {name} is untranslated")
                continue
            if msgstr == msgid and msgid not in SAME_IN.get(language, set()):
                fail(f"{po}: {name} is the English text copied")
            if sorted(re.findall(r"%[1-9]", msgid)) != sorted(re.findall(r"%[1-9]", msgstr)):
                fail(f"{po}: {name}: the placeholders differ")
            if msgid.endswith("\n") != msgstr.endswith("\n"):
                fail(f"{po}: {name}: the line end at the end differs")
            if "\n" in msgid.rstrip("\n"):
                for line in msgstr.split("\n"):
                    # The help's example answer is one JSON line, as gauss4
                    # prints it.
                    if columns(line) > 79 and not line.lstrip().startswith("{"):
                        fail(f"{po}: {name}: a line wider than 79 columns: {line!r}")
    if failures:
        print(f"{len(failures)} problems")
        return 1
    print(f"catalogues: {', '.join(languages)} complete for {len(template)} texts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
