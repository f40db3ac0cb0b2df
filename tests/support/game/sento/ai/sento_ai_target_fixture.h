// A fixture for the target picks, the queries, the confused enemy's target
// change and the groupings: a work area behind the work pointer, and the
// jump tables of these routines filled with label words of the fixture image.
//
//     class PickTest : public AiTargetFixture {};
//     TEST_F(PickTest, X) {
//         u32 w = new_work(3, 2);
//         put_labels(at(S.BlgfTargetRuleTbl), {&S.BLGF_SetTargetRule_44, ...});
//     }
#pragma once
#include <vector>

#include "support/game/sento/ai/sento_ai_work_fixture.h"

class AiTargetFixture : public AiWorkFixture {
protected:
    // A cleared BlgfWork that the work pointer names, with its player record
    // and entry counts.
    u32 new_work(u8 mikata = 3, u8 entries = 5) {
        u32 w = AiWorkFixture::new_work();
        BlgfWork::mikataCount.set(c, w, mikata);
        BlgfWork::entryCount.set(c, w, entries);
        return w;
    }
    // Table words: the addresses of the rows in the fixture image, in order.
    void put_labels(u32 table, const std::vector<const Off*>& rows) {
        for (size_t i = 0; i < rows.size(); i++) st<u32>(c, table + 4 * (u32)i, fn(*rows[i]));
    }
    // The outcome labels of the groupings in address order.
    static std::vector<const Off*> tech_labels() {
        return {&S.BLGF_QueryTechnicGroup_54, &S.BLGF_QueryTechnicGroup_5C, &S.BLGF_QueryTechnicGroup_64,
                &S.BLGF_QueryTechnicGroup_6C, &S.BLGF_QueryTechnicGroup_74, &S.BLGF_QueryTechnicGroup_7C,
                &S.BLGF_QueryTechnicGroup_84, &S.BLGF_QueryTechnicGroup_8C, &S.BLGF_QueryTechnicGroup_94,
                &S.BLGF_QueryTechnicGroup_9C, &S.BLGF_QueryTechnicGroup_C4, &S.BLGF_QueryTechnicGroup_CC,
                &S.BLGF_QueryTechnicGroup_D4, &S.BLGF_QueryTechnicGroup_DC, &S.BLGF_QueryTechnicGroup_E4,
                &S.BLGF_QueryTechnicGroup_EC, &S.BLGF_QueryTechnicGroup_118, &S.BLGF_QueryTechnicGroup_120};
    }
    static std::vector<const Off*> charge_labels() {
        return {&S.BLGF_QueryChargeGroup_5C, &S.BLGF_QueryChargeGroup_68, &S.BLGF_QueryChargeGroup_74,
                &S.BLGF_QueryChargeGroup_9C, &S.BLGF_QueryChargeGroup_AC, &S.BLGF_QueryChargeGroup_B8,
                &S.BLGF_QueryChargeGroup_C0, &S.BLGF_QueryChargeGroup_C8, &S.BLGF_QueryChargeGroup_D0,
                &S.BLGF_QueryChargeGroup_D8, &S.BLGF_QueryChargeGroup_E0, &S.BLGF_QueryChargeGroup_E8};
    }
    static std::vector<const Off*> effect_labels() {
        return {&S.BLGF_QueryEffectKind_4C,  &S.BLGF_QueryEffectKind_54,  &S.BLGF_QueryEffectKind_5C,
                &S.BLGF_QueryEffectKind_64,  &S.BLGF_QueryEffectKind_6C,  &S.BLGF_QueryEffectKind_74,
                &S.BLGF_QueryEffectKind_7C,  &S.BLGF_QueryEffectKind_84,  &S.BLGF_QueryEffectKind_8C,
                &S.BLGF_QueryEffectKind_94,  &S.BLGF_QueryEffectKind_9C,  &S.BLGF_QueryEffectKind_A4,
                &S.BLGF_QueryEffectKind_AC,  &S.BLGF_QueryEffectKind_B4,  &S.BLGF_QueryEffectKind_BC,
                &S.BLGF_QueryEffectKind_C4,  &S.BLGF_QueryEffectKind_CC,  &S.BLGF_QueryEffectKind_D4,
                &S.BLGF_QueryEffectKind_DC,  &S.BLGF_QueryEffectKind_E4,  &S.BLGF_QueryEffectKind_EC,
                &S.BLGF_QueryEffectKind_F4,  &S.BLGF_QueryEffectKind_FC,  &S.BLGF_QueryEffectKind_104,
                &S.BLGF_QueryEffectKind_10C, &S.BLGF_QueryEffectKind_114, &S.BLGF_QueryEffectKind_11C};
    }
};
