// The generic instancers: the position members' corners and the colour,
// texture-coordinate and normal copies.
#include <cmath>

#include "support/game/main/rw/ptank/ptank_generic_fixture.h"

using D = RpPTankData;

namespace {
// AXES holds axis A at +0, axis B at +16 and the output {pointer, stride} pair at +64, so these
// three inputs never overlap.
constexpr u32 OUT = 0x00A60000, AXES = 0x00A60800;
}

// Drives the instancers directly: SetUp builds one tank, the helpers fill its attribute locks or
// constants, and pos() or attr() runs one member. The results are read back from OUT.
class PTankGenericInstancerTest : public PTankGenericFixture {
protected:
    // The tank data, its atomic, and the instancer block 80 bytes into the data, which pos() and
    // attr() pass as the last argument.
    u32 d = 0, a = 0, block = 0;
    u32 pair = AXES + 64;  // {pointer, stride}
    void SetUp() override {
        PTankGenericFixture::SetUp();
        a = tank(8, 0x1, &d);
        block = d + 80;
        set_axes({1, 0, 0}, {0, 1, 0});
        output(OUT, 12);
        // The marker makes a skipped or excess write visible, because an untouched word still
        // reads 0xDEADBEEF.
        for (u32 i = 0; i < 0x800; i += 4) st<u32>(c, OUT + i, 0xDEADBEEF);
    }
    // Three floats go to each axis with 16 bytes between them, so the fourth word of a row is left
    // unwritten.
    void set_axes(std::array<float, 3> A, std::array<float, 3> B) {
        for (u32 i = 0; i < 3; i++) {
            st<float>(c, AXES + 4 * i, A[i]);
            st<float>(c, AXES + 16 + 4 * i, B[i]);
        }
    }
    void output(u32 ptr, s32 stride) {
        st<u32>(c, pair, ptr);
        st<s32>(c, pair + 4, stride);
    }
    // Position members take the output pair, both axes, the count and the block. The attribute
    // members called by attr() need no axes, so their count moves up to the second argument.
    void pos(u32 fn, s32 n) { call(c, 0, fn, pair, AXES, AXES + 16, n, block); }
    void attr(u32 fn, s32 n) { call(c, 0, fn, pair, n, block); }
    // Vertex j of particle k sits at index 4 * k + j: with stride 12, particle 1's corner 2 starts
    // at byte 72. quad() relies on the default stride, so it is valid only after output(OUT, 12).
    std::vector<float> vertex(u32 k, u32 j, u32 stride = 12) { return floats(OUT + (4 * k + j) * stride, 3); }
    std::vector<std::vector<float>> quad(u32 k = 0) { return {vertex(k, 0), vertex(k, 1), vertex(k, 2), vertex(k, 3)}; }
    // Installs one packed xyz triple per particle, 12 bytes apart. Call it before a position
    // member runs, since the particles' places are read from this lock.
    void particles(std::initializer_list<std::array<float, 3>> ps) {
        u32 p = attribute(d, D::positionLock, (u32)ps.size(), 12), i = 0;
        for (auto& v : ps) {
            for (u32 k = 0; k < 3; k++) st<float>(c, p + 12 * i + 4 * k, v[k]);
            i++;
        }
    }
    // Width comes first and height second, 8 bytes per particle.
    void per_size(std::initializer_list<std::array<float, 2>> ss) {
        u32 p = attribute(d, D::sizeLock, (u32)ss.size(), 8), i = 0;
        for (auto& s : ss) {
            st<float>(c, p + 8 * i, s[0]);
            st<float>(c, p + 8 * i + 4, s[1]);
            i++;
        }
    }
    // One angle in radians per particle, packed 4 bytes apart.
    void angles(std::initializer_list<float> th) {
        u32 p = attribute(d, D::rotateLock, (u32)th.size(), 4), i = 0;
        for (float t : th) st<float>(c, p + 4 * i++, t);
    }
    void const_size(float w, float h) {
        D::constSize.set(c, d, 0, w);
        D::constSize.set(c, d, 1, h);
    }
    void centre(float x, float y) {
        D::constCenter.set(c, d, 0, x);
        D::constCenter.set(c, d, 1, y);
    }
    using Quad = std::vector<std::vector<float>>;
};

