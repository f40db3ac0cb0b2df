// Unit status ailments: the mask of a unit's Vrek ailments in its persistent
// record, listed, tested, set and cured. The Naibu_ operations work in and
// out of battle and hand the battle-only codes to the SentoNaibu_ half only
// while a battle runs; that half keeps the protections, the strong forms
// replacing the weak ones, the modifier levels and the turn counts.
#include <bit>
#include <iterator>

#include "game/sento/units/ailment_common.h"

using namespace sento_ailment;

namespace {
constexpr u32 MAX_LISTED = VREK_LISTED, LAST_CODE = VREK_LAST_CODE;
constexpr u32 AILMENT_BITS = 0x7FFFF;  // codes 0-18; bits 19-31 are no ailments
constexpr s8 CODE_DOWN = 6, CODE_ALL = 22;
constexpr u32 BIT_DOWN = 1u << CODE_DOWN;
constexpr u16 PILOT_KEPT_WHEN_DOWN = 0x30;  // pilot codes 4 and 5
constexpr s32 ABILITY_PAIR01 = 1, ABILITY_PAIR23 = 3, ABILITY_PAIR45 = 5, ABILITY_NO_LOWERING = 33;
constexpr s32 ABILITY_GROUP[3] = {30, 31, 32};  // keep attack, armour, speed lowering off
// The cases the two cure tables select for codes 19-21.
constexpr u32 HAND_ON = 1;                         // outside the battle half: hand the code on
constexpr u32 WEAK_FORMS_CURE = 1, MODIFIER_CURE = 2;  // in the battle half (3: nothing to cure)
static_assert(std::size(VREK_CURE_CASES) == 2 && std::size(BATTLE_VREK_CURE_CASES) == 3);

u32 mask_of(EeCtx* c, const UnitRef& u) { return vrek_mask(c, u); }
void set_mask(EeCtx* c, const UnitRef& u, u32 m) { st<u32>(c, u.vrek, m); }

// The levels of a modifier group: the group's four codes from its first
// are +2, -2, +1 and -1; no bit is level 0.
constexpr s32 LEVEL_OF_KIND[4] = {2, -2, 1, -1};
constexpr s32 SAME = 100, RESISTED = 101;  // unchanged, answering 2 or 3
// The new level by the code's kind and the old level + 2.
constexpr s32 NEW_LEVEL[4][5] = {
    {0, 1, 2, 2, SAME},             // +2
    {SAME, -2, -2, -1, 0},          // -2
    {-1, 0, 1, SAME, RESISTED},     // +1
    {RESISTED, SAME, -1, 0, 1},     // -1
};

u32 level_bit(u32 first, s32 level) {
    for (u32 k = 0; k < 4; k++)
        if (LEVEL_OF_KIND[k] == level) return 1u << (first + k);
    return 0;
}

// Codes 7-18: moves the group's level by the code.
s32 set_modifier(EeCtx* c, u32 self, const SentoLayout& L, u8 n, const UnitRef& u, u32 code) {
    u32 group = (code - 7) / 4, first = 7 + 4 * group, kind = code - first;
    u32 own = 1u << code, group_bits = 0xFu << first;
    auto protected_ = [&] {
        return has_ability(c, self, L, n, ABILITY_GROUP[group]) || has_ability(c, self, L, n, ABILITY_NO_LOWERING);
    };
    u32 mask = mask_of(c, u);
    if (kind == 3 && protected_()) return 3;
    if (kind == 1) {
        if (mask & own) return 2;
        if (protected_()) return 3;
    }
    if ((code == 11 || code == 15) && (mask & own)) return 2;
    u32 held = mask & group_bits;
    if (std::popcount(held) > 1) {
        set_mask(c, u, mask | own);
        return 1;
    }
    s32 level = held ? LEVEL_OF_KIND[std::countr_zero(held) - first] : 0;
    s32 to = NEW_LEVEL[kind][level + 2];
    if (to == SAME) return 2;
    if (to == RESISTED) return 3;
    set_mask(c, u, (mask & ~group_bits) | level_bit(first, to));
    return 1;
}
}  // namespace

