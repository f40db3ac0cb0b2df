/*
 * Lists, as data, which battle-module routine or label each word of the enemy AI's tables points
 * to, without writing guest memory itself. Both builders return one flat list, a table at a time
 * and one element per word; a caller resolves an element to an address and stores it at the
 * table's address + 4 * entry. The elements hold pointers into the layout passed in, so that
 * layout must outlive the list.
 */
#include "support/game/sento/sento_ai_tables.h"

namespace {
// Entries are numbered from 0 on each call, so a table has to be given whole in one call; a second
// call for the same table would list its first entries again.
void put(std::vector<SentoTableWord>& out, const Off& table, std::initializer_list<const Off*> rows) {
    u32 k = 0;
    for (const Off* r : rows) out.push_back({&table, k++, r});
}
}  // namespace

std::vector<SentoTableWord> ai_routine_words(const SentoLayout& S) {
    std::vector<SentoTableWord> w;
    put(w, S.BlgfPatternRoutineTbl,
        {&S.BLGF_LogicBossScript, &S.BLGF_LogicTechnicHealSelf, &S.BLGF_LogicTechnicHealAlly,
         &S.BLGF_LogicTechnicCureSelf, &S.BLGF_LogicTechnicCureAlly, &S.BLGF_LogicChargeHealSelf,
         &S.BLGF_LogicChargeHealAlly, &S.BLGF_LogicSpendChargeAtLowHp, &S.BLGF_LogicLowHpTechnicSelf,
         &S.BLGF_LogicWeightedSelect});
    put(w, S.BlgfClassRoutineTbl,
        {&S.BLGF_LogicWeaponCharge0, &S.BLGF_LogicWeaponCharge1, &S.BLGF_LogicRandomSelect3, &S.BLGF_LogicRandomSelect4});
    // Eight fallbacks share four labels: entries 0-3 take them in order, entries 4-7 take them as
    // 0, 3, 1, 2, so entry 5 goes to fallback3.
    put(w, S.BlgfFallbackTbl,
        {&S.BLGF_LogicWeightedSelect_fallback0, &S.BLGF_LogicWeightedSelect_fallback1,
         &S.BLGF_LogicWeightedSelect_fallback2, &S.BLGF_LogicWeightedSelect_fallback3,
         &S.BLGF_LogicWeightedSelect_fallback0, &S.BLGF_LogicWeightedSelect_fallback3,
         &S.BLGF_LogicWeightedSelect_fallback1, &S.BLGF_LogicWeightedSelect_fallback2});
    return w;
}

