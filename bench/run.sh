#!/usr/bin/env bash
# Runs every benchmark program (or the ones named) five times over and prints
# one table: each benchmark, its time, the plain loop it is measured
# against, the ratio, its goal and whether the goal is met, from the medians
# of the five runs. The goals stand in each program's source beside the
# benchmark, as lines of the form bench/table.py describes.
#
#   bench/run.sh                       # build/ programs, all of them
#   bench/run.sh -b build-rel text_bench rp_world_bench
#   bench/run.sh -r results/           # keep each program's JSON there
#   bench/run.sh -t results/           # only print the table of kept JSON
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
results=""
table_only=0
while getopts "b:r:t:" opt; do
    case $opt in
    b) build=$OPTARG ;;
    r) results=$OPTARG ;;
    t) results=$OPTARG; table_only=1 ;;
    *) echo "usage: $0 [-b build-dir] [-r results-dir | -t results-dir] [program...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ -z "$results" ]; then
    results=$(mktemp -d)
    trap 'rm -rf "$results"' EXIT
fi
mkdir -p "$results"
if [ "$table_only" = 0 ]; then
    if [ $# -gt 0 ]; then programs=("$@"); else
        programs=()
        for p in "$build"/bench/*_bench; do programs+=("$(basename "$p")"); done
    fi
    for p in "${programs[@]}"; do
        echo "running $p" >&2
        if ! "$build/bench/$p" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
            --benchmark_out="$results/$p.json" --benchmark_out_format=json >"$results/$p.log" 2>&1; then
            echo "  $p failed; its output is in $results/$p.log" >&2
        fi
    done
fi
exec python3 "$here/table.py" "$here" "$results"
