#!/usr/bin/env bash
# Proves that an arm64 build gives the same bytes as the x86-64 one: the
# native gauss4 (x87 backend, build/) and the aarch64 gauss4 (MPFR backend,
# build-arm64/, run under qemu-user) read the same generated systems, in both
# variants, as a report and as JSON, with ".", "," and the two-byte "٫" (each
# given with --separator, the last two also through a locale); and both builds
# replay the differential run's systems and number texts (ParseNumber, the
# store, FormatNumber, reading the text again). Every output, exit status and
# error stream is compared byte for byte. Exits with 1 on any difference.
#
#   bash scripts/compare-arm64.sh [SYSTEMS [SEED]]   (default: 100000 systems, seed 1)
#
# SYSTEMS systems are generated for each separator (every cell shape the
# reader accepts, bench/generate-systems.sh --every-shape, seeds SEED, SEED+1
# and SEED+2), and the differential replay runs SYSTEMS of its systems and
# SYSTEMS texts. It installs what is missing, configures build/ and
# build-arm64/ where they are not yet, and builds the programs it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

systems=${1:-100000}
seed=${2:-1}
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)

bash scripts/install-deps.sh cross
[ -f build/CMakeCache.txt ] || cmake --preset dev
[ -f build-arm64/CMakeCache.txt ] || cmake --preset arm64
cmake --build build -j "$jobs" --target gauss4 gauss_differential_cases gauss_differential_replay \
  core_test_locales >/dev/null
cmake --build build-arm64 -j "$jobs" --target gauss4 gauss_differential_replay core_test_locales \
  >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Which backend each build's core uses: x87 on x86-64, MPFR on arm64.
echo 'T	.	1' | build/bin/gauss_differential_replay 2>"$work/native.backend" >/dev/null
echo 'T	.	1' | "${emulator[@]}" build-arm64/bin/gauss_differential_replay 2>"$work/arm64.backend" >/dev/null
grep -q 'backend native$' "$work/native.backend" ||
  { echo "compare-arm64: build/ is not on the x87 backend: $(cat "$work/native.backend")" >&2; exit 2; }
grep -q 'backend mpfr$' "$work/arm64.backend" ||
  { echo "compare-arm64: build-arm64/ is not on the MPFR backend: $(cat "$work/arm64.backend")" >&2; exit 2; }
echo "native: $(uname -m), x87 backend; arm64: MPFR backend, under $("${emulator[0]}" --version | head -1)"

start=$SECONDS
# The systems, each file written with its own separator.
inputs=(point:. comma:, arabic:٫)
number=0
for entry in "${inputs[@]}"; do
  bash bench/generate-systems.sh --every-shape "${entry#*:}" "$systems" "$((seed + number++))" \
    >"$work/${entry%%:*}.tsv"
done
build/bin/gauss_differential_cases "$seed" "$systems" "$systems" >"$work/cases.txt"

# Every run: name, locale, input file and gauss4's options. The separator is
# given with --separator, or taken from a locale that the tests compile into
# each build (cs_CZ with ",", ps_AF with the Arabic separator).
runs=()
for variant in kivo-pro ternova; do
  for format in text json; do
    flags="--variant $variant"
    [ "$format" = json ] && flags+=" --json"
    for entry in "${inputs[@]}"; do
      runs+=("${entry%%:*}-$variant-$format C ${entry%%:*} $flags --separator ${entry#*:}")
    done
    runs+=("cs_CZ-$variant-$format cs_CZ.UTF-8 comma $flags")
    runs+=("ps_AF-$variant-$format ps_AF.UTF-8 arabic $flags")
  done
done

