#include <cmath>
#include <limits>
#include <string>

#include "support/game/sento/units/sento_party_fixture.h"

class StockUnitsTest : public PartyFixture {
protected:
    using St = GlbStockVrekRec;
    s32 create(u16 item) { return run(S.Naibu_SetStockUnitParts, {(u32)-1, 9, item}); }
};

// Creating takes the first free record; the name is cut at its first
// opening parenthesis and holds at most 17 characters.
TEST_F(StockUnitsTest, CreateNamesTheUnitAfterItsBasePart) {
    struct Case {
        const char* item_name;
        const char* stock_name;
    } cases[] = {
        {"Arm (L)", "Arm "}, {"(Prototype)", ""}, {"Frame", "Frame"}, {"Longername0123456789", "Longername0123456"}};
    St::parts.set(c, St::at(0), 0, 300);  // record 0 in use
    for (u32 n = 0; n < 4; n++) {
        part((u16)(200 + n), (u16)(10 + n), cases[n].item_name);
        EXPECT_EQ(create((u16)(200 + n)), (s32)(n + 1));
        EXPECT_EQ(text(St::at(n + 1)), cases[n].stock_name) << cases[n].item_name;
    }
}

TEST_F(StockUnitsTest, CreateTakesTheBasePartsValues) {
    part_values(part(200, 10, "Frame"), 1200, 40, 30, 20, 15, 25, 0x100);
    u32 s = St::at(0);
    for (u32 b = 0; b < St::SIZE; b++) wr8(c, s + b, 0x77);
    St::parts.set(c, s, 0, 0xFFFF);
    ASSERT_EQ(create(200), 0);
    for (u32 n = 0; n < 3; n++) EXPECT_EQ(St::levels.get(c, s, n), 0);
    EXPECT_EQ(St::charge.get(c, s), 40);
    EXPECT_EQ(St::maxHp.get(c, s), 1200);
    EXPECT_EQ(St::melee.get(c, s), 30);
    EXPECT_EQ(St::shooting.get(c, s), 20);
    EXPECT_EQ(St::armour.get(c, s), 15);
    EXPECT_EQ(St::speed.get(c, s), 25);
    EXPECT_EQ(St::parts.get(c, s, 0), 200);
    for (u32 j = 1; j < 10; j++) EXPECT_EQ(St::parts.get(c, s, j), 0xFFFF);
    for (u32 n = 0; n < 11; n++) EXPECT_EQ(St::colours.get(c, s, n), n < 6 ? 0 : 0x77) << n;
    EXPECT_EQ(St::abilities.get(c, s), 0x100u);
    EXPECT_EQ(St::unitWord.get(c, s), 0u);
}

// Kinds 0-3 fill entries 6-9, kinds 4-8 entries 1-5, each adding the part's
// values at once (charge in 8 bits, the rest in 16); the first part with
// abilities gives them; kind 9 rebuilds the unit on its new base.
TEST_F(StockUnitsTest, FittingFillsTheKindsEntryAndAddsItsValues) {
    part_values(part(200, 10, "Frame"), 1000, 250, 10, 10, 10, 10);
    part_values(part(201, 11, "Leg"), 100, 10, 1, 2, 3, 32767, 0x4);
    part_values(part(202, 12, "Arm"), 50, 0, 0, 0, 0, 0, 0x10);
    ASSERT_EQ(create(200), 0);
    u32 s = St::at(0);
    u8 entry_of_kind[9] = {6, 7, 8, 9, 1, 2, 3, 4, 5};
    for (u32 kind = 0; kind < 9; kind++) {
        EXPECT_EQ(run(S.Naibu_SetStockUnitParts, {0, kind, 201}), 0);
        EXPECT_EQ(St::parts.get(c, s, entry_of_kind[kind]), 201) << kind;
    }
    EXPECT_EQ(run(S.Naibu_SetStockUnitParts, {0, 4, 202}), 0);  // overwrites entry 1
    EXPECT_EQ(St::parts.get(c, s, 1), 202);
    EXPECT_EQ(St::maxHp.get(c, s), 1000 + 9 * 100 + 50);
    EXPECT_EQ(St::charge.get(c, s), (u8)(250 + 90));
    EXPECT_EQ(St::melee.get(c, s), 19);
    EXPECT_EQ(St::speed.get(c, s), (s16)(10 + 9 * 32767));
    EXPECT_EQ(St::abilities.get(c, s), 0x4u);

    St::levels.set(c, s, 1, 3);
    EXPECT_EQ(run(S.Naibu_SetStockUnitParts, {0, 9, 202}), 0);
    EXPECT_EQ(St::parts.get(c, s, 0), 202);
    for (u32 j = 1; j < 10; j++) EXPECT_EQ(St::parts.get(c, s, j), 0xFFFF);
    EXPECT_EQ(St::levels.get(c, s, 1), 0);
    EXPECT_EQ(St::maxHp.get(c, s), 50);
    EXPECT_EQ(text(s), "Arm");
    EXPECT_EQ(St::abilities.get(c, s), 0x10u);
}

