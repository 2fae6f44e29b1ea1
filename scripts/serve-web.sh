#!/usr/bin/env bash
# Serves the browser edition (the web preset's build-web/web) on this machine
# only, at http://127.0.0.1:PORT/ (8000 unless given). Any static web server
# does as well: the folder is the whole site, with relative addresses only.
#
#   bash scripts/serve-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/web
if [ ! -f "$site/index.html" ] || [ ! -f "$site/engine/gauss4.mjs" ]; then
  echo "serve-web.sh: $site is not built; build it with:" >&2
  echo "  cmake --preset web && cmake --build --preset web" >&2
  exit 2
fi
port=${1:-8000}
echo "Gaussova eliminační metoda: http://127.0.0.1:$port/ (Ctrl+C ends)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
