#include <vector>

#include "game/sento/sento_offsets.h"
#include "runtime/ee/dll.h"
#include "support/game/sento/calc/sento_formula_fixture.h"

class HitRollTest : public FormulaFixture {
protected:
    u32 change = 0, melee = 0;
    static constexpr u32 ATT = 0, TGT = 1;
    void SetUp() override {
        FormulaFixture::SetUp();
        change = scratch(SentoChangeRec::SIZE);
        party(TGT, 2, 3);
        melee = weapon(700);  // kind 0: a melee weapon
        attack[ATT] = 100;
        shoot_attack[ATT] = 300;
    }
    void target_word(u32 w) { GlbVrekRec::abilities.set(c, GlbVrekRec::at(3), w); }
    s32 hit(u16 w, u8 flags, std::initializer_list<u32> rolls_of_100_then_spread_jitter) {
        script_draws(rolls_of_100_then_spread_jitter);
        put_words(change, {7, 7, 7});
        s32 kind = run(S.SK_KogekiKeisan, {ATT, TGT, w, change, flags});
        EXPECT_TRUE(scripted.empty()) << "draws left over";
        return kind;
    }
    static u32 p(u32 k) { return roll_of(k, 100); }
    static u32 spread(u32 k) { return roll_of(k, 11); }
    static u32 jitter(s32 j) { return roll_of((u32)(j + 1), 3); }
    s32 hp() { return (s32)rd32(c, change); }
};

// A normal hit: spread 95-105, armour and the jitter; never a positive
// change; the other two values cleared.
TEST_F(HitRollTest, NormalHitAppliesArmourSpreadAndJitter) {
    struct Case {
        s32 armour;
        u32 spread, jitter_roll;
        s32 want;
    } cases[] = {{0, 5, 1, -100}, {120, 5, 1, 0}, {0, 0, 0, -94}, {0, 10, 2, -106}, {30, 5, 1, -70}};
    for (auto k : cases) {
        armour[TGT] = k.armour;
        EXPECT_EQ(hit(700, 0, {p(0), p(99), spread(k.spread), roll_of(k.jitter_roll, 3)}), 0);
        EXPECT_EQ(hp(), k.want) << k.armour << " " << k.spread;
        EXPECT_EQ(rd32(c, change + 4), 0u);
        EXPECT_EQ(rd32(c, change + 8), 0u);
    }
    armour[TGT] = 50;
    EXPECT_EQ(hit(700, 0x01, {p(0), p(99), spread(5), jitter(0)}), 0);  // armour ignored
    EXPECT_EQ(hp(), -100);
}

// The chance roll: bonus + critical value / 50; a critical ignores armour
// and spreads 115-125.
TEST_F(HitRollTest, CriticalByTheChanceRoll) {
    GlbEquipRec::critBonus.set(c, melee, 10);
    crit[ATT] = 149;  // 10 + 2 = 12
    armour[TGT] = 50;
    target_word(0x200);
    EXPECT_EQ(hit(700, 0, {p(0), p(11), p(0), spread(0), jitter(0)}), 1);
    EXPECT_EQ(hp(), -115);
    EXPECT_EQ(hit(700, 0, {p(0), p(12), spread(5), jitter(0)}), 0);
    EXPECT_EQ(hp(), -50);
}

// Flags 0x06 take only the 20 percent; a forced critical draws no chance
// roll, so the next draw is already the pilot roll.
TEST_F(HitRollTest, ForcedCriticalTakesTheLowestFlagAndOneDrawFewer) {
    target_word(0x200);
    EXPECT_EQ(hit(700, 0x06, {p(19), p(0), spread(10), jitter(0)}), 1);
    EXPECT_EQ(hp(), -125);
    EXPECT_EQ(hit(700, 0x06, {p(20), p(99), spread(5), jitter(0)}), 0);
    EXPECT_EQ(hit(700, 0x08, {p(59), p(0), spread(5), jitter(0)}), 1);
}

// The pilot strike: half of the criticals are eligible; flag 0x100 asks a
// second roll (it decides over 0x200), 0x200 alone prevents it; state 14
// prevents it without a further draw.
TEST_F(HitRollTest, PilotStrikeOnEligibleCriticals) {
    struct Case {
        u32 word;
        std::vector<u32> pilot_rolls;
        s32 want;
    } cases[] = {
        {0, {p(49)}, 3},         {0, {p(50)}, 1},          {0x200, {p(0)}, 1},
        {0x300, {p(0), p(49)}, 3}, {0x300, {p(0), p(50)}, 1}, {0x100, {p(10), p(0)}, 3},
    };
    for (auto k : cases) {
        target_word(k.word);
        std::vector<u32> d = {p(0)};
        d.insert(d.end(), k.pilot_rolls.begin(), k.pilot_rolls.end());
        d.push_back(spread(0)), d.push_back(jitter(0));
        draws(d);
        put_words(change, {0, 0, 0});
        EXPECT_EQ(run(S.SK_KogekiKeisan, {ATT, TGT, 700, change, 0x02}), k.want) << k.word;
        EXPECT_TRUE(scripted.empty());
    }
    states.insert({TGT, 14});
    target_word(0);
    EXPECT_EQ(hit(700, 0x02, {p(0), p(0), spread(0), jitter(0)}), 1);
}

