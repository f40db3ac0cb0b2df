// The scene-model commands: body and head motions, seeking, the status
// polls, walks, runs and flights to points and entrances, faces and
// shadows, each on one NPC record of a faked area.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "game/fmap/npc/scene_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
using Rec = FMAP_NpcRec;
using Anim = FMAP_AnimeState;
using F = FMAP_NpcFlag;

// Nothing is stored at the two chain addresses; the faked searches just compare them with the
// pointer they are handed. The head buffers lie 32 bytes apart from HEAD_BUF, so slot 3 is at
// HEAD_BUF + 96.
constexpr u32 AREA = 0x1D00100, REC = 0x1D01000, POINT = 0x1D02000, MODEL = 0x1D03000, HEAD_BUF = 0x1D04000;
constexpr u32 NPC_CHAIN = 0x1D00800, MODEL_CHAIN = 0x1D00900;
constexpr s16 SCENE = 7;

// Sets up one record that answers to scene id 7. The commands reach it through the faked chunk
// search, which returns null for another id; the tests use 8 as the absent model. The fakes read
// the members below through `this`, so a test changes a member and the next run sees the new
// value.
class SceneMotionTest : public NpcFixture {
protected:
    s16 scene = SCENE;             // the scene id the area's record answers to
    std::map<s32, s32> kinds;      // id kinds; others 0
    float duration = 1.0f;         // of every animation
    // These are the raw answers of the two faked end checks: 0 while something still runs, 1 once
    // it has ended. The status polls report the opposite sense, 1 for busy.
    s32 anime_end = 0, move_end = 1;

    void SetUp() override {
        NpcFixture::SetUp();
        make_task();
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        // The commands take their chain pointers from these two words of the area, so both must be
        // filled before a command runs.
        wr32(c, AREA + FMAP_AreaDir::npcList.off, NPC_CHAIN);
        wr32(c, AREA + FMAP_AreaDir::modelList.off, MODEL_CHAIN);
        fake(fn(N.FMAP_SerchChunkID), [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 0), NPC_CHAIN);
            ret(c, arg<s16>(c, 2) == scene ? REC : 0u);
        });
        // Testing count first keeps a lookup of an unknown id from adding an entry to the map.
        fake(fn(N.FMAP_ChkID), [this](EeCtx* c) { ret(c, kinds.count(arg<s16>(c, 0)) ? kinds[arg<s16>(c, 0)] : 0); });
        fake(fn(N.FMAP_setNpcAnime));
        fake(fn(N.FMAP_chkNpcAnimeIsEnd), [this](EeCtx* c) { ret(c, anime_end); });
        fake(fn(N.FMAP_chkNpcMoveIsEnd), [this](EeCtx* c) { ret(c, move_end); });
        fake(fn(N.FMAP_setNpcMoveXZ));
        // The made-up number carries both arguments, so a test can tell what was asked: model 5
        // with basic motion 2 gives 6000 + 50 + 2 = 6052.
        fake(fn(R.FMAP_getMotionNo), [](EeCtx* c) { ret(c, 6000 + 10 * arg<s32>(c, 0) + arg<s32>(c, 1)); });
        fake(addr_of::B3D_GetAnimationDuration, [this](EeCtx* c) { ret(c, duration); });
        // Model 99 is the one without a blink handle; a test gives the record this id to have it
        // refused a head slot.
        fake(fn(N.EVPF_PachiGetHandle), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 99 ? -1 : 3); });
        fake(fn(N.HFaceAnimGetBuf), [](EeCtx* c) { ret(c, HEAD_BUF + 32 * arg(c, 0)); });
        // The whole record is zeroed first and the "none" fields are set to -1 after it; the other
        // way round the clear would wipe them.
        for (u32 k = 0; k < Rec::SIZE; k += 4) wr32(c, REC + k, 0);
        // In these fields -1 means none, because 0 is a real value: head motion 4800 is stored as
        // index 0, and the first head buffer is slot 0.
        for (auto f : {Rec::standAnim, Rec::reqAnim, Rec::headOnce, Rec::headLoop, Rec::headShown, Rec::headBuf})
            f.set(c, REC, -1);
        for (auto f : {Anim::motion, Anim::handle, Anim::nextMotion, Anim::nextHandle}) f.set(c, REC + Rec::anime, -1);
        // Model id 5 differs from scene id 7 on purpose, so that a lookup by the wrong one of the
        // two shows in the results.
        Rec::id.set(c, REC, 5);
    }
    // Address of a table with one byte per head slot, nonzero while the slot is taken.
    u32 used() const { return global(R.FMAP_neckSlotTbl_hi); }
    std::vector<FakeCall> anime_calls() const { return calls_to(fn(N.FMAP_setNpcAnime)); }
    u16 flags() { return Rec::flags.get(c, REC); }
};

