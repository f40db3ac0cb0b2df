// The GPU renderer's device-free arithmetic: the scale factor and options,
// pipeline keys, the alpha-test passes and blend table against the GS
// formula, scissors, letterbox detection, the widescreen HUD, portraits and
// mid-depth pieces, the displayed rectangle, the viewport, taps and the
// 4:3-picture hysteresis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/gs/gpu_internal.h"
#include "runtime/gs/gpu_layout.h"

namespace {

// ---- Scale and options ---------------------------------------------------------

TEST(GpuScale, Table) {
    struct Case {
        const char* text;
        int w, h, want, fixed;
    } cases[] = {
        {nullptr, 1920, 1080, 4, 0}, {nullptr, 1280, 720, 3, 0}, {nullptr, 3840, 2160, 5, 0},
        {nullptr, 3440, 1440, 4, 0}, {nullptr, 800, 600, 3, 0}, {nullptr, 640, 480, 2, 0},   {nullptr, 7680, 4320, 8, 0},
        {"1", 1920, 1080, 1, 1},     {"6", 0, 0, 6, 1},           {"0", 1920, 1080, 4, 0},
        {"9", 1920, 1080, 4, 0},     {"x", 0, 0, 2, 0},           {nullptr, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        int fixed = -1;
        EXPECT_EQ(gpu_pick_scale(c.text, c.w, c.h, &fixed), c.want) << (c.text ? c.text : "-") << " " << c.w;
        EXPECT_EQ(fixed, c.fixed);
    }
    // The presenter's factor in widescreen limits the height by 9w/16.
    EXPECT_EQ(gpu_auto_scale(1920, 1200, 9, 16), 4);
    EXPECT_EQ(gpu_auto_scale(1920, 1200, 3, 4), 4);
    EXPECT_EQ(gpu_auto_scale(1280, 1024, 9, 16), 3);
}

class GpuOptions : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("qorvel_gpu_opts_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        setenv("QORVEL_DATA", dir.c_str(), 1);
        for (const char* e : {"QORVEL_FXAA", "QORVEL_HUD_EDGES", "QORVEL_SIDES", "QORVEL_SCALE"}) unsetenv(e);
        gpu_options_forget();
    }
    void TearDown() override {
        for (const char* e : {"QORVEL_FXAA", "QORVEL_HUD_EDGES", "QORVEL_SCALE"}) unsetenv(e);
        unsetenv("QORVEL_DATA");
        gpu_options_forget();
        std::filesystem::remove_all(dir);
    }
    void put(const char* name, const char* text) { std::ofstream(dir + "/" + name) << text; }
    std::string get(const char* name) {
        std::ifstream f(dir + "/" + name);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(GpuOptions, EnvironmentWinsOverFileAndDefaults) {
    put("fxaa", "0\n");
    setenv("QORVEL_FXAA", "1", 1);
    EXPECT_EQ(gpu_option(3), 1);
    put("hud_edges", "0\n");
    EXPECT_EQ(gpu_option(0), 0);  // the file replaces the default 1
    put("sides_picture", "");
    EXPECT_EQ(gpu_option(2), 1);  // an empty file leaves the default
    EXPECT_EQ(gpu_option(1), 1);  // no file, no variable
    EXPECT_EQ(gpu_option(5), 0);
    EXPECT_EQ(gpu_option(-1), 0);
    // Read once: a later file change is not seen until set.
    put("hud_edges", "1\n");
    EXPECT_EQ(gpu_option(0), 0);
    gpu_set_option(0, 7);
    EXPECT_EQ(gpu_option(0), 1);
    EXPECT_EQ(get("hud_edges"), "1\n");
    gpu_set_option(9, 1);  // ignored
    EXPECT_FALSE(std::filesystem::exists(dir + "/9"));
}

TEST_F(GpuOptions, ScaleTextAndMode) {
    char line[8];
    put("scale", "1\n");
    const char* t = gpu_scale_text(line);
    ASSERT_NE(t, nullptr);
    int fixed = 0;
    EXPECT_EQ(gpu_pick_scale(t, 1920, 1080, &fixed), 1);
    EXPECT_EQ(fixed, 1);
    for (const char* bad : {"0", "9"}) {
        setenv("QORVEL_SCALE", bad, 1);
        t = gpu_scale_text(line);
        EXPECT_STREQ(t, bad);  // the file is not read
        EXPECT_EQ(gpu_pick_scale(t, 1920, 1080, &fixed), 4);
        EXPECT_EQ(fixed, 0);
    }
    unsetenv("QORVEL_SCALE");
    std::filesystem::remove(dir + "/scale");
    EXPECT_EQ(gpu_scale_text(line), nullptr);

    gpu_dev.want_scale = 0;
    gpu_set_scale_mode(1);  // the menu can never choose 1
    EXPECT_FALSE(std::filesystem::exists(dir + "/scale"));
    EXPECT_EQ(gpu_dev.want_scale, 0);
    gpu_set_scale_mode(6);
    EXPECT_EQ(get("scale"), "6\n");
    EXPECT_EQ(gpu_dev.want_scale, 6);
    EXPECT_EQ(gpu_dev.fixed_scale, 1);
    gpu_set_scale_mode(0);
    EXPECT_EQ(get("scale"), "0\n");
    EXPECT_EQ(gpu_dev.fixed_scale, 0);
    EXPECT_EQ(gpu_dev.want_scale, 6);
    gpu_set_scale_mode(9);
    EXPECT_EQ(get("scale"), "0\n");
    gpu_dev.want_scale = 0;
}

// ---- Pipelines ------------------------------------------------------------------

DrawRecord rec() {
    DrawRecord d{};
    d.fbw = 10;
    d.sc_x1 = 639, d.sc_y1 = 447;
    d.depth_write = 1;
    d.depth_test = 3;
    d.region[0] = -1, d.region[2] = d.region[3] = 4096;  // no region clamp
    return d;
}

TEST(GpuPipes, AlphaTestTable) {
    enum { M = 15 };
    struct Case {
        u32 ate, atst, afail, pass, fbmsk, psm;
        u32 mask, dw;
        s32 on, fail;
        int two;
    } cases[] = {
        {0, 6, 1, 0, 0, 0, M, 1, 0, 0, 0},                   // off
        {1, 1, 1, 0, 0, 0, M, 1, 0, 0, 0},                   // ALWAYS
        {1, 0, 0, 0, 0, 0, M, 1, 1, 0, 0},                   // NEVER + KEEP: all discarded
        {1, 0, 1, 0, 0, 0, M, 0, 0, 0, 0},                   // NEVER + FB_ONLY
        {1, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0},                   // NEVER + ZB_ONLY: depth only
        {1, 0, 3, 0, 0, 0, 7, 0, 0, 0, 0},                   // NEVER + RGB_ONLY
        {1, 5, 0, 0, 0, 0, M, 1, 1, 0, 0},                   // GEQUAL + KEEP
        {1, 5, 2, 0, 0, 0, M, 1, 1, 2, 0},                   // GEQUAL + ZB_ONLY
        {1, 5, 3, 1, 0, 0, M, 1, 1, 0, 1},                   // GEQUAL + RGB_ONLY, pass 1
        {1, 5, 3, 2, 0, 0, 7, 0, 1, 4, 1},                   // pass 2
        {1, 2, 1, 2, 0, 0, M, 0, 1, 4, 1},                   // LESS + FB_ONLY, pass 2
        {0, 0, 0, 0, 0xFF000000u, 0, 7, 1, 0, 0, 0},         // alpha masked
        {0, 0, 0, 0, 0xFFFFFFFFu, 0, 0, 1, 0, 0, 0},         // nothing written
        {0, 0, 0, 0, 0x0000FF00u, 0, 13, 1, 0, 0, 0},        // green masked
        {0, 0, 0, 0, 0, PSMCT24, 7, 1, 0, 0, 0},             // 24-bit frame: no alpha
    };
    for (const Case& c : cases) {
        DrawRecord d = rec();
        d.ate = c.ate, d.atst = c.atst, d.afail = c.afail, d.fbmsk = c.fbmsk, d.psm = c.psm;
        GpuDrawMode m = gpu_draw_mode(d, (int)c.pass);
        SCOPED_TRACE(testing::Message() << c.ate << c.atst << c.afail << " pass " << c.pass << " fbmsk " << std::hex << c.fbmsk);
        EXPECT_EQ(m.mask, c.mask);
        EXPECT_EQ(m.depth_write, c.dw);
        EXPECT_EQ(m.atest_on, c.on);
        EXPECT_EQ(m.fail_mode, c.fail);
        EXPECT_EQ(gpu_two_pass(d), c.two);
    }
}

TEST(GpuPipes, KeyBits) {
    DrawRecord d = rec();
    d.abe = 1;
    d.alpha = 0x80000000044ull;  // FIX 0x80 is not in the key
    GpuDrawMode m = gpu_draw_mode(d, 0);
    EXPECT_EQ(gpu_pipe_key(d, m), 0x44u | 1u << 8 | 3u << 9 | 1u << 12 | 15u << 13);
    DrawRecord e = d;
    e.alpha = 0x44;
    EXPECT_EQ(gpu_pipe_key(e, gpu_draw_mode(e, 0)), gpu_pipe_key(d, m));
    d.abe = 0;  // the selectors count only with blending on
    EXPECT_EQ(gpu_pipe_key(d, gpu_draw_mode(d, 0)), 3u << 9 | 1u << 12 | 15u << 13);
    // The two passes of GEQUAL + RGB_ONLY are two pipelines.
    d.ate = 1, d.atst = 5, d.afail = 3;
    u64 k1 = gpu_pipe_key(d, gpu_draw_mode(d, 1)), k2 = gpu_pipe_key(d, gpu_draw_mode(d, 2));
    EXPECT_NE(k1, k2);
    EXPECT_EQ(k2, 3u << 9 | 7u << 13);
    // A draw blended in the shader is its own pipeline.
    GpuDrawMode sb = gpu_draw_mode(e, 0);
    sb.shader_blend = 1;
    EXPECT_EQ(gpu_pipe_key(e, sb), gpu_pipe_key(e, gpu_draw_mode(e, 0)) | 1u << 17);
}

// The GPU's blend on 8-bit channels: source colour, its alpha on the GS
// scale (stored / 128, clamped as a UNORM output), destination, FIX / 128.
double gpu_blend_model(u32 alpha, double cs, double as, double cd, double ad, double fix) {
    GpuBlend b = gpu_blend(alpha & 0xFF);
    double f = b.f == FK_SRC_ALPHA ? std::min(as / 128, 1.0) : b.f == FK_DST_ALPHA ? ad / 128 : fix / 128;
    auto fac = [&](u8 k) { return k == BF_ZERO ? 0.0 : k == BF_ONE ? 1.0 : k == BF_F ? f : 1 - f; };
    double s = cs / 255 * fac(b.src), d = cd / 255 * fac(b.dst);
    double r = b.op == BO_ADD ? s + d : b.op == BO_SUB ? s - d : d - s;
    return std::clamp(r, 0.0, 1.0) * 255;
}

int gs_blend(u32 alpha, int cs, int as, int cd, int ad, int fix) {
    auto col = [&](u32 sel) { return sel == 0 ? cs : sel == 1 ? cd : 0; };
    u32 c = (alpha >> 4) & 3;
    int C = c == 0 ? as : c == 1 ? ad : fix;
    int v = ((col(alpha & 3) - col((alpha >> 2) & 3)) * C >> 7) + col((alpha >> 6) & 3);
    return std::clamp(v, 0, 255);
}

TEST(GpuPipes, BlendTableFollowsTheGsFormula) {
    struct Sample {
        int cs, as, cd, ad, fix;
    } samples[] = {{200, 64, 100, 32, 96}, {30, 128, 220, 128, 128}, {255, 0, 0, 100, 0},
                   {90, 100, 90, 20, 50},  {0, 77, 255, 128, 10},    {160, 128, 40, 0, 128}};
    int exact = 0, approx = 0;
    // The 81 combinations of A, B, D (Cs, Cd, 0) and C (As, Ad, FIX).
    for (u32 A = 0; A < 3; A++)
        for (u32 B = 0; B < 3; B++)
            for (u32 C = 0; C < 3; C++)
                for (u32 D = 0; D < 3; D++) {
                    u32 a = A | B << 2 | C << 4 | D << 6;
                    bool approximate = gpu_blend_approximate(a);
                    if (!approximate) {
                        for (const Sample& s : samples)
                            EXPECT_NEAR(gpu_blend_model(a, s.cs, s.as, s.cd, s.ad, s.fix),
                                        gs_blend(a, s.cs, s.as, s.cd, s.ad, s.fix), 1.01)
                                << "ALPHA " << std::hex << a << std::dec << " cs " << s.cs << " cd " << s.cd;
                    }
                    (approximate ? approx : exact)++;
                }
    // Selector 3 counts as zero for A, B and D and as FIX for C.
    for (u32 a = 0; a < 256; a++) {
        u32 f = a;
        for (int sh : {0, 2, 4, 6})
            if (((a >> sh) & 3) == 3) f = (f & ~(3u << sh)) | 2u << sh;
        GpuBlend x = gpu_blend(a), y = gpu_blend(f);
        EXPECT_TRUE(x.src == y.src && x.op == y.op && x.dst == y.dst && x.f == y.f) << a;
    }
    EXPECT_EQ(exact + approx, 81);
    EXPECT_EQ(approx, 6 * 3);  // six (A, B, D) rows, each with three C
    // The usual alpha blend, and C = 3 as FIX.
    GpuBlend b = gpu_blend(0x44);
    EXPECT_EQ(b.src, BF_F);
    EXPECT_EQ(b.dst, BF_ONE_MINUS_F);
    EXPECT_EQ(b.op, BO_ADD);
    EXPECT_EQ(b.f, FK_SRC_ALPHA);
    EXPECT_EQ(gpu_blend(0x74).f, FK_CONSTANT);
    EXPECT_EQ(gpu_blend(0x64).f, FK_CONSTANT);
    // An approximated row: (0 - Cs) x As + Cs drawn as ordinary alpha blending.
    EXPECT_TRUE(gpu_blend_approximate(0x02));
    EXPECT_EQ(gpu_blend(0x02).src, BF_F);
    EXPECT_EQ(gpu_blend(0x02).dst, BF_ONE_MINUS_F);
}

// Which blends need a factor above 1.0, from the selectors, FIX, the
// vertices' alpha and the texture function with the texels' alpha.
TEST(GpuPipes, StrongBlendFromTheFactorsSource) {
    struct Case {
        const char* name;
        u64 alpha;
        u32 abe, tme, tcc, tfx;
        float vertex_a;
        u32 tex_alpha;
        int want;
    } cases[] = {
        {"As 0x80", 0x44, 1, 0, 0, 0, 128, 0, 0},
        {"As 0x81", 0x44, 1, 0, 0, 0, 129, 0, 1},
        {"As 0xFF without blending", 0x44, 0, 0, 0, 0, 255, 0, 0},
        {"FIX 0x80", 0x64 | 0x80ull << 32, 1, 0, 0, 0, 255, 0, 0},
        {"FIX 0x81", 0x64 | 0x81ull << 32, 1, 0, 0, 0, 0, 0, 1},
        {"C 3 is FIX", 0x74 | 0xC0ull << 32, 1, 0, 0, 0, 0, 0, 1},
        {"Ad", 0x54, 1, 0, 0, 0, 255, 255, 0},
        {"modulated texels 0xFF", 0x44, 1, 1, 1, 0, 128, 255, 1},
        {"modulated texels 0x80", 0x44, 1, 1, 1, 0, 128, 128, 0},
        {"modulated 0xFF x 0x40", 0x44, 1, 1, 1, 0, 64, 255, 0},
        {"highlight adds", 0x44, 1, 1, 1, 2, 64, 70, 1},
        {"decal takes the texel", 0x44, 1, 1, 1, 1, 255, 128, 0},
        {"no texture alpha: the vertex's", 0x44, 1, 1, 0, 0, 200, 0, 1},
    };
    for (const Case& c : cases) {
        DrawRecord d = rec();
        d.abe = c.abe, d.alpha = c.alpha, d.tme = c.tme, d.tcc = c.tcc, d.tfx = c.tfx;
        DrawVertex v[2]{};
        v[0].a = 10, v[1].a = c.vertex_a;  // the most of the draw's vertices counts
        d.count = 2;
        EXPECT_EQ(gpu_strong_blend(d, v, c.tex_alpha), c.want) << c.name;
    }
}

// Runs of primitives blended from one copy: a primitive that overlaps an
// earlier one of the run starts the next; touching ones do not.
TEST(GpuPipes, BlendRunsSplitAtOverlaps) {
    auto rect = [](std::vector<DrawVertex>* out, float x0, float y0, float x1, float y1) {
        const float c[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (const auto& p : c) {
            DrawVertex v{};
            v.x = p[0], v.y = p[1];
            out->push_back(v);
        }
    };
    std::vector<DrawVertex> v;
    rect(&v, 0, 0, 10, 10);
    rect(&v, 10, 0, 20, 10);   // touches the first
    rect(&v, 5.5f, 5, 30, 12.25f);  // overlaps it
    GpuBox b;
    EXPECT_EQ(gpu_blend_run(v.data(), 0, (u32)v.size(), &b), 12u);
    EXPECT_TRUE(b.x0 == 0 && b.y0 == 0 && b.x1 == 20 && b.y1 == 10);
    EXPECT_EQ(gpu_blend_run(v.data(), 12, (u32)v.size(), &b), 18u);
    EXPECT_TRUE(b.x0 == 5 && b.y0 == 5 && b.x1 == 30 && b.y1 == 13);
    // Triangles that are no rectangle overlap by their boxes: one at a time.
    std::vector<DrawVertex> t(6);
    const float tri[6][2] = {{0, 0}, {20, 0}, {0, 20}, {20, 0}, {0, 20}, {25, 25}};
    for (int i = 0; i < 6; i++) t[i].x = tri[i][0], t[i].y = tri[i][1];
    EXPECT_EQ(gpu_blend_run(t.data(), 0, 6, &b), 3u);
    // A box past the target is limited to it; a short tail is one run.
    std::vector<DrawVertex> far;
    rect(&far, -8, 1000, 1100, 1030);
    EXPECT_EQ(gpu_blend_run(far.data(), 0, 6, &b), 6u);
    EXPECT_TRUE(b.x0 == 0 && b.y0 == 1000 && b.x1 == 1024 && b.y1 == 1024);
    EXPECT_EQ(gpu_blend_run(far.data(), 4, 6, &b), 6u);
}

TEST(GpuPipes, Scissor) {
    DrawRecord d = rec();
    d.sc_x0 = 10, d.sc_x1 = 109, d.sc_y0 = 20, d.sc_y1 = 59;
    GpuRect r = gpu_scissor(d, 3, 0);
    EXPECT_EQ(r.x, 30);
    EXPECT_EQ(r.y, 60);
    EXPECT_EQ(r.w, 300);
    EXPECT_EQ(r.h, 120);
    r = gpu_scissor(d, 2, 1);  // squeezed about x 320 by 3/4
    EXPECT_EQ(r.x, (int)std::trunc(((10 - 320) * 0.75f + 320) * 2));
    EXPECT_EQ(r.w, (int)std::trunc(((110 - 320) * 0.75f + 320) * 2) - r.x);
    d.full_scissor = 1;
    r = gpu_scissor(d, 2, 1);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 1280);
    // An off-centre shift may push it off the target: clamped, never negative.
    d.full_scissor = 0;
    d.sc_x0 = 0;
    d.hud_shift = -200;
    r = gpu_scissor(d, 2, 1);
    EXPECT_EQ(r.x, 0);
    EXPECT_GE(r.w, 0);
    d.sc_x0 = 1000, d.sc_x1 = 2047, d.sc_y1 = 2047;
    d.hud_shift = 0;
    r = gpu_scissor(d, 1, 0);
    EXPECT_EQ(r.x + r.w, 1024);
    EXPECT_EQ(r.y + r.h, 1024);

    DrawRecord s = rec();
    s.screen_space = 1;
    EXPECT_TRUE(gpu_squeezed(s, 0, 0));
    EXPECT_FALSE(gpu_squeezed(s, 0, 1));  // the frame has overscan draws
    s.backdrop = 1;
    EXPECT_TRUE(gpu_squeezed(s, 0, 0));
    EXPECT_FALSE(gpu_squeezed(s, 1, 0));
}

// ---- Frames ----------------------------------------------------------------------

struct Scene {
    std::vector<DrawRecord> draws;
    std::vector<DrawVertex> verts;
    SealedFrame f{};

    static DrawVertex vx(float x, float y, float r = 255, float a = 128) {
        DrawVertex v{};
        v.x = x, v.y = y, v.r = v.g = v.b = r, v.a = a, v.q = 1;
        return v;
    }
    // A quad as two triangles; returns the draw's index.
    int quad(DrawRecord d, float x0, float y0, float x1, float y1, float c = 255, float a = 128) {
        d.first = (u32)verts.size();
        d.count = 6;
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}})
            verts.push_back(vx(x, y, c, a));
        draws.push_back(d);
        return (int)draws.size() - 1;
    }
    // Adds a quad to an existing draw.
    void more(int i, float x0, float y0, float x1, float y1) {
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}})
            verts.push_back(vx(x, y));
        draws[i].count += 6;
    }
    SealedFrame* frame() {
        f.draws = draws.data(), f.ndraws = (u32)draws.size();
        f.verts = verts.data(), f.nverts = (u32)verts.size();
        return &f;
    }
};

