#!/usr/bin/env bash
# Builds the program (installing missing dependencies first) and starts it
# with the given arguments, for example:  scripts/run.sh --iso ~/games/qorvel.iso
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
. scripts/jobs.sh
build_ninja build qorvel
exec "$here/build/qorvel" "$@"
