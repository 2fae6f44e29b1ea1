#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a
# normal build, one with the address and undefined-behaviour sanitizers, and
# one on the MPFR arithmetic backend (the one for machines without the x87
# extended format; on such a machine the first two use it already); then the
# browser engine in WebAssembly, compared with the normal build under Node. Ends with
# a check that the sources follow .clang-format; the names are checked against
# .clang-tidy after the first build, and the fuzz targets build and run briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh all
jobs=$(nproc)

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"
bash scripts/check-names.sh build
python3 scripts/check-layers.py
bash scripts/check-deps-doc.sh  # every installed package is said what it is for
python3 scripts/check-doc-links.py  # the links of the README and docs/
bash scripts/test-install.sh build
bash tests/accessibility/atspi_check.sh

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset mpfr
cmake --build --preset mpfr -j "$jobs"
ctest --preset mpfr -j "$jobs"
bash tests/classroom/same_bytes.sh build build-mpfr

# The browser engine: WebAssembly with Emscripten (GMP and MPFR built once
# into build-web/deps), its tests under Node against build/'s gauss4.
cmake --preset web
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"
bash tests/web/run.sh  # the page in Chromium headless, against build/'s gauss4

bash scripts/test-arm64.sh  # aarch64 cross build: its suites under qemu, compared with build/
bash fuzz/run.sh 10  # the fuzz targets build with clang and each runs 10 s from its seeds

source scripts/folders.sh
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find $(source_folders) -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"
echo "Formatting: ${#sources[@]} files follow .clang-format"
