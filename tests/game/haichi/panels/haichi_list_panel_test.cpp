// The placement list panel: the window over the table, the cursor line,
// empty entries, the one-decimal values and the facing label, lines past
// the table, and the dimmed panel.
#include "panel_body_fixture.h"

namespace {
class HaichiListPanel : public PanelBodyFixture {
protected:
    static constexpr u32 TITLES = 0x267000, LABEL = 0x267100, FACING = 0x267200;

    void SetUp() override {
        PanelBodyFixture::SetUp();
        row(0, text_at(0, "%s"), 0);
        st<u32>(c, at(L.listtitlerows), TITLES);
        row(1, text_at(1, "Placements"), 0, TITLES);
        row(2, text_at(2, "Other"), 0, TITLES);
        put_text(at(L.hlistindexformat), "%d:");
        put_text(at(L.hlistlabelformat), "[%s]");
        put_text(at(L.hlistvaluesformat), "%.1f %.1f %.1f %s");
        put_text(LABEL, "who");
        put_text(FACING, "north");
        answer(L.getnum2label, [](EeCtx* c) { ret(c, LABEL); });
        answer(L.getflt2label, [](EeCtx* c) { ret(c, FACING); });
        for (u32 j = 0; j < HaichiTable::ENTRIES; j++) HaichiEntry::status.set(c, entry(j), HaichiEntry::EMPTY);
    }
    u32 entry(u32 j) { return HaichiTable::entry(TABLE, j); }
    void place(u32 j, s16 label, float x, float y, float z, float facing) {
        u32 e = entry(j);
        HaichiEntry::status.set(c, e, 0);
        HaichiEntry::labelno.set(c, e, label);
        HaichiEntry::pos.set(c, e, 0, x);
        HaichiEntry::pos.set(c, e, 1, y);
        HaichiEntry::pos.set(c, e, 2, z);
        HaichiEntry::rot.set(c, e, 1, facing);
    }
};

TEST_F(HaichiListPanel, TheWindowTheCursorAndEmptyEntries) {
    place(11, 30, 1.25f, -2.0f, 100.0f, 0.5f);
    place(12, 31, 0, 0, 0, 0);
    panel(16, 40, 20, 1000, 5, 10, 12);
    draw(L.disphaichilist);
    for (u32 i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        expect_quad(1000 + i);
        float top = 40.0f + 17.0f * (float)i;
        EXPECT_EQ(rect(1000 + i), (std::vector<float>{16, top, 177, top + 17}));
        EXPECT_EQ(corners(1000 + i), i == 0 ? TITLE_ON : i == 3 ? CURSOR_ON : PLAIN_ON);
        EXPECT_EQ(calls_to(addr_of::FSF_MoveFocus).at(i).f[0], 17.0f);
        EXPECT_EQ(calls_to(addr_of::FSF_MoveFocus).at(i).f[1], top + 1);
    }
    EXPECT_EQ(printed(), (std::vector<std::string>{"Placements", "10:", "11:", "[who]", "1.2 -2.0 100.0 north", "12:",
                                                    "[who]", "0.0 0.0 0.0 north", "13:"}));
    EXPECT_EQ(row_calls(L.getnum2label).at(0).a[0], 30u);
    EXPECT_EQ(row_calls(L.getflt2label).at(0).f[0], 0.5f);
    EXPECT_EQ(calls_to(addr_of::FSF_SetFont).at(0).a[0], 1u);
    EXPECT_EQ(text_calls.front(), "save");
    EXPECT_EQ(text_calls.back(), "load");
    EXPECT_EQ((u32)c->r[R_SP].w[0], (u32)STACK_TOP);

    // A cursor above the window lights no line; the title index picks its row.
    st<s16>(c, at(L.listtitleidx), 1);
    panel(16, 40, 20, 1000, 5, 10, 9, 1);
    prints.clear();
    draw(L.disphaichilist);
    EXPECT_EQ(prints.at(0).text, "Other");
    EXPECT_EQ(corners(1000), TITLE_DIM);
    for (u32 i = 1; i < 5; i++) EXPECT_EQ(corners(1000 + i), PLAIN_DIM);
    EXPECT_EQ(calls_to(addr_of::FSF_SetFontColor).back().a[3], 191u);
}

// Values cut to one decimal toward zero in single precision: the integer
// part of v x 10, over 10.
TEST_F(HaichiListPanel, ValuesWithOneDecimal) {
    struct Case {
        float v;
        const char* want;
    };
    for (Case k : {Case{12.37f, "12.3"}, Case{-12.37f, "-12.3"}, Case{0.05f, "0.0"}, Case{-0.05f, "0.0"},
                   Case{0.99f, "0.9"}, Case{-3.0e9f, "-214748368.0"}}) {
        SCOPED_TRACE(k.v);
        place(0, 1, k.v, 0, 0, 0);
        panel(0, 0, 20, 1000, 2);
        prints.clear();
        draw(L.disphaichilist);
        EXPECT_EQ(prints.at(3).text, std::string(k.want) + " 0.0 0.0 north");
    }
}

// Lines past the table's last entry (or before its first) print nothing;
// their quads are drawn as any other.
TEST_F(HaichiListPanel, LinesPastTheTablePrintNothing) {
    place(255, 1, 1, 2, 3, 0);
    put(TABLE + HaichiTable::SIZE, {0, 0, 0, 0});  // what an entry 256 would hold: in use
    panel(0, 0, 20, 1000, 5, 254);
    draw(L.disphaichilist);
    EXPECT_EQ(printed(), (std::vector<std::string>{"Placements", "254:", "255:", "[who]", "1.0 2.0 3.0 north"}));
    expect_quad(1004);
    panel(0, 0, 20, 1000, 2, -1);
    prints.clear();
    draw(L.disphaichilist);
    EXPECT_EQ(printed(), (std::vector<std::string>{"Placements"}));
}
}  // namespace
