// The charge support patterns: the one candidate per list, the revise
// flag's refusal, charge attack 29 in the first pass, single against group
// items by the number of hurt units, the weapon of the sub-list, and the
// triggers of the three pattern routines.
#include <set>

#include "support/game/sento/ai/sento_ai_pattern_fixture.h"

namespace {

class ChargeSupportTest : public PatternFixture {
protected:
    void SetUp() override {
        PatternFixture::SetUp();
        make_work(3);
        e = entry(0), cmd = command(0);
        fake(fn(S.BLGF_LogicReviseSetFlag), [this](EeCtx* c) { ret(c, refused.count(arg<u16>(c, 0)) ? 0 : 1); },
             "BLGF_LogicReviseSetFlag");
        // Charge attack 60 aims at the whole enemy side; the others set no target.
        fake(fn(S.BLGF_LogicReviseTarget), [](EeCtx* c) {
            if (BlgfChargeItem::id.get(c, arg(c, 1)) == 60) BlgfLogicCommand::target.set(c, arg(c, 2), BLGF_ALL_ENEMIES);
            ret(c, 1);
        }, "BLGF_LogicReviseTarget");
        fake(fn(S.BLGF_PercentTest), [this](EeCtx* c) { ret(c, chance_hits ? 1 : 0); }, "BLGF_PercentTest");
        for (u32 i = 0; i < 3; i++) BlgfLogicData::hpPercent.set(c, entry(i), 100);
    }
    s32 select(s32 list) { return run(S.BLGF_SelectSupportCharge, {e, cmd, (u32)list}); }
    u16 cmd_id() { return BlgfLogicCommand::id.get(c, cmd); }
    void expect_untouched() {
        EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 0u);
        EXPECT_EQ(cmd_id(), 0xFFFFu);
        EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 5u);
    }
    u32 e = 0, cmd = 0;
    std::set<u16> refused;
    bool chance_hits = true;
};

TEST_F(ChargeSupportTest, EachListOffersItsFirstSingleItemOnly) {
    charge_item(e, 7, 70, 2);  // a group item before the single ones
    charge_item(e, 7, 50, 1);
    charge_item(e, 7, 51, 1);  // usable, but not the candidate
    charge_item(e, 8, 61, 2);
    charge_item(e, 8, 60, 2);
    refused = {50};
    EXPECT_EQ(select(-1), 1);
    EXPECT_EQ(cmd_id(), 61u);  // list 8's first group item
    EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), 3u);
    EXPECT_EQ(BlgfLogicCommand::cls.get(c, cmd), 2u);
    EXPECT_EQ(BlgfLogicCommand::decision.get(c, cmd), 6u);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), BLGF_NO_TARGET);  // its rule sets none
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0xFFFFu);           // no sub-list
    EXPECT_EQ(calls_to(fn(S.BLGF_LogicReviseSetFlag)).size(), 2u);
}

TEST_F(ChargeSupportTest, TheGivenListAlone) {
    charge_item(e, 7, 60, 2);
    charge_item(e, 3, 33, 1);
    EXPECT_EQ(select(3), 1);
    EXPECT_EQ(cmd_id(), 33u);
    BlgfLogicCommand::reset(c, cmd);
    EXPECT_EQ(select(4), 0);
    expect_untouched();
    // A number past the eleven lists names none (list 11 would be read
    // from the bytes behind the entry's lists).
    wr32(c, BlgfLogicData::charges(e, 11), 1);
    EXPECT_EQ(select(11), 0);
    expect_untouched();
}

TEST_F(ChargeSupportTest, RefusesAServedUnitAndAttack29InTheFirstPass) {
    charge_item(e, 7, 29, 1);
    charge_item(e, 9, 60, 2);
    EXPECT_EQ(select(-1), 1);
    EXPECT_EQ(cmd_id(), 60u);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), BLGF_ALL_ENEMIES);
    BlgfLogicCommand::reset(c, cmd);
    BlgfWork::variant.set(c, w, 1);
    EXPECT_EQ(select(-1), 1);
    EXPECT_EQ(cmd_id(), 29u);
    BlgfLogicCommand::reset(c, cmd);
    BlgfLogicData::aimed.set(c, e, 0x2);
    EXPECT_EQ(select(-1), 0);
    expect_untouched();
}

TEST_F(ChargeSupportTest, WeaponOfTheSubListKeepsBitZeroOfItsFlag) {
    charge_item(e, 8, 44, 1, 255, 2);
    sub_weapon(e, 8, 2, 0x0123, 3);
    sub_weapon(e, 8, 2, 0x0456, 0);
    EXPECT_EQ(select(-1), 1);
    EXPECT_EQ(BlgfLogicCommand::id2.get(c, cmd), 0x8123u);
}

