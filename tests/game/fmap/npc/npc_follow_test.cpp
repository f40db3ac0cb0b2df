// The follow table and the head turning of following NPCs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "game/dll_main_calls.h"
#include "game/fmap/npc/npc_records.h"
#include "game/main/b3d/b3d.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/npc/npc_world.h"

namespace {
using FR = FMAP_NpcFollowRec;
// Both angles are given by their bit patterns, about 0.698 (40 degrees) and 0.1745 (10 degrees),
// so tests can compare for exact equality and sit right on a bound.
const float LIMIT = std::bit_cast<float>(0x3F32B8B9u), DEAD_ZONE = std::bit_cast<float>(0x3E32B8B9u);
constexpr u32 MODEL = 0x1C50000;  // the follower's B3D model (slot 4)
}  // namespace

// Runs the follow functions on a small guest world. The model lookup and the two head-motion
// functions are fakes, so a test steers them through `neck_busy` and reads back their recorded
// calls, while the follow table itself is read straight from guest memory.
class FollowTest : public NpcWorld {
protected:
    void SetUp() override {
        NpcWorld::SetUp();
        run(N.FMAP_NpcFollowInit);
        // Slot 4 alone resolves to a model; other slots give a null pointer, which the test with
        // slot 6 relies on.
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, arg(c, 0) == 4 ? MODEL : 0u); });
        // The cleared range includes the pre-render hook at offset 84, so a hook that reads
        // nonzero later was set by the code under test.
        for (u32 k = 0; k < 124; k += 4) wr32(c, MODEL + k, 0);
        // The lambda captures the fixture, so changing `neck_busy` between two updates changes the
        // answer at once.
        fake(fn(N.FMAP_statNeckModel), [this](EeCtx* c) { ret(c, neck_busy); });
        fake(fn(N.FMAP_playNeckModel));
    }
    u32 entry(u32 i) { return at(N.FMAP_npcFollowTbl) + FR::SIZE * i; }
    // Ids are sign-extended to the full register, so -1 arrives as 0xFFFFFFFF and not as 65535.
    void on(s16 follower, s16 leader) { run(N.FMAP_NpcFollowOn, {(u32)(s32)follower, (u32)(s32)leader}); }
    s32 follows(s16 id) { return run(N.FMAP_chkNpcFollow, {(u32)(s32)id}); }
    // The end check takes an NPC record instead of an id, so this helper puts one in the world
    // first. A test that needs the record to be missing must not call it.
    s32 is_end(s16 id) {
        u32 r = npc(id, id);
        return run(N.FMAP_chkNpcFollowIsEnd, {r});
    }
    void update() { run(N.FMAP_NpcNeckLookUpdate); }
    u32 hook() { return B3DModel::preRenderCB.get(c, MODEL); }
    // Follower 12 (model slot 4, at the origin, facing +Z) and leader 40
    // `degrees` to its side, both with model records; the follower's NPC
    // record has head slot `head`.
    u32 pair(float degrees, s16 head = -1) {
        u32 r = npc(12, 12);
        FMAP_NpcRec::headBuf.set(c, r, head);
        model(12, 4);
        float a = degrees * 0.017453292f;
        // The leader stands 10 units away, with positive degrees toward +X: 90 gives about (10, 0)
        // and 0 gives (0, 10).
        model(40, 5, 10.0f * std::sin(a), 10.0f * std::cos(a));
        // The follow starts last, when both model records are already there for the first update.
        on(12, 40);
        return r;
    }
    // The faked head-motion status: nonzero means that a motion is still running.
    s32 neck_busy = 0;
};

// Valid follower ids run from 1 to 313. The ids just outside, 0 and 314, and the negative one must
// leave all eight entries free; then 313 and 1 to 7 fill the table exactly.
TEST_F(FollowTest, FollowOnTakesCharactersOnlyAndAtMostEight) {
    EXPECT_EQ(follows(12), 0);
    EXPECT_EQ(is_end(12), 1);
    on(0, 40), on(314, 40), on(-1, 40);
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(FR::follower.get(c, entry(i)), -1);
    on(313, 40);
    EXPECT_EQ(FR::follower.get(c, entry(0)), 313);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_FOLLOW);
    EXPECT_EQ(FR::headMotion.get(c, entry(0)), -1);
    for (s16 id = 1; id <= 7; id++) on(id, 40);
    on(20, 40);  // a ninth follower finds no entry
    EXPECT_EQ(follows(20), 0);
    for (s16 id = 1; id <= 7; id++) EXPECT_EQ(follows(id), 1) << id;
}

