// The enemy analysis lists: the stable sort, the four lists of an analysed
// enemy and the texts shown in their place.
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace {
class AnalysisListsTest : public EnemyFixture {
protected:
    static constexpr u32 WORK = PARTS + 0x800;
    std::vector<u16> usable;  // what SentoNaibu_GetSobiBuki gives

    void SetUp() override {
        EnemyFixture::SetUp();
        if (HasFatalFailure()) return;
        simple_enemy(1, 60, 3);  // unit 7
        GlbEnemyMet.set(c, 60, 1);
        answer(W.sobi_buki_jal, [this](EeCtx* c) {
            u32 list = arg(c, 1);
            for (size_t i = 0; i < usable.size(); i++) wr16(c, list + 2 * (u32)i, usable[i]);
            if (usable.size() < 7) wr16(c, list + 2 * (u32)usable.size(), 0xFFFF);
            ret(c, (s32)usable.size());
        });
        for (u32 k = 0; k < 14; k++) wr16(c, pilot() + 84 + 2 * k, 0xFFFF);
        for (u32 k = 0; k < 28; k++) wr16(c, pilot() + 28 + 2 * k, 0xFFFF);
        for (u32 s = 0; s < 7; s++) wr16(c, slot_item(s), 0xFFFF);
        // The window's work: shown, unit 7, no slide, fully open, camera 3.
        put(WORK, {1, 7, 0, 0, 8, 0});
        wr32(c, WORK + 8, 0xFFFFFFFF);
        wr32(c, WORK + 12, 3);
    }
    u32 pilot() const { return GlbEnemyPilotRec::at(60); }
    u32 slot_item(u32 s) const { return GlbEnemyVrekRec::at(60) + 36 + 4 * s; }
    // Item `item`: a weapon of that kind and charge need through equipment
    // record `eq`.
    void weapon(u32 item, u16 eq, u8 kind, u8 need) {
        wr16(c, GlbItemRec::at(item) + 32, eq);
        wr8(c, GlbEquipRec::at(eq) + 15, kind);
        wr8(c, GlbEquipRec::at(eq), need);
        if (item < GLB_ITEMS) put_text(GlbItemRec::at(item), "I" + std::to_string(item));
    }
    // The lines of the list frame: what was printed after its text area was
    // set.
    std::vector<Printed> list_prints() {
        fsf.clear();
        call(c, 0, at(W.SNTANALYSEW_Draw), WORK);
        size_t from = 0;
        for (size_t i = 0; i < fsf.size(); i++)
            if (fsf[i].fn == "FSF_SetDispArea") from = i;
        std::vector<Printed> out;
        float x = -1, y = -1;
        for (size_t i = from; i < fsf.size(); i++) {
            const FsfCall& k = fsf[i];
            if (k.fn == "FSF_MoveFocus") x = k.f[0], y = k.f[1];
            if (k.fn == "FSF_Print" || k.fn == "FSF_PrintNum") out.push_back({x, y, k.text});
        }
        return out;
    }
    static void add_line(std::vector<Printed>& v, float& y, const std::string& lead, const std::string& name, s32 n) {
        v.push_back({6, y, lead});
        v.push_back({38, y, name});
        v.push_back({214, y, std::to_string(n)});
        y += 20;
    }
};

TEST_F(AnalysisListsTest, SortListIsAStableInsertionSortBySignedValue) {
    struct Case {
        std::vector<u32> ids;
        std::vector<s32> values;
        s32 count;
        std::vector<u32> sorted;  // the first count entries
        std::vector<s32> values_after;
    } cases[] = {
        {{1, 2, 3}, {7, 5, 3}, 3, {3, 2, 1}, {3, 5, 7}},
        {{10, 11, 12}, {8, 4, 8}, 3, {11, 10, 12}, {4, 8, 8}},
        {{1, 2, 3, 4}, {5, 5, 5, 5}, 4, {1, 2, 3, 4}, {5, 5, 5, 5}},
        {{1, 2, 3}, {1, -1, 0}, 3, {2, 3, 1}, {-1, 0, 1}},
        {{1, 2, 3}, {9, 1, 0}, 2, {2, 1}, {1, 9, 0}},  // only the first count entries
        {{4, 2}, {9, 1}, 1, {4}, {9, 1}},               // below 2: only copied
        {{4, 2}, {9, 1}, 0, {}, {9, 1}},
    };
    const u32 ids = PARTS, values = PARTS + 0x100, sorted = PARTS + 0x200;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        for (size_t i = 0; i < k.ids.size(); i++) {
            wr32(c, ids + 4 * (u32)i, k.ids[i]);
            wr32(c, values + 4 * (u32)i, (u32)k.values[i]);
        }
        for (u32 i = 0; i < 8; i++) wr32(c, sorted + 4 * i, 0xEEEE);
        call(c, 0, at(W.SNTANALYSEW_SortList), ids, values, sorted, (u32)k.count);
        std::vector<u32> got;
        for (s32 i = 0; i < k.count; i++) got.push_back(rd32(c, sorted + 4 * (u32)i));
        EXPECT_EQ(got, k.sorted);
        EXPECT_EQ(rd32(c, sorted + 4 * (u32)k.count), 0xEEEEu);
        std::vector<s32> vals;
        for (size_t i = 0; i < k.values.size(); i++) vals.push_back((s32)rd32(c, values + 4 * (u32)i));
        EXPECT_EQ(vals, k.values_after);
    }
}

