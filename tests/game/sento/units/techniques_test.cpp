/*
 * Runs the game's technique routines on records written by hand and checks how techniques are
 * listed, allowed, aimed, measured and carried out. A test enters units with party() and enemy(),
 * fills learned lists or technique records, points jump-table entries at the wanted cases, then
 * compares results and memory after run(). Healing amounts are checked with chosen random draws.
 * TechUseTest then fakes the amount routine, so that a branch is judged by the order of calls
 * logged in ops. Enemy units are numbered from 6, so enemy(1, ...) is unit 7.
 */
#include <string>
#include <vector>

#include "game/sento/units/item_common.h"
#include "support/game/sento/units/sento_items_fixture.h"

using Ops = std::vector<std::string>;
namespace rule = sento_items::tech_rule;
namespace branch = sento_items::tech_branch;

class TechniquesTest : public ItemsFixture {
protected:
    // A 28-entry learned list: the given entries, then empty ones.
    void learn(u32 list, std::initializer_list<u16> techs) {
        // The whole list is emptied first, or a shorter list would keep entries from an earlier
        // call. More than 28 entries would write past the list.
        for (u32 i = 0; i < 28; i++) wr16(c, list + 2 * i, 0xFFFF);
        u32 i = 0;
        for (u16 t : techs) wr16(c, list + 2 * i++, t);
    }
    // The index must be the pilot record given to the unit: the third argument of party(), the
    // fifth of enemy().
    u32 pilot_list(u8 chara) { return GlbPilotRec::techs.at(GlbPilotRec::at(chara)); }
    u32 enemy_list(u16 pilot_no) { return GlbEnemyPilotRec::techs.at(GlbEnemyPilotRec::at(pilot_no)); }
    // Sets up record n and makes entry n of the rule table jump to the case for target_rule. The
    // amount kind is rewritten as well, to 0 when it is left out.
    void tech(u16 n, u8 tp_cost, u8 target_rule, u8 amount_kind = 0) {
        GlbTechRec::tpCost.set(c, GlbTechRec::at(n), tp_cost);
        GlbTechRec::amountKind.set(c, GlbTechRec::at(n), amount_kind);
        branches(S.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, n, {target_rule});
    }
    // A draw whose ((r >> 8) x n) >> 24 is k.
    static u32 draw_for(u32 k, u32 n) { return (u32)((((u64)k << 24) + n - 1) / n) << 8; }
};

TEST_F(TechniquesTest, BattleTechniques) {
    // The pairs 58/59 and 62/63 are the edges of the non-battle range. 0x1003B answers like 59
    // (0x3B), so only the low 16 bits of the number count.
    struct Case {
        u32 n;
        s32 result;
    } cases[] = {{0, 1}, {58, 1}, {59, 0}, {60, 0}, {62, 0}, {63, 1}, {0x1003B, 0}, {0xFFFF, 1}};
    for (auto k : cases) EXPECT_EQ(run(S.SentoKanoTechChk, {k.n}), k.result) << k.n;
}

// Empty entries are skipped, not an end; the non-battle techniques are
// left out; the terminator follows only a list of 13 or fewer.
TEST_F(TechniquesTest, LearnedListsOfPartyAndEnemy) {
    party(0, 2, 5);
    enemy(1, 9, 1000, 0, 4);
    learn(pilot_list(5), {0xFFFF, 20, 60, 0xFFFF, 33, 59});
    learn(enemy_list(4), {7, 61, 8});
    u32 out = scratch(64);
    // The fill pattern shows how far the routine writes: two techniques, the terminator, then
    // 0xAAAA left as it was.
    put_words(out, {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA});
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuTech, {0, out}), 2);
    EXPECT_EQ(rd16(c, out), 20);
    EXPECT_EQ(rd16(c, out + 2), 33);
    EXPECT_EQ(rd16(c, out + 4), 0xFFFF);
    EXPECT_EQ(rd16(c, out + 6), 0xAAAA);
    // With an output address of 0 the routine still returns the count.
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuTech, {0, 0}), 2);
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuTech, {7, out}), 2);
    EXPECT_EQ(rd16(c, out), 7);
    EXPECT_EQ(rd16(c, out + 2), 8);
    // A slot without a unit answers -1, which a caller can tell from a count of 0.
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuTech, {1, out}), -1);
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuTech, {6, out}), -1);
}

