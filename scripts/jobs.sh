# Sourced by the build scripts. Sets build_jobs: one compile per processor,
# but no more than one per 1.5 GB of available memory (a sanitizer build's
# largest units take about 0.6 GB, and CI builds the Windows libraries
# alongside), at least one. QORVEL_JOBS overrides.
#   build_ninja DIR [TARGET ...]  ninja with build_jobs; a build that fails is
#                                 run once more with two jobs, for a compiler
#                                 killed when memory ran out (a real error
#                                 fails the second time too)
if [ -n "${QORVEL_JOBS:-}" ]; then
    build_jobs=$QORVEL_JOBS
else
    build_jobs=$(nproc)
    avail_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
    if [ -n "$avail_kb" ]; then
        by_memory=$(( avail_kb / (1536 * 1024) ))
        [ "$by_memory" -lt "$build_jobs" ] && build_jobs=$by_memory
    fi
    [ "$build_jobs" -lt 1 ] && build_jobs=1
fi

# ccache keys paths below the checkout relative to it (and not the build
# folder's own path), so that a clone elsewhere on the same machine reuses
# the compiled objects; the four builds of a CI run need more than its
# default room.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}

build_ninja() {
    local dir=$1
    shift
    if ! ninja -C "$dir" -j "$build_jobs" "$@"; then
        echo "build in $dir failed; once more with two jobs" >&2
        ninja -C "$dir" -j 2 "$@"
    fi
}
