#!/usr/bin/env bash
# Cross-builds the test programs for Windows and runs them under wine64 in a
# throw-away wine prefix of the build's own, headless: the tests that need a
# GPU device or a window skip as on a machine without one.
#   QORVEL_WIN_BUILD    the build folder (default build-win64)
#   QORVEL_WINEPREFIX   the wine prefix (default <build>/wine64; made on first use)
#   QORVEL_JOBS         parallel jobs (default: all processors)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows

build=${QORVEL_WIN_BUILD:-build-win64}
jobs=${QORVEL_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DQORVEL_WINDOWS=ON >/dev/null
ninja -C "$build" -j "$jobs"
export QORVEL_WINEPREFIX=${QORVEL_WINEPREFIX:-$PWD/$build/wine64}
# One wine server for the whole run instead of one per test program.
PATH=/usr/lib/wine:$PATH
WINEPREFIX=$QORVEL_WINEPREFIX bash scripts/wine-run.sh cmd /c exit 0
WINEPREFIX=$QORVEL_WINEPREFIX wineserver -p
trap 'WINEPREFIX=$QORVEL_WINEPREFIX wineserver -k 2>/dev/null || true' EXIT
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
