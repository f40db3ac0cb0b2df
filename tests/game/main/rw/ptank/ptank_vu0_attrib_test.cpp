// The colour, texture-coordinate and normal instancers: the words each
// vertex gets, plain and fast paths alike, the scratchpad blocks, and the
// calls handed to the tank's fill and copy routines.
#include "support/game/main/rw/ptank/ptank_vu0_fixture.h"

namespace {
using D = RpPTankInstanceData;
constexpr u32 SRC = 0x00C00000, CANARY = 0xCCCCCCCC;
}  // namespace

// Instancers run through the fixture while the four fill and copy routines log their calls. A test
// can therefore check both the words that land in guest memory and whether a fast path used one of
// these routines, with which address and size.
class PTankAttribTest : public PTankVu0Fixture {
protected:
    std::vector<std::string> helpers;  // calls of the fill and copy routines
    void SetUp() override {
        PTankVu0Fixture::SetUp();
        auto wrap = [this](u32 addr, GuestFn real, const char* name) {
            fake(addr, [this, real, name](EeCtx* c) {
                char b[96];
                snprintf(b, sizeof b, "%s %x %x %x", name, arg(c, 0), arg(c, 1), arg(c, 2));
                helpers.push_back(b);
                real(c);
            }, name);
        };
        wrap(addr_of::_rptankscrMemCopy, _rptankscrMemCopy, "copy");
        wrap(addr_of::_rptankscrMemSet32, _rptankscrMemSet32, "set32");
        wrap(addr_of::_rptankscrMemSet128, _rptankscrMemSet128, "set128");
        wrap(addr_of::_rptankscrMemSet256, _rptankscrMemSet256, "set256");
    }
    // The count is in words, not bytes. Tests fill a little more than the expected output, so a
    // word that should stay untouched can be compared with CANARY afterwards.
    void canary(u32 at, u32 words) {
        for (u32 i = 0; i < words; i++) st<u32>(c, at + 4 * i, CANARY);
    }
    // Builds an expected log line in the same format as the wrapper in SetUp, so the two format
    // strings must change together. Sizes appear in hex: 80 bytes is logged as 50.
    static std::string h(const char* name, u32 a, u32 b, u32 x) {
        char s[96];
        snprintf(s, sizeof s, "%s %x %x %x", name, a, b, x);
        return s;
    }
};

// ---- Colours -----------------------------------------------------------------------

TEST_F(PTankAttribTest, ColourPerParticleBlocks) {
    // The low bits hold the index, which stays below 1635 and so never carries into the top byte.
    // Each source word is therefore different, and a colour given to the wrong particle shows up.
    for (u32 i = 0; i < 1635; i++) st<u32>(c, SRC + 4 * i, 0x01000000u * (i & 0xFF) + i);
    lock(D::colors, SRC, 4);
    out(OUT, 4);
    struct Case { s32 n; std::vector<std::string> want; };
    // A quadword holds four colours, and each particle's output is one quadword. A full block is
    // 204 quadwords in and 816 out, with the output placed at 0xCC0 = 204 * 16. Up to three
    // particles left over start no transfer, so 817 has the same list as 816, and 1635 is two full
    // blocks plus three.
    const Case cases[] = {
        {3, {}},
        {816, {to(0, SRC, 204), from(0xCC0, OUT, 816)}},
        {817, {to(0, SRC, 204), from(0xCC0, OUT, 816)}},
        {820, {to(0, SRC, 204), from(0xCC0, OUT, 816), to(0, SRC + 3264, 1), from(0xCC0, OUT + 13056, 4)}},
        {1635, {to(0, SRC, 204), from(0xCC0, OUT, 816), to(0, SRC + 3264, 204), from(0xCC0, OUT + 13056, 816)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        canary(OUT, 4 * (u32)k.n + 4);
        steps.clear();
        attrib(addr_of::rpPTankSkyInsColorPP, k.n);
        EXPECT_EQ(transfers(), k.want);
        bool same = true;
        // Output word i belongs to particle i / 4, so all four vertices repeat one source word.
        // The loop stops at the first mismatch and reports once, rather than once for each of
        // thousands of words.
        for (u32 i = 0; i < 4 * (u32)k.n && same; i++) same = w(OUT + 4 * i) == w(SRC + 4 * (i / 4));
        EXPECT_TRUE(same);
        // The first word after n quadwords must still be the canary. This matters most for counts
        // such as 3 and 817, where the leftover particles must not be rounded up to a group of
        // four.
        EXPECT_EQ(w(OUT + 16 * (u32)k.n), CANARY);
    }
    steps.clear();
    attrib(addr_of::rpPTankSkyInsColorPP, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"F", "f", "t"}));
}

