// The charge attack's steps: the plain header and the special bit it hands
// on, heavy hits, the charge form of the counters, the follow-up opening,
// the enemy's charge numbers and the charge scripts.
#include <array>
#include <map>

#include "support/game/sento/presentation/stage_conversion_fixture.h"

namespace {
class ConversionChargeTest : public ConversionFixture {
protected:
    std::array<u16, 9> slots{};  // SK_WeaponTypeSet's record
    std::map<u32, s32> type_check;  // SK_ChargeTypeCheck's answers by mask (0 unless set)
    void SetUp() override {
        ConversionFixture::SetUp();
        if (HasFatalFailure()) return;
        slots.fill(0xFFFF);
        fake(fn(S.SK_WeaponTypeSet), [this](EeCtx* c) {
            u32 r = arg(c, 1);
            for (u32 k = 0; k < 9; k++) wr16(c, r + 2 * k, slots[k]);
        }, "SK_WeaponTypeSet");
        fake(fn(S.SK_ChargeTypeCheck), [this](EeCtx* c) {
            auto it = type_check.find(arg<u8>(c, 2));
            ret(c, it == type_check.end() ? 0 : it->second);
        }, "SK_ChargeTypeCheck");
    }
    void category(u16 charge, u8 cat) { GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(charge), cat); }
    void script(std::vector<std::pair<u16, u16>> entries) {
        for (u32 i = 0; i < entries.size(); i++) {
            wr16(c, at(S.SesChargeScript) + 4 * i, entries[i].first);
            wr16(c, at(S.SesChargeScript) + 4 * i + 2, entries[i].second);
        }
    }
    void range(std::vector<u8> r) {
        for (u32 k = 0; k < r.size(); k++) wr8(c, at(S.SesChargeScriptRange) + k, r[k]);
    }
};
using K = std::vector<u16>;

// A special first target marks the next step written, whichever it is.
TEST_F(ConversionChargeTest, APlainChargeHandsTheSpecialBitToTheNextStep) {
    struct Case {
        u8 cat;
        K steps;
    };
    for (const Case& k : std::vector<Case>{{0, {42, 43, 44}}, {1, {42, 44}}}) {
        SCOPED_TRACE((int)k.cat);
        reset();
        category(10, k.cat);
        u32 q = action(0, 0, {6}, {1}, CMD_CHARGE, 10, 0x8123);
        wr8(c, q + 104, 0x5C);
        actor_values(q, 100);
        code(q, 6, 0, 14);
        convert();
        ASSERT_EQ(kinds_of_turn(1), k.steps);
        EXPECT_EQ(who(0), (std::vector<u8>{0, 6}));
        EXPECT_EQ(SesStepRec::action.get(c, step(0)), 0x5C);
        EXPECT_EQ((K{id(0), id2(0)}), (K{10, 0x8123}));
        EXPECT_EQ(step_values(0), actor_copy(100));
        EXPECT_EQ(flags(0), 0);
        EXPECT_EQ(flags(1), 1);
        if (k.steps.size() == 3) {
            EXPECT_EQ(who(1), (std::vector<u8>{0, 0}));
            EXPECT_EQ(flags(2), 0);
        }
        u32 last = k.steps.size() - 1;
        EXPECT_EQ(who(last), (std::vector<u8>{0, 6}));
        EXPECT_EQ((K{id(last), id2(last)}), (K{10, 0}));
    }
}

TEST_F(ConversionChargeTest, HeavyHitsGiveOneStepEach) {
    category(10, 1);
    u32 q = action(0, 0, {6, 7, 8}, {2, 1, 1}, CMD_CHARGE, 10);
    code(q, 6, 0, 18);
    code(q, 6, 1, 0);
    code(q, 7, 0, 0);
    code(q, 8, 0, 19);
    code(q, 0, 0, 19);  // the actor's code of the hit gives bit 0
    values(q, 8, 0, 10);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{42, 67, 68, 44}));
    EXPECT_EQ(who(1), (std::vector<u8>{6, 6}));
    EXPECT_EQ((std::vector<u8>{flags(1), flags(2)}), (std::vector<u8>{3, 3}));
    EXPECT_EQ(who(2), (std::vector<u8>{8, 8}));
    EXPECT_EQ(step_values(2), unit_copy(10));
    EXPECT_TRUE(calls_to(fn(S.SES_EnemyTypeCheck)).empty());
}

