// The layout engine: widths, tabs, wrapping, line breaks, line alignment,
// the drop shadow and the prim range.
#include <functional>

#include "support/game/main/fsf/fsf_fixture.h"

namespace {
using C = FSFCurrent;
using S = FSFSystem;
const std::string SJ_A = "\x82\x60";  // a Shift-JIS glyph of the fixture font, 16 x 16
}  // namespace

class LayoutTest : public TextFixture {};

TEST_F(LayoutTest, EmptyTextOpensALineAndCountsNothing) {
    S::charCount.set(c, FSF_SYSTEM, 9);
    EXPECT_EQ(print(""), 0.0f);
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 0);
    EXPECT_EQ(S::lineFirstPrim.get(c, FSF_SYSTEM), 0);
    EXPECT_EQ(S::lineBottom.get(c, FSF_SYSTEM), 16.0f);
}

TEST_F(LayoutTest, TwoGlyphsWithCanningCover36) {
    call(c, 0, addr_of::FSF_SetCanning, 2u);
    EXPECT_EQ(print(SJ_A + SJ_A), 36.0f);
    EXPECT_EQ(fx(), 36.0f);
    ASSERT_EQ(used(), 2);
    EXPECT_EQ(px(0), 0.0f);
    EXPECT_EQ(px(1), 18.0f);
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 2);
    const u32 p = prim(0);
    EXPECT_EQ(rd16(c, p + 8), 0x0909u);
    EXPECT_EQ(rd8(c, p + 12), 3u);
    EXPECT_EQ(rd8(c, p + 14), 1u);
    EXPECT_EQ(rd8(c, p + 15), 3u);
    EXPECT_EQ(rd32(c, p + 24), 0xFFFFFFFFu);
    EXPECT_EQ((s16)rd16(c, p + 40), 2);  // font 0, page 1: the first Shift-JIS page
    EXPECT_EQ(rd16(c, p + 42), 16u);     // code 0x8260 is glyph 1
    EXPECT_EQ(rd16(c, p + 44), 0u);      // on the first row, 16 x 16
    EXPECT_EQ(rd16(c, p + 46), 16u);
    EXPECT_EQ(rd16(c, p + 48), 16u);
    EXPECT_EQ(ld<float>(c, p + 56), 1.0f);
    EXPECT_EQ(ld<float>(c, p + 72), 65535.0f);
    EXPECT_EQ(links, (std::vector<s32>{0, 1}));
}

TEST_F(LayoutTest, TabsGoToTheNextStop) {
    call(c, 0, addr_of::FSF_SetSpaceSizeAS, 8u);  // spaceSizeAS 8
    const std::pair<float, float> cases[] = {{0, 32}, {8, 32}, {27, 32}, {28, 64}, {32, 64}};
    for (auto [from, to] : cases) {
        call(c, 0, addr_of::FSF_MoveFocus, 0, from, 0.0f);
        print("\t");
        EXPECT_EQ(fx(), to) << from;
    }
    call(c, 0, addr_of::FSF_SetTabSize, 0u);  // tab size 0 acts as 1
    call(c, 0, addr_of::FSF_MoveFocus, 0, 3.0f, 0.0f);
    print("\t");
    EXPECT_EQ(fx(), 8.0f);
}

TEST_F(LayoutTest, LineBreaksAndTheOpenLine) {
    struct Case {
        const char* text;
        float y;
    } cases[] = {{"A\nA", 24}, {"A\r\nA", 24}, {"A\n\rA", 24}, {"A\n\nA", 40}, {"A\rA", 24}};
    for (auto& k : cases) {
        call(c, 0, addr_of::FSF_ResetFocus);
        print(k.text);
        EXPECT_EQ(fy(), k.y) << k.text;
        EXPECT_EQ(fx(), 20.0f) << k.text;
    }
    call(c, 0, addr_of::FSF_ResetFocus);
    print("A\n");
    EXPECT_EQ(S::lineFirstPrim.get(c, FSF_SYSTEM), -1);  // closed by the final break
}

TEST_F(LayoutTest, ATallGlyphSetsTheLinePitch) {
    print("A\nx");  // single-byte glyphs are 24 high, the font size 16
    EXPECT_EQ(fy(), 24.0f);
    call(c, 0, addr_of::FSF_ResetFocus);
    print(SJ_A + "\n" + SJ_A);
    EXPECT_EQ(fy(), 16.0f);
}

