/*
 * Runs the applicability and damage calculations of charge attacks against tables, equipment rows
 * and weapon lists that the fixture writes into emulated memory. Random draws are scripted in the
 * order the code takes them, and a draw left over fails the case, so the tests pin the number of
 * rolls as well as the result. The damage tests replace the weapon hit with a fake that records
 * its weapon and flags and books fixed values, which leaves the choice of weapon and the scaling
 * to be checked.
 */
#include <vector>

#include "support/game/sento/calc/sento_formula_fixture.h"

class ChargeFormulasTest : public FormulaFixture {
protected:
    static constexpr u32 USER = 0, TARGET = 7;
    void SetUp() override {
        FormulaFixture::SetUp();
        // Applicability kinds 0-3 take rules 1-4, kind 4 rule 1 again;
        // charge kinds 0-3 damage entries 1-4, kind 4 entry 4 again: each
        // word the address of the case's label.
        jump_table(S.SK_ChargeJyotaiTbl, CHARGE_APPLY_CASES, {1, 2, 3, 4, 1});
        jump_table(S.SK_ChargeDamageTbl, CHARGE_DAMAGE_CASES, {1, 2, 3, 4, 4});
        // The index is the id less 49: 55 - 49 = 6 finds the 44.
        put(at(S.SK_ChargeBaseTbl), {0, 0, 0, 0, 0, 0, 44});  // variant 55 -> 44
        // Powers are halfwords, two to a word, so the upper half of the second word is index 3.
        put_words(at(S.SK_ChargePowerTbl), {0, 250u << 16});   // power 3: 250 percent
        // Each cell has its own percentage, so a result shows which row and column were read: row
        // 2, column 2 holds 122.
        for (u32 row = 0; row < 3; row++)
            for (u32 col = 0; col < 8; col++) wr16(c, at(S.SK_ChargeHitTbl) + 16 * row + 2 * col, (u16)(10 * row + col + 100));
        // The chances 40, 70 and 20 differ so that the draw at which a roll starts to fail tells
        // which weapon was used.
        GlbEquipRec::hitChance.set(c, weapon(609), 40);
        GlbEquipRec::hitChance.set(c, weapon(700), 70);
        u32 gun = weapon(701);
        GlbEquipRec::hitChance.set(c, gun, 20);
        GlbEquipRec::category.set(c, gun, 5);
        weapon(608);
        party(USER, 0, 1);
        enemy(1, 4, 1000, 12);
    }
    // Effects missing from a short list are filled with 255. The default power 3 scales by 250
    // percent.
    void charge(u16 id, u8 apply, u8 kind = 0, u8 power = 3, std::vector<u8> options = {255}) {
        u32 r = GlbChargeRec::at(id);
        GlbChargeRec::applyKind.set(c, r, apply);
        GlbChargeRec::chargeKind.set(c, r, kind);
        GlbChargeRec::power.set(c, r, power);
        for (u32 k = 0; k < 3; k++) GlbChargeRec::effects.set(c, r, k, k < options.size() ? options[k] : 255);
    }
    s32 applies(u16 id, u16 w, std::vector<u32> d) {
        draws(d);
        s32 r = run(S.SK_ChargeJyotaiKeisan, {USER, TARGET, id, w});
        EXPECT_TRUE(scripted.empty()) << "draws left over";
        return r;
    }
    // A draw that scales to k of 0..99; a chance of 70 passes p(69) and fails p(70).
    static u32 p(u32 k) { return roll_of(k, 100); }
};

TEST_F(ChargeFormulasTest, ApplicabilityRules) {
    charge(10, 0), charge(11, 1), charge(12, 2), charge(13, 3), charge(14, 4), charge(15, 5);
    charge(50, 0), charge(3, 5);  // a variant is judged by its own row here
    // The second value of a pair marks the hand weapon when it is 0, so rule 3 finds 700 here
    // although 701 comes first.
    weapons[USER] = {{701, 1}, {700, 0}};
    struct Case {
        u16 id, w;
        std::vector<u32> d;
        s32 want;
    } cases[] = {
        {10, 700, {}, 1},         {50, 700, {}, 1},         {13, 700, {p(69)}, 1},    {13, 700, {p(70)}, 0},
        {13, 0xFFFF, {p(39)}, 1}, {13, 0x7FFF, {p(40)}, 0}, {11, 701, {p(19)}, 1},    {11, 701, {p(20)}, 0},
        {11, 700, {p(69)}, 1},    {11, 700, {p(70)}, 0},    {12, 701, {p(69)}, 1},    {14, 700, {}, 1},
        {15, 700, {}, 0},
    };
    for (auto& k : cases) EXPECT_EQ(applies(k.id, k.w, k.d), k.want) << &k - cases;
}

