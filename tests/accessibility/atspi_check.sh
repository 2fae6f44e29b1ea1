#!/usr/bin/env bash
# Runs a program on a private X display and session bus with accessibility
# on, and walks its window through AT-SPI (atspi_walk.py): a screen reader's
# view of the tables, a cell read by row and column, "Řešit" pressed through
# its action and the solution read back. Both programs when none is named.
# Then, beside the first program, the grid test's check of the events a
# grid sends to a listening assistive technology.
#
#   bash tests/accessibility/atspi_check.sh [build/bin/Kivo_Pro ...]
set -euo pipefail
cd "$(dirname "$0")/../.."
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/bin/Kivo_Pro build/bin/Ternova)

display=:$((100 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

for program in "${programs[@]}"; do
  # The application is known on the bus by the program's name.
  name=$(basename "$program")
  echo "== $name"
  DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- bash -c '
      "$1" & pid=$!
      /usr/bin/python3 tests/accessibility/atspi_walk.py "$2"; status=$?
      kill $pid 2>/dev/null; wait $pid 2>/dev/null
      exit $status' _ "$program" "$name"
done

# What a grid tells a listening assistive technology (a cell's new text, the
# focus on a new current cell), checked inside the grid's own test, which
# skips it where nothing listens. Starting the accessibility bus first brings
# Qt's bridge up without a screen reader.
grid_test=$(dirname "${programs[0]}")/string_grid_test
if [ -x "$grid_test" ]; then
  echo "== grid events ($grid_test)"
  output=$(DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- bash -c '
      dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null
      "$1" AccessibilityEvents' _ "$grid_test" 2>&1) || { echo "$output"; exit 1; }
  echo "$output" | grep -E '^(PASS|FAIL|SKIP|Totals)'
  grep -q '^PASS   : .*AccessibilityEvents()' <<<"$output" || { echo "grid events not checked"; exit 1; }
fi
