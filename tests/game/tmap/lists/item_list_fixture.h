// The item list over the town list fixture: its texts and tables written
// into the fixture's stretches, an empty party, no stock and no items, the
// shops at their full price, the town's prices, counts and rules real.
// Helpers set up items, stocked units and fitted pieces and read the
// list's globals and rows.
#pragma once
#include <bit>
#include <ostream>
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/lists/item_list.h"
#include "support/game/tmap/lists/town_list_fixture.h"

// A row of the list: item, stock index, price, refused.
struct ItemListRow {
    u16 item;
    // -1 marks a plain item row. Zero or more is the stocked unit's record number, so stock(2, 30)
    // gives a row with 2 here.
    s8 stock;
    // Also -1 when the row has no sale price, as for items at the money's cap.
    s32 price;
    u8 refused;
    bool operator==(const ItemListRow&) const = default;
};
// The casts matter: s8 and u8 are character types, and a stream would print them as characters
// instead of numbers.
inline std::ostream& operator<<(std::ostream& o, const ItemListRow& r) {
    return o << "{" << r.item << ", " << (int)r.stock << ", " << r.price << ", " << (int)r.refused << "}";
}

class ItemListFixture : public TownListFixture {
protected:
    static constexpr s32 FIRST_PRIM = 300, DRAW_PRIORITY = 0x30;
    static constexpr u32 CAMERA = 3;

