// The technique support patterns: triggers, the chance and where its draw
// falls, the choice between single-target and group techniques, the
// command written and the marks left. The target test is a fake answering
// by technique id.
#include <map>

#include "support/game/sento/ai/sento_ai_support_fixture.h"

namespace {

class TechniqueSupportTest : public SupportFixture {
protected:
    // The target test's answers by technique id: {bits, index it picks}.
    struct Answer { u32 bits; s32 index; };
    std::map<u16, Answer> accepts;
    std::vector<u16> asked;

    void SetUp() override {
        SupportFixture::SetUp();
        fake(fn(S.BLGF_QueryTechnicTarget), [this](EeCtx* c) {
            u16 id = arg<u16>(c, 1);
            u32 out = arg(c, 3);
            asked.push_back(id);
            EXPECT_EQ(arg<s32>(c, 4), -1);
            if (out) st<s32>(c, out, -1);
            auto it = accepts.find(id);
            if (it == accepts.end()) return ret(c, 0);
            if (out) st<s32>(c, out, it->second.index);
            ret(c, (s32)it->second.bits);
        }, "BLGF_QueryTechnicTarget");
        for (u32 i = 0; i < 5; i++) BlgfLogicCommand::reset(c, cmd(i));
    }
    s32 decide(const Off& routine, u32 i, u32 r) { return run(routine, {entry(i), r, cmd(i)}); }
    static constexpr Command RESET{0, BLGF_NO_TARGET, 0xFFFF, 0xFFFF, 5, 9};
    static constexpr u8 G = 2;  // a group item's target mode
};

TEST_F(TechniqueSupportTest, HpTriggerAndChanceGateEveryHpRoutine) {
    for (u32 i = 0; i < 5; i++) techs(i, 11, {{40}}), techs(i, 15, {{41}});
    const Off* routines[] = {&S.BLGF_LogicTechnicHealSelf, &S.BLGF_LogicTechnicHealAlly, &S.BLGF_LogicLowHpTechnicSelf};
    // draws: 0 none, 1 a hit, 2 a miss.
    struct { s16 threshold, chance; u8 hp; int draws; s32 want; } cases[] = {
        {-1, 100, 0, 0, 0}, {49, 100, 50, 0, 0},  // no trigger: no draw
        {100, 100, 100, 1, 1}, {50, 100, 50, 1, 1},
        {50, 50, 10, 2, 0}, {50, 0, 10, 0, 0},      // a missed chance, a chance of 0
    };
    for (const Off* r : routines)
        for (auto& k : cases) {
            for (u32 i = 0; i < 5; i++) BlgfLogicData::hpPercent.set(c, entry(i), k.hp), BlgfLogicData::aimed.set(c, entry(i), 0);
            BlgfLogicCommand::reset(c, cmd(2));
            if (k.draws == 1) hit();
            else if (k.draws == 2) miss();
            else script_draws({});
            EXPECT_EQ(decide(*r, 2, rule(k.threshold, k.chance)), k.want) << r->name << " " << k.threshold << " " << (int)k.hp;
            EXPECT_TRUE(scripted.empty());
            if (!k.want) {
                EXPECT_EQ(command(2), RESET) << r->name;
            }
        }
}

TEST_F(TechniqueSupportTest, HealSelfDrawsBeforeItLooksAtTheMark) {
    techs(1, 11, {{40}});
    BlgfLogicData::aimed.set(c, entry(1), 0x8);
    hit();
    EXPECT_EQ(decide(S.BLGF_LogicTechnicHealSelf, 1, rule(100, 100)), 0);
    EXPECT_EQ(command(1), RESET);
    EXPECT_EQ(aimed(1), 0x8u);
}

TEST_F(TechniqueSupportTest, HealSelfPrefersASingleTechniqueAndFitsAGroupOne) {
    area(20, GROUP_AREA), area(21, SINGLE_AREA);
    techs(1, 11, {{20, G}, {21}});
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicHealSelf, 1, rule(100, 100)), 1);
    EXPECT_EQ(command(1), (Command{2, 7, 21, 0xFFFF, 3, 3}));
    EXPECT_EQ(aimed(1), 0x8u);
    EXPECT_EQ(aimed(0), 0u);
    // Only a group technique: the whole side, every entry marked.
    techs(3, 11, {{20, G}});
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicHealSelf, 3, rule(100, 100)), 1);
    EXPECT_EQ(command(3), (Command{2, BLGF_ALL_ENEMIES, 20, 0xFFFF, 3, 3}));
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(aimed(i), 0x8u) << i;
    // An empty list decides nothing, after its draw.
    hit();
    EXPECT_EQ(decide(S.BLGF_LogicTechnicHealSelf, 4, rule(100, 100)), 0);
}

