#!/usr/bin/env bash
# gauss4 run twice on the same arguments and standard input: the native one
# (GAUSS4_NATIVE) and the WebAssembly one (GAUSS4_WASM). Their standard
# output, standard error, exit status and the class tables they write
# (check --class FILE) must be the same bytes; then the native run's are
# passed on, else the difference is told and the status is 99. A check of
# gauss4 given this as its gauss4 compares every run it makes. Standard input
# is read whole first: give it /dev/null where there is none.
set -uo pipefail
native=${GAUSS4_NATIVE:?GAUSS4_NATIVE names the native gauss4}
wasm=${GAUSS4_WASM:?GAUSS4_WASM names gauss4 for Node}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A terminal is no input here: the suites that call gauss4 without any give
# it the test's own standard input.
if [ -t 0 ]; then : >"$scratch/in"; else cat >"$scratch/in"; fi

tables=()
previous=
for argument in "$@"; do
  [ "$previous" = --class ] && tables+=("$argument")
  [[ $argument == --class=* ]] && tables+=("${argument#--class=}")
  previous=$argument
done

"$wasm" "$@" <"$scratch/in" >"$scratch/wasm.out" 2>"$scratch/wasm.err"
wasm_status=$?
for i in "${!tables[@]}"; do
  [ -f "${tables[$i]}" ] && cp "${tables[$i]}" "$scratch/table-$i"
done
"$native" "$@" <"$scratch/in" >"$scratch/native.out" 2>"$scratch/native.err"
native_status=$?

differs=()
cmp -s "$scratch/wasm.out" "$scratch/native.out" || differs+=("standard output")
cmp -s "$scratch/wasm.err" "$scratch/native.err" || differs+=("standard error")
[ "$wasm_status" -eq "$native_status" ] || differs+=("exit status $wasm_status, not $native_status")
for i in "${!tables[@]}"; do
  [ -f "${tables[$i]}" ] && ! cmp -s "${tables[$i]}" "$scratch/table-$i" && differs+=("${tables[$i]}")
done
if [ ${#differs[@]} -gt 0 ]; then
  printf 'gauss4 for Node differs from gauss4 in %s for: gauss4' "$(IFS=,; echo "${differs[*]}")" >&2
  printf ' %q' "$@" >&2
  echo >&2
  exit 99
fi
cat "$scratch/native.out"
cat "$scratch/native.err" >&2
exit "$native_status"