TEST_F(PTankAttribTest, ColourPlainAndFastPathsWriteTheSameWords) {
    for (u32 i = 0; i < 64; i++) st<u32>(c, SRC + 4 * i, 0xF0000000u + i * 0x01010101u);
    // Per particle at stride 8: the word at +8i on all four vertices.
    lock(D::colors, SRC, 8);
    // The source stride of 8 keeps this run off the packed route. It also logs no helper call,
    // which the exact list expected after the per-vertex copy below depends on.
    out(OUT, 4);
    attrib(addr_of::rpPTankSkyInsColorPP, 5);
    for (u32 i = 0; i < 20; i++) EXPECT_EQ(w(OUT + 4 * i), w(SRC + 8 * (i / 4)));
    // Per vertex: stride 16 is one copy of 16n bytes; stride 20 skips the fifth word.
    lock(D::vertexColors, SRC, 16);
    attrib(addr_of::rpPTankSkyInsColorPV, 5);
    EXPECT_EQ(helpers, (std::vector<std::string>{h("copy", OUT, SRC, 80)}));
    for (u32 i = 0; i < 20; i++) EXPECT_EQ(w(OUT + 4 * i), w(SRC + 4 * i));
    lock(D::vertexColors, SRC, 20);
    attrib(addr_of::rpPTankSkyInsColorPV, 3);
    // The source index steps 20 bytes per particle and 4 per vertex. Output word 5 is vertex 1 of
    // particle 1 and comes from SRC + 24, so the word at SRC + 16 is skipped.
    for (u32 i = 0; i < 12; i++) EXPECT_EQ(w(OUT + 4 * i), w(SRC + 20 * (i / 4) + 4 * (i % 4)));
    // Constant per-vertex colours: fast at 4, the plain loop at 8 leaves every second word.
    for (u32 k = 0; k < 4; k++) D::constVertexColors.set(c, ID, k, 0xC0 + k);
    helpers.clear();
    attrib(addr_of::rpPTankSkyInsColorPVC, 3);
    ASSERT_EQ(helpers.size(), 1u);
    // Three particles of 16 bytes give the size 0x30. The comparison stops after the size, so the
    // third argument is left open.
    EXPECT_EQ(helpers[0].substr(0, 18), "set128 1900000 30 ");
    for (u32 i = 0; i < 12; i++) EXPECT_EQ(w(OUT + 4 * i), 0xC0 + i % 4);
    canary(OUT, 32);
    out(OUT, 8);
    attrib(addr_of::rpPTankSkyInsColorPVC, 2);
    // At stride 8 a vertex takes two words and only the first is written. Word 6 is vertex 3 and
    // holds 0xC3, word 8 starts the second particle with 0xC0 again, and odd words keep the
    // canary.
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(w(OUT + 4 * i), i % 2 ? CANARY : 0xC0 + (i / 2) % 4);
    // One constant colour.
    D::constColor.set(c, ID, 0x7F3F1F0Fu);
    out(OUT, 4);
    helpers.clear();
    attrib(addr_of::rpPTankSkyInsColorPPC, 5);
    EXPECT_EQ(helpers, (std::vector<std::string>{h("set32", OUT, 80, 0x7F3F1F0F)}));
    for (u32 i = 0; i < 20; i++) EXPECT_EQ(w(OUT + 4 * i), 0x7F3F1F0Fu);
    out(OUT, 12);
    canary(OUT, 24);
    attrib(addr_of::rpPTankSkyInsColorPPC, 2);
    // Stride 12 makes three words per vertex, so two particles span 24 words and the colour lands
    // on every third one.
    for (u32 i = 0; i < 24; i++) EXPECT_EQ(w(OUT + 4 * i), i % 3 ? CANARY : 0x7F3F1F0Fu);
}

TEST_F(PTankAttribTest, ZeroCountsWriteNothingOrCallTheirRoutineWithSizeZero) {
    lock(D::colors, SRC, 8);
    lock(D::vertexColors, SRC, 16);
    out(OUT, 4);
    canary(OUT, 4);
    attrib(addr_of::rpPTankSkyInsColorPP, 0);
    attrib(addr_of::rpPTankSkyInsColorPV, 0);
    attrib(addr_of::rpPTankSkyInsColorPVC, 0);
    attrib(addr_of::rpPTankSkyInsColorPPC, 0);
    EXPECT_EQ(w(OUT), CANARY);
    // Four instancers ran but three calls are expected: the per-particle colours use none of the
    // logged routines, while the other three still call theirs with size zero.
    ASSERT_EQ(helpers.size(), 3u);
    EXPECT_EQ(helpers[0], h("copy", OUT, SRC, 0));
    EXPECT_EQ(helpers[1].substr(0, 17), "set128 1900000 0 ");
    EXPECT_EQ(helpers[2], h("set32", OUT, 0, 0));
    helpers.clear();
    lock(D::uv4, SRC, 32);
    out(OUT, 8);
    attrib(addr_of::rpPTankSkyInsUV4, 0);
    attrib(addr_of::rpPTankSkyInsUV2C, 0);
    attrib(addr_of::rpPTankSkyInsUV4C, 0);
    ASSERT_EQ(helpers.size(), 3u);
    EXPECT_EQ(helpers[0], h("copy", OUT, SRC, 0));
    EXPECT_EQ(w(OUT), CANARY);
}

