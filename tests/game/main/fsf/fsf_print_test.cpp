// The print calls: formatting, positions, numbers, region lines and their
// alignment, and the measuring call.
#include "support/game/main/fsf/fsf_fixture.h"

namespace {
using C = FSFCurrent;
using S = FSFSystem;
// Guest address of the format string in each test. Argument strings go at 0x100 and 0x1000 above
// it, and results and spacing arrays at 0x7A0000, so none of them overlap.
constexpr u32 FMT = 0x790000;
}  // namespace

class PrintTest : public TextFixture {
protected:
    // Reads the text as the game formatted it. The bound of 2048 is above the 1023 bytes a text
    // may keep, so one that was not cut would show up as too long.
    std::string buffer() { return text(FSF_FORMAT_BUF, 2048); }
};

TEST_F(PrintTest, NoFontPrintsNothing) {
    call(c, 0, addr_of::FSF_RemoveFont, 0u);  // the font removed
    put_text(FMT, "AB");
    // A marker value: without a font the print calls must return before they touch the count.
    S::charCount.set(c, FSF_SYSTEM, 7);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_Print, FMT), 0.0f);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_PrintPos, 10, 20, FMT), 0.0f);
    EXPECT_EQ(fx(), 0.0f);
    EXPECT_EQ(S::charCount.get(c, FSF_SYSTEM), 7);
    u32 out = 0x7A0000;
    // Filled beforehand to show that a failed measurement still writes a width of 0 and does not
    // just return 0.
    wr32(c, out, 0x12345678);
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_CalDispSize, out, 0u, 0u, FMT), 0);
    EXPECT_EQ(rd32(c, out), 0u);
}

TEST_F(PrintTest, FormatsThroughTheGameFormatterAndCutsLongTexts) {
    put_text(FMT, "%d-%s");
    put_text(FMT + 0x100, "AB");
    // Five characters of 20 units each give 100.
    EXPECT_EQ(vcall<float>(c, 0, addr_of::FSF_Print, FMT, 42, FMT + 0x100), 100.0f);
    EXPECT_EQ(buffer(), "42-AB");
    // 1100 bytes of text: cut to 1023 on a character boundary (a Shift-JIS pair is not split).
    std::string big = "A" + std::string(1100, 'x');
    // The pairs start at index 1, so 'A' and 511 pairs make exactly 1023 bytes and the cut falls
    // between two characters.
    for (size_t i = 1; i + 1 < big.size(); i += 2) big[i] = '\x82', big[i + 1] = '\x60';
    put_text(FMT + 0x1000, big);
    put_text(FMT, "%s");
    // A guard byte just past the 1023 characters and their terminator.
    wr8(c, FSF_FORMAT_BUF + 1024, 0x55);
    vcall(c, 0, addr_of::FSF_Print, FMT, FMT + 0x1000);
    EXPECT_EQ(buffer().size(), 1023u);
    EXPECT_EQ(rd8(c, FSF_FORMAT_BUF + 1024), 0x55u);
    // Here the limit of 1023 would keep only the first byte of the pair, so the whole pair has to
    // go and 1022 bytes remain.
    big = std::string(1022, 'x') + "\x82\x60";
    put_text(FMT + 0x1000, big);
    vcall(c, 0, addr_of::FSF_Print, FMT, FMT + 0x1000);
    EXPECT_EQ(buffer().size(), 1022u);
}

TEST_F(PrintTest, PrintPosMapsThroughTheScale) {
    call(c, 0, addr_of::FSF_SetDispArea, 100u, 50u, 300u, 300u, 0u);
    put_text(FMT, "A");
    call(c, 0, addr_of::FSF_PrintPos, 10, 20, FMT);
    EXPECT_EQ(px(0), 110.0f);
    EXPECT_EQ(py(0), 70.0f);
    // The scale applies to the position inside the area, not to the area's origin: 100 + 10 * 2 =
    // 120 and 50 + 20 * 2 = 90.
    call(c, 0, addr_of::FSF_SetScale, 0, 0, 2.0f);
    call(c, 0, addr_of::FSF_PrintPos, 10, 20, FMT);
    EXPECT_EQ(px(1), 120.0f);
    EXPECT_EQ(py(1), 90.0f);
}

TEST_F(PrintTest, SpacingArrayPerCharacter) {
    const s8 sp[] = {5, -3, 7};
    for (u32 i = 0; i < 3; i++) wr8(c, 0x7A0000 + i, (u8)sp[i]);
    put_text(FMT, "A AA");
    call(c, 0, addr_of::FSF_SetSpaceSizeAS, 8u);
    // Each entry adds to the advance of the character at its index: 20 + 5, the space 8 - 3, 20 +
    // 7, then the last character at its bare 20. The space takes no glyph, so glyph 1 is the
    // second 'A', at 25 + 5 = 30.
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_CPrint, 0x7A0000u, FMT), 25.0f + 5.0f + 27.0f + 20.0f);
    EXPECT_EQ(px(1), 30.0f);
}

TEST_F(PrintTest, NumbersWithGrouping) {
    struct Case {
        s32 n;
        u32 flags;
        // Flag 0x2000 asks for the commas, and the further bit in 0xA000 appends a line break.
        const char* want;
    } cases[] = {{1234567, 0x2000, "1,234,567"}, {123456, 0x2000, "123,456"}, {12345, 0x2000, "12,345"},
                 {123, 0x2000, "123"},           {1234567, 0xA000, "1,234,567\n"}, {1234567, 0, "1234567"},
                 {-1234, 0x2000, "-1,234"},     {-123, 0x2000, "-,123"}};  // the sign counts as a digit
    for (auto& k : cases) {
        call(c, 0, addr_of::FSF_PrintNum, k.n, k.flags);
        EXPECT_EQ(buffer(), k.want) << k.n;
    }
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_PrintNum, 7, 0x4000u), 0.0f);  // region mode without a region
}

