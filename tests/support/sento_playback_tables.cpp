/*
 * Pairs word indices 0 to 5 of the weapon position table with the row of the rule each one holds.
 */
#include "support/sento_playback_tables.h"

std::vector<SentoTableWord> weapon_position_words(const SentoLayout& L) {
    std::vector<SentoTableWord> w;
    u32 k = 0;
    for (const Off* o : {&L.SesWeaponPosHand, &L.SesWeaponPosAlways, &L.SesWeaponPosKind, &L.SesWeaponPosKind,
                         &L.SesWeaponPosNever, &L.SesWeaponPosNever})
        w.push_back({&L.SesWeaponPosTbl, k++, o});
    return w;
}