DrawRecord ss() {
    DrawRecord d = rec();
    d.screen_space = 1;
    return d;
}

TEST(GpuFrames, Letterbox) {
    {
        Scene s;
        s.quad(ss(), 0, 0, 640, 64, 0, 128);
        s.quad(ss(), 0, 384, 640, 448, 0, 128);
        EXPECT_EQ(gpu_letterbox(s.frame(), s.verts.data()), 1);
    }
    {
        Scene s;
        s.quad(ss(), 0, 0, 640, 64, 0, 128);
        EXPECT_EQ(gpu_letterbox(s.frame(), s.verts.data()), 0);  // only the top bar
    }
    {
        Scene s;
        s.quad(ss(), 0, 0, 640, 448, 0, 128);  // a black full-screen quad is neither bar
        s.quad(ss(), 0, 0, 640, 64, 0, 128);
        EXPECT_EQ(gpu_letterbox(s.frame(), s.verts.data()), 0);
    }
    struct Bad {
        const char* what;
        float c, a;
        u32 tme, screen;
        float x1;
    } bad[] = {{"grey", 40, 128, 0, 1, 640}, {"translucent", 0, 100, 0, 1, 640},
               {"textured", 0, 128, 1, 1, 640}, {"3-D", 0, 128, 0, 0, 640}, {"narrow", 0, 128, 0, 1, 600}};
    for (const Bad& b : bad) {
        Scene s;
        DrawRecord d = rec();
        d.tme = b.tme, d.screen_space = b.screen;
        s.quad(d, 0, 0, b.x1, 64, b.c, b.a);
        s.quad(d, 0, 384, b.x1, 448, b.c, b.a);
        EXPECT_EQ(gpu_letterbox(s.frame(), s.verts.data()), 0) << b.what;
    }
}

