// The charge attack branch of the action resolution: the usability check,
// the target list, per target cover, retargeting, the counter-attack of the
// target's side and the hits (evasion, nullification, damage, added
// effects), the target's row, and the gauge cost at the end.
#include "game/sento/calc/action_branch_common.h"
#include "game/sento/calc/formula_common.h"

using namespace action_branch;

namespace {

// Charge attacks that strike back (never nullified, no weapon ailment, and
// they set the attacker's counter weapon).
bool counter_id(u16 id) { return id == 29 || id == 31 || id == 33; }
// The target types that rebuild the list from one side, and from both.
bool one_side_type(u8 tt) { return tt == 1 || tt == 4 || tt == 6 || tt == 10; }
bool single_type(u8 tt) { return tt == 0 || tt == 3; }

struct Charge {
    EeCtx* c;
    const SentoLayout& L;
    ActionState& a;
    u32 rec;  // the GlbChargeRec
    u8 kind;  // charge kind (+26)
    u8 evade_class;
    bool stop = false;
    bool known = true;  // the id names a charge attack record

    s32 type_check(u16 w, u32 mask) const { return sento_call(c, a.self, L, L.SK_ChargeTypeCheck, (u32)a.id, (u32)w, mask); }
    bool target_ok(u8 u) const { return sento_call(c, a.self, L, L.SentoNaibu_SelectChargeTaishoChk, (u32)a.actor, (u32)u, (u32)a.id) != -1; }
    u32 ailments() const { return ActionPending::ailments.get(c, a.br_pending); }
    void add_ailment(u32 bit) const { ActionPending::ailments.set(c, a.br_pending, ailments() | 1u << bit); }
    s32 change(const Field<s32>& f) const { return f.get(c, a.br_change); }

    // Applies the change record to u, its after-values into its row at step s.
    s32 apply_change(u8 u, u32 s) {
        st<s16>(c, SentoKekkaRec::tp_after_at(a.res, u, s), (s16)change_tp(c, L, a, u, change(SentoChangeRec::tp)));
        st<u8>(c, SentoKekkaRec::gauge_at(a.res, u, s), (u8)change_gauge(c, L, a, u, change(SentoChangeRec::charge)));
        s32 hp = change_hp(c, L, a, u, change(SentoChangeRec::hp));
        st<s32>(c, SentoKekkaRec::hp_at(a.res, u, s), hp);
        return hp;
    }
    void clear_change() {
        for (u32 k = 0; k < SentoChangeRec::SIZE; k += 4) st<u32>(c, a.br_change + k, 0);
    }

    // The counter-attack of t's side against the attacker, before the
    // first hit on t: the first stance holder of the side strikes back
    // with its counter weapon, unless it cannot act (no other holder is
    // tried). The attacker's step-0 outcome then ends the charge attack.
    void counter(u8 t, u32& s, u16 w) {
        s32 stance, code;
        if (type_check(w, 1) == 1 && kind != 5) stance = 6, code = 28;
        else if (type_check(w, 2) == 1) stance = 7, code = 29;
        else return;
        u8 cu = SENTO_NO_UNIT;
        for (u8 u = side_first(t); u <= side_last(t); u++)
            if (state(c, L, a, u, stance)) { cu = u; break; }
        if (cu == SENTO_NO_UNIT) return;
        if (vrek(c, L, a, cu, 4) || vrek(c, L, a, cu, 2) || down(c, L, a, cu) || pilot(c, L, a, cu, 2) ||
            pilot(c, L, a, cu, 1))
            return;

        const u8 at = a.actor;
        st<u8>(c, a.res + SentoKekkaRec::counter.off + s, cu);
        st<s32>(c, SentoKekkaRec::amount_at(a.res, cu, s), 0);
        st<s8>(c, SentoKekkaRec::charge_at(a.res, cu, s), 0);
        st<s32>(c, SentoKekkaRec::hp_at(a.res, cu, s), now_hp(c, L, a, cu));
        st<s16>(c, SentoKekkaRec::tp_after_at(a.res, cu, s), (s16)now_tp(c, L, a, cu));
        st<u8>(c, SentoKekkaRec::gauge_at(a.res, cu, s), (u8)now_gauge(c, L, a, cu));
        st<u8>(c, SentoKekkaRec::outcome_at(a.res, cu, s), (u8)code);

        u16 cw = ld<u16>(c, L.at(c, L.SK_CounterWeapon) + 2 * cu);
        s32 flags = 0;
        if (sento_call(c, a.self, L, L.SK_MukoCheck2, (u32)at) == 1 || sento_call(c, a.self, L, L.SK_MukoCheck4, (u32)at, (u32)cw) == 1 ||
            sento_call(c, a.self, L, L.SK_MukoCheck8, (u32)at, (u32)cw) == 1) {
            st<s32>(c, SentoKekkaRec::amount_at(a.res, at, s), 0);
            st<s16>(c, SentoKekkaRec::tp_at(a.res, at, s), 0);
            st<s8>(c, SentoKekkaRec::charge_at(a.res, at, s), 0);
            st<u8>(c, SentoKekkaRec::outcome_at(a.res, at, s), 20);
            clear_change();
        } else {
            flags = sento_call(c, a.self, L, L.SK_KogekiKeisan, (u32)cu, (u32)at, (u32)cw, a.br_change, 0u);
            if (flags & 2) add_ailment(pilot(c, L, a, at, 4) ? 24 : 25);
            SentoKekkaRec::actorHpChange.set(c, a.res, 0);
            SentoKekkaRec::actorTpChange.set(c, a.res, 0);
            SentoKekkaRec::actorHp.set(c, a.res, now_hp(c, L, a, at));
            SentoKekkaRec::actorTp.set(c, a.res, (s16)now_tp(c, L, a, at));
            SentoKekkaRec::id2.set(c, a.res, w);
            sento_call(c, a.self, L, L.SK_DamageHosei, (u32)cu, (u32)at, a.br_change);
            st<s32>(c, SentoKekkaRec::amount_at(a.res, at, s), change(SentoChangeRec::hp));
            st<s16>(c, SentoKekkaRec::tp_at(a.res, at, s), (s16)change(SentoChangeRec::tp));
            st<s8>(c, SentoKekkaRec::charge_at(a.res, at, s), (s8)change(SentoChangeRec::charge));
            st<u8>(c, SentoKekkaRec::outcome_at(a.res, at, s), (flags & 1) ? 14 : 13);
            sento_call(c, a.self, L, L.SK_WeaponJyotaiKeisan, (u32)at, (u32)cw, a.br_pending);
            action_apply_ailments(c, L, a, at, s, a.br_pending, false);
        }
        if (apply_change(at, s) <= 0) st<u8>(c, SentoKekkaRec::outcome_at(a.res, at, s), (flags & 1) ? 19 : 18);
        s++;
    }

