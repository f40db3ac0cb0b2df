// The field's Vrek model layer: the per-slot tables over the loader, the
// unit numbers of the model ids, and the reload of every Vrek model
// record's robot with its poll.
#include <gtest/gtest.h>

#include <map>

#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using M = FMAP_ModelRec;
using T = FMAP_TaskWork;

// Emulated addresses for the faked model records, 0x80 bytes apart, and for the area record.
constexpr u32 B3D_MODELS = 0x1D40000, AREA = 0x1D10000;

// Tests the layer that sits between the field's model records and the robot loader. The loader is
// faked: robot supplies the state of each slot, and the logged calls show what was passed on.
// Slots 1 to 3 have entries in the unit, flag, light and result tables. A reload requests the
// robots and marks their records, and the poll FMAP_chkVrekReloadIsEnd then finishes them one by
// one.
class FieldVrekTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        w = make_task();
        recs = global(R.FMAP_vrekModelRecTbl_hi);
        // A slot that the test never set reads as state 0, because the map inserts a zero for a
        // missing key.
        fake(addr_of::LDVREK_GetVREKStat, [this](EeCtx* c) { ret(c, robot[(u8)arg(c, 0)]); });
        // The result depends on the slot, so the result table can be checked: slot 2 gives 0x42.
        fake(addr_of::LDVREK_SetModel, [](EeCtx* c) { ret(c, 0x40 + arg(c, 0)); });
        fake(addr_of::LDVREK_RemoveModel);
        fake(addr_of::LDVREK_LightModelDisp);
        fake(addr_of::LDVREK_SceneSetModel);
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, B3D_MODELS + 0x80 * arg(c, 0)); });
        fake(addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { ret(c, 4.0f); });
    }
    u32 rec(u32 k) const { return recs + k * M::SIZE; }
    u32 model(u32 slot) const { return B3D_MODELS + 0x80 * slot; }
    // A Vrek model record taking part, its robot in `slot`, not animated.
    u32 place(u32 k, s16 id, s16 slot) {
        u32 r = rec(k);
        M::inUse.set(c, r, 77);
        M::modelId.set(c, r, id);
        M::modelHandle.set(c, r, slot);
        M::animMain.set(c, r, -1);
        M::animNext.set(c, r, -1);
        return r;
    }
    // 0xFF means that the slot holds no unit, which is the state after a removal.
    u8 unit_of(u32 slot) { return rd8(c, global(R.FMAP_vrekUnitTbl_hi) + slot); }
    u8 light_of(u32 slot) { return rd8(c, global(R.FMAP_vrekLightTbl_hi) + slot); }
    s32 a(const FakeCall& f, int i) const { return (s32)f.a[i]; }
    std::vector<u32> bytes(u32 at, u32 n) {
        std::vector<u32> v;
        for (u32 i = 0; i < n; i++) v.push_back(rd8(c, at + i));
        return v;
    }
    std::map<u8, s32> robot;  // the loader's state of each robot slot
    u32 w = 0, recs = 0;
};

TEST_F(FieldVrekTest, ModelIdsNameUnitsByRange) {
    struct Case {
        s16 id;
        // Each range has its own base: 1100 to 1105 and 1094 to 1099 count from 0, 1025 to 1035
        // and 1036 to 1046 from 6, 1050 to 1093 from 26, and 750 to 1020 from 71. So 1093 gives
        // 1093 - 1050 + 26 = 69.
        s32 unit;
    };
    // Slot 0 has no tables: every request reaches the loader.
    for (Case k : {Case{1100, 0}, {1105, 5}, {1094, 0}, {1099, 5}, {1025, 6}, {1035, 16}, {1036, 6}, {1046, 16},
                   {1050, 26}, {1093, 69}, {750, 71}, {1020, 341}}) {
        calls.clear();
        run(R.FMAP_LDVREK_LightModelDisp, {0, (u32)k.id, 0xFF85, 2});
        auto v = calls_to(addr_of::LDVREK_LightModelDisp);
        ASSERT_EQ(v.size(), 1u) << k.id;
        EXPECT_EQ(a(v[0], 1), k.unit) << k.id;
        // The group is cut to a signed byte on the way: 0xFF85 arrives as -123.
        EXPECT_EQ(a(v[0], 2), (s8)0x85);
    }
    // Ids between the ranges name no unit and reach nothing.
    calls.clear();
    for (s16 id : {1021, 1024, 1047, 1049, 749, 1106}) run(R.FMAP_LDVREK_LightModelDisp, {1, (u32)id, 0, 2});
    EXPECT_TRUE(calls_to(addr_of::LDVREK_LightModelDisp).empty());
    EXPECT_EQ(light_of(1), 0);
}

