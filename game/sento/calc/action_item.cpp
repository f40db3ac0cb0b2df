// The item branch of the action resolution: a unit uses one of the party's
// items. It checks the item can be used, builds the target list from the
// item's range, resolves each target (falling back or skipping where the
// target is invalid or down, the item's own amount, its added effects and
// the ailments, cures and states they bring) and at the end takes the
// actor's gauge cost and the item itself.
#include "game/main/core/glb_data.h"
#include "game/sento/calc/action.h"
#include "game/sento/calc/action_record.h"
#include "game/sento/calc/formula_common.h"

using namespace action_record;

namespace {

enum : u8 { OUT_CANNOT = 11, OUT_ESCAPED = 8, OUT_RECOVERED = 25, OUT_RECOVERED_26 = 26 };
enum : u8 { CODE_KEEP = 39, CODE_ANALYSE = 65, CODE_ESCAPE = 66, CODES = 67, CODE_END = 0xFF };
// Frame places: the change record and the pending sets.
constexpr u32 CHANGE = 0x00, PENDING = 0x10;

u16 enemy_no(EeCtx* c, u8 u) { return GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)); }
// The enemy Vrek record index of an enemy unit, or -1.
s32 enemy_vrek(EeCtx* c, u8 u) {
    if (!sento_is_enemy(u)) return -1;
    u32 v = sento_calc::enemy_vrek_no(c, u);
    return v < GlbEnemyVrekRec::COUNT ? (s32)v : -1;
}
// A party unit's character, or -1.
s32 party_chara(EeCtx* c, u8 u) {
    if (u >= SENTO_PARTY) return -1;
    u8 m = GlbBattleSlot.get(c, u);
    if (m >= GlbPartyMemberRec::COUNT) return -1;
    u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
    return ch < GlbVrekRec::COUNT ? ch : -1;
}

// One target's effect draw: the target, its Vrek words and the pending sets.
struct Effects {
    u8 t;
    u32 word1, word2;
    u32 pending;
};

void mark(EeCtx* c, u32 pending, const Field<u32>& set, u32 bits) {
    set.set(c, pending, set.get(c, pending) | bits);
}

// Whether an effect resisted by the bit lands: always without the bit in
// word 1; with it, with a chance of 64 / count in 128, where count is 1 for
// an enemy and the number of the Vrek's parts with the bit for a party unit
// (none: it never lands).
bool lands(EeCtx* c, ActionState& a, const Effects& e, u32 bit) {
    if (!(e.word1 & bit)) return true;
    u32 n = 0;
    if (sento_is_enemy(e.t)) {
        n = 1;
    } else if (s32 ch = party_chara(c, e.t); ch >= 0) {
        for (u32 k = 0; k < 10; k++) {
            u16 p = GlbVrekRec::parts.get(c, GlbVrekRec::at(ch), k);
            if (p >= GlbItemRec::COUNT) continue;
            u16 x = GlbItemRec::index.get(c, GlbItemRec::at(p));
            if (x < GlbPartsRec::COUNT && (GlbPartsRec::abilities.get(c, GlbPartsRec::at(x)) & bit)) n++;
        }
    }
    if (n == 0) return false;
    return (sento_draw(c, a.self) >> 25) < 64 / n;
}

