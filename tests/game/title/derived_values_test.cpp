// The values derived after the initial-data load: the passes over the
// character and enemy units, an enemy entry's mounting position through
// the image's kind table, and every item's icon kind through the image's
// three class tables.
#include "support/game/title/title_fixture.h"

#include <vector>

namespace {
using V = GlbVrekRec;
using EV = GlbEnemyVrekRec;
using E = GlbEquipEntry;
using I = GlbItemRec;
using UI = GlbUseItemRec;
using EQ = GlbEquipRec;
using PT = GlbPartsRec;
using R = TitleDerivedValuesRows;

class Derived : public TitleFixture {
protected:
    void item(u16 it, u8 cls, u16 idx) {
        I::itemClass.set(c, I::at(it), cls);
        I::index.set(c, I::at(it), idx);
    }
    // Item `it` is piece `idx` of that mounting kind and category.
    void piece(u16 it, u16 idx, u8 mount, u8 cat) {
        item(it, 1, idx);
        EQ::mountKind.set(c, EQ::at(idx), mount);
        EQ::category.set(c, EQ::at(idx), cat);
    }
    // The label words of a table, one per kind, relocated for `base`.
    void table(u32 base, const Off& row, std::initializer_list<const Off R::*> cases) {
        u32 t = base + row.off, k = 0;
        for (const Off R::*cs : cases) st<u32>(c, t + 4 * k++, base + (L.*cs).off);
    }
};

// ---- Enemy mounting positions ---------------------------------------------------

class EnemyMount : public Derived {
protected:
    static constexpr u32 UNIT_NO = 17;
    u32 unit = EV::at(UNIT_NO);
    // The kind table takes kind k to case MOUNT_OF[k]: not the identity, so
    // that the table, not the kind, picks the rule.
    void SetUp() override {
        Derived::SetUp();
        table(overlay_fixture::BASE, L.GLB_SetEnemyUnitSobiIchi_table,
              {&R::GLB_SetEnemyUnitSobiIchi_120, &R::GLB_SetEnemyUnitSobiIchi_88, &R::GLB_SetEnemyUnitSobiIchi_B8,
               &R::GLB_SetEnemyUnitSobiIchi_130, &R::GLB_SetEnemyUnitSobiIchi_98, &R::GLB_SetEnemyUnitSobiIchi_A8});
        for (u32 e = 0; e < 6; e++) entry(e, 0xFFFF, 0xFFFF);
        EV::parts.set(c, unit, 3, 0xFFFF);
        EV::parts.set(c, unit, 4, 0xFFFF);
    }
    static constexpr u8 KIND_POS4 = 0, KIND_POS0 = 1, KIND_PAIR = 2, KIND_PART = 3, KIND_POS1 = 4, KIND_POS2 = 5;
    void entry(u32 e, u16 pos, u16 it) {
        E::pos.set(c, E::at(unit + EV::equip, e), pos);
        E::item.set(c, E::at(unit + EV::equip, e), it);
    }
    u16 pos(u32 e) { return E::pos.get(c, E::at(unit + EV::equip, e)); }
    u16 place(u32 e) {
        call(c, 0, at(L.GLB_SetEnemyUnitSobiIchi), unit, e);
        return pos(e);
    }
    // Part slot s holds part item `part_item` (part record `rec`) carrying `carried`.
    void slot(u32 s, u16 part_item, u16 rec, u16 carried) {
        EV::parts.set(c, unit, s, part_item);
        item(part_item, 2, rec);
        PT::equipItem.set(c, PT::at(rec), carried);
    }
};

TEST_F(EnemyMount, TheTablePicksTheFixedPositions) {
    struct Case {
        u8 kind;
        u16 want;
    };
    for (Case k : {Case{KIND_POS0, 0}, Case{KIND_POS1, 1}, Case{KIND_POS2, 2}, Case{KIND_POS4, 4}}) {
        piece(300, 30, k.kind, 1);
        entry(2, 0x1234, 300);
        EXPECT_EQ(place(2), k.want) << (int)k.kind;
    }
    // No item: none, whatever the file gave.
    entry(3, 2, 0xFFFF);
    EXPECT_EQ(place(3), 0xFFFF);
    // A kind past the table keeps the file's position.
    piece(301, 31, 6, 1);
    entry(4, 0x0102, 301);
    EXPECT_EQ(place(4), 0x0102);
}

TEST_F(EnemyMount, SharedPairGivesFourThenThree) {
    piece(310, 40, KIND_PAIR, 1);
    piece(311, 41, KIND_PAIR, 1);
    entry(0, 0xFFFF, 310);
    entry(1, 0xFFFF, 311);
    EXPECT_EQ(place(0), 4);
    EXPECT_EQ(place(1), 3);
    // Its own position counts: placed again, entry 0 sees its 4.
    EXPECT_EQ(place(0), 3);
    // An empty entry holding 4 does not.
    entry(0, 0xFFFF, 0xFFFF);
    entry(5, 4, 0xFFFF);
    EXPECT_EQ(place(1), 4);
}

TEST_F(EnemyMount, PartRuleByCategoryAndCarryingPart) {
    const u16 IT = 320, OTHER = 321;
    struct Case {
        const char* what;
        u8 cat;
        u16 slot3, slot4;  // the pieces the parts in slots 3 and 4 carry; 0 = slot empty
        u16 want;
    };
    const Case cases[] = {
        {"melee category", 3, 0, 0, 0},
        {"category 35", 35, 0, 0, 0},
        {"other category", 12, IT, IT, 5},
        {"carried, slot 4 empty: shared pair", 33, IT, 0, 4},
        {"slot 3 carries it, slot 4 another", 33, IT, OTHER, 3},
        {"slot 4 carries it", 31, OTHER, IT, 4},
        {"both carry it: shared pair", 34, IT, IT, 4},
        {"neither carries it", 32, OTHER, OTHER, 5},
        {"slot 3 empty, slot 4 another", 32, 0, OTHER, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        piece(IT, 50, KIND_PART, k.cat);
        if (k.slot3) slot(3, 330, 60, k.slot3);
        else EV::parts.set(c, unit, 3, 0xFFFF);
        if (k.slot4) slot(4, 331, 61, k.slot4);
        else EV::parts.set(c, unit, 4, 0xFFFF);
        entry(0, 0xFFFF, IT);
        EXPECT_EQ(place(0), k.want);
    }
    // The shared pair within the part rule sees another entry's 4.
    piece(IT, 50, KIND_PART, 34);
    slot(3, 330, 60, IT), slot(4, 331, 61, IT);
    entry(1, 4, 400);
    entry(0, 0xFFFF, IT);
    EXPECT_EQ(place(0), 3);
}

TEST_F(EnemyMount, ACaseEnteredByJumpAndAnUnknownWord) {
    piece(340, 70, KIND_POS0, 1);
    entry(1, 0xFFFF, 340);
    // Entered at the shared-pair case with the unit and entry in a0, a1.
    call(c, 0, at(L.GLB_SetEnemyUnitSobiIchi_B8), unit, 1u);
    EXPECT_EQ(pos(1), 4);
    // A word that is no case is jumped to.
    const u32 ELSEWHERE = 0x130000;
    fake(ELSEWHERE, {}, "elsewhere");
    st<u32>(c, at(L.GLB_SetEnemyUnitSobiIchi_table) + 4 * KIND_POS0, ELSEWHERE);
    place(1);
    EXPECT_EQ(calls_to(ELSEWHERE).size(), 1u);
}

TEST_F(EnemyMount, PassesOverEveryUnitInOrder) {
    for (u32 v = 0; v < EV::COUNT; v++)
        for (u32 e = 0; e < 6; e++) E::item.set(c, E::at(EV::at(v) + EV::equip, e), 0xFFFF);
    call(c, 0, at(L.GLB_SetAllUnitSobiIchi));
    auto chara = row_calls(L.GLB_SetCharaUnitSobiIchi);
    ASSERT_EQ(chara.size(), 66u);
    for (u32 n = 0; n < 66; n++) {
        EXPECT_EQ((u32)chara[n].a[0], V::at(n / 6));
        EXPECT_EQ((u32)chara[n].a[1], n % 6);
    }
    for (u32 v = 0; v < EV::COUNT; v++)
        for (u32 e = 0; e < 6; e++) ASSERT_EQ(E::pos.get(c, E::at(EV::at(v) + EV::equip, e)), 0xFFFF) << v << " " << e;
    struct Pass {
        const Off *all, *each;
    };
    for (Pass p : {Pass{&L.GLB_SetAllCharaUnitExSobi, &L.GLB_SetCharaUnitExSobi},
                   Pass{&L.GLB_SetAllCharaUnitStatus, &L.GLB_SetCharaUnitStatus}}) {
        call(c, 0, at(*p.all));
        auto got = row_calls(*p.each);
        ASSERT_EQ(got.size(), 11u) << p.each->name;
        for (u32 u = 0; u < 11; u++) EXPECT_EQ((u32)got[u].a[0], V::at(u)) << p.each->name;
    }
}

// ---- Item icon kinds ---------------------------------------------------------------

class IconKind : public Derived {
protected:
    // The usable-item table runs the first eight cases, the piece table
    // the four category rules and two fixed ones, the part table the rest.
    void tables(u32 base) {
        table(base, L.GLB_SetItemIconKind_use_table,
              {&R::GLB_SetItemIconKind_8C, &R::GLB_SetItemIconKind_A4, &R::GLB_SetItemIconKind_BC,
               &R::GLB_SetItemIconKind_1A8, &R::GLB_SetItemIconKind_1C0, &R::GLB_SetItemIconKind_25C,
               &R::GLB_SetItemIconKind_2E0, &R::GLB_SetItemIconKind_338});
        table(base, L.GLB_SetItemIconKind_piece_table,
              {&R::GLB_SetItemIconKind_110, &R::GLB_SetItemIconKind_1D8, &R::GLB_SetItemIconKind_274,
               &R::GLB_SetItemIconKind_350, &R::GLB_SetItemIconKind_110, &R::GLB_SetItemIconKind_368});
        table(base, L.GLB_SetItemIconKind_part_table,
              {&R::GLB_SetItemIconKind_380, &R::GLB_SetItemIconKind_398, &R::GLB_SetItemIconKind_3B0,
               &R::GLB_SetItemIconKind_3C8, &R::GLB_SetItemIconKind_8C, &R::GLB_SetItemIconKind_8C,
               &R::GLB_SetItemIconKind_8C, &R::GLB_SetItemIconKind_8C, &R::GLB_SetItemIconKind_8C,
               &R::GLB_SetItemIconKind_8C, &R::GLB_SetItemIconKind_8C, &R::GLB_SetItemIconKind_8C,
               &R::GLB_SetItemIconKind_2E0});
    }
    struct Case {
        u16 item;
        u8 cls, kind, cat;  // class, the kind its table is indexed by, a piece's category
        u8 want;            // 0xA5: the file's kind stays
    };
    static constexpr u8 FILE_KIND = 0xA5;
    // Item i gets record i of its class (an index past the small tables
    // wraps into them).
    void fixture(const std::vector<Case>& cases) {
        for (u32 i = 0; i < I::COUNT; i++) {
            item((u16)i, 3, 0);  // no class: untouched
            I::iconKind.set(c, I::at(i), FILE_KIND);
        }
        for (const Case& k : cases) {
            u16 idx = (u16)(k.item % 100);
            item(k.item, k.cls, idx);
            if (k.cls == 0) UI::itemKind.set(c, UI::at(idx), k.kind);
            if (k.cls == 1) EQ::mountKind.set(c, EQ::at(idx), k.kind), EQ::category.set(c, EQ::at(idx), k.cat);
            if (k.cls == 2) PT::kind.set(c, PT::at(idx), k.kind);
        }
    }
    void check(const std::vector<Case>& cases) {
        for (const Case& k : cases) EXPECT_EQ(I::iconKind.get(c, I::at(k.item)), k.want) << k.item;
        EXPECT_EQ(I::iconKind.get(c, I::at(553)), 4);
        EXPECT_EQ(I::iconKind.get(c, I::at(560)), 4);
        EXPECT_EQ(I::iconKind.get(c, I::at(982)), FILE_KIND);
    }
    const std::vector<Case> cases = {
        // Usable items by item kind.
        {0, 0, 0, 0, 1}, {1, 0, 1, 0, 2}, {2, 0, 2, 0, 13}, {3, 0, 3, 0, 6}, {4, 0, 4, 0, 7},
        {5, 0, 5, 0, 9}, {6, 0, 6, 0, 0}, {7, 0, 7, 0, 14}, {8, 0, 8, 0, FILE_KIND},
        // Pieces: the pair rule (kinds 0 and 4), the range rule, the split rule.
        {10, 1, 0, 1, 3}, {11, 1, 4, 2, 4}, {12, 1, 0, 3, 5}, {13, 1, 0, 9, 11},
        {14, 1, 1, 28, 10}, {15, 1, 1, 30, 10}, {16, 1, 1, 17, 8}, {17, 1, 1, 20, 8}, {18, 1, 1, 12, FILE_KIND},
        {19, 1, 2, 4, 11}, {20, 1, 2, 31, 8}, {21, 1, 2, 34, 8}, {22, 1, 2, 35, 0},
        {23, 1, 3, 0, 15}, {24, 1, 5, 0, 17}, {25, 1, 6, 0, FILE_KIND},
        // Parts by part kind.
        {30, 2, 0, 0, 16}, {31, 2, 1, 0, 19}, {32, 2, 2, 0, 18}, {33, 2, 3, 0, 20}, {34, 2, 12, 0, 0},
        {35, 2, 13, 0, FILE_KIND},
        // The two fixed items, whatever their rule gives.
        {553, 0, 0, 0, 4}, {560, 2, 13, 0, 4},
    };
};

TEST_F(IconKind, EveryRuleThroughItsTable) {
    tables(overlay_fixture::BASE);
    fixture(cases);
    call(c, 0, at(L.GLB_SetItemIconKind));
    check(cases);
}

TEST_F(IconKind, TheTablesHoldAddressesOfTheRunningImage) {
    // The same image loaded elsewhere: the relocated words still pick the
    // cases, and words of the old place are no cases any more.
    const u32 OTHER = 0x900000;
    rt_dll_unregister(overlay_fixture::BASE);
    load_module(*image, OTHER);
    tables(OTHER);
    fixture(cases);
    call(c, 0, OTHER + L.GLB_SetItemIconKind.off);
    check(cases);
    const u32 STALE = overlay_fixture::BASE + L.GLB_SetItemIconKind_8C.off;
    fake(STALE, {}, "stale");
    st<u32>(c, OTHER + L.GLB_SetItemIconKind_use_table.off, STALE);
    call(c, 0, OTHER + L.GLB_SetItemIconKind.off);
    EXPECT_EQ(calls_to(STALE).size(), 1u);
}

TEST_F(IconKind, ACaseEnteredByJumpRunsThePass) {
    tables(overlay_fixture::BASE);
    fixture(cases);
    call(c, 0, at(L.GLB_SetItemIconKind_274));
    check(cases);
}
}  // namespace
