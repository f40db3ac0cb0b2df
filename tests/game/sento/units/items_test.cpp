#include <string>
#include <vector>

#include "game/sento/units/item_common.h"
#include "support/game/sento/units/sento_items_fixture.h"

using namespace sento_items::item_branch;
using Ops = std::vector<std::string>;

class ItemsTest : public ItemsFixture {
protected:
    static constexpr u16 USE_REC = 7;
    // Item n a usable item of effect kind `kind` (class 0).
    void usable(u16 n, u8 kind, u8 item_class = 0) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(n), item_class);
        GlbItemRec::index.set(c, GlbItemRec::at(n), USE_REC);
        GlbUseItemRec::useKind.set(c, GlbUseItemRec::at(USE_REC), kind);
    }
    // Item 852 a consumable on `branch`.
    void consumable(u8 branch) {
        usable(852, 0);
        branches(S.Naibu_ItemUseTbl, ITEM_USE_CASES, 0, {branch});
    }
    // Party units 0 and 2, enemies 6 and 8; units 1 and 7 empty.
    void units() {
        party(0, 0, 1);
        party(2, 3, 4);
        enemy(0, 10);
        enemy(2, 11);
    }
};

// Each single-unit and group branch through the branch table: the unit
// operations it calls, in order.
TEST_F(ItemsTest, EachBranchCallsItsOperations) {
    struct Case {
        u8 branch, target;
        Ops ops;
    } cases[] = {
        {HP_150, 0, {"HpZogen(0,150)"}},
        {HP_150, 1, {}},  // an empty unit is skipped
        {HP_500, 6, {"HpZogen(6,500)"}},
        {HP_9999, 2, {"HpZogen(2,9999)"}},
        {PARTY_HP_500, 0xFF, {"HpZogen(0,500)", "HpZogen(2,500)"}},
        {PARTY_HP_1000, 0xFF, {"HpZogen(0,1000)", "HpZogen(2,1000)"}},
        {PARTY_HP_500, 0xFE, {}},  // the HP group branches walk no enemy
        {PARTY_HP_9999, 0xFE, {}},
        {VREK_CURE_024, 1, {"VrekCure(1,0)", "VrekCure(1,2)", "VrekCure(1,4)"}},  // one unit: no occupancy test
        {VREK_CURE_024, 0xFE,
         {"VrekCure(6,0)", "VrekCure(6,2)", "VrekCure(6,4)", "VrekCure(8,0)", "VrekCure(8,2)", "VrekCure(8,4)"}},
        {PILOT_CURE_45, 0, {"CharCure(0,4)", "CharCure(0,5)"}},
        {PILOT_CURE_ALL, 0, {"CharCure(0,10)"}},
        {PARTY_PILOT_CURE, 0xFF,
         {"CharCure(0,0)", "CharCure(0,1)", "CharCure(0,2)", "CharCure(0,5)", "CharCure(0,4)", "CharCure(2,0)",
          "CharCure(2,1)", "CharCure(2,2)", "CharCure(2,5)", "CharCure(2,4)"}},
        {TP_30, 0, {"TpZogen(0,30)"}},
        {TP_100, 7, {}},
        {TP_9999, 8, {"TpZogen(8,9999)"}},
        {VREK_CURE_0, 0, {"VrekCure(0,0)"}},
        {VREK_CURE_2, 0, {"VrekCure(0,2)"}},
        {ATTACK_UP_1, 0, {"VrekSet(0,9)"}},
        {ARMOUR_UP_1, 0, {"VrekSet(0,13)"}},
        {SPEED_UP_1, 0, {"VrekSet(0,17)"}},
        {ATTACK_UP_2, 0, {"VrekSet(0,7)"}},
        {ARMOUR_UP_2, 0, {"VrekSet(0,11)"}},
        {SPEED_UP_2, 0, {"VrekSet(0,15)"}},
        {PILOT_CURE_2, 2, {"CharCure(2,2)"}},
        {PILOT_CURE_01, 2, {"CharCure(2,0)", "CharCure(2,1)"}},
        {NO_EFFECT, 0, {}},
    };
    units();
    for (const Case& k : cases) {
        ops.clear();
        consumable(k.branch);
        run(S.Naibu_ItemUse, {852, k.target});
        EXPECT_EQ(ops, k.ops) << "branch " << (int)k.branch << " target " << (int)k.target;
    }
}

