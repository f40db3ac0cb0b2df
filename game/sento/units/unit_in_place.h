// The unit data functions a hot caller runs in place of their calls: the
// side test, the two ailment listings (ailment_common.h) and the ability
// test, whose body is here. The caller is given the image's own entries
// for them; while the table holds those at the rows, their bodies run in
// place, each in turn running the side test in place. The own entries are
// SentoUnitOwn (unit_funcs.h).
#pragma once
#include "game/sento/units/ailment_common.h"

// True while the table holds all four at their rows. A row of unknown
// offset answers false, so that the call by the row stops as it would.
inline bool sento_unit_held(EeCtx* c, const SentoLayout& L, const SentoUnitOwn& own) {
    auto held = [&](const Off& row, GuestFn fn) { return row.known() && rt_holds(L.at(c, row), fn); };
    return held(L.TekiMikataHantei, own.side) && held(L.Naibu_GetVrekJyotaiIjyo, own.vrek_list) &&
           held(L.Naibu_GetCharJyotaiIjyo, own.pilot_list) && held(L.Naibu_GetVrekTokushu, own.ability);
}

// Naibu_GetVrekTokushu's body: (unit, ability) -> 1 when the Vrek has it,
// else 0 (also for no unit). Abilities 30 and above exist only for
// enemies, in their second word. `in_place` as for unit_access::side.
[[gnu::always_inline]] inline void sento_vrek_ability(EeCtx* c, const SentoLayout& L, bool in_place = false) {
    using namespace unit_access;
    u32 self = L.at(c, L.Naibu_GetVrekTokushu), n = arg<u8>(c, 0);
    s8 k = arg<s8>(c, 1);
    u32 word = 0, bit = (u32)k & 31;
    switch (side(c, self, L, n, in_place)) {
    case SIDE_PARTY:
        if (k < 30) word = GlbVrekRec::abilities.get(c, vrek(c, n));
        break;
    case SIDE_ENEMY:
        if (k < 30) {
            word = GlbEnemyVrekRec::abilities.get(c, enemy_vrek(c, n));
        } else {
            word = GlbEnemyVrekRec::unitWord.get(c, enemy_vrek(c, n));
            bit = (u32)(k - 30) & 31;
        }
        break;
    default: break;
    }
    ret(c, (s32)((word >> bit) & 1));
}
