// What several steps of the enemy AI read the same way: the summary bits
// of the ailment codes, the ability pairs that read as ailments, a unit's
// average attacks and dearest affordable healing, a command's target area
// fitted to its action's reach, and a weapon item as a command's weapon id.
#pragma once
#include <iterator>

#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_access.h"
#include "game/sento/units/unit_access.h"
#include "game/sento/units/weapon_common.h"

namespace blgf {

// The summary bit of each pilot-ailment code (0-8); 0 for any other code.
inline u16 pilot_ailment_bit(u8 code) {
    constexpr u16 BITS[] = {0x8000, 0x4000, 0x2000, 0x0080, 0x1000, 0x1000, 0x0040, 0x0020, 0x0010};
    return code < std::size(BITS) ? BITS[code] : 0;
}

// The summary bit of each Vrek-ailment code (0-18); code 6, down, has
// none, nor has any code past the table.
inline u32 vrek_ailment_bit(u8 code) {
    constexpr u32 BITS[] = {
        0x80000000, 0x40000000, 0x20000000, 0x10000000, 0x08000000, 0x04000000, 0,
        0x00800000, 0x00400000, 0x00800000, 0x00400000, 0x00200000, 0x00100000, 0x00200000,
        0x00100000, 0x00080000, 0x00040000, 0x00080000, 0x00040000,
    };
    return code < std::size(BITS) ? BITS[code] : 0;
}

// The summary bits of unit u's pilot and Vrek ailments, ORed into the two
// sets, from the unit data's own listings (at most 4 and 6 codes).
inline void ailment_bits(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u16& pilot_bits, u32& vrek_bits) {
    sento_weapons::AilmentList p = sento_weapons::pilot_ailments(c, self, L, (u8)u);
    for (s32 j = 0; j < p.n; j++) pilot_bits |= pilot_ailment_bit(p.code[j]);
    sento_weapons::AilmentList v = sento_weapons::vrek_ailments(c, self, L, (u8)u);
    for (s32 j = 0; j < v.n; j++) vrek_bits |= vrek_ailment_bit(v.code[j]);
}

// A Vrek's ability pair reads as already having the ailment it guards
// against: bits 0-1, 2-3 and 4-5 as Vrek ailments, bits 6-7 as a pilot
// ailment.
inline void ability_bits(u32 abilities, u16& pilot_bits, u32& vrek_bits) {
    if (abilities & 0x03) vrek_bits |= 0x40000000;
    if (abilities & 0x0C) vrek_bits |= 0x10000000;
    if (abilities & 0x30) vrek_bits |= 0x04000000;
    if (abilities & 0xC0) pilot_bits |= 0x0010;
}

// The average melee and shooting attack of unit u over the weapons among
// the equipment entries at `equip` (BLGF_QueryWeapon's class 0 melee,
// above 0 shooting, below 0 none); 0 for a class without weapons.
struct Attacks {
    s32 melee = 0, shooting = 0;
};
// The weapon class of an equipment entry's item (BLGF_QueryWeapon of its
// weapon kind: 0 melee, above 0 shooting); -1 without asking for an empty
// entry or an item that is no equipment piece. `equip` gets the item's
// equipment record.
inline s32 equipped_weapon_class(EeCtx* c, u32 self, const SentoLayout& L, u16 item, u32& equip) {
    if (item == 0xFFFF || !(GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) & 1)) return -1;
    equip = unit_access::equip_rec(c, item);
    return sento_call(c, self, L, L.BLGF_QueryWeapon, (u32)GlbEquipRec::category.get(c, equip));
}

inline Attacks average_attacks(EeCtx* c, u32 self, const SentoLayout& L, u32 u, u32 equip) {
    s32 sum[2] = {0, 0}, count[2] = {0, 0};
    for (u32 k = 0; k < GlbEquipEntry::COUNT; k++) {
        u16 item = GlbEquipEntry::item.get(c, GlbEquipEntry::at(equip, k));
        u32 q = 0;
        s32 cls = equipped_weapon_class(c, self, L, item, q);
        if (cls < 0) continue;
        u32 k2 = cls > 0 ? 1 : 0;
        const Off& value = k2 ? L.SentoNaibu_GetShagekiKogeki : L.SentoNaibu_GetKakutoKogeki;
        sum[k2] = add32(sum[k2], sento_call(c, self, L, value, u, (u32)item));
        count[k2]++;
    }
    Attacks a;
    if (count[0] != 0) a.melee = div_q(c, sum[0], count[0]);
    if (count[1] != 0) a.shooting = div_q(c, sum[1], count[1]);
    return a;
}

// The dearest healing technique (18-21, 52) among a pilot's 28, tech(k),
// that `tp` pays for: its cost, or `cost` (the value so far) when none
// costs more.
template <class Tech>
s8 dearest_heal(EeCtx* c, s16 tp, s8 cost, Tech tech) {
    for (u32 k = 0; k < 28; k++) {
        u16 t = tech(k);
        if (t == 0xFFFF || t < 18 || !(t < 22 || t == 52)) continue;
        s32 need = GlbTechRec::tpCost.get(c, GlbTechRec::at(t));
        if (tp >= need && cost < need) cost = (s8)need;
    }
    return cost;
}

// The command's target area fitted to the reach of technique or charge
// attack `id`: BLGF_GetTarget of its record's target kind, then
// BLGF_SetTargetArea for entry e.
inline void fit_technique_area(EeCtx* c, u32 self, const SentoLayout& L, u32 e, u16 id, u32 cmd) {
    s32 mode = sento_call(c, self, L, L.BLGF_GetTarget, (u32)GlbTechRec::targetKind.get(c, GlbTechRec::at(id)));
    sento_call(c, self, L, L.BLGF_SetTargetArea, e, (u32)mode, cmd);
}
inline void fit_charge_area(EeCtx* c, u32 self, const SentoLayout& L, u32 e, u16 id, u32 cmd) {
    s32 mode = sento_call(c, self, L, L.BLGF_GetTarget, (u32)GlbChargeRec::targetKind.get(c, GlbChargeRec::at(id)));
    sento_call(c, self, L, L.BLGF_SetTargetArea, e, (u32)mode, cmd);
}

}  // namespace blgf

// A weapon item's id with its flag as bit 15.
inline u16 blgf_flagged_weapon(EeCtx* c, u32 item) {
    return (u16)(BlgfWeaponItem::id.get(c, item) | ((BlgfWeaponItem::flag.get(c, item) & 1) << 15));
}
