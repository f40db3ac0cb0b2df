// The display read-out rule both renderers share: which circuit is shown,
// its size, and the set-ups that show nothing (black, and said once in the
// log), through the software read-out and the GPU renderer's layout alike.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/gs/gpu_layout.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gs_shown.h"
#include "support/tools/stderr_capture.h"

namespace {

u64 dispfb(u32 fbp, u32 fbw, u32 dbx = 0, u32 dby = 0) {
    return (u64)fbp | (u64)fbw << 9 | (u64)dbx << 32 | (u64)dby << 43;
}
// DW, DH and MAGH as the register holds them (one less than the count).
u64 display(u32 dw, u32 dh, u32 magh) { return (u64)magh << 23 | (u64)dw << 32 | (u64)dh << 44; }

TEST(GsShown, CircuitSizeAndWhatShowsNothing) {
    const u64 fb1 = dispfb(0x10, 10, 0, 0), dp1 = display(2559, 447, 3);  // 640 x 448
    const u64 fb2 = dispfb(0x20, 8, 4, 2), dp2 = display(2047, 447, 3);   // 512 x 448
    struct Case {
        const char* what;
        u64 pmode, fb1, dp1, fb2, dp2;
        int ntsc, circuit, why, width, height;
        u32 fbp;
    } cases[] = {
        {"circuit 1 alone", 1, fb1, dp1, fb2, dp2, 1, 1, GS_SHOWN_OK, 640, 448, 0x10},
        {"circuit 2 alone", 2, fb1, dp1, fb2, dp2, 1, 2, GS_SHOWN_OK, 512, 448, 0x20},
        {"both: circuit 2", 3, fb1, dp1, fb2, dp2, 1, 2, GS_SHOWN_OK, 512, 448, 0x20},
        {"NTSC caps the height", 2, 0, 0, fb2, display(639, 511, 0), 1, 2, GS_SHOWN_OK, 640, 448, 0x20},
        {"PAL keeps it", 2, 0, 0, fb2, display(639, 511, 0), 0, 2, GS_SHOWN_OK, 640, 512, 0x20},
        {"no circuit enabled", 0xFF24, fb1, dp1, fb2, dp2, 1, 0, GS_SHOWN_NO_CIRCUIT, GS_BLACK_W, GS_BLACK_H, 0},
        // The enabled circuit's registers never written: another circuit's
        // buffer is not shown in its place.
        {"the enabled circuit zero", 1, 0, 0, fb2, dp2, 1, 0, GS_SHOWN_NO_WIDTH, GS_BLACK_W, GS_BLACK_H, 0},
        {"width under a pixel", 1, fb1, display(2, 100, 7), 0, 0, 1, 0, GS_SHOWN_NARROW, GS_BLACK_W, GS_BLACK_H, 0},
        {"wider than 1024", 1, fb1, display(2559, 447, 0), 0, 0, 1, 0, GS_SHOWN_HUGE, GS_BLACK_W, GS_BLACK_H, 0},
        {"taller than 1024", 1, fb1, display(639, 2047, 0), 0, 0, 0, 0, GS_SHOWN_HUGE, GS_BLACK_W, GS_BLACK_H, 0},
    };
    for (const Case& k : cases) {
        const GsShown s = gs_shown(k.pmode, k.fb1, k.dp1, k.fb2, k.dp2, k.ntsc);
        EXPECT_EQ(s.circuit, k.circuit) << k.what;
        EXPECT_EQ(s.why, k.why) << k.what;
        EXPECT_EQ(s.width, k.width) << k.what;
        EXPECT_EQ(s.height, k.height) << k.what;
        if (s.circuit) EXPECT_EQ(s.fbp, k.fbp) << k.what;
        // The GPU renderer's layout takes the same rule: the same size, and
        // an empty rectangle for nothing shown.
        const GpuShown g = gpu_shown(k.pmode, k.fb1, k.dp1, k.fb2, k.dp2, k.ntsc);
        EXPECT_EQ(g.read.circuit, s.circuit) << k.what;
        EXPECT_EQ(g.read.width, s.width) << k.what;
        EXPECT_EQ(g.read.height, s.height) << k.what;
        if (!s.circuit) EXPECT_EQ(g.rect[2], 0.0f) << k.what;
        else EXPECT_EQ(g.read.fbp, s.fbp) << k.what;
    }
    const GpuShown g = gpu_shown(2, 0, 0, fb2, dp2, 1);
    EXPECT_FLOAT_EQ(g.rect[0], 4 / 1024.0f);
    EXPECT_FLOAT_EQ(g.rect[1], 2 / 1024.0f);
    EXPECT_FLOAT_EQ(g.rect[2], 516 / 1024.0f);
    EXPECT_FLOAT_EQ(g.rect[3], 450 / 1024.0f);
}

TEST(GsShown, TheLogSaysEachChangeOnce) {
    const int verbose = rt_verbose;
    rt_verbose = 1;
    std::atomic<u64> last{0};
    StderrCapture cap;
    const GsShown off = gs_shown(1, 0, 0, 0, 0, 1);
    const GsShown on = gs_shown(2, 0, 0, dispfb(0, 8), display(2047, 447, 3), 1);
    const GsShown flipped = gs_shown(2, 0, 0, dispfb(70, 8), display(2047, 447, 3), 1);
    for (const GsShown* s : {&off, &off, &on, &flipped, &on, &off})  gs_shown_note("gs", *s, &last);
    const std::string log = cap.text();
    rt_verbose = verbose;
    auto count = [&](const std::string& part) {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("display shows nothing (black): its buffer width is 0"), 2u) << log;
    EXPECT_EQ(count("display: circuit 2, 512x448 from page 0"), 1u) << log << "\nthe flip is no change";
}

// The software read-out of a set-up that shows nothing is black, never the
// buffer at page 0 (which holds a picture here).
TEST(GsShown, TheSoftwareReadOutOfNothingIsBlack) {
    gs_reset();
    for (u32 y = 0; y < 448; y++)
        for (u32 x = 0; x < 640; x++) gs_pixel_write(gs_fmt(PSMCT32), 0, 10, x, y, 0x00FFFFFF);
    std::vector<u32> out(1024 * 1024, 0x12345678u);
    int w = 0, h = 0;
    for (u64 pmode : {0x0ull, 0x1ull}) {
        gs_priv_write(0x00, pmode);  // circuit 1 on or none, its registers zero
        gs_priv_write(0x90, dispfb(0, 10));
        gs_priv_write(0xA0, display(2559, 447, 3));
        EXPECT_EQ(gs_display(out.data(), 1024, 1024, &w, &h), 0);
        EXPECT_EQ(w, GS_BLACK_W);
        EXPECT_EQ(h, GS_BLACK_H);
        for (int i = 0; i < w * h; i++) ASSERT_EQ(out[(size_t)i], 0xFF000000u) << "pmode " << pmode << " pixel " << i;
    }
    // Circuit 2 enabled: its buffer.
    gs_priv_write(0x00, 2);
    EXPECT_EQ(gs_display(out.data(), 1024, 1024, &w, &h), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(out[447 * 640 + 639], 0xFFFFFFFFu);
    gs_reset();
}

}  // namespace