// Revival clears the down bit itself (nothing else of the word) before the
// HP; clear code 0 clears bit 0 alone.
TEST_F(ItemsTest, RevivalAndClearWriteTheAilmentWord) {
    units();
    struct Case {
        u8 branch, target;
        u32 before, after;
        Ops ops;
    } cases[] = {
        {REVIVE_50, 0, 0x41, 0x01, {"HpZogen(0,50)"}},
        {REVIVE_500, 6, 0x40, 0x00, {"HpZogen(6,500)"}},
        {REVIVE_9999, 2, 0x60, 0x20, {"HpZogen(2,9999)"}},
        {CLEAR_CODE0, 8, 0x41, 0x40, {}},
    };
    for (const Case& k : cases) {
        ops.clear();
        vrek(k.target, k.before);
        consumable(k.branch);
        run(S.Naibu_ItemUse, {852, k.target});
        EXPECT_EQ(rd32(c, vrek_addr(k.target)), k.after) << (int)k.branch;
        EXPECT_EQ(ops, k.ops) << (int)k.branch;
    }
}

// Party charge 10 on 0xFF raises every occupied party slot, each to its own
// maximum; Vrek code 2 caps at 3.
TEST_F(ItemsTest, PartyChargeClampsEachUnit) {
    party(0, 0, 1, 100, 50, 5);
    party(1, 1, 2, 100, 50, 1);
    party(3, 2, 3, 100, 50, 4);
    vrek(1, 0x4);
    max_charge[0] = 12;
    max_charge[3] = 99;
    consumable(PARTY_CHARGE_10);
    run(S.Naibu_ItemUse, {852, 0xFF});
    EXPECT_EQ((s8)GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(0)), 12);
    EXPECT_EQ((s8)GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(1)), 3);
    EXPECT_EQ((s8)GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(2)), 14);
}

// The analysed byte of the enemy's Vrek record; nothing for a unit that is
// no enemy or a record index past the 270 bytes.
TEST_F(ItemsTest, AnalyseMarksOnlyAnOccupiedEnemysByte) {
    party(0, 0, 1);
    enemy(0, 3, 1000, 12);
    enemy(1, 4, 1000, 300);
    GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(0), 5);  // what a party slot would be read as
    consumable(ANALYSE);
    u32 met_end = GlbEnemyMet.at(320);
    put(GlbEnemyMet.at(300), {0x55});
    run(S.Naibu_ItemUse, {852, 6});
    EXPECT_EQ(GlbEnemyMet.get(c, 12), 1);
    run(S.Naibu_ItemUse, {852, 7});
    run(S.Naibu_ItemUse, {852, 0});
    run(S.Naibu_ItemUse, {852, 9});  // empty enemy slot
    for (u32 a = GlbEnemyMet.addr; a < met_end; a++)
        EXPECT_EQ(rd8(c, a), a == GlbEnemyMet.at(12) ? 1 : a == GlbEnemyMet.at(300) ? 0x55 : 0) << std::hex << a;
}

// Only class-0 items of kind 0 in 852-884 reach the branch table.
TEST_F(ItemsTest, ItemsOutsideTheConsumablesChangeNothing) {
    party(0, 0, 1);
    branches(S.Naibu_ItemUseTbl, ITEM_USE_CASES, 0, {HP_150});
    branches(S.Naibu_ItemUseTbl, ITEM_USE_CASES, 32, {HP_150});
    struct Case {
        u16 n;
        u8 kind, item_class;
    } cases[] = {{852, 0, 1}, {852, 0, 2}, {852, 2, 0}, {852, 3, 0}, {852, 9, 0}, {851, 0, 0}, {885, 0, 0}};
    for (auto k : cases) {
        usable(k.n, k.kind, k.item_class);
        run(S.Naibu_ItemUse, {k.n, 0});
        EXPECT_TRUE(ops.empty()) << k.n << " kind " << (int)k.kind << " class " << (int)k.item_class;
    }
    usable(884, 0);
    run(S.Naibu_ItemUse, {884, 0});
    EXPECT_EQ(ops, Ops{"HpZogen(0,150)"});
}

// A sub-menu item goes to the sub-menu's routine in the sub-menu image
// only; the battle image's copy does nothing with it.
TEST_F(ItemsTest, OnlyTheSubMenuCopyHandsKindOneItemsOn) {
    usable(300, 1);
    run(S.Naibu_ItemUse, {300, 0xFF});
    EXPECT_TRUE(calls_to(fn(S.SubWinNaibu_ItemUse, 0)).empty());
    run(U.Naibu_ItemUse, {300, 0x1FF}, 1);
    auto sub = calls_to(fn(U.SubWinNaibu_ItemUse, 1));
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ((u32)sub[0].a[0], 300u);
    EXPECT_EQ((u32)sub[0].a[1], 0xFFu);
}

