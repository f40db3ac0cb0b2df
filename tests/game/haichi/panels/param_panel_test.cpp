// The parameter list panel: rows, window and colours, the title, the four
// display formats through the image's table, numbers without a format,
// a table word that names no step, and a step entered by its jump.
#include "panel_body_fixture.h"

namespace {
class ParamPanel : public PanelBodyFixture {
protected:
    static constexpr u32 PARAMS = 0x266000;  // parameter n's panel at PARAMS + 48 n
    static constexpr u32 TITLES = 0x267000, CHOICES = 0x267100, LABEL_M1 = 0x267200, LABEL_OTHER = 0x267300;

    void SetUp() override {
        PanelBodyFixture::SetUp();
        // Parameter 1 a label, 2 a whole number, 3 a choice, the rest tenths.
        const Off* steps[12] = {&L.param_label_step, &L.param_whole_step, &L.param_choice_step};
        for (u32 n = 1; n <= 12; n++) {
            st<u32>(c, at(L.paramformats) + 4 * (n - 1), L.label(c, steps[n - 1] ? *steps[n - 1] : L.param_tenths_step));
            st<u32>(c, at(L.parampanels) + 4 * n, PARAMS + 48 * n);
        }
        row(0, text_at(0, "%s #%d"), 0);
        const char* texts[4] = {"L:%s", "W:%d", "C:%s", "T:%.17g"};
        for (u32 k = 1; k <= 12; k++) row(k, text_at(k, texts[k < 4 ? k - 1 : 3]), (s16)k);
        st<u32>(c, at(L.titlerows), TITLES);
        row(1, text_at(20, "Top"), 0, TITLES);
        row(2, text_at(21, "Second"), 0, TITLES);
        st<s32>(c, at(L.titlenumber), 42);
        st<u32>(c, at(L.choicerows), CHOICES);
        row(0, text_at(22, "zero"), 0, CHOICES);
        row(1, text_at(23, "one"), 0, CHOICES);
        put_text(LABEL_M1, "minus one");
        put_text(LABEL_OTHER, "other");
        answer(L.getnum2label, [](EeCtx* c) { ret(c, (s32)arg(c, 0) == -1 ? LABEL_M1 : LABEL_OTHER); });
    }
    void value(u32 n, s32 v) { EditPanel::value.set(c, PARAMS + 48 * n, v); }
    // The text parameter row k prints with its panel's value v.
    std::string shown(u32 k, s32 v) {
        value(PanelRow::number.get(c, ROWS + 8 * k), v);
        panel(0, 0, 10, 900, 2, (s16)(k - 1));
        prints.clear();
        draw(L.dispparampanel);
        return prints.at(1).text;
    }
};

TEST_F(ParamPanel, RowsWindowAndColours) {
    panel(20, 30, 10, 900, 5, 3, 5);
    draw(L.dispparampanel);
    for (u32 i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        expect_quad(900 + i);
        float top = 30.0f + 17.0f * (float)i;
        EXPECT_EQ(rect(900 + i), (std::vector<float>{20, top, 101, top + 17}));
        EXPECT_EQ(corners(900 + i), i == 0 ? TITLE_ON : i == 3 ? CURSOR_ON : PLAIN_ON);
        EXPECT_EQ(calls_to(addr_of::FSF_MoveFocus).at(i).f[1], top + 1);
    }
    // Items 3 to 6 are rows 4 to 7: tenths of parameters 4 to 7, all 0.
    EXPECT_EQ(printed(), (std::vector<std::string>{"Top #42", "T:0", "T:0", "T:0", "T:0"}));
    EXPECT_EQ(calls_to(addr_of::FSF_SetFont).at(0).a[0], 1u);
    std::vector<std::string> want{"save", "area", "priority", "timing", "font"};
    for (int r = 0; r < 5; r++) want.insert(want.end(), {"focus", "colour", "print"});
    want.push_back("load");
    EXPECT_EQ(text_calls, want);
    EXPECT_EQ((u32)c->r[R_SP].w[0], (u32)STACK_TOP);

    // Dimmed, and a title cursor of 1 names row 2.
    st<s16>(c, at(L.titlecursor), 1);
    panel(20, 30, 10, 900, 3, 0, 9, 1);
    prints.clear();
    draw(L.dispparampanel);
    EXPECT_EQ(corners(900), TITLE_DIM);
    EXPECT_EQ(corners(901), PLAIN_DIM);
    EXPECT_EQ(prints.at(0).text, "Second #42");
    EXPECT_EQ(calls_to(addr_of::FSF_SetFontColor).back().a[3], 191u);
}

TEST_F(ParamPanel, TheDisplayFormats) {
    EXPECT_EQ(shown(4, 15), "T:1.5");
    EXPECT_EQ(shown(4, 1), "T:0.10000000149011612");
    EXPECT_EQ(shown(4, -5), "T:-0.5");
    EXPECT_EQ(shown(2, -7), "W:-7");
    EXPECT_EQ(shown(3, 0), "C:one");
    EXPECT_EQ(shown(3, -1), "C:zero");
    EXPECT_EQ(shown(1, 65535), "L:minus one");  // label -1: the low 16 bits, signed
    EXPECT_EQ(row_calls(L.getnum2label).back().a[0], 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(shown(1, 5), "L:other");
    // The table, not the row's text, picks the format.
    st<u32>(c, at(L.paramformats) + 4 * 3, L.label(c, L.param_whole_step));
    row(4, text_at(4, "X:%d"), 4);
    EXPECT_EQ(shown(4, 15), "X:15");
}

// A number outside 1-12 has no format and no panel: tenths, value 0. So
// does a parameter whose panel is missing.
TEST_F(ParamPanel, ParametersWithoutAFormatOrAPanelShowNoValue) {
    st<u32>(c, at(L.parampanels), PARAMS);
    st<s32>(c, PARAMS + 40, 77);                 // what parampanels[0]'s panel would hold
    st<u32>(c, at(L.parampanels) + 4 * 13, 0x60);  // a word past the table
    st<s32>(c, 0x60 + 40, 88);
    for (s16 n : {0, 13, -1}) {
        row(4, text_at(4, "T:%.17g"), n);
        panel(0, 0, 10, 900, 2, 3);
        prints.clear();
        draw(L.dispparampanel);
        EXPECT_EQ(prints.at(1).text, "T:0") << n;
    }
    st<u32>(c, at(L.parampanels) + 4 * 5, 0);
    st<s32>(c, 40, 99);
    row(4, text_at(4, "T:%.17g"), 5);
    draw(L.dispparampanel);
    EXPECT_EQ(prints.back().text, "T:0");
}

TEST_F(ParamPanel, ATableWordNamingNoStepStopsAtTheJump) {
    st<u32>(c, at(L.paramformats) + 4 * 1, 0x00ABCDE0);
    panel(0, 0, 10, 900, 3);
    EXPECT_DEATH(draw(L.dispparampanel), "call to 00ABCDE0, which is not a known function");
}

// A step entered by the jump prints the row its frame holds and draws the
// rest of the panel from there.
TEST_F(ParamPanel, AFormatStepContinuesFromTheFrame) {
    panel(20, 30, 10, 900, 3);
    value(2, 321);
    u32 fr = STACK_TOP - ParamFrame::SIZE;
    c->r[R_SP].d[0] = fr;
    ParamFrame::panel.set(c, fr, PANEL);
    ParamFrame::row.set(c, fr, 1);
    ParamFrame::left.set(c, fr, 20);
    ParamFrame::top.set(c, fr, 47);
    ParamFrame::right.set(c, fr, 101);
    ParamFrame::bottom.set(c, fr, 64);
    ParamFrame::prim.set(c, fr, prim(901));
    ParamFrame::text.set(c, fr, text_at(30, "step %d"));
    ParamFrame::number.set(c, fr, 2);
    call(c, 0, at(L.param_whole_step));
    EXPECT_EQ(printed(), (std::vector<std::string>{"step 321", "W:321"}));
    EXPECT_EQ(Prim::flags.get(c, prim(901)), 0x4405);
    EXPECT_EQ(rect(902), (std::vector<float>{20, 64, 101, 81}));
    EXPECT_EQ(text_calls.back(), "load");
    EXPECT_EQ(calls_to(addr_of::FSF_LoadCurrent).at(0).a[0], fr);
    EXPECT_EQ((u32)c->r[R_SP].w[0], (u32)STACK_TOP);
}
}  // namespace
