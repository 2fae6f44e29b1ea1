#!/usr/bin/env bash
# Lists the mutants of tests/mutants/ whose sed script no longer changes its
# file (the source changed under it): a quick look before a full mutants.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
stale=0
for mutant in tests/mutants/*.sed; do
  target=$(sed -n 's/^# file: //p' "$mutant" | head -n 1)
  if [ ! -f "$target" ] || sed -f "$mutant" "$target" | cmp -s - "$target"; then
    echo "does not apply: $mutant ($target)"
    stale=$((stale + 1))
  fi
done
echo "$stale of $(ls tests/mutants/*.sed | wc -l) mutants do not apply"
[ "$stale" -eq 0 ]
