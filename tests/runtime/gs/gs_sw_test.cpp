// The software rasteriser: coverage of triangles and sprites, the pixel
// pipeline (alpha and depth tests, blending, FBA, 16-bit frames), the
// texture function and wrap modes, the fast path, the display read-out, and
// uploads after software drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/ee/memory.h"
#include "support/runtime/gs/gsrec_builder.h"

namespace {

constexpr u32 ZBP = 100;

class Sw : public ::testing::Test {
protected:
    void SetUp() override {
        gpu_on = 0;
        gs_reset();
        gs_sw_fast_path(1);
        reg_write(0x4C, gs_frame_reg(0, 1, PSMCT32));
        reg_write(0x40, gs_scissor_reg(0, 63, 0, 63));
        reg_write(0x4E, ZBP | 1ull << 32);
        reg_write(0x01, gs_rgbaq(10, 20, 30, 0x40));
    }
    void TearDown() override {
        gs_reset();
        gs_sw_fast_path(1);
        gpu_on = 1;
    }
    u32 px(u32 x, u32 y, u32 psm = PSMCT32) { return gs_pixel_read(gs_fmt(psm), 0, 1, x, y); }
    u32 zpx(u32 x, u32 y) { return gs_pixel_read(gs_fmt(PSMZ32), ZBP * 32, 1, x, y); }
    void v(float x, float y, u32 z = 0) { reg_write(0x05, gs_xyz(x, y, z)); }
    void tri(float a, float b, float c, float d, float e, float f) {
        reg_write(0x00, 3);
        v(a, b);
        v(c, d);
        v(e, f);
    }
    std::vector<u32> frame() {
        std::vector<u32> out;
        for (u32 y = 0; y < 64; y++)
            for (u32 x = 0; x < 64; x++) out.push_back(px(x, y));
        return out;
    }
};

TEST_F(Sw, TriangleCoverage) {
    tri(1, 1, 20, 20, 40, 40);  // collinear
    EXPECT_EQ(frame(), std::vector<u32>(64 * 64, 0));
    tri(2, 3, 40, 5, 10, 30);
    std::vector<u32> ccw = frame();
    EXPECT_NE(ccw, std::vector<u32>(64 * 64, 0));
    gs_mem_reset();
    tri(2, 3, 10, 30, 40, 5);
    EXPECT_EQ(frame(), ccw);
}

// Triangles that share an edge: drawn with a blend that adds 1 to red at
// every draw, the red byte of a pixel counts how often it was drawn.
class SwEdges : public Sw {
protected:
    void SetUp() override {
        Sw::SetUp();
        // A = Cs, B = 0, C = FIX 0x80, D = Cd: Cs + Cd.
        reg_write(0x42, 0 | 2 << 2 | 2 << 4 | 1 << 6 | 0x80ull << 32);
        reg_write(0x01, gs_rgbaq(1, 0, 0, 0x80));
    }
    void tri3(const float* p) {
        reg_write(0x00, 3 | 1 << 6);
        for (int i = 0; i < 3; i++) v(p[2 * i], p[2 * i + 1]);
    }
    // The quad (x0, y0)-(x1, y1) as two triangles, split along the falling
    // or the rising diagonal, each triangle in either winding.
    void quad(float x0, float y0, float x1, float y1, bool rising, bool flip) {
        float a[6] = {x0, y0, x1, y0, rising ? x0 : x1, y1};
        float b[6] = {rising ? x1 : x0, y0, x1, y1, x0, y1};
        if (flip) std::swap(a[0], a[2]), std::swap(a[1], a[3]);
        tri3(a);
        tri3(b);
    }
    std::vector<u32> counts() {
        std::vector<u32> out;
        for (u32 p : frame()) out.push_back(p & 0xFF);
        return out;
    }
    // "" when the counts are as wanted, else the first pixel that differs.
    static std::string first_difference(const std::vector<u32>& got, const std::vector<u32>& want) {
        for (size_t i = 0; i < got.size(); i++)
            if (got[i] != want[i])
                return "pixel (" + std::to_string(i % 64) + ", " + std::to_string(i / 64) + ") drawn " +
                       std::to_string(got[i]) + " times, not " + std::to_string(want[i]);
        return "";
    }
    // The count of every pixel inside any of the rectangles [x0, x1) x
    // [y0, y1), as a sprite covers them, and 0 outside.
    std::vector<u32> covered(std::initializer_list<std::array<float, 4>> rects) {
        std::vector<u32> out(64 * 64, 0);
        for (auto [x0, y0, x1, y1] : rects)
            for (u32 y = 0; y < 64; y++)
                for (u32 x = 0; x < 64; x++)
                    if (x >= x0 && x < x1 && y >= y0 && y < y1) out[y * 64 + x]++;
        return out;
    }
};

// A quad from x = 27 to 39 covers columns 27-38, as a sprite with those
// corners does; side by side quads share their edge and no pixel, and the
// diagonal of a quad is drawn once, whichever way it is split and wound, on
// whole pixels and on sixteenths. Both paths, spans and pixel by pixel.
TEST_F(SwEdges, QuadsOfTwoTrianglesDrawEachPixelOnce) {
    struct Case {
        const char* what;
        std::vector<std::array<float, 4>> quads;
    };
    const Case cases[] = {
        {"27 to 39", {{27, 4, 39, 12}}},
        {"side by side and stacked", {{27, 4, 39, 12}, {39, 4, 51, 12}, {27, 12, 39, 20}}},
        {"on sixteenths", {{10.5f, 3.25f, 20.0625f, 9.9375f}, {20.0625f, 3.25f, 31.75f, 9.9375f}}},
        {"thin", {{5, 30, 6, 31}, {6, 30, 6.5f, 31}, {6.5f, 30, 7, 60}}},
    };
    for (int fast : {1, 0}) {
        gs_sw_fast_path(fast);
        for (const Case& k : cases)
            for (int form = 0; form < 4; form++) {
                SCOPED_TRACE(std::string(k.what) + (fast ? ", spans" : ", per pixel") + ", form " +
                             std::to_string(form));
                gs_mem_reset();
                std::vector<u32> want(64 * 64, 0);
                for (auto [x0, y0, x1, y1] : k.quads) {
                    quad(x0, y0, x1, y1, form & 1, form & 2);
                    std::vector<u32> one = covered({{x0, y0, x1, y1}});
                    for (size_t i = 0; i < want.size(); i++) want[i] += one[i];
                }
                EXPECT_EQ(first_difference(counts(), want), "");
                // The sprite with the same corners lights the same pixels.
                std::vector<u32> tris = frame();
                gs_mem_reset();
                for (auto [x0, y0, x1, y1] : k.quads) {
                    reg_write(0x00, 6);
                    v(x0, y0);
                    v(x1, y1);
                }
                std::vector<u32> sprites = frame();
                for (size_t i = 0; i < tris.size(); i++) ASSERT_EQ(tris[i] != 0, sprites[i] != 0) << "pixel " << i;
            }
    }
}

// A see-through quad (the glyphs' and the windows' frames) over a
// background blends every pixel once: the diagonal is no darker.
TEST_F(SwEdges, TranslucentQuadBlendsItsDiagonalOnce) {
    reg_write(0x00, 6);
    reg_write(0x01, gs_rgbaq(200, 200, 200, 0x80));
    v(0, 0);
    v(64, 64);
    reg_write(0x42, 0 | 1 << 2 | 0 << 4 | 1 << 6);  // (Cs - Cd) As + Cd
    reg_write(0x01, gs_rgbaq(0, 0, 0, 0x40));
    quad(8, 8, 40, 40, false, false);
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++) {
            bool in = x >= 8 && x < 40 && y >= 8 && y < 40;
            ASSERT_EQ(px(x, y) & 0xFFFFFF, in ? 0x646464u : 0xC8C8C8u) << x << "," << y;
        }
}

