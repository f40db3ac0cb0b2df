// The unrotated position instancers: corner values, the centre offset, the
// fourth words, the scratchpad blocks and their transfers, and the
// scratchpad path against the direct path on the same particles.
#include "support/game/main/rw/ptank/ptank_vu0_fixture.h"

namespace {
using D = RpPTankInstanceData;
// These buffers hold the same particles as the packed ones but at wider strides. The stride is
// what sends an instancer down its direct path, so both paths can be compared on equal input.
constexpr u32 POS32 = 0x00C80000, SIZES16 = 0x00D40000, MATS80 = 0x00F00000;

// A fixed seed and unsigned arithmetic that wraps at 32 bits give the same sequence on every run,
// so a failure can be repeated. The top 24 bits of the state are divided by 2^24, which a float
// holds exactly, giving a fraction from 0 up to but not including 1.
struct Rng {
    u32 s = 12345;
    float next(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * (float)(s >> 8) / 16777216.0f;
    }
};
}  // namespace

// Most tests here run one instancer twice, once on packed input that goes through the scratchpad
// in blocks and once on widely spaced input that it reads directly, then compare the vertices bit
// for bit. Small hand-worked quads fix the absolute values, which a comparison between the two
// paths cannot do.
class PTankPositionTest : public PTankVu0Fixture {
protected:
    // n random positions at stride 16 at POS and the same at stride 32 at POS32.
    void random_positions(u32 n, Rng& g) {
        for (u32 i = 0; i < n; i++) {
            for (u32 k = 0; k < 4; k++) {
                float v = g.next(-100, 100);
                st<float>(c, POS + 16 * i + 4 * k, v);
                st<float>(c, POS32 + 32 * i + 4 * k, v);
            }
        }
    }
    void random_sizes(u32 n, Rng& g) {
        for (u32 i = 0; i < 2 * n; i++) {
            float v = g.next(0, 5);
            st<float>(c, SIZES + 4 * i, v);
            // Word i is the width or height of particle i / 2. For i = 5, the height of particle
            // 2, the packed copy is at +20 and the wide one at +36.
            st<float>(c, SIZES16 + 16 * (i / 2) + 4 * (i % 2), v);
        }
    }
    void random_matrices(u32 n, Rng& g) {
        for (u32 i = 0; i < 16 * n; i++) {
            float v = g.next(-10, 10);
            st<float>(c, MATS + 4 * i, v);
            // Sixteen words make a matrix, and the wide copy leaves 16 unused bytes after each.
            // Word 17 goes to +68 in the packed buffer and to +84 here.
            st<float>(c, MATS80 + 80 * (i / 16) + 4 * (i % 16), v);
        }
    }
    void constant_size(float sx, float sy) {
        D::sizeX.set(c, ID, sx);
        D::sizeY.set(c, ID, sy);
    }
    void centre(float cx, float cy) {
        D::centerX.set(c, ID, cx);
        D::centerY.set(c, ID, cy);
    }
    void quad(u32 base, u32 i, Vec3 a, Vec3 b, Vec3 cc, Vec3 d) {
        EXPECT_EQ(vtx(base, i, 0), a);
        EXPECT_EQ(vtx(base, i, 1), b);
        EXPECT_EQ(vtx(base, i, 2), cc);
        EXPECT_EQ(vtx(base, i, 3), d);
    }
};

// ---- Constant size ---------------------------------------------------------------

TEST_F(PTankPositionTest, ConstantSizeQuadsOnBothPaths) {
    constant_size(2, 4);
    for (s32 stride : {16, 32}) {
        SCOPED_TRACE(stride);
        lock(D::positions, POS, stride);
        vec(POS, 10, 20, 30);
        vec(POS + (u32)stride, -1, -2, -3);
        out(OUT, 16);
        pos(addr_of::rpPTankSkyInsPosNCCSNR, 2);
        // Half the size is applied along each axis, so 2 by 4 gives 1 across and 2 up. The corners
        // run -right -up, +right -up, +right +up, -right +up around (10, 20, 30).
        quad(OUT, 0, v3(9, 18, 30), v3(11, 18, 30), v3(11, 22, 30), v3(9, 22, 30));
        quad(OUT, 1, v3(-2, -4, -3), v3(0, -4, -3), v3(0, 0, -3), v3(-2, 0, -3));
        centre(0.5f, -1);
        pos(addr_of::rpPTankSkyInsPosCCCSNR, 1);
        // The centre moves the whole quad along the axes and is not scaled by the size: 0.5 adds
        // 0.5 to x, and -1 takes 1 from y although the height is 4.
        quad(OUT, 0, v3(9.5f, 17, 30), v3(11.5f, 17, 30), v3(11.5f, 21, 30), v3(9.5f, 21, 30));
        centre(0, 0);
    }
}

