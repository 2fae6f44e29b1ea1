#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing; uses sudo when not run as root. Extra packages given as
# arguments are installed the same way (fuzz/run.sh asks for clang).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev libmpfr-dev libgmp-dev
  locales clang-format clang-tidy fonts-dejavu-core fonts-freefont-ttf libx11-dev
  xvfb dbus-bin at-spi2-core python3-pyatspi  # the AT-SPI check
  python3-sympy chromium  # tests only: SymPy as the exact reference's peer, the HTML page's DOM
  libeigen3-dev liblapacke-dev  # benchmark peers only
  librsvg2-bin desktop-file-utils appstream  # the icon's sizes; checks of the installed files
  g++-aarch64-linux-gnu qemu-user libmpfr-dev:arm64 libgmp-dev:arm64 libgtest-dev:arm64  # the arm64 cross build
  python3  # the classroom tests check the generator and the checker with exact fractions
  emscripten dpkg-dev m4  # the browser build (web): Emscripten; GMP and MPFR from Debian's sources
  "$@"
)

# A name without an architecture means the machine's own (or "all"): with
# arm64 packages beside, libmpfr-dev:arm64 alone must not count as libmpfr-dev.
native=$(dpkg --print-architecture)
missing=()
for package in "${packages[@]}"; do
  wanted="$native|all"
  [[ $package == *:* ]] && wanted=${package##*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$package" 2>/dev/null |
    grep -qE "^($wanted) install ok installed" || missing+=("$package")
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
