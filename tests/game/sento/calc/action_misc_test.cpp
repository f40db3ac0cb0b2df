#include "support/game/sento/calc/sento_action_fixture.h"

class ActionMiscTest : public ActionFixture {};

TEST_F(ActionMiscTest, ChargeUpAddsTwoWithTheAbilityClampedByTheGauge) {
    struct Case {
        u8 u;
        bool doubled;
        s32 gauge, after;
    } cases[] = {{0, true, 9, 10}, {0, false, 3, 4}, {7, true, 2, 4}, {7, false, 10, 10}};
    for (auto k : cases) {
        unit(k.u, 100, 10, k.gauge);
        u32 bit = k.doubled ? 0x04000000u : 0x08000000u;
        if (k.u < 6)
            GlbVrekRec::abilities.set(c, GlbVrekRec::at(k.u), bit);
        else
            GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(k.u - 6), bit);
        draws_after_shuffle();
        res = 0;
        act(command(k.u, CMD_CHARGE_UP, 0, 0xFFFF, {}));
        EXPECT_EQ(outcome(k.u), 5);
        EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), 0);
        EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), k.after) << (int)k.u << k.doubled;
        EXPECT_EQ(gauge_after(k.u), k.after);
        EXPECT_EQ(units[k.u].gauge, k.after);
    }
}

TEST_F(ActionMiscTest, DefendSwapAndNoAction) {
    unit(0, 80, 10, 4);
    unit(1, 70, 10, 6).pilot = 1u << 2;
    act(command(0, CMD_DEFEND, 0, 0xFFFF, {}));
    EXPECT_EQ(outcome(0), 4);
    EXPECT_EQ(bogyo(0), 1);
    EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 4);
    EXPECT_EQ(hp_after(0), 80);
    EXPECT_EQ(rd8(c, res + 18), 1);

    draws_after_shuffle();
    res = 0;
    act(command(0, CMD_SWAP, 0, 0xFFFF, {}));
    EXPECT_EQ(outcome(0), 7);
    EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), 1);
    EXPECT_EQ(units[0].gauge, 4);
    EXPECT_EQ(gauge_after(0), 4);

    for (u8 u : {0, 1}) {
        draws_after_shuffle();
        res = 0;
        act(command(u, CMD_NONE, 0, 0xFFFF, {}));
        EXPECT_EQ(outcome(u), 30);
        EXPECT_EQ(hp_after(u), u ? 70 : 80);
        EXPECT_EQ(flags() & SentoKekkaRec::F_BARRED, u ? SentoKekkaRec::F_BARRED : 0);
    }
}

// A missing defender's failure lands in the first row slots (unit 0's).
TEST_F(ActionMiscTest, DefendByAMissingUnitRecordsOutcome11InTheFirstSlots) {
    unit(0);
    draws_after_shuffle();
    act(command(4, CMD_DEFEND, 0, 0xFFFF, {}));
    EXPECT_EQ(outcome(0), 11);
    EXPECT_EQ(hp_after(0), -1);  // the actor's, as the unit data answers for no unit
    EXPECT_EQ(outcome(4), 0xFF);
    EXPECT_EQ(resolved(), std::vector<u8>{4});
    EXPECT_EQ(bogyo(4), 0);
}

// The chance: faster 10g + 20R - 20, slower 10g + 30 - 10R - 20, R capped
// at 5, the chance at least 0; an escape without a defined chance fails
// without a draw.
TEST_F(ActionMiscTest, EscapeChances) {
    struct Case {
        s32 speed, g;
        std::vector<s32> enemies;  // speeds; -1 a down enemy
        s32 p;                     // the draw, -1 none made
        u8 outcome;
    } cases[] = {
        {10, 0, {10}, 0, 9},         {120, 3, {10}, 99, 8},       {5, 0, {10}, 0, 9},
        {10, 2, {20}, 9, 8},         {10, 2, {20}, 10, 9},        {20, 1, {5, 15}, 29, 8},
        {20, 1, {10}, 30, 9},        {35, 0, {10}, 39, 8},        {10, 5, {-1, -1}, -1, 9},
        {5, 5, {0, 0}, -1, 9},       {0, 5, {10}, -1, 9},
        // A ratio far below 0 (an actor of negative speed) makes the chance
        // large, as in single precision; ten times it does not fit 32 bits.
        {-1, 0, {0x0CCCCCCD}, 99, 8},
    };
    for (const Case& k : cases) {
        units = {};
        for (u32 e = 0; e < 5; e++) GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(e), 0xFFFF);
        unit(0, 100, k.speed, k.g);
        for (u32 e = 0; e < k.enemies.size(); e++) {
            Unit& x = unit((u8)(6 + e), 100, k.enemies[e] < 0 ? 10 : k.enemies[e]);
            if (k.enemies[e] < 0) x.vrek = 1u << 6;
        }
        draws_after_shuffle();
        if (k.p >= 0) scripted.push_back(draw_for((u32)k.p, 100));
        if (k.outcome == 8) scripted.push_back(draw_for(1, 3));
        res = 0;
        act(command(0, CMD_ESCAPE, 0, 0xFFFF, {}));
        EXPECT_EQ(outcome(0), k.outcome) << k.speed << " " << k.g << " " << k.p;
        EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -k.g);
        EXPECT_EQ(charge(0), -k.g);
        EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 0);
        EXPECT_TRUE(scripted.empty()) << "draws left";
    }
}

// The rest of the front line leaves from a drawn slot on, skipping the
// actor and empty slots; an enemy's escape lists party slots.
TEST_F(ActionMiscTest, AnEscapeListsTheFrontLine) {
    struct Case {
        u8 actor;
        bool slot2;
        u32 q;
        std::vector<u8> list;
    } cases[] = {
        {1, true, 0, {1, 0, 2}}, {1, true, 2, {1, 2, 0}}, {1, true, 1, {1, 2, 0}},
        {1, false, 2, {1, 0}},   {7, true, 1, {7, 1, 2}},
    };
    for (const Case& k : cases) {
        units = {};
        for (u32 s = 0; s < 6; s++) GlbBattleSlot.set(c, s, 0xFF);
        unit(0);
        unit(1, 100, 100, 9);
        if (k.slot2) unit(2);
        unit(7, 100, 100, 9);
        unit(8, 100, 1);
        draws_after_shuffle({draw_for(0, 100), draw_for(k.q, 3)});
        res = 0;
        act(command(k.actor, CMD_ESCAPE, 0, 0xFFFF, {}));
        EXPECT_EQ(resolved(), k.list) << (int)k.actor << " q " << k.q;
        for (u8 u : k.list) EXPECT_EQ(outcome(u), 8);
        EXPECT_EQ(charge(k.list[1]), 0);
    }
}
