// The target-rule situation indices: which player record has the lowest
// HP, melee attack, armour, intelligence and spirit, and which is the best
// healer. Comparisons are strict, so the earlier record wins a tie.
#include "game/sento/ai/ai_funcs.h"

void BLGF_EvalSenkyo_body(EeCtx* c, const SentoLayout& L) {
    using M = BlgfMikataRec;
    using W = BlgfWork;
    u32 w = blgf::work(c, L);
    W::bestHealer.set(c, w, -1);
    // The lowest HP starts from 32767, not from the largest s32: a side
    // whose every unit has more keeps record 0 of the cleared area.
    struct Lowest {
        const Field<s32>& value;
        const Field<u8>& index;
        s32 best;
    } lowest[] = {
        {M::hp, W::lowestHp, 0x7FFF},
        {M::melee, W::lowestMelee, 0x7FFFFFFF},
        {M::armour, W::lowestArmour, 0x7FFFFFFF},
        {M::intelligence, W::lowestIntelligence, 0x7FFFFFFF},
        {M::spirit, W::lowestSpirit, 0x7FFFFFFF},
    };
    s32 heal = 0;
    u32 n = W::mikataCount.get(c, w);
    for (u32 i = 0; i < n; i++) {
        u32 r = W::mikata(w, i);
        for (Lowest& k : lowest) {
            s32 v = k.value.get(c, r);
            if (v < k.best) k.best = v, k.index.set(c, w, (u8)i);
        }
        if (s32 cost = M::healCost.get(c, r); cost > heal) heal = cost, W::bestHealer.set(c, w, (s8)i);
    }
}

SENTO_AI_REGISTER(eval_senkyo, "the target-rule situation indices", eval_senkyo_funcs);
