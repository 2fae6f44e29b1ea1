#!/usr/bin/env bash
# Checks that build/bin/gauss4 writes the same bytes for every --jobs: on
# COUNT generated systems (generate-systems.sh), on as many hostile ones
# (generate-hostile-systems.sh, with the two-byte separator U+066B) and on a
# file that breaks off with bad input after half of them, for both variants,
# as a report and as JSON. Prints one md5 per case and job count and exits
# with 1 when any differ. With --reference BINARY, another build's gauss4
# (an older one, say) is run on the same inputs too; its output is compared
# after the escaping that this build does differently (C1 controls in JSON as
# \u0080 to \u009f, bidirectional controls in the report as "<U+202E>").
#
#   bash bench/identity-gauss4.sh [--reference BINARY] [COUNT [JOBS...]]
#   (default: 1000000 systems, jobs 1 2 3 8 15)
set -euo pipefail
cd "$(dirname "$0")/.."

reference=
if [ "${1:-}" = --reference ]; then
  reference=$(realpath "$2")
  shift 2
fi
count=${1:-1000000}
shift || true
[ $# -gt 0 ] || set -- 1 2 3 8 15

gauss4=build/bin/gauss4
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash bench/generate-systems.sh "$count" 1 >"$work/normal.tsv"
bash bench/generate-hostile-systems.sh "$count" 2 >"$work/hostile.tsv"
half=$((count / 2 * 5))
awk -v half="$half" 'NR == half + 1 { print "1\t2\t3" } NR <= half + 1000' "$work/normal.tsv" >"$work/midfail.tsv"

# The reference's output with this build's escaping.
escape() {
  if [ "$1" = json ]; then
    LC_ALL=C perl -pe 's/\xC2([\x80-\x9F])/sprintf("\\u%04x", ord($1))/ge'
  else
    perl -CSD -pe 's/([\x{061C}\x{200E}\x{200F}\x{202A}-\x{202E}\x{2066}-\x{2069}])/sprintf("<U+%04X>", ord($1))/ge'
  fi
}

failed=0
for input in normal hostile midfail; do
  separator=()
  [ "$input" = hostile ] && separator=(--separator $'\u066B')
  for variant in kivo-pro ternova; do
    for mode in text json; do
      flags=(--variant "$variant" "${separator[@]}")
      [ "$mode" = json ] && flags+=(--json)
      line="$(printf '%-8s %-9s %-5s' "$input" "$variant" "$mode")"
      first=
      for jobs in "$@"; do
        status=0
        sum=$(cd "$work" && LC_ALL=C "$OLDPWD/$gauss4" --jobs "$jobs" "${flags[@]}" "$input.tsv" 2>"err.$jobs" | md5sum | cut -c1-32) || status=$?
        sum="$sum/$(md5sum <"$work/err.$jobs" | cut -c1-6)"
        line+="  j$jobs=${sum:0:8}…${sum#*/}"
        [ -n "$first" ] || first=$sum
        [ "$sum" = "$first" ] || { line+=" DIFFERS"; failed=1; }
      done
      if [ -n "$reference" ]; then
        sum=$(cd "$work" && LC_ALL=C "$reference" "${flags[@]}" "$input.tsv" 2>err.ref | escape "$mode" | md5sum | cut -c1-32) || true
        sum="$sum/$(md5sum <"$work/err.ref" | cut -c1-6)"
        line+="  ref=${sum:0:8}…${sum#*/}"
        [ "$sum" = "$first" ] || { line+=" DIFFERS FROM THE REFERENCE"; failed=1; }
      fi
      echo "$line"
    done
  done
done
[ "$failed" = 0 ] && echo "identical for every job count${reference:+ and as the reference}"
exit "$failed"