// ---- Body motions --------------------------------------------------------------------

TEST_F(SceneMotionTest, PlayStartsABodyMotionAtOnceAndHoldsTheModel) {
    run(N.FMAP_playMotionModel, {SCENE, 42});
    auto a = anime_calls();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].a[0], REC);
    EXPECT_EQ((s32)a[0].a[1], 42);
    // The third argument is 1 for a motion started by play and 0 for the one that the cancel test
    // below expects.
    EXPECT_EQ(a[0].a[2], 1u);
    EXPECT_EQ(a[0].f[0], 1.0f);
    EXPECT_EQ(a[0].f[1], 999.0f);
    EXPECT_EQ(flags(), F::HELD);

    // An absent model: nothing.
    Rec::flags.set(c, REC, 0);
    // The recorded calls are not cleared here, so the count of 1 that follows is still the call of
    // the first run.
    run(N.FMAP_playMotionModel, {8, 42});
    EXPECT_EQ(anime_calls().size(), 1u);
    EXPECT_EQ(flags(), 0);
}

TEST_F(SceneMotionTest, PlayOfAHeadMotionLeavesTheBodyAndItsHoldAlone) {
    Rec::headLoop.set(c, REC, 3);
    // The return table has one 2-byte motion number per pose. The record's pose is 3, so leaving
    // it must queue motion 4810.
    wr16(c, at(N.FMAP_NeckReturnTbl) + 2 * 3, 4810);
    run(N.FMAP_playMotionModel, {SCENE, 4801});
    EXPECT_TRUE(anime_calls().empty());
    EXPECT_EQ(flags(), 0);
    // Head motions are stored as their distance from 4800: 4801 becomes pose 1, and the return
    // motion 4810 becomes one-shot 10.
    EXPECT_EQ(Rec::headLoop.get(c, REC), 1);
    EXPECT_EQ(Rec::headShown.get(c, REC), -1);
    EXPECT_EQ(Rec::headOnce.get(c, REC), 10);
    // The record came without a head slot, so the command also had to claim one, here the first.
    EXPECT_EQ(Rec::headBuf.get(c, REC), 0);
}

TEST_F(SceneMotionTest, TheBasicMotionByTheModelsKind) {
    struct Case {
        s32 kind;
        s16 taiki;
        s32 played;  // -1 none
    };
    const Case cases[] = {
        {0, 33, 33},       {0, -1, 6052},  // a character: its standing animation, else basic motion 2
        {1, 33, 6051},     {1, -1, 6051},  // a Vrek model: basic motion 1 whatever it stands in
        {10, 33, 33},      {10, -1, -1},   // a ship: its standing animation only
        {4, 33, -1},       {8, 33, -1},
    };
    for (const Case& k : cases) {
        calls.clear();
        // The kind is set for the record's model id 5, while scene id 7 stays at kind 0. A lookup
        // by scene id would therefore treat each row as a character.
        kinds[5] = k.kind;
        Rec::standAnim.set(c, REC, k.taiki);
        // A marker value: it must survive when no motion is played and become 0 when one starts.
        wr32(c, REC + 124, 0xC0FFEE);
        run(N.FMAP_playKihonMotionModel, {SCENE});
        auto a = anime_calls();
        if (k.played == -1) {
            EXPECT_TRUE(a.empty()) << k.kind;
            EXPECT_EQ(rd32(c, REC + 124), 0xC0FFEEu) << k.kind;
            continue;
        }
        ASSERT_EQ(a.size(), 1u) << k.kind;
        EXPECT_EQ((s32)a[0].a[1], k.played) << k.kind;
        EXPECT_EQ(a[0].a[2], 1u);
        EXPECT_EQ(rd32(c, REC + 124), 0u) << "no sound cues";
        EXPECT_EQ(flags(), 0);
    }
}

TEST_F(SceneMotionTest, CancelReturnsToTheStandingAnimationWithoutRestart) {
    // The record still has -1 as its standing animation from SetUp, and that value reaches the
    // anime call as it is.
    run(N.FMAP_cancelMotionModel, {SCENE});
    auto a = anime_calls();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ((s32)a[0].a[1], -1) << "passed unchecked";
    EXPECT_EQ(a[0].a[2], 0u);
}

