// The panels' prims over the editor image's fixture: the list fields and
// width settled at an open, the prim count by the kind's rule, the range
// given out once, its prims linked hidden and released again, the range
// that would reach the light-filter markers, and the end test.
#include <string>
#include <vector>

#include "support/game/haichi/haichi_fixture.h"

#include "game/haichi/panels/toolkit_funcs.h"
#include "game/main/b3d/b3d.h"

namespace {

using P = EditPanel;
constexpr u32 PANEL = 0x1B01000, ROWS = 0x1B02000, TEXTS = 0x1B03000;
constexpr u32 PRIMS = 0x1400000;  // prim n at PRIMS + 156 n
constexpr u32 POOL = 1833;
constexpr u16 LIST = 1, NUMBER = 4;  // kind 4 takes the ten-prim rule and width 8, the others rows + 1 and 1

class PanelPrims : public HaichiFixture {
protected:
    void SetUp() override {
        HaichiFixture::SetUp();
        panel_prim_report_reset();
        fake(
            addr_of::B3D_Get2DDrawPrim,
            [](EeCtx* c) {
                u32 n = arg(c, 0);
                ret(c, n < POOL ? PRIMS + 156 * n : 0u);
            },
            "B3D_Get2DDrawPrim");
        fake(
            addr_of::B3D_Link2DDrawPrim, [](EeCtx* c) { ret(c, 1); }, "B3D_Link2DDrawPrim");
        fake(
            addr_of::B3D_UnLink2DDrawPrim, [](EeCtx* c) { ret(c, 1); }, "B3D_UnLink2DDrawPrim");
        for (u32 k = 0; k < 5; k++) {
            st<s16>(c, at(L.kindwidths) + 2 * k, (s16)(k + 1 == NUMBER ? 8 : 1));
            st<u32>(c, at(L.kindprimrules) + 4 * k,
                    at(k + 1 == NUMBER ? L.makepanelprim_ten : L.makepanelprim_rows));
        }
        st<u16>(c, at(L.panelprimnext), 554);
        reset(LIST);
    }
    // A fresh list panel with every measure to be settled.
    void reset(u16 kind) {
        for (u32 k = 0; k < P::SIZE; k++) st<u8>(c, PANEL + k, 0);
        P::kind.set(c, PANEL, kind);
        for (const auto* f : {&P::count, &P::rows, &P::cursor, &P::width, &P::primfirst}) f->set(c, PANEL, (s16)-1);
        P::rowtable.set(c, PANEL, ROWS);
    }
    // The row table: a title and items of the given lengths, then the end row.
    void table(const std::vector<u32>& lengths) {
        u32 t = TEXTS;
        for (u32 i = 0; i <= lengths.size(); i++) {
            u32 text = 0;
            if (i < lengths.size()) {
                text = t;
                put_text(t, std::string(lengths[i], 'a'));
                t += 0x40;
            }
            PanelRow::text.set(c, ROWS + 8 * i, text);
            PanelRow::number.set(c, ROWS + 8 * i, (s16)(100 + i));
        }
    }
    void make() { call(c, 0, at(L.makepanelprim), PANEL); }
    s16 f(const Field<s16>& field) { return field.get(c, PANEL); }
    u16 next() { return ld<u16>(c, at(L.panelprimnext)); }
    std::vector<u32> numbers(u32 fn) {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(fn)) out.push_back((u32)k.a[0]);
        return out;
    }
};

TEST_F(PanelPrims, AnOpenSettlesTheListFields) {
    struct Case {
        s16 count, rows, cursor, top;  // before; -1 count: counted from the table
        u32 items;                     // items of the row table
        s16 want_count, want_rows, want_cursor, want_top, want_prims;
    } cases[] = {
        {-1, -1, -1, 0, 5, 5, 5, 0, 0, 6},
        {10, 4, 9, 9, 10, 10, 4, 9, 5, 5},  // shows items 5 to 8
        {10, 4, 12, 0, 10, 10, 4, 9, 0, 5},
        {10, 4, -3, 2, 10, 10, 4, 0, 0, 5},
        {-1, -1, 0, 0, 0, 0, 0, 0, 0, 1},  // a title alone
    };
    for (const Case& k : cases) {
        reset(LIST);
        table(std::vector<u32>(k.items + 1, 4));
        P::count.set(c, PANEL, k.count);
        P::rows.set(c, PANEL, k.rows);
        P::cursor.set(c, PANEL, k.cursor);
        P::top.set(c, PANEL, k.top);
        make();
        EXPECT_EQ(f(P::count), k.want_count) << k.count << " " << k.cursor;
        EXPECT_EQ(f(P::rows), k.want_rows) << k.count << " " << k.cursor;
        EXPECT_EQ(f(P::cursor), k.want_cursor) << k.count << " " << k.cursor;
        EXPECT_EQ(f(P::top), k.want_top) << k.count << " " << k.cursor;
        EXPECT_EQ(f(P::primcount), k.want_prims) << k.count << " " << k.cursor;
    }
}