TEST_F(TechniquesTest, TheTerminatorBoundIsThirteen) {
    party(0, 0, 1);
    for (u32 count : {13u, 14u, 28u}) {
        // The techniques run from 1 to count, all below the non-battle numbers, so none is
        // filtered out and the result equals count.
        for (u32 i = 0; i < 28; i++) wr16(c, pilot_list(1) + 2 * i, i < count ? (u16)(i + 1) : 0xFFFF);
        u32 out = scratch(60);
        for (u32 i = 0; i < 30; i++) wr16(c, out + 2 * i, 0xAAAA);
        EXPECT_EQ(run(S.SentoNaibu_GetShutokuTech, {0, out}), (s32)count);
        EXPECT_EQ(rd16(c, out + 2 * (count - 1)), count);
        // This is the first halfword after the list. With 14 or more techniques it is not written,
        // so a reader of a long list must go by the returned count.
        EXPECT_EQ(rd16(c, out + 2 * count), count <= 13 ? 0xFFFF : 0xAAAA) << count;
    }
}

TEST_F(TechniquesTest, TechniqueCommand) {
    party(0, 0, 1);
    party(1, 1, 2);
    party(2, 2, 3);
    // Unit 0 knows only non-battle techniques and unit 2 knows none, so both are refused. Unit 1
    // has one battle technique behind two empty entries, which must not end the search.
    learn(pilot_list(1), {60, 61, 0xFFFF, 62});
    learn(pilot_list(2), {0xFFFF, 0xFFFF, 40});
    learn(pilot_list(3), {});
    EXPECT_EQ(run(S.SentoNaibu_TechCmdChk, {0}), -1);
    EXPECT_EQ(run(S.SentoNaibu_TechCmdChk, {1}), 0);
    EXPECT_EQ(run(S.SentoNaibu_TechCmdChk, {2}), -1);
    EXPECT_EQ(run(S.SentoNaibu_TechCmdChk, {3}), -1);
}

// The order of the refusals: TP before the gauge (-2) before the ailments
// before the targets.
TEST_F(TechniquesTest, TechniqueUse) {
    constexpr u16 T = 30;
    // The cost equals the TP of the usable row, so exactly enough is accepted and 9 is refused.
    tech(T, 10, rule::ANYONE_STANDING);
    // Rows that break two conditions fix the order of the checks: TP 9 with an empty gauge gives
    // -1, and a negative gauge with refusing ailments gives -2. Ailment words hold one bit for
    // each code, so 0x10 is code 4 and 0x40 is code 6, down. The row of other ailments has the
    // user itself down and still passes, because the enemy is left as a standing target.
    struct Case {
        const char* what;
        u8 unit;
        s16 tp;
        s8 charge;
        u32 vrek;
        u16 pilot;
        bool all_down;
        s32 result;
    } cases[] = {
        {"usable", 0, 10, 1, 0, 0, false, 0},
        {"too little TP", 0, 9, 1, 0, 0, false, -1},
        {"too little TP and no gauge", 0, 9, 0, 0, 0, false, -1},
        {"no gauge", 0, 10, 0, 0, 0, false, -2},
        {"negative gauge", 0, 10, -1, 0x10, 0x4, false, -2},
        {"Vrek code 4", 0, 10, 1, 0x10, 0, false, -1},
        {"pilot code 2", 0, 10, 1, 0, 0x4, false, -1},
        {"pilot code 0 on a party unit", 0, 10, 1, 0, 0x1, false, -1},
        {"pilot code 0 on an enemy", 6, 10, 1, 0, 0x1, false, 0},
        {"pilot code 2 on an enemy", 6, 10, 1, 0, 0x4, false, -1},
        {"other ailments", 0, 10, 1, 0x40 | 0x4 | 0x8, 0x2 | 0x8 | 0x100, false, 0},
        {"no standing target", 0, 10, 1, 0, 0, true, -1},
        {"no unit", 1, 10, 1, 0, 0, false, -1},
    };
    for (auto k : cases) {
        party(0, 0, 1, 100, k.tp, k.charge);
        enemy(0, 3, 1000, 0, 0, k.tp, k.charge);
        // Both units start each row with fresh ailment words, so no bits of the row before
        // survive.
        for (u32 u : {0u, 6u}) {
            vrek(u, k.all_down ? 0x40 : 0);
            pilot(u, 0);
        }
        // Unit 1 is never entered, so its row sets no ailments. The user's word is written anew
        // here, so the down bit has to be given again.
        if (k.unit != 1) {
            vrek(k.unit, k.vrek | (k.all_down ? 0x40 : 0));
            pilot(k.unit, k.pilot);
        }
        EXPECT_EQ(run(S.SentoNaibu_TechShiyoChk, {k.unit, T}), k.result) << k.what;
    }
}