// Random triangulations of a rectangle: interior vertices moved off the
// grid by up to a pixel in sixteenths, each cell split along a random
// diagonal, each triangle in a random winding. Every pixel of the
// rectangle is drawn exactly once, none outside it.
TEST_F(SwEdges, MeshesCoverTheirRectangleOnce) {
    std::mt19937 rng(7);
    constexpr int N = 7;  // cells across
    const float x0 = 3.5f, y0 = 2.25f, cell = 8.0f;
    for (int fast : {1, 0}) {
        gs_sw_fast_path(fast);
        for (int mesh = 0; mesh < 20; mesh++) {
            SCOPED_TRACE((fast ? "spans, mesh " : "per pixel, mesh ") + std::to_string(mesh));
            float gx[N + 1][N + 1], gy[N + 1][N + 1];
            for (int j = 0; j <= N; j++)
                for (int i = 0; i <= N; i++) {
                    bool inner_x = i > 0 && i < N, inner_y = j > 0 && j < N;
                    auto jitter = [&] { return (float)((int)(rng() % 31) - 15) / 16.0f; };
                    gx[j][i] = x0 + cell * i + (inner_x ? jitter() : 0);
                    gy[j][i] = y0 + cell * j + (inner_y ? jitter() : 0);
                }
            gs_mem_reset();
            for (int j = 0; j < N; j++)
                for (int i = 0; i < N; i++) {
                    float c[4][2] = {{gx[j][i], gy[j][i]},
                                     {gx[j][i + 1], gy[j][i + 1]},
                                     {gx[j + 1][i + 1], gy[j + 1][i + 1]},
                                     {gx[j + 1][i], gy[j + 1][i]}};
                    const int split[2][2][3] = {{{0, 1, 2}, {0, 2, 3}}, {{0, 1, 3}, {1, 2, 3}}};
                    int s = (int)(rng() & 1);
                    for (auto& t : split[s]) {
                        float p[6];
                        bool flip = rng() & 1;
                        for (int k = 0; k < 3; k++) {
                            int n = flip ? t[2 - k] : t[k];
                            p[2 * k] = c[n][0], p[2 * k + 1] = c[n][1];
                        }
                        tri3(p);
                    }
                }
            ASSERT_EQ(first_difference(counts(), covered({{x0, y0, x0 + cell * N, y0 + cell * N}})), "");
        }
    }
}

// Flat triangles are drawn in the third queued vertex's colour: the newest
// one of each strip triangle.
TEST_F(Sw, FlatTrianglesTakeTheThirdVertexColour) {
    reg_write(0x00, 4);  // strip, flat
    const float xs[4] = {0, 40, 0, 40}, ys[4] = {0, 0, 40, 40};
    for (u32 i = 0; i < 4; i++) {
        reg_write(0x01, gs_rgbaq(10 * (i + 1), 0, 0, 0x80));
        v(xs[i], ys[i]);
    }
    EXPECT_EQ(px(5, 5) & 0xFF, 30u);    // first triangle: vertex 2
    EXPECT_EQ(px(35, 35) & 0xFF, 40u);  // second triangle: vertex 3
    gs_mem_reset();
    reg_write(0x00, 3);
    for (u32 i = 0; i < 3; i++) {
        reg_write(0x01, gs_rgbaq(0, 10 * (i + 1), 0, 0x80));
        v(xs[i], ys[i]);
    }
    EXPECT_EQ(px(5, 5), 0x80001E00u);
}

