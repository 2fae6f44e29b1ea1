#!/usr/bin/env bash
# Writes COUNT systems in gauss4's input format to standard output: four lines
# of five tab-separated cells each, an empty line between systems. Most are
# random systems with small integer and one-decimal coefficients, as students
# get them; every 10th has two equal rows (the solver stops) and every 50th a
# cell that is not a number. The same SEED gives the same systems.
#
# With --every-shape SEPARATOR the cells take every shape that gauss4 reads
# with that decimal separator: spaces before and after, both signs, a lone
# separator, no integer or no fraction digits, long digit strings beyond the
# 19 exact ones, exponents with either letter, with or without a sign or
# digits and with leading zeros, values beyond the double range and below it,
# negative zeros, and pivots at the solver's threshold; every 25th system
# also has one cell that is not a number (the other separator among them,
# control characters and letters beyond ASCII). SEPARATOR may be any one
# character, such as the two-byte Arabic decimal separator.
#
#   bash bench/generate-systems.sh [--every-shape SEPARATOR] COUNT [SEED] > systems.tsv
set -euo pipefail

separator=
if [ "${1:-}" = --every-shape ]; then
  separator=${2:?usage: generate-systems.sh [--every-shape SEPARATOR] COUNT [SEED]}
  shift 2
fi
count=${1:?usage: generate-systems.sh [--every-shape SEPARATOR] COUNT [SEED]}
seed=${2:-1}

if [ -z "$separator" ]; then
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
  exit 0
fi

# The other separator, which makes a cell that is not a number.
other=.
[ "$separator" = . ] && other=,
LC_ALL=C awk -v count="$count" -v seed="$seed" -v sep="$separator" -v other="$other" '
function below(n) { return int(rand() * n) }
function digits(n,    t, k) {
  t = ""
  for (k = 0; k < n; ++k) t = t below(10)
  return t
}
# Digits with the separator somewhere (or nowhere), never both sides empty.
function decimal(d,    at, t) {
  at = below(length(d) + 1)
  if (at == length(d) && below(2)) return d
  t = substr(d, 1, at) sep substr(d, at + 1)
  return t
}
function exponent(e,    t) {
  t = below(2) ? "e" : "E"
  if (e < 0) t = t "-"
  else if (below(3) == 0) t = t "+"
  if (below(4) == 0) t = t substr("000", 1, 1 + below(3))
  return t (e < 0 ? -e : e)
}
function signed(t,    r) {
  r = below(6)
  if (r == 0) t = "-" t
  else if (r == 1) t = "+" t
  if (below(8) == 0) t = substr("   ", 1, 1 + below(3)) t
  if (below(8) == 0) t = t substr("   ", 1, 1 + below(3))
  return t
}
# One cell of the given kind: 0 small integers, 1 one or two decimals,
# 2 a few digits with an exponent, 3 long digit strings, 4 extreme exponents,
# 5 near the pivot threshold, 6 zeros and the shortest texts.
function cell(kind,    r) {
  if (kind == 0) return signed(below(10))
  if (kind == 1) return signed(decimal(digits(1 + below(3))))
  if (kind == 2) return signed(decimal(digits(1 + below(8))) exponent(below(41) - 20))
  if (kind == 3) {
    r = decimal(digits(20 + below(40)))
    return signed(below(2) ? r : r exponent(below(61) - 40))
  }
  if (kind == 4) {
    r = below(10)
    if (r < 3) return signed(decimal(digits(1 + below(3))) exponent(280 + below(26)))
    if (r < 6) return signed(decimal(digits(1 + below(17))) exponent(-300 - below(40)))
    if (r == 6) return signed(decimal(digits(1 + below(5))) exponent(400 + below(4600)))
    if (r == 7) return signed(decimal(digits(1 + below(5))) exponent(-400 - below(4600)))
    if (r == 8) return signed("1" exponent(4930 + below(4)))
    return signed(decimal(digits(1 + below(3))) exponent(-4940 - below(20)))
  }
  if (kind == 5) {
    r = below(5)
    if (r == 0) return signed("1" exponent(-8))
    if (r == 1) return signed("0" sep "00000001")
    if (r == 2) return signed("9" sep "99999999999999999" exponent(-9))
    if (r == 3) return signed("1" sep "00000000000000001" exponent(-8))
    return signed(decimal(digits(1 + below(4))) exponent(-8 - below(3)))
  }
  r = below(10)
  if (r == 0) return signed(sep)
  if (r == 1) return signed("0")
  if (r == 2) return "-" sep
  if (r == 3) return signed("0" exponent(4999))
  if (r == 4) return signed(below(10) (below(2) ? "e" : "E"))
  if (r == 5) return signed(below(10) (below(2) ? "e+" : "e-"))
  if (r == 6) return signed(sep digits(1 + below(3)))
  if (r == 7) return signed(digits(1 + below(3)) sep)
  if (r == 8) return signed("000" digits(1 + below(3)))
  return "-0" sep "0"
}
# A cell that is not a number; some bring control characters (ESC, DEL, the
# C1 NEL) or letters of two, three and four bytes into the message.
function broken(    r) {
  r = below(14)
  if (r == 0) return ""
  if (r == 1) return "1" other "5"
  if (r == 2) return "1 000"
  if (r == 3) return "--5"
  if (r == 4) return "1" sep "2" sep "3"
  if (r == 5) return "1e5000"
  if (r == 6) return "e5"
  if (r == 7) return "\033[31m5"
  if (r == 8) return "5\001\177"
  if (r == 9) return "\302\2055"
  if (r == 10) return "\303\251" below(10)
  if (r == 11) return below(10) "\342\202\254"
  if (r == 12) return "\360\237\230\200"
  return "x" below(10)
}
BEGIN {
  srand(seed)
  for (s = 1; s <= count; ++s) {
    # A palette of three kinds per system; small integers the most frequent,
    # so that most systems still run to the determinant.
    for (k = 0; k < 3; ++k) palette[k] = below(3) == 0 ? 0 : below(7)
    for (i = 1; i <= 4; ++i)
      for (j = 1; j <= 5; ++j) a[i, j] = cell(palette[below(3)])
    if (s % 10 == 0)
      for (j = 1; j <= 5; ++j) a[2, j] = a[1, j]
    if (s % 25 == 0) a[1 + below(4), 1 + below(5)] = broken()
    for (i = 1; i <= 4; ++i)
      printf "%s\t%s\t%s\t%s\t%s\n", a[i, 1], a[i, 2], a[i, 3], a[i, 4], a[i, 5]
    print ""
  }
}'