// Each target rule for a party user over an ally, a down ally, an enemy
// and a down enemy, plain and confused (pilot code 1).
TEST_F(TechniquesTest, TargetRules) {
    party(0, 0, 1);
    party(1, 1, 2);
    party(2, 2, 3);
    enemy(0, 4);
    enemy(1, 5);
    vrek(2, 0x40);
    vrek(7, 0x40);
    struct Case {
        u8 rule;
        // The answers follow the order of targets below: units 1, 2, 6 and 7. Confusion lets
        // OPPONENT also take the standing ally, while the down units stay refused; OPPONENT_ONLY
        // answers the same either way.
        s32 plain[4], confused[4];
    } cases[] = {
        {rule::OWN_SIDE, {0, 0, -1, -1}, {0, 0, 0, 0}},
        {rule::PARTY_AGAINST_ENEMY, {-1, -1, 0, -1}, {0, -1, 0, -1}},
        {rule::WHILE_ESCAPE_ALLOWED, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {rule::OPPONENT, {-1, -1, 0, -1}, {0, -1, 0, -1}},
        {rule::PARTY_ALLY, {0, -1, -1, -1}, {0, -1, 0, -1}},
        {rule::OPPONENT_ONLY, {-1, -1, 0, -1}, {-1, -1, 0, -1}},
        {rule::OPPONENT_2, {-1, -1, 0, -1}, {0, -1, 0, -1}},
        {rule::ANYONE_STANDING, {0, -1, 0, -1}, {0, -1, 0, -1}},
        {rule::NOBODY, {-1, -1, -1, -1}, {-1, -1, -1, -1}},
    };
    const u8 targets[4] = {1, 2, 6, 7};
    for (auto k : cases) {
        // A cost of 0 keeps TP from deciding the answer.
        tech(5, 0, k.rule);
        for (int conf = 0; conf < 2; conf++) {
            pilot(0, conf ? 0x2 : 0);
            for (int i = 0; i < 4; i++)
                EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {0, targets[i], 5}), (conf ? k.confused : k.plain)[i])
                    << "rule " << (int)k.rule << " confused " << conf << " target " << (int)targets[i];
        }
    }
    // The last pass leaves unit 0 confused, and it is the user again in the escape check below.
    pilot(0, 0);
    // An enemy user: its own side is the enemies'.
    struct EnemyCase {
        u8 rule;
        // at_enemy is the user aiming at itself, unit 6. The two party rules refuse an enemy user
        // on both sides.
        s32 at_party, at_enemy;
    } enemy_cases[] = {{rule::OWN_SIDE, -1, 0}, {rule::PARTY_AGAINST_ENEMY, -1, -1}, {rule::OPPONENT, 0, -1},
                       {rule::PARTY_ALLY, -1, -1}};
    for (auto k : enemy_cases) {
        tech(5, 0, k.rule);
        EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {6, 1, 5}), k.at_party) << (int)k.rule;
        EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {6, 6, 5}), k.at_enemy) << (int)k.rule;
    }
    tech(5, 0, rule::WHILE_ESCAPE_ALLOWED);
    // The table above accepted this enemy target under the same rule, so the lock alone causes the
    // refusal.
    GlbBattleSetup::escapeLock.set(c, GlbBattleSetup::ADDR, 1);
    EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {0, 6, 5}), -1);
}

TEST_F(TechniquesTest, TargetRefusalsBeforeTheRule) {
    party(0, 0, 1, 100, 20);
    enemy(0, 4);
    tech(5, 21, rule::ANYONE_STANDING);
    EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {0, 6, 5}), -1);  // too little TP
    tech(5, 20, rule::ANYONE_STANDING);
    EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {0, 6, 5}), 0);
    EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {0, 7, 5}), -1);  // no target unit
    EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {1, 6, 5}), -1);  // no user unit
    // The word past the table gets an accepting case, so reading it would not give the expected
    // -1.
    branches(S.SentoNaibu_TechTaishoTbl, TECH_TARGET_CASES, 70, {rule::ANYONE_STANDING});
    EXPECT_EQ(run(S.SentoNaibu_SelectTechTaishoChk, {0, 6, 70}), -1);  // past the 70 techniques
}

