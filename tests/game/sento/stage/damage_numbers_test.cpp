// The damage numbers: the glyphs one call creates (digits, pivots, colours,
// words and word lines), their frame step (delay, placement, clamping,
// movement, fade, release), side words, the tag offsets and the prim ids.
#include <array>
#include <map>
#include <vector>

#include "support/game/sento/stage/stage_fixture.h"

namespace {
// Drives the damage number routines over hand-written tables in emulated memory and reads back the
// glyph records and draw prims they leave. SetUp fills the glyph, colour and kind tables, then a
// test places a unit, creates glyphs with disp and advances them with step. A record holds its
// prim's id, so checks go from record to prim through in_use and p. Tests that loop over cases run
// SEF_Init first in each pass, because glyphs left from one case would otherwise be counted in the
// next.
class DamageNumbersTest : public StageFixture {
protected:
    // Prim ids run from here for 128 ids, 1586 to 1713, while the glyph table has only 44 records,
    // so the records run out first unless ids are marked used by hand.
    static constexpr u32 FIRST_PRIM = 1586;
    void SetUp() override {
        StageFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the writes below would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        // Glyph rows: the digits (texture d, u 16d, 12 x 16), two word glyphs.
        for (u32 d = 0; d < 10; d++) glyph(d, d, 16 * d, 12, 16);
        // The texture column is relative: a drawn glyph has 165 added, so these two show up as
        // textures 185 and 186, and digit 4 as 169.
        glyph(10, 20, 0, 30, 20);
        glyph(11, 21, 32, 20, 10);
        // Each row carries its own number in the first two bytes, so a colour names its row: row 2
        // is the bytes 2, 102, 200, 255, read back as the little-endian word 0xFFC86602.
        for (u32 r = 0; r < 16; r++) put(at(S.SefDamageColourTbl) + 4 * r, {(u8)r, (u8)(100 + r), 200, 255});
        for (u32 k = 0; k < 4; k++) wr32(c, at(S.SefDamageFixedColours) + 4 * k, 0xF0F0F0A0u + k);
        // The high hex digit of the first byte picks the colour row. In the low digit, 1 is set in
        // the rows that show a number and 2 in those with two word glyphs: 0x53 is colour 5 with
        // both. The other two bytes are glyph rows, not textures.
        kind_row(S.SefDamageKindTbl, 5, {0x21, 10, 0});   // number, one-glyph line, colour 2
        kind_row(S.SefDamageKindTbl, 6, {0x42, 10, 11});  // two-glyph word alone, colour 4
        kind_row(S.SefDamageKindTbl, 9, {0x53, 10, 11});  // number, two-glyph line, colour 5
        kind_row(S.SefDamageKindTbl, 21, {0x01, 11, 0});  // fixed colour with a line
        kind_row(S.SefDamageWordTbl, 3, {0x62, 10, 11});  // side word, colour 6
        // Entries are three floats, 12 bytes, so this is entry 1, the one on_screen has to undo.
        put_words(at(S.SefTagOffsetTable) + 12, {float_bits(0.0f), float_bits(-10.0f), float_bits(4.0f)});
        // The position is looked up when the routine asks for it, so a test can move a unit
        // between steps. A unit that was never placed gets a new map entry at (0, 0, 0).
        fake(fn(S.SES_GetModelPosition), [this](EeCtx* c) {
            const auto& p = unit_pos[arg<u8>(c, 0)];
            for (u32 k = 0; k < 3; k++) wr32(c, arg(c, 1) + 4 * k, float_bits(p[k]));
        }, "SES_GetModelPosition");
        run(S.SEF_Init);
        // Drops the calls SEF_Init made, so that call counts in a test start from zero.
        calls.clear();
    }
    void glyph(u32 row, u16 tex, u16 u, u16 w, u16 h) {
        u32 a = at(S.SefDamageGlyphTbl) + 10 * row;
        wr16(c, a, tex), wr16(c, a + 2, u), wr16(c, a + 4, 0), wr16(c, a + 6, w), wr16(c, a + 8, h);
    }
    void kind_row(const Off& table, u32 kind, std::array<u8, 3> r) {
        put(at(table) + 3 * kind, {r[0], r[1], r[2]});
    }
    // A unit whose tagged position lands on screen at (x, y, z): the tag
    // offset is (0, -10, 4), taken away from z on the player side.
    void on_screen(u32 unit, float x, float y, float z = 20.0f) {
        // Unit 2 wanted at (100, 140, 26) is stored as (100, 150, 30): the tag then gives 150 - 10
        // = 140 and 30 - 4 = 26. Units from 6 up have the 4 added instead, so it is subtracted
        // here.
        unit_pos[unit] = {x, y + 10.0f, unit < 6 ? z + 4.0f : z - 4.0f};
    }
    std::map<u32, std::array<float, 3>> unit_pos;

