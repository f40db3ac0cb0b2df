// The playback and victory loads: one read at a time against all at once,
// the camera wait, the registered animations locked for the play start, and
// the lists that would never finish.
#include "game/main/core/sys_task.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
constexpr u16 NO = 0xFFFF;

class PlaybackLoadsTest : public PlaybackFixture {
protected:
    int cameras_loaded = 1;
    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SEC_StartLoadCameraData), {}, "SEC_StartLoadCameraData");
        fake(fn(S.SEC_LoadIsEndCameraData), [this](EeCtx* c) { ret(c, cameras_loaded); }, "SEC_LoadIsEndCameraData");
        for (u32 k = 0; k < SesAnimEntry::RGST; k++) wr16(c, at(S.SesAnimRgst) + 4 * k + 2, NO);
        list({100, 101, 102});
    }
    void list(std::initializer_list<u16> files) {
        u32 i = 0;
        for (u16 f : files) wr16(c, at(S.SesLoadFileList) + 2 * i++, f);
        wr16(c, at(S.SesLoadFileList) + 2 * i, NO);
    }
    const Off& task_static(bool victory) { return victory ? S.SesWinningLoadTask : S.SesEnshutsuSaiseLoadTask; }
    void start(bool victory = false, u8 mode = 0) {
        run(victory ? S.SES_WinningDataLoadTaskStart : S.SES_EnshutsuSaiseDataLoadTaskStart, {mode});
        victory_ = victory;
    }
    u32 work() { return SYS_TaskRec::work.get(c, ld<u32>(c, at(task_static(victory_)))); }
    u8 state() { return SesLoadWork::state.get(c, work()); }
    u8 done() { return SesLoadWork::done.get(c, work()); }
    int frames_to_done(int most = 30) {
        for (int n = 1; n <= most; n++) {
            frame();
            if (done()) return n;
        }
        return -1;
    }

private:
    bool victory_ = false;
};

TEST_F(PlaybackLoadsTest, ThePlaybackLoadReadsThreeFilesOneAfterAnotherInSevenFrames) {
    start();
    const size_t reads_after[] = {1, 1, 2, 2, 3, 3};
    for (size_t f = 0; f < 6; f++) {
        frame();
        EXPECT_EQ(reads.size(), reads_after[f]) << "frame " << f + 1;
    }
    EXPECT_EQ(state(), 6);  // the camera load started, its end not yet seen
    EXPECT_EQ(done(), 0);
    EXPECT_EQ(calls_to(fn(S.SEC_StartLoadCameraData)).size(), 1u);
    frame();
    EXPECT_EQ(done(), 1);
    EXPECT_EQ(state(), 7);
    EXPECT_EQ(reads[2].file, 102);
    EXPECT_EQ(reads[2].kind, 4u);
}

TEST_F(PlaybackLoadsTest, TheVictoryLoadQueuesEverythingAndEndsWhenTheCamerasAreIn) {
    start(true);
    frame();
    EXPECT_EQ(reads.size(), 3u);
    frame();
    EXPECT_EQ(done(), 1);  // the cameras were already loaded: done in the poll step
    EXPECT_EQ(state(), 7);
    EXPECT_TRUE(calls_to(fn(S.SEC_StartLoadCameraData)).empty());
}

TEST_F(PlaybackLoadsTest, TheVictoryLoadWaitsForTheCameras) {
    cameras_loaded = 0;
    start(true);
    frame();
    frame();
    EXPECT_EQ(state(), 6);
    frame();
    EXPECT_EQ(done(), 0);
    cameras_loaded = 1;
    frame();
    EXPECT_EQ(done(), 1);
}

TEST_F(PlaybackLoadsTest, AnEmptyListEndsWithTheCameras) {
    list({});
    for (bool victory : {false, true}) {
        start(victory);
        EXPECT_GT(frames_to_done(5), 0) << victory;
        EXPECT_TRUE(reads.empty());
    }
}

TEST_F(PlaybackLoadsTest, AFullListHasTwoHundredEntries) {
    for (u32 i = 0; i < 200; i++) wr16(c, at(S.SesLoadFileList) + 2 * i, (u16)(300 + i));
    wr16(c, at(S.SesLoadFileList) + 400, 77);  // past the list: never read
    start(true);
    frame();
    EXPECT_EQ(SesLoadWork::files.get(c, work()), 200);
    EXPECT_GT(frames_to_done(), 0);
    EXPECT_EQ(reads.size(), 200u);
    EXPECT_EQ(reads.back().file, 499);
}

TEST_F(PlaybackLoadsTest, ALostOrFailedReadIsQueuedAgain) {
    disc_error.insert(101);
    start();
    for (int f = 0; f < 4; f++) frame();  // 100 in; 101 queued and failed
    disc_error.clear();
    EXPECT_GT(frames_to_done(), 0);
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[1].file, 101);
    EXPECT_EQ(reads[2].file, 101);
    EXPECT_EQ(SesLoadWork::queued.get(c, work()), 3);
}

TEST_F(PlaybackLoadsTest, ABusyDiscIsTriedAgainEachFrame) {
    disc_busy = 2;  // one refusal a call: 100, 101 and 102 refused in frame 1, then 100 refused in frame 2
    start();
    frame();
    EXPECT_EQ(state(), 2);  // 102 accepted after 100 and 101 were refused
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].file, 102);
    EXPECT_GT(frames_to_done(), 0);
    EXPECT_EQ(reads.size(), 3u);
}

// The read keeps the block once and the play start releases that keep with
// its unlock: the load locks the block once and keeps it no further (a
// second keep would pin the block for the rest of the battle).
TEST_F(PlaybackLoadsTest, TheRegisteredAnimationsAreLockedOnceAndNotKeptAgain) {
    put_file(101, {1, 2, 3, 4});
    wr16(c, at(S.SesAnimRgst) + 4 * 2 + 2, 101);
    start();
    EXPECT_EQ(frames_to_done(), 7);
    auto locked = main_calls_to(&DllMainCalls::FIFO_LockMemory);
    EXPECT_TRUE(main_calls_to(&DllMainCalls::FIFO_CloseMemory).empty());
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].a[0], key_block[101 + FIFO_KEY_BASE]);
}

TEST_F(PlaybackLoadsTest, ModeOneReadsKindTwo) {
    start(false, 1);
    EXPECT_EQ(frames_to_done(), 7);
    for (const Read& r : reads) EXPECT_EQ(r.kind, 2u);
}
}  // namespace
