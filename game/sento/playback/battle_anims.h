// The animations the battle-start load installs for the whole battle, which
// the scene task's end phase deletes: the two common animations (slots 33
// and 34, their files kept in SesCommonAnimRec) and the special animations
// of the enemies with a special model (slots 25-32, row r's file n in slot
// 25 + 4r + n, whose SesAnimSlotTbl entry holds the slot in its u16 at +0).
#pragma once
#include "game/guest.h"

namespace battle_anims {
struct CommonAnim {
    s32 slot;
    u16 file;
    u32 field;  // the u16 of SesCommonAnimRec that keeps the file
};
inline constexpr CommonAnim COMMON[2] = {{33, 15958, 0xF95A}, {34, 15957, 0xF956}};

constexpr u32 SPECIAL_SLOT0 = 25, SPECIAL_SLOTS = 8, SPECIAL_ENTRY0 = 22;
// A special animation slot's SesAnimSlotTbl entry: its slot once the
// animation is installed there, else 0xFFFF.
inline constexpr Field<u16> installed{0};
}  // namespace battle_anims
