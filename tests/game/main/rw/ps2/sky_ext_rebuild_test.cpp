// The extension rebuild of blit sources: sizes, TEX0 fields, freed packets,
// and the format cases chosen through the executable's case table, whose
// labels are bound from the table once the executable is loaded.
#include <functional>
#include <string>

#include "support/game/main/rw/ps2/sky_fixture.h"
#include "game/main/rw/ps2/skytexcache.h"

namespace {

using R = ::RwRaster;

// What each case ORs into the TEX0 words, in the order of SkyRebuildCase.
struct CaseBits {
    u32 low, high;
};
constexpr CaseBits CASE_BITS[SKY_REBUILD_CASES] = {
    {0xA00000, 0x2C},        {0x1300000, 0x2050002C}, {0x1300000, 0x2000002C}, {0x1400000, 0x2050002C},
    {0x1400000, 0x2000002C}, {0x100000, 0},           {0, 0x2C},               {0, 0},
};
constexpr u32 TABLE_WORDS = SKY_REBUILD_TABLE_WORDS;
u32 label(SkyRebuildCase k) { return sky_rebuild_label(k); }

class SkyRebuildTest : public SkyFixture {
protected:
    static constexpr u32 RAS = 0x00700000;
    static constexpr s32 EXT_OFF = 0x80;
    u32 ext() { return RAS + EXT_OFF; }

    void SetUp() override {
        SkyFixture::SetUp();
        seed_rebuild_cases();
    }
    void put_word(s32 index, u32 word) { st<u32>(c, skyExtRebuildCaseTable + 4 * (u32)index, word); }
    void put_table(const std::function<u32(u32 index)>& word) {
        for (u32 i = 0; i < TABLE_WORDS; i++) put_word((s32)i, word(i));
    }

