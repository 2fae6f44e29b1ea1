#!/usr/bin/python3
"""What a screen reader sees of the running window, through AT-SPI.

Finds the program's application on the accessibility bus, prints its tree,
reads a cell of "matice soustavy" by row and column through the table
interface with its row and column headers, and every cell's row and column
as the table gives them; presses "Řešit" through its action, reads the
solution and the determinant back and hears the one notification of the
run; then edits a cell with the keyboard (the editor is that cell's child
while it is open, and the focus comes back to the cell with its new text),
opens the editor on another cell (it is that cell's child there, and an
object other than the editor on the first),
makes the run fail there and hears that notification. Exits with 1 when
anything differs from what the window's rules give for its example (the
solution 1, -1, 2, 3 and the determinant 125).

    atspi_walk.py APPLICATION-NAME
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

EXPECTED_SOLUTION = ["1", "-1", "2", "3"]
failures = []


def check(what, seen, expected):
    mark = "ok" if seen == expected else "DIFFERS"
    print(f"  {what}: {seen!r} ({mark}, expected {expected!r})")
    if seen != expected:
        failures.append(what)


def find_application(name, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application {name!r} on the accessibility bus")


def walk(node, depth=0, limit=8):
    if node is None or depth > limit:
        return
    role = node.getRoleName()
    extra = ""
    if role == "table":
        table = node.queryTable()
        extra = f" [{table.nRows} rows x {table.nColumns} columns]"
    print(f"{'  ' * depth}{role} {node.name!r}{extra}")
    if role == "table":
        return  # the cells are read through the table interface below
    for child in node:
        walk(child, depth + 1, limit)


def find(node, role, name):
    if node is None:
        return None
    if node.getRoleName() == role and node.name == name:
        return node
    for child in node:
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


class Events:
    """The AT-SPI events of some kinds, as (kind, role, name, detail1)."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.record, kind)

    def record(self, event):
        try:
            source = event.source
            self.seen.append((event.type, source.getRoleName(), source.name, event.detail1, source))
        except Exception:  # an object gone meanwhile
            pass

    def pump(self, seconds):
        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.02)

    def wait_for(self, found, seconds=10):
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.pump(0.1)
            if found(self.seen):
                return True
        return False

    def notifications(self):
        return [name for (kind, role, name, shown, _) in self.seen
                if kind.startswith("object:state-changed:showing") and role == "notification"
                and shown == 1]

    def clear(self):
        self.seen = []


def press_key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    time.sleep(0.3)


def type_text(text):
    for character in text:
        press_key(ord(character))


