#include <algorithm>
#include <vector>

#include "support/game/sento/calc/sento_ai_calc_fixture.h"

using K = SentoKekkaRec;

class TurnDriverTest : public TurnFixture {
protected:
    // Units 0 and 6 stand, so the battle goes on.
    void SetUp() override {
        TurnFixture::SetUp();
        unit(0);
        unit(6);
    }
    u32 user_make_calls() { return (u32)calls_to(fn(S.SK_TurnUserMake)).size(); }
};

// Each pass takes the first unit of its fresh order that has not acted; the
// record after the last action is empty; escorts and units without a
// command never act; the turn's and the action's calculation bytes are
// cleared at their times.
TEST_F(TurnDriverTest, ThreeActionsInTheOrderOfEachPass) {
    unit(1), unit(3), unit(7);
    command(0, CMD_WEAPON, 200, {6});
    command(3, CMD_WEAPON, 200, {6});
    command(6, CMD_DEFEND, 0, {});
    command(7, CMD_TECH, 0x8005, {0, 1}, 0x8009);
    orders = {{3, 6, 0, 7}, {6, 7, 0}, {3, 6, 7, 0}};
    for (u32 u = 0; u < 12; u++) wr8(c, at(S.SK_BogyoFlag) + u, 1);
    put(at(S.SK_JinKoukaFlag), {7, 7, 9});
    put(at(S.SK_KabauFlag), {1, 1, 9});
    std::vector<std::vector<u8>> seen;  // cover, barrier and defend bytes at each action
    on_act = [&](u32, u32) {
        seen.push_back(bytes(at(S.SK_KabauFlag), 2));
        seen.push_back(bytes(at(S.SK_JinKoukaFlag), 2));
        put(at(S.SK_KabauFlag), {1, 1});
        put(at(S.SK_JinKoukaFlag), {3, 3});
    };
    EXPECT_EQ(turn_run(), 3);
    EXPECT_EQ(actors(), (std::vector<u8>{6, 7, 0}));
    EXPECT_EQ(user_make_calls(), 3u);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], (std::vector<u8>{0, 0}));
    EXPECT_EQ(seen[1], (std::vector<u8>{0, 0}));
    EXPECT_EQ(seen[2], (std::vector<u8>{0, 0}));  // cover: again before every action
    EXPECT_EQ(seen[3], (std::vector<u8>{3, 3}));  // barriers: once a turn
    EXPECT_EQ(bytes(at(S.SK_BogyoFlag), 12), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    for (u32 n = 0; n < 3; n++) EXPECT_EQ(acts[n].rec, rec(n));
    EXPECT_EQ(bytes(rec(1), K::SIZE), empty().action(7, {0, 1}, CMD_TECH, 5, 9).b);
    EXPECT_EQ(bytes(rec(3), K::SIZE), empty().b);
    for (u32 n = 0; n < 8; n++) EXPECT_EQ(counts(n), 0u) << n;
}

TEST_F(TurnDriverTest, EightActionsLeaveNoEndRecord) {
    for (u8 u : {0, 1, 2, 6, 7, 8, 9, 10}) unit(u), command(u, CMD_DEFEND, 0, {});
    orders = {{10, 9, 8, 7, 6, 2, 1, 0}};
    EXPECT_EQ(turn_run(), 8);
    EXPECT_EQ(actors(), (std::vector<u8>{10, 9, 8, 7, 6, 2, 1, 0}));
}

// A down unit and an empty unit number are skipped without a record and
// stay not done: the driver stops after its eighth pass.
TEST_F(TurnDriverTest, UnitsThatCannotTakeATurnAreSkippedWithinEightPasses) {
    struct Case {
        const char* what;
        bool present;
    } cases[] = {{"down", true}, {"absent", false}};
    for (auto& k : cases) {
        SetUp();
        if (k.present) {
            Unit& x = unit(7);
            x.can_act = false, x.vrek = 1u << 6;
        }
        command(7, CMD_WEAPON, 200, {0});
        command(0, CMD_WEAPON, 200, {6});
        orders = {{7, 0}};
        EXPECT_EQ(turn_run(), 1) << k.what;
        EXPECT_EQ(actors(), std::vector<u8>{0}) << k.what;
        EXPECT_EQ(user_make_calls(), 8u) << k.what;
        EXPECT_EQ(bytes(rec(1), K::SIZE), empty().b) << k.what;
        TearDown();
    }
}

