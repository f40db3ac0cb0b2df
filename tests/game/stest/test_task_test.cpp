// The battle test task: its entries, the start of the test mode, a whole
// test battle (the boost and stock before it, the pilots, set-up and slots
// put back after it), the end, and the menus' camera.
#include <cmath>

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "stest_fixture.h"

// Drives STST_TestTask one frame at a time. The first byte of the task's work area is its state: 0
// starts the mode, 1 runs the menu, 2 loads, 3 runs the battle and 4 leaves. Tests write that byte
// to enter at any state, set what the faked calls answer, and compare the names recorded during
// the frame.
class TestTaskTest : public StestFixture {
protected:
    void frame() { call(c, 0, at(L.STST_TestTask), TASK); }
    u8 state() { return ld<u8>(c, WORK); }
    void set_state(u8 s) { st<u8>(c, WORK, s); }
    u8 end_flag() { return ld<u8>(c, d(L.StstEndFlag)); }
    s32 is_end() { return call<s32>(c, 0, at(L.STST_SentoTestIsEnd)); }
    size_t count(const std::string& name, size_t from = 0) {
        auto v = fake_names(from);
        return (size_t)std::count(v.begin(), v.end(), name);
    }
};

TEST_F(TestTaskTest, TheEntriesRegisterTheTaskAndReadTheEndFlag) {
    // Both bytes start dirty, so the entry has to clear them itself.
    st<u8>(c, WORK, 9);
    st<u8>(c, d(L.StstEndFlag), 1);
    call(c, 0, at(L.STST_StartSentoTest));
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], at(L.STST_TestTask));
    EXPECT_EQ((u32)reg[0].a[1], 1u);
    EXPECT_EQ((u32)reg[0].a[2], 255u);
    // The registered task's address is kept here; leaving later passes it to SYS_DelTask.
    EXPECT_EQ(ld<u32>(c, d(L.StstTaskRec)), TASK);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(end_flag(), 0);
    // The end counts only when the flag is exactly 1; 2 and 0xFF are non-zero but still read as
    // not ended.
    for (auto [flag, want] : {std::pair{0, 0}, {1, 1}, {2, 0}, {0xFF, 0}}) {
        st<u8>(c, d(L.StstEndFlag), (u8)flag);
        EXPECT_EQ(is_end(), want) << flag;
    }
}

