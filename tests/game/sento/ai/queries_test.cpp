// The queries: area and class values, the classes by candidate list, and
// the charge-attack history's marks.
#include <map>

#include "support/game/sento/ai/sento_ai_target_fixture.h"

namespace {

class QueriesTest : public AiTargetFixture {
protected:
    // Puts the ids in list g of the entry's technique (or charge) lists.
    void tech_list(u32 e, u32 g, std::initializer_list<u16> ids) {
        u32 list = BlgfLogicData::techs(e, g);
        BlgfTechList::count.set(c, list, (s32)ids.size());
        u32 k = 0;
        for (u16 id : ids) BlgfTechItem::id.set(c, BlgfTechList::item(list, k++), id);
    }
    void charge_list(u32 e, u32 g, std::initializer_list<u16> ids) {
        u32 list = BlgfLogicData::charges(e, g);
        BlgfChargeList::count.set(c, list, (s32)ids.size());
        u32 k = 0;
        for (u16 id : ids) BlgfChargeItem::id.set(c, BlgfChargeList::item(list, k++), id);
    }
    // The history row of slot s: items (id << 1) | used.
    void history_row(u32 s, std::vector<u16> items) {
        items.resize(BlgfChargeHistory::ITEMS, 0xFFFE);
        for (u32 k = 0; k < BlgfChargeHistory::ITEMS; k++)
            st<u16>(c, BlgfChargeHistory::item(at(S.BlgfChargeHistory), s, k), items[k]);
    }
    std::vector<u16> history(u32 s) {
        std::vector<u16> v;
        for (u32 k = 0; k < BlgfChargeHistory::ITEMS; k++)
            v.push_back(ld<u16>(c, BlgfChargeHistory::item(at(S.BlgfChargeHistory), s, k)));
        return v;
    }
    // BLGF_QueryChargeCategory answers by id (class 2 unless given).
    void charge_classes(std::map<u16, s32> classes) {
        fake(fn(S.BLGF_QueryChargeCategory), [classes](EeCtx* c) {
            auto it = classes.find(arg<u16>(c, 0));
            ret(c, it == classes.end() ? 2 : it->second);
        }, "BLGF_QueryChargeCategory");
    }
    static constexpr u16 item(u16 id, bool used = false) { return (u16)(id << 1 | used); }
};

TEST_F(QueriesTest, AreaAndBulletClasses) {
    struct { s32 v, target, bullet; } cases[] = {
        {-7, 1, 0}, {-3, 1, 0}, {0, 1, 0}, {1, 2, 0}, {2, 1, 0}, {4, 2, 0}, {5, 2, 1}, {6, 2, 1},
        {7, 1, 1}, {8, 1, 1}, {9, 1, -1}, {10, 2, -1}, {11, 1, -1}, {0x7FFFFFFF, 1, -1},
    };
    for (auto& k : cases) {
        EXPECT_EQ(run(S.BLGF_GetTarget, {(u32)k.v}), k.target) << k.v;
        EXPECT_EQ(run(S.BLGF_QueryBullet, {(u32)k.v}), k.bullet) << k.v;
    }
}

TEST_F(QueriesTest, WeaponClassComesFromItsTableWord) {
    u32 table = at(S.BlgfWeaponClassTbl);
    for (u32 k = 0; k < 37; k++)
        st<u32>(c, table + 4 * k, fn(k % 3 == 0 ? S.BLGF_QueryWeapon_Melee
                                     : k % 3 == 1 ? S.BLGF_QueryWeapon_Shooting : S.BLGF_QueryWeapon_None));
    // A word past the table would be jumped to: kinds 37 and up never read it.
    st<u32>(c, table + 4 * 37, 0x12345678);
    for (u32 k : {0u, 1u, 2u, 34u, 35u, 36u})
        EXPECT_EQ(run(S.BLGF_QueryWeapon, {k}), k % 3 == 0 ? 0 : k % 3 == 1 ? 1 : -1) << k;
    for (u32 k : {37u, 0xFFFFFFFFu, 0x80000000u}) EXPECT_EQ(run(S.BLGF_QueryWeapon, {k}), -1) << k;
    // Any other word is jumped to.
    st<u32>(c, table + 4 * 5, fn(S.BLGF_GetTarget));
    fake(fn(S.BLGF_GetTarget), [](EeCtx* c) { ret(c, 77); }, "jumped to");
    EXPECT_EQ(run(S.BLGF_QueryWeapon, {5}), 77);
}

TEST_F(QueriesTest, TechniqueClassByTheFirstListHoldingIt) {
    u32 e = scratch(BlgfLogicData::SIZE);
    // Technique 100 + g in list g; 40 in lists 9 and 0 (the first wins);
    // list 3 holds 50 past its count, and list 4's count is negative.
    for (u32 g = 0; g < 16; g++) tech_list(e, g, {(u16)(200 + g), (u16)(100 + g)});
    tech_list(e, 0, {40, 100});
    tech_list(e, 9, {40, 109});
    tech_list(e, 3, {103, 50});
    BlgfTechList::count.set(c, BlgfLogicData::techs(e, 3), 1);
    BlgfTechList::count.set(c, BlgfLogicData::techs(e, 4), -1);
    s32 cls[16] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 15};
    for (u32 g = 0; g < 16; g++) {
        if (g == 4) continue;
        EXPECT_EQ(run(S.BLGF_GetTechnicCategory, {e, 100 + g}), cls[g]) << g;
        EXPECT_EQ(run(S.BLGF_GetTechnicAttckDamage, {e, 100 + g}), g < 2 ? 1 : 0) << g;
    }
    struct { u32 id; s32 cls, damage; } cases[] = {
        {40, 0, 1}, {104, -1, 0}, {50, -1, 0}, {999, -1, 0}, {0x10000 + 115, 15, 0},
    };
    for (auto& k : cases) {
        EXPECT_EQ(run(S.BLGF_GetTechnicCategory, {e, k.id}), k.cls) << k.id;
        EXPECT_EQ(run(S.BLGF_GetTechnicAttckDamage, {e, k.id}), k.damage) << k.id;
    }
}