// Fitting needs a unit in use and creating a part item and a free record:
// a full table answers -1 and writes nothing (the first pilot record
// follows it).
TEST_F(StockUnitsTest, NoRecordToWriteAnswersMinusOne) {
    part_values(part(200, 10, "Frame"), 100, 1, 2, 3, 4, 5);
    St::parts.set(c, St::at(3), 1, 0x1234);
    EXPECT_EQ(run(S.Naibu_SetStockUnitParts, {3, 4, 200}), -1);
    EXPECT_EQ(St::parts.get(c, St::at(3), 1), 0x1234);
    EXPECT_EQ(run(S.Naibu_SetStockUnitParts, {45, 4, 200}), -1);
    // An item number past the item table (an empty part entry) names no part.
    EXPECT_EQ(create(0xFFFF), -1);
    EXPECT_EQ(St::parts.get(c, St::at(0), 0), 0xFFFF);
    // A kind past the ten fits nothing.
    ASSERT_EQ(create(200), 0);
    s16 hp = St::maxHp.get(c, St::at(0));
    EXPECT_EQ(run(S.Naibu_SetStockUnitParts, {0, 10, 200}), 0);
    for (u32 j = 1; j < 10; j++) EXPECT_EQ(St::parts.get(c, St::at(0), j), 0xFFFF) << j;
    EXPECT_EQ(St::maxHp.get(c, St::at(0)), hp);
    for (u32 k = 0; k < St::COUNT; k++) St::parts.set(c, St::at(k), 0, 300);
    u32 pilot0 = GlbPilotRec::at(0);
    for (u32 b = 0; b < GlbPilotRec::SIZE; b++) wr8(c, pilot0 + b, 0x5A);
    EXPECT_EQ(create(200), -1);
    for (u32 b = 0; b < GlbPilotRec::SIZE; b++) ASSERT_EQ(rd8(c, pilot0 + b), 0x5A) << b;
}

// The single-precision model of the modification gain: p = B x rate / 100,
// value(n) = n x step + n x p, the gain the rise of value(i + 1) over the
// truncated value(i), at least 1.
static s32 kaizo_model(s32 b, s32 i, int kind) {
    const float rate[3] = {10.0f, 5.0f, 8.0f};
    const s32 step[3] = {10, 3, 2};
    auto trunc = [](float x) -> s32 {
        if (x >= 2147483648.0f) return std::numeric_limits<s32>::max();
        if (x <= -2147483648.0f) return std::numeric_limits<s32>::min();
        return (s32)x;
    };
    volatile float p = (float)b * rate[kind];
    p = p / 100.0f;
    volatile float lo = (float)(i * step[kind]) + (float)i * p;
    volatile float hi = (float)((i + 1) * step[kind]) + (float)(i + 1) * p;
    volatile float d = hi - (float)trunc(lo);
    return (double)d >= 1.0 ? trunc(d) : 1;
}

