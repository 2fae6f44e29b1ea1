#!/usr/bin/env bash
# Builds GMP and MPFR for WebAssembly with Emscripten, from Debian 12's own
# source packages, into PREFIX (the web build calls it with build-web/deps).
# The versions are pinned and the SHA-256 of each package's .dsc is checked
# here; apt checks the .dsc against the signed Sources index of the archive,
# and dpkg-source the tarballs against the checksums of the .dsc, so the same
# bytes are built on every machine. A stamp records what was built with which
# flags (this script's own text): a second run does nothing.
#
#   bash scripts/build-web-deps.sh PREFIX
set -euo pipefail

prefix=${1:?usage: build-web-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

# package version sha256-of-the-.dsc
sources=(
  "gmp 2:6.2.1+dfsg1-1.1 2831ed4f83bc3304c2403474b335652ab2dc507cd517de44414d9142171748f0"
  "mpfr4 4.2.0-1 bfd38815d4d79f9ea3f14d94f61a075a0914ecbe4ef9666b7f6597340a60c250"
)
cflags="-O2 -ffp-contract=off"
# GMP in portable C (no assembly for an unknown host), 32-bit limbs; MPFR
# without thread-local caches (the module runs on one thread).
gmp_configure=(--host=none --disable-assembly --enable-cxx --disable-shared --enable-static)
mpfr_configure=(--host=none --disable-shared --enable-static --disable-thread-safe)

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's JavaScript tools (acorn)
export EMCC_SKIP_SANITY_CHECK=1
jobs=${GAUSS_WEB_DEPS_JOBS:-4}

stamp="$prefix/stamp"
wanted="$(sha256sum < "${BASH_SOURCE[0]}")
$(emcc --version | head -n 1)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && [ -f "$prefix/lib/libmpfr.a" ]; then
  exit 0
fi
rm -rf "$prefix/src" "$prefix/include" "$prefix/lib" "$stamp"

# A private apt folder with deb-src for bookworm, so the machine's own apt
# settings stay as they are.
apt="$prefix/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$prefix/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  > "$apt/sources.list"
apt_options=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=-
             -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
             -o APT::Sandbox::User=root)
echo "build-web-deps: fetching the Debian sources of GMP and MPFR"
apt-get -qq "${apt_options[@]}" update
wanted_sources=()
for entry in "${sources[@]}"; do
  read -r package version _ <<<"$entry"
  wanted_sources+=("$package=$version")
done
(cd "$prefix/src" && apt-get -qq "${apt_options[@]}" source --download-only "${wanted_sources[@]}")

# The pinned .dsc files, then the tarballs they name (dpkg-source checks
# their sizes and checksums against the .dsc and applies Debian's patches).
for entry in "${sources[@]}"; do
  read -r package version sha256 <<<"$entry"
  dsc="$prefix/src/${package}_${version#*:}.dsc"
  echo "$sha256  $dsc" | sha256sum --check --quiet ||
    { echo "build-web-deps: $dsc is not the pinned one" >&2; exit 1; }
  (cd "$prefix/src" && dpkg-source --no-check -x "$dsc" "$package" >/dev/null)
done

log="$prefix/build.log"
: > "$log"
step() {
  echo "build-web-deps: $1"
  shift
  "$@" >>"$log" 2>&1 || { echo "build-web-deps: failed; see $log" >&2; tail -n 20 "$log" >&2; exit 1; }
}

# Debian leaves the documentation out of its GMP source (it runs autoreconf
# on a configure.ac without it); an empty folder stands in for it here.
gmp="$prefix/src/gmp"
mkdir -p "$gmp/doc"
targets="all install install-exec install-data uninstall check installcheck clean distclean mostlyclean maintainer-clean"
printf '%s:\n.PHONY: %s\n' "$targets" "$targets" > "$gmp/doc/Makefile.in"
cd "$gmp"
step "configuring GMP" emconfigure ./configure "${gmp_configure[@]}" --build="$(./config.guess)" \
  --prefix="$prefix" CFLAGS="$cflags" CXXFLAGS="$cflags -fexceptions"
step "building GMP" emmake make -j "$jobs"
step "installing GMP" emmake make install

cd "$prefix/src/mpfr4"
step "configuring MPFR" emconfigure ./configure "${mpfr_configure[@]}" --build="$(./config.guess)" \
  --with-gmp="$prefix" --prefix="$prefix" CFLAGS="$cflags"
step "building MPFR" emmake make -j "$jobs" -C src
step "installing MPFR" emmake make -C src install
step "installing MPFR's pkg-config file" make install-pkgconfigDATA
# Static libraries only: whoever links MPFR links GMP after it.
sed -i '/^Libs:/s/$/ -lgmp/' "$prefix/lib/pkgconfig/mpfr.pc"

echo "$wanted" > "$stamp"
echo "build-web-deps: GMP and MPFR are in $prefix"