// ---- Texture coordinates --------------------------------------------------------------

TEST_F(PTankAttribTest, TwoPairsSpreadCrosswiseOnBothPaths) {
    const float e[4] = {0, 0, 1, 1};
    for (u32 k = 0; k < 4; k++) st<float>(c, SRC + 4 * k, e[k]), st<float>(c, SRC + 16 + 4 * k, e[k] + 2);
    // The element holds u0, v0, u1, v1, and the vertices get (u0, v1), (u1, v1), (u1, v0), (u0,
    // v0). With pairs (0, 0) and (1, 1) that gives the eight values here. The second particle's
    // inputs are all 2 larger, and so are its outputs.
    const float want[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (s32 stride : {16, 20}) {
        SCOPED_TRACE(stride);
        // The stride 16 pass has to come first. This rewrite moves the second element to +20 and
        // puts the canary at +16, where the packed pass read that element's first word.
        if (stride == 20)  // the fifth word of an element is never read
            for (u32 k = 0; k < 4; k++) st<float>(c, SRC + 20 + 4 * k, e[k] + 2), st<u32>(c, SRC + 16, CANARY);
        lock(D::uv2, SRC, stride);
        out(OUT, 8);
        attrib(addr_of::rpPTankSkyInsUV2, 2);
        for (u32 i = 0; i < 8; i++) EXPECT_EQ(f(OUT + 4 * i), want[i]) << i;
        for (u32 i = 0; i < 8; i++) EXPECT_EQ(f(OUT + 32 + 4 * i), want[i] + 2) << i;
    }
    // The same two pairs as constants, filled for every particle.
    for (u32 k = 0; k < 4; k++) D::constUVs.set(c, ID, k, float_bits(e[k]));
    // Three particles take 24 words, and the extra one is the guard checked at OUT + 96.
    canary(OUT, 3 * 8 + 1);
    attrib(addr_of::rpPTankSkyInsUV2C, 3);
    EXPECT_EQ(helpers.size(), 1u);
    EXPECT_EQ(helpers[0].substr(0, 18), "set256 1900000 60 ");
    for (u32 i = 0; i < 24; i++) EXPECT_EQ(f(OUT + 4 * i), want[i % 8]) << i;
    EXPECT_EQ(w(OUT + 96), CANARY);
    out(OUT, 12);  // the plain loop of the constants
    attrib(addr_of::rpPTankSkyInsUV2C, 1);
    for (u32 v = 0; v < 4; v++) EXPECT_EQ(f(OUT + 12 * v + 4), want[2 * v + 1]);
}

TEST_F(PTankAttribTest, TwoPairBlocks) {
    lock(D::uv2, SRC, 16);
    out(OUT, 8);
    struct Case { s32 n; std::vector<std::string> want; };
    // An element is one quadword and its output two, so a block of 341 uses 341 + 682 = 1023 of
    // the scratchpad's 1024 quadwords. The output starts at 0x1550 = 341 * 16. Particle 342 begins
    // a second block, with the source 5456 bytes and the output 10912 bytes further on.
    const Case cases[] = {
        {341, {to(0, SRC, 341), from(0x1550, OUT, 682)}},
        {342, {to(0, SRC, 341), from(0x1550, OUT, 682), to(0, SRC + 5456, 1), from(0x1550, OUT + 10912, 2)}},
        {682, {to(0, SRC, 341), from(0x1550, OUT, 682), to(0, SRC + 5456, 341), from(0x1550, OUT + 10912, 682)}},
    };
    for (u32 i = 0; i < 4 * 682; i++) st<u32>(c, SRC + 4 * i, i);
    for (const Case& k : cases) {
        steps.clear();
        attrib(addr_of::rpPTankSkyInsUV2, k.n);
        EXPECT_EQ(transfers(), k.want) << k.n;
    }
    bool same = true;  // the last run's 682 particles, crosswise
    for (u32 i = 0; i < 682 && same; i++)
        for (u32 v = 0; v < 4; v++) {
            // Source words hold their own index, so the expected values are indices too. For
            // particle 1, words 4 to 7, vertex 1 gets u1 = 6 here and v1 = 7 on the next line.
            same &= w(OUT + 32 * i + 8 * v) == 4 * i + (v == 1 || v == 2 ? 2 : 0);
            same &= w(OUT + 32 * i + 8 * v + 4) == 4 * i + (v < 2 ? 3 : 1);
        }
    EXPECT_TRUE(same);
    steps.clear();
    attrib(addr_of::rpPTankSkyInsUV2, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"F", "f", "t"}));
}

