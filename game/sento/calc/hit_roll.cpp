// The hit and damage roll of a weapon hit, the correction of a change
// record by the special states and the defence, and the shooting-weapon
// test.
#include "game/sento/calc/formula_common.h"

using namespace sento_calc;
using C = SentoChangeRec;

namespace {

constexpr u8 IGNORE_ARMOUR = 0x01;
constexpr u32 PILOT_GUARD = 0x100, PILOT_SAFE = 0x200;  // target flag word bits
constexpr s32 CHANGE_LIMIT = 9999;

bool shooting(EeCtx* c, u32 self, const SentoLayout& L, u16 w) {
    return sento_call(c, self, L, L.SK_ShagekiWeaponCheck, (u32)w) == 1;
}

s32 clamp_change(s32 v) { return v < -CHANGE_LIMIT ? -CHANGE_LIMIT : v > CHANGE_LIMIT ? CHANGE_LIMIT : v; }

}  // namespace

// (attacker, target, weaponId, change, flags) -> 0 normal, 1 critical, 3
// critical that strikes the pilot. The draws come in a fixed order: the
// forced-critical roll, the critical roll (unless forced), the pilot rolls
// of a critical hit, the spread and the jitter.
void SK_KogekiKeisan_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_KogekiKeisan);
    u8 attacker = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 w = arg<u16>(c, 2);
    u32 change = arg(c, 3);
    u8 flags = arg<u8>(c, 4);
    u32 extra = (flags & 0x02) ? 20 : (flags & 0x04) ? 40 : (flags & 0x08) ? 60 : 0;
    bool forced = roll(c, self, 100) < extra;
    C::hp.set(c, change, 0);
    C::tp.set(c, change, 0);
    C::charge.set(c, change, 0);
    s32 attack, chance;
    if (w == BARE_HANDS) {
        attack = sento_call(c, self, L, L.SentoNaibu_GetKakutoKogeki, (u32)attacker, (u32)BARE_HANDS);
        chance = div_q(c, sento_call(c, self, L, L.SentoNaibu_GetKakutoCritical, (u32)attacker), 50);
    } else {
        s32 crit;
        if (!shooting(c, self, L, w)) {
            attack = sento_call(c, self, L, L.SentoNaibu_GetKakutoKogeki, (u32)attacker, (u32)w);
            crit = sento_call(c, self, L, L.SentoNaibu_GetKakutoCritical, (u32)attacker);
        } else {
            attack = sento_call(c, self, L, L.SentoNaibu_GetShagekiKogeki, (u32)attacker, (u32)w);
            crit = sento_call(c, self, L, L.SentoNaibu_GetShagekiCritical, (u32)attacker);
        }
        chance = add32(GlbEquipRec::critBonus.get(c, weapon_equip(c, self, L, w)), div_q(c, crit, 50));
    }
    bool critical = forced || roll(c, self, 100) < (u32)chance;
    u8 kind;
    s32 armour;
    if (critical) {
        kind = 1;
        armour = 0;
        if (roll(c, self, 100) <= 49 && !has_state(c, self, L, target, 14)) {
            u32 word = vrek_words(c, target).w1;
            if (word & PILOT_GUARD) {
                if (roll(c, self, 100) <= 49) kind = 3;
            } else if (!(word & PILOT_SAFE)) {
                kind = 3;
            }
        }
    } else {
        kind = 0;
        armour = (flags & IGNORE_ARMOUR) ? 0 : sento_call(c, self, L, L.Naibu_GetVrekSoko, (u32)target);
    }
    s32 percent = (s32)roll(c, self, 11) + (critical ? 115 : 95);
    s32 jitter = (s32)roll(c, self, 3) - 1;
    s32 damage = add32(sub32(div_q(c, mul32(attack, percent), 100), armour), jitter);
    C::hp.set(c, change, damage > 0 ? -damage : 0);
    ret(c, kind);
}

// (attacker, target, change): the special states' corrections, the
// defence's halving and the clamp to -9999..9999, in place.
void SK_DamageHosei_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_DamageHosei);
    u8 attacker = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u32 change = arg(c, 2);
    if (has_state(c, self, L, attacker, 15))
        C::hp.set(c, change, add32(C::hp.get(c, change), sento_call(c, self, L, L.Naibu_GetCharSeishin, (u32)attacker)));
    if (has_state(c, self, L, attacker, 16))
        C::hp.set(c, change,
                  add32(C::hp.get(c, change), mul32(2, sento_call(c, self, L, L.Naibu_GetCharSeishin, (u32)attacker))));
    const Field<s32> values[] = {C::hp, C::tp, C::charge};
    if (has_state(c, self, L, target, 13))
        for (auto v : values) v.set(c, change, div_q(c, v.get(c, change), 5));
    if (has_state(c, self, L, target, 14))
        for (auto v : values) v.set(c, change, 0);
    if (ld<u8>(c, L.at(c, L.SK_BogyoFlag) + target) == 1)
        for (auto v : values) v.set(c, change, div_q(c, v.get(c, change), 2));
    for (auto v : values) v.set(c, change, clamp_change(v.get(c, change)));
}

// (weaponId) -> 1 for a shooting weapon: kinds from 5 up but 27, 28 and 35.
void SK_ShagekiWeaponCheck_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SK_ShagekiWeaponCheck);
    u16 w = arg<u16>(c, 0);
    if (!has_weapon(w)) return ret(c, 0);
    u8 k = GlbEquipRec::category.get(c, weapon_equip(c, self, L, w));
    ret(c, k >= 5 && k != 27 && k != 28 && k != 35 ? 1 : 0);
}

SENTO_CALC_REGISTER(hit_roll, "the hit and damage roll", hit_roll_funcs);
