#!/usr/bin/env bash
# Hostile input for the reader of build/bin/gauss4: input without any line
# end, under a memory limit and through a pipe after some systems; a line
# just past the line limit; one 100 MB cell, in TSV and in quoted CSV,
# followed by COUNT ordinary systems (default 10^6). For each: the exit
# status, the first line of stderr, the peak RSS (GNU time) and, for the
# long cell, the largest RSS sampled while the systems after it are written
# (from the moment 1 MiB of output is out to the end). The output after the
# long cell's system is compared with a run on the ordinary systems alone,
# the numbers and lines in the report headers aside.
#
#   bash bench/measure-long-lines.sh [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."

gauss4=build/bin/gauss4
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
count=${1:-1000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row() {  # case, status, stderr, peak KiB, RSS after KiB
  printf '| %s | %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4" "$5"
}

# Runs gauss4 with the given arguments (and "$stdin" as standard input),
# output to $work/out; sets status, err, peak and after (KiB, or "-").
run() {
  local limit=$1
  shift
  (
    [ "$limit" = none ] || ulimit -v "$limit"
    exec /usr/bin/time -f '%M %x' -o "$work/time" "$gauss4" "$@" <"$stdin" >"$work/out" 2>"$work/err"
  ) &
  local timer=$! pid="" rss size
  after=0
  while kill -0 "$timer" 2>/dev/null; do
    [ -n "$pid" ] || pid=$(pgrep -P "$timer" -x gauss4 || true)
    if [ -n "$pid" ]; then
      size=$(stat -c %s "$work/out" 2>/dev/null || echo 0)
      rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
      if [ "$size" -ge 1048576 ] && [ "${rss:-0}" -gt "$after" ]; then after=$rss; fi
    fi
    sleep 0.05
  done
  wait "$timer" || true
  read -r peak status < <(tail -n 1 "$work/time")
  err=$({ grep -v '^Command exited' "$work/err" || true; } | head -n 1)
  [ "$after" -gt 0 ] || after=-
}

bash bench/generate-systems.sh "$count" >"$work/systems.tsv"
cells=$((100 * 1000 * 1000))
{
  printf '1'
  head -c $((cells - 1)) /dev/zero | tr '\0' '0'
  printf '\t2\t3\t4\t5\n1\t2\t3\t4\t6\n1\t2\t3\t5\t5\n1\t2\t4\t4\t5\n\n'
  cat "$work/systems.tsv"
} >"$work/long.tsv"
{
  printf '"1'
  head -c $((cells - 1)) /dev/zero | tr '\0' '0'
  printf '";2;3;4;5\r\n1;2;3;4;6\r\n1;2;3;5;5\r\n1;2;4;4;5\r\n\r\n'
  tr '\t' ';' <"$work/systems.tsv"
} >"$work/long.csv"
{
  head -c $((128 * 1024 * 1024 + 1)) /dev/zero | tr '\0' '7'
  printf '\n'
} >"$work/over.tsv"
cp tests/batch/fixtures/example.tsv "$work/example.tsv"

echo "gauss4 on hostile input; machine: $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)," \
  "$(nproc) CPUs; $count ordinary systems after the long cell"
echo
row case status stderr "peak RSS KiB" "RSS after KiB"
row --- --- --- --- ---

stdin=/dev/null
run 1048576 /dev/zero
row "/dev/zero, ulimit -v 1 GiB" "$status" "$err" "$peak" "$after"
run 200000 /dev/zero
row "/dev/zero, ulimit -v 200000 KiB" "$status" "$err" "$peak" "$after"
mkfifo "$work/pipe"
{ cat "$work/example.tsv"; head -c $((300 * 1024 * 1024)) /dev/zero; } >"$work/pipe" &
stdin=$work/pipe
run none
wait
row "example system, then 300 MiB of NUL without LF (pipe)" "$status" \
  "$err; systems printed: $(grep -c '^System ' "$work/out")" "$peak" "$after"
stdin=/dev/null
run none "$work/over.tsv"
row "a line of 128 MiB + 1 byte" "$status" "$err" "$peak" "$after"

run none "$work/systems.tsv"
cp "$work/out" "$work/alone.out"
row "$count ordinary systems alone" "$status" "$err" "$peak" "$after"
for input in long.tsv long.csv; do
  run none "$work/$input"
  # Everything after the long cell's system must be the ordinary run's
  # output; only the headers' numbers and lines differ.
  same=$(awk 'NR > 1 && /^System [0-9]+ \(/ { seen = 1 } seen' "$work/out" |
    sed -E 's/^System [0-9]+ \([^)]*\)/System/' | md5sum)
  want=$(sed -E 's/^System [0-9]+ \([^)]*\)/System/' "$work/alone.out" | md5sum)
  first=$(sed -n 2p "$work/out")
  row "100 MB cell ($input), then $count systems" "$status" \
    "${err:-(none)}; system 1:${first}; rest $([ "$same" = "$want" ] && echo identical || echo DIFFERENT)" \
    "$peak" "$after"
done
