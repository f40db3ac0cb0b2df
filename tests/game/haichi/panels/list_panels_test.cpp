// The titled list panels: geometry, colours active and dimmed, the call
// order of the text layer, the rows' prints, the short rows' area value
// and the tall rows' font and height.
#include "panel_body_fixture.h"

namespace {
class ListPanels : public PanelBodyFixture {
protected:
    static constexpr u32 TASK_PTR = 0x264000, TASK_REC = 0x264010, FIELD_WORK = 0x264100, AREA = 0x265000;

    void SetUp() override {
        PanelBodyFixture::SetUp();
        row(0, text_at(0, "map %d"), 0);
        for (u32 k = 1; k < 16; k++) row(k, text_at(k, k == 8 ? "row %d area %d" : "row %d"), (s16)(10 * k));
        // The field task with its work and the area record.
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), TASK_PTR);
        st<u32>(c, TASK_PTR, TASK_REC);
        st<u32>(c, TASK_REC + 4, FIELD_WORK);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, AREA);
        answer(L.maddr2ptr, [](EeCtx* c) { ret(c, arg(c, 0)); });
        st<float>(c, AREA + 40, 12.9f);
        // What a read through a missing task or area would find.
        st<float>(c, 40, 99.0f);
    }
};

TEST_F(ListPanels, ShortRowsDrawTheTitleAndAWindowOfItems) {
    panel(40, 100, 10, 600, 10, 0, 2);
    draw(L.displistpanelarea);
    for (u32 r = 0; r < 10; r++) {
        SCOPED_TRACE(r);
        expect_quad(600 + r);
        float top = 100.0f + 17.0f * (float)r;
        EXPECT_EQ(rect(600 + r), (std::vector<float>{40.0f, top, 222.0f, top + 17.0f}));
        EXPECT_EQ(corners(600 + r), r == 0 ? TITLE_ON : r == 3 ? CURSOR_ON : PLAIN_ON);
    }
    EXPECT_EQ(Prim::flags.get(c, prim(610)), 0) << "no prim past the panel's";
    EXPECT_EQ(printed(), (std::vector<std::string>{"map 7", "row 10", "row 20", "row 30", "row 40", "row 50",
                                                    "row 60", "row 70", "row 80 area 12", "row 90"}));
    // The text layer: saved, set, ten rows of focus, colour and print, restored.
    std::vector<std::string> want{"save", "area", "priority", "timing", "font"};
    for (int r = 0; r < 10; r++) want.insert(want.end(), {"focus", "colour", "print"});
    want.push_back("load");
    EXPECT_EQ(text_calls, want);
    auto area = calls_to(addr_of::FSF_SetDispArea).at(0);
    EXPECT_EQ(std::vector<u64>(area.a, area.a + 5), (std::vector<u64>{0, 0, 512, 512, 0}));
    EXPECT_EQ(calls_to(addr_of::FSF_SetPriority).at(0).a[0], 254u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetTiming).at(0).a[0], 3u);
    EXPECT_EQ(calls_to(addr_of::FSF_SetFont).at(0).a[0], 1u);
    EXPECT_EQ(calls_to(addr_of::FSF_SaveCurrent).at(0).a[0], calls_to(addr_of::FSF_LoadCurrent).at(0).a[0]);
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    EXPECT_EQ(focus.at(3).a[0], 1u);
    EXPECT_EQ(focus.at(3).f[0], 41.0f);
    EXPECT_EQ(focus.at(3).f[1], 152.0f);
    for (auto& k : calls_to(addr_of::FSF_SetFontColor))
        EXPECT_EQ(std::vector<u64>(k.a, k.a + 4), (std::vector<u64>{0, 0, 0, 255}));
    EXPECT_EQ((u32)c->r[R_SP].w[0], (u32)STACK_TOP);
}

