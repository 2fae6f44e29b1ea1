#!/usr/bin/env bash
# Start-up time to the first painted window and peak memory of Kivo_Pro and
# Ternova beside a bare Qt window with the same widgets, each started RUNS
# times (default 10) on a private Xvfb display. A measurement, not a test.
#
#   bash bench/startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}

bash scripts/install-deps.sh test x11-utils
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAUSS_BENCHMARKS=ON >/dev/null
cmake --build build --target Kivo_Pro Ternova bench_bare_window bench_first_paint

display=:$((90 + RANDOM % 100))
# -noreset: the server stays as it is between the programs, so every start
# meets the same server state.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
export DISPLAY=$display QT_QPA_PLATFORM=xcb

title="Gaussova eliminační metoda"
# A point inside the cell in column 0, row 1 of the coefficient grid, right
# of its text: the cell's background once the window is painted.
x=$((13 + 2 + 32)) y=$((58 + 2 + 25 + 20))

measure() {
  local name=$1 program=$2
  local times=() peaks=() settled=()
  for _ in $(seq "$runs"); do
    line=$(build/bin/bench_first_paint "$title" "$x" "$y" "$program")
    eval "$line"
    times+=("$first_paint_ms") peaks+=("$peak_rss_kb") settled+=("$settled_peak_rss_kb")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v name="$name" -v runs="$runs" '
    { t[NR] = $1 } END {
      printf "%-18s first paint: median %7.1f ms, min %7.1f ms, max %7.1f ms (%d runs)\n",
        name, (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR], runs }'
  printf '%s\n' "${settled[@]}" | sort -n | awk -v name="$name" '
    { m[NR] = $1 } END { printf "%-18s peak RSS:    median %7d KiB\n", name, m[int((NR + 1) / 2)] }'
}

measure "bare Qt window" build/bin/bench_bare_window
measure "Kivo_Pro" build/bin/Kivo_Pro
measure "Ternova" build/bin/Ternova
