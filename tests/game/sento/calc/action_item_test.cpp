#include <map>
#include <set>

#include "support/game/sento/calc/sento_action_fixture.h"

// Items: n's usable-item record n - 800 with its battle kind, range, codes
// and used-up byte. Effect code k runs handler k with a chance of 100 (code
// 60: chance 0); pending bit b stands for ailment code b + 100 (inflict)
// and b + 150 (cure), so a fake can tell them apart.
class ActionItemTest : public ActionFixture {
protected:
    std::set<u32> invalid;
    std::map<s32, s32> answer;  // by ailment code: the setter's answer (1 by default)
    s32 usable = 0;
    void item(u16 n, u8 kind, u8 range, u8 code0 = 0xFF, u8 code1 = 0xFF, u8 used_up = 1) {
        u32 x = GlbUseItemRec::at(n - 800);
        GlbItemRec::index.set(c, GlbItemRec::at(n), (u16)(n - 800));
        GlbUseItemRec::itemKind.set(c, x, kind);
        GlbUseItemRec::targetKind.set(c, x, range);
        GlbUseItemRec::effect.set(c, x, 0, code0);
        GlbUseItemRec::effect.set(c, x, 1, code1);
        GlbUseItemRec::usedUp.set(c, x, used_up);
    }
    void SetUp() override {
        ActionFixture::SetUp();
        for (u32 k = 0; k < 67; k++) {
            // Code k runs handler k, codes 0 and 57-66 handler 56 (nothing).
            jump_table(S.ItemEffectHandlerTbl, ITEM_EFFECT_CASES, {k >= 1 && k <= 56 ? k : 56}, k);
            wr8(c, at(S.ItemEffectChanceTbl) + k, k == 60 ? 0 : 100);
        }
        for (u32 b = 0; b < 32; b++) {
            wr8(c, at(S.SK_EffectInflictCode) + b, (u8)(100 + b));
            wr8(c, at(S.SK_EffectCureCode) + b, (u8)(150 + b));
        }
        put_words(at(S.ItemHpTbl), {40 | (41u << 16), 0, 0, 500u << 16});  // 852: 40, 853: 41, 859: 500
        put(at(S.ItemChargeTbl), {3});                                    // 872: 3
        fake(fn(S.SentoNaibu_ItemShiyoChk), [this](EeCtx* c) { ret(c, usable); }, "SentoNaibu_ItemShiyoChk");
        fake(fn(S.SentoNaibu_SelectItemTaishoChk), [this](EeCtx* c) {
            ret(c, invalid.count(arg<u8>(c, 0)) || !find(arg<u8>(c, 0)) ? -1 : 0);
        }, "SentoNaibu_SelectItemTaishoChk");
        auto setter = [this](EeCtx* c) {
            auto it = answer.find((s32)(u8)arg<s8>(c, 1));
            ret(c, it == answer.end() ? 1 : it->second);
        };
        for (const Off* r : {&S.Naibu_SetVrekJyotaiIjyo, &S.Naibu_SetCharJyotaiIjyo, &S.Naibu_SetVrekJyotaiKaijyo,
                             &S.Naibu_SetCharJyotaiKaijyo})
            fake(fn(*r), setter, r->name);
        fake(fn(S.SentoNaibu_SetSentoTokushu), {}, "SentoNaibu_SetSentoTokushu");
        fake(fn(S.Naibu_ItemZogen), {}, "Naibu_ItemZogen");
        unit(0, 100, 10, 5);
        draws_after_shuffle();
    }
    // Percentage draws of the added effects.
    void effect_draws(u32 count) {
        draws_after_shuffle();
        for (u32 k = 0; k < count; k++) scripted.push_back(draw_for(0, 100));
    }
    std::vector<u32> states_given(u8 u) {
        std::vector<u32> v;
        for (auto& k : calls_to(fn(S.SentoNaibu_SetSentoTokushu)))
            if (k.a[0] == u) v.push_back((u32)k.a[1]);
        return v;
    }
};

// A both-sides item resolves the units that pass, in increasing order, and
// rewrites the command's list with them.
TEST_F(ActionItemTest, ABothSidesItemResolvesEveryValidUnitInOrder) {
    item(852, 0, 5);
    unit(1);
    unit(2, 50);
    unit(7, 60);
    unit(8);
    invalid = {1, 8};
    u32 cmd = command(0, CMD_ITEM, 852, 0xFFFF, {7});
    act(cmd);
    EXPECT_EQ(resolved(), (std::vector<u8>{0, 2, 7}));
    const u8 order[] = {0, 2, 7};
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(SentoCommandRec::targets.get(c, cmd, i), order[i]);
    EXPECT_EQ(SentoCommandRec::targets.get(c, cmd, 3), 0xFF);
    for (u8 u : {2, 7}) {
        EXPECT_EQ(outcome(u), 25);
        EXPECT_EQ(amount(u), 40);
    }
    EXPECT_EQ(units[2].hp, 90);
    EXPECT_EQ(hp_after(7), 100);
    EXPECT_EQ(outcome(1), 0xFF);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(rd8(c, res + 18 + i), 1);
    EXPECT_EQ(rd8(c, res + 18 + 3), 0);
    EXPECT_EQ(calls_to(fn(S.Naibu_ItemZogen)).size(), 1u);
    EXPECT_EQ((u32)calls_to(fn(S.Naibu_ItemZogen))[0].a[1], 0xFFFFFFFFu);
}

