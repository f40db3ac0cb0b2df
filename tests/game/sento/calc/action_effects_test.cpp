#include "support/game/sento/calc/sento_branch_fixture.h"

// The added effects, drawn on one charge attack hit on enemy 6 and on one
// technique target (a kind whose only effect is its added effects).
class ActionEffectsTest : public ActionBranchFixture {
protected:
    static constexpr u16 CHARGE = 10, TECH = 5;
    u32 res = 0;
    void world() {
        fresh();
        unit(0), unit(6);
        // Every code comes up.
        for (u32 code = 0; code < 70; code++) wr8(c, at(S.SK_EffectChance) + code, 100);
    }
    void SetUp() override {
        ActionBranchFixture::SetUp();
        world();
    }
    // Code k runs handler h in both families.
    void handlers(std::initializer_list<std::pair<u8, u8>> map) {
        for (auto [code, h] : map) {
            jump_table(S.SK_ChargeEffectHandler, CHARGE_EFFECT_CASES, {h}, code);
            jump_table(S.SK_TechEffectHandler, TECH_EFFECT_CASES, {h}, code);
        }
    }
    void charge(std::initializer_list<u8> codes) {
        charge_rec(CHARGE, 3, 0, 0, 1, codes);
        u32 cmd = command(0, CMD_CHARGE, CHARGE, 600, {6});
        res = result();
        resolve(cmd, res);
    }
    void tech(std::initializer_list<u8> codes) {
        tech_rec(TECH, 4, 5, 0, codes);
        u32 cmd = command(0, CMD_TECH, TECH, 0xFFFF, {6});
        res = result();
        resolve(cmd, res);
    }
    void act(bool is_charge, std::initializer_list<u8> codes) { is_charge ? charge(codes) : tech(codes); }
};

