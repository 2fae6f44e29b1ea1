#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Kivo_Pro. Without a
# display it says so, and how to run it, before building anything.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it inside a virtual one with" \
    "'xvfb-run -a bash scripts/run.sh', or without a screen with 'QT_QPA_PLATFORM=offscreen bash scripts/run.sh'" >&2
  exit 2
fi

bash scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
exec build/bin/Kivo_Pro
