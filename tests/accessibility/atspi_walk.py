#!/usr/bin/python3
"""What a screen reader sees of the running window, through AT-SPI.

Finds the program's application on the accessibility bus, prints its tree,
reads a cell of "matice soustavy" by row and column through the table
interface, presses "Řešit" through its action, and reads the solution and
the determinant back. Exits with 1 when anything differs from the example's
known results (the solution 1, -1, 2, 3 and the determinant 125).

    atspi_walk.py APPLICATION-NAME
"""

import sys
import time

import pyatspi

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
    check("its description", cell.description, "matice soustavy, řádek 2, sloupec 3")
    check("its row and column", (matrix.getRowAtIndex(matrix.getIndexAt(1, 2)),
                                 matrix.getColumnAtIndex(matrix.getIndexAt(1, 2))), (1, 2))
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

    if failures:
        sys.exit("AT-SPI check failed: " + ", ".join(failures))
    print("AT-SPI check passed")


main()
