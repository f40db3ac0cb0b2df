// The NPC movement and turning commands: targets, flag bits and the
// immediate end when the NPC already stands at the target.
#include <gtest/gtest.h>

#include <cmath>

#include "support/game/fmap/npc/npc_world.h"

namespace {
using NR = FMAP_NpcRec;
using AS = FMAP_AnimeState;
constexpr u16 TURN = 0x0002, WALK = 0x0004, SLIDE = 0x0008, SHIFT = 0x0010, PLACED = 0x0200, HOLD = 0x0800;
constexpr float DEG = 0.017453292f;
}  // namespace

class MoveCommandTest : public NpcWorld {
protected:
    s32 move_end(u32 r) { return run(N.FMAP_chkNpcMoveIsEnd, {r}); }
    s32 look_end(u32 r) { return run(N.FMAP_chkNpcLookAtIsEnd, {r}); }
};

TEST_F(MoveCommandTest, EveryCommandRefusesRecordZero) {
    const Off* rows[] = {&N.FMAP_setNpcLookAtNpc, &N.FMAP_setNpcLookAtNpc2, &N.FMAP_setNpcLookAtPos,
                         &N.FMAP_setNpcLook,      &N.FMAP_setNpcMoveXZ,     &N.FMAP_setNpcSlidXZ,
                         &N.FMAP_setNpcShiftXYZ,  &N.FMAP_setNpcMoveNPC,    &N.FMAP_setNpcStop,
                         &N.FMAP_setNpcMoveOFF,   &N.FMAP_setNpcMoveAUTO,   &N.FMAP_chkNpcIdoHosei};
    npc(12, 12);
    for (const Off* row : rows) EXPECT_EQ(run(*row, {0, 12, 0x1C00000}), 0) << row->name;
    EXPECT_TRUE(calls_to(fn(R.FMAP_IdoHosei)).empty());
}

TEST_F(MoveCommandTest, MovesEndAtOnceOnlyWhereTheTargetIsReached) {
    struct Case {
        const Off& row;
        float x, z, speed;
        u16 bit;
        bool ended;
    };
    // The NPC stands at (2, 3) (height 1); a walk ends only on an exact
    // arrival, a slide or shift closer than one step (strictly).
    const Case cases[] = {
        {N.FMAP_setNpcMoveXZ, 2.0f, 3.0f, 0.0f, WALK, true},    {N.FMAP_setNpcMoveXZ, 2.001f, 3.0f, 5.0f, WALK, false},
        {N.FMAP_setNpcSlidXZ, 2.5f, 3.0f, 1.0f, SLIDE, true},   {N.FMAP_setNpcSlidXZ, 3.0f, 3.0f, 1.0f, SLIDE, false},
        {N.FMAP_setNpcSlidXZ, 2.0f, 3.0f, 0.0f, SLIDE, false},  {N.FMAP_setNpcShiftXYZ, 2.0f, 3.0f, 0.0f, SHIFT, true},
        {N.FMAP_setNpcShiftXYZ, 2.0f, 3.9f, 1.0f, SHIFT, true}, {N.FMAP_setNpcShiftXYZ, 2.0f, 4.0f, 1.0f, SHIFT, false},
    };
    for (const Case& k : cases) {
        u32 r = npc(12, 12, 2.0f, 3.0f);
        NR::y.set(c, r, 1.0f);
        bool xyz = &k.row == &N.FMAP_setNpcShiftXYZ;
        // The shift's y target is the NPC's own height here, so only x and z count.
        s32 v = xyz ? call<s32>(c, 0, fn(k.row), r, k.x, 1.0f, k.z, k.speed)
                    : call<s32>(c, 0, fn(k.row), r, k.x, k.z, k.speed);
        EXPECT_EQ(v, 1);
        EXPECT_EQ(flags(r) & (HOLD | k.bit), k.ended ? HOLD : (HOLD | k.bit)) << k.row.name << " " << k.x << " " << k.z;
        EXPECT_EQ(move_end(r), k.ended ? 1 : 0) << k.row.name;
        EXPECT_EQ(NR::moveTarget.get(c, r), -1);
        EXPECT_EQ(NR::movePos.get(c, r, 0), k.x);
        EXPECT_EQ(NR::movePos.get(c, r, 1), 1.0f);  // the walk and slide keep the NPC's height
        EXPECT_EQ(NR::movePos.get(c, r, 2), k.z);
        EXPECT_EQ(NR::speed.get(c, r), k.speed);
    }
}

