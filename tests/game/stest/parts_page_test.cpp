// The unit parts page: set-up and the first frame's buttons, the rows'
// lists and Square, Cross, and the write-back with its entry removals, the
// name cut, the built-in entries and the part numbers past the tables.
#include "page_fixture.h"

#include <array>

namespace {
using V = GlbVrekRec;
using E = GlbEquipEntry;
using I = GlbItemRec;
using P = GlbPartsRec;
using Entry = std::array<u16, 2>;

constexpr u32 CH = 2;

class PartsPage : public PageFixture {
protected:
    u32 unit = V::at(CH);
    void SetUp() override {
        PageFixture::SetUp();
        if (HasFatalFailure()) return;
        text_at(L.PartsPageCursor, ">");
        for (u32 k = 0; k < 3; k++) text_at(L.PartsPageHelp[k], "H" + std::to_string(k));
        text_at(L.PartsPageNameCut, "#BD#");
        parts({10, 180, 230, 80, 130, 40, 351, NONE, 360, NONE});
        // Items 80 and 130 (arm and slot-4 parts) bring items 700 and 701.
        part_item(80, 5, 700), part_item(130, 6, 701), part_item(81, 7, NONE), part_item(131, 8, NONE);
        item_name(10, "Raven#BD#Mk2");
        // The grid places after the six entries, which the page never touches.
        for (u32 b = 58; b < 82; b++) st<u8>(c, unit + b, (u8)(0xC0 + b));
    }
    void parts(std::initializer_list<u16> p) {
        u32 r = 0;
        for (u16 v : p) V::parts.set(c, unit, r++, v);
    }
    void part_item(u16 item, u16 index, u16 brings) {
        I::index.set(c, I::at(item), index);
        P::equipItem.set(c, P::at(index), brings);
    }
    void item_name(u16 item, const std::string& s) { put_text(I::at(item), s); }
    void entries(std::initializer_list<Entry> es) {
        u32 i = 0;
        for (Entry e : es) set_entry(i++, e);
        for (; i < 6; i++) set_entry(i, {0xFFFF, 0xFFFF});
    }
    void set_entry(u32 i, Entry e) {
        E::pos.set(c, E::at(unit + V::equip, i), e[0]);
        E::item.set(c, E::at(unit + V::equip, i), e[1]);
    }
    std::vector<Entry> entries() {
        std::vector<Entry> out;
        for (u32 i = 0; i < 6; i++)
            out.push_back({E::pos.get(c, E::at(unit + V::equip, i)), E::item.get(c, E::at(unit + V::equip, i))});
        return out;
    }
    u32 value(u32 r) { return r < 6 ? ld<u32>(c, at(L.StstPartsValue[r])) : ld<u32>(c, at(L.StstPartsOptions) + 4 * (r - 6)); }
    void set_value(u32 r, u32 v) {
        if (r < 6) st<u32>(c, at(L.StstPartsValue[r]), v);
        else st<u32>(c, at(L.StstPartsOptions) + 4 * (r - 6), v);
    }
    u32 state() { return ld<u32>(c, at(L.PartsPageState)); }
    s8 row() { return ld<s8>(c, at(L.PartsPageRow)); }
    s32 page(u16 pressed) { return frame(L.STST_PartsPage, pressed, CH); }
    // Opens the page and writes back with the working values changed by `edit`.
    void write_back(std::function<void()> edit = {}) {
        ASSERT_EQ(page(0), 0);
        if (edit) edit();
        ASSERT_EQ(page(UP | CIRCLE), 0);  // row 10
        ASSERT_EQ(state(), 12u);
        ASSERT_EQ(page(0), 1);
        ASSERT_EQ(state(), 0u);
    }
    void grid_untouched() {
        for (u32 b = 58; b < 82; b++) EXPECT_EQ(ld<u8>(c, unit + b), (u8)(0xC0 + b)) << b;
    }
};

// The first call sets up and already takes this frame's buttons: Circle on
// row 0 prepares the kind-0 list on the current part.
TEST_F(PartsPage, FirstFrameSetsUpAndActs) {
    EXPECT_EQ(page(CIRCLE), 0);
    for (u32 r = 0; r < 10; r++) EXPECT_EQ(value(r), V::parts.get(c, unit, r)) << r;
    EXPECT_EQ(state(), 2u);
    ASSERT_EQ(row_calls(L.STST_MakePartsList).size(), 1u);
    EXPECT_EQ((u8)row_calls(L.STST_MakePartsList)[0].a[0], 0);
    EXPECT_EQ((u32)row_calls(L.STST_MakePartsList)[0].a[1], 10u);
}

// Each row's list kind and state; a list closed with Cross keeps the slot.
TEST_F(PartsPage, RowsOpenTheirListsAndTakeTheResult) {
    const u8 kinds[10] = {0, 4, 5, 2, 3, 1, 6, 6, 6, 6};
    page(0);
    for (u32 r = 0; r < 10; r++) {
        st<s8>(c, at(L.PartsPageRow), (s8)r);
        size_t n = row_calls(L.STST_MakePartsList).size();
        EXPECT_EQ(page(CIRCLE), 0);
        EXPECT_EQ(state(), r + 2);
        auto made = row_calls(L.STST_MakePartsList);
        ASSERT_EQ(made.size(), n + 1);
        EXPECT_EQ((u8)made.back().a[0], kinds[r]) << r;
        EXPECT_EQ((u32)made.back().a[1], value(r)) << r;
        list_closes(L.STST_SelectParts, r == 7 ? NONE : 300 + r);
        EXPECT_EQ(page(0), 0);
        EXPECT_EQ((u32)row_calls(L.STST_SelectParts).back().a[1], r == 7 ? NONE : V::parts.get(c, unit, r));
        EXPECT_EQ(state(), 1u);
        EXPECT_EQ(value(r), r == 7 ? V::parts.get(c, unit, r) : 300 + r) << r;
    }
}

// A cursor row outside the page's rows counts as row 0: Circle opens the
// first row's list rather than reading past the row tables.
TEST_F(PartsPage, ARowOutsideThePageCountsAsTheFirst) {
    page(0);
    for (s8 r : {(s8)-3, (s8)11, (s8)100}) {
        st<s8>(c, at(L.PartsPageRow), r);
        st<u32>(c, at(L.PartsPageState), 1);
        EXPECT_EQ(page(CIRCLE), 0);
        EXPECT_EQ(row(), 0) << (int)r;
        EXPECT_EQ(state(), 2u) << (int)r;
        EXPECT_EQ((u8)row_calls(L.STST_MakePartsList).back().a[0], 0) << (int)r;
    }
}

// A list still open leaves the page in its state.
TEST_F(PartsPage, OpenListKeepsTheState) {
    page(DOWN | CIRCLE);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(page(CIRCLE), 0);
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(value(1), 180u);
}

// Square empties rows 1, 2 and 6-9 only; Circle in the same frame wins.
TEST_F(PartsPage, SquareEmptiesOnlyItsRows) {
    const bool emptied[11] = {false, true, true, false, false, false, true, true, true, true, false};
    for (u32 r = 0; r < 11; r++) {
        st<u32>(c, at(L.PartsPageState), 0);
        page(0);
        for (u32 k = 0; k < 10; k++) set_value(k, 100 + k);
        st<s8>(c, at(L.PartsPageRow), (s8)r);
        EXPECT_EQ(page(SQUARE), 0);
        for (u32 k = 0; k < 10; k++) EXPECT_EQ(value(k), k == r && emptied[r] ? NONE : 100 + k) << r << " " << k;
    }
    st<s8>(c, at(L.PartsPageRow), 1);
    page(SQUARE | CIRCLE);
    EXPECT_EQ(value(1), 101u);
    EXPECT_EQ(state(), 3u);
}

TEST_F(PartsPage, CursorWrapsAndIsDrawn) {
    page(0);
    size_t from = calls.size();
    page(UP);
    EXPECT_EQ(row(), 10);
    auto ls = lines(from);
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_EQ(ls[0].text, ">");
    EXPECT_EQ(ls[0].x, 16.0f);
    EXPECT_EQ(ls[0].y, 92.0f + 160.0f);
    for (u32 k = 0; k < 3; k++) EXPECT_EQ(ls[1 + k].y, 368.0f + 16.0f * k);
    EXPECT_EQ(row_calls(L.STST_DrawPartsTitle).size(), 2u);
    EXPECT_EQ(row_calls(L.STST_DrawPartsRows).size(), 2u);
    page(DOWN);
    EXPECT_EQ(row(), 0);
}

// Circle and Cross together: the list is prepared, then the page closes
// without drawing or writing; entering again reloads every slot.
TEST_F(PartsPage, CrossClosesWithoutWriting) {
    page(0);
    set_value(0, 20);
    size_t from = calls.size();
    EXPECT_EQ(page(CIRCLE | CROSS), 1);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(row_calls(L.STST_MakePartsList).size(), 1u);
    EXPECT_TRUE(lines(from).empty());
    EXPECT_EQ(V::parts.get(c, unit, 0), 10u);
    EXPECT_TRUE(row_calls(L.STST_SetUnitExSobi).empty());
    page(0);
    EXPECT_EQ(value(0), 10u);
}

// The changed arm part takes off the first entry carrying its item; the
// changed slot-4 part every one the scan meets, stepping over an entry that
// moved into a removed place.
TEST_F(PartsPage, WriteBackRemovesTheOldPartsItems) {
    entries({{1, 700}, {2, 700}, {4, 701}, {4, 701}, {3, 50}, {4, 701}});
    write_back([&] { set_value(3, 81), set_value(4, 131); });
    EXPECT_EQ(entries(), (std::vector<Entry>{{2, 700}, {4, 701}, {3, 50}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF},
                                              {0xFFFF, 0xFFFF}}));
    grid_untouched();
}

