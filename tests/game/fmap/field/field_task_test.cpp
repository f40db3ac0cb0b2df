// The field task's small functions: the opening over an uncleared work,
// the status, the close, suspend and wake requests, the mode bits, the pad
// words, hiding and showing the field, and all of them without a task.
#include <gtest/gtest.h>

#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using W = FMAP_TaskWork;

// Adds two fakes to the base fixture, one for task registration and one for the camera lookup.
// Both read the members registered and camera when they are called, not when they are installed,
// so a test can set either to 0 after SetUp to make that call fail.
class FieldTaskTest : public FieldFixture {
protected:
    static constexpr u32 CAMERA = 0x1A90000;
    u32 registered = TASK_REC;  // what the task list hands out
    u32 camera = CAMERA;

    void SetUp() override {
        FieldFixture::SetUp();
        fake(addr_of::SYS_RgstTask, [this](EeCtx* c) {
            // The work's address goes into the second word of the task record, which links the
            // record to its work. With registered at 0 there is no record, and the store would
            // land at address 4.
            if (registered) wr32(c, registered + 4, TASK_WORK);
            ret(c, registered);
        });
        fake(addr_of::B3D_GetCamera, [this](EeCtx* c) { ret(c, camera); });
    }
    s32 status() { return run(R.FMAP_TaskStatusChk); }
    u8 state() { return W::state.get(c, work()); }
    u8 mode() { return W::mode.get(c, work()); }
    void fill(u32 addr, u32 n, u8 v) {
        for (u32 i = 0; i < n; i++) st<u8>(c, addr + i, v);
    }
};

