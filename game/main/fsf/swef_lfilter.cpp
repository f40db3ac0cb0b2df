// The battle light filter: the field map's filter record kept across the
// overlay change for the battle.
#include "game/main/fsf/fsf.h"

namespace {
constexpr u32 KEPT = 0x3CA910, SIZE = 36;
}

GAME_FUNC(SWEF_SetLFilterForBattle, 0x101780, SIZE_UNKNOWN) {
    enter(c, 0x101780);
    u32 src = arg(c, 0);
    if (!src) return call(c, addr_of::SWEF_SetLFilterForBattle, addr_of::memset, KEPT, 0u, SIZE);
    for (u32 i = 0; i < SIZE; i++) st<u8>(c, KEPT + i, ld<u8>(c, src + i));
    st<s32>(c, KEPT + 16, 1);
}

// (s32* state or 0) -> the kept record, 0 when none is held.
GAME_FUNC(SWEF_GetLFilterForBattle, 0x101818, SIZE_UNKNOWN) {
    enter(c, 0x101818);
    u32 state = arg(c, 0);
    if (ld<s32>(c, KEPT + 16) == 0) return ret(c, 0);
    if (state) st<s32>(c, state, ld<u8>(c, KEPT + 33) == 0 ? 1 : 3);
    ret(c, KEPT);
}
