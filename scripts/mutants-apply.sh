#!/usr/bin/env bash
# Lists the mutants of tests/mutants/ whose sed script no longer changes its
# file (the source changed under it): a quick look before a full mutants.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/folders.sh
stale=0
misnamed=0
for mutant in tests/mutants/*.sed; do
  target=$(sed -n 's/^# file: //p' "$mutant" | head -n 1)
  if [ ! -f "$target" ] || sed -f "$mutant" "$target" | cmp -s - "$target"; then
    echo "does not apply: $mutant ($target)"
    stale=$((stale + 1))
  fi
  # The name starts with the folder of the file it changes.
  folder=${target%%/*}
  if ! source_folders | grep -qx "$folder" || [[ $(basename "$mutant") != "$folder"-* ]]; then
    echo "not named after its folder $folder/: $mutant"
    misnamed=$((misnamed + 1))
  fi
done
echo "$stale of $(ls tests/mutants/*.sed | wc -l) mutants do not apply"
[ "$stale" -eq 0 ] && [ "$misnamed" -eq 0 ]