TEST_F(FieldTaskTest, OpeningOverAnUnclearedWorkWritesTheOpeningValuesOnly) {
    // Garbage everywhere the opening reaches.
    fill(TASK_WORK, W::SIZE, 0xA5);
    u32 vrek = global(R.FMAP_vrekModelRecTbl_hi), team = global(R.FMAP_encountTeam_hi);
    u32 neck = global(R.FMAP_neckSlotTbl_hi);
    fill(vrek, 6 * 132, 0xA5);
    fill(team, 38, 0xA5);
    // One byte more than the 24 the opening clears, so the last byte serves as a guard.
    fill(neck, 25, 0xA5);
    fill(global(R.FMAP_vrekSlotTblA_hi), 6, 0xA5);
    fill(global(R.FMAP_vrekSlotTblB_hi), 6, 0xA5);
    fill(MAP_DATA, 0x80000, 0xA5);

    EXPECT_EQ(run(R.FMAP_TaskOpen), 1);
    // at(0) throws when no call was recorded, which fails the test instead of reading past the end
    // of the list.
    FakeCall reg = calls_to(addr_of::SYS_RgstTask).at(0);
    EXPECT_EQ((u32)reg.a[0], fn(R.FMAP_TaskMain));
    EXPECT_EQ((u32)reg.a[1], 280u);
    EXPECT_EQ((u32)reg.a[2], 24u);
    EXPECT_EQ(rd32(c, global(R.FMAP_taskRecPtr_hi)), (u32)TASK_REC);
    EXPECT_EQ(calls_to(fn(npc().FMAP_NpcFollowInit)).size(), 1u);

    // The work: the opening column written, every other byte as it was.
    std::vector<u8> want(W::SIZE, 0xA5);
    // Stores the low n bytes of v at off, least significant first: put(20, 128, 2) gives 0x80 at
    // 20 and 0x00 at 21. Bytes that no put names keep 0xA5 and must be untouched in the real work.
    auto put = [&](u32 off, u64 v, u32 n) {
        for (u32 i = 0; i < n; i++) want[off + i] = (u8)(v >> (8 * i));
    };
    put(0, 1, 1), put(1, 0, 1), put(6, 1, 2), put(8, 0, 2), put(12, 0, 4), put(16, 0, 4), put(20, 128, 2);
    put(24, 0, 1), put(28, 0xFFFF, 2), put(64, 0xFFFFFFFFFFFFFFFFull, 8);
    for (u32 off : {84u, 88u, 92u, 96u, 100u}) put(off, 0xFFFFFFFF, 4);
    put(104, 0, 4), put(108, 0, 4), put(112, std::bit_cast<u32>(10.0f), 4), put(116, 0, 4), put(120, 0, 2);
    for (u32 off : {124u, 128u, 132u, 136u}) put(off, 0, 4);
    for (u32 i = 0; i < 10; i++) put(162 + 2 * i, 0, 2), put(182 + 2 * i, 0, 2);
    // The ten halfwords from 202 get 0xFFFE and the ten from 222 get 0xFFFF. As signed values
    // these are -2 and -1, so the two runs are not interchangeable.
    for (u32 i = 0; i < 10; i++) put(202 + 2 * i, 0xFFFE, 2), put(222 + 2 * i, 0xFFFF, 2);
    put(245, 0, 1), put(246, 0xFFFF, 2), put(260, 0xFFFF, 2);
    for (u32 i = 0; i < W::SIZE; i++) EXPECT_EQ(ld<u8>(c, TASK_WORK + i), want[i]) << "work +" << i;

    // The records an opening resets, and no byte beyond them.
    for (u32 i = 0; i < 6; i++) {
        // The records are 132 bytes apart and only the first byte of each is cleared; the byte
        // after it must still hold the garbage.
        EXPECT_EQ(ld<u8>(c, vrek + 132 * i), 0);
        EXPECT_EQ(ld<u8>(c, vrek + 132 * i + 1), 0xA5);
        EXPECT_EQ(ld<u8>(c, global(R.FMAP_vrekSlotTblA_hi) + i), 0);
        EXPECT_EQ(ld<u8>(c, global(R.FMAP_vrekSlotTblB_hi) + i), 0xFF);
    }
    std::vector<u8> team_want(38, 0xA5);
    // Bytes 0, 1, 13 and 28 to 37 are left out on purpose: the opening does not write them.
    for (u32 i = 2; i < 12; i++) team_want[i] = 0xFF;
    team_want[12] = 0xFF, team_want[14] = team_want[15] = 0xFF;
    for (u32 i = 16; i < 26; i++) team_want[i] = 0xFF;
    team_want[26] = 1, team_want[27] = 0xFF;
    for (u32 i = 0; i < 38; i++) EXPECT_EQ(ld<u8>(c, team + i), team_want[i]) << "encounter team +" << i;
    for (u32 i = 0; i < 24; i++) EXPECT_EQ(ld<u8>(c, neck + i), 0) << i;
    EXPECT_EQ(ld<u8>(c, neck + 24), 0xA5);

    // The map data area: every handle free, one free block, the sentinel.
    for (u32 h = 0; h < 128; h++) ASSERT_EQ(ld<s32>(c, MAP_DATA + 4 * h), -1) << h;
    // B follows the table of 128 four-byte handles (512 bytes). L is the distance from the free
    // block's header to the sentinel's, so it includes the block's own 12-byte header. B + L is
    // therefore 12 bytes before the end of the area, just enough for the sentinel.
    constexpr u32 B = MAP_DATA + 512, L = 0x80000 - 512 - 12;
    EXPECT_EQ(ld<s32>(c, B), -1);
    EXPECT_EQ(ld<s32>(c, B + 4), (s32)L);
    EXPECT_EQ(ld<s32>(c, B + 8), -1);
    EXPECT_EQ(ld<s32>(c, B + L), 0);
    EXPECT_EQ(ld<s32>(c, B + L + 4), -1);
    EXPECT_EQ(ld<s32>(c, B + L + 8), 128);
    EXPECT_EQ(ld<u8>(c, B + 12), 0xA5);  // the free block's payload is not cleared
}

TEST_F(FieldTaskTest, OpeningTwiceReportsTheTaskAndChangesNothing) {
    EXPECT_EQ(run(R.FMAP_TaskOpen), 1);
    W::state.set(c, work(), W::ST_RUN);
    // This value, the 3 and the 40 all differ from what an opening writes, so a second reset would
    // be noticed.
    W::areaHandle.set(c, work(), 5);
    st<u8>(c, global(R.FMAP_vrekSlotTblB_hi), 3);
    st<s32>(c, MAP_DATA, 40);
    calls.clear();
    // The result tells the cases apart: 1 for a new task, 2 here for one that already exists, 0
    // when registration fails.
    EXPECT_EQ(run(R.FMAP_TaskOpen), 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(W::areaHandle.get(c, work()), 5);
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_vrekSlotTblB_hi)), 3);
    EXPECT_EQ(ld<s32>(c, MAP_DATA), 40);
}

TEST_F(FieldTaskTest, AFailedRegistrationReturns0AndLeavesTheTaskAbsent) {
    registered = 0;
    fill(TASK_WORK, W::SIZE, 0xA5);
    EXPECT_EQ(run(R.FMAP_TaskOpen), 0);
    EXPECT_EQ(rd32(c, global(R.FMAP_taskRecPtr_hi)), 0u);
    EXPECT_EQ(ld<u8>(c, TASK_WORK), 0xA5);
    // Still 0, not the 1 a successful opening writes: the encounter team is set up only after the
    // registration has succeeded.
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_encountTeam_hi) + 26), 0);
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_vrekSlotTblB_hi)), 0xFF);  // reset before the registration
    EXPECT_TRUE(calls_to(fn(npc().FMAP_NpcFollowInit)).empty());
}

