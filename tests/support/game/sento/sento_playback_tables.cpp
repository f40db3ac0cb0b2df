/*
 * Builds three lists of dispatch-table words, each giving a table's row, a word index and the row
 * that word refers to; no image is written here, that is left to the callers.
 */
#include "support/game/sento/sento_playback_tables.h"

#include "game/sento/presentation/conversion.h"

std::vector<SentoTableWord> weapon_position_words(const SentoLayout& L) {
    std::vector<SentoTableWord> w;
    u32 k = 0;
    // The place in this list is the word index, so the repeated rows are needed: dropping one
    // would shift every later rule down.
    for (const Off* o : {&L.SesWeaponPosHand, &L.SesWeaponPosAlways, &L.SesWeaponPosKind, &L.SesWeaponPosKind,
                         &L.SesWeaponPosNever, &L.SesWeaponPosNever})
        w.push_back({&L.SesWeaponPosTbl, k++, o});
    return w;
}

std::vector<SentoTableWord> conversion_words(const SentoLayout& L) {
    std::vector<SentoTableWord> w;
    u32 k = 0;
    for (const Off* o : {&L.SesCnvCmdKind0, &L.SesCnvCmdWeapon, &L.SesCnvCmdTech, &L.SesCnvCmdCharge, &L.SesCnvCmdItem,
                         &L.SesCnvCmdKind9, &L.SesCnvCmdKind10, &L.SesCnvCmdTwoStep, &L.SesCnvCmdPerTarget})
        w.push_back({&L.SesCnvCommandTbl, k++, o});
    // Weapon types from 4 up share the site's fifth outcome: type 2 takes out[2], type 9 takes
    // out[4].
    for (const CnvSite& site : CNV_SITES)
        for (k = 0; k < WT_TYPES; k++) w.push_back({&(L.*site.table), k, &(L.*site.out[k < 4 ? k : 4])});
    // Indexed by technique category; the initializer ends at 12, so 13 to 17 are null too.
    const Off* rule[18] = {&L.SesCnvTechP1, nullptr, &L.SesCnvTechP1, &L.SesCnvTechP2, &L.SesCnvTechP3,
                           &L.SesCnvTechP4, &L.SesCnvTechP5, nullptr, nullptr, nullptr, nullptr,
                           &L.SesCnvTechP6, &L.SesCnvTechP7};
    // A null rule still gets a word, SesCnvTechNone, so categories 1 and 15 are filled as well.
    for (k = 0; k < 18; k++) w.push_back({&L.SesCnvTechTbl, k, rule[k] ? rule[k] : &L.SesCnvTechNone});
    return w;
}

std::vector<SentoTableWord> analysis_camera_words(const SentoLayout& L) {
    std::vector<SentoTableWord> w;
    for (u32 k = 0; k < 127; k++) w.push_back({&L.SesCameraKindOfStep, k, &L.SES_EnshutsuDataAnalysis_CAC});
    return w;
}
