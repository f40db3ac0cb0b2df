#include "support/game/sento/calc/sento_branch_fixture.h"

class ActionTechTargetTest : public ActionBranchFixture {
protected:
    u32 res = 0;
    void SetUp() override {
        ActionBranchFixture::SetUp();
        again();
    }
    void again() {
        fresh();
        unit(0);
        for (u32 code = 0; code < 67; code++) wr8(c, at(S.SK_EffectChance) + code, 100);
    }
    void cast(u16 id, u8 t, u8 actor = 0) {
        u32 cmd = command(actor, CMD_TECH, id, 0xFFFF, {t});
        res = result();
        resolve(cmd, res);
    }
};

// Damage that the Vrek's word 2 bit 0x2000 turns away records 0.
TEST_F(ActionTechTargetTest, TechniqueDamageImmunity) {
    tech_rec(3, 4, 0, 0);
    unit(6);
    GlbEnemyVrekRec::unitWord.set(c, GlbEnemyVrekRec::at(0), 0x2000);
    cast(3, 6);
    EXPECT_EQ(amount(res, 6), 0);
    EXPECT_EQ(u[6].hp, 100);
}

// The gauge techniques: 39 fills to the maximum; 69 first raises an
// enemy's maximum to 99; an enemy's bit in the gauge-raised byte.
TEST_F(ActionTechTargetTest, GaugeTechniques) {
    struct Case {
        u16 id;
        u8 t;
        s32 gauge_after, max_after;
        u8 raised;
    } cases[] = {{39, 1, 10, 10, 0}, {39, 7, 10, 10, 0x02}, {69, 8, 99, 99, 0x04}, {38, 1, 6, 10, 0}};
    for (auto k : cases) {
        again();
        tech_rec(k.id, 4, 8, 0);
        unit(k.t);
        u[k.t].gauge = 3;
        cast(k.id, k.t);
        EXPECT_EQ(u[k.t].gauge, k.gauge_after) << k.id << " " << (int)k.t;
        EXPECT_EQ(u[k.t].max_gauge, k.max_after) << k.id;
        EXPECT_EQ(rd8(c, at(S.SK_ChargeEnemy)), k.raised) << k.id;
        EXPECT_EQ((s8)rd8(c, SentoKekkaRec::charge_at(res, k.t, 0)), (s8)(k.id == 38 ? 3 : k.id == 39 ? 10 : 99));
    }
}

// Multi-hit bonus from the actor's Vrek word 1, on the whole HP change.
TEST_F(ActionTechTargetTest, MultiHitBonus) {
    struct Case {
        u16 id;
        u32 word1;
        s32 amount;
    } cases[] = {{41, 0, -120}, {41, 0x4000, -138}, {41, 0x8000, -156}, {41, 0xC000, -138},
                 {42, 0x20000, -117}, {43, 0x40000, -78}, {43, 0x4000, -60}};
    for (auto k : cases) {
        again();
        tech_rec(k.id, 4, 1, 0);
        unit(6, 500);
        u[6].max_hp = 500;
        GlbVrekRec::abilities.set(c, GlbVrekRec::at(0), k.word1);
        cast(k.id, 6);
        EXPECT_EQ(amount(res, 6), k.amount) << k.id << " " << k.word1;
    }
}

// Revival gives the side's barriers; healing one not down gives none.
TEST_F(ActionTechTargetTest, RevivalTakesTheSideBarriers) {
    tech_rec(22, 4, 7, 0);
    unit(1, 0);
    u[1].vrek = 1u << 6;
    wr8(c, at(S.SK_JinKoukaFlag), 0x05);
    jump_table(S.SK_TechInvalidRule, TECH_INVALID_CASES, {3}, 7);
    cast(22, 1);
    EXPECT_EQ(u[1].hp, 40);
    EXPECT_EQ(u[1].states, 1u << 9 | 1u << 10);

    again();
    tech_rec(22, 4, 7, 0);
    unit(1, 50);
    wr8(c, at(S.SK_JinKoukaFlag), 0x05);
    cast(22, 1);
    EXPECT_EQ(u[1].hp, 50);
    EXPECT_EQ(u[1].states, 0u);
}

// A defeated target records 22 and takes none of the ailments.
TEST_F(ActionTechTargetTest, DefeatedTargetTakesNoAilment) {
    tech_rec(3, 4, 0, 0, {1});
    jump_table(S.SK_TechEffectHandler, TECH_EFFECT_CASES, {1}, 1);
    unit(6);
    tech_damage = -200;
    cast(3, 6);
    EXPECT_EQ(outcome(res, 6), 22);
    EXPECT_EQ(u[6].vrek, 1u << 6);
}

