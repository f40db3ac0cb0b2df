// In-text tags: the 22 forms, values, nesting bounds and the '>' scan.
#include "support/game/main/fsf/fsf_fixture.h"

namespace {
using C = FSFCurrent;
using T = FSFTagStack;
constexpr u32 STACK = FSF_TAG_STACK;
}  // namespace

class TagTest : public TextFixture {
protected:
    // Returns how many bytes the parser consumed, from '<' up to and including '>'. 0 means that
    // the text is no tag and the pointer did not move.
    u32 parse(const std::string& s) {
        put_text(TEXT, s);
        return call<u32>(c, 0, addr_of::FSF_ParseTag, TEXT, STACK) - TEXT;
    }
    // What the last tag changed: 1 for the scale, 2 for the colour or alpha, 0 for the other
    // settings and for tags without effect.
    s32 result() { return T::tagResult.get(c, STACK); }
};

TEST_F(TagTest, TheTwentyTwoForms) {
    struct Case {
        const char* open;
        const char* close;
        std::function<u32()> get;
        // The value expected after the opening tag, and the one expected both before it and after
        // the closing tag. <FS=24> gives the scale 24 / 16 = 1.5, <AL=300> keeps the low byte, 300
        // - 256 = 44, and <CL> stores red in the lowest byte and leaves the alpha alone.
        u32 set_to, before;
        s32 result;
    } cases[] = {
        {"<SC=1.5>", "</SC>", [&] { return float_bits(C::fontScale.get(c, FSF_CUR)); }, float_bits(1.5f), float_bits(1.0f), 1},
        {"<FS=24>", "</FS>", [&] { return float_bits(C::fontScale.get(c, FSF_CUR)); }, float_bits(1.5f), float_bits(1.0f), 1},
        {"<CL=$FF8000>", "</CL>", [&] { return C::fontColor.get(c, FSF_CUR); }, 0xFF0080FFu, 0xFFFFFFFFu, 2},
        {"<AL=300>", "</AL>", [&] { return C::fontColor.get(c, FSF_CUR) >> 24; }, 44u, 255u, 2},
        {"<FN=1>", "</FN>", [&] { return (u32)C::fontId.get(c, FSF_CUR); }, 1u, 0u, 0},
        {"<CN=-2>", "</CN>", [&] { return (u32)(u8)C::canning.get(c, FSF_CUR); }, 0xFEu, 0u, 0},
        {"<SA=7>", "</SA>", [&] { return (u32)C::spaceSizeAS.get(c, FSF_CUR); }, 7u, 20u, 0},
        {"<SS=9>", "</SS>", [&] { return (u32)C::spaceSizeSJ.get(c, FSF_CUR); }, 9u, 16u, 0},
        {"<TB=8>", "</TB>", [&] { return (u32)C::tabSize.get(c, FSF_CUR); }, 8u, 4u, 0},
        {"<BL=2>", "</BL>", [&] { return (u32)C::baseLine.get(c, FSF_CUR); }, 2u, 0u, 0},
        {"<PR=$10>", "</PR>", [&] { return (u32)C::priority.get(c, FSF_CUR); }, 16u, 1u, 0},
    };
    // The cases share one print state, so each closing tag must restore its setting before the
    // next case checks its starting value.
    for (auto& k : cases) {
        EXPECT_EQ(k.get(), k.before) << k.open;
        EXPECT_EQ(parse(std::string(k.open) + "A"), strlen(k.open)) << k.open;
        EXPECT_EQ(k.get(), k.set_to) << k.open;
        EXPECT_EQ(result(), k.result) << k.open;
        EXPECT_EQ(parse(std::string(k.close) + "A"), strlen(k.close)) << k.close;
        EXPECT_EQ(k.get(), k.before) << k.close;
        EXPECT_EQ(result(), k.result) << k.close;
    }
}

TEST_F(TagTest, NotATag) {
    // Lower case, an unknown name and a name without a value are all left in the text unread.
    for (const char* s : {"<cl=$FF0000>", "<XY=1>", "<CL", "</XY>"}) {
        EXPECT_EQ(parse(s), 0u) << s;
        EXPECT_EQ(result(), 0) << s;
    }
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR), 0xFFFFFFFFu);
}

TEST_F(TagTest, NestingRestoresInReverseAndStopsAtTheBounds) {
    // The value is red first and red is stored lowest, so the low byte of the colour tells which
    // tag is in force.
    const char* cols[] = {"<CL=$010000>", "<CL=$020000>", "<CL=$030000>", "<CL=$040000>"};
    for (auto s : cols) parse(s);
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR) & 0xFF, 4u);
    EXPECT_EQ(parse("<CL=$050000>B"), 12u);  // a fifth: consumed, no effect
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR) & 0xFF, 4u);
    EXPECT_EQ(result(), 0);
    // Each opening tag saved the colour it replaced, so the stack holds 255, 1, 2, 3 and unwinds
    // from its end.
    for (u32 want : {3u, 2u, 1u, 255u}) {
        parse("</CL>");
        EXPECT_EQ(C::fontColor.get(c, FSF_CUR) & 0xFF, want);
    }
    EXPECT_EQ(parse("</CL>x"), 5u);  // nothing saved: consumed, no effect
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR) & 0xFF, 255u);
    // Saved entries beyond the depth were not disturbed.
    EXPECT_EQ(rd8(c, STACK + 16), 255u);
    // Entries are three bytes each, so the fourth starts at 9. It still holds 3, since closing a
    // tag does not wipe its entry and the fifth tag wrote nothing.
    EXPECT_EQ(rd8(c, STACK + 16 + 9), 3u);
}

TEST_F(TagTest, ScaleTagsShareOneStack) {
    parse("<SC=3>");
    // The closing name need not match the opening one: </FS> takes back the scale that <SC> saved.
    parse("</FS>");
    EXPECT_EQ(C::fontScale.get(c, FSF_CUR), 1.0f);
}

TEST_F(TagTest, ValuesAndTheCloseScan) {
    EXPECT_EQ(parse("</CL junk>A"), 10u);  // characters before '>' are ignored
    EXPECT_EQ(parse("<CL=100,050,025>"), 16u);  // decimal fields of four characters
    // Each field is three digits and a separator: red 100, green 50, blue 25.
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR) & 0xFFFFFF, (25u << 16) | (50u << 8) | 100u);
    EXPECT_EQ(parse("<TB=$123456789>"), 15u);  // eight or more hex digits read as nothing
    EXPECT_EQ(C::tabSize.get(c, FSF_CUR), 0u);
    std::string long_value = "<SA=" + std::string(80, '1');
    put_text(TEXT, long_value + ">");
    // The parser's frame lies below the caller's stack pointer, so a value of 80 digits written
    // past its buffer would climb into the bytes marked here.
    u32 sp = c->r[R_SP].w[0];
    for (u32 i = 0; i < 64; i++) wr8(c, sp + i, 0x77);  // what lies above the parser's value buffer
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_ParseTag, TEXT, STACK), TEXT + long_value.size() + 1);
    for (u32 i = 0; i < 64; i++) ASSERT_EQ(rd8(c, sp + i), 0x77u) << i;
    // No '>' before the end: the scan stops at the terminator.
    EXPECT_EQ(parse("<BL=1"), 5u);
    // The value before the terminator still takes effect.
    EXPECT_EQ(C::baseLine.get(c, FSF_CUR), 1u);
}
