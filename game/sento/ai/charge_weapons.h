// The charge-weapon table: for each charge-attack weapon group of an
// enemy's Vrek (GlbEnemyVrekRec +58), the weapon each of up to five charge
// attacks fires. Read-only data of the battle module; the AI and the
// battle calculation's automatic command choice both look rows up here.
#pragma once
#include "game/sento/sento_layout.h"

// One row, 22 bytes; 41 rows at the BlgfChargeWeaponTbl row.
struct BlgfChargeWeaponRec {
    static constexpr Field<s16> group{0};
    // Pair k (0..4): the charge-attack id and the weapon item id it fires
    // (negative: none).
    static constexpr u32 pair_charge(u32 row, u32 k) { return row + 2 + 4 * k; }
    static constexpr u32 pair_weapon(u32 row, u32 k) { return row + 4 + 4 * k; }
    static constexpr u32 PAIRS = 5, SIZE = 22, COUNT = 41;
};

// The ids of a row are signed 16-bit and compared with the unsigned 16-bit
// value asked for, so the none value 0xFFFF never matches a row.
inline bool blgf_charge_weapon_same(s16 row_value, u16 wanted) { return (s32)row_value == (s32)wanted; }

// The address of the first row of `group`; 0 when no row has it.
inline u32 blgf_charge_weapon_row(EeCtx* c, const SentoLayout& L, u16 group) {
    u32 tbl = L.at(c, L.BlgfChargeWeaponTbl);
    for (u32 r = 0; r < BlgfChargeWeaponRec::COUNT; r++) {
        u32 row = tbl + BlgfChargeWeaponRec::SIZE * r;
        if (blgf_charge_weapon_same(BlgfChargeWeaponRec::group.get(c, row), group)) return row;
    }
    return 0;
}

// The first pair of `row` whose charge-attack id is `charge`: its index
// 0..4, or -1 when none has it.
inline s32 blgf_charge_weapon_pair(EeCtx* c, u32 row, u16 charge) {
    for (u32 k = 0; k < BlgfChargeWeaponRec::PAIRS; k++)
        if (blgf_charge_weapon_same(ld<s16>(c, BlgfChargeWeaponRec::pair_charge(row, k)), charge)) return (s32)k;
    return -1;
}