// An arm part left as it was removes nothing, whatever slot 4 does; kind-5
// entries are emptied in place.
TEST_F(PartsPage, UnchangedArmRemovesNothing) {
    entries({{1, 700}, {5, 9}, {2, 700}, {4, 701}});
    write_back([&] { set_value(4, 131); });
    EXPECT_EQ(entries(), (std::vector<Entry>{{1, 700}, {0xFFFF, 0xFFFF}, {2, 700}, {0xFFFF, 0xFFFF},
                                              {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}}));
}

// The parts are written as their low 16 bits, 0xFFFF as it is; then the
// built-in entries and the ability bits are rebuilt, in that order.
TEST_F(PartsPage, WriteBackStoresPartsThenRebuilds) {
    entries({});
    write_back([&] { set_value(1, NONE), set_value(2, 0x10000 + 221), set_value(9, 400); });
    const u16 want[10] = {10, 0xFFFF, 221, 80, 130, 40, 351, 0xFFFF, 360, 400};
    for (u32 r = 0; r < 10; r++) EXPECT_EQ(V::parts.get(c, unit, r), want[r]) << r;
    std::vector<u32> order;
    for (const FakeCall& k : calls)
        if (k.addr == at(L.STST_SetUnitExSobi) || k.addr == at(L.ComonNaibu_GetVrekTokushu)) order.push_back(k.addr);
    EXPECT_EQ(order, (std::vector<u32>{at(L.STST_SetUnitExSobi), at(L.ComonNaibu_GetVrekTokushu)}));
    EXPECT_EQ((u32)row_calls(L.STST_SetUnitExSobi)[0].a[0], CH);
    EXPECT_EQ((u32)row_calls(L.ComonNaibu_GetVrekTokushu)[0].a[0], CH);
    EXPECT_EQ((u32)row_calls(L.ComonNaibu_GetVrekTokushu)[0].a[1], unit + 116);
}