TEST_F(PTankAttribTest, FourPairs) {
    for (u32 i = 0; i < 24; i++) st<u32>(c, SRC + 4 * i, 0x100 + i);
    lock(D::uv4, SRC, 32);
    out(OUT, 8);
    attrib(addr_of::rpPTankSkyInsUV4, 3);
    EXPECT_EQ(helpers, (std::vector<std::string>{h("copy", OUT, SRC, 96)}));
    for (u32 i = 0; i < 24; i++) EXPECT_EQ(w(OUT + 4 * i), 0x100 + i);
    // Plain loop (t = 8, stride 40): pair k of each element to vertex k.
    lock(D::uv4, SRC, 40);
    canary(OUT, 24);
    attrib(addr_of::rpPTankSkyInsUV4, 2);
    // An element at stride 40 spans ten words, of which eight are used. Output word 9 is the
    // second word of particle 1 and expects 0x100 + 10 + 1.
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(w(OUT + 4 * i), 0x100 + 10 * (i / 8) + i % 8);
    // Four constant pairs at t = 16: u and v at +0 and +4 of every step.
    for (u32 k = 0; k < 8; k++) D::constUVs.set(c, ID, k, 0x200 + k);
    out(OUT, 16);
    canary(OUT, 32);
    attrib(addr_of::rpPTankSkyInsUV4C, 2);
    // Four words make a vertex here. Word 9 is the v of vertex 2 and expects 0x205, while words 10
    // and 11 stay canaries.
    for (u32 i = 0; i < 32; i++) EXPECT_EQ(w(OUT + 4 * i), (i % 4) < 2 ? 0x200 + (i / 4) % 4 * 2 + i % 4 : CANARY);
    out(OUT, 8);
    helpers.clear();
    attrib(addr_of::rpPTankSkyInsUV4C, 2);
    EXPECT_EQ(helpers.size(), 1u);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(w(OUT + 4 * i), 0x200 + i % 8);
}

// ---- Normals -----------------------------------------------------------------------

TEST_F(PTankAttribTest, NormalsToEveryVertexLeavingTheFourthWords) {
    vec(SRC, 0, 0, 1);
    // A recognisable fourth source word, which must not reach the output: the fourth words there
    // keep the canary.
    st<u32>(c, SRC + 12, 0x12345678);
    vec(SRC + 16, 0.5f, -1, 2);
    lock(D::normals, SRC, 16);
    out(OUT, 16);
    canary(OUT, 32);
    attrib(addr_of::rpPTankSkyInsNormals, 1);
    for (u32 v = 0; v < 4; v++) {
        EXPECT_EQ(vtx(OUT, 0, v), v3(0, 0, 1));
        EXPECT_EQ(w(OUT + 16 * v + 12), CANARY);
    }
    EXPECT_EQ(w(OUT + 64), CANARY);
    for (s32 n : {0, -2}) {
        canary(OUT, 4);
        attrib(addr_of::rpPTankSkyInsNormals, n);
        EXPECT_EQ(w(OUT), CANARY);
    }
    // Packed at 12 and at 16: the same output.
    for (u32 i = 0; i < 3; i++) vec(SRC + 0x100 + 12 * i, (float)i, 1, 2), vec(SRC + 0x200 + 16 * i, (float)i, 1, 2);
    lock(D::normals, SRC + 0x100, 12);
    attrib(addr_of::rpPTankSkyInsNormals, 3);
    std::vector<u32> a;
    // The 48 words are three particles of four 16-byte vertices, fourth words included. They are
    // saved because the stride 16 run writes to the same place.
    for (u32 i = 0; i < 48; i++) a.push_back(w(OUT + 4 * i));
    lock(D::normals, SRC + 0x200, 16);
    attrib(addr_of::rpPTankSkyInsNormals, 3);
    for (u32 i = 0; i < 48; i++) EXPECT_EQ(w(OUT + 4 * i), a[i]) << i;
    // A check against known values, since two runs that were wrong in the same way would still
    // compare equal.
    EXPECT_EQ(vtx(OUT, 2, 3), v3(2, 1, 2));
}