TEST_F(StockUnitsTest, KaizoGainFollowsTheSinglePrecisionModel) {
    struct Case {
        s32 b;
        int kind;
        std::vector<s32> gains;
    } cases[] = {{1000, 0, {110, 110, 110, 110}},
                 {45, 1, {5, 5, 5, 6, 5, 5}},
                 {0, 2, {2, 2, 2}},
                 {-200, 0, {1, 1, 1}},
                 {123, 2, {11, 12, 12, 12, 12}}};
    for (const auto& k : cases)
        for (s32 i = 0; i < (s32)k.gains.size(); i++)
            EXPECT_EQ(run(S.ComonNaibu_CulcKaizoParam, {(u32)k.b, (u32)i, (u32)k.kind}), k.gains[i]) << k.b << " " << i;
    for (s32 b : {1, 7, 33, 99, 333, 777, 1234, 9999, 65535, 1000003, 2000000000, -2000000000})
        for (int kind = 0; kind < 3; kind++)
            for (s32 i = 0; i < 100; i += 7)
                ASSERT_EQ(run(S.ComonNaibu_CulcKaizoParam, {(u32)b, (u32)i, (u32)kind}), kaizo_model(b, i, kind))
                    << b << " " << i << " " << kind;
}

TEST_F(StockUnitsTest, HpUpGrowsInProportion) {
    struct Case {
        s32 cur, max;
        s16 inc;
        s32 want;
    } cases[] = {
        {500, 1000, 110, 555}, {1, 1000, 110, 1}, {1000, 1000, 110, 1110}, {0, 1000, 110, 0}, {333, 999, -99, 301}};
    for (auto k : cases)
        EXPECT_EQ(run(S.ComonNaibu_CulcHpUp, {(u32)k.cur, (u32)k.max, (u32)(u16)k.inc}), k.want) << k.cur;
}

using StockUnitsDeathTest = StockUnitsTest;
TEST_F(StockUnitsDeathTest, HpUpOfAZeroMaximumReachesTheDivideTrap) {
    EXPECT_DEATH(run(S.ComonNaibu_CulcHpUp, {10, 0, 5}), "break at");
}

// The five parameters again from every fitted part and the levels' gains;
// the charge value and the abilities stay.
TEST_F(StockUnitsTest, StockParamSumsPartsAndModificationGains) {
    part_values(part(200, 10, "Frame"), 1000, 5, 45, 45, 7, 0);
    part_values(part(201, 11, "Leg"), 100, 9, 1, 2, 3, 4);
    ASSERT_EQ(create(200), 0);
    u32 s = St::at(0);
    St::parts.set(c, s, 6, 201);
    St::parts.set(c, s, 2, 201);
    St::levels.set(c, s, 0, 2);
    St::levels.set(c, s, 1, 4);
    St::levels.set(c, s, 2, 3);
    St::charge.set(c, s, 77);
    St::abilities.set(c, s, 0x99);
    run(S.ComonNaibu_SetStockUnitParam, {0});
    EXPECT_EQ(St::maxHp.get(c, s), 1200 + 220);
    EXPECT_EQ(St::melee.get(c, s), 47 + 21);  // 5 + 5 + 5 + 6
    EXPECT_EQ(St::shooting.get(c, s), 49 + 21);
    EXPECT_EQ(St::armour.get(c, s), 13);
    EXPECT_EQ(St::speed.get(c, s), 8 + 6);
    EXPECT_EQ(St::charge.get(c, s), 77);
    EXPECT_EQ(St::abilities.get(c, s), 0x99u);

    // A free record has no parts to sum.
    run(S.ComonNaibu_SetStockUnitParam, {5});
    EXPECT_EQ(St::maxHp.get(c, St::at(5)), 0);
}