TEST_F(Sw, SpriteColumns) {
    reg_write(0x00, 6);
    v(10, 0);
    v(20, 4);
    EXPECT_EQ(px(9, 0), 0u);
    EXPECT_NE(px(10, 0), 0u);
    EXPECT_NE(px(19, 3), 0u);
    EXPECT_EQ(px(20, 0), 0u);
    EXPECT_EQ(px(10, 4), 0u);
    reg_write(0x00, 6);
    v(10.5f, 8);
    v(20, 12);
    EXPECT_EQ(px(10, 8), 0u);
    EXPECT_NE(px(11, 8), 0u);
    // A sixteenth past a pixel: 0.9375 takes both edges to the next pixel,
    // where rounding by 0.5 would not.
    reg_write(0x00, 6);
    v(30.0625f, 16.0625f);
    v(40.0625f, 20.0625f);
    EXPECT_EQ(px(30, 17), 0u);
    EXPECT_NE(px(31, 17), 0u);
    EXPECT_NE(px(40, 17), 0u);
    EXPECT_EQ(px(41, 17), 0u);
    EXPECT_EQ(px(35, 16), 0u);
    EXPECT_NE(px(35, 20), 0u);
}

TEST_F(Sw, LinesAndPoints) {
    reg_write(0x00, 1);
    v(2, 2);
    reg_write(0x01, gs_rgbaq(1, 2, 3, 4));
    v(6, 4);
    const u32 want = 0x04030201;  // every pixel takes the second vertex's colour
    for (auto p : {std::pair{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}}) EXPECT_EQ(px(p.first, p.second), want);
    EXPECT_EQ(px(3, 3), 0u);
    EXPECT_EQ(px(6, 3), 0u);
    reg_write(0x00, 0);
    v(9.75f, 9.25f);
    EXPECT_EQ(px(9, 9), want);
    EXPECT_EQ(px(10, 9), 0u);
}

TEST_F(Sw, AlphaFailModes) {
    reg_write(0x4E, ZBP);  // depth writes on
    struct {
        u32 afail;
        bool colour, depth;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, false}};
    for (auto& c : cases) {
        gs_mem_reset();
        reg_write(0x47, 1 | 0 << 1 | c.afail << 12);  // alpha test never passes
        pixel(0, 5, 5, 0x1234, 0x80112233);
        EXPECT_EQ(px(5, 5) != 0, c.colour) << c.afail;
        EXPECT_EQ(zpx(5, 5) == 0x1234, c.depth) << c.afail;
    }
}

TEST_F(Sw, DepthTests) {
    reg_write(0x4E, ZBP | 1ull << 24);  // PSMZ24, writes on
    gs_pixel_write(gs_fmt(PSMZ24), ZBP * 32, 1, 3, 3, 0x500);
    gs_vram[gs_word32(ZBP * 32, 1, 3, 3, 1)] |= 0xAB000000u;  // bits above 24 are kept
    struct {
        u32 ztst, z;
        bool drawn;
    } cases[] = {{0, 0x900, false}, {1, 0x100, true}, {2, 0x500, true}, {2, 0x4FF, false},
                 {3, 0x500, false}, {3, 0x501, true}, {3, 0x3000000, true}};
    for (auto& c : cases) {
        gs_vram[gs_word32(0, 1, 3, 3, 0)] = 0;
        gs_vram[gs_word32(ZBP * 32, 1, 3, 3, 1)] = 0xAB000500u;
        reg_write(0x47, 1 << 16 | c.ztst << 17);
        pixel(0, 3, 3, c.z, 0x80FFFFFF);
        EXPECT_EQ(px(3, 3) != 0, c.drawn) << c.ztst << " " << c.z;
        u32 zw = gs_vram[gs_word32(ZBP * 32, 1, 3, 3, 1)];
        EXPECT_EQ(zw >> 24, 0xABu);
        if (c.drawn) {
            EXPECT_EQ(zw & 0xFFFFFF, c.z > 0xFFFFFF ? 0xFFFFFFu : c.z);
        }
    }
}

TEST_F(Sw, BlendingByHand) {
    struct {
        const char* name;
        u64 alpha;
        u32 src, dst, want;  // red channel; source alpha 0x40
    } cases[] = {
        {"(Cs-Cd)*As+Cd", 0 | 1 << 2 | 0 << 4 | 1 << 6, 200, 100, 150},
        {"negative difference", 0 | 1 << 2 | 0 << 4 | 1 << 6, 50, 100, 75},
        {"FIX 0x80", 0 | 1 << 2 | 2 << 4 | 1 << 6 | 0x80ull << 32, 50, 100, 50},
        {"clamped high", 0 | 2 << 2 | 2 << 4 | 1 << 6 | 0xFFull << 32, 200, 100, 255},
        {"clamped low", 1 << 0 | 0 << 2 | 1 << 4 | 2 << 6, 200, 10, 0},
        {"destination alpha", 0 | 2 << 2 | 1 << 4 | 2 << 6, 200, 0, 100},
    };
    for (auto& c : cases) {
        gs_vram[gs_word32(0, 1, 1, 1, 0)] = c.dst | 0x80000000u;  // Ad = 0x80
        reg_write(0x42, c.alpha);
        reg_write(0x00, 0x40);  // points with ABE
        reg_write(0x01, gs_rgbaq(c.src, 0, 0, 0x40));
        if (std::string(c.name) == "destination alpha") {
            gs_vram[gs_word32(0, 1, 1, 1, 0)] = 0x40000000u;  // Ad = 0x40: 200 * 64 / 128
        }
        v(1, 1);
        EXPECT_EQ(px(1, 1) & 0xFF, c.want) << c.name;
        EXPECT_EQ(px(1, 1) >> 24, 0x40u) << c.name << ": alpha is not blended";
    }
}

