#!/usr/bin/env bash
# Installs the Debian packages of the named tiers, and only those that are
# missing; uses sudo when not run as root.
#
#   bash scripts/install-deps.sh [--list] [TIER...] [PACKAGE...]
#
# TIER is one of the tiers below or "all" (every tier, also when nothing is
# named); a tier brings the tiers it builds on along. Any other argument is a
# package installed the same way (scripts/screenshots.sh asks for openbox).
# With --list, the packages are printed, one a line, and nothing is installed.
# scripts/run.sh installs the tier "run", scripts/test.sh all of them.
# docs/packaging.md says what each package is for.
set -euo pipefail

# The tiers, in order; each line: the packages, and the tiers it builds on.
tiers=(run test cross web)
declare -A packages needs
# Building and running the three programs (the release preset).
packages[run]="g++ cmake ninja-build pkg-config qt6-base-dev libcli11-dev libmpfr-dev libgmp-dev
  librsvg2-bin fonts-dejavu-core fonts-freefont-ttf
  libzip-dev libpugixml-dev libxlsxwriter-dev gettext"
needs[run]=""
# The test command: the suites and their independent references, the
# benchmarks and their peers, the checks of names, format and installed files,
# the AT-SPI walk, the fuzz targets.
packages[test]="git libgtest-dev libbenchmark-dev nlohmann-json3-dev locales python3 python3-sympy
  chromium libeigen3-dev liblapacke-dev libx11-dev clang-format clang-tidy clang-14 libclang-rt-14-dev
  xvfb dbus-bin at-spi2-core python3-pyatspi xdotool desktop-file-utils appstream fontconfig
  libreoffice-calc-nogui python3-jsonschema bash-completion"
needs[test]="run"
# The aarch64 cross build, its suites under qemu-user (scripts/test-arm64.sh).
packages[cross]="g++-aarch64-linux-gnu qemu-user libmpfr-dev:arm64 libgmp-dev:arm64 libgtest-dev:arm64
  libzip-dev:arm64 libpugixml-dev:arm64 libxlsxwriter-dev:arm64"
needs[cross]="run test"
# The browser edition's build and checks.
packages[web]="emscripten dpkg-dev m4 chromium poppler-utils"
needs[web]="run"

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
wanted=()
add_tier() {
  local tier=$1 base
  for base in ${needs[$tier]}; do add_tier "$base"; done
  # shellcheck disable=SC2206  # the lists are words on purpose
  wanted+=(${packages[$tier]})
}
[ $# -gt 0 ] || set -- all
for argument in "$@"; do
  if [ "$argument" = all ]; then
    for tier in "${tiers[@]}"; do add_tier "$tier"; done
  elif [ -n "${packages[$argument]+set}" ]; then
    add_tier "$argument"
  else
    wanted+=("$argument")
  fi
done

if $list; then
  printf '%s\n' "${wanted[@]}" | awk 'NF && !seen[$0]++'
  exit 0
fi

# A name without an architecture means the machine's own (or "all"): with
# arm64 packages beside, libmpfr-dev:arm64 alone must not count as libmpfr-dev.
native=$(dpkg --print-architecture)
missing=()
for package in $(printf '%s\n' "${wanted[@]}" | awk 'NF && !seen[$0]++'); do
  architectures="$native|all"
  [[ $package == *:* ]] && architectures=${package##*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$package" 2>/dev/null |
    grep -qE "^($architectures) install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Packages of another architecture (name:arm64) need it added to dpkg first.
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\([a-z0-9]*\)$/\1/p' | sort -u); do
  dpkg --print-foreign-architectures | grep -qx "$arch" || "${sudo[@]}" dpkg --add-architecture "$arch"
done
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
