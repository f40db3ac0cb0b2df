#!/usr/bin/env bash
# Installs everything Qorvel needs to build and test on Debian 12 (bookworm),
# run as root. Safe to run again: when everything is present it only checks
# dpkg and the stamp files and exits within seconds, downloading nothing.
#
#   - bookworm packages: toolchain, test libraries, FFmpeg, SDL3's build deps,
#     software Vulkan, Xvfb and the tools the tests drive (qemu, MIPS binutils...)
#   - SDL3 built from Debian's trixie source package, installed in $PREFIX
#   - Dear ImGui sources from Debian's sid source package, unpacked in
#     $PREFIX/imgui (compiled by cmake/deps.cmake as part of the project)
#
# Only deb-src lines for trixie and sid are added to apt; no binary package is
# ever taken from a release newer than bookworm.
#
# The test command (scripts/test.sh) needs about 5 GB of free disk for its
# build folder and, on a new 8-core machine, about half an hour; this script
# warns when the checkout's disk has less room.
set -euo pipefail

# Pinned source package versions. If a pin has left the archive, the newest
# version of the same series is taken instead and the script says so.
SDL3_VERSION="3.2.10+ds-1"
SDL3_SERIES="3.2"
IMGUI_VERSION="1.92.2b+ds-1"
IMGUI_SERIES="1.92"

PREFIX=/opt/qorvel-deps
CACHE=/var/cache/qorvel-deps
SRC_LIST=${APT_DIR:-/etc/apt}/sources.list.d/qorvel-src.sources

export DEBIAN_FRONTEND=noninteractive

APT_PACKAGES=(
    # build tools
    build-essential cmake ninja-build ccache pkg-config git dpkg-dev xz-utils python3
    # test and benchmark libraries
    libgtest-dev libgmock-dev libbenchmark-dev
    # media, hashing, images, shader compiler
    libavformat-dev libavcodec-dev libavutil-dev libswresample-dev libswscale-dev
    libxxhash-dev libpng-dev glslang-tools
    # SDL3 build dependencies (bookworm equivalents of the trixie Build-Depends)
    libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev libxi-dev
    libxss-dev libxinerama-dev libxt-dev libxv-dev libxxf86vm-dev
    libxkbcommon-dev libwayland-dev wayland-protocols libdecor-0-dev
    libegl-dev libgl-dev libgles-dev libvulkan-dev libdrm-dev libgbm-dev
    libasound2-dev libpulse-dev libpipewire-0.3-dev libsndio-dev
    libudev-dev libdbus-1-dev libibus-1.0-dev fcitx-libs-dev liburing-dev xxd
    # software Vulkan and a headless X server for running the program in tests
    mesa-vulkan-drivers xvfb xauth vulkan-validationlayers
    # drive and photograph the window in its tests
    xdotool x11-utils imagemagick
    # test tools: disc images, media, guest-code toolchain, sound
    xorriso ffmpeg qemu-user
    gcc-mipsel-linux-gnu binutils-mipsel-linux-gnu binutils-mips-linux-gnu
    binutils-mips64el-linux-gnuabi64
    sox
    # texture-pack tests: XXH3 and PNG checks from the command line
    xxhash pngcheck
    # fuzzing and sanitizers
    clang libclang-rt-14-dev
)

log() { printf '[setup] %s\n' "$*"; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

command -v apt-get >/dev/null || die "needs a Debian system (apt-get not found)"

APT_UPDATED=0
apt_update_once() {
    if [ "$APT_UPDATED" -eq 0 ]; then
        log "apt-get update"
        apt-get update -qq
        APT_UPDATED=1
    fi
}

# --- apt sources: deb-src only, for the trixie and sid source packages -------
# The archive URI and keyring are the machine's own: those of its first
# enabled binary Debian entry for a release suite (not -security, -updates or
# -backports) with the main component, in the deb822 .sources files, then in
# sources.list and the .list files. Mirrors and local proxies work as they are.
APT_DIR=${APT_DIR:-/etc/apt}

# One deb822 file: prints the URI, then the Signed-By value (a keyring path,
# or the lines of an inline key) when the entry has one.
DEB822_ARCHIVE='
    function flush() {
        if (!found && types ~ /(^| )deb( |$)/ && enabled != "no" && comps ~ /(^| )main( |$)/ && uri != "") {
            n = split(suites, s, " ")
            for (i = 1; i <= n; i++)
                if (s[i] !~ /[-\/]/) { print uri; if (key != "") print key; found = 1; break }
        }
        types = uri = suites = comps = key = enabled = field = ""
    }
    /^#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (field == "signed-by") key = key "\n" $0; next }
    {
        field = tolower(substr($0, 1, index($0, ":") - 1))
        value = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value)
        if (field == "types") types = value
        else if (field == "uris") { split(value, u, " "); uri = u[1] }
        else if (field == "suites") suites = value
        else if (field == "components") comps = value
        else if (field == "enabled") enabled = tolower(value)
        else if (field == "signed-by") key = value
    }
    END { flush() }