TEST_F(SceneMotionTest, TaikiSetsTheStandingAnimationOrAOneShotHeadMotion) {
    struct Case {
        s16 motion, req_before;
        s16 taiki, req, once;
    };
    const Case cases[] = {
        {50, -1, 50, 50, -1},    // no request yet: it starts at once
        {50, 20, 50, 20, -1},    // the requested animation keeps playing
        {4805, -1, -1, -1, 5},   // a head motion, played once at the next step
    };
    for (const Case& k : cases) {
        // The three fields are reset for each row, since the previous row may have written them
        // and -1 is what "untouched" looks like here.
        Rec::standAnim.set(c, REC, -1), Rec::reqAnim.set(c, REC, k.req_before), Rec::headOnce.set(c, REC, -1);
        run(N.FMAP_taikiMotionModel, {SCENE, (u32)k.motion});
        EXPECT_EQ(Rec::standAnim.get(c, REC), k.taiki) << k.motion;
        EXPECT_EQ(Rec::reqAnim.get(c, REC), k.req) << k.motion;
        EXPECT_EQ(Rec::headOnce.get(c, REC), k.once) << k.motion;
    }
    // The command just writes the record; no row may start an animation itself.
    EXPECT_TRUE(anime_calls().empty());
}

TEST_F(SceneMotionTest, SeekWrapsTheShownTrackByWholeDurations) {
    struct Case {
        s16 main_handle, next_handle;
        float time, step, length;
        float main_after, next_after;
    };
    // The sum of time and step is brought into 0..length by whole lengths. First row: 0.3 - 2.5 =
    // -2.2, and adding 1.0 three times gives 0.8. Third row: 0.5 + 2.2 = 2.7, less 2.0 leaves 0.7.
    // The sum 1.0 in the second row is not wrapped, so the upper bound belongs to the range.
    const Case cases[] = {
        {0x0003, -1, 0.3f, -2.5f, 1.0f, 0.8f, 0.0f},      // back over two whole durations
        {0x0003, -1, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f},       // exactly on the duration: kept
        {0x0003, -1, 0.5f, 2.2f, 1.0f, 0.7f, 0.0f},       // forward past it
        {0x0003, (s16)0x8004, 0.5f, 0.25f, 1.0f, 0.5f, 0.75f}, // a fade: the incoming track
        {-1, -1, 0.5f, 0.25f, 1.0f, 0.5f, 0.5f},          // nothing plays
        {0x0003, -1, 0.5f, -1.0f, 0.0f, 0.0f, 0.0f},      // no duration to wrap by: phase 0
        {0x0003, -1, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        calls.clear();
        u32 a = REC + Rec::anime;
        Anim::handle.set(c, a, k.main_handle), Anim::nextHandle.set(c, a, k.next_handle);
        // Without a fade the incoming track starts at 0 and must stay there. With one, both tracks
        // start at the same time, so the row shows that the main track keeps 0.5 while the
        // incoming one moves to 0.75.
        Anim::time.set(c, a, k.time), Anim::nextTime.set(c, a, k.next_handle == -1 ? 0.0f : k.time);
        // When nothing plays, both times start at 0.5, so a write to either of them would show.
        if (k.main_handle == -1) Anim::nextTime.set(c, a, k.time);
        duration = k.length;
        // The step is a float argument and travels in register f12; the braces of run carry the
        // integer arguments.
        c->f[12] = k.step;
        run(N.FMAP_seekMotionModel, {SCENE});
        EXPECT_FLOAT_EQ(Anim::time.get(c, a), k.main_after) << k.time << " " << k.step << " " << k.length;
        EXPECT_FLOAT_EQ(Anim::nextTime.get(c, a), k.next_after) << k.time << " " << k.step << " " << k.length;
        // The duration must be asked for the track being moved, with the top bit of its handle
        // removed: 0x8004 is looked up as 4.
        for (const FakeCall& d : calls_to(addr_of::B3D_GetAnimationDuration))
            EXPECT_EQ(d.a[0], (u32)((k.next_handle != -1 ? k.next_handle : k.main_handle) & 0x7FFF));
    }
}

// A time that a whole duration no longer changes can never be wrapped into
// 0..duration: infinite and NaN steps (the largest float by the FPU's
// rules), steps far too large for the duration and durations far too small
// for the time end the seek at 0; a far but finite wrap keeps its result.
TEST_F(SceneMotionTest, SeekEndsOnTimesNoWholeDurationMoves) {
    constexpr float INF = std::numeric_limits<float>::infinity(), NaN = std::numeric_limits<float>::quiet_NaN();
    // Single precision explains the zero rows: 1.5 - 1e-30 is still 1.5, so subtracting the length
    // again and again would not end. The last two rows do end: 0.5 + 1000.25 = 1000.75 leaves
    // 0.75, and 0.5 - 1000.25 = -999.75 plus 1000 gives 0.25.
    struct Case {
        float step, length, after;
    } cases[] = {
        {INF, 1.0f, 0.0f},   {-INF, 1.0f, 0.0f},    {NaN, 1.0f, 0.0f},    {-NaN, 1.0f, 0.0f},
        {1e30f, 1.0f, 0.0f}, {-1e30f, 1.0f, 0.0f},  {1.0f, 1e-30f, 0.0f}, {-1.0f, 1e-30f, 0.0f},
        {1000.25f, 1.0f, 0.75f}, {-1000.25f, 1.0f, 0.25f},  // a thousand whole durations either way
    };
    u32 a = REC + Rec::anime;
    // The incoming handle is still -1 from SetUp, so the seek works on the main track.
    Anim::handle.set(c, a, 0x0003);
    for (const Case& k : cases) {
        Anim::time.set(c, a, 0.5f);
        duration = k.length;
        c->f[12] = k.step;
        run(N.FMAP_seekMotionModel, {SCENE});
        // An exact comparison is possible because 0.5, 1000.25 and the sums are all exact in
        // binary.
        EXPECT_EQ(Anim::time.get(c, a), k.after) << k.step << " " << k.length;
    }
}

TEST_F(SceneMotionTest, StatMotionFollowsTheStandingAnimationOrTheEndBit) {
    struct Case {
        s16 taiki, next, main, handle;
        s32 end, result;
    };
    // The top bit of the handle marks a repeating motion. The cast is needed since 0x8003 does not
    // fit a signed 16-bit value.
    constexpr s16 LOOP = (s16)0x8003;
    // A result of 1 means still busy. The end column is set against the expected answer wherever
    // it must not count: the fade row says "ended" and still gives 1, and the row back in standing
    // animation 10 says "not ended" and still gives 0.
    const Case cases[] = {
        {-1, -1, 12, LOOP, 0, 1}, {-1, -1, 12, LOOP, 1, 0},  // no standing animation: the end bit
        {10, 12, 12, 0x0003, 1, 1},                              // a fade runs
        {10, -1, -1, 0x0003, 0, 0}, {10, -1, 10, 0x0003, 0, 0},  // nothing, or back standing
        {10, -1, 12, -1, 1, 1},     {10, -1, 12, 0x0003, 1, 1},  // played once: until back standing
        {10, -1, 12, LOOP, 0, 1}, {10, -1, 12, LOOP, 1, 0},  // repeating: the end bit
    };
    u32 a = REC + Rec::anime;
    for (const Case& k : cases) {
        Rec::standAnim.set(c, REC, k.taiki);
        Anim::nextMotion.set(c, a, k.next), Anim::motion.set(c, a, k.main), Anim::handle.set(c, a, k.handle);
        anime_end = k.end;
        EXPECT_EQ(run(N.FMAP_statMotionModel, {SCENE}), k.result)
            << k.taiki << " " << k.next << " " << k.main << " " << k.handle << " " << k.end;
    }
    EXPECT_EQ(run(N.FMAP_statMotionModel, {8}), 0);
}

// ---- Head motions --------------------------------------------------------------------

TEST_F(SceneMotionTest, PlayNeckTakesTheFirstFreeHeadSlot) {
    // Slots 0 and 1 are marked as taken, so the search has to pass over them and claim slot 2.
    wr8(c, used() + 0, 1), wr8(c, used() + 1, 1);
    run(N.FMAP_playNeckModel, {SCENE, 4802});
    EXPECT_EQ(Rec::headBuf.get(c, REC), 2);
    EXPECT_EQ(rd8(c, used() + 2), 1u);
    EXPECT_EQ(Rec::headLoop.get(c, REC), 2);
    EXPECT_EQ(Rec::headShown.get(c, REC), -1);
    EXPECT_EQ(Rec::headOnce.get(c, REC), -1) << "no previous pose";
    // With a head slot to play in, the model is not held; the hold is what the next two tests see
    // when the head motion cannot be taken.
    EXPECT_EQ(flags(), 0);
    // The slot stays: the next request takes none.
    run(N.FMAP_playNeckModel, {SCENE, 4803});
    EXPECT_EQ(Rec::headBuf.get(c, REC), 2);
    EXPECT_EQ(rd8(c, used() + 3), 0u);
}

TEST_F(SceneMotionTest, PlayNeckWithoutAHeadSlotOnlyHoldsTheModel) {
    struct Case {
        const char* what;
        s16 model, motion;
        bool full;
    };
    const Case cases[] = {
        {"a character that does not blink", 99, 4801, false},
        {"every one of the 24 slots taken", 5, 4801, true},
    };
    for (const Case& k : cases) {
        Rec::flags.set(c, REC, 0), Rec::id.set(c, REC, k.model), Rec::headBuf.set(c, REC, -1);
        // The byte after the 24 slots is written as free, so a search running one too far would
        // claim it and be noticed below.
        for (u32 i = 0; i < 25; i++) wr8(c, used() + i, k.full && i < 24 ? 1 : 0);
        run(N.FMAP_playNeckModel, {SCENE, (u32)k.motion});
        EXPECT_EQ(flags(), F::HELD) << k.what;
        EXPECT_EQ(Rec::headBuf.get(c, REC), -1) << k.what;
        EXPECT_EQ(Rec::headLoop.get(c, REC), -1) << k.what;
        EXPECT_EQ(rd8(c, used() + 24), 0u) << k.what << ": no 25th slot";
        // The poll answers "finished" without a slot, so a caller that waits for the head motion
        // is not kept waiting.
        EXPECT_EQ(run(N.FMAP_statNeckModel, {SCENE}), 0) << k.what;
    }
}

TEST_F(SceneMotionTest, PlayNeckRecordsOnlyHeadMotions) {
    // The record already has a head slot, so the refusals below come from the motion number alone.
    Rec::headBuf.set(c, REC, 4);
    // The accepted range is 4800 to 4839: 4799 and 4840 are its nearest neighbours outside, and
    // 4839, tried afterwards, is stored as 39.
    for (s16 m : {4799, 4840, 100}) {
        Rec::flags.set(c, REC, 0);
        run(N.FMAP_playNeckModel, {SCENE, (u32)m});
        EXPECT_EQ(flags(), F::HELD) << m;
        EXPECT_EQ(Rec::headLoop.get(c, REC), -1) << m;
    }
    run(N.FMAP_playNeckModel, {SCENE, 4839});
    EXPECT_EQ(Rec::headLoop.get(c, REC), 39);
}

TEST_F(SceneMotionTest, PlayNeckPlaysTheReturnOutOfThePreviousPoseFirst) {
    u32 back = at(N.FMAP_NeckReturnTbl);
    // The entry is chosen by the pose being left, not by the new one. Pose 1 returns by 4820, pose
    // 2 by 4830, and -1 in entry 3 stands for no return motion.
    wr16(c, back + 2 * 1, 4820), wr16(c, back + 2 * 2, 4830), wr16(c, back + 2 * 3, -1);
    // This is a plausible head motion, so a read beyond the table would show up as one-shot 11 for
    // pose 45.
    wr16(c, back + 2 * 45, 4811);  // past the table's 40 entries
    Rec::headBuf.set(c, REC, 0);
    // Two requests in one frame: the second replaces the first, whose
    // return motion stays waiting.
    Rec::headLoop.set(c, REC, 1);
    run(N.FMAP_playNeckModel, {SCENE, 4802});
    run(N.FMAP_playNeckModel, {SCENE, 4803});
    EXPECT_EQ(Rec::headLoop.get(c, REC), 3);
    // 4820 - 4800 = 20 comes from the first request, which left pose 1. The second one leaves pose
    // 2, whose return would be 30, but the waiting one-shot is not overwritten.
    EXPECT_EQ(Rec::headOnce.get(c, REC), 20);
    // A pose without return motion, and a pose index outside the table.
    for (s16 pose : {3, 45, -2}) {
        // The one-shot is emptied again for each pose, because a waiting one would hide whether
        // the table was used.
        Rec::headLoop.set(c, REC, pose), Rec::headOnce.set(c, REC, -1);
        run(N.FMAP_playNeckModel, {SCENE, 4800});
        EXPECT_EQ(Rec::headOnce.get(c, REC), -1) << pose;
        EXPECT_EQ(Rec::headLoop.get(c, REC), 0) << pose;
    }
}

TEST_F(SceneMotionTest, AHeadSlotNumberOutsideTheTableIsNone) {
    Rec::headBuf.set(c, REC, 30);
    // The wanted pose 2 differs from the shown pose 1, which for a valid slot means "not started
    // yet" and a result of 1. The 0 expected next proves that the slot number is checked before
    // the poses.
    Rec::headLoop.set(c, REC, 2), Rec::headShown.set(c, REC, 1);
    EXPECT_EQ(run(N.FMAP_statNeckModel, {SCENE}), 0);
    run(N.FMAP_playNeckModel, {SCENE, 4801});
    EXPECT_EQ(Rec::headBuf.get(c, REC), 0) << "a slot of its own";
    EXPECT_EQ(rd8(c, used() + 0), 1u);
}

TEST_F(SceneMotionTest, StatNeckUntilTheHeadBufferReachesItsDuration) {
    struct Case {
        s16 req, started, once;
        float time, length;
        s32 result;
    };
    // The first two rows have a buffer that already stands at its end, yet the answer is 1: an
    // unstarted pose or a waiting one-shot counts before the time is looked at.
    const Case cases[] = {
        {2, -1, -1, 1.0f, 1.0f, 1},  // not started yet
        {2, 2, 5, 1.0f, 1.0f, 1},    // a one-shot motion still to play
        {2, 2, -1, 0.5f, 1.0f, 1},   // playing
        {2, 2, -1, 1.0f, 1.0f, 0},   // ended
    };
    Rec::headBuf.set(c, REC, 3);
    for (const Case& k : cases) {
        Rec::headLoop.set(c, REC, k.req), Rec::headShown.set(c, REC, k.started), Rec::headOnce.set(c, REC, k.once);
        // Slot 3 begins at HEAD_BUF + 96; its duration is at +4 and its current time at +8.
        st<float>(c, HEAD_BUF + 32 * 3 + 8, k.time), st<float>(c, HEAD_BUF + 32 * 3 + 4, k.length);
        EXPECT_EQ(run(N.FMAP_statNeckModel, {SCENE}), k.result) << k.req << " " << k.started << " " << k.once;
    }
    // Now the search for the head buffer gives null. The poses still match from the last row and
    // the stored time goes back to 0, so reading the old buffer would answer 1 instead of 0.
    fake(fn(N.HFaceAnimGetBuf), [](EeCtx* c) { ret(c, 0); });
    st<float>(c, HEAD_BUF + 32 * 3 + 8, 0.0f);
    EXPECT_EQ(run(N.FMAP_statNeckModel, {SCENE}), 0);
    EXPECT_EQ(run(N.FMAP_statNeckModel, {8}), 0);
    run(N.FMAP_cancelNeckModel, {SCENE});
    EXPECT_EQ(Rec::headLoop.get(c, REC), 2) << "a cancel changes nothing";
}

// ---- Walks, runs and flights ---------------------------------------------------------

class SceneMoveTest : public SceneMotionTest {
protected:
    s32 point_no = 4;  // the one placement point of the area
    void SetUp() override {
        SceneMotionTest::SetUp();
        // Points are looked up by number in the same chain as the records, with -1 as the third
        // argument.
        fake(fn(N.FMAP_SerchModelID), [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 0), NPC_CHAIN);
            EXPECT_EQ(arg<s32>(c, 2), -1);
            ret(c, arg<s16>(c, 1) == point_no ? POINT : 0u);
        });
        // Components 0 and 2 are the ground coordinates: point 4 lies at x 3, z 4.
        FMAP_PlacePoint::pos.set(c, POINT, 0, 3.0f), FMAP_PlacePoint::pos.set(c, POINT, 2, 4.0f);
        // Entrance 9 is the one known here. The position is returned through pointers for x and z,
        // and the result tells whether the entrance was found.
        fake(fn(R.FMAP_GetPlayerIriguchiPosition), [](EeCtx* c) {
            if (arg<s16>(c, 0) != 9) return ret(c, 0);
            EXPECT_EQ(arg(c, 2), 0u) << "no height wanted";
            st<float>(c, arg(c, 1), -6.0f), st<float>(c, arg(c, 3), 8.0f);
            ret(c, 1);
        });
        // The record starts away from both the point and the entrance, so a flight to either has a
        // way to go. The height 2.5 is distinctive enough to recognise when it is copied.
        Rec::x.set(c, REC, 1.0f), Rec::y.set(c, REC, 2.5f), Rec::z.set(c, REC, 1.0f);
    }
    void target(float x, float y, float z) {
        Rec::moveX.set(c, REC, x), Rec::moveY.set(c, REC, y), Rec::moveZ.set(c, REC, z);
    }
};