    void disp(u32 unit, u32 kind, s32 value, u32 delay = 0, u32 line = 0) {
        run(S.SEF_DamageNumDisp, {unit, kind, (u32)value, delay, line});
    }
    void step(int n = 1) {
        for (int i = 0; i < n; i++) run(S.SEF_DamageNumMain);
    }
    static u32 rec(u32 i) { return at(S.SefDamageGlyph) + 48 * i; }
    // The glyph records in use, in table order.
    std::vector<u32> in_use() const {
        // Bit 0 of a record's first byte marks it as used. Table order equals creation order only
        // while no lower record has been freed, and the tests that index the result rely on that.
        std::vector<u32> v;
        for (u32 i = 0; i < 44; i++)
            if (rd8(c, rec(i)) & 1) v.push_back(rec(i));
        return v;
    }
    u32 p(u32 r) const { return prim(SefDamageGlyph::prim.get(c, r)); }
    s32 digit_of(u32 r) const { return B3D2DPrim::texture.get(c, p(r)) - 165; }
};

// Digits stand 14 pixels apart. With two or more, the first pivot is 7 times their count and each
// next one is 14 less: three digits give 21, 7, -7. A single digit has 9 instead. Magnitudes of
// 10000 and more show as 9999.
TEST_F(DamageNumbersTest, DigitsAndTheirPivots) {
    struct Case {
        s32 value;
        std::vector<s32> digits, pivots;
    };
    const Case cases[] = {
        {0, {0}, {9}},
        {7, {7}, {9}},
        {25, {2, 5}, {14, 0}},
        {1234, {1, 2, 3, 4}, {28, 14, 0, -14}},
        {1000, {1, 0, 0, 0}, {28, 14, 0, -14}},
        {12000, {9, 9, 9, 9}, {28, 14, 0, -14}},
        {10000, {9, 9, 9, 9}, {28, 14, 0, -14}},
        {-250, {2, 5, 0}, {21, 7, -7}},  // no sign: the magnitude
        {-12000, {9, 9, 9, 9}, {28, 14, 0, -14}},
    };
    for (const Case& k : cases) {
        run(S.SEF_Init);
        disp(7, 0x4000, k.value);
        auto g = in_use();
        ASSERT_EQ(g.size(), k.digits.size()) << k.value;
        for (size_t i = 0; i < g.size(); i++) {
            EXPECT_EQ(digit_of(g[i]), k.digits[i]) << k.value << " glyph " << i;
            EXPECT_EQ(B3D2DPrim::pivotX.get(c, p(g[i])), k.pivots[i]) << k.value << " glyph " << i;
            EXPECT_EQ(B3D2DPrim::pivotY.get(c, p(g[i])), 8) << k.value;
            // The half width is an unsigned byte, so a pivot of -14 is held as 242 and the
            // expected value needs the same cast.
            EXPECT_EQ(SefDamageGlyph::halfWidth.get(c, g[i]), (u8)k.pivots[i]) << k.value;
        }
    }
}

TEST_F(DamageNumbersTest, AGlyphsPrimAndRecord) {
    disp(3, 5, 42, 2, 1);
    auto g = in_use();
    ASSERT_EQ(g.size(), 3u);  // 4, 2 and the word line
    u32 q = p(g[0]);
    EXPECT_EQ(SefDamageGlyph::prim.get(c, g[0]), FIRST_PRIM);
    EXPECT_EQ(B3D2DPrim::flags.get(c, q), 0x408);
    EXPECT_EQ(B3D2DPrim::camera.get(c, q), 3);
    EXPECT_EQ(B3D2DPrim::blend.get(c, q), 1);
    EXPECT_EQ(B3D2DPrim::priority.get(c, q), 254);  // 255 - line
    EXPECT_EQ(B3D2DPrim::layer.get(c, q), 3);
    EXPECT_EQ(rd32(c, q + B3D2DPrim::rgba), 0xFFC86602u);  // colour row 2
    EXPECT_EQ(B3D2DPrim::texture.get(c, q), 169);
    EXPECT_EQ(B3D2DPrim::u.get(c, q), 64);
    EXPECT_EQ(B3D2DPrim::w.get(c, q), 12);
    EXPECT_EQ(B3D2DPrim::h.get(c, q), 16);
    EXPECT_EQ(B3D2DPrim::scale.get(c, q), 1.0f);
    EXPECT_EQ(rd32(c, q + 60), 0u);
    EXPECT_EQ(SefDamageGlyph::flags.get(c, g[0]), 0x33);
    // The stored delay is the argument plus one, 2 + 1, so even a delay of 0 waits one step before
    // the glyph is placed.
    EXPECT_EQ(SefDamageGlyph::delay.get(c, g[0]), 3);
    EXPECT_EQ(SefDamageGlyph::life.get(c, g[0]), 12);
    EXPECT_EQ(SefDamageGlyph::visible.get(c, g[0]), 0);
    EXPECT_EQ(SefDamageGlyph::line.get(c, g[0]), 1);
    EXPECT_EQ(SefDamageGlyph::yStep.get(c, g[0]), -1.0f);
    // The word line above the number: its glyph's pivot, the number's colour.
    u32 w = p(g[2]);
    EXPECT_EQ(B3D2DPrim::texture.get(c, w), 185);
    EXPECT_EQ(B3D2DPrim::pivotX.get(c, w), 15);
    EXPECT_EQ(B3D2DPrim::pivotY.get(c, w), 30);  // h + h / 2
    EXPECT_EQ(rd32(c, w + B3D2DPrim::rgba), 0xFFC86602u);
    EXPECT_EQ(SefDamageGlyph::yStep.get(c, g[2]), -1.0f);
    EXPECT_EQ(rd8(c, at(S.SefDamageLastColour)), 2);
    auto links = calls_to(addr_of::B3D_Link2DDrawPrim);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[2].a[0], FIRST_PRIM + 2);
    // The search only reports the lowest free id and does not take it; three glyphs used 1586 to
    // 1588, so 1589 is next.
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), (s32)FIRST_PRIM + 3);
}