TEST_F(Sw, FbaAnd16BitFrames) {
    reg_write(0x4A, 1);
    pixel(0, 2, 2, 0, 0x10203040);
    EXPECT_EQ(px(2, 2), 0x90203040u);
    reg_write(0x4A, 0);
    reg_write(0x4C, gs_frame_reg(0, 1, PSMCT16));
    pixel(0, 4, 4, 0, 0x80F8F8F8);
    pixel(0, 5, 4, 0, 0x7FF8F8F8);
    EXPECT_EQ(px(4, 4, PSMCT16), 0xFFFFu);
    EXPECT_EQ(px(5, 4, PSMCT16), 0x7FFFu);
    // FBMSK is reduced to 16 bits like the colour: red masked.
    reg_write(0x4C, gs_frame_reg(0, 1, PSMCT16, 0x000000F8));
    pixel(0, 4, 4, 0, 0x00000000);
    EXPECT_EQ(px(4, 4, PSMCT16), 0x001Fu);
}

TEST_F(Sw, TextureFunctionTable) {
    reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 3, 3, 0, 0));
    gs_pixel_write(gs_fmt(PSMCT32), 0x2000, 1, 0, 0, 100 | 200 << 8 | 40 << 16 | 0x60u << 24);
    reg_write(0x00, 0x10 | 0x100);  // TME, FST
    const u32 cf = 128 | 64 << 8 | 255 << 16 | 0x50u << 24;
    struct {
        u32 tfx, tcc, want;
    } cases[] = {
        {0, 0, 100 | 100 << 8 | 79u << 16 | 0x50u << 24}, {0, 1, 100 | 100 << 8 | 79u << 16 | 60u << 24},
        {1, 0, 100 | 200 << 8 | 40u << 16 | 0x50u << 24},  {1, 1, 100 | 200 << 8 | 40u << 16 | 0x60u << 24},
        {2, 0, 180 | 180 << 8 | 159u << 16 | 0x50u << 24}, {2, 1, 180 | 180 << 8 | 159u << 16 | 176u << 24},
        {3, 0, 180 | 180 << 8 | 159u << 16 | 0x50u << 24}, {3, 1, 180 | 180 << 8 | 159u << 16 | 0x60u << 24},
    };
    for (auto& c : cases) {
        reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 3, 3, c.tcc, c.tfx));
        EXPECT_EQ(shade(0, cf, 0, 0, 1, 0, 0), c.want) << c.tfx << "/" << c.tcc;
    }
    // Without TME the vertex colour passes.
    reg_write(0x00, 0x100);
    EXPECT_EQ(shade(0, cf, 0, 0, 1, 0, 0), cf);
    // ST: texel (width * s/q, height * t/q).
    gs_pixel_write(gs_fmt(PSMCT32), 0x2000, 1, 2, 4, 0x11223344);
    reg_write(0x00, 0x10);
    reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 3, 3, 1, 1));
    EXPECT_EQ(shade(0, cf, 0.5f, 1.0f, 2.0f, 0, 0), 0x11223344u);
}

TEST_F(Sw, WrapModes) {
    reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 3, 3, 1, 1));
    for (u32 y = 0; y < 8; y++)
        for (u32 x = 0; x < 16; x++) gs_pixel_write(gs_fmt(PSMCT32), 0x2000, 1, x, y, x + 16 * y);
    struct {
        u32 wms, minu, maxu;
        int u;
        u32 want;
    } cases[] = {
        {0, 0, 0, -1, 7}, {0, 0, 0, 9, 1},  {1, 0, 0, -1, 0}, {1, 0, 0, 9, 7},
        {2, 2, 5, 0, 2},  {2, 2, 5, 9, 5},  {3, 3, 4, 6, 6},  {3, 3, 4, 9, 5},
    };
    for (auto& c : cases) {
        reg_write(0x08, c.wms | c.wms << 2 | (u64)c.minu << 4 | (u64)c.maxu << 14 | (u64)c.minu << 24 |
                            (u64)c.maxu << 34);
        EXPECT_EQ(texel(0, c.u, 1) & 0xF, c.want) << c.wms << " u " << c.u;
    }
}

TEST_F(Sw, PalettedTexel) {
    reg_write(0x06, gs_tex0_reg(0x2000, 2, PSMT8, 4, 4, 1, 1, 0x2100, 0));
    gs_pixel_write(gs_fmt(PSMT8), 0x2000, 2, 3, 2, 0x2A);
    u32 x, y;
    gs_clut_pos(0x2A, &x, &y);
    gs_pixel_write(gs_fmt(PSMCT32), 0x2100, 1, x, y, 0x11223344);
    EXPECT_EQ(texel(0, 3, 2), 0x11223344u);
}

// The CT32/24 + Z32/24 path against the general one on random triangles.
TEST_F(Sw, FastPathMatchesGeneral) {
    std::mt19937 rng(1234);
    auto r = [&](u32 n) { return (u32)(rng() % n); };
    struct Tri {
        u32 fpsm, zpsm, test, alpha, abe, iip, fbmsk, zmsk, fba;
        float p[6];
        u32 c[3], z[3];
    };
    std::vector<Tri> tris;
    for (int i = 0; i < 200; i++) {
        Tri t;
        t.fpsm = r(2);
        t.zpsm = r(2);
        t.test = r(2) << 16 | r(4) << 17;
        t.alpha = r(256) | r(256) << 0 | (u32)r(256) << 8;
        t.abe = r(2);
        t.iip = r(2);
        t.fbmsk = r(4) == 0 ? (u32)rng() : 0;
        t.zmsk = r(2);
        t.fba = r(4) == 0;
        for (float& f : t.p) f = (float)r(70 * 16) / 16.0f - 3.0f;
        for (int k = 0; k < 3; k++) t.c[k] = (u32)rng(), t.z[k] = r(0x2000000);
        tris.push_back(t);
    }
    auto draw_all = [&] {
        gs_mem_reset();
        for (const Tri& t : tris) {
            reg_write(0x4C, gs_frame_reg(0, 1, t.fpsm, t.fbmsk));
            reg_write(0x4E, ZBP | (u64)t.zpsm << 24 | (u64)t.zmsk << 32);
            reg_write(0x4A, t.fba);
            reg_write(0x47, t.test);
            reg_write(0x42, t.alpha | (u64)0x60 << 32);
            reg_write(0x00, 3 | t.iip << 3 | t.abe << 6);
            for (int k = 0; k < 3; k++) {
                reg_write(0x01, t.c[k]);
                reg_write(0x05, gs_xyz(t.p[2 * k], t.p[2 * k + 1], t.z[k]));
            }
        }
        return std::vector<u32>(gs_vram, gs_vram + 2048 * 128);
    };
    std::vector<u32> fast = draw_all();
    gs_sw_fast_path(0);
    std::vector<u32> general = draw_all();
    ASSERT_EQ(fast.size(), general.size());
    EXPECT_TRUE(fast == general);
    EXPECT_NE(fast, std::vector<u32>(fast.size(), 0));
}

