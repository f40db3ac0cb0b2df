#include "support/game/sento/calc/sento_action_fixture.h"

class ActionWeaponTest : public WeaponFixture {};

// Not carried out: outcome 31, the gauge is paid all the same.
TEST_F(ActionWeaponTest, AnUnusableWeaponCostsItsGauge) {
    struct Case {
        s32 usable;
        u32 vrek;
        u8 flags;
    } cases[] = {{-1, 0, 0}, {-1, 1u << 4, SentoKekkaRec::F_BARRED}, {0, 1u << 2, SentoKekkaRec::F_VREK2},
                 {0, (1u << 2) | (1u << 4), SentoKekkaRec::F_BARRED}};
    for (auto k : cases) {
        usable = k.usable;
        unit(0, 100, 10, 5).vrek = k.vrek;
        draws_after_shuffle();
        res = 0;
        act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
        EXPECT_EQ(outcome(0), 31);
        EXPECT_EQ(amount(0), 10000);
        EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -2);
        EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 3);
        EXPECT_EQ(gauge_after(0), 3);
        EXPECT_EQ(resolved(), std::vector<u8>{0});
        EXPECT_EQ(flags(), k.flags) << k.usable << " " << k.vrek;
        EXPECT_EQ(units[6].hp, 100);
    }
}

TEST_F(ActionWeaponTest, AHitRecordsDamageCriticalsAndDowns) {
    struct Case {
        s32 damage, hit;
        u8 outcome;
    } cases[] = {{-30, 0, 13}, {-30, 1, 14}, {-100, 0, 18}, {-150, 1, 19}, {0, 0, 0xFF}};
    for (auto k : cases) {
        unit(0, 100, 10, 5);
        unit(6, 100, 10);
        damage = k.damage, hit = k.hit;
        rolls({99, 99});
        res = 0;
        act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
        EXPECT_EQ(outcome(6), k.outcome) << k.damage << " " << k.hit;
        EXPECT_EQ(amount(6), k.damage);
        EXPECT_EQ(hp_after(6), std::max(0, 100 + k.damage));
        EXPECT_EQ(resolved(), std::vector<u8>{6});
        EXPECT_EQ(rd8(c, res + 18), 1);
        EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 3);
        EXPECT_TRUE(scripted.empty());
    }
}

// Accuracy 100 never misses, 0 always unless the target cannot evade;
// evasion 10q - 10 (0..50) with q = target speed / attacker speed.
TEST_F(ActionWeaponTest, AccuracyAndEvasion) {
    struct Case {
        u16 w;
        s32 t_speed, a_speed;
        bool barred;
        std::initializer_list<u32> draws;
        u8 outcome;
    } cases[] = {
        {10, 10, 10, false, {99, 0}, 13},  {11, 10, 10, false, {0}, 12},     {11, 10, 10, true, {0}, 13},
        {10, 35, 10, false, {0, 19}, 15},  {10, 35, 10, false, {0, 20}, 13}, {10, 200, 10, false, {0, 49}, 15},
        {10, 200, 10, false, {0, 50}, 13}, {10, 5, 10, false, {0, 0}, 13},   {10, 35, 0, false, {0, 0}, 13},
        {10, 35, -3, false, {0, 0}, 13},
    };
    for (auto k : cases) {
        unit(0, 100, k.a_speed, 5);
        unit(6, 100, k.t_speed).pilot = k.barred ? 1u << 2 : 0;
        rolls(k.draws);
        res = 0;
        act(command(0, CMD_WEAPON, k.w, 0xFFFF, {6}));
        EXPECT_EQ(outcome(6), k.outcome) << k.w << " " << k.t_speed << " " << k.a_speed;
        if (k.outcome == 12 || k.outcome == 15) {
            EXPECT_EQ(amount(6), 10000);
            EXPECT_EQ(units[6].hp, 100);
            EXPECT_EQ(hp_after(6), 100);
        }
        EXPECT_TRUE(scripted.empty());
    }
}

TEST_F(ActionWeaponTest, NullificationByClassAndFollowUp) {
    struct Case {
        u16 w;
        u8 follow_up;
        std::set<u32>* check;
        u32 states;
        u8 outcome;
    } cases[] = {
        {10, 0, &null1, 0, 20},  {10, 0, &null2, 0, 13},       {600, 0, &null2, 0, 20}, {600, 0, &null4, 0, 20},
        {600, 0, &null1, 0, 13}, {600, 1, &null1, 0, 20},      {10, 1, nullptr, 1u << 8, 20},
        {10, 0, nullptr, 1u << 8, 13},
    };
    for (auto k : cases) {
        null1.clear(), null2.clear(), null4.clear();
        if (k.check) k.check->insert(6);
        unit(6, 100, 10).states = k.states;
        rolls({0, 99});
        res = 0;
        act(command(0, CMD_WEAPON, k.w, 0xFFFF, {6}), k.follow_up);
        EXPECT_EQ(outcome(6), k.outcome) << k.w << " " << (int)k.follow_up;
        EXPECT_EQ(hp_after(6), k.outcome == 20 ? 100 : 70);
        if (k.outcome == 20) {
            EXPECT_EQ(amount(6), 0);
        }
    }
}

