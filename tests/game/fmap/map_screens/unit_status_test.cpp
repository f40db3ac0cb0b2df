// The party unit routines: equipment places, built-in equipment, status
// values and the inventory check, on records of the global game data.
#include <gtest/gtest.h>

#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

namespace {
using V = GlbVrekRec;
using E = GlbEquipEntry;
using I = GlbItemRec;
using PT = GlbPartsRec;
using EQ = GlbEquipRec;
constexpr u16 NONE = 0xFFFF;
const u32 UNIT = V::at(2);
struct Entry {
    u16 pos, item;
    bool operator==(const Entry&) const = default;
};
}  // namespace

class UnitStatusTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        // The category switch as the image holds it.
        const Off* cases[] = {&S.GLB_SobiIchi_case0, &S.GLB_SobiIchi_case1, &S.GLB_SobiIchi_case2,
                              &S.GLB_SobiIchi_case3, &S.GLB_SobiIchi_case4, &S.GLB_SobiIchi_case5};
        for (u32 k = 0; k < 6; k++) wr32(c, at(S.GLB_SobiIchiJumpTbl) + 4 * k, at(*cases[k]));
        for (u32 s = 0; s < 10; s++) V::parts.set(c, UNIT, s, NONE);
        set_entries(std::vector<Entry>(6, Entry{NONE, NONE}));
    }

    // An equipment piece: item n, master record n, its category, kind and bonuses.
    void piece(u16 n, u8 category, u8 kind = 0, s16 melee = 0, s16 armour = 0, s16 speed = 0) {
        I::itemClass.set(c, I::at(n), 1);
        I::index.set(c, I::at(n), n % EQ::COUNT);
        u32 r = EQ::at(n % EQ::COUNT);
        EQ::mountKind.set(c, r, category);
        EQ::category.set(c, r, kind);
        EQ::paramChange.set(c, r, 0, melee);
        EQ::paramChange.set(c, r, 1, armour);
        EQ::paramChange.set(c, r, 2, speed);
    }
    struct Part {
        s16 hp = 0;
        u8 charge = 0;
        s16 melee = 0, shooting = 0, armour = 0, speed = 0;
        u16 built_in = NONE;
    };
    // A part in a slot of the unit: item 700 + slot, master record 300 + slot.
    void part(u32 slot, const Part& p) {
        u16 n = (u16)(700 + slot);
        I::itemClass.set(c, I::at(n), 2);
        I::index.set(c, I::at(n), (u16)(300 + slot));
        u32 r = PT::at(300 + slot);
        PT::hp.set(c, r, p.hp);
        PT::charge.set(c, r, p.charge);
        PT::melee.set(c, r, p.melee);
        PT::shooting.set(c, r, p.shooting);
        PT::armour.set(c, r, p.armour);
        PT::speed.set(c, r, p.speed);
        PT::equipItem.set(c, r, p.built_in);
        V::parts.set(c, UNIT, slot, n);
    }
    void set_entries(const std::vector<Entry>& es) {
        for (u32 j = 0; j < es.size(); j++) {
            E::pos.set(c, E::at(UNIT + V::equip, j), es[j].pos);
            E::item.set(c, E::at(UNIT + V::equip, j), es[j].item);
        }
    }
    std::vector<Entry> entries() {
        std::vector<Entry> es;
        for (u32 j = 0; j < 6; j++)
            es.push_back({E::pos.get(c, E::at(UNIT + V::equip, j)), E::item.get(c, E::at(UNIT + V::equip, j))});
        return es;
    }
    u16 pos(u32 j) { return E::pos.get(c, E::at(UNIT + V::equip, j)); }
    void place(u32 j) { run(S.GLB_SetCharaUnitSobiIchi, {UNIT, j}); }
};