TEST_F(SceneMoveTest, SpeedsByTheKindOfTheSceneId) {
    struct Case {
        // Held by reference because the loop tells walks from flights by comparing the address of
        // the command.
        const Off& cmd;
        s32 kind;
        u32 speed;  // float bits; 0 = refused
    };
    // Speeds are compared as float bits, so a constant that is off in its last digit fails. The
    // flight speed of kind 10 is exactly twice that of kind 1: 0x403D9616 is 0x3FBD9616 with the
    // exponent one higher.
    const Case cases[] = {
        {N.FMAP_setWalkModel, 0, 0x3D8EB309}, {N.FMAP_setWalkModel, 1, 0x3E15DA89},
        {N.FMAP_setWalkModel, 10, 0x3E15DA89}, {N.FMAP_setRunModel, 0, 0x3E3851EC},
        {N.FMAP_setRunModel, 1, 0x3FBD9616},  {N.FMAP_setRunModel, 10, 0x3FBD9616},
        {N.FMAP_setFlyModel, 0, 0x3E3851EC},  {N.FMAP_setFlyModel, 1, 0x3FBD9616},
        {N.FMAP_setFlyModel, 10, 0x403D9616}, {N.FMAP_setFlyModel4, 10, 0x403D9616},
        {N.FMAP_setWalkModel, 4, 0},          {N.FMAP_setRunModel, 8, 0},
        {N.FMAP_setFlyModel, 7, 0},           {N.FMAP_setFlyModel4, -1, 0},
    };
    Rec::id.set(c, REC, 500);  // the record's own model id does not count
    // Kind 4 is refused for a walk, so a lookup by the record's model id would make the first rows
    // fail.
    kinds[500] = 4;
    for (const Case& k : cases) {
        calls.clear();
        kinds[SCENE] = k.kind;
        Rec::flags.set(c, REC, 0), Rec::speed.set(c, REC, 0.0f);
        target(0.0f, 0.0f, 0.0f);
        // The free-point flight takes its target from these two registers, the others from the
        // point number. Both name x 3, z 4, so one set of expectations serves all four commands.
        c->f[12] = 3.0f, c->f[13] = 4.0f;
        run(k.cmd, {SCENE, (u32)point_no});
        auto moves = calls_to(fn(N.FMAP_setNpcMoveXZ));
        bool walk = &k.cmd == &N.FMAP_setWalkModel || &k.cmd == &N.FMAP_setRunModel;
        if (!k.speed) {
            EXPECT_TRUE(moves.empty()) << k.cmd.name << " " << k.kind;
            EXPECT_EQ(flags(), 0) << k.cmd.name << " " << k.kind;
            // A refused command must leave even the target alone.
            EXPECT_EQ(Rec::moveX.get(c, REC), 0.0f) << k.cmd.name << " " << k.kind;
        } else if (walk) {
            ASSERT_EQ(moves.size(), 1u) << k.cmd.name << " " << k.kind;
            EXPECT_EQ(moves[0].a[0], REC);
            EXPECT_EQ(moves[0].f[0], 3.0f);
            EXPECT_EQ(moves[0].f[1], 4.0f);
            EXPECT_EQ(float_bits(moves[0].f[2]), k.speed) << k.cmd.name << " " << k.kind;
            EXPECT_EQ(flags(), F::MOVE_MOD | F::PLACED);
        } else {
            // Flights write speed and target into the record themselves, whereas walks and runs
            // hand them to the move routine.
            EXPECT_EQ(float_bits(Rec::speed.get(c, REC)), k.speed) << k.cmd.name << " " << k.kind;
            EXPECT_EQ(Rec::moveX.get(c, REC), 3.0f);
            EXPECT_EQ(Rec::moveZ.get(c, REC), 4.0f);
        }
    }
}

