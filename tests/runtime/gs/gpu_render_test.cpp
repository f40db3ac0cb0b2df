// The GPU renderer on a real device: Mesa's software Vulkan under a private
// Xvfb, with the Vulkan validation layer logging to a file when installed.
// Synthetic GS scenes are drawn by the software rasteriser and by the GPU
// at scale 1 and compared; then the resize, the 65th frame buffer, the
// self-sampling copy, the debug switches, presentation and the replay's
// GPU pictures. Without an X server or a Vulkan device the tests skip.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/prof.h"
#include "runtime/gs/gpu_internal.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_shown.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gsrec.h"
#include "runtime/gs/texpack.h"
#include "runtime/gs/texpack_fixture.h"
#include "support/runtime/gs/gsrec_builder.h"
#include "support/tools/xvfb.h"

namespace {

namespace fs = std::filesystem;
constexpr u32 W = 128, H = 128, FBW = 2, ZBP = 200;

struct Picture {
    int w = 0, h = 0;
    std::vector<u32> px;  // RGBA8, red in the low byte
    u32 at(int x, int y) const { return px[(size_t)y * w + x]; }
};

int channel_diff(u32 a, u32 b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs((int)(a >> s & 0xFF) - (int)(b >> s & 0xFF)));
    return d;
}

// Pixels differing by more than tol; with edge_slack, pixels next to a
// change of colour in the reference (primitive edges), diagonal neighbours
// too, may differ: the GPU samples a pixel at its centre, half a pixel right
// of and below the software rasteriser's sample point, so a slanted edge may
// move by a pixel, and a triangle's corner pixel may be drawn by one of them
// only.
int mismatches(const Picture& ref, const Picture& got, int tol, bool edge_slack, std::string* first) {
    if (ref.w != got.w || ref.h != got.h) {
        *first = "sizes differ";
        return -1;
    }
    int n = 0;
    for (int y = 0; y < ref.h; y++)
        for (int x = 0; x < ref.w; x++) {
            if (channel_diff(ref.at(x, y), got.at(x, y)) <= tol) continue;
            if (edge_slack) {
                bool edge = false;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < ref.w && ny < ref.h && ref.at(nx, ny) != ref.at(x, y))
                            edge = true;
                    }
                if (edge) continue;
            }
            if (n++ == 0) {
                char b[160];
                std::snprintf(b, sizeof b, "first at (%d, %d): reference %08X, GPU %08X", x, y, ref.at(x, y),
                              got.at(x, y));
                *first = b;
            }
        }
    return n;
}

// ---- Scene building ----------------------------------------------------------

