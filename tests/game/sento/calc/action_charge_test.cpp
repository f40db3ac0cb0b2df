#include "support/game/sento/calc/sento_branch_fixture.h"

class ActionChargeTest : public ActionBranchFixture {
protected:
    static constexpr u16 ID = 10, WEAPON = 600;
    void SetUp() override {
        ActionBranchFixture::SetUp();
        again();
    }
    void again() {
        fresh();
        unit(0);
        charge_rec(ID, 3, 0, 0);
    }
    u32 res = 0;
    u32 attack(std::initializer_list<u8> targets, u16 id = ID, u16 weapon = WEAPON) {
        u32 cmd = command(0, CMD_CHARGE, id, weapon, targets);
        res = result();
        resolve(cmd, res);
        return cmd;
    }
    u8 gauge_after() { return SentoKekkaRec::actorGauge.get(c, res); }
};

// Both sides: every valid unit in increasing order, whatever was entered;
// the command's list is rebuilt and the gauge cost paid once.
TEST_F(ActionChargeTest, BothSidesResolveInUnitOrder) {
    charge_rec(ID, 3, 0, 5);
    unit(1), unit(2), unit(7);
    u[0].target_ok = false;
    u32 cmd = attack({7, 2, 1});
    EXPECT_EQ(resolved(res), (std::vector<u8>{1, 2, 7}));
    EXPECT_EQ(rd8(c, cmd + 1), 1);
    EXPECT_EQ(rd8(c, cmd + 4), 0xFF);
    for (u8 t : {1, 2, 7}) {
        EXPECT_EQ(outcome(res, t), 13) << (int)t;
        EXPECT_EQ(amount(res, t), -10) << (int)t;
    }
    EXPECT_EQ(u[7].hp, 90);
    EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -3);
    EXPECT_EQ(gauge_after(), 2);
    EXPECT_EQ(SentoKekkaRec::actorHp.get(c, res), 100);
}

// The attacker among its own targets ends the attack once its row is written.
TEST_F(ActionChargeTest, AttackerHitByItselfEndsTheAttack) {
    charge_rec(ID, 3, 0, 5);
    unit(2);
    attack({0});
    EXPECT_EQ(resolved(res), (std::vector<u8>{0, 2}));
    EXPECT_EQ(outcome(res, 0), 13);
    EXPECT_EQ(outcome(res, 2), 0xFF);
    EXPECT_EQ(u[2].hp, 100);
    EXPECT_EQ(gauge_after(), 2);
}

// An invalid single target is replaced from the shuffled list by a unit of
// its side, else by the attacker; other target types skip it.
TEST_F(ActionChargeTest, InvalidTargetReplacedOrSkipped) {
    struct Case {
        u8 type;
        bool other_enemy;
        std::vector<u8> resolved;
    } cases[] = {{0, true, {8}}, {3, false, {0}}, {2, true, {8}}};
    for (auto k : cases) {
        again();
        charge_rec(ID, 3, 0, k.type);
        unit(6, 0);
        u[6].vrek = 1u << 6;  // went down earlier in the turn
        if (k.other_enemy) unit(8);
        attack(k.type == 2 ? std::initializer_list<u8>{6, 8} : std::initializer_list<u8>{6});
        EXPECT_EQ(resolved(res), k.resolved) << (int)k.type;
        EXPECT_EQ(outcome(res, 6), 0xFF);
    }
}

// A single target numbered past the last unit is no unit, but its number
// still names the side it is replaced from: 6 and above, the enemies'.
TEST_F(ActionChargeTest, ATargetPastTheLastUnitIsReplacedFromTheEnemySide) {
    for (u8 t : {11, 0xFE}) {
        again();
        unit(1), unit(8);
        attack({t});
        EXPECT_EQ(resolved(res), (std::vector<u8>{8})) << (int)t;
    }
}

