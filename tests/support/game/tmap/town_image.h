// The synthetic image of the town-map module: its real size; the code rows
// its offsets table knows (the town's own code, the map menu's, the name
// keyboard's and the town entries') at their offsets and the others numbered
// past them (one offset per row name across the image's layouts: the map
// main state machine, the save and load code, and the map modules' copies it
// carries: the field engine, the NPC code, the message windows, the map and
// screen effects, the map event system and the map screens); the globals its
// field engine's relocated pairs carry, each pair written and linked, the
// map data area last; the field engine's jump tables; the town entries'
// pairs naming the map main task's cell; the main task's state table and the
// event state's continuations; the event message window's data and the text
// engine's; its call words. The main executable has no call word into it
// here. A program that carries it:
//
//     static town_image::Rows town_rows MODULE_IMAGE_FIRST;
//     static module_image::KnownImage town_known{"tmap", &tmap_registry, &dll_tmap_base, town_image::build};
#pragma once
#include <string>

#include "support/tools/module_image.h"

namespace town_image {

constexpr u32 SIZE = 0x17A9E4;

// Numbers the unknown rows of the image's layouts once, past the last
// known row; stops the program with the reason when they do not fit.
struct Rows {
    Rows();
};
const module_image::ImageRows& rows();
// Where the numbered rows begin (past the farthest known row).
u32 rows_from();

// The image (after Rows).
module_image::ModuleImage build();
// Where the module's memory ends (after build): past its globals, the map
// data area last, which runs past the image's bytes as zeroed data. An
// overlay buffer block for the module takes this much.
u32 memory_end();

// The image offset of the global a relocated pair carries, by the global's
// name ("FMAP_taskRecPtr"), or of its row ("FMAP_taskRecPtr lui");
// OFF_UNKNOWN for a pair of the main executable's or no pair at all.
u32 global(const std::string& name);

}  // namespace town_image
