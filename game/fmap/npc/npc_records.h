// The records of the field map's NPC code that live in the loaded map data
// or in the image's own data. Each lists the fields its users read, in
// offset order. The NPC record itself is FMAP_NpcRec of field_records.h.
#pragma once
#include "game/fmap/field/field_records.h"
#include "game/guest.h"

// The bits of an NPC record's flag word (+60).
struct FMAP_NpcFlag {
    static constexpr u16 ZMODE = 0x0001, TURN = 0x0002, WALK = 0x0004, SLIDE = 0x0008, SHIFT = 0x0010,
                         SHIP_TRAVEL = 0x0020, HEIGHT_MODE4 = 0x0040, HEIGHT_MODE10 = 0x0080, MOVE_BITS = 0x00FC,
                         MOVE_MOD = 0x0100, PLACED = 0x0200, HELD = 0x0800;
};

// A movement-script chunk: its chain links and, from +24, its command stream.
struct FMAP_IdoScriptChunk {
    static constexpr u32 commands = 24;
    static constexpr Field<u32> next{8};
};
// The header command (opcode 16) of one movement script, 12 bytes; its body
// follows. The interpreter keeps the script's binding and progress here.
struct FMAP_IdoScriptHeader {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u16> op{0};
    static constexpr Field<s16> scriptNo{2};
    static constexpr Field<s16> modelId{4};   // -1 not bound
    static constexpr Field<s16> wait{8};      // frames still to wait
    static constexpr Field<u16> cmdOffset{10};  // from the end of the header
};

// One entry of the follow table, 20 bytes; the table has 8.
struct FMAP_NpcFollowRec {
    static constexpr u32 SIZE = 20, COUNT = 8;
    static constexpr s8 ST_NONE = 0, ST_RESTART = 1, ST_FOLLOW = 2, ST_SETTLED = 3, ST_ENDING = 4, ST_ENDED = 5;
    static constexpr Field<s16> follower{0};  // model id, -1 free
    static constexpr Field<s16> leader{2};
    static constexpr Field<s32> modelSlot{4};  // B3D model slot whose neck the callback turns
    static constexpr Field<s8> state{8};
    static constexpr Field<float> headAngle{12};  // radians from straight ahead
    static constexpr Field<s16> headMotion{16};   // 4800..4802, -1 none
};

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
