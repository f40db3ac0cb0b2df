// Items: the effect of a usable item on a unit, the item rule of the charge
// gauge, and the checks the battle asks about items (use, target, command,
// room in the party's stock).
#include <iterator>

#include "game/sento/units/item_common.h"

using namespace sento_items;
using namespace sento_items::item_branch;

namespace {

static_assert(std::size(ITEM_USE_CASES) == ITEM_BRANCHES);
constexpr u32 VREK_DOWN = 0x40, VREK_CODE0 = 0x1, VREK_CODE2 = 0x4, VREK_CODE4 = 0x10;
constexpr u16 CHAR_CODE2 = 0x4;
constexpr u16 FIRST_CONSUMABLE = 852, LAST_CONSUMABLE = 884;
constexpr u16 ITEM_ANALYSE = 883, ITEM_ESCAPE = 884;
constexpr u8 ALL_PARTY = 0xFF, ALL_ENEMIES = 0xFE;

bool is_group(u8 t) { return t == ALL_PARTY || t == ALL_ENEMIES; }

// Applies `each` to the units of a target: one unit number alone, 0xFF the
// party units 0-5, 0xFE the enemy units 6-10 (none when `enemies` is
// false), each only while it is occupied.
template <class F>
void for_group(EeCtx* c, u32 self, const SentoLayout& L, u8 t, bool enemies, F each) {
    u32 first = t, last = t;
    if (t == ALL_PARTY) first = 0, last = SENTO_PARTY - 1;
    else if (t == ALL_ENEMIES) {
        if (!enemies) return;
        first = SENTO_ENEMY0, last = SENTO_UNITS - 1;
    }
    for (u32 u = first; u <= last; u++)
        if (sento_call(c, self, L, L.TekiMikataHantei, u) != -1) each(u);
}

}  // namespace

