// Colour windows and the fades, stepped frame by frame over a small prim
// pool and camera table.
#include <set>

#include "game/main/b3d/b3d.h"
#include "support/game/main/fsf/fsf_fixture.h"

namespace {
using P = ::B3D2DPrim;

// Camera calls in order, 'C' for created and 'D' for deleted, with the camera number. It outlives
// a single test, so SetUp empties it.
std::vector<std::pair<char, s32>> camera_calls;
// Puts a non-zero pointer in entry 23 of the camera table, so that code reading the table finds
// the camera present. The entry is fixed and does not follow the argument.
void fake_create_camera(EeCtx* c) {
    camera_calls.push_back({'C', arg<s32>(c, 0)});
    wr32(c, 0x720000 + 128 * 23, 0xCA0000);
    ret(c, arg<s32>(c, 0));
}
void fake_del_camera(EeCtx* c) {
    camera_calls.push_back({'D', arg<s32>(c, 0)});
    wr32(c, 0x720000 + 128 * 23, 0);
    ret(c, 1);
}
}  // namespace

class FadeTest : public FsfFixture {
protected:
    // Guest addresses for the faked tables: prims of 156 bytes, cameras of 128 and task blocks of
    // 0x40.
    static constexpr u32 PRIMS = 0x740000, CAMS = 0x720000, TASKS = 0x7A0000;
    std::set<s32> linked;
    u32 next_task = 0;

    void SetUp() override {
        FsfFixture::SetUp();
        camera_calls.clear();
        main_calls.B3D_CreateCamera = fake_create_camera;
        main_calls.B3D_DelCamera = fake_del_camera;
        fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) {
            s32 n = arg<s32>(c, 0);
            // Numbers outside the pool give a null prim, which is how the colour window test
            // reaches the failure path with prim 5000.
            ret(c, n >= 0 && n < 1833 ? PRIMS + 156u * (u32)n : 0u);
        });
        fake(addr_of::B3D_Link2DDrawPrim, [this](EeCtx* c) {
            linked.insert(arg<s32>(c, 0));
            ret(c, 1);
        });
        // Returns 1 only if the prim was linked and -1 otherwise, so taking a window down twice
        // can be told apart.
        fake(addr_of::B3D_UnLink2DDrawPrim, [this](EeCtx* c) { ret(c, linked.erase(arg<s32>(c, 0)) ? 1 : -1); });
        fake(addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, CAMS + 128 * arg<u32>(c, 0)); });
        fake(addr_of::SYS_RgstTask, [this](EeCtx* c) {
            // Each task gets its own block, with the pointer to its work area at +4, so an old
            // handle never equals a new one within a test.
            u32 t = TASKS + 0x40 * next_task++;
            wr32(c, t + 4, t + 0x20);
            // The work area starts as rubbish rather than zero, so a fade has to set up all eight
            // bytes it relies on.
            for (u32 i = 0; i < 8; i++) wr8(c, t + 0x20 + i, 0xCC);
            ret(c, t);
        });
        fake(addr_of::SYS_DelTask);
        // Clears the handles, so that each test begins with no fade registered.
        call(c, 0, SWEF_SwEffectReset);
    }
    void TearDown() override {
        // The call table is global, so the fakes have to be taken out again or later tests would
        // run with them.
        main_calls = main_call_defaults;
        FsfFixture::TearDown();
    }
    u32 prim(s32 n) { return PRIMS + 156u * (u32)n; }
    // The colour word is at +24 with the alpha in its top byte.
    u8 alpha(s32 n) { return rd8(c, prim(n) + 27); }
    // Both handles are read before either task runs, so a task that clears its handle during the
    // pass does not change which tasks are called.
    void frame() {
        // The task pass: the fade tasks registered, as the handles hold them.
        for (u32 t : {SWEF_FadeInHandle.get(c), SWEF_FadeOutHandle.get(c)})
            if (t) call(c, 0, addr_of::SWEF_FadeTask, t);
    }
};