float squeeze(float x) { return (x - 320) * 0.75f + 320; }
GpuWideOptions opts(int portraits = 1, int hud = 1, int battle = 0) { return GpuWideOptions{portraits, hud, battle}; }

TEST(GpuWide, HudClusterMovesToItsEdge) {
    Scene s;
    int hud = s.quad(ss(), 16, 400, 24, 408);
    for (int i = 1; i < 15; i++) s.more(hud, 16 + 8 * i, 400, 24 + 8 * i, 408);  // 30 touching triangles
    int clock = s.quad(ss(), 300, 20, 310, 40);
    s.more(clock, 311, 20, 340, 40);
    std::vector<DrawVertex> v = s.verts;
    gpu_widescreen(s.frame(), v.data(), 1, 0, opts());
    for (u32 k = 0; k < 90; k++) EXPECT_FLOAT_EQ(v[k].x, squeeze(s.verts[k].x) - 80) << k;
    EXPECT_EQ(s.draws[hud].full_scissor, 1u);
    for (u32 k = 90; k < 102; k++) EXPECT_FLOAT_EQ(v[k].x, squeeze(s.verts[k].x));
    EXPECT_EQ(s.draws[clock].full_scissor, 0u);

    // With "hud_edges" off, or without edge content, only the squeeze.
    for (auto [edge, hud_on] : {std::pair{1, 0}, {0, 1}}) {
        std::vector<DrawVertex> w = s.verts;
        gpu_widescreen(s.frame(), w.data(), edge, 0, opts(1, hud_on));
        for (u32 k = 0; k < w.size(); k++) EXPECT_FLOAT_EQ(w[k].x, squeeze(s.verts[k].x));
        EXPECT_EQ(s.draws[hud].full_scissor, 0u);
    }
}