// The name comes from the body part's item on every write-back: cut where
// the marker begins in the name as it fits the field (17 bytes at most; a
// marker the field cuts short is kept).
TEST_F(PartsPage, NameFromTheBodyPart) {
    struct Case {
        const char* item;
        const char* name;
    } cases[] = {{"Raven#BD#Mk2", "Raven"}, {"#BD#", ""}, {"ABCDEFGHIJKLMNOPQRSTUV", "ABCDEFGHIJKLMNOPQ"},
                 {"Short", "Short"}, {"ABCDEFGHIJKLMNO#BD#", "ABCDEFGHIJKLMNO#B"}};
    for (const Case& k : cases) {
        item_name(10, k.item);
        put_text(unit, "OLDNAMEOLDNAME");
        V::levels.set(c, unit, 0, 0x5A);
        write_back();
        EXPECT_EQ(text(unit, 18), k.name) << k.item;
        EXPECT_EQ(V::levels.get(c, unit, 0), 0x5A);  // the byte after the field
    }
}

// Part and item numbers past the tables bring no item: an old arm part of
// 0xFFFF (the item table would be read past the end of memory), of an item
// past the item table, or of an item whose part record lies past the parts
// table removes nothing, whatever lies beyond the tables.
TEST_F(PartsPage, PartsPastTheTablesBringNothing) {
    for (u16 old : {(u16)0xFFFF, (u16)1000, (u16)82}) {
        // Beyond the tables: item 1000 would point at part record 5, and
        // item 82 at record 500, which would bring item 700.
        I::index.set(c, I::at(1000), 5);
        I::index.set(c, I::at(82), 500);
        P::equipItem.set(c, P::at(500), 700);
        V::parts.set(c, unit, 3, old);
        entries({{1, 700}, {2, 701}});
        write_back([&] { set_value(3, 81); });
        EXPECT_EQ(entries(), (std::vector<Entry>{{1, 700}, {2, 701}, {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF},
                                                  {0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF}}))
            << old;
    }
}

TEST_F(PartsPage, StateOutsideTheTableDoesNothing) {
    st<u32>(c, at(L.PartsPageState), 13);
    size_t from = calls.size();
    EXPECT_EQ(page(CIRCLE | CROSS), 0);
    EXPECT_EQ(calls.size(), from);
    EXPECT_EQ(state(), 13u);
}

}  // namespace

namespace {
// A character past the unit table has no record: the page closes at once
// and touches nothing.
TEST_F(PartsPage, CharacterPastTheTableCloses) {
    for (u32 ch : {11u, 0xFFu}) {
        size_t from = calls.size();
        EXPECT_EQ(frame(L.STST_PartsPage, CIRCLE, ch), 1) << ch;
        EXPECT_EQ(state(), 0u);
        EXPECT_EQ(calls.size(), from);
        EXPECT_EQ(value(0), 0u);
    }
}
}  // namespace
