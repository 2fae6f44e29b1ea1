#!/usr/bin/env python3
"""Checks the program's layers from its #include lines.

The folders and what each may include stand in scripts/folders: core/ includes
only core/; batch/ core/; study/ batch/ and core/; classroom/ study/ and below;
cli/ classroom/ and below; window/ core/; app/ any of them (and the version
header that CMake writes). Tests, benchmarks and fuzz targets may include
every folder. An include of a folder above fails, and so does a cycle of
units (a header with its source) in which some header includes another
unit's header, as when a.cpp includes b.h and b.h includes a.h: b cannot be
built without a, which calls b. (Two sources that call each other through
forward declarations only, one part of a class registering another with a
framework, are not such a knot.) The first cycle found is printed.
"""
import os
import re
import sys

from layers import read_folders

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
folders = read_folders()
generated = {"gauss_version.h"}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

sources = {}
for folder in folders:
    for directory, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(directory, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    sources[path] = include.findall(f.read())

faults = []
for path, includes in sorted(sources.items()):
    layer = path.split("/")[0]
    uses = folders[layer]
    for included in includes:
        if included in generated or included.endswith(".moc"):
            continue
        target = included.split("/")[0]
        if uses is not None and "/" in included and target != layer and target not in uses:
            faults.append(f"{path}: {layer}/ includes {included}")
        if "/" in included and not os.path.exists(os.path.join(root, included)):
            if not os.path.exists(os.path.join(root, os.path.dirname(path), included)):
                faults.append(f"{path}: includes {included}, which is not in the tree")


def unit(path):
    """A header and its source are one unit: "batch/report"."""
    return os.path.splitext(path)[0]


# The units' includes: an arrow from a unit to every unit whose header one of
# its files includes, marked when the including file is a header.
arrows = {}
for path, includes in sources.items():
    targets = arrows.setdefault(unit(path), {})
    for included in includes:
        if included in sources and unit(included) != unit(path):
            targets[unit(included)] = targets.get(unit(included), False) or path.endswith(".h")

# Depth-first search over the units' arrows, for a cycle.
state = {}


def visit(node, trail):
    state[node] = "open"
    for target in sorted(arrows.get(node, ())):
        if state.get(target) == "open":
            cycle = trail[trail.index(target):] + [target]
            if any(arrows[a][b] for a, b in zip(cycle, cycle[1:])):
                faults.append("include cycle: " + " -> ".join(cycle))
            continue
        if target not in state:
            visit(target, trail + [target])
    state[node] = "done"


for node in sorted(arrows):
    if node not in state:
        visit(node, [node])

for fault in faults:
    print(fault, file=sys.stderr)
if faults:
    sys.exit(1)
print(f"Layers: {len(sources)} sources in {len(arrows)} units, no include across layers upwards, "
      "no include cycle")
