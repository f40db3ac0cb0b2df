// The deciders: the shuffled class orders and their draws, the classes the
// behaviour byte skips, the charge-only fallback and the class check.
#include "support/game/sento/ai/sento_ai_decide_fixture.h"

namespace {

class DecidersTest : public DecideFixture {
protected:
    u32 e = 0, cmd = 0;
    // The picker that decides (its log name), 0 for none; it writes kind 1.
    std::string decides;
    void SetUp() override {
        DecideFixture::SetUp();
        e = entry(0), cmd = command(0);
        put_words(at(S.RandomSelect4ClassTbl), {0, 1, 2, 3});
        put_words(at(S.RandomSelect4SupportTbl), {8, (u32)-1});
        put_words(at(S.RandomSelect3ClassTbl), {0, 1, 2});
        put_words(at(S.RandomSelect3TopTbl), {3, 4});
        put_words(at(S.RandomSelect3SearchTbl), {5, 6, 7});
        put_words(at(S.WeaponCharge0StepTbl), {0, 1});
        put_words(at(S.WeaponCharge0ChargeTbl), {1, 2});
        put_words(at(S.WeaponCharge0MoreTbl), {3, 4});
        put_words(at(S.WeaponCharge1StepTbl), {0, 1});
        put_words(at(S.WeaponCharge1ChargeTbl), {5, 6});
        put_words(at(S.WeaponCharge1MoreTbl), {7, 8});
        auto picker = [this](const Off& row, const char* name, int list_arg) {
            logged(row, name, {list_arg}, [this, name](EeCtx* c) {
                bool yes = decides == name;
                BlgfLogicCommand::kind.set(c, cmd, yes ? 1 : 0);
                return yes ? 1 : 0;
            });
        };
        picker(S.BLGF_SearchTechnic, "st", 1);
        picker(S.BLGF_SearchCharge, "sc", 1);
        picker(S.BLGF_SelectTechnicTop, "top", 1);
        picker(S.BLGF_SelectCharge, "ch", 1);
        picker(S.BLGF_SelectWeapon, "wp", 1);
        // The support-charge picker writes nothing when it fails.
        logged(S.BLGF_SelectSupportCharge, "sup", {2}, [](EeCtx*) { return 0; });
        logged(S.BLGF_SetTargetRule, "rule", {1}, [this](EeCtx*) {
            left_at_rule.push_back(scripted.size());
            return 0;
        });
    }
    // The scripted draws still untaken at each target-rule call.
    std::vector<size_t> left_at_rule;
    void behaviour(u8 b) { BlgfLogicData::behaviour.set(c, e, b); }
};

TEST_F(DecidersTest, TheShuffleSwapsWithPositionsOfTheWholeList) {
    // (0, 1, 2, 3) with draws 2, 2, 0, 3 gives (1, 0, 2, 3); class 3's
    // two-word list takes two more.
    script_draws({rand_draw(2), rand_draw(2), rand_draw(0), rand_draw(3), rand_draw(1), rand_draw(1)});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"sc(6)", "st(6)", "st(13)", "sup(-1)", "sup(8)"}));
}

TEST_F(DecidersTest, FourClassesByBehaviour) {
    // Behaviour 6: the technique searches only.
    behaviour(6);
    script_draws({0, 0, 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"st(6)", "st(13)"}));
    // Behaviour 7 (draws of 0 give the order 3, 0, 1, 2): classes 3 and 1,
    // each followed by both fallbacks, whose weapon steps are skipped.
    log.clear();
    behaviour(7);
    script_draws({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"sup(-1)", "sup(8)", "rule(0)", "ch(5)", "ch(6)", "ch(7)", "ch(8)",
                                             "rule(0)", "ch(1)", "ch(2)", "ch(3)", "ch(4)", "sc(6)", "rule(0)", "ch(5)",
                                             "ch(6)", "ch(7)", "ch(8)", "rule(0)", "ch(1)", "ch(2)", "ch(3)", "ch(4)"}));
    // A charge found by class 1 (first in the order 1, 0, 2, 3) ends it
    // before the fallback.
    log.clear();
    decides = "sc";
    script_draws({rand_draw(1), rand_draw(1), rand_draw(2), rand_draw(3)});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"sc(6)"}));
}