TEST_F(SceneMoveTest, AWalkToAPointTheAreaLacksStartsNothing) {
    for (const Off* cmd : {&N.FMAP_setWalkModel, &N.FMAP_setRunModel}) {
        run(*cmd, {SCENE, 5});
        // The reverse of the run before: the point exists, but the model does not.
        run(*cmd, {8, (u32)point_no});
    }
    EXPECT_TRUE(calls_to(fn(N.FMAP_setNpcMoveXZ)).empty());
    EXPECT_EQ(flags(), 0);
}

TEST_F(SceneMoveTest, FlyToAPointAnEntranceOrTheTargetItHas) {
    struct Case {
        s16 to;
        float x, z;
    };
    // Number 4 is a placement point, 9 an entrance, and 11 is neither, so that flight keeps the x
    // 20 and z 30 already in the record.
    const Case cases[] = {{4, 3.0f, 4.0f}, {9, -6.0f, 8.0f}, {11, 20.0f, 30.0f}};
    for (const Case& k : cases) {
        // A bit unrelated to the flight is set beforehand, to show that the command adds its flags
        // and does not replace the word.
        Rec::flags.set(c, REC, 0x0001);
        target(20.0f, 99.0f, 30.0f);
        Rec::moveTarget.set(c, REC, 12);
        run(N.FMAP_setFlyModel, {SCENE, (u32)k.to});
        EXPECT_EQ(Rec::moveX.get(c, REC), k.x) << k.to;
        EXPECT_EQ(Rec::moveZ.get(c, REC), k.z) << k.to;
        EXPECT_EQ(Rec::moveY.get(c, REC), k.to == 11 ? 99.0f : 2.5f) << k.to << ": the current height when aimed";
        EXPECT_EQ(Rec::moveTarget.get(c, REC), -1);
        EXPECT_EQ(float_bits(Rec::speed.get(c, REC)), 0x3E3851EC);
        EXPECT_EQ(flags(), 0x0001 | F::HELD | F::PLACED | F::MOVE_MOD | F::SHIP_TRAVEL) << k.to;
    }
}

