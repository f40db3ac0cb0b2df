// The branches of the action resolution that act on the actor alone:
// no action (also every cancelled command), defend, charge-up, swap and
// escape. Each records the actor's outcome at step 0 with its after-values
// read back from the unit data.
#include "game/main/core/glb_data.h"
#include "game/sento/calc/action.h"
#include "game/sento/calc/action_record.h"

using namespace action_record;

namespace {

enum : u8 {
    OUT_DEFENDED = 4, OUT_CHARGED = 5, OUT_SWAPPED = 7, OUT_ESCAPED = 8, OUT_ESCAPE_FAILED = 9,
    OUT_CANNOT = 11, OUT_NO_ACTION = 30,
};
constexpr u32 ABILITY_DOUBLE_CHARGE = 0x04000000;

// The special-ability word 1 of a unit's Vrek (0 for a number that holds
// no unit, so nothing is read from an empty record).
u32 ability_word(EeCtx* c, u8 u) {
    if (!present(c, u)) return 0;
    if (u < SENTO_PARTY) {
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, u)));
        return ch < GlbVrekRec::COUNT ? GlbVrekRec::abilities.get(c, GlbVrekRec::at(ch)) : 0;
    }
    u16 no = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0));
    if (no >= GlbEnemyKindRec::COUNT) return 0;
    u16 v = GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(no));
    return v < GlbEnemyVrekRec::COUNT ? GlbEnemyVrekRec::abilities.get(c, GlbEnemyVrekRec::at(v)) : 0;
}

// The escape chance in percent, or -1 when it has no value (no opposing
// unit up, an opposing average of 0 against the faster actor, a slower
// actor of speed 0): such an escape fails.
s32 escape_chance(EeCtx* c, const SentoLayout& L, const ActionState& a, s32 g) {
    s32 sum = 0, n = 0;
    auto count = [&](u8 u) {
        if (!present(c, u) || down(c, L, a, u)) return;
        sum = add32(sum, sento_call(c, a.self, L, L.SentoNaibu_GetHayasa, (u32)u));
        n++;
    };
    if (a.actor < SENTO_PARTY)
        for (u8 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) count(u);
    else
        for (u8 u = 0; u < 3; u++) count(u);
    if (n == 0) return -1;
    s32 avg = div_q(c, sum, n), s = a.speed;
    // Whole numbers, exact in single precision at any size the draw can
    // tell apart: 64 bits hold them for any speed a unit may answer, and a
    // chance of 100 or more lets every draw (0-99) through.
    s64 chance;
    if (s >= avg) {
        if (avg == 0) return -1;
        s64 r = div_q(c, s, avg);
        if (r > 5) r = 5;
        chance = 10 * (s64)g + 20 * r - 20;
    } else {
        if (s == 0) return -1;
        s64 r = div_q(c, avg, s);
        if (r > 5) r = 5;
        chance = 10 * (s64)g + 30 - 10 * r - 20;
    }
    return chance < 0 ? 0 : chance > 100 ? 100 : (s32)chance;
}

}  // namespace

void action_none(EeCtx* c, const SentoLayout& L, ActionState& a) {
    target_done(c, a, 0, 1);
    row(c, L, a, a.actor, 0, OUT_NO_ACTION, 0, 0, 0);
    if (barred(c, L, a, a.actor))
        SentoKekkaRec::flags.set(c, a.res, (u8)(SentoKekkaRec::flags.get(c, a.res) | SentoKekkaRec::F_BARRED));
}

void action_defend(EeCtx* c, const SentoLayout& L, ActionState& a) {
    target_done(c, a, 0, 1);
    if (now_gauge(c, L, a, a.actor) < 0) {
        // No such unit: the failure goes to the first row slots, with the
        // actor's after-values as the unit data answers them.
        resolved(c, a, 0, a.actor);
        changes(c, a, 0, 0, OUT_CANNOT, 0, 0, 0);
        snapshot(c, L, a, a.actor, 0, 0);
        return;
    }
    s32 g = change_gauge(c, L, a, a.actor, 0);
    actor_charge(c, a, 0, g);
    if (a.actor < SENTO_UNITS) st<u8>(c, L.at(c, L.SK_BogyoFlag) + a.actor, 1);
    row(c, L, a, a.actor, 0, OUT_DEFENDED, 0, 0, 0);
}

void action_charge_up(EeCtx* c, const SentoLayout& L, ActionState& a) {
    target_done(c, a, 0, 1);
    s32 gain = (ability_word(c, a.actor) & ABILITY_DOUBLE_CHARGE) ? 2 : 1;
    s32 g = change_gauge(c, L, a, a.actor, gain);
    actor_charge(c, a, 0, g);
    row(c, L, a, a.actor, 0, OUT_CHARGED, 0, 0, 0);
}

// The swap itself is carried out by the battle main flow; this records it.
void action_swap(EeCtx* c, const SentoLayout& L, ActionState& a) {
    target_done(c, a, 0, 1);
    SentoKekkaRec::actorCharge.set(c, a.res, 1);
    row(c, L, a, a.actor, 0, OUT_SWAPPED, 0, 0, 0);
}

void action_escape(EeCtx* c, const SentoLayout& L, ActionState& a) {
    target_done(c, a, 0, 1);
    s32 g = now_gauge(c, L, a, a.actor);
    s32 after = change_gauge(c, L, a, a.actor, -g);
    actor_charge(c, a, -g, after);
    s32 spent = SentoKekkaRec::actorCharge.get(c, a.res);

    s32 chance = escape_chance(c, L, a, g);
    bool escaped = chance >= 0 && (s32)sento_scale(sento_draw(c, a.self), 100) < chance;
    resolved(c, a, 0, a.actor);
    if (!escaped) {
        row(c, L, a, a.actor, 0, OUT_ESCAPE_FAILED, 0, 0, spent);
        return;
    }
    row(c, L, a, a.actor, 0, OUT_ESCAPED, 0, 0, spent);
    // The front line leaves with it, from a drawn slot on.
    u32 n = 1;
    auto next = [&](u32 q) { return q == 2 ? 0u : q + 1; };
    u32 q = sento_scale(sento_draw(c, a.self), 3);
    if (q == a.actor) q = next(q);
    for (u32 k = 0; k < 2; k++) {
        if (k == 1) {
            q = next(q);
            if (q == a.actor) q = next(q);
        }
        if (!present(c, (u8)q)) continue;
        resolved(c, a, n++, (u8)q);
        row(c, L, a, (u8)q, 0, OUT_ESCAPED, 0, 0, 0);
    }
    resolved(c, a, n, SENTO_NO_UNIT);
}