TEST_F(FadeTest, AColourWindowFillsItsPrim) {
    // Filled with a pattern so that fields the setup writes can be told from those it must leave
    // alone.
    for (u32 i = 0; i < 156; i++) wr8(c, prim(5) + i, 0xEE);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SetupColWnd, 5, 23u, 512, 448u, 0x80FF0000u, -4, 7, -1), 1);
    const u32 p = prim(5);
    EXPECT_EQ(P::flags.get(c, p), 0x0889u);
    EXPECT_EQ(P::camera.get(c, p), 23u);
    EXPECT_EQ(P::blend.get(c, p), 1u);
    EXPECT_EQ(P::priority.get(c, p), 0xFFu);
    EXPECT_EQ(P::layer.get(c, p), 3u);
    // The colour argument has alpha on top, then red, green and blue, and is stored as it is: blue
    // at +24, red at +26, alpha at +27.
    EXPECT_EQ(rd8(c, p + 24), 0x00u);
    EXPECT_EQ(rd8(c, p + 26), 0xFFu);
    EXPECT_EQ(rd8(c, p + 27), 0x80u);
    EXPECT_EQ(P::texture.get(c, p), -1);
    EXPECT_EQ(P::w.get(c, p), 512u);
    EXPECT_EQ(P::h.get(c, p), 448u);
    EXPECT_EQ(P::scale.get(c, p), 1.0f);
    EXPECT_EQ(P::angle.get(c, p), 0.0f);
    EXPECT_EQ(P::x.get(c, p), -4.0f);
    EXPECT_EQ(P::y.get(c, p), 7.0f);
    EXPECT_EQ(P::z.get(c, p), 65535.0f);
    EXPECT_EQ(rd8(c, p + 20), 0xEEu);  // not its field: untouched
    EXPECT_TRUE(linked.count(5));
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SetupColWnd, 5000, 23u, 512, 448u, 0u, 0, 0, 1), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_RemoveColWnd, 5), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_RemoveColWnd, 5), 0);  // not linked
}

// The first run leaves the alpha at 0, the next five add 48 each up to 240, and the seventh would
// pass 255, so it sets 255 and ends the fade. The window, the task and the handle stay, which
// keeps the screen covered.
TEST_F(FadeTest, Step48FadeOutTakesSevenRunsAndStaysHeld) {
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadeOut, 48, 1u, 0), 0);
    EXPECT_EQ(SWEF_FadeCamera.get(c), 23);
    ASSERT_EQ(camera_calls.size(), 1u);
    EXPECT_EQ(rd16(c, CAMS + 128 * 23 + 32), 3u);
    auto r = calls_to(addr_of::SYS_RgstTask);
    EXPECT_EQ(r[0].a[0], addr_of::SWEF_FadeTask);
    EXPECT_EQ(r[0].a[1], 8u);
    EXPECT_EQ(r[0].a[2], 99u);
    EXPECT_TRUE(linked.count(1717));
    EXPECT_EQ(rd32(c, prim(1717) + 24), 0u);  // black at alpha 0
    std::vector<int> seen;
    int runs = 0;
    // FadeSync is non-zero while the fade runs. The limit of 20 keeps a fade that never ends from
    // hanging the test.
    while (call<s32>(c, 0, addr_of::SWEF_FadeSync) && runs < 20) {
        frame();
        runs++;
        seen.push_back(alpha(1717));
    }
    EXPECT_EQ(runs, 7);
    EXPECT_EQ(seen, (std::vector<int>{0, 48, 96, 144, 192, 240, 255}));
    EXPECT_TRUE(linked.count(1717));
    EXPECT_NE(SWEF_FadeOutHandle.get(c), 0u);
    frame();  // held: nothing changes
    EXPECT_EQ(alpha(1717), 255u);
    // Five, not six: the final jump from 240 to 255 is not counted as a step.
    EXPECT_EQ(SWEFFade::stepsDone.get(c, ld<u32>(c, SWEF_FadeOutHandle.get(c) + 4)), 5u);
}

TEST_F(FadeTest, AFadeInReplacesTheHeldFadeOut) {
    // The last argument picks the colour, 0 for black and 1 for white. Only the alpha byte starts
    // at 0.
    call(c, 0, addr_of::SWEF_FadeOut, 255, 1u, 1);  // white
    EXPECT_EQ(rd32(c, prim(1717) + 24), 0x00FFFFFFu);
    frame();
    frame();
    EXPECT_EQ(alpha(1717), 255u);  // step 255: the second run ends it
    // Kept now because starting the fade-in clears the handle, and the deleted task has to be
    // compared with it.
    u32 old = SWEF_FadeOutHandle.get(c);
    // A finished fade-out that is only being held does not block a new fade. Its window, task and
    // camera are taken down first, then the fade-in sets up its own with prim 1716.
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadeIn, 48, 1u, 0), 0);
    EXPECT_FALSE(linked.count(1717));
    ASSERT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], old);
    EXPECT_EQ(SWEF_FadeOutHandle.get(c), 0u);
    EXPECT_EQ(camera_calls.size(), 3u);  // created, deleted, created again
    EXPECT_EQ(camera_calls[1].first, 'D');
    EXPECT_TRUE(linked.count(1716));
    EXPECT_EQ(alpha(1716), 255u);
    // A fade-in counts down from 255, so the step given as 48 is stored negative.
    EXPECT_EQ(SWEFFade::step.get(c, ld<u32>(c, SWEF_FadeInHandle.get(c) + 4)), -48);
    // While it runs, no other fade starts.
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadeOut, 48, 1u, 0), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadeIn, 48, 1u, 0), 1);
    int runs = 0;
    // Unlike a fade-out, a fade-in removes itself when it ends. Its alphas are 255, 207, 159, 111,
    // 63 and 15, and the seventh run would fall below 0.
    while (SWEF_FadeInHandle.get(c) && runs < 20) {
        frame();
        runs++;
    }
    EXPECT_EQ(runs, 7);
    EXPECT_FALSE(linked.count(1716));
    // With no fade set up the camera number goes back to 3.
    EXPECT_EQ(SWEF_FadeCamera.get(c), 3);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadeSync), 0);
}