TEST_F(TechniquesTest, HealingAmounts) {
    // Kind 12 is 180 plus a draw of 0 to 20, kind 13 is 220 plus 0 to 30, and both add the
    // intelligence; kind 14 is 35 plus 0 to 10 and half the intelligence. Techniques 19 and 21
    // then multiply by 1.5, truncating toward zero: 221 becomes 331, and 180 - 401 = -221 becomes
    // -331. The cap at the missing HP comes last, so 250 becomes 375 and then 300.
    struct Case {
        const char* what;
        u16 tech;
        u8 kind;
        s32 intelligence, now, max;
        std::vector<u32> draws;
        s32 result;
    } cases[] = {
        {"missing HP, no draw", 5, 11, 99, 40, 100, {}, 60},
        {"kind 12 at full HP", 5, 12, 0, 300, 300, {0}, 0},
        {"kind 12 capped by the missing 50", 5, 12, 0, 950, 1000, {0xFFFFFFFF}, 50},
        {"kind 12 low end", 5, 12, 0, 0, 1000, {0}, 180},
        {"kind 12 high end", 5, 12, 0, 0, 1000, {0xFFFFFFFF}, 200},
        {"kind 13 low end plus intelligence", 5, 13, 9, 0, 1000, {0}, 229},
        {"kind 13 high end", 5, 13, 0, 0, 1000, {0xFFFFFFFF}, 250},
        {"kind 14 halves intelligence 7", 5, 14, 7, 0, 1000, {draw_for(4, 11)}, 42},
        {"kind 14 halves -7 toward zero", 5, 14, -7, 0, 1000, {0xFFFFFFFF}, 42},
        {"technique 19, roll 190, intelligence 10", 19, 12, 10, 0, 1000, {draw_for(10, 21)}, 300},
        {"technique 21 truncates", 21, 13, 0, 0, 1000, {draw_for(1, 31)}, 331},
        {"technique 21 capped after the product", 21, 13, 0, 700, 1000, {0xFFFFFFFF}, 300},
        {"technique 20 is not multiplied", 20, 13, 0, 0, 1000, {draw_for(1, 31)}, 221},
        {"technique 19 truncates a negative product toward zero", 19, 12, -401, 0, 1000, {0}, -331},
        {"kind 0 heals nothing", 5, 0, 0, 0, 1000, {}, -1},
        {"kind 15 heals nothing", 5, 15, 0, 0, 1000, {}, -1},
    };
    for (const Case& k : cases) {
        GlbTechRec::amountKind.set(c, GlbTechRec::at(k.tech), k.kind);
        // Intelligence is the user's, unit 0, and the HP values are the target's, unit 2.
        wit[0] = k.intelligence;
        now_hp[2] = k.now;
        max_hp[2] = k.max;
        scripted.clear();
        script_draws({});
        scripted.assign(k.draws.begin(), k.draws.end());
        EXPECT_EQ(run(S.ComonNaibu_GetTechKaihukuryo, {0, 2, k.tech}), k.result) << k.what;
        // A draw left over would mean that the routine drew too few times. At full HP the draw is
        // still taken, though the amount is capped to 0.
        EXPECT_TRUE(scripted.empty()) << k.what;
    }
}

// The game's own generator: one step for a band, none for the missing HP.
TEST_F(TechniquesTest, HealingDrawsOnceFromTheSeed) {
    max_hp[2] = 1000;
    GlbTechRec::amountKind.set(c, GlbTechRec::at(5), 12);
    // Kind 12 has 21 possible draws, so 7 gives 180 + 7 = 187.
    seed_draw(draw_for(7, 21));
    EXPECT_EQ(run(S.ComonNaibu_GetTechKaihukuryo, {0, 2, 5}), 187);
    EXPECT_EQ(rd32(c, RND_SEED), draw_for(7, 21));
    GlbTechRec::amountKind.set(c, GlbTechRec::at(5), 11);
    EXPECT_EQ(run(S.ComonNaibu_GetTechKaihukuryo, {0, 2, 5}), 1000);
    EXPECT_EQ(rd32(c, RND_SEED), draw_for(7, 21));
}