TEST_F(PTankPositionTest, CentreOffsetZeroIsBitEqualAndTheFourthWordsAreTheRegisters) {
    Rng g;
    random_positions(300, g);
    vec(RIGHT, 0.3f, -0.7f, 0.2f);
    vec(UP, 0.1f, 0.5f, 0.9f);
    constant_size(1.7f, 0.3f);
    centre(0, 0);
    lock(D::positions, POS, 16);
    out(OUT, 16);
    pos(addr_of::rpPTankSkyInsPosNCCSNR, 300);
    out(OUT2, 16);
    pos(addr_of::rpPTankSkyInsPosCCCSNR, 300);
    EXPECT_EQ(blocks(OUT, 300, false), blocks(OUT2, 300, false));
    // Direct path: the fourth word of vertex k is VF(4 + k)'s w as it was.
    for (u32 k = 0; k < 4; k++) vf_fill(4 + k, 0x11110000 + k);
    lock(D::positions, POS32, 32);
    out(OUT, 16);
    pos(addr_of::rpPTankSkyInsPosNCCSNR, 2);
    for (u32 i = 0; i < 2; i++)
        for (u32 k = 0; k < 4; k++) EXPECT_EQ(w(OUT + 64 * i + 16 * k + 12), 0x11110000 + k);
}

TEST_F(PTankPositionTest, ConstantSizeScratchpadBlocks) {
    constant_size(1, 1);
    lock(D::positions, POS, 16);
    out(OUT, 16);
    pos(addr_of::rpPTankSkyInsPosNCCSNR, 0);
    // With no particles nothing is transferred, but the waits still run. The centred form ends
    // with a different wait, so the two lists are checked separately.
    EXPECT_EQ(steps, (std::vector<std::string>{"F", "f", "f"}));
    steps.clear();
    pos(addr_of::rpPTankSkyInsPosCCCSNR, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"F", "f", "t"}));
    steps.clear();
    pos(addr_of::rpPTankSkyInsPosNCCSNR, 205);
    // The full order for a block of 204 and a block of one. Each upload is followed by a wait
    // before its particles are used, and each write-back is preceded by a wait for the one before,
    // so a block is not overwritten while it is still moving.
    EXPECT_EQ(steps, (std::vector<std::string>{"F", "f", "f", "f", "t", to(0, POS, 204), "t", "f", "t",
                                               from(0xCC0, OUT, 816), "f", "t", to(0, POS + 3264, 1), "t", "f",
                                               "t", from(0xCC0, OUT + 13056, 4)}));
    struct Case { s32 n; std::vector<std::string> want; };
    // A position is one quadword and its quad four, so 204 particles fill 1020 of the scratchpad's
    // 1024 quadwords. The output area stays at 0xCC0 even for a short block. Each full block moves
    // the source on by 3264 bytes and the output by 13056, and 409 leaves one particle for a third
    // block.
    const Case cases[] = {
        {204, {to(0, POS, 204), from(0xCC0, OUT, 816)}},
        {408, {to(0, POS, 204), from(0xCC0, OUT, 816), to(0, POS + 3264, 204), from(0xCC0, OUT + 13056, 816)}},
        {409, {to(0, POS, 204), from(0xCC0, OUT, 816), to(0, POS + 3264, 204), from(0xCC0, OUT + 13056, 816),
               to(0, POS + 6528, 1), from(0xCC0, OUT + 26112, 4)}},
    };
    for (const Case& k : cases) {
        steps.clear();
        pos(addr_of::rpPTankSkyInsPosNCCSNR, k.n);
        EXPECT_EQ(transfers(), k.want) << k.n;
    }
}