TEST_F(ListPanels, ADimmedPanelKeepsItsGeometryAndTexts) {
    for (s8 inactive : {1, -1}) {
        prints.clear();
        panel(40, 100, 10, 600, 4, 1, 1, inactive);
        draw(L.displistpanelarea);
        EXPECT_EQ(corners(600), TITLE_DIM);
        EXPECT_EQ(corners(601), CURSOR_DIM);
        EXPECT_EQ(corners(602), PLAIN_DIM);
        EXPECT_EQ(rect(602), (std::vector<float>{40.0f, 134.0f, 222.0f, 151.0f}));
        EXPECT_EQ(printed(), (std::vector<std::string>{"map 7", "row 20", "row 30", "row 40"}));
    }
    for (auto& k : calls_to(addr_of::FSF_SetFontColor)) EXPECT_EQ(k.a[3], 191u);
}

// The window: top 3 shows row 4 first; a cursor outside it lights no row.
TEST_F(ListPanels, TheWindowAndTheCursor) {
    panel(0, 0, 4, 600, 3, 3, 3);
    draw(L.displistpanelarea);
    EXPECT_EQ(printed(), (std::vector<std::string>{"map 7", "row 40", "row 50"}));
    EXPECT_EQ(corners(601), CURSOR_ON);
    for (s16 cursor : {2, 5}) {
        panel(0, 0, 4, 600, 3, 3, cursor);
        draw(L.displistpanelarea);
        EXPECT_EQ(corners(601), PLAIN_ON);
        EXPECT_EQ(corners(602), PLAIN_ON);
    }
    panel(0, 0, 4, 600, 1);
    prints.clear();
    draw(L.displistpanelarea);
    EXPECT_EQ(printed(), (std::vector<std::string>{"map 7"})) << "the title alone";
}

// The eighth item row's area value: the area record's f32 at +40, cut to
// an int and passed as its low 16 bits; 0 without a field task or area.
TEST_F(ListPanels, TheAreaValue) {
    struct Case {
        float v;
        bool task, area;
        const char* want;
    };
    for (const Case& k : std::initializer_list<Case>{{12.9f, true, true, "row 80 area 12"},
                                                     {-3.7f, true, true, "row 80 area -3"},
                                                     {70000.0f, true, true, "row 80 area 4464"},
                                                     {3.0e9f, true, true, "row 80 area -1"},
                                                     {12.9f, false, true, "row 80 area 0"},
                                                     {12.9f, true, false, "row 80 area 0"}}) {
        SCOPED_TRACE(k.v);
        st<float>(c, AREA + 40, k.v);
        st<u32>(c, TASK_PTR, k.task ? TASK_REC : 0);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, k.area ? AREA : 0);
        prints.clear();
        panel(0, 0, 4, 600, 9);
        draw(L.displistpanelarea);
        EXPECT_EQ(prints.at(8).text, k.want);
    }
    // Row 8 is the row on screen, whatever item it shows; fewer rows never read the area.
    st<u32>(c, TASK_PTR, TASK_REC);
    FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, AREA);
    prints.clear();
    row(10, text_at(20, "row %d area %d"), 100);
    panel(0, 0, 4, 600, 9, 2);
    draw(L.displistpanelarea);
    EXPECT_EQ(prints.at(8).text, "row 100 area 12");
    size_t resolved = row_calls(L.maddr2ptr).size();
    panel(0, 0, 4, 600, 8);
    draw(L.displistpanelarea);
    EXPECT_EQ(row_calls(L.maddr2ptr).size(), resolved);
}

TEST_F(ListPanels, TallRowsUseFontZeroAnd23PixelRows) {
    row(8, text_at(21, "row %d"), 80);
    panel(10, 100, 2, 700, 10);
    draw(L.displistpanel);
    for (u32 r = 0; r < 5; r++) {
        float top = 100.0f + 23.0f * (float)r;
        EXPECT_EQ(rect(700 + r), (std::vector<float>{10.0f, top, 48.0f, top + 23.0f}));
        EXPECT_EQ(calls_to(addr_of::FSF_MoveFocus).at(r).f[1], top + 1.0f);
        expect_quad(700 + r);
    }
    EXPECT_EQ(calls_to(addr_of::FSF_SetFont).at(0).a[0], 0u);
    // Row 8 prints its number alone and no area is read.
    EXPECT_EQ(prints.at(8).text, "row 80");
    EXPECT_TRUE(row_calls(L.maddr2ptr).empty());
    EXPECT_EQ(calls_to(addr_of::B3D_Get2DDrawPrim).at(0).a[0], 700u);
}
}  // namespace