// An entry is found by its follower, so a second call for 12 changes entry 0 in place and takes no
// second one. State and head motion go back to their start values, but the angle is kept so that
// the head does not jump.
TEST_F(FollowTest, ANewLeaderReusesTheEntryAndRestartsIt) {
    on(12, 40);
    FR::state.set(c, entry(0), FR::ST_SETTLED);
    FR::headMotion.set(c, entry(0), 4801);
    FR::headAngle.set(c, entry(0), 0.25f);
    on(12, 41);
    EXPECT_EQ(FR::follower.get(c, entry(1)), -1);
    EXPECT_EQ(FR::leader.get(c, entry(0)), 41);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_FOLLOW);
    EXPECT_EQ(FR::headMotion.get(c, entry(0)), -1);
    EXPECT_EQ(FR::headAngle.get(c, entry(0)), 0.25f);  // the head starts where it was
    // An entry in the restart state is the exception: a new leader leaves both its state and its
    // head motion as they are.
    FR::state.set(c, entry(0), FR::ST_RESTART);
    FR::headMotion.set(c, entry(0), 4801);
    on(12, 42);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_RESTART);
    EXPECT_EQ(FR::headMotion.get(c, entry(0)), 4801);
}

TEST_F(FollowTest, EndTestsByState) {
    on(12, 40);
    // States 0..2 are under way, 3 and above ended; only 4 stops chkNpcFollow.
    const s32 ended[] = {0, 0, 0, 1, 1, 1}, following[] = {1, 1, 1, 1, 0, 1};
    for (s8 s = 0; s <= 5; s++) {
        FR::state.set(c, entry(0), s);
        EXPECT_EQ(is_end(12), ended[s]) << (int)s;
        EXPECT_EQ(follows(12), following[s]) << (int)s;
    }
}

TEST_F(FollowTest, TheRecordWrappersGoByModelId) {
    // Model id 12 and scene id 99 differ on purpose: a wrapper that used the scene id would leave
    // `follows(12)` at 0.
    u32 r = npc(12, 99);
    run(N.FMAP_setNpcFollowOnNpc, {r, 40});
    EXPECT_EQ(follows(12), 1);
    EXPECT_EQ(FR::leader.get(c, entry(0)), 40);
    run(N.FMAP_setNpcFollowOffNpc, {r});
    EXPECT_EQ(follows(12), 0);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_ENDING);  // still there until the head is back
    // Switching off an id that follows nobody must not take a new entry.
    run(N.FMAP_NpcFollowOff, {13});
    EXPECT_EQ(FR::follower.get(c, entry(1)), -1);
}

// The target of 90 degrees is cut to 40, and the head moves 0.1 a frame. Six frames give 0.6; the
// seventh would give 0.7, which is past 0.698, so it lands on the limit itself.
TEST_F(FollowTest, AHeadTurnsAtMostToFortyDegreesAndSettles) {
    pair(90.0f);
    for (int frame = 1; frame <= 7; frame++) {
        update();
        float want = frame == 7 ? LIMIT : 0.1f * frame;
        EXPECT_NEAR(FR::headAngle.get(c, entry(0)), want, 1e-6f) << frame;
        EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_FOLLOW) << frame;
        EXPECT_EQ(FR::modelSlot.get(c, entry(0)), 4);
        // The hook is cleared at the end of each round, so this shows that every update sets it
        // again and does not count on the last frame's hook.
        EXPECT_EQ(hook(), fn(N.FMAP_NpcNeckCallback));
        B3DModel::preRenderCB.set(c, MODEL, 0);  // the render pass ran the hook
    }
    // Settling takes one more update: the frame that reaches the target still counts as following,
    // and the next one, with nothing left to turn, changes the state.
    update();
    EXPECT_EQ(FR::headAngle.get(c, entry(0)), LIMIT);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_SETTLED);
}

// Five degrees lies inside the 10 degree dead zone, so the target angle is 0 and not the leader's
// direction.
TEST_F(FollowTest, ALeaderNearlyAheadTurnsTheHeadBack) {
    pair(5.0f);
    // 0.25 comes back in 0.1 steps: 0.15, 0.05, then 0 (closer than a step).
    FR::headAngle.set(c, entry(0), 0.25f);
    for (int frame = 1; frame <= 3; frame++) {
        update();
        EXPECT_NEAR(FR::headAngle.get(c, entry(0)), frame == 3 ? 0.0f : 0.25f - 0.1f * frame, 1e-6f) << frame;
        EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_FOLLOW) << frame;
    }
    // As with a turn outward, the state changes one update after the angle has arrived.
    update();
    EXPECT_EQ(FR::headAngle.get(c, entry(0)), 0.0f);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_SETTLED);
}

