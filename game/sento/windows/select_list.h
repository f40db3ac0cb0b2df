// The layout of the battle selection lists' shared tables as the list
// engine, its pad input step and its window frame read them. The work
// record (sellist::Work), the kinds and the entry count are the lists' own
// (list_frame.h).
#pragma once
#include "game/sento/windows/list_frame.h"
#include "game/sento/windows/window_layout.h"

namespace sellist {
constexpr u32 KINDS = 4;
constexpr u32 PRIMS = 30;         // prims per list, from the kind's first
constexpr u32 FRAME_SLOTS = 14;   // the frame's slots 0-13; 14-29 are the lists' icons
constexpr u32 SLOT_THUMB = 10, SLOT_CURSOR = 11;
constexpr u32 ID_STRIDE = 2 * ENTRIES, USE_STRIDE = 4 * ENTRIES;
constexpr u32 F4_PER_KIND = 8, G4_PER_KIND = 4, FT4_PER_KIND = 18;

// A kind's window descriptor in SELLIST_WinTbl.
struct WinDesc {
    static constexpr Field<s16> x{0}, y{2};
    static constexpr Field<u16> w{4}, h{6};
    static constexpr Field<u8> columns{12}, pri{13};
    static constexpr u32 SIZE = 14;
};

inline u32 task_slot(EeCtx* c, const BattleWinLayout& L, u32 kind) { return L.at(c, L.SELLIST_TaskTbl) + 4 * kind; }
inline u32 task(EeCtx* c, const BattleWinLayout& L, u32 kind) { return ld<u32>(c, task_slot(c, L, kind)); }
// The work record of a kind's open list, 0 when the kind has none (or is
// no kind at all).
inline u32 work_of(EeCtx* c, const BattleWinLayout& L, u32 kind) {
    if (kind >= KINDS) return 0;
    u32 t = task(c, L, kind);
    return t ? bwin::task_work(c, t) : 0;
}
// The id and the usability of entry i of a kind: an index past the kind's
// entries is an empty cell (the next kind's row starts there), id
// EMPTY_ID and never usable.
inline u32 id_addr(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 i) {
    return L.at(c, L.SELLIST_IdTbl) + ID_STRIDE * kind + 2 * i;
}
inline u32 use_addr(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 i) {
    return L.at(c, L.SELLIST_UseTbl) + USE_STRIDE * kind + 4 * i;
}
inline u16 entry_id(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 i) {
    return i < ENTRIES ? ld<u16>(c, id_addr(c, L, kind, i)) : EMPTY_ID;
}
inline u32 entry_use(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 i) {
    return i < ENTRIES ? ld<u32>(c, use_addr(c, L, kind, i)) : 0;
}
inline u32 win_desc(EeCtx* c, const BattleWinLayout& L, u32 kind) {
    return L.at(c, L.SELLIST_WinTbl) + WinDesc::SIZE * kind;
}
inline s32 max_rows(EeCtx* c, const BattleWinLayout& L, u32 kind) {
    return ld<s32>(c, L.at(c, L.SELLIST_MaxRowTbl) + 4 * kind);
}
inline u32 f4_part(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 n) {
    return L.at(c, L.SELLIST_F4PartTbl) + WINF4Part::SIZE * (F4_PER_KIND * kind + n);
}
inline u32 g4_part(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 n) {
    return L.at(c, L.SELLIST_G4PartTbl) + WING4Part::SIZE * (G4_PER_KIND * kind + n);
}
inline u32 ft4_part(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 n) {
    return L.at(c, L.SELLIST_FT4PartTbl) + WINFT4Part::SIZE * (FT4_PER_KIND * kind + n);
}
inline u32 uv_entry(EeCtx* c, const BattleWinLayout& L, u32 n) { return L.at(c, L.SELLIST_UVTbl) + WINUVRect::SIZE * n; }

// The remembered {s16 top, s16 cursor} of a kind's list for a party member
// record, or 0 for a value that is no kind.
inline u32 remembered(u32 kind, u32 member) {
    static constexpr u32 base[KINDS] = {GlbBattleListCursorA.addr, GlbBattleListCursorD.addr,
                                        GlbBattleListCursorB.addr, GlbBattleListCursorC.addr};
    return kind < KINDS ? base[kind] + 4 * member : 0;
}
// The one-column kinds (weapon, charge attack); items and techniques take two.
constexpr bool one_column(u32 kind) { return kind == KIND_WEAPON || kind == KIND_CHARGE; }
}  // namespace sellist