TEST_F(DamageNumbersTest, WordsOfTwoGlyphsOnTheMainLineAndOnTheWordLine) {
    struct Case {
        u32 kind;
        size_t word;  // index of the first word glyph
        // The second pivot is the first less 30 + 8: 29 - 38 = -9 and 25 - 38 = -13. Vertically
        // the main line uses h / 2, giving 10 and 5, and the word line h + h / 2, giving 30 and
        // 15.
        std::vector<s32> pivots, pivots_y;
        u32 colour;
    };
    // The main line leaves 8 pixels between the glyphs: (30 + 20 + 8) / 2;
    // the word line does not: (30 + 20) / 2. Either lowers the pivot by the
    // first glyph's width + 8.
    const Case cases[] = {
        {6, 0, {29, -9}, {10, 5}, 0xFFC86804u},
        {9, 1, {25, -13}, {30, 15}, 0xFFC86905u},
    };
    for (const Case& k : cases) {
        run(S.SEF_Init);
        wr8(c, at(S.SefDamageLastColour), 11);
        disp(8, k.kind, 5);
        auto g = in_use();
        ASSERT_EQ(g.size(), k.word + 2) << k.kind;
        for (size_t i = 0; i < 2; i++) {
            u32 q = p(g[k.word + i]);
            EXPECT_EQ(B3D2DPrim::texture.get(c, q), (s16)(185 + i)) << k.kind;
            EXPECT_EQ(B3D2DPrim::pivotX.get(c, q), k.pivots[i]) << k.kind;
            EXPECT_EQ(B3D2DPrim::pivotY.get(c, q), k.pivots_y[i]) << k.kind;
            EXPECT_EQ(rd32(c, q + B3D2DPrim::rgba), k.colour) << k.kind;
            EXPECT_EQ(SefDamageGlyph::yStep.get(c, g[k.word + i]), -1.0f) << k.kind;  // a word alone rises too
        }
    }
    // Only a number with a row colour is remembered.
    EXPECT_EQ(rd8(c, at(S.SefDamageLastColour)), 5);
    // SEF_Init leaves the remembered colour alone, so the 5 from kind 9 is still there, and the
    // word alone of kind 6 must not replace it with its own 4.
    run(S.SEF_Init);
    disp(8, 6, 5);
    EXPECT_EQ(rd8(c, at(S.SefDamageLastColour)), 5);
}

