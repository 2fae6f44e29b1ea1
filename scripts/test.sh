#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a
# normal build, one with the address and undefined-behaviour sanitizers, and
# one on the MPFR arithmetic backend (the one for machines without the x87
# extended format; on such a machine the first two use it already). Ends with
# a check that the sources follow .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAUSS_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

cmake -S . -B build-mpfr -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAUSS_EXTENDED_BACKEND=mpfr
cmake --build build-mpfr -j "$jobs"
ctest --test-dir build-mpfr --output-on-failure -j "$jobs"
bash tests/classroom/same_bytes.sh build build-mpfr

mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find core window app tests bench -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"
echo "Formatting: ${#sources[@]} files follow .clang-format"