'

# One one-line-style list: the same for the first fitting "deb" line.
LIST_ARCHIVE='
    /^[ \t]*(#|$)/ { next }
    $1 == "deb" && !found {
        i = 2; key = ""
        if ($i ~ /^\[/) {
            opts = ""
            while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } i++ }
            gsub(/[\[\]]/, "", opts)
            n = split(opts, o, " ")
            for (k = 1; k <= n; k++) if (o[k] ~ /^signed-by=/) key = substr(o[k], 11)
        }
        uri = $i; suite = $(i + 1); main = 0
        for (k = i + 2; k <= NF; k++) if ($k == "main") main = 1
        if (uri != "" && suite != "" && suite !~ /[-\/]/ && main) { print uri; if (key != "") print key; found = 1 }
    }
'

# system_archive: prints the archive URI on its first line and the keyring
# after it, or nothing when no entry qualifies.
system_archive() {
    local f out
    for f in "$APT_DIR"/sources.list.d/*.sources; do
        [ -r "$f" ] || continue
        [ "$(basename "$f")" = "$(basename "$SRC_LIST")" ] && continue
        out=$(awk "$DEB822_ARCHIVE" "$f")
        [ -n "$out" ] && { printf '%s\n' "$out"; return; }
    done
    for f in "$APT_DIR"/sources.list "$APT_DIR"/sources.list.d/*.list; do
        [ -r "$f" ] || continue
        out=$(awk "$LIST_ARCHIVE" "$f")
        [ -n "$out" ] && { printf '%s\n' "$out"; return; }
    done
    return 0
}

sources_text() {
    local archive uri key
    archive=$(system_archive)
    [ -n "$archive" ] || die "no Debian archive found in apt's sources ($APT_DIR/sources.list.d/*.sources, $APT_DIR/sources.list, $APT_DIR/sources.list.d/*.list): an enabled 'deb' entry for a release suite with the main component is needed"
    uri=$(head -n 1 <<<"$archive")
    key=$(tail -n +2 <<<"$archive")
    cat <<TEXT
# Added by Qorvel's scripts/setup.sh: source packages only (deb-src), used to
# build SDL3 and unpack Dear ImGui. No binary packages come from these suites.
Types: deb-src
URIs: $uri
Suites: trixie sid
Components: main
TEXT
    [ -z "$key" ] || printf 'Signed-By: %s\n' "$key"
}

# write_sources FILE TEXT WHAT: writes an apt sources file when its text
# changed; apt's lists are then read again.
write_sources() {
    local file=$1 want=$2 what=$3
    if [ ! -f "$file" ] || [ "$(cat "$file")" != "$want" ]; then
        log "writing $file ($what)"
        printf '%s\n' "$want" > "$file"
        APT_UPDATED=0
    fi
}

ensure_sources() {
    local want
    want=$(sources_text)
    write_sources "$SRC_LIST" "$want" "deb-src trixie, sid"
}

# --- binary packages from bookworm ------------------------------------------
missing_packages() {
    # Prints the packages of APT_PACKAGES that are not fully installed.
    local installed
    # dpkg-query exits non-zero when it has never heard of a package; that
    # only means the package is missing, so its status is ignored.
    installed=$( { dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${APT_PACKAGES[@]}" 2>/dev/null || true; } \
                | awk '$2 == "installed" {print $1}' | sort -u)
    local p
    for p in "${APT_PACKAGES[@]}"; do
        grep -qxF "$p" <<<"$installed" || echo "$p"
    done
}

install_packages() {
    local missing out
    out=$(missing_packages)
    mapfile -t missing < <(printf '%s' "$out" | sed '/^$/d')
    if [ "${#missing[@]}" -eq 0 ]; then
        log "apt packages: all ${#APT_PACKAGES[@]} present"
        return
    fi
    log "installing ${#missing[@]} packages: ${missing[*]}"
    apt_update_once
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    out=$(missing_packages)
    mapfile -t missing < <(printf '%s' "$out" | sed '/^$/d')
    [ "${#missing[@]}" -eq 0 ] || die "still missing after install: ${missing[*]}"
}

# --- source packages ---------------------------------------------------------
# choose_version PKG PINNED SERIES: prints PINNED if the archive has it,
# otherwise the newest SERIES.x version there (with a note on stderr).
choose_version() {
    local pkg=$1 pinned=$2 series=$3
    local versions
    versions=$(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/{print $2}')
    if grep -qxF "$pinned" <<<"$versions"; then
        echo "$pinned"
        return
    fi
    local best="" v
    while read -r v; do
        [ -n "$v" ] || continue
        case "$v" in "$series".*) ;; *) continue ;; esac
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done <<<"$versions"
    [ -n "$best" ] || die "no $series.x version of source package $pkg in the archive (have: $(echo $versions))"
    log "NOTE: $pkg $pinned is no longer in the archive; using newest $series.x: $best" >&2
    echo "$best"
}

# cached_source_ok PKG VERSION: true if the .dsc and all its files are in $CACHE.
cached_source_ok() {
    local dsc="$CACHE/${1}_${2#*:}.dsc"
    [ -f "$dsc" ] && dsc_files_present "$dsc"
}

# pick_version PKG PINNED SERIES: the pinned version when its source is
# already in the cache (no network needed), else what apt offers.
# Callers run apt_update_once first when the cache lacks the pin.
pick_version() {
    if cached_source_ok "$1" "$2"; then
        echo "$2"
    else
        choose_version "$@"
    fi
}

# Upstream part of a Debian version: 3.2.10+ds-1 -> 3.2.10+ds
upstream_of() { local v=${1#*:}; echo "${v%-*}"; }

# fetch_source PKG VERSION: makes sure the .dsc and its files are in $CACHE and
# prints the .dsc path. apt checks them against the signed Sources index.
fetch_source() {
    local pkg=$1 ver=$2
    local dsc="$CACHE/${pkg}_${ver#*:}.dsc"
    mkdir -p "$CACHE"
    if ! cached_source_ok "$pkg" "$ver"; then
        log "downloading source $pkg=$ver into $CACHE" >&2
        (cd "$CACHE" && apt-get source -qq --download-only -o APT::Sandbox::User=root "$pkg=$ver" >/dev/null)
    fi
    [ -f "$dsc" ] || die "download of $pkg=$ver did not produce $dsc"
    echo "$dsc"
}

dsc_files_present() {
    local dsc=$1 f
    for f in $(awk '/^Files:/{on=1; next} /^[^ ]/{on=0} on {print $3}' "$dsc"); do
        [ -f "$(dirname "$dsc")/$f" ] || return 1
    done
}

# The keyrings dpkg-source checks a source package's signature with: the
# Debian developers' keyrings (package debian-keyring) and the user's own
# trusted keys.
DSC_KEYRINGS=${DSC_KEYRINGS-/usr/share/keyrings/debian-keyring.gpg /usr/share/keyrings/debian-nonupload.gpg /usr/share/keyrings/debian-maintainers.gpg ${GNUPGHOME:-${HOME:-/root}/.gnupg}/trustedkeys.gpg ${GNUPGHOME:-${HOME:-/root}/.gnupg}/trustedkeys.kbx}

have_keyring() {
    local k
    for k in $DSC_KEYRINGS; do [ -r "$k" ] && return 0; done
    return 1
}

# verify_dsc DSC: every file the .dsc lists is beside it with the size and
# SHA-256 sum the .dsc gives; stops at the first that is missing or differs.
verify_dsc() {
    local dsc=$1 dir sum size name actual n=0
    dir=$(dirname "$dsc")
    while read -r sum size name; do
        [ -n "$name" ] || continue
        n=$((n + 1))
        [ -f "$dir/$name" ] || die "$dir/$name is missing (listed in $dsc)"
        actual=$(sha256sum "$dir/$name" | awk '{print $1}')
        if [ "$actual" != "$sum" ] || [ "$(stat -c %s "$dir/$name")" != "$size" ]; then
            die "checksum mismatch: $dir/$name is not the file $dsc lists (damaged or altered; delete it to download it again)"
        fi
    done < <(awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on {print $1, $2, $3}' "$dsc")
    [ "$n" -gt 0 ] || die "$dsc lists no SHA-256 checksums"
}

# unpack_source DSC DEST: unpacks with Debian's patches applied, once the
# files' checksums are verified.
unpack_source() {
    local dsc=$1 dest=$2 out
    rm -rf "$dest"
    mkdir -p "$(dirname "$dest")"
    verify_dsc "$dsc"
    if have_keyring; then
        out=$(dpkg-source -q -x "$dsc" "$dest" 2>&1) || { rm -rf "$dest"; die "dpkg-source cannot unpack $dsc: $out"; }
    else
        # Without a keyring the signature cannot be checked; the checksums
        # above were.
        log "NOTE: no Debian keyring (package debian-keyring) here: the signature of $(basename "$dsc") is not checked, only its checksums" >&2
        out=$(dpkg-source -q --no-check -x "$dsc" "$dest" 2>&1) || { rm -rf "$dest"; die "dpkg-source cannot unpack $dsc: $out"; }
    fi
    # dpkg-source leaves copies of the tarballs beside the unpacked tree.
    local parent f
    parent=$(dirname "$dest")
    if [ "$(realpath "$parent")" != "$(realpath "$(dirname "$dsc")")" ]; then
        for f in $(awk '/^Files:/{on=1; next} /^[^ ]/{on=0} on {print $3}' "$dsc"); do
            rm -f "${parent:?}/$f"
        done
    fi
}

# stamp_ok NAME PINNED: true if a stamp for NAME exists that was made for the
# current pin (the stamp's file name carries the version actually installed).
stamp_ok() {
    local name=$1 pinned=$2 s
    for s in "$PREFIX"/."$name"-*.done; do
        [ -f "$s" ] && grep -qxF "pinned=$pinned" "$s" && return 0
    done
    return 1
}

write_stamp() {
    local name=$1 pinned=$2 ver=$3
    rm -f "$PREFIX"/."$name"-*.done
    printf 'pinned=%s\nversion=%s\ndate=%s\n' "$pinned" "$ver" "$(date -u +%FT%TZ)" \
        > "$PREFIX/.$name-$ver.done"
}

build_sdl3() {
    if stamp_ok sdl3 "$SDL3_VERSION" && [ -f "$PREFIX/lib/cmake/SDL3/SDL3Config.cmake" ]; then
        log "SDL3: present ($(basename "$PREFIX"/.sdl3-*.done .done | sed 's/^\.sdl3-//'))"
        return
    fi
    local ver dsc work src build
    cached_source_ok libsdl3 "$SDL3_VERSION" || apt_update_once
    ver=$(pick_version libsdl3 "$SDL3_VERSION" "$SDL3_SERIES")
    dsc=$(fetch_source libsdl3 "$ver")
    work="$CACHE/work"
    src="$work/sdl3-$(upstream_of "$ver")"
    build="$work/sdl3-build"
    log "SDL3 $ver: unpacking"
    unpack_source "$dsc" "$src"
    rm -rf "$build"
    log "SDL3 $ver: configuring"
    cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_INSTALL_LIBDIR=lib \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF \
        -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF -DSDL_EXAMPLES=OFF \
        -DSDL_INSTALL_DOCS=OFF \
        -DSDL_X11=ON -DSDL_WAYLAND=ON -DSDL_ALSA=ON -DSDL_PULSEAUDIO=ON \
        -DSDL_VULKAN=ON \
        -DSDL_VENDOR_INFO="Debian $ver" \
        > "$work/sdl3-configure.log" 2>&1 \
        || { tail -40 "$work/sdl3-configure.log" >&2; die "SDL3 configure failed (log: $work/sdl3-configure.log)"; }
    # The requested back ends must really be in the build, not silently off.
    local cfg="$build/CMakeFiles/SDL_build_config.h.intermediate" m
    for m in SDL_VIDEO_DRIVER_X11 SDL_VIDEO_DRIVER_WAYLAND SDL_AUDIO_DRIVER_ALSA \
             SDL_AUDIO_DRIVER_PULSEAUDIO SDL_VIDEO_VULKAN SDL_GPU_VULKAN; do
        grep -qE "^#define $m( |$)" "$cfg" || die "SDL3 configured without $m (see $work/sdl3-configure.log)"
    done
    log "SDL3 $ver: building with $(nproc) jobs"
    cmake --build "$build" --parallel "$(nproc)" > "$work/sdl3-build.log" 2>&1 \
        || { tail -40 "$work/sdl3-build.log" >&2; die "SDL3 build failed (log: $work/sdl3-build.log)"; }
    # Drop a previously installed SDL3 so no stale library or header lingers.
    rm -rf "$PREFIX"/include/SDL3 "$PREFIX"/lib/cmake/SDL3 "$PREFIX"/lib/libSDL3.so* \
           "$PREFIX"/lib/pkgconfig/sdl3.pc
    cmake --install "$build" > "$work/sdl3-install.log" 2>&1 \
        || { tail -20 "$work/sdl3-install.log" >&2; die "SDL3 install failed"; }
    rm -rf "$src" "$build"
    write_stamp sdl3 "$SDL3_VERSION" "$ver"
    log "SDL3 $ver: installed in $PREFIX"
}

install_imgui() {
    if stamp_ok imgui "$IMGUI_VERSION" && [ -f "$PREFIX/imgui/imgui.cpp" ]; then
        log "Dear ImGui: present ($(basename "$PREFIX"/.imgui-*.done .done | sed 's/^\.imgui-//'))"
        return
    fi
    local ver dsc tmp f
    cached_source_ok imgui "$IMGUI_VERSION" || apt_update_once
    ver=$(pick_version imgui "$IMGUI_VERSION" "$IMGUI_SERIES")
    dsc=$(fetch_source imgui "$ver")
    tmp="$CACHE/work/imgui-$(upstream_of "$ver")"
    log "Dear ImGui $ver: unpacking to $PREFIX/imgui"
    unpack_source "$dsc" "$tmp"
    for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
             backends/imgui_impl_sdl3.cpp backends/imgui_impl_sdl3.h \
             backends/imgui_impl_sdlgpu3.cpp backends/imgui_impl_sdlgpu3.h; do
        [ -f "$tmp/$f" ] || { rm -rf "$tmp"; die "Dear ImGui $ver source lacks $f"; }
    done
    rm -rf "$PREFIX/imgui"
    mv "$tmp" "$PREFIX/imgui"
    write_stamp imgui "$IMGUI_VERSION" "$ver"
    log "Dear ImGui $ver: ready"
}


# --- Windows build (--windows) -------------------------------------------------
# The mingw-w64 cross compilers and wine come from bookworm; the Windows
# libraries are built here from the Debian source packages of the libraries
# the Linux build links (bookworm's FFmpeg, libpng, zlib and xxHash; the same
# SDL3 and Dear ImGui as above; GoogleTest from libgtest-dev's sources), into a
# prefix of their own. No prebuilt Windows library is used.
WIN_PREFIX=${QORVEL_WIN_DEPS_PREFIX:-/opt/qorvel-deps-win64}
WIN_SRC_LIST=${APT_DIR:-/etc/apt}/sources.list.d/qorvel-src-windows.sources
WIN_TRIPLE=x86_64-w64-mingw32
WIN_JOBS=${QORVEL_JOBS:-$(nproc)}
WIN_TOOLCHAIN=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/mingw-w64-x86_64.cmake
WIN_ZLIB_VERSION="1:1.2.13.dfsg-1"
WIN_LIBPNG_VERSION="1.6.39-2+deb12u5"
WIN_XXHASH_VERSION="0.8.1-1"
WIN_FFMPEG_VERSION="7:5.1.9-0+deb12u1"
# What the movie player reads: the game's movies (MPEG program streams with
# MPEG-1/2 video and ADX sound) and the MPEG and Matroska clips of the tests.
WIN_FFMPEG_DEMUXERS=mpegps,mpegvideo,matroska
WIN_FFMPEG_DECODERS=mpeg1video,mpeg2video,mp2,mp2float,adpcm_adx
WIN_FFMPEG_PARSERS=mpegvideo,mpegaudio

WIN_APT_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 nasm zip)

win_sources_text() {
    local archive uri key
    archive=$(system_archive)
    [ -n "$archive" ] || die "no Debian archive found in apt's sources"
    uri=$(head -n 1 <<<"$archive")
    key=$(tail -n +2 <<<"$archive")
    cat <<TEXT
# Added by Qorvel's scripts/setup.sh --windows: source packages only (deb-src)
# of the release the Linux build's libraries come from, built for Windows.
Types: deb-src
URIs: $uri
Suites: bookworm bookworm-updates
Components: main
TEXT
    [ -z "$key" ] || printf 'Signed-By: %s\n' "$key"
}

win_ensure_sources() {
    local want
    want=$(win_sources_text)
    write_sources "$WIN_SRC_LIST" "$want" "deb-src bookworm"
}

# win_pick PKG PINNED: the pin when the cache or the archive has it, else the
# newest version of the same upstream release (a newer Debian revision).
win_pick() {
    local pkg=$1 pinned=$2 versions best="" v
    if cached_source_ok "$pkg" "$pinned"; then echo "$pinned"; return; fi
    versions=$(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/{print $2}')
    if grep -qxF "$pinned" <<<"$versions"; then echo "$pinned"; return; fi
    while read -r v; do
        [ -n "$v" ] && [ "$(upstream_of "$v" | sed 's/[-+~].*//')" = "$(upstream_of "$pinned" | sed 's/[-+~].*//')" ] || continue
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done <<<"$versions"
    [ -n "$best" ] || die "no version of source package $pkg like $pinned in the archive (have: $(echo $versions))"
    log "NOTE: $pkg $pinned is no longer in the archive; using $best" >&2
    echo "$best"
}

