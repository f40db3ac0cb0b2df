// The item list's shared pieces: its globals as typed cells of the town
// image, its limits and states, and the rules its calls, its task and its
// display use alike. One item list exists at a time; its task has no work,
// everything it keeps stands in the image's globals.
#pragma once
#include "game/main/core/glb_data.h"
#include "game/tmap/lists/town_window.h"

namespace item_list {

// The most rows a list can hold: 45 stocked units and every item.
constexpr u32 ROWS_MAX = GlbStockVrekRec::COUNT + GLB_ITEMS;
constexpr s32 LINES = 8, PITCH = 24;
constexpr u32 OWN_PRIMS = 12;
constexpr u32 SHOP_SLOTS = 12, SHOP_ROW_BYTES = 24;
constexpr u16 NO_ITEM = 0xFFFF;
constexpr s32 MODE_BUY = 0, MODE_SELL = 1;
constexpr u8 CLASS_EQUIPMENT = 1, CLASS_PART = 2;
constexpr s32 OWN_MAX = 99, MONEY_CAP = 999999;

// The list's states.
constexpr s32 ST_CLOSED = 0, ST_CHOOSING = 1, ST_COUNTING = 2, ST_ANSWERED = 3, ST_OPENED = 4;

// The frames' places.
constexpr s32 LIST_X = 8, LIST_Y = 56, LIST_W = 306;
constexpr s32 BAR_X = 4, BAR_W = 192, BAR_H = 22, BAR_TOP = 40;
constexpr s32 SCROLL_TOP = 31;

// The list's globals and rows, read and written where the town image keeps
// them.
struct Vars {
    EeCtx* c;
    const TownLayout& L;

    u32 at(const Off& row) const { return L.at(c, row); }
    s32 get(const Off& row) const { return (s32)ld<u32>(c, at(row)); }
    void set(const Off& row, s32 v) const { st<u32>(c, at(row), (u32)v); }

    // The row arrays; an index outside them reads entry 0.
    static u32 slot(s32 r) { return (u32)r < ROWS_MAX ? (u32)r : 0; }
    u16 item(s32 r) const { return ld<u16>(c, at(L.ItemList_RowItem) + 2 * slot(r)); }
    s8 stock(s32 r) const { return (s8)ld<u8>(c, at(L.ItemList_RowStock) + slot(r)); }
    s32 price(s32 r) const { return (s32)ld<u32>(c, at(L.ItemList_RowPrice) + 4 * slot(r)); }
    u8 refused(s32 r) const { return ld<u8>(c, at(L.ItemList_RowRefused) + slot(r)); }

    s32 cursor_row() const { return add32(get(L.ItemList_TopRow), get(L.ItemList_CursorLine)); }
    u32 frame(const Off& rec_row) const {
        u32 rec = (u32)get(rec_row);
        return rec ? town_window::task_work(c, rec) : 0;
    }
};

// The owned count of an item (signed, counting the fitted pieces); 0 for a
// number outside the item table.
inline s32 owned(EeCtx* c, u32 item) { return item < GLB_ITEMS ? (s8)GlbInventoryNum.get(c, item) : 0; }

// The class of an item, 0xFF for a number outside the item table.
inline u8 item_class(EeCtx* c, u32 item) {
    return item < GLB_ITEMS ? GlbItemRec::itemClass.get(c, GlbItemRec::at(item)) : 0xFF;
}

// Empties the rows and builds them again for the list's mode and shop.
void build_rows(const Vars& v, u32 self);
// The owned panel's figure for the row under the cursor: the owned count of
// its item, 1 for a stocked unit.
void set_owned_figure(const Vars& v);
// The list frame's scroll bar for the row count: on from nine rows.
void fit_scroll(const Vars& v, u32 frame);
// What the task draws each frame: the list's texts, its count arrows and
// icons, the owned and total panels and the party comparison.
void draw(const Vars& v, u32 self);
// The prim of a number, 0 when the 3-D layer has none (said once).
u32 prim_of(EeCtx* c, u32 self, s32 n);

}  // namespace item_list
