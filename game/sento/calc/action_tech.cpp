// The technique branch of the action resolution: the usability check, the
// target list, the spread of a multi-hit technique's hits over its targets,
// the walk over the targets (an invalid one replaced, kept or skipped by
// the rule of the technique's kind), and the TP and gauge cost at the end.
#include <utility>

#include "game/sento/calc/action_branch_common.h"

using namespace action_branch;

namespace {

// The hits of the multi-hit techniques, by id (0: none known).
u32 multi_hit_total(u16 id) {
    switch (id) {
    case 40: case 43: case 66: return 6;
    case 41: return 12;
    case 42: return 9;
    default: return 0;
    }
}
bool gauge_tech(u16 id) { return id == 38 || id == 39 || id == 67 || id == 68 || id == 69; }

constexpr u32 RULE_REPLACE = 1, RULE_DOWN = 2, RULE_KEEP = 3;

struct Tech {
    EeCtx* c;
    const SentoLayout& L;
    ActionState& a;
    u32 rec;

    s32 check(u8 u) const { return sento_call(c, a.self, L, L.SentoNaibu_SelectTechTaishoChk, (u32)a.actor, (u32)u, (u32)a.id); }
    bool valid(u8 u) const { return check(u) != -1 && !down(c, L, a, u); }

    // The whole cost is paid, used or refused: the TP cost and one gauge point.
    void pay_tp(u8 cost) {
        SentoKekkaRec::actorTpChange.set(c, a.res, (s16)-cost);
        SentoKekkaRec::actorTp.set(c, a.res, (s16)change_tp(c, L, a, a.actor, -(s32)cost));
        SentoKekkaRec::actorCharge.set(c, a.res, -1);
    }

    void refused(u8 cost) {
        const u8 at = a.actor;
        st<u8>(c, a.res + SentoKekkaRec::resolved.off, at);
        st<u8>(c, SentoKekkaRec::outcome_at(a.res, at, 0), 31);
        pay_tp(cost);
        SentoKekkaRec::actorGauge.set(c, a.res, (u8)change_gauge(c, L, a, at, -1));
        row_unchanged(c, L, a, at, 0, SentoKekkaRec::AMOUNT_MISS);
        u8 f = SentoKekkaRec::flags.get(c, a.res);
        if (barred(c, L, a, at)) f |= SentoKekkaRec::F_BARRED;
        else if (pilot(c, L, a, at, 0)) f |= SentoKekkaRec::F_TECH_PILOT0;
        SentoKekkaRec::flags.set(c, a.res, f);
    }

    // Spreads `total` hits over the c targets: every target but the last
    // draws 1..left, redrawn so that each target after it keeps at least
    // one hit while there are hits enough; the last takes what is left.
    // Then the shares are shuffled by 20 swaps.
    void spread(u32 count, u32 total) {
        s32 left = (s32)total;
        for (u32 i = 0; i < count; i++) {
            s32 h = left;
            if (i + 1 < count) {
                s32 after = (s32)(count - 1 - i);
                h = 1 + (s32)sento_scale(sento_draw(c, a.self), (u32)left);
                if (left - h < after) {
                    // Too few hits left for the targets after this one: draw
                    // again from what they can spare. A range below 1 (fewer
                    // hits than targets) gives this target one hit at most,
                    // so that no share goes negative; the redraw is still
                    // taken, keeping the game's sequence of draws.
                    s32 range = left - after;
                    u32 r = sento_draw(c, a.self);
                    h = range < 1 ? (left < 1 ? left : 1) : 1 + (s32)sento_scale(r, (u32)range);
                }
            }
            a.shares[i] = (u8)h;
            left -= h;
        }
        if (count < 2) return;
        for (u32 swaps = 0; swaps < 20;) {
            u32 p = sento_scale(sento_draw(c, a.self), count), q = sento_scale(sento_draw(c, a.self), count);
            if (p == q) continue;
            std::swap(a.shares[p], a.shares[q]);
            swaps++;
            preempt(c);
        }
    }

