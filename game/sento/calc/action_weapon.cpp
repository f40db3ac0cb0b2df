// The weapon attack branch of the action resolution: one weapon on one
// target (also the extra attacks the per-turn calculation builds, the
// follow-up ones). It checks the weapon can be used, applies cover and
// retargeting, lets a unit in a counter stance on the target's side strike
// first, rolls accuracy and evasion, tests nullification, applies the
// damage and inflicts the weapon's added ailments. Every row is step 0.
#include "game/main/core/glb_data.h"
#include "game/sento/calc/action.h"
#include "game/sento/calc/action_branch_common.h"
#include "game/sento/calc/action_record.h"

using namespace action_record;
using action_branch::side_first, action_branch::side_last, action_branch::side_of, action_branch::stands_in_for;

namespace {

enum : u8 {
    OUT_COUNTER_FOLLOW = 27, OUT_COUNTER_MELEE = 28, OUT_COUNTER_SHOOT = 29,
    OUT_MISSED = 12, OUT_DAMAGED = 13, OUT_CRITICAL = 14, OUT_EVADED = 15, OUT_DOWN = 18, OUT_DOWN_CRITICAL = 19,
    OUT_NULLIFIED = 20, OUT_NOT_CARRIED_OUT = 31,
};
// Frame places: the change record and the pending sets.
constexpr u32 CHANGE = 0x00, PENDING = 0x10;

struct WeaponRow {
    s32 cost;
    s32 accuracy;
};
// The gauge cost and accuracy of a weapon's equipment row. An id with no
// item record (bare hands 0x7FFF, anything from 983 on) or an item whose
// index lies past the equipment table has no row: it costs nothing and
// always passes the accuracy roll, instead of reading past the tables.
WeaponRow weapon_row(EeCtx* c, u16 w) {
    if (w >= GlbItemRec::COUNT) return {0, 100};
    u16 e = GlbItemRec::index.get(c, GlbItemRec::at(w));
    if (e >= GlbEquipRec::COUNT) return {0, 100};
    return {GlbEquipRec::chargeNeed.get(c, GlbEquipRec::at(e)), GlbEquipRec::hitChance.get(c, GlbEquipRec::at(e))};
}

// One past the last front-line unit of t's side, for the walks over it.
u8 side_end(u8 t) { return (u8)(side_last(t) + 1); }

struct Change {
    s32 hp, tp, charge;
};
Change read_change(EeCtx* c, u32 rec) {
    return {SentoChangeRec::hp.get(c, rec), SentoChangeRec::tp.get(c, rec), SentoChangeRec::charge.get(c, rec)};
}
void clear_change(EeCtx* c, u32 rec) {
    SentoChangeRec::hp.set(c, rec, 0);
    SentoChangeRec::tp.set(c, rec, 0);
    SentoChangeRec::charge.set(c, rec, 0);
}

// A pilot strike adds its ailment: bit 24 when the pilot is already under
// pilot ailment 4, else bit 25.
void pilot_strike(EeCtx* c, const SentoLayout& L, const ActionState& a, u8 u, u32 pending) {
    u32 bit = pilot(c, L, a, u, 4) ? 1u << 24 : 1u << 25;
    ActionPending::ailments.set(c, pending, ActionPending::ailments.get(c, pending) | bit);
}
// The weapon's added ailment joins the pending set, which is then inflicted
// on u (an empty set inflicts nothing, so the infliction is not entered).
void weapon_ailment(EeCtx* c, const SentoLayout& L, ActionState& a, u8 u, u16 w, u32 pending) {
    sento_call(c, a.self, L, L.SK_WeaponJyotaiKeisan, (u32)u, (u32)w, pending + ActionPending::ailments.off);
    if (ActionPending::ailments.get(c, pending)) action_apply_ailments(c, L, a, u, 0, pending, false);
}

}  // namespace

