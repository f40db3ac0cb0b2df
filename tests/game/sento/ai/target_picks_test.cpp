// The target picks: the nine rules through the rule table, the area fit,
// the common target and the aimed-at marks, with the draws each makes.
#include "support/game/sento/ai/sento_ai_target_fixture.h"

namespace {

class TargetPicksTest : public AiTargetFixture {
protected:
    // The rule labels in the order of their rules.
    std::vector<const Off*> rule_labels() const {
        return {&S.BLGF_SetTargetRule_44, &S.BLGF_SetTargetRule_4C, &S.BLGF_SetTargetRule_54,
                &S.BLGF_SetTargetRule_5C, &S.BLGF_SetTargetRule_64, &S.BLGF_SetTargetRule_6C,
                &S.BLGF_SetTargetRule_80, &S.BLGF_SetTargetRule_98, &S.BLGF_SetTargetRule_A8};
    }
    u32 entry_of(u32 w, u8 index) {
        u32 e = BlgfWork::entry(w, index);
        BlgfLogicData::index.set(c, e, index);
        return e;
    }
    void command(u32 w, u32 i, u8 kind, u8 target) {
        BlgfLogicCommand::kind.set(c, BlgfWork::command(w, i), kind);
        BlgfLogicCommand::target.set(c, BlgfWork::command(w, i), target);
    }
};

TEST_F(TargetPicksTest, EachRuleLabelGivesItsTarget) {
    u32 w = new_work(3, 3);
    BlgfWork::lowestHp.set(c, w, 1), BlgfWork::lowestArmour.set(c, w, 2), BlgfWork::lowestIntelligence.set(c, w, 0);
    BlgfWork::lowestSpirit.set(c, w, 1), BlgfWork::lowestMelee.set(c, w, 2), BlgfWork::bestHealer.set(c, w, 0);
    u32 x = entry_of(w, 2), rec = scratch(8);
    command(w, 0, 2, 1);  // another enemy's technique at player 1
    // The table names the labels in reverse, so rule r takes label 8 - r.
    std::vector<const Off*> labels = rule_labels();
    std::vector<const Off*> reversed(labels.rbegin(), labels.rend());
    put_labels(at(S.BlgfTargetRuleTbl), reversed);
    struct { u32 rule; std::initializer_list<u32> draws; u8 want; } cases[] = {
        {0, {}, 8},                // itself: entry 2
        {1, {}, 1},                // common target: entry 0's
        {2, {rand_draw(2)}, 2},    // random player unit
        {3, {}, 0},                // best healer
        {4, {}, 2},                // lowest melee attack
        {5, {}, 1},                // lowest spirit
        {6, {}, 0},                // lowest intelligence
        {7, {}, 2},                // lowest armour
        {8, {}, 1},                // lowest HP
        {9, {}, BLGF_NO_TARGET},   // no rule: no table word read
        {0x80000000u, {}, BLGF_NO_TARGET},
    };
    for (auto& k : cases) {
        script_draws(k.draws);
        BlgfLogicCommand::target.set(c, rec, 0x55);
        run(S.BLGF_SetTargetRule, {x, k.rule, rec});
        EXPECT_EQ(BlgfLogicCommand::target.get(c, rec), k.want) << "rule " << k.rule;
        EXPECT_TRUE(scripted.empty()) << "rule " << k.rule;
    }
}

TEST_F(TargetPicksTest, BestHealerFallsBackToOneRandomDraw) {
    u32 w = new_work(3, 1);
    u32 x = entry_of(w, 0), rec = scratch(8);
    put_labels(at(S.BlgfTargetRuleTbl), rule_labels());
    BlgfWork::bestHealer.set(c, w, -1);
    script_draws({rand_draw(1)});
    run(S.BLGF_SetTargetRule, {x, 5, rec});
    EXPECT_EQ(BlgfLogicCommand::target.get(c, rec), 1u);
    // With a single player record neither random rule draws.
    BlgfWork::mikataCount.set(c, w, 1);
    script_draws({});
    run(S.BLGF_SetTargetRule, {x, 5, rec});
    EXPECT_EQ(BlgfLogicCommand::target.get(c, rec), 0u);
    run(S.BLGF_SetTargetRule, {x, 6, rec});
    EXPECT_EQ(BlgfLogicCommand::target.get(c, rec), 0u);
}

TEST_F(TargetPicksTest, AWordNamingNoRuleLabelIsJumpedTo) {
    u32 w = new_work();
    u32 x = entry_of(w, 0), rec = scratch(8);
    std::vector<const Off*> labels = rule_labels();
    labels[4] = &S.BLGF_QueryBullet;
    put_labels(at(S.BlgfTargetRuleTbl), labels);
    fake(fn(S.BLGF_QueryBullet), [](EeCtx* c) { ret(c, 0); }, "jumped to");
    BlgfLogicCommand::target.set(c, rec, 0x55);
    run(S.BLGF_SetTargetRule, {x, 4, rec});
    EXPECT_EQ(calls_to(fn(S.BLGF_QueryBullet)).size(), 1u);
    EXPECT_EQ(BlgfLogicCommand::target.get(c, rec), 0x55u);
}

TEST_F(TargetPicksTest, AreaFitsTheTargetToTheMode) {
    u32 w = new_work(3, 4);
    u32 x = entry_of(w, 2), rec = scratch(8);
    struct { s32 mode; u8 t; std::initializer_list<u32> draws; u8 want; } cases[] = {
        {0, 1, {}, 8}, {0, 14, {}, 8},                                   // the user itself
        {1, 11, {rand_draw(2)}, 2}, {1, 12, {rand_draw(3)}, 9},          // a side: one random member
        {1, 4, {}, 4}, {1, 7, {}, 7}, {1, 13, {}, 13},                   // one unit stays
        {2, 1, {}, 11}, {2, 5, {}, 11}, {2, 6, {}, 12}, {2, 10, {}, 12},  // one unit: its side
        {2, 7, {}, 12}, {2, 11, {}, 11}, {2, 13, {}, 13}, {-1, 0, {}, 11},
    };
    for (auto& k : cases) {
        script_draws(k.draws);
        BlgfLogicCommand::target.set(c, rec, k.t);
        run(S.BLGF_SetTargetArea, {x, (u32)k.mode, rec});
        EXPECT_EQ(BlgfLogicCommand::target.get(c, rec), k.want) << k.mode << " " << (int)k.t;
        EXPECT_TRUE(scripted.empty());
    }
    // One player record, one entry: no draw.
    BlgfWork::mikataCount.set(c, w, 1), BlgfWork::entryCount.set(c, w, 1);
    for (auto [t, want] : {std::pair<u8, u8>{11, 0}, {12, 6}}) {
        BlgfLogicCommand::target.set(c, rec, t);
        run(S.BLGF_SetTargetArea, {x, 1, rec});
        EXPECT_EQ(BlgfLogicCommand::target.get(c, rec), want);
    }
}

TEST_F(TargetPicksTest, CommonTargetFollowsTheFirstOtherEnemyOnOnePlayer) {
    u32 w = new_work(3, 3);
    u32 x = entry_of(w, 0);
    command(w, 0, 1, 1);  // its own command is passed over
    command(w, 1, 2, 2);
    command(w, 2, 1, 0);
    script_draws({});
    EXPECT_EQ(run(S.BLGF_GetCommonTarget, {x}), 2);
    command(w, 1, 2, 11);  // a side is no common target
    EXPECT_EQ(run(S.BLGF_GetCommonTarget, {x}), 0);
    // Kinds other than 1-3 (undecided 0, defend 5) and enemy targets: a draw.
    command(w, 1, 0, 1);
    command(w, 2, 5, 1);
    BlgfLogicCommand::target.set(c, BlgfWork::command(w, 0), 1);
    script_draws({rand_draw(1)});
    EXPECT_EQ(run(S.BLGF_GetCommonTarget, {x}), 1);
    command(w, 1, 3, 7);
    command(w, 2, 3, 2);
    EXPECT_EQ(run(S.BLGF_GetCommonTarget, {x}), 2);
}

TEST_F(TargetPicksTest, TargetStateMarksTheRecordsTheCodeCovers) {
    u32 w = new_work(2, 3);
    u32 rec = scratch(8);
    auto marks = [&] {
        std::vector<u32> m;
        for (u32 k = 0; k < 3; k++) m.push_back(BlgfMikataRec::aimed.get(c, BlgfWork::mikata(w, k)));
        for (u32 k = 0; k < 4; k++) m.push_back(BlgfLogicData::aimed.get(c, BlgfWork::entry(w, k)));
        return m;
    };
    struct { u8 t; std::vector<u32> want; } cases[] = {
        {11, {0x9, 0x8, 1, 0, 0, 1, 0}},      // the player records below W +2
        {12, {1, 0, 1, 0x8, 0x8, 0x9, 0}},    // the entries below W +3
        {1, {1, 0x8, 1, 0, 0, 1, 0}},
        {8, {1, 0, 1, 0, 0, 0x9, 0}},
        {13, {1, 0, 1, 0, 0, 1, 0}}, {14, {1, 0, 1, 0, 0, 1, 0}}, {0xFF, {1, 0, 1, 0, 0, 1, 0}},
    };
    for (auto& k : cases) {
        for (u32 i = 0; i < 3; i++) BlgfMikataRec::aimed.set(c, BlgfWork::mikata(w, i), i == 1 ? 0 : 1);
        for (u32 i = 0; i < 4; i++) BlgfLogicData::aimed.set(c, BlgfWork::entry(w, i), i == 2 ? 1 : 0);
        BlgfLogicCommand::target.set(c, rec, k.t);
        run(S.BLGF_AddTargetState, {rec, 0x8});
        EXPECT_EQ(marks(), k.want) << (int)k.t;
    }
}

}  // namespace
