// The battle selection lists' work record and the layout of their shared
// tables: what the engine, its pad input step, its window frame and the four
// lists (weapon, item, technique, charge attack) all read.
#pragma once
#include "game/sento/windows/window_layout.h"

// The 68-byte work area of a list's task.
struct SelListWork {
    // 0 opened, 1 choosing, 2 input finished, 3 closing, 4 ended.
    static constexpr Field<u8> state{0}, kind{1}, unit{2};
    static constexpr Field<s32> suspended{4}, shown{8};
    // Cursor pulse phase 0-63, open level 0-8, light level 0-4.
    static constexpr Field<s8> cursorPhase{12}, fade{13}, bright{14};
    static constexpr Field<s32> visRows{16}, rowCount{20}, prevTop{24}, top{28}, prevCursor{32}, cursor{36};
    static constexpr Field<s16> trackLen{40}, thumbLen{42}, x{44}, y{46};
    static constexpr Field<u16> width{48}, height{50};
    // -1 choosing, 1 decided, 2 cancelled.
    static constexpr Field<s32> result{52}, entries{56}, camera{60};
    static constexpr Field<u32> lastTick{64};
    static constexpr u32 SIZE = 68;
};

namespace sellist {
// List kinds: the index of every list table.
constexpr u8 KIND_BUKI = 0, KIND_ITEM = 1, KIND_TECHNIC = 2, KIND_CHARGE = 3;
constexpr u32 KINDS = 4;
constexpr u32 ENTRIES = 131;      // ids and usability values per kind
constexpr u32 PRIMS = 30;         // prims per list, from the kind's first
constexpr u32 FRAME_SLOTS = 14;   // the frame's slots 0-13; 14-29 are the lists' icons
constexpr s32 ROW_PITCH = 24;     // pixels between rows
constexpr u32 SLOT_THUMB = 10, SLOT_CURSOR = 11;
constexpr u32 ID_STRIDE = 2 * ENTRIES, USE_STRIDE = 4 * ENTRIES;
constexpr u32 F4_PER_KIND = 8, G4_PER_KIND = 4, FT4_PER_KIND = 18;
constexpr u32 TASK_PRIORITY = 253;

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
inline u32 id_addr(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 i) {
    return L.at(c, L.SELLIST_IdTbl) + ID_STRIDE * kind + 2 * i;
}
inline u32 use_addr(EeCtx* c, const BattleWinLayout& L, u32 kind, u32 i) {
    return L.at(c, L.SELLIST_UseTbl) + USE_STRIDE * kind + 4 * i;
}
inline u32 win_desc(EeCtx* c, const BattleWinLayout& L, u32 kind) {
    return L.at(c, L.SELLIST_WinTbl) + WinDesc::SIZE * kind;
}
inline s32 max_rows(EeCtx* c, const BattleWinLayout& L, u32 kind) {
    return ld<s32>(c, L.at(c, L.SELLIST_MaxRowTbl) + 4 * kind);
}
inline s32 first_prim(EeCtx* c, const BattleWinLayout& L, u32 kind) {
    return ld<s32>(c, L.at(c, L.SELLIST_PrimTbl) + 4 * kind);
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
constexpr bool one_column(u32 kind) { return kind == KIND_BUKI || kind == KIND_CHARGE; }
}  // namespace sellist