void action_weapon(EeCtx* c, const SentoLayout& L, ActionState& a) {
    u8 atk = a.actor;
    u16 w = a.id;
    u8 t = SentoCommandRec::targets.get(c, a.cmd, 0);
    WeaponRow wr = weapon_row(c, w);
    u32 change = a.frame + CHANGE, pending = a.frame + PENDING;
    clear_change(c, change);
    for (u32 k = 0; k < ActionPending::SIZE; k += 4) st<u32>(c, pending + k, 0);
    bool shooting = sento_call(c, a.self, L, L.SK_ShagekiWeaponCheck, (u32)w) == 1;

    if (a.follow_up == 0) {
        bool usable = sento_call(c, a.self, L, L.SentoNaibu_BukiShiyoChk, (u32)atk, (u32)w) == 0 &&
                      !vrek(c, L, a, atk, 2);
        if (!usable) {
            // Not carried out; the gauge is paid all the same.
            resolved(c, a, 0, atk);
            set_outcome(c, a, atk, 0, OUT_NOT_CARRIED_OUT);
            s32 g = change_gauge(c, L, a, atk, -wr.cost);
            actor_charge(c, a, -wr.cost, g);
            row(c, L, a, atk, 0, OUT_NOT_CARRIED_OUT, SentoKekkaRec::AMOUNT_MISS, 0, 0);
            u8 f = barred(c, L, a, atk) ? SentoKekkaRec::F_BARRED : vrek(c, L, a, atk, 2) ? SentoKekkaRec::F_VREK2 : 0;
            SentoKekkaRec::flags.set(c, a.res, (u8)(SentoKekkaRec::flags.get(c, a.res) | f));
            return;
        }
        // Cover: the first unit of the target's front line with special
        // state 4 that is up takes a melee attack. A number from 6 on,
        // also one that names no unit, stands for the enemy side.
        if (!shooting) {
            for (u8 u = side_first(t); u < side_end(t); u++) {
                if (state(c, L, a, u, 4) && !down(c, L, a, u)) {
                    st<u8>(c, L.at(c, L.SK_KabauFlag) + side_of(t), 1);
                    t = u;
                    break;
                }
            }
        }
        // An invalid target gives way to the first valid unit of its side in
        // the shuffled list.
        if (sento_call(c, a.self, L, L.SentoNaibu_SelectBukiTaishoChk, (u32)atk, (u32)t, (u32)w) == -1) {
            for (u8 b : a.list) {
                if (b == SENTO_NO_UNIT || !stands_in_for(b, t)) continue;
                if (sento_call(c, a.self, L, L.SentoNaibu_SelectBukiTaishoChk, (u32)atk, (u32)b, (u32)w) != -1) {
                    t = b;
                    break;
                }
            }
        }
    }

    resolved(c, a, 0, t);
    a.current = t;
    s32 t_speed = sento_call(c, a.self, L, L.SentoNaibu_GetHayasa, (u32)t);
    s32 paid;
    if (a.follow_up == 0) {
        paid = change_gauge(c, L, a, atk, -wr.cost);
        actor_charge(c, a, -wr.cost, paid);
    } else {
        paid = now_gauge(c, L, a, atk);
        actor_charge(c, a, 0, paid);
    }

    // A unit of the target's side in the counter stance strikes first; any
    // counter-attack, nullified or not, ends the attack.
    s32 cstate = shooting ? 7 : a.follow_up ? 5 : 6;
    u8 code = shooting ? OUT_COUNTER_SHOOT : a.follow_up ? OUT_COUNTER_FOLLOW : OUT_COUNTER_MELEE;
    u8 cu = SENTO_NO_UNIT;
    for (u8 u = side_first(t); u < side_end(t); u++) {
        if (!state(c, L, a, u, cstate)) continue;
        if (vrek(c, L, a, u, 4) || vrek(c, L, a, u, 2) || vrek(c, L, a, u, 6) || pilot(c, L, a, u, 2) ||
            pilot(c, L, a, u, 1))
            continue;
        cu = u;
        break;
    }
    if (cu != SENTO_NO_UNIT) {
        SentoKekkaRec::counter.set(c, a.res, 0, cu);
        row(c, L, a, cu, 0, code, 0, 0, 0);
        u16 wc = ld<u16>(c, L.at(c, L.SK_CounterWeapon) + 2 * cu);
        s32 hit = 0;
        if (sento_call(c, a.self, L, L.SK_MukoCheck2, (u32)atk) == 1 ||
            sento_call(c, a.self, L, L.SK_MukoCheck4, (u32)atk, (u32)wc) == 1 ||
            sento_call(c, a.self, L, L.SK_MukoCheck8, (u32)atk, (u32)wc) == 1) {
            clear_change(c, change);
            changes(c, a, atk, 0, OUT_NULLIFIED, 0, 0, 0);
            target_count_up(c, a, 0);
        } else {
            hit = sento_call(c, a.self, L, L.SK_KogekiKeisan, (u32)cu, (u32)atk, (u32)wc, change, 0u);
            if (hit & 2) pilot_strike(c, L, a, atk, pending);
            SentoKekkaRec::actorHpChange.set(c, a.res, 0);
            SentoKekkaRec::actorTpChange.set(c, a.res, 0);
            SentoKekkaRec::actorHp.set(c, a.res, now_hp(c, L, a, atk));
            SentoKekkaRec::actorTp.set(c, a.res, (s16)now_tp(c, L, a, atk));
            sento_call(c, a.self, L, L.SK_DamageHosei, (u32)cu, (u32)atk, change);
            Change d = read_change(c, change);
            changes(c, a, atk, 0, (hit & 1) ? OUT_CRITICAL : OUT_DAMAGED, d.hp, d.tp, d.charge);
            target_count_up(c, a, 0);
            weapon_ailment(c, L, a, atk, wc, pending);
        }
        Change d = read_change(c, change);
        st<s16>(c, SentoKekkaRec::tp_after_at(a.res, atk, 0),
                (s16)change_tp(c, L, a, atk, d.tp));
        // A melee counter records the charge change without applying it.
        s32 g = code == OUT_COUNTER_MELEE ? SentoKekkaRec::actorGauge.get(c, a.res)
                                          : change_gauge(c, L, a, atk, d.charge);
        st<u8>(c, SentoKekkaRec::gauge_at(a.res, atk, 0), (u8)g);
        s32 hp = change_hp(c, L, a, atk, d.hp);
        st<s32>(c, SentoKekkaRec::hp_at(a.res, atk, 0), hp);
        if (hp <= 0) set_outcome(c, a, atk, 0, (hit & 1) ? OUT_DOWN_CRITICAL : OUT_DOWN);
    }

    if (outcome(c, a, atk, 0) != 0xFF) return;
    // A target that names no unit (an empty list with nobody to put in its
    // place) has no row in the record: the attack ends here, the gauge paid.
    if (t >= SENTO_UNITS || outcome(c, a, t, 0) != 0xFF) return;

    target_done(c, a, 0, 1);
    bool sure = t == atk || barred(c, L, a, t);
    if ((s32)sento_scale(sento_draw(c, a.self), 100) >= wr.accuracy && !sure) {
        row(c, L, a, t, 0, OUT_MISSED, SentoKekkaRec::AMOUNT_MISS, 0, 0);
        return;
    }
    if (!sure) {
        // The evasion chance grows with the speed ratio; an attacker of
        // speed 0 or less gives the target none (no division by it).
        s32 pct = 0;
        if (a.speed > 0) {
            pct = sub32(mul32(10, div_q(c, t_speed, a.speed)), 10);
            pct = pct < 0 ? 0 : pct > 50 ? 50 : pct;
        }
        if ((s32)sento_scale(sento_draw(c, a.self), 100) < pct) {
            row(c, L, a, t, 0, OUT_EVADED, SentoKekkaRec::AMOUNT_MISS, 0, 0);
            return;
        }
    }

    bool nullified;
    if (a.follow_up == 0) {
        nullified = !shooting ? sento_call(c, a.self, L, L.SK_MukoCheck1, (u32)t) == 1
                              : sento_call(c, a.self, L, L.SK_MukoCheck2, (u32)t) == 1 ||
                                    sento_call(c, a.self, L, L.SK_MukoCheck4, (u32)t, (u32)w) == 1 ||
                                    sento_call(c, a.self, L, L.SK_MukoCheck8, (u32)t, (u32)w) == 1;
    } else {
        nullified = state(c, L, a, t, 8) || sento_call(c, a.self, L, L.SK_MukoCheck1, (u32)t) == 1;
    }
    s32 hit = 0;
    if (nullified) {
        clear_change(c, change);
        changes(c, a, t, 0, OUT_NULLIFIED, 0, 0, 0);
    } else {
        hit = sento_call(c, a.self, L, L.SK_KogekiKeisan, (u32)atk, (u32)t, (u32)w, change, 0u);
        if (hit & 2) pilot_strike(c, L, a, t, pending);
        sento_call(c, a.self, L, L.SK_DamageHosei, (u32)atk, (u32)t, change);
        if (!shooting && state(c, L, a, t, 4)) {
            Change d = read_change(c, change);
            SentoChangeRec::hp.set(c, change, div_q(c, d.hp, 2));
            SentoChangeRec::tp.set(c, change, div_q(c, d.tp, 2));
            SentoChangeRec::charge.set(c, change, div_q(c, d.charge, 2));
        }
        Change d = read_change(c, change);
        changes(c, a, t, 0, outcome(c, a, t, 0), d.hp, d.tp, d.charge);
        if (d.hp < 0) set_outcome(c, a, t, 0, (hit & 1) ? OUT_CRITICAL : OUT_DAMAGED);
    }
    Change d = read_change(c, change);
    st<s16>(c, SentoKekkaRec::tp_after_at(a.res, t, 0), (s16)change_tp(c, L, a, t, d.tp));
    st<u8>(c, SentoKekkaRec::gauge_at(a.res, t, 0),
        (u8)change_gauge(c, L, a, t, d.charge));
    s32 hp = change_hp(c, L, a, t, d.hp);
    st<s32>(c, SentoKekkaRec::hp_at(a.res, t, 0), hp);
    if (nullified) return;
    if (hp < 1) {
        set_outcome(c, a, t, 0, (hit & 1) ? OUT_DOWN_CRITICAL : OUT_DOWN);
        return;
    }
    weapon_ailment(c, L, a, t, w, pending);
}
