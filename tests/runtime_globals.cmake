# The runtime's exported mutable globals, each named with its area's prefix:
#     cmake -DNM=<nm> -DLIB=<runtime library> -P tests/runtime_globals.cmake
#
# Every defined, externally visible data symbol of a writable section (.bss,
# .data and their thread-local kinds; read-only data aside) must start with
# one of the prefixes below, as the area's functions do; a global only one
# file uses is file-static instead. The library is the static archive or,
# in the sanitizer build, the shared one.
#
# With -DEXPECT=<file> the names found are compared with the file's lines
# instead (the check's own test, over a small library that breaks the rule).

set(prefixes
  rt_ kernel_ dll_ perf_ mmio_ platform_ hle_
  dmac_ gif_ vif_ vu_ vu0_ vu1_
  gs_ gpu_ gsrec_ texpack_
  iop_ sif_ spu2_ pad_ cri_ cdvd_ movie_
  display_ panel_ controls_ menu_ cheats_ turbo_ discord_
)

if(NOT NM OR NOT LIB)
  message(FATAL_ERROR "usage: cmake -DNM=<nm> -DLIB=<library> [-DEXPECT=<file>] -P runtime_globals.cmake")
endif()
if(NOT EXISTS "${LIB}")
  message(FATAL_ERROR "${LIB} is not built")
endif()

# The System V form names each symbol's class and section:
#   name|value|class|type|size|line|section
execute_process(COMMAND "${NM}" -C --defined-only -f sysv "${LIB}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE nm_err RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIB}: ${nm_err}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(found "")
set(member "")
set(symbols 0)
foreach(line IN LISTS lines)
  # "Symbols from lib.a[gs.cpp.o]:" starts each archive member.
  if(line MATCHES "^Symbols from .*\\[([^]]+)\\]:$")
    set(member "${CMAKE_MATCH_1}")
    continue()
  endif()
  if(NOT line MATCHES "^([^|]*)\\|[^|]*\\|[ ]*([A-Za-z])[ ]*\\|[^|]*\\|[^|]*\\|[^|]*\\|(.*)$")
    continue()
  endif()
  string(STRIP "${CMAKE_MATCH_1}" name)
  set(class "${CMAKE_MATCH_2}")
  string(STRIP "${CMAKE_MATCH_3}" section)
  math(EXPR symbols "${symbols} + 1")
  # Global data only: B, D, G, S (small data), V (weak object), u (unique).
  if(NOT class MATCHES "^[BDGSVu]$")
    continue()
  endif()
  # Writable data only: relocated read-only tables land in .data.rel.ro.
  if(NOT section MATCHES "^\\.(bss|data|tbss|tdata)" OR section MATCHES "^\\.data\\.rel\\.ro")
    continue()
  endif()
  # A thread-local's control variable where the target emulates them
  # (mingw-w64) stands for the variable.
  if(name MATCHES "^__emutls_v\\.(.+)$")
    set(name "${CMAKE_MATCH_1}")
  endif()
  # The compiler's and the linker's own (reserved names, vtables, guard
  # variables, typeinfo, personality references) and the standard library's.
  if(name MATCHES "^_" OR name MATCHES "[ .]" OR name MATCHES "^(std|__gnu_cxx)::")
    continue()
  endif()
  set(ok FALSE)
  foreach(p IN LISTS prefixes)
    string(FIND "${name}" "${p}" at)
    if(at EQUAL 0)
      set(ok TRUE)
      break()
    endif()
  endforeach()
  if(NOT ok)
    if(member)
      list(APPEND found "${name} (${member})")
    else()
      list(APPEND found "${name}")
    endif()
  endif()
endforeach()
if(symbols EQUAL 0)
  message(FATAL_ERROR "no symbols read from ${LIB}: ${NM} printed no System V listing")
endif()
list(REMOVE_DUPLICATES found)
list(SORT found)

if(EXPECT)
  file(STRINGS "${EXPECT}" want)
  if(NOT found STREQUAL want)
    string(REPLACE ";" "\n  " f "${found}")
    string(REPLACE ";" "\n  " w "${want}")
    message(FATAL_ERROR "found:\n  ${f}\nexpected:\n  ${w}")
  endif()
  message(STATUS "the check finds what it should")
  return()
endif()
if(found)
  string(REPLACE ";" "\n  " f "${found}")
  message(FATAL_ERROR "exported mutable globals without an area prefix (make them file-static, or "
                      "name them with their area's prefix):\n  ${f}")
endif()
message(STATUS "every exported mutable global of the runtime has an area prefix")
