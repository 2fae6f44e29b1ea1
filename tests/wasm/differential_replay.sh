#!/usr/bin/env bash
# The differential run's cases (gauss_differential_cases of the native build:
# random systems and number texts) replayed on the native core and on the
# WebAssembly one: each system's bits after Eliminate, BackSubstitute and
# Determinant with all their texts, and each text's 80-bit value or error,
# its double and its text again. The two replays must be the same bytes.
#
#   bash differential_replay.sh NATIVE_BUILD NODE WASM_REPLAY_JS SEED COUNT
set -euo pipefail
native=$1 node=$2 replay=$3 seed=$4 count=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native/bin/gauss_differential_cases" "$seed" "$count" "$count" >"$work/cases.txt"
"$native/bin/gauss_differential_replay" <"$work/cases.txt" >"$work/native.out" 2>"$work/native.err"
"$node" --no-experimental-fetch "$replay" <"$work/cases.txt" >"$work/wasm.out" 2>"$work/wasm.err"
sed -i '/^gauss_differential_replay: backend /d' "$work/native.err" "$work/wasm.err"
if ! cmp -s "$work/native.out" "$work/wasm.out" || ! cmp -s "$work/native.err" "$work/wasm.err"; then
  echo "the WebAssembly core differs from the native one on the cases of seed $seed:" >&2
  diff "$work/native.out" "$work/wasm.out" | head -n 10 >&2 || true
  diff "$work/native.err" "$work/wasm.err" | head -n 10 >&2 || true
  exit 1
fi
echo "differential cases of seed $seed: $count systems and $count texts, the same bits on both cores"
