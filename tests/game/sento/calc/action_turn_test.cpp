// The action resolution over the real bodies around it. Whole battle turns
// through the calculation's own order: the turn set-up, the turn order, one
// resolution per acting unit in that order, the end check after each; every
// body is the real one (the unit data, the turn order and set-up, the
// branches) and only the random seed is set. Then the weapon branch through
// the real application of its pending ailments. These need every part of
// the calculation and the unit data built.
#include "support/game/sento/calc/sento_action_fixture.h"

class ActionTurnTest : public SentoFixture {
protected:
    u32 cmds = 0;
    void SetUp() override {
        SentoFixture::SetUp();
        seed_draw(0x12345678);
        cmds = scratch(SentoCommandRec::SIZE * SentoCommandRec::COUNT);
        for (u32 u = 0; u < SentoCommandRec::COUNT; u++) SentoCommandRec::unit.set(c, cmds + u * SentoCommandRec::SIZE, 0xFF);
        // Two party units and one enemy, all up; the party is fast.
        for (u8 ch : {0, 1}) {
            party(ch, ch, ch, 100, 20, 9);
            GlbVrekRec::speed.set(c, GlbVrekRec::at(ch), (s16)(40 + 10 * ch));
            GlbVrekRec::charge.set(c, GlbVrekRec::at(ch), 10);
            GlbVrekRec::maxHp.set(c, GlbVrekRec::at(ch), 100);
            GlbPilotRec::reaction.set(c, GlbPilotRec::at(ch), 10);
            GlbPilotRec::level.set(c, GlbPilotRec::at(ch), 1);
        }
        enemy(0, 3, 500, 4, 5);
        GlbEnemyVrekRec::speed.set(c, GlbEnemyVrekRec::at(4), 5);
        GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(4), 500);
        GlbEnemyPilotRec::reaction.set(c, GlbEnemyPilotRec::at(5), 5);
    }
    void command(u8 u, u8 kind, u16 id = 0xFFFF) {
        u32 r = cmds + u * SentoCommandRec::SIZE;
        SentoCommandRec::unit.set(c, r, u);
        SentoCommandRec::kind.set(c, r, kind);
        SentoCommandRec::id.set(c, r, id);
        SentoCommandRec::id2.set(c, r, 0xFFFF);
        for (u32 i = 0; i < SentoCommandRec::TARGETS; i++) SentoCommandRec::targets.set(c, r, i, 0xFF);
    }
    u32 result(u32 i) { return at(S.SentoKekkaTbl) + i * SentoKekkaRec::SIZE; }
    // One turn: the acting units in order, and whether the battle ended.
    std::vector<u8> turn(bool& ended) {
        run(S.SK_KekkaInit);
        u32 order = scratch(SENTO_UNITS);
        run(S.SK_TurnUserMake, {order, cmds});
        std::vector<u8> acted;
        ended = false;
        for (u32 i = 0; i < SENTO_UNITS && !ended; i++) {
            u8 u = rd8(c, order + i);
            if (u == 0xFF) break;
            acted.push_back(u);
            run(S.SK_ActionKeisan, {cmds + u * SentoCommandRec::SIZE, result(i), 0, 0});
            ended = run(S.SK_SentoEndCheck, {result(i)}) == 1;
        }
        return acted;
    }
};

// Needs every group's bodies (unit data, turn order and set-up).
TEST_F(ActionTurnTest, DefendChargeUpAndNoActionThenAnEscapeEndsTheBattle) {
    command(0, CMD_DEFEND);
    command(1, CMD_CHARGE_UP);
    command(6, CMD_NONE);
    bool ended;
    std::vector<u8> acted = turn(ended);
    EXPECT_EQ(acted, (std::vector<u8>{0, 1, 6}));  // the defend bonus first, then by speed
    EXPECT_FALSE(ended);
    EXPECT_EQ(rd8(c, SentoKekkaRec::outcome_at(result(0), 0, 0)), 4);
    EXPECT_EQ(rd8(c, at(S.SK_BogyoFlag)), 1);
    EXPECT_EQ(rd8(c, SentoKekkaRec::outcome_at(result(1), 1, 0)), 5);
    EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, result(1)), 10);
    EXPECT_EQ(rd8(c, SentoKekkaRec::outcome_at(result(2), 6, 0)), 30);
    EXPECT_EQ(GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(1)), 10);

    // Unit 1, much faster than the enemy with a full gauge, escapes: the
    // battle is over after its action.
    command(0, CMD_NONE);
    command(1, CMD_ESCAPE);
    command(6, CMD_NONE);
    acted = turn(ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(acted.back(), 1);
    u32 r = result((u32)acted.size() - 1);
    EXPECT_EQ(rd8(c, SentoKekkaRec::outcome_at(r, 1, 0)), 8);
    EXPECT_EQ(rd8(c, SentoKekkaRec::outcome_at(r, 0, 0)), 8);
    EXPECT_EQ(GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(1)), 0);
}

// The weapon branch through the added effects' application.
class ActionAfterMergeTest : public WeaponFixture {};

// Needs the added effects' application (the charge attack and technique
// group's): a pilot strike adds bit 25, or 24 on a pilot already under
// pilot ailment 4, and the infliction records what took in the row.
TEST_F(ActionAfterMergeTest, APilotStrikeInflictsItsAilment) {
    fake(fn(S.Naibu_SetCharJyotaiIjyo), [](EeCtx* c) { ret(c, 1); }, "Naibu_SetCharJyotaiIjyo");
    hit = 2;
    for (bool already : {false, true}) {
        unit(6, 100, 10).pilot = already ? 1u << 4 : 0;
        rolls({0, 99});
        res = 0;
        act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
        EXPECT_EQ(outcome(6), 13);
        EXPECT_EQ(inflicted(6), already ? 1u << 24 : 1u << 25);
    }
}
