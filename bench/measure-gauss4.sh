#!/usr/bin/env bash
# Streams generated systems through build/bin/gauss4 and reports its time and
# peak memory (GNU time) for several counts, as a report and as JSON. The
# peak should stay the same from the smallest count to the largest.
#
#   bash bench/measure-gauss4.sh [COUNT...]    (default: 1000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."

gauss4=build/bin/gauss4
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
[ $# -gt 0 ] || set -- 1000 100000 1000000

printf '%-9s %-6s %10s %12s %10s\n' systems output seconds "peak KiB" "out MiB"
for count in "$@"; do
  for mode in text json; do
    flags=()
    [ "$mode" = json ] && flags=(--json)
    stats=$(mktemp)
    bash bench/generate-systems.sh "$count" |
      LC_ALL=C /usr/bin/time -v -o "$stats" "$gauss4" "${flags[@]}" | wc -c >"$stats.bytes" || true
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i]; print s }' "$stats")
    peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$stats")
    status=$(awk -F': ' '/Exit status/ { print $2 }' "$stats")
    bytes=$(cat "$stats.bytes")
    printf '%-9s %-6s %10s %12s %10s  (exit %s)\n' "$count" "$mode" "$seconds" "$peak" \
      "$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')" "$status"
    rm -f "$stats" "$stats.bytes"
  done
done