void v(float x, float y, u32 z = 0) { reg_write(0x05, gs_xyz(x, y, z)); }
void colour(u32 r, u32 g, u32 b, u32 a = 0x80) { reg_write(0x01, gs_rgbaq(r, g, b, a)); }
void sprite(float x0, float y0, float x1, float y1, u32 z = 0, u32 prim = 6) {
    reg_write(0x00, prim);
    v(x0, y0, z);
    v(x1, y1, z);
}
void uv(float u, float vv) { reg_write(0x03, gs_uv(u, vv)); }
void tex_sprite(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, u32 z = 0) {
    reg_write(0x00, 6 | 0x10 | 0x100);
    uv(u0, v0);
    v(x0, y0, z);
    uv(u1, v1);
    v(x1, y1, z);
}
void frame_regs(u32 psm = PSMCT32, u32 fbmsk = 0) {
    reg_write(0x4C, gs_frame_reg(0, FBW, psm, fbmsk));
    reg_write(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
    reg_write(0x4E, ZBP | (u64)PSMZ32 << 24 | 1ull << 32);  // Z masked unless a scene says otherwise
    reg_write(0x47, 1ull << 16 | 1ull << 17);                 // depth test ALWAYS
}
void texels(u32 tbp, u32 tbw, u32 psm, u32 w, u32 h, const std::function<u32(u32, u32)>& f) {
    for (u32 y = 0; y < h; y++)
        for (u32 x = 0; x < w; x++) gs_pixel_write(gs_fmt(psm), tbp, tbw, x, y, f(x, y));
}

class Gpu : public ::testing::Test {
protected:
    std::string tmp, vvl_log;
    bool validating = false;

    void SetUp() override {
        std::string why;
        if (!xvfb_start(&why)) GTEST_SKIP() << "GPU tests skipped: " << why;
        tmp = (fs::temp_directory_path() / ("qorvel_gpu_" + std::to_string(getpid()))).string();
        fs::create_directories(tmp);
        setenv("QORVEL_DATA", tmp.c_str(), 1);
        setenv("SDL_VIDEO_DRIVER", "x11", 1);
        if (fs::exists("/usr/share/vulkan/explicit_layer.d/VkLayer_khronos_validation.json")) {
            vvl_log = tmp + "/validation.log";
            std::ofstream(tmp + "/vk_layer_settings.txt")
                << "khronos_validation.debug_action = VK_DBG_LAYER_ACTION_LOG_MSG\n"
                << "khronos_validation.log_filename = " << vvl_log << "\n"
                << "khronos_validation.report_flags = error\n";
            setenv("VK_LAYER_SETTINGS_PATH", (tmp + "/vk_layer_settings.txt").c_str(), 1);
            setenv("VK_INSTANCE_LAYERS", "VK_LAYER_KHRONOS_validation", 1);
            validating = true;
        }
        if (!getenv("QORVEL_SCALE")) setenv("QORVEL_SCALE", "1", 1);
        // 4:3 unless a test asks for widescreen (gpu_force_wide).
        setenv("QORVEL_WIDESCREEN", "0", 1);
        if (!SDL_Init(SDL_INIT_VIDEO)) GTEST_SKIP() << "GPU tests skipped: no video: " << SDL_GetError();
    }
    void start(SDL_Window* win = nullptr) {
        if (gpu_init(win) != 0) GTEST_SKIP() << "GPU tests skipped: no Vulkan device (" << SDL_GetError() << ")";
    }
    void TearDown() override {
        if (gpu_dev.dev) gpu_render_wait();
        if (validating && gpu_dev.dev) {
            EXPECT_TRUE(fs::exists(vvl_log)) << "the validation layer did not load";
        }
        if (validating && fs::exists(vvl_log)) {
            std::ifstream f(vvl_log);
            std::string text((std::istreambuf_iterator<char>(f)), {});
            EXPECT_EQ(text.find("Validation Error"), std::string::npos) << text.substr(0, 2000);
        }
        gpu_teardown();
        gpu_on = 1;
        gs_reset();
        gpu_frames_reset();
        for (const char* e : {"VK_LAYER_SETTINGS_PATH", "VK_INSTANCE_LAYERS", "QORVEL_DATA", "QORVEL_WIDESCREEN"}) unsetenv(e);
        SDL_Quit();
        xvfb_stop();
        if (!tmp.empty()) fs::remove_all(tmp);
        unsetenv("QORVEL_SCALE");
    }

    void display(u32 psm = PSMCT32) {
        gs_priv_write(0x00, 1);
        gs_priv_write(0x70, gsrec_dispfb(0, FBW, psm));
        gs_priv_write(0x80, gsrec_display(W, H));
    }
    Picture sw(const std::function<void()>& scene) {
        gpu_on = 0;
        gs_reset();
        display();
        scene();
        Picture p;
        p.px.resize(1024 * 1024);
        gs_display(p.px.data(), 1024, 1024, &p.w, &p.h);
        p.px.resize((size_t)p.w * p.h);
        return p;
    }
    // Records the scene, seals it and draws it on the GPU.
    void gpu_draw(const std::function<void()>& scene, bool reset = true) {
        gpu_on = 1;
        if (reset) {
            gs_reset();
            gpu_frames_reset();
            gpu_targets_reset();
        }
        display();
        scene();
        gpu_seal_frame();
        while (SealedFrame* f = gpu_next_frame()) {
            gpu_upload(f);
            gpu_render(f, nullptr);
            gpu_release_frame(f);
        }
    }
    Picture read() {
        Picture p;
        p.px.resize(1024 * 1024);
        gpu_read_display(p.px.data(), 1024, 1024, &p.w, &p.h);
        p.px.resize((size_t)p.w * p.h);
        return p;
    }
    Picture gpu(const std::function<void()>& scene) {
        gpu_draw(scene);
        return read();
    }
};

TEST_F(Gpu, DeviceShadersAndPipelines) {
    start();
    EXPECT_EQ(gpu_on, 1);
    for (SDL_GPUShader* s : {gpu_dev.vs, gpu_dev.fs, gpu_dev.pvs, gpu_dev.pfs, gpu_dev.ffs}) EXPECT_NE(s, nullptr);
    for (SDL_GPUSampler* s : gpu_dev.samplers) EXPECT_NE(s, nullptr);
    for (SDL_GPUGraphicsPipeline* p : {gpu_dev.present_pipe, gpu_dev.fxaa_pipe, gpu_dev.overlay_pipe})
        EXPECT_NE(p, nullptr);
    EXPECT_EQ(gpu_scale_now(), 1);
    EXPECT_EQ(gpu_scale_mode(), 1);
    EXPECT_EQ(gpu_swap_format(), SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM);
    // One triangle, read back.
    Picture p = gpu([] {
        frame_regs();
        colour(10, 200, 30);
        reg_write(0x00, 3);
        v(0, 0);
        v(100, 0);
        v(0, 100);
    });
    ASSERT_EQ(p.w, (int)W);
    EXPECT_EQ(p.at(10, 10), 0xFF1EC80Au);
    EXPECT_EQ(p.at(90, 90), 0xFF000000u);
    EXPECT_EQ(gpu_ncolors, 1);
    EXPECT_EQ(gpu_dev.npipes, 1);
}

struct SceneCase {
    const char* name;
    std::function<void()> draw;
    int tol;
    bool edge_slack;
    u32 psm = PSMCT32;
};

TEST_F(Gpu, ScenesMatchTheSoftwareRasteriser) {
    start();
    auto checker = [](u32 x, u32 y) { return ((x / 4 + y / 4) & 1) ? 0xFF20C0E0u : 0x80402010u; };
    SceneCase cases[] = {
        {"flat sprites",
         [] {
             frame_regs();
             colour(200, 50, 25);
             sprite(0, 0, 64, 64);
             colour(5, 90, 250);
             sprite(32, 16, 120, 100);
         },
         0, false},
        {"flat triangles",
         [] {
             frame_regs();
             colour(250, 250, 0);
             reg_write(0x00, 3);
             v(4, 4);
             v(120, 8);
             v(30, 110);
         },
         0, true},
        {"Gouraud",
         [] {
             frame_regs();
             reg_write(0x00, 3 | 8);
             colour(255, 0, 0);
             v(0, 0);
             colour(0, 255, 0);
             v(127, 0);
             colour(0, 0, 255);
             v(0, 127);
         },
         3, true},
        {"CT32 decal and modulate",
         [&] {
             frame_regs();
             texels(0x2000, 1, PSMCT32, 32, 32, checker);
             reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 5, 5, 1, 1));
             tex_sprite(0, 0, 32, 32, 0, 0, 32, 32);
             reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 5, 5, 1, 0));
             colour(128, 64, 200, 0x80);
             tex_sprite(40, 0, 104, 64, 0, 0, 32, 32);  // 2x magnified
         },
         1, false},
        {"T8 with a palette",
         [] {
             frame_regs();
             texels(0x2000, 2, PSMT8, 64, 64, [](u32 x, u32 y) { return (x * 3 + y * 5) & 0xFF; });
             for (u32 k = 0; k < 256; k++) {
                 u32 x, y;
                 gs_clut_pos(k, &x, &y);
                 gs_pixel_write(gs_fmt(PSMCT32), 0x2100, 1, x, y, k | (255 - k) << 8 | (k * 7 & 0xFF) << 16 | 0x80u << 24);
             }
             reg_write(0x06, gs_tex0_reg(0x2000, 2, PSMT8, 6, 6, 1, 1, 0x2100, 0));
             tex_sprite(0, 0, 64, 64, 0, 0, 64, 64);
         },
         0, false},
        {"T4 with a palette",
         [] {
             frame_regs();
             texels(0x2000, 2, PSMT4, 64, 64, [](u32 x, u32 y) { return (x / 2 + y) & 15; });
             for (u32 k = 0; k < 16; k++)
                 gs_pixel_write(gs_fmt(PSMCT32), 0x2200, 1, k & 7, k >> 3, k * 16 | (k * 9 & 0xFF) << 8 | 0x40u << 16 | 0x80u << 24);
             reg_write(0x06, gs_tex0_reg(0x2000, 2, PSMT4, 6, 6, 1, 1, 0x2200, 0));
             tex_sprite(10, 10, 74, 74, 0, 0, 64, 64);
         },
         0, false},
        {"alpha blending",
         [] {
             frame_regs();
             colour(40, 160, 220, 0x80);
             sprite(0, 0, 96, 96);
             reg_write(0x42, 0x44);  // (Cs - Cd) x As + Cd
             colour(250, 20, 100, 0x30);
             sprite(32, 32, 128, 128, 0, 6 | 0x40);
             reg_write(0x42, 0x48 | 0x20ull << 32 | 2 << 4);  // (Cs - Cd) x FIX + Cd
             colour(0, 255, 0, 0x80);
             sprite(0, 100, 60, 128, 0, 6 | 0x40);
         },
         2, false},
        {"alpha test",
         [&] {
             frame_regs();
             texels(0x2000, 1, PSMCT32, 32, 32, [](u32 x, u32 y) { return 0xC0C0C0u | ((x * 8 + y) & 0xFF) << 24; });
             reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 5, 5, 1, 1));
             reg_write(0x47, 1 | 5 << 1 | 0x40 << 4 | 1ull << 16 | 1ull << 17);  // GEQUAL 0x40, KEEP
             tex_sprite(0, 0, 32, 32, 0, 0, 32, 32);
             // FB_ONLY: colour everywhere, depth only where the test passes.
             reg_write(0x4E, ZBP | (u64)PSMZ32 << 24);
             reg_write(0x47, 1 | 5 << 1 | 0x40 << 4 | 1 << 12 | 1ull << 16 | 2ull << 17);
             tex_sprite(40, 0, 72, 32, 0, 0, 32, 32, 10);
             reg_write(0x47, 1ull << 16 | 2ull << 17);
             colour(0, 0, 255);
             sprite(40, 0, 72, 32, 5);  // shows where the test failed
         },
         0, false},
        {"depth",
         [] {
             frame_regs();
             reg_write(0x4E, ZBP | (u64)PSMZ32 << 24);
             reg_write(0x47, 1ull << 16 | 2ull << 17);  // GEQUAL
             colour(255, 0, 0);
             sprite(0, 0, 80, 80, 1000);
             colour(0, 255, 0);
             sprite(40, 40, 120, 120, 500);  // behind: only outside the red
             reg_write(0x47, 1ull << 16 | 3ull << 17);  // GREATER
             colour(0, 0, 255);
             sprite(20, 20, 60, 60, 1000);  // equal: fails
             colour(255, 255, 255);
             sprite(60, 0, 100, 30, 1001);
         },
         0, false},
        {"FBMSK",
         [] {
             frame_regs();
             colour(100, 100, 100);
             sprite(0, 0, 128, 128);
             reg_write(0x4C, gs_frame_reg(0, FBW, PSMCT32, 0x0000FF00));
             colour(250, 5, 250);
             sprite(20, 20, 100, 100);
         },
         0, false},
        {"sampling its own frame buffer",
         [&] {
             frame_regs();
             colour(255, 0, 0);
             sprite(0, 0, 32, 32);
             colour(0, 0, 255);
             sprite(32, 0, 64, 32);
             colour(0, 255, 0);
             sprite(0, 32, 64, 64);
             reg_write(0x06, gs_tex0_reg(0, FBW, PSMCT32, 7, 7, 0, 1));
             tex_sprite(64, 64, 128, 128, 0, 0, 64, 64);
             tex_sprite(64, 0, 96, 32, 16, 16, 48, 48);
         },
         0, false},
        {"alpha of a sampled frame buffer",
         [] {
             frame_regs();
             colour(200, 100, 50, 0x80);
             sprite(0, 0, 32, 32);
             colour(10, 10, 10, 0x60);
             sprite(32, 0, 64, 32);
             // Copy both halves with DECAL and TCC: only alpha 0x80 passes EQUAL.
             reg_write(0x06, gs_tex0_reg(0, FBW, PSMCT32, 7, 7, 1, 1));
             reg_write(0x47, 1 | 4 << 1 | 0x80 << 4 | 1ull << 16 | 1ull << 17);
             tex_sprite(0, 64, 64, 96, 0, 0, 64, 32);
         },
         0, false},
        {"16-bit target with blending",
         [] {
             frame_regs(PSMCT16);
             colour(40, 160, 220, 0x80);
             sprite(0, 0, 96, 96);
             reg_write(0x42, 0x44);
             colour(250, 20, 100, 0x40);
             sprite(32, 32, 128, 128, 0, 6 | 0x40);
         },
         8, false, PSMCT16},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto with_display = [&] {
            gs_priv_write(0x70, gsrec_dispfb(0, FBW, c.psm));
            c.draw();
        };
        Picture ref = sw(with_display), got = gpu(with_display);
        std::string first;
        EXPECT_EQ(mismatches(ref, got, c.tol, c.edge_slack, &first), 0) << first;
        EXPECT_NE(std::count(ref.px.begin(), ref.px.end(), 0xFF000000u), (long)ref.px.size());
    }
}

