#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and one with the address and undefined-behaviour sanitizers. Ends
# with a check that the sources follow .clang-format.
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

mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find core window app tests bench -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"
echo "Formatting: ${#sources[@]} files follow .clang-format"