TEST_F(FieldTaskTest, TheStatusFollowsTheStateAndTheSuspendedBit) {
    EXPECT_EQ(status(), 0);
    make_task();
    struct Case {
        u8 state, mode;
        s32 status;
    };
    // States 1 and 7 give 1 even with bit 0 of the mode set. States 0, 8 and above give 2, or 3
    // when bit 0 is set. The 0xFE case shows that the other mode bits do not count.
    for (const Case& k : std::vector<Case>{{0, 0, 2}, {1, 1, 1}, {7, 0xFF, 1}, {8, 0, 2}, {8, 1, 3}, {9, 0, 2},
                                           {9, 0xFE, 2}, {9, 1, 3}, {12, 0, 2}, {255, 1, 3}}) {
        W::state.set(c, work(), k.state);
        W::mode.set(c, work(), k.mode);
        EXPECT_EQ(status(), k.status) << (int)k.state << "/" << (int)k.mode;
        EXPECT_EQ(run(R.FMAP_TaskSleep), k.status);
    }
}

TEST_F(FieldTaskTest, ACloseStartsInState9IsKeptForLaterEarlierAndIsIgnoredWhileClosing) {
    make_task();
    struct Case {
        u8 state;
        u8 state_after, mode_after;
        s32 status;
    };
    // State 9 moves straight to 10. States 10 to 12 ignore the request, and the rest keep their
    // state and record it as mode bit 0x04. The status returned is that of the state after the
    // call.
    for (const Case& k : std::vector<Case>{{1, 1, 4, 1}, {5, 5, 4, 1}, {8, 8, 4, 2}, {9, 10, 0, 2}, {10, 10, 0, 2},
                                           {11, 11, 0, 2}, {12, 12, 0, 2}, {13, 13, 4, 2}, {255, 255, 4, 2}}) {
        W::state.set(c, work(), k.state);
        // The request bit would otherwise carry over from one case into the next.
        W::mode.set(c, work(), 0);
        EXPECT_EQ(run(R.FMAP_TaskClose), k.status) << (int)k.state;
        EXPECT_EQ(state(), k.state_after) << (int)k.state;
        EXPECT_EQ(mode(), k.mode_after) << (int)k.state;
    }
    // Twice in state 9: the second call finds state 10.
    W::state.set(c, work(), 9);
    W::mode.set(c, work(), 0);
    run(R.FMAP_TaskClose);
    run(R.FMAP_TaskClose);
    EXPECT_EQ(state(), 10);
    EXPECT_EQ(mode(), 0);
}

TEST_F(FieldTaskTest, SuspendWakeAndTheModeBits) {
    make_task();
    W::state.set(c, work(), 9);
    // A bit set beforehand shows that suspend and wake change bit 0 alone: 0x08 becomes 0x09 and
    // then 0x08 again.
    W::mode.set(c, work(), 0x08);
    EXPECT_EQ(run(R.FMAP_TaskSuspend), 3);
    EXPECT_EQ(mode(), 0x09);
    EXPECT_EQ(run(R.FMAP_TaskWakeup), 2);
    EXPECT_EQ(mode(), 0x08);
    EXPECT_EQ(run(R.FMAP_TaskWakeup), 2);  // not suspended: nothing to clear
    W::state.set(c, work(), 4);
    EXPECT_EQ(run(R.FMAP_TaskWakeup), 1);

    // The argument is an s16 whose low 8 bits reach the mode byte.
    run(R.FMAP_TaskModeSet, {0x1C0});
    // 0xC0 joins the 0x08 already there; the 0x100 of the argument is dropped.
    EXPECT_EQ(mode(), 0xC8);
    run(R.FMAP_TaskModeReset, {0xFF40});
    // Reset clears the bits given: 0xC8 without 0x40 is 0x88. The argument's high byte has no
    // effect.
    EXPECT_EQ(mode(), 0x88);
    run(R.FMAP_TaskModeReset, {0x80});
    EXPECT_EQ(mode(), 0x08);
}

