// HP, TP, charge and item counts: the accessors of a unit's current and
// maximum values and the clamped change operations, and the party's item
// counts and item list.
#include <atomic>

#include "game/sento/units/unit_access.h"

using namespace unit_access;

namespace {

constexpr s32 PARTY_MAX_CHARGE = 10, MAX_CHARGE_LIMIT = 100, ITEM_MAX = 99;
constexpr u16 FREE_ENTRY = 0xFFFF;

}  // namespace

// (unit): current HP (s16 for a party unit, s32 for an enemy), -1 for no unit.
void Naibu_GetNowHp_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_GetNowHp), n = arg<u8>(c, 0);
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: return ret(c, (s32)GlbPartyMemberRec::hp.get(c, member(c, n)));
    case SIDE_ENEMY: return ret(c, GlbEnemySlotRec::hp.get(c, slot(n)));
    default: return ret(c, -1);
    }
}

// (unit): maximum HP from the Vrek record, -1 for no unit.
void Naibu_GetMaxHp_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_GetMaxHp), n = arg<u8>(c, 0);
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: return ret(c, (s32)GlbVrekRec::maxHp.get(c, vrek(c, n)));
    case SIDE_ENEMY: return ret(c, (s32)GlbEnemyVrekRec::maxHp.get(c, enemy_vrek(c, n)));
    default: return ret(c, -1);
    }
}

// (unit, amount): HP + amount held within 0..maximum; reaching 0 or below
// sets the down ailment (again, also on a unit already at 0) before the 0
// is stored. A gain never clears down. The new HP, -1 for no unit.
void Naibu_HpZogen_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_HpZogen), n = arg<u8>(c, 0);
    s32 amount = arg<s32>(c, 1);
    s32 max = sento_call(c, self, L, L.Naibu_GetMaxHp, n);
    s32 s = side(c, self, L, n);
    if (s != SIDE_PARTY && s != SIDE_ENEMY) return ret(c, -1);
    s32 now = s == SIDE_PARTY ? (s32)GlbPartyMemberRec::hp.get(c, member(c, n)) : GlbEnemySlotRec::hp.get(c, slot(n));
    s32 v = add32(now, amount);
    if (v > max) {
        v = max;
    } else if (v <= 0) {
        sento_call(c, self, L, L.Naibu_SetVrekJyotaiIjyo, n, 6u);
        v = 0;
    }
    if (s == SIDE_PARTY) GlbPartyMemberRec::hp.set(c, member(c, n), (s16)v);
    else GlbEnemySlotRec::hp.set(c, slot(n), v);
    ret(c, v);
}

// (unit): current TP, -1 for no unit.
void Naibu_GetNowTp_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_GetNowTp), n = arg<u8>(c, 0);
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: return ret(c, (s32)GlbPartyMemberRec::tp.get(c, member(c, n)));
    case SIDE_ENEMY: return ret(c, (s32)GlbEnemySlotRec::tp.get(c, slot(n)));
    default: return ret(c, -1);
    }
}

// (unit): maximum TP from the pilot record (signed 16 bits), -1 for no unit.
void Naibu_GetMaxTp_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_GetMaxTp), n = arg<u8>(c, 0);
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: return ret(c, (s32)GlbPilotRec::maxTp.get(c, pilot(c, n)));
    case SIDE_ENEMY: return ret(c, (s32)(s16)GlbEnemyPilotRec::maxTp.get(c, enemy_pilot(c, n)));
    default: return ret(c, -1);
    }
}

// (unit, amount): TP + amount stored into the 16-bit field, then held
// within 0..maximum; the field read back, -1 for no unit.
void Naibu_TpZogen_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.Naibu_TpZogen), n = arg<u8>(c, 0);
    s32 amount = arg<s32>(c, 1);
    s16 max = (s16)sento_call(c, self, L, L.Naibu_GetMaxTp, n);
    s32 s = side(c, self, L, n);
    if (s != SIDE_PARTY && s != SIDE_ENEMY) return ret(c, -1);
    u32 field = s == SIDE_PARTY ? GlbPartyMemberRec::tp.at(member(c, n)) : GlbEnemySlotRec::tp.at(slot(n));
    st<s16>(c, field, (s16)add32(ld<s16>(c, field), amount));
    s16 v = ld<s16>(c, field);
    if (v > max) st<s16>(c, field, max);
    else if (v < 0) st<s16>(c, field, 0);
    ret(c, (s32)ld<s16>(c, field));
}

// (unit): current charge gauge, -1 for no unit.
void SentoNaibu_GetNowCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetNowCharge), n = arg<u8>(c, 0);
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: return ret(c, (s32)GlbPartyMemberRec::charge.get(c, member(c, n)));
    case SIDE_ENEMY: return ret(c, (s32)GlbEnemySlotRec::charge.get(c, slot(n)));
    default: return ret(c, -1);
    }
}

