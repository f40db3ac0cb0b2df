// The weighted command-class choice of ordinary enemies: four command
// classes drawn with the odds of the enemy's behaviour byte over four
// cycles of rising odds, then a fixed fallback by behaviour byte, and last
// the charge logic (defend, charge up or a charge-raising technique).
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

constexpr u32 CLASSES = 4, CYCLES = 4, FALLBACKS = 8;

}  // namespace

// (E, R, C) -> 1. R is not read.
void BLGF_LogicWeightedSelect_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_LogicWeightedSelect);
    u32 e = arg(c, 0), cmd = arg(c, 2);
    u8 behaviour = BlgfLogicData::behaviour.get(c, e);

    // The class weights of this behaviour, heaviest first (equal weights
    // end with the higher class first).
    GuestFrame f(c, 2 * CLASSES);
    u32 weights = f.addr(0), classes = f.addr(CLASSES);
    u32 row = L.at(c, L.BlgfWeightTbl) + CLASSES * behaviour;
    for (u32 k = 0; k < CLASSES; k++) st<u8>(c, weights + k, ld<u8>(c, row + k)), st<u8>(c, classes + k, k);
    sento_call(c, self, L, L.BLGF_InsSortS8, weights, classes, CLASSES, 0u);

    for (u32 cycle = 0; cycle < CYCLES; cycle++) {
        u32 range = 100 - 10 * cycle;
        for (u32 j = 0; j < CLASSES; j++) {
            s32 weight = (s8)ld<u8>(c, weights + j);
            if (sento_call(c, self, L, L.BLGF_PercentTest, range, (u32)weight) != 1) continue;
            u32 routine = ld<u32>(c, L.at(c, L.BlgfClassRoutineTbl) + 4 * ld<u8>(c, classes + j));
            if (call<s32>(c, self, routine, e, cmd) == 1) break;
        }
        // A class that wrote a command decides it, whatever it answered.
        if (BlgfLogicCommand::kind.get(c, cmd) != 0) return ret(c, 1);
    }

    if (sento_call(c, self, L, L.BLGF_PercentTest, 100u, 50u) == 1 && behaviour < FALLBACKS) {
        u32 to = jump_word(c, L.at(c, L.BlgfFallbackTbl), behaviour);
        if (to == L.label(c, L.BLGF_LogicWeightedSelect_fallback0)) {
            if (sento_call(c, self, L, L.BLGF_LogicWeaponCharge1, e, cmd) == 0)
                sento_call(c, self, L, L.BLGF_LogicWeaponCharge0, e, cmd);
        } else if (to == L.label(c, L.BLGF_LogicWeightedSelect_fallback1)) {
            sento_call(c, self, L, L.BLGF_LogicWeaponCharge0, e, cmd);
        } else if (to == L.label(c, L.BLGF_LogicWeightedSelect_fallback2)) {
            sento_call(c, self, L, L.BLGF_LogicWeaponCharge1, e, cmd);
        } else if (to == L.label(c, L.BLGF_LogicWeightedSelect_fallback3)) {
            sento_call(c, self, L, L.BLGF_LogicRandomSelect3, e, cmd);
        } else {
            return jump(c, to);
        }
    }
    if (BlgfLogicCommand::kind.get(c, cmd) == 0) sento_call(c, self, L, L.BLGF_LogicCharge, e, cmd);
    ret(c, 1);
}

SENTO_AI_REGISTER(weighted_select, "the weighted command-class choice", weighted_select_funcs);
