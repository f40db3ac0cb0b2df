// The added effects of charge attacks and techniques in the action
// resolution: the draw, the handlers of the two families, the application
// of the pending sets.
//
// The handler tables name for each effect code 0-66 the handler it runs, by
// the address of its label. The labels are numbered 1-6 Vrek ailments 7-12,
// 7-12 the sealable ailments 13-18, 13-17 the resisted ailments, 18-24 the
// sealable ones of the other group, 25-36 cures, 37-55 special states, 56
// nothing.
#include "game/sento/calc/action_branch_common.h"

using namespace action_branch;

namespace {

constexpr u32 EFFECT_CODES = 67;

// A target whose Vrek word 1 has resist bit b takes the effect only with
// a chance: 64 / c in 128, c = 1 for an enemy, else the number of its
// Vrek's parts that carry the bit (0 parts: never).
bool lands_resisted(EeCtx* c, const ActionState& a, u8 t, u32 w1, u32 b) {
    if (!(w1 & b)) return true;
    u32 count = 1;
    if (!sento_is_enemy(t)) {
        count = 0;
        u8 m = GlbBattleSlot.get(c, t);
        u8 ch = m < GlbPartyMemberRec::COUNT ? GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m)) : 0xFF;
        if (ch < GlbVrekRec::COUNT)
            for (u32 k = 0; k < 10; k++) {
                u16 item = GlbVrekRec::parts.get(c, GlbVrekRec::at(ch) + 2 * k);
                if (item >= GLB_ITEMS) continue;
                u16 p = GlbItemRec::index.get(c, GlbItemRec::at(item));
                if (p < GlbPartsRec::COUNT && (GlbPartsRec::abilities.get(c, GlbPartsRec::at(p)) & b)) count++;
            }
    }
    if (count == 0) return false;
    return (sento_draw(c, a.self) >> 25) < 64 / count;
}

}  // namespace

void action_draw_effects(EeCtx* c, const SentoLayout& L, ActionState& a, u32 family, u32 codes, u8 t, u32 pending) {
    const bool charge = family == EFFECTS_CHARGE;
    const Off& handlers = charge ? L.SK_ChargeEffectHandler : L.SK_TechEffectHandler;
    const auto& labels = charge ? CHARGE_EFFECT_CASES : TECH_EFFECT_CASES;
    const u32 chance = L.at(c, L.SK_EffectChance);
    const VrekWords w = vrek_words(c, t);
    for (u32 k = 0; k < 3; k++) {
        u8 code = ld<u8>(c, codes + k);
        if (code == 0xFF) break;
        u32 r = sento_scale(sento_draw(c, a.self), 100);
        if (code >= EFFECT_CODES || r >= (u32)ld<u8>(c, chance + code)) continue;

        u32 A = ActionPending::ailments.get(c, pending), C = ActionPending::cures.get(c, pending),
            S = ActionPending::states.get(c, pending);
        auto guarded = [&] { return state(c, L, a, t, 14); };
        auto sealed = [&] { return state(c, L, a, t, 12); };
        auto enemy_proof = [&](u32 m) { return sento_is_enemy(t) && (w.w2 & m); };
        // The sealable ailments 13-18: the charge family also spares a
        // sealed target and an enemy immune by its word 2.
        auto guarded_ailment = [&](u32 mask, u32 bit) {
            if (guarded()) return;
            if (charge && (enemy_proof(mask) || sealed())) return;
            A |= 1u << bit;
        };
        auto seal_ailment = [&](u32 bit) {
            if (charge && sealed()) return;
            A |= 1u << bit;
        };
        auto resisted = [&](u32 b, u32 bit) {
            if (guarded()) return;
            if (lands_resisted(c, a, t, w.w1, b)) A |= 1u << bit;
        };
        auto side_state = [&](u32 state, u32 side_bit) {
            S |= 1u << state;
            u32 flag = L.at(c, L.SK_JinKoukaFlag) + side_of(a.actor);
            st<u8>(c, flag, ld<u8>(c, flag) | side_bit);
        };
        // The charge family gives the first four states only while none of
        // states 5-7 is pending.
        auto first_state = [&](u32 state) {
            if (charge && (S & 0xE0)) return;
            S |= 1u << state;
        };

        switch (u32 h = table_case(c, L, handlers, code, labels)) {
        case 1: case 2: case 3: case 4: case 5: case 6: A |= 1u << (h + 6); break;
        case 7: guarded_ailment(0x9, 13); break;
        case 8: guarded_ailment(0x9, 14); break;
        case 9: guarded_ailment(0xA, 15); break;
        case 10: guarded_ailment(0xA, 16); break;
        case 11: guarded_ailment(0xC, 17); break;
        case 12: guarded_ailment(0xC, 18); break;
        case 13: resisted(0x1, 0); break;
        case 14: resisted(0x4, 1); break;
        case 15: resisted(0x10, 2); break;
        case 16: resisted(0x40, code == 21 || code == 22 ? 21 : code == 23 ? 22 : 23); break;
        case 17:
            if (guarded()) break;
            if (lands_resisted(c, a, t, w.w1, 0x100)) A |= 1u << (pilot(c, L, a, t, 4) ? 24 : 25);
            break;
        case 18: seal_ailment(27); break;
        case 19: seal_ailment(28); break;
        case 20: seal_ailment(26); break;
        case 21: seal_ailment(3); break;
        case 22: seal_ailment(4); break;
        case 23: seal_ailment(5); break;
        case 24: seal_ailment(29); break;
        case 25: C |= 1u << 0; break;
        case 26: C |= 1u << 1; break;
        case 27: C |= 1u << 2; break;
        case 28: C |= 1u << 6; break;
        case 29: C |= 1u << 20; break;
        case 30: C |= 1u << 21; break;
        case 31: C |= 1u << 22; break;
        case 32: C |= 1u << 23; break;
        case 33: C |= 1u << (pilot(c, L, a, t, 5) ? 24 : 25); break;
        case 34: C |= 1u << 30; break;
        case 35: C |= 0x03E00000; break;
        case 36: C |= 0x20001FB8; break;
        case 37: case 38: case 39: case 40: first_state(h - 37); break;
        case 41: S |= 1u << 4; break;
        case 42: S |= 1u << 5; break;
        case 43:
            // The charge family reads the byte after the code (for the last
            // slot the record's +31) to choose between the two stances.
            if (!charge) S |= 1u << 6;
            else if (u8 next = ld<u8>(c, codes + k + 1); next == 48) S |= 1u << 6;
            else if (next == 49) S |= 1u << 7;
            break;
        case 44: side_state(24, 0x02); break;
        case 45: if (!charge) S |= 1u << 8; break;
        case 46: side_state(9, 0x01); break;
        case 47: side_state(10, 0x04); break;
        case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55: S |= 1u << (h - 37); break;
        default: break;  // 56: nothing
        }
        ActionPending::ailments.set(c, pending, A);
        ActionPending::cures.set(c, pending, C);
        ActionPending::states.set(c, pending, S);
    }
}