TEST_F(Gpu, SubPixelSpritesCoverTheSameArea) {
    start();
    auto scene = [] {
        frame_regs();
        colour(255, 255, 255);
        sprite(10.5f, 3.25f, 60.75f, 40.5f);
        sprite(70.0625f, 50.9375f, 100.5f, 90.125f);
    };
    Picture ref = sw(scene), got = gpu(scene);
    long a = std::count(ref.px.begin(), ref.px.end(), 0xFFFFFFFFu);
    long b = std::count(got.px.begin(), got.px.end(), 0xFFFFFFFFu);
    EXPECT_GT(a, 2500);
    EXPECT_LE(std::abs(a - b), 2 * (50 + 37 + 30 + 39));  // at most one edge row and column apart
}

TEST_F(Gpu, SelfSamplingCopiesOnlyWhenNeeded) {
    start();
    gpu_frame_stats.rt_copies = 0;
    gpu_draw([] {
        frame_regs();
        colour(255, 0, 0);
        sprite(0, 0, 32, 32);
        reg_write(0x06, gs_tex0_reg(0, FBW, PSMCT32, 7, 7, 0, 1));
        tex_sprite(64, 64, 96, 96, 0, 0, 32, 32);
        tex_sprite(96, 64, 128, 96, 0, 0, 32, 32);  // nothing drawn over the copied area
    });
    EXPECT_EQ(gpu_frame_stats.rt_copies, 1u);
    gpu_frame_stats.rt_copies = 0;
    gpu_draw([] {
        frame_regs();
        colour(255, 0, 0);
        sprite(0, 0, 32, 32);
        reg_write(0x06, gs_tex0_reg(0, FBW, PSMCT32, 7, 7, 0, 1));
        tex_sprite(64, 64, 96, 96, 0, 0, 32, 32);
        colour(0, 255, 0);
        sprite(8, 8, 16, 16);                        // changes the sampled area
        tex_sprite(96, 64, 128, 96, 0, 0, 32, 32);
    });
    EXPECT_EQ(gpu_frame_stats.rt_copies, 2u);
    Picture p = read();
    EXPECT_EQ(p.at(70, 70), 0xFF0000FFu);
    EXPECT_EQ(p.at(96 + 10, 64 + 10), 0xFF00FF00u);  // the second copy saw the change
}