// Random primitives of every kind over random local memory, drawn with the
// span routines and again with the per-pixel rule: flat, Gouraud and
// textured triangles and sprites, ST and UV coordinates, every frame, depth
// and texture format, blending, depth test and write, FBMSK, FBA, alpha
// test, narrowed scissors, and textures and palettes inside the buffers
// being drawn. Not one word of local memory may differ.
TEST_F(Sw, SpanRoutinesMatchThePixelRule) {
    std::mt19937 rng(43);
    auto r = [&](u32 n) { return (u32)(rng() % n); };
    auto fl = [&](float lo, float hi) { return lo + (hi - lo) * (float)(rng() % 65536) / 65536.0f; };
    std::vector<std::pair<u32, u64>> w;
    const u32 fpsms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S};
    const u32 zpsms[] = {0, 1, 2, 0xA};
    const u32 tpsms[] = {PSMCT32, PSMCT24, PSMCT16, PSMT8, PSMT4, PSMT8H, PSMT4HL, PSMT4HH};
    std::vector<size_t> firsts;  // where each primitive's writes start
    for (int i = 0; i < 1500; i++) {
        firsts.push_back(w.size());
        bool big = r(8) == 0;
        u32 fbw = big ? 10 : 1 + r(2);
        float span = big ? 660.0f : 70.0f;
        w.push_back({0x4C, gs_frame_reg(0, fbw, fpsms[r(3) ? r(2) : r(4)], r(4) == 0 ? (u32)rng() : 0)});
        w.push_back({0x4E, ZBP | (u64)zpsms[r(3) ? r(2) : r(4)] << 24 | (u64)r(2) << 32});
        u64 test = r(2) << 16 | r(4) << 17;
        if (r(4) == 0) test |= 1 | r(8) << 1 | r(256) << 4 | r(4) << 12;
        w.push_back({0x47, test});
        w.push_back({0x42, r(256) | (u64)r(256) << 32});
        w.push_back({0x4A, r(4) == 0});
        u32 sx = big ? 639 : 63, sy = big ? 447 : 63;
        if (r(3) == 0) {
            u32 x0 = r(sx), y0 = r(sy);
            w.push_back({0x40, gs_scissor_reg(x0, x0 + r(sx - x0 + 1), y0, y0 + r(sy - y0 + 1))});
        } else {
            w.push_back({0x40, gs_scissor_reg(0, sx, 0, sy)});
        }
        u32 tbp = r(8) == 0 ? 0 : 0x2000, cbp = r(8) == 0 ? 0 : 0x2100;
        u64 tex0 = gs_tex0_reg(tbp, 1 + r(4), tpsms[r(8)], 2 + r(7), 2 + r(7), r(2), r(4), cbp,
                               r(2) ? PSMCT32 : PSMCT16) |
                   (u64)r(32) << 56;
        w.push_back({0x06, tex0});
        w.push_back({0x08, r(4) | r(4) << 2 | (u64)r(1024) << 4 | (u64)r(1024) << 14 | (u64)r(1024) << 24 |
                               (u64)r(1024) << 34});
        w.push_back({0x3B, r(256) | r(2) << 15 | (u64)r(256) << 32});
        u32 type = r(3) == 0 ? 6 : r(8) == 0 ? 1 : 3;
        w.push_back({0x00, type | r(2) << 3 | r(2) << 4 | r(2) << 6 | r(2) << 8});
        int n = type == 3 ? 3 : 2;
        // One colour and one depth at every vertex (the spans take them once).
        const bool same = r(4) == 0;
        const u64 c0 = gs_rgbaq(r(256), r(256), r(256), r(256), 1.0f);
        const u32 z0 = r(2) ? (u32)rng() : r(0x20000);
        for (int k = 0; k < n; k++) {
            float q = r(8) == 0 ? 0.0f : fl(0.25f, 2.0f);
            const u64 c = gs_rgbaq(r(256), r(256), r(256), r(256), q);
            w.push_back({0x01, same ? (c0 & 0xFFFFFFFFu) | (c & ~0xFFFFFFFFull) : c});
            float s = fl(-0.5f, 1.5f), t = fl(-0.5f, 1.5f);
            u32 sb, tb;
            std::memcpy(&sb, &s, 4);
            std::memcpy(&tb, &t, 4);
            w.push_back({0x02, sb | (u64)tb << 32});
            w.push_back({0x03, gs_uv(fl(0, 300), fl(0, 300))});
            u32 z = r(2) ? (u32)rng() : r(0x20000);
            if (same) z = z0;
            w.push_back({0x05, gs_xyz((float)r((u32)span * 16) / 16.0f - 3.0f,
                                      (float)r((u32)span * 16) / 16.0f - 3.0f, z)});
        }
    }
    // Sprites modulating a texture or a palette that they draw over: each
    // pixel must see the ones drawn before it.
    for (u32 tpsm : {PSMCT32, PSMT4, PSMT8}) {
        firsts.push_back(w.size());
        w.push_back({0x4C, gs_frame_reg(0, 1, PSMCT32)});
        w.push_back({0x4E, ZBP | 1ull << 32});
        w.push_back({0x47, 0});
        w.push_back({0x4A, 0});
        w.push_back({0x40, gs_scissor_reg(0, 63, 0, 63)});
        // The PSMCT32 texture is the frame from row 32 (the second page).
        u32 tbp = tpsm == PSMCT32 ? 32 : 0x2000;
        float y0 = tpsm == PSMCT32 ? 32 : 0;
        w.push_back({0x06, gs_tex0_reg(tbp, 1, tpsm, 2, 2, 1, 0, 0, PSMCT32)});
        w.push_back({0x08, 0});
        w.push_back({0x00, 6 | 1 << 4 | 1 << 8});
        w.push_back({0x01, gs_rgbaq(0x40, 0x40, 0x40, 0x40)});
        w.push_back({0x03, gs_uv(0, 0)});
        w.push_back({0x05, gs_xyz(0, y0, 0)});
        w.push_back({0x03, gs_uv(4, 4)});
        w.push_back({0x05, gs_xyz(24, y0 + 24, 0)});
    }
    std::vector<u32> start(GS_VRAM_WORDS);
    for (u32& v : start) v = (u32)rng();
    // Uniform indices in the paletted textures: every texel reads entry 0.
    std::memset(start.data() + 0x2000 * 64, 0, 32 * 64 * 4);
    firsts.push_back(w.size());
    // A few primitives at a time from the same memory, so that later ones
    // do not paint over a difference.
    auto draw = [&](size_t from, size_t to) {
        std::memcpy(gs_vram, start.data(), GS_VRAM_WORDS * 4);
        for (size_t k = firsts[from]; k < firsts[to]; k++) reg_write(w[k].first, w[k].second);
    };
    std::vector<u32> fast(GS_VRAM_WORDS);
    size_t changed = 0;
    for (size_t g = 0, end; g + 1 < firsts.size(); g = end) {
        end = g < 1500 ? std::min<size_t>(g + 6, 1500) : g + 1;  // the fixtures alone
        gs_sw_fast_path(1);
        draw(g, end);
        std::memcpy(fast.data(), gs_vram, GS_VRAM_WORDS * 4);
        gs_sw_fast_path(0);
        draw(g, end);
        changed += std::memcmp(fast.data(), start.data(), GS_VRAM_WORDS * 4) != 0;
        if (std::memcmp(fast.data(), gs_vram, GS_VRAM_WORDS * 4) != 0) {
            size_t i = 0;
            while (fast[i] == gs_vram[i]) i++;
            ADD_FAILURE() << "primitives " << g << "-" << end - 1 << ": first word " << i;
            break;
        }
    }
    EXPECT_GT(changed, 100u);
}