// A down target of a recovery item: code 39 keeps it, code 65 takes an
// enemy of its kind from the shuffled list (else the last valid enemy),
// otherwise the actor takes its place.
TEST_F(ActionItemTest, ADownRecoveryTargetFallsBackByItsCodes) {
    struct Case {
        u8 code0, code1, t;
        bool same_kind;
        u8 resolved;
    } cases[] = {
        {56, 0xFF, 1, false, 0}, {39, 0xFF, 1, false, 1}, {56, 39, 1, false, 1},
        {65, 0xFF, 7, true, 9},  {65, 0xFF, 7, false, 10}, {0xFF, 0xFF, 7, false, 0},
    };
    for (auto k : cases) {
        units = {};
        unit(0, 100, 10, 5);
        unit(1).vrek = 1u << 6;
        unit(7).vrek = 1u << 6;
        unit(9);
        unit(10);
        GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(1), 20);  // unit 7
        GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(3), k.same_kind ? 20 : 21);
        GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(4), 22);
        item(853, 0, 0, k.code0, k.code1);
        effect_draws((k.code0 != 0xFF) + (k.code0 != 0xFF && k.code1 != 0xFF));
        res = 0;
        act(command(0, CMD_ITEM, 853, 0xFFFF, {k.t}));
        EXPECT_EQ(resolved(), std::vector<u8>{k.resolved}) << (int)k.code0 << " " << (int)k.code1;
        EXPECT_EQ(amount(k.resolved), 41);
        EXPECT_TRUE(scripted.empty());
    }
}

// Revive items raise only a down target (kept by code 39) and bring its
// side's barrier states; TP items read their table; an invalid target that
// is up gives way to the actor.
TEST_F(ActionItemTest, ReviveTpAndAnInvalidRecoveryTarget) {
    put_words(at(S.ItemReviveTbl) + 12, {500u << 16});  // 859 (at 859 - 852): 500
    put_words(at(S.ItemTpTbl), {30u << 16});            // 881: 30
    wr8(c, at(S.ItemEffectChanceTbl) + 39, 0);
    put(at(S.SK_JinKoukaFlag), {0x05, 0x02});
    struct Case {
        u16 n;
        u8 kind, code0;
        bool down, invalid;
        u8 resolved;
        s32 amount, tp;
        std::vector<u32> states;
    } cases[] = {
        {859, 0, 39, true, false, 1, 500, 0, {9, 10}},
        {859, 0, 39, false, false, 1, 0, 0, {}},
        {881, 3, 0xFF, false, false, 1, 0, 30, {}},
        {853, 0, 0xFF, false, true, 0, 41, 0, {}},
    };
    for (const Case& k : cases) {
        unit(0, 50, 10, 5);
        Unit& t = unit(1, k.down ? 0 : 20);
        t.vrek = k.down ? 1u << 6 : 0;
        invalid = k.invalid ? std::set<u32>{1} : std::set<u32>{};
        item(k.n, k.kind, 0, k.code0);
        effect_draws(k.code0 != 0xFF);
        res = 0;
        u32 before = (u32)calls_to(fn(S.SentoNaibu_SetSentoTokushu)).size();
        act(command(0, CMD_ITEM, k.n, 0xFFFF, {1}));
        EXPECT_EQ(resolved(), std::vector<u8>{k.resolved}) << k.n << " " << k.down;
        EXPECT_EQ(outcome(k.resolved), 25);
        EXPECT_EQ(amount(k.resolved), k.amount) << k.n << " " << k.down;
        EXPECT_EQ(tp_change(k.resolved), k.tp);
        EXPECT_EQ(tp_after(k.resolved), 50 + k.tp);
        EXPECT_EQ(hp_after(k.resolved), (k.resolved ? (k.down ? 0 : 20) : 50) + k.amount);
        std::vector<u32> given;
        auto calls = calls_to(fn(S.SentoNaibu_SetSentoTokushu));
        for (u32 i = before; i < calls.size(); i++) given.push_back((u32)calls[i].a[1]);
        EXPECT_EQ(given, k.states) << k.n << " " << k.down;
        EXPECT_TRUE(scripted.empty());
    }
}