TEST_F(TechniqueSupportTest, HealAllyAimsAtTheLowestUnmarkedCandidate) {
    area(20, GROUP_AREA), area(21, SINGLE_AREA);
    techs(0, 11, {{20, G}, {21}});
    techs(1, 11, {{21}, {20, G}});
    // Entry 2 is the lowest but already healed; 1 and 3 tie: the lower index.
    u8 hp[] = {90, 30, 10, 30, 60};
    for (u32 i = 0; i < 5; i++) BlgfLogicData::hpPercent.set(c, entry(i), hp[i]);
    BlgfLogicData::aimed.set(c, entry(2), 0x8);
    // One candidate (threshold 30 leaves 1 and 3, but 3 is marked): the
    // single technique, though a group one stands first.
    BlgfLogicData::aimed.set(c, entry(3), 0x8);
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 0, rule(30, 100)), 1);
    EXPECT_EQ(command(0), (Command{2, 7, 21, 0xFFFF, 3, 3}));
    EXPECT_EQ(aimed(1), 0x8u);
    // Two candidates (0 and 4 left at threshold 90): the group technique,
    // though a single one stands first; everyone marked.
    BlgfLogicData::aimed.set(c, entry(1), 0);
    BlgfLogicData::aimed.set(c, entry(3), 0);
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 1, rule(30, 100)), 1);
    EXPECT_EQ(command(1), (Command{2, BLGF_ALL_ENEMIES, 20, 0xFFFF, 3, 3}));
    // Everyone is marked now: no candidate, no draw.
    script_draws({});
    EXPECT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 4, rule(100, 100)), 0);
}

TEST_F(TechniqueSupportTest, HealAllyWithOneCandidateFallsBackToAGroupTechnique) {
    area(20, GROUP_AREA);
    BlgfLogicData::hpPercent.set(c, entry(3), 20);
    // No single-target technique: the group one, over the whole side.
    techs(0, 11, {{20, G}});
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 0, rule(50, 100)), 1);
    EXPECT_EQ(command(0), (Command{2, BLGF_ALL_ENEMIES, 20, 0xFFFF, 3, 3}));
    // An empty list decides nothing after its draw and leaves the marks.
    for (u32 i = 0; i < 5; i++) BlgfLogicData::aimed.set(c, entry(i), 0);
    hit();
    EXPECT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 1, rule(50, 100)), 0);
    EXPECT_EQ(command(1), RESET);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(aimed(i), 0u) << i;
}

TEST_F(TechniqueSupportTest, HealAllyCountsTheActingUnitAndTakesTheTieByIndex) {
    area(21, SINGLE_AREA);
    techs(4, 11, {{21}});
    counts(5, 3);
    u8 hp[] = {90, 90, 90, 40, 40};
    for (u32 i = 0; i < 5; i++) BlgfLogicData::hpPercent.set(c, entry(i), hp[i]);
    // Two candidates, no group technique: the single one goes to entry 3.
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 4, rule(50, 100)), 1);
    EXPECT_EQ(command(4).target, 9);
    // Entry 4 alone is left: it heals itself.
    BlgfLogicCommand::reset(c, cmd(4));
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 4, rule(50, 100)), 1);
    EXPECT_EQ(command(4).target, 10);
    // Only entries below the work's count are candidates.
    counts(3, 3);
    BlgfLogicData::aimed.set(c, entry(3), 0), BlgfLogicData::aimed.set(c, entry(4), 0);
    script_draws({});
    EXPECT_EQ(decide(S.BLGF_LogicTechnicHealAlly, 4, rule(50, 100)), 0);
}

TEST_F(TechniqueSupportTest, LowHpTechniqueAimsAtItselfOrItsSideWithoutMarks) {
    techs(2, 15, {{30, G}, {31}});
    BlgfLogicData::hpPercent.set(c, entry(2), 5);
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicLowHpTechnicSelf, 2, rule(10, 100)), 1);
    EXPECT_EQ(command(2), (Command{2, 8, 31, 0xFFFF, 3, 8}));
    techs(2, 15, {{30, G}, {32, G}});
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicLowHpTechnicSelf, 2, rule(10, 100)), 1);
    EXPECT_EQ(command(2), (Command{2, BLGF_ALL_ENEMIES, 30, 0xFFFF, 3, 8}));
    EXPECT_EQ(aimed(2), 0u);
    EXPECT_TRUE(calls_to(fn(S.BLGF_GetTarget)).empty());
    EXPECT_TRUE(calls_to(fn(S.BLGF_AddTargetState)).empty());
}

