// The party's robot as the disc and the executable hold it for the robot
// model loader: the bone model (disc file 983, read at boot), the parts of
// the party's units (a body pack and three part models, each with its
// texture dictionary), and the rows of the executable's file tables that
// name those files by the parts' item numbers. The map's read-ahead asks
// the loader for the party's robots on the way to a battle, and the battle
// shows them as its front line.
//
// The bone model is a one-node hierarchy; every part carries a box on that
// node, which the loader's attachment copies onto the robot's model by the
// executable's node tables (the battle's one-node animations move the
// node).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/guest.h"

namespace robot_files {

// The bone model's file (the boot's bone-model loader reads it) and its
// one node.
constexpr u16 BONE_FILE = 983;
constexpr s32 BONE_NODE = 1;

// The party's part items: the body (item 0) and the parts in items 5, 4
// and 3 (each numbered from its kind's first item), and their one master
// record (no part adds to a unit's figures or carries a piece built in).
constexpr u16 BODY = 1, HEAD = 39, RIGHT_ARM = 127, LEFT_ARM = 78;
constexpr u16 PART_ITEMS[4] = {BODY, HEAD, RIGHT_ARM, LEFT_ARM};
constexpr u16 PART_RECORD = 2;

// The parts' files: a model file and the first texture file of each, in
// the order of PART_ITEMS (the body's model file is a pack).
constexpr u16 FILES[4][2] = {{4110, 4111}, {4112, 4113}, {4114, 4115}, {4116, 4117}};

// The part boxes' colour, which the battle's pictures find.
constexpr u8 BLUE[3] = {40, 80, 220};

// The bone model: the bone clump, no geometry.
std::string bone_model();
// The part of PART_ITEMS[k] as its model file holds it: the body a pack
// whose item 0 is its clump (no light sub-models), the others a clump.
std::string part_file(u32 k);

// The files by number: the bone model, each part's model and texture
// dictionary.
std::vector<std::pair<u32, std::string>> files();

// The executable's data for the loader, {guest address, bytes} each: the
// main parts' file table entry {model file, texture file} of each part
// item, and none for the party's extra part (an added part without a
// model); the attachment's and the removal's handler tables (by part entry:
// the body's, the four part kinds' and the two single-node kinds', the
// equipment's, the extra parts'; the equipment's by mount position); the
// node lists of the body and of the three part kinds (each the bone's node
// first) and the party's parts' rows of them (the first column set).
std::vector<std::pair<u32, std::string>> executable_data();

}  // namespace robot_files