TEST_F(FieldVrekTest, ARepeatedLightRequestForTheHeldUnitReachesTheLoaderOnce) {
    run(R.FMAP_LDVREK_SetModel, {1, 0, 1, 7});
    run(R.FMAP_LDVREK_LightModelDisp, {1, 1100, 0, 2});
    run(R.FMAP_LDVREK_LightModelDisp, {1, 1100, 0, 2});
    EXPECT_EQ(calls_to(addr_of::LDVREK_LightModelDisp).size(), 1u);
    EXPECT_EQ(light_of(1), 2);
    // A different light value for the same unit is a real change, so it must get through.
    run(R.FMAP_LDVREK_LightModelDisp, {1, 1100, 0, 1});
    EXPECT_EQ(calls_to(addr_of::LDVREK_LightModelDisp).size(), 2u);
    // Another unit than the slot holds: passed on every time.
    run(R.FMAP_LDVREK_LightModelDisp, {1, 1101, 0, 1});
    run(R.FMAP_LDVREK_LightModelDisp, {1, 1101, 0, 1});
    EXPECT_EQ(calls_to(addr_of::LDVREK_LightModelDisp).size(), 4u);
    EXPECT_EQ(unit_of(1), 0);
    // After a removal the next request is passed on again.
    run(R.FMAP_LDVREK_RemoveModel, {1});
    EXPECT_EQ(unit_of(1), 0xFF);
    EXPECT_EQ(light_of(1), 0xFF);
    run(R.FMAP_LDVREK_SetModel, {1, 0, 1, 7});
    // The same request as the one passed on before the removal. It gets through again because the
    // remembered light value was reset to 0xFF.
    run(R.FMAP_LDVREK_LightModelDisp, {1, 1100, 0, 1});
    EXPECT_EQ(calls_to(addr_of::LDVREK_LightModelDisp).size(), 5u);
}

TEST_F(FieldVrekTest, SettingAModelRemovesOnlyALoadedRobotAndKeepsItsFlags) {
    for (s32 state : {1, 2, 3}) {
        calls.clear();
        robot[2] = state;
        run(R.FMAP_LDVREK_SetModel, {2, 0x105, 1, 0x17});
        // State 3 is a loaded robot; in states 1 and 2 the new request goes out without a removal.
        EXPECT_EQ(calls_to(addr_of::LDVREK_RemoveModel).size(), state == 3 ? 1u : 0u) << state;
        auto set = calls_to(addr_of::LDVREK_SetModel);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0].a[1], 0x105u);
    }
    // The table keeps one byte, so unit 0x105 is stored as 0x05, although the loader received the
    // full number.
    EXPECT_EQ(unit_of(2), 0x05);
    EXPECT_EQ(rd8(c, global(R.FMAP_vrekFlagTbl_hi) + 2), 0x17);
    // Results are 32-bit words, so slot 2 lies at offset 8.
    EXPECT_EQ(rd32(c, global(R.FMAP_vrekSetResultTbl_hi) + 8), 0x42u);
    // The removal hands the loader the slot's flags, then resets them.
    run(R.FMAP_LDVREK_RemoveModel, {2});
    EXPECT_EQ(calls_to(addr_of::LDVREK_RemoveModel).back().a[1], 0x17u);
    // 7 is the default flag value to which a removal returns the slot.
    EXPECT_EQ(rd8(c, global(R.FMAP_vrekFlagTbl_hi) + 2), 7);
}

// Slots outside the range still go through to the loader, but must not index the tables. Every
// table is filled with 0x5A first, so a stray write within the 256 bytes from its start shows up.
TEST_F(FieldVrekTest, RobotSlotsOutsideOneToThreeTouchNoTable) {
    const Off* tables[] = {&R.FMAP_vrekUnitTbl_hi, &R.FMAP_vrekFlagTbl_hi, &R.FMAP_vrekLightTbl_hi,
                           &R.FMAP_vrekSetResultTbl_hi};
    for (const Off* t : tables)
        for (u32 k = 0; k < 0x100; k++) wr8(c, global(*t) + k, 0x5A);
    for (u32 slot : {0u, 4u, 200u, 255u}) {
        run(R.FMAP_LDVREK_SetModel, {slot, 3, 1, 7});
        run(R.FMAP_LDVREK_LightModelDisp, {slot, 1100, 0, 2});
        run(R.FMAP_LDVREK_RemoveModel, {slot});
    }
    for (const Off* t : tables)
        for (u32 k = 0; k < 0x100; k++) ASSERT_EQ(rd8(c, global(*t) + k), 0x5A) << t->name << " " << k;
    EXPECT_EQ(calls_to(addr_of::LDVREK_SetModel).size(), 4u);
    // With no table entry to read, the removal passes the default flags 7.
    EXPECT_EQ(calls_to(addr_of::LDVREK_RemoveModel).back().a[1], 7u);
}