// (unit): 10 for a party unit, the enemy's byte of the battle work's
// maximum charges for an enemy, -1 for no unit.
void SentoNaibu_GetMaxCharge_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_GetMaxCharge), n = arg<u8>(c, 0);
    switch (side(c, self, L, n)) {
    case SIDE_PARTY: return ret(c, PARTY_MAX_CHARGE);
    case SIDE_ENEMY:
        return ret(c, (s32)SentoNaibuWork::TekiMaxCharge.get(c, L.at(c, L.SentoNaibu_Work), n - SENTO_ENEMY0));
    default: return ret(c, -1);
    }
}

// (enemy unit, maximum): sets an enemy's maximum charge; 0. A party unit's
// maximum is fixed at 10 and a maximum of 100 or more does not fit the
// gauge's byte: both answer -1 and write nothing, as does no unit. The
// gauge itself is clamped by the next change.
void SentoNaibu_SetMaxCharge_body(EeCtx* c, const SentoLayout& L) {
    // Each kind of misuse is logged the first time only.
    static std::atomic<bool> logged_party{false}, logged_value{false};
    u32 self = L.at(c, L.SentoNaibu_SetMaxCharge), n = arg<u8>(c, 0);
    u8 value = arg<u8>(c, 1);
    s32 s = side(c, self, L, n);
    if (s != SIDE_ENEMY) {
        if (s == SIDE_PARTY && !logged_party.exchange(true))
            rt_log("sento", "unit %u is a party unit: its maximum charge stays 10, not %u", n, value);
        return ret(c, -1);
    }
    if (value >= MAX_CHARGE_LIMIT) {
        if (!logged_value.exchange(true)) rt_log("sento", "unit %u: a maximum charge of %u is refused", n, value);
        return ret(c, -1);
    }
    SentoNaibuWork::TekiMaxCharge.set(c, L.at(c, L.SentoNaibu_Work), n - SENTO_ENEMY0, value);
    ret(c, 0);
}

// (unit, amount): gauge + amount held within 0..maximum; the gauge read
// back, -1 for no unit.
void SentoNaibu_ChargeZogen_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_ChargeZogen), n = arg<u8>(c, 0);
    s32 amount = arg<s32>(c, 1);
    s32 max = sento_call(c, self, L, L.SentoNaibu_GetMaxCharge, n);
    s32 s = side(c, self, L, n);
    if (s != SIDE_PARTY && s != SIDE_ENEMY) return ret(c, -1);
    u32 field = s == SIDE_PARTY ? GlbPartyMemberRec::charge.at(member(c, n)) : GlbEnemySlotRec::charge.at(slot(n));
    s32 v = add32(ld<s8>(c, field), amount);
    st<s8>(c, field, (s8)(v > max ? max : v < 0 ? 0 : v));
    ret(c, (s32)ld<s8>(c, field));
}

// (item): the held count. An item number past the list has no count: 0.
void Naibu_GetItemKosu_body(EeCtx* c, const SentoLayout&) {
    u16 item = arg<u16>(c, 0);
    ret(c, item < GLB_ITEMS ? (s32)(s8)GlbInventoryNum.get(c, item) : 0);
}

// (item, amount): changes a count within 0..99. A held item that reaches 0
// leaves the item list, which closes up behind it; an item not held is
// entered (at the first free entry, unless it is listed already) only for
// an amount above 0, with that amount up to 99. An item number past the
// list changes nothing: its count byte would lie in the party's data.
void Naibu_ItemZogen_body(EeCtx* c, const SentoLayout&) {
    static std::atomic<bool> logged{false};  // logged the first time only
    u16 item = arg<u16>(c, 0);
    s32 amount = arg<s32>(c, 1);
    if (item >= GLB_ITEMS) {
        if (!logged.exchange(true)) rt_log("sento", "item %u is no item (amount %d): no count changes", item, amount);
        return;
    }
    s32 count = (s8)GlbInventoryNum.get(c, item);
    if (count > 0) {
        s32 v = add32(count, amount);
        if (v > ITEM_MAX) return GlbInventoryNum.set(c, item, ITEM_MAX);
        if (v >= 1) return GlbInventoryNum.set(c, item, (u8)v);
        GlbInventoryNum.set(c, item, 0);
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            if (GlbInventoryItem.get(c, i) != item) continue;
            u32 k = i;
            if (k < GLB_ITEMS - 1) {
                u16 moved;
                do {
                    moved = GlbInventoryItem.get(c, k + 1);
                    GlbInventoryItem.set(c, k, moved);
                    k++;
                    preempt(c);
                } while (moved != FREE_ENTRY && k < GLB_ITEMS - 1);
            }
            GlbInventoryItem.set(c, k, FREE_ENTRY);
            preempt(c);
        }
        return;
    }
    if (amount <= 0) return;
    GlbInventoryNum.set(c, item, (u8)(amount > ITEM_MAX ? ITEM_MAX : amount));
    for (u32 i = 0; i < GLB_ITEMS; i++)
        if (GlbInventoryItem.get(c, i) == item) return;
    for (u32 i = 0; i < GLB_ITEMS; i++)
        if (GlbInventoryItem.get(c, i) == FREE_ENTRY) return GlbInventoryItem.set(c, i, item);
}

SENTO_UNIT_REGISTER(unit_points, "HP, TP, charge and item counts", unit_points_funcs);