TEST_F(SceneMoveTest, AFlightThatIsThereAlreadyDoesNotTravel) {
    // The record is put exactly on point 4, so the target equals the position and the travel flag
    // must stay off.
    Rec::x.set(c, REC, 3.0f), Rec::z.set(c, REC, 4.0f);
    run(N.FMAP_setFlyModel, {SCENE, (u32)point_no});
    EXPECT_EQ(flags(), F::HELD | F::PLACED | F::MOVE_MOD);
    move_end = 1;
    EXPECT_EQ(run(N.FMAP_statMoveModel, {SCENE}), 0);
    // The free-point flight does not hold the model for the event.
    Rec::flags.set(c, REC, 0);
    c->f[12] = 3.0f, c->f[13] = 4.0f;
    run(N.FMAP_setFlyModel4, {SCENE});
    EXPECT_EQ(flags(), F::PLACED | F::MOVE_MOD);
    // Half a unit away from the record's x of 3.0 is enough to make it travel.
    c->f[12] = 3.5f;
    run(N.FMAP_setFlyModel4, {SCENE});
    EXPECT_EQ(flags(), F::PLACED | F::MOVE_MOD | F::SHIP_TRAVEL);
    EXPECT_EQ(Rec::moveX.get(c, REC), 3.5f);
    EXPECT_EQ(Rec::moveY.get(c, REC), 2.5f);
}

