// The enemy units' evaluation: one logic entry per enemy that can act this
// turn, with a snapshot of its state, its enemy record's logic bytes and
// its candidate weapon, technique and charge-attack lists; on a battle's
// first pass also the AI's battle-long memory cleared and the per-enemy
// charge-attack history set up.
#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_access.h"
#include "game/sento/ai/ai_common.h"
#include "game/sento/ai/ai_funcs.h"

namespace {

constexpr u16 PILOT_CONFUSED = 0x4000;

}  // namespace

void BLGF_EvalTeki_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.BLGF_EvalTeki);
    u32 w = blgf::work(c, L);
    BlgfWork::turn.set(c, w, (s16)(sento_call(c, self, L, L.Sento_GetSentoTurn) + 1));
    // A battle's first pass starts the battle-long memory over (the history
    // lies inside it, so its used marks start clear too).
    bool first = BlgfWork::turn.get(c, w) == 1 && BlgfWork::variant.get(c, w) == 0;
    if (first) call(c, self, addr_of::memset, blgf::memory(c, L), 0u, BlgfLogicMemory::SIZE);

    u32 n = 0;
    for (u32 s = 0; s < GlbEnemySlotRec::COUNT; s++) {
        u32 unit = SENTO_ENEMY0 + s;
        u32 slot_rec;
        {
            GuestFrame f(c, 12);
            if (sento_call(c, self, L, L.RpgNaibu_GetTekiData, unit, f.addr(0)) < 0) continue;
            slot_rec = ld<u32>(c, f.addr(0));
        }
        u16 enemy_no = GlbEnemySlotRec::enemyNo.get(c, slot_rec);
        if (enemy_no == 0xFFFF) continue;
        if (sento_call(c, self, L, L.Naibu_VrekJyotaiChk, unit, 6u) == 1) {
            BlgfWork::downedEnemies.set(c, w, (u8)(BlgfWork::downedEnemies.get(c, w) | (1u << s)));
            continue;
        }
        u32 E = BlgfWork::entry(w, n);
        u32 kind = GlbEnemyKindRec::at(enemy_no);
        u16 v = GlbEnemyKindRec::vrekNo.get(c, kind), p = GlbEnemyKindRec::pilotNo.get(c, kind);
        u32 vrek = GlbEnemyVrekRec::at(v), pilot = GlbEnemyPilotRec::at(p);
        BlgfLogicData::vrekNo.set(c, E, v);
        // The Vrek record's +58 is its charge-attack weapon group.
        BlgfLogicData::weaponGroup.set(c, E, GlbEnemyVrekRec::parts.get(c, vrek, 0));
        s32 hp = sento_call(c, self, L, L.Naibu_GetNowHp, unit);
        s32 max_hp = sento_call(c, self, L, L.Naibu_GetMaxHp, unit);
        BlgfLogicData::hp.set(c, E, hp);
        BlgfLogicData::maxHp.set(c, E, max_hp);
        BlgfLogicData::charge.set(c, E, (s8)sento_call(c, self, L, L.SentoNaibu_GetNowCharge, unit));
        BlgfLogicData::maxCharge.set(c, E, (s8)sento_call(c, self, L, L.SentoNaibu_GetMaxCharge, unit));
        if (max_hp != 0) BlgfLogicData::hpPercent.set(c, E, (u8)div_q(c, mul32(hp, 100), max_hp));
        BlgfLogicData::slot.set(c, E, (u8)s);
        BlgfLogicData::index.set(c, E, (u8)n);
        BlgfLogicData::pilotNo.set(c, E, p);
        n++;

        s32 max_tp = sento_call(c, self, L, L.Naibu_GetMaxTp, unit);
        BlgfLogicData::tpBudget.set(c, E, (s16)max_tp);
        BlgfLogicData::maxTp.set(c, E, (u16)max_tp);

        u16 pilot_bits = BlgfLogicData::pilotBits.get(c, E);
        u32 vrek_bits = BlgfLogicData::vrekBits.get(c, E);
        blgf::ailment_bits(c, self, L, unit, pilot_bits, vrek_bits);
        // An ability pair reads like the matching ailment.
        blgf::ability_bits(GlbEnemyVrekRec::abilities.get(c, vrek), pilot_bits, vrek_bits);
        BlgfLogicData::pilotBits.set(c, E, pilot_bits);
        BlgfLogicData::vrekBits.set(c, E, vrek_bits);

        // The average melee and shooting attack over the weapons of each class.
        blgf::Attacks attacks = blgf::average_attacks(c, self, L, unit, vrek + GlbEnemyVrekRec::equip);
        BlgfLogicData::melee.set(c, E, attacks.melee);
        BlgfLogicData::shooting.set(c, E, attacks.shooting);

        BlgfLogicData::armour.set(c, E, sento_call(c, self, L, L.Naibu_GetVrekSoko, unit));
        BlgfLogicData::intelligence.set(c, E, sento_call(c, self, L, L.Naibu_GetCharChiryoku, unit));
        BlgfLogicData::spirit.set(c, E, sento_call(c, self, L, L.Naibu_GetCharSeishin, unit));
        BlgfLogicData::speed.set(c, E, sento_call(c, self, L, L.SentoNaibu_GetHayasa, unit));

        // The dearest healing technique (18-21, 52) the TP budget affords.
        s8 heal = blgf::dearest_heal(c, BlgfLogicData::tpBudget.get(c, E), (s8)BlgfLogicData::healCost.get(c, E),
                                     [&](u32 k) { return GlbEnemyPilotRec::techs.get(c, pilot, k); });
        BlgfLogicData::healCost.set(c, E, (u8)heal);

        // The battle's first pass: the slot's history row names the pilot's
        // charge attacks, each keeping its used bit.
        if (first) {
            u32 h = blgf::history(c, L);
            for (u32 k = 0; k < BlgfChargeHistory::ITEMS; k++) {
                u32 at = BlgfChargeHistory::item(h, s, k);
                u16 id = GlbEnemyPilotRec::charges.get(c, pilot, k);
                st<u16>(c, at, (u16)((id << 1) | (ld<u16>(c, at) & 1)));
            }
        }

        BlgfLogicData::chargeMode.set(c, E, GlbEnemyKindRec::chargeMode.get(c, kind));
        BlgfLogicData::logicKind.set(c, E, GlbEnemyKindRec::gaugeSelf.get(c, kind));  // +16: the logic kind
        BlgfLogicData::targetRule.set(c, E, GlbEnemyKindRec::targetRule.get(c, kind));
        BlgfLogicData::behaviour.set(c, E, GlbEnemyKindRec::behaviour.get(c, kind));
        // A confused pilot runs the plain logic without charge attacks.
        if (pilot_bits & PILOT_CONFUSED) {
            BlgfLogicData::chargeMode.set(c, E, 0);
            BlgfLogicData::logicKind.set(c, E, 1);
        }

        BlgfLogicData::highestNeed.set(c, E, 0);
        sento_call(c, self, L, L.BLGF_MakeWeaponList, E, (u32)v);
        sento_call(c, self, L, L.BLGF_MakeTechnicList, E, (u32)p);
        sento_call(c, self, L, L.BLGF_MakeChargeList, E, (u32)p);
    }
    BlgfWork::entryCount.set(c, w, (u8)n);
}

SENTO_AI_REGISTER(eval_teki, "the enemy units' evaluation", eval_teki_funcs);
