#include "support/game/sento/units/sento_units_a_fixture.h"

class UnitPointsTest : public UnitsFixture {
protected:
    void SetUp() override {
        UnitsFixture::SetUp();
        party(0, 2, 4, 50, 10, 8);
        GlbVrekRec::maxHp.set(c, GlbVrekRec::at(4), 120);
        GlbPilotRec::maxTp.set(c, GlbPilotRec::at(4), 100);
        enemy(1, 9, 50000, 3, 5, 90, 2);  // unit 7
        GlbEnemyVrekRec::maxHp.set(c, GlbEnemyVrekRec::at(3), 50000);
        GlbEnemyPilotRec::maxTp.set(c, GlbEnemyPilotRec::at(5), 100);
        for (u32 e = 0; e < SENTO_ENEMIES; e++) SentoNaibuWork::TekiMaxCharge.set(c, work(), e, 10);
    }
    s16 party_hp() { return GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(2)); }
    s32 enemy_hp() { return GlbEnemySlotRec::hp.get(c, GlbEnemySlotRec::at(1)); }
};

TEST_F(UnitPointsTest, AccessorsReadTheirSidesFields) {
    GlbPartyMemberRec::hp.set(c, GlbPartyMemberRec::at(2), -3);  // sign-extended from 16 bits
    GlbEnemyPilotRec::maxTp.set(c, GlbEnemyPilotRec::at(5), 0xFFFE);
    GlbEnemySlotRec::charge.set(c, GlbEnemySlotRec::at(1), -2);
    struct Case {
        const Off& row;
        u32 unit;
        s32 want;
    } cases[] = {
        {S.Naibu_GetNowHp, 0, -3},       {S.Naibu_GetNowHp, 7, 50000},    {S.Naibu_GetNowHp, 8, -1},
        {S.Naibu_GetMaxHp, 0, 120},      {S.Naibu_GetMaxHp, 7, 50000},    {S.Naibu_GetMaxHp, 1, -1},
        {S.Naibu_GetNowTp, 0, 10},       {S.Naibu_GetNowTp, 7, 90},       {S.Naibu_GetMaxTp, 0, 100},
        {S.Naibu_GetMaxTp, 7, -2},       {S.SentoNaibu_GetNowCharge, 0, 8}, {S.SentoNaibu_GetNowCharge, 7, -2},
        {S.SentoNaibu_GetMaxCharge, 0, 10}, {S.SentoNaibu_GetMaxCharge, 7, 10}, {S.SentoNaibu_GetNowCharge, 11, -1},
    };
    for (const Case& k : cases) EXPECT_EQ(run(k.row, {k.unit}), k.want) << k.row.name << " " << k.unit;
}

TEST_F(UnitPointsTest, HpChangesClampAndSetDownAtZero) {
    EXPECT_EQ(run(S.Naibu_HpZogen, {0, 100}), 120);
    EXPECT_EQ(party_hp(), 120);
    EXPECT_EQ(vrek_ailments(0), 0u);
    EXPECT_EQ(run(S.Naibu_HpZogen, {0, (u32)-190}), 0);
    EXPECT_EQ(party_hp(), 0);
    EXPECT_EQ(vrek_ailments(0), 0x40u);
    // Already at 0, amount 0: down is set again; a gain keeps it.
    EXPECT_EQ(run(S.Naibu_HpZogen, {0, 0}), 0);
    EXPECT_EQ(calls_to(fn(S.Naibu_SetVrekJyotaiIjyo)).size(), 2u);
    EXPECT_EQ(run(S.Naibu_HpZogen, {0x100, 30}), 30);  // only the low 8 bits name the unit
    EXPECT_EQ(vrek_ailments(0), 0x40u);
    // The enemy's HP is 32 bits wide.
    EXPECT_EQ(run(S.Naibu_HpZogen, {7, (u32)-40000}), 10000);
    EXPECT_EQ(enemy_hp(), 10000);
    EXPECT_EQ(run(S.Naibu_HpZogen, {9, 5}), -1);
    EXPECT_EQ(calls_to(fn(S.Naibu_SetVrekJyotaiIjyo)).size(), 2u);
}

