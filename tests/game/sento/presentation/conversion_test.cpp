// The conversion's frame: the cleared step table, the per-action loop and
// its step index, the end-of-action step, the single-step and per-target
// commands, the cancelled commands, the table's limit and a table word that
// names no label.
#include "support/game/sento/presentation/stage_conversion_fixture.h"

namespace {
// Builds action records by hand in emulated memory, runs the turn conversion over them and checks
// the step table it fills. An action() call writes one record and returns its address, through
// which code() and values() set what a given unit carries for a given hit. Then convert() walks
// the records, and start(n) gives the index of action n's first step, so start(n + 1) also closes
// action n's range. Tests that loop over cases call reset() before building each one, since the
// records and the table are shared memory.
class ConversionTest : public ConversionFixture {};

TEST_F(ConversionTest, AnEmptyTurnClearsTheStepsAndEmptiesTheAnimationRegistry) {
    // A non-zero fill tells a byte the conversion cleared from one it never touched.
    for (u32 k = 0; k < 100 * SesStepRec::SIZE; k++) wr8(c, step(0) + k, 0xAA);
    // Only the upper half of each word is reset: 0x12340011 must come out as 0xFFFF0011.
    for (u32 k = 0; k < 37; k++) wr32(c, at(S.SesAnimRgst) + 4 * k, 0x12340011);
    wr16(c, at(S.SesActionStepStart), 77);
    EXPECT_EQ(convert(), 0);
    EXPECT_EQ(start(0), 0);
    for (u32 i = 0; i < 100; i++) {
        u32 r = step(i);
        for (u32 k = 0; k < 36; k++) {
            u8 keep = k == 10 || k == 11 || k == 19 || k == 27;  // +10 (u16), +19 and +27 are never written
            EXPECT_EQ(rd8(c, r + k), keep ? 0xAA : 0) << i << " +" << k;
        }
        // The unit word lies outside the 36 bytes above because it is cleared to all ones, not to
        // zero.
        EXPECT_EQ(SesStepRec::unitWord.get(c, r), 0xFFFFFFFFu) << i;
    }
    for (u32 k = 0; k < 37; k++) EXPECT_EQ(rd32(c, at(S.SesAnimRgst) + 4 * k), 0xFFFF0011u) << k;
}

TEST_F(ConversionTest, AnActionOfAnUnknownKindKeepsOnlyItsEndStep) {
    u32 q = action(0, 2, {6}, {1}, 9, 0);
    code(q, 2, 1, 32);
    values(q, 2, 1, 10);
    // Actor 2's unit word, one word per unit from +60; it reaches the step as 0x101.
    wr32(c, q + 60 + 4 * 2, 0x100);
    action(1, 3, {6}, {1}, 200, 0);
    // Both actions count towards the result, although the second adds no step and so leaves
    // start(2) equal to start(1).
    EXPECT_EQ(convert(), 2);
    EXPECT_EQ(start(1), 1);
    EXPECT_EQ(start(2), 1);
    EXPECT_EQ(kinds(0, 1), (std::vector<u16>{110}));
    EXPECT_EQ(who(0), (std::vector<u8>{2, 2}));
    // The hit-1 values, +28 = 1, +32 = 0 and the unit word with bit 0 set.
    EXPECT_EQ(step_values(0), (std::vector<u32>{11, 12, 13, 14, 15, 16, 1, 0, 0x101}));
    EXPECT_EQ(id(0), 0);
    EXPECT_EQ(id2(0), 0);
}

TEST_F(ConversionTest, EightActionsAreConvertedAndANinthIsNeverRead) {
    for (u8 n = 0; n < 9; n++) action(n, n, {}, {}, CMD_DEFEND, 0);  // kind 5: the kind-9 step
    EXPECT_EQ(convert(), 8);
    for (u32 a = 0; a <= 8; a++) EXPECT_EQ(start(a), a);
    for (u32 u = 0; u < 8; u++) EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + u), 1) << u;
    // A ninth action would have marked unit 8 and put kind 9 in step 8, so a zero in both shows it
    // was not read.
    EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + 8), 0);
    EXPECT_EQ(SesStepRec::kind.get(c, step(8)), 0);
}