// (unit, list): the unit's codes in ascending order, at most six, closed by
// 0xFF when fewer; their number. A list address of 0 only counts.
void Naibu_GetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    vrek_listing(c, L);
}

// (unit, code): 1 when the unit has the code (22: any code), 0 when not.
// Only the listed codes take part.
void Naibu_VrekJyotaiChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_VrekJyotaiChk);
    u8 n = arg<u8>(c, 0);
    s8 code = arg<s8>(c, 1);
    ret(c, check_listed(c, self, L, L.Naibu_GetVrekJyotaiIjyo, n, code, CODE_ALL));
}

// (unit, code): sets one code; 1 changed, 2 already so, 3 resisted, -1 no
// unit or a battle-only code outside battle. An empty unit answers before
// the listing is looked at, and only the listed codes are compared.
void Naibu_SetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.Naibu_SetVrekJyotaiIjyo);
    if (u.empty()) return ret(c, -1);
    s32 has = check_listed(c, self, L, L.Naibu_GetVrekJyotaiIjyo, n, code, NO_ANY);
    if (has < 0) return ret(c, -1);
    if (has) return ret(c, 2);
    u32 mask = mask_of(c, u);
    switch (code) {
    case 1:
        if (has_ability(c, self, L, n, ABILITY_PAIR01) || (mask & 0x2)) return ret(c, 2);
        set_mask(c, u, (mask & ~1u) | 0x2);
        return ret(c, 1);
    case CODE_DOWN:
        if (mask & BIT_DOWN) return ret(c, 2);
        set_mask(c, u, BIT_DOWN);
        st<u16>(c, u.pilot, ld<u16>(c, u.pilot) & PILOT_KEPT_WHEN_DOWN);
        return ret(c, 1);
    case 0:
        if (mask & 0x2) return ret(c, 2);
        if (has_ability(c, self, L, n, ABILITY_PAIR01)) return ret(c, 3);
        set_mask(c, u, mask | 1u);
        return ret(c, 1);
    default:
        ret(c, battle_half(c, self, L, L.SentoNaibu_SetVrekJyotaiIjyo, n, code, -1));
    }
}

// (unit, list): sets up to six codes in order; -1 when the list ends
// before the sixth, else the sixth's result.
void Naibu_SetVrekJyotaiFukusu_body(EeCtx* c, const SentoLayout& L) {
    each_listed_body(c, L, L.Naibu_SetVrekJyotaiFukusu, L.Naibu_SetVrekJyotaiIjyo, MAX_LISTED);
}

// (unit, code): cures one code, or all with 22; 1 cured, 0 nothing to
// cure, -1 no unit, a code outside 0-22 or a battle-only code outside
// battle.
void Naibu_SetVrekJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.Naibu_SetVrekJyotaiKaijyo);
    if (u.empty() || code < 0 || code > CODE_ALL) return ret(c, -1);
    u32 mask = mask_of(c, u);
    if (code == 0 || code == CODE_DOWN) {
        // Down is cured without any HP: the unit stays at 0.
        u32 bit = 1u << code;
        if (!(mask & bit)) return ret(c, 0);
        set_mask(c, u, mask & ~bit);
        return ret(c, 1);
    }
    if (code == CODE_ALL) {
        if (mask == 0) return ret(c, 0);
        // A unit that was down comes back with 1 HP.
        if (mask & BIT_DOWN) sento_call(c, self, L, L.Naibu_HpZogen, (u32)n, 1u);
        set_mask(c, u, mask_of(c, u) & ~AILMENT_BITS);
        if (battle_runs(c)) sento_call(c, self, L, L.SentoNaibu_DelVrekTurn, (u32)n, (u32)CODE_ALL);
        return ret(c, 1);
    }
    if (code > (s8)LAST_CODE && table_case(c, L, L.Naibu_VrekKaijyoTbl, (u32)code, VREK_CURE_CASES) != HAND_ON)
        return ret(c, -1);
    ret(c, battle_half(c, self, L, L.SentoNaibu_SetVrekJyotaiKaijyo, n, code, -1));
}

