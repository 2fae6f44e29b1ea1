#!/usr/bin/env bash
# Measures build/bin/gauss4 with the study protocol (--steps --exact --json,
# and --html) beside plain --json on the same generated systems, for several
# counts: wall and user time, peak memory (GNU time) and output size. The
# systems are generated into a temporary file first and read through a pipe.
# The peak should stay the same from the smallest count to the largest.
#
#   bash bench/measure-protocol.sh [COUNT...]    (default: 10000 100000)
set -euo pipefail
cd "$(dirname "$0")/.."

gauss4=build/bin/gauss4
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
[ $# -gt 0 ] || set -- 10000 100000

input=$(mktemp)
stats=$(mktemp)
trap 'rm -f "$input" "$stats"' EXIT

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) CPUs"
printf '%-8s %-22s %8s %8s %10s %9s %8s\n' systems options "wall s" "user s" "peak KiB" "out MiB" "x json"
for count in "$@"; do
  bash bench/generate-systems.sh "$count" >"$input"
  base=""
  for options in "--json" "--steps --exact --json" "--steps --json" "--exact --json" "--html"; do
    # Every 50th system has a cell that is not a number, so the status is 1.
    # shellcheck disable=SC2086
    bytes=$(cat "$input" |
      LC_ALL=C /usr/bin/time -f '%e %U %M %x' -o "$stats" "$gauss4" $options | wc -c) || true
    read -r wall user peak status < <(tail -n 1 "$stats")
    [ -n "$base" ] || base=$user
    printf '%-8s %-22s %8s %8s %10s %9s %8s  (exit %s)\n' "$count" "$options" "$wall" "$user" \
      "$peak" "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')" \
      "$(awk -v u="$user" -v b="$base" 'BEGIN { if (b > 0) printf "%.1f", u / b; else print "-" }')" \
      "$status"
  done
done
