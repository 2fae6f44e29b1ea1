#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing; uses sudo when not run as root. Extra packages given as
# arguments are installed the same way (fuzz/run.sh asks for clang).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev libmpfr-dev
  locales clang-format fonts-dejavu-core libx11-dev
  libgmp-dev  # the exact reference of the batch tool (gmpxx)
  python3-sympy chromium  # tests only: SymPy as the exact reference's peer, the HTML page's DOM
  libeigen3-dev liblapacke-dev  # benchmark peers only
  librsvg2-bin desktop-file-utils appstream  # the icon's sizes; checks of the installed files
  python3  # the classroom tests check the generator and the checker with exact fractions
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
