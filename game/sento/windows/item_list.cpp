// The item list: the held items a battle unit may use in battle, two to a
// row with icon, name and the count the caller allows it.
#include "game/sento/windows/list_frame.h"
#include "game/sento/windows/window_funcs.h"

using namespace sellist;

namespace {
constexpr u32 INVENTORY_SLOTS = 983, ITEM_ICON0 = 12;
constexpr s32 MAX_ROWS = 8;
constexpr u8 USABLE_CLASS = 0, EFFECT_HEAL = 0, EFFECT_OTHER = 2;
constexpr s32 NAME_X[2] = {31, 271}, COUNT_X[2] = {206, 446}, COUNT_W = 32;
}  // namespace

void SELLIST_ItemOpen_body(EeCtx* c, const BattleWinLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 counts = arg(c, 1);
    u32 self = L.at(c, L.SELLIST_ItemOpen);
    u32 w = open_begin(c, self, L, KIND_ITEM, unit, L.SELLIST_ItemTask);
    if (!w) return;
    u32 id_tbl = ids(c, L, KIND_ITEM), use_tbl = uses(c, L, KIND_ITEM), num_tbl = L.at(c, L.SELLIST_ItemNumTbl);
    u32 n = 0;
    Work::entries.set(c, w, 0);
    // The list holds 131 entries: a further qualifying item would be written
    // over the technique list's ids, so collection ends there.
    for (u32 i = 0; i < INVENTORY_SLOTS && n < ENTRIES; i++) {
        u16 id = GlbInventoryItem.get(c, i);
        if (id == EMPTY_ID) continue;
        u32 item = GlbItemRec::at(id);
        if (GlbItemRec::itemClass.get(c, item) != USABLE_CLASS) continue;
        u8 effect = GlbUseItemRec::useKind.get(c, GlbUseItemRec::at(GlbItemRec::index.get(c, item)));
        if (effect != EFFECT_HEAL && effect != EFFECT_OTHER) continue;
        u8 count = ld<u8>(c, counts + id);
        if (count == 0) continue;
        st<u16>(c, id_tbl + 2 * n, id);
        bool usable = bwin_callw(c, self, L, L.item_shiyo_jal, (u32)unit, (u32)id) == 0;
        st<u32>(c, use_tbl + 4 * n, usable ? 1u : 0u);
        st<u8>(c, num_tbl + n, count);
        n++;
        Work::entries.set(c, w, (s32)n);
    }
    for (u32 e = n; e < ENTRIES; e++) {
        st<u16>(c, id_tbl + 2 * e, EMPTY_ID);
        st<u32>(c, use_tbl + 4 * e, 0);
    }
    set_rows(c, w, (s32)(n + 1) / 2, MAX_ROWS);
    open_end(c, self, L, w, KIND_ITEM, unit);
}

void SELLIST_ItemTask_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0);
    run_task(c, L.at(c, L.SELLIST_ItemTask), L, task, L.SELLIST_ListInput1, L.SELLIST_ItemDraw);
}

void SELLIST_ItemDraw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SELLIST_ItemDraw);
    bwin_call(c, self, L, L.SELLIST_DrawWindow, w);
    s32 cells = 2 * Work::visRows.get(c, w);
    if (Work::shown.get(c, w) == 0) {
        for (s32 s = 0; s < cells; s++) hide_icon(c, self, L, KIND_ITEM, s);
        return;
    }
    TextFrame t = begin_text(c, self, L, w, {{31, &L.SELLIST_ItemHead}});
    u32 id_tbl = ids(c, L, KIND_ITEM), use_tbl = uses(c, L, KIND_ITEM), num_tbl = L.at(c, L.SELLIST_ItemNumTbl);
    s32 first = Work::top.get(c, w), r = 0;
    for (s32 s = 0; s < cells; r += (first + s) & 1, s++) {
        u32 e = (u32)(first + s);
        // The right cell of the last row of a full list lies past the list's
        // 131 entries (on the technique list's first id): it is empty.
        u16 id = e < ENTRIES ? ld<u16>(c, id_tbl + 2 * e) : EMPTY_ID;
        if (id == EMPTY_ID) {
            hide_icon(c, self, L, KIND_ITEM, s);
            continue;
        }
        bool usable = ld<u32>(c, use_tbl + 4 * e) == 1;
        u32 item = GlbItemRec::at(id);
        draw_icon(c, self, L, w, s, usable, t, false, icon_texture(c, L, ITEM_ICON0 + GlbItemRec::iconKind.get(c, item)));
        u32 col = e & 1;
        s32 y = row_y(r);
        entry_colour(c, self, t, usable);
        focus(c, self, NAME_X[col], y);
        print_name(c, self, L, item);
        print_num(c, self, COUNT_X[col], COUNT_W, y, ld<u8>(c, num_tbl + e));
    }
    end_text(c, self, t);
}

BWIN_REGISTER(item_list, "the item list", item_list_funcs);