TEST_F(ConversionTest, TheSingleStepCommands) {
    struct Case {
        u8 kind;
        std::vector<u16> steps;
    };
    for (const Case& k : std::vector<Case>{{CMD_NONE, {0}}, {CMD_DEFEND, {9}}, {CMD_CHARGE_UP, {10}},
                                           {CMD_SWAP, {15, 16}}}) {
        SCOPED_TRACE((int)k.kind);
        reset();
        u32 q = action(0, 1, {7}, {1}, k.kind, 0);
        wr8(c, q + 104, 0x5C);
        // Different bases for actor and target show whose values each step copied.
        values(q, 1, 0, 10);
        values(q, 7, 0, 40);
        EXPECT_EQ(convert(), 1);
        ASSERT_EQ(kinds_of_turn(1), k.steps);
        EXPECT_EQ(who(0), (std::vector<u8>{1, 1}));
        EXPECT_EQ(step_values(0), short_copy(10));
        EXPECT_EQ(SesStepRec::action.get(c, step(0)), k.kind == CMD_NONE ? 0x5C : 0);
        if (k.steps.size() == 2) {
            EXPECT_EQ(who(1), (std::vector<u8>{1, 1}));
            EXPECT_EQ(step_values(1), short_copy(40));  // the first target's values
        }
        EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + 1), k.kind == CMD_DEFEND ? 1 : 0);
    }
}

TEST_F(ConversionTest, PerTargetStepsAndTheEndStepOfTheLastTarget) {
    struct Case {
        std::vector<u8> targets, codes;
        std::vector<u16> steps;
    };
    // With code 8 the kind depends on the target's place: 13 for the first, 71 for the middle one,
    // 72 for the last. A sole target counts as the last, and code 0 there gives 14.
    for (const Case& k : std::vector<Case>{{{6, 7, 8}, {8, 8, 8}, {13, 71, 72}},
                                           {{6, 7}, {8, 0}, {13, 14}},
                                           {{6}, {8}, {72}},
                                           {{6}, {0}, {14}},
                                           {{}, {}, {}}}) {
        SCOPED_TRACE(k.steps.size());
        reset();
        u32 q = action(0, 1, k.targets, {}, CMD_ESCAPE, 0);
        for (u32 t = 0; t < k.targets.size(); t++) {
            code(q, k.targets[t], 0, k.codes[t]);
            values(q, k.targets[t], 0, 10 * t);
        }
        EXPECT_EQ(convert(), 1);
        ASSERT_EQ(kinds_of_turn(1), k.steps);
        for (u32 t = 0; t < k.targets.size(); t++) {
            EXPECT_EQ(who(t), (std::vector<u8>{k.targets[t], k.targets[t]}));
            EXPECT_EQ(step_values(t), short_copy(10 * t));
        }
    }
    // The last target takes the actor's place for the end-of-action test.
    reset();
    u32 q = action(0, 1, {6, 7}, {}, CMD_ESCAPE, 0);
    // Actor and last target both carry code 32, so only the unit pair of the 110 step tells whose
    // place it was given.
    code(q, 1, 1, 32);
    code(q, 7, 1, 32);
    convert();
    EXPECT_EQ(kinds_of_turn(1), (std::vector<u16>{14, 14, 110}));
    EXPECT_EQ(who(2), (std::vector<u8>{7, 7}));
}