TEST_F(MoveCommandTest, AShiftMarksTheModelTheNpcDrives) {
    u32 r = npc(12, 12), m = model(12, 3);
    FMAP_ModelRec::npcShift.set(c, m, 0x0001);
    EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcShiftXYZ), r, 5.0f, 0.0f, 0.0f, 1.0f), 1);
    EXPECT_EQ(FMAP_ModelRec::npcShift.get(c, m), 0x4001);
    u32 lone = npc(13, 13);  // no model record: the shift is set all the same
    EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcShiftXYZ), lone, 5.0f, 0.0f, 0.0f, 1.0f), 1);
    EXPECT_EQ(flags(lone), HOLD | SHIFT);
}

TEST_F(MoveCommandTest, StopAutoAndWalkToNpcTouchOnlyTheirBits) {
    u32 r = npc(12, 12);
    set_flags(r, SLIDE | WALK);
    EXPECT_EQ(run(N.FMAP_setNpcStop, {r}), 1);
    EXPECT_EQ(flags(r), SLIDE);  // the slide goes on
    EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcMoveNPC), r, 40u, 0.25f), 1);
    EXPECT_EQ(flags(r), SLIDE | WALK | HOLD);
    EXPECT_EQ(NR::moveTarget.get(c, r), 40);
    EXPECT_EQ(NR::speed.get(c, r), 0.25f);
    EXPECT_EQ(run(N.FMAP_setNpcMoveAUTO, {r}), 1);
    EXPECT_EQ(flags(r), SLIDE | WALK);  // the walk goes on, only the hold is lifted
}

TEST_F(MoveCommandTest, LookEndsAtOnceWhenTheTurnWouldNotMove) {
    struct Case {
        float heading, target, step;
        bool ended;
    };
    const Case cases[] = {{0.5f, 0.5f, 0.1f, true}, {0.5f, 0.8f, 0.0f, true}, {0.5f, 0.8f, 0.1f, false}};
    for (const Case& k : cases) {
        u32 r = npc(12, 12, 0, 0, k.heading);
        EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcLook), r, k.target, k.step), 1);
        EXPECT_EQ(flags(r), k.ended ? HOLD : (HOLD | TURN)) << k.target << " " << k.step;
        EXPECT_EQ(look_end(r), k.ended ? 1 : 0);
        EXPECT_EQ(NR::lookTarget.get(c, r), -2);
        EXPECT_EQ(NR::lookPos.get(c, r, 1), k.target);
        EXPECT_EQ(NR::turnStep.get(c, r), k.step);
    }
}

TEST_F(MoveCommandTest, LookAtPosMeasuresTheHeadingFromTheNpc) {
    u32 r = npc(12, 12, 1.0f, 1.0f, 0.0f);
    // Straight ahead (+Z) of the NPC: no turn left.
    EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcLookAtPos), r, 1.0f, 2.0f, 6.0f, 0.1f), 1);
    EXPECT_EQ(flags(r), HOLD | PLACED);
    EXPECT_EQ(NR::lookTarget.get(c, r), -1);
    EXPECT_EQ(NR::lookPos.get(c, r, 1), 2.0f);
    // To its side (+X): a quarter turn to go.
    EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcLookAtPos), r, 6.0f, 0.0f, 1.0f, 0.1f), 1);
    EXPECT_EQ(flags(r), HOLD | PLACED | TURN);
}

