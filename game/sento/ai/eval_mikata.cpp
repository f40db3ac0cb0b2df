// The player units' evaluation: one BlgfMikataRec for each front-line unit
// the enemies can target, packed in unit order, with the values the AI's
// decisions compare.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

constexpr u32 VREK_DOWN = 6;

void evaluate(EeCtx* c, u32 self, const SentoLayout& L, u32 r, u32 u, u32 member, u32 pilot, u32 vrek) {
    using M = BlgfMikataRec;
    u8 chara = GlbPartyMemberRec::chara.get(c, member);
    M::chara.set(c, r, chara);
    M::tp.set(c, r, (s16)sento_call(c, self, L, L.Naibu_GetNowTp, u));
    M::chara2.set(c, r, chara);
    M::maxTp.set(c, r, (u16)sento_call(c, self, L, L.Naibu_GetMaxTp, u));
    M::hp.set(c, r, sento_call(c, self, L, L.Naibu_GetNowHp, u));
    M::maxHp.set(c, r, sento_call(c, self, L, L.Naibu_GetMaxHp, u));
    M::charge.set(c, r, (s8)sento_call(c, self, L, L.SentoNaibu_GetNowCharge, u));
    M::maxCharge.set(c, r, (u8)sento_call(c, self, L, L.SentoNaibu_GetMaxCharge, u));
    if (s32 max = M::maxHp.get(c, r); max != 0)
        M::hpPercent.set(c, r, (u8)div_q(c, mul32(M::hp.get(c, r), 100), max));

    u16 pilot_bits = M::pilotBits.get(c, r);
    u32 vrek_bits = M::vrekBits.get(c, r);
    blgf::ailment_bits(c, self, L, u, pilot_bits, vrek_bits);
    // An ability pair reads as already having the ailment it guards against.
    blgf::ability_bits(GlbVrekRec::abilities.get(c, vrek), pilot_bits, vrek_bits);
    M::pilotBits.set(c, r, pilot_bits);
    M::vrekBits.set(c, r, vrek_bits);

    // The average attack of each weapon class over the equipped weapons.
    blgf::Attacks attacks = blgf::average_attacks(c, self, L, u, vrek + GlbVrekRec::equip);
    M::melee.set(c, r, attacks.melee), M::shooting.set(c, r, attacks.shooting);

    M::armour.set(c, r, sento_call(c, self, L, L.Naibu_GetVrekSoko, u));
    M::intelligence.set(c, r, sento_call(c, self, L, L.Naibu_GetCharChiryoku, u));
    M::spirit.set(c, r, sento_call(c, self, L, L.Naibu_GetCharSeishin, u));
    M::speed.set(c, r, sento_call(c, self, L, L.SentoNaibu_GetHayasa, u));

    // The dearest healing technique the current TP pays for.
    M::healCost.set(c, r, blgf::dearest_heal(c, M::tp.get(c, r), M::healCost.get(c, r),
                                             [&](u32 k) { return GlbPilotRec::techs.get(c, pilot, k); }));
}

}  // namespace

void BLGF_EvalMikata_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_EvalMikata);
    u32 w = blgf::work(c, L);
    u32 n = 0;
    GuestFrame f(c, 12);
    u32 ptrs = f.addr();
    for (u32 u = 0; u < 3; u++) {
        if (sento_call(c, self, L, L.RpgNaibu_GetMikataData, u, ptrs) < 0) continue;
        if (GlbBattleSlot.get(c, u) == 0xFF) continue;
        if (sento_call(c, self, L, L.Naibu_VrekJyotaiChk, u, VREK_DOWN) == 1) continue;
        u32 r = BlgfWork::mikata(w, n);
        BlgfMikataRec::unit.set(c, r, (u8)u);
        BlgfMikataRec::index.set(c, r, (u8)n);
        evaluate(c, self, L, r, u, ld<u32>(c, ptrs), ld<u32>(c, ptrs + 4), ld<u32>(c, ptrs + 8));
        n++;
    }
    BlgfWork::mikataCount.set(c, w, (u8)n);
}

SENTO_AI_REGISTER(eval_mikata, "the player units' evaluation", eval_mikata_funcs);