TEST_F(QueriesTest, ChargeClassByTheFirstListHoldingIt) {
    u32 e = scratch(BlgfLogicData::SIZE);
    for (u32 g = 0; g < 11; g++) charge_list(e, g, {(u16)(100 + g)});
    charge_list(e, 8, {108, 30});
    charge_list(e, 2, {102, 30});
    s32 cls[11] = {0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    for (u32 g = 0; g < 11; g++) EXPECT_EQ(run(S.BLGF_GetChargeCategory, {e, 100 + g}), cls[g]) << g;
    EXPECT_EQ(run(S.BLGF_GetChargeCategory, {e, 30}), 0);
    EXPECT_EQ(run(S.BLGF_GetChargeCategory, {e, 111}), -1);
}

TEST_F(QueriesTest, ACountPastItsListReadsNoFurther) {
    u32 e = scratch(BlgfLogicData::SIZE);
    // Technique list 0 claims 9 items: a ninth would be list 1's count (5).
    tech_list(e, 0, {1, 2, 3, 4, 6, 7, 8, 9});
    BlgfTechList::count.set(c, BlgfLogicData::techs(e, 0), 9);
    BlgfTechList::count.set(c, BlgfLogicData::techs(e, 1), 5);
    EXPECT_EQ(run(S.BLGF_GetTechnicCategory, {e, 5}), -1);
    EXPECT_EQ(run(S.BLGF_GetTechnicAttckDamage, {e, 5}), 0);
    EXPECT_EQ(run(S.BLGF_GetTechnicCategory, {e, 9}), 0);
    // Charge list 0 claims 15: a fifteenth would be its first weapon
    // sub-list's count (3).
    charge_list(e, 0, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33});
    BlgfChargeList::count.set(c, BlgfLogicData::charges(e, 0), 15);
    BlgfWeaponList::count.set(c, BlgfChargeList::sublist(BlgfLogicData::charges(e, 0), 0), 3);
    EXPECT_EQ(run(S.BLGF_GetChargeCategory, {e, 3}), -1);
    EXPECT_EQ(run(S.BLGF_GetChargeCategory, {e, 33}), 0);
}