TEST_F(TechniqueSupportTest, CureSelfTriesEachListSingleThenGroup) {
    area(12, GROUP_AREA);
    BlgfLogicData::pilotBits.set(c, entry(1), 0x1000);
    techs(1, 9, {{10, G}, {11}});
    techs(1, 10, {{12, G}, {13}});
    accepts[12] = {0x1000, 1};
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicCureSelf, 1, rule(0, 100)), 1);
    EXPECT_EQ(asked, (std::vector<u16>{11, 10, 13, 12}));
    for (const FakeCall& k : calls_to(fn(S.BLGF_QueryTechnicTarget))) {
        EXPECT_EQ((u32)k.a[2], 7u);  // its own code
        EXPECT_EQ((u32)k.a[3], 0u);  // no index pointer
    }
    EXPECT_EQ(command(1), (Command{2, BLGF_ALL_ENEMIES, 12, 0xFFFF, 3, 3}));
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(aimed(i), 0x1000u);
}

TEST_F(TechniqueSupportTest, CureSelfNeedsAnUncuredAilment) {
    techs(0, 9, {{11}});
    accepts[11] = {0x40000, 0};
    // No curable bits: no draw. Bits outside the curable masks count for nothing.
    BlgfLogicData::pilotBits.set(c, entry(0), 0x0FFF);
    BlgfLogicData::vrekBits.set(c, entry(0), ~0xA8540000u);
    script_draws({});
    EXPECT_EQ(decide(S.BLGF_LogicTechnicCureSelf, 0, rule(0, 100)), 0);
    // Ailing, but a cure is already aimed at it: the draw is still made.
    BlgfLogicData::vrekBits.set(c, entry(0), 0x40000);
    BlgfLogicData::aimed.set(c, entry(0), 0x80000000);
    hit();
    EXPECT_EQ(decide(S.BLGF_LogicTechnicCureSelf, 0, rule(0, 100)), 0);
    EXPECT_TRUE(asked.empty());
    // Every technique refused.
    BlgfLogicData::aimed.set(c, entry(0), 0);
    accepts.clear();
    hit();
    EXPECT_EQ(decide(S.BLGF_LogicTechnicCureSelf, 0, rule(0, 100)), 0);
    EXPECT_EQ(command(0), RESET);
    EXPECT_EQ(aimed(0), 0u);
}

TEST_F(TechniqueSupportTest, CureAllyTakesTheSingleTechniqueItsTestPicked) {
    area(11, SINGLE_AREA);
    BlgfLogicData::pilotBits.set(c, entry(1), 0x2000);
    BlgfLogicData::vrekBits.set(c, entry(3), 0x400000);
    techs(0, 9, {{10, G}, {11}, {14}});
    techs(0, 10, {{13}});
    accepts[11] = {0x2000, 1};
    accepts[14] = {0x400000, 3};
    accepts[13] = {0x400000, 3};
    // Two ailing, the group technique refused: the first accepted single
    // one, at the unit and with the bits of its own test; list 10 unasked.
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicCureAlly, 0, rule(0, 100)), 1);
    EXPECT_EQ(asked, (std::vector<u16>{11, 10}));
    EXPECT_EQ(command(0), (Command{2, 7, 11, 0xFFFF, 3, 3}));
    EXPECT_EQ(aimed(1), 0x2000u);
    for (const FakeCall& k : calls_to(fn(S.BLGF_QueryTechnicTarget))) EXPECT_EQ((u32)k.a[2], 12u);
}

TEST_F(TechniqueSupportTest, CureAllyPrefersAGroupTechniqueForTwoAilingUnits) {
    area(10, GROUP_AREA), area(11, SINGLE_AREA);
    BlgfLogicData::pilotBits.set(c, entry(1), 0x2000);
    BlgfLogicData::pilotBits.set(c, entry(2), 0x2000);
    techs(0, 9, {{11}, {10, G}});
    accepts[11] = {0x2000, 1};
    accepts[10] = {0x2000, 2};
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicCureAlly, 0, rule(0, 100)), 1);
    EXPECT_EQ(command(0), (Command{2, BLGF_ALL_ENEMIES, 10, 0xFFFF, 3, 3}));
    // A unit being cured no longer counts: one ailing unit left, so the
    // group pass does not run and the single technique is taken.
    BlgfLogicData::aimed.set(c, entry(2), 0);
    BlgfLogicData::aimed.set(c, entry(1), 0x8000);
    for (u32 i : {0u, 3u, 4u}) BlgfLogicData::aimed.set(c, entry(i), 0);
    asked.clear();
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicCureAlly, 3, rule(0, 100)), 0);  // entry 3's lists are empty
    techs(3, 9, {{11}, {10, G}});
    accepts[11] = {0x2000, 2};
    asked.clear();
    hit();
    ASSERT_EQ(decide(S.BLGF_LogicTechnicCureAlly, 3, rule(0, 100)), 1);
    EXPECT_EQ(asked, (std::vector<u16>{11}));
    EXPECT_EQ(command(3).target, 8);
    // No one left uncured: no draw.
    script_draws({});
    EXPECT_EQ(decide(S.BLGF_LogicTechnicCureAlly, 4, rule(0, 100)), 0);
}

}  // namespace
