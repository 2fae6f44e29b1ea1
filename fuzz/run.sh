#!/usr/bin/env bash
# Builds the fuzz targets with clang++ (libFuzzer, ASan, UBSan) into build-fuzz
# and runs each for the given number of seconds (default 60):
#   bash fuzz/run.sh [seconds] [target...]
# Each target starts from its seeds in fuzz/corpus/<target> and keeps what it
# learns in build-fuzz/corpus/<target>; a failing input lands in
# build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(parse_number_fuzzer system_reader_fuzzer exact_number_fuzzer
  html_protocol_fuzzer work_check_fuzzer generate_options_fuzzer)

bash scripts/install-deps.sh test  # clang-14 and libclang-rt-14-dev among them
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

mkdir -p build-fuzz/artifacts
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target%_fuzzer}
  corpus=build-fuzz/corpus/${target%_fuzzer}
  mkdir -p "$corpus"
  echo "== $target for $seconds s"
  status=0
  build-fuzz/bin/"$target" "$corpus" "$seeds" -max_total_time="$seconds" -max_len=8192 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/"$target"- \
    >build-fuzz/"$target".log 2>&1 || status=$?
  grep -E '^(#[0-9]+.*(DONE|pulse)|stat::|==[0-9]+==|SUMMARY|Done)' build-fuzz/"$target".log || true
  if [ "$status" -ne 0 ]; then
    echo "$target failed (status $status); see build-fuzz/$target.log and build-fuzz/artifacts/"
    exit "$status"
  fi
done
