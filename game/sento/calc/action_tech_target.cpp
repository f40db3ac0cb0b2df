// The technique's effect on one target: whether it takes hold, what its
// kind does (damage, multi-hit damage, healing and revival, gauge, escape,
// analysis), the added effects, the application to the unit data and the
// target's row at step 0 with the outcome its kind's ending gives.
//
// Endings by kind (the ending table): 1 outcome 21 when an ailment took,
// else "no effect" (12) with the target's values as they are; 2 outcome
// 24; 3 outcome 23; 4 outcome 21 for damage; 5 none.
#include "game/sento/calc/action_branch_common.h"

using namespace action_branch;

namespace {

// Techniques that dispel: their amount shows 0 once a dispelled bit moved.
bool dispel_id(u16 id) { return id == 27 || id == 28 || id == 29; }
constexpr u32 DISPEL_BITS = 0x38;

}  // namespace

void action_tech_target(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u32 share) {
    const u8 at = a.actor;
    const u16 id = a.id;
    const u32 rec = GlbTechRec::at(id < GlbTechRec::COUNT ? id : 0);
    const u8 kind = GlbTechRec::techKind.get(c, rec);
    const u32 codes = rec + GlbTechRec::effects.off;
    const u32 res = a.res, ch = a.br_change, pend = a.br_pending;
    auto call = [&](const Off& row, auto... args) { return sento_call(c, a.self, L, row, (u32)args...); };

    if (call(L.SK_TechJyotaiKeisan, at, t, id, 0) != 1) {
        st<u8>(c, SentoKekkaRec::outcome_at(res, t, 0), 12);
        row_unchanged(c, L, a, t, 0, SentoKekkaRec::AMOUNT_MISS);
        return;
    }
    for (u32 k = 0; k < ActionPending::SIZE; k += 4) st<u32>(c, pend + k, 0);
    bool draw = true;

    auto heal = [&] { SentoChangeRec::hp.set(c, ch, call(L.ComonNaibu_GetTechKaihukuryo, at, t, id)); };
    if (kind == 14) {
        u8 code = ld<u8>(c, codes);
        if (code == 66) st<u8>(c, SentoKekkaRec::outcome_at(res, t, 0), 8);
        if (code == 65 && sento_is_enemy(t)) {
            // Analysis: the enemy's Vrek is marked as analysed.
            u32 v = enemy_vrek_no(c, t);
            if (v < GlbEnemyVrekRec::COUNT) GlbEnemyMet.set(c, v, 1);
        }
    } else if (kind == 7 || kind == 8) {
        switch (id) {
        case 18: case 19: case 20: case 21: case 52: case 64: heal(); break;
        case 22: case 23: case 65:
            if (down(c, L, a, t)) {
                // Revival: the side's barriers are given to the revived unit.
                heal();
                u8 flag = ld<u8>(c, L.at(c, L.SK_JinKoukaFlag) + side_of(t));
                if (flag)
                    ActionPending::states.set(c, pend, (flag & 0x01 ? 1u << 9 : 0) | (flag & 0x02 ? 1u << 24 : 0) | (flag & 0x04 ? 1u << 10 : 0));
            }
            break;
        case 38: case 39: case 67: case 68: case 69: {
            s32 d = id == 38 ? 3 : id == 39 ? call(L.SentoNaibu_GetMaxCharge, t) : id == 67 ? 30 : id == 68 ? 50 : 99;
            SentoChangeRec::charge.set(c, ch, d);
            if (sento_is_enemy(t)) {
                u32 f = L.at(c, L.SK_ChargeEnemy);
                st<u8>(c, f, ld<u8>(c, f) | 1u << (t - SENTO_ENEMY0));
            }
            break;
        }
        default: break;
        }
    } else if (kind == 0 || kind == 2) {
        call(L.SK_TechKoukaKeisan, at, id, ch);
        a.damaged = true;
        call(L.SK_DamageHosei, at, t, ch);
        if (kind == 2) draw = call(L.SK_TechJyotaiKeisan, at, t, id, 1) != 0;
    } else if (kind == 1) {
        for (u32 k = 0; k < share; k++) call(L.SK_TechKoukaKeisan, at, id, ch);
        // The actor's multi-hit abilities add a share of the damage.
        u32 w1 = vrek_words(c, at).w1;
        s32 p = 0;
        if (id == 41) p = (w1 & 0x4000) ? 15 : (w1 & 0x8000) ? 30 : 0;
        else if (id == 42) p = (w1 & 0x10000) ? 15 : (w1 & 0x20000) ? 30 : 0;
        else if (id == 43) p = (w1 & 0x40000) ? 30 : 0;
        s32 hp = SentoChangeRec::hp.get(c, ch);
        SentoChangeRec::hp.set(c, ch, (s32)(hp + (s64)hp * p / 100));
        a.damaged = true;
        call(L.SK_DamageHosei, at, t, ch);
    }

    const VrekWords w = vrek_words(c, t);
    if (!draw) for (u32 k = 0; k < ActionPending::SIZE; k += 4) st<u32>(c, pend + k, 0);
    else if (ld<u8>(c, codes) != 0xFF) action_draw_effects(c, L, a, EFFECTS_TECH, codes, t, pend);

    // Application.
    s32 hp = SentoChangeRec::hp.get(c, ch);
    const s32 tp = SentoChangeRec::tp.get(c, ch), charge = SentoChangeRec::charge.get(c, ch);
    if ((w.w2 & 0x2000) && hp < 0) hp = 0;  // technique damage has no effect on this Vrek
    s32 amount = hp;
    st<s32>(c, SentoKekkaRec::amount_at(res, t, 0), amount);
    st<u16>(c, SentoKekkaRec::tp_at(res, t, 0), (u16)tp);
    st<s8>(c, SentoKekkaRec::charge_at(res, t, 0), (s8)charge);
    st<s16>(c, SentoKekkaRec::tp_after_at(res, t, 0), (s16)change_tp(c, L, a, t, tp));
    if (charge >= 11) call(L.SentoNaibu_SetMaxCharge, t, (u8)charge);
    u32 gauge_at = SentoKekkaRec::gauge_at(res, t, 0);
    if (t == at) {
        // The actor's own gauge: a rise replaces the technique's gauge
        // point, anything else takes the point along with the change.
        s8 g = (s8)now_gauge(c, L, a, at);
        a.own_gauge = g;
        if (charge > 0) {
            st<u8>(c, gauge_at, (u8)change_gauge(c, L, a, t, charge));
            a.own_gauge = (s8)(charge + 1);
        } else {
            st<u8>(c, gauge_at, (u8)change_gauge(c, L, a, t, (s8)(g + charge - 1) - g));
        }
    } else {
        st<u8>(c, gauge_at, (u8)change_gauge(c, L, a, t, charge));
    }
    s32 hp_after = change_hp(c, L, a, t, hp);
    st<s32>(c, SentoKekkaRec::hp_at(res, t, 0), hp_after);
    if (hp_after <= 0) {
        st<u8>(c, SentoKekkaRec::outcome_at(res, t, 0), 22);
        return;
    }

    // The pending ailments and cures, bit by bit, infliction first.
    const u32 A = ActionPending::ailments.get(c, pend), C = ActionPending::cures.get(c, pend);
    const u32 inflict = L.at(c, L.SK_EffectInflictCode), cure = L.at(c, L.SK_EffectCureCode);
    const u32 took_at = SentoKekkaRec::ailments_at(res, t, 0), cured_at = SentoKekkaRec::cures_at(res, t, 0);
    auto took = [&] { return ld<u32>(c, took_at); };
    auto cured = [&] { return ld<u32>(c, cured_at); };
    const bool dispel = dispel_id(id);
    for (u32 n = 0; n < 32; n++) {
        const bool on_vrek = n <= 20;
        if (A & (1u << n)) {
            s32 r = call(on_vrek ? L.Naibu_SetVrekJyotaiIjyo : L.Naibu_SetCharJyotaiIjyo, t, (s8)ld<u8>(c, inflict + n));
            if (r == 1) {
                st<u32>(c, took_at, took() | 1u << n);
                if (on_vrek && dispel && amount != 0) amount = 0;
            } else if (on_vrek && (r == 2 || r == 3)) {
                if (r == 2) {
                    // Could change no further.
                    if (n >= 7) amount = SentoKekkaRec::AMOUNT_20000;
                    else if (hp == 0) amount = SentoKekkaRec::AMOUNT_15000;
                } else if (!a.damaged) {
                    // Prevented by an ability: of the paired ailments, a
                    // target that has the stronger one already is at its limit.
                    bool paired = n == 7 || n == 9 || n == 11 || n == 13 || n == 15 || n == 17;
                    amount = paired && vrek(c, L, a, t, (s8)ld<u8>(c, inflict + n + 1)) ? SentoKekkaRec::AMOUNT_20000
                                                                                        : SentoKekkaRec::AMOUNT_NULLIFIED;
                }
                if (dispel && (cured() & DISPEL_BITS)) amount = 0;
            } else if (!on_vrek) {
                if (r == 2) amount = SentoKekkaRec::AMOUNT_20000;
                else if (r == 3 && !a.damaged) amount = SentoKekkaRec::AMOUNT_NULLIFIED;
            }
        }
        if (C & (1u << n)) {
            s32 r = call(on_vrek ? L.Naibu_SetVrekJyotaiKaijyo : L.Naibu_SetCharJyotaiKaijyo, t, (s8)ld<u8>(c, cure + n));
            if (r == 1) {
                st<u32>(c, cured_at, cured() | 1u << n);
                if (on_vrek && dispel && amount != 0) amount = 0;
            } else if (!on_vrek) {
                if (id == 50 && (took() & (1u << 29))) amount = 0;
                else if (amount == 0) amount = SentoKekkaRec::AMOUNT_MISS;
            } else {
                amount = dispel && (took() & DISPEL_BITS) ? 0 : SentoKekkaRec::AMOUNT_MISS;
            }
        }
    }
    if (amount == SentoKekkaRec::AMOUNT_MISS && (took() || cured())) amount = 0;
    st<s32>(c, SentoKekkaRec::amount_at(res, t, 0), amount);

    const u32 S = ActionPending::states.get(c, pend);
    for (u32 n = 0; n <= 24; n++)
        if (S & (1u << n)) call(L.SentoNaibu_SetSentoTokushu, t, n);

    const u32 ending = kind < 18 ? table_case(c, L, L.SK_TechEndRule, kind, TECH_END_CASES) : 0;
    const u32 outcome = SentoKekkaRec::outcome_at(res, t, 0);
    switch (ending) {
    case 1:
        if (took()) {
            st<u8>(c, outcome, 21);
        } else {
            st<u8>(c, outcome, 12);
            bool marked = amount == SentoKekkaRec::AMOUNT_15000 || amount == SentoKekkaRec::AMOUNT_20000 ||
                          amount == SentoKekkaRec::AMOUNT_NULLIFIED;
            row_unchanged(c, L, a, t, 0, marked ? amount : SentoKekkaRec::AMOUNT_MISS);
        }
        break;
    case 2: st<u8>(c, outcome, 24); break;
    case 3: st<u8>(c, outcome, 23); break;
    case 4: if (hp < 0) st<u8>(c, outcome, 21); break;
    default: break;
    }
}