def main():
    app = find_application(sys.argv[1])
    print(f"Application {app.name!r}, tree:")
    walk(app)

    grids = {}
    for name in ("matice soustavy", "pravé strany", "soustava po eliminaci, matice soustavy",
                 "soustava po eliminaci, pravé strany", "řešení"):
        grid = find(app, "table", name)
        if grid is None:
            failures.append(f"table {name}")
            print(f"  table {name!r}: MISSING")
            continue
        grids[name] = grid.queryTable()
    if "matice soustavy" not in grids or "řešení" not in grids:
        sys.exit("tables missing: " + ", ".join(failures))

    print("Reading by row and column:")
    matrix = grids["matice soustavy"]
    check("matice soustavy rows x columns", (matrix.nRows, matrix.nColumns), (4, 4))
    cell = matrix.getAccessibleAt(1, 2)
    check("cell at row 1, column 2: text", text_of(cell), "1")
    check("its name: its text alone", cell.name, "1")
    check("its row and column", (matrix.getRowAtIndex(matrix.getIndexAt(1, 2)),
                                 matrix.getColumnAtIndex(matrix.getIndexAt(1, 2))), (1, 2))
    row_header, column_header = matrix.getRowHeader(1), matrix.getColumnHeader(2)
    check("its row header", row_header.name if row_header else None, "řádek 2")
    check("its column header", column_header.name if column_header else None, "sloupec 3")
    # Every cell of every table: its index in the table gives back its row
    # and column, as a screen reader asks for them.
    for name, table in grids.items():
        places = []
        for row in range(table.nRows):
            for column in range(table.nColumns):
                index = table.getAccessibleAt(row, column).getIndexInParent()
                ok, at_row, at_column, rows, columns, _ = table.getRowColumnExtentsAtIndex(index)
                places.append((table.getRowAtIndex(index), table.getColumnAtIndex(index),
                               ok, at_row, at_column, rows, columns))
        check(f"{name}: each cell's row and column",
              places, [(r, c, True, r, c, 1, 1)
                       for r in range(table.nRows) for c in range(table.nColumns)])
    check("right side of equation 4", text_of(grids["pravé strany"].getAccessibleAt(3, 0)), "15")
    solution = grids["řešení"]
    check("řešení before the press", [text_of(solution.getAccessibleAt(r, 0)) for r in range(4)],
          ["", "", "", ""])

    button = find(app, "push button", "Řešit")
    if button is None:
        sys.exit("no button Řešit")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    print(f"Pressing 'Řešit' through its action {names}")
    events = Events("object:state-changed:showing", "object:state-changed:focused")
    action.doAction(0)
    deadline = time.time() + 10
    while time.time() < deadline:
        seen = [text_of(solution.getAccessibleAt(r, 0)) for r in range(4)]
        if seen == EXPECTED_SOLUTION:
            break
        time.sleep(0.1)
    check("řešení after the press", seen, EXPECTED_SOLUTION)
    eliminated = grids["soustava po eliminaci, matice soustavy"]
    check("soustava po eliminaci, row 1",
          [text_of(eliminated.getAccessibleAt(1, c)) for c in range(4)], ["0", "5", "10", "5"])
    determinant = find(app, "text", "determinant matice soustavy")
    if determinant is None:
        failures.append("determinant box")
    else:
        check("determinant", text_of(determinant), "125")

    events.wait_for(lambda seen: events.notifications())
    events.pump(1)  # anything more that the run might say
    check("what the run announced", events.notifications(),
          ["Vyřešeno. Řešení: x1 = 1; x2 = -1; x3 = 2; x4 = 3. "
           "Determinant matice soustavy: 125."])

    print("Editing the cell at row 0, column 0 with the keyboard:")
    # The display has no window manager: the window is given the keyboard
    # focus by hand, as a desktop would when it is clicked; the grid then
    # takes the focus as at start.
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                    "^Gaussova eliminační metoda$", "windowfocus", "--sync"], check=True,
                   timeout=10)
    first = matrix.getAccessibleAt(0, 0)
    events.wait_for(lambda seen: any(kind.endswith("focused") and source == first and on
                                     for (kind, _, _, on, source) in seen), 5)
    events.clear()
    press_key(0xffbf)  # F2: editing, the caret after the text
    editor = first.getChildAtIndex(0) if first.childCount == 1 else None
    if editor is None:
        failures.append("editor")
        print("  no editor under the cell")
    else:
        check("the editor: role and name", (editor.getRoleName(), editor.name),
              ("text", "matice soustavy, řádek 1, sloupec 1"))
        check("its parent is the cell, at index", (editor.parent == first,
                                                   editor.getIndexInParent()), (True, 0))
        check("it has the focus", editor.getState().contains(pyatspi.STATE_FOCUSED), True)
        check("its text", text_of(editor), "-1")
    first_editor = editor
    press_key(0xff08)  # BackSpace
    press_key(0xff08)
    type_text("abc")
    press_key(0xff0d)  # Enter: the editing ends
    focused = events.wait_for(lambda seen: any(
        kind.endswith("focused") and on and source == first for (kind, _, _, on, source) in seen))
    check("the focus back on the cell, with its new text", (focused, first.name), (True, "abc"))
    check("the cell's children once the editor is closed", first.childCount, 0)

    # The editor opened on another cell: found under that cell, with its row
    # and column, as an object of its own. A screen reader keeps what it has
    # read of an object, its parent among it, and Qt's bridge sends no event
    # when a parent changes: the editor met on the first cell would still be
    # the child of that cell to it, and the row and column spoken with it
    # the first cell's.
    press_key(0xff54)  # Down
    press_key(0xff53)  # Right: the cell at row 1, column 1
    second = matrix.getAccessibleAt(1, 1)
    press_key(0xffbf)  # F2
    editor = second.getChildAtIndex(0) if second.childCount == 1 else None
    if editor is None:
        failures.append("editor on the second cell")
        print("  no editor under the cell at row 1, column 1")
    else:
        parent = editor.parent
        check("the editor on row 1, column 1: its name", editor.name,
              "matice soustavy, řádek 2, sloupec 2")
        check("its parent is that cell, at index", (parent == second, editor.getIndexInParent()),
              (True, 0))
        at = parent.getIndexInParent() if parent is not None else -1
        check("its parent's row and column in the table",
              (matrix.getRowAtIndex(at), matrix.getColumnAtIndex(at)), (1, 1))
        check("an object other than the editor on the first cell", editor != first_editor, True)
    press_key(0xff0d)  # Enter: the editing ends, the cell as it was
    check("the cell's text after editing nothing", text_of(second), "2")

    print("Pressing 'Řešit' on the cell that is no number, and OK in the error box")
    events.clear()
    action.doAction(0)
    alert = None
    deadline = time.time() + 10
    while alert is None and time.time() < deadline:
        events.pump(0.2)
        alert = next((find(a, "push button", "OK") for a in app if a.getRoleName() == "alert"),
                     None)
    if alert is None:
        failures.append("error box")
        print("  no error box")
    else:
        check("announced while the box is up", events.notifications(), [])
        alert.queryAction().doAction(0)
        events.wait_for(lambda seen: events.notifications())
        events.pump(1)
        check("what the failed run announced", events.notifications(),
              ["Chyba v buňce matice soustavy, řádek 1, sloupec 1: 'abc' is not a valid "
               "floating point value. Výsledky se nezměnily."])

    if failures:
        sys.exit("AT-SPI check failed: " + ", ".join(failures))
    print("AT-SPI check passed")


main()
