#!/usr/bin/env bash
# The browser tests: the site that the web preset builds (build-web/web),
# served on 127.0.0.1, driven in Debian's Chromium headless by playwright-core
# (npm, from web/package-lock.json; no browser is ever downloaded), with
# native gauss4 as the reference of every text.
#
#   bash tests/web/run.sh [SITE [GAUSS4]]
#
# GAUSS_TEST_SEED replays the random systems of a run; GAUSS_WEB_SYSTEMS sets
# their number (1000).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$(cd "${1:-$root/build-web/web}" && pwd)
gauss4=$(cd "$(dirname "${2:-$root/build/bin/gauss4}")" && pwd)/$(basename "${2:-gauss4}")

fail() {
  echo "tests/web/run.sh: $*" >&2
  exit 2
}
[ -f "$site/index.html" ] && [ -f "$site/engine/gauss4.mjs" ] || fail "no site in $site (cmake --preset web && cmake --build --preset web)"
[ -x "$gauss4" ] || fail "no native gauss4 at $gauss4 (cmake --build --preset dev)"
command -v node >/dev/null || fail "node is missing (bash scripts/install-deps.sh web)"
command -v chromium >/dev/null || fail "chromium is missing (bash scripts/install-deps.sh web)"
command -v pdfinfo >/dev/null && command -v pdftotext >/dev/null || fail "pdftotext or pdfinfo is missing (bash scripts/install-deps.sh web)"
[ "$(node -p 'process.versions.node.split(".")[0]')" -ge 20 ] || fail "playwright-core needs Node.js 20 or later, this is $(node --version)"

# The test's npm packages, as the lockfile pins them.
if [ ! -f "$root/web/node_modules/playwright-core/package.json" ] ||
  [ "$root/web/package-lock.json" -nt "$root/web/node_modules/.package-lock.json" ]; then
  command -v npm >/dev/null || fail "npm is missing"
  (cd "$root/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

# The site on a free port of 127.0.0.1, which the server names as it starts.
log=$(mktemp)
python3 -u -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9][0-9]*\).*/\1/p' "$log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || fail "the server did not start: $(cat "$log")"

cd "$root"
GAUSS_WEB_URL="http://127.0.0.1:$port/" GAUSS4="$gauss4" node --test --test-reporter=tap tests/web/*.test.mjs