TEST_F(UnitPointsTest, TpAndChargeChangesClamp) {
    EXPECT_EQ(run(S.Naibu_TpZogen, {0, (u32)-20}), 0);
    EXPECT_EQ(run(S.Naibu_TpZogen, {7, 30}), 100);
    EXPECT_EQ(GlbEnemySlotRec::tp.get(c, GlbEnemySlotRec::at(1)), 100);
    EXPECT_EQ(run(S.Naibu_TpZogen, {3, 1}), -1);
    EXPECT_EQ(run(S.SentoNaibu_ChargeZogen, {0, 5}), 10);
    EXPECT_EQ(run(S.SentoNaibu_ChargeZogen, {0, (u32)-15}), 0);
    // A lowered enemy maximum clamps at the next change.
    EXPECT_EQ(run(S.SentoNaibu_SetMaxCharge, {7, 3}), 0);
    EXPECT_EQ(run(S.SentoNaibu_GetMaxCharge, {7}), 3);
    EXPECT_EQ(run(S.SentoNaibu_GetNowCharge, {7}), 2);
    EXPECT_EQ(run(S.SentoNaibu_ChargeZogen, {7, 4}), 3);
    EXPECT_EQ(run(S.SentoNaibu_ChargeZogen, {6, 4}), -1);
}

// HP and charge add in 32 bits and clamp before the store; TP is stored
// into its 16 bits first and the stored value clamps.
TEST_F(UnitPointsTest, ChangesKeepTheGamesWidths) {
    u32 m = GlbPartyMemberRec::at(2);
    struct Case {
        const Off& row;
        s32 amount, want;
    } cases[] = {
        {S.Naibu_HpZogen, 0x1000A, 120},        // 16-bit sum: 60
        {S.Naibu_TpZogen, 0x10005, 15},         // 32-bit clamp: 100
        {S.Naibu_TpZogen, 0xFFEC, 0},           // stored as -10; 32-bit clamp: 100
        {S.SentoNaibu_ChargeZogen, 0x100, 10},  // 8-bit sum: 8
        {S.SentoNaibu_ChargeZogen, 0xF6, 10},   // 8-bit sum: -2, held at 0
    };
    for (const Case& k : cases) {
        GlbPartyMemberRec::hp.set(c, m, 50), GlbPartyMemberRec::tp.set(c, m, 10);
        GlbPartyMemberRec::charge.set(c, m, 8);
        EXPECT_EQ(run(k.row, {0, (u32)k.amount}), k.want) << k.row.name << " " << k.amount;
    }
}

// An empty enemy slot has no maximum, whatever its byte holds; the sub-menu
// copy reads its own battle work.
TEST_F(UnitPointsTest, MaxChargeFollowsTheSlotAndTheImage) {
    SentoNaibuWork::TekiMaxCharge.set(c, work(), 0, 7);
    EXPECT_EQ(run(S.SentoNaibu_GetMaxCharge, {6}), -1);
    SentoNaibuWork::TekiMaxCharge.set(c, work(1), 1, 4);
    EXPECT_EQ(run(S.SentoNaibu_GetMaxCharge, {7}, 1), 4);
}

// A party unit's maximum is fixed and a maximum of 100 does not fit the
// gauge: both answer -1 and the battle work keeps every byte.
TEST_F(UnitPointsTest, SetMaxChargeRefusesPartyUnitsAndLargeValues) {
    std::vector<u8> before;
    for (u32 i = 0; i < SentoNaibuWork::SIZE; i++) before.push_back(rd8(c, work() + i));
    EXPECT_EQ(run(S.SentoNaibu_SetMaxCharge, {0, 5}), -1);
    EXPECT_EQ(run(S.SentoNaibu_SetMaxCharge, {7, 100}), -1);
    EXPECT_EQ(run(S.SentoNaibu_SetMaxCharge, {8, 5}), -1);
    for (u32 i = 0; i < SentoNaibuWork::SIZE; i++) EXPECT_EQ(rd8(c, work() + i), before[i]) << i;
    EXPECT_EQ(run(S.SentoNaibu_GetMaxCharge, {0}), 10);
    EXPECT_EQ(run(S.SentoNaibu_SetMaxCharge, {7, 99 + 256}), 0);  // the value's low byte counts
    EXPECT_EQ(run(S.SentoNaibu_GetMaxCharge, {7}), 99);
}

