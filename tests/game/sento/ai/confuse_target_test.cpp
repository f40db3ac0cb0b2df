// The confused enemy's target change: the chance, the new code by kind and
// target, the draws, and the value the weighted selection reads.
#include "support/game/sento/ai/sento_ai_target_fixture.h"

namespace {

class ConfuseTargetTest : public AiTargetFixture {
protected:
    // The percent test's two draws: a window 0..69 from the first, then a
    // second draw inside it (pass) or outside (fail).
    static constexpr u32 PASS0 = rand_draw(0), PASS1 = rand_draw(69);
    static constexpr u32 FAIL0 = rand_draw(0), FAIL1 = rand_draw(70);
};

TEST_F(ConfuseTargetTest, RedirectsByKindAndTarget) {
    u32 w = new_work(3, 4);
    u32 e = BlgfWork::entry(w, 3), cmd = scratch(8);
    BlgfLogicData::index.set(c, e, 3);
    struct { u8 kind, t, cls; std::initializer_list<u32> draws; u8 want; s32 result; } cases[] = {
        // The chance fails: nothing changes, 1.
        {1, 0, 0, {FAIL0, FAIL1}, 0, 1}, {2, 11, 0, {FAIL0, FAIL1}, 11, 1},
        // Weapon attacks turn on the enemy side.
        {1, 11, 0, {PASS0, PASS1}, 12, 12},
        {1, 2, 1, {PASS0, PASS1}, 9, 9},                  // command class 1: the attacker itself
        {1, 2, 0, {PASS0, PASS1, rand_draw(1)}, 7, 7},    // a random enemy entry
        {1, 5, 4, {PASS0, PASS1, rand_draw(3)}, 9, 9},
        {1, 7, 1, {PASS0, PASS1}, 7, 0}, {1, 12, 0, {PASS0, PASS1}, 12, 0}, {1, 13, 0, {PASS0, PASS1}, 13, 0},
        {1, 14, 0, {PASS0, PASS1}, 14, 0},
        // Techniques change sides both ways.
        {2, 11, 0, {PASS0, PASS1}, 12, 12}, {2, 12, 0, {PASS0, PASS1}, 11, 11},
        {2, 0, 1, {PASS0, PASS1, rand_draw(0)}, 6, 6},
        {2, 8, 0, {PASS0, PASS1, rand_draw(2)}, 2, 2},
        {2, 8, 0, {PASS0, PASS1, rand_draw(1)}, 1, 1},   // new code 1 reads as decided
        {2, 13, 0, {PASS0, PASS1}, 13, 0}, {2, 14, 0, {PASS0, PASS1}, 14, 0},
        // Other kinds stay.
        {3, 0, 0, {PASS0, PASS1}, 0, 2}, {5, 11, 0, {PASS0, PASS1}, 11, 2},
    };
    for (auto& k : cases) {
        script_draws(k.draws);
        BlgfLogicCommand::kind.set(c, cmd, k.kind), BlgfLogicCommand::target.set(c, cmd, k.t);
        BlgfLogicCommand::id.set(c, cmd, 0x1234), BlgfLogicCommand::cls.set(c, cmd, k.cls);
        EXPECT_EQ(run(S.BLGF_LogicConfuseTarget, {e, cmd}), k.result) << (int)k.kind << " " << (int)k.t;
        EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), k.want) << (int)k.kind << " " << (int)k.t;
        EXPECT_EQ(BlgfLogicCommand::kind.get(c, cmd), k.kind);
        EXPECT_EQ(BlgfLogicCommand::id.get(c, cmd), 0x1234u);
        EXPECT_TRUE(scripted.empty()) << (int)k.kind << " " << (int)k.t;
    }
}

TEST_F(ConfuseTargetTest, ASingleEnemyOrPlayerDrawsNoCode) {
    u32 w = new_work(1, 1);
    u32 e = BlgfWork::entry(w, 0), cmd = scratch(8);
    struct { u8 kind, t, want; } cases[] = {{1, 1, 6}, {2, 4, 6}, {2, 9, 0}};
    for (auto& k : cases) {
        script_draws({PASS0, PASS1});
        BlgfLogicCommand::kind.set(c, cmd, k.kind), BlgfLogicCommand::target.set(c, cmd, k.t);
        EXPECT_EQ(run(S.BLGF_LogicConfuseTarget, {e, cmd}), k.want);
        EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), k.want);
    }
}

}  // namespace