// Shooting weapons take the shooting values; bare hands the melee ones
// without an equipment row.
TEST_F(HitRollTest, AttackValueByWeaponKind) {
    GlbEquipRec::category.set(c, weapon(701), 26);
    shoot_crit[ATT] = 5000;  // chance 100
    EXPECT_EQ(hit(701, 0, {p(0), p(99), p(99), spread(5), jitter(0)}), 1);
    EXPECT_EQ(hp(), -(300 * 120 / 100));
    crit[ATT] = 99;  // chance 1
    EXPECT_EQ(hit(0x7FFF, 0, {p(0), p(1), spread(5), jitter(0)}), 0);
    EXPECT_EQ(hp(), -100);
    auto kakuto = calls_to(fn(S.SentoNaibu_GetKakutoKogeki));
    EXPECT_EQ((u32)kakuto.back().a[1], 0x7FFFu);
}

class DamageHoseiTest : public FormulaFixture {
protected:
    u32 change = 0;
    void SetUp() override {
        FormulaFixture::SetUp();
        change = scratch(SentoChangeRec::SIZE);
        spirit[0] = 30;
    }
};

TEST_F(DamageHoseiTest, CorrectionsInOrderThenTheClamp) {
    struct Case {
        std::vector<std::pair<u32, u32>> states;
        bool defends;
        s32 in[3], want[3];
    } cases[] = {
        {{{0, 15}}, false, {-100, 0, 0}, {-70, 0, 0}},
        {{{0, 16}}, false, {-100, 0, 0}, {-40, 0, 0}},
        {{{0, 15}, {0, 16}}, false, {-100, 0, 0}, {-10, 0, 0}},
        {{{0, 15}, {1, 13}}, false, {-100, 0, 0}, {-14, 0, 0}},  // +30 before the fifth
        {{{1, 13}}, false, {-1000, -7, 7}, {-200, -1, 1}},
        {{{1, 13}}, true, {-1000, 0, 0}, {-100, 0, 0}},
        {{{1, 14}}, false, {-1000, 40, -3}, {0, 0, 0}},
        {{}, true, {-7, 9, -1}, {-3, 4, 0}},
        {{}, false, {-15000, 12000, 9999}, {-9999, 9999, 9999}},
        {{{0, 16}}, false, {9990, 0, 0}, {9999, 0, 0}},
    };
    for (auto& k : cases) {
        states.clear();
        for (auto s : k.states) states.insert(s);
        wr8(c, at(S.SK_BogyoFlag) + 1, k.defends ? 1 : 0);
        put_words(change, {(u32)k.in[0], (u32)k.in[1], (u32)k.in[2]});
        run(S.SK_DamageHosei, {0, 1, change});
        for (u32 i = 0; i < 3; i++) EXPECT_EQ((s32)rd32(c, change + 4 * i), k.want[i]) << k.in[0] << " value " << i;
    }
    // Only the low 8 bits of the unit numbers count: target 0x201 is unit 1,
    // which defends.
    states = {{0, 15}, {1, 13}};
    wr8(c, at(S.SK_BogyoFlag) + 1, 1);
    put_words(change, {(u32)-100, 0, 0});
    run(S.SK_DamageHosei, {0x100, 0x201, change});
    EXPECT_EQ((s32)rd32(c, change), -7);
}

class ShagekiWeaponTest : public FormulaFixture {};

TEST_F(ShagekiWeaponTest, ShootingWeaponKinds) {
    struct Case {
        u8 kind;
        s32 want;
    } cases[] = {{0, 0}, {4, 0}, {27, 0}, {28, 0}, {35, 0}, {5, 1}, {26, 1}, {29, 1}, {36, 1}};
    u16 item = 700;
    for (auto k : cases) {
        GlbEquipRec::category.set(c, weapon(item), k.kind);
        EXPECT_EQ(run(S.SK_ShagekiWeaponCheck, {item}), k.want) << (int)k.kind;
        EXPECT_EQ(run(S.SK_ShagekiWeaponCheck, {0x8000u | item}), k.want) << (int)k.kind;
        item++;
    }
    EXPECT_EQ(run(S.SK_ShagekiWeaponCheck, {0x7FFF}), 0);
    EXPECT_EQ(run(S.SK_ShagekiWeaponCheck, {0xFFFF}), 0);
}

// The battle image's known row runs at its offset from the image's base.
TEST_F(ShagekiWeaponTest, RunsAtItsAddressInTheBattleImage) {
    constexpr u32 BASE = 0xA00000;
    FakeModule& m = fake_module("sento", 0x50000, dll_registry_entries(&sento_registry));
    load_module(m, BASE);
    u32 saved = dll_sento_base;
    dll_sento_base = BASE;
    GlbEquipRec::category.set(c, weapon(720), 36);
    EXPECT_EQ(run_at(BASE + sento_offsets.SK_ShagekiWeaponCheck.off, {720}), 1);
    EXPECT_EQ(run_at(BASE + sento_offsets.SK_ShagekiWeaponCheck.off, {0x7FFF}), 0);
    dll_sento_base = saved;
}
