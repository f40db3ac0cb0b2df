# Third-party dependencies. Include from the root CMakeLists.txt after
# project() and before any target is defined. scripts/setup.sh installs all of
# them: Debian packages system-wide, SDL3 and the Dear ImGui sources under
# QORVEL_DEPS_PREFIX.
#
# Targets provided:
#   SDL3::SDL3         SDL3 (shared), built by setup.sh
#   qorvel_imgui       Dear ImGui (static, or shared with QORVEL_SHARED_LIBS) with the SDL3 and SDL_GPU back ends
#   PkgConfig::FFMPEG  libavformat, libavcodec, libavutil, libswresample, libswscale
#   xxHash::xxhash     xxHash
#   PNG::PNG           libpng
#   GTest::gtest GTest::gtest_main GTest::gmock GTest::gmock_main
#   benchmark::benchmark benchmark::benchmark_main  (if QORVEL_HAVE_BENCHMARK)
# Variables:
#   GLSLANG_VALIDATOR  path of glslangValidator, or GLSLANG_VALIDATOR-NOTFOUND
#   QORVEL_HAVE_BENCHMARK

include_guard(GLOBAL)

set(QORVEL_DEPS_PREFIX "/opt/qorvel-deps" CACHE PATH
    "Prefix where scripts/setup.sh installs SDL3 and the Dear ImGui sources")
set(QORVEL_IMGUI_DIR "${QORVEL_DEPS_PREFIX}/imgui" CACHE PATH
    "Dear ImGui source tree (imgui.cpp, backends/...)")

list(APPEND CMAKE_PREFIX_PATH "${QORVEL_DEPS_PREFIX}")

# --- SDL3 --------------------------------------------------------------------
find_package(SDL3 3.2 CONFIG REQUIRED)
if(NOT TARGET SDL3::SDL3)
  message(FATAL_ERROR "SDL3 was found but provides no SDL3::SDL3 target; rerun scripts/setup.sh")
endif()

# libSDL3.so lives outside the loader's default paths: let the programs find it
# both from the build tree and once installed.
list(APPEND CMAKE_BUILD_RPATH "${QORVEL_DEPS_PREFIX}/lib")
list(APPEND CMAKE_INSTALL_RPATH "${QORVEL_DEPS_PREFIX}/lib")

# --- Dear ImGui (compiled here from source) ----------------------------------
set(_qorvel_imgui_sources
    imgui.cpp
    imgui_draw.cpp
    imgui_tables.cpp
    imgui_widgets.cpp
    imgui_demo.cpp
    backends/imgui_impl_sdl3.cpp
    backends/imgui_impl_sdlgpu3.cpp)
set(_qorvel_imgui_paths "")
foreach(_src IN LISTS _qorvel_imgui_sources)
  if(NOT EXISTS "${QORVEL_IMGUI_DIR}/${_src}")
    message(FATAL_ERROR "Dear ImGui source ${QORVEL_IMGUI_DIR}/${_src} not found; "
                        "run scripts/setup.sh or set QORVEL_IMGUI_DIR")
  endif()
  list(APPEND _qorvel_imgui_paths "${QORVEL_IMGUI_DIR}/${_src}")
endforeach()

if(NOT QORVEL_LIB_KIND)
  set(QORVEL_LIB_KIND STATIC)
endif()
add_library(qorvel_imgui ${QORVEL_LIB_KIND} ${_qorvel_imgui_paths})
# SYSTEM keeps the project's own warning flags from firing inside ImGui headers.
target_include_directories(qorvel_imgui SYSTEM PUBLIC
    "${QORVEL_IMGUI_DIR}"
    "${QORVEL_IMGUI_DIR}/backends")
target_link_libraries(qorvel_imgui PUBLIC SDL3::SDL3)
# Third-party code: no warnings (and so no -Werror failures) from it.
target_compile_options(qorvel_imgui PRIVATE -w)
set_target_properties(qorvel_imgui PROPERTIES POSITION_INDEPENDENT_CODE ON)
unset(_qorvel_imgui_sources)
unset(_qorvel_imgui_paths)
unset(_src)

# --- FFmpeg, xxHash (pkg-config) ---------------------------------------------
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL
    libavformat libavcodec libavutil libswresample libswscale)

pkg_check_modules(PC_XXHASH QUIET libxxhash)
find_path(XXHASH_INCLUDE_DIR xxhash.h HINTS ${PC_XXHASH_INCLUDE_DIRS})
find_library(XXHASH_LIBRARY NAMES xxhash HINTS ${PC_XXHASH_LIBRARY_DIRS})
if(NOT XXHASH_INCLUDE_DIR OR NOT XXHASH_LIBRARY)
  message(FATAL_ERROR "xxHash not found (need xxhash.h and libxxhash); run scripts/setup.sh")
endif()
if(NOT TARGET xxHash::xxhash)
  add_library(xxHash::xxhash UNKNOWN IMPORTED GLOBAL)
  set_target_properties(xxHash::xxhash PROPERTIES
      IMPORTED_LOCATION "${XXHASH_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${XXHASH_INCLUDE_DIR}")
endif()

# --- libpng, GoogleTest, Google Benchmark ------------------------------------
find_package(PNG REQUIRED)
find_package(GTest REQUIRED)

find_package(benchmark CONFIG QUIET)
if(benchmark_FOUND AND TARGET benchmark::benchmark)
  set(QORVEL_HAVE_BENCHMARK ON)
else()
  set(QORVEL_HAVE_BENCHMARK OFF)
endif()

# --- Shader compiler (optional; for building SPIR-V shaders) -----------------
find_program(GLSLANG_VALIDATOR glslangValidator)

message(STATUS "Qorvel deps: SDL3 ${SDL3_VERSION} (${SDL3_DIR}), "
               "Dear ImGui at ${QORVEL_IMGUI_DIR}, FFmpeg libavcodec ${FFMPEG_libavcodec_VERSION}, "
               "benchmark ${QORVEL_HAVE_BENCHMARK}, glslangValidator: ${GLSLANG_VALIDATOR}")