// A single target's heavy hit asks the enemy's type; an answer of 1 drops
// the step after the counters.
TEST_F(ConversionChargeTest, ASingleTargetsEnemyTypeDropsTheStepAfterCounters) {
    for (u32 answer : {0u, 1u}) {
        SCOPED_TRACE(answer);
        reset();
        enemy_type[6] = answer;
        u32 q = action(0, 0, {6}, {1}, CMD_CHARGE, 10);
        code(q, 6, 0, 18);
        convert();
        EXPECT_EQ(kinds_of_turn(1), (answer ? K{42, 45, 44} : K{42, 45, 43, 44}));
        ASSERT_EQ(calls_to(fn(S.SES_EnemyTypeCheck)).size(), 1u);
        EXPECT_EQ(calls_to(fn(S.SES_EnemyTypeCheck))[0].a[1], 0u);
    }
}

TEST_F(ConversionChargeTest, TheCountersOfAChargeAttack) {
    weapon(540, 1, 1);
    wr16(c, at(S.SesFollowWeaponTbl) + 2 * 7, 540);
    // The single form: bit 0 for code 19, never bit 1; the heavy code drops
    // the step after the counters.
    u32 q = action(0, 0, {6}, {1}, CMD_CHARGE, 10);
    code(q, 6, 0, 0);
    u32 k = counter_by(0, 0, 6, 520);
    code(k, 0, 0, 19);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{42, 5, 69, 44}));
    EXPECT_EQ(flags(2), 1);
    code(k, 0, 0, 14);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{42, 5, 19, 43, 44}));
    EXPECT_EQ(flags(2), 1);
    // The multi-hit form whenever the record's code for the target is not
    // 255; its reaction has no dodge step.
    code(k, 6, 0, 20);
    wr8(c, k + 18, 1);
    follower(k, 0, 7);
    code(k, 0, 0, 0);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{42, 108, 21, 43, 44}));
    EXPECT_EQ(who(1), (std::vector<u8>{7, 6}));
    // Charges without counters.
    for (u16 g : {9, 86, 109}) {
        SentoKekkaRec::id.set(c, q, g);
        convert();
        EXPECT_EQ(kinds_of_turn(1), (K{42, 44})) << g;
    }
}

// The heavy flag of one target's counter is cleared before the next
// target's: the second target gets its step 43 again.
TEST_F(ConversionChargeTest, TheHeavyFlagIsClearedForEachTargetsCounters) {
    u32 q = action(0, 0, {6, 7}, {1, 1}, CMD_CHARGE, 10);
    code(q, 6, 0, 0);
    code(q, 7, 0, 0);
    u32 k = counter_by(0, 0, 6, 520);
    code(k, 0, 0, 18);
    convert();
    EXPECT_EQ(kinds_of_turn(1), (K{42, 5, 69, 43, 44}));
}

// After a multi-hit counter the actor's step is 43 unless an enemy actor
// has a heavy code in the counter record: that step keeps no kind.
TEST_F(ConversionChargeTest, TheActorsStepAfterAMultiHitCounter) {
    weapon(540, 1, 1);
    wr16(c, at(S.SesFollowWeaponTbl) + 2 * 9, 540);
    struct Case {
        u8 actor, target, code;
        u16 kind;
    };
    for (const Case& e : std::vector<Case>{{7, 1, 18, 0}, {7, 1, 19, 0}, {7, 1, 0, 43}, {0, 6, 18, 43}}) {
        SCOPED_TRACE(testing::Message() << (int)e.actor << " " << (int)e.code);
        reset();
        u32 q = action(0, e.actor, {e.target}, {1}, CMD_CHARGE, 10);
        code(q, e.target, 0, 0);
        u32 k = counter_by(0, 0, e.target, 520);
        wr8(c, k + 18, 1);
        follower(k, 0, 9);
        code(k, e.target, 0, 0);
        code(k, e.actor, 0, e.code);
        convert();
        ASSERT_EQ(kinds_of_turn(1), (K{42, 108, 21, e.kind, 44}));
        EXPECT_EQ(who(3), (std::vector<u8>{e.actor, e.actor}));
        EXPECT_EQ(flags(3), 0);
    }
}