TEST_F(FollowTest, TheDeadZoneBoundCountsAsOutside) {
    // The relative direction d is made exactly +-10 degrees.
    for (float r : {-DEAD_ZONE, DEAD_ZONE}) {
        for (s16 head : {-1, 3}) {
            // Each of the four combinations needs a fresh world, call log and table, or the
            // request count below would include earlier rounds.
            clear_area();
            calls.clear();
            run(N.FMAP_NpcFollowInit);
            // The faked angle replaces the one worked out from the positions, since a sine and
            // cosine round trip would not hit the bound exactly.
            fake(fn(N.FMAP_calcVectorAngle), [r](EeCtx* c) { ret(c, r); });
            pair(0.0f, head);
            // Neither the table's init nor a new follow clears the angle, so the 0.1 left by the
            // round before has to be removed by hand.
            FR::headAngle.set(c, entry(0), 0.0f);
            update();
            auto played = calls_to(fn(N.FMAP_playNeckModel));
            // The two kinds of follower treat the same bound differently. Without a head slot the
            // neck takes a first step of 0.1 to the side of `r`; with one, motion 4800 is asked
            // for, the same motion that an ended follow uses.
            if (head == -1) {
                EXPECT_NEAR(FR::headAngle.get(c, entry(0)), r < 0 ? -0.1f : 0.1f, 1e-6f);
                EXPECT_TRUE(played.empty());
            } else {
                ASSERT_EQ(played.size(), 1u);
                EXPECT_EQ((s16)played[0].a[1], 4800) << r;
            }
        }
    }
}

// With a head slot the turn is made by playing a motion. While one is running, no request goes out
// and the state stays, so the request is tried again in the next update; once made, it settles the
// entry in that same frame.
TEST_F(FollowTest, AFollowerWithAHeadSlotPlaysHeadMotions) {
    u32 r = pair(60.0f, 3);  // the leader to +X: d is negative
    neck_busy = 1;
    update();
    EXPECT_TRUE(calls_to(fn(N.FMAP_playNeckModel)).empty());  // a head motion still runs
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_FOLLOW);
    neck_busy = 0;
    update();
    auto played = calls_to(fn(N.FMAP_playNeckModel));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ((s16)played[0].a[0], FMAP_NpcRec::id.get(c, r));
    EXPECT_EQ((s16)played[0].a[1], 4802);
    EXPECT_EQ(FR::headMotion.get(c, entry(0)), 4802);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_SETTLED);
    EXPECT_EQ(hook(), 0u);  // head motions leave the neck alone
    update();
    EXPECT_EQ(calls_to(fn(N.FMAP_playNeckModel)).size(), 1u);  // the same motion is not asked again
}

TEST_F(FollowTest, AnEndedFollowBringsTheHeadBackBeforeFreeing) {
    pair(90.0f);
    FR::headAngle.set(c, entry(0), 0.25f);
    run(N.FMAP_NpcFollowOff, {12});
    for (int frame = 1; frame <= 3; frame++) {
        update();
        B3DModel::preRenderCB.set(c, MODEL, 0);
        // The last frame is checked after the loop, because by then the entry is free and its
        // state has moved on from ending.
        if (frame < 3) {
            EXPECT_NEAR(FR::headAngle.get(c, entry(0)), 0.25f - 0.1f * frame, 1e-6f);
            EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_ENDING);
        }
    }
    EXPECT_EQ(FR::headAngle.get(c, entry(0)), 0.0f);
    EXPECT_EQ(FR::follower.get(c, entry(0)), -1);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_ENDED);
    EXPECT_EQ(calls_to(addr_of::B3D_GetModel).size(), 2u);  // not hooked in the last frame
}

