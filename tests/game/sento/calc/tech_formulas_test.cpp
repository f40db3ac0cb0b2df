#include <cstdio>
#include <string>
#include <vector>

#include "support/game/sento/calc/sento_formula_fixture.h"

class TechFormulasTest : public FormulaFixture {
protected:
    u32 change = 0;
    static constexpr u16 TECH = 5;
    void SetUp() override {
        FormulaFixture::SetUp();
        change = scratch(SentoChangeRec::SIZE);
        // Amount kind k takes formula k + 1 (16: no damage; 17-22 likewise);
        // status kind k rule k + 1, kind 13 the certain rule 8. The words are
        // the addresses of the formulas' and rules' case labels.
        for (u32 k = 0; k < 23; k++) jump_table(S.SK_TechKoukaTbl, TECH_AMOUNT_CASES, {k < 17 ? k + 1 : 17}, k);
        for (u32 k = 0; k < 14; k++) jump_table(S.SK_TechJyotaiTbl, TECH_STATUS_CASES, {k < 13 ? k + 1 : 8}, k);
        jump_table(S.SK_TechJyotaiTbl, TECH_STATUS_CASES, {8}, 14);  // the word after the table
    }
    s32 damage(u8 formula, s32 value, u32 roll_k, u32 spread) {
        GlbTechRec::amountKind.set(c, GlbTechRec::at(TECH), (u8)(formula - 1));
        intel[0] = value, spirit[0] = value;
        draws({roll_of(roll_k, spread)});
        wr32(c, change, (u32)-5);
        run(S.SK_TechKoukaKeisan, {0, TECH, change});
        EXPECT_TRUE(scripted.empty());
        return -5 - (s32)rd32(c, change);
    }
    s32 status(u8 kind, u8 mode, std::vector<u32> d) {
        GlbTechRec::statusKind.set(c, GlbTechRec::at(TECH), kind);
        draws(d);
        s32 r = run(S.SK_TechJyotaiKeisan, {0, 6, TECH, mode});
        EXPECT_TRUE(scripted.empty()) << "draws left over";
        return r;
    }
    static u32 p(u32 k) { return roll_of(k, 100); }
    static std::string hex8(u32 v) {
        char b[9];
        std::snprintf(b, sizeof b, "%08X", v);
        return b;
    }
};

TEST_F(TechFormulasTest, DamageFormulas) {
    struct Case {
        u8 formula;
        s32 value;
        u32 roll, spread;
        s32 want;
    } cases[] = {
        {1, 100, 0, 50, 400},  {1, 100, 49, 50, 449}, {2, 100, 0, 50, 350},  {2, 100, 49, 50, 399},
        {3, 10, 0, 30, 130},   {4, 10, 29, 30, 159},  {5, 100, 0, 10, 65},   {5, 100, 9, 10, 74},
        {6, -7, 0, 10, 39},    {7, 100, 0, 20, 200},  {8, 100, 39, 40, 172}, {9, -7, 0, 20, 59},
        {10, 13, 0, 20, 42},   {11, 100, 0, 10, 55},  {12, 100, 0, 20, 103}, {13, -7, 0, 30, 117},
        {14, 100, 0, 10, 36},  {15, 100, 0, 20, 60},  {16, 100, 29, 30, 109},
    };
    for (auto k : cases) EXPECT_EQ(damage(k.formula, k.value, k.roll, k.spread), k.want) << (int)k.formula;
}

TEST_F(TechFormulasTest, SpiritFormulasReadSpiritAndIntelligenceOnesIntelligence) {
    GlbTechRec::amountKind.set(c, GlbTechRec::at(TECH), 6);  // formula 7
    intel[0] = 1000, spirit[0] = 100;
    draws({0});
    run(S.SK_TechKoukaKeisan, {0, TECH, change});
    EXPECT_EQ((s32)rd32(c, change), -200);
    GlbTechRec::amountKind.set(c, GlbTechRec::at(TECH), 0);  // formula 1
    draws({0});
    run(S.SK_TechKoukaKeisan, {0, TECH, change});
    EXPECT_EQ((s32)rd32(c, change), -200 - 2200);
}

TEST_F(TechFormulasTest, NoDamageKindsLeaveTheRecordWithoutADraw) {
    for (u8 k : {16, 20, 23, 200}) {
        GlbTechRec::amountKind.set(c, GlbTechRec::at(TECH), k);
        put_words(change, {11, 22, 33});
        script_draws({});
        run(S.SK_TechKoukaKeisan, {0, TECH, change});
        EXPECT_EQ(rd32(c, change), 11u) << (int)k;
    }
}

