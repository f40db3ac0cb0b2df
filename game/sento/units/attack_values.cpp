// Attack values, speed and critical rates: a unit's Vrek and pilot values
// with its weapon's power and its attack or speed level ailments.
#include <atomic>

#include "game/main/core/sys_error.h"
#include "game/sento/units/unit_access.h"

using namespace unit_access;

namespace {

constexpr u16 BARE_HANDS = 0x7FFF;

s32 weapon_power(EeCtx* c, u32 item) {
    return GlbEquipRec::power.get(c, unit_access::equip_rec(c, item));
}

// v changed by the first listed attack level: 7 +25 %, 8 -25 %, 9 +15 %,
// 10 -15 % of its magnitude.
s32 attack_level(EeCtx* c, u32 self, const SentoLayout& L, u32 n, s32 v) {
    switch (first_listed(c, self, L, L.Naibu_GetVrekJyotaiIjyo, n, 6, 7, 10)) {
    case 7: return add32(v, share(c, v, 1, 4));
    case 8: return sub32(v, share(c, v, 1, 4));
    case 9: return add32(v, share(c, v, 15, 100));
    case 10: return sub32(v, share(c, v, 15, 100));
    default: return v;
    }
}

// The attack value: the Vrek's value (at least 0), the weapon's power, the
// pilot's value, then the attack level. The routine does not test the unit:
// no unit counts as Vrek 0 and pilot -1.
s32 attack(EeCtx* c, u32 self, const SentoLayout& L, u32 n, u32 weapon, bool melee) {
    s32 v = sento_call(c, self, L, melee ? L.Naibu_GetVrekKakuto : L.Naibu_GetVrekShageki, n);
    if (v < 0) v = 0;
    if (weapon != BARE_HANDS || !melee) {
        if (weapon >= GLB_ITEMS) {
            // Only the melee value stops on a number past the item table.
            if (melee) sys_error2(c, self, L.at(c, L.SentoNaibu_KakutoWeaponText), weapon);
            static std::atomic<bool> logged{false};  // logged the first time only
            if (!logged.exchange(true))
                rt_log("sento", "unit %u shoots with weapon %u, which is no item: no power is added", n, weapon);
        } else {
            v = add32(v, weapon_power(c, weapon));
        }
    }
    v = add32(v, sento_call(c, self, L, melee ? L.Naibu_GetCharKakuto : L.Naibu_GetCharShageki, n));
    return attack_level(c, self, L, n, v);
}

}  // namespace

// (unit, weapon): melee attack value; weapon 0x7FFF is an attack without a
// weapon, and a number of 983 or more is a stop.
void SentoNaibu_GetKakutoKogeki_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetKakutoKogeki), n = arg<u8>(c, 0);
    u16 weapon = arg<u16>(c, 1);
    ret(c, attack(c, self, L, n, weapon, true));
}

// (unit, weapon): shooting attack value; the weapon's power is always added
// (a number past the item table has none).
void SentoNaibu_GetShagekiKogeki_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetShagekiKogeki), n = arg<u8>(c, 0);
    u16 weapon = arg<u16>(c, 1);
    ret(c, attack(c, self, L, n, weapon, false));
}

// (unit): speed value: Vrek speed (at least 0) plus pilot reaction, changed
// by the first listed speed level: 15 +40 %, 16 -40 %, 17 +20 %, 18 -20 %.
// A reaction of 0 breaks the stored data's rule; it is logged (once) and
// used as it is.
void SentoNaibu_GetHayasa_body(EeCtx* c, const SentoLayout& L) {
    static std::atomic<bool> logged{false};
    u32 self = L.at(c, L.SentoNaibu_GetHayasa), n = arg<u8>(c, 0);
    s32 v = sento_call(c, self, L, L.Naibu_GetVrekSpeed, n);
    if (v < 0) v = 0;
    s32 r = sento_call(c, self, L, L.Naibu_GetCharHanno, n);
    if (r == 0 && !logged.exchange(true))
        rt_log("sento", "the pilot of unit %u has reaction 0; its speed is the Vrek's", n);
    v = add32(v, r);
    switch (first_listed(c, self, L, L.Naibu_GetVrekJyotaiIjyo, n, 6, 15, 18)) {
    case 15: v = add32(v, share(c, v, 40, 100)); break;
    case 16: v = sub32(v, share(c, v, 40, 100)); break;
    case 17: v = add32(v, share(c, v, 1, 5)); break;
    case 18: v = sub32(v, share(c, v, 1, 5)); break;
    default: break;
    }
    ret(c, v);
}

// (unit): speed value plus the pilot's melee.
void SentoNaibu_GetKakutoCritical_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetKakutoCritical), n = arg<u8>(c, 0);
    s32 speed = sento_call(c, self, L, L.SentoNaibu_GetHayasa, n);
    ret(c, add32(speed, (s16)sento_call(c, self, L, L.Naibu_GetCharKakuto, n)));
}

// (unit): speed value plus the pilot's shooting.
void SentoNaibu_GetShagekiCritical_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetShagekiCritical), n = arg<u8>(c, 0);
    s32 speed = sento_call(c, self, L, L.SentoNaibu_GetHayasa, n);
    ret(c, add32(speed, (s16)sento_call(c, self, L, L.Naibu_GetCharShageki, n)));
}

SENTO_UNIT_REGISTER(attack_values, "attack values, speed and critical rates", attack_values_funcs);
