# The folders' include rules, checked over every #include "game/..." and
# "runtime/..." line of the sources:
#     cmake -DSOURCE_DIR=<checkout> -P tests/include_rules.cmake
#
# - runtime/ includes nothing of game/.
# - game/*.h and game/guest.cpp (the guest ABI, the call tables and the
#   known modules) include only each other and the runtime; game/main/ adds
#   itself.
# - game/common/<name>/ (what several overlay modules carry alike) includes
#   game/common/, game/main/, the ABI and the runtime.
# - game/dlls/ (every image's layouts and the module records) includes any
#   of game/, and nothing of game/ includes it.
# - an overlay module game/<module>/ includes itself, game/common/,
#   game/main/, the ABI and the runtime, and of another module only the
#   public header it calls into or the rows of the code its image carries
#   (the list below).
#
# With -DEXPECT=<file> the lines broken are compared with the file's lines
# instead (the check's own test, over a small tree).

# module|the other module's header: why the first includes it.
set(allowed
  # The town image carries the map main state machine: the town's states
  # are run by it and call its routines and lists.
  "game/tmap|game/fmap/fmap.h"
  # The placement editor runs over a field map: it calls the field engine,
  # the NPC code, the map events and the screen effects its image carries.
  "game/haichi|game/fmap/fmap.h"
  # The battle test image carries the battle: its pages call the battle's
  # unit data, stage cameras and main flow, and its battle load the map
  # state machine's loaders.
  "game/stest|game/sento/sento.h"
  "game/stest|game/fmap/fmap.h"
  # The sub-menu image carries the battle's unit data and calls it.
  "game/sub|game/sento/sento.h"
  # The town's windows open the sub-menu image's base window frame and fill
  # its work record.
  "game/tmap|game/sub/menu/base_window_work.h"
  # The battle's event commands register wait tasks in the map event
  # system's wait table and fill their work as its tasks read it.
  "game/sento|game/fmap/events/event_records.h"
  # The title image carries the town's name keyboard for the hero's name.
  "game/title|game/tmap/tmap.h"
  # The title image carries the map modules' party-unit routines for a new
  # game's units.
  "game/title|game/fmap/fmap.h"
  # An image that carries another module's code names that code's offsets
  # in its own table, from the rows that module hands out for it.
  # The map modules' rows: the town, third map, battle, battle-test,
  # sub-menu and placement images carry the map modules' code.
  "game/tmap|game/fmap/map_module_rows.h"
  "game/bmap|game/fmap/map_module_rows.h"
  "game/sento|game/fmap/map_module_rows.h"
  "game/stest|game/fmap/map_module_rows.h"
  "game/sub|game/fmap/map_module_rows.h"
  "game/haichi|game/fmap/map_module_rows.h"
  # The map main state machine's rows: the town, third map and battle
  # images carry it.
  "game/tmap|game/fmap/map_state_module_rows.h"
  "game/bmap|game/fmap/map_state_module_rows.h"
  "game/sento|game/fmap/map_state_module_rows.h"
  # The battle's rows: the battle-test image carries the battle.
  "game/stest|game/sento/battle_module_rows.h"
  # The town's rows: the third map image carries the town's menu window.
  "game/bmap|game/tmap/town_module_rows.h"
)

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> [-DEXPECT=<file>] -P include_rules.cmake")
endif()

# The area a path belongs to: runtime, game (the ABI files at the top of
# game/), or game/<folder>.
function(area_of path out)
  if(path MATCHES "^runtime/")
    set(${out} runtime PARENT_SCOPE)
  elseif(path MATCHES "^game/([^/]+)/")
    set(${out} "game/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^game/")
    set(${out} game PARENT_SCOPE)
  else()
    set(${out} other PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp ${SOURCE_DIR}/runtime/*.h ${SOURCE_DIR}/runtime/*.cpp)
list(SORT sources)
set(broken)
foreach(src ${sources})
  area_of(${src} from)
  file(STRINGS ${SOURCE_DIR}/${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(game|runtime)/")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inc "${line}")
    area_of(${inc} to)
    set(ok FALSE)
    if(to STREQUAL "runtime")
      set(ok TRUE)
    elseif(from STREQUAL "runtime")
      set(why "the runtime includes nothing of game/")
    elseif(from STREQUAL "game")
      if(to STREQUAL "game")
        set(ok TRUE)
      endif()
      set(why "the guest ABI includes only itself and the runtime")
    elseif(from STREQUAL "game/main")
      if(to STREQUAL "game" OR to STREQUAL "game/main")
        set(ok TRUE)
      endif()
      set(why "the main executable includes only itself, the guest ABI and the runtime")
    elseif(from STREQUAL "game/dlls")
      set(ok TRUE)
    elseif(to STREQUAL "game/dlls")
      set(why "game/dlls/ (the images' layouts) is included by nothing of game/")
    elseif(to STREQUAL "game" OR to STREQUAL "game/main" OR to STREQUAL "game/common")
      set(ok TRUE)
    elseif(from STREQUAL "game/common")
      set(why "game/common/ includes no overlay module")
    elseif(from STREQUAL to)
      set(ok TRUE)
    elseif("${from}|${inc}" IN_LIST allowed)
      set(ok TRUE)
    else()
      set(why "not the public header of a module ${from} calls into")
    endif()
    if(NOT ok)
      list(APPEND broken "${src}: ${inc} (${why})")
    endif()
  endforeach()
endforeach()

if(EXPECT)
  file(STRINGS ${EXPECT} expected)
  if(NOT broken STREQUAL expected)
    string(REPLACE ";" "\n  " got "${broken}")
    string(REPLACE ";" "\n  " want "${expected}")
    message(FATAL_ERROR "the include rules found\n  ${got}\nwhere they should find\n  ${want}")
  endif()
  return()
endif()
if(broken)
  string(REPLACE ";" "\n  " shown "${broken}")
  message(FATAL_ERROR "includes against the folders' rules (tests/include_rules.cmake):\n  ${shown}")
endif()
