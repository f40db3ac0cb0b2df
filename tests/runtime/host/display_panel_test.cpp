// The performance panel's lines, scripted presses and the scripted stick,
// and shot mode's files from the software read-out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "runtime/dma/dmac.h"
#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/prof.h"
#include "runtime/gs/gs.h"
#include "runtime/host/display.h"
#include "runtime/host/frame_hold.h"
#include "runtime/iop/pad.h"
#include "support/tools/stderr_capture.h"
#include "support/tools/tools.h"

namespace {

// ---- Panel -------------------------------------------------------------------

constexpr u64 S = 1000000000ull;

TEST(Panel, LinesFromOneSecondOfCounters) {
    unsetenv("QORVEL_PERF_LOG");
    panel_reset();
    gpu_on = 0;
    display_win_size = {0, 0};
    panel_on.store(1);

    panel_update_at(10 * S, 1.0, 1000);
    EXPECT_EQ(perf_timing.load(), 1);  // the panel is shown: the GS paths time themselves
    EXPECT_STREQ(panel_text[0], "");
    // Two seconds of 60 Hz vertical blanks; the primitive count moves at
    // every second one (30 logic frames a second without the GPU renderer).
    for (int v = 1; v <= 120; v++) {
        if (v % 2 == 0) perf_counters.prims.fetch_add(1000);
        if (v < 120) {
            panel_update_at(10 * S + (u64)v * S / 61, 1.0, 1000 + v);  // still under 2 s
            if (v < 60) EXPECT_STREQ(panel_text[0], "") << v;          // the first second shows nothing
        }
    }
    EXPECT_STRNE(panel_text[0], "");
    // Now a measured interval of exactly one second from the last sample.
    panel_reset();
    panel_update_at(20 * S, 4.0, 2000);
    for (int v = 1; v <= 60; v++)
        if (v % 2 == 0) {
            perf_counters.prims.fetch_add(500);
            panel_update_at(20 * S + (u64)v * S / 100, 4.0, 2000 + v);  // under 1 s
        }
    perf_counters.gs_ns.fetch_add(S / 4);
    perf_counters.vu_ns.fetch_add(S / 10);
    display_render_frames.fetch_add(57);
    gs_upload_written.fetch_add(20);
    gs_upload_skipped.fetch_add(10);
    perf_counters.prims.fetch_add(500);
    panel_update_at(21 * S, 4.75, 2060);
    EXPECT_STREQ(panel_text[0], "logic 31.0 fps  display  57.0 fps  vblank 60.0 Hz");
    EXPECT_STREQ(panel_text[1], "CPU  75%  GS  25%  VU1  10%  game  40%");
    EXPECT_STREQ(panel_text[2], "15500 primitives/s  uploads 30/s (10 skipped)");
    EXPECT_STREQ(panel_text[3], "F1: full screen  F2: 4:3  F3: hide  F4: vsync off");

    // A busier GS than the process's own time: game is not below 0.
    perf_counters.gs_ns.fetch_add(2 * S);
    display_win_size = {1280, 720};
    panel_update_at(22 * S, 5.0, 2120);
    EXPECT_STREQ(panel_text[1], "CPU  25%  GS 200%  VU1   0%  game   0%");
    EXPECT_STREQ(panel_text[3], "F1: 1280x720  F2: 4:3  F3: hide  F4: vsync off");

    panel_on.store(0);
    panel_update_at(22 * S + 1, 5.0, 2121);
    EXPECT_EQ(perf_timing.load(), 0);
    display_win_size = {0, 0};
    gpu_on = 1;
}

TEST(Panel, PerfLogWritesTheFirstThreeLinesEverySecondWithoutThePanel) {
    setenv("QORVEL_PERF_LOG", "", 1);  // set counts, whatever its value
    panel_reset();
    panel_on.store(0);
    gpu_on = 0;
    StderrCapture cap;
    panel_update_at(50 * S, 1.0, 3000);
    EXPECT_EQ(perf_timing.load(), 1);
    panel_update_at(50 * S + S / 2, 1.0, 3030);
    panel_update_at(51 * S, 1.0, 3060);
    std::string text = cap.text();
    std::string want = std::string("[perf  3060] ") + panel_text[0] + " | " + panel_text[1] + " | " + panel_text[2] + "\n";
    EXPECT_EQ(text, want);
    EXPECT_NE(text.find("vblank 60.0 Hz"), std::string::npos);
    unsetenv("QORVEL_PERF_LOG");
    panel_reset();
    gpu_on = 1;
}

// ---- Presses ------------------------------------------------------------------

class Presses : public ::testing::Test {
protected:
    void SetUp() override {
        presses_clear();
        for (auto& s : pad_sticks) s.store(128);
    }
    void TearDown() override { presses_clear(); }
};

TEST_F(Presses, TheExampleHoldsEachPressForItsLength) {
    display_set_presses("120:START,300:CROSS:2,300:LUP:60");
    ASSERT_EQ(panel_npresses, 3);
    struct Case {
        u32 v;
        u16 bits;
    } cases[] = {{119, 0}, {120, 0x8}, {125, 0x8}, {126, 0}, {299, 0}, {300, 0x4000}, {301, 0x4000}, {302, 0}};
    for (const Case& c : cases) EXPECT_EQ(presses_buttons(c.v), c.bits) << c.v;

    scripted_stick(299);
    EXPECT_EQ(pad_sticks[3].load(), 128);
    for (u32 v : {300u, 330u, 359u}) {
        pad_sticks[3].store(77);  // a gamepad's value is overridden while the press lasts
        scripted_stick(v);
        EXPECT_EQ(pad_sticks[2].load(), 128) << v;
        EXPECT_EQ(pad_sticks[3].load(), 0) << v;
    }
    scripted_stick(360);  // the end puts the stick back once...
    EXPECT_EQ(pad_sticks[3].load(), 128);
    pad_sticks[3].store(200);
    scripted_stick(361);  // ...and then leaves it to the gamepad
    EXPECT_EQ(pad_sticks[3].load(), 200);
}

TEST_F(Presses, InvalidItemsAddNothing) {
    const char* bad[] = {
        "5:JUMP",          // in neither table
        "40",              // no colon
        "x:START",         // not a number
        ":START",          // no number
        "5:START:",        // an empty length
        "5:START:2x",      // a length that is not a number
        "3000000000:UP",   // beyond a 32-bit count
        "5:UP:99999999999",
        "5:START:6:7",     // a third field
        "",
    };
    for (const char* b : bad) {
        display_set_presses(b);
        EXPECT_EQ(panel_npresses, 0) << b;
    }
    display_set_presses("1:UP,,bad,2:LDOWN:3");  // good items around bad ones still count
    ASSERT_EQ(panel_npresses, 2);
    EXPECT_EQ(panel_presses[1].first, 2);
    EXPECT_EQ(panel_presses[1].length, 3);
    EXPECT_EQ(panel_presses[1].y, 1);
    EXPECT_EQ(panel_presses[0].length, 6);  // the default
}

TEST_F(Presses, OppositeSticksCancelAndTheListIsBounded) {
    display_set_presses("10:LLEFT,10:LRIGHT,10:LDOWN");
    scripted_stick(12);
    EXPECT_EQ(pad_sticks[2].load(), 128);
    EXPECT_EQ(pad_sticks[3].load(), 255);
    presses_clear();

    std::string text;
    for (int i = 0; i < PRESS_MAX + 1; i++) text += (i ? "," : "") + std::to_string(i) + ":UP";
    display_set_presses(text.c_str());
    EXPECT_EQ(panel_npresses, PRESS_MAX);
    EXPECT_EQ(panel_presses[PRESS_MAX - 1].first, PRESS_MAX - 1);
    display_set_presses("1:DOWN");  // a full list takes no more
    EXPECT_EQ(panel_npresses, PRESS_MAX);
    presses_clear();

    // Only the first 65,535 characters are read: an item cut there is lost.
    std::string pad(PRESS_TEXT_MAX - 3, ',');
    std::string tail = pad + "7:UP";
    display_set_presses(tail.c_str());
    EXPECT_EQ(panel_npresses, 0);
    std::string fits = std::string(PRESS_TEXT_MAX - 4, ',') + "7:UP";
    display_set_presses(fits.c_str());
    EXPECT_EQ(panel_npresses, 1);
}

// ---- Shots ----------------------------------------------------------------------

u32 fake_vb = 0;
u32 step_clock() { return fake_vb += 50; }

// The display set to read circuit 1: a 640 x 448 picture from page 0, 640
// pixels wide.
void show_640x448() {
    gs_priv_write(0x00, 1);
    gs_priv_write(0x70, (u64)10 << 9);
    gs_priv_write(0x80, (u64)3 << 23 | (u64)(4 * 640 - 1) << 32 | (u64)447 << 44);
}

// A game that never reaches a frame wait: each shot is taken 300 blanks
// after its own, at the blank.

TEST(Shots, SoftwareReadOutInBothRendererModes) {
    // A 640 x 448 picture of one colour, red highest, with one green pixel
    // at (1, 0).
    gs_reset();
    show_640x448();
    GsFmt f = gs_fmt(PSMCT32);
    for (u32 y = 0; y < 448; y++)
        for (u32 x = 0; x < 640; x++) gs_pixel_write(f, 0, 10, x, y, x == 1 && y == 0 ? 0x00FF00u : 0x3020C8u);
    ASSERT_TRUE(memory_init());
    rt_ram[5] = 0xA5;
    TempDir dir;
    std::filesystem::create_directory(dir / "build");
    char old[1024];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    setenv("QORVEL_VRAM", "1", 1);
    setenv("QORVEL_RAM_DUMP", "1", 1);
    u32 (*clock)() = display_vblank_clock;
    display_vblank_clock = step_clock;
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        gpu_on = mode;
        fake_vb = 0;
        const u32 shots[] = {200, 600};
        EXPECT_EQ(display_shots(shots, 2), 0);
        EXPECT_EQ(gpu_on, 0);  // no GPU renderer: the software read-out
        for (const char* name : {"build/shot_0200.ppm", "build/shot_0600.ppm"}) {
            std::string ppm = read_file(name);
            std::string head = "P6\n640 448\n255\n";
            ASSERT_EQ(ppm.size(), head.size() + 640 * 448 * 3) << name;
            EXPECT_EQ(ppm.substr(0, head.size()), head);
            const u8* px = (const u8*)ppm.data() + head.size();
            EXPECT_EQ(px[0], 0xC8);  // red, green, blue
            EXPECT_EQ(px[1], 0x20);
            EXPECT_EQ(px[2], 0x30);
            EXPECT_EQ(px[3], 0x00);
            EXPECT_EQ(px[4], 0xFF);
        }
        EXPECT_EQ(read_file("build/vram_0600.ppm").size(), std::string("P6\n1024 1024\n255\n").size() + 1024 * 1024 * 3);
        std::string ram = read_file("build/ram_0600.bin");
        ASSERT_EQ(ram.size(), RT_RAM_SIZE);
        EXPECT_EQ((u8)ram[5], 0xA5);
        std::filesystem::remove_all(dir / "build");
        std::filesystem::create_directory(dir / "build");
    }
    // Without the build folder the files are skipped and shot mode still ends.
    std::filesystem::remove_all(dir / "build");
    fake_vb = 0;
    const u32 one[] = {100};
    EXPECT_EQ(display_shots(one, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "build"));
    display_vblank_clock = clock;
    unsetenv("QORVEL_VRAM");
    unsetenv("QORVEL_RAM_DUMP");
    ASSERT_EQ(chdir(old), 0);
    gpu_on = 1;
}