// The first covering unit of the target's front line that is up takes a
// melee attack at half damage; a shooting attack is not redirected.
TEST_F(ActionWeaponTest, CoverTakesMeleeAttacksAtHalfDamage) {
    unit(7).states = 1u << 4;
    units[7].vrek = 1u << 6;  // down: passed over
    unit(8).states = 1u << 4;
    damage = -101;
    rolls({0, 99});
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
    EXPECT_EQ(resolved(), std::vector<u8>{8});
    EXPECT_EQ(amount(8), -50);
    EXPECT_EQ(units[8].hp, 50);
    EXPECT_EQ(units[6].hp, 100);
    EXPECT_EQ(rd8(c, at(S.SK_KabauFlag) + 1), 1);

    wr8(c, at(S.SK_KabauFlag) + 1, 0);
    rolls({0, 99});
    res = 0;
    act(command(0, CMD_WEAPON, 600, 0xFFFF, {6}));
    EXPECT_EQ(resolved(), std::vector<u8>{6});
    EXPECT_EQ(amount(6), -101);
    EXPECT_EQ(rd8(c, at(S.SK_KabauFlag) + 1), 0);
}

// An invalid target gives way to the first valid unit of its side in the
// shuffled list; a draw of one position twice is no swap.
TEST_F(ActionWeaponTest, RetargetingFollowsTheShuffledList) {
    unit(7);
    unit(8);
    unit(10);
    invalid = {6, 7};
    for (bool swapped : {false, true}) {
        script_draws({});
        scripted.push_back(draw_for(3, 11)), scripted.push_back(draw_for(3, 11));
        for (int k = 0; k < (swapped ? 19 : 20); k++)
            scripted.push_back(draw_for(0, 11)), scripted.push_back(draw_for(1, 11));
        if (swapped) scripted.push_back(draw_for(5, 11)), scripted.push_back(draw_for(7, 11));  // units 8 and 10
        scripted.push_back(draw_for(0, 100)), scripted.push_back(draw_for(99, 100));
        res = 0;
        act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
        EXPECT_EQ(resolved(), std::vector<u8>{(u8)(swapped ? 10 : 8)});
        EXPECT_TRUE(scripted.empty());
    }
    // Absent (9) and down (8) units never enter the list.
    units[8].vrek = 1u << 6;
    invalid = {6, 7};
    draws_after_shuffle({draw_for(0, 100), draw_for(99, 100)});
    res = 0;
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
    EXPECT_EQ(resolved(), std::vector<u8>{10});
    units[8].vrek = 0;
    invalid = {6, 7, 8, 10};  // none valid: the target stays
    draws_after_shuffle({draw_for(0, 100), draw_for(99, 100)});
    res = 0;
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
    EXPECT_EQ(resolved(), std::vector<u8>{6});
}

// An invalid target numbered past the last unit is no unit, but its number
// names the enemy side: the first valid enemy of the list replaces it, not
// a party unit.
TEST_F(ActionWeaponTest, AnInvalidTargetPastTheLastUnitIsReplacedFromTheEnemySide) {
    unit(1);
    unit(8);
    for (u8 t : {11, 0xFE}) {
        invalid = {t, 6};
        rolls({0, 99});
        res = 0;
        act(command(0, CMD_WEAPON, 10, 0xFFFF, {t}));
        EXPECT_EQ(resolved(), std::vector<u8>{8}) << (int)t;
        EXPECT_EQ(outcome(8), 13) << (int)t;
    }
}

// A unit of the target's side in the counter stance strikes the attacker
// first and the target is not hit.
TEST_F(ActionWeaponTest, ACounterAttackEndsTheAttack) {
    unit(6).states = 1u << 6;
    units[6].vrek = 1u << 2;  // passed over
    unit(8).states = (1u << 6) | (1u << 7);
    put(at(S.SK_CounterWeapon) + 16, {44, 0});  // unit 8 counters with item 44
    damage = -20, drain = -1;
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
    EXPECT_EQ(SentoKekkaRec::counter.get(c, res, 0), 8);
    EXPECT_EQ(outcome(8), 28);
    EXPECT_EQ(outcome(0), 13);
    EXPECT_EQ(amount(0), -20);
    EXPECT_EQ(hp_after(0), 80);
    EXPECT_EQ(charge(0), -1);
    EXPECT_EQ(gauge_after(0), 3);  // a melee counter's gauge change is not applied
    EXPECT_EQ(units[0].gauge, 3);
    EXPECT_EQ(outcome(6), 0xFF);
    EXPECT_EQ(units[6].hp, 100);
    EXPECT_EQ(calls_to(fn(S.SK_KogekiKeisan)).size(), 1u);
    EXPECT_EQ(calls_to(fn(S.SK_KogekiKeisan))[0].a[2], 44u);
    EXPECT_EQ(rd8(c, res + 18), 1);

    // A shooting attack meets stance 7 (code 29), which applies the gauge.
    draws_after_shuffle();
    res = 0;
    units[0].gauge = 5;
    act(command(0, CMD_WEAPON, 600, 0xFFFF, {6}));
    EXPECT_EQ(outcome(8), 29);
    EXPECT_EQ(gauge_after(0), 3);  // 5 - 1 paid - 1 drained

    // Nullified by the attacker's protection: outcome 20, no damage.
    null2 = {0};
    draws_after_shuffle();
    res = 0;
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
    EXPECT_EQ(outcome(0), 20);
    EXPECT_EQ(amount(0), 0);
    EXPECT_EQ(units[0].hp, 60);  // as the shooting counter left it
    EXPECT_EQ(units[6].hp, 100);

    // A counter that takes the attacker down: 19 after a critical, else 18.
    null2.clear();
    for (s32 h : {0, 1}) {
        unit(0, 100, 10, 5);
        damage = -100, hit = h;
        draws_after_shuffle();
        res = 0;
        act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
        EXPECT_EQ(outcome(0), h ? 19 : 18) << h;
        EXPECT_EQ(hp_after(0), 0);
        EXPECT_EQ(outcome(6), 0xFF);
    }
}