// Blends whose factor exceeds 0x80 scale the source up to almost twice on
// the GS; the GPU draws them in the shader from a copy of the target, and
// must give the software GS's picture at any internal scale.
TEST_F(Gpu, StrongAlphaBlendsAsTheGs) {
    auto bands = [] {
        frame_regs();
        colour(90, 120, 60);
        sprite(64, 0, 128, 128);  // grey on the right, black on the left
        reg_write(0x42, 0x44);    // (Cs - Cd) x As + Cd
        colour(200, 150, 30, 200);
        sprite(0, 0, 128, 32, 0, 6 | 0x40);
        colour(200, 150, 30, 255);
        sprite(0, 32, 128, 64, 0, 6 | 0x40);
        reg_write(0x42, 0x64 | 0xC0ull << 32);  // (Cs - Cd) x FIX + Cd, FIX 0xC0
        colour(250, 10, 120, 0x80);
        sprite(0, 64, 128, 96, 0, 6 | 0x40);
        reg_write(0x42, 0x48);  // Cs x As + Cd: two overlapping sprites of one draw add twice
        colour(60, 40, 20, 200);
        sprite(0, 96, 80, 128, 0, 6 | 0x40);
        sprite(40, 100, 128, 124, 0, 6 | 0x40);
    };
    auto texels_and_subtraction = [] {
        frame_regs();
        colour(90, 120, 60);
        sprite(0, 0, 128, 128);
        // Texel alpha 0xFF and 0x40 modulated by vertex alpha 0x80.
        texels(0x2000, 1, PSMCT32, 32, 32, [](u32 x, u32 y) {
            return ((x / 8 + y / 8) & 1) ? 0xFF30D0F0u : 0x40F02010u;
        });
        reg_write(0x06, gs_tex0_reg(0x2000, 1, PSMCT32, 5, 5, 1, 0));
        reg_write(0x42, 0x44);
        colour(128, 128, 128, 0x80);
        reg_write(0x00, 6 | 0x10 | 0x40 | 0x100);
        uv(0, 0);
        v(0, 0);
        uv(32, 32);
        v(64, 64);
        reg_write(0x42, 0x81);  // (Cd - Cs) x As: negative channels come out 0
        colour(30, 200, 100, 230);
        sprite(0, 64, 128, 128, 0, 6 | 0x40);
    };
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(scale);
        setenv("QORVEL_SCALE", scale, 1);
        start();
        Picture ref = sw(bands), got = gpu(bands);
        std::string first;
        EXPECT_EQ(mismatches(ref, got, 1, false, &first), 0) << first;
        // What the GS shows: 200 x 200 / 128 over black is 312, clamped.
        EXPECT_EQ(ref.at(10, 10), 0xFF2EEAFFu);
        EXPECT_EQ(got.at(10, 10), 0xFF2EEAFFu);
        EXPECT_EQ(got.at(50, 110) & 0xFF, std::min(255u, 2u * (60u * 200 / 128)));
        ref = sw(texels_and_subtraction), got = gpu(texels_and_subtraction);
        EXPECT_EQ(mismatches(ref, got, 1, false, &first), 0) << first;
        EXPECT_EQ(ref.at(10, 100), 0xFF00006Bu);  // (60 - 30) x 230 >> 7 in red only
        gpu_teardown();
    }
    // Blends up to 0x80 keep the blend unit: no copy of the target.
    setenv("QORVEL_SCALE", "1", 1);
    start();
    gpu_frame_stats.rt_copies = 0;
    gpu_draw([] {
        frame_regs();
        reg_write(0x42, 0x44 | 0xFFull << 32);  // FIX is not the factor here
        colour(200, 150, 30, 0x80);
        sprite(0, 0, 64, 64, 0, 6 | 0x40);
    });
    EXPECT_EQ(gpu_frame_stats.rt_copies, 0u);
    EXPECT_EQ(gpu_dev.dest, nullptr);
}

// The screen switch's grab: a local copy of the displayed frame into a
// texture's place, drawn as a texture. On the GPU the frame is in its
// target, so the copy is made there; a later upload to the texture's place
// shows the uploaded texels again.
TEST_F(Gpu, AFrameCopiedInGsMemoryIsDrawnAsATexture) {
    start();
    constexpr u32 DBP = 0x1000;  // page 128, 64 pixels wide
    auto scene = [] {
        frame_regs();
        colour(255, 0, 0);
        sprite(0, 0, 32, 32);
        colour(0, 0, 255);
        sprite(32, 0, 64, 16);
        colour(0, 255, 0);
        sprite(32, 16, 64, 32);
        reg_write(0x50, 0 | (u64)FBW << 16 | (u64)PSMCT32 << 24 | (u64)DBP << 32 | (u64)1 << 48 |
                            (u64)PSMCT32 << 56);
        reg_write(0x51, 0);
        reg_write(0x52, 64 | (u64)32 << 32);
        reg_write(0x53, 2);
        // Drawn over after the copy: the copy keeps what was there.
        colour(255, 255, 255);
        sprite(0, 0, 64, 32);
        reg_write(0x06, gs_tex0_reg(DBP, 1, PSMCT32, 6, 5, 1, 1));
        tex_sprite(0, 64, 64, 96, 0, 0, 64, 32);
        tex_sprite(64, 32, 96, 48, 16, 8, 48, 24);  // a part of it, elsewhere
        // An upload into the texture's place is what draws from it next.
        std::vector<u32> yellow(64 * 32, 0x8000FFFFu);
        reg_write(0x50, (u64)DBP << 32 | (u64)1 << 48 | (u64)PSMCT32 << 56);
        reg_write(0x51, 0);
        reg_write(0x52, 64 | (u64)32 << 32);
        reg_write(0x53, 0);
        gs_image_data((const u8*)yellow.data(), (u32)(yellow.size() * 4));
        transfer_flush();
        tex_sprite(64, 96, 128, 128, 0, 0, 64, 32);
    };
    Picture ref = sw(scene), got = gpu(scene);
    std::string first;
    EXPECT_EQ(mismatches(ref, got, 0, false, &first), 0) << first;
    for (const Picture* p : {&ref, &got}) {
        EXPECT_EQ(p->at(10, 70), 0xFF0000FFu);
        EXPECT_EQ(p->at(40, 70), 0xFFFF0000u);
        EXPECT_EQ(p->at(40, 90), 0xFF00FF00u);
        EXPECT_EQ(p->at(70, 35), 0xFF0000FFu);
        EXPECT_EQ(p->at(90, 45), 0xFF00FF00u);
        EXPECT_EQ(p->at(10, 10), 0xFFFFFFFFu);
        EXPECT_EQ(p->at(80, 110), 0xFF00FFFFu);
    }
}

