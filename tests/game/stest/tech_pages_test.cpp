// The technique and charge-attack pages: marks from the pilot's slots, the
// sorted write-back, the slot count's refusal, the Triangle and Square
// order of each page, the window's moves and the drawing; slot values past
// the list are left out.
#include "page_fixture.h"

#include <algorithm>

namespace {
using PR = GlbPilotRec;
constexpr u32 CH = 3, NAMES = 0x00A00000;

class TechPages : public PageFixture {
protected:
    u32 pilot = PR::at(CH);
    void SetUp() override {
        PageFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const Off* o : {&L.TechPageTitleFormat, &L.ChargePageTitleFormat}) text_at(*o, "%s %s");
        text_at(L.TechPageFixedLine, "FIX"), text_at(L.ChargePageFixedLine, "FIX");
        text_at(L.TechPageFull, "FULL"), text_at(L.ChargePageFull, "FULL");
        text_at(L.TechPageCursor, ">"), text_at(L.ChargePageCursor, ">");
        for (u32 k = 0; k < 5; k++) text_at(L.TechPageHelp[k], "H"), text_at(L.ChargePageHelp[k], "H");
        for (u32 n = 0; n < 70; n++) put_text(GlbTechRec::at(n), "t" + std::to_string(n));
        for (u32 n = 0; n < 49; n++) put_text(GlbChargeRec::at(n), "c" + std::to_string(n));
        techs({});
        charges({});
    }
    void slots(u32 off, u32 count, std::initializer_list<u16> v) {
        u32 k = 0;
        for (u16 x : v) st<u16>(c, pilot + off + 2 * k++, x);
        for (; k < count; k++) st<u16>(c, pilot + off + 2 * k, 0xFFFF);
    }
    void techs(std::initializer_list<u16> v) { slots(PR::techs.off, 28, v); }
    void charges(std::initializer_list<u16> v) { slots(PR::charges.off, 14, v); }
    // The slots up to the last filled one.
    std::vector<u16> read(u32 off, u32 count) {
        std::vector<u16> out;
        for (u32 k = 0; k < count; k++) out.push_back(ld<u16>(c, pilot + off + 2 * k));
        while (!out.empty() && out.back() == 0xFFFF) out.pop_back();
        return out;
    }
    std::vector<u16> techs() { return read(PR::techs.off, 28); }
    std::vector<u16> charges() { return read(PR::charges.off, 14); }
    s32 tech(u16 pressed, u16 repeat = 0) { return frame(L.STST_TechPage, pressed, CH, repeat); }
    s32 charge(u16 pressed, u16 repeat = 0) { return frame(L.STST_ChargePage, pressed, CH, repeat); }
    u32 mark(u32 n) { return ld<u32>(c, at(L.TechPageMarks) + 4 * n); }
    u8 count() { return ld<u8>(c, at(L.TechPageCount)); }
    void cursor_on(s32 top, s8 row) {
        st<s32>(c, at(L.TechPageTop), top);
        st<s8>(c, at(L.TechPageRow), row);
    }
};

// The write-back sorts the marked entries into the first slots; a
// technique listed twice is marked once (counted twice) and kept once.
TEST_F(TechPages, WriteBackSorts) {
    techs({12, 3, 40, 0xFFFF, 3});
    EXPECT_EQ(tech(0), 0);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(mark(3) + mark(12) + mark(40), 3u);
    EXPECT_EQ(tech(CIRCLE), 0);  // drawn, written in the next call
    EXPECT_EQ(techs(), (std::vector<u16>{12, 3, 40, 0xFFFF, 3}));
    EXPECT_EQ(tech(0), 1);
    EXPECT_EQ(techs(), (std::vector<u16>{3, 12, 40}));
    EXPECT_EQ(ld<s32>(c, at(L.TechPageMode)), 0);
}

// A slot value past the list cannot be marked: the set-up leaves it out
// (writing no flag beyond the list's) and the write-back drops it.
TEST_F(TechPages, SlotValuesPastTheListAreLeftOut) {
    st<u32>(c, at(L.TechPageMarks) + 4 * 75, 0xA5A5A5A5);
    techs({75, 5, 70});
    tech(0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(ld<u32>(c, at(L.TechPageMarks) + 4 * 75), 0xA5A5A5A5u);
    tech(CIRCLE);
    tech(0);
    EXPECT_EQ(techs(), (std::vector<u16>{5}));
}

// With every slot marked, Triangle shows the message and marks nothing;
// an unmark clears it and frees a place.
TEST_F(TechPages, MarkingStopsAtTheSlotCount) {
    techs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
    tech(0);
    EXPECT_EQ(count(), 28);
    cursor_on(30, 0);
    size_t from = calls.size();
    tech(TRIANGLE);
    EXPECT_EQ(mark(30), 0u);
    EXPECT_EQ(ld<u8>(c, at(L.TechPageMessage)), 1);
    auto t = texts(from);
    EXPECT_NE(std::find(t.begin(), t.end(), "FULL"), t.end());
    cursor_on(0, 0);
    tech(TRIANGLE);  // a marked entry: the message too
    EXPECT_EQ(count(), 28);
    tech(SQUARE);
    EXPECT_EQ(count(), 27);
    EXPECT_EQ(mark(0), 0u);
    EXPECT_EQ(ld<u8>(c, at(L.TechPageMessage)), 0);
    cursor_on(30, 0);
    tech(TRIANGLE);
    EXPECT_EQ(mark(30), 1u);
    EXPECT_EQ(count(), 28);
}

// Triangle and Square together: the technique page marks and unmarks in
// one frame; the charge page only marks.
TEST_F(TechPages, TriangleAndSquareTogether) {
    tech(0);
    cursor_on(0, 4);
    st<u8>(c, at(L.TechPageMessage), 1);
    tech(TRIANGLE | SQUARE);
    EXPECT_EQ(mark(4), 0u);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ld<u8>(c, at(L.TechPageMessage)), 0);
    charge(0);
    st<s8>(c, at(L.ChargePageRow), 4);
    charge(TRIANGLE | SQUARE);
    EXPECT_EQ(ld<u32>(c, at(L.ChargePageMarks) + 16), 1u);
    EXPECT_EQ(ld<u8>(c, at(L.ChargePageCount)), 1);
    charge(CIRCLE);
    EXPECT_EQ(charge(0), 1);
    EXPECT_EQ(charges(), (std::vector<u16>{4}));
}

