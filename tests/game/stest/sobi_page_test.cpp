// The equipment piece page: the slots read from the unit's entries, the
// rows' lists, the arm parts that forbid a kind-0 choice and their
// standard pieces, the 445/609/618 rule and the packed write-back.
#include "page_fixture.h"

#include <array>

namespace {
using V = GlbVrekRec;
using E = GlbEquipEntry;
using I = GlbItemRec;
using P = GlbPartsRec;
using Entry = std::array<u16, 2>;
constexpr Entry FREE{0xFFFF, 0xFFFF};
constexpr u32 CH = 4;

class SobiPage : public PageFixture {
protected:
    u32 unit = V::at(CH);
    void SetUp() override {
        PageFixture::SetUp();
        if (HasFatalFailure()) return;
        text_at(L.SobiPageCursor, ">");
        for (u32 k = 0; k < 3; k++) text_at(L.SobiPageHelp[k], "H" + std::to_string(k));
        // The standard-piece switch: arm parts 87-95 have pieces 608,
        // 610-617, the others the standard branch.
        for (u32 n = 0; n < 40; n++)
            st<u32>(c, at(L.SobiPageKnuckleJumpTbl) + 4 * n, at(L.SobiPageKnuckleCase[n < 9 ? n : 9]));
        arm(100, 0);
        for (u32 b = 58; b < 82; b++) st<u8>(c, unit + b, (u8)(0xC0 + b));
    }
    // The unit's arm part: item `item`, its part record's flags `flags`.
    void arm(u16 item, u32 flags) {
        V::parts.set(c, unit, 3, item);
        if (I::has(item)) {
            I::index.set(c, I::at(item), 20);
            P::abilities.set(c, P::at(20), flags);
        }
    }
    void entries(std::initializer_list<Entry> es) {
        u32 i = 0;
        for (Entry e : es) set_entry(i++, e);
        for (; i < 6; i++) set_entry(i, FREE);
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
    u32 slot(u32 r) { return ld<u32>(c, at(L.StstSobiValue[r])); }
    void set_slot(u32 r, u32 v) { st<u32>(c, at(L.StstSobiValue[r]), v); }
    std::vector<u32> slots() {
        std::vector<u32> out;
        for (u32 r = 0; r < 6; r++) out.push_back(slot(r));
        return out;
    }
    u32 state() { return ld<u32>(c, at(L.SobiPageState)); }
    void to_row(s8 r) { st<s8>(c, at(L.SobiPageRow), r); }
    s32 page(u16 pressed) { return frame(L.STST_SobiPage, pressed, CH); }
    // The list of row r closing with `v`.
    void choose(s8 r, u32 v) {
        to_row(r);
        ASSERT_EQ(page(CIRCLE), 0);
        ASSERT_EQ(state(), (u32)r + 2);
        list_closes(L.STST_SelectSobi, v);
        ASSERT_EQ(page(0), 0);
        ASSERT_EQ(state(), 1u);
    }
    void write_back() {
        to_row(6);
        ASSERT_EQ(page(CIRCLE), 0);
        ASSERT_EQ(state(), 8u);
        ASSERT_EQ(page(0), 1);
        ASSERT_EQ(state(), 0u);
    }
};

// Set-up: the first two kind-1 entries fill slots A and B, a third is
// left out; other kinds fill their slot, kind 5 and free entries none. The
// write-back packs the pieces after entry 0 and drops the rest.
TEST_F(SobiPage, SlotsFromEntriesAndPackedWriteBack) {
    entries({{1, 480}, {0, 540}, {1, 481}, {1, 482}, {3, 440}, {5, 7}});
    page(0);
    EXPECT_EQ(slots(), (std::vector<u32>{540, 480, 481, NONE, 440, NONE}));
    write_back();
    EXPECT_EQ(entries(), (std::vector<Entry>{{0, 540}, {1, 480}, {1, 481}, {3, 440}, FREE, FREE}));
    ASSERT_EQ(row_calls(L.STST_SetUnitExSobi).size(), 1u);
    EXPECT_EQ((u32)row_calls(L.STST_SetUnitExSobi)[0].a[0], CH);
    for (u32 b = 58; b < 82; b++) EXPECT_EQ(ld<u8>(c, unit + b), (u8)(0xC0 + b)) << b;
}

// An empty kind-0 slot is still entry 0; slot B moves up when slot A is empty.
TEST_F(SobiPage, WriteBackWithoutGaps) {
    entries({{1, 480}, {1, 481}, {4, 420}});
    page(0);
    to_row(1);
    page(SQUARE);
    write_back();
    EXPECT_EQ(entries(), (std::vector<Entry>{{0, 0xFFFF}, {1, 481}, {4, 420}, FREE, FREE, FREE}));
}

// Each row's list kind and state.
TEST_F(SobiPage, RowsOpenTheirLists) {
    entries({{0, 540}, {1, 480}, {1, 481}, {2, 460}, {3, 440}, {4, 420}});
    const u8 kinds[6] = {0, 1, 1, 2, 3, 4};
    page(0);
    for (s8 r = 0; r < 6; r++) {
        st<u32>(c, at(L.SobiPageState), 1);
        to_row(r);
        page(CIRCLE);
        EXPECT_EQ(state(), (u32)r + 2);
        auto made = row_calls(L.STST_MakeSobiList);
        ASSERT_EQ(made.size(), (size_t)r + 1);
        EXPECT_EQ((u8)made.back().a[0], kinds[r]);
        EXPECT_EQ((u32)made.back().a[1], slot((u32)r));
    }
}

// A cursor row outside the page's rows counts as row 0.
TEST_F(SobiPage, ARowOutsideThePageCountsAsTheFirst) {
    entries({{0, 540}, {1, 480}, {1, 481}, {2, 460}, {3, 440}, {4, 420}});
    page(0);
    for (s8 r : {(s8)-1, (s8)7, (s8)90}) {
        st<u32>(c, at(L.SobiPageState), 1);
        st<s8>(c, at(L.SobiPageRow), r);
        page(CIRCLE);
        EXPECT_EQ(state(), 2u) << (int)r;
        EXPECT_EQ((u8)row_calls(L.STST_MakeSobiList).back().a[0], 0) << (int)r;
    }
}

// Arm parts with the no-kind-0 flag, and parts 117, 120, 122 and 123,
// refuse the kind-0 list; an arm item past the tables reads as a part
// without flags.
TEST_F(SobiPage, ArmPartsThatForbidAKind0Choice) {
    struct Case {
        u16 item;
        u32 flags;
        bool opens;
    } cases[] = {{100, 0, true}, {100, 0x40000000, false}, {100, 0xBFFFFFFF, true}, {117, 0, false},
                 {120, 0, false}, {122, 0, false},  {123, 0, false},     {121, 0, true},
                 {0xFFFF, 0, true}};
    for (const Case& k : cases) {
        arm(k.item, k.flags);
        st<u32>(c, at(L.SobiPageState), 0);
        size_t n = row_calls(L.STST_MakeSobiList).size();
        page(CIRCLE);
        EXPECT_EQ(state(), k.opens ? 2u : 1u) << k.item << " " << k.flags;
        EXPECT_EQ(row_calls(L.STST_MakeSobiList).size(), n + (k.opens ? 1 : 0)) << k.item;
    }
}

// Item 1000 lies past the item table: whatever the bytes there would
// point at, it forbids nothing.
TEST_F(SobiPage, ArmItemPastTheTableForbidsNothing) {
    I::index.set(c, I::at(1000), 21);
    P::abilities.set(c, P::at(21), 0x40000000);
    V::parts.set(c, unit, 3, 1000);
    page(CIRCLE);
    EXPECT_EQ(state(), 2u);
}

// Square on row 0: the arm part's standard piece from the switch, else 609
// (618 with 445 in the kind-3 slot).
TEST_F(SobiPage, SquareGivesTheStandardPiece) {
    struct Case {
        u16 arm;
        u32 kind3;
        u32 piece;
    } cases[] = {{87, NONE, 608}, {88, NONE, 610}, {95, 445, 617}, {96, NONE, 609}, {126, 445, 618},
                 {86, NONE, 609}, {127, 445, 618}, {0xFFFF, NONE, 609}};
    for (const Case& k : cases) {
        arm(k.arm, 0);
        entries({{0, 540}});
        st<u32>(c, at(L.SobiPageState), 0);
        page(0);
        set_slot(4, k.kind3);
        page(SQUARE);
        EXPECT_EQ(slot(0), k.piece) << k.arm;
    }
}

// 609 and 618 follow the kind-3 slot's 445 as the slots change.
TEST_F(SobiPage, KnuckleFollowsItem445) {
    entries({{0, 609}});
    page(0);
    choose(4, 445);
    EXPECT_EQ(slot(0), 618u);
    to_row(4);
    page(SQUARE);
    EXPECT_EQ(slot(4), NONE);
    EXPECT_EQ(slot(0), 609u);
    choose(4, 445);
    choose(4, 440);
    EXPECT_EQ(slot(0), 609u);
    choose(4, 445);
    choose(0, 609);
    EXPECT_EQ(slot(0), 618u);
    // Another piece is left alone.
    choose(0, 540);
    choose(4, 440);
    EXPECT_EQ(slot(0), 540u);
    // A list closed with Cross changes nothing.
    choose(4, NONE);
    EXPECT_EQ(slot(4), 440u);
}

// The write-back turns a kind-0 609 into 618 when the kind-3 piece is 445.
TEST_F(SobiPage, WriteBackAppliesItem445) {
    entries({{0, 609}, {3, 445}, {1, 480}});
    page(0);
    EXPECT_EQ(slot(0), 609u);
    write_back();
    EXPECT_EQ(entries(), (std::vector<Entry>{{0, 618}, {1, 480}, {3, 445}, FREE, FREE, FREE}));
}

// Cross closes without writing or drawing; entering again reloads.
TEST_F(SobiPage, CrossDiscards) {
    entries({{0, 540}, {1, 480}});
    page(0);
    set_slot(1, 490);
    size_t from = calls.size();
    EXPECT_EQ(page(CROSS), 1);
    EXPECT_TRUE(lines(from).empty());
    EXPECT_EQ(entries()[1], (Entry{1, 480}));
    page(0);
    EXPECT_EQ(slot(1), 480u);
}

TEST_F(SobiPage, CursorWrapsAndIsDrawn) {
    page(0);
    size_t from = calls.size();
    page(UP);
    EXPECT_EQ(ld<s8>(c, at(L.SobiPageRow)), 6);
    auto ls = lines(from);
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_EQ(ls[0].y, 92.0f + 96.0f);
    EXPECT_EQ(ls[3].y, 400.0f);
    page(DOWN);
    EXPECT_EQ(ld<s8>(c, at(L.SobiPageRow)), 0);
    st<u32>(c, at(L.SobiPageState), 9);
    EXPECT_EQ(page(CROSS), 0);
    EXPECT_EQ(state(), 9u);
}

}  // namespace

namespace {
TEST_F(SobiPage, CharacterPastTheTableCloses) {
    for (u32 ch : {11u, 0x80u}) {
        size_t from = calls.size();
        EXPECT_EQ(frame(L.STST_SobiPage, CIRCLE, ch), 1) << ch;
        EXPECT_EQ(state(), 0u);
        EXPECT_EQ(calls.size(), from);
    }
}
}  // namespace
