#!/usr/bin/env bash
# Measures build/bin/gauss4's time and peak memory (GNU time) on generated
# systems, for several counts, as a report and as JSON. The systems are
# generated into a temporary file first, so that the generator's own time is
# not counted; gauss4 reads them through a pipe, as from a spreadsheet
# export. The peak should stay the same from the smallest count to the
# largest.
#
#   bash bench/measure-gauss4.sh [COUNT...]    (default: 1000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."

gauss4=build/bin/gauss4
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
[ $# -gt 0 ] || set -- 1000 100000 1000000

input=$(mktemp)
stats=$(mktemp)
trap 'rm -f "$input" "$stats"' EXIT

printf '%-9s %-6s %9s %9s %10s %9s\n' systems output "wall s" "user s" "peak KiB" "out MiB"
for count in "$@"; do
  bash bench/generate-systems.sh "$count" >"$input"
  for mode in text json; do
    flags=()
    [ "$mode" = json ] && flags=(--json)
    # Every 50th system has a cell that is not a number, so the status is 1.
    bytes=$(cat "$input" |
      LC_ALL=C /usr/bin/time -f '%e %U %M %x' -o "$stats" "$gauss4" "${flags[@]}" | wc -c) || true
    read -r wall user peak status < <(tail -n 1 "$stats")
    printf '%-9s %-6s %9s %9s %10s %9s  (exit %s)\n' "$count" "$mode" "$wall" "$user" "$peak" \
      "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')" "$status"
  done
done
