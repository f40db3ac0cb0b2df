// Glyph lookup: byte classes, pages and rectangles, full-width mode, the
// other font, the replacement glyph and bearings.
#include "support/game/main/fsf/fsf_fixture.h"

namespace {
using G = FSFGlyph;
constexpr u32 GLYPH = 0x7C0000;
}  // namespace

class GlyphTest : public FsfFixture {
protected:
    void SetUp() override {
        FsfFixture::SetUp();
        FontSpec f;
        f.pagesAS = 2;
        f.pagesSJ = 2;
        f.glyphWAS = f.glyphHAS = f.glyphWSJ = f.glyphHSJ = 16;
        f.codes = {0x8140, 0x8260, 0x82A0, 0x889F};
        f.bearAS = std::vector<u8>(160, 0);
        f.bearAS[33] = 0x21;
        f.bearSJ = {{0x82A0, 0x32}};
        mem_font(0, f);
    }
    u32 get(const std::string& s) {
        put_text(0x780000, s);
        for (u32 i = 0; i < 16; i++) wr8(c, GLYPH + i, 0xEE);
        return call<u32>(c, 0, addr_of::FSF_GetGlyph, 0x780000u, GLYPH) - 0x780000;
    }
    s32 page() { return G::page.get(c, GLYPH); }
    u32 u() { return G::u.get(c, GLYPH); }
    u32 v() { return G::v.get(c, GLYPH); }
    u32 w() { return G::w.get(c, GLYPH); }
};

TEST_F(GlyphTest, SingleByteGlyphs) {
    EXPECT_EQ(get("A"), 1u);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(u(), 16u);
    EXPECT_EQ(v(), 32u);
    EXPECT_EQ(w(), 16u);
    EXPECT_EQ(G::fontEntry.get(c, GLYPH), fsf_font_entry(0));
    EXPECT_EQ(get("\xB1"), 1u);  // glyph 113
    EXPECT_EQ(u(), 16u);
    EXPECT_EQ(v(), 7u * 16);
    EXPECT_EQ(get("\x7F"), 1u);  // glyph 95
    EXPECT_EQ(page(), 0);
}

TEST_F(GlyphTest, ShiftJisGlyphsAndBytesThatAreNoCharacter) {
    EXPECT_EQ(get("\x82\xA0"), 2u);
    EXPECT_EQ(page(), 2);  // after the two single-byte pages
    EXPECT_EQ(u(), 32u);
    for (const char* s : {"\x01", "\x80", "\xF0", "\x1F"}) {
        EXPECT_EQ(get(s), 0u) << (int)(u8)s[0];
        EXPECT_EQ(rd32(c, GLYPH), 0xEEEEEEEEu);  // not written
    }
    EXPECT_EQ(get("\x82"), 1u);  // a lead byte at the end: one byte, no glyph
    EXPECT_EQ(page(), -1);
}

TEST_F(GlyphTest, MissingCodesFallBackToTheOtherFontOrGlyph25) {
    EXPECT_EQ(get("\x83\x40"), 2u);  // in neither font
    EXPECT_EQ(page(), 2 + 25 / 256);
    EXPECT_EQ(u(), 25u * 16 % 256);
    EXPECT_EQ(v(), 16u);
    FontSpec other;
    other.glyphWSJ = other.glyphHSJ = 16;
    other.pagesAS = 1;
    other.codes = {0x8340};
    put_font(FONT2_AT, other);
    call(c, 0, addr_of::FSF_AddMemFont, FONT2_AT, 1u, 0u);
    EXPECT_EQ(get("\x83\x40"), 2u);
    EXPECT_EQ(G::fontEntry.get(c, GLYPH), fsf_font_entry(1));
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(u(), 0u);
    // A font whose Shift-JIS glyph size differs is not asked.
    call(c, 0, addr_of::FSF_RemoveFont, 1u);
    other.glyphWSJ = 24;
    put_font(FONT2_AT, other);
    call(c, 0, addr_of::FSF_AddMemFont, FONT2_AT, 1u, 0u);
    get("\x83\x40");
    EXPECT_EQ(G::fontEntry.get(c, GLYPH), fsf_font_entry(0));
    EXPECT_EQ(u(), 25u * 16 % 256);
}

