#!/usr/bin/env bash
# The generator's promises on 10 000 systems per option combination (or the
# count given), checked by tests/classroom/check_exercises.py with Python's
# exact fractions; the test command runs the same check on 200 per combination.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 6 --target gauss4
python3 tests/classroom/check_exercises.py build/bin/gauss4 --count "$count"
