// The charge-attack revision: which enemies are revised and the undo of a
// failed revision, the order of the patterns tried from the summary, and
// the switch to a pattern's charge attack.
#include <map>

#include "support/game/sento/ai/sento_ai_revise_fixture.h"

namespace {

class ChargeRevisionTest : public ReviseFixture {
protected:
    void SetUp() override {
        ReviseFixture::SetUp();
        unrestricted_flags();
        empty_charge_weapons();
        fake(fn(S.BLGF_QueryHistoryCharge), [](EeCtx* c) { ret(c, 0); });
    }
    s32 revise_charge(u32 e, s32 p, u32 cmd) { return run(S.BLGF_LogicReviseCharge, {e, (u32)p, cmd}); }
};

// Entry 1 holds 60 in list 10 (weapon 300, flag 1), 61 in list 8 and 62
// in list 9 (no weapon sub-list); its command is charge attack 50 firing
// weapon 0x0123.
class ReviseChargeTest : public ChargeRevisionTest {
protected:
    u32 e = 0, cmd = 0;
    void SetUp() override {
        ChargeRevisionTest::SetUp();
        e = entry(1, 3);
        charge_item(e, 8, 61, 301, 0);
        charge_item(e, 9, 62);
        charge_item(e, 10, 60, 300, 1);
        cmd = command(1);
        set_command(cmd, 3, 0, 50, 0x0123, 0, 9);
        target_rule(60, 1), target_rule(61, 0), target_rule(62, 0);
    }
};

TEST_F(ReviseChargeTest, TheFirstHeldIdOfThePatternIsTaken) {
    pattern(3, {59, 60, 61});
    restricted(0, 50, {}, 1), restricted(1, 60);
    EXPECT_EQ(revise_charge(e, 3, cmd), 1);
    EXPECT_EQ(bytes(cmd, 8), (std::vector<u8>{3, BLGF_ALL_ENEMIES, 60, 0, 0x2C, 0x81, 2, 7}));
    // The flag of the charge attack given up is freed, the new one's taken;
    // only the old attack's history mark is cleared.
    EXPECT_EQ(flag(0), 0); EXPECT_EQ(flag(1), 1);
    auto h = calls_to(fn(S.BLGF_QueryHistoryCharge));
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ((u32)h[0].a[0], e); EXPECT_EQ((u32)h[0].a[1], 50u); EXPECT_EQ((s32)h[0].a[2], -1);
}

TEST_F(ReviseChargeTest, NoSubListKeepsTheOldWeaponUnlessTheGroupGivesOne) {
    pattern(4, {62});
    EXPECT_EQ(revise_charge(e, 4, cmd), 1);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x0123u);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), 6 + 1u);
    // With a charge-weapon row for the enemy's group the table's weapon wins.
    set_command(cmd, 3, 0, 50, 0x0123, 0, 9);
    BlgfLogicData::weaponGroup.set(c, e, 5);
    charge_weapon_row(0, 5, {{62, 400}});
    EXPECT_EQ(revise_charge(e, 4, cmd), 1);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 400u);
    // A sub-list index beyond the list's fourteen names no sub-list either.
    set_command(cmd, 3, 0, 50, 0x0123, 0, 9);
    BlgfLogicData::weaponGroup.set(c, e, NONE);
    BlgfChargeItem::sublist.set(c, BlgfChargeList::item(BlgfLogicData::charges(e, 9), 0), 20);
    EXPECT_EQ(revise_charge(e, 4, cmd), 1);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x0123u);
}

TEST_F(ReviseChargeTest, TheWeaponComesFromTheItemsOwnSubList) {
    // 64 is the second item of list 9 (sub-list 1) and of list 10: list 9
    // is searched first, and its item's sub-list, not sub-list 0, gives the
    // weapon.
    charge_item(e, 9, 64, 303, 1);
    charge_item(e, 10, 64, 304, 0);
    target_rule(64, 0);
    pattern(6, {64});
    EXPECT_EQ(revise_charge(e, 6, cmd), 1);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x8000u | 303);
    EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 64u);
}

TEST_F(ReviseChargeTest, RefusalsFailThePatternAsAWhole) {
    pattern(5, {60, 61});
    // The target rule refuses 60: 61 is not tried, nothing changes.
    target_rule(60, 2);
    EXPECT_EQ(revise_charge(e, 5, cmd), 0);
    EXPECT_EQ(bytes(cmd, 8), (std::vector<u8>{3, 0, 50, 0, 0x23, 0x01, 0, 9}));
    // The flag refuses 60: the new target code stays in C; the flag of 50
    // is taken again although it was free.
    target_rule(60, 1);
    restricted(0, 60, {}, 1), restricted(1, 50);
    EXPECT_EQ(revise_charge(e, 5, cmd), 0);
    EXPECT_EQ(bytes(cmd, 8), (std::vector<u8>{3, BLGF_ALL_ENEMIES, 50, 0, 0x23, 0x01, 0, 9}));
    EXPECT_EQ(flag(1), 1);
    EXPECT_TRUE(calls_to(fn(S.BLGF_QueryHistoryCharge)).empty());
}