TEST(GpuWide, RightHalfAndWideUnits) {
    Scene s;
    int right = s.quad(ss(), 560, 30, 600, 50);
    int bar = s.quad(ss(), 0, 420, 640, 430);  // wider than W - 2: stays
    std::vector<DrawVertex> v = s.verts;
    gpu_widescreen(s.frame(), v.data(), 1, 0, opts());
    EXPECT_FLOAT_EQ(v[s.draws[right].first].x, squeeze(560) + 80);
    EXPECT_FLOAT_EQ(v[s.draws[bar].first].x, squeeze(0));
}

TEST(GpuWide, BattleStatusSlots) {
    Scene s;
    int left = s.quad(ss(), 50, 380, 150, 420);
    int mid = s.quad(ss(), 270, 380, 370, 420);
    int high = s.quad(ss(), 50, 100, 150, 140);  // above y 312: a cluster as usual
    std::vector<DrawVertex> v = s.verts;
    gpu_widescreen(s.frame(), v.data(), 1, 0, opts(1, 1, 1));
    EXPECT_FLOAT_EQ(v[s.draws[left].first].x, squeeze(50) - 80);
    EXPECT_FLOAT_EQ(v[s.draws[mid].first].x, squeeze(270));
    EXPECT_FLOAT_EQ(v[s.draws[high].first].x, squeeze(50) - 80);
    // Outside battle the middle window straddles the centre and the left
    // one joins nothing: the same answer for these two.
    v = s.verts;
    gpu_widescreen(s.frame(), v.data(), 1, 0, opts(1, 1, 0));
    EXPECT_FLOAT_EQ(v[s.draws[mid].first].x, squeeze(270));
}

