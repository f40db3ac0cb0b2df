// The number entry panel: its ten rectangles and colours, the digit
// cursor, the value text by the mode, and the value text kept to its
// 32-byte buffer.
#include "panel_body_fixture.h"

namespace {
class NumPanel : public PanelBodyFixture {
protected:
    void SetUp() override {
        PanelBodyFixture::SetUp();
        put_text(at(L.numtenthsformat), "%.1f");
        put_text(at(L.numwholeformat), "%d");
        row(0, text_at(0, "title"), 0);
        panel(100, 50, 4, 800, 10);
    }
    // The value text the panel prints for `value` in `mode`.
    std::string value_text(s16 mode, s32 value) {
        row(0, text_at(0, "title"), mode);
        EditPanel::value.set(c, PANEL, value);
        prints.clear();
        draw(L.dispnumpanel);
        return prints.at(1).text;
    }
};

TEST_F(NumPanel, TheTitleTheFieldAndTheEightCells) {
    EditPanel::cursor.set(c, PANEL, 3);
    EditPanel::inactive.set(c, PANEL, 1);  // drawn as with the input
    draw(L.dispnumpanel);
    EXPECT_EQ(rect(800), (std::vector<float>{100, 50, 174, 73}));
    EXPECT_EQ(corners(800), TITLE_ON);
    EXPECT_EQ(rect(801), (std::vector<float>{100, 73, 136, 96}));
    EXPECT_EQ(corners(801), PLAIN_ON);
    for (u32 i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        float left = 136.0f + 9.0f * (float)i;
        EXPECT_EQ(rect(802 + i), (std::vector<float>{left, 73, left + 9, 96}));
        EXPECT_EQ(corners(802 + i), i == 4 ? CURSOR_ON : PLAIN_ON);  // digit position 3
    }
    for (u32 n = 800; n < 810; n++) expect_quad(n);
    EXPECT_EQ(text_calls, (std::vector<std::string>{"save", "area", "priority", "timing", "font", "focus", "colour",
                                                     "print", "focus", "colour", "print", "load"}));
    EXPECT_EQ(calls_to(addr_of::FSF_SetFont).at(0).a[0], 0u);
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    EXPECT_EQ(std::vector<float>(focus.at(0).f, focus.at(0).f + 2), (std::vector<float>{101, 51}));
    EXPECT_EQ(std::vector<float>(focus.at(1).f, focus.at(1).f + 2), (std::vector<float>{137, 74}));
    for (auto& k : calls_to(addr_of::FSF_SetFontColor)) EXPECT_EQ(k.a[3], 255u);
    EXPECT_EQ(prints.at(0).text, "title");
    EXPECT_EQ((u32)c->r[R_SP].w[0], (u32)STACK_TOP);
}

TEST_F(NumPanel, TheCursorLightsTheCellOfItsDigit) {
    struct Case {
        s16 cursor;
        int cell;  // -1: none
    };
    for (Case k : {Case{0, 7}, Case{7, 0}, Case{1, 6}, Case{8, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(k.cursor);
        EditPanel::cursor.set(c, PANEL, k.cursor);
        draw(L.dispnumpanel);
        for (int i = 0; i < 8; i++) EXPECT_EQ(corners(802 + (u32)i), i == k.cell ? CURSOR_ON : PLAIN_ON) << i;
    }
}

TEST_F(NumPanel, TheValueTextByTheMode) {
    EXPECT_EQ(value_text(-1, 1234), "123.4");
    EXPECT_EQ(value_text(-1, -5), "-0.5");
    EXPECT_EQ(value_text(0, 1234), "1234");
    EXPECT_EQ(value_text(0, -2147483647 - 1), "-2147483648");
    // The tenths format receives the single-precision quotient, widened.
    put_text(at(L.numtenthsformat), "%.20f");
    EXPECT_EQ(value_text(-1, 1234), "123.40000152587890625000");
    // A mode without a format shows no value text.
    EXPECT_EQ(value_text(3, 1234), "");
}

// The value text keeps to its 32-byte buffer: a longer one is cut to 31
// characters, and the bytes past the buffer in the frame stay as they were.
TEST_F(NumPanel, AValueTextLongerThanItsBufferIsCut) {
    put_text(at(L.numwholeformat), "%40d");
    for (u32 k = 0; k < 128; k++) st<u8>(c, STACK_TOP - 64 + k, 0xAA);
    std::string s = value_text(0, 5);
    EXPECT_EQ(s, std::string(31, ' '));
    u32 buf = (u32)calls_to(addr_of::FSF_Print).at(1).a[0];
    EXPECT_EQ(ld<u8>(c, buf + 31), 0);
    for (u32 a = buf + 32; a < buf + 48; a++) EXPECT_EQ(ld<u8>(c, a), 0xAA) << "past the buffer at " << a - buf;
}
}  // namespace
