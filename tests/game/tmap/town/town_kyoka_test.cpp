/*
 * Checks the routines that upgrade a unit: the cost of the next step, the preview of its result
 * and the steps themselves. A unit's body item leads through its item record to a part record,
 * whose values are the bases of the gains. Preview and steps hand base, current level and kind to
 * a hooked gain service and add its answer to the unit's value; the armour step works out its
 * amount without one. A step stores the sum and raises one of three level bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/town/town_fixture.h"

namespace {
using V = GlbVrekRec;
using S = GlbStockVrekRec;
using P = GlbPartsRec;

class TownKyokaTest : public TownFixture {
protected:
    static constexpr u32 OUT = 0x1ECA000, REQ = 0x1ECA100;
    static constexpr u16 BODY = 120, PART = 33;

    void SetUp() override {
        TownFixture::SetUp();
        // Eight targets, as many as the levels with a price: the cost cases below price levels 0
        // to 7 and expect -1 from level 8 on.
        jump_table(T, T.KyokaCostTable_hi,
                   {&T.TownNaibu_VrekKyokaCostLevel_d0, &T.TownNaibu_VrekKyokaCostLevel_d8,
                    &T.TownNaibu_VrekKyokaCostLevel_e4, &T.TownNaibu_VrekKyokaCostLevel_ec,
                    &T.TownNaibu_VrekKyokaCostLevel_118, &T.TownNaibu_VrekKyokaCostLevel_13c,
                    &T.TownNaibu_VrekKyokaCostLevel_160, &T.TownNaibu_VrekKyokaCostLevel_18c});
        GlbItemRec::index.set(c, GlbItemRec::at(BODY), PART);
    }
    // A unit record (character or stock) with the body item and its levels.
    u32 unit(bool stock, u32 no, std::vector<u8> levels) {
        u32 rec = stock ? S::at(no) : V::at(no);
        (stock ? S::parts : V::parts).set(c, rec, BODY);
        // The character record's field is used for stock records too, so both layouts must keep
        // the levels at the same offset; only the parts field is picked by record kind. The vector
        // needs at least three entries.
        for (u32 k = 0; k < 3; k++) V::levels.set(c, rec, k, levels[k]);
        return rec;
    }
    std::vector<s32> costs() { return {(s32)rd32(c, OUT), (s32)rd32(c, OUT + 4), (s32)rd32(c, OUT + 8)}; }
    // The gain service answers gains[base]; its calls' (base, level, kind).
    std::map<s32, s32> gains;
    // The map is read when the service is called, so a test can change a gain after hooking; a
    // base that is not listed answers 0.
    u32 gain_service(const Off& jal) {
        return hook(T, jal, [this](EeCtx* c) { ret(c, gains[arg<s32>(c, 0)]); });
    }
    static std::vector<s64> abc(const FakeCall& k) { return {(s64)k.a[0], (s64)k.a[1], (s64)k.a[2]}; }
};

TEST_F(TownKyokaTest, EachLevelsStepCostsItsShareOfTheBodysPriceAndTheTopLevelCostsMinusOne) {
    struct Case {
        s32 price;
        std::vector<u8> levels;
        std::vector<s32> want;
    };
    // Levels 0 to 7 cost 5, 7.5, 10, 15, 20, 25, 30 and 40 percent, cut toward zero: 999 at level
    // 1 is 74.925 and gives 74, -999 at level 5 is -249.75 and gives -249.
    const Case cases[] = {
        {1000, {0, 1, 2}, {50, 75, 100}},  {1000, {3, 4, 5}, {150, 200, 250}}, {1000, {6, 7, 8}, {300, 400, -1}},
        {1000, {0, 5, 8}, {50, 250, -1}},  {999, {1, 1, 9}, {74, 74, -1}},     {-1000, {5, 0, 1}, {-250, -50, -75}},
        {-999, {5, 6, 7}, {-249, -299, -399}},
    };
    for (const Case& k : cases) {
        GlbItemRec::price.set(c, GlbItemRec::at(BODY), k.price);
        unit(false, 0, k.levels);
        EXPECT_EQ(run_in(T, T.TownNaibu_VrekKyokaCostLevel, {0, 3, OUT}), 24);
        EXPECT_EQ(costs(), k.want) << k.price << " at " << (u32)k.levels[0];
    }
}

TEST_F(TownKyokaTest, ANegativeUnitNumberPricesTheStockRecordItComplements) {
    GlbItemRec::price.set(c, GlbItemRec::at(BODY), 1000);
    GlbItemRec::price.set(c, GlbItemRec::at(BODY + 1), 2000);
    unit(true, 0, {0, 1, 2});
    unit(true, 4, {0, 0, 0});
    S::parts.set(c, S::at(4), BODY + 1);
    // Character 0 gets other levels, so reading its record in place of stock record 0 would give
    // 400 three times.
    unit(false, 0, {7, 7, 7});
    run_in(T, T.TownNaibu_VrekKyokaCostLevel, {(u32)-1, 0, OUT});
    EXPECT_EQ(costs(), (std::vector<s32>{50, 75, 100}));
    run_in(T, T.TownNaibu_VrekKyokaCostLevel, {0xFFFFu - 4, 0, OUT});  // ~4 as a 16-bit number
    // Stock record 4 holds the body priced 2000 at level 0, and 5 percent of that is 100.
    EXPECT_EQ(costs(), (std::vector<s32>{100, 100, 100}));
    run_in(T, T.TownNaibu_VrekKyokaCostLevel, {0, 0, OUT});
    EXPECT_EQ(costs(), (std::vector<s32>{400, 400, 400}));
}

// The preview hands the sums to the limit service, which here caps HP
// (its kind 1) at 9999 and the others at 999.
TEST_F(TownKyokaTest, ThePreviewGivesTheLimitedSumsOfEachKindAndNothingForOtherKinds) {
    // In order the calls for HP, speed, melee and shooting; gain_fns and gain_calls keep the same
    // order.
    const Off* gain_jals[] = {
        &T.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_jal, &T.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_2_jal,
        &T.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_3_jal, &T.TownNaibu_GetVrekKaizoParam_CulcKaizoParam_4_jal};
    struct Case {
        s8 kind;
        std::vector<s32> want;
        std::vector<std::vector<s64>> gain_calls;  // (base, level, kind) at each call word in turn
    };
    // Level bytes 2, 3 and 4 serve HP, attack and speed. Kind 0 gives 9990 + 20 = 10010, limited
    // to 9999; kind 2 gives 995 + 5 = 1000, limited to 999. Kind 3 fills both words, 200 + 10 =
    // 210 and 990 + 30 = 1020, limited to 999, and asks the gain service for its kind 1. A kind
    // with a single result puts -1 in the second word.
    const Case cases[] = {
        {0, {9999, -1}, {{500, 2, 0}, {}, {}, {}}},
        {2, {999, -1}, {{}, {40, 4, 2}, {}, {}}},
        {3, {210, 999}, {{}, {}, {60, 3, 1}, {80, 3, 1}}},
        {1, {0x77, 0x77}, {{}, {}, {}, {}}},
        {5, {0x77, 0x77}, {{}, {}, {}, {}}},
    };
    for (const Case& k : cases) {
        gains = {{500, 20}, {40, 5}, {60, 10}, {80, 30}};
        std::vector<u32> gain_fns;
        for (const Off* jal : gain_jals) gain_fns.push_back(gain_service(*jal));
        auto limit = [](EeCtx* c) {
            s32 v = arg<s32>(c, 0), cap = arg(c, 1) == 1 ? 9999 : 999;
            ret(c, v > cap ? cap : v);
        };
        hook(T, T.TownNaibu_GetVrekKaizoParam_MakeParam_jal, limit);
        hook(T, T.TownNaibu_GetVrekKaizoParam_MakeParam_2_jal, limit);
        hook(T, T.TownNaibu_GetVrekKaizoParam_MakeParam_3_jal, limit);
        u32 rec = unit(true, 6, {2, 3, 4});
        P::hp.set(c, P::at(PART), 500), P::speed.set(c, P::at(PART), 40);
        P::melee.set(c, P::at(PART), 60), P::shooting.set(c, P::at(PART), 80);
        V::maxHp.set(c, rec, 9990), V::speed.set(c, rec, 995), V::melee.set(c, rec, 200), V::shooting.set(c, rec, 990);
        TownNaibu_KaizoReq::recNo.set(c, REQ, 6);
        TownNaibu_KaizoReq::stock.set(c, REQ, 1);
        TownNaibu_KaizoReq::kind.set(c, REQ, k.kind);
        // Kinds 1 and 5 must leave both words as they are, so a marker stands there beforehand.
        wr32(c, OUT, 0x77), wr32(c, OUT + 4, 0x77);
        run_in(T, T.TownNaibu_GetVrekKaizoParam, {REQ, OUT});
        EXPECT_EQ((std::vector<s32>{(s32)rd32(c, OUT), (s32)rd32(c, OUT + 4)}), k.want) << (int)k.kind;
        for (size_t j = 0; j < gain_fns.size(); j++) {
            std::vector<FakeCall> got = calls_to(gain_fns[j]);
            ASSERT_EQ(got.size(), k.gain_calls[j].empty() ? 0u : 1u) << (int)k.kind << " word " << j;
            if (!got.empty()) {
                EXPECT_EQ(abc(got[0]), k.gain_calls[j]) << (int)k.kind;
            }
        }
    }
}

TEST_F(TownKyokaTest, AnHpStepOnACharacterRaisesItsMembersHpAndReturnsTheMaximumCappedAt9999) {
    u32 gain = gain_service(T.TownNaibu_HpKaizo_CulcKaizoParam_jal);
    // Scales the current HP with the maximum: 500 * (1000 + 100) / 1000 = 550, so a half-full unit
    // stays half full. The old maximum must not be 0.
    u32 up = hook(T, T.TownNaibu_HpKaizo_CulcHpUp_jal, [](EeCtx* c) {
        ret(c, arg<s32>(c, 0) * (arg<s32>(c, 1) + arg<s32>(c, 2)) / arg<s32>(c, 1));
    });
    P::hp.set(c, P::at(PART), 300);
    gains[300] = 100;
    u32 rec = unit(false, 4, {3, 0, 0});
    V::maxHp.set(c, rec, 1000);
    for (u32 m = 0; m < 6; m++) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), m == 2 ? 4 : 0xFF);
    GlbPartyMemberRec::hp.set(c, GlbPartyMemberRec::at(2), 500);
    EXPECT_EQ(run_in(T, T.TownNaibu_HpKaizo, {4, 0}), 1100);
    EXPECT_EQ(GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(2)), 550);
    EXPECT_EQ(V::maxHp.get(c, rec), 1100);
    EXPECT_EQ(V::levels.get(c, rec, 0), 4);
    ASSERT_EQ(calls_to(gain).size(), 1u);
    EXPECT_EQ(abc(calls_to(gain)[0]), (std::vector<s64>{300, 3, 0}));
    // The service must get the old maximum 1000, not the raised 1100, or the ratio would be wrong.
    EXPECT_EQ(abc(calls_to(up)[0]), (std::vector<s64>{500, 1000, 100}));

    gains[300] = 9000;  // 1100 + 9000 = 10100: stored, 9999 returned
    EXPECT_EQ(run_in(T, T.TownNaibu_HpKaizo, {4, 0}), 9999);
    EXPECT_EQ(V::maxHp.get(c, rec), 10100);

    // Without a member record nothing changes.
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(2), 0xFF);
    EXPECT_EQ(run_in(T, T.TownNaibu_HpKaizo, {4, 0}), -1);
    EXPECT_EQ(V::maxHp.get(c, rec), 10100);
    EXPECT_EQ(V::levels.get(c, rec, 0), 5);
}

TEST_F(TownKyokaTest, TheOtherStepsRaiseTheirParametersAndLevelsOnEitherRecord) {
    struct Case {
        const char* what;
        bool stock;
        const Off& fn;
        const Off& gain_jal;
        s32 gain;
        u32 level;        // the level byte the step raises
        s32 want;         // v0
        s16 melee, shooting, armour, speed, maxHp;  // afterwards
    };
    // HP and speed sums are stored whole and only the returned value is limited: 9990 + 20 stores
    // 10010 and returns 9999, 400 + 700 stores 1100 and returns 999.
    const Case cases[] = {
        {"stock HP", true, T.TownNaibu_HpKaizo, T.TownNaibu_HpKaizo_CulcKaizoParam_2_jal, 20, 0, 9999, 100, 200, 300, 400, 10010},
        {"speed", false, T.TownNaibu_UndoKaizo, T.TownNaibu_UndoKaizo_CulcKaizoParam_jal, 700, 2, 999, 100, 200, 300, 1100, 9990},
        {"stock speed", true, T.TownNaibu_UndoKaizo, T.TownNaibu_UndoKaizo_CulcKaizoParam_2_jal, 5, 2, 405, 100, 200, 300, 405, 9990},
        {"armour", true, T.TownNaibu_SokoKaizo, T.TownNaibu_SokoKaizo, 0, 1, 300 - 4, 100, 200, 300 - 4, 400, 9990},
    };
    for (const Case& k : cases) {
        u32 gain = 0;
        // The armour case names the step itself as its gain call, which marks that there is no
        // service to hook; gain then stays 0 and the call count is skipped.
        if (&k.gain_jal != &k.fn) gain = hook(T, k.gain_jal, [&](EeCtx* c) { ret(c, k.gain); });
        u32 rec = unit(k.stock, 1, {1, 2, 3});
        V::melee.set(c, rec, 100), V::shooting.set(c, rec, 200), V::armour.set(c, rec, 300), V::speed.set(c, rec, 400);
        V::maxHp.set(c, rec, 9990);
        P::armour.set(c, P::at(PART), -49);  // a tenth toward zero: -4
        // Only the low byte of the second argument picks the record: 0x100 means a character,
        // 0x101 a stock unit.
        EXPECT_EQ(run_in(T, k.fn, {1, k.stock ? 0x101u : 0x100u}), k.want) << k.what;
        EXPECT_EQ((std::vector<s16>{V::melee.get(c, rec), V::shooting.get(c, rec), V::armour.get(c, rec),
                                    V::speed.get(c, rec), V::maxHp.get(c, rec)}),
                  (std::vector<s16>{k.melee, k.shooting, k.armour, k.speed, k.maxHp}))
            << k.what;
        for (u32 lv = 0; lv < 3; lv++) EXPECT_EQ(V::levels.get(c, rec, lv), 1 + lv + (lv == k.level)) << k.what;
        if (gain) {
            EXPECT_EQ(calls_to(gain).size(), 1u) << k.what;
        }
    }
}

TEST_F(TownKyokaTest, AnAttackStepGainsMeleeAndShootingAtTheOldLevelAndReturnsThemUnlimited) {
    u32 melee = hook(T, T.TownNaibu_KogekiKaizo_CulcKaizoParam_jal, [](EeCtx* c) { ret(c, 900); });
    u32 shooting = hook(T, T.TownNaibu_KogekiKaizo_CulcKaizoParam_2_jal, [](EeCtx* c) { ret(c, 50); });
    P::melee.set(c, P::at(PART), 61), P::shooting.set(c, P::at(PART), 62);
    u32 rec = unit(false, 2, {0, 6, 0});
    V::melee.set(c, rec, 200), V::shooting.set(c, rec, 300);
    run_in(T, T.TownNaibu_KogekiKaizo, {2, 0, OUT});
    // 200 + 900 = 1100 comes back whole, where the speed step returns at most 999.
    EXPECT_EQ((s32)rd32(c, OUT), 1100);
    EXPECT_EQ((s32)rd32(c, OUT + 4), 350);
    EXPECT_EQ(V::levels.get(c, rec, 1), 7);
    // Both calls get level 6 although the byte ends at 7, so neither may use the level after it is
    // raised.
    EXPECT_EQ(abc(calls_to(melee)[0]), (std::vector<s64>{61, 6, 1}));
    EXPECT_EQ(abc(calls_to(shooting)[0]), (std::vector<s64>{62, 6, 1}));
}

}  // namespace