class ItemCountsTest : public UnitsFixture {
protected:
    void hold(std::initializer_list<std::pair<u16, u8>> items) {
        u32 i = 0;
        for (auto [item, n] : items) {
            GlbInventoryItem.set(c, i++, item);
            GlbInventoryNum.set(c, item, n);
        }
    }
    std::vector<u16> listed(u32 n = 5) {
        std::vector<u16> v;
        for (u32 i = 0; i < n; i++) v.push_back(GlbInventoryItem.get(c, i));
        return v;
    }
    s32 count(u16 item) { return run(S.Naibu_GetItemKosu, {item}); }
};

TEST_F(ItemCountsTest, HeldCountsClampAndAnEmptiedItemLeavesTheList) {
    hold({{10, 98}, {20, 3}, {30, 1}, {40, 5}});
    run(S.Naibu_ItemZogen, {10, 5});
    EXPECT_EQ(count(10), 99);
    run(S.Naibu_ItemZogen, {30, 1});
    EXPECT_EQ(count(30), 2);
    run(S.Naibu_ItemZogen, {20, (u32)-5});
    EXPECT_EQ(count(20), 0);
    EXPECT_EQ(listed(), (std::vector<u16>{10, 30, 40, 0xFFFF, 0xFFFF}));
    run(S.Naibu_ItemZogen, {0x10000 + 40, (u32)-5});  // the item number's low 16 bits count
    EXPECT_EQ(listed(), (std::vector<u16>{10, 30, 0xFFFF, 0xFFFF, 0xFFFF}));
}

// The list's last entry leaves by itself; a full list closes up to its end.
TEST_F(ItemCountsTest, RemovalAtTheListsEnd) {
    for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, (u16)i);
    GlbInventoryNum.set(c, 982, 1);
    GlbInventoryNum.set(c, 500, 1);
    run(S.Naibu_ItemZogen, {982, (u32)-1});
    EXPECT_EQ(GlbInventoryItem.get(c, 982), 0xFFFF);
    EXPECT_EQ(GlbInventoryItem.get(c, 981), 981);
    GlbInventoryItem.set(c, 982, 982);
    run(S.Naibu_ItemZogen, {500, (u32)-1});
    EXPECT_EQ(GlbInventoryItem.get(c, 500), 501);
    EXPECT_EQ(GlbInventoryItem.get(c, 981), 982);
    EXPECT_EQ(GlbInventoryItem.get(c, 982), 0xFFFF);
}

// An item not held is entered for a gain only, once, with at most 99.
TEST_F(ItemCountsTest, AnItemNotHeldIsEnteredOnlyForAGain) {
    hold({{10, 4}});
    run(S.Naibu_ItemZogen, {50, (u32)-1});
    run(S.Naibu_ItemZogen, {50, 0});
    EXPECT_EQ(count(50), 0);
    EXPECT_EQ(listed(3), (std::vector<u16>{10, 0xFFFF, 0xFFFF}));
    run(S.Naibu_ItemZogen, {50, 150});
    EXPECT_EQ(count(50), 99);
    EXPECT_EQ(listed(3), (std::vector<u16>{10, 50, 0xFFFF}));
    // A count-0 item that is still listed is not entered a second time.
    GlbInventoryNum.set(c, 50, 0);
    run(S.Naibu_ItemZogen, {50, 2});
    EXPECT_EQ(count(50), 2);
    EXPECT_EQ(listed(3), (std::vector<u16>{10, 50, 0xFFFF}));
}

// Item numbers past the table have no count byte of their own (983 is the
// party's battle slot table).
TEST_F(ItemCountsTest, ItemNumbersPastTheTableChangeNothing) {
    party(0, 0, 1);
    run(S.Naibu_ItemZogen, {983, 5});
    EXPECT_EQ(GlbBattleSlot.get(c, 0), 0);
    EXPECT_EQ(listed(1), (std::vector<u16>{0xFFFF}));
    EXPECT_EQ(count(983), 0);
}
