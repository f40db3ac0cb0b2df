// Lookups the turn order, the weapon classes and the formulas share: a
// weapon's equipment row, a charge attack's base id and the Vrek words
// behind a unit (the walk to a unit's records is unit_access.h's; the case
// an entry of one of the overlay's dispatch tables selects is
// sento_layout.h's table_case).
#pragma once
#include <utility>

#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/sento/calc/calc_funcs.h"
#include "game/sento/sento_records.h"
#include "game/sento/units/unit_access.h"

namespace sento_calc {

constexpr u16 NO_WEAPON = 0xFFFF, BARE_HANDS = 0x7FFF, FALLBACK_WEAPON = 609;
constexpr u32 LAST_PLAIN_CHARGE = 48;  // ids above are variants with a base id

// Whether a weapon id names a weapon (0xFFFF is none, 0x7FFF bare hands).
inline bool has_weapon(u16 w) { return w != NO_WEAPON && w != BARE_HANDS; }

// The equipment row of weapon w (bit 15 ignored). A number past the item
// table has no row: the game's stop.
inline u32 weapon_equip(EeCtx* c, u32 self, const SentoLayout& L, u16 w) {
    u32 id = w & 0x7FFFu;
    if (id >= GLB_ITEMS) sys_error2(c, self, L.at(c, L.SK_WeaponNoErrorMsg), id);
    return unit_access::equip_rec(c, id);
}

// The weapon class: the low 5 bits of the equipment row's display byte.
inline u32 weapon_class(EeCtx* c, u32 equip) { return GlbEquipRec::weaponDisplay.get(c, equip) & 0x1Fu; }

// The charge attack a variant id stands for; ids up to 48 are their own.
inline u32 charge_base(EeCtx* c, const SentoLayout& L, u32 id) {
    return id <= LAST_PLAIN_CHARGE ? id : (u32)ld<u8>(c, L.at(c, L.SK_ChargeBaseTbl) + (id - (LAST_PLAIN_CHARGE + 1)));
}

// The enemy Vrek record number of an enemy unit; 0xFFFF, past every
// record, when its enemy number is past the kind table.
inline u32 enemy_vrek_no(EeCtx* c, u32 unit) {
    u16 e = GlbEnemySlotRec::enemyNo.get(c, unit_access::slot(unit));
    if (e >= GlbEnemyKindRec::COUNT) return 0xFFFF;
    return GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(e));
}

// A unit's two Vrek flag words: the ability words of its Vrek record. Both
// are 0 for a number that holds no record: a member, character or Vrek
// number past its table, or a unit past the enemies.
struct VrekWords {
    u32 w1 = 0, w2 = 0;
};
inline VrekWords vrek_words(EeCtx* c, u32 unit) {
    VrekWords w;
    if (unit < SENTO_PARTY) {
        u8 m = GlbBattleSlot.get(c, unit);
        if (m >= GlbPartyMemberRec::COUNT) return w;
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        if (ch >= GlbVrekRec::COUNT) return w;
        w.w1 = GlbVrekRec::abilities.get(c, GlbVrekRec::at(ch));
        w.w2 = GlbVrekRec::unitWord.get(c, GlbVrekRec::at(ch));
    } else if (unit < SENTO_UNITS) {
        u32 v = enemy_vrek_no(c, unit);
        if (v >= GlbEnemyVrekRec::COUNT) return w;
        w.w1 = GlbEnemyVrekRec::abilities.get(c, GlbEnemyVrekRec::at(v));
        w.w2 = GlbEnemyVrekRec::unitWord.get(c, GlbEnemyVrekRec::at(v));
    }
    return w;
}

// A percentage roll: 0..99 from one draw.
inline u32 roll(EeCtx* c, u32 self, u32 n) { return sento_scale(sento_draw(c, self), n); }

// Whether a unit has a battle special state (the check answers above 0).
inline bool has_state(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 state) {
    return sento_call(c, self, L, L.SentoNaibu_SentoTokushuChk, unit, state) > 0;
}
inline bool has_ability(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, u32 ability) {
    return sento_call(c, self, L, L.Naibu_GetVrekTokushu, unit, ability) > 0;
}

}  // namespace sento_calc