// The stored values as shown: clamped, the charge value a signed byte; a
// character outside the party shows its maximum HP as its current HP.
TEST_F(StockUnitsTest, VrekParamShowsTheStoredValuesClamped) {
    u32 v = GlbVrekRec::at(3);
    GlbVrekRec::maxHp.set(c, v, 12000);
    GlbVrekRec::charge.set(c, v, 200);
    GlbVrekRec::melee.set(c, v, 1500);
    GlbVrekRec::shooting.set(c, v, -4);
    GlbVrekRec::armour.set(c, v, 321);
    GlbVrekRec::speed.set(c, v, 999);
    u32 out = scratch(28);
    auto values = [&] {
        std::vector<s32> r;
        for (u32 k = 0; k < 7; k++) r.push_back(ld<s32>(c, out + 4 * k));
        return r;
    };
    run(S.ComonNaibu_GetVrekParam, {3, out, 0});
    EXPECT_EQ(values(), (std::vector<s32>{9999, 9999, 0, 999, 0, 321, 999}));
    party(2, 4, 3, 4321);
    run(S.ComonNaibu_GetVrekParam, {3, out, 0});
    EXPECT_EQ(values()[0], 4321);

    u32 s = St::at(7);
    St::maxHp.set(c, s, 800);
    St::charge.set(c, s, 60);
    St::speed.set(c, s, 12);
    run(S.ComonNaibu_GetVrekParam, {7, out, 1}, 1);
    EXPECT_EQ(values(), (std::vector<s32>{800, 800, 60, 0, 0, 0, 12}));
}

// Pilot ailment 5 halves a value before ailment 4's 30 %; the ability
// bonus is reckoned on the stored value; ailments count only for a member.
TEST_F(StockUnitsTest, CharaValuesApplyAilmentsAndAbilities) {
    u32 p = GlbPilotRec::at(2);
    GlbPilotRec::melee.set(c, p, 101);
    GlbPilotRec::shooting.set(c, p, 50);
    GlbPilotRec::reaction.set(c, p, 100);
    GlbPilotRec::intelligence.set(c, p, -9);
    GlbPilotRec::spirit.set(c, p, 200);
    u32 v = GlbVrekRec::at(2);
    struct Case {
        u16 ailments;
        u32 abilities;
        s32 melee, shooting, reaction, intelligence, spirit;
    } cases[] = {
        {0x00, 0x0000, 101, 50, 100, -9, 200}, {0x10, 0x1000, 71, 35, 80, -7, 140},
        {0x20, 0x3000, 51, 25, 70, -5, 100},   {0x30, 0x0C00, 51, 25, 50, -5, 140},
        {0x00, 0x0400, 101, 50, 100, -9, 220},
    };
    for (auto k : cases) {
        party(0, 1, 2);
        GlbPartyMemberRec::charJyotai.set(c, GlbPartyMemberRec::at(1), k.ailments);
        GlbVrekRec::abilities.set(c, v, k.abilities);
        EXPECT_EQ(run(S.ComonNaibu_GetCharaKakuto, {2}), k.melee) << k.ailments << " " << k.abilities;
        EXPECT_EQ(run(S.ComonNaibu_GetCharaShageki, {2}), k.shooting);
        EXPECT_EQ(run(S.ComonNaibu_GetCharaHanno, {2}), k.reaction);
        EXPECT_EQ(run(S.ComonNaibu_GetCharaChiryoku, {2}), k.intelligence);
        EXPECT_EQ(run(S.ComonNaibu_GetCharaSeishin, {2}), k.spirit);
    }
    // Outside the party the member's ailment bits are not read.
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(1), 0xFF);
    EXPECT_EQ(run(S.ComonNaibu_GetCharaKakuto, {2}), 101);
}

TEST_F(StockUnitsTest, CharaParamClampsTheFiveValues) {
    u32 p = GlbPilotRec::at(5);
    GlbPilotRec::melee.set(c, p, 1500);
    GlbPilotRec::shooting.set(c, p, -3);
    GlbPilotRec::reaction.set(c, p, 400);
    GlbPilotRec::intelligence.set(c, p, 12);
    GlbPilotRec::spirit.set(c, p, 999);
    GlbVrekRec::abilities.set(c, GlbVrekRec::at(5), 0x800);
    party(1, 2, 5);
    GlbPartyMemberRec::charJyotai.set(c, GlbPartyMemberRec::at(2), 0x30);
    u32 out = scratch(20);
    run(S.ComonNaibu_GetCharaParam, {5, out}, 1);
    s32 want[5] = {750, 0, 200, 6, 699};
    for (u32 k = 0; k < 5; k++) EXPECT_EQ(ld<s32>(c, out + 4 * k), want[k]) << k;
}
