#!/usr/bin/env bash
# Measures the exact reference (--exact --json) beside the plain run (--json)
# of build/bin/gauss4 on systems with one hostile cell, for cell lengths from
# a few bytes up to the line limit: per system, the wall time of each and the
# peak memory (GNU time). The cells (at row 1, column 1 of each system):
#   zeros     0.000...01: leading zeros after the separator, the value 10^-n
#   zeros-e   0.000...01e4999: the same, the exponent at its largest
#   digits    0.1234...: a long significand after the separator
#   integer   000...0012: leading zeros before it
# The exact reference reads a cell only while its value, written without an
# exponent, has at most 5000 digits; past that the system's exact part is
# refused and costs what the plain run costs. A long significand (digits)
# is measured up to 10^6: past 4932 digits the number reader refuses it.
#
#   [GAUSS4=binary] bash bench/measure-exact-cells.sh [LENGTH...]   (default: 10 100 1000 4900 5100 10^4..10^8)
set -euo pipefail
cd "$(dirname "$0")/.."

gauss4=${GAUSS4:-build/bin/gauss4}
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
[ $# -gt 0 ] || set -- 10 100 1000 4900 5100 10000 100000 1000000 10000000 100000000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The hostile cell of a shape and a length, on standard output.
cell() {
  local shape=$1 length=$2
  case $shape in
    zeros) printf '0.'; head -c $((length - 3)) /dev/zero | tr '\0' 0; printf 1 ;;
    zeros-e) printf '0.'; head -c $((length - 8)) /dev/zero | tr '\0' 0; printf 1e4999 ;;
    digits) printf '0.'; LC_ALL=C tr -dc 0-9 </dev/urandom | head -c $((length - 2)) ;;
    integer) head -c $((length - 2)) /dev/zero | tr '\0' 0; printf 12 ;;
  esac
}

# count systems with the hostile cell into a file: the cell is written once
# and the file doubled, so that long cells are quick to make.
systems() {
  local shape=$1 length=$2 count=$3 file=$4
  { cell "$shape" "$length"
    printf '\t2\t3\t4\t10\n2\t-1\t1\t3\t5\n1\t1\t-2\t1\t1\n3\t2\t1\t-1\t7\n\n'; } >"$file"
  local have=1
  while [ $((have * 2)) -le "$count" ]; do
    cat "$file" "$file" >"$file.2" && mv "$file.2" "$file"
    have=$((have * 2))
  done
  echo "$have"
}

# wall seconds and peak KiB of gauss4 with the options on the file
measure() {
  local file=$1
  shift
  LC_ALL=C /usr/bin/time -f '%e %M' -o "$work/time" "$gauss4" --jobs 1 --separator . "$@" "$file" \
    >/dev/null 2>&1 || true
  tail -n 1 "$work/time"
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) CPUs; --jobs 1"
printf '%-8s %10s %8s %13s %13s %10s %10s %8s\n' cell length systems "plain ms/sys" "exact ms/sys" \
  "plain KiB" "exact KiB" "x plain"
for shape in zeros zeros-e digits integer; do
  for length in "$@"; do
    [ "$shape" != digits ] || [ "$length" -le 1000000 ] || continue
    # About 20 MB of input for each length, at least one system.
    wanted=$((20000000 / length))
    [ "$wanted" -ge 1 ] || wanted=1
    [ "$wanted" -le 4096 ] || wanted=4096
    count=$(systems "$shape" "$length" "$wanted" "$work/in.tsv")
    read -r plainWall plainPeak < <(measure "$work/in.tsv" --json)
    read -r exactWall exactPeak < <(measure "$work/in.tsv" --exact --json)
    awk -v s="$shape" -v l="$length" -v c="$count" -v pw="$plainWall" -v ew="$exactWall" \
      -v pp="$plainPeak" -v ep="$exactPeak" 'BEGIN {
        printf "%-8s %10d %8d %13.3f %13.3f %10d %10d %8s\n", s, l, c, 1000 * pw / c, 1000 * ew / c,
          pp, ep, (pw > 0 ? sprintf("%.1f", ew / pw) : "-") }'
  done
done
