#!/usr/bin/env bash
# Builds the C and C++ libraries of the web build for WebAssembly with
# Emscripten, from Debian 12's own source packages, into PREFIX (the web
# build calls it with build-web/deps): GMP and MPFR (the exact reference and
# the arithmetic backend), and zlib, libzip and pugixml (the workbooks that
# gauss4 for Node reads). The versions are pinned and the SHA-256 of each
# package's .dsc is checked here; apt checks the .dsc against the signed
# Sources index of the archive, and dpkg-source the tarballs against the
# checksums of the .dsc, so the same bytes are built on every machine. Each
# library keeps a stamp of its version and of its recipe below: a second
# run builds only what changed.
#
#   bash scripts/build-web-deps.sh PREFIX
set -euo pipefail

prefix=${1:?usage: build-web-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
# One build at a time in a prefix that several build trees may share.
exec 9>"$prefix/.lock"
flock 9

# package version sha256-of-the-.dsc, in the order they are built
sources=(
  "gmp 2:6.2.1+dfsg1-1.1 2831ed4f83bc3304c2403474b335652ab2dc507cd517de44414d9142171748f0"
  "mpfr4 4.2.0-1 bfd38815d4d79f9ea3f14d94f61a075a0914ecbe4ef9666b7f6597340a60c250"
  "zlib 1:1.2.13.dfsg-1 3fa1e6b2fc525062aa88207dda52fed8e045373c809d362fe8a2bfbf7cf515a8"
  "libzip 1.7.3-1 2b905c3e6277bb4ae62c4464c5c7bbbd6661715d5b3c0f94523c34df6d1f4d1e"
  "pugixml 1.13-0.2 f0ef481b50b6d01b04269fe109a2cace8d9dad6f6eb089f1c9aac5a0913aa7c2"
)
cflags="-O2 -ffp-contract=off"

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's JavaScript tools (acorn)
export EMCC_SKIP_SANITY_CHECK=1
jobs=${GAUSS_WEB_DEPS_JOBS:-$(nproc)}
log="$prefix/build.log"

step() {
  echo "build-web-deps: $1"
  shift
  "$@" >>"$log" 2>&1 || { echo "build-web-deps: failed; see $log" >&2; tail -n 20 "$log" >&2; exit 1; }
}

# The recipes, each run in its package's unpacked source. Static libraries
# only, so whoever links one links what it needs after it (the .pc files say
# so).

# GMP in portable C (no assembly for an unknown host), 32-bit limbs. Debian
# leaves the documentation out of its source (it runs autoreconf on a
# configure.ac without it); an empty folder stands in for it here.
build_gmp() {
  mkdir -p doc
  local targets="all install install-exec install-data uninstall check installcheck clean distclean mostlyclean maintainer-clean"
  printf '%s:\n.PHONY: %s\n' "$targets" "$targets" > doc/Makefile.in
  step "configuring GMP" emconfigure ./configure --host=none --build="$(./config.guess)" \
    --disable-assembly --enable-cxx --disable-shared --enable-static --prefix="$prefix" \
    CFLAGS="$cflags" CXXFLAGS="$cflags -fexceptions"
  step "building GMP" emmake make -j "$jobs"
  step "installing GMP" emmake make install
}

# MPFR without thread-local caches (the module runs on one thread).
build_mpfr4() {
  step "configuring MPFR" emconfigure ./configure --host=none --build="$(./config.guess)" \
    --disable-shared --enable-static --disable-thread-safe --with-gmp="$prefix" \
    --prefix="$prefix" CFLAGS="$cflags"
  step "building MPFR" emmake make -j "$jobs" -C src
  step "installing MPFR" emmake make -C src install
  step "installing MPFR's pkg-config file" make install-pkgconfigDATA
  sed -i '/^Libs:/s/$/ -lgmp/' "$prefix/lib/pkgconfig/mpfr.pc"
}

build_zlib() {
  step "configuring zlib" env CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix"
  step "building zlib" emmake make -j "$jobs" libz.a
  step "installing zlib" emmake make install
}

# libzip with deflate alone, the method of every .xlsx and .ods. CMake cannot
# read type sizes from a WebAssembly program: wasm32's are given.
build_libzip() {
  local sizes=(INT8_T_LIBZIP=1 UINT8_T_LIBZIP=1 INT16_T_LIBZIP=2 UINT16_T_LIBZIP=2
               INT32_T_LIBZIP=4 UINT32_T_LIBZIP=4 INT64_T_LIBZIP=8 UINT64_T_LIBZIP=8
               SHORT_LIBZIP=2 INT_LIBZIP=4 LONG_LIBZIP=4 LONG_LONG_LIBZIP=8
               SIZEOF_OFF_T=8 SIZEOF_SIZE_T=4)
  local settings=() size type
  for size in "${sizes[@]}"; do settings+=("-D$size" "-DHAVE_${size%%=*}=TRUE"); done
  for type in __INT8_LIBZIP __INT16_LIBZIP __INT32_LIBZIP __INT64_LIBZIP; do
    settings+=("-D$type=" "-DHAVE_$type=")
  done
  step "configuring libzip" emcmake cmake -S . -B wasm-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$cflags" -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF "${settings[@]}"
  step "building libzip" cmake --build wasm-build -j "$jobs"
  step "installing libzip" cmake --install wasm-build
  sed -i '/^Libs:/s/$/ -lz/' "$prefix/lib/pkgconfig/libzip.pc"
}

build_pugixml() {
  step "configuring pugixml" emcmake cmake -S . -B wasm-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cflags -fexceptions" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix"
  step "building pugixml" cmake --build wasm-build -j "$jobs"
  step "installing pugixml" cmake --install wasm-build
}

# What is to be built: each package whose stamp differs from its version,
# its recipe and the compiler.
compiler=$(emcc --version 2>/dev/null | sed -n 1p)  # sed reads it all: no broken pipe
mkdir -p "$prefix/stamps"
todo=()
for entry in "${sources[@]}"; do
  read -r package version _ <<<"$entry"
  recipe="$version $compiler $cflags $(declare -f "build_$package" | sha256sum)"
  stamp="$prefix/stamps/$package"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] || todo+=("$entry")