// Gouraud triangles whose colour channels repeat (one alpha at every
// vertex, a grey light, red and blue alike with one green), blended or not,
// depth-tested, by the span routines and by the per-pixel rule from the
// same random memory: a channel taken once or copied from another must give
// every word the rule gives.
TEST_F(Sw, GouraudChannelsThatRepeatMatchThePixelRule) {
    std::mt19937 rng(77);
    auto r = [&](u32 n) { return (u32)(rng() % n); };
    struct Tri {
        float p[6];
        u32 c[3], z[3], abe;
    };
    std::vector<Tri> tris;
    for (int i = 0; i < 300; i++) {
        Tri t{};
        for (float& f : t.p) f = (float)r(70 * 16) / 16.0f - 3.0f;
        const u32 a = r(256), g = r(256);
        for (int k = 0; k < 3; k++) {
            const u32 v = r(256), w = r(256);
            switch (i % 3) {
            case 0: t.c[k] = v | w << 8 | r(256) << 16 | a << 24; break;
            case 1: t.c[k] = v | v << 8 | v << 16 | w << 24; break;
            default: t.c[k] = v | g << 8 | v << 16 | a << 24; break;
            }
            t.z[k] = r(2) ? (u32)rng() : r(0x20000);
        }
        t.abe = r(2);
        tris.push_back(t);
    }
    std::vector<u32> start(2048 * 128);
    for (u32& w : start) w = (u32)rng();
    auto draw_all = [&] {
        std::memcpy(gs_vram, start.data(), start.size() * 4);
        reg_write(0x4C, gs_frame_reg(0, 1, PSMCT32));
        reg_write(0x4E, ZBP);
        reg_write(0x47, 1 << 16 | 2 << 17);  // depth GEQUAL
        reg_write(0x42, 0 | 1 << 2 | 0 << 4 | 1 << 6);
        for (const Tri& t : tris) {
            reg_write(0x00, 3 | 1 << 3 | t.abe << 6);
            for (int k = 0; k < 3; k++) {
                reg_write(0x01, t.c[k]);
                reg_write(0x05, gs_xyz(t.p[2 * k], t.p[2 * k + 1], t.z[k]));
            }
        }
        return std::vector<u32>(gs_vram, gs_vram + start.size());
    };
    const std::vector<u32> spans = draw_all();
    gs_sw_fast_path(0);
    EXPECT_TRUE(spans == draw_all());
    EXPECT_NE(spans, start);
}