TEST_F(ItemsTest, ChargeZogenClampsToTheItemMaximum) {
    struct Case {
        u8 unit;
        s8 gauge;
        s32 amount, max;
        u32 vrek;
        s32 result;
    } cases[] = {
        {0, 5, -20, 10, 0, 0},     {0, 5, 3, 10, 0, 8},  {0, 5, 10, 10, 0, 10},
        {0, 1, 10, 10, 0x4, 3},    {0, 5, -1, 10, 0x4, 3},  // code 2 lowers even a falling gauge to 3
        {6, 2, 1, 5, 0, 3},        {6, 2, 10, 5, 0x4, 3},
        // The sum is stored as a byte before the clamp: 200 reads as -56,
        // 5 + 257 as 6.
        {0, 100, 100, 127, 0, 0},  {0, 5, 257, 10, 0, 6},
    };
    for (auto k : cases) {
        if (k.unit < 6) party(k.unit, 0, 1, 100, 50, k.gauge);
        else enemy(k.unit - 6, 1, 1000, 0, 0, 50, k.gauge);
        vrek(k.unit, k.vrek);
        max_charge[k.unit] = k.max;
        EXPECT_EQ(run(S.Naibu_ChargeZogen, {k.unit, (u32)k.amount}), k.result) << (int)k.gauge << " " << k.amount;
        u32 rec = k.unit < 6 ? GlbPartyMemberRec::charge.at(GlbPartyMemberRec::at(0))
                             : GlbEnemySlotRec::charge.at(GlbEnemySlotRec::at(0));
        EXPECT_EQ((s8)rd8(c, rec), k.result);
    }
    EXPECT_EQ(run(S.Naibu_ChargeZogen, {1, 5}), -1);
    EXPECT_EQ(run(S.Naibu_ChargeZogen, {7, 5}), -1);
}

TEST_F(ItemsTest, ItemTargets) {
    units();
    party(3, 4, 5);
    vrek(3, 0x40);  // a down party unit
    vrek(8, 0x40);  // a down enemy
    struct Case {
        u8 unit;
        u16 item;
        u8 escape_barred;
        s32 result;
    } cases[] = {
        {6, 883, 0, 0},  {8, 883, 0, -1}, {0, 883, 0, -1},  // analyse: standing enemies only
        {0, 884, 0, 0},  {8, 884, 0, 0},  {0, 884, 1, -1},  // escape: while not barred
        {6, 852, 0, 0},  {3, 882, 0, 0},  {8, 852, 0, 0},   // the rest: any occupied unit
        {0, 851, 0, -1}, {6, 851, 0, -1}, {0, 885, 0, -1}, {1, 852, 0, -1}, {7, 884, 0, -1},
    };
    for (auto k : cases) {
        GlbBattleSetup::escapeLock.set(c, GlbBattleSetup::ADDR, k.escape_barred);
        EXPECT_EQ(run(S.SentoNaibu_SelectItemTaishoChk, {k.unit, k.item}), k.result)
            << (int)k.unit << " item " << k.item;
    }
}

TEST_F(ItemsTest, ItemUseNeedsAStandingPartyUnitWithChargeAndATarget) {
    struct Case {
        const char* what;
        u8 unit;
        s8 charge;
        u32 vrek;
        u16 pilot, item;
        bool enemy_down;
        s32 result;
    } cases[] = {
        {"usable", 0, 1, 0, 0, 852, false, 0},
        {"no charge", 0, 0, 0, 0, 852, false, -1},
        {"negative charge", 0, -3, 0, 0, 852, false, -1},
        {"Vrek code 4", 0, 1, 0x10, 0, 852, false, -1},
        {"pilot code 2", 0, 1, 0, 0x4, 852, false, -1},
        {"other ailments", 0, 1, 0x40 | 0x8, 0x1 | 0x2, 852, false, 0},
        {"no item target", 0, 1, 0, 0, 851, false, -1},
        {"analyse with a standing enemy", 0, 1, 0, 0, 883, false, 0},
        {"analyse with only a down enemy", 0, 1, 0, 0, 883, true, -1},
        {"an enemy user", 6, 1, 0, 0, 852, false, -1},
    };
    for (auto k : cases) {
        party(0, 0, 1, 100, 50, k.charge);
        enemy(0, 2, 1000, 0, 0, 50, k.charge);
        vrek(k.unit, k.vrek);
        pilot(k.unit, k.pilot);
        vrek(6, k.enemy_down ? 0x40 : 0);
        EXPECT_EQ(run(S.SentoNaibu_ItemShiyoChk, {k.unit, k.item}), k.result) << k.what;
    }
}