TEST(GpuWide, PortraitAndNamePlate) {
    Scene s;
    DrawRecord p = ss();
    p.panel = 1;
    p.sc_x0 = 16, p.sc_x1 = 175, p.sc_y0 = 40, p.sc_y1 = 199;
    int face = s.quad(p, 16, 40, 176, 200);
    int plate = s.quad(ss(), 20, 202, 170, 230);
    int text = s.quad(ss(), 30, 205, 60, 225);   // inside the plate's box
    int other = s.quad(ss(), 400, 300, 500, 320);
    std::vector<DrawVertex> v = s.verts;
    gpu_widescreen(s.frame(), v.data(), 0, 0, opts());
    EXPECT_FLOAT_EQ(s.draws[face].hud_shift, -80);
    EXPECT_FLOAT_EQ(s.draws[plate].hud_shift, -80);
    EXPECT_FLOAT_EQ(s.draws[text].hud_shift, -80);
    EXPECT_FLOAT_EQ(s.draws[other].hud_shift, 0);
    EXPECT_FLOAT_EQ(v[s.draws[face].first].x, squeeze(16) - 80);
    // The scissor follows the shift.
    GpuRect r = gpu_scissor(s.draws[face], 1, 1);
    EXPECT_EQ(r.x, (int)std::trunc(squeeze(16) - 80));
    // With the option off nothing moves.
    gpu_widescreen(s.frame(), v.data(), 0, 0, opts(0));
    EXPECT_FLOAT_EQ(s.draws[face].hud_shift, 0);
    // A centred portrait stays put.
    Scene c;
    p.sc_x0 = 240, p.sc_x1 = 399;
    int mid = c.quad(p, 240, 40, 400, 200);
    v = c.verts;
    gpu_widescreen(c.frame(), v.data(), 0, 0, opts());
    EXPECT_FLOAT_EQ(c.draws[mid].hud_shift, 0);
}

