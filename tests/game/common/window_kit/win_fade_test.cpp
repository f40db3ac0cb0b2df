// The window-layer fade: set-up of the camera and quad, the alphas of a
// fade in and out, holding, short durations, and release.
#include "support/game/common/window_kit/win_fixture.h"

namespace {

using PR = ::B3D2DPrim;
using FW = FADEWork;

// Drives the window fade by calling guest functions in the emulated context `c` and checking the
// guest memory and fixture logs they leave. Each image keeps the fade's task handle in its own
// word, the handle leads to the work record at +4, and the record names the camera, texture and
// quad. A start call fills these, each `run` steps the task once, and a reset releases them and
// clears the word. `work()` therefore needs a fade to be running, since a handle of 0 would make
// it read address 4.
class WinFadeTest : public WinFixture {
protected:
    u32 handle(int image = 0) { return rd32(c, at(OFFS.fade_handle, image)); }
    u32 work() { return rd32(c, handle() + 4); }
    // Runs the task once; the quad's alpha and the end flag.
    std::pair<u8, s32> run(const Off& task) {
        call(c, 0, fn(task), handle());
        // The end flag is asked after the task has run, so each pair holds the alpha and the end
        // state left by the same step.
        return {ld<u8>(c, prim(FADE_PRIM) + 27), call<s32>(c, 0, fn(L().fadein_is_end))};
    }
};

TEST_F(WinFadeTest, StartSetsUpCameraAndQuad) {
    EXPECT_EQ(call<s32>(c, 0, fn(L().fadein_is_end)), 1) << "no fade yet";
    call(c, 0, fn(L().fadein_start), 6);
    ASSERT_NE(handle(), 0u);
    EXPECT_EQ(rd32(c, handle() + 8), fn(L().fadein_task));
    EXPECT_EQ(made_cameras, (std::vector<s32>{4}));
    EXPECT_EQ(FW::camera.get(c, work()), 4);
    EXPECT_EQ(FW::texture.get(c, work()), 160);
    EXPECT_EQ(FW::prim.get(c, work()), 609);
    EXPECT_EQ(FW::run.get(c, work()), 1);
    EXPECT_EQ(ld<u16>(c, cam(4) + 32), 3);
    EXPECT_EQ(ld<s16>(c, cam(4) + 18), 160);
    EXPECT_EQ(linked, (std::vector<s32>{609}));
    EXPECT_EQ(PR::camera.get(c, prim(609)), 4);
    // This 128 lasts until the task's first run, which writes 255 for a fade-in.
    EXPECT_EQ(rgba(609, 0, 3), 128) << "the set-up draw shows the part's own alpha";
    EXPECT_EQ(PR::flags.get(c, prim(609)) & 1, 1);
    EXPECT_EQ(PR::x.get(c, prim(609)), 256.0f);
}

TEST_F(WinFadeTest, AlphasRunToTheEnd) {
    // A length d takes d - 1 equal steps: for 6 that is 255 / 5 = 51 a run. The end flag rises one
    // run after the last alpha is written, so 6 needs seven runs. Length 0 shows the final alpha
    // and reports the end in its first run.
    struct Row {
        bool in;
        s32 d;
        std::vector<std::pair<u8, s32>> runs;
    } rows[] = {
        {true, 6, {{255, 0}, {204, 0}, {153, 0}, {102, 0}, {51, 0}, {0, 0}, {0, 1}}},
        {false, 6, {{0, 0}, {51, 0}, {102, 0}, {153, 0}, {204, 0}, {255, 0}, {255, 1}}},
        {true, 0, {{0, 1}}},
        {true, 1, {{0, 0}, {0, 1}}},  // shows the end at once instead of dividing by zero
        {false, 1, {{255, 0}, {255, 1}}},
    };
    for (auto& r : rows) {
        call(c, 0, fn(r.in ? L().fadein_start : L().fadeout_start), r.d);
        std::vector<std::pair<u8, s32>> got;
        for (size_t k = 0; k < r.runs.size(); k++) got.push_back(run(r.in ? L().fadein_task : L().fadeout_task));
        EXPECT_EQ(got, r.runs) << (r.in ? "in " : "out ") << r.d;
        call(c, 0, fn(L().fade_reset));
    }
}

TEST_F(WinFadeTest, HoldAndRelease) {
    call(c, 0, fn(L().fadein_start), 6);
    // While the flag is 0 the task still draws but its count stands still. After the ten held runs
    // the fade goes on from step 0, so the first free run shows 255 again and the next 204.
    call(c, 0, fn(L().fade_set_flag), 0);
    for (int k = 0; k < 10; k++) EXPECT_EQ(run(L().fadein_task), (std::pair<u8, s32>{255, 0}));
    call(c, 0, fn(L().fade_set_flag), 1);
    EXPECT_EQ(run(L().fadein_task), (std::pair<u8, s32>{255, 0}));
    EXPECT_EQ(run(L().fadein_task), (std::pair<u8, s32>{204, 0}));
    // Kept before the reset, which clears the handle word that the deleted task is compared with.
    u32 task = handle();
    call(c, 0, fn(L().fade_reset));
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(deleted_textures, (std::vector<s32>{160}));
    EXPECT_EQ(deleted_cameras, (std::vector<s32>{4}));
    EXPECT_EQ(unlinked, (std::vector<s32>{609}));
    EXPECT_EQ(deleted_tasks, (std::vector<s32>{(s32)task}));
    EXPECT_EQ(call<s32>(c, 0, fn(L().fadeout_is_end)), 1);
    // Without a fade: the flag, the reset and the release do nothing (the
    // flag writes through no stale record).
    wr32(c, 4, PARTS);
    // With the handle at 0, the record's address would be read from address 4, which now holds
    // PARTS. A flag written through it would replace this 7 with 0.
    wr32(c, PARTS + 16, 7);
    call(c, 0, fn(L().fade_set_flag), 0);
    EXPECT_EQ(rd32(c, PARTS + 16), 7u);
    call(c, 0, fn(L().fade_reset));
    EXPECT_EQ(deleted_tasks.size(), 1u);
}

TEST_F(WinFadeTest, StartingAgainReleasesTheOldFade) {
    call(c, 0, fn(L().fadeout_start), 6);
    u32 first = handle();
    call(c, 0, fn(L().fadein_start), 6);
    EXPECT_EQ(deleted_tasks, (std::vector<s32>{(s32)first}));
    EXPECT_EQ(unlinked, (std::vector<s32>{609}));
    EXPECT_NE(handle(), first);
    // The other image has no fade of its own.
    EXPECT_EQ(handle(1), 0u);
    EXPECT_EQ(call<s32>(c, 0, fn(L(1).fadein_is_end, 1)), 1);
}

TEST_F(WinFadeTest, ACameraThatCannotBeMadeIsNotWritten) {
    camera_fails = true;
    // A successful start makes camera 4 and writes 3 to this field, so the marker shows whether
    // the failed start wrote there.
    wr16(c, cam(4) + 32, 0xAAAA);
    call(c, 0, fn(L().fadein_start), 6);
    EXPECT_EQ(FW::camera.get(c, work()), -1);
    EXPECT_EQ(ld<u16>(c, cam(4) + 32), 0xAAAA);
    EXPECT_EQ(run(L().fadein_task), (std::pair<u8, s32>{255, 0})) << "the fade still runs";
}

}  // namespace