TEST_F(Gpu, ResizeKeepsTheContent) {
    setenv("QORVEL_SCALE", "4", 1);
    start();
    ASSERT_EQ(gpu_scale_now(), 4);
    auto scene = [] {
        frame_regs();
        colour(200, 50, 25);
        sprite(0, 0, 64, 64);
        colour(5, 90, 250);
        sprite(64, 64, 128, 128);
    };
    gpu_draw(scene);
    Picture before = read();
    gpu_dev.want_scale = 6;
    gpu_render(nullptr, nullptr);  // a pending change is applied without a frame
    EXPECT_EQ(gpu_scale_now(), 6);
    Picture after = read();
    std::string first;
    EXPECT_EQ(mismatches(before, after, 1, true, &first), 0) << first;
    EXPECT_EQ(after.at(10, 10), 0xFF1932C8u);
    gpu_dev.want_scale = 0;
}

TEST_F(Gpu, The65thFrameBufferDrawsIntoTheFirstTarget) {
    start();
    gpu_draw([] {
        reg_write(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
        reg_write(0x47, 1ull << 16 | 1ull << 17);
        for (u32 i = 0; i < 65; i++) {
            reg_write(0x4C, gs_frame_reg(i * 4, FBW, PSMCT32));
            reg_write(0x4E, (300 + i) | (u64)PSMZ32 << 24 | 1ull << 32);
            colour(i, 255 - i, 7);
            sprite((float)i, 0, (float)i + 1, 8);
        }
        // A copy to a page with no target of its own is not made: the first
        // target would take it.
        reg_write(0x50, (u64)(4 * 32) | (u64)FBW << 16 | (u64)(300 * 32) << 32 | (u64)FBW << 48);
        reg_write(0x51, 0);
        reg_write(0x52, 64 | (u64)8 << 32);
        reg_write(0x53, 2);
    });
    EXPECT_EQ(gpu_ncolors, 64);
    EXPECT_EQ(gpu_ndepths, 64);
    Picture p = read();  // frame buffer 0 is shown: the first target
    EXPECT_EQ(p.at(0, 0), 0xFF07FF00u);
    EXPECT_EQ(p.at(64, 4), 0xFF07BF40u);  // the 65th buffer's sprite
    EXPECT_EQ(p.at(5, 4), 0xFF000000u);   // drawn into buffer 5, not here
    EXPECT_EQ(p.at(1, 4), 0xFF000000u);   // nor buffer 1's copy
}

TEST_F(Gpu, DebugSwitchesTurnDepthAndBlendingOff) {
    setenv("QORVEL_GPU_DEBUG", "3", 1);
    start();
    Picture p = gpu([] {
        frame_regs();
        reg_write(0x4E, ZBP | (u64)PSMZ32 << 24);
        reg_write(0x47, 1ull << 16 | 2ull << 17);
        colour(255, 0, 0);
        sprite(0, 0, 64, 64, 1000);
        colour(0, 255, 0);
        sprite(0, 0, 32, 32, 10);  // behind, drawn all the same
        reg_write(0x42, 0x44);
        colour(0, 0, 200, 0x10);
        sprite(32, 32, 64, 64, 2000, 6 | 0x40);  // not blended
    });
    unsetenv("QORVEL_GPU_DEBUG");
    EXPECT_EQ(p.at(10, 10), 0xFF00FF00u);
    EXPECT_EQ(p.at(40, 40), 0xFFC80000u);
    EXPECT_EQ(p.at(40, 10), 0xFF0000FFu);
}

// A frame made by hand: draws with the widescreen classification flags.
TEST_F(Gpu, WidescreenSqueezesScreenSpaceDraws) {
    start();
    std::vector<DrawRecord> draws;
    std::vector<DrawVertex> verts;
    auto quad = [&](DrawRecord d, float x0, float y0, float x1, float y1, float c) {
        d.first = (u32)verts.size();
        d.count = 6;
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}}) {
            DrawVertex v{};
            v.x = x, v.y = y, v.r = v.g = v.b = c, v.a = 128, v.q = 1;
            verts.push_back(v);
        }
        draws.push_back(d);
    };
    DrawRecord base{};
    base.fbw = 10, base.zbp = 300, base.sc_x1 = 639, base.sc_y1 = 447, base.region[0] = -1;
    base.tex = -1;
    DrawRecord scene = base;
    scene.reaches_edges = 1;  // 3-D reaching the edges: the HUD rules apply
    quad(scene, 0, 200, 640, 210, 60);
    DrawRecord piece = base;
    piece.mid_depth = 1;
    quad(piece, -400, 0, 0, 100, 90);  // centred far left: shifted by -130
    DrawRecord inside = base;
    inside.screen_space = 1;
    quad(inside, -300, 10, -100, 90, 120);  // follows the piece: its scissor would start at -50
    DrawRecord hud = base;
    hud.screen_space = 1;
    quad(hud, 300, 300, 340, 340, 255);  // straddles the centre: only squeezed
    SealedFrame f{};
    f.draws = draws.data(), f.ndraws = (u32)draws.size();
    f.verts = verts.data(), f.nverts = (u32)verts.size();
    f.pmode = 1, f.dispfb1 = gsrec_dispfb(0, 10), f.display1 = gsrec_display(640, 448);
    gpu_force_wide = 1;
    gpu_render(&f, nullptr);
    gpu_force_wide = -1;
    EXPECT_FLOAT_EQ(draws[2].hud_shift, -130);
    EXPECT_FLOAT_EQ(verts[18].x, 300);  // the frame's own vertices stay
    std::vector<u32> px(1024 * 1024);
    int w = 0, h = 0;
    gpu_read_display(px.data(), 1024, 1024, &w, &h);
    ASSERT_EQ(w, 640);
    auto at = [&](int x, int y) { return px[(size_t)y * w + x] & 0xFFFFFF; };
    EXPECT_EQ(at(310, 320), 0xFFFFFFu);  // (300 - 320) x 0.75 + 320 = 305 .. 335
    EXPECT_EQ(at(302, 320), 0u);
    EXPECT_EQ(at(338, 320), 0u);
    EXPECT_EQ(at(5, 205), 0x3C3C3Cu);  // the 3-D draw is not squeezed
}