TEST_F(ReviseChargeTest, PatternsThatGiveNothing) {
    pattern(0, {70, NONE, 60});  // the list ends at 0xFFFF
    pattern(11, {71, 72});       // none held
    // Ids where a thirteenth pattern would lie: the table has twelve.
    wr16(c, BlgfRevisePatternRec::id(at(S.BlgfRevisePatternTbl) + BlgfRevisePatternRec::SIZE * 12, 0), 61);
    for (s32 p : {0, 11, -1, 12, 0x7FFFFFFF}) EXPECT_EQ(revise_charge(e, p, cmd), 0) << p;
    // A list count beyond its fourteen items: item 14 would be the first
    // weapon sub-list's count.
    st<s32>(c, BlgfLogicData::charges(e, 9), 15);
    st<s32>(c, BlgfChargeList::sublist(BlgfLogicData::charges(e, 9), 0), 71);
    EXPECT_EQ(revise_charge(e, 11, cmd), 0);
    EXPECT_EQ(bytes(cmd, 8), (std::vector<u8>{3, 0, 50, 0, 0x23, 0x01, 0, 9}));
}

class ReviseTest : public ChargeRevisionTest {
protected:
    std::vector<s32> tried;
    s32 accepts = 100;  // the pattern the fake revision accepts
    s32 rechoice = 1;
    void SetUp() override {
        ChargeRevisionTest::SetUp();
        fake(fn(S.BLGF_LogicReviseCharge), [this](EeCtx* c) {
            tried.push_back(arg<s32>(c, 1));
            ret(c, arg<s32>(c, 1) == accepts ? 1 : 0);
        });
        fake(fn(S.BLGF_LogicRandomSelect4), [this](EeCtx* c) { ret(c, rechoice); });
    }
};

// Entry 1 (bit 2 of the bit sets) holds its charge attack 50 in list 9.
TEST_F(ReviseTest, PatternsFromTheSummary) {
    struct Case {
        const char* what;
        std::map<u32, u8> summary;
        std::vector<s32> tried;
    } cases[] = {
        {"close combat at this enemy alone", {{141, 2}, {151, 1}, {152, 2}}, {0, -1}},
        {"close combat at two enemies, spread shots", {{141, 2}, {151, 2}, {152, 2}, {155, 2}}, {1, 8}},
        {"close combat at another enemy", {{141, 2}, {151, 1}, {152, 1}}, {1, -1}},
        {"bullet class 0 at this enemy", {{141, 1}, {145, 2}, {155, 1}, {156, 2}}, {2, -1}},
        {"bullet class 1 elsewhere", {{145, 1}, {147, 2}, {157, 1}, {158, 1}, {153, 2}}, {5, 10}},
        {"two shooters of different bullet classes", {{143, 2}, {145, 1}, {147, 1}, {153, 1}, {154, 2}}, {6, -1}},
        {"shooters aiming at two enemies", {{143, 2}, {153, 2}, {157, 2}}, {7, 9}},
        // One of each kind: only a spread pattern, and no second chance.
        {"one close-combat attacker and a spread shooter", {{141, 1}, {143, 1}, {153, 2}}, {10}},
        {"nothing", {}, {-1}},
        {"another enemy in close combat", {{149, 1}, {150, 1}}, {-1, 11}},
        {"this enemy and another in close combat", {{149, 2}, {150, 3}}, {-1, 11}},
        {"this enemy alone in close combat", {{149, 1}, {150, 2}}, {-1}},
        {"counts are signed bytes", {{141, 0x80}, {143, 0xFE}, {149, 0x80}, {150, 1}}, {-1}},
    };
    u32 e = entry(0, 0);
    e = entry(1, 1);
    charge_item(e, 9, 50);
    for (auto& k : cases) {
        for (u32 o = 141; o <= 158; o++) wr8(c, w + o, 0);
        for (auto& [o, v] : k.summary) wr8(c, w + o, v);
        set_command(command(1), 3, 7, 50, NONE);
        BlgfLogicData::behaviour.set(c, e, 0);
        tried.clear();
        EXPECT_EQ(run(S.BLGF_LogicRevise, {e, command(1)}), 1) << k.what;
        EXPECT_EQ(tried, k.tried) << k.what;
        EXPECT_EQ(BlgfLogicData::behaviour.get(c, e), 7u) << k.what;
    }
}