// The item family's handler `h` for effect code `code`.
void handler(EeCtx* c, const SentoLayout& L, ActionState& a, const Effects& e, u32 h, u8 code) {
    u32 p = e.pending;
    auto A = [&](u32 bit) { mark(c, p, ActionPending::ailments, 1u << bit); };
    auto C = [&](u32 bits) { mark(c, p, ActionPending::cures, bits); };
    auto S = [&](u32 st) { mark(c, p, ActionPending::states, 1u << st); };
    auto side_bit = [&](u8 bit) {
        u32 at = L.at(c, L.SK_JinKoukaFlag) + (a.actor < SENTO_PARTY ? 0 : 1);
        st<u8>(c, at, (u8)(ld<u8>(c, at) | bit));
    };
    auto is_sealed = [&] { return state(c, L, a, e.t, 12); };
    static constexpr u32 proof[] = {0x9, 0x9, 0xA, 0xA, 0xC, 0xC};
    if (h >= 1 && h <= 6) return A(7 + (h - 1));
    if (h >= 7 && h <= 12) {
        if (sento_is_enemy(e.t) && (e.word2 & proof[h - 7])) return;
        if (is_sealed()) return;
        return A(13 + (h - 7));
    }
    switch (h) {
    case 13: if (lands(c, a, e, 0x1)) A(0); return;
    case 14: if (lands(c, a, e, 0x4)) A(1); return;
    case 15: if (lands(c, a, e, 0x10)) A(2); return;
    case 16: if (lands(c, a, e, 0x40)) A(code == 21 || code == 22 ? 21 : code == 23 ? 22 : 23); return;
    case 17: if (lands(c, a, e, 0x100)) A(pilot(c, L, a, e.t, 4) ? 24 : 25); return;
    default: break;
    }
    static constexpr u8 sealable[] = {27, 28, 26, 3, 4, 5, 29};  // handlers 18-24
    if (h >= 18 && h <= 24) {
        if (!is_sealed()) A(sealable[h - 18]);
        return;
    }
    static constexpr u8 cures[] = {0, 1, 2, 6, 20, 21, 22, 23};  // handlers 25-32
    if (h >= 25 && h <= 32) return C(1u << cures[h - 25]);
    switch (h) {
    case 33: return C(1u << (pilot(c, L, a, e.t, 5) ? 24 : 25));
    case 34: return C(1u << 30);
    case 35: return C(0x03E00000);
    case 36: return C(0x20001FB8);
    case 44: S(24); return side_bit(0x02);
    case 45: return S(8);
    case 46: S(9); return side_bit(0x01);
    case 47: S(10); return side_bit(0x04);
    default: break;
    }
    if (h >= 37 && h <= 43) return S(h - 37);
    if (h >= 48 && h <= 55) return S(11 + (h - 48));
    // 56: nothing.
}

// The item's up to two codes, each drawn against its chance.
void draw_effects(EeCtx* c, const SentoLayout& L, ActionState& a, const Effects& e, u32 use) {
    for (u32 k = 0; k < 2; k++) {
        u8 code = GlbUseItemRec::effect.get(c, use, k);
        if (code == CODE_END) break;
        u32 r = sento_scale(sento_draw(c, a.self), 100);
        if (r < (u32)ld<u8>(c, L.at(c, L.ItemEffectChanceTbl) + code) && code < CODES)
            handler(c, L, a, e, table_case(c, L, L.ItemEffectHandlerTbl, code, ITEM_EFFECT_CASES), code);
    }
}

// Inflicts and cures target t's pending bits in increasing order, recording
// what took and marking the amount of what could not.
void apply_ailments(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u32 pending) {
    u32 inflict = ActionPending::ailments.get(c, pending), cure = ActionPending::cures.get(c, pending);
    u32 took = SentoKekkaRec::ailments_at(a.res, t, 0), cured = SentoKekkaRec::cures_at(a.res, t, 0);
    for (u32 b = 0; b < 32; b++) {
        bool vrek_bit = b <= 20;
        if (inflict & (1u << b)) {
            s8 code = (s8)ld<u8>(c, L.at(c, L.SK_EffectInflictCode) + b);
            s32 r = sento_call(c, a.self, L, vrek_bit ? L.Naibu_SetVrekJyotaiIjyo : L.Naibu_SetCharJyotaiIjyo, (u32)t,
                               (u32)(s32)code);
            if (r == 1)
                st<u32>(c, took, ld<u32>(c, took) | (1u << b));
            else if (vrek_bit && r == 2)
                set_amount(c, a, t, 0, b <= 6 ? SentoKekkaRec::AMOUNT_15000 : SentoKekkaRec::AMOUNT_20000);
            else if (vrek_bit && r == 3)
                set_amount(c, a, t, 0, SentoKekkaRec::AMOUNT_20000);
            else if (!vrek_bit && (r == 2 || r == 3))
                set_amount(c, a, t, 0, SentoKekkaRec::AMOUNT_15000);
        }
        if (cure & (1u << b)) {
            s8 code = (s8)ld<u8>(c, L.at(c, L.SK_EffectCureCode) + b);
            s32 r = sento_call(c, a.self, L, vrek_bit ? L.Naibu_SetVrekJyotaiKaijyo : L.Naibu_SetCharJyotaiKaijyo,
                               (u32)t, (u32)(s32)code);
            if (r == 1)
                st<u32>(c, cured, ld<u32>(c, cured) | (1u << b));
            else
                set_amount(c, a, t, 0, SentoKekkaRec::AMOUNT_MISS);
        }
    }
    if (amount(c, a, t, 0) == SentoKekkaRec::AMOUNT_MISS && (ld<u32>(c, took) || ld<u32>(c, cured))) set_amount(c, a, t, 0, 0);
}

