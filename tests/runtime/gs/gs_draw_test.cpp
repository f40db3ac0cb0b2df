// Primitive assembly: completion of every primitive kind, the renderer's
// vertices, classification, merges, and the sealed frames with their pool,
// queue and vblank rule, including a producer and a consumer thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "support/runtime/gs/gsrec_builder.h"
#include "support/tools/tools.h"

namespace {

// The vblank count the tests set by hand. SetUp installs fake_clock as the GPU side's vblank
// clock, so the vblank rule and the frame log see these numbers, not real time.
u32 fake_vb = 0;
u32 fake_clock() { return fake_vb; }

class Draw : public ::testing::Test {
protected:
    // Puts a known state under each test: an empty frame queue, reset registers, the clock at 0
    // and draws that count as coming from PATH3. The frame buffer starts at page 0 and is 10 x 64
    // = 640 pixels wide, with a scissor of 640 x 448. Tests that need something else write the
    // register again themselves.
    void SetUp() override {
        gpu_on = 1;
        gpu_frames_reset();
        gs_reset();
        gpu_vblank_clock = fake_clock;
        fake_vb = 0;
        gs_cur_path = 3;
        reg_write(0x4C, gs_frame_reg(0, 10, PSMCT32));
        reg_write(0x40, gs_scissor_reg(0, 639, 0, 447));
        // Bit 32 masks depth writes, so a test that expects depth_write has to write this register
        // again without it.
        reg_write(0x4E, (u64)200 << 0 | 1ull << 32);
    }
    void TearDown() override {
        gpu_frames_reset();
        gs_reset();
    }
    void prim(u32 p) { reg_write(0x00, p); }
    // Sends one vertex. With kick set it goes through XYZ2, which queues the vertex and draws if
    // the primitive is complete; with kick 0 it goes through XYZ3, which queues it without
    // drawing.
    void v(float x, float y, int kick = 1, u32 z = 0) {
        reg_write(kick ? 0x05 : 0x0D, gs_xyz(x, y, z));
    }
    // Writes PRIM before the two corners, which also empties the vertex queue, so a vertex left by
    // an earlier primitive cannot pair up with the first corner.
    void sprite(float x0, float y0, float x1, float y1) {
        prim(6);
        v(x0, y0);
        v(x1, y1);
    }
};

// Sends nv vertices of one kind and checks how many primitives came out and how many vertices stay
// queued. A strip shows why both matter: with kicks 1, 1, 1, 0, 1 the fourth vertex draws nothing
// but still moves the strip on, so the fifth closes a triangle with vertices 2 and 3 and the total
// is 2, not 3.
TEST_F(Draw, CompletionTable) {
    struct Case {
        const char* name;
        u32 type;
        int nv;
        std::vector<int> kicks;  // empty: all 1
        u64 prims;
        // The queue length after the last vertex: a line strip keeps 1 vertex for its next line,
        // while separate lines, triangles and sprites start again from 0.
        u32 left;
    } cases[] = {
        {"points", 0, 3, {}, 3, 0},
        {"lines", 1, 4, {}, 2, 0},
        {"line strip", 2, 4, {}, 3, 1},
        {"triangles", 3, 6, {}, 2, 0},
        {"triangles closed by XYZ3", 3, 6, {1, 1, 0, 1, 1, 0}, 0, 0},
        {"strip", 4, 5, {}, 3, 3},
        {"strip with a queued vertex", 4, 5, {1, 1, 1, 0, 1}, 2, 3},
        {"fan", 5, 5, {}, 3, 2},
        {"sprites", 6, 4, {}, 2, 0},
        {"reserved", 7, 3, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gs_prims is a running total, so it starts from 0 for each row.
        gs_prims = 0;
        prim(c.type);
        for (int i = 0; i < c.nv; i++) {
            v((float)(10 * i), (float)(7 * (i & 1)), c.kicks.empty() ? 1 : c.kicks[i]);
            // A separate triangle empties the queue at its third vertex even when that vertex came
            // without a kick. Otherwise the vertices of the next triangle would be grouped
            // wrongly.
            if (c.type == 3 && i % 3 == 2) {
                EXPECT_EQ(gs_regs.nverts, 0u);
            }
        }
        EXPECT_EQ(gs_prims.load(), c.prims);
        EXPECT_EQ(gs_regs.nverts, c.left);
    }
}

// Triangle t of a fan is made of vertices 0, t + 1 and t + 2. For t = 2 the x values are 100, 103
// and 104, so the five vertices give three triangles, or nine vertices for the renderer.
TEST_F(Draw, FanTrianglesShareTheFirstVertex) {
    prim(5);
    for (int i = 0; i < 5; i++) v(100.0f + i, 50.0f + 3 * i);
    ASSERT_EQ(gs_frame_building()->nverts, 9u);
    for (int t = 0; t < 3; t++) {
        EXPECT_EQ(gs_frame_building()->verts[3 * t].x, 100.0f);
        EXPECT_EQ(gs_frame_building()->verts[3 * t + 1].x, 101.0f + t);
        EXPECT_EQ(gs_frame_building()->verts[3 * t + 2].x, 102.0f + t);
    }
}

// Flat shading (IIP 0) gives every vertex of a triangle the colour of the
// third queued vertex, the newest one in strips and fans; Gouraud keeps each.
TEST_F(Draw, FlatTrianglesTakeTheThirdVertexColour) {
    // Separate triangles, strip and fan with flat shading, then separate triangles with bit 3 of
    // PRIM (IIP) set for Gouraud shading.
    for (u32 type : {3u, 4u, 5u, 3u | 8u}) {
        SCOPED_TRACE(type);
        // Starts an empty frame, so that the vertex indices below count from 0 for each type.
        gpu_frames_reset();
        prim(type);
        const float xs[4] = {100, 150, 100, 150}, ys[4] = {50, 50, 90, 90};
        for (u32 i = 0; i < 4; i++) {
            // The red values are 10, 20, 30 and 40. A vertex takes the colour that RGBAQ holds
            // when it is sent, so this write must come before v.
            reg_write(0x01, gs_rgbaq(10 * (i + 1), 0, 0, 0x80));
            v(xs[i], ys[i]);
        }
        // Four vertices make one separate triangle with a vertex left over, but two triangles in a
        // strip or a fan.
        u32 tris = (type & 7) == 3 ? 1 : 2;
        ASSERT_EQ(gs_frame_building()->nverts, 3 * tris);
        for (u32 t = 0; t < tris; t++)
            for (u32 k = 0; k < 3; k++) {
                // Flat: vertex t + 2 is the newest; Gouraud: the first
                // triangle keeps the colours of vertices 0, 1, 2.
                const DrawVertex& got = gs_frame_building()->verts[3 * t + k];
                // Flat triangles want the red of vertex t + 2: 30 for the first and 40 for the
                // second. The Gouraud triangle wants 10, 20 and 30.
                float want = type & 8 ? (t == 0 ? 10.0f * (k + 1) : got.r) : 10.0f * (t + 3);
                EXPECT_EQ(got.r, want) << "triangle " << t << " vertex " << k;
            }
    }
}

// A sprite is sent as two opposite corners and reaches the renderer as two triangles. Colour and
// depth come from the second corner, and the texture coordinates arrive already divided by Q.
TEST_F(Draw, SpriteCornersAndPerspective) {
    reg_write(0x01, gs_rgbaq(1, 2, 3, 4, 2.0f));
    float s = 1.0f, t = 0.5f;
    u32 sb, tb;
    // ST holds the bit patterns of two floats, S in the low half and T in the high half, so the
    // bytes are copied and not converted to integers.
    std::memcpy(&sb, &s, 4);
    std::memcpy(&tb, &t, 4);
    reg_write(0x02, (u64)sb | (u64)tb << 32);
    prim(6 | 0x10);  // textured, ST
    v(10, 10);
    // Written between the two corners, so that the corners differ in colour and the test can tell
    // which one the sprite takes. Q stays 2 for both.
    reg_write(0x01, gs_rgbaq(9, 8, 7, 6, 2.0f));
    v(20, 20, 1, 0x1234);
    ASSERT_EQ(gs_frame_building()->nverts, 6u);
    // The first triangle is top left, top right, bottom left; the second is top right, bottom
    // right, bottom left.
    const float want[6][2] = {{10, 10}, {20, 10}, {10, 20}, {20, 10}, {20, 20}, {10, 20}};
    for (int i = 0; i < 6; i++) {
        const DrawVertex& d = gs_frame_building()->verts[i];
        EXPECT_EQ(d.x, want[i][0]);
        EXPECT_EQ(d.y, want[i][1]);
        // S = 1 and T = 0.5 divided by Q = 2 give 0.5 and 0.25. Since the division is done, the
        // renderer's own q is 1.
        EXPECT_EQ(d.s, 0.5f);
        EXPECT_EQ(d.t, 0.25f);
        EXPECT_EQ(d.q, 1.0f);
        EXPECT_EQ(d.r, 9.0f);  // colour and z of the second vertex
        // Depth is scaled by the range of the depth format, here 32 bits, so 0x1234 is divided by
        // 2 to the power 32.
        EXPECT_EQ(d.z, (float)(0x1234 / 4294967296.0));
    }
}

// A line becomes a quad one pixel wide, drawn as two triangles. This one runs from (10, 10) to
// (30, 20): each end is spread half a pixel to both sides in x, and the ends are pushed half a
// pixel outwards in y, to 9.5 and 20.5.
TEST_F(Draw, LinesAndPointsBecomeQuads) {
    reg_write(0x4E, (u64)200 | 1ull << 24 | 1ull << 32);  // PSMZ24
    prim(1);
    v(10, 10, 1, 0x800000);
    reg_write(0x01, gs_rgbaq(50, 60, 70, 80));
    v(30, 20, 1, 0x400000);
    ASSERT_EQ(gs_frame_building()->nverts, 6u);
    const float want[6][2] = {{9.5f, 9.5f}, {29.5f, 20.5f}, {10.5f, 9.5f}, {10.5f, 9.5f}, {29.5f, 20.5f}, {30.5f, 20.5f}};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(gs_frame_building()->verts[i].x, want[i][0]) << i;
        EXPECT_EQ(gs_frame_building()->verts[i].y, want[i][1]) << i;
        // With flat shading the whole line takes the colour of its second vertex, whose green is
        // 60.
        EXPECT_EQ(gs_frame_building()->verts[i].g, 60.0f);
    }
    // Unlike the colour, the depth stays with its end of the line. The format has 24 bits, so
    // 0x800000 / 0x1000000 is 0.5 and 0x400000 / 0x1000000 is 0.25.
    EXPECT_EQ(gs_frame_building()->verts[0].z, 0.5f);
    EXPECT_EQ(gs_frame_building()->verts[5].z, 0.25f);
}

// Packs a different value into the fields of TEST, ZBUF, CLAMP and ALPHA and checks where each
// lands in the draw record, so that swapped fields or wrong shifts show up.
TEST_F(Draw, RecordFieldsAndPadding) {
    reg_write(0x47, 1 | 5 << 1 | 0x40 << 4 | 2 << 12 | 1 << 16 | 2 << 17);
    reg_write(0x4E, (u64)200 | 1ull << 24);
    // CLAMP with region clamp in U (mode 2, limits 5 and 9) and region repeat in V (mode 3, limits
    // 0).
    reg_write(0x08, 2 | 3 << 2 | 5 << 4 | 9 << 14);
    reg_write(0x42, 0x1234000000000044ULL);
    prim(6 | 0x40);
    v(0, 0);
    v(8, 8);
    ASSERT_EQ(gs_frame_building()->ndraws, 1u);
    const DrawRecord& d = gs_frame_building()->draws[0];
    EXPECT_EQ(d.pad0, 0u);
    EXPECT_EQ(d.depth_test, 3u);
    EXPECT_EQ(d.depth_write, 1u);
    EXPECT_EQ(d.zpsm, 1u);
    EXPECT_EQ(d.ate, 1u);
    EXPECT_EQ(d.atst, 5u);
    EXPECT_EQ(d.aref, 0x40u);
    EXPECT_EQ(d.afail, 2u);
    EXPECT_EQ(d.abe, 1u);
    EXPECT_EQ(d.alpha, 0x1234000000000044ULL);
    EXPECT_EQ(d.clamp_u, 1u);
    EXPECT_EQ(d.clamp_v, 0u);
    // The region is stored as minimum U, minimum V, maximum U, maximum V. Only U has a region
    // clamp here, so V keeps the open range 0 to 4096.
    EXPECT_EQ(d.region[0], 5.0f);
    EXPECT_EQ(d.region[2], 9.0f);
    EXPECT_EQ(d.region[1], 0.0f);
    EXPECT_EQ(d.region[3], 4096.0f);
    // -1 stands for a draw without a texture. Values from 0 up are textures from memory and values
    // from -2 down are render targets.
    EXPECT_EQ(d.tex, -1);
    EXPECT_EQ(d.sc_x1, 639u);
    EXPECT_EQ(d.sc_y1, 447u);
    // Drawing marks the frame buffer's page as a render target, which later texture lookups and
    // copies depend on.
    EXPECT_EQ(rt_fbp[0], 1);
}

// Draws one primitive per row and checks the flags the recorder derives from its path, shape,
// depth and scissor. Rows that differ in one respect show the limits: an untextured PATH3 sprite
// inside the frame is screen space, but one over the full height of 448 is not and counts as
// reaching the edges.
TEST_F(Draw, Classification) {
    struct Case {
        const char* name;
        u32 path, type;
        u64 scissor;
        std::vector<std::array<float, 2>> pts;
        // One depth for all the vertices of a row, so these primitives are flat in depth.
        u32 z;
        u64 test;  // TEST register
        u32 ss, panel, mid, edges, backdrop;
    } cases[] = {
        {"line", 3, 1, gs_scissor_reg(0, 639, 0, 447), {{{10, 10}}, {{50, 10}}}, 0, 0, 1, 0, 0, 0, 0},
        {"PATH1 panel", 1, 3, gs_scissor_reg(0, 319, 0, 199), {{{10, 10}}, {{50, 10}}, {{10, 50}}}, 0, 0, 1, 1, 0, 0, 0},
        {"PATH1 flat far", 1, 6, gs_scissor_reg(0, 639, 0, 447), {{{0, 0}}, {{640, 448}}}, 0xFFFFFFFFu, 0,
         1, 0, 0, 0, 1},
        {"PATH1 flat mid depth", 1, 6, gs_scissor_reg(0, 639, 0, 447), {{{100, 0}}, {{200, 448}}}, 0x80000000u,
         1 << 16 | 1 << 17, 1, 0, 1, 0, 0},
        {"PATH1 3-D", 1, 3, gs_scissor_reg(0, 639, 0, 447), {{{10, 10}}, {{600, 10}}, {{10, 400}}}, 0x100, 0,
         0, 0, 0, 1, 0},
        {"EE untextured sprite inside", 3, 6, gs_scissor_reg(0, 639, 0, 447), {{{100, 10}}, {{200, 40}}}, 0, 0,
         1, 0, 0, 0, 0},
        {"EE sprite over the whole height", 3, 6, gs_scissor_reg(0, 639, 0, 447), {{{10, 0}}, {{200, 448}}}, 0,
         0, 0, 0, 0, 1, 0},
        {"point", 3, 0, gs_scissor_reg(0, 639, 0, 447), {{{10, 10}}}, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row must start with an empty frame, since the flags are read from draw 0 and the
        // frame must hold exactly one draw.
        gpu_frames_reset();
        reg_write(0x40, c.scissor);
        reg_write(0x47, c.test);
        // Depth writes are masked unless the row sets a TEST value. The mid-depth row is the one
        // that does, so it tests and writes depth.
        reg_write(0x4E, (u64)200 | (c.test ? 0 : 1ull << 32));
        reg_write(0x01, gs_rgbaq(128, 128, 128, 128));
        gs_cur_path = c.path;
        prim(c.type);
        for (auto& p : c.pts) v(p[0], p[1], 1, c.z);
        ASSERT_EQ(gs_frame_building()->ndraws, 1u);
        const DrawRecord& d = gs_frame_building()->draws[0];
        EXPECT_EQ(d.screen_space, c.ss);
        EXPECT_EQ(d.panel, c.panel);
        EXPECT_EQ(d.mid_depth, c.mid);
        EXPECT_EQ(d.reaches_edges, c.edges);
        EXPECT_EQ(d.backdrop, c.backdrop);
    }
}

// The rules the first table leaves out: lines past a narrow buffer, the
// blended-gradient exception, depth conditions, untextured draws across the
// width, a scissor off the left edge, and backdrops and overscan of textured
// screen-space draws, with flat and varied textures.
TEST_F(Draw, ClassificationRules) {
    // Two 64 x 64 textures, one of a single colour and one whose red and green change with y and
    // x. The same tall sprite is a backdrop with the first and not with the second.
    constexpr u32 FLAT_TBP = 0x2800, VARIED_TBP = 0x2C00;
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++) {
            gs_pixel_write(gs_fmt(PSMCT32), FLAT_TBP, 1, x, y, 0x80404040u);
            gs_pixel_write(gs_fmt(PSMCT32), VARIED_TBP, 1, x, y, 0x80000000u | (x * 4) << 8 | y * 4);
        }
    // The pixels were put straight into memory, not sent by a transfer, so the change has to be
    // reported by hand.
    pages_written(FLAT_TBP, 0x800);
    const u64 full = gs_scissor_reg(0, 639, 0, 447);
    const u32 FAR = 0xFFFFFFFFu;
    // Draws one Gouraud triangle at a constant depth. Blending is taken over from the PRIM in
    // force, so a case turns it on by calling prim(0x40) first. Different a0 and a1 make alpha
    // vary across the triangle, which is what separates the two cases blended with 0x48.
    auto tri = [&](float x0, float y0, float x1, float y1, float x2, float y2, u32 z, u32 a0 = 128, u32 a1 = 128) {
        prim(3 | 8 | (gs_regs.prim & 0x40));
        reg_write(0x01, gs_rgbaq(128, 128, 128, a0));
        v(x0, y0, 1, z);
        reg_write(0x01, gs_rgbaq(128, 128, 128, a1));
        v(x1, y1, 1, z);
        v(x2, y2, 1, z);
    };
    auto textured_sprite = [&](u32 tbp, float x0, float y0, float x1, float y1) {
        reg_write(0x06, gs_tex0_reg(tbp, 1, PSMCT32, 6, 6, 1, 0));
        // Vertex coordinates are unsigned, so a negative position needs an offset. For x0 = -120
        // the vertex is sent at 880, and taking off the offset of 1000 gives -120 again. The
        // offset register counts in sixteenths of a pixel.
        reg_write(0x18, (u64)(1000 * 16) | (u64)(1000 * 16) << 32);  // XYOFFSET: room left of 0
        prim(6 | 0x10 | 0x100);
        reg_write(0x03, gs_uv(0, 0));
        v(x0 + 1000, y0 + 1000);
        reg_write(0x03, gs_uv(64, 64));
        v(x1 + 1000, y1 + 1000);
    };
    // The draw function sets the registers its case needs and sends one primitive; the loop below
    // puts the common state back before each case.
    struct Case {
        const char* name;
        u32 path;
        std::function<void()> draw;
        u32 ss, edges, backdrop, overscan;
    } cases[] = {
        {"line past a narrow buffer", 3,
         [&] {
             reg_write(0x4C, gs_frame_reg(0, 1, PSMCT32));  // W = 64 under a 640 scissor
             prim(1);
             v(10, 10);
             v(50, 10);
         },
         0, 0, 0, 0},
        {"PATH1 flat far gradient blended 0x48", 1,
         [&] {
             reg_write(0x42, 0x48);
             prim(0x40);
             tri(0, 0, 640, 0, 0, 448, FAR, 128, 40);
         },
         0, 1, 0, 0},
        {"PATH1 flat far blended 0x48, one alpha", 1,
         [&] {
             reg_write(0x42, 0x48);
             prim(0x40);
             tri(0, 0, 640, 0, 0, 448, FAR);
         },
         1, 0, 1, 0},
        {"PATH1 flat near, depth tested, no depth write", 1,
         [&] {
             reg_write(0x47, 1 << 16 | 2 << 17);  // ZTE, GEQUAL
             tri(0, 0, 640, 0, 0, 448, 0x100);
         },
         0, 1, 0, 0},
        {"EE untextured triangle across the width", 3, [&] { tri(0, 10, 640, 10, 0, 100, 0); }, 0, 1, 0, 0},
        {"EE black triangle across the width", 3,
         [&] {
             // Sent by hand because tri always draws in grey. The shape crosses the whole width
             // like the grey triangle of the case before, but a black one is not marked as
             // reaching the edges.
             prim(3);
             reg_write(0x01, gs_rgbaq(0, 0, 0, 128));
             v(0, 10);
             v(640, 10);
             v(0, 100);
         },
         0, 0, 0, 0},
        {"EE scissor off the left edge", 3,
         [&] {
             reg_write(0x40, gs_scissor_reg(8, 639, 0, 447));
             tri(10, 10, 630, 10, 10, 100, 0);
         },
         0, 0, 0, 0},
        {"EE textured strip across the frame", 3, [&] { textured_sprite(VARIED_TBP, 0, 100, 640, 250); }, 1, 0, 1, 0},
        {"EE textured tall, varied texture", 3, [&] { textured_sprite(VARIED_TBP, 0, 0, 640, 448); }, 1, 0, 0, 0},
        {"EE textured tall, flat texture", 3, [&] { textured_sprite(FLAT_TBP, 0, 0, 640, 448); }, 1, 0, 1, 0},
        {"EE textured overscan", 3, [&] { textured_sprite(VARIED_TBP, -120, 0, 760, 448); }, 1, 0, 0, 1},
        {"EE textured, not quite overscan", 3, [&] { textured_sprite(VARIED_TBP, -100, 0, 760, 448); }, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gpu_frames_reset();
        reg_write(0x4C, gs_frame_reg(0, 10, PSMCT32));
        reg_write(0x40, full);
        reg_write(0x47, 0);
        reg_write(0x42, 0);
        reg_write(0x4E, (u64)200 | 1ull << 32);
        reg_write(0x18, 0);
        // Clears the blend bit that tri would otherwise pick up from the case before.
        prim(0);
        gs_cur_path = c.path;
        c.draw();
        ASSERT_EQ(gs_frame_building()->ndraws, 1u);
        const DrawRecord& d = gs_frame_building()->draws[0];
        EXPECT_EQ(d.screen_space, c.ss);
        EXPECT_EQ(d.reaches_edges, c.edges);
        EXPECT_EQ(d.backdrop, c.backdrop);
        EXPECT_EQ(d.overscan, c.overscan);
        EXPECT_EQ(d.fight, 0u);
    }
    reg_write(0x18, 0);
}

// Draws with the same state are joined into one record, so two sprites give one draw of 2 x 6 = 12
// vertices. Draws that read a render target stay apart even when their state is identical.
TEST_F(Draw, IdenticalDrawsMergeRenderTargetsDoNot) {
    sprite(0, 0, 8, 8);
    sprite(8, 0, 16, 8);
    ASSERT_EQ(gs_frame_building()->ndraws, 1u);
    EXPECT_EQ(gs_frame_building()->draws[0].count, 12u);
    reg_write(0x42, 0x44);  // a state change starts a new draw
    sprite(16, 0, 24, 8);
    EXPECT_EQ(gs_frame_building()->ndraws, 2u);

    gpu_frames_reset();
    // Marks page 4 as a render target by hand. TEX0 counts in blocks, 32 to a page, so base 4 * 32
    // makes the draws below sample that page.
    rt_fbp[4] = 1;
    reg_write(0x06, gs_tex0_reg(4 * 32, 10, PSMCT32, 6, 6, 0, 0));
    for (int i = 0; i < 2; i++) {
        prim(6 | 0x10 | 0x100);
        v(0, 0);
        v(8, 8);
    }
    ASSERT_EQ(gs_frame_building()->ndraws, 2u);
    // A render target at page p is recorded as -p - 2, here -6, which leaves -1 free for
    // untextured draws.
    EXPECT_EQ(gs_frame_building()->draws[0].tex, -4 - 2);
}

// A local copy out of a frame buffer is kept for the renderer between the
// draws it stands between, its destination reads as a target until a
// transfer writes there, and a dropped frame hands it on.
TEST_F(Draw, ACopyOutOfAFrameBufferIsKeptInDrawOrder) {
    constexpr u32 PAGE = 100;
    // Copies 64 x 32 pixels, one page of PSMCT32, from block 0 to dbp. Writing 2 to TRXDIR starts
    // the copy, so it has to come after the other three registers.
    auto copy = [](u32 dbp) {
        reg_write(0x50, 0 | 10ull << 16 | (u64)dbp << 32 | 1ull << 48);
        reg_write(0x51, 0);
        reg_write(0x52, 64 | 32ull << 32);
        reg_write(0x53, 2);
    };
    // Uploads 8 x 8 pixels, which is 256 bytes. It leaves TRXPOS alone and relies on the 0 that
    // the copy wrote there.
    auto upload_at = [](u32 dbp) {
        reg_write(0x50, (u64)dbp << 32 | 1ull << 48);
        reg_write(0x52, 8 | 8ull << 32);
        reg_write(0x53, 0);
        std::vector<u32> px(64, 0x80FFFFFFu);
        gs_image_data((const u8*)px.data(), 256);
        transfer_flush();
    };
    int w, h;
    reg_write(0x06, gs_tex0_reg(PAGE * 32, 1, PSMCT32, 6, 5, 0, 0));
    copy(PAGE * 32);  // nothing drawn into page 0 yet: a copy in memory only
    EXPECT_EQ(gs_frame_building()->ncopies, 0u);
    EXPECT_GE(gs_tex_lookup(0, &w, &h), 0);
    // Makes page 0 a drawn frame buffer, so the same copy is now kept for the renderer.
    sprite(0, 0, 8, 8);
    copy(PAGE * 32);
    ASSERT_EQ(gs_frame_building()->ncopies, 1u);
    const TargetCopy k = gs_frame_building()->copies[0];
    // The copy belongs before the draw with this index. One draw was recorded ahead of it, so the
    // value is 1.
    EXPECT_EQ(k.at, 1u);
    EXPECT_TRUE(k.src_fbp == 0 && k.dst_fbp == PAGE && k.w == 64 && k.h == 32 && k.dx == 0 && k.dy == 0);
    sprite(8, 0, 16, 8);  // after the copy: not merged into the draw before it
    EXPECT_EQ(gs_frame_building()->ndraws, 2u);
    EXPECT_EQ(gs_tex_lookup(0, &w, &h), -(int)PAGE - 2);
    upload_at((PAGE + 1) * 32);  // another page: the copy stands
    EXPECT_EQ(gs_tex_lookup(0, &w, &h), -(int)PAGE - 2);
    // New data in the copy's own page makes memory the newest source again, so the lookup goes
    // back to an ordinary texture.
    upload_at(PAGE * 32);
    EXPECT_GE(gs_tex_lookup(0, &w, &h), 0);
    // Nothing takes the frames: the oldest, with the copy, is dropped and
    // its copy made before the next one's draws.
    for (int i = 0; i < GS_FRAMES; i++) {
        sprite(0, 0, 8, 8);
        gpu_seal_frame();
    }
    EXPECT_EQ(gpu_frames_dropped(), 1u);
    ASSERT_EQ(gs_frame_sealed(0)->ncopies, 1u);
    // The draws that stood before the copy went away with the dropped frame, so its place moves
    // from 1 to 0.
    EXPECT_EQ(gs_frame_sealed(0)->copies[0].at, 0u);
    EXPECT_EQ(gs_frame_sealed(0)->copies[0].dst_fbp, PAGE);
}

// When the renderer holds nearly the whole pool, sealing has to drop a frame. Its draws may go,
// but its texture uploads and releases must move on to the next frame, since later draws can
// depend on them.
TEST_F(Draw, SealingKeepsUploadsWhenTheRendererHoldsEverything) {
    std::vector<SealedFrame*> held;
    for (int i = 0; i < 7; i++) {
        sprite(0, 0, 8, 8);
        // The seventh and last frame carries the upload and the release. It is the one still
        // queued after the loop below takes six, and so the one that gets dropped.
        if (i == 6) {
            TexUpload up{};
            up.id = 77;
            up.width = up.height = 1;
            up.pixels = (u8*)std::malloc(4);
            gpu_frame_upload(up);
            gpu_frame_release(78);
        }
        gpu_seal_frame();
    }
    EXPECT_EQ(gs_frame_sealed_count(), 7u);
    EXPECT_EQ(gpu_frames_sealed(), 8u);
    for (int i = 0; i < 6; i++) held.push_back(gpu_next_frame());
    EXPECT_EQ(held[0]->seq, 1);
    sprite(0, 0, 8, 8);
    int verbose = rt_verbose;
    // The message about dropped frames is printed in verbose mode, so the flag is raised for this
    // one seal and then put back.
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    gpu_seal_frame();  // no free frame: the queued one is folded into this one
    std::string log = testing::internal::GetCapturedStderr();
    rt_verbose = verbose;
    EXPECT_NE(log.find("the GPU is behind: 1 frames dropped"), std::string::npos) << log;
    EXPECT_EQ(gs_frame_sealed_count(), 0u);
    EXPECT_EQ(gpu_frames_dropped(), 1u);
    // The seal did not go through: the queue is empty and the number for the next sealed frame is
    // still 8.
    EXPECT_EQ(gpu_frames_sealed(), 8u);
    ASSERT_EQ(gs_frame_building()->nuploads, 1u);
    EXPECT_EQ(gs_frame_building()->uploads[0].id, 77u);
    ASSERT_EQ(gs_frame_building()->nreleased, 1u);
    gpu_release_frame(held.back());
    held.pop_back();
    gpu_seal_frame();
    SealedFrame* f = gpu_next_frame();
    ASSERT_NE(f, nullptr);
    // The renderer sees frame 8 after frame 6, because 7 was the dropped frame. The upload and the
    // release arrive with frame 8.
    EXPECT_EQ(f->seq, 8);
    EXPECT_EQ(f->uploads[0].id, 77u);
    EXPECT_EQ(f->released[0], 78u);
    gpu_release_frame(f);
    for (SealedFrame* h : held) gpu_release_frame(h);
    // Releasing a null frame is allowed and must not change the count of free frames checked next.
    gpu_release_frame(nullptr);
    EXPECT_EQ(gs_frame_free_count(), 7u);
}

// With nothing taking sealed frames, dropped frames hand on only the newest
// upload of each texture slot (and what the next frame does not redo), so
// the memory held stays bounded however many frames are sealed.
TEST_F(Draw, DroppedFramesHoldAtMostOneUploadPerSlot) {
    constexpr u32 SLOTS = 16, SEALS = 5000;
    // Stores the stamp as the single pixel, so that the test can later tell which upload of a slot
    // survived. The pixels are handed over with the upload and not freed here.
    auto upload = [](u32 id, u32 stamp) {
        TexUpload up{};
        up.id = id;
        up.width = up.height = 1;
        up.pixels = (u8*)std::malloc(4);
        std::memcpy(up.pixels, &stamp, 4);
        gpu_frame_upload(up);
    };
    for (u32 i = 0; i < SEALS; i++) {
        sprite(0, 0, 8, 8);
        // Slot ids differ in the bits above the slot number too.
        upload((i % SLOTS) | (i & 1) << 13, i);
        if (i == SEALS - 20) gpu_frame_release(3);  // a release supersedes older uploads of slot 3
        gpu_seal_frame();
    }
    EXPECT_GT(gpu_frames_dropped(), SEALS - 10);
    // The queue and the frame being built are read as one state under the lock. The mutex is
    // recursive, so a call that takes it again on this thread does not block.
    std::lock_guard<std::recursive_mutex> hold(gs_frame_lock());
    // Every queued frame and the one being built, in order, as the renderer
    // would apply them: the newest stamp of each slot must survive.
    std::vector<SealedFrame*> order;
    for (u32 i = 0; i < gs_frame_sealed_count(); i++) order.push_back(gs_frame_sealed(i));
    order.push_back(gs_frame_building());
    u32 total = 0, releases = 0;
    // Starts at -1, so that stamp 0 also counts as newer than nothing.
    std::vector<s64> last(SLOTS, -1);
    for (SealedFrame* f : order) {
        total += f->nuploads;
        // Within a frame the releases are applied before the uploads. Resetting the stamp lets an
        // upload that follows the release count as the first of its slot.
        for (u32 k = 0; k < f->nreleased; k++) {
            EXPECT_EQ(f->released[k], 3u);
            releases++;
            last[3] = -1;
        }
        for (u32 k = 0; k < f->nuploads; k++) {
            u32 stamp;
            std::memcpy(&stamp, f->uploads[k].pixels, 4);
            // The low 13 bits of an id are the slot, so 0x2005 belongs to slot 5. A stamp that is
            // not greater than the last would mean that old pixels overwrite newer ones.
            EXPECT_GT((s64)stamp, last[f->uploads[k].id & 0x1FFF]) << "uploads stay in order";
            last[f->uploads[k].id & 0x1FFF] = stamp;
        }
    }
    // One upload handed on for each slot, plus the one that each frame in the pool may have of its
    // own.
    EXPECT_LE(total, SLOTS + GS_FRAMES);
    EXPECT_EQ(releases, 1u);
    for (u32 slot = 0; slot < SLOTS; slot++) {
        // For slot 3 this is 4999 - (4996 % 16) = 4995. That upload came after the release in
        // round 4980, so it must have survived it.
        u32 newest = (SEALS - 1) - ((SEALS - 1 - slot) % SLOTS);  // the last upload made to the slot
        EXPECT_EQ(last[slot], (s64)newest) << slot;
    }
}

// If the game draws but does not flip, the vblank tick seals the frame itself: after 3 vblanks
// while no flip has been seen, and after 60 once one has.
TEST_F(Draw, VblankRule) {
    sprite(0, 0, 8, 8);
    fake_vb = 2;
    gpu_vblank_tick();
    EXPECT_EQ(gs_frame_sealed_count(), 0u);
    fake_vb = 3;  // three before the first flip
    gpu_vblank_tick();
    EXPECT_EQ(gs_frame_sealed_count(), 1u);
    fake_vb = 10;
    // The flip changes the wait from 3 to 60 vblanks, but it does not move the starting point,
    // since nothing was sealed.
    gpu_seal_frame();  // nothing drawn: no seal, but a flip was seen
    EXPECT_EQ(gs_frame_sealed_count(), 1u);
    sprite(0, 0, 8, 8);
    // 62 - 3 = 59, one vblank too few.
    fake_vb = 62;
    gpu_vblank_tick();
    EXPECT_EQ(gs_frame_sealed_count(), 1u);
    fake_vb = 63;  // 60 after the last seal at vblank 3
    gpu_vblank_tick();
    EXPECT_EQ(gs_frame_sealed_count(), 2u);
    fake_vb = 200;
    gpu_vblank_tick();  // nothing pending
    EXPECT_EQ(gs_frame_sealed_count(), 2u);
}

// Three seals give two rows, because a row covers the time since the previous seal and the first
// has none.
TEST_F(Draw, FrameLog) {
    TempDir dir;
    std::string path = dir / "frames.csv";
    // Must be set before the reset, which is where the log is opened. It is unset again before the
    // last reset, so that one closes the file without opening another.
    setenv("QORVEL_FRAME_LOG", path.c_str(), 1);
    gpu_frames_reset();
    for (int i = 0; i < 3; i++) {
        fake_vb = 10 * (i + 1);
        sprite(0, 0, 8, 8);
        sprite(0, 0, 8, 8);
        gpu_seal_frame();
    }
    unsetenv("QORVEL_FRAME_LOG");
    gpu_frames_reset();  // closes the log
    std::string log = read_file(path);
    const std::string head =
        "vblank,ms,vu_ms,vu_interp_ms,gs_ms,jit_queued,jit_cached,pipes,pipe_ms,lookups,lookup_ms,hops,prims,"
        "vu1_runs,kicks\n";
    ASSERT_EQ(log.substr(0, head.size()), head);
    std::string rest = log.substr(head.size());
    ASSERT_EQ(std::count(rest.begin(), rest.end(), '\n'), 2);
    EXPECT_EQ(rest.substr(0, 3), "20,");
    // 15 columns make 14 commas in each of the two rows.
    EXPECT_EQ(std::count(rest.begin(), rest.end(), ','), 2 * 14);
    // The primitive column: two sprites since the previous seal.
    std::string line = rest.substr(0, rest.find('\n'));
    size_t p = 0;
    // Steps over 12 commas to reach the 13th column, prims.
    for (int i = 0; i < 12; i++) p = line.find(',', p) + 1;
    EXPECT_EQ(line.substr(p, line.find(',', p) - p), "2");
}

// The GS side records and flips while the main side ticks, takes and gives
// back frames; every upload arrives once and in order, whatever was dropped.
TEST(GsFramesThreads, NoUploadIsLost) {
    gpu_on = 1;
    gpu_frames_reset();
    gs_reset();
    reg_write(0x4C, gs_frame_reg(0, 10, PSMCT32));
    reg_write(0x40, gs_scissor_reg(0, 639, 0, 447));
    constexpr u32 N = 3000;
    std::atomic<bool> done{false};
    // Filled by the consumer while it runs and by the main thread after the join, so it needs no
    // lock.
    std::vector<u32> seen;
    std::thread consumer([&] {
        int hold = 0;
        SealedFrame* kept[4] = {};
        for (;;) {
            // Read before the queue is emptied. If it were read afterwards, frames sealed between
            // the last look at the queue and the end of the producer could be missed.
            bool fin = done.load();
            gpu_vblank_tick();
            while (SealedFrame* f = gpu_next_frame()) {
                for (u32 i = 0; i < f->nuploads; i++) seen.push_back(f->uploads[i].id);
                // Hold a few frames for a while so that the pool runs dry.
                if (kept[hold % 4]) gpu_release_frame(kept[hold % 4]);
                kept[hold++ % 4] = f;
            }
            if (fin) break;
            // A slow renderer: the GS side runs out of frames and drops some.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Slots that were never filled are null, which the release accepts.
        for (SealedFrame* f : kept) gpu_release_frame(f);
    });
    // The ids run from 1 to 3000 and stay below 8192, so no two share a slot and no upload may
    // replace another. Every third round seals, which puts three uploads into a frame.
    for (u32 i = 1; i <= N; i++) {
        reg_write(0x00, 6);
        reg_write(0x05, gs_xyz(0, 0, 0));
        reg_write(0x05, gs_xyz(8, 8, 0));
        TexUpload up{};
        up.id = i;
        up.width = up.height = 1;
        up.pixels = (u8*)std::malloc(4);
        gpu_frame_upload(up);
        if (i % 3 == 0) gpu_seal_frame();
    }
    done = true;
    consumer.join();
    {
        // Uploads handed on from dropped frames, or made after the last seal, may still sit in the
        // frame being built. They count as the end of the sequence.
        std::lock_guard<std::recursive_mutex> hold(gs_frame_lock());
        for (u32 i = 0; i < gs_frame_building()->nuploads; i++) seen.push_back(gs_frame_building()->uploads[i].id);
    }
    RecordProperty("dropped", (int)gpu_frames_dropped());
    ASSERT_EQ(seen.size(), (size_t)N);
    for (u32 i = 0; i < N; i++) ASSERT_EQ(seen[i], i + 1);
    gpu_frames_reset();
    gs_reset();
}

}  // namespace
