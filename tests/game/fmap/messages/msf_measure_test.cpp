// The message text engine's letter helpers and measuring walks.
#include "support/game/fmap/messages/msf_fixture.h"

#include <functional>
#include <vector>

#include "runtime/ee/memory.h"

using W = MSF_MsgWnd;
using namespace msf_code;

class MsfMeasureTest : public MsfFixture {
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

// The walk running the letter helpers' bodies in place against the walk
// through their calls: each case runs once with the image's own helpers in
// the table and once with fakes there that answer through the same bodies,
// from the same start; both must return the same, leave the same registers
// and the same bytes in the text, the window, the words the walk writes,
// the stack and the scratchpad.
TEST_F(MsfMeasureTest, LayoutLettersInPlaceAsThroughTheHelpers) {
    const u32 w = wnd();
    const u32 frame = STACK_TOP - 0x20;  // the walk's frame: column, x, byte count
    const u32 spr = 0x70003F00;
    auto str = [](std::initializer_list<u8> b) { return std::string(b.begin(), b.end()); };
    const std::string lines3 = "abc def\xFE" "ghij\xFD" "kl mno ";  // 18 letters
    const std::string plain = lines3 + "\xFF";
    const std::string words = std::string("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii") + "\xFF";
    const std::string pairs = str({'a', 0x82, 0xA0, 0x81, 0x40, 'b', 0xE0, 0x41, ' ', 0x82, 0xA2, 0xFF});
    struct Case {
        const char* what;
        std::string text;
        u32 at = TEXT, opt = 0, stop = 0xFF;
        bool with_lines = true, with_indent = false;
        u32 last = LAST;
        std::function<void()> setup = {};
        u32 indent_at = IND;
    };
    std::vector<Case> cases = {
        {"plain", plain},
        {"plain, no last position", plain, TEXT, 0, 0xFF, false, false, 0},
        {"stop at the page", plain, TEXT, 0, 0xFD},
        {"the wrap", words, TEXT, MSF_OPT_WRAP},
        {"a wrap with an indent", words, TEXT, MSF_OPT_WRAP, 0xFF, true, true},
        {"letters as double", lines3 + words, TEXT, MSF_OPT_AS_DOUBLE},
        {"letters as double with the wrap", lines3 + words, TEXT, MSF_OPT_AS_DOUBLE | MSF_OPT_WRAP},
        {"double-byte pairs", pairs, TEXT, MSF_OPT_WRAP},
        {"names on every page", str({NAME, 'N', 'm', NAME_END, 'a', 'b', 0xFE, 'c', 0xFD, 'd', 'e', 0xFE, 'f', 0xFF}),
         TEXT, MSF_OPT_WRAP | MSF_OPT_NAME_EVERY_PAGE, 0xFF, true, true},
        {"a name's indent over wrapped lines", str({NAME, 'N', NAME_END}) + words + words + words, TEXT, MSF_OPT_WRAP,
         0xFF, true, true},
        // Short lines fill the page; the wrapped line after them is the
        // widest and clears the name's indent.
        {"a wrapped line beyond the page", str({NAME, 'N', NAME_END, 'a', 0xFE, 'b', 0xFE, 'c', 0xFE, 'd', 0xFE}) + words,
         TEXT, MSF_OPT_WRAP, 0xFF, true, true},
        {"names on every page over wrapped lines", str({NAME, 'N', NAME_END}) + words + words + words, TEXT,
         MSF_OPT_WRAP | MSF_OPT_NAME_EVERY_PAGE, 0xFF, true, true},
        {"a name's indent beyond the page",
         str({NAME, 'N', NAME_END, 'a', 0xFE, 'b', 0xFE, 'c', 0xFE, 'd', 'd', 'd', 'd', 0xFD, 'e', 0xFF}), TEXT,
         MSF_OPT_WRAP, 0xFF, true, true},
        {"the end cursor's room", "abcd\xFD" "ab\xFF", TEXT, 0, 0xFF, true, false, LAST,
         [&] { MSF_MsgCursorSlot::kind.set(c, w + W::edCur, 0); }},
        {"a choice", str({'a', 'b', CHOICE, 2, 'a', 'b', 'c', 'd', 0xFF}), TEXT, 0, 0xFF, true, false, LAST,
         [&] { MSF_MsgCursorSlot::kind.set(c, w + W::edCur, 0); }},
        // Codes whose parameters are letters: each code passes over its own.
        {"codes with letters for parameters",
         "a" + str({OPEN}) + "xxxxxxxxxxxx" + str({CLOSE}) + "xxxxx" + str({SPEED}) + "xxxx" + str({WAIT}) + "xx" +
             str({ITEM}) + "x" + str({CHOICE}) + "x" + "b\xFF"},
        // The walk's end just after sixteen letters, the last a space: the
        // frame keeps the copy of it.
        {"sixteen letters to the end", "a" + std::string(15, 'b') + " \xFF"},
        {"pages of two lines", "a\xFE" "b\xFD" "c\xFE" "d\xFF"},
        // After a run of line breaks alone a tab steps from the column they left.
        {"a tab after line breaks", "abcde\x80\xFE\x09" "d\xFF"},
        {"codes, tabs and other bytes", str({'a', OPEN, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 'b', 0x09, 'c', 0x80, 0xE9,
                                             SPEED, 0, 0, 0, 0, 'd', 0xFF}),
         TEXT, MSF_OPT_WRAP},
        {"a page of no lines", plain, TEXT, 0, 0xFF, true, false, LAST, [&] { W::lines.set(c, w, 0); }},
        {"an overwide letter", "aaa\xFF", TEXT, MSF_OPT_WRAP, 0xFF, true, false, LAST,
         [&] { W::glyphWAS.set(c, w, 250); }},
        {"in the scratchpad", lines3 + words, spr, MSF_OPT_WRAP},
        {"in the scratchpad without the wrap", lines3 + words, spr},
        {"up to the scratchpad's end", std::string(254, 'a') + "\xFF", 0x70003F01, MSF_OPT_WRAP},
        // The last position written over the window's space widths through
        // a mirror of RAM: the letters after it take the new widths.
        {"the last position on the window", "a b c d\xFF", TEXT, 0, 0xFF, true, false,
         0x20000000u + w + W::spaceAS.off},
        // Letters on the walk's own frame: it writes them as it goes.
        {"the text on the frame", std::string(16, 'a') + "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C" "b\xFF",
         frame - 16},
        // A pair just before the frame: the byte after it is the column the
        // walk has just written (0xFD after 253 columns, where the end
        // cursor takes room); on the frame the walk reads the copy of the
        // last letter as a letter too.
        {"a pair before the frame", std::string(251, 'a') + "\x82\xA0", frame - 253, 0, 0xFF, true, false, LAST,
         [&] {
             MSF_MsgCursorSlot::kind.set(c, w + W::edCur, 0);
             W::glyphWAS.set(c, w, 1);  // the room shows within the widest line's cap
             wr8(c, frame + 18, 0xFF);  // after the copy of the last letter
         }},
        // A code's parameters just before the frame: the byte after them is
        // the column (0xFF after 255 columns, where the end cursor takes room).
        {"a code before the frame", std::string(255, 'a') + str({OPEN}) + "xxxxxxxxxxxx", frame - 268, 0, 0xFF, true,
         false, LAST,
         [&] {
             MSF_MsgCursorSlot::kind.set(c, w + W::edCur, 0);
             W::glyphWAS.set(c, w, 1);
         }},
        {"the indent in the text", plain, TEXT, MSF_OPT_WRAP, 0xFF, true, true, LAST, {}, TEXT + 9},
        {"the last position in the text", plain, TEXT, 0, 0xFF, true, false, TEXT + 6},
    };
    for (u32 opt : {0u, MSF_OPT_WRAP})
        for (u32 n = 0; n <= 64; n++) cases.push_back({"a search", lines3 + words, TEXT, opt, 0x80000000u + n});
    cases.push_back({"a search of a pair", pairs, TEXT, 0, 0x80000000u + 2});
    // An insertion's callback is code the walk calls between letters: it
    // sees the registers and the frame as the helpers' calls left them, and
    // writes what it saw (v0, t1, ra and the frame's x word) where the runs
    // are compared. It inserts "xy".
    const u32 seen = TEXT + 0xE0, inserted = TEXT + 0xD0;
    auto with_insertion = [&] {
        W::cbInsert.set(c, w, 0x250000);
        put_str(std::string("xy") + '\0', inserted);
        fake(0x250000, [=](EeCtx* c) {
            wr32(c, seen, c->r[R_V0].w[0]);
            wr32(c, seen + 4, c->r[R_T1].w[0]);
            wr32(c, seen + 8, c->r[R_RA].w[0]);
            wr32(c, seen + 12, rd32(c, frame + 4));
            wr32(c, arg(c, 4), inserted);
            ret(c, 0);
        });
    };
    const std::string insertion = str({'a', 'b', INSERT, 0, 0, 'c', 'd', 0xFF});
    for (u32 opt : {0u, MSF_OPT_WRAP}) {
        cases.push_back({"an insertion", insertion, TEXT, opt, 0xFF, true, false, LAST, with_insertion});
        for (u32 n : {2u, 3u, 4u})
            cases.push_back({"a search into an insertion", insertion, TEXT, opt, 0x80000000u + n, true, false, LAST,
                             with_insertion});
    }

    struct Outcome {
        u64 regs[32];
        std::vector<u8> bytes;
    };
    std::vector<u8> start(RT_RAM_SIZE), start_spr(RT_SPR_SIZE);
    rt_copy_from_guest(start.data(), 0, RT_RAM_SIZE);
    rt_copy_from_guest(start_spr.data(), RT_SPR_BASE, RT_SPR_SIZE);
    auto run = [&](size_t i) {
        const Case& k = cases[i];
        rt_copy_to_guest(0, start.data(), RT_RAM_SIZE);
        rt_copy_to_guest(RT_SPR_BASE, start_spr.data(), RT_SPR_SIZE);
        option(k.opt);
        if (k.setup) k.setup();
        for (size_t j = 0; j < k.text.size(); j++) wr8(c, k.at + (u32)j, (u8)k.text[j]);
        wr32(c, LINES, 0x55);
        wr32(c, k.indent_at, 0x55);
        call(c, 0, fn(OFFS.layout.off), w, k.at, k.stop, k.with_lines ? LINES : 0u, 0u, k.with_indent ? k.indent_at : 0u,
             k.last);
        Outcome o;
        for (int r = 0; r < 32; r++) o.regs[r] = c->r[r].d[0];
        for (auto [from, len] : {std::pair{TEXT, 0x100u}, {0x1C20100u, 0x20u}, {w, W::SIZE}, {frame - 0x100, 0x120u},
                                 {RT_SPR_BASE, RT_SPR_SIZE}}) {
            for (u32 j = 0; j < len; j++) o.bytes.push_back((u8)rd8(c, from + j));
        }
        return o;
    };
    std::vector<Outcome> on_host;
    for (size_t i = 0; i < cases.size(); i++) on_host.push_back(run(i));
    fake(fn(OFFS.copy_letter), [this](EeCtx* c) { MSF_MsgCopyLetter_body(c, L()); });
    fake(fn(OFFS.measure_letter), [this](EeCtx* c) { MSF_MsgMeasureLetter_body(c, L()); });
    for (size_t i = 0; i < cases.size(); i++) {
        calls.clear();
        Outcome o = run(i);
        const char* what = cases[i].what;
        EXPECT_FALSE(calls.empty()) << what;
        for (int r = 0; r < 32; r++) EXPECT_EQ(o.regs[r], on_host[i].regs[r]) << what << ": register " << r;
        EXPECT_TRUE(o.bytes == on_host[i].bytes) << what << ": memory";
    }
}

// The drawing's letter searches (no line count, indent or last position):
// a search takes the walk up where the one before it found its letter only
// while what that walk read is unchanged. After each change between two
// searches, the second gives the letter and leaves the frame's words (the
// column, x, byte count and the letter's copy) as the same search of a copy
// of the text elsewhere, which walks from its start.
TEST_F(MsfMeasureTest, ALetterSearchTakesUpTheLastOneOnlyOverWhatItRead) {
    const u32 w = wnd(), frame = STACK_TOP - 0x20, copy_at = TEXT + 0x80;
    const std::string text = "abc\xFE" "defgh\xFF";  // letters a..h, d on the second line
    auto search = [&](u32 at, u32 n, std::vector<u8>* words) {
        s32 code = call<s32>(c, 0, fn(OFFS.layout.off), w, at, 0x80000000u + n, 0u, 0u, 0u, 0u);
        words->clear();
        for (u32 j = 0; j < 18; j++) words->push_back((u8)rd8(c, frame + j));
        return code;
    };
    const u32 newline_word = BASE + OFFS.ly_table.off + 4 * (NEWLINE - 0xEA);
    const u32 newline_label = rd32(c, newline_word), skip1 = rd32(c, BASE + OFFS.ly_table.off + 4 * (ITEM - 0xEA));
    const u32 copy = fn(OFFS.copy_letter);
    struct Case {
        const char* what;
        std::function<void()> change;
        s32 code;
        size_t copies = 2;  // the letters the second search copies: e and f, from where the first left
    };
    const Case cases[] = {
        {"nothing", [] {}, 'f'},
        {"a letter before the found one", [&] { wr8(c, TEXT + 1, NEWLINE); }, 'g'},
        // The found letter becomes the first of a pair with the next.
        {"the found letter itself", [&] { wr8(c, TEXT + 5, 0x82); }, 'g'},
        {"a letter after it", [&] { wr8(c, TEXT + 6, 'z'); }, 'z'},
        {"the window's cell width", [&] { W::glyphWAS.set(c, w, 10); }, 'f'},
        // The line feed's entry then passes over the letter after it.
        {"the code table", [&] { wr32(c, newline_word, skip1); }, 'g'},
        // Through the helper's call, from the text's start (a, b, c, d, e, f).
        {"the letter copy in the table", [&] { fake(copy, [this](EeCtx* c) { MSF_MsgCopyLetter_body(c, L()); }); },
         'f', 6},
    };
    for (const Case& k : cases) {
        put_str(text);
        W::glyphWAS.set(c, w, 8);
        wr32(c, newline_word, newline_label);
        std::vector<u8> got, fresh;
        EXPECT_EQ(search(TEXT, 4, &got), 'e') << k.what;
        k.change();
        for (u32 j = 0; j < 0x40; j++) wr8(c, copy_at + j, rd8(c, TEXT + j));
        calls.clear();
        EXPECT_EQ(search(TEXT, 5, &got), k.code) << k.what;
        if (k.copies != 2) {
            EXPECT_EQ(calls_to(copy).size(), k.copies) << k.what;
        }
        EXPECT_EQ(search(copy_at, 5, &fresh), k.code) << k.what;
        EXPECT_EQ(got, fresh) << k.what;
        unfake(copy);
    }
}

// The walk asks which helpers the table holds at its first letter and again
// once other code ran: a helper put in or taken out between two walks, or by
// code the walk calls (an insertion's callback), is the one the letters after
// it reach.
TEST_F(MsfMeasureTest, LayoutFollowsTheTableAsItChanges) {
    const u32 measure = fn(OFFS.measure_letter);
    auto wide = [](EeCtx* c) {
        u32 xa = arg(c, 5);
        wr32(c, xa, rd32(c, xa) + 100);
        ret(c, 100);
    };
    put_str("abc\xFF");
    EXPECT_EQ(layout(TEXT), 24);
    fake(measure, wide);
    EXPECT_EQ(layout(TEXT), 300);
    unfake(measure);
    calls.clear();
    EXPECT_EQ(layout(TEXT), 24);
    EXPECT_TRUE(calls_to(measure).empty());

    // Within one walk, the callback puts the wide helper in (and inserts
    // nothing): "ab" are measured in place, "cd" by the helper.
    W::cbInsert.set(c, wnd(), 0x250000);
    put_bytes({'a', 'b', INSERT, 0, 0, 'c', 'd', 0xFF});
    fake(0x250000, [&](EeCtx* c) {
        fake(measure, wide);
        ret(c, 2);
    });
    calls.clear();
    EXPECT_EQ(layout(TEXT), 16 + 200);
    EXPECT_EQ(calls_to(measure).size(), 2u);
    // And takes it out again: "ab" by the helper, "cd" in place.
    fake(0x250000, [&](EeCtx* c) {
        unfake(measure);
        ret(c, 2);
    });
    unfake(measure);
    fake(measure, wide);  // the last fake, so that taking it out moves no other
    calls.clear();
    EXPECT_EQ(layout(TEXT), 200 + 16);
    EXPECT_EQ(calls_to(measure).size(), 2u);
}

// A helper the table holds in place of the image's own is the one the walk calls.
TEST_F(MsfMeasureTest, LayoutCallsTheLetterHelpersTheTableHolds) {
    fake(fn(OFFS.measure_letter), [](EeCtx* c) {
        u32 xa = arg(c, 5);
        wr32(c, xa, rd32(c, xa) + 100);
        ret(c, 100);
    });
    EXPECT_EQ(layout(put_str("abc\xFF")), 300);
    EXPECT_EQ(calls_to(fn(OFFS.measure_letter)).size(), 3u);
}

// The last position written over the code table's word of a code: the
// walk reads it back when the code comes, and jumps where it points.
TEST_F(MsfMeasureDeathTest, ALastPositionOnTheCodeTableIsReadBack) {
    put_str("ab\xEA" "cd\xFF");
    EXPECT_DEATH(call(c, 0, fn(OFFS.layout.off), wnd(), TEXT, 0xFFu, LINES, 0u, 0u, BASE + OFFS.ly_table.off),
                 "call to 01C10002, which is not a known function");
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