TEST_F(QueriesTest, ChargeCategoryByItsGroup) {
    s32 group = 0;
    u32 id = 0;
    fake(fn(S.BLGF_QueryChargeGroup), [&](EeCtx* c) {
        id = arg(c, 0);
        st<s32>(c, arg(c, 2), -1);
        ret(c, group);
    }, "BLGF_QueryChargeGroup");
    struct { s32 group, want; } cases[] = {{0, 0}, {4, 0}, {5, 1}, {7, 1}, {8, 2}, {10, 2}, {-1, 2}};
    for (auto& k : cases) {
        group = k.group;
        EXPECT_EQ(run(S.BLGF_QueryChargeCategory, {0x10000 + 42}), k.want) << k.group;
        EXPECT_EQ(id, 42u);
    }
}

TEST_F(QueriesTest, TheThirdClassZeroMarkStartsTheRowOver) {
    new_work();
    u32 e = scratch(BlgfLogicData::SIZE);
    BlgfLogicData::slot.set(c, e, 2);
    // 13 is of class 2; an empty item is no attack, whatever its class.
    charge_classes({{10, 0}, {11, 0}, {12, 0}, {0x7FFF, 0}});
    history_row(2, {item(10, true), item(13), item(11, true), item(12)});
    history_row(1, {item(12)});
    EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, 12, 0}), 0);
    EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, 10, 0}), 1);
    EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, 10, 7}), 1);  // any other mode asks
    // Marking the third (3 marks, 3 attacks of class 0 or 1) clears all of
    // them, the new one too; the other slots' rows stay.
    EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, 12, 1}), 0);
    EXPECT_EQ(history(2), (std::vector<u16>{item(10), item(13), item(11), item(12), 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE,
                                            0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE}));
    EXPECT_EQ(history(1)[0], item(12));
    // A single mark below the count stays; -1 takes it back.
    run(S.BLGF_QueryHistoryCharge, {e, 11, 1});
    EXPECT_EQ(history(2)[2], item(11, true));
    run(S.BLGF_QueryHistoryCharge, {e, 11, (u32)-1});
    EXPECT_EQ(history(2)[2], item(11));
}

TEST_F(QueriesTest, TheFifthMarkStartsALongRowOver) {
    new_work();
    u32 e = scratch(BlgfLogicData::SIZE);
    charge_classes({{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 0}, {7, 1}});
    history_row(0, {item(1), item(2), item(3), item(4), item(5), item(6), item(7)});
    for (u16 id = 1; id <= 4; id++) run(S.BLGF_QueryHistoryCharge, {e, id, 1});
    EXPECT_EQ(history(0)[3], item(4, true));
    run(S.BLGF_QueryHistoryCharge, {e, 5, 1});
    for (u32 k = 0; k < 7; k++) EXPECT_EQ(history(0)[k], item((u16)(k + 1))) << k;
    // The used bit of an empty item counts as a mark: with one set, the
    // fourth mark already reaches five.
    history_row(0, {item(1), item(2), item(3), item(4), item(5), item(6), item(7), 0xFFFF});
    for (u16 id = 1; id <= 4; id++) run(S.BLGF_QueryHistoryCharge, {e, id, 1});
    EXPECT_EQ(history(0)[7], 0xFFFEu);
    EXPECT_EQ(history(0)[0], item(1));
}

TEST_F(QueriesTest, TheRevisionPassOnlyUnmarks) {
    u32 w = new_work();
    BlgfWork::variant.set(c, w, 1);
    u32 e = scratch(BlgfLogicData::SIZE);
    charge_classes({{10, 0}, {11, 0}});
    history_row(0, {item(10, true), item(11)});
    EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, 10, 0}), 0);
    EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, 11, 1}), 0);
    EXPECT_EQ(history(0)[1], item(11));
    EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, 10, (u32)-1}), 0);
    EXPECT_EQ(history(0)[0], item(10));
}

TEST_F(QueriesTest, AnAttackNotInTheRowChangesNothing) {
    new_work();
    u32 e = scratch(BlgfLogicData::SIZE);
    charge_classes({{10, 0}});
    history_row(0, {item(10, true)});
    std::vector<u16> before = history(0);
    for (u32 mode : {0u, 1u, (u32)-1}) {
        // An id of 15 bits or more matches no item.
        for (u32 id : {11u, 0x8000u + 10}) EXPECT_EQ(run(S.BLGF_QueryHistoryCharge, {e, id, mode}), 0);
        EXPECT_EQ(history(0), before) << mode;
    }
}

}  // namespace
