// Pilot status ailments: the mask of a unit's pilot ailments in its
// persistent record, listed, tested, set and cured. The Naibu_ operations
// handle the pair 4/5 themselves, in and out of battle, and hand every
// other code to the SentoNaibu_ half only while a battle runs; that half
// keeps the protections and the turn counts of codes 0, 1 and 2.
#include "game/sento/units/ailment_common.h"

using namespace sento_ailment;

namespace {
constexpr u32 MAX_LISTED = PILOT_LISTED, LAST_CODE = PILOT_LAST_CODE;
constexpr s8 CODE_ALL = 10, CODE_TIMED_ALL = 9;
constexpr s32 ABILITY_BATTLE = 7, ABILITY_PAIR45 = 9;
constexpr u16 BIT4 = 0x10, BIT5 = 0x20, BIT8 = 0x100, TIMED_BITS = 0x7;

u16 mask_of(EeCtx* c, const UnitRef& u) { return pilot_mask(c, u); }
void set_mask(EeCtx* c, const UnitRef& u, u16 m) { st<u16>(c, u.pilot, m); }
}  // namespace

// (unit, list): the unit's codes 0-8 in ascending order, at most four,
// closed by 0xFF when fewer; their number. A list address of 0 only counts.
void Naibu_GetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    pilot_listing(c, L);
}

// (unit, code): 1 when the unit has the code (10: any code), 0 when not.
// Only the first four codes in ascending order take part.
void Naibu_CharJyotaiChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_CharJyotaiChk);
    u8 n = arg<u8>(c, 0);
    s8 code = arg<s8>(c, 1);
    ret(c, check_listed(c, self, L, L.Naibu_GetCharJyotaiIjyo, n, code, CODE_ALL));
}

// (unit, code): sets one code; 1 set, 2 already so, 3 resisted, -1 no unit
// or a battle-only code outside battle. An empty unit answers before the
// listing is looked at, and only the listed codes are compared.
void Naibu_SetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.Naibu_SetCharJyotaiIjyo);
    if (u.empty()) return ret(c, -1);
    s32 has = check_listed(c, self, L, L.Naibu_GetCharJyotaiIjyo, n, code, NO_ANY);
    if (has < 0) return ret(c, -1);
    if (has) return ret(c, 2);
    u16 mask = mask_of(c, u);
    if (code == 4) {
        // The weak form set again turns into the strong one.
        if (has_ability(c, self, L, n, ABILITY_PAIR45)) return ret(c, 3);
        if (mask & BIT4) {
            set_mask(c, u, (u16)((mask & ~BIT4) | BIT5));
            return ret(c, 1);
        }
        if (mask & BIT5) return ret(c, 2);
        set_mask(c, u, mask | BIT4);
        return ret(c, 1);
    }
    if (code == 5) {
        if (mask & BIT5) return ret(c, 2);
        if (has_ability(c, self, L, n, ABILITY_PAIR45)) return ret(c, 3);
        set_mask(c, u, (u16)((mask & ~BIT4) | BIT5));
        return ret(c, 1);
    }
    ret(c, battle_half(c, self, L, L.SentoNaibu_SetCharJyotaiIjyo, n, code, -1));
}

// (unit, list): sets up to four codes in order; -1 when the list ends
// before the fourth, else the fourth's result.
void Naibu_SetCharJyotaiFukusu_body(EeCtx* c, const SentoLayout& L) {
    each_listed_body(c, L, L.Naibu_SetCharJyotaiFukusu, L.Naibu_SetCharJyotaiIjyo, MAX_LISTED);
}

// (unit, code): cures one code, or all with 10; 1 cured, 0 nothing cured
// (also a battle-only code outside battle), -1 no unit. Curing all outside
// battle clears the mask but answers 0.
void Naibu_SetCharJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.Naibu_SetCharJyotaiKaijyo);
    if (u.empty()) return ret(c, -1);
    u16 mask = mask_of(c, u);
    switch (code) {
    case CODE_ALL:
        if (mask == 0) return ret(c, 0);
        set_mask(c, u, 0);
        if (!battle_runs(c)) return ret(c, 0);
        sento_call(c, self, L, L.SentoNaibu_DelCharTurn, (u32)n, (u32)CODE_ALL);
        return ret(c, 1);
    case 4:
        if (!(mask & BIT4)) return ret(c, 0);
        set_mask(c, u, (u16)(mask & ~BIT4));
        return ret(c, 1);
    case 5:
        // The strong form falls back to the weak one.
        if (!(mask & BIT5)) return ret(c, 0);
        set_mask(c, u, (u16)((mask & ~BIT5) | BIT4));
        return ret(c, 1);
    default:
        ret(c, battle_half(c, self, L, L.SentoNaibu_SetCharJyotaiKaijyo, n, code, 0));
    }
}

// (unit, list): cures up to four codes in order, as the setting walk.
void Naibu_SetCharKaijyoFukusu_body(EeCtx* c, const SentoLayout& L) {
    each_listed_body(c, L, L.Naibu_SetCharKaijyoFukusu, L.Naibu_SetCharJyotaiKaijyo, MAX_LISTED);
}

// (unit, code): the battle half of setting, codes 0, 1, 2 and 8. Code 8
// keeps 0, 1 and 2 off and code 2 keeps 0 and 1 off; neither clears what is
// already set. Other codes change nothing (-1).
void SentoNaibu_SetCharJyotaiIjyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SetCharJyotaiIjyo);
    if (u.empty()) return ret(c, -1);
    u16 mask = mask_of(c, u);
    if (code >= 0 && code <= 2) {
        u16 blocking = code == 2 ? BIT8 : (u16)(BIT8 | 0x4);
        if ((mask & blocking) || has_ability(c, self, L, n, ABILITY_BATTLE)) return ret(c, 3);
        set_mask(c, u, (u16)(mask | (1u << code)));
        sento_call(c, self, L, L.SentoNaibu_SetCharTurn, (u32)n, (u32)code);
        return ret(c, 1);
    }
    if (code == 8) {
        if (has_ability(c, self, L, n, ABILITY_BATTLE) || (mask & BIT8)) return ret(c, 2);
        set_mask(c, u, mask | BIT8);
        return ret(c, 1);
    }
    ret(c, -1);
}

// (unit, code): the battle half of curing, codes 0, 1, 2, 8 and 9 (0-2
// together); 1 cured, 0 nothing to cure, -1 no unit.
void SentoNaibu_SetCharJyotaiKaijyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SetCharJyotaiKaijyo);
    if (u.empty()) return ret(c, -1);
    u16 mask = mask_of(c, u);
    if ((code >= 0 && code <= 2) || code == 8) {
        u16 bit = (u16)(1u << code);
        if (!(mask & bit)) return ret(c, 0);
        set_mask(c, u, (u16)(mask & ~bit));
        if (code != 8) sento_call(c, self, L, L.SentoNaibu_DelCharTurn, (u32)n, (u32)code);
        return ret(c, 1);
    }
    if (code == CODE_TIMED_ALL) {
        if (!(mask & TIMED_BITS)) return ret(c, 0);
        // All three counts stop, also those of codes that were not set.
        for (u32 k = 0; k < 3; k++) {
            set_mask(c, u, (u16)(mask_of(c, u) & ~(1u << k)));
            sento_call(c, self, L, L.SentoNaibu_DelCharTurn, (u32)n, k);
        }
        return ret(c, 1);
    }
    ret(c, 0);
}

SENTO_UNIT_REGISTER(pilot_ailments, "the pilot status ailments", pilot_ailments_funcs);