// Another unit's follow-up code 28 or 29 opens the charge: 105, then the
// follow-up whose class the charge's type checks give and whose reaction
// carries the actor's own bytes.
TEST_F(ConversionChargeTest, AFollowUpOpensTheCharge) {
    weapon(540, 1, 2);
    wr16(c, at(S.SesFollowWeaponTbl) + 2 * 9, 540);
    struct Case {
        u8 mark;
        std::map<u32, s32> answers;
        u16 cls;
    };
    for (const Case& e : std::vector<Case>{{28, {{1, 1}}, 31}, {29, {{2, 1}}, 33}, {29, {}, 0}}) {
        SCOPED_TRACE(e.cls);
        reset();
        type_check = e.answers;
        u32 q = action(0, 0, {6}, {1}, CMD_CHARGE, 10, 0x8000 | 700);
        follower(q, 0, 9);
        code(q, 9, 0, e.mark);
        code(q, 0, 0, 0);
        actor_values(q, 100);
        values(q, 0, 0, 10);
        convert();
        ASSERT_EQ(kinds_of_turn(1), (K{105, 109, 22}));
        EXPECT_EQ(id2(0), 0x8000 | 700);
        EXPECT_EQ(who(1), (std::vector<u8>{9, 0}));
        EXPECT_EQ(id2(1), e.cls);
        std::vector<u32> reaction = unit_copy(10);
        reaction[2] = 103, reaction[5] = 106;  // the actor's bytes +40 and +50
        EXPECT_EQ(step_values(2), reaction);
        auto asked = calls_to(fn(S.SK_ChargeTypeCheck));
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0].a[0], 10u);
        EXPECT_EQ(asked[0].a[1], 700u);  // the second id without bit 15
    }
}

TEST_F(ConversionChargeTest, AnEnemysChargeNumberIsMappedAndMarks) {
    wr8(c, at(S.SesChargeIdMap) + 11, 15);
    category(60, 1);
    action(0, 7, {0}, {1}, CMD_CHARGE, 60);
    convert();
    EXPECT_EQ(kinds_of_turn(1), (K{42, 44}));
    EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + 7), 1);
    // A player's 60 is not mapped.
    reset();
    action(0, 1, {6}, {1}, CMD_CHARGE, 60);
    convert();
    EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + 1), 0);
}

// A script's attack entries take the actor's weapons; an empty slot hands
// the entry's code on to the next entry.
TEST_F(ConversionChargeTest, AScriptWithSkippedEntries) {
    weapon(800, 1, 2);
    weapon(801, 1, 0);
    weapon(802, 1, 9);
    weapon(803, 1, 10);
    slots = {800, 0xFFFF, 0xFFFF, 0xFFFF, 801, 801, 802, 803, 0xFFFF};
    script({{0xFFFF, 1},    // W[1] empty: handed on
            {83, 0},        // W[0] type 2 under the kept 0xFFFF: 85; W[1] empty passes two entries
            {91, 0}, {91, 0},
            {0xFFFD, 0},    // the first target's reaction to 800: 22
            {0xFFFE, 4},    // W[4] type 0: 87; W[5] = W[4] passes one entry
            {91, 0},
            {95, 8},        // W[8] empty: handed on
            {95, 6},        // W[6] type 9: 95
            {90, 7},        // W[7] type 10: 90
            {91, 0}});
    range({0, 11});
    u32 q = action(0, 0, {6}, {1}, CMD_CHARGE, 42);
    values(q, 6, 0, 10);
    actor_values(q, 100);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{76, 85, 22, 87, 95, 90, 91, 44}));
    EXPECT_EQ(id2(0), 0);
    EXPECT_EQ(who(1), (std::vector<u8>{0, 6}));
    EXPECT_EQ((K{id(1), id2(1)}), (K{800, 42}));
    EXPECT_EQ(who(2), (std::vector<u8>{6, 6}));
    EXPECT_EQ(id(2), 800);
    EXPECT_EQ(step_values(2), unit_copy(10));
    EXPECT_EQ((K{id(3), id2(3)}), (K{801, 801}));
    EXPECT_EQ(id(4), 802);
    EXPECT_EQ(step_values(6), actor_copy(100));
    EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl)), 2);
}

