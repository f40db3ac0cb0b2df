// The game-over sequence over the landed task list and window toolkit: its
// curves, the letters' timing, the zoom at its last frame, the backdrop,
// the button and fade-out, the release of its prims and texture, and the
// read errors.
#include <gtest/gtest.h>

#include "game/dll_main_calls.h"
#include "game/main/core/game_pad.h"
#include "support/game/sento/flow/battle_flow_fixture.h"

namespace {
// With this base the picture belongs in slot 179. The base is not zero, so code that forgot to add
// it would give 79 and fail the slot checks.
constexpr s32 TEX_BASE = 100, PICTURE_SLOT = TEX_BASE + 79;
constexpr s32 GT4 = 28, UV = 10;
// The letters' part: vertex-0 colour, place and priority.
constexpr u8 PR_ = 200, PG = 100, PB = 50, PA = 180, PRI = 8;
constexpr s16 PX0 = 100, PSTEP = 40, PY = 150, PH = 30;

// Fills the tables the sequence reads with small known values, then drives it one frame at a time
// through the task list and reads the results from the task's work area and the prim records.
// SetUp ends by calling GAMEOVER_Init, so the tables must be complete before it. A test then goes
// through start(), to_first_draw() and, when it needs the release, finish(), which relies on the
// animation already running.
class GameOverTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        st<s32>(c, f(F.GAMEOVER_TexBase), TEX_BASE);
        u32 kinds = f(F.GAMEOVER_PartKinds);
        wr8(c, kinds, 0);
        for (u32 i = 1; i < 17; i++) wr8(c, kinds + i, 3);
        for (u32 i = 0; i < 8; i++) {
            u32 uv = f(F.GAMEOVER_UVTbl) + UV * i;
            wr16(c, uv + 6, (u16)(20 + i));
            wr16(c, uv + 8, (u16)PH);
        }
        // Parts p and p + 8 share a letter, a place and a UV entry, so the sixteen parts make two
        // overlapping sets of eight. Part 1 and part 9, for example, both sit at x 140 with width
        // 21.
        for (u32 p = 0; p < 16; p++) {
            u32 part = f(F.GAMEOVER_GT4PartTbl) + GT4 * p;
            for (u32 k = 0; k < 4; k++) put(part + 4 * k, {PR_, PG, PB, PA});
            wr16(c, part + 16, (u16)(p % 8));
            wr16(c, part + 18, (u16)(PX0 + PSTEP * (s16)(p % 8)));
            wr16(c, part + 20, (u16)PY);
            wr8(c, part + 22, PRI);
        }
        put(f(F.GAMEOVER_F4PartTbl), {0, 0, 0, 255});
        put(f(F.GAMEOVER_BackdropPart), {0, 0, 0, 255});
        for (u32 i = 0; i < 8; i++) {
            wr16(c, f(F.GAMEOVER_EchoBaseX) + 2 * i, (u16)(60 * i));
            wr16(c, f(F.GAMEOVER_EchoOffsetX) + 2 * i, (u16)(s16)(-10 + (s16)i));
        }
        answer_main_value(addr_of::_DISC_RegistReadFile, 3);
        // Returning the fifth argument makes the texture call succeed with the very slot it was
        // asked for; a test that needs a failure replaces this answer with -1.
        answer_main(addr_of::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); });
        SYS_PadTrg.set(c, 0);
        call(c, 0, f(F.GAMEOVER_Init));
    }
    void start() { call(c, 0, f(F.GAMEOVER_Start)); }
    bool is_end() { return call<s32>(c, 0, f(F.GAMEOVER_IsEnd)) == 1; }
    u32 task() { return ld<u32>(c, f(F.GAMEOVER_TaskHandle)); }
    u32 work() { return SYS_TaskRec::work.get(c, task()); }
    u8 task_state() { return ld<u8>(c, work()); }
    // Each letter has a 10-byte record starting at offset 4 of the work area, with its state in
    // the first byte; the eight records end at offset 84, where the words checked after the start
    // begin.
    u8 letter(u32 i) { return ld<u8>(c, work() + 4 + 10 * i); }
    bool shown(s32 n) { return (ld<u16>(c, prim(n) + 8) & 1) != 0; }
    // The sequence up to its first animation frame: read, texture, set-up.
    void to_first_draw() {
        start();
        // One frame each for registering the read, setting the texture and setting up the prims,
        // which takes the task through states 1, 2 and 3.
        frame(3);
        ASSERT_EQ(task_state(), 3);
    }
    std::vector<s32> own_linked() {
        std::vector<s32> out;
        for (s32 n : linked_prims())
            if (n >= 691 && n <= 707) out.push_back(n);
        return out;
    }
    // From the hold to the end: a button, the fade-out, the release.
    void finish() {
        // The animation reports its end on draw 105, so 120 frames leave room. The button is set
        // after state 4 is seen, and the handle going to 0 shows that the task has released
        // itself.
        for (int i = 0; i < 120 && task_state() != 4; i++) frame();
        ASSERT_EQ(task_state(), 4);
        SYS_PadTrg.set(c, 0x20);
        for (int i = 0; i < 30 && task(); i++) frame();
        ASSERT_EQ(task(), 0u);
    }
};