TEST_F(ConversionTest, CancelledCommandsWriteTheirPairOnly) {
    struct Case {
        u8 kind;
        bool on_target;  // the weapon attack reads the first target's code
        u16 first, second, first_id2;
    };
    for (const Case& k : std::vector<Case>{{CMD_WEAPON, true, 101, 102, 0},
                                           {CMD_TECH, false, 103, 104, 0x222},
                                           {CMD_CHARGE, false, 105, 106, 0x222}}) {
        SCOPED_TRACE(k.first);
        reset();
        weapon(500, 1, 0);
        // Two targets with two hits each would give more steps if code 31 did not cut the command
        // down to its pair.
        u32 q = action(0, 1, {6, 7}, {2, 2}, k.kind, 500, 0x222);
        code(q, k.on_target ? 6 : 1, 0, 31);
        wr8(c, q + 104, 0x5C);
        actor_values(q, 100);
        wr32(c, SentoKekkaRec::amount_at(q, 1, 0), 77);
        code(q, 1, 1, 32);
        EXPECT_EQ(convert(), 1);
        ASSERT_EQ(kinds_of_turn(1), (std::vector<u16>{k.first, k.second, 110}));
        EXPECT_EQ(who(0), (std::vector<u8>{1, 6}));
        EXPECT_EQ(who(1), (std::vector<u8>{1, 6}));
        EXPECT_EQ(id(0), 500);
        EXPECT_EQ(id2(0), k.first_id2);
        EXPECT_EQ(step_values(0), actor_copy(100));
        EXPECT_EQ(SesStepRec::action.get(c, step(0)), 0);
        // The byte at +104 goes to the second step of the pair, while the command id stays on the
        // first.
        EXPECT_EQ(SesStepRec::action.get(c, step(1)), 0x5C);
        EXPECT_EQ(id(1), 0);
        std::vector<u32> second = actor_copy(100);
        second[0] = 77;  // the actor's first value word of hit 0
        EXPECT_EQ(step_values(1), second);
    }
}

// The table holds 100 steps: the turn's further steps are dropped and
// nothing past the table is written.
TEST_F(ConversionTest, TheStepTableStopsAtItsHundredthRecord) {
    // The item's kind is found in two lookups: item 884 gives row 7, and row 7 gives kind 4.
    GlbItemRec::index.set(c, GlbItemRec::at(884), 7);
    GlbUseItemRec::itemKind.set(c, GlbUseItemRec::at(7), 4);
    // 120 hits ask for more steps than the table's 100, so the table fills up inside the first
    // action.
    u32 q = action(0, 1, {6}, {120}, CMD_ITEM, 884);
    code(q, 1, 1, 32);
    action(1, 2, {}, {}, CMD_DEFEND, 0);
    u32 past = step(100);
    for (u32 k = 0; k < 2 * SesStepRec::SIZE; k++) wr8(c, past + k, 0x5A);
    EXPECT_EQ(convert(), 2);
    // Once the table is full the index stays at 100, so the second action's range is empty.
    EXPECT_EQ(start(1), 100);
    EXPECT_EQ(start(2), 100);
    EXPECT_EQ(kinds(0, 2), (std::vector<u16>{12, 100}));
    EXPECT_EQ(SesStepRec::kind.get(c, step(99)), 100);
    for (u32 k = 0; k < 2 * SesStepRec::SIZE; k++) ASSERT_EQ(rd8(c, past + k), 0x5A) << k;
    EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + 2), 1);  // the dropped step's command still marks its actor
}

TEST_F(ConversionTest, ACommandTableWordNamingNoHandlerIsJumpedTo) {
    u32 elsewhere = at(S.SesCnvCmdKind0) + 0x100;
    fake(elsewhere, [](EeCtx* c) { ret(c, 55); }, "elsewhere");
    wr32(c, at(S.SesCnvCommandTbl) + 4 * CMD_ESCAPE, elsewhere);
    action(0, 1, {6}, {1}, CMD_ESCAPE, 0);
    // The handler's own 55 comes back instead of the action count 1, so control does not return to
    // the action loop.
    EXPECT_EQ(convert(), 55);
    EXPECT_EQ(calls_to(elsewhere).size(), 1u);
}
}  // namespace
