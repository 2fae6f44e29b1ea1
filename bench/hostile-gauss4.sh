#!/usr/bin/env bash
# Runs build/bin/gauss4 on hostile input and prints, for each case, the exit
# status, the first line of standard error (bytes other than printable
# ASCII as \xNN, so that nothing reaches this terminal raw), the first line
# of standard output the same way, and the peak memory (GNU time): input
# without any line end from /dev/zero under a memory limit, escape
# sequences and bidirectional controls in file names and cells, a 100 MB
# cell, and every refused decimal separator.
#
#   bash bench/hostile-gauss4.sh
set -uo pipefail
cd "$(dirname "$0")/.."

gauss4=$(realpath build/bin/gauss4)
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
bash scripts/install-deps.sh time >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
example=$'-1\t1\t3\t2\t10\n3\t2\t1\t-1\t0\n2\t3\t-1\t1\t0\n1\t-1\t2\t3\t15\n'
printf '%s' "$example" >"$(printf 'e\x1b]0;X\x07.tsv')"
printf '%s' "$example" >"$(printf 'r\xe2\x80\xaevsc.tsv')"
printf '1\t\x1b[2J\xc2\x9b31m\xe2\x80\xae\t3\t4\t5\n1\t2\t3\t4\t5\n1\t2\t3\t4\t5\n1\t2\t3\t4\t5\n' >cells.tsv
{ printf '1\t'; head -c 100000000 /dev/zero | tr '\0' 7; printf '\t3\t4\t5\n'; printf '1\t2\t3\t4\t5\n%.0s' 1 2 3; bash "$OLDPWD/bench/generate-systems.sh" 100000; } >long-cell.tsv

shown() {  # the first line of a file, every byte outside printable ASCII as \xNN
  head -n 2 "$1" | head -c 200 | LC_ALL=C perl -pe "s/\n/ | /" | LC_ALL=C perl -pe 's/([^\x20-\x7E])/sprintf("\\x%02X", ord($1))/ge'
}

# label, memory limit in KiB (0: none), then gauss4's arguments
run() {
  local label=$1 limit=$2
  shift 2
  (
    [ "$limit" = 0 ] || ulimit -v "$limit"
    LC_ALL=C /usr/bin/time -f '%M' -o time.txt "$gauss4" "$@" >out.txt 2>err.txt
    echo $? >status.txt
  )
  printf '%-34s %6s %9s KiB  err: %s\n%-34s %6s %9s      out: %s\n' "$label" "$(cat status.txt)" \
    "$(tail -n 1 time.txt)" "$(shown err.txt)" "" "" "" "$(shown out.txt)"
}

printf '%-34s %6s %13s\n' case status "peak memory"
run "/dev/zero, 1 GiB limit, 15 jobs" 1048576 /dev/zero
run "/dev/zero, 1 GiB limit, --jobs 1" 1048576 --jobs 1 /dev/zero
run "ESC sequence in the file name" 0 "$(printf 'e\x1b]0;X\x07.tsv')"
run "bidi control in the file name" 0 "$(printf 'r\xe2\x80\xaevsc.tsv')"
run "missing file with ESC in its name" 0 "$(printf 'm\x1b[2J.tsv')"
run "ESC, CSI, bidi in a cell (report)" 0 cells.tsv
run "ESC, CSI, bidi in a cell (JSON)" 0 --json cells.tsv
run "100 MB cell, then 10^5 systems" 0 --json long-cell.tsv
for separator in 0 5 e E + - ' ' $'\t' $'\r' $'\x1b' $'\xc2\xa0' $'\xc2\x85'; do
  run "--separator $(printf '%s' "$separator" | LC_ALL=C perl -pe 's/([^\x21-\x7E])/sprintf("\\x%02X", ord($1))/ge')" 0 --separator "$separator" "$(printf 'e\x1b]0;X\x07.tsv')"
done
run "--separator , --delimiter ," 0 --separator , --delimiter , cells.tsv