// A down target of a recovery item: code 39 keeps it, code 65 looks for an
// enemy of its kind (else the last valid enemy) in the shuffled list; when
// neither decides, the actor takes its place.
u8 recovery_target(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u16 n, u32 use) {
    if (!down(c, L, a, t)) return a.actor;
    u16 kind = sento_is_enemy(t) ? enemy_no(c, t) : 0xFFFF;
    for (u32 k = 0; k < 2; k++) {
        u8 code = GlbUseItemRec::effect.get(c, use, k);
        if (code == CODE_END) break;
        if (code == CODE_KEEP) return t;
        if (code != CODE_ANALYSE) continue;
        s32 last = -1;
        for (u8 e : a.list) {
            if (e == SENTO_NO_UNIT) continue;
            if (sento_call(c, a.self, L, L.SentoNaibu_SelectItemTaishoChk, (u32)e, (u32)n) != 0 || !sento_is_enemy(e))
                continue;
            if (enemy_no(c, e) == kind) return e;
            last = e;
        }
        if (last >= 0) return (u8)last;
    }
    return a.actor;
}

// Rewrites the command's target list for a one-side or both-sides range;
// the new count, or the set-up's when nothing passed or the entered list
// stays.
u32 rebuild_targets(EeCtx* c, const SentoLayout& L, ActionState& a, u16 n, u8 range) {
    u8 first = 0, end = 0;
    if (range == 1 || range == 4 || range == 6 || range == 10) {
        bool enemies = sento_enemy_side(SentoCommandRec::targets.get(c, a.cmd, 0));
        first = enemies ? SENTO_ENEMY0 : 0, end = enemies ? SENTO_UNITS : 3;
    } else if (range == 5) {
        first = 0, end = SENTO_UNITS;
    } else {
        return a.targets;
    }
    u32 m = 0;
    for (u8 u = first; u < end; u++)
        if (sento_call(c, a.self, L, L.SentoNaibu_SelectItemTaishoChk, (u32)u, (u32)n) == 0)
            SentoCommandRec::targets.set(c, a.cmd, m++, u);
    if (m < SentoCommandRec::TARGETS) SentoCommandRec::targets.set(c, a.cmd, m, SENTO_NO_UNIT);
    return m ? m : a.targets;
}

}  // namespace

