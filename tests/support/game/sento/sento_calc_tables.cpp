/*
 * Lists the words of the battle calculation's rule tables, each a pointer to a label in the layout
 * passed in, which must outlive the list. Five tables send their entries to one default case with
 * at most one exception; the weapon-type table gives each entry its own case.
 */
#include "support/game/sento/sento_calc_tables.h"

#include "game/main/core/glb_data.h"
#include "game/sento/units/item_common.h"

namespace {
// `entries` words of case `other`, entry `i` of case `n` for each pair of
// `set`.
template <class R, size_t N>
void jump_table(std::vector<SentoTableWord>& out, const SentoLayout& L, const Off& table, const Off R::* const (&labels)[N],
                u32 entries, u32 other, std::initializer_list<std::pair<u32, u32>> set = {}) {
    for (u32 i = 0; i < entries; i++) {
        u32 n = other;
        for (auto [at, k] : set)
            if (at == i) n = k;
        // Cases count from 1 but the label array from 0: case 5 is labels[4], and a case of 0 or
        // above N would index outside the array.
        out.push_back({&table, i, &(L.*labels[n - 1])});
    }
}
// Entry k the label of case k + 1.
template <class R, size_t N>
void rule_table(std::vector<SentoTableWord>& out, const SentoLayout& L, const Off& table, const Off R::* const (&labels)[N]) {
    for (u32 k = 0; k < N; k++) out.push_back({&table, k, &(L.*labels[k])});
}
}  // namespace

std::vector<SentoTableWord> calc_table_words(const SentoLayout& L, u32 opponent_tech) {
    std::vector<SentoTableWord> w;
    // An opponent_tech at or beyond the table's end matches no entry, which leaves every technique
    // with NOBODY.
    jump_table(w, L, L.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, GlbTechRec::COUNT, 1 + sento_items::tech_rule::NOBODY,
               {{opponent_tech, 1 + sento_items::tech_rule::OPPONENT}});
    rule_table(w, L, L.SK_WeaponTypeRuleTbl, WEAPON_TYPE_CASES);
    jump_table(w, L, L.SK_TechJyotaiTbl, TECH_STATUS_CASES, 14, 8);
    jump_table(w, L, L.SK_TechKoukaTbl, TECH_AMOUNT_CASES, 23, 17, {{0, 5}});
    jump_table(w, L, L.SK_TechInvalidRule, TECH_INVALID_CASES, 15, 3, {{0, 1}});
    jump_table(w, L, L.SK_TechEndRule, TECH_END_CASES, 18, 5, {{0, 4}});
    return w;
}
