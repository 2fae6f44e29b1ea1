#!/usr/bin/env bash
# Runs gauss4 and its generate and check commands on what an attacker or an
# unlucky user gives them, and prints one Markdown row per case: the exit
# status, the first line of standard error (bytes outside printable ASCII as
# \xNN), what the case looks for in the output, the peak memory (GNU time)
# and the wall time. The cases: cells whose exact value is huge, memory
# limits (ulimit -v) on every command, separators that are no separators, a
# full disk, the default job count under an address-space limit, bidirectional
# and invisible characters in the HTML pages, seeds beyond 64 bits, SIGINT
# and SIGTERM in the middle of a long run. With --slow, also the exact case of
# 10^7 zeros (a 10 MB cell; minutes and gigabytes where the exact path is
# unbounded).
#
#   [GAUSS4=binary] bash bench/hostile-commands.sh [--slow]
set -uo pipefail
cd "$(dirname "$0")/.."

gauss4=$(realpath "${GAUSS4:-build/bin/gauss4}")
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }

slow=false
[ "${1:-}" != --slow ] || slow=true

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
example=$'-1\t1\t3\t2\t10\n3\t2\t1\t-1\t0\n2\t3\t-1\t1\t0\n1\t-1\t2\t3\t15\n'
printf '%s' "$example" >example.tsv
# One system with one cell 0.000...01 of a million zeros (1 MB) among small
# whole numbers: its exact value 10^-1000001 makes every rational of the
# elimination a million digits long.
python3 -c "
rows = [['0.' + '0' * 1000000 + '1', '2', '3', '4', '10'], ['2', '-1', '1', '3', '5'],
        ['1', '1', '-2', '1', '1'], ['3', '2', '1', '-1', '7']]
open('zeros.tsv', 'w').write(''.join('\t'.join(row) + '\n' for row in rows))
rows[0][0] = '0.' + '0' * 10000000 + '1'
open('zeros7.tsv', 'w').write(''.join('\t'.join(row) + '\n' for row in rows))
# Every coefficient so (16 MB, one system): 0.000...0d, the last digits d a
# regular matrix (determinant 21).
digits = [[1, 1, 3, 2], [3, 2, 1, 1], [2, 3, 1, 1], [1, 1, 2, 3]]
rows = [['0.' + '0' * 1000000 + str(d) for d in row] + ['1'] for row in digits]
open('zeros16.tsv', 'w').write(''.join('\t'.join(row) + '\n' for row in rows))"
# The example, worked out with a wrong step, then a comment to 1 MiB.
python3 -c "
rows = open('example.tsv').read()
wrong = '-1\t1\t3\t2\t10\n0\t5\t10\t5\t31\n0\t5\t5\t5\t20\n0\t0\t5\t5\t25\n'
text = rows + '\n' + wrong + '\n'
open('work.tsv', 'w').write(text)
open('big-work.tsv', 'w').write(text + '#' + 'x' * (1048576 - len(text) - 2) + '\n')"
printf '1\t0\t0\t0\t1\n\xe2\x80\xae51\t1\t0\t0\t2\n0\t0\t1\t0\t3\n0\t0\t0\t1\t4\n' >bidi.tsv
cp work.tsv "$(printf 'w\xe2\x80\xaeork.tsv')"
bash "$OLDPWD/bench/generate-systems.sh" 1000000 >systems.tsv

shown() {  # the first line of a file, every byte outside printable ASCII as \xNN
  head -n 1 "$1" | head -c 110 | LC_ALL=C perl -pe 's/([^\x20-\x7E])/sprintf("\\x%02X", ord($1))/ge; s/\|/\\|/g'
}

# label, memory limit in KiB (0: none), a check on the output (a shell
# command reading out.txt, printing a word), then gauss4's arguments
run() {
  local label=$1 limit=$2 probe=$3
  shift 3
  (
    [ "$limit" = 0 ] || ulimit -v "$limit"
    LC_ALL=C /usr/bin/time -f '%M %e' -o time.txt "$gauss4" "$@" >out.txt 2>err.txt
    echo $? >status.txt
  )
  [ -s time.txt ] || echo "- -" >time.txt
  read -r peak wall < <(tail -n 1 time.txt)
  printf '| %s | %s | `%s` | %s | %s | %s |\n' "$label" "$(cat status.txt)" "$(shown err.txt)" \
    "$( [ -z "$probe" ] || (eval "$probe") 2>/dev/null)" "$peak" "$wall"
}
# label, signal, jobs: six runs over the million systems into a file, each
# sent the signal after 0.2 to 0.7 s; how each ended (exit status or the
# signal that killed it), and in how many the output is a whole prefix of
# the full report, ending where a system's record ends.
interrupted() {
  local label=$1 signal=$2 jobs=$3
  "$gauss4" --jobs "$jobs" systems.tsv >whole.txt 2>/dev/null
  python3 - "$gauss4" "$signal" "$jobs" >row.txt <<'PY'
import signal, subprocess, sys, time
gauss4, name, jobs = sys.argv[1:4]
whole = open("whole.txt", "rb").read()
ends, kept = [], 0
for i in range(6):
    with open("out.txt", "wb") as out, open("err.txt", "wb") as err:
        child = subprocess.Popen([gauss4, "--jobs", jobs, "systems.tsv"], stdout=out, stderr=err,
                                 env={"LC_ALL": "C"})
        time.sleep(0.2 + 0.1 * i)
        child.send_signal(getattr(signal, "SIG" + name))
        code = child.wait()
    ends.append(str(code) if code >= 0 else "killed by " + signal.Signals(-code).name)
    got = open("out.txt", "rb").read()
    if whole.startswith(got) and (len(got) == len(whole) or whole[len(got):].startswith(b"System ")):
        kept += 1
print(" ".join(sorted(set(ends))) + "\t%d of 6 whole" % kept)
PY
  IFS=$'\t' read -r ends kept <row.txt
  printf '| %s | %s | `%s` | %s | | |\n' "$label" "$ends" "$(shown err.txt)" "$kept"
}
full() {  # like run, with standard output to /dev/full
  local label=$1
  shift
  (LC_ALL=C "$gauss4" "$@" >/dev/full 2>err.txt; echo $? >status.txt)
  printf '| %s | %s | `%s` | | | |\n' "$label" "$(cat status.txt)" "$(shown err.txt)"
}
lastLine='tail -c 1 out.txt | od -An -c | tr -d " "'
rawBidi='printf "raw U+202E: %s, CSP: %s" "$(grep -c $(printf "\xe2\x80\xae") out.txt)" "$(grep -c Content-Security-Policy out.txt)"'
refused='grep -c "přesný výpočet vynechán" out.txt'
seedShown='grep -o -- "--seed [0-9]*" out.txt | head -n 1'