// The game's clock for the frame below: the blank a "game" thread sets, and
// how often shot mode has read it since it reached the first shot's.
std::atomic<u32> game_vb{0};
std::atomic<int> reads_at_shot{0};
u32 game_clock() {
    u32 v = game_vb.load();
    if (v >= 100) reads_at_shot.fetch_add(1);
    return v;
}

// The GIF packet at `at` of a host-to-GS transfer that fills rows 224-447
// of the 640-wide frame buffer at 0 with one 32-bit colour; its quadwords.
u32 bottom_half_packet(u32 at, u32 colour) {
    auto qw = [&](u64 lo, u64 hi) {
        std::memcpy(rt_ram + at, &lo, 8);
        std::memcpy(rt_ram + at + 8, &hi, 8);
        at += 16;
    };
    const u32 start = at, half = 640 * 224 / 4 / 2;  // data quadwords of each IMAGE tag
    qw(4 | (u64)1 << 60, 0xE);                               // PACKED, four A+D writes
    qw((u64)10 << 48 | (u64)PSMCT32 << 56, 0x50);            // BITBLTBUF: base 0, width 640
    qw((u64)224 << 48, 0x51);                                // TRXPOS: to (0, 224)
    qw(640 | (u64)224 << 32, 0x52);                          // TRXREG: 640 x 224
    qw(0, 0x53);                                             // TRXDIR: host to GS
    for (int part = 0; part < 2; part++) {
        qw(half | (u64)part << 15 | (u64)2 << 58, 0);        // IMAGE
        const u64 two = (u64)colour | (u64)colour << 32;
        for (u32 i = 0; i < half; i++) qw(two, two);
    }
    return (at - start) / 16;
}

