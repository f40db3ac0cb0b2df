// The message text engine's letter helpers and measuring walks.
#include "support/msf_bench.h"

using W = MSF_MsgWnd;
using namespace msf_code;

class MsfMeasureTest : public MsfBench {
protected:
    static constexpr u32 OUT = 0x1C20000, COL = 0x1C20100, XA = 0x1C20104, BYTES = 0x1C20108,
                         SPACES = 0x1C2010C, LINES = 0x1C20110, IND = 0x1C20114, LAST = 0x1C20118;
    s32 measure(u32 p, s32 letter, s32 n, s32 col, s32 x, s32* col_out, s32* x_out) {
        wr32(c, COL, (u32)col);
        wr32(c, XA, (u32)x);
        s32 r = call<s32>(c, 0, fn(OFFS.measure_letter.off), wnd(), p, letter, n, COL, XA);
        *col_out = (s32)rd32(c, COL);
        *x_out = (s32)rd32(c, XA);
        return r;
    }
    s32 layout(u32 p, u32 stop = 0xFF, bool with_lines = true, bool with_indent = false) {
        wr32(c, LINES, 0x55);
        wr32(c, IND, 0x55);
        return call<s32>(c, 0, fn(OFFS.layout.off), wnd(), p, stop, with_lines ? LINES : 0u, 0u,
                         with_indent ? IND : 0u, LAST);
    }
    s32 lines() { return (s32)rd32(c, LINES); }
    void option(u32 bits) { W::option.set(c, wnd(), bits); }
};
using MsfMeasureDeathTest = MsfMeasureTest;

TEST_F(MsfMeasureTest, CopyLetterClassesAndSpaces) {
    struct Case {
        std::initializer_list<u8> text;
        s32 letter, bytes, spaces;
    };
    const Case cases[] = {
        {{'A'}, 1, 1, 0},       {{0x20}, 1, 1, 1},       {{0xB1}, 1, 1, 0},       {{0x82, 0xA0}, 1, 2, 0},
        {{0x81, 0x40}, 1, 2, 1}, {{0xE0, 0x40}, 1, 2, 0}, {{0x0A}, 0, 1, 0},       {{0x80}, 0, 1, 0},
    };
    for (const Case& k : cases) {
        put_bytes(k.text);
        wr32(c, OUT, 0);
        wr32(c, SPACES, 0);
        s32 r = call<s32>(c, 0, fn(OFFS.copy_letter.off), wnd(), TEXT, OUT, 0u, BYTES, SPACES);
        EXPECT_EQ(r, k.letter) << std::hex << (int)*k.text.begin();
        EXPECT_EQ((s32)rd32(c, BYTES), k.bytes);
        EXPECT_EQ((s32)rd32(c, SPACES), k.spaces);
        EXPECT_EQ(rd8(c, OUT), *k.text.begin());
        if (k.bytes == 2) EXPECT_EQ(rd8(c, OUT + 1), *(k.text.begin() + 1));
    }
    // Without an output nothing is written and no space is counted.
    put_bytes({0x20});
    wr32(c, SPACES, 0);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.copy_letter.off), wnd(), TEXT, 0u, 0u, BYTES, SPACES), 1);
    EXPECT_EQ(rd32(c, SPACES), 0u);
}

