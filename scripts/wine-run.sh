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
exec wine64 "$@"
