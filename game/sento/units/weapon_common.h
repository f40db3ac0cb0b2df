// What the weapon, charge-attack and command checks share: the equipment
// and part records behind an item number, a unit's gauge and Vrek record,
// and the unit's weapon and ailment lists fetched through their functions
// into a frame of the guest stack.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/units/unit_access.h"
#include "game/sento/units/unit_funcs.h"

namespace sento_weapons {

constexpr u16 NO_ITEM = 0xFFFF;
constexpr u32 PIECE_NO_KNUCKLE = 0x1;        // GlbEquipRec piece flags: bars the knuckle weapon
constexpr u32 PART_NO_KNUCKLE = 0x40000000;  // GlbPartsRec ability bits: bars the knuckle weapon
constexpr u8 VREK_DOWN = 6;

inline bool in_range(u32 v, u32 lo, u32 hi) { return v >= lo && v <= hi; }
// The pieces 412-445, weapons only when their hit chance is not 0.
inline bool is_piece(u32 item) { return in_range(item, 412, 445); }

// The weapon built into a part item; an empty part entry has no part
// record and so no weapon.
inline u16 part_weapon(EeCtx* c, u16 part) {
    if (part == NO_ITEM) return NO_ITEM;
    return GlbPartsRec::equipItem.get(c, unit_access::part_rec(c, part));
}
// The ability bits a part item gives; none for an empty part entry.
inline u32 part_bits(EeCtx* c, u16 part) {
    if (part == NO_ITEM) return 0;
    return GlbPartsRec::abilities.get(c, unit_access::part_rec(c, part));
}

// A unit's charge gauge as the signed byte it is stored as (side 1 or 2).
inline s8 unit_gauge(EeCtx* c, u8 unit, s32 side) {
    if (side == 1) return GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, unit)));
    return GlbEnemySlotRec::charge.get(c, GlbEnemySlotRec::at(unit - SENTO_ENEMY0));
}
// A unit's Vrek record: the member's character's, or the enemy kind's.
inline u32 unit_vrek(EeCtx* c, u8 unit, s32 side) {
    return side == 1 ? unit_access::vrek(c, unit) : unit_access::enemy_vrek(c, unit);
}

inline s32 side_of(EeCtx* c, u32 self, const SentoLayout& L, u8 unit) { return unit_access::side(c, self, L, unit); }

// A unit's weapons and their positions as SentoNaibu_GetSobiBuki lists
// them; n is its count (-1 for no unit), at most 7.
struct WeaponList {
    s32 n = 0;
    u16 w[8] = {};
    u16 pos[8] = {};
};
inline WeaponList weapon_list(EeCtx* c, u32 self, const SentoLayout& L, u8 unit) {
    WeaponList l;
    GuestFrame f(c, 32);
    for (u32 k = 0; k < 8; k++) st<u16>(c, f.addr(2 * k), NO_ITEM);
    l.n = sento_call(c, self, L, L.SentoNaibu_GetSobiBuki, (u32)unit, f.addr(0), f.addr(16));
    if (l.n > 7) l.n = 7;
    for (u32 k = 0; k < 8; k++) {
        l.w[k] = ld<u16>(c, f.addr(2 * k));
        l.pos[k] = ld<u16>(c, f.addr(16 + 2 * k));
    }
    return l;
}

// A unit's ailment codes as the listing functions report them: n codes
// (-1 for no unit), first the first byte written (0xFF when none).
struct AilmentList {
    s32 n = -1;
    u8 code[8] = {};
    u8 first = 0xFF;
    bool has(u8 k) const {
        for (s32 i = 0; i < n && i < 8; i++)
            if (code[i] == k) return true;
        return false;
    }
};
inline AilmentList ailment_list(EeCtx* c, u32 self, const SentoLayout& L, const Off& fn, u8 unit, s32 most) {
    AilmentList l;
    GuestFrame f(c, 16);
    for (u32 k = 0; k < 16; k++) st<u8>(c, f.addr(k), 0xFF);
    l.n = sento_call(c, self, L, fn, (u32)unit, f.addr(0));
    if (l.n > most) l.n = most;
    for (u32 k = 0; k < 8; k++) l.code[k] = ld<u8>(c, f.addr(k));
    l.first = l.code[0];
    return l;
}
inline AilmentList vrek_ailments(EeCtx* c, u32 self, const SentoLayout& L, u8 unit) {
    return ailment_list(c, self, L, L.Naibu_GetVrekJyotaiIjyo, unit, 6);
}
inline AilmentList pilot_ailments(EeCtx* c, u32 self, const SentoLayout& L, u8 unit) {
    return ailment_list(c, self, L, L.Naibu_GetCharJyotaiIjyo, unit, 4);
}

}  // namespace sento_weapons