    // The counts of one target's hits.
    struct Hits {
        u32 tried = 0, not_applicable = 0, evaded = 0, nullified = 0;
        bool critical = false;
        s32 last_flags = 0;
    };

    void hit(u8 t, u32& s, s32 t_speed, u32 h, Hits& n) {
        const u8 at = a.actor;
        u16 w = a.id2;
        const bool first = n.tried == 0;
        if (kind == 6) {
            // One hit per weapon kind: the hit's slot of the attacker's
            // weapon types; no slot (9) or no weapon there skips the hit.
            u8 slot = ld<u8>(c, L.at(c, L.SK_ChargeHitWeapon) + h);
            w = slot < SentoWeaponTypeRec::SLOTS ? ld<u16>(c, a.br_types + 2 * slot) : 0xFFFF;
            if (w == 0xFFFF) { n.tried++; return; }
        }
        n.tried++;
        if (first) counter(t, s, w);
        if (ld<u8>(c, SentoKekkaRec::outcome_at(a.res, at, 0)) != 0xFF || ld<u8>(c, SentoKekkaRec::outcome_at(a.res, t, 0)) != 0xFF) {
            stop = true;
            return;
        }
        if (sento_call(c, a.self, L, L.SK_ChargeJyotaiKeisan, (u32)at, (u32)t, (u32)a.id, (u32)w) != 1) { n.not_applicable++; return; }

        // Evasion: ten points per whole multiple of the attacker's speed
        // beyond the first, at most 50. An attacker of speed 0 or less
        // cannot be out-run: evasion 0.
        s32 pct = 0;
        if (evade_class != 0 && evade_class != 4 && !barred(c, L, a, t) && a.speed > 0) {
            pct = 10 * div_trap(c, a.self, t_speed, a.speed) - 10;
            pct = pct < 0 ? 0 : pct > 50 ? 50 : pct;
        }
        if ((s32)sento_scale(sento_draw(c, a.self), 100) < pct) { n.evaded++; return; }

        if (!counter_id(a.id)) {
            auto muko = [&](const Off& row, bool with_weapon) {
                return (with_weapon ? sento_call(c, a.self, L, row, (u32)t, (u32)w) : sento_call(c, a.self, L, row, (u32)t)) == 1;
            };
            auto shooting = [&] { return sento_call(c, a.self, L, L.SK_ShagekiWeaponCheck, (u32)w) == 1; };
            bool null = (muko(L.SK_MukoCheck1, false) && type_check(w, 1) == 1) ||
                        (muko(L.SK_MukoCheck2, false) && type_check(w, 2) == 1) ||
                        (muko(L.SK_MukoCheck4, true) && shooting() && type_check(w, 4) == 1) ||
                        (muko(L.SK_MukoCheck8, true) && shooting() && type_check(w, 4) != 1);
            if (null) { n.nullified++; return; }
        }

        s32 flags = sento_call(c, a.self, L, L.SK_ChargeKogekiKeisan, (u32)at, (u32)t, (u32)a.id, (u32)w, n.tried - 1, a.br_change);
        if (!counter_id(a.id) && (flags & 2)) add_ailment(pilot(c, L, a, t, 4) ? 24 : 25);
        if (flags & 1) n.critical = true;
        n.last_flags = flags;

        // A covering unit halves what a class-1 attack gathered so far.
        if (type_check(a.id2, 1) == 1 && state(c, L, a, t, 4))
            for (auto f : {SentoChangeRec::hp, SentoChangeRec::tp, SentoChangeRec::charge}) f.set(c, a.br_change, change(f) / 2);

        if (GlbChargeRec::effects.get(c, rec) != 0xFF) action_draw_effects(c, L, a, EFFECTS_CHARGE, rec + GlbChargeRec::effects.off, t, a.br_pending);
    }