TEST_F(ChargeSupportTest, HealSelfFiresAtItsThreshold) {
    charge_item(e, 9, 45, 1);
    u32 r = rule(40, 30);
    BlgfLogicData::hpPercent.set(c, e, 41);
    EXPECT_EQ(run(S.BLGF_LogicChargeHealSelf, {e, r, cmd}), 0);
    EXPECT_TRUE(calls_to(fn(S.BLGF_PercentTest)).empty());
    BlgfLogicData::hpPercent.set(c, e, 40);
    chance_hits = false;
    EXPECT_EQ(run(S.BLGF_LogicChargeHealSelf, {e, r, cmd}), 0);
    auto tests = calls_to(fn(S.BLGF_PercentTest));
    ASSERT_EQ(tests.size(), 1u);
    EXPECT_EQ(tests[0].a[0], 100u);
    EXPECT_EQ(tests[0].a[1], 30u);
    expect_untouched();
    chance_hits = true;
    EXPECT_EQ(run(S.BLGF_LogicChargeHealSelf, {e, r, cmd}), 1);
    EXPECT_EQ(cmd_id(), 45u);
    // Nothing usable: declined.
    BlgfLogicCommand::reset(c, cmd);
    refused = {45};
    EXPECT_EQ(run(S.BLGF_LogicChargeHealSelf, {e, r, cmd}), 0);
}

TEST_F(ChargeSupportTest, HealAllyTakesGroupItemsForTwoHurtUnits) {
    u32 r = rule(50, 100);
    charge_item(e, 7, 29, 1);  // taken even in the first pass
    charge_item(e, 7, 60, 2);
    charge_item(e, 8, 48, 1);  // a list without group items
    struct { std::vector<u32> hurt; u32 served; std::set<u16> refused; s32 want; u16 want_id; } cases[] = {
        {{}, 0, {}, 0, 0xFFFF},
        {{2}, 0, {}, 1, 29},
        {{1, 2}, 0, {}, 1, 60},
        {{1, 2}, 0, {60}, 1, 48},   // list 7 refused: list 8's single item stands in
        {{0, 2}, 1u << 2, {}, 1, 29},  // a served unit is not counted...
        {{0}, 1u << 0, {}, 0, 0xFFFF},  // ...and the acting unit's own mark only keeps it out of the count
    };
    for (auto& k : cases) {
        for (u32 i = 0; i < 3; i++) {
            bool hurt = std::find(k.hurt.begin(), k.hurt.end(), i) != k.hurt.end();
            BlgfLogicData::hpPercent.set(c, entry(i), hurt ? 50 : 51);
            BlgfLogicData::aimed.set(c, entry(i), k.served & (1u << i) ? 0x2 : 0);
        }
        refused = k.refused;
        BlgfLogicCommand::reset(c, cmd);
        size_t draws = calls_to(fn(S.BLGF_PercentTest)).size();
        EXPECT_EQ(run(S.BLGF_LogicChargeHealAlly, {e, r, cmd}), k.want) << k.hurt.size();
        EXPECT_EQ(cmd_id(), k.want_id) << k.hurt.size();
        EXPECT_EQ(calls_to(fn(S.BLGF_PercentTest)).size() - draws, k.want ? 1u : 0u);
    }
    // With the acting unit served but an ally hurt, the acting unit still decides.
    BlgfLogicData::aimed.set(c, e, 0x2);
    BlgfLogicData::hpPercent.set(c, entry(1), 10);
    BlgfLogicCommand::reset(c, cmd);
    EXPECT_EQ(run(S.BLGF_LogicChargeHealAlly, {e, r, cmd}), 1);
}

TEST_F(ChargeSupportTest, SpendChargeSetsTheLevelAndDeclines) {
    u32 r = rule(25, 0);
    BlgfLogicData::charge.set(c, e, -3);
    BlgfLogicData::usableCharge.set(c, e, 2);
    BlgfLogicData::hpPercent.set(c, e, 26);
    EXPECT_EQ(run(S.BLGF_LogicSpendChargeAtLowHp, {e, r, cmd}), 0);
    EXPECT_EQ(BlgfLogicData::usableCharge.get(c, e), 2);
    BlgfLogicData::hpPercent.set(c, e, 25);
    EXPECT_EQ(run(S.BLGF_LogicSpendChargeAtLowHp, {e, r, cmd}), 0);
    EXPECT_EQ(BlgfLogicData::usableCharge.get(c, e), -3);
    EXPECT_TRUE(calls_to(fn(S.BLGF_PercentTest)).empty());
}

}  // namespace