TEST_F(PrintTest, RegionLinesAreAligned) {
    // Alignment 1 is to the right: 100 - 40 leaves the first glyph at 60.
    call(c, 0, addr_of::FSF_SetRegion, 0, 100u, 1u);
    put_text(FMT, "AA");
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_PrintRegion, FMT), 40.0f);
    EXPECT_EQ(px(0), 60.0f);
    EXPECT_EQ(px(1), 80.0f);
    EXPECT_EQ(fx(), 140.0f);  // the last line: the focus goes on by the region width
    // Alignment 2 is centred: 10 + (100 - 40) / 2 = 40.
    call(c, 0, addr_of::FSF_SetRegion, 10, 100u, 2u);
    call(c, 0, addr_of::FSF_PrintRegion, FMT);
    EXPECT_EQ(px(2), 40.0f);
    // Alignment 3 spreads the line over the region: the 20 units left over by five glyphs are
    // shared among four gaps, 5 each. Four glyphs are already in use, so this line begins at glyph
    // 4.
    call(c, 0, addr_of::FSF_SetRegion, 0, 120u, 3u);
    put_text(FMT, "AAAAA");
    call(c, 0, addr_of::FSF_PrintRegion, FMT);
    for (int k = 0; k < 5; k++) EXPECT_EQ(px(4 + k), 20.0f * k + 5.0f * k) << k;
    call(c, 0, addr_of::FSF_SetRegion, 0, 0u, 0u);
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_PrintRegion, FMT), 0.0f);
}

TEST_F(PrintTest, RegionTextOfSeveralLines) {
    call(c, 0, addr_of::FSF_SetRegion, 0, 100u, 0u);
    put_text(FMT, "A\r\nAAA\r\nAA");
    EXPECT_EQ(call<float>(c, 0, addr_of::FSF_PrintRegion, FMT), 60.0f);
    EXPECT_EQ(py(3), 24.0f);
    EXPECT_EQ(py(5), 48.0f);
    EXPECT_EQ(fx(), 140.0f);
    call(c, 0, addr_of::FSF_ResetFocus);
    put_text(FMT, "A\n");
    call(c, 0, addr_of::FSF_PrintRegion, FMT);
    EXPECT_EQ(fx(), 0.0f);  // ends with a break: the start of the next line
    EXPECT_EQ(fy(), 24.0f);
    // A line longer than the line buffer is cut, its break kept.
    call(c, 0, addr_of::FSF_ResetFocus);
    put_text(FMT, std::string(300, 'A') + "\nA");
    // A guard byte just behind the 256-byte line buffer. The last glyph's place on the second line
    // then shows that the break outlived the cut.
    wr8(c, FSF_LINE_BUF + 256, 0x66);
    call(c, 0, addr_of::FSF_PrintRegion, FMT);
    EXPECT_EQ(rd8(c, FSF_LINE_BUF + 256), 0x66u);
    EXPECT_EQ(py(used() - 1), 24.0f);
}

TEST_F(PrintTest, MeasuringLeavesNoTrace) {
    put_text(FMT, "AA<CL=$00FF00>\nAAA");
    u32 out = 0x7A0000;
    std::vector<u8> before;
    // Measuring works on the live print state, so the 76 bytes of current settings and 32 bytes of
    // the system block are saved here and compared afterwards. The colour tag in the text would
    // change the settings if they were not put back.
    for (u32 i = 0; i < 76; i++) before.push_back(rd8(c, FSF_CUR + i));
    for (u32 i = 0; i < 32; i++) before.push_back(rd8(c, FSF_SYSTEM + 180 + i));
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_CalDispSize, out, out + 4, out + 8, FMT), 1);
    EXPECT_EQ(ld<float>(c, out), 60.0f);
    EXPECT_EQ(ld<float>(c, out + 4), 48.0f);
    // Neither the tag nor the line break counts as a character: 2 + 3 = 5.
    EXPECT_EQ(rd32(c, out + 8), 5u);
    for (u32 i = 0; i < 76; i++) EXPECT_EQ(rd8(c, FSF_CUR + i), before[i]) << i;
    for (u32 i = 0; i < 32; i++) EXPECT_EQ(rd8(c, FSF_SYSTEM + 180 + i), before[76 + i]) << i;
    EXPECT_EQ(used(), 0);
    put_text(FMT, std::string(26, 'A'));  // 520 > 512
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_CalDispSize, 0u, 0u, 0u, FMT), 0);
}

TEST_F(PrintTest, MeasuringShiftJisLinesOfFontHeight) {
    put_text(FMT, "\x82\x60\x82\x60\n\x82\x60");
    u32 out = 0x7A0000;
    call(c, 0, addr_of::FSF_CalDispSize, out, out + 4, 0u, FMT);
    // Two characters of 16 make the width, and two lines of 16 the height, where lines with ASCII
    // text are 24 high.
    EXPECT_EQ(ld<float>(c, out), 32.0f);
    EXPECT_EQ(ld<float>(c, out + 4), 32.0f);
}