TEST_F(PanelPrims, AnEmptyRowTableGivesNoPrims) {
    PanelRow::text.set(c, ROWS, 0u);
    make();
    EXPECT_EQ(f(P::count), -1);
    EXPECT_EQ(f(P::rows), -1);
    EXPECT_EQ(f(P::cursor), 0);
    EXPECT_EQ(f(P::top), 0);
    EXPECT_EQ(f(P::primcount), 0);
    EXPECT_TRUE(calls_to(addr_of::B3D_Link2DDrawPrim).empty());
    EXPECT_EQ(next(), 554);
}

TEST_F(PanelPrims, TheWidthIsTheKindsDefaultOrTheWidestMeasuredRow) {
    struct Case {
        u16 kind;
        s16 width;
        s16 want;
    } cases[] = {
        {LIST, -1, 6},    // 12 / 2; the last item's 20 bytes are not measured
        {NUMBER, -1, 8},  // the default is wider
        {LIST, 2, 2},     // a width given is kept
        {0, -1, 6},       // no default, but measured
    };
    for (const Case& k : cases) {
        reset(k.kind);
        table({10, 4, 12, 20});
        P::count.set(c, PANEL, (s16)3);
        P::width.set(c, PANEL, k.width);
        make();
        EXPECT_EQ(f(P::width), k.want) << k.kind << " " << k.width;
    }
}

TEST_F(PanelPrims, TheNumberKindTakesTenPrimsAndAnotherKindKeepsItsCount) {
    table({4, 4, 4});
    reset(NUMBER);
    make();
    EXPECT_EQ(f(P::primcount), 10);
    EXPECT_EQ(next(), 564);
    reset(6);
    P::primcount.set(c, PANEL, (s16)3);
    make();
    EXPECT_EQ(f(P::primcount), 3);
    EXPECT_EQ(f(P::primfirst), 564);
}

TEST_F(PanelPrims, TheFirstOpenGivesOutTheRangeAndLinksItHidden) {
    table(std::vector<u32>(8, 4));  // 7 items
    st<u16>(c, at(L.panelprimnext), 1500);
    for (u32 n = 1500; n < 1508; n++) B3D2DPrim::flags.set(c, PRIMS + 156 * n, (u16)0x0001);
    make();
    EXPECT_EQ(f(P::primfirst), 1500);
    EXPECT_EQ(f(P::primcount), 8);
    EXPECT_EQ(next(), 1508);
    std::vector<u32> want;
    for (u32 n = 1500; n < 1508; n++) {
        want.push_back(n);
        u32 p = PRIMS + 156 * n;
        EXPECT_EQ(B3D2DPrim::flags.get(c, p), 0x4004) << n;
        EXPECT_EQ(B3D2DPrim::layer.get(c, p), 3) << n;
        EXPECT_EQ(B3D2DPrim::priority.get(c, p), 253) << n;
        EXPECT_EQ(B3D2DPrim::blend.get(c, p), 1) << n;
    }
    EXPECT_EQ(numbers(addr_of::B3D_Link2DDrawPrim), want);
    // Again, as a reopen: the same range, nothing given out.
    make();
    EXPECT_EQ(f(P::primfirst), 1500);
    EXPECT_EQ(next(), 1508);
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 16u);
}