// The handlers' checks in the two families: guarded targets ignore the
// ailments from handler 7 on, the charge family also spares sealed and
// immune enemies, handler 43 reads the next code in a charge attack.
TEST_F(ActionEffectsTest, HandlersOfTheTwoFamilies) {
    struct Case {
        const char* what;
        bool charge;
        std::vector<u8> codes;  // as the record holds them
        u32 states, word2;      // the target's special states and Vrek word 2
        u32 vrek, chr, target_states, actor_states;  // expected afterwards
    } cases[] = {
        {"handler 1", true, {1}, 0, 0, 1u << 7, 0, 0, 0},
        {"guarded, handler 1", true, {1}, 1u << 14, 0, 1u << 7, 0, 1u << 14, 0},
        {"guarded, handler 7", true, {7}, 1u << 14, 0, 0, 0, 1u << 14, 0},
        {"guarded, handler 7, technique", false, {7}, 1u << 14, 0, 0, 0, 1u << 14, 0},
        {"immune enemy, handler 7", true, {7}, 0, 0x1, 0, 0, 0, 0},
        {"immune enemy, handler 7, technique", false, {7}, 0, 0x1, 1u << 13, 0, 0, 0},
        {"sealed, handler 18", true, {18}, 1u << 12, 0, 0, 0, 1u << 12, 0},
        {"sealed, handler 18, technique", false, {18}, 1u << 12, 0, 0, 1u << 6, 1u << 12, 0},
        {"handler 43 before 48", true, {43, 48}, 0, 0, 0, 0, 1u << 11, 1u << 6},
        {"handler 43 before 49", true, {43, 49}, 0, 0, 0, 0, 1u << 12, 1u << 7},
        {"handler 43 before 44", true, {43, 44}, 0, 0, 0, 0, 0, 0},
        {"handler 43, technique", false, {43, 44}, 0, 0, 0, 0, 1u << 6, 0},
        {"handler 37 after 42", true, {42, 37}, 0, 0, 0, 0, 0, 1u << 5},
        {"handler 37 after 42, technique", false, {42, 37}, 0, 0, 0, 0, 1u << 5 | 1u << 0, 0},
        {"code 67", true, {67}, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        world();
        handlers({{1, 1}, {7, 7}, {18, 18}, {37, 37}, {42, 42}, {43, 43}, {44, 56}, {48, 48}, {49, 49}});
        jump_table(S.SK_ChargeEffectHandler, CHARGE_EFFECT_CASES, {1}, 67);  // past the table: never read
        u[6].states = k.states;
        GlbEnemyVrekRec::unitWord.set(c, GlbEnemyVrekRec::at(0), k.word2);
        u8 codes[3] = {0xFF, 0xFF, 0xFF};
        for (u32 i = 0; i < k.codes.size(); i++) codes[i] = k.codes[i];
        act(k.charge, {codes[0], codes[1], codes[2]});
        EXPECT_EQ(u[6].vrek, k.vrek) << k.what;
        EXPECT_EQ(u[6].chr, k.chr) << k.what;
        EXPECT_EQ(u[6].states, k.target_states) << k.what;
        EXPECT_EQ(u[0].states, k.actor_states) << k.what;
    }
}

// No draw at all for a first code of 0xFF; a code after it is never read.
TEST_F(ActionEffectsTest, EndMarkStopsTheDraw) {
    handlers({{1, 1}});
    charge({0xFF, 1});
    EXPECT_EQ(branch_draws, 1u);  // the evasion draw alone
    EXPECT_EQ(u[6].vrek, 0u);
    world();
    handlers({{1, 1}});
    charge({1, 0xFF, 1});
    EXPECT_EQ(branch_draws, 2u);
    EXPECT_EQ(u[6].vrek, 1u << 7);
}

// A draw not below the code's chance runs nothing.
TEST_F(ActionEffectsTest, ChanceDecides) {
    handlers({{1, 1}});
    wr8(c, at(S.SK_EffectChance) + 1, 30);
    draws = {0xFFFFFFFF, pct(30)};
    charge({1});
    EXPECT_EQ(u[6].vrek, 0u);
    world();
    handlers({{1, 1}});
    wr8(c, at(S.SK_EffectChance) + 1, 30);
    draws = {0xFFFFFFFF, pct(29)};
    charge({1});
    EXPECT_EQ(u[6].vrek, 1u << 7);
}

// Resisted: an enemy with the resist bit takes it at 64 in 128; a party
// unit by 64 / (its parts with the bit), never without such a part.
TEST_F(ActionEffectsTest, ResistanceByPartsCount) {
    struct Case {
        u8 target;
        u32 parts;  // parts carrying the bit (party target)
        u32 roll;   // r >> 25
        bool lands;
        u32 draws;
    } cases[] = {
        {6, 0, 63, true, 3}, {6, 0, 64, false, 3}, {1, 0, 0, false, 2}, {1, 2, 31, true, 3}, {1, 2, 32, false, 3},
    };
    for (auto k : cases) {
        world();
        unit(1);
        handlers({{13, 13}});
        if (k.target == 6) {
            GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(0), 0x1);
        } else {
            GlbVrekRec::abilities.set(c, GlbVrekRec::at(1), 0x1);
            for (u32 p = 0; p < k.parts; p++) {
                GlbVrekRec::parts.set(c, GlbVrekRec::at(1) + 2 * p, (u16)(700 + p));
                GlbItemRec::index.set(c, GlbItemRec::at(700 + p), (u16)(20 + p));
                GlbPartsRec::abilities.set(c, GlbPartsRec::at(20 + p), 0x1);
            }
        }
        draws = {0xFFFFFFFF, pct(0), k.roll << 25};
        charge_rec(CHARGE, 3, 0, 0, 1, {13});
        u32 cmd = command(0, CMD_CHARGE, CHARGE, 600, {k.target});
        res = result();
        resolve(cmd, res);
        EXPECT_EQ(u[k.target].vrek, k.lands ? 1u : 0u) << (int)k.target << " " << k.parts << " " << k.roll;
        EXPECT_EQ(branch_draws, k.draws) << (int)k.target << " " << k.parts << " " << k.roll;
    }
}

// The pending sets are applied after the target's damage: cures are
// recorded; a missed target gets nothing; side barrier states set the
// acting side's bit.
TEST_F(ActionEffectsTest, ApplicationAfterTheHit) {
    handlers({{25, 25}, {1, 1}, {46, 46}});
    u[6].vrek = 1u << 0;
    charge({25, 1, 46});
    EXPECT_EQ(u[6].vrek, 1u << 7);
    EXPECT_EQ(ld<u32>(c, SentoKekkaRec::cures_at(res, 6, 0)), 1u);
    EXPECT_EQ(ld<u32>(c, SentoKekkaRec::ailments_at(res, 6, 0)), 1u << 7);
    EXPECT_EQ(u[6].states, 1u << 9);
    EXPECT_EQ(rd8(c, at(S.SK_JinKoukaFlag)), 0x01);

    world();
    handlers({{1, 1}});
    u[6].applies = false;
    charge({1});
    EXPECT_EQ(amount(res, 6), 10000);
    EXPECT_EQ(u[6].vrek, 0u);
}

// The handler tables hold label addresses: a handler's number, as a table
// of numbers would hold it, stops the draw naming the family's table, the
// code and the word.
TEST_F(ActionEffectsTest, AHandlerNumberInTheTableStops) {
    handlers({{1, 1}});
    put_words(at(S.SK_ChargeEffectHandler) + 4 * 5, {7});
    EXPECT_DEATH(charge({1, 5}), "charge attack added effect handler table: entry 5 holds 00000007");
    put_words(at(S.SK_TechEffectHandler) + 4 * 9, {1});
    EXPECT_DEATH(tech({9}), "technique added effect handler table: entry 9 holds 00000001");
}