// A class-1 attack goes to the side's covering unit, halved after each
// hit, unless a unit of that side stands in the counter stance.
TEST_F(ActionChargeTest, CoverTakesTheAttackUnlessAStanceHolderStands) {
    charge_class[ID] = 1;
    unit(6), unit(7), unit(8);
    u[7].states = 1u << 4;
    hit_damage = -101;
    attack({6});
    EXPECT_EQ(resolved(res), (std::vector<u8>{7}));
    EXPECT_EQ(rd8(c, at(S.SK_KabauFlag) + 1), 1);
    EXPECT_EQ(amount(res, 7), -50);
    EXPECT_EQ(u[6].hp, 100);

    again();
    charge_class[ID] = 1;
    unit(6), unit(7), unit(8);
    u[7].states = 1u << 4;
    u[8].states = 1u << 6;
    attack({6});
    EXPECT_EQ(resolved(res), (std::vector<u8>{6}));
    EXPECT_EQ(rd8(c, at(S.SK_KabauFlag) + 1), 0);
}

// Ten points per whole multiple of the attacker's speed beyond one, 0 to
// 50; an attacker of speed 0 or less gives 0 (no division).
TEST_F(ActionChargeTest, EvasionByTheSpeedRatio) {
    struct Case {
        s32 attacker, target;
        u8 evade_class;
        u32 draw;
        bool evaded;
    } cases[] = {
        {10, 10, 1, 0, false},  {20, 10, 1, 0, false}, {10, 35, 1, 19, true}, {10, 30, 1, 20, false},
        {10, 60, 1, 49, true},  {10, 200, 1, 50, false}, {10, 200, 0, 0, false}, {10, 200, 4, 0, false},
        {0, 50, 1, 0, false},   {-3, 50, 1, 0, false},
    };
    for (auto k : cases) {
        again();
        charge_rec(ID, 3, 0, 0, k.evade_class);
        unit(6);
        u[0].speed = k.attacker, u[6].speed = k.target;
        draws = {pct(k.draw)};
        attack({6});
        EXPECT_EQ(amount(res, 6), k.evaded ? 10000 : -10) << k.attacker << " " << k.target << " " << k.draw;
    }
}

// Charge attacks 29, 31, 33 are never nullified and add no weapon
// ailment; they leave the attacker's counter weapon.
TEST_F(ActionChargeTest, CounterIdsSkipNullificationAndWeaponAilment) {
    struct Case {
        u16 id;
        u32 null_mask;
        s32 amount;
        size_t ailment_calls;
    } cases[] = {{ID, 1, 25000, 0}, {29, 1, -10, 0}, {ID, 0, -10, 1}, {33, 0, -10, 0}};
    for (auto k : cases) {
        again();
        charge_rec(k.id, 3, 0, 0);
        charge_class[k.id] = 1;
        unit(6);
        u[6].null_mask = k.null_mask;
        attack({6}, k.id);
        EXPECT_EQ(amount(res, 6), k.amount) << k.id;
        EXPECT_EQ(calls_to(fn(S.SK_WeaponJyotaiKeisan)).size(), k.ailment_calls) << k.id;
        bool counter = k.id != ID;
        EXPECT_EQ(ld<u16>(c, at(S.SK_CounterWeapon)), counter ? WEAPON : 0) << k.id;
    }
}

// Nullification by the target's checks and the attack's classes: 1 and 2
// by class, 4 a shooting weapon of class 4, 8 a shooting weapon of any
// other class.
TEST_F(ActionChargeTest, NullificationByClassAndWeapon) {
    struct Case {
        u32 null_mask, classes;
        bool shooting;
        s32 amount;
    } cases[] = {
        {1, 1, false, 25000}, {1, 2, false, -10}, {2, 2, false, 25000}, {2, 4, true, -10},
        {4, 4, true, 25000},  {4, 4, false, -10}, {4, 0, true, -10},    {8, 0, true, 25000},
        {8, 4, true, -10},    {8, 0, false, -10},
    };
    for (auto k : cases) {
        again();
        charge_class[ID] = k.classes;
        if (k.shooting) shooting.insert(WEAPON);
        unit(6);
        u[6].null_mask = k.null_mask;
        attack({6});
        EXPECT_EQ(amount(res, 6), k.amount) << k.null_mask << " " << k.classes << " " << k.shooting;
        EXPECT_EQ(u[6].hp, k.amount == 25000 ? 100 : 90) << k.null_mask << " " << k.classes;
    }
}

