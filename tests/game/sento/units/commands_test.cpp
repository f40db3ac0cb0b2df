#include "support/game/sento/units/sento_weapons_fixture.h"

class CommandsTest : public WeaponFixture {
protected:
    // Party unit 0 (member 0, character 1, gauge 0) and an escort in slot 4.
    void SetUp() override {
        WeaponFixture::SetUp();
        party(0, 0, 1, 100, 50, 0);
        party(4, 1, 2, 100, 50, 0);
        pvrek(1);
        enemy(0, 7, 1000, 0, 0, 50, 0);
    }
    void gauge(u32 member, s8 g) { GlbPartyMemberRec::charge.set(c, GlbPartyMemberRec::at(member), g); }
};

// Defend and Charge-up share their rule: any gauge of 0 or more, Vrek 2 keeps
// them, Vrek 4 and pilot 2 bar them.
TEST_F(CommandsTest, DefendAndChargeUp) {
    for (const Off* row : {&S.SentoNaibu_BogyoCmdChk, &S.SentoNaibu_TameruCmdChk}) {
        SCOPED_TRACE(row->name);
        gauge(0, 0);
        EXPECT_EQ(run(*row, {0}), 0);
        EXPECT_EQ(run(*row, {6}), 0);
        EXPECT_EQ(run(*row, {0x106}), 0);  // only the low 8 bits of a unit number count
        EXPECT_EQ(run(*row, {1}), -1);
        EXPECT_EQ(run(*row, {11}), -1);
        gauge(0, -1);
        EXPECT_EQ(run(*row, {0}), -1);
        gauge(0, 3);
        vrek_code(0, 2);
        EXPECT_EQ(run(*row, {0}), 0);
        vrek_code(6, 4);
        EXPECT_EQ(run(*row, {6}), -1);
        pilot_code(4, 2);
        EXPECT_EQ(run(*row, {4}), -1);
        GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(0), 0);
        GlbPartyMemberRec::charJyotai.set(c, GlbPartyMemberRec::at(1), 0);
        GlbEnemySlotRec::vrekJyotai.set(c, GlbEnemySlotRec::at(0), 0);
    }
}

TEST_F(CommandsTest, Swap) {
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {0}), -1);  // gauge 0
    gauge(0, 1);
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {0}), 0);
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {6}), -1);  // enemies never swap
    vrek_code(0, 2);
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {0}), 0);
    vrek_code(0, 4);
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {0}), -1);
    GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(0), 0);
    pilot_code(0, 2);
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {0}), -1);
    GlbPartyMemberRec::charJyotai.set(c, GlbPartyMemberRec::at(0), 0);
    // An empty slot has no gauge of its own: member 0xFF's bytes are not
    // read as one.
    wr8(c, GlbPartyMemberRec::at(0xFF) + 1, 5);
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {2}), -1);
    GlbBattleSlot.set(c, 4, 0xFF);  // no escort left
    EXPECT_EQ(run(S.SentoNaibu_KotaiCmdChk, {0}), -1);
}

TEST_F(CommandsTest, Escape) {
    struct Case {
        u8 barred;
        s32 want;
    } cases[] = {{0, 0}, {1, -1}, {2, 0}, {0xFF, 0}};
    for (auto k : cases) {
        GlbBattleSetup::escapeLock.set(c, GlbBattleSetup::ADDR, k.barred);
        EXPECT_EQ(run(S.SentoNaibu_NigeruCmdChk, {}), k.want) << (int)k.barred;
    }
}