TEST_F(DamageNumbersTest, ColoursOfTheFixedAndRememberedKinds) {
    struct Case {
        u32 kind, colour;
        u8 last;
    };
    // Kinds 20 to 23 draw in a fixed colour yet still set the remembered row, to 7, 7, 2 and 3.
    // Kind 0x4000 draws in the fourth fixed colour and leaves the seeded 11, and 0x2000 draws in
    // the remembered row itself: 11 gives 0xFFC86F0B.
    const Case cases[] = {
        {20, 0xF0F0F0A0u, 7},  {21, 0xF0F0F0A0u, 7}, {22, 0xF0F0F0A1u, 2}, {23, 0xF0F0F0A2u, 3},
        {0x4000, 0xF0F0F0A3u, 11}, {0x2000, 0xFFC86F0Bu, 11}, {5, 0xFFC86602u, 2},
    };
    for (const Case& k : cases) {
        run(S.SEF_Init);
        wr8(c, at(S.SefDamageLastColour), 11);
        disp(1, k.kind, 3);
        auto g = in_use();
        ASSERT_FALSE(g.empty()) << k.kind;
        for (u32 r : g) EXPECT_EQ(rd32(c, p(r) + B3D2DPrim::rgba), k.colour) << k.kind;  // word lines too
        EXPECT_EQ(g.size(), k.kind == 21 || k.kind == 5 ? 2u : 1u) << k.kind;
        EXPECT_EQ(rd8(c, at(S.SefDamageLastColour)), k.last) << k.kind;
    }
}

TEST_F(DamageNumbersTest, AGlyphWaitsIsPlacedRisesFadesAndIsReleased) {
    on_screen(2, 100.0f, 140.0f, 26.0f);
    disp(2, 0x4000, 7);
    u32 g = in_use().at(0), q = p(g);
    step();  // the delay of 0 + 1
    EXPECT_EQ(B3D2DPrim::flags.get(c, q), 0x408);
    // Cleared between the two steps so that the lookup count below covers the placing step alone.
    calls.clear();
    step();
    EXPECT_EQ(B3D2DPrim::flags.get(c, q), 0x409);
    EXPECT_EQ(calls_to(addr_of::B3D_Get2DDrawPrim).size(), 1u);  // the prim is looked up once a step
    EXPECT_EQ(B3D2DPrim::x.get(c, q), 100.0f);
    EXPECT_EQ(B3D2DPrim::y.get(c, q), 140.0f);
    EXPECT_EQ(B3D2DPrim::z.get(c, q), 26.0f);
    std::vector<u32> alphas;
    // The life is 12 at placement in step 2 and 14 - n after step n. Each of these 11 steps lifts
    // the glyph one pixel, 140 to 129. Alpha is still 255 after step 7 and then loses 32 a step,
    // reaching 63 after step 13.
    for (int n = 3; n <= 13; n++) {
        step();
        EXPECT_EQ(B3D2DPrim::priority.get(c, q), n >= 6 ? 0 : 255) << n;  // 0 from life 8
        if (n >= 7) alphas.push_back(rd8(c, q + B3D2DPrim::rgba + 3));
    }
    EXPECT_EQ(B3D2DPrim::y.get(c, q), 129.0f);  // 11 pixels up
    EXPECT_EQ(B3D2DPrim::x.get(c, q), 100.0f);
    EXPECT_EQ(alphas, (std::vector<u32>{255, 223, 191, 159, 127, 95, 63}));
    EXPECT_EQ(rd8(c, g) & 3, 3);
    step();  // the 14th
    EXPECT_EQ(rd8(c, g) & 3, 0);
    ASSERT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim)[0].a[0], FIRST_PRIM);
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), (s32)FIRST_PRIM);
    // A further step must not unlink the prim again, since its id is already free and could belong
    // to another glyph by then.
    step();
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 1u);
}

