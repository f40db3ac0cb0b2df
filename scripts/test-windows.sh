#!/usr/bin/env bash
# Cross-builds the test programs for Windows and runs them under wine64 in a
# throw-away wine prefix of the build's own, headless: the tests that need a
# GPU device or a window skip as on a machine without one.
#   QORVEL_WIN_BUILD    the build folder (default build-win64)
#   QORVEL_WINEPREFIX   the wine prefix (default <build>/wine64; made on first use)
#   QORVEL_JOBS         parallel compile jobs (default: see scripts/jobs.sh);
#                       the tests run one per processor
#   QORVEL_WIN_BATCH    test programs linked and run at a time (default 96)
# Every test program holds the whole game, statically linked: all of them at
# once would fill tens of gigabytes, so they are linked, run and deleted a
# batch at a time, and the build folder never holds more than one batch.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows

build=${QORVEL_WIN_BUILD:-build-win64}
. scripts/jobs.sh
jobs=${QORVEL_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DQORVEL_WINDOWS=ON >/dev/null
# The test programs, by target name; everything else (the program, the
# libraries, other tools) is built first.
targets=$(ninja -C "$build" -t targets all)
mapfile -t programs < <(sed -n 's|^tests/\([A-Za-z0-9_]*_test\)\.exe: .*|\1|p' <<<"$targets" | sort -u)
mapfile -t others < <(grep -v ': phony$' <<<"$targets" | sed -n 's|^\([^ ]*\.exe\): .*|\1|p' | grep -v '_test\.exe$' | sort -u)
if [ "${#programs[@]}" -eq 0 ]; then
    echo "no Windows test programs found in $build" >&2
    exit 1
fi
build_ninja "$build" "${others[@]}"
export QORVEL_WINEPREFIX=${QORVEL_WINEPREFIX:-$PWD/$build/wine64}
# One wine server for the whole run instead of one per test program. The
# first program (the prefix made, if new) starts wine's own background
# programs, which then stay: they must not hold a test's output open.
PATH=/usr/lib/wine:$PATH
export WINEPREFIX=$QORVEL_WINEPREFIX
bash scripts/wine-run.sh cmd /c exit 0 </dev/null >/dev/null 2>&1
wineserver -w
wineserver -p
bash scripts/wine-run.sh cmd /c exit 0 </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
# Left out on Windows, each for its reason:
# - death tests: their expected output is a POSIX regular expression, and
#   GoogleTest reads only its simple ones on Windows ("|", "(", "." across
#   lines); the same holds for two death checks in other suites;
# - the ELF test needs the Linux MIPS cross compiler;
# - the performance log test sets a variable to the empty string, which the
#   Windows C runtime takes for removing it.
skip='DeathTest\.|^LoaderRoutinesTest\.CasesEnteredFromOutsideStop$|^InterpTest\.HaltKeepsServingInterrupts$'
skip+='|^ElfTest\.CrossCompiledExecutableLoadsLikeObjcopy$|^Panel\.PerfLogWritesTheFirstThreeLinesEverySecondWithoutThePanel$'
# Wine now and then fails to start one program of a long parallel run (a
# test that ends at once with nothing printed, and passes when run again):
# the failed tests run once more, alone, and only a second failure counts.
# A batch's tests are those labelled with its programs' names.
run_batch() {  # label regex, then ctest's own arguments
    local labels=$1
    shift
    if ctest --test-dir "$build" --no-label-summary --output-on-failure -j "$jobs" -L "$labels" -E "$skip" "$@"; then
        return 0
    fi
    echo "running the failed tests once more" >&2
    # By name: the numbers of a new run need not be those of the last one.
    local failed
    failed=$({ sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true; } |
        sed 's/[][\\.^$*+?(){}|]/\\&/g' | paste -sd '|')
    # A run with no failed test listed ended for another reason (a test
    # list that could not be read): the batch is run again whole.
    local only=()
    if [ -n "$failed" ]; then only=(-R "^($failed)\$"); else only=(-j "$jobs"); fi
    if ! ctest --test-dir "$build" --no-label-summary --output-on-failure -L "$labels" "${only[@]}" -E "$skip" "$@"; then
        # What failed, last, where a shortened log still shows it.
        echo "failed again under wine:" >&2
        grep -E "Failure|Expected|Which is|Value of|Actual|exception|Error running" \
            "$build/Testing/Temporary/LastTest.log" | tail -n 40 >&2 || true
        return 1
    fi
}
batch=${QORVEL_WIN_BATCH:-96}
total=${#programs[@]}
for ((first = 0; first < total; first += batch)); do
    part=("${programs[@]:first:batch}")
    echo "[windows] test programs $((first + 1)) to $((first + ${#part[@]})) of $total"
    build_ninja "$build" "${part[@]}"
    run_batch "^($(IFS='|'; echo "${part[*]}"))\$" "$@"
    for name in "${part[@]}"; do rm -f "$build/tests/$name.exe"; done
done

# The windowed program's start-up failure reaches the standard error it was
# started with, and ends it with exit code 1.
data=$(mktemp -d)
set +e
err=$(QORVEL_DATA="Z:$data" bash scripts/wine-run.sh "$build/qorvel.exe" --iso missing.iso 2>&1 >/dev/null)
code=$?
set -e
rm -rf "$data"
if [ "$code" -ne 1 ] || ! grep -q "Cannot read the disc image" <<<"$err"; then
    echo "qorvel.exe --iso missing.iso: exit code $code, standard error: $err" >&2
    exit 1
fi
echo "qorvel.exe --iso missing.iso: exit code 1, \"Cannot read the disc image\" on standard error"