win_stamp_ok() { PREFIX=$WIN_PREFIX stamp_ok "$@"; }
win_write_stamp() { PREFIX=$WIN_PREFIX write_stamp "$@"; }

# win_unpack NAME PKG PINNED: unpacks the source package into the work folder
# and prints "version folder".
win_unpack() {
    local name=$1 pkg=$2 pinned=$3 ver dsc src
    # (Its standard output is the answer: the update's lines go to stderr.)
    cached_source_ok "$pkg" "$pinned" || apt_update_once >&2
    ver=$(win_pick "$pkg" "$pinned")
    dsc=$(fetch_source "$pkg" "$ver")
    src="$CACHE/work/win-$name"
    log "$name $ver (Windows): unpacking" >&2
    unpack_source "$dsc" "$src"
    echo "$ver $src"
}

# win_run NAME STEP COMMAND...: runs a build step with its output in a log,
# showing the log's end when it fails.
win_run() {
    local name=$1 step=$2 logf="$CACHE/work/win-$1-$2.log"
    shift 2
    "$@" > "$logf" 2>&1 || { tail -40 "$logf" >&2; die "$name (Windows) $step failed (log: $logf)"; }
}

# win_cmake NAME SOURCE [OPTIONS...]: configures with the cross toolchain,
# builds and installs into the Windows prefix.
win_cmake() {
    local name=$1 src=$2 build="$CACHE/work/win-$1-build"
    shift 2
    rm -rf "$build"
    win_run "$name" configure cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" -DQORVEL_WIN_DEPS_PREFIX="$WIN_PREFIX" \
        -DCMAKE_INSTALL_PREFIX="$WIN_PREFIX" -DCMAKE_INSTALL_LIBDIR=lib "$@"
    win_run "$name" build cmake --build "$build" --parallel "$WIN_JOBS"
    win_run "$name" install cmake --install "$build"
    rm -rf "$build"
}