TEST(GpuWide, MidDepthPiecesKeepTheirCentre) {
    Scene s;
    DrawRecord m = rec();
    m.mid_depth = 1;
    int piece = s.quad(m, 440, 100, 520, 200);
    int label = s.quad(ss(), 450, 150, 500, 170);
    std::vector<DrawVertex> v = s.verts;
    gpu_widescreen(s.frame(), v.data(), 1, 0, opts());
    EXPECT_FLOAT_EQ(s.draws[piece].hud_shift, 40);
    EXPECT_FLOAT_EQ(s.draws[label].hud_shift, 40);
    // The label moves with the piece, whose centre (480) stays in place.
    EXPECT_FLOAT_EQ(squeeze(480) + 40, 480);
    EXPECT_FLOAT_EQ(v[s.draws[label].first].x, squeeze(450) + 40);
    // The mid-depth piece itself is not screen-space: its vertices stay.
    EXPECT_FLOAT_EQ(v[s.draws[piece].first].x, 440);
}

TEST(GpuWide, OverscanQuadFillsTheFrame) {
    Scene s;
    DrawRecord d = ss();
    d.tme = 1, d.tex = 5, d.overscan = 1;
    int q = s.quad(d, -640.0f / 6, 0, 7 * 640.0f / 6, 448);
    SealedFrame* f = s.frame();
    int over = gpu_frame_overscan(f, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(gpu_frame_overscan(f, 0), 0);  // QORVEL_WIDE_2D off
    std::vector<DrawVertex> v = s.verts;
    gpu_widescreen(f, v.data(), gpu_frame_edge(f), over, opts());
    EXPECT_NEAR(v[s.draws[q].first].x, 0, 1e-3);
    EXPECT_NEAR(v[s.draws[q].first + 1].x, 640, 1e-3);
    EXPECT_FALSE(gpu_squeezed(s.draws[q], 0, over));
    GpuFrameTarget t[4];
    ASSERT_EQ(gpu_frame_targets(f, s.verts.data(), over, t, 4), 1);
    EXPECT_EQ(t[0].edge, 1u);
    EXPECT_EQ(t[0].flat2d, 1u);
}

TEST(GpuFrames, TargetFlags) {
    Scene s;
    DrawRecord a = rec();
    a.fbp = 0x40;
    s.quad(a, 0, 0, 640, 448);  // untextured, covers the width: not content
    DrawRecord b = rec();
    b.fbp = 0x80;
    b.reaches_edges = 1;
    s.quad(b, 10, 10, 20, 20);
    DrawRecord c = ss();
    c.fbp = 0x80;
    c.backdrop = 1;
    s.quad(c, 0, 0, 640, 448);
    GpuFrameTarget t[1];
    ASSERT_EQ(gpu_frame_targets(s.frame(), s.verts.data(), 0, t, 1), 1);  // the list is full
    EXPECT_EQ(t[0].content, 0u);
    GpuFrameTarget u[4];
    ASSERT_EQ(gpu_frame_targets(s.frame(), s.verts.data(), 0, u, 4), 2);
    EXPECT_EQ(u[1].fbp, 0x80u);
    EXPECT_EQ(u[1].edge, 1u);
    EXPECT_EQ(u[1].content, 1u);
    EXPECT_EQ(u[1].flat2d, 0u);  // an untextured backdrop changes neither
}

TEST(GpuFrames, RectsOfCopies) {
    GpuBox b = rect_clamp(-3.5f, 2.5f, 10.2f, 1030);
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 2);
    EXPECT_EQ(b.x1, 11);
    EXPECT_EQ(b.y1, 1024);
    b = rect_clamp(5, 5, 5, 9);
    EXPECT_EQ(b.x0 | b.y0 | b.x1 | b.y1, 0);

    Scene s;
    DrawRecord d = rec();
    d.tme = 1, d.fst = 1, d.tex = -2;
    int i = s.quad(d, 0, 0, 64, 64);
    for (u32 k = 0; k < 6; k++) s.verts[k].s = s.verts[k].x + 100, s.verts[k].t = s.verts[k].y + 50;
    s.frame();
    b = gpu_sample_box(s.draws[i], s.verts.data());
    EXPECT_EQ(b.x0, 98);
    EXPECT_EQ(b.y0, 48);
    EXPECT_EQ(b.x1, 166);
    EXPECT_EQ(b.y1, 116);
    // A region clamp limits it; a collapsed range keeps one texel.
    s.draws[i].region[0] = 120, s.draws[i].region[1] = 200, s.draws[i].region[2] = 130, s.draws[i].region[3] = 300;
    b = gpu_sample_box(s.draws[i], s.verts.data());
    EXPECT_EQ(b.x0, 118);
    EXPECT_EQ(b.x1, 133);
    EXPECT_EQ(b.y0, 198);
    EXPECT_EQ(b.y1, 203);
    // q <= 0 reads anywhere.
    s.draws[i].fst = 0;
    s.draws[i].region[0] = -1;
    s.verts[2].q = 0;
    b = gpu_sample_box(s.draws[i], s.verts.data());
    EXPECT_EQ(b.x1, 1024);
    EXPECT_EQ(b.y1, 1024);
    // Entirely outside the target: the one-texel fallback.
    for (u32 k = 0; k < 6; k++) s.verts[k].q = 1, s.verts[k].s = 3000, s.verts[k].t = 3000;
    s.draws[i].tex_w = s.draws[i].tex_h = 1;
    b = gpu_sample_box(s.draws[i], s.verts.data());
    EXPECT_EQ(b.x1, 1);
    EXPECT_EQ(b.y1, 1);

    // What a draw touches: its box grown by one, within the scissor.
    s.draws[i].sc_x0 = 10, s.draws[i].sc_x1 = 40, s.draws[i].sc_y0 = 0, s.draws[i].sc_y1 = 30;
    b = gpu_touched_box(s.draws[i], s.verts.data(), 0);
    EXPECT_EQ(b.x0, 10);
    EXPECT_EQ(b.x1, 41);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.y1, 31);
}

