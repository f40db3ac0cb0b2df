#!/usr/bin/env bash
# Builds everything and runs all tests. Installs missing dependencies first.
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  an AddressSanitizer + UBSan build in build-asan/
#   scripts/test.sh --tsan      a ThreadSanitizer build in build-tsan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

dir=build
flags=()
case "${1:-}" in
  --sanitize) dir=build-asan; flags=(-DQORVEL_SANITIZE=ON -DQORVEL_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  --tsan) dir=build-tsan; flags=(-DQORVEL_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  "") ;;
  *) echo "usage: $0 [--sanitize|--tsan]" >&2; exit 2 ;;
esac

. scripts/jobs.sh
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
build_ninja "$dir"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