TEST_F(DamageNumbersTest, ScreenHeightIsKeptBetween84And200) {
    // The two limits work differently. Heights under 84 are raised to 84, but the lower limit acts
    // only from 312 on and then places the glyph at 200, so 311 stays where it is.
    const std::pair<float, float> cases[] = {{40.0f, 84.0f}, {84.0f, 84.0f}, {311.0f, 311.0f}, {312.0f, 200.0f},
                                             {320.0f, 200.0f}};
    for (const auto& [screen_y, placed_y] : cases) {
        run(S.SEF_Init);
        on_screen(9, 50.0f, screen_y);
        disp(9, 0x4000, 1);
        step(2);
        EXPECT_EQ(B3D2DPrim::y.get(c, p(in_use().at(0))), placed_y) << screen_y;
    }
}

TEST_F(DamageNumbersTest, ASideWordStartsAwayFromTheScreensMiddleAndSlidesOutward) {
    struct Case {
        float x;
        u8 side;
        float placed, last;
    };
    // Half width (30 + 20 + 8) / 2 = 29; 4 moves of 2 pixels, then it stands.
    const Case cases[] = {{357.0f, 1, 357.0f + 45.0f, 357.0f + 45.0f - 8.0f},
                          {358.0f, 2, 358.0f - 45.0f, 358.0f - 45.0f + 8.0f}};
    for (const Case& k : cases) {
        run(S.SEF_Init);
        on_screen(6, k.x, 150.0f, 30.0f);
        disp(6, 0x8003, 0, 0, 1);
        auto g = in_use();
        ASSERT_EQ(g.size(), 2u);
        EXPECT_EQ(SefDamageGlyph::flags.get(c, g[0]), 0x67);
        // Both glyphs hold the half width of the whole word, not their own pivot (-9 here), so
        // they are shifted by the same amount and stay together.
        EXPECT_EQ(SefDamageGlyph::halfWidth.get(c, g[1]), 29);
        EXPECT_EQ(B3D2DPrim::pivotX.get(c, p(g[1])), -9);
        EXPECT_EQ(rd32(c, p(g[0]) + B3D2DPrim::rgba), 0xFFC86A06u);
        step(2);
        EXPECT_EQ(rd8(c, at(S.SefDamageWordSide) + 6), k.side) << k.x;
        for (u32 r : g) {
            EXPECT_EQ(B3D2DPrim::x.get(c, p(r)), k.placed) << k.x;
            EXPECT_EQ(B3D2DPrim::y.get(c, p(r)), 180.0f) << k.x;  // 48 - 18 x line below
            EXPECT_EQ(B3D2DPrim::z.get(c, p(r)), 30.0f) << k.x;
        }
        // With the two steps before, this makes 13, the last step on which the glyphs still exist.
        step(11);
        EXPECT_EQ(B3D2DPrim::x.get(c, p(g[0])), k.last) << k.x;
        EXPECT_EQ(B3D2DPrim::y.get(c, p(g[0])), 180.0f) << k.x;
    }
}

TEST_F(DamageNumbersTest, AWordLineGlyphStaysInLineWhateverItsRecordHeld) {
    // SEF_Init clears only the first byte of a record: a record never used
    // may hold any x step.
    for (u32 i = 0; i < 44; i++) SefDamageGlyph::xStep.set(c, rec(i), 3.0f);
    on_screen(0, 200.0f, 150.0f);
    disp(0, 5, 42);
    // One step of waiting, one to place, one to move: y goes from 150 to 149. An x step left over
    // from the record would show as 203.
    step(3);
    auto g = in_use();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(B3D2DPrim::x.get(c, p(g[2])), 200.0f);
    EXPECT_EQ(B3D2DPrim::y.get(c, p(g[2])), 149.0f);
}

TEST_F(DamageNumbersTest, KindsWithoutARowShowNothing) {
    // Only exactly 0x2000 and 0x4000 stand for plain numbers; the values around them must take
    // neither a record nor a prim id.
    for (u32 kind : {0x2001u, 0x3FFFu, 0x4001u, 0x7FFFu}) {
        disp(4, kind, 12);
        EXPECT_TRUE(in_use().empty()) << kind;
    }
    EXPECT_TRUE(calls_to(addr_of::B3D_Link2DDrawPrim).empty());
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), (s32)FIRST_PRIM);
}