TEST(GpuFrames, DisplayedRectangle) {
    auto dispfb = [](u32 fbp, u32 dbx, u32 dby) { return (u64)fbp | (u64)10 << 9 | (u64)dbx << 32 | (u64)dby << 43; };
    auto display = [](u32 dw, u32 dh, u32 magh) { return (u64)magh << 23 | (u64)dw << 32 | (u64)dh << 44; };
    GpuShown s = gpu_shown(1, dispfb(0x70, 0, 0), display(2559, 447, 3), dispfb(0x90, 8, 16), display(639, 511, 0), 1);
    EXPECT_EQ(s.read.fbp, 0x70u);
    EXPECT_EQ(s.read.width, 640);
    EXPECT_EQ(s.read.height, 448);
    s = gpu_shown(2, 0, 0, dispfb(0x90, 8, 16), display(639, 511, 0), 1);  // circuit 2, NTSC cap
    EXPECT_EQ(s.read.fbp, 0x90u);
    EXPECT_EQ(s.read.height, 448);
    EXPECT_FLOAT_EQ(s.rect[0], 8 / 1024.0f);
    EXPECT_FLOAT_EQ(s.rect[1], 16 / 1024.0f);
    EXPECT_FLOAT_EQ(s.rect[2], 648 / 1024.0f);
    s = gpu_shown(2, 0, 0, dispfb(0x90, 0, 0), display(639, 511, 0), 0);
    EXPECT_EQ(s.read.height, 512);
    s = gpu_shown(1, dispfb(1, 0, 0), display(2, 100, 7), 0, 0, 0);  // DW + 1 < MAGH + 1
    EXPECT_EQ(s.read.width, 640);
    EXPECT_EQ(s.read.height, 448);
    s = gpu_shown(1, dispfb(1, 0, 0), display(2559, 447, 0), 0, 0, 0);  // wider than 1024
    EXPECT_EQ(s.read.width, 640);
}

