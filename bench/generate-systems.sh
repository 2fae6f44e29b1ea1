#!/usr/bin/env bash
# Writes COUNT systems in gauss4's input format to standard output: four lines
# of five tab-separated cells each, an empty line between systems. Most are
# random systems with small integer and one-decimal coefficients, as students
# get them; every 10th has two equal rows (the solver stops) and every 50th a
# cell that is not a number. The same SEED gives the same systems.
#
#   bash bench/generate-systems.sh COUNT [SEED] > systems.tsv
set -euo pipefail

count=${1:?usage: generate-systems.sh COUNT [SEED]}
seed=${2:-1}

LC_ALL=C awk -v count="$count" -v seed="$seed" '
function cell() {
  if (rand() < 0.25) return sprintf("%.1f", int(rand() * 199 - 99) / 10)
  return int(rand() * 19) - 9
}
BEGIN {
  srand(seed)
  for (s = 1; s <= count; ++s) {
    for (i = 1; i <= 4; ++i)
      for (j = 1; j <= 5; ++j) a[i, j] = cell()
    if (s % 10 == 0)
      for (j = 1; j <= 5; ++j) a[2, j] = a[1, j]
    if (s % 50 == 0) a[3, 2] = "x" a[3, 2]
    for (i = 1; i <= 4; ++i)
      printf "%s\t%s\t%s\t%s\t%s\n", a[i, 1], a[i, 2], a[i, 3], a[i, 4], a[i, 5]
    print ""
  }
}'