run_one() {  # side name locale input options...
  local side=$1 name=$2 locale=$3 input=$4 build=build
  shift 4
  local program=(build/bin/gauss4)
  if [ "$side" = arm64 ]; then
    # One job: Debian 12's qemu-user hangs in the dynamically loaded arm64
    # C library's pthread_create (the output is the same for every --jobs).
    program=("${emulator[@]}" build-arm64/bin/gauss4 --jobs 1)
    build=build-arm64
  fi
  local status=0
  LOCPATH=$build/tests/core/locales LC_ALL=$locale "${program[@]}" "$@" "$work/$input.tsv" \
    >"$work/$name.$side.out" 2>"$work/$name.$side.err" || status=$?
  echo "$status" >"$work/$name.$side.status"
}
replay_one() {  # side
  local program=(build/bin/gauss_differential_replay)
  [ "$1" = arm64 ] && program=("${emulator[@]}" build-arm64/bin/gauss_differential_replay)
  local status=0
  "${program[@]}" <"$work/cases.txt" >"$work/replay.$1.out" 2>"$work/replay.$1.err" || status=$?
  echo "$status" >"$work/replay.$1.status"
  sed -i '/^gauss_differential_replay: backend /d' "$work/replay.$1.err"
}

wait_for_slot() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
}
for side in arm64 native; do
  wait_for_slot
  replay_one "$side" &
  for run in "${runs[@]}"; do
    read -r -a words <<<"$run"
    wait_for_slot
    run_one "$side" "${words[@]}" &
  done
done
wait

differences=0
comparisons=0
compare() {  # name what-is-counted count
  local name=$1 counted=$2 count=$3 verdict=identical
  comparisons=$((comparisons + 1))
  # gauss4 ends with 1 here (some cells are not numbers), the replay with 0;
  # anything else (a crash on both sides too) is a failure.
  case $(cat "$work/$name.native.status") in
    0 | 1) ;;
    *)
      verdict="FAILED (status)"
      differences=$((differences + 1))
      ;;
  esac
  for part in out err status; do
    if ! cmp -s "$work/$name.native.$part" "$work/$name.arm64.$part"; then
      verdict="DIFFERENT ($part)"
      differences=$((differences + 1))
      echo "--- $name: first differences in $part (native <, arm64 >):"
      diff "$work/$name.native.$part" "$work/$name.arm64.$part" | head -20 || true
    fi
  done
  printf '  %-24s %7d %-8s %9d bytes, status %s: %s\n' "$name" "$count" "$counted" \
    "$(wc -c <"$work/$name.native.out")" "$(cat "$work/$name.native.status")" "$verdict"
}

for entry in "${inputs[@]}" cs_CZ:cs_CZ ps_AF:ps_AF; do
  input=${entry%%:*}
  case $input in
    cs_CZ) echo "gauss4, the systems written with \",\" under the locale cs_CZ.UTF-8:" ;;
    ps_AF) echo "gauss4, the systems written with \"٫\" under the locale ps_AF.UTF-8:" ;;
    *) echo "gauss4, $systems systems written with \"${entry#*:}\":" ;;
  esac
  for variant in kivo-pro ternova; do
    json="$work/$input-$variant-json.native.out"
    outcomes=$(grep -o '"outcome":"[a-z]*"' "$json" | cut -d'"' -f4 | sort | uniq -c |
      awk '{printf "%s%s %s", n++ ? ", " : "", $2, $1}')
    echo "  $variant: $outcomes"
    for format in text json; do
      compare "$input-$variant-$format" systems "$(grep -c . "$json")"
    done
  done
done
# A locale's separator reaches gauss4: the runs under cs_CZ and ps_AF print
# what the runs with --separator print for the same files.
for pair in cs_CZ:comma ps_AF:arabic; do
  for run in kivo-pro-text kivo-pro-json ternova-text ternova-json; do
    if ! cmp -s "$work/${pair%%:*}-$run.native.out" "$work/${pair#*:}-$run.native.out"; then
      echo "  ${pair%%:*}-$run: the locale's separator was not used"
      differences=$((differences + 1))
    fi
  done
done
echo "differential cases of seed $seed (gauss_differential_cases):"
compare replay "cases" "$(wc -l <"$work/cases.txt")"
echo "  systems: $(grep -c '^S' "$work/replay.native.out"), texts: $(grep -c '^T' "$work/replay.native.out")" \
  "(accepted $(grep -c '^T accepted' "$work/replay.native.out"), rejected $(grep -c '^T rejected' "$work/replay.native.out"))"

echo "comparisons: $comparisons, with a difference or a failure: $differences; time: $((SECONDS - start)) s"
[ "$differences" -eq 0 ]
