// The robot loader's slot functions: init, status, clearing, render
// groups, the light sub-models and the enemy classification.
#include "game/main/b3d/b3d.h"
#include "support/game/game_fixture.h"

namespace {
using PI = LDVREKPartsInfo;
// Joins and removals go into one list so that their order relative to each other can be checked.
// It sits outside the fixture because the fakes are plain functions without access to it.
std::vector<std::string> joins;
void fake_joint(EeCtx* c) {
    // Written as parent, child and node: J2:10@11 is model 10 joined to model 2 at node 11.
    joins.push_back("J" + std::to_string(arg<s32>(c, 0)) + ":" + std::to_string(arg<s32>(c, 1)) + "@" +
                    std::to_string(arg<s32>(c, 2)));
    ret(c, 1);
}
void fake_remove_child(EeCtx* c) {
    joins.push_back("R" + std::to_string(arg<s32>(c, 0)));
    ret(c, 1);
}
}  // namespace

// Gives the slot functions a task, a work block and model records at fixed addresses, and records
// joins instead of making them. LDVREK_Init runs once the task pointer and work address are set;
// the light tables and the robot's body number are filled in after it.
class LdvrekSlotTest : public GameFixture {
protected:
    static constexpr u32 MODELS = 0x300000, TASK = 0x310000, WORK = 0x310100;
    void SetUp() override {
        GameFixture::SetUp();
        joins.clear();
        main_calls.B3D_JointModel = fake_joint;
        main_calls.B3D_RemoveChildModel = fake_remove_child;
        // Model records are 124 bytes apart; group and mflags below read the same layout.
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, MODELS + 124 * arg<u32>(c, 0)); });
        LDVREK_Task.set(c, TASK);
        wr32(c, TASK + 4, WORK);
        call(c, 0, addr_of::LDVREK_Init);
        // Body item 7: lights 0 and 2 present, joined at nodes 11 and 13.
        put(LDVREK_LIGHT_ROWS + 21, {5, 0, 9});
        put(LDVREK_LIGHT_NODES, {11, 12, 13});
        wr16(c, 0x1FDEDA8 + 124 * 2 + 82, 7);  // robot record 2 (unit 8): body 7
    }
    // main_calls is global, so without the reset these fakes would stay in place for later tests.
    void TearDown() override {
        main_calls = main_call_defaults;
        GameFixture::TearDown();
    }
    u8 group(u32 slot) { return rd8(c, MODELS + 124 * slot + 8); }
    u16 mflags(u32 slot) { return rd16(c, MODELS + 124 * slot + 14); }
};

TEST_F(LdvrekSlotTest, InitStatusAndClose) {
    // The parts records are 290 bytes apart, so this is the one of slot 2.
    u32 p = LDVREK_PARTS_INFO + 290;
    EXPECT_EQ(rd8(c, p + 1), 0xFFu);
    EXPECT_EQ(PI::modelReqNo.get(c, p, 15), 0xFFFFu);
    EXPECT_EQ(PI::texReadReq.get(c, p, 3), -1);
    EXPECT_EQ(LDVREK_JointFlag.get(c, 2), 1u);
    LDVREKWork::stat.set(c, WORK, 1, 3);
    // Slot numbers start at 1 while the work arrays start at 0: slot 2 reads index 1, set above.
    EXPECT_EQ(call<u32>(c, 0, addr_of::LDVREK_GetVREKStat, 2u), 3u);
    for (u32 n : {0u, 4u, 255u}) EXPECT_EQ(call<u32>(c, 0, addr_of::LDVREK_GetVREKStat, n), 0u) << n;  // no such slot
    call(c, 0, addr_of::LDVREK_TaskClose);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(LDVREKWork::slotRequest.get(c, WORK, i), 2u);
}

TEST_F(LdvrekSlotTest, ClearPartsInfoTouchesRegisteredEntriesOnly) {
    u32 p = LDVREK_PARTS_INFO;
    PI::handEntry.set(c, p, 2);
    call(c, 0, addr_of::LDVREK_ClearPartsInfo, 1u);
    EXPECT_EQ(PI::handEntry.get(c, p), 2u);  // nothing registered: kept
    PI::modelNo.set(c, p, 4, 12);
    PI::modelReadNo.set(c, p, 4, 12);
    PI::texNo.set(c, p, 4, 900);
    PI::modelState.set(c, p, 4, 4);
    LDVREK_Cloned.set(c, 0, 1);
    call(c, 0, addr_of::LDVREK_ClearPartsInfo, 1u);
    EXPECT_EQ(PI::modelNo.get(c, p, 4), 0xFFFFu);
    EXPECT_EQ(PI::texNo.get(c, p, 4), 0xFFFFu);
    EXPECT_EQ(PI::modelState.get(c, p, 4), 0u);
    EXPECT_EQ(PI::modelReadNo.get(c, p, 4), 12u);  // not cleared
    EXPECT_EQ(PI::handEntry.get(c, p), 0xFFu);
    EXPECT_EQ(LDVREK_Cloned.get(c, 0), 0u);
    call(c, 0, addr_of::LDVREK_ClearPartsInfo, 7u);  // refused slot: nothing
}