TEST_F(MsfMeasureTest, TabsMoveTheColumnAndWithProportionalWidthsX) {
    put_bytes({0x09});
    struct Case {
        u32 opt;
        u8 stop;
        s32 col, x, col_out, x_out;
    };
    const Case cases[] = {
        {0, 4, 5, 33, 8, 33},                      // fixed: next multiple of 4, x kept
        {0, 4, -1, 0, 4, 0},                       // -1 truncates toward zero to 0
        {0, 4, 8, 0, 12, 0},                       // on a stop: a whole stop on
        {MSF_OPT_PROPORTIONAL, 4, 0, 20, 4, 24},   // tab 4 x space 6
        {MSF_OPT_PROPORTIONAL, 4, 0, 24, 4, 48},   // already on a stop: one full stop
        {MSF_OPT_PROPORTIONAL, 0, 0, 20, 4, 24},   // tab stop 0 acts as 1 space: 20 -> 24
    };
    for (const Case& k : cases) {
        option(k.opt);
        W::tabStop.set(c, wnd(), k.stop);
        s32 col, x;
        EXPECT_EQ(measure(TEXT, 0, 1, k.col, k.x, &col, &x), 0);
        EXPECT_EQ(col, k.col_out) << k.opt << " " << k.col << " " << k.x;
        EXPECT_EQ(x, k.x_out) << k.opt << " " << k.col << " " << k.x;
    }
    // Another non-letter moves nothing.
    put_bytes({0x0A});
    s32 col, x;
    measure(TEXT, 0, 1, 3, 7, &col, &x);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(x, 7);
}

TEST_F(MsfMeasureTest, FixedWidthsUseTheCellAndTheSpaceWidths) {
    struct Case {
        u32 opt;
        std::initializer_list<u8> text;
        s32 n, width, cols;
    };
    const Case cases[] = {
        {0, {'A'}, 1, 8, 1},
        {0, {0x20}, 1, 6, 1},
        {0, {0x82, 0xA0}, 2, 16, 2},
        {0, {0x81, 0x40}, 2, 12, 2},
        {MSF_OPT_AS_DOUBLE, {'A'}, 1, 16, 2},   // counts two columns
        {MSF_OPT_AS_DOUBLE, {0x20}, 1, 12, 2},  // the double-byte space
    };
    for (const Case& k : cases) {
        option(k.opt);
        put_bytes(k.text);
        s32 col, x;
        EXPECT_EQ(measure(TEXT, 1, k.n, 1, 100, &col, &x), k.width) << std::hex << (int)*k.text.begin();
        EXPECT_EQ(x, 100 + k.width);
        EXPECT_EQ(col, 1 + k.cols);
    }
    // A space width of 0 falls back to the cell.
    W::spaceAS.set(c, wnd(), 0);
    option(0);
    put_bytes({0x20});
    s32 col, x;
    EXPECT_EQ(measure(TEXT, 1, 1, 0, 0, &col, &x), 8);
}

TEST_F(MsfMeasureTest, ProportionalGlyphWidthsTakeTheFontsBlanks) {
    option(MSF_OPT_PROPORTIONAL);
    // Single-byte blanks: 'A' (index 33) 0x12 -> 3; 0xB1 (index 113) 0x01 -> 1.
    wr16(c, FONT + 28, 0x40);
    wr8(c, FONT + 0x40 + 33, 0x12);
    wr8(c, FONT + 0x40 + 113, 0x01);
    // Double-byte blanks: codes 0x8260, 0x82A0 with 0x22, 0x31.
    wr16(c, FONT + 30, 0x200);
    put_words(FONT + 0x200, {0x82600002u, 0x000082A0u});  // n = 2, 0x8260, 0x82A0 (little-endian halves)
    wr16(c, FONT + 0x200, 2);
    wr16(c, FONT + 0x202, 0x8260);
    wr16(c, FONT + 0x204, 0x82A0);
    wr8(c, FONT + 0x206, 0x22);
    wr8(c, FONT + 0x207, 0x31);
    struct Case {
        u32 code;
        s32 width;
    };
    const Case cases[] = {
        {'A', 7}, {0xB1, 9}, {'B', 10}, {0x20, 6},  // the space: the window's width, no blanks
        {0x8260, 16}, {0x82A0, 16}, {0x8261, 20}, {0x8140, 12},
    };
    for (const Case& k : cases)
        EXPECT_EQ(call<s32>(c, 0, fn(OFFS.glyph_width.off), wnd(), k.code), k.width) << std::hex << k.code;
    // Single-byte letters as double-byte ones: 'A' becomes 0x8140 + 33 = 0x8161 (no blank entry).
    option(MSF_OPT_PROPORTIONAL | MSF_OPT_AS_DOUBLE);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.glyph_width.off), wnd(), (u32)'A'), 20);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.glyph_width.off), wnd(), (u32)' '), 12);  // index 0 -> 0x8140
    // Without blank tables the full widths stand.
    option(MSF_OPT_PROPORTIONAL);
    wr16(c, FONT + 28, 0);
    wr16(c, FONT + 30, 0);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.glyph_width.off), wnd(), (u32)'A'), 10);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.glyph_width.off), wnd(), 0x8260u), 20);
    // And MeasureLetter takes the glyph width in proportional mode.
    put_bytes({'A'});
    s32 col, x;
    EXPECT_EQ(measure(TEXT, 1, 1, 0, 5, &col, &x), 10);
    EXPECT_EQ(x, 15);
}