// A unit that is there and not down but cannot act takes its turn with
// kind 0, and is handed to the automatic command first.
TEST_F(TurnDriverTest, AStoppedUnitActsWithKindZero) {
    units[0].can_act = false;
    command(0, CMD_WEAPON, 200, {6});
    orders = {{0}};
    EXPECT_EQ(turn_run(), 1);
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0].cmd[13], CMD_NONE);
    EXPECT_EQ(SentoCommandRec::kind.get(c, cmd_at(0)), CMD_NONE);
    EXPECT_EQ(auto_made, std::vector<u8>{0});
}

// The confusion flag decides: a cured unit gets its saved command back and
// loses its flag; a unit still confused keeps its automatic command; a
// unit without a flag goes to the automatic command, whose flag the
// resolution is told.
TEST_F(TurnDriverTest, ConfusionStateAtTheUnitsTurn) {
    struct Case {
        const char* what;
        u8 flag;
        bool confused, auto_sets_flag;
        u8 want_kind, want_flag, want_confused_arg;
        bool want_auto;
    } cases[] = {
        {"cured", 1, false, false, CMD_WEAPON, 0, 0, true},
        {"still confused", 1, true, false, CMD_NONE, 1, 1, false},
        {"taken over now", 0, true, true, CMD_NONE, 1, 1, true},
        {"kept its command", 0, true, false, CMD_NONE, 0, 0, true},
    };
    for (auto& k : cases) {
        SetUp();
        u32 saved = at(S.SentoCommandSave) + SentoCommandRec::SIZE * 0;
        command(0, CMD_WEAPON, 0x80C8, {6, 7, 8}, 0x1234);  // the player's
        for (u32 b = 0; b < SentoCommandRec::SIZE; b++) wr8(c, saved + b, rd8(c, cmd_at(0) + b));
        command(0, CMD_NONE, 0, {});  // the automatic one
        flag(0, k.flag);
        units[0].pilot = k.confused ? 1u << 1 : 0;
        if (k.auto_sets_flag) on_auto = [&](u32) { flag(0, 1); };
        orders = {{0}};
        turn_run();
        ASSERT_EQ(acts.size(), 1u) << k.what;
        EXPECT_EQ(acts[0].cmd[13], k.want_kind) << k.what;
        EXPECT_EQ(acts[0].confused, k.want_confused_arg) << k.what;
        EXPECT_EQ(flag(0), k.want_flag) << k.what;
        EXPECT_EQ(auto_made.size(), k.want_auto ? 1u : 0u) << k.what;
        if (k.want_kind == CMD_WEAPON) {
            EXPECT_EQ(bytes(cmd_at(0), SentoCommandRec::SIZE), bytes(saved, SentoCommandRec::SIZE)) << k.what;
        }
        TearDown();
    }
}