TEST_F(FieldTaskTest, HidingAndShowingTheField) {
    make_task();
    W::cameraSlot.set(c, work(), 3);
    W::sceneSlot.set(c, work(), 0x1207);
    // Scene index 1 selects this entry. Entry 0 ends in 0x07, the same as the camera byte's old
    // value, so the 0x09 expected after showing rules out both the wrong entry and a restored old
    // value.
    W::sceneSlot.set(c, work(), 1, 0x0509);
    wr32(c, global(R.FMAP_sceneIdx_hi), 1);
    st<s8>(c, CAMERA + 17, 7);
    // Six different values, so a copy in the wrong order or of the wrong length fails.
    for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, (u8)(0xF0 + i));

    run(R.FMAP_TaskDispOff);
    EXPECT_EQ((u32)calls_to(addr_of::B3D_GetCamera).at(0).a[0], 3u);
    EXPECT_EQ(ld<s8>(c, CAMERA + 17), -1);
    EXPECT_EQ(calls_to(fn(npc().FMAP_effect_DispOff)).size(), 1u);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(W::partyCopy.get(c, work(), i), 0xF0 + i);
    EXPECT_EQ(mode(), 0x08);

    // A second hide takes the party as it is now.
    GlbBattleSlot.set(c, 2, 0xFF);
    run(R.FMAP_TaskDispOff);
    EXPECT_EQ(W::partyCopy.get(c, work(), 2), 0xFF);

    run(R.FMAP_TaskDispOn);
    EXPECT_EQ(ld<u8>(c, CAMERA + 17), 0x09);  // the low byte of scene slot 1
    EXPECT_EQ(calls_to(fn(npc().FMAP_effect_DispOn)).size(), 1u);
    EXPECT_EQ(mode(), 0);
    // Showing the field leaves the party copy alone.
    EXPECT_EQ(W::partyCopy.get(c, work(), 2), 0xFF);

    // Without a camera the other steps still run.
    camera = 0;
    calls.clear();
    run(R.FMAP_TaskDispOff);
    EXPECT_EQ(mode(), 0x08);
    EXPECT_EQ(calls_to(fn(npc().FMAP_effect_DispOff)).size(), 1u);
    run(R.FMAP_TaskDispOn);
    EXPECT_EQ(mode(), 0);
}

TEST_F(FieldTaskTest, WithoutATaskNothingChanges) {
    EXPECT_EQ(run(R.FMAP_TaskClose), 0);
    EXPECT_EQ(run(R.FMAP_TaskSuspend), 0);
    EXPECT_EQ(run(R.FMAP_TaskWakeup), 0);
    EXPECT_EQ(run(R.FMAP_TaskSleep), 0);
    run(R.FMAP_TaskModeSet, {0xFF});
    run(R.FMAP_TaskModeReset, {0xFF});
    EXPECT_EQ(run(R.FMAP_TaskPad), 0);
    EXPECT_EQ(run(R.FMAP_TaskTrg), 0);
    run(R.FMAP_TaskDispOff);
    run(R.FMAP_TaskDispOn);
    // Hiding without a task does not even look up the camera, since that call would have been
    // recorded.
    EXPECT_TRUE(calls.empty());
    // The task's pad words reach the caller only while it exists.
    make_task();
    W::padHeld.set(c, work(), 0x8001);
    W::padTrg.set(c, work(), 0x0040);
    // The top bit is set to check that the halfword comes back zero-extended; a sign-extended one
    // would be 0xFFFF8001.
    EXPECT_EQ(run(R.FMAP_TaskPad), 0x8001);
    EXPECT_EQ(run(R.FMAP_TaskTrg), 0x0040);
    // The module start forgets the task without touching it.
    run(R.FMAP_TaskInit);
    EXPECT_EQ(rd32(c, global(R.FMAP_taskRecPtr_hi)), 0u);
    EXPECT_EQ(W::padHeld.get(c, work()), 0x8001u);
}

TEST_F(FieldTaskTest, AMapDataAreaThatCannotHoldItsHeadersIsRefused) {
    make_task();
    // 128 handles need 512 bytes and the two headers 24, so 532 and 535 fall short of 536. 0x80004
    // exceeds the 0x80000-byte area, and 0xFFFF handles alone outgrow 0x1000 bytes. Each death
    // runs in a child process, so the memory used below is unaffected.
    for (auto [size, count] : std::vector<std::pair<u32, u32>>{{532, 128}, {535, 128}, {0x80004, 128}, {0x1000, 0xFFFF}})
        EXPECT_DEATH(run(R.FMAP_initMapData, {size, count}), "cannot hold") << size << " " << count;
    run(R.FMAP_initMapData, {536, 128});  // the smallest that holds them
    // The free block is down to its bare header: 536 - 512 - 12 leaves 12, and the sentinel
    // follows directly.
    EXPECT_EQ(ld<s32>(c, MAP_DATA + 512 + 4), 12);
    EXPECT_EQ(ld<s32>(c, MAP_DATA + 512 + 12 + 8), 128);
}

}  // namespace