TEST_F(TechFormulasTest, StatusChanceRules) {
    struct Case {
        u8 kind, mode;
        s32 i, s, ti, ts, rea;
        std::vector<u32> d;
        s32 want;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, {}, 1},                     // rule 1, certain with mode 0
        {0, 1, 200, 0, 80, 0, 40, {p(99)}, 1},            // chance 125
        {6, 1, 0, 0, 400, 0, 200, {p(99)}, 1},            // rule 7: chance -25, unsigned
        {1, 0, 0, 0, 0, 0, 0, {p(89)}, 1},                // rule 2 rolls even in mode 0
        {1, 0, 0, 0, 0, 0, 0, {p(90)}, 0},
        {6, 1, 0, 0, 0, 0, 0, {p(50)}, 0},                // rule 7: 50
        {8, 0, 900, 40, 0, 16, 8, {p(96)}, 1},            // rule 9: 10 - 2 - 1 + 90 = 97
        {8, 0, 900, 40, 0, 16, 8, {p(97)}, 0},
        {12, 1, 0, 0, 0, -7, -7, {p(49)}, 1},             // rule 13: -7 / 8 is 0
        {12, 1, 0, 0, 0, -7, -7, {p(50)}, 0},
        {12, 1, 0, -7, 0, 0, 0, {p(48)}, 1},              // -7 / 4 is -1: 49
        {12, 1, 0, -7, 0, 0, 0, {p(49)}, 0},
        {13, 1, 0, 0, 0, 0, 0, {}, 1},                    // rule 8
        {14, 1, 0, 0, 0, 0, 0, {}, 0},                    // no rule: fails without a draw
        {255, 0, 0, 0, 0, 0, 0, {}, 0},
    };
    for (auto& k : cases) {
        intel[0] = k.i, spirit[0] = k.s, intel[6] = k.ti, spirit[6] = k.ts, reaction[0] = k.rea;
        EXPECT_EQ(status(k.kind, k.mode, k.d), k.want) << &k - cases;
    }
}

TEST_F(TechFormulasTest, DisabledTargetIsAlwaysAffected) {
    vrek_ailments.insert({6, 4});
    EXPECT_EQ(status(14, 1, {}), 1);
    vrek_ailments.clear();
    char_ailments.insert({6, 2});
    EXPECT_EQ(status(1, 0, {}), 1);
    EXPECT_EQ(status(1, 1, {}), 1);
}

// Every status rule at intelligence 40 and spirit 80 (the others 0): the
// first seven add 10 to their constant, the last five 20; the certain ones
// take mode 0 without a roll.
TEST_F(TechFormulasTest, EachStatusRuleItsChanceAndMode) {
    struct Rule {
        s32 chance;
        bool certain;
    } rules[13] = {{100, true}, {100, false}, {90, true},  {80, true},   {80, false}, {70, true},  {60, true},
                   {0, false},  {110, false}, {100, false}, {90, false}, {80, false}, {70, false}};
    intel[0] = 40, spirit[0] = 80;
    for (u8 r = 0; r < 13; r++) {
        if (r == 7) continue;  // rule 8 holds always
        const Rule& k = rules[r];
        u32 below = (u32)(k.chance - 1) < 100 ? (u32)k.chance - 1 : 99;
        EXPECT_EQ(status(r, 1, {p(below)}), 1) << (int)r;
        if (k.chance < 100) {
            EXPECT_EQ(status(r, 1, {p((u32)k.chance)}), 0) << (int)r;
        }
        if (k.certain) {
            EXPECT_EQ(status(r, 0, {}), 1) << (int)r;
        } else if (k.chance < 100) {
            EXPECT_EQ(status(r, 0, {p((u32)k.chance)}), 0) << (int)r;
        }
    }
    EXPECT_EQ(status(7, 1, {}), 1);
}

// The table's word is the address of a formula's case label, whatever the
// order: kind 0 may take the last formula and kind 22 the first.
TEST_F(TechFormulasTest, AnyKindTakesTheFormulaWhoseLabelItsWordHolds) {
    jump_table(S.SK_TechKoukaTbl, TECH_AMOUNT_CASES, {16}, 0);
    jump_table(S.SK_TechKoukaTbl, TECH_AMOUNT_CASES, {1}, 22);
    jump_table(S.SK_TechJyotaiTbl, TECH_STATUS_CASES, {8}, 0);  // the certain rule
    intel[0] = 100;
    GlbTechRec::amountKind.set(c, GlbTechRec::at(TECH), 0);
    draws({roll_of(29, 30)});
    run(S.SK_TechKoukaKeisan, {0, TECH, change});
    EXPECT_EQ((s32)rd32(c, change), -(60 + 20 + 29));
    GlbTechRec::amountKind.set(c, GlbTechRec::at(TECH), 22);
    draws({roll_of(0, 50)});
    run(S.SK_TechKoukaKeisan, {0, TECH, change});
    EXPECT_EQ((s32)rd32(c, change), -(109 + 400));
    EXPECT_EQ(status(0, 1, {}), 1);
}

// A word that is no case label (a rule number, a zero, an address beside a
// label) stops the game naming the table, the index and the word.
TEST_F(TechFormulasTest, AWordThatIsNoCaseLabelStops) {
    const u32 beside = label_of(TECH_AMOUNT_CASES, 3) + 4;
    struct Case {
        u32 word;
        std::string text;
    } cases[] = {{3, "00000003"}, {0, "00000000"}, {beside, hex8(beside)}};
    GlbTechRec::amountKind.set(c, GlbTechRec::at(TECH), 9);
    for (const Case& k : cases) {
        put_words(at(S.SK_TechKoukaTbl) + 4 * 9, {k.word});
        EXPECT_DEATH(run(S.SK_TechKoukaKeisan, {0, TECH, change}),
                     "SK_TechKoukaKeisan amount table: entry 9 holds " + k.text + ", which is none of its case labels");
    }
    put_words(at(S.SK_TechJyotaiTbl) + 4 * 13, {8});
    EXPECT_DEATH(status(13, 1, {}), "SK_TechJyotaiKeisan status table: entry 13 holds 00000008");
}