// Counter-attacks: unit 0 attacks enemy 6 (turn 1, battle kind 0), which
// can act and carries weapons 200 (power 10), 201 (power 30, code 0) and
// 202 (power 50, code 3). Each case changes one thing.
TEST_F(TurnDriverTest, CounterAttacks) {
    struct Case {
        const char* what;
        std::function<void()> change;
        u8 want_count;
        u16 want_weapon = 201;
        u32 want_position = 0;
    };
    std::vector<Case> cases = {
        {"melee weapon", [] {}, 1},
        {"shooting weapon", [&] { shooting.insert(200); }, 0},
        {"weapon 847", [&] { command(0, CMD_WEAPON, 847, {6}); }, 0},
        {"weapon 850", [&] { command(0, CMD_WEAPON, 850, {6}); }, 0},
        {"weapon 851", [&] { command(0, CMD_WEAPON, 851, {6}); }, 1},
        {"attacker has a code of its own", [&] { on_act = [&](u32, u32 r) { wr8(c, K::outcome_at(r, 0, 0), 4); }; }, 0},
        {"attacker stopped by the action", [&] { on_act = [&](u32, u32) { units[0].can_act = false; }; }, 0},
        {"target defends", [&] { command(6, CMD_DEFEND, 0, {}); }, 0},
        {"target charges up", [&] { command(6, CMD_CHARGE_UP, 0, {}); }, 0},
        {"target's kind 8", [&] { command(6, 8, 0, {}); }, 0},
        {"target's charge attack 42", [&] { command(6, CMD_CHARGE, 42, {0}); }, 0},
        {"target's charge attack 41", [&] { command(6, CMD_CHARGE, 41, {0}); }, 1},
        {"target cannot act", [&] { units[6].can_act = false; }, 0},
        {"target's Vrek ailment 2", [&] { units[6].vrek = 1u << 2; }, 0},
        {"target on the attacker's side", [&] { unit(1); command(0, CMD_WEAPON, 200, {1}); }, 0},
        {"target without a code-0 weapon", [&] { units[6].weapons = {{202, 3}}; }, 0},
        {"equal powers: the later weapon", [&] { set_power(200, 30); units[6].weapons = {{201, 0}, {200, 0}}; }, 1, 200},
        {"negative powers: the first weapon", [&] { set_power(200, -1), set_power(201, -2); }, 1, 200},
        {"turn 0, battle kind 0", [&] { turn = 0; }, 0},
        {"turn 0, battle kind 1", [&] { turn = 0; GlbBattleSetup::kind.set(c, GlbBattleSetup::ADDR, 1); }, 1},
        {"second in the list", [&] { unit(7).can_act = false; command(0, CMD_WEAPON, 200, {7, 6}); }, 1, 201, 1},
        {"charge attack", [&] { counterable.insert(30); command(0, CMD_CHARGE, 30, {6}, 200); }, 1},
        {"charge attack without weapons", [&] { counterable.insert(30); desc[0] = {0xFFFF, 0xFFFF}; command(0, CMD_CHARGE, 30, {6}); }, 0},
        {"charge attack with a second weapon only", [&] { counterable.insert(30); desc[0] = {0xFFFF, 5}; command(0, CMD_CHARGE, 30, {6}); }, 1},
        {"charge attack not answerable", [&] { command(0, CMD_CHARGE, 30, {6}); }, 0},
        {"charge attack with effect 56",
         [&] {
             counterable.insert(30);
             GlbChargeRec::effects.set(c, GlbChargeRec::at(30), 2, 56);
             command(0, CMD_CHARGE, 30, {6});
         },
         0},
    };
    for (auto& k : cases) {
        SetUp();
        turn = 1;
        set_power(200, 10), set_power(201, 30), set_power(202, 50);
        units[6].weapons = {{200, 0}, {201, 0}, {202, 3}};
        command(0, CMD_WEAPON, 200, {6});
        orders = {{0}};
        k.change();
        EXPECT_EQ(turn_run(), 1) << k.what;
        EXPECT_EQ(counts(0), k.want_count) << k.what;
        ASSERT_EQ(acts.size(), 1u + k.want_count) << k.what;
        if (k.want_count) {
            const Act& a = acts[1];
            EXPECT_EQ(a.rec, counter_rec(0, k.want_position)) << k.what;
            EXPECT_EQ(a.counter, 1) << k.what;
            EXPECT_EQ(a.confused, 0) << k.what;
            std::vector<u8> want = {6, 0, 0xFF};
            EXPECT_EQ(std::vector<u8>(a.cmd.begin(), a.cmd.begin() + 3), want) << k.what;
            EXPECT_EQ(a.cmd[13], CMD_WEAPON) << k.what;
            EXPECT_EQ(a.cmd[14] | a.cmd[15] << 8, k.want_weapon) << k.what;
            EXPECT_EQ(a.cmd[16] | a.cmd[17] << 8, 0xFFFF) << k.what;
        }
        TearDown();
    }
}

