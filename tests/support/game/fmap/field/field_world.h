// The field map's world cells as the disc holds them: a world chunk of the
// drawing engine (the form its own world reader takes) with the floor of a
// cell, the model entry of an object file that carries it, and the object
// file itself. The field code streams a cell group's object file into an
// object load slot and hands its entries to the area set-up, which makes a
// model entry whose model stream is a world the scene's world.
//
//     field_world::Floor floor{0, 0, 40, 20, 0, {150, 110, 60}};
//     std::string cell = field_world::object_file({field_world::model_entry(field_world::world_stream(floor))});
//     disc_files.push_back({17355 + CELL_GROUP, cell});
#pragma once
#include <string>
#include <vector>

#include "game/guest.h"

namespace field_world {

// A rectangle over x0..x1, z0..z1 at height y, in one colour.
struct Floor {
    float x0, z0, x1, z1, y;
    u8 rgb[3];
};

// A world chunk whose one atomic sector is the floor: two triangles facing
// up (+y), each vertex's normal up, under one material of the floor's
// colour that the scene's lights light (ambient and diffuse 1). The world's
// box and the sector's are the floor's, a unit above and below it.
std::string world_stream(const Floor& f);

// A box over lo..hi in one colour.
struct Box {
    float lo[3], hi[3];
    u8 rgb[3];
};

// A clump chunk of one frame (the identity, no parent) and one atomic on
// it: a geometry of the box's six faces, four corners each with the face's
// normal, two triangles each wound counter-clockwise seen from outside,
// under one material of the box's colour that the scene's lights light.
std::string clump_stream(const Box& b);

// A clump of a bone hierarchy of one node, `bone`: the root frame and the
// bone's frame under it, which carries the hierarchy (the bone's id, no
// node flags); the box's atomic, when given, on the bone's frame. A model
// of it has the node the 3-D layer's node calls find (a one-node
// animation moves the bone's frame, not the root the layer places).
constexpr s32 NO_BONE = -1;
std::string bone_clump_stream(s32 bone, const Box* b = nullptr);

// An object file entry of the area set-up's model kind ("MDL"): the model
// record with no animation and no texture dictionary, and `stream` as its
// model, at the origin with no turn.
std::string model_entry(const std::string& stream, s16 model_id = 1500);

// An object file: the end offset at +4 and the count at +8, the entries'
// offsets from +12, the entries back to back after them.
std::string object_file(const std::vector<std::string>& entries);

}  // namespace field_world
