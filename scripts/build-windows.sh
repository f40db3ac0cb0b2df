#!/usr/bin/env bash
# Cross-builds the Windows x86-64 program and packs dist/qorvel-win64.zip:
# qorvel.exe, the DLLs it loads from the Windows libraries, and the README.
# Needs `scripts/setup.sh --windows` (run first when something is missing).
#   QORVEL_WIN_BUILD  the build folder (default build-win64)
#   QORVEL_JOBS       parallel compile jobs (default: see scripts/jobs.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows

build=${QORVEL_WIN_BUILD:-build-win64}
deps=${QORVEL_WIN_DEPS_PREFIX:-/opt/qorvel-deps-win64}
. scripts/jobs.sh
jobs=${QORVEL_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DQORVEL_WINDOWS=ON >/dev/null
build_ninja "$build" qorvel

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/qorvel" dist
cp "$build/qorvel.exe" "$stage/qorvel/"
cp README.md "$stage/qorvel/"

# The DLLs the program imports, and theirs in turn, that come from the
# Windows libraries (the system's own are on every Windows).
imports() { x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ {print $3}'; }
todo=("$stage/qorvel/qorvel.exe")
while [ "${#todo[@]}" -gt 0 ]; do
    file=${todo[0]}
    todo=("${todo[@]:1}")
    for dll in $(imports "$file"); do
        [ -f "$deps/bin/$dll" ] && [ ! -f "$stage/qorvel/$dll" ] || continue
        cp "$deps/bin/$dll" "$stage/qorvel/"
        todo+=("$stage/qorvel/$dll")
    done
done

rm -f dist/qorvel-win64.zip
(cd "$stage" && zip -q -r -X "$OLDPWD/dist/qorvel-win64.zip" qorvel)
echo "dist/qorvel-win64.zip: $(cd "$stage/qorvel" && ls | tr '\n' ' ')"