TEST_F(MsfMeasureTest, AMissingFontGivesTheFixedCell) {
    W::fontId.set(c, wnd(), 9);  // no entry holds it
    option(MSF_OPT_PROPORTIONAL);
    wr32(c, 8, 0xDEAD);  // what a read through the missing entry would find
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.glyph_width.off), wnd(), (u32)'A'), 8);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.glyph_width.off), wnd(), 0x8260u), 16);
}

TEST_F(MsfMeasureTest, BreakLettersFromTheImagesLists) {
    struct Case {
        u32 b0, b1;
        s32 kind;
    };
    const Case cases[] = {{' ', 0, 1}, {',', 0, 1}, {'A', 0, 0}, {0x81, 0x40, 2}, {0x81, 0x41, 2},
                          {0x81, 0x42, 0}, {0x40, 0x81, 0}, {0xFF, 0, 0}, {0x0A, 0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(call<s32>(c, 0, fn(OFFS.is_break_char.off), k.b0, k.b1), k.kind) << std::hex << k.b0 << " " << k.b1;
}

TEST_F(MsfMeasureTest, NextLineCountsAndMarksTheSecondLineAndTheScroll) {
    u32 w = wnd();
    W::letterNum.set(c, w, 12);
    W::letterAcc.set(c, w, 12.5f);
    W::line1Letters.set(c, w, 2);
    W::line1Acc.set(c, w, 0.5f);
    option(MSF_OPT_SCROLL);
    wr32(c, LINES, 1);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.next_line.off), w, 0x1234u, LINES), 1);
    EXPECT_EQ(rd32(c, LINES), 2u);
    EXPECT_EQ(W::line2Text.get(c, w), 0x1234u);
    EXPECT_EQ(W::line1Letters.get(c, w), 10);
    EXPECT_EQ(W::line1Acc.get(c, w), 12.0f);
    // The second break leaves the first line's record alone; the third fills the page.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.next_line.off), w, 0x2000u, LINES), 0);
    EXPECT_EQ(W::line2Text.get(c, w), 0x1234u);
    EXPECT_EQ(W::scrollLines.get(c, w), 3);
    // Scrolling held: no scroll lines.
    W::scrollLines.set(c, w, 0);
    option(MSF_OPT_SCROLL | MSF_OPT_SCROLL_HOLD);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.next_line.off), w, 0x2000u, LINES), 0);
    EXPECT_EQ(W::scrollLines.get(c, w), 0);
}