TEST_F(CommandsTest, SwapExchangesSlots) {
    run(S.SentoNaibu_KotaiJikko, {1, 4});
    EXPECT_EQ(GlbBattleSlot.get(c, 1), 1);
    EXPECT_EQ(GlbBattleSlot.get(c, 4), 0xFF);
    run(S.SentoNaibu_KotaiJikko, {1, 4});
    EXPECT_EQ(GlbBattleSlot.get(c, 1), 0xFF);
    EXPECT_EQ(GlbBattleSlot.get(c, 4), 1);
    // A number past the six slots writes nothing outside them.
    GlbVehicle.set(c, 9);
    run(S.SentoNaibu_KotaiJikko, {0, 6});
    EXPECT_EQ(GlbBattleSlot.get(c, 0), 0);
    EXPECT_EQ(GlbVehicle.get(c), 9);
}

// An attack by a random weapon on a random enemy the weapon may strike.
TEST_F(CommandsTest, AutomaticCommand) {
    for (u16 w : {500, 501, 502}) weapon(w, (u16)(w - 480));
    pentry(1, 0, 0, 500), pentry(1, 1, 1, 501), pentry(1, 2, 2, 502);
    for (u32 e = 0; e < 4; e++) enemy(e, (u16)(10 + e));
    vrek_code(6, 6), vrek_code(8, 6);  // down: 7 and 9 are the valid targets; 10 is empty
    struct Case {
        u32 r, r2;
        u16 w;
        u8 target;
    } cases[] = {{0x000000FF, 0, 500, 7}, {0xAAAAAA00, 0xFFFFFF00, 501, 9}, {0xFFFFFFFF, 0x7FFFFFFF, 502, 7}, {0xFFFFFF00, 0x80000000, 502, 9}};
    for (auto k : cases) {
        u32 cmd = scratch(18);
        for (u32 b = 0; b < 18; b++) wr8(c, cmd + b, 0xAB);
        script_draws({k.r, k.r2});
        run(S.SentoNaibu_SetCommand, {0, cmd});
        EXPECT_TRUE(scripted.empty());
        EXPECT_EQ(rd8(c, cmd), CMD_WEAPON);
        EXPECT_EQ(rd8(c, cmd + 1), 0xAB);
        EXPECT_EQ(rd16(c, cmd + 2), k.w) << std::hex << k.r;
        EXPECT_EQ(rd16(c, cmd + 4), 0xFFFF);
        EXPECT_EQ(rd8(c, cmd + 6), k.target) << std::hex << k.r2;
        for (u32 t = 7; t < 18; t++) EXPECT_EQ(rd8(c, cmd + t), 0xFF) << t;
    }
}

// No weapon: weapon 0xFFFF (an enemy's list has no terminator to read); no
// enemy passes: target 0xFF. Two draws all the same.
TEST_F(CommandsTest, AutomaticCommandWithNothingToUse) {
    enemy(1, 11, 1000, 5);
    evrek(5);
    u32 cmd = scratch(18);
    script_draws({0x12345678, 0x9ABCDEF0});
    run(S.SentoNaibu_SetCommand, {7, cmd});
    EXPECT_TRUE(scripted.empty());
    EXPECT_EQ(rd16(c, cmd + 2), 0xFFFF);
    EXPECT_EQ(rd8(c, cmd + 6), 0xFF);
    // An empty list's first entry is whatever the buffer held.
    fake(fn(S.SentoNaibu_GetSobiBuki), [](EeCtx* c) {
        wr16(c, arg<u32>(c, 1), 500);
        ret(c, 0);
    });
    script_draws({0, 0});
    run(S.SentoNaibu_SetCommand, {7, cmd});
    EXPECT_EQ(rd16(c, cmd + 2), 0xFFFF);
}

TEST_F(CommandsTest, AutomaticCommandWithNoValidEnemy) {
    u32 cmd = scratch(18);
    pentry(1, 0, 0, 500);
    weapon(500, 20);
    vrek_code(6, 6);  // the one enemy is down
    script_draws({0, 0xFFFFFFFF});
    run(S.SentoNaibu_SetCommand, {0, cmd});
    EXPECT_EQ(rd16(c, cmd + 2), 500);
    EXPECT_EQ(rd8(c, cmd + 6), 0xFF);
}