TEST_F(PTankGenericInstancerTest, ConstantSizeCorners) {
    particles({{0, 0, 0}});
    const_size(2, 1);
    pos(addr_of::rpPTankGENInsPosNCCSNR, 1);
    // Each corner is the position plus or minus half the size along each axis. Width 2 gives x =
    // -1 and 1, height 1 gives y = -0.5 and 0.5, and the order runs -A-B, +A-B, +A+B, -A+B.
    EXPECT_EQ(quad(), (Quad{{-1, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {-1, 0.5f, 0}}));
    // The centred member scales both axes by the constant width.
    pos(addr_of::rpPTankGENInsPosCCCSNR, 1);
    EXPECT_EQ(quad(), (Quad{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}));
    // A centre (1, 0) shifts the quad by one unit of axisA.
    centre(1, 0);
    pos(addr_of::rpPTankGENInsPosCCCSNR, 1);
    EXPECT_EQ(quad(), (Quad{{0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}}));
}

// The turned axes are R = cos * A - sin * B and U = sin * A + cos * B. At a quarter turn R = (0,
// -1, 0) and U = (1, 0, 0), so corner 0, which is -R/2 - U/2, lands at (-0.5, 0.5, 0).
TEST_F(PTankGenericInstancerTest, RotationTurnsTheFirstAxisTowardMinusB) {
    particles({{0, 0, 0}});
    const_size(1, 1);
    angles({(float)M_PI_2});
    pos(addr_of::rpPTankGENInsPosNCCSPR, 1);
    const Quad want = {{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    Quad got = quad();
    // A tolerance is needed because the cosine of the float nearest to pi/2 is tiny but not zero.
    for (u32 j = 0; j < 4; j++)
        for (u32 i = 0; i < 3; i++) EXPECT_NEAR(got[j][i], want[j][i], 1e-6f) << j << " " << i;
    // The centre then moves along the turned axis R = (0, -1, 0).
    centre(1, 0);
    pos(addr_of::rpPTankGENInsPosCCCSPR, 1);
    got = quad();
    for (u32 j = 0; j < 4; j++) EXPECT_NEAR(got[j][1], want[j][1] - 1.0f, 1e-6f) << j;
}

TEST_F(PTankGenericInstancerTest, ZeroAngleEqualsTheUnrotatedSibling) {
    // Uneven axes, positions and sizes make rounding matter, so a different order of arithmetic in
    // the two siblings would show in the low bits.
    set_axes({0.6f, 0.8f, 0.1f}, {-0.8f, 0.6f, 0.3f});
    particles({{1.5f, -2.25f, 3.0f}, {-7.0f, 0.125f, 9.5f}, {0.3f, 0.7f, -0.1f}});
    per_size({{1.25f, 0.75f}, {3.0f, 0.5f}, {0.1f, 0.2f}});
    angles({0, 0, 0});
    const_size(1.75f, 0.625f);
    centre(0.3f, -0.7f);
    const std::pair<u32, u32> pairs[] = {{addr_of::rpPTankGENInsPosNCCSPR, addr_of::rpPTankGENInsPosNCCSNR},
                                         {addr_of::rpPTankGENInsPosNCPSPR, addr_of::rpPTankGENInsPosNCPSNR},
                                         {addr_of::rpPTankGENInsPosCCPSPR, addr_of::rpPTankGENInsPosCCPSNR}};
    for (auto [rot, plain] : pairs) {
        pos(rot, 3);
        std::vector<u32> turned;
        // 3 particles * 4 corners * 3 floats make 36 words. They are compared as integers, so even
        // a change from 0.0 to -0.0 fails, which a float comparison would accept.
        for (u32 i = 0; i < 36; i++) turned.push_back(ld<u32>(c, OUT + 4 * i));
        pos(plain, 3);
        for (u32 i = 0; i < 36; i++) EXPECT_EQ(ld<u32>(c, OUT + 4 * i), turned[i]) << std::hex << rot << " " << i;
    }
}

TEST_F(PTankGenericInstancerTest, PerParticleSizeAndCentre) {
    particles({{10, 20, 30}, {-1, -2, -3}});
    per_size({{2, 4}, {1, 1}});
    centre(1, 0);
    pos(addr_of::rpPTankGENInsPosCCPSNR, 2);
    // Particle 0 is 2 by 4 at (10, 20, 30): y runs from 18 to 22, and x from 9 to 11 becomes 10 to
    // 12 through the centre. Particle 1 has width 1 and also moves by exactly 1, so the centre is
    // not scaled by the size.
    EXPECT_EQ(quad(0), (Quad{{10, 18, 30}, {12, 18, 30}, {12, 22, 30}, {10, 22, 30}}));
    EXPECT_EQ(quad(1), (Quad{{-0.5f, -2.5f, -3}, {0.5f, -2.5f, -3}, {0.5f, -1.5f, -3}, {-0.5f, -1.5f, -3}}));
    pos(addr_of::rpPTankGENInsPosNCPSNR, 2);
    EXPECT_EQ(quad(0), (Quad{{9, 18, 30}, {11, 18, 30}, {11, 22, 30}, {9, 22, 30}}));
}

TEST_F(PTankGenericInstancerTest, MatrixMembers) {
    // Each particle has a 64-byte matrix whose first row is the width axis, second row the height
    // axis and fourth row the position. The 9s in the third row must leave no trace in the
    // corners.
    u32 m = attribute(d, D::matrixLock, 2, 64);
    const float unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (u32 i = 0; i < 16; i++) st<float>(c, m + 4 * i, unit[i]);
    const float second[16] = {2, 0, 0, 0, 0, 4, 0, 0, 9, 9, 9, 0, 5, 6, 7, 0};
    for (u32 i = 0; i < 16; i++) st<float>(c, m + 64 + 4 * i, second[i]);
    centre(1, 0);
    pos(addr_of::rpPTankGENInsPosCCPM, 2);
    // Matrix quads start on the +A side, the mirror of the order used by the size members: corner
    // 0 is +A-B and corner 1 is -A-B.
    EXPECT_EQ(quad(0), (Quad{{1.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}}));
    // Here the centre does follow the matrix: 1 * (2, 0, 0) moves x from the 4 to 6 of the
    // uncentred member to 6 to 8.
    EXPECT_EQ(quad(1), (Quad{{8, 4, 7}, {6, 4, 7}, {6, 8, 7}, {8, 8, 7}}));
    pos(addr_of::rpPTankGENInsPosNCPM, 2);
    EXPECT_EQ(quad(1), (Quad{{6, 4, 7}, {4, 4, 7}, {4, 8, 7}, {6, 8, 7}}));
}

TEST_F(PTankGenericInstancerTest, CountsAndStrides) {
    particles({{1, 2, 3}});
    st<u32>(c, d + D::positionLock + 4, 0);  // stride 0: every particle uses element 0
    per_size({{2, 2}});
    st<u32>(c, d + D::sizeLock + 4, 0);
    angles({0});
    st<u32>(c, d + D::rotateLock + 4, 0);
    u32 m = attribute(d, D::matrixLock, 1, 64);
    st<u32>(c, d + D::matrixLock + 4, 0);
    // Only the two diagonal terms are set, the x of the first row at +0 and the y of the second
    // row at +20.
    st<float>(c, m, 1);
    st<float>(c, m + 20, 1);
    for (u32 fn : {addr_of::rpPTankGENInsPosNCCSNR, addr_of::rpPTankGENInsPosCCCSNR, addr_of::rpPTankGENInsPosNCCSPR,
                   addr_of::rpPTankGENInsPosNCPSNR, addr_of::rpPTankGENInsPosNCPSPR, addr_of::rpPTankGENInsPosCCCSPR,
                   addr_of::rpPTankGENInsPosCCPSNR, addr_of::rpPTankGENInsPosCCPSPR, addr_of::rpPTankGENInsPosNCPM,
                   addr_of::rpPTankGENInsPosCCPM}) {
        SCOPED_TRACE(testing::Message() << std::hex << fn);
        for (u32 i = 0; i < 0x200; i += 4) st<u32>(c, OUT + i, 0xDEADBEEF);
        output(OUT, 16);
        // A zero or negative count must return without writing, so a count may not be treated as
        // unsigned.
        pos(fn, 0);
        pos(fn, -2);
        EXPECT_EQ(ld<u32>(c, OUT), 0xDEADBEEFu);
        pos(fn, 3);
        for (u32 k = 0; k < 3; k++) {
            for (u32 j = 0; j < 4; j++) {
                u32 v = OUT + 16 * (4 * k + j);
                // With a source stride of 0 the three particles share their input, so quads 1 and
                // 2 must repeat quad 0.
                EXPECT_EQ(floats(v, 3), floats(OUT + 16 * j, 3)) << k << j;
                // The output stride is 16 but a position takes 12 bytes, so the last word of each
                // vertex has to keep the marker.
                EXPECT_EQ(ld<u32>(c, v + 12), 0xDEADBEEFu);
            }
        }
        // Index 12 is the first vertex of a fourth quad, just past the three requested.
        EXPECT_EQ(ld<u32>(c, OUT + 16 * 12), 0xDEADBEEFu);
    }
}

TEST_F(PTankGenericInstancerTest, AttributeCopies) {
    // Two particles, interleaved: every source has a 48-byte stride.
    u32 src = attribute(d, D::colorLock, 2, 48);
    // The five locks point at the same memory, so members differ only in which words they take and
    // in what order.
    for (u32 l : {D::vertexColorLock, D::uvLock, D::vertexUVLock, D::normalLock}) {
        st<u32>(c, d + l, src);
        st<u32>(c, d + l + 4, 48);
    }
    // Two particles * 48 bytes are 24 words. Particle 1 starts at word 12, which is why its
    // expected values begin at 0x10C.
    for (u32 i = 0; i < 24; i++) st<u32>(c, src + 4 * i, 0x100 + i);
    for (u32 i = 0; i < 4; i++) D::constVertexColors.set(c, d, i, 0x200 + i);
    D::constColor.set(c, d, 0x300);
    for (u32 i = 0; i < 8; i++) st<u32>(c, D::constUVs.at(d, i), 0x400 + i);
    // The words of the four vertices are listed flat, so a case holds 4 * words values: 4 for
    // colours, 8 for texture coordinates and 12 for normals.
    struct Case { u32 fn, stride, words; std::vector<u32> vertex_words; };  // particle 1's vertices
    const Case cases[] = {
        {addr_of::rpPTankGENInsColorPP, 4, 1, {0x10C, 0x10C, 0x10C, 0x10C}},
        {addr_of::rpPTankGENInsColorPV, 4, 1, {0x10C, 0x10D, 0x10E, 0x10F}},
        {addr_of::rpPTankGENInsColorPVC, 4, 1, {0x200, 0x201, 0x202, 0x203}},
        {addr_of::rpPTankGENInsColorPPC, 4, 1, {0x300, 0x300, 0x300, 0x300}},
        {addr_of::rpPTankGENInsUV2, 8, 2, {0x10C, 0x10F, 0x10E, 0x10F, 0x10E, 0x10D, 0x10C, 0x10D}},
        {addr_of::rpPTankGENInsUV4, 8, 2, {0x10C, 0x10D, 0x10E, 0x10F, 0x110, 0x111, 0x112, 0x113}},
        {addr_of::rpPTankGENInsUV2C, 8, 2, {0x400, 0x403, 0x402, 0x403, 0x402, 0x401, 0x400, 0x401}},
        {addr_of::rpPTankGENInsUV4C, 8, 2, {0x400, 0x401, 0x402, 0x403, 0x404, 0x405, 0x406, 0x407}},
        {addr_of::rpPTankGENInsNormals,
         12,
         3,
         {0x10C, 0x10D, 0x10E, 0x10C, 0x10D, 0x10E, 0x10C, 0x10D, 0x10E, 0x10C, 0x10D, 0x10E}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.fn);
        // Output with a stride one word wider than the element.
        u32 stride = k.stride + 4;
        for (u32 i = 0; i < 0x200; i += 4) st<u32>(c, OUT + i, 0xDEADBEEF);
        output(OUT, (s32)stride);
        attr(k.fn, 0);
        attr(k.fn, -1);
        EXPECT_EQ(ld<u32>(c, OUT), 0xDEADBEEFu);
        attr(k.fn, 2);
        std::vector<u32> got;
        for (u32 j = 0; j < 4; j++) {
            // Reading starts at vertex 4, particle 1's first, so a member that ignores the source
            // stride or the particle index fails.
            u32 v = OUT + (4 + j) * stride;
            for (u32 w = 0; w < k.words; w++) got.push_back(ld<u32>(c, v + 4 * w));
            EXPECT_EQ(ld<u32>(c, v + k.stride), 0xDEADBEEFu) << j;
        }
        EXPECT_EQ(got, k.vertex_words);
        EXPECT_EQ(ld<u32>(c, OUT + 8 * stride), 0xDEADBEEFu);  // nothing past particle 1
    }
}

TEST_F(PTankGenericInstancerTest, TextureRectangleAndColourBytes) {
    u32 uv = attribute(d, D::uvLock, 1, 16);
    const float rect[4] = {0, 0, 1, 1};
    for (u32 i = 0; i < 4; i++) st<float>(c, uv + 4 * i, rect[i]);
    output(OUT, 8);
    attr(addr_of::rpPTankGENInsUV2, 1);
    // The rectangle is stored as two opposite corners (u0, v0) and (u1, v1), and is spread as (u0,
    // v1), (u1, v1), (u1, v0), (u0, v0).
    EXPECT_EQ(floats(OUT, 8), (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));
    for (u32 i = 0; i < 4; i++) st<float>(c, D::constUVs.at(d, i), rect[i]);
    // Clearing the output keeps the first member's equal result from satisfying the check on the
    // constant one.
    for (u32 i = 0; i < 8; i++) st<u32>(c, OUT + 4 * i, 0);
    attr(addr_of::rpPTankGENInsUV2C, 1);
    EXPECT_EQ(floats(OUT, 8), (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));

    u32 col = attribute(d, D::colorLock, 1, 4);
    put(col, {255, 0, 0, 128});
    output(OUT, 4);
    attr(addr_of::rpPTankGENInsColorPP, 1);
    // Four different-looking channels in byte order show that the colour is copied as it is, with
    // no channel swap or alpha scaling.
    for (u32 j = 0; j < 4; j++) EXPECT_EQ(bytes(OUT + 4 * j, 4), (std::vector<u8>{255, 0, 0, 128})) << j;
}