// Any held item of any class opens the command, for a party slot number
// only, occupied or not.
TEST_F(ItemsTest, ItemCommand) {
    EXPECT_EQ(run(S.SentoNaibu_ItemCmdChk, {0}), -1);
    GlbInventoryNum.set(c, 500, 0xC8);  // a negative count is no item
    EXPECT_EQ(run(S.SentoNaibu_ItemCmdChk, {0}), -1);
    GlbItemRec::itemClass.set(c, GlbItemRec::at(982), 1);
    GlbInventoryNum.set(c, 982, 1);
    EXPECT_EQ(run(S.SentoNaibu_ItemCmdChk, {0}), 0);
    EXPECT_EQ(run(S.SentoNaibu_ItemCmdChk, {5}), 0);
    EXPECT_EQ(run(S.SentoNaibu_ItemCmdChk, {6}), -1);
    EXPECT_EQ(run(S.SentoNaibu_ItemCmdChk, {0x105}), 0);
}

// Room in the stock: duplicates carry the earlier ones' additions; the
// counts themselves stay as they were.
TEST_F(ItemsTest, ShojiKanoCountsDuplicatesAgainstEachOther) {
    struct Case {
        u16 list[3];
        u8 held_a, held_b;
        u8 result[3];
        s32 takeable;
    } cases[] = {
        {{100, 100, 0xFFFF}, 98, 0, {1, 0xFF, 0xFF}, 1},
        {{100, 100, 0xFFFF}, 97, 0, {1, 1, 0xFF}, 2},
        {{100, 100, 100}, 96, 0, {1, 1, 1}, 3},
        {{100, 200, 100}, 98, 99, {1, 0xFF, 0xFF}, 1},
        {{0xFFFF, 200, 100}, 99, 0, {0xFF, 1, 0xFF}, 1},
        {{0xFFFF, 0xFFFF, 0xFFFF}, 0, 0, {0xFF, 0xFF, 0xFF}, 0},
        {{100, 0xFFFF, 0xFFFF}, 0xC8, 0, {0xFF, 0xFF, 0xFF}, 0},  // a negative count is no room
    };
    for (auto k : cases) {
        GlbInventoryNum.set(c, 100, k.held_a);
        GlbInventoryNum.set(c, 200, k.held_b);
        u32 list = scratch(6), out = scratch(3);
        for (u32 i = 0; i < 3; i++) wr16(c, list + 2 * i, k.list[i]);
        EXPECT_EQ(run(S.SentoNaibu_ItemShojiKanoChk, {list, out}), k.takeable) << k.list[0] << " " << k.list[1];
        for (u32 i = 0; i < 3; i++) EXPECT_EQ(rd8(c, out + i), k.result[i]) << i;
        EXPECT_EQ(GlbInventoryNum.get(c, 100), k.held_a);
        EXPECT_EQ(GlbInventoryNum.get(c, 200), k.held_b);
    }
    // A number past the 983 items has no count to raise: no room, though
    // the byte after the counts (party slot 0's member, 0) reads as one.
    party(0, 0, 1);
    u32 list = scratch(6), out = scratch(3);
    put_words(list, {0xFFFF0000u | 983u, 0xFFFFu});
    EXPECT_EQ(run(S.SentoNaibu_ItemShojiKanoChk, {list, out}), 0);
    EXPECT_EQ(rd8(c, out), 0xFF);
}

using ItemsDeathTest = ItemsTest;
// The branch table is a jump table: a word that is none of the branches'
// labels (a branch number, a zero, an address beside a label) stops,
// naming the table, the entry and the word, in either image's copy.
TEST_F(ItemsDeathTest, AWordThatIsNoBranchLabelStops) {
    party(0, 0, 1);
    usable(853, 0);
    for (int image : {0, 1}) {
        const u32 beside = label_of(ITEM_USE_CASES, HP_500 + 1, image) + 4;
        for (u32 word : {(u32)HP_500, 0u, beside}) {
            wr32(c, at(L(image).Naibu_ItemUseTbl, image) + 4, word);
            EXPECT_DEATH(run(L(image).Naibu_ItemUse, {853, 0}, image),
                         "Naibu_ItemUse branch table: entry 1 holds " + hex8(word) +
                             ", which is none of its case labels");
        }
    }
}
