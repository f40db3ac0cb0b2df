// The robot set-up request: the wanted files of each part entry from a
// unit record, the hand-held equipment, the assembly classes and refusals.
#include "game/main/b3d/b3d.h"
#include "support/game/game_fixture.h"

namespace {
using PI = LDVREKPartsInfo;
using W = LDVREKWork;
std::vector<s32> clones;
void fake_clone(EeCtx* c) {
    clones.push_back(arg<s32>(c, 1));
    ret(c, arg<s32>(c, 1));
}
}  // namespace

class SetModelTest : public GameFixture {
protected:
    static constexpr u32 TASK = 0x310000, WORK = 0x310100, P0 = LDVREK_PARTS_INFO;
    static constexpr u32 ROBOT = 0x1FDEDA8 + 124 * 2;  // robot record 2 = unit 8
    void SetUp() override {
        GameFixture::SetUp();
        clones.clear();
        main_calls.B3D_CloneModel = fake_clone;
        fake(addr_of::LDVREK_RemoveModel, [](EeCtx* c) { ret(c, 1); });
        LDVREK_Task.set(c, TASK);
        wr32(c, TASK + 4, WORK);
        call(c, 0, addr_of::LDVREK_Init);
        for (u32 i = 0; i < 3; i++) W::loadMode.set(c, WORK, i, 2);
        // Items 0..5 of the robot: 10..15; 6..9 absent; colours 1..11.
        for (u32 k = 0; k < 10; k++) wr16(c, ROBOT + 82 + 2 * k, k < 6 ? (u16)(10 + k) : 0xFFFF);
        for (u32 k = 0; k < 11; k++) wr8(c, ROBOT + 102 + k, (u8)(k + 1));
        for (u32 k = 0; k < 6; k++) put_words(ROBOT + 34 + 4 * k, {0xFFFF0005u});  // empty entries
        for (u32 d = 0; d < 30; d++) wr16(c, 0x286080 + 4 * d + 2, (u16)(1000 + 10 * d));
    }
    void TearDown() override {
        main_calls = main_call_defaults;
        GameFixture::TearDown();
    }
    // Equipment entry k: item d at mount position pos, with ranking value v.
    void equip(u32 k, u16 pos, u16 d, s16 v) {
        wr16(c, ROBOT + 34 + 4 * k, pos);
        wr16(c, ROBOT + 34 + 4 * k + 2, d);
        wr16(c, 0x1FDF2FC + 40u * d + 32, (u16)k);  // its equipment record index
        wr16(c, 0x1FE8FA8 + 32 * k + 2, (u16)v);
        wr16(c, 0x286878 + 4u * (u32)(d - 412), 500);
        wr16(c, 0x286878 + 4u * (u32)(d - 412) + 2, 3000);
        u32 e2 = d + 417;
        wr16(c, 0x286878 + 4u * (e2 - 412) + 2, 4000);
    }
    s32 set(u32 n, u32 u, u32 mode, u32 flags) { return call<s32>(c, 0, addr_of::LDVREK_SetModel, n, u, mode, flags); }
};

TEST_F(SetModelTest, MainPartsOfARobot) {
    EXPECT_EQ(set(1, 8, 1, 1), 0);
    EXPECT_EQ(clones, (std::vector<s32>{1}));
    EXPECT_EQ(LDVREK_Cloned.get(c, 0), 1u);
    const u16 want[6] = {10, 15, 14, 13, 12, 11};
    const u8 colour[6] = {1, 6, 5, 4, 3, 2};
    for (u32 j = 0; j < 6; j++) {
        EXPECT_EQ(PI::modelReqNo.get(c, P0, j), want[j]) << j;
        EXPECT_EQ(PI::texReqNo.get(c, P0, j), 1000 + 10 * want[j] + colour[j]) << j;
    }
    EXPECT_EQ(W::slotRequest.get(c, WORK, 0), 1u);
    EXPECT_EQ(W::stat.get(c, WORK, 0), 1u);
    EXPECT_EQ(W::unitWord.get(c, WORK, 0), 8u);
    // A read-only request over the build is refused and changes nothing.
    W::slotRequest.set(c, WORK, 0, 0);
    EXPECT_EQ(set(1, 8, 0, 1), -1);
    EXPECT_EQ(W::slotRequest.get(c, WORK, 0), 0u);
    // A slot outside 1 to 3 and an enemy past the records are refused too.
    EXPECT_EQ(set(0, 8, 1, 1), -1);
    EXPECT_EQ(set(4, 8, 1, 1), -1);
    EXPECT_EQ(set(2, 71 + 270, 1, 1), -1);
    EXPECT_EQ(W::slotRequest.get(c, WORK, 1), 0u);
}

TEST_F(SetModelTest, AbsentMainItemsAreDropped) {
    PI::modelNo.set(c, P0, 0, 10);
    PI::modelNo.set(c, P0, 3, 13);
    wr16(c, ROBOT + 82, 0xFFFF);      // no body
    wr16(c, ROBOT + 82 + 6, 0xFFFF);  // no item 3 (entry 3)
    set(1, 8, 1, 1);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 0), 0xFFFEu);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 3), 0xFFFEu);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 1), 15u);
}

TEST_F(SetModelTest, TheHandHeldEquipmentIsTheHighestValue) {
    equip(0, 1, 420, 5);
    equip(1, 1, 421, 9);
    equip(2, 1, 422, 9);  // a tie: the first stays
    set(1, 8, 1, 0x24);
    EXPECT_EQ(PI::handEntry.get(c, P0), 1u);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 6), 0xFFFFu);  // asked, then given up before it was loaded
    EXPECT_EQ(PI::texReqNo.get(c, P0, 6), 0xFFFFu);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 7), 421u);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 8), 0xFFFFu);
    EXPECT_EQ(W::reqFlags.get(c, WORK, 0), 0x34u);
    EXPECT_EQ(PI::handFlags.get(c, P0) & 1, 1u);
    // A loaded earlier winner is removed instead.
    PI::modelNo.set(c, P0, 6, 420);
    PI::handEntry.set(c, P0, 0xFF);
    set(1, 8, 1, 0x24);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 6), 0xFFFEu);
}

TEST_F(SetModelTest, MountPositionFourAndClasses) {
    equip(0, 4, 435, 0);
    equip(1, 4, 434, 0);
    set(1, 8, 1, 4);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 6), 435u + 417);
    EXPECT_EQ(PI::texReqNo.get(c, P0, 6), 4000u + 11);  // colour setting 10
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 7), 434u);
    // An enemy of class 2 is its body file: not cloned, result 1, class in the unit word.
    u32 e = 0x1FF8AE8 + 100 * 3;
    wr16(c, e + 58, 272);
    for (u32 off : {64u, 66u, 68u}) wr16(c, e + off, 0xFFFF);
    wr8(c, LDVREK_ENEMY_CLASS + 272, 0xFF);
    clones.clear();
    EXPECT_EQ(set(2, 71 + 3, 1, 7), 1);
    EXPECT_TRUE(clones.empty());
    EXPECT_EQ(W::unitWord.get(c, WORK, 1), (u16)(74 | 2 << 14));
}
