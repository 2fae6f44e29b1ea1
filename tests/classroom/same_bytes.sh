#!/usr/bin/env bash
# The same seed gives the same bytes from two builds of gauss4 (the test
# command passes the native and the MPFR one): every option of the generator,
# the TSV, CSV, the sheet and the answer key (which holds the program's own
# floating-point steps).
set -euo pipefail
first=$1/bin/gauss4
second=$2/bin/gauss4
compared=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
while read -r options; do
  # shellcheck disable=SC2086
  "$first" generate --separator , $options >"$scratch/first"
  # shellcheck disable=SC2086
  "$second" generate --separator , $options >"$scratch/second"
  if [ ! -s "$scratch/first" ] || ! cmp -s "$scratch/first" "$scratch/second"; then
    echo "different bytes for: generate $options" >&2
    exit 1
  fi
  compared=$((compared + 1))
done <<'OPTIONS'
--seed 1 --count 2000
--seed 2 --count 2000 --solution fraction --hand --exchange twice
--seed 3 --count 2000 --solution decimal --exchange once --output csv
--seed 4 --count 2000 --singular --variant kivo-pro --hand
--seed 5 --count 2000 --singular --variant ternova --solution fraction
--seed 6 --count 200 --solution decimal --hand --sheet
--seed 8 --count 200 --solution fraction --hand --exchange once --key
--seed 9 --count 100 --singular --variant ternova --key
--seed 7 --count 2000 --range 20 --coefficients 30 --exchange never
OPTIONS
echo "Generator: the same bytes from both builds for $compared option sets"