class TechUseTest : public TechniquesTest {
protected:
    void SetUp() override {
        TechniquesTest::SetUp();
        // Unit 1 stays empty, so the party branches must pass over it. Member 3 and character 4
        // differ from unit number 2, so a mixed-up index would show.
        party(0, 0, 1);
        party(2, 3, 4);
        // Returning 100 plus the target ties each amount to its unit: HpZogen(2,102) can only
        // carry the amount made for unit 2.
        fake(fn(S.ComonNaibu_GetTechKaihukuryo), [this](EeCtx* c) {
            ops.push_back("Amount(" + std::to_string(arg<u8>(c, 0)) + "," + std::to_string(arg<u8>(c, 1)) + "," +
                          std::to_string(arg<u16>(c, 2)) + ")");
            ret(c, 100 + (s32)arg<u8>(c, 1));
        }, "ComonNaibu_GetTechKaihukuryo");
    }
};

TEST_F(TechUseTest, EachBranchCallsItsOperations) {
    // Only unit 0, the user, gets this maximum, yet the branch that heals by maximum HP is
    // expected to give 777 to unit 2 as well.
    max_hp[0] = 777;
    struct Case {
        u8 branch;
        s32 result;
        // The order counts as well as the calls. REVIVE cures code 6 itself, since a gain in HP
        // does not clear the down bit.
        Ops ops;
    } cases[] = {
        {branch::HEAL, 0, {"Amount(0,2,40)", "HpZogen(2,102)"}},
        {branch::HEAL_2, 0, {"Amount(0,2,40)", "HpZogen(2,102)"}},
        {branch::HEAL_3, 0, {"Amount(0,2,40)", "HpZogen(2,102)"}},
        {branch::PARTY_HEAL, 0, {"Amount(0,0,40)", "HpZogen(0,100)", "Amount(0,2,40)", "HpZogen(2,102)"}},
        {branch::PARTY_HEAL_BY_MAX_HP, 0, {"HpZogen(0,777)", "HpZogen(2,777)"}},
        {branch::HEAL_CURE_7, 0, {"Amount(0,2,40)", "VrekCure(2,7)", "HpZogen(2,102)"}},
        {branch::REVIVE, 0, {"Amount(0,2,40)", "VrekCure(2,6)", "HpZogen(2,102)"}},
        {branch::VREK_CURE_0, 0, {"VrekCure(2,0)"}},
        {branch::VREK_CURE_024, 0, {"VrekCure(2,0)", "VrekCure(2,2)", "VrekCure(2,4)"}},
        {branch::PARTY_VREK_CURE_024, 0,
         {"VrekCure(0,0)", "VrekCure(0,2)", "VrekCure(0,4)", "VrekCure(2,0)", "VrekCure(2,2)", "VrekCure(2,4)"}},
        {branch::PILOT_CURE, 0, {"CharCure(2,0)", "CharCure(2,1)", "CharCure(2,2)", "CharCure(2,5)", "CharCure(2,4)"}},
        {branch::PARTY_PILOT_CURE, 0,
         {"CharCure(0,0)", "CharCure(0,1)", "CharCure(0,2)", "CharCure(0,5)", "CharCure(0,4)", "CharCure(2,0)",
          "CharCure(2,1)", "CharCure(2,2)", "CharCure(2,5)", "CharCure(2,4)"}},
        {branch::NO_EFFECT, -1, {}},
    };
    for (const Case& k : cases) {
        ops.clear();
        // The table starts at technique 18, so technique 40 is entry 22.
        branches(S.Naibu_TechUseTbl, TECH_USE_CASES, 40 - 18, {k.branch});
        EXPECT_EQ(run(S.Naibu_TechUse, {0, 2, 40}), k.result) << (int)k.branch;
        EXPECT_EQ(ops, k.ops) << (int)k.branch;
    }
}

// Only techniques 18-56 have a branch; the neighbours of the table are
// not read.
TEST_F(TechUseTest, TechniquesOutsideTheTableDoNothing) {
    // Entries 0 and 38 are techniques 18 and 56. The words on either side of the table also get a
    // healing label, so a missing range check would make 17 or 57 heal and fill ops.
    branches(S.Naibu_TechUseTbl, TECH_USE_CASES, 0, {branch::HEAL});
    branches(S.Naibu_TechUseTbl, TECH_USE_CASES, 38, {branch::HEAL, branch::HEAL});
    wr32(c, at(S.Naibu_TechUseTbl) - 4, label_of(TECH_USE_CASES, branch::HEAL + 1));
    for (u32 t : {17u, 57u, 0u, 69u, 0xFFFFu}) EXPECT_EQ(run(S.Naibu_TechUse, {0, 2, t}), -1) << t;
    EXPECT_TRUE(ops.empty());
    EXPECT_EQ(run(S.Naibu_TechUse, {0, 2, 56}), 0);
    EXPECT_EQ(run(S.Naibu_TechUse, {0, 2, 18}), 0);
    // Each of the two edge techniques logs an amount and an HP change.
    EXPECT_EQ(ops.size(), 4u);
}