TEST_F(FollowTest, AnEndedFollowWithHeadMotionsWaitsForTheFrontMotion) {
    pair(60.0f, 3);
    // A stored motion other than -1 stands for a head that is still turned, so ending has
    // something to undo.
    FR::headMotion.set(c, entry(0), 4801);
    run(N.FMAP_NpcFollowOff, {12});
    // The front motion is requested even though the status says busy. The busy answer only holds
    // back the freeing, so the entry stays in the ending state for this update.
    neck_busy = 1;
    update();
    auto played = calls_to(fn(N.FMAP_playNeckModel));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ((s16)played[0].a[1], 4800);
    EXPECT_EQ(FR::headMotion.get(c, entry(0)), -1);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_ENDING);
    neck_busy = 0;
    update();
    EXPECT_EQ(calls_to(fn(N.FMAP_playNeckModel)).size(), 1u);  // head motion -1: nothing more to play
    EXPECT_EQ(FR::follower.get(c, entry(0)), -1);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_ENDED);
}

// The slot number is stored in the entry before the model is known to exist, so both the update
// and the callback have to cope with a null model.
TEST_F(FollowTest, ASlotWithoutAB3DModelIsNotHooked) {
    // Guest address 84 is where a hook through a null model would land.
    npc(12, 12);
    model(12, 6);  // B3D_GetModel knows no slot 6
    model(40, 5, 10.0f, 0.0f);
    on(12, 40);
    update();
    EXPECT_EQ(FR::modelSlot.get(c, entry(0)), 6);
    EXPECT_EQ(rd32(c, 84), 0u);
    // The callback clears the hook of its model. A marker at address 84 would be wiped if it did
    // so through a null pointer.
    wr32(c, 84, 0xABCD);
    run(N.FMAP_NpcNeckCallback, {6});
    EXPECT_EQ(rd32(c, 84), 0xABCDu);
}

TEST_F(FollowTest, MissingRecordsFreeWaitOrEnd) {
    on(12, 40);  // no model record for 12: freed, state kept
    // A follower that has no model record at all loses its entry, whereas one whose model slot is
    // -1, as below, keeps it.
    update();
    EXPECT_EQ(FR::follower.get(c, entry(0)), -1);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_FOLLOW);

    run(N.FMAP_NpcFollowInit);
    model(12, -1);  // the model is not loaded yet: the entry waits
    on(12, 40);
    // An angle that is neither 0 nor a multiple reached by chance makes any turning during the
    // wait visible.
    FR::headAngle.set(c, entry(0), 0.5f);
    update();
    EXPECT_EQ(FR::headAngle.get(c, entry(0)), 0.5f);

    clear_area();
    run(N.FMAP_NpcFollowInit);
    model(12, 4);  // loaded, but no NPC record nor leader model: waits
    on(12, 40);
    update();
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_FOLLOW);
    EXPECT_EQ(FR::headAngle.get(c, entry(0)), 0.5f);
    // Ending without an NPC record: the follow ends at once.
    run(N.FMAP_NpcFollowOff, {12});
    // The angle is still 0.5 here, which would take five frames to bring back; without an NPC
    // record the entry is freed in one.
    update();
    EXPECT_EQ(FR::follower.get(c, entry(0)), -1);
    EXPECT_EQ(FR::state.get(c, entry(0)), FR::ST_ENDED);
}

