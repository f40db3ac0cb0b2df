/*
 * Runs the map's area change state frame by frame against fakes and checks the work record and the
 * logged calls it leaves. The fixture sets up the plainest change: the destination's kind, message
 * file and music equal the current ones, and each wait is over at its first call. A test then
 * alters the conditions it is about, through the work's flags, the `busy` counts or the values the
 * fakes answer, and runs the state until it answers 0. The fakes look those members up when
 * called, so a test can change them after SetUp.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

class MapAreaChangeTest : public MapStateFixture {
protected:
    u32 w = 0;
    std::map<u32, int> busy;   // calls of a wait that answer "not yet"
    std::map<u32, s32> files;  // map message file by map kind
    // What the sound status, next music and variable 102 fakes answer. 30 is also the area's
    // current music, so by default nothing has to stop.
    s32 stat = 1, next_bgm = 30, keep0 = 0;

    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        w = main_work();
        wr32(c, at(M.CMMF_MapKind), 2);
        wr32(c, at(M.CMMF_AreaBgmNo), 30);
        CMMF_LocationRec::kind.set(c, w + 24, 2);
        W::msg_file.set(c, w, 700);
        files[2] = 700;
        // The busy answer differs by routine: the fade, effect, task close and message reset waits
        // answer 1 while busy and 0 when done, the radar and area file ones 0 while busy and 1
        // when done.
        wait(addr_of::SWEF_FadeSync, 1, 0);
        wait(at(M.SeffRows::query), 1, 0);
        wait(at(M.FMAP_TaskClose), 1, 0);
        wait(at(M.CMMF_RadarDataWait), 0, 1);
        wait(at(M.CMMF_AreaFileReadStart), 0, 1);
        wait(at(M.CMMF_AreaFileReadWait), 0, 1);
        wait(at(M.EVMF_ResetMsg), 1, 0);
        fake(at(M.CMMF_GetMsgFileNo), [this](EeCtx* c) { ret(c, files[arg(c, 0)]); });
        fake(addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, stat); });
        fake(at(M.CMMF_GetAreaBgm), [this](EeCtx* c) { ret(c, next_bgm); });
        fake(dll_main_calls.EvtGetHairetsu.addr, [this](EeCtx* c) { ret(c, arg(c, 0) == 102 ? keep0 : 0); });
        for (u32 a : {addr_of::SNDDRV_StopSound, addr_of::SWEF_FadeCancel}) fake(a);
        for (const Off* row : {&M.CMMF_SetAreaReverb, &M.EVPF_PachiStop, &M.HFaceAnimDelTask, &M.CMMF_SmallMapClose,
                               &M.SeffRows::lf_remove, &M.CMMF_RadarDataRegist, &M.CMMF_MakeLocationRec,
                               &M.FMAP_ChengSet})
            fake(at(*row));
    }
    void wait(u32 addr, s32 busy_answer, s32 done) {
        // Each busy answer takes one off the count, so a count of 2 gives two busy answers and
        // then `done` from there on. An address without an entry starts at 0 and is done at once.
        fake(addr, [=, this](EeCtx* c) { ret(c, busy[addr] > 0 ? (busy[addr]--, busy_answer) : done); });
    }
    // Frames until the change hands over to the event state, or 0.
    int change_frames() {
        // The state answers 0 on the frame it hands over. The cap of 64 turns a change that never
        // ends into a 0, which matches no expected count.
        for (int n = 1; n <= 64; n++)
            if (run(M.CMMF_StateAreaChange, {w}) == 0) return n;
        return 0;
    }
};

TEST_F(MapAreaChangeTest, AMoveInsideTheAreaWithTheSameMessageFileReadsNothing) {
    // Without 0x10000 the area files stay as they are. Both bits of 0x300000 are gone at the end,
    // 0x1800000 is added and 0x40 is carried over, which makes 0x1800040.
    W::flags.set(c, w, 0x300000 | 0x40);
    W::read_a.set(c, w, 2), W::area_file_a.set(c, w, 55);
    EXPECT_EQ(change_frames(), 2);
    EXPECT_EQ(W::state.get(c, w), 7);
    EXPECT_EQ(W::step.get(c, w), 0);
    EXPECT_EQ(W::flags.get(c, w), 0x1800040u);
    EXPECT_EQ(W::read_a.get(c, w), 2);
    EXPECT_EQ(W::area_file_a.get(c, w), 55);
    EXPECT_TRUE(calls_to(at(M.CMMF_AreaFileReadStart)).empty());
    EXPECT_TRUE(calls_to(at(M.EVMF_ResetMsg)).empty());
    EXPECT_EQ(calls_to(at(M.CMMF_MakeLocationRec))[0].a[1], 2u);
    EXPECT_EQ((u32)calls_to(at(M.FMAP_ChengSet))[0].a[0], w + 24);
    EXPECT_EQ(calls_to(at(M.CMMF_RadarDataRegist)).size(), 1u);
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_StopSound).empty());  // the same music plays on
}

TEST_F(MapAreaChangeTest, AMoveToAnotherAreaReadsBothFilesAgainAndRenewsTheMessageFile) {
    W::flags.set(c, w, 0x10000);
    W::read_a.set(c, w, 2), W::read_b.set(c, w, 3), W::area_file_flags.set(c, w, 3);
    W::area_file_a.set(c, w, 55), W::area_file_b.set(c, w, 56);
    CMMF_LocationRec::kind.set(c, w + 24, 1);  // read by the destination's kind
    files[1] = 800;
    busy[at(M.CMMF_AreaFileReadStart)] = 1;
    busy[at(M.EVMF_ResetMsg)] = 2;
    // The first frame runs by itself so that the dropped read numbers and files can be checked
    // before the change goes on. The +1 below counts it back in.
    run(M.CMMF_StateAreaChange, {w});
    EXPECT_EQ(W::read_a.get(c, w), -1);
    EXPECT_EQ(W::read_b.get(c, w), -1);
    EXPECT_EQ(W::area_file_a.get(c, w), -1);
    EXPECT_EQ(W::area_file_b.get(c, w), -1);
    EXPECT_EQ(W::area_file_flags.get(c, w), 0);
    EXPECT_EQ(change_frames() + 1, 6);
    EXPECT_EQ(calls_to(at(M.CMMF_AreaFileReadStart)).size(), 2u);
    EXPECT_EQ(calls_to(at(M.CMMF_AreaFileReadStart))[0].a[1], 1u);
    EXPECT_EQ(W::msg_file.get(c, w), 800);
    auto reset = calls_to(at(M.EVMF_ResetMsg));
    // Two busy answers and the final one: the call is made again until it is done.
    ASSERT_EQ(reset.size(), 3u);
    EXPECT_EQ(reset[0].a[0], 800u);
    EXPECT_EQ(reset[0].a[1], 0u);
    EXPECT_EQ(calls_to(at(M.CMMF_MakeLocationRec))[0].a[1], 1u);
    EXPECT_EQ(W::flags.get(c, w), 0x1800000u);
    EXPECT_EQ(calls_to(at(M.CMMF_SetAreaReverb))[0].a[0], 1u);
}

TEST_F(MapAreaChangeTest, AChangedMessageFileInTheSameAreaIsReloaded) {
    files[2] = 701;
    // The message file is compared even when the area stays: 701 against the 700 in the work. A
    // reset that is done at once costs no frame beyond the usual two.
    EXPECT_EQ(change_frames(), 2);
    EXPECT_EQ(W::msg_file.get(c, w), 701);
    EXPECT_EQ(calls_to(at(M.EVMF_ResetMsg)).size(), 1u);
    EXPECT_TRUE(calls_to(at(M.CMMF_AreaFileReadStart)).empty());
}

TEST_F(MapAreaChangeTest, TheChangeWaitsForTheFadeTheExitEffectAndTheFieldTask) {
    W::flags.set(c, w, 0x100000);
    busy[addr_of::SWEF_FadeSync] = 2, busy[at(M.SeffRows::query)] = 1, busy[at(M.FMAP_TaskClose)] = 2;
    // Each busy answer costs one frame: the usual two and 2 + 1 + 2 make seven.
    EXPECT_EQ(change_frames(), 7);
    EXPECT_EQ(calls_to(at(M.SeffRows::query))[0].a[0], 11u);
    EXPECT_EQ(calls_to(at(M.EVPF_PachiStop)).size(), 1u);  // step 0 ran once
}

TEST_F(MapAreaChangeTest, TheOldMusicStopsOnlyWhenTheNewAreaPlaysAnother) {
    struct Case {
        u8 vehicle;
        // With vehicle byte 0x80 the music in play is slot0, otherwise area_bgm. That is why 9
        // stops in the case where area_bgm and next are both 30.
        s32 slot0, area_bgm, st, next;
        u32 flags;
        u8 keep_byte;
        s32 keep;
        s32 stopped;  // -1 none
        u32 flags_set;
    } cases[] = {
        {0, 0, 30, 1, 30, 0, 0, 0, -1, 0},          // the same music plays on
        {0, 0, 30, 2, 31, 0, 0, 0, 30, 0x1},        // another one
        {0, 0, 30, 1, 3, 0, 0, 0, 30, 0x5},         // music 3 is kept for the event state
        {0, 0, 30, 1, 31, 0, 0, 1, -1, 0},          // variable 102 keeps it
        {0, 0, 30, 0, 31, 0, 0, 0, -1, 0},          // nothing plays
        {0, 0, -1, 1, 31, 0, 0, 0, -1, 0},          // no music in the area
        {0x80, 9, 30, 1, 30, 0, 0, 0, 9, 0x1},      // slot 0 holds the music in play
        {0, 0, 30, 1, -1, 0, 0, 0, -1, 0},          // no new music: the old plays on
        {0, 0, 30, 1, -1, 0x10000, 0, 0, 30, 0x1},  // ... unless the area changes
        {0, 0, 30, 1, -1, 0x10000, 1, 0, -1, 0},    // ... and the keep byte is clear
    };
    for (const Case& k : cases) {
        // A new work for each case, so the step reached by the case before does not carry over.
        w = main_work();
        calls.clear();
        CMMF_LocationRec::kind.set(c, w + 24, 2);
        W::flags.set(c, w, k.flags);
        GlbVehicle.set(c, k.vehicle);
        GlbMapSound.set(c, 0, k.slot0);
        GlbSoundKeep.set(c, k.keep_byte);
        wr32(c, at(M.CMMF_AreaBgmNo), (u32)k.area_bgm);
        // Cleared so that a 3 found below was saved by this very case.
        wr32(c, at(M.CMMF_SavedBgmNo), 0);
        stat = k.st, next_bgm = k.next, keep0 = k.keep;
        // One frame is enough, as the choice about the music falls in the first.
        run(M.CMMF_StateAreaChange, {w});
        auto stops = calls_to(addr_of::SNDDRV_StopSound);
        ASSERT_EQ(stops.size(), k.stopped < 0 ? 0u : 1u) << k.area_bgm << " " << k.next;
        if (k.stopped >= 0) EXPECT_EQ(stops[0].a[0], (u64)k.stopped);
        // 0x1 goes with a stopped music and 0x4 with a saved one. The mask leaves out 0x10000,
        // which a case may set itself.
        EXPECT_EQ(W::flags.get(c, w) & 0x5, k.flags_set) << k.area_bgm << " " << k.next;
        EXPECT_EQ(rd32(c, at(M.CMMF_SavedBgmNo)), k.flags_set & 0x4 ? 3u : 0u);
    }
}

TEST_F(MapAreaChangeTest, AStepBeyondTheLastDoesNothing) {
    // Step 6 is the first without work: the state answers 1, as a waiting frame does, and makes no
    // logged call.
    W::step.set(c, w, 6);
    calls.clear();
    EXPECT_EQ(run(M.CMMF_StateAreaChange, {w}), 1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