TEST_F(AnalysisListsTest, AnAnalysedEnemyListsItsWeaponsChargeAttacksAndTechniques) {
    weapon(101, 1, 2, 1);
    weapon(102, 2, 28, 2);  // kind 28: in neither weapon list
    weapon(103, 3, 35, 3);  // kind 35: a close-combat weapon
    weapon(104, 4, 10, 6);
    weapon(105, 5, 33, 4);
    weapon(106, 6, 5, 1);
    usable = {101, 102, 103};
    wr16(c, slot_item(0), 104);
    wr16(c, slot_item(1), 983);  // no item record: skipped
    wr16(c, slot_item(2), 105);
    wr16(c, slot_item(3), 106);  // beyond the three usable weapons
    // Were item 983 looked up, its bytes would name a kind-10 weapon.
    weapon(983, 7, 10, 0);
    // Fourteen charge attacks and no end mark, costs falling.
    for (u32 k = 0; k < 14; k++) {
        wr16(c, pilot() + 84 + 2 * k, (u16)(20 + k));
        wr8(c, GlbChargeRec::at(20 + k) + 24, (u8)(40 - k));
        put_text(GlbChargeRec::at(20 + k), "C" + std::to_string(20 + k));
    }
    // Techniques a, b, c of TP costs 8, 4, 8.
    const u16 techs[3] = {5, 6, 7};
    const u8 costs[3] = {8, 4, 8};
    for (u32 k = 0; k < 3; k++) {
        wr16(c, pilot() + 28 + 2 * k, techs[k]);
        wr8(c, GlbTechRec::at(techs[k]) + 24, costs[k]);
        put_text(GlbTechRec::at(techs[k]), std::string(1, (char)('a' + k)));
    }

    std::vector<Printed> want;
    float y = 8;
    add_line(want, y, "W", "w:I101", 1);
    add_line(want, y, "W", "w:I103", 3);
    add_line(want, y, "G", "g:I105", 4);
    add_line(want, y, "G", "g:I104", 6);
    for (u32 k = 0; k < 14; k++) add_line(want, y, "C", "c:C" + std::to_string(33 - k), (s32)(27 + k));
    add_line(want, y, "T", "t:b", 4);
    add_line(want, y, "T", "t:a", 8);
    add_line(want, y, "T", "t:c", 8);
    EXPECT_EQ(list_prints(), want);
    ASSERT_EQ(calls_of(W.sobi_buki_jal).size(), 1u);
    EXPECT_EQ(calls_of(W.sobi_buki_jal)[0].a[0], 7u);
    std::vector<std::vector<s32>> regions;
    for (const FsfCall& r : fsf_calls("FSF_SetRegion")) regions.push_back(r.a);
    ASSERT_GE(regions.size(), 2u);
    EXPECT_EQ(regions[regions.size() - 2], (std::vector<s32>{214, 21, 1}));
    EXPECT_EQ(regions.back(), (std::vector<s32>{0, 0, 0}));
}

// Which list a weapon kind joins, at the bounds of the kind ranges: a
// usable weapon of the kind and the same item in weapon slot 0.
TEST_F(AnalysisListsTest, TheWeaponKindDecidesTheList) {
    struct Case {
        u8 kind;
        bool close_combat, other;
    } cases[] = {{0, true, false},   {4, true, false},   {5, false, true},   {26, false, true},
                 {27, false, false}, {30, false, false}, {31, false, true},  {34, false, true},
                 {35, true, false},  {36, false, true},  {37, false, false}, {255, false, false}};
    usable = {101};
    wr16(c, slot_item(0), 101);
    for (const Case& k : cases) {
        SCOPED_TRACE((int)k.kind);
        weapon(101, 1, k.kind, 5);
        std::vector<Printed> want;
        float y = 8;
        if (k.close_combat) add_line(want, y, "W", "w:I101", 5);
        if (k.other) add_line(want, y, "G", "g:I101", 5);
        EXPECT_EQ(list_prints(), want);
    }
}

TEST_F(AnalysisListsTest, OneUsableWeaponExaminesOnlyWeaponSlotZero) {
    weapon(101, 1, 1, 2);
    weapon(104, 4, 10, 6);
    weapon(105, 5, 12, 3);
    usable = {101};
    wr16(c, slot_item(0), 104);
    wr16(c, slot_item(1), 105);
    std::vector<Printed> want;
    float y = 8;
    add_line(want, y, "W", "w:I101", 2);
    add_line(want, y, "G", "g:I104", 6);
    EXPECT_EQ(list_prints(), want);
}

TEST_F(AnalysisListsTest, UnknownOrHiddenEnemiesShowOneTextInPlaceOfTheLists) {
    weapon(101, 1, 1, 2);
    usable = {101};
    struct Case {
        const char* what;
        u16 cls;
        u8 mark;
        const char* text;
    } cases[] = {{"not analysed", 3, 0, "no lists"}, {"analysed, class 8", 8, 1, "hidden lists"},
                 {"analysed, class 9", 9, 1, "hidden lists"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        enemy_kind(60, k.cls, 60, 60);
        GlbEnemyMet.set(c, 60, k.mark);
        calls.clear();
        EXPECT_EQ(list_prints(), (std::vector<Printed>{{6, 8, k.text}}));
        EXPECT_EQ(calls_of(W.sobi_buki_jal).size(), 1u);  // asked whatever the outcome
    }
}
}  // namespace