// Rule 3 looks at the first six entries for a hand weapon; none gives 609.
TEST_F(ChargeFormulasTest, ApplicabilityFallsBackToTheFallbackWeapon) {
    charge(12, 2);
    weapons[USER] = {{701, 1}, {701, 2}, {701, 3}, {701, 4}, {701, 5}, {701, 1}, {700, 0}};
    EXPECT_EQ(applies(12, 700, {p(40)}), 0);
    EXPECT_EQ(applies(12, 700, {p(39)}), 1);
    weapons[USER] = {{701, 1}};
    EXPECT_EQ(applies(12, 700, {p(39)}), 1);
    // With this ailment on the target the rule applies without a roll, hence the empty script.
    vrek_ailments.insert({TARGET, 4});
    EXPECT_EQ(applies(12, 700, {}), 1);
}

// A unit the list query refuses (it writes nothing) has no hand weapon,
// whatever the stack held before.
TEST_F(ChargeFormulasTest, RefusedListLeavesNoStaleWeapon) {
    charge(12, 2);
    // A stale 700 would bring its chance of 70 and let p(40) pass; only the fallback's 40 makes
    // that draw fail.
    for (u32 a = STACK_TOP - 0x100; a < STACK_TOP; a += 4) wr32(c, a, 700);
    fake(fn(S.SentoNaibu_GetSobiBuki), [](EeCtx* c) { ret(c, -1); }, "SentoNaibu_GetSobiBuki");
    EXPECT_EQ(applies(12, 700, {p(39)}), 1);
    EXPECT_EQ(applies(12, 700, {p(40)}), 0);
}

class ChargeDamageTest : public ChargeFormulasTest {
protected:
    u32 change = 0;
    struct Hit {
        u32 weapon, flags;
    };
    std::vector<Hit> hits;
    void SetUp() override {
        ChargeFormulasTest::SetUp();
        change = scratch(SentoChangeRec::SIZE);
        // The weapon hit draws once and books -100, -10, +5.
        fake(fn(S.SK_KogekiKeisan), [this](EeCtx* c) {
            // Takes the first scripted draw, so any draw for a random power must come second in
            // the script.
            call<u32>(c, 0, addr_of::RND_Godo0);
            hits.push_back({arg<u16>(c, 2), arg<u8>(c, 4)});
            u32 rec = arg<u32>(c, 3);
            put_words(rec, {(u32)-100, (u32)-10, 5});
            ret(c, 3);
        }, "SK_KogekiKeisan");
    }
    s32 strike(u32 attacker, u16 id, u16 w, u8 hit_no, std::vector<u32> d) {
        hits.clear();
        draws(d);
        // Starting from 1000 shows that the scaled values are added to the record; values() takes
        // the 1000 off again.
        put_words(change, {1000, 0, 0});
        s32 r = run(S.SK_ChargeKogekiKeisan, {attacker, TARGET, id, w, hit_no, change});
        EXPECT_TRUE(scripted.empty()) << "draws left over";
        return r;
    }
    std::vector<s32> values() { return {(s32)rd32(c, change) - 1000, (s32)rd32(c, change + 4), (s32)rd32(c, change + 8)}; }
};

// Weapon-based charge attacks take the hit-percent table's row of their
// base id and column of the hit number; options and power do not count.
TEST_F(ChargeDamageTest, WeaponChargeScalesByTheHitPercent) {
    // Effect 67 would set flag 0x02 and power 9 would take a second draw; the zero flags and the
    // single scripted draw show that neither is used.
    charge(45, 0, 6, 9, {67});
    EXPECT_EQ(strike(USER, 45, 700, 2, {0}), 3);
    EXPECT_EQ(hits[0].weapon, 700u);
    EXPECT_EQ(hits[0].flags, 0u);
    EXPECT_EQ(values(), (std::vector<s32>{-122, -12, 6}));  // 122 percent
    charge(55, 0, 6);
    strike(USER, 55, 700, 7, {0});
    // 5 * 117 / 100 is 5.85 and gives 5, and -11.7 gives -11: fractions are cut towards zero.
    EXPECT_EQ(values(), (std::vector<s32>{-117, -11, 5}));  // base 44: row 1, column 7
}