// The window: held buttons stop at the ends, a fresh press wraps; paging.
TEST_F(TechPages, WindowMoves) {
    struct Case {
        const Off* page;
        s32 top;
        s8 row;
        u16 pressed, repeat;
        s32 want_top;
        s8 want_row;
    } cases[] = {
        {&L.STST_TechPage, 58, 11, 0, DOWN, 58, 11},  {&L.STST_TechPage, 58, 11, DOWN, 0, 0, 0},
        {&L.STST_TechPage, 0, 0, UP, 0, 58, 11},      {&L.STST_TechPage, 0, 0, 0, UP, 0, 0},
        {&L.STST_TechPage, 10, 10, 0, DOWN, 11, 10},  {&L.STST_TechPage, 10, 1, 0, UP, 9, 1},
        {&L.STST_TechPage, 50, 3, R1, 0, 58, 11},     {&L.STST_TechPage, 5, 3, L1, 0, 0, 0},
        {&L.STST_TechPage, 20, 3, R1, 0, 32, 3},      {&L.STST_ChargePage, 37, 11, DOWN, 0, 0, 0},
        {&L.STST_ChargePage, 37, 11, 0, DOWN, 37, 11}, {&L.STST_ChargePage, 0, 0, UP, 0, 37, 11},
        {&L.STST_ChargePage, 30, 0, R1, 0, 37, 11},
    };
    for (const Case& k : cases) {
        bool t = k.page == &L.STST_TechPage;
        const Off& mode = t ? L.TechPageMode : L.ChargePageMode;
        const Off& top = t ? L.TechPageTop : L.ChargePageTop;
        const Off& row = t ? L.TechPageRow : L.ChargePageRow;
        st<s32>(c, at(mode), 1);
        st<s32>(c, at(top), k.top);
        st<s8>(c, at(row), k.row);
        frame(*k.page, k.pressed, CH, k.repeat);
        EXPECT_EQ(ld<s32>(c, at(top)), k.want_top) << t << " " << k.top << " " << (int)k.row;
        EXPECT_EQ(ld<s8>(c, at(row)), k.want_row) << t << " " << k.top << " " << (int)k.row;
    }
}

// Cross keeps the pilot record; entering again rebuilds the marks.
TEST_F(TechPages, CrossKeepsThePilot) {
    techs({9});
    tech(0);
    tech(TRIANGLE);
    size_t from = calls.size();
    EXPECT_EQ(tech(CROSS), 1);
    EXPECT_TRUE(lines(from).empty());
    EXPECT_EQ(techs(), (std::vector<u16>{9}));
    tech(0);
    EXPECT_EQ(mark(0), 0u);
    EXPECT_EQ(count(), 1);
    st<s32>(c, at(L.TechPageMode), 3);
    EXPECT_EQ(tech(CROSS), 0);
}

// The title line names the page and the unit; marked rows are cyan.
TEST_F(TechPages, Drawing) {
    u32 name = NAMES;
    put_text(name, "PAGE3");
    st<u32>(c, at(L.StstPageNames) + 12, name);
    st<s8>(c, at(L.StstPageByte), 3);
    techs({2});
    size_t from = calls.size();
    tech(0);
    auto ls = lines(from);
    ASSERT_EQ(ls.size(), 2u + 1 + 12 + 5);
    EXPECT_EQ(ls[0].text, "%s %s");
    EXPECT_EQ(text(ls[0].arg1), "PAGE3");
    EXPECT_EQ(ls[0].arg2, GlbVrekRec::at(CH));
    EXPECT_EQ(ls[1].y, 54.0f);
    EXPECT_EQ(ls[2].text, ">");
    for (u32 k = 0; k < 12; k++) {
        EXPECT_EQ(ls[3 + k].text, "t" + std::to_string(k));
        EXPECT_EQ(ls[3 + k].colour, k == 2 ? 0x00FFFFFFu : 0xFFFFFFFFu);
    }
    EXPECT_EQ(ls[15].colour, 0xFFFFFFFFu);
    EXPECT_EQ(ls[19].y, 400.0f);
}

}  // namespace

namespace {
TEST_F(TechPages, CharacterPastThePilotTableCloses) {
    for (const Off* page : {&L.STST_TechPage, &L.STST_ChargePage}) {
        size_t from = calls.size();
        EXPECT_EQ(frame(*page, CIRCLE, 11), 1);
        EXPECT_EQ(calls.size(), from);
        EXPECT_EQ(count(), 0);
    }
}
}  // namespace