// The states some charge attacks give a target that stays up.
TEST_F(ActionChargeTest, OwnStatesOfTheAttack) {
    struct Case {
        u16 id;
        u32 states;
    } cases[] = {{35, 1u << 24}, {36, 1u << 20}, {38, 1u << 21}, {39, 1u << 22}, {41, 1u << 23}, {37, 0}, {ID, 0}};
    for (auto k : cases) {
        again();
        charge_rec(k.id, 3, 0, 0);
        unit(6);
        attack({6}, k.id);
        EXPECT_EQ(u[6].states, k.states) << k.id;
        EXPECT_EQ(u[0].states, 0u) << k.id;
    }
}

// One hit per weapon kind: not applicable, evaded and skipped hits are
// counted apart; a miss only when every hit of the range missed alike.
TEST_F(ActionChargeTest, MultiWeaponHitsCountedApart) {
    struct Case {
        u16 id;
        u8 slot0;
        bool first_applies;
        u8 first, end;
        s32 amount;
    } cases[] = {
        {45, 0, false, 0, 2, 0},      // not applicable + evaded
        {45, 9, true, 0, 2, 0},       // skipped + evaded
        {45, 0, true, 0, 2, 10000},   // both evaded
        {45, 0, true, 1, 1, 10000},   // empty range
        {60, 0, false, 0, 2, 0},      // through the id map (60 -> 45)
    };
    for (auto k : cases) {
        again();
        charge_rec(k.id, 3, 6, 0);
        put(at(S.SK_ChargeBaseTbl) + (60 - 49), {45});
        put(at(S.SK_ChargeHitRange) + 2, {k.first, k.end});
        put(at(S.SK_ChargeHitWeapon), {k.slot0, 1});
        types[0] = 700, types[1] = 701;
        if (!k.first_applies) inapplicable.insert(700);
        unit(6);
        u[6].speed = 30;  // 20 percent
        draws = {pct(0), pct(0)};
        attack({6}, k.id);
        EXPECT_EQ(amount(res, 6), k.amount) << k.id << " " << (int)k.slot0;
    }
}

// A unit brought below 1 HP goes down (18, 19 by the last roll), except
// under charge attacks 35, 36 and 39; no state lands on it.
TEST_F(ActionChargeTest, DownOutcomes) {
    struct Case {
        u16 id;
        s32 flags;
        u8 outcome;
    } cases[] = {{ID, 0, 18}, {ID, 1, 19}, {36, 0, 13}, {36, 1, 14}};
    for (auto k : cases) {
        again();
        charge_rec(k.id, 3, 0, 0);
        unit(6);
        hit_damage = -200, hit_flags = k.flags;
        attack({6}, k.id);
        EXPECT_EQ(outcome(res, 6), k.outcome) << k.id << " " << k.flags;
        EXPECT_EQ(u[6].states, 0u);
    }
}