TEST_F(Gpu, FullPipelineCacheReplacesAnEntry) {
    start();
    gpu_draw([] {
        frame_regs();
        colour(1, 2, 3);
        sprite(0, 0, 8, 8);
    });
    ASSERT_EQ(gpu_dev.npipes, 1);
    // Fill the cache with stand-ins: copies of the one pipeline's key space.
    SDL_GPUGraphicsPipeline* real = gpu_dev.pipes[0].pipe;
    u64 real_key = gpu_dev.pipes[0].key;
    for (int i = 1; i < GPU_PIPES; i++) gpu_dev.pipes[i] = GpuPipe{~(u64)i, nullptr};
    gpu_dev.npipes = GPU_PIPES;
    gpu_dev.pipe_victim = 1;
    u64 made = perf_counters.pipelines.load();
    Picture p = gpu([] {
        frame_regs();
        colour(9, 9, 9);
        sprite(0, 0, 8, 8);
        reg_write(0x4C, gs_frame_reg(0, FBW, PSMCT32, 0xFF000000u));  // a new key
        colour(200, 100, 50);
        sprite(0, 0, 4, 4);
        sprite(4, 4, 8, 8);
    });
    EXPECT_EQ(perf_counters.pipelines.load(), made + 1);  // made once, found the second time
    EXPECT_EQ(gpu_dev.npipes, GPU_PIPES);
    EXPECT_EQ(gpu_dev.pipes[0].key, real_key);
    EXPECT_EQ(gpu_dev.pipes[0].pipe, real);
    EXPECT_NE(gpu_dev.pipes[1].pipe, nullptr);  // the replaced entry
    EXPECT_EQ(p.at(6, 6), 0xFF3264C8u);
    for (int i = 2; i < GPU_PIPES; i++) gpu_dev.pipes[i].pipe = nullptr;
    gpu_dev.npipes = 2;
}

TEST_F(Gpu, UploadsRegionsAndReleases) {
    start();
    u8 px[4 * 4 * 4];
    for (int i = 0; i < 64; i++) px[i] = (u8)(i * 4);
    TexUpload ups[2] = {};
    ups[0] = TexUpload{5, 4, 4, px, 0, 0, 0, 0, 0};
    SealedFrame f{};
    f.uploads = ups;
    f.nuploads = 1;
    gpu_upload(&f);
    EXPECT_EQ(gpu_texs[5].id, 5);
    EXPECT_EQ(gpu_texs[5].target, 0u);
    SDL_GPUTexture* t = gpu_texs[5].tex;
    gpu_upload(&f);  // same size: reused
    EXPECT_EQ(gpu_texs[5].tex, t);
    // Two region uploads: the second starts from the clear colour again.
    u8 red[4 * 4 * 4];
    for (int i = 0; i < 16; i++) red[4 * i] = 255, red[4 * i + 1] = 0, red[4 * i + 2] = 0, red[4 * i + 3] = 255;
    ups[0] = TexUpload{6, 8, 8, red, 0, 0, 2, 2, 0xFF00FF00u};
    ups[1] = TexUpload{6, 8, 8, red, 4, 4, 2, 2, 0xFF00FF00u};
    f.nuploads = 2;
    gpu_upload(&f);
    EXPECT_EQ(gpu_texs[6].target, 1u);
    // Draw the slot's texture 1:1 through a stand-in frame.
    SDL_GPUTexture* slot = gpu_texs[6].tex;
    ASSERT_NE(slot, nullptr);
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    SDL_GPUTransferBufferCreateInfo ti{SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD, 8 * 8 * 4, 0};
    SDL_GPUTransferBuffer* tb = SDL_CreateGPUTransferBuffer(gpu_dev.dev, &ti);
    SDL_GPUCopyPass* cp = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureRegion r{};
    r.texture = slot;
    r.w = r.h = 8, r.d = 1;
    SDL_GPUTextureTransferInfo to{tb, 0, 8, 8};
    SDL_DownloadFromGPUTexture(cp, &r, &to);
    SDL_EndGPUCopyPass(cp);
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    SDL_WaitForGPUFences(gpu_dev.dev, true, &fence, 1);
    SDL_ReleaseGPUFence(gpu_dev.dev, fence);
    const u32* out = (const u32*)SDL_MapGPUTransferBuffer(gpu_dev.dev, tb, false);
    EXPECT_EQ(out[0], 0xFF00FF00u);           // region 1 cleared away
    EXPECT_EQ(out[4 * 8 + 4], 0xFF0000FFu);   // region 2
    EXPECT_EQ(out[7 * 8 + 7], 0xFF00FF00u);
    SDL_UnmapGPUTransferBuffer(gpu_dev.dev, tb);
    SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, tb);
    // Releases empty the slot; an upload that does not fit is dropped.
    u32 rel = 5;
    SealedFrame g{};
    g.released = &rel;
    g.nreleased = 1;
    ups[0] = TexUpload{7, 4, 4, px, 3, 3, 2, 2, 0};
    g.uploads = ups;
    g.nuploads = 1;
    gpu_upload(&g);
    EXPECT_EQ(gpu_texs[5].tex, nullptr);
    EXPECT_EQ(gpu_texs[7].tex, nullptr);
}

TEST_F(Gpu, PresentedPictureAndDisplayReadBack) {
    start();
    gpu_draw([] {
        frame_regs();
        colour(30, 60, 90);
        sprite(0, 0, 128, 128);
        colour(250, 250, 250);
        sprite(0, 0, 64, 64);
    });
    std::vector<u32> px(256 * 192);
    gpu_read_presented(px.data(), 256, 192);
    EXPECT_EQ(px[96 * 256 + 128 + 64], 0xFF5A3C1Eu);  // 4:3 fills 256 x 192
    EXPECT_EQ(px[10 * 256 + 10], 0xFFFAFAFAu);
    // The display rectangle runs past the target: the read is clamped.
    gpu_draw([] {
        frame_regs();
        gs_priv_write(0x70, gsrec_dispfb(0, FBW) | (u64)1000 << 32);
        colour(1, 2, 3);
        sprite(0, 0, 8, 8);
    });
    int w = 0, h = 0;
    std::vector<u32> d(1024 * 1024);
    gpu_read_display(d.data(), 640, 448, &w, &h);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, (int)H);
}