TEST_F(DecidersTest, TheClassCheckReadsTheKindAsLeft) {
    // Class 3 first: the support picker fails without writing, and the
    // kind the command held decides.
    put_words(at(S.RandomSelect4ClassTbl), {3, 5, 5, 5});
    BlgfLogicCommand::kind.set(c, cmd, 2);
    script_draws({rand_draw(0), rand_draw(1), rand_draw(2), rand_draw(3), 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"sup(-1)", "sup(8)"}));
    // A class word outside the handled ones calls nothing.
    log.clear();
    put_words(at(S.RandomSelect4ClassTbl), {5, 5, 5, 5});
    BlgfLogicCommand::kind.set(c, cmd, 0);
    script_draws({0, 0, 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(DecidersTest, ThreeClassesTryTechniquesWhateverTheBehaviour) {
    behaviour(6);
    script_draws({0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect3, {e, cmd}), 0);
    // Draws of 0 give the classes 2 (skipped), 0, 1, the technique lists
    // (4, 3) and (7, 5, 6).
    EXPECT_EQ(log, (std::vector<std::string>{"rule(0)", "top(4)", "top(3)", "st(7)", "st(5)", "st(6)"}));
    // The target rule runs before the class shuffle draws.
    EXPECT_EQ(left_at_rule, (std::vector<size_t>{8}));
    log.clear();
    behaviour(7);
    decides = "st";
    script_draws({rand_draw(1), rand_draw(1), rand_draw(2), rand_draw(0), rand_draw(0), rand_draw(0)});
    // Draws 1, 1, 2 give the classes 1, 0, 2: class 1 decides at once.
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect3, {e, cmd}), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"rule(0)", "st(7)"}));
    // Class 2 with behaviour 7 and no charge attack found: both fallbacks.
    log.clear();
    decides.clear();
    BlgfLogicCommand::kind.set(c, cmd, 0);
    put_words(at(S.RandomSelect3ClassTbl), {2, 5, 5});
    script_draws({0, 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect3, {e, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"rule(0)", "ch(4)", "rule(0)", "ch(5)", "ch(6)", "ch(7)", "ch(8)",
                                             "rule(0)", "ch(1)", "ch(2)", "ch(3)", "ch(4)"}));
}

TEST_F(DecidersTest, TheSupportPickerStopsAtOneAndTheFallbackAtItsFirstDecision) {
    put_words(at(S.RandomSelect4ClassTbl), {3, 5, 5, 5});
    // A support result of 2 is no stop; the shooting fallback decides, so
    // the melee one never runs.
    logged(S.BLGF_SelectSupportCharge, "sup", {2}, [](EeCtx*) { return 2; });
    behaviour(7);
    decides = "ch";
    script_draws({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"sup(-1)", "sup(8)", "rule(0)", "ch(5)"}));
    // A result of 1 stops the list.
    log.clear();
    logged(S.BLGF_SelectSupportCharge, "sup", {2}, [](EeCtx*) { return 1; });
    behaviour(0);
    BlgfLogicCommand::kind.set(c, cmd, 0);
    script_draws({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"sup(-1)"}));
}

TEST_F(DecidersTest, ADrawOutsideTheListSwapsNothing) {
    // A replaced BLGF_Rand answering far past the list leaves the order.
    fake(fn(S.BLGF_Rand), [](EeCtx* c) { ret(c, 0x40000000); }, "BLGF_Rand");
    EXPECT_EQ(run(S.BLGF_LogicRandomSelect4, {e, cmd}), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"st(6)", "sc(6)", "st(13)", "sup(8)", "sup(-1)"}));
}

TEST_F(DecidersTest, WeaponOrChargeTwins) {
    struct { const Off* fn; u8 behaviour; std::vector<std::string> want; } cases[] = {
        {&S.BLGF_LogicWeaponCharge0, 0, {"rule(0)", "wp(0)", "ch(1)", "ch(2)"}},
        {&S.BLGF_LogicWeaponCharge1, 0, {"rule(0)", "wp(1)", "ch(5)", "ch(6)"}},
        {&S.BLGF_LogicWeaponCharge0, 7, {"rule(0)", "ch(1)", "ch(2)", "ch(3)", "ch(4)"}},
        {&S.BLGF_LogicWeaponCharge1, 6, {"rule(0)", "wp(1)", "ch(5)", "ch(6)"}},
    };
    for (auto& k : cases) {
        log.clear();
        behaviour(k.behaviour);
        EXPECT_EQ(run(*k.fn, {e, cmd}), 0);
        EXPECT_EQ(log, k.want) << k.fn->name << " " << (int)k.behaviour;
    }
    // The first charge list number that yields ends the step.
    log.clear();
    behaviour(0);
    fake(fn(S.BLGF_SelectCharge), [this](EeCtx* c) {
        log.push_back("ch(" + std::to_string(arg<s32>(c, 1)) + ")");
        BlgfLogicCommand::kind.set(c, cmd, 3);
        ret(c, 1);
    });
    EXPECT_EQ(run(S.BLGF_LogicWeaponCharge0, {e, cmd}), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"rule(0)", "wp(0)", "ch(1)"}));
}

}  // namespace
