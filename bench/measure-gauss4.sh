#!/usr/bin/env bash
# Measures build/bin/gauss4's time and peak memory (GNU time) on generated
# systems (bench/generate-systems.sh), for several counts, as a report and as
# JSON, with one job and with the default (every online CPU), beside two
# peers on the same file in the same run:
#   - the C++ floor (build/bin/gauss4_floor: from_chars, Eigen partialPivLu,
#     to_chars of all 25 numbers), the least a program can do for it;
#   - the numpy peer (bench/peers/gauss4_numpy.py: read all, one batched
#     numpy.linalg.solve, '%.15g'), what a short script does.
# Each figure is the median of REPEAT runs, taken in turns so that a busy
# moment of the machine falls on all alike. The single-threaded runs (the
# peers and --jobs 1) are pinned to one CPU with taskset; the default-jobs
# runs may use every CPU. The input comes from the file on standard input.
# Prints the machine, a table and the ratios; the peak should stay the same
# from the smallest count to the largest.
#
#   bash bench/measure-gauss4.sh [--repeat R] [--cpu N] [COUNT...]
#   (default: 3 repeats, CPU 2, counts 1000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."

repeat=3
cpu=2
while [ $# -gt 0 ]; do
  case "$1" in
    --repeat) repeat=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || set -- 1000 100000 1000000

gauss4=build/bin/gauss4
floor=build/bin/gauss4_floor
numpy=bench/peers/gauss4_numpy.py
python=/usr/bin/python3  # Debian's, with python3-numpy
for program in "$gauss4" "$floor"; do
  [ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
done
# GNU time and numpy are for this script only, not for the tests.
bash scripts/install-deps.sh time python3-numpy

input=$(mktemp)
stats=$(mktemp)
results=$(mktemp)
trap 'rm -f "$input" "$stats" "$results"' EXIT

cpus=$(getconf _NPROCESSORS_ONLN)
echo "machine:  $(lscpu | sed -n 's/^Model name: *//p'), $(lscpu | sed -n 's/^Core(s) per socket: *//p') cores per socket, $(lscpu | sed -n 's/^Socket(s): *//p') socket(s), $cpus online CPUs"
echo "load:     $(cut -d' ' -f1-3 /proc/loadavg) at the start (other work on the machine)"
echo "runs:     median of $repeat, single-threaded runs pinned to CPU $cpu, default jobs = $cpus"
echo

# name, then the command; one run: "wall user peak" appended to results.
measure() {
  local name=$1
  shift
  LC_ALL=C /usr/bin/time -f '%e %U %M' -o "$stats" "$@" <"$input" >/dev/null || true
  echo "$name $(tail -n 1 "$stats")" >>"$results"
}

median() {  # name field: the median of that field over the runs of name
  awk -v name="$1" -v field="$2" '$1 == name { print $field }' "$results" | sort -g |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

printf '%-9s %-28s %8s %8s %10s\n' systems run "wall s" "user s" "peak KiB"
for count in "$@"; do
  bash bench/generate-systems.sh "$count" >"$input"
  : >"$results"
  pin=(taskset -c "$cpu")
  for ((r = 0; r < repeat; ++r)); do
    measure floor "${pin[@]}" "$floor"
    measure numpy "${pin[@]}" "$python" "$numpy"
    measure text1 "${pin[@]}" "$gauss4" --jobs 1
    measure json1 "${pin[@]}" "$gauss4" --jobs 1 --json
    measure text "$gauss4"
    measure json "$gauss4" --json
  done
  for run in floor numpy text1 json1 text json; do
    case $run in
      floor) label="C++ floor" ;;
      numpy) label="numpy peer" ;;
      text1) label="gauss4 --jobs 1" ;;
      json1) label="gauss4 --jobs 1 --json" ;;
      text) label="gauss4 ($cpus jobs)" ;;
      json) label="gauss4 --json ($cpus jobs)" ;;
    esac
    printf '%-9s %-28s %8s %8s %10s\n' "$count" "$label" "$(median $run 2)" "$(median $run 3)" \
      "$(median $run 4)"
  done
  awk -v count="$count" -v floor="$(median floor 2)" -v numpy="$(median numpy 2)" \
    -v text1="$(median text1 2)" -v json1="$(median json1 2)" -v text="$(median text 2)" \
    -v json="$(median json 2)" 'function r(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
    BEGIN {
      printf "%-9s ratios: --jobs 1 / floor: text %s (target <= 1.5), JSON %s (<= 1.8); ", count, r(text1, floor), r(json1, floor)
      printf "--jobs 1 / numpy: text %s, JSON %s (< 1); ", r(text1, numpy), r(json1, numpy)
      printf "speed-up of the default jobs: text %s, JSON %s (>= 5)\n", r(text1, text), r(json1, json)
    }'
done
