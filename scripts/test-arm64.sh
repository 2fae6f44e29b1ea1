#!/usr/bin/env bash
# The arm64 part of the test command: cross-builds the core, gauss4 and their
# tests for aarch64 (the preset arm64: cmake/aarch64-linux-gnu.cmake; the
# window is left out by itself where no arm64 Qt is installed), runs
# the core and batch suites under qemu-user on the MPFR backend that "auto"
# picks there, and compares 10 000 systems of each separator and the
# differential run's first 10 000 systems and texts with the native x86-64
# build, byte for byte (scripts/compare-arm64.sh; the full run is
# `bash scripts/compare-arm64.sh`). The packages come from
# scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

cmake --preset arm64
grep -q '^GAUSS_EXTENDED_BACKEND:STRING=auto$' build-arm64/CMakeCache.txt ||
  { echo "test-arm64: build-arm64 must use the backend that auto picks" >&2; exit 1; }
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs"

bash scripts/compare-arm64.sh 10000
