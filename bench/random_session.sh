#!/usr/bin/env bash
# A 5000-event random session with each program (bench/random_session.py) on
# a private X display with openbox: keys, typing, clicks, pastes of 1 MB
# texts, resizes, minimise/restore; then a close request, which must be
# answered within a second.
#
#   bash bench/random_session.sh [events [seed]]
#   PROGRAMS=build/bin/Ternova bash bench/random_session.sh   # one program
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xvfb openbox xdotool xclip wmctrl
display=:$((200 + RANDOM % 50))
Xvfb "$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
for program in ${PROGRAMS:-build/bin/Kivo_Pro build/bin/Ternova}; do
  DISPLAY=$display dbus-run-session -- /usr/bin/python3 bench/random_session.py "$program" "${1:-5000}" "${2:-13}"
done
