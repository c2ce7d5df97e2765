#!/usr/bin/env bash
# The least stack the reader needs: the scripted cases (tests/cases) run with the
# headless program under `ulimit -s N` (the test program's PQV_CHILD_STACK_KIB=N),
# N bisected between 64 KiB, which no case passes, and the handheld's 1 024 KiB
# until the step is 4 KiB; the figure is the least N at which every case passes,
# each N run RUNS times (a stack that passes once and fails once counts as
# failing). Not a test: nothing fails on the figure, but ctest runs every case
# at the guard (tests/CMakeLists.txt, StackGuard.*), set near it, so that a
# deeper stack shows there first.
#
# bench/stack_floor.sh [--build DIR] [--runs RUNS] [--short]
# --short: the guard passes and 64 KiB fails, each once (for scripts/test).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build runs=2 short=0
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --short) short=1; shift ;;
    *) echo "usage: bench/stack_floor.sh [--build DIR] [--runs RUNS] [--short]" >&2; exit 2 ;;
  esac
done
tests=$build/tests/pqv-tests
[ -x "$tests" ] || { echo "no $tests: build the tree first" >&2; exit 1; }
guard=$(sed -n 's/^set(PQV_STACK_GUARD_KIB \([0-9]*\)).*/\1/p' tests/CMakeLists.txt)
[ -n "$guard" ] || { echo "no PQV_STACK_GUARD_KIB in tests/CMakeLists.txt" >&2; exit 1; }

# Whether every case passes with a stack of $1 KiB, $2 times in a row.
passes() {
  local run
  for ((run = 0; run < $2; run++)); do
    PQV_CHILD_STACK_KIB=$1 "$tests" --gtest_filter='Cases/*' >/dev/null 2>&1 || return 1
  done
}

if [ "$short" = 1 ]; then
  passes "$guard" 1 || { echo "FAIL: the cases do not pass with the guard's $guard KiB of stack" >&2; exit 1; }
  ! passes 64 1 || { echo "FAIL: the cases pass with 64 KiB of stack: the limit is not applied" >&2; exit 1; }
  echo "stack: the cases pass with the guard's $guard KiB and fail with 64 KiB"
  exit 0
fi
low=64 high=1024
passes "$high" "$runs" || { echo "the cases fail with $high KiB of stack" >&2; exit 1; }
while [ $((high - low)) -gt 4 ]; do
  middle=$(((low + high) / 2 / 4 * 4))
  if passes "$middle" "$runs"; then high=$middle; else low=$middle; fi
done
echo "stack: every case passes with $high KiB and not with $low KiB ($runs runs each); the guard is $guard KiB" \
  "($((guard - high)) KiB above)"