// A follow-up attack skips the usability check, cover and retargeting,
// pays nothing and meets counter stance 5 (code 27).
TEST_F(ActionWeaponTest, AFollowUpAttack) {
    usable = -1;
    invalid = {6};
    unit(7).states = (1u << 4) | (1u << 5);
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}), 1);
    EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), 0);
    EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 5);
    EXPECT_EQ(resolved(), std::vector<u8>{6});
    EXPECT_EQ(outcome(7), 27);
    EXPECT_EQ(outcome(0), 13);
    EXPECT_EQ(rd8(c, at(S.SK_KabauFlag) + 1), 0);
}

// A pilot strike on a unit that went down inflicts nothing.
TEST_F(ActionWeaponTest, NoAilmentOnAUnitThatWentDown) {
    fake(fn(S.Naibu_SetCharJyotaiIjyo), [](EeCtx* c) { ret(c, 1); }, "Naibu_SetCharJyotaiIjyo");
    hit = 2, damage = -100;
    rolls({0, 99});
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {6}));
    EXPECT_EQ(outcome(6), 18);
    EXPECT_TRUE(calls_to(fn(S.Naibu_SetCharJyotaiIjyo)).empty());
    EXPECT_EQ(inflicted(6), 0u);
}

// Ids and targets outside the tables: bare hands (no item record) cost
// nothing and pass the accuracy roll; a follow-up attack on no unit writes
// no row.
TEST_F(ActionWeaponTest, BareHandsAndNoTarget) {
    rolls({99, 99});
    act(command(0, CMD_WEAPON, 0x7FFF, 0xFFFF, {6}));
    EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), 0);
    EXPECT_EQ(units[0].gauge, 5);
    EXPECT_EQ(outcome(6), 13);

    draws_after_shuffle();
    res = result();
    u32 beyond = scratch(0x4000);
    ASSERT_GT(beyond + 0x4000, SentoKekkaRec::amount_at(res, 255, 0));
    put_words(SentoKekkaRec::amount_at(res, 255, 0), {0x5A5A5A5A});
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {}), 1);
    EXPECT_TRUE(resolved().empty());
    EXPECT_EQ(rd32(c, SentoKekkaRec::amount_at(res, 255, 0)), 0x5A5A5A5Au);
    EXPECT_EQ(units[0].gauge, 5);
    EXPECT_TRUE(scripted.empty());
}

// An own attack with an empty target list: the number that closes the list
// stands for the enemy side, so a covering enemy takes the attack; with no
// unit to aim at the gauge is paid and no row is written.
TEST_F(ActionWeaponTest, AnEmptyTargetListIsTheEnemySide) {
    unit(7).states = 1u << 4;
    rolls({0, 99});
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {}));
    EXPECT_EQ(resolved(), std::vector<u8>{7});
    EXPECT_EQ(outcome(7), 13);
    EXPECT_EQ(units[7].hp, 85);  // the covering unit takes half
    EXPECT_EQ(rd8(c, at(S.SK_KabauFlag) + 1), 1);

    units[7].states = 0;
    unit(0, 100, 10, 5);
    draws_after_shuffle();
    res = result();
    u32 beyond = scratch(0x4000);
    ASSERT_GT(beyond + 0x4000, SentoKekkaRec::amount_at(res, 255, 0));
    put_words(SentoKekkaRec::amount_at(res, 255, 0), {0x5A5A5A5A});
    act(command(0, CMD_WEAPON, 10, 0xFFFF, {}));
    EXPECT_TRUE(resolved().empty());
    EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -2);
    EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), 3);
    EXPECT_EQ(units[0].gauge, 3);
    EXPECT_EQ(rd32(c, SentoKekkaRec::amount_at(res, 255, 0)), 0x5A5A5A5Au);
    for (u8 u = 0; u < 11; u++) EXPECT_EQ(outcome(u), 0xFF) << (int)u;
    EXPECT_TRUE(scripted.empty());
}