TEST_F(MoveCommandTest, LookAtNpcEndsWithinOneDegreeAndTheSecondFormFollowsWithin45) {
    fake(fn(N.FMAP_setNpcFollowOnNpc));
    struct Case {
        bool second;
        float degrees;
        bool ended, follows;
    };
    const Case cases[] = {{false, 0.5f, true, false},  {false, -0.5f, true, false}, {false, 2.0f, false, false},
                          {true, 30.0f, true, true},   {true, -30.0f, true, true},  {true, 60.0f, false, false},
                          {true, 0.5f, true, true}};
    for (const Case& k : cases) {
        calls.clear();
        clear_area();
        u32 r = npc(12, 12, 0, 0, 0.0f);
        float a = k.degrees * DEG;
        // The target: model id 40, scene id 40, ten units away at that angle.
        npc(40, 40, 10.0f * std::sin(a), 10.0f * std::cos(a));
        const Off& row = k.second ? N.FMAP_setNpcLookAtNpc2 : N.FMAP_setNpcLookAtNpc;
        EXPECT_EQ(call<s32>(c, 0, fn(row), r, 40u, 0.1f), 1);
        EXPECT_EQ(flags(r), k.ended ? HOLD : (HOLD | TURN)) << row.name << " " << k.degrees;
        EXPECT_EQ(NR::lookTarget.get(c, r), 40);
        auto follow = calls_to(fn(N.FMAP_setNpcFollowOnNpc));
        ASSERT_EQ(follow.size(), k.follows ? 1u : 0u) << k.degrees;
        if (k.follows) {
            EXPECT_EQ((u32)follow[0].a[0], r);
            EXPECT_EQ((s16)follow[0].a[1], 40);
        }
    }
}

TEST_F(MoveCommandTest, LookAtNpcFindsItsTargetByModelIdThenBySceneId) {
    u32 r = npc(12, 12, 0, 0, 0.5f);
    // No NPC with model id 40: nothing changes.
    EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcLookAtNpc2), r, 40u, 0.1f), 0);
    EXPECT_EQ(flags(r), 0);
    EXPECT_EQ(NR::lookTarget.get(c, r), 0);
    // Model id 40 but no scene id 40: the turn is set for the step to finish.
    npc(40, 41, 0.0f, 10.0f);
    EXPECT_EQ(call<s32>(c, 0, fn(N.FMAP_setNpcLookAtNpc2), r, 40u, 0.1f), 1);
    EXPECT_EQ(flags(r), HOLD | TURN);
    EXPECT_EQ(NR::turnStep.get(c, r), 0.1f);
    EXPECT_TRUE(calls_to(fn(N.FMAP_setNpcFollowOnNpc)).empty());
}

class MoveOffTest : public MoveCommandTest {
protected:
    void SetUp() override {
        MoveCommandTest::SetUp();
        // Ids below 1000 are characters, from 1000 Vreks, 740 and 741 ships.
        fake(fn(N.FMAP_ChkID), [](EeCtx* c) {
            s16 id = arg<s16>(c, 0);
            ret(c, id == 740 || id == 741 ? 10 : id >= 2000 ? 5 : id >= 1000 ? 1 : 0);
        });
        fake(fn(R.FMAP_getMotionNo), [](EeCtx* c) { ret(c, 5000 + arg<s16>(c, 1)); });
        // Handles are animation number - 5000; their durations are set per case.
        fake(fn(R.FMAP_AnHandleSerch), [](EeCtx* c) { ret(c, arg<s32>(c, 0) - 5000); });
        fake(addr_of::B3D_GetAnimationDuration, [this](EeCtx* c) { ret(c, duration[arg(c, 0) & 7]); });
    }
    float duration[8] = {};
};