// (unit, list): cures up to six codes in order, as the setting walk.
void Naibu_SetVrekKaijyoFukusu_body(EeCtx* c, const SentoLayout& L) {
    each_listed_body(c, L, L.Naibu_SetVrekKaijyoFukusu, L.Naibu_SetVrekJyotaiKaijyo, MAX_LISTED);
}

// (unit, code): the battle half of setting, codes 2-5 and 7-18. Other
// codes are no ailment this half sets and change nothing (-1).
void SentoNaibu_SetVrekJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SetVrekJyotaiIjyo);
    if (u.empty()) return ret(c, -1);
    u32 mask = mask_of(c, u);
    switch (code) {
    case 2:
    case 4: {
        // The weak form: kept off by its strong form and by the pair's
        // ability; it starts its turn count.
        u32 strong = 1u << (code + 1);
        s32 ability = code == 2 ? ABILITY_PAIR23 : ABILITY_PAIR45;
        if ((mask & strong) || has_ability(c, self, L, n, ability)) return ret(c, 3);
        set_mask(c, u, mask | (1u << code));
        sento_call(c, self, L, L.SentoNaibu_SetVrekTurn, (u32)n, (u32)code);
        return ret(c, 1);
    }
    case 3:
    case 5: {
        // The strong form replaces the weak one and stops its count.
        u32 weak = 1u << (code - 1), strong = 1u << code;
        s32 ability = code == 3 ? ABILITY_PAIR23 : ABILITY_PAIR45;
        if (has_ability(c, self, L, n, ability) || (mask & strong)) return ret(c, 2);
        set_mask(c, u, (mask & ~weak) | strong);
        sento_call(c, self, L, L.SentoNaibu_DelVrekTurn, (u32)n, (u32)(code - 1));
        return ret(c, 1);
    }
    default:
        if (code >= 7 && code <= (s8)LAST_CODE) return ret(c, set_modifier(c, self, L, n, u, (u32)code));
        ret(c, -1);
    }
}

// (unit, code): the battle half of curing, codes 0-21; 1 cured, 0 nothing
// to cure, -1 no unit.
void SentoNaibu_SetVrekJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SetVrekJyotaiKaijyo);
    if (u.empty()) return ret(c, -1);
    u32 mask = mask_of(c, u);
    if (code >= 0 && code <= (s8)LAST_CODE) {
        u32 bit = 1u << code;
        if (!(mask & bit)) return ret(c, 0);
        set_mask(c, u, mask & ~bit);
        if (code == 2 || code == 4) sento_call(c, self, L, L.SentoNaibu_DelVrekTurn, (u32)n, (u32)code);
        return ret(c, 1);
    }
    if (code < 19 || code > 21) return ret(c, 0);
    switch (table_case(c, L, L.SentoNaibu_VrekKaijyoTbl, (u32)code, BATTLE_VREK_CURE_CASES)) {
    case WEAK_FORMS_CURE:  // the weak forms 0, 2 and 4
        if (!(mask & 0x15)) return ret(c, 0);
        set_mask(c, u, mask & ~0x15u);
        sento_call(c, self, L, L.SentoNaibu_DelVrekTurn, (u32)n, 2u);
        sento_call(c, self, L, L.SentoNaibu_DelVrekTurn, (u32)n, 4u);
        return ret(c, 1);
    case MODIFIER_CURE:  // every modifier level, codes 7-18
        if (!(mask & 0x7FF80)) return ret(c, 0);
        set_mask(c, u, mask & ~0x7FF80u);
        return ret(c, 1);
    default:  // the switch's end: nothing to cure
        ret(c, 0);
    }
}

SENTO_UNIT_REGISTER(vrek_ailments, "the unit status ailments", vrek_ailments_funcs);
