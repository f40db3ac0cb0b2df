// The synthetic image of the battle module: its real size, the code rows
// the image's offsets table knows at their offsets and the others numbered
// past its last known function, its data with contents in the forms the
// battle code reads, from the builders the piece tests use (the
// calculation's and the enemy AI's dispatch tables holding case-label and
// routine addresses, the presentation's weapon-position rules and its
// conversion's and turn analysis's label tables, relocated as the loader
// relocates them; the battle windows' part tables and texts; the level
// table; the event command table; the event message window's graphics,
// parameters, form, text speeds and common message data, the message
// windows' text engine data and trigger masks; room for every record
// table the battle fills; the presentation's tables with one row for each
// thing of the battle leg fixture's battle they look up: its step kinds (the
// counter's swing start played by the weapon attack sequence), the stand
// and swing motions of the standard and the special models, the enemy
// model types 268 (a fixed model) and 269 (a special one), the weapon item
// 412 and the extra part 351, naming the files of support/game/sento/sento_files.h),
// and its link records: the main executable's battle call words enter its
// start and its end check. A program that carries it:
//
//     static sento_image::Rows sento_rows MODULE_IMAGE_FIRST;
//     static module_image::KnownImage sento_known{"sento", &sento_registry, &dll_sento_base, sento_image::build};
#pragma once
#include "support/tools/module_image.h"

namespace sento_image {

constexpr u32 SIZE = 0x16899C;
// Where the rows the offsets table does not know begin: past its last
// known function.
constexpr u32 ROWS_FROM = 0x062000;
// The main executable's call words of the battle mode: its start (state
// 18) and its end check (state 25, done on results 1 to 3).
constexpr u32 CALL_START = 0x10090C, CALL_END = 0x100920;
// The battle's event command that shows a message (its entry in the event
// command table).
constexpr s32 EVENT_MESSAGE_COMMAND = 30;

// The image's stand-in, a function of the image at a row of its own: the
// action handler its presentation tables give the steps of a party unit's
// defeat (kinds DEFEAT_STEP_KINDS), for which the image carries no result
// sequence (no result kind rows, no end-condition bodies). Its body is
// registered with the image's (sento_image.cpp), in every program that
// carries the image: it ends the step at once, closing the information
// window the turn's attack opened, as the result sequence's finish does.
struct StandInRows : DllLayout {
    Off defeat_step{"SSTAND_DefeatStep"};
};
extern StandInRows stand_ins;
constexpr u32 DEFEAT_STEP_KINDS[2] = {23, 69};

// Numbers the unknown rows of the battle image's layouts (the battle
// flow's, units', calculation's, enemy AI's, windows', the window toolkit's,
// the information window's, the map modules' and the map state's) once;
// stops the program with the reason when they do not fit.
struct Rows {
    Rows();
};
const module_image::ImageRows& rows();

// The image (after Rows).
module_image::ModuleImage build();

}  // namespace sento_image