TEST_F(ConversionChargeTest, ScriptReactionsAndWeaponMarks) {
    weapon(805, 1, 1);
    weapon(806, 1, 9);
    struct Case {
        std::array<u16, 9> slots;
        std::vector<std::pair<u16, u16>> entries;
        K steps;
        u16 first_id;
    };
    const u16 N = 0xFFFF;
    for (const Case& k : std::vector<Case>{
             // Neither W[0] nor W[1]: 0xFFFC is a mode-1 reaction that ends the script.
             {{N, N, 805, N, N, N, N, N, N}, {{0xFFFF, 2}, {0xFFFC, 0}, {91, 0}}, {76, 84, 21, 44}, 805},
             // W[0] and W[1]: W[1] carries bit 15, 82 stays 82, 0xFFFC is the
             // mode-2 reaction (type 9 has no kind), 77 is itself.
             {{805, 806, N, N, N, N, N, N, N}, {{95, 1}, {82, 0}, {0xFFFC, 0}, {77, 0}}, {76, 95, 82, 0, 77, 44},
              0x8000 | 806},
             // W[1] empty: 82 becomes 78; 0xFFFC by the last weapon's type.
             {{805, N, 805, N, N, N, N, N, N}, {{0xFFFE, 2}, {82, 0}, {0xFFFC, 0}}, {76, 87, 78, 80, 44}, 805},
             {{N, N, N, N, N, N, 806, N, N}, {{90, 6}}, {76, 89, 44}, 806},
             // W[5] carries bit 15 too.
             {{N, N, N, N, N, 806, N, N, N}, {{95, 5}}, {76, 95, 44}, 0x8000 | 806},
         }) {
        SCOPED_TRACE(k.steps.size());
        reset();
        slots = k.slots;
        script(k.entries);
        range({0, (u8)k.entries.size()});
        u32 q = action(0, 0, {6}, {1}, CMD_CHARGE, 42);
        values(q, 6, 0, 10);
        convert();
        ASSERT_EQ(kinds_of_turn(1), k.steps);
        EXPECT_EQ(id(1), k.first_id);
        EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl)), 0);
        if (k.steps.size() == 6) {
            EXPECT_EQ(who(2), (std::vector<u8>{6, 6}));
            EXPECT_EQ(id(2), 806);  // the last attack weapon, without bit 15
            EXPECT_EQ(step_values(2), unit_copy(10));
            EXPECT_EQ(step_values(3), (std::vector<u32>{0, 0, 13, 0, 0, 16, 0, 0, 0xFFFFFFFFu}));
            EXPECT_EQ(step_values(4), (std::vector<u32>{0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu}));
        }
        if (k.steps.size() == 4) {
            EXPECT_EQ(step_values(2), unit_copy(10));
        }
    }
}

// The end of a script is tested again after a skipped entry: the entries of
// the next script are never read.
TEST_F(ConversionChargeTest, ASkippedLastEntryEndsTheScript) {
    weapon(802, 1, 9);
    slots = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 802, 0xFFFF, 0xFFFF};
    script({{95, 6}, {95, 1}, {95, 6}});
    range({0, 1, 2, 3});
    category(43, 1);
    action(0, 0, {6}, {1}, CMD_CHARGE, 43);
    convert();
    EXPECT_EQ(kinds_of_turn(1), (K{76, 44}));
}
}  // namespace