    // The target's row once its hits are done.
    void outcome(u8 t, u32& s, u32 hits, const Hits& n) {
        const u8 at = a.actor;
        sento_call(c, a.self, L, L.SK_DamageHosei, (u32)at, (u32)t, a.br_change);
        const s32 hp = change(SentoChangeRec::hp);
        s32 amount = hp;
        if (n.not_applicable == hits || n.evaded == hits) amount = SentoKekkaRec::AMOUNT_MISS;
        else if (n.nullified == hits) amount = SentoKekkaRec::AMOUNT_NULLIFIED;
        st<s32>(c, SentoKekkaRec::amount_at(a.res, t, s), amount);
        st<u16>(c, SentoKekkaRec::tp_at(a.res, t, s), (u16)change(SentoChangeRec::tp));
        st<s8>(c, SentoKekkaRec::charge_at(a.res, t, s), (s8)change(SentoChangeRec::charge));
        if (hp < 0) st<u8>(c, SentoKekkaRec::outcome_at(a.res, t, s), n.critical ? 14 : 13);
        s32 hp_after = apply_change(t, s);

        const u16 w = SentoKekkaRec::id2.get(c, a.res);
        if (counter_id(a.id)) st<u16>(c, L.at(c, L.SK_CounterWeapon) + 2 * at, w);
        if (amount == SentoKekkaRec::AMOUNT_MISS || amount == SentoKekkaRec::AMOUNT_NULLIFIED) return;
        const u16 id = a.id;
        if (id != 15 && !counter_id(id) && id != 42 && id != 91)
            sento_call(c, a.self, L, L.SK_WeaponJyotaiKeisan, (u32)t, (u32)w, a.br_pending);
        if (hp_after < 1) {
            if (id != 35 && id != 36 && id != 39) st<u8>(c, SentoKekkaRec::outcome_at(a.res, t, s), (n.last_flags & 1) ? 19 : 18);
        } else {
            action_apply_ailments(c, L, a, t, s, a.br_pending, true);
            action_apply_states(c, L, a, t, a.br_pending);
            s32 state = id == 35 ? 24 : id == 36 ? 20 : id == 38 ? 21 : id == 39 ? 22 : id == 41 ? 23 : -1;
            if (state >= 0) sento_call(c, a.self, L, L.SentoNaibu_SetSentoTokushu, (u32)t, (u32)state);
        }
        s++;
    }