TEST_F(UnitStatusTest, PlaceFollowsTheCategory) {
    for (u8 k = 0; k < 7; k++) piece(100 + k, k);
    set_entries({{7, 100}, {7, 101}, {7, 102}, {7, 104}, {7, 106}, {7, NONE}});
    for (u32 j = 0; j < 6; j++) place(j);
    // Category 6 has no case: the place code stays; an empty entry has none.
    EXPECT_EQ(entries(), (std::vector<Entry>{{0, 100}, {1, 101}, {2, 102}, {4, 104}, {7, 106}, {NONE, NONE}}));
}

TEST_F(UnitStatusTest, CategoryThreeTakesPlaceFourOnceThenThree) {
    piece(103, 3);
    set_entries({{NONE, 103}, {NONE, 103}, {NONE, 103}});
    for (u32 j = 0; j < 3; j++) place(j);
    EXPECT_EQ(pos(0), 4);
    EXPECT_EQ(pos(1), 3);
    EXPECT_EQ(pos(2), 3);
    // Set again, the entry that holds place 4 finds itself.
    place(0);
    EXPECT_EQ(pos(0), 3);
    // A place 4 without a piece does not count.
    set_entries({{NONE, 103}, {4, NONE}});
    place(0);
    EXPECT_EQ(pos(0), 4);
}

TEST_F(UnitStatusTest, CategoryFiveGoesByKindAndTheBuiltInPiecesOfSlotsThreeAndFour) {
    piece(200, 5, 31);  // built into the slot-4 part
    piece(201, 5, 32);  // built into the slot-3 part
    piece(202, 5, 33);  // built into neither
    piece(203, 5, 34);  // built into both (set on a second unit layout below)
    part(3, {.built_in = 201});
    part(4, {.built_in = 200});
    struct Case {
        u8 kind;
        u16 item, place;
    } cases[] = {{0, 210, 0}, {4, 210, 0}, {35, 210, 0}, {5, 210, 5}, {30, 210, 5}, {36, 210, 5},
                 {31, 200, 4}, {32, 201, 3}, {33, 202, 5}};
    for (const Case& k : cases) {
        if (k.item == 210) piece(210, 5, k.kind);
        set_entries({{NONE, k.item}});
        place(0);
        EXPECT_EQ(pos(0), k.place) << "kind " << (int)k.kind << " item " << k.item;
    }
    // Built into both parts: the category-3 rule.
    part(3, {.built_in = 203});
    part(4, {.built_in = 203});
    set_entries({{NONE, 203}, {NONE, 203}});
    place(0);
    place(1);
    EXPECT_EQ(pos(0), 4);
    EXPECT_EQ(pos(1), 3);
    // An empty slot 4 carries nothing: the slot-3 piece still takes place 3.
    V::parts.set(c, UNIT, 4, NONE);
    place(0);
    EXPECT_EQ(pos(0), 3);
}

// The switch goes where the table word leads, not by the category itself;
// a case entered by a jump goes on from its label with the unit and the
// entry as the jump left them.
TEST_F(UnitStatusTest, EachCaseRunsItsOwnRuleWhereverItIsEntered) {
    const Off* cases[] = {&S.GLB_SobiIchi_case0, &S.GLB_SobiIchi_case1, &S.GLB_SobiIchi_case2,
                          &S.GLB_SobiIchi_case3, &S.GLB_SobiIchi_case4, &S.GLB_SobiIchi_case5};
    piece(100, 0);      // category 0, whose own rule writes 0
    piece(210, 5, 33);  // category 5, of a kind that writes 5
    set_entries({{NONE, 100}, {4, 100}, {7, 210}});
    struct Case {
        u32 label, entry;
        u16 place;
    } runs[] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 2, 5}, {0, 2, 0}};
    for (const Case& k : runs) {
        SCOPED_TRACE(testing::Message() << "case " << k.label << " on entry " << k.entry);
        // Category 0 switched to the case's label through the table.
        wr32(c, at(S.GLB_SobiIchiJumpTbl), at(*cases[k.label]));
        E::pos.set(c, E::at(UNIT + V::equip, k.entry), 7);
        if (k.entry == 0) {
            place(0);
            EXPECT_EQ(pos(0), k.place);
        }
        // The label itself, entered with the routine's arguments in place
        // and the table as the image holds it: the rule is the label's, not
        // the one the entry's category would pick.
        wr32(c, at(S.GLB_SobiIchiJumpTbl), at(*cases[0]));
        E::pos.set(c, E::at(UNIT + V::equip, k.entry), 7);
        run(*cases[k.label], {UNIT, k.entry});
        EXPECT_EQ(pos(k.entry), k.place);
        EXPECT_EQ(pos(1), 4);  // no other entry is written
    }
}