TEST_F(PTankPositionTest, ConstantSizeScratchpadEqualsDirectPath) {
    Rng g;
    random_positions(409, g);
    vec(RIGHT, 0.6f, 0.2f, -0.3f);
    vec(UP, -0.1f, 0.8f, 0.4f);
    constant_size(2.5f, 0.75f);
    centre(0.25f, -0.4f);
    for (u32 fn : {addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsPosCCCSNR}) {
        lock(D::positions, POS, 16);
        out(OUT, 16);
        pos(fn, 409);
        lock(D::positions, POS32, 32);
        out(OUT2, 16);
        // Cleared between the two runs, so the check that nothing was logged covers the direct
        // path alone.
        steps.clear();
        pos(fn, 409);
        EXPECT_TRUE(steps.empty());  // the direct path moves nothing by DMA
        EXPECT_EQ(blocks(OUT, 409, false), blocks(OUT2, 409, false));
    }
}

// Positions whose corners overflow or fall below the normal range are
// clamped lane by lane the same on both paths, and both leave the same
// registers (the last particle's) behind, VF0 included.
TEST_F(PTankPositionTest, ConstantSizeScratchpadClampsAndLeavesTheDirectPathsRegisters) {
    Rng g;
    random_positions(230, g);
    // One row near the largest float, one just above the smallest normal value, and one of zeros
    // and a value below the normal range.
    const float odd[][3] = {{3.0e38f, -3.0e38f, 1.0f}, {1.5e-38f, -1.2e-38f, 2.0e-38f}, {0.0f, -0.0f, 1.0e-45f}};
    // The rows go to particles 20 to 22, inside the first block. Each row is also written to
    // particle 229, so the last one stays there. That is the final particle, whose values are left
    // in the registers compared below.
    for (u32 i = 0; i < 3; i++)
        for (u32 at : {POS + 16 * (20 + i), POS32 + 32 * (20 + i), POS + 16 * 229, POS32 + 32 * 229})
            vec(at, odd[i][0], odd[i][1], odd[i][2]);
    vec(RIGHT, 1.0e38f, 1.0e-38f, 0.5f);
    vec(UP, 0.25f, -1.0e-38f, 1.0e38f);
    constant_size(2.0f, 1.0f);
    centre(1.0e-38f, 3.0f);
    for (u32 fn : {addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsPosCCCSNR}) {
        std::vector<u32> regs[2];
        for (u32 path = 0; path < 2; path++) {
            // Both runs start from the same register contents. A lane that only one path writes
            // then shows up as a difference, while one that neither touches compares equal.
            for (u32 r = 0; r < 9; r++) vf_fill(r, 0x3F000000 + 0x10000 * r);
            lock(D::positions, path ? POS32 : POS, path ? 32 : 16);
            out(path ? OUT2 : OUT, 16);
            pos(fn, 230);
            for (u32 r = 0; r < 9; r++)
                for (u32 l = 0; l < 4; l++) regs[path].push_back(vf_bits(r, l));
        }
        EXPECT_EQ(blocks(OUT, 230, true), blocks(OUT2, 230, true)) << fn;
        EXPECT_EQ(regs[0], regs[1]) << fn;
        // This is x of vertex 1 of particle 20. Half the width of 2 times the right axis of 1e38
        // adds 1e38 to 3e38, which is more than a float can hold.
        EXPECT_EQ(w(OUT + 64 * 20 + 16), 0x7F7FFFFFu) << "3e38 + 1e38 clamps to the largest value";
    }
}

