#include "support/game/sento/calc/sento_action_fixture.h"

class ActionTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // A weapon the actor cannot use: the weapon branch ends at once (31).
        fake(fn(S.SentoNaibu_BukiShiyoChk), [](EeCtx* c) { ret(c, -1); }, "SentoNaibu_BukiShiyoChk");
        draws_after_shuffle();
    }
};

// States 3, 2, 0, 1 in that order; the first active one decides.
TEST_F(ActionTest, SpecialStatesCancelByKindAndClass) {
    enum : u32 { S0 = 1, S1 = 2, S2 = 4, S3 = 8 };
    struct Case {
        u32 states;
        u8 kind;
        u16 id;
        u32 cls;  // the class SK_ChargeTypeCheck says 1 for
        bool cancel;
        u8 outcome;  // the actor's outcome when not cancelled
    } cases[] = {
        {S3, CMD_ITEM, 852, 0, true, 0},       {S3, CMD_TECH, 3, 0, true, 0},
        {S3 | S2, 9, 0, 0, true, 0},           {S2, CMD_WEAPON, 600, 0, true, 0},
        {S2, CMD_CHARGE, 4, 3, true, 0},       {S2, CMD_DEFEND, 0, 0, false, 4},
        {S0, CMD_WEAPON, 10, 0, true, 0},      {S0, CMD_WEAPON, 600, 0, false, 31},
        {S0, CMD_CHARGE, 4, 1, true, 0},       {S1, CMD_WEAPON, 600, 0, true, 0},
        {S1, CMD_WEAPON, 10, 0, false, 31},    {S1, CMD_CHARGE, 4, 2, true, 0},
        {S0 | S1, CMD_WEAPON, 600, 0, false, 31},
    };
    for (const Case& k : cases) {
        unit(1).states = k.states;
        charge_class = k.cls;
        draws_after_shuffle();
        res = 0;
        u32 cmd = command(1, k.kind, k.id, 0x22, {6});
        act(cmd);
        u8 kind = k.cancel ? (u8)CMD_NONE : k.kind;
        EXPECT_EQ(SentoCommandRec::kind.get(c, cmd), kind) << k.states << " " << (int)k.kind;
        EXPECT_EQ(SentoKekkaRec::kind.get(c, res), kind);
        EXPECT_EQ(SentoKekkaRec::id.get(c, res), k.cancel ? 0xFFFF : k.id);
        EXPECT_EQ(SentoCommandRec::id2.get(c, cmd), k.cancel ? 0x7FFF : 0x22);
        EXPECT_EQ(outcome(1), k.cancel ? 30 : k.outcome) << k.states << " " << (int)k.kind;
    }
    EXPECT_EQ(rd8(c, at(S.SK_CancelEnemy)), 0);  // a party unit changes no bit
}

TEST_F(ActionTest, ACancelledEnemySetsItsBitAndAFollowUpIsNeverCancelled) {
    unit(8).states = 8;
    wr8(c, at(S.SK_CancelEnemy), 0x01);
    u32 cmd = command(8, CMD_DEFEND, 0, 0xFFFF, {});
    act(cmd);
    EXPECT_EQ(rd8(c, at(S.SK_CancelEnemy)), 0x05);
    EXPECT_EQ(outcome(8), 30);

    draws_after_shuffle();
    res = 0;
    act(command(8, CMD_DEFEND, 0, 0xFFFF, {}), 1);
    EXPECT_EQ(outcome(8), 4);
    EXPECT_EQ(bogyo(8), 1);
}

// Kinds 9 and above: the copied fields, cleared target bytes and the
// status words; nothing else is touched. The ids keep bit 15 in the result.
TEST_F(ActionTest, AnUnknownKindOnlyCopiesAndRunsTheExit) {
    unit(0);
    u32 cmd = command(0, 12, 0x8000 | 10, 0x8000 | 5, {6, 7});
    res = result();
    for (u32 i = 0; i < 11; i++) wr8(c, res + 18 + i, 0x5A);
    act(cmd, 0, 1);
    EXPECT_EQ(SentoKekkaRec::unit.get(c, res), 0);
    EXPECT_EQ(SentoKekkaRec::kind.get(c, res), 12);
    EXPECT_EQ(SentoKekkaRec::id.get(c, res), 0x800A);
    EXPECT_EQ(SentoKekkaRec::id2.get(c, res), 0x8005);
    EXPECT_EQ(SentoCommandRec::id.get(c, cmd), 10);
    EXPECT_EQ(SentoCommandRec::id2.get(c, cmd), 5);
    EXPECT_EQ(flags(), SentoKekkaRec::F_MARKER);
    for (u32 i = 0; i < 11; i++) EXPECT_EQ(rd8(c, res + 18 + i), 0) << i;
    EXPECT_TRUE(resolved().empty());
    for (u8 u = 0; u < 11; u++) {
        EXPECT_EQ(outcome(u), 0xFF);
        EXPECT_EQ(SentoKekkaRec::status.get(c, res, u), 0x100u + u);
    }
    EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), 0);
    EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 0);
    EXPECT_TRUE(scripted.empty());  // the shuffle's 40 draws, no more
}

// The exit clears the defend byte of a barred actor and of barred units of
// the result's list, and marks a follow-up attack whose current unit's side
// has its cover byte set.
TEST_F(ActionTest, TheExitUnguardsBarredUnitsAndMarksCover) {
    unit(0).vrek = 1u << 4;
    unit(7).pilot = 1u << 2;
    unit(8).vrek = 1u << 4;
    unit(9);
    put(at(S.SK_BogyoFlag), {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0});
    res = result();
    put(res + 1, {7, 9, 0xFF});
    act(command(0, CMD_DEFEND, 0, 0xFFFF, {}));
    EXPECT_EQ(outcome(0), 4);
    EXPECT_EQ(bogyo(0), 0);  // set by the defend, cleared by the exit
    EXPECT_EQ(bogyo(7), 0);
    EXPECT_EQ(bogyo(8), 1);  // not in the list
    EXPECT_EQ(bogyo(9), 1);  // not barred
    EXPECT_EQ(flags() & SentoKekkaRec::F_COVER, 0);

    put(at(S.SK_KabauFlag), {1, 0});
    for (u8 side : {0, 1}) {
        draws_after_shuffle();
        res = 0;
        act(command(side ? 9 : 1, 12, 0, 0, {}), 1);
        EXPECT_EQ(flags() & SentoKekkaRec::F_COVER, side ? 0 : SentoKekkaRec::F_COVER) << (int)side;
    }
}
