#!/usr/bin/env bash
# Every package of the installer's tiers is named in the first column of a
# table in docs/packaging.md, which says what it is for; the test command
# runs this. Names the packages that are not.
set -euo pipefail
cd "$(dirname "$0")/.."

# The first cells of the tables' rows, split at commas: the packages named.
documented=$(sed -n 's/^| \([^|]*\) |.*/\1/p' docs/packaging.md |
  sed 's/([^)]*)//g; s/,/\n/g' | sed 's/^ *//; s/ *$//' | sort -u)
missing=0
while read -r package; do
  if ! grep -qxF -- "$package" <<<"$documented"; then
    echo "check-deps-doc: $package is installed by scripts/install-deps.sh but not named in docs/packaging.md" >&2
    missing=$((missing + 1))
  fi
done < <(bash scripts/install-deps.sh --list all)
[ "$missing" -eq 0 ] || exit 1
echo "Dependencies: every package of the installer's tiers is in docs/packaging.md"