// The scratchpad path's additions leave out the clamp only for inputs that
// cannot need it: at the bounds of that range (2^-102 and 2^125) and past
// them, where differences fall below the normal range or sums overflow,
// both paths give the same bits.
TEST_F(PTankPositionTest, ConstantSizeScratchpadEqualsDirectPathAtTheEdgesOfPlainInputs) {
    const float ulp = 1.0f + std::ldexp(1.0f, -23);
    struct Case { float axis, pos; };  // right and up lanes (halved into R and U), a position lane
    // A position one step above 2^-102 minus an axis of 2^-102 leaves 2^-125, still a normal
    // float. The same pair at 2^-110 leaves 2^-133, which is below the normal range and needs the
    // clamp. The last three rows do the same for the upper end, where the sums may overflow.
    const Case cases[] = {
        {std::ldexp(1.0f, -101), std::ldexp(ulp, -102)},        // R = U = 2^-102: the lowest plain input
        {std::ldexp(1.0f, -109), std::ldexp(ulp, -110)},        // R = U = 2^-110: differences below normal
        {std::ldexp(ulp, -102), std::ldexp(1.0f, -102)},        // R = U just over 2^-103: not plain
        {std::ldexp(2.0f - 2 * (ulp - 1), 125), std::ldexp(2.0f - 2 * (ulp - 1), 124)},  // just below 2^125
        {std::ldexp(1.9f, 127), std::ldexp(1.9f, 127)},         // sums past the largest value
        {std::ldexp(1.0f, 126), -std::ldexp(1.0f, 125)},        // R = U = 2^125: not plain
    };
    constant_size(1.0f, 1.0f);
    centre(0.0f, 0.0f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.axis);
        vec(RIGHT, k.axis, -k.axis, k.axis);
        vec(UP, k.axis, k.axis, -k.axis);
        // The bits of i choose the variant: bit 0 negates the x value, bit 1 makes y one step
        // larger, and bit 2 sets z to zero. Particle 5 gets (-pos, pos, 0). The eight cover
        // additions and cancellations in different lanes at once.
        for (u32 i = 0; i < 8; i++) {
            float p = i & 1 ? -k.pos : k.pos, q = i & 2 ? k.pos * ulp : k.pos;
            vec(POS + 16 * i, p, q, i & 4 ? 0.0f : p);
            vec(POS32 + 32 * i, p, q, i & 4 ? 0.0f : p);
        }
        for (u32 fn : {addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsPosCCCSNR}) {
            lock(D::positions, POS, 16);
            out(OUT, 16);
            pos(fn, 8);
            lock(D::positions, POS32, 32);
            out(OUT2, 16);
            pos(fn, 8);
            EXPECT_EQ(blocks(OUT, 8, false), blocks(OUT2, 8, false)) << fn;
        }
    }
}

TEST_F(PTankPositionTest, DirectPathCountsAndStrides) {
    constant_size(2, 2);
    lock(D::positions, POS32, 32);
    for (u32 i = 0; i < 8; i++) vec(POS32 + 32 * i, (float)i, 0, 0);
    // Zero and negative counts must both return without writing, so the first word keeps its fill
    // value.
    for (s32 n : {0, -1}) {
        for (u32 i = 0; i < 64; i++) st<u32>(c, OUT + 4 * i, 0xCCCCCCCC);
        out(OUT, 16);
        pos(addr_of::rpPTankSkyInsPosNCCSNR, n);
        EXPECT_EQ(w(OUT), 0xCCCCCCCCu);
    }
    for (u32 i = 0; i < 9 * 16; i++) st<u32>(c, OUT + 4 * i, 0xCCCCCCCC);
    pos(addr_of::rpPTankSkyInsPosNCCSNR, 5);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(vtx(OUT, i, 0), v3((float)i - 1, -1, 0)) << i;
    // Five quads of 64 bytes end here, and the first word after them must be untouched.
    EXPECT_EQ(w(OUT + 5 * 64), 0xCCCCCCCCu);
    // An output stride of 48 spaces the blocks 192 bytes apart, the
    // vertices of a block still 16.
    out(OUT, 48);
    pos(addr_of::rpPTankSkyInsPosNCCSNR, 2);
    // Index 3 is the 64-byte step at 192, where the second particle's quad begins at this stride.
    // Its vertex 1 is at x = 1 + 1.
    EXPECT_EQ(vtx(OUT, 3, 1), v3(2, -1, 0));
}

// ---- Per-particle size -------------------------------------------------------------

TEST_F(PTankPositionTest, PerParticleSizeQuads) {
    for (s32 stride : {16, 32}) {
        SCOPED_TRACE(stride);
        lock(D::positions, POS, stride);
        lock(D::sizes, SIZES, 8);
        vec(POS, 10, 20, 30);
        st<float>(c, SIZES, 2);
        st<float>(c, SIZES + 4, 4);
        out(OUT, 16);
        vec(RIGHT, 1, 0, 0);
        pos(addr_of::rpPTankSkyInsPosNCPSNR, 1);
        quad(OUT, 0, v3(9, 18, 30), v3(11, 18, 30), v3(11, 22, 30), v3(9, 22, 30));
        centre(0.5f, 0);
        pos(addr_of::rpPTankSkyInsPosCCPSNR, 1);
        quad(OUT, 0, v3(9.5f, 18, 30), v3(11.5f, 18, 30), v3(11.5f, 22, 30), v3(9.5f, 22, 30));
        centre(0, 0);
        // A right vector of length 2 with width 1: two units wide.
        vec(RIGHT, 2, 0, 0);
        st<float>(c, SIZES, 1);
        pos(addr_of::rpPTankSkyInsPosNCPSNR, 1);
        // The axis is used at its own length, not normalised: half of width 1 times a length of 2
        // gives one unit to each side.
        EXPECT_EQ(vtx(OUT, 0, 1)[0] - vtx(OUT, 0, 0)[0], 2.0f);
    }
}