// Adds a model with a frame, a clump and a three-node hierarchy in guest memory, enough for the
// neck callback to turn a frame and copy matrices.
class NeckCallbackTest : public FollowTest {
protected:
    static constexpr u32 FRAME = 0x1C51000, CLUMP = 0x1C52000, HIER = 0x1C53000, NODES = 0x1C53100,
                         MATS = 0x1C54000, NODE_FRAMES = 0x1C56000;
    void SetUp() override {
        FollowTest::SetUp();
        // The matrix routines are the real ones, so the callback's rotation is truly computed and
        // can be compared bit for bit.
        dll_main_calls.sceVu0UnitMatrix = ::sceVu0UnitMatrix;
        dll_main_calls.sceVu0RotMatrixX = ::sceVu0RotMatrixX;
        dll_main_calls.sceVu0MulMatrix = ::sceVu0MulMatrix;
        fake(addr_of::B3D_ModelGetFrame, [](EeCtx* c) { ret(c, FRAME); });
        fake(addr_of::B3D_MatrixUpdate);
        fake(addr_of::RwFrameGetLTM);
        // Node ids 7, 9 and 8 sit at indexes 1 and 0; 8 is unknown.
        fake(addr_of::RpHAnimIDGetIndex, [](EeCtx* c) {
            u32 id = arg(c, 1);
            ret(c, id == 7 ? 1 : id == 9 ? 0 : -1);
        });
        B3DModel::clump.set(c, MODEL, CLUMP);
        wr32(c, CLUMP + 4, 0x1C57000);
        B3DModel::hierarchy.set(c, MODEL, HIER);
        wr32(c, HIER + 4, 3), wr32(c, HIER + 8, MATS), wr32(c, HIER + 16, NODES);
        const u32 ids[] = {7, 9, 8};
        for (u32 i = 0; i < 3; i++) {
            // A node takes 16 bytes, with its id first and its frame pointer at +12. The frame's
            // 64-byte world matrix lies at +80, and its words name their origin: node 1 at offset
            // 60 holds 0x23C.
            wr32(c, NODES + 16 * i, ids[i]);
            wr32(c, NODES + 16 * i + 12, NODE_FRAMES + 0x100 * i);
            for (u32 k = 0; k < 64; k += 4) wr32(c, NODE_FRAMES + 0x100 * i + 80 + k, 0x100 * (i + 1) + k);
        }
        // An unturned neck at (1, 2, 3).
        for (u32 row = 0; row < 4; row++)
            for (u32 k = 0; k < 4; k++) st<float>(c, FRAME + 16 + 16 * row + 4 * k, row == k ? 1.0f : 0.0f);
        st<float>(c, FRAME + 64, 1.0f), st<float>(c, FRAME + 68, 2.0f), st<float>(c, FRAME + 72, 3.0f);
        // The fill starts one matrix before the array and ends one after the two expected slots,
        // so a write at index -1 or 2 shows.
        for (u32 k = 0; k < 0x100; k += 4) wr32(c, MATS - 0x40 + k, 0xEEEEEEEE);
    }
};

TEST_F(NeckCallbackTest, TurnsTheNeckOfTheEntrysModelAndCopiesTheWorldMatrices) {
    on(12, 40);
    FR::modelSlot.set(c, entry(0), 4);
    FR::headAngle.set(c, entry(0), 0.5f);
    // Any nonzero hook will do; the callback must clear it, or the next render would run it again.
    B3DModel::preRenderCB.set(c, MODEL, 0x1234);
    run(N.FMAP_NpcNeckCallback, {4});
    EXPECT_EQ(hook(), 0u);
    // The rotation rows are those of a unit matrix turned about X by 0.5.
    u32 want = 0x1C58000;
    // The expected rotation comes from the same two routines on scratch memory, which is why exact
    // equality is fair here.
    call(c, 0, ::sceVu0UnitMatrix, want);
    call(c, 0, ::sceVu0RotMatrixX, want, want, 0.5f);
    for (u32 row = 0; row < 3; row++)
        for (u32 k = 0; k < 3; k++)
            EXPECT_EQ(ld<float>(c, FRAME + 16 + 16 * row + 4 * k), ld<float>(c, want + 16 * row + 4 * k)) << row << k;
    EXPECT_EQ(ld<float>(c, FRAME + 64), 1.0f);  // the position stays
    EXPECT_EQ(ld<float>(c, FRAME + 72), 3.0f);
    ASSERT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 1u);
    EXPECT_EQ((u32)calls_to(addr_of::B3D_MatrixUpdate)[0].a[0], FRAME + 16);
    EXPECT_EQ((u32)calls_to(addr_of::RwFrameGetLTM)[0].a[0], 0x1C57000u);
    // Node 0 (id 7) to index 1, node 1 (id 9) to index 0; node 2's unknown
    // id writes nothing, in particular not before the array.
    EXPECT_EQ(rd32(c, MATS + 64), 0x100u);
    EXPECT_EQ(rd32(c, MATS + 64 + 60), 0x100u + 60);
    EXPECT_EQ(rd32(c, MATS), 0x200u);
    EXPECT_EQ(rd32(c, MATS - 4), 0xEEEEEEEEu);
    EXPECT_EQ(rd32(c, MATS + 128), 0xEEEEEEEEu);
}

// The callback finds its entry by model slot. With slot 5 stored and slot 4 rendered there is no
// match, so the hook goes but the neck frame is not even looked up.
TEST_F(NeckCallbackTest, AModelWithoutAnEntryOnlyLosesItsHook) {
    on(12, 40);
    FR::modelSlot.set(c, entry(0), 5);
    B3DModel::preRenderCB.set(c, MODEL, 0x1234);
    run(N.FMAP_NpcNeckCallback, {4});
    EXPECT_EQ(hook(), 0u);
    EXPECT_TRUE(calls_to(addr_of::B3D_ModelGetFrame).empty());
}
