// Charge attacks: the ones a unit has learned, whether it may use one now
// (gauge, ailments and the weapon condition of the attack), on whom, with
// which weapon, and whether one allows a counter-attack.
#include <iterator>

#include "game/sento/units/weapon_common.h"

using namespace sento_weapons;

namespace {
constexpr u32 LEARNED = 14;    // learned charge attack slots of a pilot
constexpr u32 LAST_CHARGE = 110;
constexpr u32 FIRST_RULED = 21;  // the first charge attack of the weapon rule table
constexpr u8 NO_COUNTER_EFFECT = 56;
constexpr u32 WEAPON_RULES = 7;
constexpr u32 COUNTER_NEVER = 1;  // the counter table's case that allows no counter-attack
static_assert(std::size(CHARGE_WEAPON_CASES) == WEAPON_RULES && std::size(CHARGE_COUNTER_CASES) == 2);

// The weapon kind groups the conditions and rules name.
bool kind_ranged(u32 k) { return in_range(k, 5, 26) || in_range(k, 31, 34) || k == 36; }
bool kind_light(u32 k) { return in_range(k, 5, 16); }
bool kind_heavy(u32 k) { return in_range(k, 17, 24) || in_range(k, 31, 34); }

// The learned list of a unit: the pilot record's charge slots.
u32 learned_of(EeCtx* c, u8 unit, s32 side) {
    if (side == 1) return GlbPilotRec::charges.at(GlbPilotRec::at(GlbSlotChara(c, unit)));
    u16 no = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(unit - SENTO_ENEMY0));
    return GlbEnemyPilotRec::charges.at(GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, GlbEnemyKindRec::at(no))));
}

// The part test of condition 8: no piece at position 3 or 4 and no part
// in those slots bars the knuckle. An enemy whose unit record lacks one of
// its three part ids meets it at once.
bool parts_allow(EeCtx* c, u32 self, u8 unit, s32 side, const WeaponList& wl) {
    u32 vrek = unit_vrek(c, unit, side);
    u16 pa, pb;
    if (side == 2) {
        u32 v = (vrek - GlbEnemyVrekRec::BASE) / GlbEnemyVrekRec::SIZE;
        if (call<s32>(c, self, addr_of::LDVREK_CheckEnemyVREK, v) != 0) return true;
        pa = GlbEnemyVrekRec::parts.get(c, vrek, 3), pb = GlbEnemyVrekRec::parts.get(c, vrek, 4);
    } else {
        pa = GlbVrekRec::parts.get(c, vrek, 3), pb = GlbVrekRec::parts.get(c, vrek, 4);
    }
    for (s32 k = 0; k < wl.n; k++)
        if ((wl.pos[k] == 3 || wl.pos[k] == 4) && (GlbEquipRec::pieceWord.get(c, unit_access::equip_rec(c, wl.w[k])) & PIECE_NO_KNUCKLE))
            return false;
    // Empty part entries have no part record and bar nothing.
    return !(part_bits(c, pb) & PART_NO_KNUCKLE) && !(part_bits(c, pa) & PART_NO_KNUCKLE);
}

// Condition 7: two entries among the unit record's six that carry a
// double mount: 445 or a kind-30 piece at position 3, a piece 412-445 at
// position 4.
bool double_mount(EeCtx* c, u8 unit, s32 side) {
    u32 equip = unit_vrek(c, unit, side) + (side == 1 ? GlbVrekRec::equip : GlbEnemyVrekRec::equip);
    u32 seen = 0;
    for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
        u32 ent = GlbEquipEntry::at(equip, e);
        u16 p = GlbEquipEntry::pos.get(c, ent), i = GlbEquipEntry::item.get(c, ent);
        if (p == NO_ITEM) continue;
        bool q = false;
        if (p == 3) q = i == 445 || (i != NO_ITEM && GlbEquipRec::category.get(c, unit_access::equip_rec(c, i)) == 30);
        else if (p == 4) q = is_piece(i);
        if (q && ++seen == 2) return true;
    }
    return false;
}
}  // namespace