    // The replacement of an invalid single target t by the kind's rule.
    u8 replace(u8 t, u8 kind) {
        u32 rule = kind < 15 ? table_case(c, L, L.SK_TechInvalidRule, kind, TECH_INVALID_CASES) : RULE_KEEP;
        if (rule == RULE_REPLACE) {
            if (a.id == 57) {
                // An enemy of t's enemy number; else the last valid enemy met.
                u16 no = sento_is_enemy(t) ? GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(t - SENTO_ENEMY0)) : 0xFFFF;
                u8 last = SENTO_NO_UNIT;
                for (u32 p = 0; p < SENTO_UNITS; p++) {
                    u8 b = a.list[p];
                    if (b == SENTO_NO_UNIT || !sento_is_enemy(b) || !valid(b)) continue;
                    if (no != 0xFFFF && GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(b - SENTO_ENEMY0)) == no) return b;
                    last = b;
                }
                return last != SENTO_NO_UNIT ? last : t;
            }
            for (u32 p = 0; p < SENTO_UNITS; p++) {
                u8 b = a.list[p];
                if (b == SENTO_NO_UNIT || !valid(b)) continue;
                if (stands_in_for(b, t)) return b;
            }
            return t;
        }
        if (rule == RULE_DOWN) {
            // A down target stays for a technique that revives (effect 39).
            bool revives = false;
            for (u32 k = 0; k < 3; k++) revives |= ld<u8>(c, rec + GlbTechRec::effects.off + k) == 39;
            return down(c, L, a, t) && revives ? t : a.actor;
        }
        return t;
    }

    void run() {
        const u8 at = a.actor;
        const u8 cost = GlbTechRec::tpCost.get(c, rec), kind = GlbTechRec::techKind.get(c, rec),
                 tt = GlbTechRec::targetKind.get(c, rec);
        const u32 list = a.cmd + SentoCommandRec::targets.off;
        if (sento_call(c, a.self, L, L.SentoNaibu_TechShiyoChk, (u32)at, (u32)a.id) != 0 || pilot(c, L, a, at, 0)) return refused(cost);

        const u32 total = kind == 1 ? multi_hit_total(a.id) : 0;
        if (tt == 1 || tt == 4 || tt == 6 || tt == 10 || tt == 5) {
            u32 k = 0;
            auto take = [&](u8 lo, u8 hi) {
                for (u8 u = lo; u <= hi; u++)
                    if (check(u) == 0) st<u8>(c, list + k++, u);
            };
            if (tt == 5) take(0, 2), take(SENTO_ENEMY0, SENTO_UNITS - 1);
            else take(side_first(ld<u8>(c, list)), side_last(ld<u8>(c, list)));
            if (k < SentoCommandRec::TARGETS) st<u8>(c, list + k, 0xFF);
            if (k) a.targets = k;
        }
        for (u32 i = 0; i <= SENTO_UNITS; i++) a.shares[i] = 0;
        if (kind == 1) spread(a.targets, total);

        // An enemy that aims its gauge techniques at itself.
        if (sento_is_enemy(at) && gauge_tech(a.id)) {
            u16 no = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(at - SENTO_ENEMY0));
            if (no < GlbEnemyKindRec::COUNT && GlbEnemyKindRec::gaugeSelf.get(c, GlbEnemyKindRec::at(no)) == 0) st<u8>(c, list, at);
        }

        u32 n = 0;
        a.own_gauge = -1;
        for (u32 i = 0; i < a.targets; i++) {
            if (i < SENTO_UNITS) st<u8>(c, a.res + SentoKekkaRec::targetDone.off + i, 1);
            u8 t = ld<u8>(c, list + i);
            for (u32 k = 0; k < SentoChangeRec::SIZE; k += 4) st<u32>(c, a.br_change + k, 0);
            a.damaged = false;
            if (!valid(t)) {
                if (tt == 0 || tt == 3) t = replace(t, kind);
                else if (a.id != 58) continue;
            }
            // A target that is no unit (technique 58 on a side with no valid
            // unit keeps the list's end mark) has no row to write.
            if (t >= SENTO_UNITS) continue;
            if (n < SentoCommandRec::TARGETS) st<u8>(c, a.res + SentoKekkaRec::resolved.off + n, t);
            n++;
            a.current = t;
            action_tech_target(c, L, a, t, i <= SENTO_UNITS ? a.shares[i] : 0);
        }

        // The cost. The gauge point was already taken where the technique
        // changed the actor's own gauge; the result then holds the actor's
        // gauge after the action.
        pay_tp(cost);
        if (a.own_gauge == -1) SentoKekkaRec::actorGauge.set(c, a.res, (u8)change_gauge(c, L, a, at, -1));
        else SentoKekkaRec::actorGauge.set(c, a.res, (u8)now_gauge(c, L, a, at));
        SentoKekkaRec::actorHpChange.set(c, a.res, 0);
        SentoKekkaRec::actorHp.set(c, a.res, now_hp(c, L, a, at));
    }
};

}  // namespace

void action_tech(EeCtx* c, const SentoLayout& L, ActionState& a) {
    a.br_change = a.frame + BRANCH_FRAME;
    a.br_pending = a.br_change + SentoChangeRec::SIZE;
    a.br_types = a.br_pending + ActionPending::SIZE;
    a.own_gauge = -1;
    a.damaged = false;
    // An id past the technique table has no record to read: refused, at
    // the cost of the gauge point alone.
    Tech t{c, L, a, GlbTechRec::at(a.id < GlbTechRec::COUNT ? a.id : 0)};
    if (a.id >= GlbTechRec::COUNT) return t.refused(0);
    t.run();
}
