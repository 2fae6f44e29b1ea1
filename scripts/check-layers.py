#!/usr/bin/env python3
"""Checks the program's layers from its #include lines.

core/ includes only core/; batch/ and window/ include core/ and their own;
app/ includes any of them (and the version header that CMake writes).
Tests, benchmarks and fuzz targets may include every layer. No header may
include itself through others: the first cycle found is printed.
"""
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
allowed = {
    "core": {"core"},
    "batch": {"core", "batch"},
    "window": {"core", "window"},
    "workbook": {"core", "workbook"},
    "app": {"core", "batch", "window", "workbook", "app"},
}
generated = {"gauss_version.h"}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

sources = {}
for folder in ("core", "batch", "window", "workbook", "app", "tests", "bench", "fuzz"):
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(directory, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    sources[path] = include.findall(f.read())

faults = []
for path, includes in sorted(sources.items()):
    layer = path.split("/")[0]
    for included in includes:
        if included in generated or included.endswith(".moc"):
            continue
        target = included.split("/")[0]
        if layer in allowed and target not in allowed[layer]:
            faults.append(f"{path}: {layer}/ includes {included}")
        if "/" in included and not os.path.exists(os.path.join(root, included)):
            if not os.path.exists(os.path.join(root, os.path.dirname(path), included)):
                faults.append(f"{path}: includes {included}, which is not in the tree")

# Depth-first search over the headers' includes, for a cycle.
state = {}


def visit(path, trail):
    state[path] = "open"
    for included in sources.get(path, []):
        if included not in sources:
            continue
        if state.get(included) == "open":
            cycle = trail[trail.index(included):] + [included]
            faults.append("include cycle: " + " -> ".join(cycle))
            continue
        if included not in state:
            visit(included, trail + [included])
    state[path] = "done"


for path in sorted(sources):
    if path not in state:
        visit(path, [path])

for fault in faults:
    print(fault, file=sys.stderr)
if faults:
    sys.exit(1)
print(f"Layers: {len(sources)} sources, no include across layers upwards, no include cycle")