TEST_F(ActionItemTest, SpecialItemsEscapeOrAnalyse) {
    item(883, 4, 0, 66);
    unit(7);
    GlbEnemyKindRec::vrekNo.set(c, GlbEnemyKindRec::at(1), 33);
    wr8(c, at(S.ItemEffectChanceTbl) + 66, 0);
    wr8(c, at(S.ItemEffectChanceTbl) + 65, 0);
    effect_draws(1);
    act(command(0, CMD_ITEM, 883, 0xFFFF, {7}));
    EXPECT_EQ(outcome(7), 8);

    item(879, 4, 0, 65);
    effect_draws(1);
    res = 0;
    act(command(0, CMD_ITEM, 879, 0xFFFF, {7}));
    EXPECT_EQ(GlbEnemyMet.get(c, 33), 1);
    EXPECT_EQ(outcome(7), 0xFF);
    // Kind 4 skips an invalid target; item 884 keeps it.
    invalid = {7};
    for (u16 n : {879, 884}) {
        item(n, 4, 0, 0xFF);
        draws_after_shuffle();
        res = 0;
        act(command(0, CMD_ITEM, n, 0xFFFF, {7}));
        EXPECT_EQ(resolved(), n == 884 ? std::vector<u8>{7} : std::vector<u8>{}) << n;
    }
    // A one-side 884 with no valid unit keeps the emptied list's entry,
    // which names no unit: nothing is written for it.
    item(884, 4, 1, 0xFF);
    draws_after_shuffle();
    res = 0;
    res = result();
    u32 beyond = scratch(0x4000);  // where unit 255's row would lie
    ASSERT_GT(beyond + 0x4000, SentoKekkaRec::amount_at(res, 255, 0));
    put_words(SentoKekkaRec::amount_at(res, 255, 0), {0x5A5A5A5A});
    act(command(0, CMD_ITEM, 884, 0xFFFF, {7}));
    EXPECT_TRUE(resolved().empty());
    EXPECT_EQ(rd32(c, SentoKekkaRec::amount_at(res, 255, 0)), 0x5A5A5A5Au);
    for (u8 u = 0; u < 11; u++) EXPECT_EQ(outcome(u), 0xFF);
}

// What an infliction's answer records: bits that took, 15000 or 20000 by
// bit and answer; a cure that finds nothing 10000, undone when anything
// took.
TEST_F(ActionItemTest, InflictionAndCureAnswersSetTheAmount) {
    struct Case {
        u8 code0, code1;  // handlers
        s32 ans0, ans1;   // answers for their ailment codes
        s32 amount;
        u32 took, cured;
    } cases[] = {
        {1, 0xFF, 1, 1, 0, 1u << 7, 0},           {1, 0xFF, 2, 1, 20000, 0, 0},
        {21, 0xFF, 2, 1, 15000, 0, 0},            {21, 0xFF, 3, 1, 20000, 0, 0},
        {18, 0xFF, 2, 1, 15000, 0, 0},            {18, 0xFF, 3, 1, 15000, 0, 0},
        {25, 0xFF, 0, 1, 10000, 0, 0},            {25, 1, 0, 1, 0, 1u << 7, 0},
        {25, 26, 1, 0, 0, 0, 1u << 0},            {35, 0xFF, 1, 1, 0, 0, 0x03E00000},
    };
    unit(6);
    auto code_of = [](u8 h) -> s32 {
        switch (h) {
        case 1: return 100 + 7;
        case 21: return 100 + 3;
        case 18: return 100 + 27;
        case 25: return 150 + 0;
        case 26: return 150 + 1;
        default: return -1;
        }
    };
    for (auto k : cases) {
        answer.clear();
        answer[code_of(k.code0)] = k.ans0;
        if (k.code1 != 0xFF) answer[code_of(k.code1)] = k.ans1;
        item(870, 7, 0, k.code0, k.code1);
        effect_draws(k.code1 == 0xFF ? 1 : 2);
        res = 0;
        act(command(0, CMD_ITEM, 870, 0xFFFF, {6}));
        EXPECT_EQ(amount(6), k.amount) << (int)k.code0 << " " << (int)k.code1 << " " << k.ans0;
        EXPECT_EQ(inflicted(6), k.took);
        EXPECT_EQ(cured(6), k.cured);
        EXPECT_EQ(outcome(6), 0xFF);  // effects-only kinds set no outcome
    }
}