TEST_F(FadeTest, Step6Takes44Runs) {
    call(c, 0, addr_of::SWEF_FadeOut, 6, 1u, 0);
    int runs = 0;
    while (alpha(1717) != 255 && runs < 100) {
        frame();
        runs++;
    }
    // Run 1 leaves alpha 0, run 43 reaches 42 * 6 = 252, and run 44 would give 258 and so ends at
    // 255.
    EXPECT_EQ(runs, 44);
}

TEST_F(FadeTest, PauseHoldsTheAlphaButNotTheEnd) {
    call(c, 0, addr_of::SWEF_FadeOut, 48, 1u, 0);
    frame();
    frame();
    frame();
    EXPECT_EQ(alpha(1717), 96u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadePause, 1), 1);
    // Paused runs are not made up later: after the release the alpha goes on from 96 to 144, 192
    // and 240.
    for (int i = 0; i < 5; i++) frame();
    EXPECT_EQ(alpha(1717), 96u);
    call(c, 0, addr_of::SWEF_FadePause, 0);
    frame();
    frame();
    frame();
    EXPECT_EQ(alpha(1717), 240u);
    call(c, 0, addr_of::SWEF_FadePause, 1);
    frame();
    EXPECT_EQ(alpha(1717), 255u);  // the end comes before the pause test
}

TEST_F(FadeTest, CancelAndStepZero) {
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadePause, 1), 0);  // no fade
    // With no fade registered a cancel must not delete a task.
    call(c, 0, addr_of::SWEF_FadeCancel);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
    call(c, 0, addr_of::SWEF_FadeOut, 255, 1u, 0);
    frame();
    frame();
    // Cancelling also removes a fade-out that has ended and is only being held, together with its
    // camera.
    call(c, 0, addr_of::SWEF_FadeCancel);
    EXPECT_FALSE(linked.count(1717));
    EXPECT_EQ(SWEF_FadeOutHandle.get(c), 0u);
    EXPECT_EQ(SWEF_FadeCamera.get(c), 3);
    EXPECT_EQ(camera_calls.back().first, 'D');
    // Step 0: a fade-out window at alpha 0 that never moves and never ends.
    call(c, 0, addr_of::SWEF_FadeIn, 0, 1u, 0);
    EXPECT_TRUE(linked.count(1717));
    for (int i = 0; i < 10; i++) frame();
    EXPECT_EQ(alpha(1717), 0u);
    // Since the fade never reaches an end, FadeSync goes on reporting it as running.
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_FadeSync), 1);
}

TEST_F(FadeTest, ResetClearsTheFiveHandles) {
    for (u32 a = 0x28588C; a <= 0x28589C; a += 4) wr32(c, a, 0x1234);
    call(c, 0, SWEF_SwEffectReset);
    for (u32 a = 0x28588C; a <= 0x28589C; a += 4) EXPECT_EQ(rd32(c, a), 0u) << std::hex << a;
    // The reset only zeroes the handles. It does not delete the tasks behind them.
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
}

class EndEffectTest : public FadeTest {
protected:
    void SetUp() override {
        FadeTest::SetUp();
        // The end effect's step functions, placed in guest memory before a test runs its task.
        put_words(0x285B90, {addr_of::EDEF_EndStepStart, addr_of::EDEF_EndStepEnd, addr_of::EDEF_EndStepWait});
    }
    void end_frame() {
        // The task pass: the end effect (registered first), then the fades.
        if (u32 t = SWEF_EndHandle.get(c)) call(c, 0, addr_of::EDEF_EndEffectTask, t);
        // Running the fades second means that a fade-out started by the end effect has its first
        // run in the same frame.
        frame();
    }
    s32 query() { return call<s32>(c, 0, addr_of::EDEF_EndEffectQuery); }
};