// (item, target): carries out a usable item's effect; no result. Class-0
// items of effect kind 1 go to the sub-menu's own routine, kind-0 items
// 852-884 through the image's branch table.
void Naibu_ItemUse_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_ItemUse);
    u16 n = arg<u16>(c, 0);
    u8 t = arg<u8>(c, 1);
    u32 item = GlbItemRec::at(n);
    if (GlbItemRec::itemClass.get(c, item) != 0) return;
    u8 kind = GlbUseItemRec::useKind.get(c, GlbUseItemRec::at(GlbItemRec::index.get(c, item)));
    if (kind == 1) {
        if (!sento_is_sub(L)) {
            rt_log("sento", "item %u has a sub-menu effect, which only the sub-menu reaches: the %s copy does nothing",
                   n, L.module);
            return;
        }
        sento_call(c, self, L, L.SubWinNaibu_ItemUse, (u32)(s32)(s16)n, (u32)t);
        return;
    }
    if (kind != 0 || (u32)(n - FIRST_CONSUMABLE) > (u32)(LAST_CONSUMABLE - FIRST_CONSUMABLE)) return;

    u32 branch = table_case(c, L, L.Naibu_ItemUseTbl, n - FIRST_CONSUMABLE, ITEM_USE_CASES) - 1;
    auto hp = [&](u32 u, s32 v) { sento_call(c, self, L, L.Naibu_HpZogen, u, (u32)v); };
    auto tp = [&](u32 u, s32 v) { sento_call(c, self, L, L.Naibu_TpZogen, u, (u32)v); };
    auto vcure = [&](u32 u, s32 code) { sento_call(c, self, L, L.Naibu_SetVrekJyotaiKaijyo, u, (u32)code); };
    auto vset = [&](u32 u, s32 code) { sento_call(c, self, L, L.Naibu_SetVrekJyotaiIjyo, u, (u32)code); };
    auto ccure = [&](u32 u, s32 code) { sento_call(c, self, L, L.Naibu_SetCharJyotaiKaijyo, u, (u32)code); };
    auto charge = [&](u32 u, s32 v) { sento_call(c, self, L, L.Naibu_ChargeZogen, u, (u32)v); };
    // One unit, if occupied.
    auto one = [&](auto f) {
        if (sento_call(c, self, L, L.TekiMikataHantei, (u32)t) != -1) f(t);
    };
    // The revival and clear branches write the ailment word themselves,
    // leaving the battle work's turn entries of that ailment as they are.
    auto clear_bits = [&](u32 bits) {
        UnitRef r = unit_ref(c, self, L, t);
        if (!r.valid()) return false;
        st<u32>(c, r.vrek_addr(), r.vrek_word(c) & ~bits);
        return true;
    };
    auto revive = [&](s32 v) {
        if (clear_bits(VREK_DOWN)) hp(t, v);
    };
    auto cure_024 = [&](u32 u) {
        vcure(u, 0);
        vcure(u, 2);
        vcure(u, 4);
    };
    auto party_pilot_cure = [&](u32 u) {
        for (s32 code : {0, 1, 2, 5, 4}) ccure(u, code);
    };

    switch (branch) {
    case HP_150: return one([&](u32 u) { hp(u, 150); });
    case HP_500: return one([&](u32 u) { hp(u, 500); });
    case HP_9999: return one([&](u32 u) { hp(u, 9999); });
    case PARTY_HP_500: return for_group(c, self, L, t, false, [&](u32 u) { hp(u, 500); });
    case PARTY_HP_1000: return for_group(c, self, L, t, false, [&](u32 u) { hp(u, 1000); });
    case PARTY_HP_9999: return for_group(c, self, L, t, false, [&](u32 u) { hp(u, 9999); });
    case REVIVE_50: return revive(50);
    case REVIVE_500: return revive(500);
    case REVIVE_9999: return revive(9999);
    case CLEAR_CODE0: clear_bits(VREK_CODE0); return;
    case VREK_CURE_024:
        // One unit is cured without the occupancy test; a group unit by unit.
        if (is_group(t)) for_group(c, self, L, t, true, cure_024);
        else cure_024(t);
        return;
    case PILOT_CURE_45:
        ccure(t, 4);
        ccure(t, 5);
        return;
    case PILOT_CURE_ALL: ccure(t, 10); return;
    case PARTY_PILOT_CURE: return for_group(c, self, L, t, true, party_pilot_cure);
    case TP_30: return one([&](u32 u) { tp(u, 30); });
    case TP_100: return one([&](u32 u) { tp(u, 100); });
    case TP_9999: return one([&](u32 u) { tp(u, 9999); });
    case VREK_CURE_0: vcure(t, 0); return;
    case VREK_CURE_2: vcure(t, 2); return;
    case ATTACK_UP_1: vset(t, 9); return;
    case ARMOUR_UP_1: vset(t, 13); return;
    case SPEED_UP_1: vset(t, 17); return;
    case ATTACK_UP_2: vset(t, 7); return;
    case ARMOUR_UP_2: vset(t, 11); return;
    case SPEED_UP_2: vset(t, 15); return;
    case CHARGE_3: charge(t, 3); return;
    case CHARGE_10: charge(t, 10); return;
    case PARTY_CHARGE_10: return for_group(c, self, L, t, true, [&](u32 u) { charge(u, 10); });
    case PILOT_CURE_2: ccure(t, 2); return;
    case PILOT_CURE_01:
        ccure(t, 0);
        ccure(t, 1);
        return;
    case ANALYSE: {
        // Only an occupied enemy whose Vrek record index names one of the
        // 270 analysed bytes is marked: anything else would write past them.
        if (sento_call(c, self, L, L.TekiMikataHantei, (u32)t) != 2) return;
        u16 enemy_no = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(t - SENTO_ENEMY0));
        u16 v = GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(enemy_no));
        if (v < GlbEnemyVrekRec::COUNT) GlbEnemyMet.set(c, v, 1);
        return;
    }
    case NO_EFFECT: return;
    }
}

// (unit, amount): the new charge gauge (s8), clamped to 0..the unit's
// maximum, which Vrek ailment code 2 lowers to 3; -1 for no unit.
void Naibu_ChargeZogen_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_ChargeZogen);
    u8 n = arg<u8>(c, 0);
    s32 amount = arg<s32>(c, 1);
    s32 max = sento_call(c, self, L, L.SentoNaibu_GetMaxCharge, (u32)n);
    UnitRef u = unit_ref(c, self, L, n);
    if (!u.valid()) return ret(c, -1);
    if (u.vrek_word(c) & VREK_CODE2) max = 3;
    s8 v = (s8)(u8)((u32)(s32)u.charge(c) + (u32)amount);
    if (v > max) v = (s8)max;
    else if (v < 0) v = 0;
    u.set_charge(c, v);
    ret(c, (s32)v);
}