TEST_F(UnitStatusTest, ATableWordNamingNoCaseIsJumpedTo) {
    piece(101, 1);
    const u32 elsewhere = 0x1A00000;
    wr32(c, at(S.GLB_SobiIchiJumpTbl) + 4, elsewhere);
    fake(elsewhere);
    set_entries({{NONE, 101}});
    place(0);
    EXPECT_EQ(calls_to(elsewhere).size(), 1u);
    EXPECT_EQ(pos(0), NONE);
}

TEST_F(UnitStatusTest, BuiltInPiecesOfSlotsThreeAndFourAreAddedOnceAndTheBodysEachTime) {
    part(0, {.built_in = 300});
    part(3, {.built_in = 301});
    part(4, {.built_in = 302});
    part(5, {});
    set_entries({{1, 50}});
    run(S.GLB_SetCharaUnitExSobi, {UNIT});
    run(S.GLB_SetCharaUnitExSobi, {UNIT});
    EXPECT_EQ(entries(), (std::vector<Entry>{{1, 50}, {3, 301}, {4, 302}, {5, 300}, {5, 300}, {NONE, NONE}}));
    // Without a free entry nothing changes.
    std::vector<Entry> full(6, Entry{1, 50});
    set_entries(full);
    run(S.GLB_SetCharaUnitExSobi, {UNIT});
    EXPECT_EQ(entries(), full);
}

TEST_F(UnitStatusTest, Item608TakesAFreeEntryOrOneOfTheItemsItReplaces) {
    part(0, {});
    part(3, {.built_in = 608});
    part(4, {});
    part(5, {});
    struct Case {
        std::vector<Entry> before, after;
    } cases[] = {
        {{{1, 50}, {0, 612}, {NONE, NONE}}, {{1, 50}, {0, 608}, {NONE, NONE}}},
        {{{0, 100}, {0, 612}}, {{0, 100}, {0, 612}}},            // a place-0 piece up to 608 stops it
        {{{0, 608}, {NONE, NONE}}, {{0, 608}, {NONE, NONE}}},    //
        {{{0, 609}, {NONE, NONE}}, {{0, 608}, {NONE, NONE}}},    // 609 is both above 608 and replaced
        {{{2, 617}, {NONE, NONE}}, {{0, 608}, {NONE, NONE}}},    // whatever its place
        {{{0, 618}, {NONE, NONE}}, {{0, 618}, {0, 608}}},        //
        {{{3, 20}, {NONE, NONE}}, {{3, 20}, {0, 608}}},          // no place-3 check for 608
    };
    for (const Case& k : cases) {
        std::vector<Entry> before = k.before, after = k.after;
        before.resize(6, Entry{1, 50});
        after.resize(6, Entry{1, 50});
        set_entries(before);
        run(S.GLB_SetCharaUnitExSobi, {UNIT});
        EXPECT_EQ(entries(), after);
    }
    // In slot 4, 608 is an ordinary built-in piece.
    part(3, {});
    part(4, {.built_in = 608});
    set_entries({{NONE, NONE}});
    run(S.GLB_SetCharaUnitExSobi, {UNIT});
    EXPECT_EQ(entries()[0], (Entry{4, 608}));
}