void action_item(EeCtx* c, const SentoLayout& L, ActionState& a) {
    u16 n = a.id;
    u8 actor = a.actor;
    u32 use = 0;
    bool usable = sento_call(c, a.self, L, L.SentoNaibu_ItemShiyoChk, (u32)actor, (u32)n) == 0;
    if (usable && n < GlbItemRec::COUNT) {
        u16 x = GlbItemRec::index.get(c, GlbItemRec::at(n));
        if (x < GlbUseItemRec::COUNT) use = GlbUseItemRec::at(x);
    }
    if (!use) {
        // Cannot be used: recorded in the first row slots, nothing paid.
        resolved(c, a, 0, actor);
        target_done(c, a, 0, 1);
        changes(c, a, 0, 0, OUT_CANNOT, 0, 0, 0);
        snapshot(c, L, a, actor, 0, 0);
        return;
    }
    u8 kind = GlbUseItemRec::itemKind.get(c, use);
    u8 first_code = GlbUseItemRec::effect.get(c, use, 0);
    u32 count = rebuild_targets(c, L, a, n, GlbUseItemRec::targetKind.get(c, use));
    bool actor_done = false;
    u32 m = 0;
    u32 change = a.frame + CHANGE, pending = a.frame + PENDING;

    for (u32 i = 0; i < count && i < SentoCommandRec::TARGETS; i++) {
        target_done(c, a, i, 1);
        u8 t = SentoCommandRec::targets.get(c, a.cmd, i);
        for (u32 k = 0; k < SentoChangeRec::SIZE; k += 4) st<u32>(c, change + k, 0);
        for (u32 k = 0; k < ActionPending::SIZE; k += 4) st<u32>(c, pending + k, 0);

        if (sento_call(c, a.self, L, L.SentoNaibu_SelectItemTaishoChk, (u32)t, (u32)n) == -1 || down(c, L, a, t)) {
            if (kind == 0 || kind == 3)
                t = recovery_target(c, L, a, t, n, use);
            else if (n != 884)
                continue;
        }
        // Item 884 may keep a target that is no unit: there is no row for it.
        if (t >= SENTO_UNITS) continue;
        resolved(c, a, m++, t);
        a.current = t;

        s32 hp = 0, tp = 0, gauge = 0;
        if (kind == 4) {
            if (first_code == CODE_ESCAPE) {
                set_outcome(c, a, t, 0, OUT_ESCAPED);
            } else if (first_code == CODE_ANALYSE) {
                if (s32 v = enemy_vrek(c, t); v >= 0) GlbEnemyMet.set(c, (u32)v, 1);
            }
        } else if (kind == 0) {
            if (n >= 852 && n <= 857) hp = ld<u16>(c, L.at(c, L.ItemHpTbl) + 2 * (n - 852));
            if (n >= 858 && n <= 860 && down(c, L, a, t)) {
                hp = ld<u16>(c, L.at(c, L.ItemReviveTbl) + 2 * (n - 852));
                u8 side = ld<u8>(c, L.at(c, L.SK_JinKoukaFlag) + (t < SENTO_PARTY ? 0 : 1));
                u32 states = (side & 1 ? 1u << 9 : 0) | (side & 2 ? 1u << 24 : 0) | (side & 4 ? 1u << 10 : 0);
                mark(c, pending, ActionPending::states, states);
            }
            if (n >= 872 && n <= 874) gauge = ld<u8>(c, L.at(c, L.ItemChargeTbl) + (n - 872));
        } else if (kind == 3) {
            if (n >= 880 && n <= 882) tp = ld<u16>(c, L.at(c, L.ItemTpTbl) + 2 * (n - 880));
        }
        SentoChangeRec::hp.set(c, change, hp);
        SentoChangeRec::tp.set(c, change, tp);
        SentoChangeRec::charge.set(c, change, gauge);

        Effects e{t, 0, 0, pending};
        if (s32 ch = party_chara(c, t); ch >= 0) {
            e.word1 = GlbVrekRec::abilities.get(c, GlbVrekRec::at(ch));
            e.word2 = GlbVrekRec::unitWord.get(c, GlbVrekRec::at(ch));
        } else if (s32 v = enemy_vrek(c, t); v >= 0) {
            e.word1 = GlbEnemyVrekRec::abilities.get(c, GlbEnemyVrekRec::at(v));
            e.word2 = GlbEnemyVrekRec::unitWord.get(c, GlbEnemyVrekRec::at(v));
        }
        if (first_code != CODE_END) draw_effects(c, L, a, e, use);
        if (kind == 0 || kind == 3) set_outcome(c, a, t, 0, n >= 866 && n <= 871 ? OUT_RECOVERED_26 : OUT_RECOVERED);

        changes(c, a, t, 0, outcome(c, a, t, 0), hp, tp, gauge);
        st<s16>(c, SentoKekkaRec::tp_after_at(a.res, t, 0), (s16)change_tp(c, L, a, t, tp));
        s32 g;
        if (t != actor) {
            g = change_gauge(c, L, a, t, gauge);
        } else {
            // The actor's own gauge takes the item's cost of 1 with the
            // change; a gain of 1 or more goes without the cost.
            s32 g0 = now_gauge(c, L, a, t);
            actor_done = true;
            s32 d = gauge < 1 ? (s32)(s8)(g0 + gauge - 1) - g0 : gauge;
            g = change_gauge(c, L, a, t, d);
        }
        st<u8>(c, SentoKekkaRec::gauge_at(a.res, t, 0), (u8)g);
        st<s32>(c, SentoKekkaRec::hp_at(a.res, t, 0), change_hp(c, L, a, t, hp));

        apply_ailments(c, L, a, t, pending);
        u32 states = ActionPending::states.get(c, pending);
        for (u32 s = 0; s <= 24; s++)
            if (states & (1u << s)) sento_call(c, a.self, L, L.SentoNaibu_SetSentoTokushu, (u32)t, s);
        preempt(c);
    }

    // The cost of 1 from the actor's gauge unless it was taken with its
    // own use; the gauge recorded is the actor's after the action.
    SentoKekkaRec::actorCharge.set(c, a.res, -1);
    s32 g = actor_done ? now_gauge(c, L, a, actor)
                       : change_gauge(c, L, a, actor, -1);
    SentoKekkaRec::actorGauge.set(c, a.res, (u8)g);
    if (GlbUseItemRec::usedUp.get(c, use) == 1) sento_call(c, a.self, L, L.Naibu_ItemZogen, (u32)n, (u32)-1);
    SentoKekkaRec::actorHpChange.set(c, a.res, 0);
    SentoKekkaRec::actorTpChange.set(c, a.res, 0);
    SentoKekkaRec::actorHp.set(c, a.res, now_hp(c, L, a, actor));
    SentoKekkaRec::actorTp.set(c, a.res, (s16)now_tp(c, L, a, actor));
}