TEST_F(PanelPrims, ReleasingHidesAndUnlinksTheRangeOnly) {
    table({4, 4, 4});
    make();  // prims 554 to 556
    for (u32 n = 554; n < 557; n++) B3D2DPrim::flags.set(c, PRIMS + 156 * n, (u16)0x4405);
    P::state.set(c, PANEL, (s8)2);
    P::next.set(c, PANEL, 0x1234u);
    call(c, 0, at(L.freepanelprim), PANEL);
    for (u32 n = 554; n < 557; n++) EXPECT_EQ(B3D2DPrim::flags.get(c, PRIMS + 156 * n), 0x4404) << n;
    EXPECT_EQ(numbers(addr_of::B3D_UnLink2DDrawPrim), (std::vector<u32>{554, 555, 556}));
    EXPECT_EQ(P::state.get(c, PANEL), 2);
    EXPECT_EQ(P::next.get(c, PANEL), 0x1234u);
    EXPECT_EQ(f(P::primfirst), 554);
    EXPECT_EQ(f(P::primcount), 3);
}

// The panels' prims end at 1830: 1831 and 1832 are the light-filter markers.
TEST_F(PanelPrims, ARangePastTheLastPanelPrimGetsNoPrims) {
    table(std::vector<u32>(8, 4));  // 8 prims
    st<u16>(c, at(L.panelprimnext), 1823);
    make();  // 1823 to 1830: fits exactly
    EXPECT_EQ(f(P::primcount), 8);
    EXPECT_EQ(next(), 1831);
    int old = rt_verbose;
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    size_t links = calls_to(addr_of::B3D_Link2DDrawPrim).size();
    for (int i = 0; i < 2; i++) {
        reset(LIST);
        make();
        EXPECT_EQ(f(P::primcount), 0);
        EXPECT_EQ(f(P::primfirst), -1);
        EXPECT_EQ(next(), 1831);
    }
    // A range given before that now runs past (more rows).
    reset(LIST);
    P::primfirst.set(c, PANEL, (s16)1825);
    make();
    EXPECT_EQ(f(P::primcount), 0);
    call(c, 0, at(L.freepanelprim), PANEL);
    std::string log = testing::internal::GetCapturedStderr();
    rt_verbose = old;
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), links);
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    size_t first = log.find("run past prim 1830");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("run past prim 1830", first + 1), std::string::npos) << log;
}

// A jump to a prim count rule's label goes on from there with the panel in a0.
TEST_F(PanelPrims, TheRuleLabelsSetTheCountAndLinkThePrims) {
    table({4, 4, 4});
    reset(LIST);
    call(c, 0, at(L.makepanelprim_ten), PANEL);
    EXPECT_EQ(f(P::primcount), 10);
    EXPECT_EQ(f(P::primfirst), 554);
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 10u);
}

// A prim the lookup does not give is skipped, not written at address 0.
TEST_F(PanelPrims, APrimTheLookupDoesNotGiveIsLeftAlone) {
    fake(
        addr_of::B3D_Get2DDrawPrim,
        [](EeCtx* c) {
            u32 n = arg(c, 0);
            ret(c, n == 555 ? 0u : PRIMS + 156 * n);
        },
        "B3D_Get2DDrawPrim");
    st<u32>(c, 8, 0xA5A5A5A5u);
    st<u32>(c, 12, 0xA5A5A5A5u);
    table({4, 4, 4});
    make();
    call(c, 0, at(L.freepanelprim), PANEL);
    EXPECT_EQ(ld<u32>(c, 8), 0xA5A5A5A5u);
    EXPECT_EQ(ld<u32>(c, 12), 0xA5A5A5A5u);
    EXPECT_EQ(B3D2DPrim::flags.get(c, PRIMS + 156 * 556), 0x4004);
    EXPECT_EQ(numbers(addr_of::B3D_Link2DDrawPrim), (std::vector<u32>{554, 555, 556}));
    EXPECT_EQ(numbers(addr_of::B3D_UnLink2DDrawPrim), (std::vector<u32>{554, 555, 556}));
}

TEST_F(PanelPrims, APanelIsClosedInStateZeroOrOutsideOneToFour) {
    for (int s = -1; s <= 5; s++) {
        P::state.set(c, PANEL, (s8)s);
        EXPECT_EQ(call<s32>(c, 0, at(L.ispanelclosed), PANEL), s <= 0 || s >= 5 ? 1 : 0) << s;
    }
}

}  // namespace