// ---- Presentation ---------------------------------------------------------------

TEST(GpuPresent, ViewportAndTaps) {
    GpuView v = gpu_fit(1920, 1080, 16.0f / 9);
    EXPECT_FLOAT_EQ(v.w, 1920);
    EXPECT_FLOAT_EQ(v.h, 1080);
    EXPECT_EQ(gpu_taps(640, 4, v.w, 0), 2);
    EXPECT_EQ(gpu_taps(640, 4, v.w * 3 / 4, 1), 2);  // pillarboxed 1440 wide
    v = gpu_fit(1920, 1080, 4.0f / 3);
    EXPECT_FLOAT_EQ(v.w, 1440);
    EXPECT_FLOAT_EQ(v.x, 240);
    v = gpu_fit(1000, 1000, 4.0f / 3);
    EXPECT_FLOAT_EQ(v.w, 1000);
    EXPECT_FLOAT_EQ(v.h, 750);
    EXPECT_FLOAT_EQ(v.y, 125);
    EXPECT_EQ(gpu_taps(640, 2, 3840, 0), 1);
    EXPECT_EQ(gpu_taps(640, 8, 640, 0), 4);  // capped
    EXPECT_EQ(gpu_taps(640, 1, 640, 0), 1);
    float r[4];
    gpu_sides_rect(1920, 1080, 1000, 1000, r);  // wider viewport: the top part
    EXPECT_FLOAT_EQ(r[2], 1);
    EXPECT_FLOAT_EQ(r[3], 1000.0f / 1000 / (1920.0f / 1080));
    gpu_sides_rect(1000, 1000, 1920, 1080, r);
    EXPECT_FLOAT_EQ(r[0], 0.5f - 0.5f * 1.0f / (1920.0f / 1080));
    EXPECT_FLOAT_EQ(r[3], 1);
}

TEST(GpuPresent, SidesHysteresis) {
    GpuSides s{};
    u32 n = 0;
    std::vector<int> img;
    for (int i = 0; i < 4; i++) gpu_sides_step(&s, ++n, 1), img.push_back(s.img);
    EXPECT_EQ(img, (std::vector<int>{0, 0, 1, 1}));  // from the third 2-D frame on
    gpu_sides_step(&s, n, 0);                         // no new frame: nothing changes
    EXPECT_EQ(s.run, 0);
    img.clear();
    for (int i = 0; i < 10; i++) gpu_sides_step(&s, ++n, 0), img.push_back(s.img);
    EXPECT_EQ(img, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));  // ten frames after 3-D returns
    // An interrupted run starts again.
    gpu_sides_step(&s, ++n, 1);
    gpu_sides_step(&s, ++n, 1);
    gpu_sides_step(&s, ++n, 0);
    gpu_sides_step(&s, ++n, 1);
    gpu_sides_step(&s, ++n, 1);
    EXPECT_EQ(s.img, 0);
    gpu_sides_step(&s, ++n, 1);
    EXPECT_EQ(s.img, 1);
}

}  // namespace
