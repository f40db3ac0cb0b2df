// The synthetic image of the sub-game menu module: its real size; the code
// rows its offsets table knows (the equipment set-up's and the yes-no
// box's) at their offsets and the others numbered past them (one offset per
// row name across the image's layouts: the sub-menu core's, the window
// toolkit's, the choice and information windows', the battle unit data's
// copy, and the map modules' copies it carries: the field engine, the screen
// and map effects, the map event system, the NPC code, the message windows
// and the map screens); the globals its field engine's relocated pairs
// carry, each pair written and linked; the field engine's jump tables; the
// main task's state table and the exit's IsEnd table; its call words. The
// main executable has no call word into it: the map's sub-menu state
// enters its boot and its running query through call words of the map's
// own image. A program that carries it:
//
//     static sub_image::Rows sub_rows MODULE_IMAGE_FIRST;
//     static module_image::KnownImage sub_known{"sub", &sub_registry, &dll_sub_base, sub_image::build};
#pragma once
#include <string>

#include "support/tools/module_image.h"

namespace sub_image {

constexpr u32 SIZE = 0x68F34;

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
// Where the image's data end (after build): the numbered rows' and the
// globals'.
u32 data_end();

// The image offset of the global a relocated pair carries, by the global's
// name ("FMAP_taskRecPtr"), or of its row ("FMAP_taskRecPtr lui");
// OFF_UNKNOWN for a pair of the main executable's or no pair at all.
u32 global(const std::string& name);

}  // namespace sub_image