// Kind 0 fires the hand weapon with flag 0x01, kind 1 the same without it, and kind 2 the weapon
// passed in, or the hand weapon for 0x7FFF. Options 67, 68 and 69 add 0x02, 0x04 and 0x08. The
// first of them in the list wins, other values such as 1 are passed over, and 255 ends the list,
// so {255, 69} adds nothing.
TEST_F(ChargeDamageTest, DamageEntriesChooseWeaponAndFlags) {
    struct Case {
        u8 kind;
        u16 w;
        std::vector<u8> options;
        std::vector<std::pair<u16, u16>> list;
        u32 want_weapon, want_flags;
    } cases[] = {
        {0, 701, {255}, {{700, 1}, {608, 0}}, 609, 0x01},  // 608 fires as 609
        {0, 701, {68}, {{700, 0}}, 700, 0x05},             // ignore armour and 40 percent
        {1, 701, {68, 67}, {{700, 0}}, 700, 0x04},
        {1, 701, {1, 69}, {{700, 0}}, 700, 0x08},
        {2, 701, {255, 69}, {{700, 0}}, 701, 0},
        {2, 0x7FFF, {67}, {{700, 0}}, 700, 0x02},
        {0, 701, {}, {}, 609, 0x01},                       // a party unit without a hand weapon
    };
    for (auto& k : cases) {
        charge(20, 0, k.kind, 3, k.options);
        weapons[USER] = k.list;
        EXPECT_EQ(strike(USER, 20, k.w, 0, {0}), 3);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].weapon, k.want_weapon) << &k - cases;
        EXPECT_EQ(hits[0].flags, k.want_flags) << &k - cases;
        EXPECT_EQ(values(), (std::vector<s32>{-250, -25, 12}));
    }
}

TEST_F(ChargeDamageTest, EnemyWithoutHandWeaponByItsVrek) {
    charge(20, 0, 0);
    // No weapon list is set for unit 7, so the kind of its Vrek 12 decides: 2 strikes with 0x7FFF,
    // 1 with the fallback 609.
    enemy_vrek_kind[12] = 2;
    strike(7, 20, 0x7FFF, 0, {0});
    EXPECT_EQ(hits[0].weapon, 0x7FFFu);
    enemy_vrek_kind[12] = 1;
    strike(7, 20, 0x7FFF, 0, {0});
    EXPECT_EQ(hits[0].weapon, 609u);
}

// The random powers draw after the weapon hit: 300-800 and 200-500.
TEST_F(ChargeDamageTest, RandomPowersDrawAfterTheHit) {
    // Power 9 gives 300 + 100 * k for k of 0..5; power 10 gives 200 + 100 * k, where the draw 3u
    // << 30 scales to k = 3.
    struct Case {
        u8 power;
        u32 draw;
        s32 want;
    } cases[] = {
        {9, roll_of(0, 6), -300}, {9, roll_of(5, 6), -800}, {10, 0, -200}, {10, 3u << 30, -500},
    };
    for (auto k : cases) {
        charge(20, 0, 1, k.power);
        weapons[USER] = {{700, 0}};
        // The hit's draw would scale to the highest power, so taking the two in the wrong order
        // would turn the expected -300 into -800.
        strike(USER, 20, 700, 0, {roll_of(5, 6), k.draw});
        EXPECT_EQ(values()[0], k.want) << (int)k.power;
    }
}

TEST_F(ChargeDamageTest, NoHitLeavesTheRecord) {
    charge(20, 0, 3);
    EXPECT_EQ(strike(USER, 20, 700, 0, {}), 0);
    EXPECT_EQ(values(), (std::vector<s32>{0, 0, 0}));
    // Kind 16 lies beyond the five entries of the damage table and ends without a weapon hit or a
    // draw.
    charge(21, 0, 16);
    EXPECT_EQ(strike(USER, 21, 700, 0, {}), 0);
    EXPECT_TRUE(hits.empty());
}
