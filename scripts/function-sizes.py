#!/usr/bin/env python3
"""Lists the largest functions of the program's own sources: lines and deepest nesting.

Runs clang-tidy's readability-function-size with thresholds low enough that
every function is reported, over the sources in a build's compilation database.
Usage: scripts/function-sizes.py [build-dir] [count]
"""
import json, re, subprocess, sys, os

from layers import program_folders
from concurrent.futures import ThreadPoolExecutor

build = sys.argv[1] if len(sys.argv) > 1 else "build"
count = int(sys.argv[2]) if len(sys.argv) > 2 else 15
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
program = "(" + "|".join(program_folders()) + ")"
config = ("{Checks: '-*,readability-function-size', CheckOptions: ["
          "{key: readability-function-size.LineThreshold, value: 1},"
          "{key: readability-function-size.NestingThreshold, value: 1}]}")
files = sorted({e["file"] for e in json.load(open(os.path.join(build, "compile_commands.json")))
                if re.match(re.escape(root) + "/" + program + "/", e["file"])})

def tidy(path):
    return subprocess.run(["clang-tidy", "-p", build, "--config=" + config, "--extra-arg=-w",
                           "--header-filter=" + re.escape(root) + "/" + program + "/", path],
                          capture_output=True, text=True).stdout

functions = {}
with ThreadPoolExecutor(6) as pool:
    for output in pool.map(tidy, files):
        current = None
        for line in output.splitlines():
            if "warning:" in line and "exceeds" not in line:
                current = None
            m = re.match(r"(\S+?):(\d+):\d+: warning: function '([^']+)' exceeds", line)
            if m:
                current = (os.path.relpath(m.group(1), root), int(m.group(2)), m.group(3))
                functions.setdefault(current, [0, 0])
                continue
            if current is None:
                continue
            m = re.search(r"note: (\d+) lines including", line)
            if m:
                functions[current][0] = int(m.group(1))

def deepest_nesting(path, line, lines):
    """Deepest block inside the body: a block directly in the body is 1."""
    text = open(os.path.join(root, path), encoding="utf-8").read().splitlines()[line - 1:line - 1 + lines]
    text = "\n".join(text)
    text = re.sub(r'//[^\n]*|/\*.*?\*/|R"\((.|\n)*?\)"|"(\\.|[^"\\\n])*"|\'(\\.|[^\'\\\n])*\'', "", text, flags=re.S)
    depth = deepest = 0
    for ch in text:
        if ch == "{":
            depth += 1
            deepest = max(deepest, depth)
        elif ch == "}":
            depth -= 1
            if depth == 0:
                break
    return max(deepest - 1, 0)


for key, value in functions.items():
    value[1] = deepest_nesting(key[0], key[1], value[0])

print("| function | file | lines | deepest nesting |")
print("|---|---|---|---|")
for (path, line, name), (lines, nesting) in sorted(functions.items(), key=lambda kv: -kv[1][0])[:count]:
    print(f"| `{name}` | {path}:{line} | {lines} | {nesting} |")