TEST_F(MsfMeasureTest, WordOverLooksAtTheNextWord) {
    option(MSF_OPT_WRAP | MSF_OPT_WHOLE_WORDS);
    u32 scratch = OUT;
    put_str("a bcd efg\xFF");
    // After the space at x 150: "bcd" takes 24 -> 174, fits; after it the break letter ends the word.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 2, 150), 0);
    // At x 180 the word reaches 204 > 200.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 2, 180), 1);
    // The ending space counts too: 176 + 24 = 200, then 206.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 2, 176), 1);
    // Column 0, or a letter that is no break letter: 0.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 0, 199), 0);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT, scratch, 2, 199), 0);
    // The word's measure includes the break letter that ends it (6 px): 170 + 24 + 6 = 200 fits, 171 not.
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 2, 170), 0);
    put_str("a bcd\xFE" "efg\xFF");
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 2, 176), 0);  // new line: fits
    // Codes with parameters are skipped; an inserted number is measured: 4 letters "1234".
    W::cbInsert.set(c, wnd(), 0x250000);
    fake(0x250000, [](EeCtx* c) {
        wr32(c, 0x1C20200, 1234);
        wr32(c, arg(c, 4), 0x1C20200);
        ret(c, 1);
    });
    put_bytes({'a', ' ', OPEN, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, INSERT, 0, 0, 'b', 0xFF});
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 2, 161), 1);  // 161 + 32 + 8 > 200
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.word_over.off), wnd(), TEXT + 1, scratch, 2, 160), 0);  // exactly 200
}

TEST_F(MsfMeasureTest, LayoutWidestLineLinesAndTheCap) {
    option(MSF_OPT_WRAP);
    // 25 letters of 8 = 200: exactly the area, no wrap; the 26th wraps.
    EXPECT_EQ(layout(put_str(std::string(25, 'a') + "\xFF")), 200);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(layout(put_str(std::string(26, 'a') + "\xFF")), 200);
    EXPECT_EQ(lines(), 2);
    // Without the wrap option lines grow past the area and cap at 490.
    option(0);
    EXPECT_EQ(layout(put_str(std::string(40, 'a') + "\xFE" + std::string(10, 'a') + "\xFF")), 320);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(layout(put_str(std::string(70, 'a') + "\xFF")), 490);
    // Pages of 2, 4 and 1 lines in a window of 3 lines measure 3 lines.
    std::string t = "a\xFE" "a\xFD" "a\xFE" "a\xFE" "a\xFE" "a\xFD" "a\xFF";
    layout(put_str(t));
    EXPECT_EQ(lines(), 3);
    // The stop code ends the walk, and the last position is where it stopped.
    EXPECT_EQ(layout(put_str("abc\xFD" "abcdef\xFF"), 0xFD), 24);
    EXPECT_EQ(rd32(c, LAST), TEXT + 3);
    EXPECT_EQ(layout(put_str("abc\xFD" "abcdef\xFF"), 0xFF), 48);
}

TEST_F(MsfMeasureTest, LayoutWordWrapTakesTheLineAfterTheBreakLetter) {
    option(MSF_OPT_WRAP | MSF_OPT_WHOLE_WORDS);
    // 23 letters (184) + space (190) then "bcd" would end at 214: the line breaks after the space.
    EXPECT_EQ(layout(put_str(std::string(23, 'a') + " bcd\xFF")), 190);
    EXPECT_EQ(lines(), 2);
}

TEST_F(MsfMeasureTest, LayoutEndCursorRoomUnlessAChoiceCame) {
    MSF_MsgCursorSlot::kind.set(c, wnd() + W::edCur, 0);
    EXPECT_EQ(layout(put_str("abcd\xFF")), 32 + 18);
    EXPECT_EQ(layout(put_str("abcd\xFD" "ab\xFF")), 32 + 18);
    EXPECT_EQ(layout(put_bytes({'a', 'b', CHOICE, 2, 'a', 'b', 'c', 'd', 0xFF})), 48);  // one line, no room
}

