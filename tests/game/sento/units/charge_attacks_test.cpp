#include "support/game/sento/units/sento_weapons_fixture.h"

class ChargeAttacksTest : public WeaponFixture {
protected:
    // A party unit in slot 0 (character 4, gauge 5) and an enemy in unit 6
    // (enemy number 30: Vrek record 12, pilot record 20, gauge 5).
    static constexpr u8 CH = 4;
    static constexpr u16 EV = 12, EP = 20;
    void SetUp() override {
        WeaponFixture::SetUp();
        party(0, 0, CH, 100, 50, 5);
        pvrek(CH);
        enemy(0, 30, 1000, EV, EP, 50, 5);
        evrek(EV);
        for (u32 s = 0; s < 14; s++) {
            GlbPilotRec::charges.set(c, GlbPilotRec::at(CH), s, NONE);
            GlbEnemyPilotRec::charges.set(c, GlbEnemyPilotRec::at(EP), s, NONE);
        }
    }
    void learn(u8 unit_is_enemy, u32 slot, u16 k) {
        if (unit_is_enemy) GlbEnemyPilotRec::charges.set(c, GlbEnemyPilotRec::at(EP), slot, k);
        else GlbPilotRec::charges.set(c, GlbPilotRec::at(CH), slot, k);
    }
    void charge(u16 k, u8 cost, u8 cond, u8 kind = 0, std::initializer_list<u8> effects = {0xFF, 0xFF, 0xFF}) {
        u32 r = GlbChargeRec::at(k);
        GlbChargeRec::cost.set(c, r, cost);
        GlbChargeRec::kind.set(c, r, cond);
        GlbChargeRec::chargeKind.set(c, r, kind);
        u32 e = 0;
        for (u8 v : effects) GlbChargeRec::effects.set(c, r, e++, v);
    }
};

TEST_F(ChargeAttacksTest, LearnedLists) {
    learn(0, 1, 12), learn(0, 3, 40);
    u32 l = scratch(32);
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuCharge, {0, l}), 2);
    EXPECT_EQ(words(l, 3), (std::vector<u16>{12, 40, 0xFFFF}));
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuCharge, {0, 0}), 2);
    // Fourteen fill the list without a terminator (the enemy's pilot).
    for (u32 s = 0; s < 14; s++) learn(1, s, (u16)(50 + s));
    u32 e = scratch(32);
    wr16(c, e + 28, 0xBEEF);
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuCharge, {6, e}), 14);
    EXPECT_EQ(rd16(c, e + 26), 63);
    EXPECT_EQ(rd16(c, e + 28), 0xBEEF);
    EXPECT_EQ(run(S.SentoNaibu_GetShutokuCharge, {7, e}), -1);
}

// No charge attack, no Charge command; no unit, none either.
TEST_F(ChargeAttacksTest, ChargeCommand) {
    EXPECT_EQ(run(S.SentoNaibu_ChargeCmdChk, {0}), -1);
    learn(0, 13, 5);
    EXPECT_EQ(run(S.SentoNaibu_ChargeCmdChk, {0}), 0);
    EXPECT_EQ(run(S.SentoNaibu_ChargeCmdChk, {1}), -1);
    EXPECT_EQ(run(S.SentoNaibu_ChargeCmdChk, {11}), -1);
}

TEST_F(ChargeAttacksTest, UseNow) {
    learn(0, 0, 30), learn(1, 0, 30);
    charge(30, 5, 255);
    charge(31, 6, 255);
    charge(32, 0, 14);  // a condition never met
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {0, 30}), 0);   // gauge = cost
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {0, 31}), -1);  // one below
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {0, 32}), -1);
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {0, 111}), -1);  // past the charge records
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {2, 30}), -1);
    vrek_code(0, 2), vrek_code(6, 2);
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {0, 30}), -1);
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {6, 30}), 0);
    pilot_code(6, 2);
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {6, 30}), -1);
    GlbEnemySlotRec::charJyotai.set(c, GlbEnemySlotRec::at(0), 0);
    vrek_code(6, 4);  // code 4 bars either side
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {6, 30}), -1);
    // Past the records, whatever the bytes there would say.
    GlbPartyMemberRec::vrekJyotai.set(c, GlbPartyMemberRec::at(0), 0);
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {0, 30}), 0);
    charge(111, 0, 255);
    EXPECT_EQ(run(S.SentoNaibu_ChargeShiyoChk, {0, 111}), -1);
}

