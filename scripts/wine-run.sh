#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine64, headless, in a wine
# prefix of its own (made on first use, kept for later runs; delete the folder
# to start afresh). The Windows libraries' DLLs are found through WINEPATH.
#   QORVEL_WINEPREFIX     the prefix folder (default ~/.cache/qorvel/wine64)
#   QORVEL_WIN_DEPS_PREFIX the Windows libraries (default /opt/qorvel-deps-win64)
set -euo pipefail
export WINEPREFIX=${QORVEL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/qorvel/wine64}
export WINEDEBUG=${WINEDEBUG:--all}
# No display: window and GPU tests skip as on a machine without a device; no
# mono or gecko installers in a prefix that only runs test programs.
export DISPLAY= WAYLAND_DISPLAY=
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Debian's wine64 keeps its programs beside its libraries.
PATH=/usr/lib/wine:$PATH
deps=${QORVEL_WIN_DEPS_PREFIX:-/opt/qorvel-deps-win64}
export WINEPATH="Z:${deps//\//\\}\\bin"
if [ ! -f "$WINEPREFIX/.qorvel-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Test runs start in parallel: one of them makes the prefix.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.qorvel-ready" ]; then
        wine64 wineboot --init >/dev/null 2>&1
        wineserver --wait
        touch "$WINEPREFIX/.qorvel-ready"
    fi
    flock -u 9
    exec 9>&-
fi
# Now and then wine's own loader stops at the very end of a run with
# "Inconsistency detected by ld.so: dl-fini.c ..." and exit code 127, after
# the program has done its work. Such a run is made again (at most twice);
# its output is held back until the run that counts, so that nothing is
# printed twice.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
    rc=0
    wine64 "$@" >"$out" 2>"$err" || rc=$?
    if [ "$rc" -eq 127 ] && [ "$attempt" -lt 3 ] && grep -q "Inconsistency detected by ld.so" "$err"; then
        continue
    fi
    # Wine also now and then fails to start a program at all: it ends at
    # once with an error code and prints nothing. A test program always
    # prints something, and a test list is never empty, so such a run is
    # made again too (a lost test list would drop that program's tests).
    if [ "$attempt" -lt 3 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
        if [ "$rc" -ne 0 ] || [[ " $* " == *" --gtest_list_tests "* ]]; then
            continue
        fi
    fi
    break
done
cat "$out"
cat "$err" >&2
exit "$rc"
