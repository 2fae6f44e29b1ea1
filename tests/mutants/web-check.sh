#!/usr/bin/env bash
# The judge of a mutant in the browser code, for scripts/mutants.sh, run in
# the scratch copy's sources: the copy's web build (configured on first use,
# in its build-web/, against the scratch native build named by
# GAUSS_MUTANT_BUILD for the comparisons with native gauss4), rebuilt, then
#
#   bash tests/mutants/web-check.sh engine   # the engine's suites under Node
#                                            # (wasm_api, wasm_classroom),
#                                            # then the page in Chromium
#   bash tests/mutants/web-check.sh page     # the page in Chromium
#
# The page's random systems are tests/web/run.sh's (GAUSS_WEB_SYSTEMS, 1000),
# drawn from a fixed seed (GAUSS_TEST_SEED, 1 here): the same systems for the
# unmutated copy and each mutant, so that a failure is the mutant's and not a
# draw whose runs miss one of the endings the test asks for. Exit status 0
# when every test passed.
set -euo pipefail
native=${GAUSS_MUTANT_BUILD:?"the scratch native build (scripts/mutants.sh sets it)"}
deps=${GAUSS_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/gauss4/web-deps}
jobs=${GAUSS_MUTANT_JOBS:-6}
if [ ! -f build-web/build.ninja ]; then
  cmake --preset web -DGAUSS_WEB_DEPS="$deps" -DGAUSS_NATIVE_BUILD="$native"
fi
cmake --build build-web -j "$jobs"
case ${1:-} in
  engine)
    ctest --test-dir build-web -j "$jobs" --output-on-failure -R '^wasm_(api|classroom)$'
    ;;
  page) ;;
  *)
    echo "usage: bash tests/mutants/web-check.sh engine|page" >&2
    exit 2
    ;;
esac
GAUSS_TEST_SEED=${GAUSS_TEST_SEED:-1} bash tests/web/run.sh build-web/web "$native/bin/gauss4"