    void rebuild(s32 w, s32 h, s32 d, u8 fmt) {
        skyRasterExtOffset.set(c, EXT_OFF);
        R::width.set(c, RAS, w);
        R::height.set(c, RAS, h);
        R::depth.set(c, RAS, d);
        R::cFormat.set(c, RAS, fmt);
        call(c, 0, _rwSkyRasterExtRebuild, RAS);
    }
    // The TEX0 words of a 100 x 50 raster of depth 32 in format byte `fmt`.
    std::pair<u32, u32> tex0_of(u8 fmt) {
        rebuild(100, 50, 32, fmt);
        return {RwSkyRasterExt::tex0Low.get(c, ext()), RwSkyRasterExt::tex0High.get(c, ext())};
    }
    // The size bits of that raster, which every case keeps.
    static constexpr u32 SIZE_LOW = 2u << 30 | 2u << 14 | 7u << 26, SIZE_HIGH = 1;
    static std::pair<u32, u32> with(SkyRebuildCase k) {
        return {SIZE_LOW | CASE_BITS[k].low, SIZE_HIGH | CASE_BITS[k].high};
    }
    // Every format byte's TEX0 words against the case `expected` gives its
    // table index (format byte & 0x6F) - 1; bytes whose index is past the
    // table get the size bits alone.
    void expect_cases(const std::function<SkyRebuildCase(u32 index)>& expected) {
        for (u32 fmt = 0; fmt < 256; fmt++) {
            const u32 index = (fmt & 0x6F) - 1;
            SkyRebuildCase k = index < TABLE_WORDS ? expected(index) : SKY_REBUILD_NONE;
            EXPECT_EQ(tex0_of((u8)fmt), with(k)) << "format byte " << fmt;
        }
    }
};
using SkyRebuildDeathTest = SkyRebuildTest;

TEST_F(SkyRebuildTest, TrueColourRaster) {
    RwSkyRasterExt::mipmapKL.set(c, ext(), 0x1234);
    RwSkyRasterExt::paletteUpload.set(c, ext(), 0x5000);
    RwSkyRasterExt::levelUpload.set(c, ext(), 3, 0x5100);
    rebuild(100, 50, 32, 0x85);
    u32 lo = RwSkyRasterExt::tex0Low.get(c, ext()), hi = RwSkyRasterExt::tex0High.get(c, ext());
    EXPECT_EQ((lo >> 14) & 0x3F, 2u);
    EXPECT_EQ((lo >> 26) & 0xF, 7u);
    EXPECT_EQ(lo >> 30 | (hi & 3) << 2, 6u);
    EXPECT_EQ(hi & ~3u, 0x2Cu);  // PSMCT32 with TCC
    EXPECT_EQ(RwSkyRasterExt::texelBytes.get(c, ext()), 32768u);
    EXPECT_EQ(RwSkyRasterExt::gsWords.get(c, ext()), 8192u);
    EXPECT_EQ(RwSkyRasterExt::mipmapKL.get(c, ext()), 0u);
    EXPECT_EQ(frees, (std::vector<u32>{0x5000, 0x5100}));
    EXPECT_EQ(RwSkyRasterExt::levelUpload.get(c, ext(), 3), 0u);
    EXPECT_EQ(RwSkyRasterExt::miptbp1High.get(c, ext()), 0x400004u);
}

TEST_F(SkyRebuildTest, PalettisedAndTinyRasters) {
    rebuild(32, 32, 8, 0x25);
    EXPECT_EQ((RwSkyRasterExt::tex0Low.get(c, ext()) >> 14) & 0x3F, 1u);
    EXPECT_EQ((RwSkyRasterExt::tex0Low.get(c, ext()) >> 20) & 0x3F, 0x13u);
    EXPECT_EQ(RwSkyRasterExt::paletteBytes.get(c, ext()), 1u);
    EXPECT_EQ(RwSkyRasterExt::gsWords.get(c, ext()), 6144u);
    EXPECT_EQ(RwSkyRasterExt::paletteOffset.get(c, ext()), 64u);
    rebuild(1, 1, 32, 0x05);
    EXPECT_EQ((RwSkyRasterExt::tex0Low.get(c, ext()) >> 26) & 0xF, 0u);
    EXPECT_EQ(RwSkyRasterExt::texelBytes.get(c, ext()), 4u);
}

// The table laid out by the formats' codes: every format byte gets its
// case. The bits outside 0x6F are ignored; byte 0 (index -1) and codes past
// 0x45 read no word at all, so the bound labels just outside the table are
// never reached.
TEST_F(SkyRebuildTest, EveryFormatByteGetsTheCaseOfItsFormat) {
    put_word(-1, label(SKY_REBUILD_8888));
    put_word((s32)TABLE_WORDS, label(SKY_REBUILD_8888));
    expect_cases([](u32 index) { return sky_rebuild_format_case(index + 1); });
    EXPECT_STREQ(rt_find(label(SKY_REBUILD_1555))->name, "_rwSkyRasterExtRebuild+0x100");
    EXPECT_STREQ(rt_find(label(SKY_REBUILD_NONE))->name, "_rwSkyRasterExtRebuild+0x170");
}

// The case comes from the word, not from the format or the address: a table
// that gives the labels to other formats binds each address to the case of
// the format whose word it is, and a word rewritten after the binding is
// followed to the case bound at its new address.
TEST_F(SkyRebuildTest, TheWordDecidesTheCase) {
    // Each label address moved to the next case's format (NONE's to 1555's).
    auto moved = [](SkyRebuildCase k) { return (SkyRebuildCase)((k + SKY_REBUILD_CASES - 1) % SKY_REBUILD_CASES); };
    put_table([&](u32 i) { return label(moved(sky_rebuild_format_case(i + 1))); });
    std::string why;
    ASSERT_TRUE(bind_rebuild_cases(&why)) << why;
    expect_cases([](u32 index) { return sky_rebuild_format_case(index + 1); });
    EXPECT_STREQ(rt_find(label(SKY_REBUILD_NONE))->name, "_rwSkyRasterExtRebuild+0x170");

    // Rewritten without binding again: word i names the label now bound to case i % 8.
    auto rewritten = [](u32 i) { return (SkyRebuildCase)(i % SKY_REBUILD_CASES); };
    put_table([&](u32 i) { return label(moved(rewritten(i))); });
    expect_cases(rewritten);
}

// Any other word goes on as a jump: into the function it names, which
// returns to the rebuild's caller; the TEX0 words are left as they were.
TEST_F(SkyRebuildTest, AWordNamingAnotherFunctionIsATailCall) {
    constexpr u32 ELSEWHERE = 0x1E0000;
    fake(ELSEWHERE, [](EeCtx* c) { ret(c, 77u); });
    put_word(0x20, ELSEWHERE);
    RwSkyRasterExt::paletteUpload.set(c, ext(), 0x5000);
    RwSkyRasterExt::tex0Low.set(c, ext(), 0xDEAD);
    rebuild(32, 32, 8, 0x21);
    EXPECT_EQ(calls_to(ELSEWHERE).size(), 1u);
    EXPECT_EQ(c->r[R_V0].w[0], 77u);
    EXPECT_EQ(frees, std::vector<u32>{0x5000});
    EXPECT_EQ(RwSkyRasterExt::tex0Low.get(c, ext()), 0xDEADu);
    // The bound cases stay in place beside the fake.
    EXPECT_EQ(tex0_of(0x05), with(SKY_REBUILD_8888));
}

TEST_F(SkyRebuildDeathTest, AWordThatNamesNoCaseStops) {
    put_word(4, 0x00123456);
    EXPECT_EXIT(rebuild(8, 8, 32, 0x05), ::testing::ExitedWithCode(1),
                "call to 00123456, which is not a known function \\(from _rwSkyRasterExtRebuild\\)");
    put_word(4, addr_of::_rwSkyRasterExtRebuild);
    EXPECT_EXIT(rebuild(8, 8, 32, 0x05), ::testing::ExitedWithCode(1),
                "case table word 4 is 001D3F30, its own entry, which is no format case");
    // A case's label entered by a call of its own.
    EXPECT_EXIT(call(c, 0, label(SKY_REBUILD_PAL4_8888)), ::testing::ExitedWithCode(1),
                "_rwSkyRasterExtRebuild\\+0x140 entered outside its case table");
}

// An executable without the table (all words 0) binds nothing, and its
// rebuild stops at the word it reads.
TEST_F(SkyRebuildDeathTest, ATableOfZerosBindsNothing) {
    put_table([](u32) { return 0u; });
    std::string why;
    ASSERT_TRUE(bind_rebuild_cases(&why)) << why;
    for (int k = 0; k < SKY_REBUILD_CASES; k++) EXPECT_EQ(rt_find(label((SkyRebuildCase)k)), nullptr) << k;
    EXPECT_EXIT(rebuild(8, 8, 32, 0x05), ::testing::ExitedWithCode(1),
                "call to 00000000, which is not a known function");
}

// A table that is not the function's labels stops the start, naming the
// word and what it holds; nothing of it is bound.
TEST_F(SkyRebuildTest, TheBinderRefusesATableOfOtherWords) {
    struct Case {
        s32 index;
        u32 word;
        const char* message;
    } cases[] = {
        // A ninth label at a word no format reads.
        {0x30, 0x1D4200,
         "word 48 (format 0x31) is 001D4200, a ninth label, beside the seven formats' and 001D40A0 of word 1"},
        // Two formats with one label: PAL8 | 8888 given PAL8 | 1555's.
        {0x24, label(SKY_REBUILD_PAL8_1555), "word 36 (format 0x25) is 001D4040, as is word 32 (format 0x21)"},
        {0x04, label(SKY_REBUILD_888), "word 4 (format 0x05) is 001D4080, as is word 5 (format 0x06)"},
        // Outside the function's code: at or before its entry, unaligned, from the table on.
        {0x00, addr_of::_rwSkyRasterExtRebuild,
         "word 0 (format 0x01) is 001D3F30, no word-aligned address inside _rwSkyRasterExtRebuild"},
        {0x05, 0x0FFFFC, "word 5 (format 0x06) is 000FFFFC, no word-aligned"},
        {0x44, 0x1D4102, "word 68 (format 0x45) is 001D4102, no word-aligned"},
        {0x10, skyExtRebuildCaseTable, "word 16 (format 0x11) is 003BCCC0, no word-aligned"},
        {0x20, 0, "word 32 (format 0x21) is 00000000, no word-aligned"},
    };
    for (const Case& k : cases) {
        sky_rebuild_table_words([this](u32 at, u32 w) { st<u32>(c, at, w); });
        put_word(k.index, k.word);
        std::string why;
        EXPECT_FALSE(bind_rebuild_cases(&why)) << k.message;
        EXPECT_NE(why.find(k.message), std::string::npos) << why;
        EXPECT_EQ(why.find("skyExtRebuildCaseTable "), 0u) << why;
        EXPECT_EQ(rt_find(label(SKY_REBUILD_1555)), nullptr) << k.message;
        // The binder called by itself gives the same answer.
        char err[256] = "";
        EXPECT_FALSE(sky_rebuild_bind_cases(err, sizeof err));
        EXPECT_EQ(why, err);
    }
    // The table laid out by the codes binds again after the refusals.
    sky_rebuild_table_words([this](u32 at, u32 w) { st<u32>(c, at, w); });
    std::string why;
    ASSERT_TRUE(bind_rebuild_cases(&why)) << why;
    EXPECT_EQ(tex0_of(0x45), with(SKY_REBUILD_PAL4_8888));
}

}  // namespace
