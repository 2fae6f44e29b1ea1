#!/usr/bin/env bash
# Measures how gauss4 scales with its jobs when the cells are long: COUNT
# systems (default 100000) whose twenty cells have 2, 50 and 500 digits
# (random decimals, "0." and the digits, drawn from 4096 of each length),
# each run with --jobs 1 and with the default job count (every online CPU),
# text report, from a file.
# Prints the wall time, the speed-up over one job, the context switches
# (voluntary + involuntary, from GNU time) and the peak memory. A piece of a
# TSV input holds whole systems of at least a block's worth of work, so 500-
# digit systems (larger than one read) should scale as short ones do.
#
#   [GAUSS4=binary] bash bench/measure-cell-lengths.sh [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."

gauss4=${GAUSS4:-build/bin/gauss4}
[ -x "$gauss4" ] || { echo "build first: $gauss4 is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time is missing (apt-get install time)" >&2; exit 1; }
count=${1:-100000}
cpus=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# count systems with cells of digits digits, seeded, on standard output.
systems() {
  python3 - "$1" "$2" <<'EOF'
import random, sys
count, digits = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(digits)
# 4096 cells to draw from: enough that no two systems are alike.
pool = [("-" if rng.random() < 0.5 else "") + "0." +
        "".join(rng.choice("0123456789") for _ in range(digits - 1)) + str(rng.randint(1, 9))
        for _ in range(4096)]
out = sys.stdout
for _ in range(count):
    for _ in range(4):
        out.write("\t".join(rng.choice(pool) for _ in range(5)) + "\n")
    out.write("\n")
EOF
}

measure() {  # wall seconds, context switches, peak KiB
  LC_ALL=C /usr/bin/time -f '%e %w %c %M' -o "$work/time" "$gauss4" --separator . "$@" \
    >/dev/null 2>&1 || true
  awk '{ print $1, $2 + $3, $4 }' "$work/time" | tail -n 1
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $cpus CPUs; $count systems"
printf '%-7s %-9s %8s %9s %10s %10s\n' digits jobs "wall s" "x 1 job" switches "peak KiB"
for digits in 2 50 500; do
  systems "$count" "$digits" >"$work/in.tsv"
  read -r one oneSwitches onePeak < <(measure --jobs 1 "$work/in.tsv")
  read -r all allSwitches allPeak < <(measure "$work/in.tsv")
  printf '%-7s %-9s %8s %9s %10s %10s\n' "$digits" 1 "$one" 1.0 "$oneSwitches" "$onePeak"
  printf '%-7s %-9s %8s %9s %10s %10s\n' "$digits" "$cpus" "$all" \
    "$(awk -v a="$one" -v b="$all" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')" \
    "$allSwitches" "$allPeak"
done
