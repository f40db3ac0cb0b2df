// The whole global work area (guest 0x1FD0000 up to the end of RAM, the
// global game data inside it) compared between two dumps of guest memory,
// byte for byte: what changed outside the stretches the caller expects to
// change, as runs of bytes with their values before and after. The boot
// runs compare it across frames where nothing should write it, over the
// save and over the load, so that a write the game did not make (a stack
// running into the area) or one it made and lost shows at its address.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/ee/types.h"

namespace glb_area {

// A stretch [start, end) of guest addresses expected to change, and why.
struct Expected {
    u32 start, end;
    const char* why;
};

// One run of changed bytes outside every expected stretch.
struct Change {
    u32 at;
    std::string before, after;
};

// The changed runs of the work area between the dumps `before` and
// `after` (each the whole 32 MiB of RAM), outside `expected`.
std::vector<Change> changes(const std::string& before, const std::string& after,
                            std::initializer_list<Expected> expected);

// The runs for a failure message, one a line: the address, its place in
// the global game data (or the work area), the bytes before and after; at
// most `limit` runs.
std::string describe(const std::vector<Change>& runs, size_t limit = 24);

// Success when nothing outside `expected` changed; else the changed runs.
::testing::AssertionResult unchanged(const std::string& before, const std::string& after,
                                     std::initializer_list<Expected> expected);

// The boot runs' comparisons, each between two dumps of one run:
// - across frames of a map that walks with nothing pressed: only the play
//   time counts on;
::testing::AssertionResult kept_across_frames(const std::string& before, const std::string& after);
// - over the save (the save screen open, then the map walking after it):
//   the save sets the save identity, and the play time counts on;
::testing::AssertionResult kept_over_the_save(const std::string& at_save, const std::string& after_save);
// - over the load in a second process (the load screen open, then the
//   title ended with the game loaded): the load restores the fields the
//   save keeps, each to its value in `saved` (a dump of the first process
//   at the save), sets the save identity to the loaded slot, `slot`, and
//   its clock, and sets the fields a restore sets; nothing else changes;
::testing::AssertionResult kept_over_the_load(const std::string& before_load, const std::string& loaded,
                                              const std::string& saved, u8 slot);
// - over the start of the map a load resumes (the game loaded, then the
//   map walking): the map's boot and entry events set event variables and
//   the play time counts on; the rest, the save identity the load set
//   among it, stays.
::testing::AssertionResult kept_over_the_map_start(const std::string& loaded, const std::string& walking);

// The bytes of [start, end) in a dump, for a comparison of one stretch
// between two runs of the program.
std::string bytes(const std::string& dump, u32 start, u32 end);

}  // namespace glb_area
