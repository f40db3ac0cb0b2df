// The weapon kind tables: a weapon's equipment kind picks the display
// answer and the motion rule; the both-hands rule and the selections.
#include "game/main/core/glb_data.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
class WeaponKindsTest : public PlaybackFixture {
protected:
    // Item `item` is a weapon of equipment kind `kind` (its master row is
    // item - 300).
    void weapon(u16 item, u8 kind) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(item - 300));
        GlbEquipRec::category.set(c, GlbEquipRec::at(item - 300u), kind);
    }
    // The rule of kind k (the table word k - 5 may lie outside the table).
    void rule(s32 kind, const Off& label) { wr32(c, at(S.SesWeaponMotionTbl) + 4 * (u32)(kind - 5), at(label)); }
    s32 motion(u32 w, u32 pair = 0, s32 def = -7) {
        return run(S.SES_GetWeaponMotionNo, {0xDEAD, w, pair, (u32)def});
    }
    void rows(const Off& row, u32 n) {
        Off* r = const_cast<Off*>(&row);
        saved_ = {r, r->off};
        r->off = n;
    }
    void TearDown() override {
        if (saved_.first) saved_.first->off = saved_.second;
        PlaybackFixture::TearDown();
    }

private:
    std::pair<Off*, u32> saved_{nullptr, 0};
};

TEST_F(WeaponKindsTest, KindCheckAnswersFromTheTableForKinds5To34) {
    u32 t = at(S.SesWeaponKindTbl);
    for (u32 k = 0; k < 30; k++) wr8(c, t + k, k % 2);
    wr8(c, t - 1, 1);  // around the table: never read
    wr8(c, t + 30, 1);
    struct Case {
        u8 kind;
        s32 answer;
    } cases[] = {{4, 0}, {5, 0}, {6, 1}, {33, 0}, {34, 1}, {35, 0}};
    for (const Case& k : cases) {
        weapon(500, k.kind);
        EXPECT_EQ(run(S.SES_WeaponKindCheck, {500}), k.answer) << (int)k.kind;
        EXPECT_EQ(run(S.SES_WeaponKindCheck, {0x8000 | 500}), k.answer) << (int)k.kind;
    }
}

TEST_F(WeaponKindsTest, MotionRulesOfTheKinds) {
    rule(4, S.SesWeaponRule40);  // around the table: never read
    rule(35, S.SesWeaponRule40);
    struct Case {
        u8 kind;
        const Off* label;
        s32 motion;
    } cases[] = {
        {5, &S.SesWeaponRule40, 40},       {6, &S.SesWeaponRule45, 45},  {7, &S.SesWeaponRule49, 49},
        {8, &S.SesWeaponRule64, 64},       {9, &S.SesWeaponRule69, 69},  {10, &S.SesWeaponRuleDefault, -7},
        {4, nullptr, -7},                  {35, nullptr, -7},            {0, nullptr, -7},
        {21, &S.SesWeaponRuleBothHands, -7},  // not a both-hands kind
    };
    for (const Case& k : cases) {
        if (k.label) rule(k.kind, *k.label);
        weapon(500, k.kind);
        EXPECT_EQ(motion(500), k.motion) << (int)k.kind;
    }
}

TEST_F(WeaponKindsTest, BothHandsTableWithBit15) {
    struct Case {
        u8 kind;
        s32 same, first, second;
    } cases[] = {
        {17, 58, 50, 52}, {18, 59, 51, 53}, {19, 60, 54, 56}, {20, 61, 55, 57},
        {31, 58, 50, 52}, {32, 59, 51, 53}, {33, 60, 54, 56}, {34, 61, 55, 57},
    };
    for (const Case& k : cases) {
        rule(k.kind, S.SesWeaponRuleBothHands);
        weapon(500, k.kind);
        EXPECT_EQ(motion(500, 500), k.same) << (int)k.kind;
        EXPECT_EQ(motion(0x8000 | 500, 0x8000 | 500), k.same) << (int)k.kind;
        EXPECT_EQ(motion(500, 501), k.first) << (int)k.kind;
        EXPECT_EQ(motion(500, 0x8000 | 500), k.first) << (int)k.kind;  // bit 15 makes another weapon
        EXPECT_EQ(motion(0x8000 | 500, 500), k.second) << (int)k.kind;
        EXPECT_EQ(motion(0x8000 | 500, 0), k.second) << (int)k.kind;
    }
}

TEST_F(WeaponKindsTest, SelectionsByTheWeaponsRow) {
    rows(S.SesWeaponMotionSelTbl_rows, 10);
    u32 sel = at(S.SesWeaponMotionSelTbl);
    wr8(c, sel + 3, 7);   // item 415
    wr8(c, sel + 4, 6);   // item 416
    wr8(c, sel - 2, 7);   // before the table: no row of item 410
    wr8(c, sel + 10, 7);  // item 422, past the rows
    rule(12, S.SesWeaponRuleSel64);
    rule(13, S.SesWeaponRuleSel65);
    struct Case {
        u16 item;
        s32 first, second;
    } cases[] = {{415, 64, 65}, {416, 62, 63}, {410, 62, 63}, {422, 62, 63}};
    for (const Case& k : cases) {
        weapon(k.item, 12);
        EXPECT_EQ(motion(k.item), k.first) << k.item;
        EXPECT_EQ(motion(0x8000 | k.item), k.first) << k.item;
        weapon(k.item, 13);
        EXPECT_EQ(motion(k.item), k.second) << k.item;
    }
}
}  // namespace
