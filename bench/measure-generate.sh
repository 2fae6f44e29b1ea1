#!/usr/bin/env bash
# Time of `gauss4 generate --count 10000` for the option sets that search the
# most, each beside its peer measured in the same run: gauss4 solving the
# same 10 000 systems (`gauss4 --json`). Best of three wall times each.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 6 --target gauss4 >/dev/null
gauss4=build/bin/gauss4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

best() {  # best wall time in seconds of three runs of "$@", output thrown away
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(python3 -c "t=$end-$start; b='$best'; print(t if not b else min(t, float(b)))")
  done
  echo "$best"
}

echo "machine: $(lscpu | sed -n 's/^Model name: *//p') ($(nproc) CPUs)"
printf '%-62s %9s %9s %7s\n' "generate --count $count" "generate" "solve" "ratio"
while read -r options; do
  # shellcheck disable=SC2086
  "$gauss4" generate --count "$count" --separator . $options >"$scratch/systems.tsv"
  # shellcheck disable=SC2086
  g=$(best "$gauss4" generate --count "$count" --separator . $options)
  s=$(best "$gauss4" --json --separator . "$scratch/systems.tsv")
  printf '%-62s %8.3fs %8.3fs %7.2f\n' "$options" "$g" "$s" "$(python3 -c "print($g/$s)")"
done <<'OPTIONS'
--solution integer
--solution fraction --hand --exchange twice
--solution decimal --hand --exchange twice
--solution integer --hand --exchange once
--singular --variant kivo-pro --hand
OPTIONS