std::vector<SentoTableWord> ai_query_words(const SentoLayout& S) {
    std::vector<SentoTableWord> w;
    put(w, S.BlgfTargetRuleTbl,
        {&S.BLGF_SetTargetRule_44, &S.BLGF_SetTargetRule_4C, &S.BLGF_SetTargetRule_54, &S.BLGF_SetTargetRule_5C,
         &S.BLGF_SetTargetRule_64, &S.BLGF_SetTargetRule_6C, &S.BLGF_SetTargetRule_80, &S.BLGF_SetTargetRule_98,
         &S.BLGF_SetTargetRule_A8});
    // Weapon kinds: below 5 and 27, 28, 35 close combat; 29, 30 none;
    // every other kind shoots.
    for (u32 k = 0; k < 37; k++) {
        // Every branch is a member of S, so o refers to that member and not to a temporary, and
        // the address stored from it stays good after the loop. Kind 27 stops at the first test;
        // kind 5 fails both and shoots.
        const Off& o = k < 5 || k == 27 || k == 28 || k == 35 ? S.BLGF_QueryWeapon_Melee
                       : k == 29 || k == 30                   ? S.BLGF_QueryWeapon_None
                                                              : S.BLGF_QueryWeapon_Shooting;
        w.push_back({&S.BlgfWeaponClassTbl, k, &o});
    }
    // Technique group codes 0-15 give groups 0-15 (the outcome of each
    // group), 16 the by-id outcome, 17 no group; by id: group 0.
    const Off* tech_group[16] = {
        &S.BLGF_QueryTechnicGroup_54, &S.BLGF_QueryTechnicGroup_5C, &S.BLGF_QueryTechnicGroup_6C,
        &S.BLGF_QueryTechnicGroup_64, &S.BLGF_QueryTechnicGroup_74, &S.BLGF_QueryTechnicGroup_84,
        &S.BLGF_QueryTechnicGroup_7C, &S.BLGF_QueryTechnicGroup_94, &S.BLGF_QueryTechnicGroup_8C,
        &S.BLGF_QueryTechnicGroup_E4, &S.BLGF_QueryTechnicGroup_DC, &S.BLGF_QueryTechnicGroup_C4,
        &S.BLGF_QueryTechnicGroup_CC, &S.BLGF_QueryTechnicGroup_D4, &S.BLGF_QueryTechnicGroup_EC,
        &S.BLGF_QueryTechnicGroup_118};
    // The position in the array is the code. The label suffixes do not rise with it (code 2 gets
    // _6C, code 3 gets _64), so sorting the array would regroup the techniques.
    for (u32 k = 0; k < 16; k++) w.push_back({&S.BlgfTechGroupTbl, k, tech_group[k]});
    w.push_back({&S.BlgfTechGroupTbl, 16, &S.BLGF_QueryTechnicGroup_9C});
    w.push_back({&S.BlgfTechGroupTbl, 17, &S.BLGF_QueryTechnicGroup_120});
    for (u32 k = 0; k < 52; k++) w.push_back({&S.BlgfTechIdTbl, k, &S.BLGF_QueryTechnicGroup_54});
    // Charge group codes 0-10 give groups 0-10, 11 the by-id outcome,
    // 12-15 group 10; by id: group 0.
    const Off* charge_group[11] = {
        &S.BLGF_QueryChargeGroup_5C, &S.BLGF_QueryChargeGroup_68, &S.BLGF_QueryChargeGroup_AC,
        &S.BLGF_QueryChargeGroup_9C, &S.BLGF_QueryChargeGroup_B8, &S.BLGF_QueryChargeGroup_C8,
        &S.BLGF_QueryChargeGroup_C0, &S.BLGF_QueryChargeGroup_D0, &S.BLGF_QueryChargeGroup_D8,
        &S.BLGF_QueryChargeGroup_E0, &S.BLGF_QueryChargeGroup_E8};
    // The test k < 11 comes first because charge_group has 11 elements and the codes run to 15;
    // code 12, for example, takes the same label as code 10.
    for (u32 k = 0; k < 16; k++)
        w.push_back({&S.BlgfChargeGroupTbl, k,
                     k < 11 ? charge_group[k] : k == 11 ? &S.BLGF_QueryChargeGroup_74 : &S.BLGF_QueryChargeGroup_E8});
    for (u32 k = 0; k < 56; k++) w.push_back({&S.BlgfChargeIdTbl, k, &S.BLGF_QueryChargeGroup_5C});
    // Effect codes 0-60 cycle through the 27 outcomes in the order of
    // their kinds (0-13, 15-26, then 255): codes 0-13 give the kind of
    // the same number, code 14 kind 15, and so on.
    const Off* effect[27] = {
        &S.BLGF_QueryEffectKind_4C,  &S.BLGF_QueryEffectKind_54,  &S.BLGF_QueryEffectKind_5C,
        &S.BLGF_QueryEffectKind_64,  &S.BLGF_QueryEffectKind_8C,  &S.BLGF_QueryEffectKind_94,
        &S.BLGF_QueryEffectKind_84,  &S.BLGF_QueryEffectKind_74,  &S.BLGF_QueryEffectKind_7C,
        &S.BLGF_QueryEffectKind_6C,  &S.BLGF_QueryEffectKind_9C,  &S.BLGF_QueryEffectKind_A4,
        &S.BLGF_QueryEffectKind_AC,  &S.BLGF_QueryEffectKind_CC,  &S.BLGF_QueryEffectKind_B4,
        &S.BLGF_QueryEffectKind_BC,  &S.BLGF_QueryEffectKind_C4,  &S.BLGF_QueryEffectKind_D4,
        &S.BLGF_QueryEffectKind_DC,  &S.BLGF_QueryEffectKind_E4,  &S.BLGF_QueryEffectKind_EC,
        &S.BLGF_QueryEffectKind_F4,  &S.BLGF_QueryEffectKind_FC,  &S.BLGF_QueryEffectKind_104,
        &S.BLGF_QueryEffectKind_10C, &S.BLGF_QueryEffectKind_114, &S.BLGF_QueryEffectKind_11C};
    // The remainder wraps the 61 codes over the 27 outcomes: code 26 gets the last one (255), code
    // 27 starts again at kind 0, and code 60 ends at index 60 - 54 = 6.
    for (u32 k = 0; k <= 60; k++) w.push_back({&S.BlgfEffectKindTbl, k, effect[k % 27]});
    return w;
}
