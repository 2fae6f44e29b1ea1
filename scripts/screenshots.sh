#!/usr/bin/env bash
# Screenshots of both programs on a private X display with a window manager
# that draws its own title bars (openbox): at start, after a press of
# "Řešit", and a four-times zoom of the determinant row, at device pixel
# ratios 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR). Also the two kinds of message
# box. Needs a build in build/ (bash scripts/run.sh or scripts/test.sh).
#
#   bash scripts/screenshots.sh [output folder, default build/screenshots]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
mkdir -p "$out"
bash scripts/install-deps.sh xvfb openbox xdotool x11-utils python3-pil
py=/usr/bin/python3

display=:$((70 + RANDOM % 20))
Xvfb "$display" -screen 0 2400x1800x24 -dpi 96 -nolisten tcp -noreset &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display openbox &
wm=$!
sleep 1
export DISPLAY=$display

grab() {  # grab FILE X Y W H [ZOOM]
  $py - "$@" <<'PY'
import sys
from PIL import Image, ImageGrab
name, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
zoom = int(sys.argv[6]) if len(sys.argv) > 6 else 1
image = ImageGrab.grab(xdisplay=None).crop((x, y, x + w, y + h))
if zoom > 1:
    image = image.resize((w * zoom, h * zoom), Image.NEAREST)
image.save(name)
PY
}

for program in Kivo_Pro Ternova; do
  for scale in 1 1.25 1.5 2; do
    QT_SCALE_FACTOR=$scale build/bin/$program &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid $pid | head -1)
    sleep 1
    # The client area's place on the screen, and the frame around it.
    info=$(xwininfo -id "$window")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
      sed 's/.*= //; s/,//g')
    frame() { grab "$1" $((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + bottom)); }
    frame "$out/$program-$scale-start.png"
    at() { $py -c "print(round($1 * $scale))"; }
    xdotool mousemove $((X + $(at 312))) $((Y + $(at 77))) click 1
    sleep 0.5
    frame "$out/$program-$scale-solved.png"
    grab "$out/$program-$scale-determinant-zoom4.png" $((X + $(at 16))) $((Y + $(at 322))) \
      $(at 260) $(at 42) 4
    grab "$out/$program-$scale-grid-zoom4.png" $((X + $(at 8))) $((Y + $(at 200))) \
      $(at 100) $(at 60) 4
    kill $pid
    wait $pid 2>/dev/null || true
  done
done
echo "Screenshots in $out"