    void SetUp() override {
        TownListFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the writes below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        b3d_fakes();
        // One call site for each frame the list can open: the list itself and up to three panels.
        // Each has to be hooked for its frame to be recorded.
        for (const Off* j : {&T.ItemList_Open_BaseWindowOpen_jal, &T.ItemList_Open_BaseWindowOpen_jal_2,
                             &T.ItemList_Open_BaseWindowOpen_jal_3, &T.ItemList_Open_BaseWindowOpen_jal_4})
            frames(*j);
        widen(T.ItemList_RowPrice, 4 * item_list::ROWS_MAX);
        // The task runs at 120, and its frames are expected one below, at 119.
        wr16(c, at(T.ItemList_WindowPriority), 120);
        wr32(c, at(T.ItemList_FramePriority), 120);
        wr32(c, at(T.ItemList_FrameDrawPriority), DRAW_PRIORITY);
        wr32(c, at(T.ItemList_FirstPrim), FIRST_PRIM);
        wr16(c, at(T.ItemList_TextPriority), 40);
        put_f(at(T.ItemList_PrimLayout) + 24, {5.0f});
        wr8(c, at(T.ItemList_Canning), 0xFE);
        wr32(c, at(T.ItemList_RowColours), 0xC0FFEE), wr32(c, at(T.ItemList_RowColours) + 4, 0xBADBAD);
        // Texture list entry n holds slot 500 + n; icon kind k names entry
        // k + 10, the arrows entry 7.
        for (u32 n = 0; n < 64; n++) wr16(c, at(T.ItemList_TextureList) + 4 * n, (u16)(500 + n));
        // Two lookups follow each other: kind 3 reads entry 13, which holds slot 513. The highest
        // kind, 39, gives entry 49, still inside the 64 entries.
        for (u32 k = 0; k < 40; k++) wr32(c, at(T.ItemList_IconIndexTable) + 48 + 4 * k, k + 10);
        // Past the icon kinds, whose last word is at 48 + 4 * 39 = 204, so the loop above does not
        // overwrite it.
        wr32(c, at(T.ItemList_IconIndexTable) + 328, 7);
        for (auto [row, s] : std::initializer_list<std::pair<const Off*, const char*>>{
                 {&T.ItemList_TitleFormat, "title %s"}, {&T.ItemList_RowNameFormat, "name"},
                 {&T.ItemList_RowPriceFormat, "price"}, {&T.ItemList_RefusedText, "not sold"},
                 {&T.ItemList_CountFormat, "count"}, {&T.ItemList_PanelLabelFormat, "label"},
                 {&T.ItemList_OwnedFormat, "owned"}, {&T.ItemList_OwnedTrailText, "pieces"},
                 {&T.ItemList_TotalFormat, "total"}, {&T.ItemList_FitNameFormat, "fits"},
                 {&T.ItemList_NoFitNameFormat, "misfits"}, {&T.ItemList_NoFitText, "cannot"},
                 {&T.ItemList_HigherText, "higher"}, {&T.ItemList_LowerText, "lower"},
                 {&T.ItemList_EqualText, "equal"}})
            put_text(at(*row), s);
        for (u32 m = 0; m < 2; m++) {
            // The strings sit 0x100 past the pointers in the same stretch, 0x20 bytes apart, so
            // neither overwrites the pointer words.
            put_text(at(T.ItemList_TitleTable) + 0x100 + 0x20 * m, m ? "Sell" : "Buy");
            wr32(c, at(T.ItemList_TitleTable) + 4 * m, at(T.ItemList_TitleTable) + 0x100 + 0x20 * m);
        }
        for (u32 k = 0; k < 4; k++) wr32(c, at(T.ItemList_PanelLabelTable) + 4 * k, 0x100 + k);
        // Every shop at 100 percent; shops hold nothing.
        for (u32 s = 0; s < 8; s++) wr16(c, global(T, T.ShopRateTable_hi) + 8 * s + 2, 100);
        for (u32 s = 0; s < 8; s++) shop(s, {});
        // Nobody in the party, nothing in stock, nothing owned.
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), 0xFF);
        for (u32 s = 0; s < GlbStockVrekRec::COUNT; s++)
            for (u32 k = 0; k < 10; k++) GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(s), k, 0xFFFF);
        for (u32 u = 0; u < GlbVrekRec::COUNT; u++) {
            for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, GlbVrekRec::at(u), k, 0xFFFF);
            for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) wr32(c, entry(u, e), 0xFFFFFFFF);
        }
        // An item that a test never sets up is class 0, free and not owned. item() leaves the icon
        // kind alone, so 255 stays for the whole test.
        for (u32 i = 0; i < GLB_ITEMS; i++) {
            GlbInventoryNum.set(c, i, 0);
            item(i, 0, 0, 0);
            GlbItemRec::iconKind.set(c, GlbItemRec::at(i), 255);
        }
        GlbMoney.set(c, 0);
    }

    u32 at(const Off& row) const { return at_in(T, row); }
    s32 var(const Off& row) const { return (s32)rd32(c, at(row)); }
    void set_var(const Off& row, s32 v) { wr32(c, at(row), (u32)v); }

    // Item records: class, class index, price.
    void item(u32 n, u8 cls, u16 index, s32 price) {
        // The index depends on the class: for class 1 it is the equipment record, for class 2 the
        // body's part number, as in item(702, 2, 30, 0). The price is the full one; a sell row
        // shows half, 20 becoming 10.
        u32 r = GlbItemRec::at(n);
        GlbItemRec::itemClass.set(c, r, cls);
        GlbItemRec::index.set(c, r, index);
        GlbItemRec::price.set(c, r, price);
    }
    // Replaces the count instead of adding to it. An open list shows the change only after
    // ItemList_Refresh.
    void own(u32 n, u8 count) { GlbInventoryNum.set(c, n, count); }
    void shop(u32 s, std::vector<u16> items) {
        // All twelve slots are written, so nothing remains of an earlier call. A 0xFFFF inside the
        // vector makes an empty slot, and items past the twelfth are dropped.
        for (u32 k = 0; k < 12; k++) wr16(c, at(T.ItemList_ShopStockTable) + 24 * s + 2 * k, k < items.size() ? items[k] : 0xFFFF);
    }
    // Only part 0 is set; the other nine stay 0xFFFF from SetUp. The row's item is the class 2
    // item whose index equals the body, while its price comes from the item numbered like the
    // body.
    void stock(u32 r, u16 body) { GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(r), 0, body); }
    // Battle slot s holds member record s, who is character chara.
    void member(u32 s, u8 chara) {
        GlbBattleSlot.set(c, s, (u8)s);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(s), chara);
    }
    // Indexed by character, not by battle slot or member record: after member(0, 2) the pieces
    // belong under 2.
    u32 entry(u32 chara, u32 e) const { return GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e); }
    // A fitted piece is no longer spare: with two owned and one fitted, a sell list offers one.
    // The wearer also needs a member() call, since SetUp empties the party.
    void fit(u32 chara, u32 e, u16 item) {
        GlbEquipEntry::pos.set(c, entry(chara, e), (u16)e);
        GlbEquipEntry::item.set(c, entry(chara, e), item);
    }

    // Mode 0 buys and 1 sells; compare 0 leaves out one panel. Returns 0, or -1 when the list
    // frame cannot be had. Keys are not acted on in the opening frame, so call pass() before the
    // first press().
    s32 open(s32 mode, s32 compare = 1, s32 shop_no = 0) {
        return run_in(T, T.ItemList_Open, {(u32)mode, (u32)compare, (u32)shop_no, CAMERA});
    }
    s32 rows() const { return var(T.ItemList_RowCount); }
    u16 row_item(u32 r) const { return rd16(c, at(T.ItemList_RowItem) + 2 * r); }
    // The cast turns the stored byte 0xFF back into -1.
    s8 row_stock(u32 r) const { return (s8)rd8(c, at(T.ItemList_RowStock) + r); }
    s32 row_price(u32 r) const { return (s32)rd32(c, at(T.ItemList_RowPrice) + 4 * r); }
    u8 row_refused(u32 r) const { return rd8(c, at(T.ItemList_RowRefused) + r); }
    using Row = ItemListRow;
    // Reads the rows as they were last built, from row 0 and regardless of the cursor or scroll
    // position.
    std::vector<Row> list() const {
        std::vector<Row> v;
        for (s32 r = 0; r < rows(); r++) v.push_back({row_item(r), row_stock(r), row_price(r), row_refused(r)});
        return v;
    }
    u32 list_frame() const { return work_of((u32)var(T.ItemList_ListFrameRec)); }
    float f32_at(u32 a) const { return std::bit_cast<float>(rd32(c, a)); }
    // One frame with these pad words; the sounds it played.
    std::vector<u32> press(u16 trigger, u16 repeat = 0) {
        // Drops sounds left from earlier frames, so the result holds this frame's alone.
        sounds(true);
        pad(trigger, repeat);
        pass();
        // Releases the keys, so that a later bare pass() does not act on them again.
        pad(0, 0);
        return sounds(true);
    }
};
