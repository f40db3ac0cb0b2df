// The first-fit pickers: which item each takes, what it writes into the
// command, and that a failure writes only the command kind.
#include "support/game/sento/ai/sento_ai_decide_fixture.h"

namespace {

// Checks the pickers on entry 0 and its command 0. A test fills the entry's lists and charge
// level, runs one picker, then compares the returned item address, the command fields and the log
// of target calls. The two target routines are replaced by logging fakes, so the order and
// arguments of those calls can be checked without real targeting.
class PickersTest : public DecideFixture {
protected:
    u32 e = 0, cmd = 0;
    void SetUp() override {
        DecideFixture::SetUp();
        e = entry(0), cmd = command(0);
        logged(S.BLGF_SetTargetArea, "area", {1}, [](EeCtx*) { return 0; });
        // Adding 100 marks the answer: target kind 7 must reach the area call as 107, which shows
        // that the result was passed on and not the raw kind.
        logged(S.BLGF_GetTarget, "get", {0}, [](EeCtx* c) { return arg<s32>(c, 0) + 100; });
    }
};

TEST_F(PickersTest, WeaponTakesTheFirstTheChargeLevelAllows) {
    BlgfLogicData::usableCharge.set(c, e, 2);
    // At level 2, weapon 500 needs 3 and is passed over, 501 needs exactly 2 and is taken, and 502
    // would also fit but comes later.
    weapon(e, 0, 500, 3), weapon(e, 0, 501, 2, 1), weapon(e, 0, 502, 0);
    weapon(e, 1, 600, 0);
    u32 got = (u32)run(S.BLGF_SelectWeapon, {e, 0, cmd});
    EXPECT_EQ(got, BlgfWeaponList::item(BlgfLogicData::weapons(e, 0), 1));
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 1);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 501 | 0x8000);  // need equal to the level, flag as bit 15
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 1);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 0);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0xFFFF);
    EXPECT_EQ(log, (std::vector<std::string>{"area(1)"}));
    log.clear();
    EXPECT_NE(run(S.BLGF_SelectWeapon, {e, 1, cmd}), 0);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 600);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 0);
    // Need and level compare signed: a need of -1 meets a level of -1.
    BlgfLogicData::usableCharge.set(c, e, -1);
    // The new weapon is the fourth in the list, hence item 3. Compared unsigned, a level of -1
    // would be the largest value and weapon 500 would win.
    weapon(e, 0, 503, -1);
    EXPECT_EQ((u32)run(S.BLGF_SelectWeapon, {e, 0, cmd}), BlgfWeaponList::item(BlgfLogicData::weapons(e, 0), 3));
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 503);
}

TEST_F(PickersTest, AFailureWritesOnlyTheKind) {
    BlgfLogicData::usableCharge.set(c, e, 1);
    // The weapon needs 2 and the charge attack 5, both above level 1, while technique list 5 stays
    // empty, so each picker fails.
    weapon(e, 0, 500, 2);
    charge(e, 3, 20, 5);
    for (auto pick : {&S.BLGF_SelectWeapon, &S.BLGF_SelectCharge, &S.BLGF_SelectTechnicTop}) {
        // Distinct markers in all five fields show which ones a failure touches: the kind drops
        // from 9 to 0 and the rest must survive.
        BlgfLogicCommand::kind.set(c, cmd, 9), BlgfLogicCommand::id.set(c, cmd, 0x1234);
        BlgfLogicCommand::id2.set(c, cmd, 0x5678), BlgfLogicCommand::cls.set(c, cmd, 7), BlgfLogicCommand::decision.set(c, cmd, 8);
        u32 list = pick == &S.BLGF_SelectWeapon ? 0 : pick == &S.BLGF_SelectCharge ? 3 : 5;
        EXPECT_EQ(run(*pick, {e, list, cmd}), 0) << pick->name;
        EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 0) << pick->name;
        EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 0x1234);
        EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x5678);
        EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 7);
        EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 8);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(PickersTest, TechniqueTopTakesItemZeroWithItsArea) {
    tech(e, 4, 33, 2), tech(e, 4, 34, 1);
    // The target kind comes from the technique's global record, not from the list item.
    GlbTechRec::targetKind.set(c, GlbTechRec::at(33), 7);
    EXPECT_EQ((u32)run(S.BLGF_SelectTechnicTop, {e, 4, cmd}), BlgfTechList::item(BlgfLogicData::techs(e, 4), 0));
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 2);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 33);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 3);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"get(7)", "area(107)"}));
}

TEST_F(PickersTest, ChargeTakesItsSubListsFirstWeapon) {
    BlgfLogicData::usableCharge.set(c, e, 4);
    u32 list = BlgfLogicData::charges(e, 2);
    // At level 4, attack 40 needs 5 and fails, while 41 needs exactly 4 and brings class 2 and
    // sub-list 3. Attack 42, with sub-list -1, is kept for the second run.
    charge(e, 2, 40, 5, 1, 0), charge(e, 2, 41, 4, 2, 3), charge(e, 2, 42, 0, 1, -1);
    // Sub-list 3's first weapon, flagged; its count is not consulted.
    u32 sub = BlgfChargeList::sublist(list, 3);
    // A flag of 3 still sets just bit 15, so 0x0123 becomes 0x8123.
    BlgfWeaponItem::id.set(c, BlgfWeaponList::item(sub, 0), 0x0123), BlgfWeaponItem::flag.set(c, BlgfWeaponList::item(sub, 0), 3);
    GlbChargeRec::targetKind.set(c, GlbChargeRec::at(41), 2);
    EXPECT_EQ((u32)run(S.BLGF_SelectCharge, {e, 2, cmd}), BlgfChargeList::item(list, 1));
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 3);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 41);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x8123);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 2);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"get(2)", "area(102)"}));
    // No sub-list: the second id stays.
    BlgfLogicData::usableCharge.set(c, e, 0);
    // At level 0 only attack 42 fits. The second id is left as it was, unlike the weapon picker,
    // which writes 0xFFFF there, so a caller cannot take it as belonging to this attack.
    BlgfLogicCommand::id2.set(c, cmd, 0x7777);
    EXPECT_NE(run(S.BLGF_SelectCharge, {e, 2, cmd}), 0);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 42);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x7777);
}

TEST_F(PickersTest, ACountPastTheListsRoomStopsAtItsEnd) {
    BlgfLogicData::usableCharge.set(c, e, 0);
    u32 list = BlgfLogicData::weapons(e, 0);
    // The stored count is far beyond the list's room, so the walk must be bounded by MAX as well.
    // Each real item needs 9 at level 0, which leaves nothing to take inside the list.
    BlgfWeaponList::count.set(c, list, 0x7FFFFFFF);
    for (u32 k = 0; k < BlgfWeaponList::MAX; k++) BlgfWeaponItem::chargeNeed.set(c, BlgfWeaponList::item(list, k), 9);
    // The word after the sixth item is the shooting list's count: 0, a
    // need of 0 that would be taken.
    EXPECT_EQ(run(S.BLGF_SelectWeapon, {e, 0, cmd}), 0);
}

}  // namespace
