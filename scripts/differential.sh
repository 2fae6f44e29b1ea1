#!/usr/bin/env bash
# The full differential run: a million random systems and a million random
# number texts, each on both arithmetic backends, compared bit for bit and text
# for text. Arguments (all optional): seed, systems, texts.
#   bash scripts/differential.sh [seed [systems [texts]]]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAUSS_TESTS=ON
cmake --build build -j "$(nproc)" --target gauss_differential_run
build/bin/gauss_differential_run "$@"