// The first stance holder of the target's side strikes back first and ends
// the charge attack; one that cannot act means no counter (no other holder
// is tried); a nullified counter records 20.
TEST_F(ActionChargeTest, CounterAttackEndsTheChargeAttack) {
    charge_class[ID] = 2;
    unit(6), unit(7);
    u[7].states = 1u << 7;
    st<u16>(c, at(S.SK_CounterWeapon) + 2 * 7, 650);
    counter_flags = 2;  // a pilot strike
    attack({6});
    EXPECT_EQ(u[0].chr, 1u << 4);
    EXPECT_EQ(ld<u32>(c, SentoKekkaRec::ailments_at(res, 0, 0)), 1u << 25);
    EXPECT_EQ(rd8(c, res + 29), 7);
    EXPECT_EQ(outcome(res, 7), 29);
    EXPECT_EQ(outcome(res, 0), 13);
    EXPECT_EQ(amount(res, 0), -7);
    EXPECT_EQ(u[0].hp, 93);
    EXPECT_EQ(outcome(res, 6), 0xFF);
    EXPECT_EQ(u[6].hp, 100);
    EXPECT_EQ(gauge_after(), 2);
    ASSERT_EQ(calls_to(fn(S.SK_KogekiKeisan)).size(), 1u);
    EXPECT_EQ(calls_to(fn(S.SK_KogekiKeisan))[0].a[2], 650u);

    again();
    charge_class[ID] = 2;
    unit(6), unit(7), unit(8);
    u[7].states = 1u << 7, u[7].vrek = 1u << 4;
    u[8].states = 1u << 7;
    attack({6});
    EXPECT_EQ(rd8(c, res + 29), 0xFF);
    EXPECT_EQ(outcome(res, 6), 13);

    again();
    charge_class[ID] = 2;
    unit(6), unit(7);
    u[7].states = 1u << 7;
    u[0].null_mask = 2;
    attack({6});
    EXPECT_EQ(outcome(res, 0), 20);
    EXPECT_EQ(amount(res, 0), 0);
    EXPECT_EQ(u[0].hp, 100);
    EXPECT_EQ(outcome(res, 6), 0xFF);

    // A counter that brings the attacker down: 19 after a critical, else 18.
    for (s32 flags : {0, 1}) {
        again();
        charge_class[ID] = 2;
        unit(6), unit(7);
        u[7].states = 1u << 7;
        counter_damage = -150, counter_flags = flags;
        attack({6});
        EXPECT_EQ(outcome(res, 0), flags ? 19 : 18) << flags;
        EXPECT_EQ(ld<s32>(c, SentoKekkaRec::hp_at(res, 0, 0)), 0) << flags;
        EXPECT_EQ(u[6].hp, 100) << flags;
    }
}

// Not carried out: outcome 31, the gauge paid, and why in the flag byte.
TEST_F(ActionChargeTest, NotCarriedOutStillPaysTheGauge) {
    struct Case {
        bool usable;
        u32 vrek;
        u8 flags;
    } cases[] = {{false, 0, 0}, {true, 1u << 2, 0x08}, {false, 1u << 4, 0x01}};
    for (auto k : cases) {
        again();
        unit(6);
        usable = k.usable;
        u[0].vrek = k.vrek;
        attack({6});
        EXPECT_EQ(resolved(res), (std::vector<u8>{0}));
        EXPECT_EQ(outcome(res, 0), 31);
        EXPECT_EQ(amount(res, 0), 10000);
        EXPECT_EQ(ld<u8>(c, SentoKekkaRec::gauge_at(res, 0, 0)), 2);
        EXPECT_EQ(gauge_after(), 2);
        EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -3);
        EXPECT_EQ(SentoKekkaRec::flags.get(c, res), k.flags);
        EXPECT_EQ(u[6].hp, 100);
    }
}

// A pilot strike marks the pilot ailment of bit 25, or of bit 24 on a
// pilot that already has ailment 4; never for charge attack 29.
TEST_F(ActionChargeTest, PilotStrike) {
    struct Case {
        u16 id;
        u32 chr_before, chr_after;
    } cases[] = {{ID, 0, 1u << 4}, {ID, 1u << 4, 1u << 4 | 1u << 3}, {29, 0, 0}};
    for (auto k : cases) {
        again();
        charge_rec(k.id, 3, 0, 0);
        unit(6);
        u[6].chr = k.chr_before;
        hit_flags = 2;
        attack({6}, k.id);
        EXPECT_EQ(u[6].chr, k.chr_after) << k.id << " " << k.chr_before;
    }
}