// The weapon conditions over an enemy's (unfiltered) weapon list.
TEST_F(ChargeAttacksTest, WeaponConditions) {
    // kind, need, hit, category of the weapons 500-509.
    weapon(500, 10, 1, 0, 80, 0);   // category 0, kind 1
    weapon(501, 11, 3, 0, 80, 1);   // kind 3, category 1
    weapon(502, 12, 10, 4);         // ranged, need 4
    weapon(503, 13, 20, 3);         // heavy, need 3
    weapon(504, 14, 36, 6);         // ranged, need 6
    weapon(505, 15, 0);             // kind 0
    weapon(506, 16, 27, 0, 0);      // melee kind, no hit chance
    weapon(611, 17, 4);             // built-in melee, kind 4
    weapon(0, 18, 40);
    weapon(445, 19, 2, 0, 0);
    weapon(430, 20, 30);
    weapon(507, 21, 16, 3);         // light, need 3
    struct Case {
        u8 cond;
        std::vector<std::pair<u16, u16>> list;  // (position, item)
        s32 want;
    } cases[] = {
        {0, {{0, 500}}, 0},
        {0, {{0, 501}}, -1},
        {0, {{0, 445}}, 0},             // category 0, kind 2
        {1, {{0, 445}}, -1},
        {1, {{0, 501}}, -1},            // kind 3, but category 1
        {1, {{0, 501}, {0, 500}}, 0},
        {1, {{0, 505}}, -1},
        {2, {{0, 502}}, -1},
        {2, {{0, 503}}, 0},             // need 3: just enough
        {3, {{0, 502}}, 0},
        {4, {{0, 504}}, -1},
        {5, {{0, 504}}, 0},
        {5, {}, -1},
        {5, {{0, 506}}, -1},            // kind 27 is melee
        {6, {{0, 503}}, -1},
        {6, {{1, 502}, {0, 503}}, -1},
        {6, {{0, 503}, {0, 507}}, 0},
        {7, {{3, 445}, {4, 430}}, 0},
        {7, {{3, 430}, {0, 445}}, -1},
        {7, {{3, NONE}, {4, 430}}, -1},  // no item, no piece record: it does not count
        {9, {{3, 503}, {0, 503}}, -1},
        {9, {{3, 503}, {4, 503}}, 0},
        {10, {{0, 502}, {0, 502}}, 0},
        {10, {{0, 502}, {0, 503}}, -1},
        {11, {{0, 503}, {0, 503}, {0, 502}}, -1},
        {11, {{0, 503}, {0, 503}, {0, 503}}, 0},
        {12, {{0, 502}, {0, 503}, {0, 504}}, -1},
        {12, {{0, 502}, {0, 503}, {0, 504}, {0, 502}}, 0},
        {13, {{0, 500}, {0, 501}, {0, 502}, {0, 506}}, -1},
        {13, {{0, 500}, {0, 501}, {0, 502}, {0, 503}}, 0},
        {14, {{0, 502}}, -1},
        {18, {{0, 0}}, 0},
        {18, {{0, 500}}, -1},
        {19, {{0, 611}}, 0},
        {19, {{0, 505}}, -1},
        {20, {{0, 500}}, -1},
        {254, {{0, 500}}, -1},
        {255, {}, 0},
    };
    for (auto& k : cases) {
        evrek(EV);
        u32 e = 0;
        for (auto [pos, item] : k.list) eentry(EV, e++, pos, item);
        charge(40, 0, k.cond);
        EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {6, 40}), k.want) << "condition " << (int)k.cond;
    }
    charge(111, 0, 255);  // past the records, whatever the bytes there would say
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {6, 111}), -1);
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {8, 40}), -1);
}

// Condition 8: no knuckle bar on the pieces at 3 and 4 or the parts in
// slots 3 and 4; an enemy missing a part id meets it at once.
TEST_F(ChargeAttacksTest, PartCondition) {
    charge(40, 0, 8);
    weapon(520, 21, 5, 0, 80, 0, 0x1);  // a barring piece
    part(150, 5, NONE, 0x40000000);      // a barring part
    part(151, 6);
    // Party: slot 4 empty (no part record, nothing bars), an empty list.
    ppart(CH, 3, 151);
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {0, 40}), 0);
    ppart(CH, 4, 150);
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {0, 40}), -1);
    ppart(CH, 4, NONE);
    pentry(CH, 0, 1, 520);  // a barring piece elsewhere bars nothing
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {0, 40}), 0);
    pentry(CH, 0, 4, 520);
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {0, 40}), -1);

    // Enemy: parts at +64 and +66 of its record.
    u32 v = GlbEnemyVrekRec::at(EV);
    GlbEnemyVrekRec::parts.set(c, v, 3, 150), GlbEnemyVrekRec::parts.set(c, v, 4, 151);
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {6, 40}), -1);
    enemy_vrek_kind[EV] = 1;
    EXPECT_EQ(run(S.SentoNaibu_ChargeJyokenChk, {6, 40}), 0);
    EXPECT_EQ(calls_to(addr_of::LDVREK_CheckEnemyVREK).back().a[0], (u64)EV);
}

TEST_F(ChargeAttacksTest, Targets) {
    learn(0, 0, 35);
    for (u16 k : {35, 36, 39, 40}) charge(k, 0, 255);
    party(1, 1, 5);
    vrek_code(6, 6);  // a down enemy
    struct Case {
        u8 target;
        u16 k;
        s32 want;
    } cases[] = {{6, 35, 0}, {6, 36, 0}, {6, 39, 0}, {6, 40, -1}, {1, 40, 0}, {7, 40, -1}, {6, 111, -1}};
    for (auto k : cases) EXPECT_EQ(run(S.SentoNaibu_SelectChargeTaishoChk, {0, k.target, k.k}), k.want) << (int)k.target << " " << k.k;
    learn(0, 0, NONE);  // the user has nothing to use
    EXPECT_EQ(run(S.SentoNaibu_SelectChargeTaishoChk, {0, 1, 40}), -1);
}