// Fills of one colour and depth (the screen clear), drawn page by page, and
// the same by the per-pixel rule from the same random memory: whole and cut
// pages, PSMZ24 keeping the depth words' top byte, a depth cap, a scissor
// wider than the buffer (its pixels land in the next row of pages), FBA,
// a depth buffer among the frame's pages (drawn row by row), and cut pages
// drawn by whole blocks.
TEST_F(Sw, FillsMatchThePixelRule) {
    struct Case {
        u32 fbw, zpsm, zbp, zmsk, fba;
        int x0, y0, x1, y1;
        u32 sx1;
    };
    const Case cases[] = {
        {10, 0, 0x100, 0, 0, 0, 0, 640, 448, 639},  {10, 1, 0x100, 0, 1, 3, 5, 517, 301, 639},
        {2, 1, 0x40, 0, 0, 10, 0, 200, 96, 199},    {10, 2, 0x100, 0, 0, 0, 0, 640, 64, 639},
        {4, 0, 0x40, 1, 0, 60, 30, 130, 100, 255},  {10, 1, 0x20, 0, 0, 0, 0, 640, 448, 639},
        // A clear in strips of whole blocks (half a page wide), and one
        // narrower than a block.
        {10, 1, 0x100, 0, 0, 32, 0, 64, 448, 639},  {10, 0, 0x100, 0, 0, 13, 9, 20, 40, 639},
    };
    std::mt19937 rng(5);
    std::vector<u32> start(GS_VRAM_WORDS), fast(GS_VRAM_WORDS);
    for (u32& v : start) v = (u32)rng();
    for (const Case& c : cases) {
        auto draw = [&](int on) {
            std::memcpy(gs_vram, start.data(), GS_VRAM_WORDS * 4);
            gs_sw_fast_path(on);
            reg_write(0x4C, gs_frame_reg(0, c.fbw, PSMCT32));
            reg_write(0x4E, c.zbp | (u64)c.zpsm << 24 | (u64)c.zmsk << 32);
            reg_write(0x47, 0);
            reg_write(0x4A, c.fba);
            reg_write(0x40, gs_scissor_reg(0, c.sx1, 0, 511));
            reg_write(0x00, 6);
            reg_write(0x01, gs_rgbaq(0x11, 0x22, 0x33, 0x44));
            reg_write(0x05, gs_xyz((float)c.x0, (float)c.y0, 0x1234567u));
            reg_write(0x05, gs_xyz((float)c.x1, (float)c.y1, 0x1234567u));
        };
        draw(1);
        std::memcpy(fast.data(), gs_vram, GS_VRAM_WORDS * 4);
        draw(0);
        EXPECT_TRUE(std::memcmp(fast.data(), gs_vram, GS_VRAM_WORDS * 4) == 0) << "fill " << &c - cases;
        EXPECT_TRUE(std::memcmp(fast.data(), start.data(), GS_VRAM_WORDS * 4) != 0) << "fill " << &c - cases;
    }
}

// The blend of one pixel against the equation written out channel by
// channel, for every selector and operands at the ends of their ranges.
TEST_F(Sw, BlendEquationForEverySelector) {
    std::mt19937 rng(7);
    const u32 edge[] = {0x00000000u, 0xFFFFFFFFu, 0x80FF00FFu, 0x7F00FF80u};
    for (u32 sel = 0; sel < 256; sel++)
        for (int i = 0; i < 12; i++) {
            const u32 src = i < 4 ? edge[i] : (u32)rng(), dst = i < 4 ? edge[(i + 1) % 4] : (u32)rng();
            const u32 fix = i % 3 == 0 ? 0xFF : (u32)rng() & 0xFF;
            reg_write(0x42, sel | (u64)fix << 32);
            reg_write(0x00, 0x40);  // ABE
            gs_vram[gs_word32(0, 1, 3, 5, 0)] = dst;
            pixel(0, 3, 5, 0, src);
            auto pick = [&](u32 s3, int sh) {
                return s3 == 0 ? (int)((src >> sh) & 0xFF) : s3 == 1 ? (int)((dst >> sh) & 0xFF) : 0;
            };
            const u32 cs = (sel >> 4) & 3;
            const int c = cs == 0 ? (int)(src >> 24) : cs == 1 ? (int)(dst >> 24) : (int)fix;
            u32 want = src & 0xFF000000u;
            for (int sh = 0; sh < 24; sh += 8) {
                int v = (((pick(sel & 3, sh) - pick((sel >> 2) & 3, sh)) * c) >> 7) + pick((sel >> 6) & 3, sh);
                want |= (u32)std::clamp(v, 0, 255) << sh;
            }
            ASSERT_EQ(px(3, 5), want) << std::hex << "ALPHA " << sel << " src " << src << " dst " << dst;
        }
}

// The texture function of a texel against its rule written out, for every
// TFX and TCC and channels at the ends of their ranges.
TEST_F(Sw, TextureFunctionForEveryMode) {
    std::mt19937 rng(11);
    const u32 edge[] = {0x00000000u, 0xFFFFFFFFu, 0x80808080u, 0x7FFF01FEu};
    for (u32 tfx = 0; tfx < 4; tfx++)
        for (u32 tcc = 0; tcc < 2; tcc++)
            for (int i = 0; i < 40; i++) {
                const u32 tc = i < 4 ? edge[i] : (u32)rng(), f = i < 4 ? edge[(i + 2) % 4] : (u32)rng();
                reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 2, 2, tcc, tfx));
                reg_write(0x00, 0x10 | 0x100);  // textured, UV
                gs_vram[gs_word32(0x2000, 1, 0, 0, 0)] = tc;
                u32 want = 0;
                const u32 af = f >> 24, at = tc >> 24;
                for (int sh = 0; sh < 24; sh += 8) {
                    const u32 ct = (tc >> sh) & 0xFF, cf = (f >> sh) & 0xFF;
                    const u32 c = tfx == 0 ? ct * cf >> 7 : tfx == 1 ? ct : (ct * cf >> 7) + af;
                    want |= std::min(c, 255u) << sh;
                }
                const u32 a = !tcc ? af : tfx == 0 ? at * af >> 7 : tfx == 2 ? at + af : at;
                want |= std::min(a, 255u) << 24;
                ASSERT_EQ(shade(0, f, 0, 0, 1, 0, 0), want)
                    << std::hex << "TFX " << tfx << " TCC " << tcc << " texel " << tc << " colour " << f;
            }
}