// The start: stage 1 against enemy 0, the menu words cleared, members 1-5
// as characters 1-5 at full TP and HP in their own slots; member 0 keeps
// its values.
TEST_F(TestTaskTest, TheStartSetsUpTheBattleAndMembersOneToFive) {
    // Each number carries its index, so a value taken from the wrong record shows: member 3 must
    // end with charge 33, TP 103 and HP 1003.
    for (u32 n = 0; n < 6; n++) {
        glb_fx_pilot(c, n, {.maxTp = (s16)(100 + n)});
        glb_fx_unit(c, n, {.charge = (u8)(30 + n), .maxHp = (s16)(1000 + n)});
    }
    glb_fx_party(c, {7});
    // Slot 0 starts empty and must stay so, because the start fills slots 1 to 5 only.
    GlbBattleSlot.set(c, 0, 0xFF);
    glb_fx_member(c, 0, {.chara = 7, .charge = 2, .tp = 3, .hp = 4, .charJyotai = 5, .vrekJyotai = 6});
    st<u32>(c, d(L.StstMenuWords), 11);
    st<u32>(c, d(L.StstMenuWords) + 4, 12);
    set_state(0);
    frame();
    EXPECT_EQ(state(), 1);
    // The last two calls are the ones STST_SetTestCamera makes, so the camera is created first and
    // then aimed.
    EXPECT_EQ(fake_names(), (std::vector<std::string>{"B3D_CreateCamera", "B3D_GetCamera", "B3D_QuatConvertToMatrix"}));
    EXPECT_EQ(calls[0].a[0], 3u);
    using B = GlbBattleSetup;
    EXPECT_EQ(B::stage.get(c, B::ADDR), 1);
    EXPECT_EQ(B::kind.get(c, B::ADDR), 1);
    // One enemy, number 0, with the other four places set to 0xFFFF for none.
    const u16 enemies[] = {0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    for (u32 k = 0; k < 5; k++) EXPECT_EQ(B::enemyNo.get(c, B::ADDR, k), enemies[k]) << k;
    EXPECT_EQ(B::escapeLock.get(c, B::ADDR), 0);
    EXPECT_EQ(ld<u32>(c, d(L.StstMenuWords)), 0u);
    EXPECT_EQ(ld<u32>(c, d(L.StstMenuWords) + 4), 0u);
    EXPECT_EQ(glb_fx_read_member(c, 0), (GlbFxMember{7, 2, 3, 4, 5, 6}));
    for (u32 n = 1; n < 6; n++) {
        GlbFxMember m = glb_fx_read_member(c, n);
        EXPECT_EQ(m.chara, n);
        EXPECT_EQ(m.charge, (s8)(30 + n));
        EXPECT_EQ(m.tp, (s16)(100 + n));
        EXPECT_EQ(m.hp, (s16)(1000 + n));
    }
    EXPECT_EQ(glb_fx_read_slots(c), (std::vector<u8>{0xFF, 1, 2, 3, 4, 5}));
}

// The menu's answer as a signed byte: 0 stays, 2 leaves, anything else
// (0x1FF is -1) starts a test battle; 0x100 is 0.
TEST_F(TestTaskTest, TheMenuAnswerPicksTheNextState) {
    // Only the low byte counts: 0x102 leaves just as 2 does.
    struct Case {
        s32 answer;
        u8 next;
    } cases[] = {{0, 1}, {2, 4}, {1, 2}, {0x1FF, 2}, {0x100, 1}, {0x102, 4}, {7, 2}};
    for (const Case& k : cases) {
        answer_value(L.STST_TestMenu, k.answer);
        set_state(1);
        frame();
        EXPECT_EQ(state(), k.next) << k.answer;
    }
}

TEST_F(TestTaskTest, ATestBattleIsBoostedStockedAndRestoredAfterwards) {
    for (u32 n = 0; n < 6; n++) {
        // Maximum TP differs per pilot, and character 1 is left without a rider, so its 41 must
        // survive the boost.
        glb_fx_pilot(c, n, {.name = "P" + std::to_string(n), .maxTp = (s16)(40 + n), .techs = {(u16)n}});
        glb_fx_unit(c, n, {.maxHp = (s16)(300 + n)});
    }
    // Members 0 and 1 both ride character 2; member 4 is empty (0xFF).
    glb_fx_member(c, 0, {.chara = 2, .tp = 1, .hp = 1, .charJyotai = 0x11, .vrekJyotai = 0x22});
    glb_fx_member(c, 1, {.chara = 2, .tp = 1, .hp = 1, .charJyotai = 0x11, .vrekJyotai = 0x22});
    glb_fx_member(c, 2, {.chara = 0, .tp = 1, .hp = 1});
    glb_fx_member(c, 3, {.chara = 5, .tp = 1, .hp = 1});
    glb_fx_member(c, 5, {.chara = 3, .tp = 1, .hp = 1});
    glb_fx_slots(c, {0, 1, 2, 3, 0xFF, 5});
    std::vector<GlbFxHeld> held;
    // Items 10 to 49 fill the first 40 places. The stock overwrites places 0 to 32 with items 852
    // to 884, so place 33 still holds item 43 and the 0xFFFF end mark stays at place 40.
    for (u16 i = 0; i < 40; i++) held.push_back({(u16)(10 + i), 1});
    glb_fx_inventory(c, held);
    std::vector<GlbFxPilot> before;
    // Read before the boost, because the pilots must come back with these values and not with the
    // 999 that the battle starts from.
    for (u32 n = 0; n < 6; n++) before.push_back(glb_fx_read_pilot(c, n));
    // Without the character check, member 4's character 0xFF would write
    // into the item table here.
    const u32 stray_tp = GlbPilotRec::maxTp.at(GlbPilotRec::at(0xFF));
    const u32 stray_hp = GlbVrekRec::maxHp.at(GlbVrekRec::at(0xFF));
    st<u16>(c, stray_tp, 0x1234);
    st<u16>(c, stray_hp, 0x5678);
    using B = GlbBattleSetup;
    // These three values belong to the menus; they are changed during the battle below and must
    // return afterwards.
    B::stage.set(c, B::ADDR, 9);
    B::enemyNo.set(c, B::ADDR, 0, 77);
    B::escapeLock.set(c, B::ADDR, 1);

    answer_value(L.STST_TestMenu, 1);
    set_state(1);
    frame();
    ASSERT_EQ(state(), 2);
    // The characters the members ride. Character 2 is ridden twice, which must give the same
    // result as once.
    for (u32 n : {0u, 2u, 3u, 5u}) {
        EXPECT_EQ(GlbPilotRec::maxTp.get(c, GlbPilotRec::at(n)), 999) << n;
        EXPECT_EQ(GlbVrekRec::maxHp.get(c, GlbVrekRec::at(n)), 9999) << n;
    }
    EXPECT_EQ(GlbPilotRec::maxTp.get(c, GlbPilotRec::at(1)), 41);
    // In member order. Each occupied member gets full TP and HP, and its charge and both condition
    // values drop to 0.
    const u8 riders[] = {2, 2, 0, 5, 0xFF, 3};
    for (u32 m : {0u, 1u, 2u, 3u, 5u})
        EXPECT_EQ(glb_fx_read_member(c, m), (GlbFxMember{riders[m], 0, 999, 9999, 0, 0})) << m;
    EXPECT_EQ(glb_fx_read_member(c, 4).chara, 0xFF);
    EXPECT_EQ(ld<u16>(c, stray_tp), 0x1234);
    EXPECT_EQ(ld<u16>(c, stray_hp), 0x5678);
    for (u32 i = 0; i < 33; i++) {
        EXPECT_EQ(GlbInventoryItem.get(c, i), 852 + i) << i;
        // Counts are looked up by item number, not by place in the list.
        EXPECT_EQ(GlbInventoryNum.get(c, 852 + i), 99) << i;
    }
    for (u32 i = 33; i < 40; i++) EXPECT_EQ(GlbInventoryItem.get(c, i), 10 + i) << i;
    EXPECT_EQ(GlbInventoryItem.get(c, 40), 0xFFFF);

    // Loading: nothing until it answers 1; then the menus' camera goes, the
    // set-up is kept and the battle starts.
    answer_value(L.STST_LoadBattleData, 0);
    // Remembers where this frame's calls begin, so the comparison ignores earlier frames.
    size_t from = calls.size();
    frame();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(fake_names(from), (std::vector<std::string>{"STST_LoadBattleData"}));
    answer_value(L.STST_LoadBattleData, 1);
    from = calls.size();
    frame();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(fake_names(from), (std::vector<std::string>{"STST_LoadBattleData", "B3D_DelCamera", "SentoMain_Init"}));
    EXPECT_EQ(calls[from + 1].a[0], 3u);

    // The battle changes the pilots, the set-up and the slots.
    for (u32 n = 0; n < 6; n++) glb_fx_pilot(c, n, {.name = "X", .maxTp = 5});
    B::stage.set(c, B::ADDR, 40);
    B::enemyNo.set(c, B::ADDR, 0, 3);
    B::escapeLock.set(c, B::ADDR, 0);
    glb_fx_slots(c, {2, 0xFF, 0, 1, 0xFF, 0xFF});
    // Only 2 ends the battle. Neither another non-zero answer nor 0x300, whose low byte is 0,
    // moves the task on.
    for (s32 r : {0, 4, -1, 0x300}) {
        answer_value(L.Sento_EndChk, r);
        frame();
        EXPECT_EQ(state(), 3) << r;
    }
    answer_value(L.Sento_EndChk, 2);
    from = calls.size();
    frame();
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(fake_names(from), (std::vector<std::string>{"Sento_EndChk", "B3D_CreateCamera", "B3D_GetCamera",
                                                          "B3D_QuatConvertToMatrix"}));
    for (u32 n = 0; n < 6; n++) EXPECT_EQ(glb_fx_read_pilot(c, n), before[n]) << n;
    EXPECT_EQ(B::stage.get(c, B::ADDR), 9);
    EXPECT_EQ(B::enemyNo.get(c, B::ADDR, 0), 77);
    EXPECT_EQ(B::escapeLock.get(c, B::ADDR), 1);
    // The slots are not simply put back: one still occupied after the battle gets its own number
    // again, and one left empty stays empty. So {2, 0xFF, 0, 1, 0xFF, 0xFF} becomes {0, 0xFF, 2,
    // 3, 0xFF, 0xFF}, and slots 1 and 5, filled before the battle, do not return.
    EXPECT_EQ(glb_fx_read_slots(c), (std::vector<u8>{0, 0xFF, 2, 3, 0xFF, 0xFF}));
    // The units' boost, the members and the stock stay.
    EXPECT_EQ(GlbVrekRec::maxHp.get(c, GlbVrekRec::at(2)), 9999);
    EXPECT_EQ(glb_fx_read_member(c, 0).tp, 999);
    EXPECT_EQ(GlbInventoryItem.get(c, 0), 852);
}

TEST_F(TestTaskTest, LeavingEndsTheTaskInOneFrame) {
    // The stored address must be there beforehand, as it is what the task hands to SYS_DelTask
    // before clearing it to 0.
    st<u32>(c, d(L.StstTaskRec), TASK);
    set_state(4);
    frame();
    EXPECT_EQ(fake_names(), (std::vector<std::string>{"B3D_DelCamera", "SYS_DelTask"}));
    EXPECT_EQ(calls[0].a[0], 3u);
    EXPECT_EQ((u32)calls[1].a[0], TASK);
    EXPECT_EQ(end_flag(), 1);
    EXPECT_EQ(is_end(), 1);
    EXPECT_EQ(ld<u32>(c, d(L.StstTaskRec)), 0u);
}

TEST_F(TestTaskTest, AStateOfFiveOrMoreDoesNothing) {
    // 5 is the first value past the last state; 200 and 255 would be negative as a signed byte, so
    // the state has to be compared unsigned.
    for (u8 s : {5, 6, 200, 255}) {
        set_state(s);
        frame();
        EXPECT_EQ(state(), s);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(TestTaskTest, TheTestCameraLooksAtTheMenusFromBehind) {
    using C = B3DCamera;
    // Fills the whole record with a pattern, so that a field the camera set-up leaves alone can be
    // told from one it sets to zero.
    for (u32 k = 0; k < 128; k += 4) st<u32>(c, CAMERA + k, 0xA5A5A5A5);
    // Offset 20 holds the pointer to the camera's matrix. It has to be written after the fill,
    // since the set-up writes the position through it.
    st<u32>(c, CAMERA + 20, MATRIX);
    call(c, 0, at(L.STST_SetTestCamera));
    EXPECT_EQ(calls_to(addr_of::B3D_GetCamera).at(0).a[0], 3u);
    auto q = calls_to(main_addr(&DllMainCalls::B3D_QuatConvertToMatrix));
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ((u32)q[0].a[0], MATRIX);
    EXPECT_EQ(std::vector<float>(q[0].f, q[0].f + 4), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(C::scene.get(c, CAMERA), -1);
    EXPECT_EQ(C::targetTexture.get(c, CAMERA), -1);
    EXPECT_EQ(C::flags.get(c, CAMERA), 7);
    EXPECT_EQ(C::anim.get(c, CAMERA), -1);
    for (u32 off : {36u, 40u, 44u, 48u}) EXPECT_EQ(ld<u32>(c, CAMERA + off), 0u) << off;
    // Floats 12 to 14 of the matrix are its translation, so the camera stands 4.8 along Y and 28.7
    // along Z.
    EXPECT_EQ(ld<float>(c, MATRIX + 48), 0.0f);
    EXPECT_EQ(ld<float>(c, MATRIX + 52), 4.8f);
    EXPECT_EQ(ld<float>(c, MATRIX + 56), 28.7f);
    EXPECT_EQ(C::nearClip.get(c, CAMERA), 1.0f);
    EXPECT_EQ(C::farClip.get(c, CAMERA), 1000.0f);
    // The tangent is taken in double and then rounded to float, because the comparison is exact.
    // It gives about 0.514 for X; dividing by the 4:3 ratio gives about 0.386 for Y.
    float vx = (float)std::tan(0.4750088224411011);
    EXPECT_EQ(C::viewWindowX.get(c, CAMERA), vx);
    EXPECT_EQ(C::viewWindowY.get(c, CAMERA), vx / 1.3333334f);
    EXPECT_EQ(C::viewOffsetX.get(c, CAMERA), 0.0f);
    EXPECT_EQ(C::viewOffsetY.get(c, CAMERA), 0.03699f);
    // Only the camera's own fields change.
    EXPECT_EQ(ld<u32>(c, CAMERA + 0), 0xA5A5A5A5u);
    EXPECT_EQ(ld<u32>(c, CAMERA + 76), 0xA5A5A5A5u);
}

// In the real image no row of the test mode has an offset yet: a body that
// reads one stops, naming the layout and the row.
TEST(StestLayoutDeathTest, AnUnknownRowNamesItsLayout) {
    // An empty context is enough, since the lookup stops before guest memory is needed. Each
    // EXPECT_DEATH runs its statement in a child process, so the next one still gets its turn.
    EeCtx ctx{};
    EXPECT_DEATH(STST_SentoTestIsEnd_body(&ctx, stest_layout), "the stest layout lacks the offset of test end flag");
    EXPECT_DEATH(stest_layout.at(&ctx, stest_layout.SecCameraDef), "the stest layout lacks the offset of SecCameraDef");
    EXPECT_DEATH(stest_layout.at(&ctx, stest_layout.StstOptionSetting),
                 "the stest layout lacks the offset of option setting");
}
