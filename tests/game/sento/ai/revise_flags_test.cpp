// The revise flags (grants, refusals, conflicts, the release of the charge
// attack given up) and the charge-attack target rule.
#include "support/game/sento/ai/sento_ai_revise_fixture.h"

namespace {

// Runs the flag and target routines on records written into emulated memory, then checks both the
// return value and what was left behind there. A flag of 0 means free and any other value taken,
// so a request for an id depends on its own record, on the records of its conflicts and on the old
// id released beforehand. The target tests instead dispatch an item's id through a table of code
// addresses and watch the command's target byte.
class ReviseFlagsTest : public ReviseFixture {
protected:
    // An old of -1 gives nothing up: as a u32 it lies above 0xFFFF, so it matches no record's id.
    s32 set_flag(u16 id, s32 old) { return run(S.BLGF_LogicReviseSetFlag, {id, (u32)old}); }
    std::vector<s16> flags() const {
        std::vector<s16> v;
        for (u32 j = 0; j < BlgfReviseFlagRec::COUNT; j++) v.push_back(flag(j));
        return v;
    }
};

TEST_F(ReviseFlagsTest, ClearFreesAllSevenAndKeepsTheIds) {
    // The flags start as 1 to 7, so a record the clear skipped would show up as nonzero.
    for (u32 j = 0; j < BlgfReviseFlagRec::COUNT; j++) restricted(j, (u16)(20 + j), {30}, (s16)(j + 1));
    run(S.BLGF_LogicReviseClearFlag);
    EXPECT_EQ(flags(), std::vector<s16>(7, 0));
    EXPECT_EQ(BlgfReviseFlagRec::id.get(c, flag_rec(6)), 26u);
    EXPECT_EQ(rd16(c, BlgfReviseFlagRec::conflict(flag_rec(6), 0)), 30u);
}

// Records: 0 = 40 (conflicts 41), 1 = 41, 2 = 42 (conflicts 50, then the
// list ends before 43), 3 = 43, 4 and 5 both carry 44, 6 = 45 (conflicts 44).
TEST_F(ReviseFlagsTest, GrantsAndRefusals) {
    struct Case {
        const char* what;
        std::vector<s16> before;
        u16 id;
        s32 old;
        s32 want;
        std::vector<s16> after;
    } cases[] = {
        {"an id no record carries", {0, 1, 0, 0, 0, 0, 0}, 60, -1, 1, {0, 1, 0, 0, 0, 0, 0}},
        {"a free id is taken", {0, 0, 0, 0, 0, 0, 0}, 43, -1, 1, {0, 0, 0, 1, 0, 0, 0}},
        {"a taken id is refused", {0, 0, 0, 1, 0, 0, 0}, 43, -1, 0, {0, 0, 0, 1, 0, 0, 0}},
        {"(x, x) frees and takes x again", {0, 0, 0, 1, 0, 0, 0}, 43, 43, 1, {0, 0, 0, 1, 0, 0, 0}},
        {"a taken conflict refuses", {0, 1, 0, 0, 0, 0, 0}, 40, -1, 0, {0, 1, 0, 0, 0, 0, 0}},
        {"the conflict given up is released first", {0, 1, 0, 0, 0, 0, 0}, 40, 41, 1, {1, 0, 0, 0, 0, 0, 0}},
        {"a conflict list ends at 0xFFFF", {0, 0, 0, 1, 0, 0, 0}, 42, -1, 1, {0, 0, 1, 1, 0, 0, 0}},
        {"a conflict any of whose records is taken", {0, 0, 0, 0, 0, 3, 0}, 45, -1, 0, {0, 0, 0, 0, 0, 3, 0}},
        // A refusal takes the released flag again, even one that was free.
        {"a refusal takes a free old flag", {0, 0, 0, 1, 0, 0, 0}, 43, 41, 0, {0, 1, 0, 1, 0, 0, 0}},
        {"a refusal takes back only the last old record", {0, 0, 0, 1, 2, 2, 0}, 43, 44, 0, {0, 0, 0, 1, 0, 1, 0}},
        {"an unrestricted id leaves the old flag freed", {0, 0, 0, 1, 0, 0, 0}, 60, 43, 1, {0, 0, 0, 0, 0, 0, 0}},
        {"an old id above 0xFFFF names no record", {0, 0, 0, 1, 0, 0, 0}, 43, 0x10000 + 43, 0, {0, 0, 0, 1, 0, 0, 0}},
    };
    // For (43, old 44) with flags 4 and 5 at 2, both are freed, 43 is found taken, and the refusal
    // writes 1 to record 5 alone.
    for (auto& k : cases) {
        // The records are rebuilt for each case because a call changes flags that the next case
        // would otherwise inherit.
        restricted(0, 40, {41});
        restricted(1, 41);
        restricted(2, 42, {50, NONE, 43, 43});
        restricted(3, 43);
        restricted(4, 44);
        restricted(5, 44);
        restricted(6, 45, {44});
        for (u32 j = 0; j < 7; j++) BlgfReviseFlagRec::flag.set(c, flag_rec(j), k.before[j]);
        EXPECT_EQ(set_flag(k.id, k.old), k.want) << k.what;
        EXPECT_EQ(flags(), k.after) << k.what;
    }
}

// A grant lasts until the flags are cleared, even when the same id asks again.
TEST_F(ReviseFlagsTest, OneUserPerTurn) {
    restricted(0, 33);
    EXPECT_EQ(set_flag(33, -1), 1);
    EXPECT_EQ(set_flag(33, -1), 0);
    run(S.BLGF_LogicReviseClearFlag);
    EXPECT_EQ(set_flag(33, -1), 1);
}

class ReviseTargetTest : public ReviseFixture {};

TEST_F(ReviseTargetTest, TheRuleOfTheChargeAttack) {
    u32 e = entry(3, 1), item = scratch(8), cmd = scratch(8);
    // Words beside the table's 77 that would stop the game if read.
    wr32(c, at(S.BlgfReviseTargetTbl) - 4, 0x12345678);
    wr32(c, at(S.BlgfReviseTargetTbl) + 4 * 77, 0x12345678);
    // Ids 15 and 91 are the table's two ends, words 0 and 76, since the index is id - 15.
    target_rule(15, 0), target_rule(50, 1), target_rule(91, 2);
    struct { u16 id; s32 want; u8 target; } cases[] = {
        {14, 0, 99}, {92, 0, 99}, {0xFFFF, 0, 99},
        {15, 1, 6 + 3},  // the user: its logic number, 6 + its entry index
        {50, 1, BLGF_ALL_ENEMIES}, {91, 0, 99},
    };
    for (auto& k : cases) {
        BlgfChargeItem::id.set(c, item, k.id);
        // 99 is a marker: finding it afterwards shows that a result of 0 left the target
        // unwritten.
        BlgfLogicCommand::target.set(c, cmd, 99);
        EXPECT_EQ(run(S.BLGF_LogicReviseTarget, {e, item, cmd}), k.want) << k.id;
        EXPECT_EQ(BlgfLogicCommand::target.get(c, cmd), k.target) << k.id;
    }
}

TEST_F(ReviseTargetTest, AnotherWordContinuesThere) {
    u32 e = entry(0, 0), item = scratch(8), cmd = scratch(8);
    u32 elsewhere = fn(S.BlgfReviseTargetTbl) + 0x800;
    fake(elsewhere, [](EeCtx* c) { ret(c, 5); });
    // Id 20 selects word 5, which now holds an address other than those of the known rules; the
    // call must go there and hand back its result, 5.
    wr32(c, at(S.BlgfReviseTargetTbl) + 4 * (20 - 15), elsewhere);
    BlgfChargeItem::id.set(c, item, 20);
    EXPECT_EQ(run(S.BLGF_LogicReviseTarget, {e, item, cmd}), 5);
    EXPECT_EQ(calls_to(elsewhere).size(), 1u);
}

}  // namespace