TEST_F(PTankPositionTest, PerParticleSizeScratchpadBlocks) {
    lock(D::positions, POS, 16);
    lock(D::sizes, SIZES, 8);
    out(OUT, 16);
    struct Case { s32 n; std::vector<std::string> want; };
    // Two sizes share a quadword, so 184 particles need 92 quadwords of sizes, 184 of positions
    // and 736 of output, 1012 in all. The areas follow one another, at 0, 0x5C0 = 92 * 16 and
    // 0x1140 = 276 * 16.
    const std::vector<std::string> full = {to(0, SIZES, 92), to(0x5C0, POS, 184), from(0x1140, OUT, 736)};
    auto with = [&](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Only whole groups of four go through the scratchpad, so 3 starts no transfer and 187 has the
    // same list as 184. The offsets are packed to fit the block: the 16 particles left from 200
    // put their positions at 0x80 and their output at 0x180.
    const Case cases[] = {
        {3, {}},
        {4, {to(0, SIZES, 2), to(0x20, POS, 4), from(0x60, OUT, 16)}},
        {184, full},
        {187, full},
        {200, with(full, {to(0, SIZES + 1472, 8), to(0x80, POS + 2944, 16), from(0x180, OUT + 11776, 64)})},
        {368, with(full, {to(0, SIZES + 1472, 92), to(0x5C0, POS + 2944, 184), from(0x1140, OUT + 11776, 736)})},
    };
    for (const Case& k : cases) {
        steps.clear();
        pos(addr_of::rpPTankSkyInsPosNCPSNR, k.n);
        EXPECT_EQ(transfers(), k.want) << k.n;
    }
    steps.clear();
    pos(addr_of::rpPTankSkyInsPosCCPSNR, 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"F", "f", "t"}));
}

TEST_F(PTankPositionTest, PerParticleSizeScratchpadEqualsDirectPath) {
    Rng g;
    // Counts that cover full blocks, groups entered at g = 4, 5 and 7 and
    // single particles.
    for (u32 n : {16u, 20u, 28u, 31u, 371u}) {
        // The generator carries on from one count to the next, so each count is tested on new
        // values while the whole sequence stays repeatable.
        random_positions(n, g);
        random_sizes(n, g);
        vec(RIGHT, 0.6f, 0.2f, -0.3f);
        vec(UP, -0.1f, 0.8f, 0.4f);
        centre(0.3f, -0.6f);
        for (u32 fn : {addr_of::rpPTankSkyInsPosNCPSNR, addr_of::rpPTankSkyInsPosCCPSNR}) {
            SCOPED_TRACE(testing::Message() << n << " " << std::hex << fn);
            lock(D::positions, POS, 16);
            lock(D::sizes, SIZES, 8);
            out(OUT, 16);
            pos(fn, (s32)n);
            // The direct path with 32-byte positions and 16-byte sizes.
            lock(D::positions, POS32, 32);
            lock(D::sizes, SIZES16, 16);
            out(OUT2, 16);
            pos(fn, (s32)n);
            EXPECT_EQ(blocks(OUT, n, false), blocks(OUT2, n, false));
        }
    }
}

// ---- Per-particle matrix -----------------------------------------------------------

