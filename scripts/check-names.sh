#!/usr/bin/env bash
# Checks the naming rule of docs/developers.md (.clang-tidy) on every source of the
# program, its tests, benchmarks and fuzz targets, with the compilation
# database of a configured and built tree (the Qt Test sources include files
# that the build generates). Usage: scripts/check-names.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/folders.sh
build=${1:-build}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet -extra-arg=-w \
  "$PWD/($(source_folders | paste -sd "|"))/" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q "readability-identifier-naming" "$log"; then
  grep -A3 "readability-identifier-naming\|error:" "$log" | sed 's/\x1b\[[0-9;]*m//g' >&2
  echo "Names: some do not follow the rule in .clang-tidy (see above)" >&2
  exit 1
fi
echo "Names: $(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sort -u | wc -l) sources follow .clang-tidy"