TEST_F(SceneMoveTest, FlightOfMinusOneMovesThePartysShip) {
    kinds[740] = 10;
    scene = 740;
    // Vehicle byte 130 stands for ship 740, so the id -1 has to be turned into 740 before the
    // record and its kind are looked up. The speed of kind 10 shows that both lookups used it.
    GlbVehicle.set(c, 130);
    run(N.FMAP_setFlyModel, {(u32)-1, (u32)point_no});
    EXPECT_EQ(float_bits(Rec::speed.get(c, REC)), 0x403D9616);
    // No ship: the id stays -1, of no kind, and nothing moves.
    scene = -1;
    kinds[-1] = -1;
    GlbVehicle.set(c, 0);
    Rec::flags.set(c, REC, 0);
    c->f[12] = 50.0f, c->f[13] = 60.0f;
    run(N.FMAP_setFlyModel4, {(u32)-1});
    EXPECT_EQ(flags(), 0);
    // The target still holds the point of the flight before it, since the refused one wrote
    // nothing.
    EXPECT_NE(Rec::moveX.get(c, REC), 50.0f);
}

TEST_F(SceneMoveTest, StatMoveWhileAMovementBehaviourRuns) {
    move_end = 0;
    EXPECT_EQ(run(N.FMAP_statMoveModel, {SCENE}), 1);
    move_end = 1;
    EXPECT_EQ(run(N.FMAP_statMoveModel, {SCENE}), 0);
    // The faked check would say "still moving", so the 0 can only come from the absent record.
    move_end = 0;
    EXPECT_EQ(run(N.FMAP_statMoveModel, {8}), 0) << "absent";
}