TEST_F(MoveOffTest, TheIdleMotionFollowsTheModelKind) {
    struct Case {
        s16 id, stand, request;
        s16 motion;  // -1: no blend written
    };
    const Case cases[] = {{1100, -1, 5007, 5001}, {1100, 5003, 5007, 5003}, {12, 5003, 5004, 5004},
                          {12, 5003, -1, 5003},   {12, -1, -1, -1},         {740, 5003, 5004, -1},
                          {2100, 5003, 5004, -1}};
    for (const Case& k : cases) {
        u32 r = npc(k.id, k.id);
        NR::standAnim.set(c, r, k.stand);
        NR::reqAnim.set(c, r, k.request);
        u32 a = r + NR::anime;
        AS::handle.set(c, a, -1);
        AS::nextMotion.set(c, a, 77);
        AS::seList.set(c, a, 0x1234);
        set_flags(r, TURN | WALK | SLIDE | SHIFT);
        EXPECT_EQ(run(N.FMAP_setNpcMoveOFF, {r}), 1);
        EXPECT_EQ(flags(r), HOLD | SLIDE | SHIFT) << k.id;
        EXPECT_EQ(AS::nextMotion.get(c, a), k.motion == -1 ? 77 : k.motion) << k.id << " " << k.stand;
        if (k.motion == -1) {
            EXPECT_EQ(AS::seList.get(c, a), 0x1234u);
            continue;
        }
        EXPECT_EQ(AS::nextHandle.get(c, a), k.motion - 5000);
        EXPECT_EQ(AS::nextSpeed.get(c, a), 1.0f);
        EXPECT_EQ(AS::seList.get(c, a), 0u);
        EXPECT_EQ(AS::nextTime.get(c, a), 0.0f);  // no main handle: no phase
        EXPECT_EQ(AS::blendTime.get(c, a), 0.2f);
        EXPECT_EQ(AS::blendProgress.get(c, a), 0.0f);
    }
}

TEST_F(MoveOffTest, TheIdleMotionStartsAtTheMainAnimationsPhase) {
    struct Case {
        float time, main_dur, idle_dur, phase;
    };
    // The main animation has handle 5, the idle motion (5003) handle 3.
    // Durations of 0 or less, and a time the subtraction cannot lower, give
    // phase 0 instead of a loop that never ends.
    const Case cases[] = {{0.5f, 2.0f, 3.0f, 0.75f}, {1.9f, 1.0f, 1.0f, fpu_sub(1.9f, 1.0f)},
                          {0.5f, 0.0f, 3.0f, 0.0f},  {0.5f, 2.0f, 0.0f, 0.0f},
                          {0.5f, 2.0f, -1.0f, 0.0f}, {1e10f, 1.0f, 1.0f, 0.0f}};
    for (const Case& k : cases) {
        u32 r = npc(12, 12);
        NR::reqAnim.set(c, r, 5003);
        u32 a = r + NR::anime;
        AS::handle.set(c, a, (s16)0x8005);  // looping: the duration is that of slot 5
        AS::time.set(c, a, k.time);
        duration[5] = k.main_dur, duration[3] = k.idle_dur;
        EXPECT_EQ(run(N.FMAP_setNpcMoveOFF, {r}), 1);
        EXPECT_EQ(AS::nextTime.get(c, a), k.phase) << k.time << " " << k.main_dur << " " << k.idle_dur;
    }
}

TEST_F(MoveCommandTest, TheCollisionCheckHandsOnTheStraightMove) {
    u32 r = npc(12, 12, 1.0f, 2.0f);
    NR::y.set(c, r, 0.5f);
    u32 target = 0x1C40000, out = 0x1C40100;
    st<float>(c, target, 4.0f), st<float>(c, target + 4, 0.5f), st<float>(c, target + 8, -1.0f);
    std::vector<float> seen;
    fake(fn(R.FMAP_IdoHosei), [&](EeCtx* c) {
        for (u32 k = 0; k < 3; k++) seen.push_back(ld<float>(c, arg(c, 1) + 4 * k));
        for (u32 k = 0; k < 3; k++) seen.push_back(ld<float>(c, arg(c, 2) + 4 * k));
        ret(c, 9);
    });
    EXPECT_EQ(run(N.FMAP_chkNpcIdoHosei, {r, target, out}), 9);
    auto k = calls_to(fn(R.FMAP_IdoHosei));
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ((u32)k[0].a[0], out);
    EXPECT_EQ((u32)k[0].a[3], r);
    EXPECT_EQ((u8)k[0].a[4], 3);
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 0.0f, -3.0f, 1.0f, 0.5f, 2.0f}));
}