TEST_F(PTankPositionTest, MatrixQuadsAndTheirComputedFourthWords) {
    lock(D::matrices, MATS, 64);
    out(OUT, 16);
    // The matrix is cleared first so that its fourth words are zero. The output is filled with a
    // pattern, so the zeros found there afterwards show that the fourth words are written on this
    // path.
    for (u32 i = 0; i < 16; i++) st<u32>(c, MATS + 4 * i, 0);
    vec(MATS, 1, 0, 0);
    vec(MATS + 16, 0, 1, 0);
    vec(MATS + 48, 5, 6, 7);
    for (u32 i = 0; i < 16; i++) st<u32>(c, OUT + 4 * i, 0xCCCCCCCC);
    pos(addr_of::rpPTankSkyInsPosNCPM, 1);
    // The right row is at +0, the up row at +16 and the position at +48. The corners start on the
    // +right side here, so each row of the quad is mirrored compared with the instancers that take
    // separate sizes.
    quad(OUT, 0, v3(5.5f, 5.5f, 7), v3(4.5f, 5.5f, 7), v3(4.5f, 6.5f, 7), v3(5.5f, 6.5f, 7));
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(w(OUT + 16 * k + 12), 0u);
    // Fourth words 1 (right), 2 (up), 4 (pos) go through the same sums.
    st<float>(c, MATS + 12, 1);
    st<float>(c, MATS + 28, 2);
    st<float>(c, MATS + 60, 4);
    pos(addr_of::rpPTankSkyInsPosNCPM, 1);
    // The same signs as for x, y and z apply: 4 + 0.5 - 1, 4 - 0.5 - 1, 4 - 0.5 + 1 and 4 + 0.5 +
    // 1.
    const float want_w[4] = {3.5f, 2.5f, 4.5f, 5.5f};
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(f(OUT + 16 * k + 12), want_w[k]) << k;
    // The centred form with (0.5, 0): x from 5 to 6.
    centre(0.5f, 0);
    pos(addr_of::rpPTankSkyInsPosCCPM, 1);
    EXPECT_EQ(vtx(OUT, 0, 0)[0], 6.0f);
    EXPECT_EQ(vtx(OUT, 0, 1)[0], 5.0f);
    // A right row of length 2: two units wide.
    centre(0, 0);
    vec(MATS, 2, 0, 0);
    pos(addr_of::rpPTankSkyInsPosNCPM, 1);
    // Vertex 0 is the +right corner in this form, so the subtraction is the other way round from
    // the per-particle size test.
    EXPECT_EQ(vtx(OUT, 0, 0)[0] - vtx(OUT, 0, 1)[0], 2.0f);
}

TEST_F(PTankPositionTest, MatrixScratchpadBlocksAndPaths) {
    Rng g;
    random_matrices(254, g);
    lock(D::matrices, MATS, 64);
    out(OUT, 16);
    struct Case { s32 n; std::vector<std::string> want; };
    // A matrix and its quad are four quadwords each, so 127 particles take 508 in and 508 out. The
    // output offset stays at 0x1FC0 = 508 * 16 for smaller counts too, as 126 shows, and particle
    // 128 starts a new block 8128 bytes further on.
    const Case cases[] = {
        {0, {}},
        {126, {to(0, MATS, 504), from(0x1FC0, OUT, 504)}},
        {127, {to(0, MATS, 508), from(0x1FC0, OUT, 508)}},
        {128, {to(0, MATS, 508), from(0x1FC0, OUT, 508), to(0, MATS + 8128, 4), from(0x1FC0, OUT + 8128, 4)}},
        {254, {to(0, MATS, 508), from(0x1FC0, OUT, 508), to(0, MATS + 8128, 508), from(0x1FC0, OUT + 8128, 508)}},
    };
    for (const Case& k : cases) {
        steps.clear();
        pos(addr_of::rpPTankSkyInsPosNCPM, k.n);
        EXPECT_EQ(transfers(), k.want) << k.n;
    }
    // Every lane of every vertex: scratchpad path, direct path at stride 80
    // and the centred form at (0, 0) agree bit for bit.
    pos(addr_of::rpPTankSkyInsPosNCPM, 254);
    // Kept as the reference for the two runs below, with fourth words included, because the matrix
    // form computes those as well.
    const std::vector<u32> spr = blocks(OUT, 254, true);
    lock(D::matrices, MATS80, 80);
    out(OUT2, 16);
    steps.clear();
    pos(addr_of::rpPTankSkyInsPosNCPM, 254);
    EXPECT_TRUE(transfers().empty());
    EXPECT_EQ(blocks(OUT2, 254, true), spr);
    centre(0, 0);
    lock(D::matrices, MATS, 64);
    out(OUT2, 16);
    pos(addr_of::rpPTankSkyInsPosCCPM, 254);
    EXPECT_EQ(blocks(OUT2, 254, true), spr);
}