TEST_F(ReviseTest, SecondChanceAndReChoice) {
    u32 e = entry(1, 1);
    charge_item(e, 9, 50);
    wr8(c, w + 141, 2), wr8(c, w + 151, 2), wr8(c, w + 155, 2), wr8(c, w + 149, 1), wr8(c, w + 150, 1);
    set_command(command(1), 3, 7, 50, NONE);
    struct { const char* what; s32 accepts, rechoice; u16 id; s32 want; std::vector<s32> tried; u8 behaviour; } cases[] = {
        {"the first pattern", 1, 0, 50, 1, {1}, 0},
        {"the second chance", 8, 0, 50, 1, {1, 8}, 0},
        {"pattern 11", 11, 0, 50, 1, {1, 8, 11}, 0},
        {"the re-choice fails", 100, 0, 50, 0, {1, 8, 11}, 7},
        {"the re-choice gives 2", 100, 2, 50, 0, {1, 8, 11}, 7},
        {"a charge attack the enemy no longer holds", 100, 1, 51, 0, {1, 8, 11}, 0},
    };
    for (auto& k : cases) {
        accepts = k.accepts, rechoice = k.rechoice;
        BlgfLogicCommand::id.set(c, command(1), k.id);
        BlgfLogicData::behaviour.set(c, e, 0);
        tried.clear();
        scripted.clear();
        EXPECT_EQ(run(S.BLGF_LogicRevise, {e, command(1)}), k.want) << k.what;
        EXPECT_EQ(tried, k.tried) << k.what;
        EXPECT_EQ(BlgfLogicData::behaviour.get(c, e), k.behaviour) << k.what;
    }
}

class ReviseMainTest : public ChargeRevisionTest {
protected:
    s32 answer = 0;
    void SetUp() override {
        ChargeRevisionTest::SetUp();
        // The revision scribbles over C, the behaviour byte and the target
        // rule byte before it answers.
        fake(fn(S.BLGF_LogicRevise), [this](EeCtx* c) {
            u32 e = arg(c, 0), cmd = arg(c, 1);
            for (u32 k = 0; k < 8; k++) wr8(c, cmd + k, 0xEE);
            BlgfLogicData::behaviour.set(c, e, 0xEE);
            BlgfLogicData::targetRule.set(c, e, 0xEE);
            ret(c, answer);
        });
    }
    u32 eligible(u32 i) {
        u32 e = entry(i, (u8)i);
        BlgfLogicData::logicKind.set(c, e, 1);
        BlgfLogicData::behaviour.set(c, e, 3);
        charge_item(e, 10, 60);
        set_command(command(i), 3, 7, 50, 0x0123, 2, 9);
        return e;
    }
};

TEST_F(ReviseMainTest, WhoIsRevised) {
    for (u32 i = 0; i < 5; i++) eligible(i);
    BlgfLogicData::logicKind.set(c, BlgfWork::entry(w, 0), 0);
    BlgfLogicData::pilotBits.set(c, BlgfWork::entry(w, 1), 0x4000);
    BlgfLogicCommand::kind.set(c, command(2), 1);
    st<s32>(c, BlgfLogicData::charges(BlgfWork::entry(w, 3), 10), 0);
    // A negative count is not 0.
    st<s32>(c, BlgfLogicData::charges(BlgfWork::entry(w, 4), 10), 0);
    st<s32>(c, BlgfLogicData::charges(BlgfWork::entry(w, 4), 8), -1);
    answer = 1;
    run(S.BLGF_LogicReviseMain);
    auto calls = calls_to(fn(S.BLGF_LogicRevise));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ((u32)calls[0].a[0], BlgfWork::entry(w, 4));
    EXPECT_EQ((u32)calls[0].a[1], command(4));
    EXPECT_EQ(bytes(command(1), 8), (std::vector<u8>{3, 7, 50, 0, 0x23, 0x01, 2, 9}));
}

TEST_F(ReviseMainTest, AFailedRevisionIsUndoneInCAndTheBehaviourByteOnly) {
    for (s32 a : {0, 2, 1}) {
        u32 e = eligible(0);
        BlgfLogicData::targetRule.set(c, e, 4);
        answer = a;
        run(S.BLGF_LogicReviseMain);
        bool kept = a == 1;
        EXPECT_EQ(bytes(command(0), 8),
                  kept ? std::vector<u8>(8, 0xEE) : (std::vector<u8>{3, 7, 50, 0, 0x23, 0x01, 2, 9})) << a;
        EXPECT_EQ(BlgfLogicData::behaviour.get(c, e), kept ? 0xEEu : 3u) << a;
        EXPECT_EQ(BlgfLogicData::targetRule.get(c, e), 0xEEu) << a;
        st<s32>(c, BlgfLogicData::charges(e, 10), 0);
    }
}

// The pass from the summary to the new command with the revision's own
// functions: two close-combat attackers at entry 0 make it switch to
// pattern 0's charge attack, which aims at the enemy side.
TEST_F(ChargeRevisionTest, RevisionPassSwitchesTheChargeAttack) {
    u32 e = entry(0, 2);
    BlgfLogicData::logicKind.set(c, e, 2);
    charge_item(e, 8, 50);
    charge_item(e, 9, 65, 310, 0);
    set_command(command(0), 3, 1, 50, 0x0123, 2, 9);
    wr8(c, w + 141, 2), wr8(c, w + 151, 1), wr8(c, w + 152, 1);
    pattern(0, {65});
    target_rule(65, 1);
    restricted(0, 50, {}, 1), restricted(1, 65);
    run(S.BLGF_LogicReviseMain);
    EXPECT_EQ(bytes(command(0), 8), (std::vector<u8>{3, BLGF_ALL_ENEMIES, 65, 0, 0x36, 0x01, 2, 7}));
    EXPECT_EQ(flag(0), 0); EXPECT_EQ(flag(1), 1);
}

}  // namespace