TEST_F(ChargeAttacksTest, WeaponRules) {
    // Charge 21 + k: rule 1 + k % 7, each word the address of the rule's label.
    for (u32 k = 0; k < 90; k++) jump_table(S.SentoNaibu_ChargeBukiTbl, CHARGE_WEAPON_CASES, {1 + k % 7}, k);
    weapon(500, 10, 10, 3);  // ranged, need 3
    weapon(501, 11, 10, 5);  // ranged, need 5
    weapon(502, 12, 20, 0);  // heavy (not light)
    weapon(503, 13, 2, 0);   // melee
    pentry(CH, 0, 0, 500);
    struct Case {
        u16 w, k;
        s32 want;
    } cases[] = {
        {500, 21, 0}, {501, 21, -1}, {501, 22, -1}, {501, 23, 0}, {503, 23, -1}, {501, 24, 0}, {503, 24, -1},
        {500, 25, 0}, {502, 25, -1}, {503, 26, 0}, {500, 27, -1}, {500, 110, 0}, {500, 20, -1}, {500, 111, -1},
    };
    // (110 is rule 6.)
    for (auto k : cases) EXPECT_EQ(run(S.SentoNaibu_ChargeBukiChk, {0, k.w, k.k}), k.want) << k.w << " " << k.k;
    jump_table(S.SentoNaibu_ChargeBukiTbl, CHARGE_WEAPON_CASES, {7}, 5);  // rule 7 carries nothing
    EXPECT_EQ(run(S.SentoNaibu_ChargeBukiChk, {0, 500, 26}), -1);
    vrek_code(0, 4);  // no Attack command, no charge weapon
    EXPECT_EQ(run(S.SentoNaibu_ChargeBukiChk, {0, 500, 21}), -1);
}

TEST_F(ChargeAttacksTest, CounterAttack) {
    // Case 1 allows no counter-attack, case 2 does when no added effect is
    // 56; the sub-menu image's copy takes case 2 for every kind.
    jump_table(S.SentoNaibu_ChargeHangekiTbl, CHARGE_COUNTER_CASES, {1, 2, 2, 1, 2, 1, 1, 2});
    jump_table(U.SentoNaibu_ChargeHangekiTbl, CHARGE_COUNTER_CASES, {2, 2, 2, 2, 2, 2, 2, 2}, 0, 1);
    charge(1, 0, 0, 0);
    charge(2, 0, 0, 1);
    charge(3, 0, 0, 1, {3, 4, 56});
    charge(4, 0, 0, 8);
    charge(5, 0, 0, 7, {56, 0xFF, 0xFF});
    struct Case {
        u16 k;
        s32 sento, sub;
    } cases[] = {{1, 0, 1}, {2, 1, 1}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {110, 0, 1}, {111, -1, -1}};
    for (auto k : cases) {
        EXPECT_EQ(run(S.SentoNaibu_ChargeHangekiChk, {k.k}), k.sento) << k.k;
        EXPECT_EQ(run(U.SentoNaibu_ChargeHangekiChk, {k.k}, 1), k.sub) << k.k;
    }
    EXPECT_EQ(run(S.SentoNaibu_ChargeHangekiChk, {0x10002}), 1);  // a u16 number: 2
}

using ChargeAttacksDeathTest = ChargeAttacksTest;
// The weapon rule and counter tables are jump tables: a word that is none
// of their labels (a rule number, a zero, an address beside a label) stops,
// naming the table, the entry and the word.
TEST_F(ChargeAttacksDeathTest, AWordThatIsNoCaseLabelStops) {
    weapon(500, 10, 10, 3);
    pentry(CH, 0, 0, 500);
    charge(2, 0, 0, 1);
    const u32 beside_rule = label_of(CHARGE_WEAPON_CASES, 6) + 4, beside_test = label_of(CHARGE_COUNTER_CASES, 2) + 4;
    for (u32 word : {6u, 0u, beside_rule}) {
        wr32(c, at(S.SentoNaibu_ChargeBukiTbl) + 4 * 9, word);
        EXPECT_DEATH(run(S.SentoNaibu_ChargeBukiChk, {0, 500, 30}),
                     "SentoNaibu_ChargeBukiChk weapon rule table: entry 9 holds " + hex8(word) +
                         ", which is none of its case labels");
    }
    for (u32 word : {1u, 0u, beside_test}) {
        wr32(c, at(S.SentoNaibu_ChargeHangekiTbl) + 4 * 1, word);
        EXPECT_DEATH(run(S.SentoNaibu_ChargeHangekiChk, {2}),
                     "SentoNaibu_ChargeHangekiChk counter table: entry 1 holds " + hex8(word) +
                         ", which is none of its case labels");
    }
}