TEST_F(LayoutTest, BaselineMovesTheEarlierGlyphsOrTheNewOne) {
    print(SJ_A + SJ_A + "A");
    EXPECT_EQ(S::lineBottom.get(c, FSF_SYSTEM), 24.0f);
    EXPECT_EQ(py(0), 8.0f);
    EXPECT_EQ(py(1), 8.0f);
    EXPECT_EQ(py(2), 0.0f);
    // Flag 0x0800 clear: the new glyph moves up instead.
    call(c, 0, addr_of::FSF_SetDispArea, 0u, 100u, 512u, 448u, 0u);
    call(c, 0, addr_of::FSF_FlagOff, 0x0800u);
    print(SJ_A + "A");
    EXPECT_EQ(py(3), 100.0f);
    EXPECT_EQ(py(4), 92.0f);
    // Centre: half the difference.
    call(c, 0, addr_of::FSF_SetDispArea, 0u, 200u, 512u, 448u, 0u);
    call(c, 0, addr_of::FSF_SetBaseLine, 1u);
    print(SJ_A + "A");
    EXPECT_EQ(py(5), 204.0f);
    EXPECT_EQ(py(6), 200.0f);
    // A shorter glyph after a tall one moves down (bottom alignment).
    call(c, 0, addr_of::FSF_SetDispArea, 0u, 300u, 512u, 448u, 0u);
    print("A" + SJ_A);
    EXPECT_EQ(py(8), 308.0f);
}

TEST_F(LayoutTest, WrapBreaksBeforeTheRightEdgeAndDropsSpaces) {
    call(c, 0, addr_of::FSF_SetDispArea, 0u, 0u, 50u, 448u, 0u);
    call(c, 0, addr_of::FSF_FlagOn, 0x1000u);
    call(c, 0, addr_of::FSF_SetSpaceSizeAS, 8u);
    print("AA A");  // 40, the space fits (48), 'A' would reach 68: new line
    EXPECT_EQ(px(2), 0.0f);
    EXPECT_EQ(py(2), 24.0f);
    call(c, 0, addr_of::FSF_ResetFocus);
    print("AA   A");  // the second space passes 50: break, the third is at the line start: dropped
    EXPECT_EQ(px(5), 0.0f);
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 4);
    call(c, 0, addr_of::FSF_ResetFocus);
    print("A\n  A");  // after an explicit break leading spaces keep their width
    EXPECT_EQ(px(7), 16.0f);
    call(c, 0, addr_of::FSF_ResetFocus);
    print(" A");  // a print that begins at the line start drops its space
    EXPECT_EQ(px(8), 0.0f);
}

TEST_F(LayoutTest, ShadowTakesASecondPrimBelowRight) {
    call(c, 0, addr_of::FSF_FlagOn, 0x0400u);
    call(c, 0, addr_of::FSF_SetFontColor, 10u, 20u, 30u, 200u);
    print("A");
    ASSERT_EQ(used(), 2);
    EXPECT_EQ(rd8(c, prim(0) + 14), 2u);  // the glyph over its shadow
    EXPECT_EQ(rd8(c, prim(1) + 14), 1u);
    EXPECT_EQ(rd32(c, prim(1) + 24), 200u << 24);
    EXPECT_EQ(px(1), 1.25f);
    EXPECT_EQ(py(1), 1.5f);
}

TEST_F(LayoutTest, ColourIsModulatedAndTagsRecolour) {
    call(c, 0, addr_of::FSF_SetFontColor, 255u, 128u, 10u, 255u);
    call(c, 0, addr_of::FSF_SetColor, 128u, 255u, 255u, 51u);
    print("A");
    EXPECT_EQ(rd32(c, prim(0) + 24), (51u << 24) | (10u << 16) | (128u << 8) | 128u);
    print("<CL=$00FF00>A</CL>A");
    EXPECT_EQ(rd8(c, prim(1) + 25), 255u);
    EXPECT_EQ(rd8(c, prim(2) + 24), 128u);
}

TEST_F(LayoutTest, APrimRangeThatIsUsedUpStillLaysOut) {
    for (int i = 0; i < 6; i++) print(std::string(100, 'A'));
    EXPECT_EQ(used(), 570);
    float before = fx();
    print("AA");
    EXPECT_EQ(used(), 570);
    EXPECT_EQ(fx(), before + 40.0f);
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 2);
    EXPECT_EQ(links.size(), 570u);
    EXPECT_EQ(links.back(), 569);
}

TEST_F(LayoutTest, AClosedCameraTakesNoPrim) {
    open_camera(3, false);
    print("AA");
    EXPECT_EQ(used(), 0);
    EXPECT_EQ(fx(), 40.0f);
    // Clipping sends the prims to the clip camera.
    open_camera(9);
    call(c, 0, addr_of::FSF_BeginClip, 9);
    print("A");
    EXPECT_EQ(rd8(c, prim(0) + 12), 9u);
}