// The counters of the turn's second action go to block 1 and its count.
TEST_F(TurnDriverTest, CountersOfALaterActionUseItsBlock) {
    turn = 1;
    unit(7);
    units[6].weapons = {{201, 0}};
    command(7, CMD_DEFEND, 0, {});
    command(0, CMD_WEAPON, 200, {6});
    orders = {{7, 0}};
    EXPECT_EQ(turn_run(), 2);
    EXPECT_EQ(bytes(at(S.SentoHangekiCnt), 3), (std::vector<u8>{0, 1, 0}));
    ASSERT_EQ(acts.size(), 3u);
    EXPECT_EQ(acts[1].rec, rec(1));
    EXPECT_EQ(acts[2].rec, counter_rec(1, 0));
}

// A block holds eight counter records: a target at list position 8 makes
// no counter, and the next action's block stays empty.
TEST_F(TurnDriverTest, NoCounterFromListPositionEight) {
    turn = 1;
    for (u8 u = 7; u <= 10; u++) unit(u).can_act = false;
    units[6].weapons = {{201, 0}};
    command(0, CMD_WEAPON, 200, {7, 8, 9, 10, 7, 8, 9, 10, 6});
    orders = {{0}};
    EXPECT_EQ(turn_run(), 1);
    EXPECT_EQ(counts(0), 0);
    EXPECT_EQ(acts.size(), 1u);
    EXPECT_EQ(bytes(counter_rec(1, 0), K::SIZE), empty_counter().b);
}

// The damage-over-time loss at step 1 of the actor: a tenth of the maximum,
// never the last point; nothing else of the record changes. A decided
// battle skips it and ends the turn.
TEST_F(TurnDriverTest, DamageOverTime) {
    struct Case {
        s32 hp, max_hp;
        bool decided;
        s32 change, after;
    } cases[] = {{5, 200, false, -4, 1}, {150, 200, false, -20, 130}, {1, 200, false, 0, 1}, {20, 200, false, -19, 1},
                 {150, 205, false, -20, 130},
                 {150, 200, true, 0, 150}};
    for (auto& k : cases) {
        SetUp();
        units[0].hp = k.hp, units[0].max_hp = k.max_hp, units[0].vrek = 1u << 0;
        units[0].tp = 12, units[0].gauge = 3;
        unit(7);
        command(0, CMD_DEFEND, 0, {});
        command(7, CMD_DEFEND, 0, {});
        if (k.decided) on_act = [&](u32, u32 r) { wr8(c, K::outcome_at(r, 6, 0), 8); };
        orders = {{0, 7}};
        EXPECT_EQ(turn_run(), k.decided ? 1 : 2) << k.hp;
        KekkaImage want = empty().action(0, {}, CMD_DEFEND, 0, 0xFFFF);
        if (k.decided)
            want.put<u8>(K::outcome + 12 * 6, 8);
        else
            want.dot(0, k.change, k.after, 12, 3);
        EXPECT_EQ(bytes(rec(0), K::SIZE), want.b) << k.hp;
        EXPECT_EQ(units[0].hp, k.after) << k.hp;
        TearDown();
    }
}

// The confusion check, the enemy AI's revision pass and a turn over the
// real bodies: unit 1's confused pilot loses its charge-up to
// an automatic "no action", which the resolution marks; every acting unit
// fills a record in turn and the record after the last stays empty.
class TurnRoadTest : public SentoFixture {};