// The GIF channel's consumer in the test below: the real one, once shot
// mode has read the clock ten times more than the frame's first three.
void (*real_gif)(const u8*, u32) = nullptr;
void late_gif(const u8* data, u32 qwc) {
    while (reads_at_shot.load() < 13) std::this_thread::yield();
    real_gif(data, qwc);
}

// A frame drawn in two halves across a vertical blank: the top half, blank
// 100, and once shot mode has seen blank 100 three times (a shot taken at
// its blank would have been written by then) the bottom half, handed to the
// GS worker's thread and not waited for, then the frame wait. The worker
// draws it only after shot mode has read the clock ten times more: while
// the frame wait waits for the worker, not while the game is held. The
// shot of blank 100 and its memory dump wait for that frame wait and the
// worker's transfer and show both halves; the shot of 200 is taken at the
// first frame wait after it, at 300.
TEST(Shots, AShotWaitsForTheFrameWait) {
    gs_reset();
    show_640x448();
    ASSERT_TRUE(memory_init());
    dmac_reset();
    dmac_worker_set(1);
    const DmacHooks hooks = dmac_hooks;
    real_gif = hooks.gif_dma;
    dmac_hooks.gif_dma = late_gif;
    rt_ram[7] = 0;
    TempDir dir;
    std::filesystem::create_directory(dir / "build");
    char old[1024];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    setenv("QORVEL_RAM_DUMP", "1", 1);
    u32 (*clock)() = display_vblank_clock;
    display_vblank_clock = game_clock;
    gpu_on = 0;
    game_vb.store(0);
    reads_at_shot.store(0);
    const GsFmt f = gs_fmt(PSMCT32);

    StderrCapture cap;
    // By the third read shot mode has asked for the hold at 100, so the
    // first frame wait holds once the worker is done; the second may come
    // before its ask.
    int held_first = -1;
    std::atomic<bool> shots_done{false};
    std::thread game([&] {
        for (u32 y = 0; y < 224; y++)
            for (u32 x = 0; x < 640; x++) gs_pixel_write(f, 0, 10, x, y, 0x3020C8u);
        game_vb.store(100);
        while (reads_at_shot.load() < 3) std::this_thread::yield();
        const u32 qwc = bottom_half_packet(0x100000, 0x00FF00u);
        dmac_write(dmac_base[2] + 0x10, 0x100000);
        dmac_write(dmac_base[2] + 0x20, qwc);
        dmac_write(dmac_base[2], 0x100);
        rt_ram[7] = 2;
        held_first = frame_wait_point(100);
        game_vb.store(300);
        while (!frame_wait_point(300) && !shots_done.load()) std::this_thread::yield();
    });
    const u32 shots[] = {100, 200};
    EXPECT_EQ(display_shots(shots, 2), 0);
    shots_done.store(true);
    reads_at_shot.store(13);  // a transfer still held back goes on
    game.join();
    EXPECT_EQ(held_first, 1);
    const std::string log = cap.text();
    EXPECT_NE(log.find("build/shot_0100.ppm (640x448) at the frame wait of blank 100"), std::string::npos) << log;
    EXPECT_NE(log.find("build/shot_0200.ppm (640x448) at the frame wait of blank 300"), std::string::npos) << log;
    for (const char* name : {"build/shot_0100.ppm", "build/shot_0200.ppm"}) {
        const std::string ppm = read_file(name), head = "P6\n640 448\n255\n";
        ASSERT_EQ(ppm.size(), head.size() + 640 * 448 * 3) << name;
        const u8* px = (const u8*)ppm.data() + head.size();
        long top = 0, bottom = 0;
        for (u32 y = 0; y < 448; y++)
            for (u32 x = 0; x < 640; x++) {
                const u8* p = px + 3 * (640 * y + x);
                if (y < 224) top += p[0] == 0xC8 && p[1] == 0x20 && p[2] == 0x30;
                else bottom += p[0] == 0 && p[1] == 0xFF && p[2] == 0;
            }
        EXPECT_EQ(top, 640 * 224) << name;
        EXPECT_EQ(bottom, 640 * 224) << name;
    }
    const std::string ram = read_file("build/ram_0100.bin");
    ASSERT_EQ(ram.size(), RT_RAM_SIZE);
    EXPECT_EQ(ram[7], 2);
    EXPECT_FALSE(frame_hold_held(nullptr));  // the game was let go after each shot
    display_vblank_clock = clock;
    dmac_worker_set(0);
    dmac_hooks = hooks;
    unsetenv("QORVEL_RAM_DUMP");
    ASSERT_EQ(chdir(old), 0);
    gpu_on = 1;
}

// The game let go with the next hold asked in the same step is held at its
// first frame wait at or after that blank, however soon it gets there;
// let go plainly, it passes every frame wait.
TEST(Shots, AGameLetGoForTheNextShotIsHeldAtItsBlank) {
    for (bool pass : {true, false}) {
        frame_hold_ask(100);
        std::atomic<int> held_at{0};
        std::thread game([&] {
            ASSERT_EQ(frame_wait_point(100), 1);
            for (u32 vb = 101; vb <= 110; vb++)
                if (frame_wait_point(vb)) {
                    held_at.store((int)vb);
                    return;
                }
        });
        u32 blank = 0;
        while (!frame_hold_held(&blank)) std::this_thread::yield();
        EXPECT_EQ(blank, 100u);
        if (pass) {
            frame_hold_pass(102);
            while (!frame_hold_held(&blank)) std::this_thread::yield();
            EXPECT_EQ(blank, 102u);
        }
        frame_hold_release();
        game.join();
        EXPECT_EQ(held_at.load(), pass ? 102 : 0);
        EXPECT_FALSE(frame_hold_held(nullptr));
    }
}

}  // namespace