TEST_F(MsfMeasureTest, LayoutLetterSearch) {
    put_bytes({'a', NAME, 'b', NAME_END, 0x82, 0xA0, 0x0A, 'c', 0xFF});
    EXPECT_EQ(layout(TEXT, 0x80000000u + 0), 'a');
    EXPECT_EQ(layout(TEXT, 0x80000000u + 2), 0x82A0);
    EXPECT_EQ(layout(TEXT, 0x80000000u + 3), 'c');  // the line feed is no letter
    EXPECT_EQ(layout(TEXT, 0x80000000u + 9), 40);   // beyond the letters: the widest line
}

TEST_F(MsfMeasureTest, LayoutInsertionsAreMeasuredOnlyWithALineCount) {
    W::cbInsert.set(c, wnd(), 0x250000);
    fake(0x250000, [](EeCtx* c) {
        wr32(c, 0x1C20200, (u32)-5);
        wr32(c, arg(c, 4), 0x1C20200);
        ret(c, 1);
    });
    put_bytes({'a', INSERT, 7, 0, 'b', 0xFF});
    EXPECT_EQ(layout(TEXT), 32);  // "a" "-5" "b"
    EXPECT_EQ(text(BASE + OFFS.num_buffer.off), "-5");
    EXPECT_EQ(layout(TEXT, 0xFF, false), 16);
    auto cb = calls_to(0x250000);
    ASSERT_EQ(cb.size(), 1u);
    EXPECT_EQ(cb[0].a[2], 7u);  // the parameter
    EXPECT_EQ(cb[0].a[3], 0u);  // the first insertion
    // A string result is measured as it stands; another result inserts nothing.
    fake(0x250000, [](EeCtx* c) {
        wr32(c, arg(c, 4), 0x1C20300);
        ret(c, 0);
    });
    put_str("xyz", 0x1C20300);
    wr8(c, 0x1C20303, 0);
    EXPECT_EQ(layout(TEXT), 40);
    fake(0x250000, [](EeCtx* c) { ret(c, 2); });
    EXPECT_EQ(layout(TEXT), 16);
}

TEST_F(MsfMeasureTest, GetSizeMaxAddsTheNamesIndent) {
    u32 w = wnd();
    // One data block holding message 5.
    u32 blk = 0x1C30000;
    put(blk, {'M', 'D', '2', 0, 1, 0, 2, 0, 0x0C, 0, 5, 0});
    put_bytes({NAME, 'N', NAME_END, 'a', 'b', 'c', 0xFE, 'a', 0xFF}, blk + 12);
    W::text.set(c, w, blk);
    W::textNum.set(c, w, 1);
    W::msgNo.set(c, w, 5);
    u32 wa = 0x1C20300, ha = 0x1C20304;
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_size_max.off), 0, 0, wa, ha), 1);
    EXPECT_EQ(rd16(c, wa), 32 + 10);            // "Nabc", plus the name's indent
    EXPECT_EQ(rd16(c, ha), 2 * 16 + 1 * 4);     // two lines and one line space
    // Window 1 does not exist; a message no block holds.
    wr16(c, wa, 0x77);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_size_max.off), 1, 0, wa, ha), 0);
    W::msgNo.set(c, w, 6);
    EXPECT_EQ(call<s32>(c, 0, fn(OFFS.get_size_max.off), 0, 0, wa, ha), 0);
    EXPECT_EQ(rd16(c, wa), 0x77);
}

TEST_F(MsfMeasureTest, AnOverwideLetterDoesNotHangTheWalk) {
    option(MSF_OPT_WRAP);
    W::glyphWAS.set(c, wnd(), 250);
    EXPECT_EQ(layout(put_str("aa\xFF")), 250);  // each on a line of its own
    EXPECT_EQ(lines(), 2);
}

TEST_F(MsfMeasureDeathTest, ALayoutWithoutOffsetsNamesTheMissingRow) {
    EXPECT_DEATH(
        {
            wr32(c, 0x1C20000, 0);
            c->r[R_A0].d[0] = 0;
            MSF_MsgGetContext_body(c, fmap_msf);
        },
        "the fmap layout lacks the offset of MSF message windows");
}