TEST_F(LdvrekSlotTest, LightVariantsJoinAndSwitch) {
    call(c, 0, addr_of::LDVREK_LightModelDisp, 2u, 8u, 5, 2u);  // slot 2, unit 8, group 5, first variant
    // Needed before the switch to the second variant, whose models start this many after the
    // first: 10 + 2 = 12.
    st<u8>(c, LDVREK_LightMode.at(3), 2);   // two lights per variant
    // The absent light 1 takes up no model number, so light 2 gets model 11, yet it keeps its own
    // node 13.
    EXPECT_EQ(joins, (std::vector<std::string>{"J2:10@11", "J2:11@13"}));
    EXPECT_EQ(group(10), 5u);
    EXPECT_EQ(mflags(11) & 1, 1u);
    joins.clear();
    call(c, 0, addr_of::LDVREK_LightModelDisp, 2u, 8u, 6, 2u);  // the same mode again: nothing, not even the group
    EXPECT_TRUE(joins.empty());
    EXPECT_EQ(group(10), 5u);
    call(c, 0, addr_of::LDVREK_LightModelDisp, 2u, 8u, 6, 1u);  // the second variant replaces the first
    // The lights are swapped one by one, each old model removed just before its replacement is
    // joined.
    EXPECT_EQ(joins, (std::vector<std::string>{"R10", "J2:12@11", "R11", "J2:13@13"}));
    EXPECT_EQ(mflags(10) & 1, 0u);
    EXPECT_EQ(group(13), 6u);
    EXPECT_EQ(rd8(c, LDVREK_LightMode.at(2)), 1u);
    joins.clear();
    call(c, 0, addr_of::LDVREK_LightModelDisp, 2u, 8u, 6, 0u);  // mode 0: only recorded
    EXPECT_TRUE(joins.empty());
    EXPECT_EQ(rd8(c, LDVREK_LightMode.at(2)), 0u);
}

TEST_F(LdvrekSlotTest, SceneGroupOfTheSlotsModels) {
    u32 p = LDVREK_PARTS_INFO + 290;
    PI::modelNo.set(c, p, 0, 7);
    PI::handEntry.set(c, p, 1);
    // Mode 1, the second variant, with two lights. Only models 12 and 13 take the group, and model
    // 10 of the first variant keeps 0.
    put(LDVREK_LightMode.at(2), {1, 2});
    call(c, 0, addr_of::LDVREK_SceneSetModel, 2u, 9);
    EXPECT_EQ(group(2), 9u);
    EXPECT_EQ(group(23), 9u);
    EXPECT_EQ(mflags(23), 1u);
    EXPECT_EQ(group(12), 9u);  // second variant: 4 + 6 + 2 + m
    EXPECT_EQ(group(13), 9u);
    EXPECT_EQ(group(10), 0u);
}

TEST_F(LdvrekSlotTest, EnemyClasses) {
    // Writes the fields that decide the class: the body number and three part numbers, where
    // 0xFFFF means absent.
    auto enemy = [&](u32 e, u16 body, bool parts) {
        u32 r = 0x1FF8AE8 + 100 * e;
        wr16(c, r + 58, body);
        for (u32 off : {64u, 66u, 68u}) wr16(c, r + off, parts ? 3 : 0xFFFF);
    };
    enemy(0, 270, true);
    enemy(1, 270, false);
    enemy(2, 271, false);
    wr8(c, LDVREK_ENEMY_CLASS + 270, 4);
    wr8(c, LDVREK_ENEMY_CLASS + 271, 0xFF);
    // Enemies 0 and 1 share a body and differ only in their parts, which separates class 0 from
    // class 1. Enemy 2 has no parts either, but the 0xFF in its body's table entry makes it class
    // 2.
    EXPECT_EQ(call<u32>(c, 0, addr_of::LDVREK_CheckEnemyVREK, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::LDVREK_CheckEnemyVREK, 1u), 1u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::LDVREK_CheckEnemyVREK, 2u), 2u);
    enemy(270, 271, false);  // past the 270 records: refused, unread
    // Had the record been read, body 271 without parts would give 2 as for enemy 2, so 0 shows the
    // refusal.
    EXPECT_EQ(call<u32>(c, 0, addr_of::LDVREK_CheckEnemyVREK, 270u), 0u);
}