echo "| case | status | standard error | output | peak KiB | wall s |"
echo "|---|---|---|---|---|---|"
run "--exact, a cell 0.000…01 with 10^6 zeros, --jobs 1" 0 "$refused" --jobs 1 --exact zeros.tsv
run "the same without --exact" 0 "" --jobs 1 zeros.tsv
if $slow; then
  run "--exact, a cell 0.000…01 with 10^7 zeros, --jobs 1" 0 "$refused" --jobs 1 --exact zeros7.tsv
  run "the same without --exact" 0 "" --jobs 1 zeros7.tsv
  run "--exact, 16 cells 0.000…0d with 10^6 zeros, --jobs 1" 0 "$refused" --jobs 1 --exact zeros16.tsv
  run "the same without --exact" 0 "" --jobs 1 zeros16.tsv
  run "--exact 10^7 zeros, --jobs 1, ulimit -v 102400" 102400 "$refused" --jobs 1 --exact zeros7.tsv
  run "--html 10^7 zeros, --jobs 1, ulimit -v 102400" 102400 "" --jobs 1 --html zeros7.tsv
fi
run "--exact 10^6 zeros, ulimit -v 102400" 102400 "$refused" --jobs 1 --exact zeros.tsv
run "--exact 16 cells of 10^6 zeros, ulimit -v 102400" 102400 "$refused" --jobs 1 --exact zeros16.tsv
run "--html 10^6 zeros, ulimit -v 102400" 102400 "" --html zeros.tsv
run "generate --sheet --count 100000, ulimit -v 102400" 102400 "" generate --sheet --count 100000
run "generate --count 100000, ulimit -v 40960" 40960 "" generate --count 100000
run "check of a 1 MiB work, ulimit -v 30720" 30720 "" check big-work.tsv
run "check of a 1 MiB work, ulimit -v 16384" 16384 "" check big-work.tsv
run "check --separator 1" 0 'grep -c "správně" out.txt' check --separator 1 work.tsv
run "generate --separator TAB" 0 'head -n 1 out.txt | awk -F"\t" "{print NF \" cells\"}"' generate --count 1 --separator $'\t'
run "generate --output csv --separator ';'" 0 'printf "%s, read back: status " "$(head -n 1 out.txt)"; LC_ALL=C "$gauss4" --separator ";" out.txt >/dev/null 2>&1; echo $?' generate --count 1 --output csv --separator ';' --solution decimal
run "--separator U+200B" 0 "" --separator $'\xe2\x80\x8b' example.tsv
run "--separator U+00AD" 0 "" --separator $'\xc2\xad' example.tsv
run "check --separator U+FEFF" 0 "" check --separator $'\xef\xbb\xbf' work.tsv
run "generate --separator U+FEFF" 0 "" generate --count 1 --separator $'\xef\xbb\xbf'
full "gauss4 > /dev/full" example.tsv
full "generate > /dev/full" generate --count 3
full "check > /dev/full" check work.tsv
full "--help > /dev/full" --help
full "--version > /dev/full" --version
full "generate --help > /dev/full" generate --help
full "check --help > /dev/full" check --help
run "gauss4 /dev/null, ulimit -v 102400" 102400 "" /dev/null
run "10^6 systems, ulimit -v 102400" 102400 "$lastLine" systems.tsv
run "10^6 systems, ulimit -v 600000" 600000 "$lastLine" systems.tsv
run "--html, a cell \\u202e51" 0 "$rawBidi" --html --separator . bidi.tsv
run "check --html, a file name with U+202E" 0 "$rawBidi" check --html "$(printf 'w\xe2\x80\xaeork.tsv')"
run "generate --sheet" 0 "$rawBidi" generate --count 1 --sheet
run "--seed 2^64" 0 "$seedShown" generate --count 1 --sheet --seed 18446744073709551616
run "--seed 99999999999999999999999" 0 "$seedShown" generate --count 1 --sheet --seed 99999999999999999999999
run "--seed -1" 0 "$seedShown" generate --count 1 --sheet --seed -1
run "--seed ''" 0 "$seedShown" generate --count 1 --sheet --seed ''
interrupted "SIGINT at the default --jobs ($(nproc))" INT "$(nproc)"
interrupted "SIGTERM at the default --jobs ($(nproc))" TERM "$(nproc)"
interrupted "SIGTERM at --jobs 1" TERM 1