TEST_F(GameOverTest, Curves) {
    struct Case {
        s32 n;
        // The curves run over frames 0 to 15. Frame 8 shows the rounding down: 127 + 128 x 8 / 15
        // is 195.27 and gives 195, while the fades move by exactly 17 a frame, so 136 in and 119
        // out.
        float zoom_in, zoom_out;
        u32 fade_in, brighten, fade_out;
    } cases[] = {{0, 3.0f, 1.0f, 0, 127, 255}, {1, 3.0f - 2.0f / 15.0f, 1.2f, 17, 135, 238},
                 {8, 3.0f - 16.0f / 15.0f, 1.0f + 24.0f / 15.0f, 136, 195, 119}, {15, 1.0f, 4.0f, 255, 255, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(call<float>(c, 0, f(F.GAMEOVER_ZoomInScale), k.n), k.zoom_in) << k.n;
        EXPECT_EQ(call<float>(c, 0, f(F.GAMEOVER_ZoomOutScale), k.n), k.zoom_out) << k.n;
        EXPECT_EQ(call<u32>(c, 0, f(F.GAMEOVER_FadeInAlpha), k.n), k.fade_in) << k.n;
        EXPECT_EQ(call<u32>(c, 0, f(F.GAMEOVER_BrightenLevel), k.n), k.brighten) << k.n;
        EXPECT_EQ(call<u32>(c, 0, f(F.GAMEOVER_FadeOutAlpha), k.n), k.fade_out) << k.n;
    }
}

TEST_F(GameOverTest, StartReadsThePictureIntoItsSlot) {
    EXPECT_TRUE(is_end());
    start();
    EXPECT_FALSE(is_end());
    EXPECT_EQ(ld<s32>(c, work() + 88), -1);
    EXPECT_EQ(ld<s32>(c, work() + 92), -1);
    EXPECT_EQ(ld<s32>(c, work() + 84), 3);
    frame();
    const FakeCall reg = calls_to(addr_of::_DISC_RegistReadFile).back();
    // The file number, 4 and -1 are the first three arguments. The -1 stands where the battle's
    // event read passes a buffer address; here the data is fetched through the FIFO calls checked
    // below.
    EXPECT_EQ((std::vector<s32>{(s32)reg.a[0], (s32)reg.a[1], (s32)reg.a[2]}), (std::vector<s32>{675, 4, -1}));
    EXPECT_EQ(task_state(), 1);
    frame();
    EXPECT_EQ(task_state(), 2);
    EXPECT_EQ((s32)calls_to(addr_of::B3D_SetImageTexture).back().a[4], PICTURE_SLOT);
    EXPECT_EQ(ld<s32>(c, work() + 92), PICTURE_SLOT);
    EXPECT_EQ(ld<s32>(c, work() + 88), -1);
    // The texture must be set between the lock and the unlock, while the address taken from the
    // FIFO is valid, and the memory is opened again last.
    EXPECT_EQ((std::vector<std::string>{"DISC_ReadEndChk", "DISC_GetFifoId", "FIFO_GetHandle", "FIFO_LockMemory",
                                        "FIFO_GetAddress", "B3D_SetImageTexture", "FIFO_UnLockMemory",
                                        "FIFO_OpenMemory"}),
              [&] {
                  std::vector<std::string> v;
                  // A result of 0 from rfind at position 0 is a prefix test. The registering call
                  // begins with an underscore, so it stays out of this list.
                  for (auto& n : called())
                      if (n.rfind("DISC_R", 0) == 0 || n.rfind("DISC_G", 0) == 0 || n.rfind("FIFO", 0) == 0 ||
                          n.rfind("B3D_Set", 0) == 0)
                          v.push_back(n);
                  return v;
              }());
    frame();
    EXPECT_EQ(task_state(), 3);
    EXPECT_EQ(own_linked().size(), 17u);
    // 691 is left out because it is the backdrop; the sixteen prims after it carry the picture.
    for (s32 n = 692; n < 708; n++) EXPECT_EQ(ld<s16>(c, prim(n) + 152), PICTURE_SLOT) << n;
}

TEST_F(GameOverTest, LettersTimeline) {
    to_first_draw();
    struct Mark {
        int draw;
        u32 letter;
        u8 state;
    } marks[] = {{1, 0, 1}, {1, 1, 0}, {7, 1, 0}, {8, 1, 1}, {16, 2, 1}, {55, 7, 0}, {56, 7, 1},
                 {71, 7, 1}, {72, 7, 2}, {87, 7, 2}, {88, 7, 3}, {88, 0, 3}, {89, 0, 4}, {89, 7, 4},
                 {103, 3, 4}, {104, 7, 5}, {104, 0, 5}};
    int draws = 0;
    for (const Mark& m : marks) {
        while (draws < m.draw) frame(), draws++;
        EXPECT_EQ(letter(m.letter), m.state) << "letter " << m.letter << " after draw " << m.draw;
    }
    for (s32 n = 700; n < 708; n++) EXPECT_TRUE(shown(n)) << n;
    EXPECT_EQ(task_state(), 3);  // frame 104 ends the animation; 105 reports it
    SYS_PadTrg.set(c, 0x40);     // held during the animation: not taken yet
    frame();
    EXPECT_EQ(task_state(), 4);
    frame();
    EXPECT_EQ(task_state(), 5);  // taken once the animation is over
}

TEST_F(GameOverTest, BackdropStopsWithTheAnimation) {
    to_first_draw();
    frame(1);
    EXPECT_EQ(rgba(691, 0, 3), 0);
    frame(103);
    EXPECT_EQ(rgba(691, 0, 3), 194);  // (103 x 240) / 127 on draw 104
    frame(3);
    // The draw counter still reads 104 three frames later, so the hold does not advance it.
    EXPECT_EQ(ld<u16>(c, work() + 2), 104);
}

TEST_F(GameOverTest, ZoomEndsOnThePartAndBrightens) {
    to_first_draw();
    frame(2);  // draw 2: letter 0 at zoom frame 0, scale 3
    EXPECT_TRUE(shown(692));
    // The zoom is centred on (256, 224): x is (100 - 256) x 3 + 256 = -212 and y is (150 - 224) x
    // 3 + 224 = 2.
    EXPECT_EQ(px(692, 0), (PX0 - 256) * 3.0f + 256);
    EXPECT_EQ(py(692, 0), (PY - 224) * 3.0f + 224);
    EXPECT_EQ(px(692, 1), px(692, 0) + 20);  // the width is not scaled while zooming in
    EXPECT_EQ(py(692, 2), py(692, 0) + PH * 3.0f);
    EXPECT_EQ(rgba(692, 0, 3), 0);
    frame(15);  // draw 17: zoom frame 15, scale 1.0, the part's own alpha
    EXPECT_EQ(px(692, 0), (float)PX0);
    EXPECT_EQ(py(692, 0), (float)PY);
    EXPECT_EQ(px(692, 2), (float)(PX0 + 20));
    EXPECT_EQ(py(692, 2), (float)(PY + PH));
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(rgba(692, k, 3), PA) << k;
    EXPECT_EQ(ld<u8>(c, prim(692) + 14), 168 - PRI);
    EXPECT_EQ(letter(0), 2);
    frame();  // brighten frame 0: level 127
    // 200 x 127 / 255 rounds down to 99.
    EXPECT_EQ(rgba(692, 3, 0), PR_ * 127 / 255);
    frame(15);
    EXPECT_EQ(rgba(692, 0, 0), PR_);
    EXPECT_EQ(rgba(692, 2, 1), PG);
    EXPECT_EQ(rgba(692, 1, 2), PB);
}

TEST_F(GameOverTest, ButtonFadesOutAndTheReleaseLeavesTheCover) {
    to_first_draw();
    finish();
    EXPECT_TRUE(is_end());
    EXPECT_EQ(deleted_textures, std::vector<s32>{PICTURE_SLOT});
    EXPECT_TRUE(own_linked().empty());
    EXPECT_FALSE(linked_prims().empty());  // the fade's cover stays
    call(c, 0, f(F.GAMEOVER_End));
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(GameOverTest, AFailedTextureLeavesNoPrimLinked) {
    // Replaces the slot-returning answer from SetUp. The sequence still has to run to its end with
    // -1 as the prims' texture, and must not delete a texture it does not hold.
    answer_main_value(addr_of::B3D_SetImageTexture, -1);
    to_first_draw();
    EXPECT_EQ(ld<s16>(c, prim(692) + 152), -1);
    finish();
    EXPECT_TRUE(deleted_textures.empty());
    EXPECT_TRUE(own_linked().empty());
}

TEST_F(GameOverTest, BusyReadRetriesAndReadErrorsStop) {
    answer_main_value(addr_of::_DISC_RegistReadFile, -1);
    start();
    frame(2);
    EXPECT_EQ(task_state(), 0);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 2u);
    answer_main_value(addr_of::_DISC_RegistReadFile, 3);
    answer_main_value(addr_of::DISC_ReadEndChk, 0);
    // The first of these frames registers the read and the other two poll it.
    frame(3);
    EXPECT_EQ(task_state(), 1);  // a pending read keeps waiting
    answer_main_value(addr_of::DISC_ReadEndChk, -2);
    // The death check runs the frame in a child process, so the stop does not end the test
    // program.
    EXPECT_DEATH(frame(), "file 675");
}

TEST_F(GameOverTest, ABadRegistrationStops) {
    answer_main_value(addr_of::_DISC_RegistReadFile, -2);
    start();
    EXPECT_DEATH(frame(), "file 675");
}
}  // namespace