TEST_F(TurnRoadTest, TheConfusionCheckAndATurnFillTheRecords) {
    seed_draw(0x12345678);
    u32 cmds = scratch(SentoCommandRec::SIZE * SentoCommandRec::COUNT);
    for (u32 u = 0; u < SentoCommandRec::COUNT; u++) SentoCommandRec::unit.set(c, cmds + u * SentoCommandRec::SIZE, 0xFF);
    for (u8 ch : {0, 1}) {
        party(ch, ch, ch, 100, 20, 9);
        GlbVrekRec::speed.set(c, GlbVrekRec::at(ch), (s16)(40 + 10 * ch));
        GlbVrekRec::charge.set(c, GlbVrekRec::at(ch), 10);
        GlbVrekRec::maxHp.set(c, GlbVrekRec::at(ch), 100);
        GlbPilotRec::reaction.set(c, GlbPilotRec::at(ch), 10);
        GlbPilotRec::level.set(c, GlbPilotRec::at(ch), 1);
    }
    GlbPartyMemberRec::charJyotai.set(c, GlbPartyMemberRec::at(1), 1u << 1);
    enemy(0, 3, 500, 4, 5);
    GlbEnemyVrekRec::speed.set(c, GlbEnemyVrekRec::at(4), 5);
    GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(4), 500);
    GlbEnemyPilotRec::reaction.set(c, GlbEnemyPilotRec::at(5), 5);
    put(at(S.SentoConfusionRate), {0, 128, 0, 0, 128, 0});  // never kept, never turned
    put(at(S.SentoConfusionCmdOrder), {0, 0, 0, 0});
    // The weapon sorting's jump table, as the image holds it: position p
    // goes to the label of rule p + 1.
    jump_table(S.SK_WeaponTypeRuleTbl, WEAPON_TYPE_CASES, {1, 2, 3, 4, 5, 6});
    auto command = [&](u8 u, u8 kind) {
        u32 r = cmds + u * SentoCommandRec::SIZE;
        SentoCommandRec::unit.set(c, r, u);
        SentoCommandRec::kind.set(c, r, kind);
        SentoCommandRec::id.set(c, r, 0xFFFF);
        SentoCommandRec::id2.set(c, r, 0xFFFF);
        for (u32 i = 0; i < SentoCommandRec::TARGETS; i++) SentoCommandRec::targets.set(c, r, i, 0xFF);
    };
    command(0, CMD_DEFEND);
    command(1, CMD_CHARGE_UP);
    command(6, CMD_NONE);

    run(S.SK_ConfusionCheck, {cmds});
    EXPECT_EQ(SentoCommandRec::kind.get(c, cmds + SentoCommandRec::SIZE), CMD_NONE);
    EXPECT_EQ(SentoCommandRec::kind.get(c, at(S.SentoCommandSave) + SentoCommandRec::SIZE), CMD_CHARGE_UP);
    // The revision pass between them leaves an enemy's command that is no
    // charge attack as it was.
    std::vector<u8> enemy_cmd(SentoCommandRec::SIZE), revised(SentoCommandRec::SIZE);
    for (u32 k = 0; k < SentoCommandRec::SIZE; k++) enemy_cmd[k] = rd8(c, cmds + 6 * SentoCommandRec::SIZE + k);
    run(S.BLGF_BattleLogic2, {cmds});
    for (u32 k = 0; k < SentoCommandRec::SIZE; k++) revised[k] = rd8(c, cmds + 6 * SentoCommandRec::SIZE + k);
    EXPECT_EQ(revised, enemy_cmd);
    EXPECT_EQ(run(S.SK_SentoKeisanMain, {cmds}), 3);

    std::vector<u8> acted;
    for (u32 n = 0; n < 3; n++) {
        u32 r = at(S.SentoKekkaTbl) + n * SentoKekkaRec::SIZE;
        u8 u = SentoKekkaRec::unit.get(c, r);
        acted.push_back(u);
        EXPECT_EQ(SentoKekkaRec::flags.get(c, r) & SentoKekkaRec::F_MARKER, u == 1 ? SentoKekkaRec::F_MARKER : 0) << (int)u;
        if (u == 0) {
            EXPECT_EQ(rd8(c, SentoKekkaRec::outcome_at(r, 0, 0)), 4);
        }
        if (u == 1) {
            EXPECT_EQ(SentoKekkaRec::kind.get(c, r), CMD_NONE);
        }
    }
    std::sort(acted.begin(), acted.end());
    EXPECT_EQ(acted, (std::vector<u8>{0, 1, 6}));
    EXPECT_EQ(SentoKekkaRec::unit.get(c, at(S.SentoKekkaTbl) + 3 * SentoKekkaRec::SIZE), 0xFF);
    EXPECT_EQ(rd8(c, at(S.SentoConfusionFlag) + 1), 1);
    EXPECT_EQ(rd8(c, at(S.SentoConfusionFlag) + 0), 0);
}
