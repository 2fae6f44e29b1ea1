#!/usr/bin/env bash
# Writes COUNT systems in gauss4's input format, like generate-systems.sh, but
# with the texts a careless or hostile file brings: every 7th system has one
# cell with a control character (ESC, DEL, a C1 control such as the one-byte
# CSI, a CR inside the cell), a bidirectional control, quotes, backslashes or
# a no-break space, so that its error message carries them; decimals use the
# two-byte separator U+066B (run gauss4 with --separator '٫'); every 13th
# system overflows in the elimination. The same SEED gives the same systems.
#
#   bash bench/generate-hostile-systems.sh COUNT [SEED] > hostile.tsv
set -euo pipefail

count=${1:?usage: generate-hostile-systems.sh COUNT [SEED]}
seed=${2:-1}

LC_ALL=C awk -v count="$count" -v seed="$seed" '
function cell() {
  if (rand() < 0.25) {
    v = int(rand() * 199 - 99)
    return (v < 0 ? "-" : "") int((v < 0 ? -v : v) / 10) "\331\253" (v < 0 ? -v : v) % 10
  }
  return int(rand() * 19) - 9
}
BEGIN {
  srand(seed)
  n = split("\033[2J|\177|\302\205|\302\2331m|\"q\"|a\\b|x\ry|\342\200\256gpj.exe|\342\201\246rtl\342\201\251|\302\240|\303\251\342\202\254|\001\002\037|\\\"\\u0041|\302\200\302\237", hostile, "|")
  for (s = 1; s <= count; ++s) {
    for (i = 1; i <= 4; ++i)
      for (j = 1; j <= 5; ++j) a[i, j] = cell()
    if (s % 10 == 0)
      for (j = 1; j <= 5; ++j) a[2, j] = a[1, j]
    if (s % 13 == 0) { a[1, 1] = "1e300"; a[2, 1] = "-1e300"; a[2, 2] = "1e300"; a[3, 2] = "1e-300" }
    if (s % 7 == 0) a[1 + s % 4, 1 + s % 5] = a[1 + s % 4, 1 + s % 5] hostile[1 + int(s / 7) % n]
    for (i = 1; i <= 4; ++i)
      printf "%s\t%s\t%s\t%s\t%s\n", a[i, 1], a[i, 2], a[i, 3], a[i, 4], a[i, 5]
    print ""
  }
}'