void action_apply_ailments(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u32 s, u32 pending, bool cures) {
    const u32 A = ActionPending::ailments.get(c, pending), C = ActionPending::cures.get(c, pending);
    const u32 inflict = L.at(c, L.SK_EffectInflictCode), cure = L.at(c, L.SK_EffectCureCode);
    const u32 took = SentoKekkaRec::ailments_at(a.res, t, s), cured = SentoKekkaRec::cures_at(a.res, t, s);
    for (u32 n = 0; n < 32; n++) {
        const bool vrek = n <= 20;
        if (A & (1u << n)) {
            s8 code = (s8)ld<u8>(c, inflict + n);
            s32 r = sento_call(c, a.self, L, vrek ? L.Naibu_SetVrekJyotaiIjyo : L.Naibu_SetCharJyotaiIjyo, (u32)t, (u32)code);
            if (r == 1) st<u32>(c, took, ld<u32>(c, took) | 1u << n);
        }
        if (cures && (C & (1u << n))) {
            s8 code = (s8)ld<u8>(c, cure + n);
            s32 r = sento_call(c, a.self, L, vrek ? L.Naibu_SetVrekJyotaiKaijyo : L.Naibu_SetCharJyotaiKaijyo, (u32)t, (u32)code);
            if (r == 1) st<u32>(c, cured, ld<u32>(c, cured) | 1u << n);
        }
    }
}

void action_apply_states(EeCtx* c, const SentoLayout& L, ActionState& a, u8 t, u32 pending) {
    const u32 S = ActionPending::states.get(c, pending);
    for (u32 n = 0; n <= 24; n++)
        if (S & (1u << n)) {
            // Cover and the counter stances go to the acting unit.
            u8 u = n >= 4 && n <= 7 ? a.actor : t;
            sento_call(c, a.self, L, L.SentoNaibu_SetSentoTokushu, (u32)u, n);
        }
}