// The texel a coordinate set picks, against the rule written out: U / 16
// and V / 16 with FST, else S / Q and T / Q (a Q of 0 counting as 1) times
// the size, truncated, clamped to +-2^30 (NaN to the low end), then
// repeated. A 64 x 64 texture whose texels name their own place, decal.
TEST_F(Sw, TextureCoordinatesForEveryInput) {
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++) gs_vram[gs_word32(0x2000, 1, x, y, 0)] = x | y << 8 | 0x80000000u;
    reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 6, 6, 1, 1));
    reg_write(0x08, 0);  // REPEAT
    auto f2i = [](double v) {
        if (!(v >= -(double)(1 << 30))) return -(1 << 30);
        if (v >= (double)(1 << 30)) return 1 << 30;
        return (int)v;
    };
    std::mt19937 rng(3);
    const float edge[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.4999f, 1e-30f, 3e9f, -3e9f, NAN, INFINITY, -INFINITY};
    auto pick = [&]() {
        u32 r = (u32)rng() % 16;
        if (r < 11) return edge[r];
        return ((float)(s32)rng() / 65536.0f) * (r == 15 ? 1.0f : 1.0f / 256.0f);
    };
    for (int fst = 0; fst < 2; fst++)
        for (int i = 0; i < 3000; i++) {
            const float s = pick(), t = pick(), q = pick(), u = pick(), v = pick();
            reg_write(0x00, 0x10 | (u64)fst << 8);
            int tu, tv;
            if (fst) {
                tu = f2i(u) >> 4, tv = f2i(v) >> 4;
            } else {
                double ss = s, st = t;
                if (q != 0.0f) ss /= q, st /= q;
                tu = f2i(64 * ss), tv = f2i(64 * st);
            }
            const u32 want = (u32)(tu & 63) | (u32)(tv & 63) << 8 | 0x80000000u;
            ASSERT_EQ(shade(0, 0x80808080u, s, t, q, u, v), want)
                << "FST " << fst << " s " << s << " t " << t << " q " << q << " u " << u << " v " << v;
        }
}

TEST_F(Sw, DisplayReadOut) {
    // DISPFB.FBW = 0 shows nothing: a black 640 x 448 picture, not page 0.
    gs_priv_write(0x00, 1);
    gs_priv_write(0x70, gsrec_dispfb(0, 0));
    gs_priv_write(0x80, gsrec_display(320, 200));
    gs_pixel_write(gs_fmt(PSMCT32), 0, 10, 639, 447, 0x00332211);
    std::vector<u32> out(1024 * 1024);
    int w = 0, h = 0;
    EXPECT_EQ(gs_display(out.data(), 1024, 1024, &w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 448);
    EXPECT_EQ(out[447 * 640 + 639], 0xFF000000u);
    // Circuit 1 with a buffer width: its picture.
    gs_priv_write(0x70, gsrec_dispfb(0, 10));
    gs_priv_write(0x80, gsrec_display(640, 448));
    EXPECT_EQ(gs_display(out.data(), 1024, 1024, &w, &h), 0);
    EXPECT_EQ(out[447 * 640 + 639], 0xFF332211u);
    // Circuit 2, a 16-bit buffer at an offset, limited by the caller.
    gs_priv_write(0x00, 2);
    gs_priv_write(0x90, gsrec_dispfb(8, 1, PSMCT16) | (u64)4 << 32 | (u64)2 << 43);
    gs_priv_write(0xA0, gsrec_display(32, 16));
    gs_pixel_write(gs_fmt(PSMCT16), 8 * 32, 1, 4 + 1, 2 + 1, 0x001F | 0x8000);
    EXPECT_EQ(gs_display(out.data(), 20, 10, &w, &h), 0);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(out[1 * 20 + 1], 0xFF0000F8u);
}

// Pixels drawn by the rasteriser raise the page counters, so a second
// upload of the same data over them is written again, not skipped.
TEST_F(Sw, UploadAfterSoftwareDrawingIsNotSkipped) {
    std::vector<u32> data(64 * 32, 0x01020304);
    GifPacket p;
    p.upload(0, 1, PSMCT32, 0, 0, 64, 32, data.data(), data.size() * 4);
    gif_dma((const u8*)p.qw.data(), (u32)p.qwc());
    EXPECT_EQ(px(5, 5), 0x01020304u);
    reg_write(0x00, 6);
    v(0, 0);
    v(64, 32);
    EXPECT_EQ(px(5, 5), 0x401E140Au);
    u64 skipped = gs_upload_skipped.load();
    gif_dma((const u8*)p.qw.data(), (u32)p.qwc());
    EXPECT_EQ(gs_upload_skipped.load(), skipped);
    EXPECT_EQ(px(5, 5), 0x01020304u);
}

// With a scissor wider than the frame buffer, pixels right of 64 x FBW land
// in the pages after their row's: those are marked too, so an upload there
// after the draw is written again.
TEST_F(Sw, PagesRightOfTheBufferWidthAreMarked) {
    reg_write(0x40, gs_scissor_reg(0, 127, 0, 31));
    // The page right of row 0 (x 64..127 with FBW 1) is the page of rows 32..63.
    std::vector<u32> data(64 * 32, 0x05060708);
    GifPacket p;
    p.upload(0, 1, PSMCT32, 0, 32, 64, 32, data.data(), data.size() * 4);
    gif_dma((const u8*)p.qw.data(), (u32)p.qwc());
    ASSERT_EQ(px(5, 32), 0x05060708u);
    reg_write(0x00, 6);
    v(0, 0);
    v(128, 8);
    EXPECT_EQ(px(5, 32), 0x401E140Au);  // x 69, y 0 lies there
    gif_dma((const u8*)p.qw.data(), (u32)p.qwc());
    EXPECT_EQ(px(5, 32), 0x05060708u);
}

}  // namespace