// (target, item): 0 when the unit is a valid target of the item, else -1.
void SentoNaibu_SelectItemTaishoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_SelectItemTaishoChk);
    u8 t = arg<u8>(c, 0);
    u16 n = arg<u16>(c, 1);
    s32 side = sento_call(c, self, L, L.TekiMikataHantei, (u32)t);
    if (side < 0) return ret(c, -1);
    if (n == ITEM_ANALYSE) {
        bool standing_enemy =
            side == 2 && !(GlbEnemySlotRec::vrekJyotai.get(c, GlbEnemySlotRec::at(t - SENTO_ENEMY0)) & VREK_DOWN);
        return ret(c, standing_enemy ? 0 : -1);
    }
    if (n == ITEM_ESCAPE) return ret(c, GlbBattleSetup::escapeLock.get(c, GlbBattleSetup::ADDR) == 0 ? 0 : -1);
    if (n > LAST_CONSUMABLE || n < FIRST_CONSUMABLE) return ret(c, -1);
    ret(c, 0);
}

// (unit, item): 0 when the party unit may use the item now: it has charge,
// is not barred by Vrek code 4 or pilot code 2, and some unit is a valid
// target. The held count is not looked at.
void SentoNaibu_ItemShiyoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_ItemShiyoChk);
    u8 n = arg<u8>(c, 0);
    u16 item = arg<u16>(c, 1);
    UnitRef u = unit_ref(c, self, L, n);
    if (!u.party()) return ret(c, -1);
    if (u.charge(c) <= 0) return ret(c, -1);
    if ((u.vrek_word(c) & VREK_CODE4) || (u.char_word(c) & CHAR_CODE2)) return ret(c, -1);
    for (u32 t = 0; t < SENTO_UNITS; t++)
        if (sento_call(c, self, L, L.SentoNaibu_SelectItemTaishoChk, t, (u32)item) == 0) return ret(c, 0);
    ret(c, -1);
}

// (unit): 0 when the Item command is available: a party slot number (the
// slot need not be occupied) while the party holds any item at all.
void SentoNaibu_ItemCmdChk_body(EeCtx* c, const SentoLayout&) {
    u8 n = arg<u8>(c, 0);
    if (n >= SENTO_PARTY) return ret(c, -1);
    for (u32 i = 0; i < GLB_ITEMS; i++)
        if ((s8)GlbInventoryNum.get(c, i) > 0) return ret(c, 0);
    ret(c, -1);
}

// (list of three u16 items, three result bytes): how many of the listed
// items the party can still take (count below 99), duplicates counting
// the earlier ones' additions; 1 or 0xFF per item. Nothing is changed.
void SentoNaibu_ItemShojiKanoChk_body(EeCtx* c, const SentoLayout&) {
    u32 list = arg<u32>(c, 0);
    u32 out = arg<u32>(c, 1);
    constexpr u32 N = 3;
    u16 want[N];
    s32 item[N], count[N];
    for (u32 k = 0; k < N; k++) {
        want[k] = ld<u16>(c, list + 2 * k);
        bool none = want[k] == 0xFFFF;
        item[k] = none ? -1 : want[k];
        count[k] = none || want[k] >= GLB_ITEMS ? -1 : (s32)(s8)GlbInventoryNum.get(c, want[k]);
    }
    s32 takeable = 0;
    for (u32 k = 0; k < N; k++) {
        u8 r = 0xFF;
        if (want[k] != 0xFFFF) {
            for (u32 j = k; j < N; j++) {
                if (item[j] == -1 || (u32)count[j] >= 99 || item[j] != (s32)want[k]) continue;
                count[j]++;
                r = 1;
            }
        }
        if (r == 1) takeable++;
        st<u8>(c, out + k, r);
    }
    ret(c, takeable);
}

SENTO_UNIT_REGISTER(items, "items", items_funcs);