TEST_F(UnitStatusTest, StatusSumsThePartsAndAddsLevelsAndPlacedEquipment) {
    part(0, {.hp = -15, .charge = 200, .melee = 45, .shooting = -25, .armour = 7, .speed = 30});
    part(1, {.hp = 100, .charge = 100, .melee = 1, .shooting = 2, .armour = 3, .speed = 4});
    part(3, {.hp = 1000, .charge = 0xFF, .melee = 10, .shooting = 20, .armour = 30, .speed = 40});
    part(4, {.hp = 1});
    part(5, {.hp = 2});
    V::levels.set(c, UNIT, 0, 3);
    V::levels.set(c, UNIT, 1, 4);
    V::levels.set(c, UNIT, 2, 2);
    piece(100, 0, 0, 5, 6, 7);
    piece(101, 0, 0, 100, 100, 100);
    set_entries({{0, 100}, {NONE, 101}, {2, 100}});
    run(S.GLB_SetCharaUnitStatus, {UNIT});
    EXPECT_EQ(V::charge.get(c, UNIT), (u8)(200 + 100 + 0xFF));
    EXPECT_EQ(V::maxHp.get(c, UNIT), 1088 + (-15 / 10 + 10) * 3);              // 27: -1.5 truncates to -1
    EXPECT_EQ(V::melee.get(c, UNIT), 56 + (45 / 20 + 3) * 4 + 10);
    EXPECT_EQ(V::shooting.get(c, UNIT), -3 + (-25 / 20 + 3) * 4);              // -1 + 3
    EXPECT_EQ(V::armour.get(c, UNIT), 40 + 12);                               // no level bonus
    EXPECT_EQ(V::speed.get(c, UNIT), 74 + (240 / 100 + 2) * 2 + 14);          // 8
}

TEST_F(UnitStatusTest, StatusSumsWrapAtSixteenBits) {
    part(0, {.hp = 30000, .speed = 20000});
    part(3, {.hp = 30000, .melee = -32768});
    part(4, {});
    part(5, {});
    V::levels.set(c, UNIT, 2, 1);
    piece(100, 0, 0, -1);
    set_entries({{0, 100}});
    run(S.GLB_SetCharaUnitStatus, {UNIT});
    EXPECT_EQ(V::maxHp.get(c, UNIT), (s16)(60000));
    EXPECT_EQ(V::melee.get(c, UNIT), 32767);
    // 20000 * 8 / 100 = 1600 as a 16-bit quotient, + 2, once.
    EXPECT_EQ(V::speed.get(c, UNIT), 20000 + 1602);
}

// An empty slot or entry is no part and no piece, wherever it is: not even
// the body's slot is read when it holds none.
TEST_F(UnitStatusTest, EmptySlotsAndEntriesCountAsAbsent) {
    part(3, {.hp = 10, .melee = 1});
    V::levels.set(c, UNIT, 0, 5);
    V::levels.set(c, UNIT, 1, 5);
    V::levels.set(c, UNIT, 2, 5);
    set_entries({{0, NONE}, {4, NONE}});
    run(S.GLB_SetCharaUnitStatus, {UNIT});
    EXPECT_EQ(V::maxHp.get(c, UNIT), 10);
    EXPECT_EQ(V::melee.get(c, UNIT), 1);
    EXPECT_EQ(V::speed.get(c, UNIT), 0);
    run(S.GLB_SetCharaUnitExSobi, {UNIT});  // no part carries anything
    EXPECT_EQ(entries()[2], (Entry{NONE, NONE}));
}

TEST_F(UnitStatusTest, CheckItemAdd) {
    piece(618, 0);
    piece(619, 0);
    piece(609, 0);
    piece(608, 0);
    piece(620, 5);
    piece(100, 4);
    I::itemClass.set(c, I::at(10), 0);
    I::index.set(c, I::at(10), 5);
    EQ::mountKind.set(c, EQ::at(5), 5);  // a usable item's index names no piece
    I::itemClass.set(c, I::at(11), 2);
    struct Case {
        u32 item;
        s32 back;
    } cases[] = {{10, 1}, {11, 1}, {608, 1}, {609, 0}, {618, 0}, {619, 1}, {620, 0}, {100, 1}, {0xFFFF, 0}};
    for (const Case& k : cases) EXPECT_EQ(run(S.GLB_CheckItemAdd, {k.item}), k.back) << k.item;
}