TEST_F(SceneMoveTest, FaceIsStoredAsItsIndexFrom4900) {
    run(N.FMAP_setFaceModel, {SCENE, 4900});
    EXPECT_EQ(Rec::blinkReq.get(c, REC), 0);
    run(N.FMAP_setFaceModel, {SCENE, 4913});
    // 4913 - 4900 = 13. The run for the absent model 8 that follows must leave this value in
    // place.
    EXPECT_EQ(Rec::blinkReq.get(c, REC), 13);
    run(N.FMAP_setFaceModel, {8, 4901});
    EXPECT_EQ(Rec::blinkReq.get(c, REC), 13);
}

TEST_F(SceneMoveTest, TheShadowSwitchAndTheSceneUpdate) {
    fake(fn(R.FMAP_MdlSerch), [](EeCtx* c) {
        EXPECT_EQ(arg(c, 0), MODEL_CHAIN);
        ret(c, arg<s16>(c, 2) == 600 ? MODEL : 0u);
    });
    fake(fn(R.FMAP_execSceneModelCmd));
    struct Case {
        u16 before;
        u32 on;
        u16 after;
    };
    // The top bit means switched off and the other bits are kept: 0x0003 becomes 0x8003 and back.
    // Any nonzero argument, here also 7, switches on, and switching off twice changes nothing.
    const Case cases[] = {{0x0003, 0, 0x8003}, {0x8003, 1, 0x0003}, {0x0003, 7, 0x0003}, {0xFFFF, 0, 0xFFFF}};
    for (const Case& k : cases) {
        calls.clear();
        FMAP_ModelRec::shadowHandle.set(c, MODEL, k.before);
        run(N.FMAP_setKageModel, {600, k.on});
        EXPECT_EQ(FMAP_ModelRec::shadowHandle.get(c, MODEL), k.after) << k.before << " " << k.on;
        auto e = calls_to(fn(R.FMAP_execSceneModelCmd));
        // The model is updated even in the rows where the handle stays the same.
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].a[0], MODEL);
        EXPECT_EQ(e[0].a[1], 1u);
    }
    calls.clear();
    // No model has the number 601, so there must be no update with a null record.
    run(N.FMAP_setKageModel, {601, 0});
    EXPECT_TRUE(calls_to(fn(R.FMAP_execSceneModelCmd)).empty());
}
}  // namespace