// A display set-up that shows nothing (no circuit on, the enabled
// circuit's registers zero, a width under a pixel) is a black picture on
// the GPU renderer too, never the buffer the game drew into.
TEST_F(Gpu, ADisplayThatShowsNothingIsBlack) {
    start();
    const u64 good_fb = gsrec_dispfb(0, FBW), good_dp = gsrec_display(W, H);
    struct Case {
        const char* what;
        u64 pmode, fb1, dp1;
    } cases[] = {
        {"no circuit enabled", 0, good_fb, good_dp},
        {"circuit 1 on, its registers zero", 1, 0, 0},
        {"a width under a pixel", 1, good_fb, (u64)7 << 23 | (u64)2 << 32 | (u64)447 << 44},
    };
    for (const Case& k : cases) {
        gpu_draw([&] {
            frame_regs();
            colour(250, 250, 250);
            sprite(0, 0, 128, 128);
            gs_priv_write(0x00, k.pmode);
            gs_priv_write(0x70, k.fb1);
            gs_priv_write(0x80, k.dp1);
            gs_priv_write(0x90, good_fb);  // circuit 2 holds the picture, but is off
            gs_priv_write(0xA0, good_dp);
        });
        const Picture p = read();
        EXPECT_EQ(p.w, GS_BLACK_W) << k.what;
        EXPECT_EQ(p.h, GS_BLACK_H) << k.what;
        size_t lit = 0;
        for (u32 v : p.px) lit += (v & 0xFFFFFF) != 0;
        EXPECT_EQ(lit, 0u) << k.what;
        std::vector<u32> shown(64 * 48, 0x12345678u);
        gpu_read_presented(shown.data(), 64, 48);
        lit = 0;
        for (u32 v : shown) lit += (v & 0xFFFFFF) != 0;
        EXPECT_EQ(lit, 0u) << k.what << ": the presented picture";
    }
}

TEST_F(Gpu, MovieHudAndSidesPictures) {
    start();
    // A 2-D-only frame (no 3-D at the edges) in widescreen is pillarboxed.
    std::vector<DrawVertex> verts;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {640.0f, 0.0f}, {0.0f, 448.0f}, {640.0f, 0.0f}, {640.0f, 448.0f}, {0.0f, 448.0f}}) {
        DrawVertex v{};
        v.x = x, v.y = y, v.r = 20, v.g = 40, v.b = 60, v.a = 128, v.q = 1;
        verts.push_back(v);
    }
    DrawRecord d{};
    d.fbw = 10, d.zbp = 300, d.sc_x1 = 639, d.sc_y1 = 447, d.region[0] = -1, d.tex = -1;
    d.screen_space = 1, d.count = 6;
    SealedFrame f{};
    f.draws = &d, f.ndraws = 1, f.verts = verts.data(), f.nverts = 6;
    f.pmode = 1, f.dispfb1 = gsrec_dispfb(0, 10), f.display1 = gsrec_display(640, 448);
    u8 sides[4 * 4 * 4];
    for (int i = 0; i < 16; i++) sides[4 * i] = 200, sides[4 * i + 1] = 100, sides[4 * i + 2] = 50, sides[4 * i + 3] = 255;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = img.height = 4;
    img.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&img, (tmp + "/sides.png").c_str(), 0, sides, 0, nullptr));

    gpu_force_wide = 1;
    std::vector<u32> px(320 * 180);
    std::vector<u32> beside;
    for (int i = 0; i < 4; i++) {
        gpu_render(&f, nullptr);
        gpu_read_presented(px.data(), 320, 180);
        beside.push_back(px[90 * 320 + 10]);
    }
    EXPECT_EQ(px[90 * 320 + 160], 0xFF3C2814u);  // the picture in the centre three quarters
    // The sides picture (darkened to 0.55) from the third 2-D frame on.
    EXPECT_EQ(beside, (std::vector<u32>{0xFF000000u, 0xFF000000u, 0xFF1B376Eu, 0xFF1B376Eu}));
    gpu_set_option(2, 0);  // "sides_picture" off
    gpu_read_presented(px.data(), 320, 180);
    EXPECT_EQ(px[90 * 320 + 10], 0xFF000000u);
    gpu_set_option(2, 1);

    // A HUD picture: drawn with its alpha over the whole picture viewport.
    u8 hudpx[2 * 2 * 4] = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    gpu_set_hud(hudpx, 2, 2);
    gpu_read_presented(px.data(), 320, 180);
    EXPECT_EQ(px[10 * 320 + 10], 0xFFFFFFFFu);
    EXPECT_EQ(px[170 * 320 + 300], 0xFF1B376Eu);
    // A movie replaces the game picture at 4:3, without the HUD picture.
    u8 film[2 * 2 * 4];
    for (int i = 0; i < 4; i++) film[4 * i] = 0, film[4 * i + 1] = 250, film[4 * i + 2] = 0, film[4 * i + 3] = 255;
    gpu_set_movie(film, 2, 2);
    gpu_read_presented(px.data(), 320, 180);
    EXPECT_EQ(px[90 * 320 + 160], 0xFF00FA00u);
    EXPECT_EQ(px[10 * 320 + 50], 0xFF00FA00u);
    EXPECT_EQ(px[90 * 320 + 10], 0xFF000000u);  // 4:3 in 16:9: black bars, no sides
    gpu_set_movie(nullptr, 0, 0);
    gpu_set_hud(nullptr, 0, 0);
    gpu_read_presented(px.data(), 320, 180);
    EXPECT_EQ(px[10 * 320 + 160], 0xFF3C2814u);
    gpu_force_wide = -1;
}

TEST_F(Gpu, WindowPresentsWithFxaa) {
    SDL_Window* win = SDL_CreateWindow("qorvel test", 640, 480, 0);
    if (!win) GTEST_SKIP() << "no window: " << SDL_GetError();
    start(win);
    EXPECT_EQ(gpu_scale_now(), 1);
    gpu_set_option(3, 1);
    gpu_draw([] {
        frame_regs();
        colour(255, 255, 255);
        reg_write(0x00, 3);
        v(0, 0);
        v(127, 10);
        v(5, 127);
    });
    u8 panel[16 * 16 * 4];
    std::fill(std::begin(panel), std::end(panel), 200);
    gpu_set_overlay(panel, 16, 16);
    for (int i = 0; i < 3; i++) gpu_present();
    gpu_set_overlay(nullptr, 0, 0);
    gpu_set_option(3, 0);
    gpu_present();
    gpu_set_vsync(0);
    gpu_teardown();
    SDL_DestroyWindow(win);
}

// A picture the replay wrote (P6), as RGBA with alpha 255.
Picture load_ppm(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    Picture pic;
    int maxv = 0;
    f >> magic >> pic.w >> pic.h >> maxv;
    f.get();
    std::vector<u8> rgb((size_t)pic.w * pic.h * 3);
    f.read((char*)rgb.data(), (std::streamsize)rgb.size());
    for (size_t i = 0; i < (size_t)pic.w * pic.h; i++)
        pic.px.push_back(rgb[3 * i] | rgb[3 * i + 1] << 8 | rgb[3 * i + 2] << 16 | 0xFF000000u);
    EXPECT_EQ(magic, "P6");
    return pic;
}