done
[ ${#todo[@]} -eq 0 ] && exit 0
: > "$log"

# A private apt folder with deb-src for bookworm, so the machine's own apt
# settings stay as they are.
apt="$prefix/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$prefix/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  > "$apt/sources.list"
apt_options=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=-
             -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
             -o APT::Sandbox::User=root)
echo "build-web-deps: fetching the Debian sources"
apt-get -qq "${apt_options[@]}" update
wanted=()
for entry in "${todo[@]}"; do
  read -r package version _ <<<"$entry"
  wanted+=("$package=$version")
done
(cd "$prefix/src" && apt-get -qq "${apt_options[@]}" source --download-only "${wanted[@]}")

# Each pinned .dsc, then the tarballs it names (dpkg-source checks their
# sizes and checksums against the .dsc and applies Debian's patches), then
# the recipe.
for entry in "${todo[@]}"; do
  read -r package version sha256 <<<"$entry"
  dsc="$prefix/src/${package}_${version#*:}.dsc"
  echo "$sha256  $dsc" | sha256sum --check --quiet ||
    { echo "build-web-deps: $dsc is not the pinned one" >&2; exit 1; }
  rm -rf "${prefix:?}/src/$package" "$prefix/stamps/$package"
  (cd "$prefix/src" && dpkg-source --no-check -x "$dsc" "$package" >/dev/null)
  (cd "$prefix/src/$package" && "build_$package")
  echo "$version $compiler $cflags $(declare -f "build_$package" | sha256sum)" > "$prefix/stamps/$package"
done
echo "build-web-deps: the libraries are in $prefix"