// Pilot ease steps the member's pilot word down directly; only a party
// unit has a member record to write.
TEST_F(TechUseTest, PilotEase) {
    branches(S.Naibu_TechUseTbl, TECH_USE_CASES, 45 - 18, {branch::PILOT_EASE});
    enemy(0, 4, 0x200000);
    // Bits 4 and 5 behave as a small count that drops by one at each use: 0x30, 0x20, 0x10, 0x00.
    // Bit 0 is kept, so 0x21 becomes 0x11, and with nothing to ease the result is still 0.
    struct Case {
        u16 before, after;
    } cases[] = {{0x30, 0x20}, {0x20, 0x10}, {0x10, 0x00}, {0x21, 0x11}, {0x01, 0x01}, {0x00, 0x00}};
    for (auto k : cases) {
        pilot(2, k.before);
        EXPECT_EQ(run(S.Naibu_TechUse, {0, 2, 45}), 0);
        EXPECT_EQ(rd16(c, char_addr(2)), k.after) << std::hex << k.before;
    }
    // An enemy target: neither its slot nor the member record its number
    // would index as a party slot is written.
    pilot(0, 0x20);
    pilot(6, 0x20);
    GlbVehicle.set(c, 0);
    EXPECT_EQ(run(S.Naibu_TechUse, {0, 6, 45}), 0);
    EXPECT_EQ(rd16(c, char_addr(0)), 0x20);
    EXPECT_EQ(rd16(c, char_addr(6)), 0x20);
    EXPECT_EQ(GlbEnemySlotRec::hp.get(c, GlbEnemySlotRec::at(0)), 0x200000);
    EXPECT_TRUE(ops.empty());
}

// Each image's copy reads its own branch table.
TEST_F(TechUseTest, EachCopyReadsItsOwnTable) {
    // The same technique gets a different branch in each image, so reading the wrong table would
    // change both the result and ops.
    branches(S.Naibu_TechUseTbl, TECH_USE_CASES, 30 - 18, {branch::VREK_CURE_0}, 0);
    branches(U.Naibu_TechUseTbl, TECH_USE_CASES, 30 - 18, {branch::NO_EFFECT}, 1);
    EXPECT_EQ(run(U.Naibu_TechUse, {0, 2, 30}, 1), -1);
    EXPECT_TRUE(ops.empty());
    EXPECT_EQ(run(S.Naibu_TechUse, {0, 2, 30}), 0);
    EXPECT_EQ(ops, Ops{"VrekCure(2,0)"});
}

using TechniquesDeathTest = TechUseTest;
// The rule and branch tables are jump tables: a word that is none of their
// labels (a rule or branch number, a zero, an address beside a label)
// stops, naming the table, the entry and the word.
TEST_F(TechniquesDeathTest, AWordThatIsNoCaseLabelStops) {
    enemy(0, 4);
    // With a cost of 0 and both units present, the call is not refused before it reads the rule
    // table.
    tech(5, 0, rule::OPPONENT);
    const u32 beside_rule = label_of(TECH_TARGET_CASES, rule::OPPONENT + 1) + 4;
    for (u32 word : {(u32)rule::OPPONENT, 0u, beside_rule}) {
        // EXPECT_DEATH runs its statement in a child process, so the bad word is written here in
        // the parent and replaced on the next pass.
        wr32(c, at(S.SentoNaibu_TechTaishoTbl) + 4 * 5, word);
        EXPECT_DEATH(run(S.SentoNaibu_SelectTechTaishoChk, {0, 6, 5}),
                     "SentoNaibu_SelectTechTaishoChk rule table: entry 5 holds " + hex8(word) +
                         ", which is none of its case labels");
    }
    const u32 beside_branch = label_of(TECH_USE_CASES, branch::HEAL + 1, 1) + 4;
    for (u32 word : {(u32)branch::REVIVE, 0u, beside_branch}) {
        // Technique 21 is entry 21 - 18 = 3, here in the table of image 1.
        wr32(c, at(U.Naibu_TechUseTbl, 1) + 4 * 3, word);
        EXPECT_DEATH(run(U.Naibu_TechUse, {0, 2, 21}, 1),
                     "Naibu_TechUse branch table: entry 3 holds " + hex8(word) + ", which is none of its case labels");
    }
}
