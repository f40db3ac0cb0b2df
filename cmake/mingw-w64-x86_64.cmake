# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (the
# posix-threads variant). The runtime libraries of the compiler (libgcc,
# libstdc++, winpthreads) are linked statically, so the programs need only the
# system's DLLs and those of the Windows dependency prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QORVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QORVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QORVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QORVEL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QORVEL_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QORVEL_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# The dependency prefix that `scripts/setup.sh --windows` fills.
if(NOT DEFINED QORVEL_WIN_DEPS_PREFIX)
  set(QORVEL_WIN_DEPS_PREFIX "$ENV{QORVEL_WIN_DEPS_PREFIX}")
endif()
if(NOT QORVEL_WIN_DEPS_PREFIX)
  set(QORVEL_WIN_DEPS_PREFIX /opt/qorvel-deps-win64)
endif()

# Libraries and headers come from the prefix first, then the compiler's own
# tree; programs (the shader compiler, pkg-config) from the build machine.
set(CMAKE_FIND_ROOT_PATH ${QORVEL_WIN_DEPS_PREFIX} /usr/${QORVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_LIBDIR} "${QORVEL_WIN_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# -static takes the static form of every library named without a path (the
# compiler's own); the prefix's DLLs are linked through their import
# libraries, named with their full paths.
# The programs are stripped: every test program holds the whole game.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Test programs run under wine (scripts/wine-run.sh), also for their listing.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
