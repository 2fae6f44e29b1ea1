#!/usr/bin/env bash
# The mutation check: plants each fault of tests/mutants/*.sed, one at a time,
# in a scratch copy of the sources, rebuilds, runs the whole test suite and
# prints a table: killed (some test failed), survived (every test passed) or
# did not build. A mutant whose file says "# equivalent: <reason>" changes no
# behaviour the program promises; it is expected to survive and is counted
# apart. One that says "# check: <command>" is judged by that command instead
# of CTest (for code whose tests run outside CTest). Run by hand, not by
# scripts/test.sh:
#
#   bash scripts/mutants.sh                 # the whole tree
#   bash scripts/mutants.sh study-          # one area: the names begin with its folder
#   bash scripts/mutants.sh core-solver- classroom-work-check-  # or with a file's
#
# The scratch copy and its build (-O2 without debug information, no
# sanitizers) live in
# $GAUSS_MUTANT_DIR (default /tmp/gauss-mutants-$USER) and are reused between
# runs: only the files that changed are copied again, so after the first build
# each mutant costs one incremental rebuild and one run of the suite. The
# sources are those of the working tree, committed or not. Exit status: 0 when
# every mutant not marked equivalent was killed and every marked one survived.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scratch=${GAUSS_MUTANT_DIR:-/tmp/gauss-mutants-${USER:-$(id -un)}}
jobs=${GAUSS_MUTANT_JOBS:-6}
export GAUSS_MUTANT_JOBS=$jobs  # for the checks outside CTest
src=$scratch/src
build=$scratch/build
mkdir -p "$src" "$build"

# Copy the working tree into the scratch copy, file by file and only where the
# content differs, so that the build stays incremental.
sync_sources() {
  local file
  while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    if ! cmp -s "$file" "$src/$file"; then
      mkdir -p "$(dirname "$src/$file")"
      cp "$file" "$src/$file"
    fi
  done < <(git ls-files -z --cached --others --exclude-standard)
}

header() {  # header <mutant file> <key>: the value of "# key: value"
  sed -n "s/^# $2: //p" "$1" | head -n 1
}

sync_sources
echo "Building the unmutated copy in $build"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DGAUSS_WERROR=ON -DGAUSS_TESTS=ON -DGAUSS_BENCHMARKS=ON >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log"; exit 1; }
# GAUSS_MUTANT_CTEST_ARGS: more arguments for CTest, such as -E NAME for a
# test that fails on the unmutated copy for a reason of its own (the run says
# which it leaves out).
read -r -a ctest_args <<<"${GAUSS_MUTANT_CTEST_ARGS:-}"
[ ${#ctest_args[@]} -gt 0 ] && echo "CTest with: ${ctest_args[*]}"
if ! ctest --test-dir "$build" -j "$jobs" "${ctest_args[@]}" >"$scratch/ctest.log" 2>&1; then
  tail -n 30 "$scratch/ctest.log"
  echo "The unmutated suite fails: no mutant can be judged" >&2
  exit 1
fi

# judge <check>: the suite passes on the mutated copy. The suite is CTest's,
# or for a mutant that only a check outside CTest can kill (the browser's
# tests, say) that check: a command run in the scratch copy's sources with
# GAUSS_MUTANT_BUILD naming the build.
judge() {
  if [ -n "$1" ]; then
    (cd "$src" && GAUSS_MUTANT_BUILD=$build timeout 900 bash -c "$1")
  else
    timeout 900 ctest --test-dir "$build" -j "$jobs" --stop-on-failure "${ctest_args[@]}"
  fi
}

mutants=()
for mutant in tests/mutants/*.sed; do
  name=$(basename "$mutant" .sed)
  if [ $# -gt 0 ]; then
    selected=false
    for prefix in "$@"; do [[ $name == "$prefix"* ]] && selected=true; done
    $selected || continue
  fi
  mutants+=("$mutant")
done

# Each check outside CTest must pass on the unmutated copy first, or a
# failure it gives a mutant would not be the mutant's: the first run of a
# check may also build what it needs (the web build, say), untimed.
checks=()
for mutant in "${mutants[@]}"; do
  check=$(header "$mutant" check)
  [ -z "$check" ] && continue
  seen=false
  for c in "${checks[@]}"; do [ "$c" = "$check" ] && seen=true; done
  $seen && continue
  checks+=("$check")
  echo "Running on the unmutated copy: $check"
  if ! (cd "$src" && GAUSS_MUTANT_BUILD=$build bash -c "$check") >"$scratch/check-${#checks[@]}.log" 2>&1; then
    tail -n 30 "$scratch/check-${#checks[@]}.log"
    echo "The check fails on the unmutated copy: no mutant it judges can be judged" >&2
    exit 1
  fi
done

killed=0 survived=0 unbuilt=0 equivalent=0 wrong=0
rows=()
for mutant in "${mutants[@]}"; do
  name=$(basename "$mutant" .sed)
  target=$(header "$mutant" file)
  reason=$(header "$mutant" equivalent)
  check=$(header "$mutant" check)
  if [ -z "$target" ] || [ ! -f "$src/$target" ]; then
    echo "$name: no '# file:' header naming a source file" >&2
    exit 1
  fi
  cp "$src/$target" "$scratch/original"
  sed -i -f "$root/$mutant" "$src/$target"
  if cmp -s "$src/$target" "$scratch/original"; then
    # The source no longer has the text the mutant changes: the list is stale.
    result="did not apply"
    wrong=$((wrong + 1))
  elif ! cmake --build "$build" -j "$jobs" >"$scratch/$name.build.log" 2>&1; then
    result="did not build"
    unbuilt=$((unbuilt + 1))
  elif judge "$check" >"$scratch/$name.ctest.log" 2>&1; then
    if [ -n "$reason" ]; then
      result="survived (equivalent)"
      equivalent=$((equivalent + 1))
    else
      result="SURVIVED"
      survived=$((survived + 1))
    fi
  else
    if [ -n "$reason" ]; then
      result="killed, though marked equivalent"
      wrong=$((wrong + 1))
    else
      killed=$((killed + 1))
      result="killed"
      # The first failed test: CTest's "N - name", or node's TAP "not ok N - name".
      if [ -z "$check" ]; then
        failed=$(grep -m 1 -oE '[0-9]+ - [^ ]+' "$scratch/$name.ctest.log" | sed 's/^[0-9]* - //' || true)
      else
        failed=$(grep -m 1 -E '^ *(not ok [0-9]+ - |[0-9]+/[0-9]+ Test +#[0-9]+: [^ ]+ \.*\**Failed)' "$scratch/$name.ctest.log" |
          sed -E 's/^ *not ok [0-9]+ - //; s/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+).*/\1/' | cut -c 1-60 || true)
      fi
      [ -n "$failed" ] && result="killed ($failed)"
    fi
  fi
  # Back to the original; a fresh modification time makes the next build
  # compile it again.
  cp "$scratch/original" "$src/$target"
  touch "$src/$target"
  rows+=("$(printf '%-44s %-34s %s' "$name" "$target" "$result")")
  echo "${rows[-1]}"
done
cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1 || true

echo
printf '%-44s %-34s %s\n' "mutant" "file" "result"
printf '%s\n' "${rows[@]}"
echo
echo "mutants: ${#mutants[@]}  killed: $killed  survived: $survived  did not build: $unbuilt" \
  " equivalent (survived): $equivalent  list faults: $wrong"
[ "$survived" -eq 0 ] && [ "$wrong" -eq 0 ]
