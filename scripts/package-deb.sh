#!/usr/bin/env bash
# Builds the Debian package (build-deb/gauss4_<version>_<arch>.deb) from a
# fresh Release tree with Debian's own compiler flags (dpkg-buildflags:
# optimisation and hardening), shows its control data and checks it with
# lintian, which must find no error.
#   bash scripts/package-deb.sh
# Install and try it with: apt-get install ./build-deb/gauss4_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run dpkg-dev lintian
# CMake reads CXXFLAGS and LDFLAGS once, when a tree is configured; Debian's
# preprocessor flags (_FORTIFY_SOURCE) go in with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
rm -rf build-deb
cmake --preset release -B build-deb -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build-deb -j "$(nproc)"
(cd build-deb && cpack -G DEB)

package=$(ls build-deb/gauss4_*.deb)
dpkg-deb --info "$package"
echo "== lintian $package"
lintian --info --display-info "$package"
