// What the presentation control's bodies share besides the stage's: its
// records.
#pragma once
#include "game/sento/presentation/present_records.h"
#include "game/sento/stage/stage_access.h"

// The units' presentation records: unit u's SesUnitRec and SesMotionRec.
namespace ses_units {
inline u32 unit_rec(EeCtx* c, const SentoLayout& L, u32 u) { return L.at(c, L.SesUnitTbl) + SesUnitRec::SIZE * u; }
inline u32 motion_rec(EeCtx* c, const SentoLayout& L, u32 u) {
    return L.at(c, L.SesMotionTbl) + SesMotionRec::SIZE * u;
}
// The B3D model in a model slot (0 when the slot has none).
inline u32 get_model(EeCtx* c, u32 self, s32 slot) { return call<u32>(c, self, addr_of::B3D_GetModel, slot); }
}  // namespace ses_units
