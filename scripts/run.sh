#!/usr/bin/env bash
# Installs what is missing of the first tier (what building and running
# needs), builds the programs and starts Kivo_Pro. Without a display it says
# so, and how to run it, before building anything.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it inside a virtual one (package xvfb) with" \
    "'xvfb-run -a bash scripts/run.sh', or without a screen with 'QT_QPA_PLATFORM=offscreen bash scripts/run.sh'" >&2
  exit 2
fi

bash scripts/install-deps.sh run
# The tests and benchmarks need the test tier (scripts/test.sh installs it); a
# build tree that has them keeps them.
switches=()
for option in GAUSS_TESTS GAUSS_BENCHMARKS; do
  grep -qx "$option:BOOL=ON" build/CMakeCache.txt 2>/dev/null || switches+=("-D$option=OFF")
done
cmake --preset dev "${switches[@]}"
cmake --build --preset dev -j "$(nproc)"
exec build/bin/Kivo_Pro
