// What the hangar's states share: the unit records a unit number names,
// the equipment pieces that count on a unit, and the steps of the map
// menu's state routines (switching the state, the message window).
#pragma once
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"

namespace hangar {
using W = MNMF_MapMenuWork;

constexpr u32 NO_ITEM = 0xFFFF;
// The one equipment piece that never counts: it sits on every unit.
constexpr u32 ITEM_FIXED_PIECE = 612;
// An equipment category that is no mounted piece.
constexpr u32 EQUIP_NOT_MOUNTED = 5;
constexpr u32 PART_WORDS = 10;

// A unit number names a character's unit record (0-10) or, when negative,
// the stock record of its complement.
inline u32 unit_record(s32 u) { return u < 0 ? GlbStockVrekRec::at((u32)~u) : GlbVrekRec::at((u32)u); }
// The unit's ten part words (word 0 the body).
inline u32 unit_parts(s32 u) {
    return u < 0 ? GlbStockVrekRec::parts.at(unit_record(u)) : GlbVrekRec::parts.at(unit_record(u));
}
inline u16 part_word(EeCtx* c, s32 u, u32 k) { return rd16(c, unit_parts(u) + 2 * k); }

// An equipment piece counts on its unit (it hangs on a part) unless it is
// the fixed piece or its record says it is not mounted.
inline bool counted_piece(EeCtx* c, u32 item) {
    if (item == NO_ITEM || item == ITEM_FIXED_PIECE) return false;
    u32 e = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item)));
    return GlbEquipRec::mountKind.get(c, e) != EQUIP_NOT_MOUNTED && GlbEquipRec::category.get(c, e) != 0;
}
inline u32 equip_entry(u32 chara, u32 e) { return GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e); }

inline void go_step(EeCtx* c, u32 w, u16 step) { W::step.set(c, w, (s16)step); }
inline void set_bits(EeCtx* c, u32 w, const Field<u16>& f, u16 bits) { f.set(c, w, (u16)(f.get(c, w) | bits)); }
inline void clear_bits(EeCtx* c, u32 w, const Field<u16>& f, u16 bits) { f.set(c, w, (u16)(f.get(c, w) & ~bits)); }
inline bool used(EeCtx* c, u32 w, u16 bit) { return (W::usedEntries.get(c, w) & bit) != 0; }

// The map menu's message window shows the message base plus `offset`.
inline void msg_on(EeCtx* c, const MapStateLayout& L, u32 self, u32 w, s32 offset) {
    call(c, self, L.at(c, L.msg_on), (u32)W::msgWindow.get(c, w), (u32)(W::msgBase.get(c, w) + offset));
}
inline void msg_off(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    call(c, self, L.at(c, L.msg_off), (u32)W::msgWindow.get(c, w));
}

// The top menu's description message of the entry being carried out: row
// +6 of the description rows holds the address of the entries' numbers.
inline u32 top_menu_help(EeCtx* c, u32 rows, u32 w) {
    u32 list = rd32(c, rows + 8 * (u32)(s32)W::menuKind.get(c, w));
    return (u32)(s32)(s16)rd16(c, list + 2 * (u32)W::entry.get(c, w));
}
}  // namespace hangar
