// The battle presentation's files as a battle disc holds them, and the
// small files of each kind the presentation reads: a texture dictionary,
// a model, an animation and a pack of entries.
//
// The synthetic battle image's presentation tables (support/game/sento/sento_image.h)
// name the files by these numbers; a fixture that runs the battle on a disc
// puts files() on it (support/game/sento/battle_leg_fixture.h does).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/guest.h"

namespace sento_files {

// The hand weapon's model and texture dictionary (the weapon file table's
// row of item 412).
constexpr u16 WEAPON_MODEL = 4100, WEAPON_TEX = 4101;
// The extra part's (item 351).
constexpr u16 EXTRA_MODEL = 4102, EXTRA_TEX = 4103;
// The one-piece enemy body of model types 268 and 269: a pack (the body's
// model in entry 0, its motion model's model and dictionary in entries 1
// and 2) and the body's texture dictionary.
constexpr u16 ENEMY_BODY_PACK = 4104, ENEMY_BODY_TEX = 4105;
// The weapon swing's three animations (motion 30), which the turn analysis
// lists for the counter's swing: the table's files shifted by the weapon's
// animation offset (item 412: + 1).
constexpr u16 SWING_ANIM_BASE = 16000, SWING_ANIM_SHIFT = 1, SWING_ANIMS = 3;
// The special animation set 0's four animations (the special model's
// stand and the three of its swing), which the battle-start load installs
// in slots 25-28.
constexpr u16 SPECIAL_ANIMS = 4, SPECIAL_ANIM[SPECIAL_ANIMS] = {16010, 16011, 16012, 16013};

// A file's bytes as the disc's file list holds them, and back.
std::string text_of(const std::vector<u8>& b);
std::vector<u8> bytes_of(const std::string& s);

// A texture dictionary of no textures, for any device, without extensions.
std::vector<u8> texture_dictionary();
// A model: a clump of one camera on its root frame (no geometry).
std::vector<u8> model();
// The enemy body's model: a clump of one box, which the battle's picture
// shows.
std::vector<u8> body_model();
// An animation of the hierarchy scheme over one node: two keyframes at
// rest, at 0 and at its one second's end.
std::vector<u8> animation();
// A pack of entries: their offsets from the pack's start at +12, each
// entry on a 16-byte boundary.
std::string pack(const std::vector<std::vector<u8>>& entries);

// The presentation's files by number.
std::vector<std::pair<u32, std::string>> files();

}  // namespace sento_files