// (unit, list): the learned charge attacks in slot order into a list of 14
// (0xFFFF after the last when fewer), or their count only for a list of 0;
// the count, -1 for no unit.
void SentoNaibu_GetShutokuCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetShutokuCharge);
    u8 unit = arg<u8>(c, 0);
    u32 list = arg<u32>(c, 1);
    s32 side = side_of(c, self, L, unit);
    if (side == -1) return ret(c, -1);
    u32 src = learned_of(c, unit, side);
    s32 n = 0;
    for (u32 s = 0; s < LEARNED; s++) {
        u16 k = ld<u16>(c, src + 2 * s);
        if (k == NO_ITEM) continue;
        if (list) st<u16>(c, list + 2 * n, k);
        n++;
    }
    if (list && n < (s32)LEARNED) st<u16>(c, list + 2 * n, NO_ITEM);
    ret(c, n);
}

// (unit): 0 when the unit has learned a charge attack; -1 when it has none
// or is no unit.
void SentoNaibu_ChargeCmdChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_ChargeCmdChk);
    u8 unit = arg<u8>(c, 0);
    GuestFrame f(c, 2 * LEARNED);
    s32 n = sento_call(c, self, L, L.SentoNaibu_GetShutokuCharge, (u32)unit, f.addr(0));
    ret(c, n <= 0 ? -1 : 0);
}

// (unit, charge attack): 0 when the unit may use the charge attack now:
// the gauge pays for it, no ailment bars it and the unit's weapons meet
// its condition; else -1 (also for a number past the charge records).
void SentoNaibu_ChargeShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_ChargeShiyoChk);
    u8 unit = arg<u8>(c, 0);
    u16 k = arg<u16>(c, 1);
    s32 side = side_of(c, self, L, unit);
    if (side == -1 || k > LAST_CHARGE) return ret(c, -1);
    if (sento_call(c, self, L, L.SentoNaibu_ChargeCmdChk, (u32)unit) == -1) return ret(c, -1);
    u8 gauge = (u8)sento_call(c, self, L, L.SentoNaibu_GetNowCharge, (u32)unit);
    if (gauge < GlbChargeRec::cost.get(c, GlbChargeRec::at(k))) return ret(c, -1);
    AilmentList v = vrek_ailments(c, self, L, unit);
    if (v.has(4) || (side == 1 && v.has(2))) return ret(c, -1);
    if (pilot_ailments(c, self, L, unit).has(2)) return ret(c, -1);
    ret(c, sento_call(c, self, L, L.SentoNaibu_ChargeJyokenChk, (u32)unit, (u32)k));
}

// (unit, charge attack): 0 when the unit's weapons meet the weapon
// condition of the charge attack, else -1.
void SentoNaibu_ChargeJyokenChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_ChargeJyokenChk);
    u8 unit = arg<u8>(c, 0);
    u16 k = arg<u16>(c, 1);
    s32 side = side_of(c, self, L, unit);
    if (side == -1 || k > LAST_CHARGE) return ret(c, -1);
    WeaponList wl = weapon_list(c, self, L, unit);
    u8 cond = GlbChargeRec::kind.get(c, GlbChargeRec::at(k));

    // The counting conditions: `need` weapons of the list that pass.
    auto count = [&](s32 need, auto pass) {
        s32 seen = 0;
        for (s32 i = 0; i < wl.n; i++) {
            u32 eq = unit_access::equip_rec(c, wl.w[i]);
            if (pass(i, wl.w[i], GlbEquipRec::category.get(c, eq), GlbEquipRec::chargeNeed.get(c, eq), eq) &&
                ++seen == need)
                return true;
        }
        return false;
    };
    bool met = false;
    switch (cond) {
    case 0:
    case 1: {
        u8 second = cond == 0 ? 2 : 3;
        met = count(1, [&](s32, u16, u8 kind, u8, u32 eq) {
            return GlbEquipRec::mountKind.get(c, eq) == 0 && (kind == 1 || kind == second);
        });
        break;
    }
    case 2:
    case 3:
    case 4: {
        u8 most = (u8)(cond + 1);
        met = count(1, [&](s32, u16, u8 kind, u8 need, u32) { return kind_ranged(kind) && need <= most; });
        break;
    }
    case 5: met = count(1, [](s32, u16, u8 kind, u8, u32) { return kind_ranged(kind); }); break;
    case 6: met = count(1, [](s32, u16, u8 kind, u8 need, u32) { return kind_light(kind) && need <= 3; }); break;
    case 7: met = double_mount(c, unit, side); break;
    case 8: met = parts_allow(c, self, unit, side, wl); break;
    case 9:
        met = count(2, [&](s32 i, u16, u8 kind, u8, u32) {
            return (wl.pos[i] == 3 || wl.pos[i] == 4) && kind_heavy(kind);
        });
        break;
    case 10: met = count(2, [](s32, u16, u8 kind, u8, u32) { return kind_light(kind); }); break;
    case 11: met = count(3, [](s32, u16, u8 kind, u8, u32) { return kind_heavy(kind); }); break;
    case 12: met = count(4, [](s32, u16, u8 kind, u8, u32) { return kind_ranged(kind); }); break;
    case 13:
        met = count(4, [&](s32, u16, u8, u8, u32 eq) { return GlbEquipRec::hitChance.get(c, eq) != 0; });
        break;
    case 18: met = count(1, [](s32, u16 w, u8, u8, u32) { return w == 0; }); break;
    case 19:
        met = count(1, [&](s32, u16 w, u8 kind, u8, u32) {
            return (kind == 0 || kind == 4) && sento_call(c, self, L, L.ComonNaibu_NaizoKakutoChk, (u32)w) == 1;
        });
        break;
    case 255: met = true; break;
    default: break;  // 14-17 and 20-254 are never met
    }
    ret(c, met ? 0 : -1);
}