    void run() {
        const u8 at = a.actor;
        const u8 cost = known ? GlbChargeRec::cost.get(c, rec) : 0;
        const u8 tt = GlbChargeRec::targetKind.get(c, rec);
        const u32 list = a.cmd + SentoCommandRec::targets.off;

        if (!known || sento_call(c, a.self, L, L.SentoNaibu_ChargeShiyoChk, (u32)at, (u32)a.id) != 0 || vrek(c, L, a, at, 2)) {
            // Not carried out; the gauge is paid all the same.
            st<u8>(c, a.res + SentoKekkaRec::resolved.off, at);
            st<u8>(c, SentoKekkaRec::outcome_at(a.res, at, 0), 31);
            SentoKekkaRec::actorCharge.set(c, a.res, (s8)-cost);
            SentoKekkaRec::actorGauge.set(c, a.res, (u8)change_gauge(c, L, a, at, -(s32)cost));
            row_unchanged(c, L, a, at, 0, SentoKekkaRec::AMOUNT_MISS);
            u8 f = SentoKekkaRec::flags.get(c, a.res);
            if (barred(c, L, a, at)) f |= SentoKekkaRec::F_BARRED;
            else if (vrek(c, L, a, at, 2)) f |= SentoKekkaRec::F_VREK2;
            SentoKekkaRec::flags.set(c, a.res, f);
            return;
        }

        if (one_side_type(tt) || tt == 5) {
            u8 lo = 0, hi = SENTO_UNITS - 1;
            if (tt != 5) lo = side_first(ld<u8>(c, list)), hi = side_last(ld<u8>(c, list));
            u32 k = 0;
            for (u8 u = lo; u <= hi; u++)
                if (sento_call(c, a.self, L, L.SentoNaibu_SelectChargeTaishoChk, (u32)at, (u32)u, (u32)a.id) == 0) st<u8>(c, list + k++, u);
            if (k < SentoCommandRec::TARGETS) st<u8>(c, list + k, 0xFF);
            if (k) a.targets = k;
        }

        u32 n = 0;
        sento_call(c, a.self, L, L.SK_WeaponTypeSet, (u32)at, a.br_types);
        for (u32 i = 0; i < a.targets && !stop; i++) {
            if (i < SENTO_UNITS) st<u8>(c, a.res + SentoKekkaRec::targetDone.off + i, 1);
            u8 t = ld<u8>(c, list + i);
            u32 s = 0;

            // Cover: unless a unit of the side stands in the counter stance
            // against class-1 attacks, the side's first covering unit that
            // is not down takes the attack.
            if (type_check(a.id2, 1) == 1 && kind != 5) {
                bool stance = false;
                for (u8 u = side_first(t); u <= side_last(t) && !stance; u++) stance = state(c, L, a, u, 6);
                if (!stance)
                    for (u8 u = side_first(t); u <= side_last(t); u++)
                        if (state(c, L, a, u, 4) && !down(c, L, a, u)) {
                            st<u8>(c, L.at(c, L.SK_KabauFlag) + side_of(t), 1);
                            t = u;
                            break;
                        }
            }

            clear_change();
            if (!target_ok(t)) {
                if (!single_type(tt)) continue;
                // The first unit of the shuffled list on the same side that
                // is a valid target; none: the attacker itself.
                u8 b = at;
                for (u32 p = 0; p < SENTO_UNITS; p++) {
                    u8 e = a.list[p];
                    if (e == SENTO_NO_UNIT || !target_ok(e)) continue;
                    if (stands_in_for(e, t)) { b = e; break; }
                }
                t = b;
            }
            // A target that is no unit has no row to write.
            if (t >= SENTO_UNITS) continue;
            if (n < SentoCommandRec::TARGETS) st<u8>(c, a.res + SentoKekkaRec::resolved.off + n, t);
            n++;
            a.current = t;
            s32 t_speed = sento_call(c, a.self, L, L.SentoNaibu_GetHayasa, (u32)t);
            for (u32 k = 0; k < ActionPending::SIZE; k += 4) st<u32>(c, a.br_pending + k, 0);

            // The hit numbers: one hit, or for an attack with one hit per
            // weapon kind the range the hit-range table gives its id.
            u32 first = 0, end = 1;
            if (kind == 6) {
                u32 e = sento_calc::charge_base(c, L, a.id);
                first = end = 0;  // an id below the table: no hit (a miss)
                if (e >= 43) {
                    u32 range = L.at(c, L.SK_ChargeHitRange);
                    first = ld<u8>(c, range + e - 43), end = ld<u8>(c, range + e - 42);
                }
            }
            Hits hits;
            for (u32 h = first; h < end && !stop; h++) hit(t, s, t_speed, h, hits);
            if (stop) break;
            outcome(t, s, end > first ? end - first : 0, hits);
        }

        // The gauge cost, and the attacker's values after the action.
        SentoKekkaRec::actorCharge.set(c, a.res, (s8)-cost);
        SentoKekkaRec::actorGauge.set(c, a.res, (u8)change_gauge(c, L, a, at, -(s32)cost));
        SentoKekkaRec::actorHpChange.set(c, a.res, 0);
        SentoKekkaRec::actorTpChange.set(c, a.res, 0);
        SentoKekkaRec::actorHp.set(c, a.res, now_hp(c, L, a, at));
        SentoKekkaRec::actorTp.set(c, a.res, (s16)now_tp(c, L, a, at));
    }
};

}  // namespace

void action_charge(EeCtx* c, const SentoLayout& L, ActionState& a) {
    a.br_change = a.frame + BRANCH_FRAME;
    a.br_pending = a.br_change + SentoChangeRec::SIZE;
    a.br_types = a.br_pending + ActionPending::SIZE;
    // An id past the charge attack table has no record to read: it is not
    // carried out, at no cost.
    const bool known = a.id < GlbChargeRec::COUNT;
    u32 rec = GlbChargeRec::at(known ? a.id : 0);
    Charge ch{c, L, a, rec, GlbChargeRec::chargeKind.get(c, rec), GlbChargeRec::evadeClass.get(c, rec)};
    ch.known = known;
    ch.run();
}