// Endings and the amounts that say why nothing visible happened.
TEST_F(ActionTechTargetTest, EndingsAndMarkerAmounts) {
    struct Case {
        const char* what;
        u8 ending;
        u8 handler;
        u32 vrek, resist;
        u8 outcome;
        s32 amount;
    } cases[] = {
        {"took", 1, 1, 0, 0, 21, 0},
        {"nothing took", 1, 56, 0, 0, 12, 10000},
        {"already at its limit", 1, 1, 1u << 7, 0, 12, 20000},
        {"prevented", 1, 1, 0, 1u << 7, 12, 25000},
        {"cure found nothing", 5, 25, 0, 0, 0xFF, 10000},
        {"cured", 5, 25, 1u << 0, 0, 0xFF, 0},
        {"ending 2", 2, 56, 0, 0, 24, 0},
        {"ending 3", 3, 56, 0, 0, 23, 0},
        {"ending 4 without damage", 4, 56, 0, 0, 0xFF, 0},
    };
    for (const auto& k : cases) {
        again();
        tech_rec(30, 4, 9, 0, {5});
        jump_table(S.SK_TechEffectHandler, TECH_EFFECT_CASES, {k.handler}, 5);
        jump_table(S.SK_TechEndRule, TECH_END_CASES, {k.ending}, 9);
        unit(6);
        u[6].vrek = k.vrek, u[6].resist = k.resist;
        cast(30, 6);
        EXPECT_EQ(outcome(res, 6), k.outcome) << k.what;
        EXPECT_EQ(amount(res, 6), k.amount) << k.what;
    }
}

// A technique that does not take hold: 12 and 10000. Escape and analysis.
TEST_F(ActionTechTargetTest, NoHoldEscapeAndAnalysis) {
    tech_rec(30, 4, 0, 0);
    unit(6);
    u[6].applies = false;
    cast(30, 6);
    EXPECT_EQ(outcome(res, 6), 12);
    EXPECT_EQ(amount(res, 6), 10000);
    EXPECT_EQ(u[6].hp, 100);

    again();
    tech_rec(31, 4, 14, 0, {66});
    unit(6);
    cast(31, 6);
    EXPECT_EQ(outcome(res, 6), 8);

    again();
    tech_rec(31, 4, 14, 0, {65});
    unit(6), unit(8);
    cast(31, 8);
    EXPECT_EQ(GlbEnemyMet.get(c, 2), 1);
    EXPECT_EQ(GlbEnemyMet.get(c, 0), 0);
}

// A kind-2 technique draws its added effects only when the formula allows.
TEST_F(ActionTechTargetTest, KindTwoEffectsByTheFormula) {
    for (s32 allowed : {1, 0}) {
        again();
        tech_rec(3, 4, 2, 0, {1});
        jump_table(S.SK_TechEffectHandler, TECH_EFFECT_CASES, {1}, 1);
        unit(6);
        tech_effects = allowed;
        cast(3, 6);
        EXPECT_EQ(amount(res, 6), -10) << allowed;
        EXPECT_EQ(u[6].vrek, allowed ? 1u << 7 : 0u) << allowed;
    }
}

// The dispelling techniques (27-29): an ailment an ability prevented shows
// no marker once a dispel cure took; another technique keeps 25000.
TEST_F(ActionTechTargetTest, DispelClearsThePreventedMarker) {
    struct Case {
        u16 id;
        s32 amount;
        u32 cured;
    } cases[] = {{27, 0, 1u << 3}, {29, 0, 1u << 3}, {30, 25000, 1u << 3}};
    for (auto k : cases) {
        again();
        // Code 5 cures the dispellable ailments, code 6 inflicts ailment 14.
        tech_rec(k.id, 4, 9, 0, {5, 6});
        jump_table(S.SK_TechEffectHandler, TECH_EFFECT_CASES, {36, 8}, 5);
        jump_table(S.SK_TechEndRule, TECH_END_CASES, {5}, 9);
        unit(6);
        u[6].vrek = 1u << 3, u[6].resist = 1u << 14;
        cast(k.id, 6);
        EXPECT_EQ(amount(res, 6), k.amount) << k.id;
        EXPECT_EQ(ld<u32>(c, SentoKekkaRec::cures_at(res, 6, 0)), k.cured) << k.id;
        EXPECT_EQ(u[6].vrek, 0u) << k.id;
    }
}