TEST_F(FieldVrekTest, AReloadRequestsEveryRobotAgainAndRestartsItsAnimation) {
    wr32(c, global(R.FMAP_sceneIdx_hi), 1);
    // The scene index selects entry 1, and its low byte 0x34 becomes the render group of the
    // reloaded model.
    T::sceneSlot.set(c, w, 1, 0x1234);
    // Record 0: one looping animation in slot 5 at time 2.5.
    u32 r0 = place(0, 1094, 1);
    // Slot 5 with the loop bit 0x8000. The model record and the duration query must both receive
    // plain 5.
    M::animMain.set(c, r0, (s16)0x8005);
    M::timeMain.set(c, r0, 2.5f);
    // Record 2: a blend from 3 to 4, a quarter done.
    u32 r2 = place(2, 1036, 2);
    M::animMain.set(c, r2, 3), M::animNext.set(c, r2, (s16)0x8004);
    M::timeMain.set(c, r2, 1.5f), M::timeNext.set(c, r2, 0.5f);
    M::blendPos.set(c, r2, 1.0f), M::blendTime.set(c, r2, 4.0f);
    // Record 3: no animation; its robot is loaded and goes first.
    place(3, 1100, 3);
    // The fake removal does not change this state, so the robot still counts as loaded when it is
    // set again, which causes a second removal.
    robot[3] = 3;
    // Record 1 is free, record 4 names no model.
    place(4, -1, 1);
    M::inUse.set(c, rec(1), 0);
    run(R.FMAP_VrekReload);

    auto set = calls_to(addr_of::LDVREK_SetModel);
    ASSERT_EQ(set.size(), 3u);
    // Id 1094 is unit 0 with flags 23. Id 1100 in slot 3 is also unit 0 but gets flags 7, so the
    // flags follow the id range and not the unit.
    EXPECT_EQ((std::vector<u64>{set[0].a[0], set[0].a[1], set[0].a[2], set[0].a[3]}),
              (std::vector<u64>{1, 0, 1, 23}));
    EXPECT_EQ((std::vector<u64>{set[1].a[0], set[1].a[1], set[1].a[3]}), (std::vector<u64>{2, 6, 39}));
    EXPECT_EQ((std::vector<u64>{set[2].a[0], set[2].a[1], set[2].a[3]}), (std::vector<u64>{3, 0, 7}));
    EXPECT_EQ(calls_to(addr_of::LDVREK_RemoveModel).size(), 2u);  // slot 3 before and inside its set

    u32 m1 = model(1), m2 = model(2), m3 = model(3);
    EXPECT_EQ(rd16(c, m1 + 14) & 3, 3);
    EXPECT_EQ(rd8(c, m1 + 8), 0x34);
    EXPECT_EQ((s16)rd16(c, m1 + 40), 5);
    EXPECT_EQ((s16)rd16(c, m1 + 42), -1);
    // For a single animation the four floats are start 0, the duration 4.0 reported by the fake,
    // the saved time 2.5 and a last value of 1.0.
    EXPECT_EQ((std::vector<float>{ld<float>(c, m1 + 44), ld<float>(c, m1 + 48), ld<float>(c, m1 + 52),
                                  ld<float>(c, m1 + 56)}),
              (std::vector<float>{0.0f, 4.0f, 2.5f, 1.0f}));
    EXPECT_EQ(calls_to(addr_of::B3D_GetAnimationDuration).at(0).a[0], 5u);
    EXPECT_EQ((s16)rd16(c, m2 + 40), 3);
    EXPECT_EQ((s16)rd16(c, m2 + 42), 4);
    // For a blend the first two floats are the times of both animations, and the third is the
    // progress, 1.0 / 4.0 = 0.25.
    EXPECT_EQ((std::vector<float>{ld<float>(c, m2 + 44), ld<float>(c, m2 + 48), ld<float>(c, m2 + 52),
                                  ld<float>(c, m2 + 56)}),
              (std::vector<float>{1.5f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ((s16)rd16(c, m3 + 40), -1);
    EXPECT_EQ((s16)rd16(c, m3 + 42), -1);
    u32 reload = global(R.FMAP_vrekReloadTbl_hi);
    // One mark per record, not per robot slot: the free record 1 and record 4 without a model stay
    // unmarked.
    EXPECT_EQ(bytes(reload, 5), (std::vector<u32>{1, 0, 1, 1, 0}));
}

// The poll walks the marked records in order and returns 0 at the first robot that is not loaded,
// leaving later records for the next call even if their robots are ready.
TEST_F(FieldVrekTest, TheReloadFinishesRobotsInOrderAndStopsAtOneStillLoading) {
    u32 reload = global(R.FMAP_vrekReloadTbl_hi), eye = global(R.FMAP_vrekEyeLightTbl_hi);
    place(0, 1095, 1);  // party unit 1, its battle slot changed
    place(1, 1100, 2);  // party unit 0 by the other range: no script
    place(2, 1096, 3);  // behind a robot still loading
    for (u32 k = 0; k < 3; k++) wr8(c, reload + k, 1);
    // The eye light is set for record 0 alone, so its light request carries 2 and the one for
    // record 1 carries 1.
    wr8(c, eye, 1);
    wr8(c, model(1) + 8, 0x81);
    // The task's copy and the global battle slot differ, 4 against 5, which is what makes the poll
    // search for a script. Unit 0 gets the same difference below, to show that id 1100 is still
    // left out.
    T::partyCopy.set(c, w, 1, 4);
    GlbBattleSlot.set(c, 1, 5);
    T::partyCopy.set(c, w, 0, 4);
    GlbBattleSlot.set(c, 0, 5);
    T::partyCopy.set(c, w, 2, 0xFF);
    GlbBattleSlot.set(c, 2, 3);
    T::areaHandle.set(c, w, 5);
    wr32(c, AREA + 136, 0x1234);
    fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
    fake(fn(npc().FMAP_SerchChunkID), [](EeCtx* c) { ret(c, 0x1D30000); });
    // Slot 3 is ready from the start, but its record comes after slot 2, which is still at state
    // 1.
    robot = {{1, 3}, {2, 1}, {3, 3}};
    EXPECT_EQ(run(R.FMAP_chkVrekReloadIsEnd), 0);

    auto lights = calls_to(addr_of::LDVREK_LightModelDisp);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(a(lights[0], 2), (s8)0x81);
    EXPECT_EQ(a(lights[0], 3), 2);
    EXPECT_EQ(a(calls_to(addr_of::LDVREK_SceneSetModel).at(0), 1), (s8)0x81);
    auto search = calls_to(fn(npc().FMAP_SerchChunkID));
    ASSERT_EQ(search.size(), 1u);
    EXPECT_EQ((std::vector<s32>{a(search[0], 0), a(search[0], 1), a(search[0], 2), a(search[0], 3), a(search[0], 4)}),
              (std::vector<s32>{0x1234, -1, 1095, -1, -1}));
    auto script = calls_to(fn(npc().FMAP_setIdoScript));
    ASSERT_EQ(script.size(), 1u);
    // The script number is the model id plus 11396, here 12491.
    EXPECT_EQ(a(script[0], 0), 1095 + 11396);
    EXPECT_EQ(a(script[0], 1), 1095);
    // Record 0 is done and its mark is cleared; the other two keep theirs for the next poll.
    EXPECT_EQ(bytes(reload, 3), (std::vector<u32>{0, 1, 1}));

    // Slot 2 has loaded: 1100 gets its light off and no script; the rest finish.
    robot[2] = 3;
    EXPECT_EQ(run(R.FMAP_chkVrekReloadIsEnd), 1);
    EXPECT_EQ(a(calls_to(addr_of::LDVREK_LightModelDisp).at(1), 3), 1);
    // The count covers both polls: 1095 from the first and 1096 from the second.
    EXPECT_EQ(calls_to(fn(npc().FMAP_setIdoScript)).size(), 2u);
    EXPECT_EQ(a(calls_to(fn(npc().FMAP_setIdoScript)).back(), 1), 1096);
    EXPECT_EQ(bytes(reload, 3), (std::vector<u32>{0, 0, 0}));
}

TEST_F(FieldVrekTest, ThePollIsEndedWithoutRecordsOrTaskAndFreeRemovesLoadingRobots) {
    EXPECT_EQ(run(R.FMAP_chkVrekReloadIsEnd), 1);
    // Record k uses robot slot k, and that slot is in state k, so one pass covers states 0 to 3.
    for (u32 k = 0; k < 4; k++) place(k, 1100, (s16)k);
    robot = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    EXPECT_EQ(run(R.FMAP_chkVrekReloadIsEnd), 0);
    run(R.FMAP_VrekFree);
    auto removed = calls_to(addr_of::LDVREK_RemoveModel);
    // The robot in state 0 is left out; those in states 1, 2 and 3 are removed in record order.
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[0].a[0], 1u);
    EXPECT_EQ(removed[2].a[0], 3u);

    calls.clear();
    // Without a task the poll must report the end, or a caller waiting for it would never go on.
    // Freeing and reloading then do nothing.
    wr32(c, global(R.FMAP_taskRecPtr_hi), 0);
    EXPECT_EQ(run(R.FMAP_chkVrekReloadIsEnd), 1);
    run(R.FMAP_VrekFree);
    run(R.FMAP_VrekReload);
    EXPECT_TRUE(calls_to(addr_of::LDVREK_RemoveModel).empty());
    EXPECT_TRUE(calls_to(addr_of::LDVREK_SetModel).empty());
}

}  // namespace