TEST_F(ActionItemTest, HandlerGuardsAndStates) {
    unit(6);
    unit(1);
    // Enemy-proof and sealed skip handlers 7-12; a sealed target still gets
    // handlers 1-6.
    GlbEnemyVrekRec::unitWord.set(c, GlbEnemyVrekRec::at(0), 0x8);
    item(870, 7, 0, 7, 9);
    effect_draws(2);
    act(command(0, CMD_ITEM, 870, 0xFFFF, {6}));
    EXPECT_EQ(inflicted(6), 0u);  // word 2 has a bit of 0x9 and of 0xA
    GlbEnemyVrekRec::unitWord.set(c, GlbEnemyVrekRec::at(0), 0);
    item(870, 7, 0, 11, 2);
    units[6].states = 1u << 12;
    effect_draws(2);
    res = 0;
    act(command(0, CMD_ITEM, 870, 0xFFFF, {6}));
    EXPECT_EQ(inflicted(6), 1u << 8);
    // Resisted: a party unit with the bit but no part giving it never gets
    // the effect (and no roll is made); an enemy lands on a roll below 64.
    GlbVrekRec::abilities.set(c, GlbVrekRec::at(1), 0x1);
    item(870, 7, 0, 13);
    effect_draws(1);
    res = 0;
    act(command(0, CMD_ITEM, 870, 0xFFFF, {1}));
    EXPECT_EQ(inflicted(1), 0u);
    EXPECT_TRUE(scripted.empty());
    GlbEnemyVrekRec::abilities.set(c, GlbEnemyVrekRec::at(0), 0x1);
    for (u32 roll : {63u, 64u}) {
        effect_draws(1);
        scripted.push_back(roll << 25);
        res = 0;
        act(command(0, CMD_ITEM, 870, 0xFFFF, {6}));
        EXPECT_EQ(inflicted(6), roll < 64 ? 1u : 0u) << roll;
    }
    // States go to the target; 44 also marks the acting side's barrier.
    item(870, 7, 0, 43, 44);
    effect_draws(2);
    res = 0;
    act(command(0, CMD_ITEM, 870, 0xFFFF, {6}));
    EXPECT_EQ(states_given(6), (std::vector<u32>{6, 24}));
    EXPECT_EQ(rd8(c, at(S.SK_JinKoukaFlag)), 0x02);
    // A code whose chance fails does nothing.
    item(870, 7, 0, 60);
    effect_draws(1);
    res = 0;
    act(command(0, CMD_ITEM, 870, 0xFFFF, {6}));
    EXPECT_EQ(inflicted(6), 0u);
}

// The actor's own use takes the cost of 1 with its change; a gain of 1 or
// more goes without the cost, and +50 records the gauge after the action.
TEST_F(ActionItemTest, TheActorsGaugeAndTheItemsStock) {
    struct Case {
        u16 n;
        u8 target, used_up;
        s32 gauge0, after;
        u8 outcome;
    } cases[] = {
        {852, 0, 1, 4, 3, 25}, {872, 0, 1, 4, 7, 25}, {872, 1, 0, 4, 3, 25}, {868, 0, 0, 4, 3, 26},
    };
    for (auto k : cases) {
        unit(0, 60, 10, k.gauge0);
        unit(1, 60, 10, 0);
        item(k.n, 0, 0, 0xFF, 0xFF, k.used_up);
        draws_after_shuffle();
        res = 0;
        u32 before = (u32)calls_to(fn(S.Naibu_ItemZogen)).size();
        act(command(0, CMD_ITEM, k.n, 0xFFFF, {k.target}));
        EXPECT_EQ(SentoKekkaRec::actorCharge.get(c, res), -1);
        EXPECT_EQ(SentoKekkaRec::actorGauge.get(c, res), k.after) << k.n << " " << (int)k.target;
        EXPECT_EQ(units[0].gauge, k.after);
        EXPECT_EQ(outcome(k.target), k.outcome);
        EXPECT_EQ(calls_to(fn(S.Naibu_ItemZogen)).size() - before, k.used_up);
        EXPECT_EQ(SentoKekkaRec::actorHp.get(c, res), units[0].hp);
        if (k.target == 1) {
            EXPECT_EQ(units[1].gauge, 3);  // 872 on another unit
        }
    }
}

TEST_F(ActionItemTest, AnUnusableItemCostsNothing) {
    usable = -1;
    unit(2, 77);
    item(852, 0, 0);
    act(command(2, CMD_ITEM, 852, 0xFFFF, {2}));
    EXPECT_EQ(resolved(), std::vector<u8>{2});
    EXPECT_EQ(outcome(0), 11);  // the first row slots
    EXPECT_EQ(hp_after(0), 77);  // the actor's values
    EXPECT_EQ(outcome(2), 0xFF);
    EXPECT_EQ(units[2].hp, 77);
    EXPECT_EQ(units[0].gauge, 5);
    EXPECT_TRUE(calls_to(fn(S.Naibu_ItemZogen)).empty());
}