TEST_F(GlyphTest, FullWidthModeAndBearings) {
    wr16(c, FSF_FULLWIDTH_TABLE + 2 * 33, 0x82A0);
    call(c, 0, addr_of::FSF_FlagOn, 0x8000u);
    EXPECT_EQ(get("A"), 1u);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(u(), 32u);
    call(c, 0, addr_of::FSF_FlagOff, 0x8000u);
    call(c, 0, addr_of::FSF_FlagOn, 0x4000u);
    get("A");
    EXPECT_EQ(u(), 17u);
    EXPECT_EQ(w(), 13u);
    call(c, 0, addr_of::FSF_FlagOn, 0x2000u);
    get("\x82\xA0");
    EXPECT_EQ(u(), 34u);
    EXPECT_EQ(w(), 11u);
    get("\x82\x60");  // not in the bearing table: the full cell
    EXPECT_EQ(w(), 16u);
}

TEST_F(GlyphTest, FontsWithoutPagesOrWholeGlyphs) {
    FontSpec f;
    f.pagesAS = 0;
    put_font(FONT2_AT, f);
    call(c, 0, addr_of::FSF_AddMemFont, FONT2_AT, 1u, 1u);
    EXPECT_EQ(get("A"), 1u);
    EXPECT_EQ(page(), -1);
    call(c, 0, addr_of::FSF_RemoveFont, 1u);
    FontSpec g;
    g.glyphWAS = 300;  // wider than its page: no glyph fits a row
    put_font(FONT2_AT, g);
    call(c, 0, addr_of::FSF_AddMemFont, FONT2_AT, 1u, 1u);
    EXPECT_EQ(get("A"), 1u);
    EXPECT_EQ(page(), -1);
}

// Rows and pages follow each font's own layout, the single-byte and the
// Shift-JIS kind alike, as fonts of other sizes come and go: glyph k of a
// kind sits at row k / per-row, page row / rows, for layouts of one glyph
// per row or page, odd counts and glyph numbers in the thousands.
TEST_F(GlyphTest, PlacementFollowsEachFontsLayout) {
    struct Case {
        u16 gw, gh, pw, ph;
        u32 k;  // the glyph looked up: code number k of the font's table
    } cases[] = {{24, 24, 512, 512, 2999}, {7, 13, 256, 100, 1000}, {256, 256, 256, 256, 5},
                 {200, 16, 256, 256, 37},  {3, 5, 65535, 65535, 2500}, {24, 24, 512, 512, 440}};
    for (const Case& t : cases) {
        FontSpec f;
        f.glyphWSJ = t.gw;
        f.glyphHSJ = t.gh;
        f.pageWSJ = t.pw;
        f.pageHSJ = t.ph;
        f.glyphWAS = (u16)(t.gw / 2 + 1);
        f.glyphHAS = t.gh;
        f.codes.clear();
        for (u32 lead = 0x81; f.codes.size() <= t.k; lead++)
            for (u32 second = 0x40; second <= 0xFC && f.codes.size() <= t.k; second++)
                f.codes.push_back((u16)(lead << 8 | second));
        call(c, 0, addr_of::FSF_RemoveFont, 1u);
        put_font(FONT2_AT, f);
        ASSERT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT2_AT, 1u, 1u), 1u);
        u32 per_row = t.pw / t.gw, rows = t.ph / t.gh, row = t.k / per_row;
        const std::string code = {(char)(f.codes[t.k] >> 8), (char)(f.codes[t.k] & 0xFF)};
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(testing::Message() << t.gw << "x" << t.gh << " on " << t.pw << "x" << t.ph << ", glyph " << t.k);
            EXPECT_EQ(get(code), 2u);
            EXPECT_EQ(page(), (s32)(1 + row / rows));
            EXPECT_EQ(u(), t.k % per_row * t.gw);
            EXPECT_EQ(v(), row % rows * t.gh);
            EXPECT_EQ(w(), t.gw);
            u32 as_row = 33 / (256u / f.glyphWAS);  // 'A' on the single-byte pages
            EXPECT_EQ(get("A"), 1u);
            EXPECT_EQ(page(), (s32)(as_row / (256u / f.glyphHAS)));
            EXPECT_EQ(u(), 33 % (256u / f.glyphWAS) * f.glyphWAS);
            EXPECT_EQ(v(), as_row % (256u / f.glyphHAS) * f.glyphHAS);
        }
    }
}

// A glyph record over the text itself: the font entry is written before
// the character is read, so the character is the entry's low byte (0xC8,
// single-byte glyph 136 on row 8, column 8).
TEST_F(GlyphTest, ARecordOverTheTextReadsTheCharacterAfterTheEntry) {
    put_text(0x780000, "A");
    const u32 g = 0x780000 - 12;
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetGlyph, 0x780000u, g), 0x780001u);
    EXPECT_EQ(G::page.get(c, g), 0);
    EXPECT_EQ(G::u.get(c, g), 128u);
    EXPECT_EQ(G::v.get(c, g), 128u);
    EXPECT_EQ(G::fontEntry.get(c, g), fsf_font_entry(0));
}
