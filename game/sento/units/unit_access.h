// The walk from a battle unit number to its records, for the unit data
// bodies that have tested the number's side with TekiMikataHantei first,
// and the ailment-list walks the parameter, attack, ailment and technique
// accessors share.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/units/unit_funcs.h"

namespace unit_access {

constexpr s32 SIDE_PARTY = 1, SIDE_ENEMY = 2;

// TekiMikataHantei's body: (unit) -> 1 party side, 2 enemy side, -1 no
// unit. Only the slot entry decides: a unit that is down still counts.
[[gnu::always_inline]] inline s32 teki_mikata_hantei(EeCtx* c) {
    u8 n = arg<u8>(c, 0);
    s32 side = -1;
    if (n < SENTO_PARTY) side = GlbBattleSlot.get(c, n) == 0xFF ? -1 : 1;
    else if (sento_is_enemy(n))
        side = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(n - SENTO_ENEMY0)) == 0xFFFF ? -1 : 2;
    ret(c, side);
    return side;
}

// (unit) -> 1 party, 2 enemy, -1 no unit, by the image's own function: a
// call by its row, or its body in place of the call for a caller that has
// found the image's own function at the row (`in_place`).
inline s32 side(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, bool in_place = false) {
    if (in_place) return run_in_place<s32>(c, self, [&] { teki_mikata_hantei(c); }, unit);
    return sento_call(c, self, L, L.TekiMikataHantei, unit);
}

// A party unit's member record, pilot record and Vrek record.
inline u32 member(EeCtx* c, u32 unit) { return GlbPartyMemberRec::at(GlbBattleSlot.get(c, unit)); }
inline u32 chara(EeCtx* c, u32 unit) { return GlbSlotChara(c, unit); }
inline u32 pilot(EeCtx* c, u32 unit) { return GlbPilotRec::at(chara(c, unit)); }
inline u32 vrek(EeCtx* c, u32 unit) { return GlbVrekRec::at(chara(c, unit)); }

// The master records behind an item number: its equipment row and its part
// row (the item record's +32 indexes the class's table).
inline u32 equip_rec(EeCtx* c, u32 item) { return GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }
inline u32 part_rec(EeCtx* c, u32 item) { return GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }

// An enemy unit's slot record, kind record, enemy pilot and enemy Vrek records.
inline u32 slot(u32 unit) { return GlbEnemySlotRec::at(unit - SENTO_ENEMY0); }
inline u32 kind(EeCtx* c, u32 unit) { return GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, slot(unit))); }
inline u32 enemy_pilot(EeCtx* c, u32 unit) {
    return GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, kind(c, unit)));
}
inline u32 enemy_vrek(EeCtx* c, u32 unit) { return GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, kind(c, unit))); }

// The first code in lo..hi among the unit's listed ailments (the list
// function of `row` fills a buffer of at most `max` codes, ascending, and
// answers how many it wrote, -1 for no unit); 0xFF when none is. Only the
// codes the list function wrote are looked at.
inline u8 first_listed(EeCtx* c, u32 self, const SentoLayout& L, const Off& row, u32 unit, u32 max, u8 lo, u8 hi) {
    GuestFrame f(c, 8);
    u32 list = f.addr();
    for (u32 i = 0; i < 8; i++) st<u8>(c, list + i, 0xFF);
    s32 n = sento_call(c, self, L, row, unit, list);
    for (s32 i = 0; i < n && (u32)i < max; i++) {
        u8 code = ld<u8>(c, list + (u32)i);
        if (code == 0xFF) break;
        if (code >= lo && code <= hi) return code;
    }
    return 0xFF;
}

// Whether `code` is among the first `count` entries of a listing.
inline bool listed(EeCtx* c, u32 list, s32 count, s8 code) {
    for (s32 i = 0; i < count; i++)
        if ((s8)ld<u8>(c, list + (u32)i) == code) return true;
    return false;
}

// v changed by a share of its magnitude, num/den truncated toward zero: up
// adds it, down takes it off, so the result keeps v's sign.
inline s32 share(EeCtx* c, s32 v, s32 num, s32 den) {
    s32 mag = v < 0 ? sub32(0, v) : v;
    return div_q(c, mul32(mag, num), den);
}

}  // namespace unit_access
