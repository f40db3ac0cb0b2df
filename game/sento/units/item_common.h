// What the item and technique bodies share: the numbers of the cases the
// image's branch and rule tables select (the order of their case labels in
// item_rows.h), and the record that holds a unit's points and
// ailment words (the party member's record, or the enemy's slot record),
// found through the unit's side.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/units/unit_funcs.h"

namespace sento_items {

// The effect branches of the consumables 852-884, which the image's branch
// table selects by item number - 852.
namespace item_branch {
enum ItemBranch : u8 {
    HP_150, HP_500, HP_9999,
    PARTY_HP_500, PARTY_HP_1000, PARTY_HP_9999,
    REVIVE_50, REVIVE_500, REVIVE_9999,
    CLEAR_CODE0,
    VREK_CURE_024,
    PILOT_CURE_45, PILOT_CURE_ALL, PARTY_PILOT_CURE,
    TP_30, TP_100, TP_9999,
    VREK_CURE_0, VREK_CURE_2,
    ATTACK_UP_1, ARMOUR_UP_1, SPEED_UP_1, ATTACK_UP_2, ARMOUR_UP_2, SPEED_UP_2,
    CHARGE_3, CHARGE_10, PARTY_CHARGE_10,
    PILOT_CURE_2, PILOT_CURE_01,
    ANALYSE,
    NO_EFFECT,
    ITEM_BRANCHES
};
}  // namespace item_branch

// The target rules, which the image's rule table selects by technique.
namespace tech_rule {
enum TechRule : u8 {
    OWN_SIDE, PARTY_AGAINST_ENEMY, WHILE_ESCAPE_ALLOWED, OPPONENT, PARTY_ALLY, OPPONENT_ONLY, OPPONENT_2,
    ANYONE_STANDING, NOBODY, TECH_RULES
};
}  // namespace tech_rule

// The effect branches of techniques 18-56, which the image's branch table
// selects by technique number - 18. The image has three heal branches
// that do the same.
namespace tech_branch {
enum TechBranch : u8 {
    HEAL, HEAL_2, HEAL_3, PARTY_HEAL, PARTY_HEAL_BY_MAX_HP, HEAL_CURE_7, REVIVE, VREK_CURE_0, VREK_CURE_024, PARTY_VREK_CURE_024,
    PILOT_EASE, PILOT_CURE, PARTY_PILOT_CURE, NO_EFFECT, TECH_BRANCHES
};
}  // namespace tech_branch

// A unit's side (1 party, 2 enemy, -1 no unit) and the record of its
// current values: GlbPartyMemberRec for a party unit, GlbEnemySlotRec for
// an enemy (0 for no unit).
struct UnitRef {
    s32 side = -1;
    u32 rec = 0;
    bool party() const { return side == 1; }
    bool enemy() const { return side == 2; }
    bool valid() const { return side == 1 || side == 2; }

    s8 charge(EeCtx* c) const {
        return party() ? GlbPartyMemberRec::charge.get(c, rec) : GlbEnemySlotRec::charge.get(c, rec);
    }
    void set_charge(EeCtx* c, s8 v) const {
        if (party()) GlbPartyMemberRec::charge.set(c, rec, v);
        else GlbEnemySlotRec::charge.set(c, rec, v);
    }
    s16 tp(EeCtx* c) const { return party() ? GlbPartyMemberRec::tp.get(c, rec) : GlbEnemySlotRec::tp.get(c, rec); }
    u16 char_word(EeCtx* c) const {
        return party() ? GlbPartyMemberRec::charJyotai.get(c, rec) : GlbEnemySlotRec::charJyotai.get(c, rec);
    }
    // The address of the Vrek ailment word (party +8, enemy +12).
    u32 vrek_addr() const {
        return party() ? GlbPartyMemberRec::vrekJyotai.at(rec) : GlbEnemySlotRec::vrekJyotai.at(rec);
    }
    u32 vrek_word(EeCtx* c) const { return ld<u32>(c, vrek_addr()); }
};

// Asks the unit's side of TekiMikataHantei (by its row) and finds its
// record. Only the low 8 bits of the number count.
inline UnitRef unit_ref(EeCtx* c, u32 self, const SentoLayout& L, u8 n) {
    UnitRef u;
    u.side = sento_call(c, self, L, L.TekiMikataHantei, (u32)n);
    if (u.side == 1) u.rec = GlbPartyMemberRec::at(GlbBattleSlot.get(c, n));
    else if (u.side == 2) u.rec = GlbEnemySlotRec::at(n - SENTO_ENEMY0);
    else u.side = -1;
    return u;
}

}  // namespace sento_items