# win_no_runtime_dlls FILE...: the compiler's runtime is linked in statically,
# so no file may need its DLLs.
win_no_runtime_dlls() {
    local f bad
    for f in "$@"; do
        bad=$("$WIN_TRIPLE-objdump" -p "$f" | awk '/DLL Name:/ {print $3}' | grep -iE '^(libwinpthread|libgcc|libstdc)' || true)
        [ -z "$bad" ] || die "$(basename "$f") needs $bad (the compiler's runtime should be linked in)"
    done
}

win_build_zlib() {
    win_stamp_ok zlib "$WIN_ZLIB_VERSION" && [ -f "$WIN_PREFIX/lib/libz.a" ] && return
    local ver src
    read -r ver src < <(win_unpack zlib zlib "$WIN_ZLIB_VERSION")
    # The library's C files, as its own static make rules build them.
    local f
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
             inflate inftrees trees uncompr zutil; do
        win_run zlib build "$WIN_TRIPLE-gcc-posix" -O2 -c "$src/$f.c" -o "$src/$f.o"
    done
    mkdir -p "$WIN_PREFIX/lib"
    rm -f "$WIN_PREFIX/lib/libz.a"
    win_run zlib archive "$WIN_TRIPLE-ar" rcs "$WIN_PREFIX/lib/libz.a" "$src"/*.o
    install -D -m 644 -t "$WIN_PREFIX/include" "$src/zlib.h" "$src/zconf.h"
    rm -rf "$src"
    win_write_stamp zlib "$WIN_ZLIB_VERSION" "$ver"
    log "zlib $ver (Windows): installed"
}

win_build_libpng() {
    win_stamp_ok libpng "$WIN_LIBPNG_VERSION" && [ -f "$WIN_PREFIX/lib/libpng16.a" ] && return
    local ver src
    read -r ver src < <(win_unpack libpng libpng1.6 "$WIN_LIBPNG_VERSION")
    win_cmake libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DZLIB_LIBRARY="$WIN_PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$WIN_PREFIX/include"
    rm -rf "$src"
    win_write_stamp libpng "$WIN_LIBPNG_VERSION" "$ver"
    log "libpng $ver (Windows): installed"
}

win_build_xxhash() {
    win_stamp_ok xxhash "$WIN_XXHASH_VERSION" && [ -f "$WIN_PREFIX/lib/libxxhash.a" ] && return
    local ver src
    read -r ver src < <(win_unpack xxhash xxhash "$WIN_XXHASH_VERSION")
    win_run xxhash build "$WIN_TRIPLE-gcc-posix" -O2 -c "$src/xxhash.c" -o "$src/xxhash.o"
    mkdir -p "$WIN_PREFIX/lib"
    rm -f "$WIN_PREFIX/lib/libxxhash.a"
    win_run xxhash archive "$WIN_TRIPLE-ar" rcs "$WIN_PREFIX/lib/libxxhash.a" "$src/xxhash.o"
    install -D -m 644 -t "$WIN_PREFIX/include" "$src/xxhash.h" "$src/xxh3.h"
    rm -rf "$src"
    win_write_stamp xxhash "$WIN_XXHASH_VERSION" "$ver"
    log "xxHash $ver (Windows): installed"
}

win_build_sdl3() {
    win_stamp_ok sdl3 "$SDL3_VERSION" && [ -f "$WIN_PREFIX/lib/cmake/SDL3/SDL3Config.cmake" ] && return
    local ver src
    read -r ver src < <(win_unpack sdl3 libsdl3 "$SDL3_VERSION")
    rm -rf "$WIN_PREFIX"/include/SDL3 "$WIN_PREFIX"/lib/cmake/SDL3 "$WIN_PREFIX"/bin/SDL3.dll
    # Debian's source lacks the Direct3D renderers' compiled shaders: the
    # program draws through SDL_GPU's Vulkan back end, as on Linux.
    win_cmake sdl3 "$src" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TESTS=OFF -DSDL_TEST_LIBRARY=OFF \
        -DSDL_EXAMPLES=OFF -DSDL_INSTALL_DOCS=OFF -DSDL_VENDOR_INFO="Debian $ver" \
        -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_VULKAN=ON
    [ -f "$WIN_PREFIX/bin/SDL3.dll" ] || die "SDL3 (Windows) built without its DLL"
    win_no_runtime_dlls "$WIN_PREFIX/bin/SDL3.dll"
    rm -rf "$src"
    win_write_stamp sdl3 "$SDL3_VERSION" "$ver"
    log "SDL3 $ver (Windows): installed"
}

win_build_ffmpeg() {
    win_stamp_ok ffmpeg "$WIN_FFMPEG_VERSION" && [ -f "$WIN_PREFIX/lib/pkgconfig/libavcodec.pc" ] && return
    local ver src build="$CACHE/work/win-ffmpeg-build"
    read -r ver src < <(win_unpack ffmpeg ffmpeg "$WIN_FFMPEG_VERSION")
    rm -rf "$build" && mkdir -p "$build"
    win_run ffmpeg configure env -C "$build" "$src/configure" \
        --prefix="$WIN_PREFIX" --enable-cross-compile --arch=x86_64 --target-os=mingw32 \
        --cross-prefix="$WIN_TRIPLE-" --cc="$WIN_TRIPLE-gcc-posix" --pkg-config=false \
        --enable-shared --disable-static --disable-programs --disable-doc --disable-debug \
        --disable-autodetect --disable-everything --disable-network \
        --disable-avdevice --disable-avfilter --disable-postproc \
        --enable-w32threads --disable-pthreads \
        --enable-demuxer="$WIN_FFMPEG_DEMUXERS" --enable-decoder="$WIN_FFMPEG_DECODERS" \
        --enable-parser="$WIN_FFMPEG_PARSERS" \
        --extra-ldflags=-static-libgcc --extra-libs="-Wl,-Bstatic -lwinpthread -Wl,-Bdynamic" \
        --extra-version="Debian $ver"
    win_run ffmpeg build make -C "$build" -j"$WIN_JOBS"
    rm -rf "$WIN_PREFIX"/include/libav* "$WIN_PREFIX"/include/libsw* "$WIN_PREFIX"/bin/av*.dll "$WIN_PREFIX"/bin/sw*.dll
    win_run ffmpeg install make -C "$build" install
    win_no_runtime_dlls "$WIN_PREFIX"/bin/av*.dll "$WIN_PREFIX"/bin/sw*.dll
    rm -rf "$src" "$build"
    win_write_stamp ffmpeg "$WIN_FFMPEG_VERSION" "$ver"
    log "FFmpeg $ver (Windows): installed"
}

# GoogleTest from the sources libgtest-dev installs: the version the Linux
# tests link.
win_build_gtest() {
    local ver
    ver=$(dpkg-query -W -f='${Version}' libgtest-dev)
    win_stamp_ok gtest "$ver" && [ -f "$WIN_PREFIX/lib/cmake/GTest/GTestConfig.cmake" ] && return
    win_cmake gtest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
    win_write_stamp gtest "$ver" "$ver"
    log "GoogleTest $ver (Windows): installed"
}

# win_with_packages FUNCTION: runs an apt function on the Windows package list.
win_with_packages() {
    local saved=("${APT_PACKAGES[@]}") rc=0
    APT_PACKAGES=("${WIN_APT_PACKAGES[@]}")
    "$1" || rc=$?
    APT_PACKAGES=("${saved[@]}")
    return "$rc"
}

win_all_present() {
    [ -z "$(win_with_packages missing_packages)" ] &&
        win_stamp_ok zlib "$WIN_ZLIB_VERSION" && win_stamp_ok libpng "$WIN_LIBPNG_VERSION" &&
        win_stamp_ok xxhash "$WIN_XXHASH_VERSION" && win_stamp_ok sdl3 "$SDL3_VERSION" &&
        win_stamp_ok ffmpeg "$WIN_FFMPEG_VERSION" &&
        win_stamp_ok gtest "$(dpkg-query -W -f='${Version}' libgtest-dev 2>/dev/null)"
}

win_install() {
    local t0=$SECONDS
    win_with_packages install_packages
    win_ensure_sources
    mkdir -p "$WIN_PREFIX" "$CACHE/work"
    win_build_zlib
    win_build_libpng
    win_build_xxhash
    win_build_sdl3
    win_build_ffmpeg
    win_build_gtest
    log "Windows dependencies ready in $((SECONDS - t0))s (prefix $WIN_PREFIX)"
}

# True when every package, SDL3 and the ImGui sources are already in place.
all_present() {
    [ -z "$(missing_packages)" ] &&
        stamp_ok sdl3 "$SDL3_VERSION" && [ -f "$PREFIX/lib/cmake/SDL3/SDL3Config.cmake" ] &&
        stamp_ok imgui "$IMGUI_VERSION" && [ -f "$PREFIX/imgui/imgui.cpp" ]
}

usage() {
    printf 'usage: %s [--windows]\n  --windows  also the cross compilers, wine and the Windows libraries\n' "$0" >&2
    exit 2
}

main() {
    local t0=$SECONDS windows=0 arg
    for arg in "$@"; do
        case "$arg" in
            --windows) windows=1 ;;
            *) usage ;;
        esac
    done
    # A machine that has everything goes on at once. Installing needs root;
    # an ordinary user whose machine lacks something is asked for sudo.
    note_room
    if all_present && { [ "$windows" -eq 0 ] || win_all_present; }; then
        log "everything present"
        return
    fi
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || die "missing dependencies: run this script as root"
        log "missing dependencies: installing them with sudo"
        exec sudo bash "$0" "$@"
    fi
    mkdir -p "$PREFIX" "$CACHE"
    ensure_sources
    install_packages
    build_sdl3
    install_imgui
    [ "$windows" -eq 0 ] || win_install
    log "done in $((SECONDS - t0))s (prefix $PREFIX, source cache $CACHE)"
}

# Room for the test command's build folder: a warning when the disk here has
# less than it needs.
note_room() {
    local free_kb
    free_kb=$(df -Pk . 2>/dev/null | awk 'NR == 2 { print $4 }')
    if [ -n "$free_kb" ] && [ "$free_kb" -lt $((5 * 1024 * 1024)) ]; then
        log "WARNING: $((free_kb / 1024)) MB free here; scripts/test.sh needs about 5 GB for its build folder"
    fi
}

# Sourced (by the tests of the archive lookup), it only defines its functions;
# `return` succeeds only in a sourced file, also when $0 names the script.
(return 0 2>/dev/null) || main "$@"