// The walk keeps the text camera's view and the font header's from glyph to
// glyph. What changes between two glyphs (here in the first glyph's link)
// is seen by the next: the look finding another camera or the camera
// closed, another font selected, the header rewritten where it lies.
TEST_F(LayoutTest, WhatChangesBetweenGlyphsReachesTheNext) {
    FontSpec other;
    other.glyphWAS = 8;
    put_font(FONT2_AT, other);
    ASSERT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT2_AT, 1u, 0u), 1u);  // font 1, not selected
    const u32 header0 = FSFFont::data.get(c, fsf_font_entry(0));
    open_camera(5);
    struct Prim {  // the second glyph's prim
        u8 camera;
        u16 w;
        s16 texture;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        s32 used;
        Prim second;
    } cases[] = {
        {"nothing", [] {}, 2, {3, 20, 1}},
        {"another camera", [&] { S::camera.set(c, FSF_SYSTEM, 5); }, 2, {5, 20, 1}},
        {"the camera closed", [&] { open_camera(3, false); }, 1, {}},
        {"another font", [&] { S::curFont.set(c, FSF_SYSTEM, fsf_font_entry(1)); }, 2, {3, 8, 16}},
        {"the header rewritten", [&] { FSFFontHeader::glyphWAS.set(c, header0, 8); }, 2, {3, 8, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        S::camera.set(c, FSF_SYSTEM, 3);
        open_camera(3);
        S::curFont.set(c, FSF_SYSTEM, fsf_font_entry(0));
        FSFFontHeader::glyphWAS.set(c, header0, 20);
        call(c, 0, FSF_Man);
        call(c, 0, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
        bool changed = false;
        fake(addr_of::B3D_Link2DDrawPrim, [&](EeCtx* c) {
            if (!changed) k.change(), changed = true;
            ret(c, 1);
        });
        print("AA");
        ASSERT_EQ(used(), k.used);
        if (k.used < 2) continue;
        EXPECT_EQ(rd8(c, prim(1) + 12), k.second.camera);
        EXPECT_EQ(rd16(c, prim(1) + 46), k.second.w);
        EXPECT_EQ((s16)rd16(c, prim(1) + 40), k.second.texture);
        EXPECT_EQ(fx(), 20.0f + k.second.w);
    }
}

TEST_F(LayoutTest, NonTagsAndNonCharacters) {
    print("<xy>A");  // not a tag: '<' is a glyph
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 5);
    print("A\x01\x80" "A");  // bytes that are no character are skipped, uncounted
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 2);
    print("<SA=4><CN=1>A");  // a run of tags
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 1);
    EXPECT_EQ(C::canning.get(c, FSF_CUR), 1);
}

TEST_F(LayoutTest, ScaleTagChangesTheStep) {
    print("<SC=2>A");
    EXPECT_EQ(ld<float>(c, prim(0) + 56), 2.0f);
    EXPECT_EQ(fx(), 40.0f);
}

// The glyph prim writes its fields and keeps the prim's other bytes, with
// the prim in RAM, in the scratchpad or behind a mirror of RAM. A prim
// whose fields cover the glyph record reads each glyph field after the
// prim fields stored before it: the texture lands on the glyph's v, the
// prim's u on its w.
TEST_F(LayoutTest, GlyphPrimFieldsAndTheBytesItKeeps) {
    constexpr u32 GLYPH = 0x7C0000;
    struct Case {
        const char* where;
        u32 prim, glyph;
        u16 v, w, h;
    } cases[] = {{"RAM", 0x7D0000, GLYPH, 0x22, 0x33, 0x44},
                 {"scratchpad", 0x70001000, GLYPH, 0x22, 0x33, 0x44},
                 {"mirror", 0x207D0100, GLYPH, 0x22, 0x33, 0x44},
                 {"over the glyph", 0x7D0200, 0x7D0200 + 34, 7, 0x11, 7}};
    C::priority.set(c, FSF_CUR, 0x0105);  // its low byte is stored
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        for (u32 i = 0; i < 76; i++) wr8(c, k.prim + i, 0xAA);
        put_words(k.glyph, {0, 0x00220011, 0x00440033, 0});  // page 0; u, v, w, h 0x11..0x44
        std::vector<u8> want(76);  // the bytes before, the fields written over them
        for (u32 i = 0; i < 76; i++) want[i] = (u8)rd8(c, k.prim + i);
        fake(addr_of::B3D_Get2DDrawPrim, [p = k.prim](EeCtx* c) { ret(c, p); });
        ASSERT_EQ(call<u32>(c, 0, addr_of::FSF_MakeGlyphPrim, FSF_CUR, 7, k.glyph, 0x11223344u, 1.5f, 2.5f, 2.0f),
                  k.prim);
        auto put16 = [&](u32 at, u16 v) { std::memcpy(&want[at], &v, 2); };
        auto put32 = [&](u32 at, u32 v) { std::memcpy(&want[at], &v, 4); };
        auto putf = [&](u32 at, float v) { std::memcpy(&want[at], &v, 4); };
        put16(8, 0x0909);
        put32(12, 3u | 1u << 8 | 5u << 16 | 3u << 24);  // camera, blend, priority, layer
        put32(24, 0x11223344u);
        put16(40, 7);
        put16(42, 0x11);
        put16(44, k.v);
        put16(46, k.w);
        put16(48, k.h);
        put32(50, 0);
        putf(56, 2.0f);
        putf(60, 0.0f);
        putf(64, 1.5f);
        putf(68, 2.5f);
        putf(72, 65535.0f);
        for (u32 i = 0; i < 76; i++) EXPECT_EQ(rd8(c, k.prim + i), want[i]) << "byte " << i;
    }
}