TEST_F(EndEffectTest, FadesToBlackAndHoldsTheWindow) {
    EXPECT_EQ(query(), 0);
    call(c, 0, addr_of::EDEF_EndEffectBoot);
    call(c, 0, addr_of::EDEF_EndEffectBoot);  // twice: one task
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[2], 99u);
    EXPECT_EQ(query(), 0);  // not started yet
    // Counts only the frames after the first, which starts the effect. The fade has its first run
    // there and reaches 255 in counted frame 43. The end task runs ahead of the fades, so it sees
    // that one frame later, in frame 44.
    int frames = 0;
    end_frame();
    EXPECT_EQ(query(), 1);
    while (SWEF_EndHandle.get(c) && frames < 100) {
        end_frame();
        frames++;
    }
    EXPECT_EQ(alpha(1717), 255u);
    EXPECT_EQ(frames, 44);
    EXPECT_EQ(query(), 0);
    EXPECT_NE(SWEF_FadeOutHandle.get(c), 0u);  // the black window stays
    EXPECT_TRUE(linked.count(1717));
}

TEST_F(EndEffectTest, BreakTakesEverythingDown) {
    call(c, 0, addr_of::EDEF_EndEffectBoot);
    end_frame();
    end_frame();
    call(c, 0, addr_of::EDEF_EndEffectBreak);
    EXPECT_FALSE(linked.count(1717));
    EXPECT_EQ(SWEF_EndHandle.get(c), 0u);
    EXPECT_EQ(SWEF_FadeOutHandle.get(c), 0u);
    EXPECT_EQ(SWEF_FadeCamera.get(c), 3);
    EXPECT_EQ(camera_calls.back().first, 'D');
    call(c, 0, addr_of::EDEF_EndEffectBreak);  // with nothing running: no stop
}

// The end effect's own fade-out is refused while the fade-in runs. The effect still waits for that
// fade and then ends, leaving no window behind, so the screen is not black in this case.
TEST_F(EndEffectTest, ARunningFadeInIsWaitedFor) {
    call(c, 0, addr_of::SWEF_FadeIn, 48, 1u, 0);
    call(c, 0, addr_of::EDEF_EndEffectBoot);
    for (int i = 0; i < 20 && SWEF_EndHandle.get(c); i++) end_frame();
    EXPECT_EQ(SWEF_EndHandle.get(c), 0u);
    EXPECT_EQ(SWEF_FadeOutHandle.get(c), 0u);  // refused: no black window
    EXPECT_FALSE(linked.count(1717));
}

class LightFilterTest : public FsfFixture {};

TEST_F(LightFilterTest, KeepsACopyForTheBattle) {
    // The source address is odd on purpose, so the copy must not depend on alignment.
    constexpr u32 SRC = 0x700001, STATE = 0x710000;
    for (u32 i = 0; i < 36; i++) wr8(c, SRC + i, (u8)(i + 1));
    // The word at +16 is zero in the source, so the 1 found there in the copy must come from the
    // set call. That is why the comparison below skips bytes 16 to 19.
    for (u32 i = 16; i < 20; i++) wr8(c, SRC + i, 0);
    EXPECT_EQ(call<u32>(c, 0, addr_of::SWEF_GetLFilterForBattle, STATE), 0u);
    call(c, 0, addr_of::SWEF_SetLFilterForBattle, SRC);
    for (u32 i = 0; i < 36; i++)
        if (i < 16 || i >= 20) EXPECT_EQ(rd8(c, 0x3CA910 + i), i + 1) << i;
    EXPECT_EQ(rd32(c, 0x3CA920), 1u);
    wr32(c, STATE, 77);
    EXPECT_EQ(call<u32>(c, 0, addr_of::SWEF_GetLFilterForBattle, STATE), 0x3CA910u);
    // The state follows byte 33 of the copy: 3 if it is not zero, 1 if it is.
    EXPECT_EQ(rd32(c, STATE), 3u);  // blendSel 34 is not 0
    wr8(c, 0x3CA910 + 33, 0);
    // A null state pointer is accepted, and the copy's address is returned all the same.
    EXPECT_EQ(call<u32>(c, 0, addr_of::SWEF_GetLFilterForBattle, 0u), 0x3CA910u);
    call(c, 0, addr_of::SWEF_GetLFilterForBattle, STATE);
    EXPECT_EQ(rd32(c, STATE), 1u);
    // A null source wipes the whole copy, including the word at +16. The get call then returns 0
    // again and leaves the caller's state at 77.
    call(c, 0, addr_of::SWEF_SetLFilterForBattle, 0u);
    for (u32 i = 0; i < 36; i++) EXPECT_EQ(rd8(c, 0x3CA910 + i), 0u);
    wr32(c, STATE, 77);
    EXPECT_EQ(call<u32>(c, 0, addr_of::SWEF_GetLFilterForBattle, STATE), 0u);
    EXPECT_EQ(rd32(c, STATE), 77u);
}
