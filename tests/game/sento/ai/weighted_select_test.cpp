// The weighted command-class choice: the order of the class tests, the
// draws of four declining cycles, a command written by a declining class,
// and the fallbacks by behaviour byte.
#include <functional>

#include "support/game/sento/ai/sento_ai_pattern_fixture.h"

namespace {

class WeightedSelectTest : public PatternFixture {
protected:
    static constexpr u32 CLASS_ROUTINES = 0x1AF0000;  // four fake class routines, 0x100 apart

    void SetUp() override {
        PatternFixture::SetUp();
        make_work(1);
        e = entry(0), cmd = command(0);
        for (u32 k = 0; k < 4; k++) {
            put_words(at(S.BlgfClassRoutineTbl) + 4 * k, {CLASS_ROUTINES + 0x100 * k});
            fake(CLASS_ROUTINES + 0x100 * k, [this, k](EeCtx* c) {
                order.push_back(k);
                ret(c, class_answer ? class_answer(c, k) : 0);
            }, "class routine");
        }
        for (const Off* row : {&S.BLGF_LogicWeaponCharge0, &S.BLGF_LogicWeaponCharge1, &S.BLGF_LogicRandomSelect3,
                               &S.BLGF_LogicCharge})
            fake(fn(*row), [this, row](EeCtx* c) {
                took.push_back(row->name);
                ret(c, row == &S.BLGF_LogicWeaponCharge1 ? weapon_charge1 : 0);
            }, row->name);
    }
    void weights(u8 behaviour, std::initializer_list<s8> w) {
        u32 k = 0;
        for (s8 v : w) wr8(c, at(S.BlgfWeightTbl) + 4 * behaviour + k++, (u8)v);
        BlgfLogicData::behaviour.set(c, e, behaviour);
    }
    // BLGF_PercentTest without draws: a class hits when it has a weight;
    // the fallback's 50 % test answers `fifty`.
    void percent_by_weight() {
        fake(fn(S.BLGF_PercentTest), [this](EeCtx* c) {
            s32 range = arg<s32>(c, 0), hits = arg<s32>(c, 1);
            ret(c, range == 100 && hits == 50 ? fifty : hits > 0 ? 1 : 0);
        }, "BLGF_PercentTest");
    }
    s32 select() { return run(S.BLGF_LogicWeightedSelect, {e, 0, cmd}); }

    u32 e = 0, cmd = 0;
    std::vector<u32> order;
    std::vector<std::string> took;
    std::function<s32(EeCtx*, u32)> class_answer;
    s32 weapon_charge1 = 0, fifty = 0;
};

TEST_F(WeightedSelectTest, TestsHeavierClassesFirstHigherClassOnTies) {
    percent_by_weight();
    weights(2, {40, 0, 40, 20});
    EXPECT_EQ(select(), 1);
    // Four cycles of classes 2, 0, 3 (class 1's zero weight never hits), then the charge logic.
    std::vector<u32> want;
    for (int cycle = 0; cycle < 4; cycle++) want.insert(want.end(), {2, 0, 3});
    EXPECT_EQ(order, want);
    EXPECT_EQ(took, (std::vector<std::string>{"BLGF_LogicCharge"}));
    auto tests = calls_to(fn(S.BLGF_PercentTest));
    ASSERT_EQ(tests.size(), 17u);
    for (u32 k = 0; k < 16; k++) EXPECT_EQ(tests[k].a[0], 100u - 10 * (k / 4)) << k;
    EXPECT_EQ(tests[3].a[1], 0u);  // class 1 is tested last, with no hits
}

TEST_F(WeightedSelectTest, FourDecliningCyclesDrawThirtyFourTimes) {
    weights(1, {10, 20, 30, 40});
    std::vector<u32> draws;
    for (u32 range : {100u, 90u, 80u, 70u})
        for (int k = 0; k < 4; k++) draws.insert(draws.end(), {rand_draw(0), rand_draw(range - 1)});
    draws.insert(draws.end(), {rand_draw(0), rand_draw(99)});  // the 50 % test fails too
    script_draws({});
    scripted.assign(draws.begin(), draws.end());  // 34 draws, each taken once
    EXPECT_EQ(select(), 1);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(took, (std::vector<std::string>{"BLGF_LogicCharge"}));
}

TEST_F(WeightedSelectTest, AWrittenCommandEndsTheSearchAfterItsCycle) {
    percent_by_weight();
    weights(0, {40, 0, 40, 20});
    // Class 2 writes a command but declines: classes 0 and 3 are still tried.
    class_answer = [this](EeCtx* c, u32 k) {
        if (k == 2) BlgfLogicCommand::kind.set(c, cmd, 1);
        return 0;
    };
    EXPECT_EQ(select(), 1);
    EXPECT_EQ(order, (std::vector<u32>{2, 0, 3}));
    EXPECT_TRUE(took.empty());
    // A class that decides ends the cycle at once.
    order.clear();
    BlgfLogicCommand::reset(c, cmd);
    class_answer = [this](EeCtx* c, u32 k) {
        if (k != 0) return 0;
        BlgfLogicCommand::kind.set(c, cmd, 2);
        return 1;
    };
    EXPECT_EQ(select(), 1);
    EXPECT_EQ(order, (std::vector<u32>{2, 0}));
}

TEST_F(WeightedSelectTest, FallbacksByBehaviourByte) {
    percent_by_weight();
    put_words(at(S.BlgfFallbackTbl), {at(S.BLGF_LogicWeightedSelect_fallback0), at(S.BLGF_LogicWeightedSelect_fallback0),
                                      at(S.BLGF_LogicWeightedSelect_fallback1), at(S.BLGF_LogicWeightedSelect_fallback2),
                                      at(S.BLGF_LogicWeightedSelect_fallback3)});
    const std::string WC0 = "BLGF_LogicWeaponCharge0", WC1 = "BLGF_LogicWeaponCharge1",
                      RS3 = "BLGF_LogicRandomSelect3", CHARGE = "BLGF_LogicCharge";
    struct { u8 behaviour; s32 fifty, wc1; std::vector<std::string> want; } cases[] = {
        {0, 1, 0, {WC1, WC0, CHARGE}}, {1, 1, 1, {WC1, CHARGE}}, {2, 1, 0, {WC0, CHARGE}}, {3, 1, 0, {WC1, CHARGE}},
        {4, 1, 0, {RS3, CHARGE}}, {4, 0, 0, {CHARGE}}, {9, 1, 0, {CHARGE}},
    };
    for (auto& k : cases) {
        weights(k.behaviour, {0, 0, 0, 0});
        fifty = k.fifty, weapon_charge1 = k.wc1;
        took.clear();
        BlgfLogicCommand::reset(c, cmd);
        EXPECT_EQ(select(), 1);
        EXPECT_EQ(took, k.want) << (int)k.behaviour << " " << k.fifty;
    }
    // A fallback that writes a command leaves the charge logic out.
    fake(fn(S.BLGF_LogicRandomSelect3), [this](EeCtx* c) {
        took.push_back("RS3 decided");
        BlgfLogicCommand::kind.set(c, cmd, 1);
        ret(c, 1);
    });
    weights(4, {0, 0, 0, 0});
    fifty = 1;
    took.clear();
    BlgfLogicCommand::reset(c, cmd);
    EXPECT_EQ(select(), 1);
    EXPECT_EQ(took, (std::vector<std::string>{"RS3 decided"}));
}

}  // namespace