// (user, target, charge attack): 0 when the user may use the charge attack
// and the target is occupied and not down (charge attacks 35, 36 and 39
// may also aim at a down unit); else -1.
void SentoNaibu_SelectChargeTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_SelectChargeTaishoChk);
    u8 user = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 k = arg<u16>(c, 2);
    AilmentList v = vrek_ailments(c, self, L, target);
    if (v.n == -1) return ret(c, -1);
    if (sento_call(c, self, L, L.SentoNaibu_ChargeShiyoChk, (u32)user, (u32)k) == -1) return ret(c, -1);
    // Down clears every other Vrek ailment, so a down unit lists 6 first.
    if (v.first == VREK_DOWN && k != 35 && k != 36 && k != 39) return ret(c, -1);
    ret(c, 0);
}

// (unit, weapon, charge attack): 0 when the weapon may carry the charge
// attack under the attack's weapon rule, else -1.
void SentoNaibu_ChargeBukiChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_ChargeBukiChk);
    u8 unit = arg<u8>(c, 0);
    u16 w = arg<u16>(c, 1), k = arg<u16>(c, 2);
    if (sento_call(c, self, L, L.SentoNaibu_KogekiCmdChk, (u32)unit) == -1) return ret(c, -1);
    if (!in_range(k, FIRST_RULED, LAST_CHARGE)) return ret(c, -1);
    u32 rule = table_case(c, L, L.SentoNaibu_ChargeBukiTbl, k - FIRST_RULED, CHARGE_WEAPON_CASES);
    u32 eq = unit_access::equip_rec(c, w);
    u8 kind = GlbEquipRec::category.get(c, eq), need = GlbEquipRec::chargeNeed.get(c, eq);
    bool ok = false;
    switch (rule) {
    case 1:
    case 2:
    case 3: ok = kind_ranged(kind) && need <= rule + 2; break;
    case 4: ok = kind_ranged(kind); break;
    case 5: ok = kind_light(kind) && need <= 3; break;
    case 6: ok = true; break;
    default: break;  // rule 7 carries nothing
    }
    ret(c, ok ? 0 : -1);
}

// (charge attack): 1 when the charge attack allows a counter-attack, 0 when
// not, -1 past the charge records.
void SentoNaibu_ChargeHangekiChk_body(EeCtx* c, const SentoLayout& L) {
    u16 k = arg<u16>(c, 0);
    if (k > LAST_CHARGE) return ret(c, -1);
    u32 rec = GlbChargeRec::at(k);
    u8 kind = GlbChargeRec::chargeKind.get(c, rec);
    if (kind >= 8) return ret(c, 0);
    if (table_case(c, L, L.SentoNaibu_ChargeHangekiTbl, kind, CHARGE_COUNTER_CASES) == COUNTER_NEVER) return ret(c, 0);
    for (u32 e = 0; e < 3; e++)
        if (GlbChargeRec::effects.get(c, rec, e) == NO_COUNTER_EFFECT) return ret(c, 0);
    ret(c, 1);
}

SENTO_UNIT_REGISTER(charge_attacks, "charge attacks", charge_attacks_funcs);