TEST_F(Gpu, ReplayWritesGpuPictures) {
    start();
    GsrecBuilder b;
    GifPacket p;
    p.tag_ad(7)
        .ad(0x4C, gs_frame_reg(0, FBW, PSMCT32))
        .ad(0x4E, ZBP | (u64)PSMZ32 << 24 | 1ull << 32)
        .ad(0x40, gs_scissor_reg(0, W - 1, 0, H - 1))
        .ad(0x01, gs_rgbaq(90, 180, 45, 0x80))
        .ad(0x00, 6)
        .ad(0x05, gs_xyz(8, 8, 0))
        .ad(0x05, gs_xyz(100, 70, 0));
    b.path3(p).picture(gsrec_dispfb(0, FBW), gsrec_display(W, H));
    GifPacket q;
    q.tag_ad(5)
        .ad(0x01, gs_rgbaq(250, 10, 10, 0x80))
        .ad(0x00, 3)
        .ad(0x05, gs_xyz(0, 0, 0))
        .ad(0x05, gs_xyz(127, 30, 0))
        .ad(0x05, gs_xyz(40, 127, 0));
    b.path3(q).picture(gsrec_dispfb(0, FBW), gsrec_display(W, H));
    std::string file = b.file();
    std::string shots = tmp + "/shots";
    fs::create_directories(shots);
    setenv("QORVEL_REPLAY_SHOTS", shots.c_str(), 1);
    setenv("QORVEL_REPLAY_EVERY", "1", 1);
    setenv("QORVEL_REPLAY_SW", "0", 1);
    EXPECT_EQ(gsrec_replay_mem("gpu", (const u8*)file.data(), file.size(), 0, 1), 0);
    setenv("QORVEL_REPLAY_SW", "1", 1);
    EXPECT_EQ(gsrec_replay_mem("sw", (const u8*)file.data(), file.size(), 0, 1), 0);
    for (const char* e : {"QORVEL_REPLAY_SHOTS", "QORVEL_REPLAY_EVERY", "QORVEL_REPLAY_SW"}) unsetenv(e);
    for (int i = 0; i < 2; i++) {
        char a[64], c[64];
        std::snprintf(a, sizeof a, "/frame_%04d.ppm", i);
        std::snprintf(c, sizeof c, "/sw_%04d.ppm", i);
        ASSERT_TRUE(fs::exists(shots + a)) << a;
        ASSERT_TRUE(fs::exists(shots + c)) << c;
        Picture g = load_ppm(shots + a), s = load_ppm(shots + c);
        std::string first;
        EXPECT_EQ(mismatches(s, g, 0, true, &first), 0) << i << ": " << first;
        EXPECT_EQ(g.at(50, 50), i == 0 ? 0xFF2DB45Au : 0xFF0A0AFAu);
    }
}

// A texture pack's replacement seen where it matters: in the picture the
// replay draws on the GPU. A 16 x 16 texture drawn as a 32 x 32 sprite is
// replaced by a 64 x 64 picture of four coloured quarters; each quarter of
// the sprite shows its colour.
TEST_F(Gpu, ReplayPictureShowsTheTexturePacksPixels) {
    start();
    std::string pack = tmp + "/pack";
    fs::create_directories(pack);
    setenv("QORVEL_TEXTURES", pack.c_str(), 1);
    std::vector<u32> tex(16 * 16);
    for (u32 i = 0; i < tex.size(); i++) tex[i] = i * 0x01020304u | 0x80000000u;
    gs_reset();
    GifPacket up;
    up.upload(0x800, 1, PSMCT32, 0, 0, 16, 16, tex.data(), tex.size() * 4);
    gif_dma((const u8*)up.qw.data(), (u32)up.qwc());
    std::vector<u32> named(tex.size());
    tex_decode(named.data(), 0x800, 1, PSMCT32, 16, 16, 0, 0, 0);
    const u32 quarter[4] = {0xFF2040E0u, 0xFF30C050u, 0xFFD08010u, 0xFF9010A0u};  // RGBA, red lowest
    texfix::write_png(pack + "/" + texfix::hex(texpack_name(named.data(), 16, 16)) + ".png", 64, 64, texfix::RGBA8,
                      [&](u32 x, u32 y) { return quarter[(y >= 32) * 2 + (x >= 32)]; });
    texpack_reset();
    int pw, ph;
    u32* warm = texpack_find(texpack_name(named.data(), 16, 16), &pw, &ph);  // decoded before the replay
    ASSERT_TRUE(warm);
    std::free(warm);

    GsrecBuilder b;
    GifPacket p;
    p.tag_ad(5)
        .ad(0x4C, gs_frame_reg(0, FBW, PSMCT32))
        .ad(0x40, gs_scissor_reg(0, W - 1, 0, H - 1))
        .ad(0x18, 0)
        .ad(0x47, 0)
        .ad(0x3B, 0);
    p.upload(0x800, 1, PSMCT32, 0, 0, 16, 16, tex.data(), tex.size() * 4);
    p.tag_ad(7)
        .ad(0x06, gs_tex0_reg(0x800, 1, PSMCT32, 4, 4, 1, 1))
        .ad(0x08, 0)
        .ad(0x00, 6 | 0x10 | 0x100)
        .ad(0x03, gs_uv(0, 0))
        .ad(0x05, gs_xyz(0, 0, 0))
        .ad(0x03, gs_uv(16, 16))
        .ad(0x05, gs_xyz(32, 32, 0));
    b.path3(p).picture(gsrec_dispfb(0, FBW), gsrec_display(W, H));
    std::string file = b.file();
    std::string shots = tmp + "/shots";
    fs::create_directories(shots);
    setenv("QORVEL_REPLAY_SHOTS", shots.c_str(), 1);
    setenv("QORVEL_REPLAY_EVERY", "1", 1);
    setenv("QORVEL_REPLAY_SW", "0", 1);
    EXPECT_EQ(gsrec_replay_mem("pack", (const u8*)file.data(), file.size(), 0, 1), 0);
    for (const char* e : {"QORVEL_REPLAY_SHOTS", "QORVEL_REPLAY_EVERY", "QORVEL_REPLAY_SW", "QORVEL_TEXTURES"})
        unsetenv(e);
    texpack_reset();
    ASSERT_TRUE(fs::exists(shots + "/frame_0000.ppm"));
    Picture g = load_ppm(shots + "/frame_0000.ppm");
    ASSERT_GE(g.w, 32);
    ASSERT_GE(g.h, 32);
    for (int q = 0; q < 4; q++)
        for (int y : {2, 8, 13})
            for (int x : {2, 8, 13}) {
                int px = x + (q & 1) * 16, py = y + (q >> 1) * 16;
                EXPECT_EQ(g.at(px, py), quarter[q]) << "quarter " << q << " at " << px << "," << py;
            }
}

}  // namespace