TEST_F(DamageNumbersTest, NumbersOfAUnitShareTheAnchorTheLatestCallResets) {
    on_screen(10, 100.0f, 100.0f);
    disp(10, 0x4000, 25);  // two glyphs
    disp(10, 0x4000, 3, 1);
    // Moved after both calls but before the first step: the anchor is read during the steps, not
    // when the number is requested, so 120 is expected and not 100.
    on_screen(10, 120.0f, 130.0f);
    step(2);
    auto g = in_use();
    ASSERT_EQ(g.size(), 3u);
    for (size_t i = 0; i < 2; i++) EXPECT_EQ(B3D2DPrim::x.get(c, p(g[i])), 120.0f);
    // The later number waits a step longer and still takes the same anchor.
    on_screen(10, 300.0f, 300.0f);
    step();
    EXPECT_EQ(B3D2DPrim::x.get(c, p(g[2])), 120.0f);
    EXPECT_EQ(B3D2DPrim::y.get(c, p(g[2])), 130.0f);
    // A new call: glyphs already placed move on from where they are.
    disp(10, 0x4000, 4);
    step(2);
    // Placed at 130 in the second step, then moved in steps three to five: 130 - 3 = 127. The new
    // call restarts the unit's anchor but not the glyphs already on their way.
    EXPECT_EQ(B3D2DPrim::y.get(c, p(g[0])), 127.0f);
    EXPECT_EQ(B3D2DPrim::x.get(c, p(in_use().at(3))), 300.0f);
}

TEST_F(DamageNumbersTest, UsedUpRecordsOrPrimIdsStopTheGame) {
    for (int n = 0; n < 11; n++) disp(1, 0x4000, 1234);
    // 84 of the 128 ids are still free here, so the stop that follows can only come from the glyph
    // table.
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), 1630);  // 44 glyphs: 1586-1629
    try {
        disp(1, 0x4000, 5);
        ADD_FAILURE() << "a 45th glyph";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, at(S.SefDamageNoGlyphMessage));
    }
    EXPECT_EQ(in_use().size(), 44u);

    run(S.SEF_Init);
    // Marks the ids without creating glyphs, so all 44 records stay free and the other stop
    // message is reached.
    for (u32 id = FIRST_PRIM; id < FIRST_PRIM + 128; id++) run(S.SEF_DamagePrimUse, {id});
    try {
        disp(1, 0x4000, 5);
        ADD_FAILURE() << "no prim id";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, at(S.SefDamageNoPrimMessage));
    }
}

TEST_F(DamageNumbersTest, PrimIdsComeLowestFirst) {
    run(S.SEF_DamagePrimUse, {FIRST_PRIM});
    run(S.SEF_DamagePrimUse, {FIRST_PRIM + 33});
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), (s32)FIRST_PRIM + 1);
    // This passes over FIRST_PRIM + 33 a second time; marking a used id again changes nothing.
    for (u32 id = FIRST_PRIM + 1; id < FIRST_PRIM + 128; id++) run(S.SEF_DamagePrimUse, {id});
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), -1);
    run(S.SEF_DamagePrimFree, {1713});
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), 1713);
    // Id 1713 is still free, so getting 1619 shows that the lowest free id wins, not the one freed
    // first.
    run(S.SEF_DamagePrimFree, {FIRST_PRIM + 33});
    EXPECT_EQ(run(S.SEF_DamagePrimSearch), (s32)FIRST_PRIM + 33);
}

TEST_F(DamageNumbersTest, TagOffsetsTakeZAwayOnThePlayerSide) {
    put_words(at(S.SefTagOffsetTable) + 24, {float_bits(1.5f), float_bits(-2.0f), float_bits(4.0f)});
    // Only the low byte of the unit and of the tag counts: 0x105 is unit 5 and 0x102 is entry 2.
    // Unit 5 gets 30 - 4 = 26, units 6 and 10 get 30 + 4 = 34, while x and y are added the same
    // way for both sides.
    for (auto [unit, z] : {std::pair<u32, float>{0x105, 26.0f}, {6, 34.0f}, {10, 34.0f}}) {
        u32 pos = scratch(12);
        put_words(pos, {float_bits(10.0f), float_bits(20.0f), float_bits(30.0f)});
        run(S.SEF_AddTagOffset, {unit, 0x102, pos});
        EXPECT_EQ(ld<float>(c, pos), 11.5f) << unit;
        EXPECT_EQ(ld<float>(c, pos + 4), 18.0f) << unit;
        EXPECT_EQ(ld<float>(c, pos + 8), z) << unit;
    }
}
}  // namespace
