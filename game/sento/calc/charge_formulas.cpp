// The charge attack formulas: whether one hit of a charge attack applies to
// its target, and the hit's changes (a weapon hit scaled by the charge
// attack's percentage).
#include "game/sento/calc/formula_common.h"

using namespace sento_calc;
using C = SentoChangeRec;

namespace {

constexpr u32 APPLY_KINDS = 5, APPLY_RULES = 4, DAMAGE_KINDS = 16, DAMAGE_ENTRIES = 4;
static_assert(std::size(CHARGE_APPLY_CASES) == APPLY_RULES && std::size(CHARGE_DAMAGE_CASES) == DAMAGE_ENTRIES);
constexpr u8 WEAPON_CHARGE = 6;  // charge kind of the weapon-based charge attacks
constexpr u32 HIT_TABLE_FIRST = 43, HIT_COLUMNS = 8;
constexpr u16 KNUCKLE_608 = 608;
constexpr u32 LIST = 8, ARM_WEAPONS = 6;
constexpr s32 BARE_HANDED_VREK = 2;  // LDVREK_CheckEnemyVREK: the enemy fights bare-handed

// The unit's first hand-held weapon (position code 0), 0xFFFF when none.
// The lists start as none, so a unit the list query refuses has none.
u16 hand_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, bool by_count) {
    GuestFrame f(c, 4 * LIST);
    u32 ids = f.addr(0), pos = f.addr(2 * LIST);
    for (u32 k = 0; k < 2 * LIST; k++) st<u16>(c, ids + 2 * k, NO_WEAPON);
    s32 count = sento_call(c, self, L, L.SentoNaibu_GetSobiBuki, unit, ids, pos);
    u32 n = by_count ? (count < 0 ? 0 : (u32)count < LIST ? (u32)count : LIST) : ARM_WEAPONS;
    for (u32 j = 0; j < n; j++) {
        u16 w = ld<u16>(c, ids + 2 * j);
        if (w == NO_WEAPON) break;
        if (ld<u16>(c, pos + 2 * j) == 0) return w;
    }
    return NO_WEAPON;
}

// Rule 4: a hit roll against the weapon's hit chance. Without a weapon the
// fallback weapon's row stands in.
s32 hit_roll(EeCtx* c, u32 self, const SentoLayout& L, u16 w) {
    u32 e = weapon_equip(c, self, L, has_weapon(w) ? w : FALLBACK_WEAPON);
    return roll(c, self, 100) < GlbEquipRec::hitChance.get(c, e) ? 1 : 0;
}

void scale(EeCtx* c, u32 rec, s32 percent) {
    for (auto v : {C::hp, C::tp, C::charge}) v.set(c, rec, div_q(c, mul32(v.get(c, rec), percent), 100));
}

}  // namespace

// (user, target, chargeId, weaponId) -> 1 when the hit applies.
void SK_ChargeJyotaiKeisan_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_ChargeJyotaiKeisan);
    u8 user = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 id = arg<u16>(c, 2), w = arg<u16>(c, 3);
    if (sento_call(c, self, L, L.Naibu_VrekJyotaiChk, (u32)target, 4u) == 1 ||
        sento_call(c, self, L, L.Naibu_CharJyotaiChk, (u32)target, 2u) == 1)
        return ret(c, 1);
    u8 k = GlbChargeRec::applyKind.get(c, GlbChargeRec::at(id));
    if (k >= APPLY_KINDS) return ret(c, 0);
    switch (table_case(c, L, L.SK_ChargeJyotaiTbl, k, CHARGE_APPLY_CASES)) {
    case 1: return ret(c, 1);
    case 2:
        if (sento_call(c, self, L, L.SK_ShagekiWeaponCheck, (u32)w) == 1) return ret(c, hit_roll(c, self, L, w));
        [[fallthrough]];
    case 3: {
        u16 hand = hand_weapon(c, self, L, user, false);
        return ret(c, hit_roll(c, self, L, hand == NO_WEAPON ? FALLBACK_WEAPON : hand));
    }
    case 4: return ret(c, hit_roll(c, self, L, w));
    default: return ret(c, 0);
    }
}

// (attacker, target, chargeId, weaponId, hitNo, change) -> the hit kind of
// the weapon hit (0 when none is fired); the hit's changes are added to
// the change record.
void SK_ChargeKogekiKeisan_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_ChargeKogekiKeisan);
    u8 attacker = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 id = arg<u16>(c, 2), w = arg<u16>(c, 3);
    u8 hit_no = arg<u8>(c, 4);
    u32 change = arg(c, 5);
    GuestFrame f(c, C::SIZE);
    u32 local = f.addr(0);
    for (auto v : {C::hp, C::tp, C::charge}) v.set(c, local, 0);
    s32 kind = 0;
    u32 row = GlbChargeRec::at(id);
    u8 charge_kind = GlbChargeRec::chargeKind.get(c, row);
    if (charge_kind == WEAPON_CHARGE) {
        u32 base = charge_base(c, L, id);
        kind = sento_call(c, self, L, L.SK_KogekiKeisan, (u32)attacker, (u32)target, (u32)w, local, 0u);
        u32 at = L.at(c, L.SK_ChargeHitTbl) + 2 * (HIT_COLUMNS * (base - HIT_TABLE_FIRST) + hit_no);
        scale(c, local, ld<u16>(c, at));
    } else if (charge_kind < DAMAGE_KINDS) {
        u32 flags = 0;
        u16 weapon = BARE_HANDS;
        u32 entry = table_case(c, L, L.SK_ChargeDamageTbl, charge_kind, CHARGE_DAMAGE_CASES);
        if (entry == 1) flags = 0x01;
        else if (entry == 3) weapon = w;
        if (entry >= 1 && entry <= 3) {
            if (weapon == BARE_HANDS) {
                weapon = hand_weapon(c, self, L, attacker, true);
                if (weapon == KNUCKLE_608) weapon = FALLBACK_WEAPON;
                if (weapon == NO_WEAPON) {
                    weapon = FALLBACK_WEAPON;
                    if (sento_enemy_side(attacker) && call<s32>(c, self, addr_of::LDVREK_CheckEnemyVREK,
                                                                (u32)enemy_vrek_no(c, attacker)) == BARE_HANDED_VREK)
                        weapon = BARE_HANDS;
                }
            }
            for (u32 k = 0; k < 3; k++) {
                u8 option = GlbChargeRec::effects.get(c, row, k);
                if (option == 255) break;
                if (option >= 67 && option <= 69) {
                    flags |= 0x02u << (option - 67);
                    break;
                }
            }
            kind = sento_call(c, self, L, L.SK_KogekiKeisan, (u32)attacker, (u32)target, (u32)weapon, local, flags);
            u8 power = GlbChargeRec::power.get(c, row);
            s32 percent;
            if (power == 9) percent = ((s32)roll(c, self, 6) + 3) * 100;
            else if (power == 10) percent = ((s32)(sento_draw(c, self) >> 30) + 2) * 100;
            else percent = ld<u16>(c, L.at(c, L.SK_ChargePowerTbl) + 2 * power);
            scale(c, local, percent);
        }
    }
    for (auto v : {C::hp, C::tp, C::charge}) v.set(c, change, add32(v.get(c, change), v.get(c, local)));
    ret(c, kind);
}

SENTO_CALC_REGISTER(charge_formulas, "the charge attack formulas", charge_formulas_funcs);
