// The records of the field map's NPC code beside the field engine's:
// game/fmap/field/field_records.h holds the NPC record FMAP_NpcRec, the NPC
// chain node FMAP_NpcChunk, the animation state FMAP_AnimeState, the model
// record FMAP_ModelRec and the object slot FMAP_ObjSlot, which both sides
// use. Each struct lists its fields in offset order.
#pragma once
#include "game/fmap/field/field_records.h"
#include "game/guest.h"

// A model-placement point, 28 bytes: the points of an NPC chain node lie
// after its records, at node + 52 + 172 x (record count), every record
// counted at 172 bytes whatever its kind.
struct FMAP_PlacePoint {
    static constexpr u32 SIZE = 28;
    static constexpr Field<s16> key{0};
    static constexpr Field<s16> no{2};      // the point number
    static constexpr Field<float> pos{4};   // x, y, z
    static constexpr Field<float> rot{16};  // x, y, z in radians
};
// The first placement point of an NPC chain node (guest address arithmetic,
// as the game does it: a count below zero puts the points before the records).
inline u32 fmap_node_points(EeCtx* c, u32 node) {
    return node + FMAP_NpcChunk::records + FMAP_NpcRec::SIZE * (u32)(s32)FMAP_NpcChunk::count.get(c, node);
}
