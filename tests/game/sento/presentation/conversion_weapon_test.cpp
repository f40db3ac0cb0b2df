// The weapon attack's steps: the melee path with its side relations,
// follow-ups and counter attacks, and the ranged path with its weapon types,
// the own unit and its follow-up.
#include "support/game/sento/presentation/stage_conversion_fixture.h"

namespace {
class ConversionWeaponTest : public ConversionFixture {
protected:
    static constexpr u16 MELEE = 500, RANGED = 600;
    void SetUp() override {
        ConversionFixture::SetUp();
        if (HasFatalFailure()) return;
        weapon(MELEE, 1, 0);
    }
    void follow_weapon(u8 unit, u16 item) { wr16(c, at(S.SesFollowWeaponTbl) + 2 * unit, item); }
};
using K = std::vector<u16>;

TEST_F(ConversionWeaponTest, ATwoHitMeleeAttackGivesFourSteps) {
    u32 q = action(0, 0, {6}, {2}, CMD_WEAPON, MELEE);
    wr8(c, q + 104, 0x5C);
    actor_values(q, 100);
    code(q, 6, 0, 14);
    code(q, 6, 1, 18);
    values(q, 6, 0, 10);
    values(q, 6, 1, 30);
    EXPECT_EQ(convert(), 1);
    ASSERT_EQ(kinds_of_turn(1), (K{4, 18, 4, 23}));
    // The command id on the first pair only.
    EXPECT_EQ((K{id(0), id(1), id(2), id(3)}), (K{MELEE, MELEE, 0, 0}));
    EXPECT_EQ((std::vector<u8>{flags(0), flags(1), flags(2), flags(3)}), (std::vector<u8>{1, 1, 2, 2}));
    EXPECT_EQ(who(0), (std::vector<u8>{0, 6}));
    EXPECT_EQ(who(1), (std::vector<u8>{6, 6}));
    EXPECT_EQ(SesStepRec::action.get(c, step(2)), 0x5C);
    EXPECT_EQ(SesStepRec::action.get(c, step(3)), 0);
    EXPECT_EQ(step_values(0), actor_copy(100));
    std::vector<u32> first = unit_copy(10);
    first[8] = 39;  // the unit word is the unit's, whatever the hit
    EXPECT_EQ(step_values(1), first);
    EXPECT_EQ(step_values(3), unit_copy(30));
}

TEST_F(ConversionWeaponTest, MeleeKindsFollowTheSideRelationAndTheCode) {
    struct Case {
        u8 actor, target, code;
        K steps;
        u8 reaction_flags;
    };
    for (const Case& k : std::vector<Case>{{0, 6, 0, {4, 18}, 0},   {0, 6, 19, {4, 23}, 3},
                                           {0, 1, 0, {111, 19}, 0}, {0, 1, 18, {111, 69}, 2},
                                           {0, 0, 14, {112, 116}, 1}, {0, 0, 19, {112, 120}, 3},
                                           {7, 8, 20, {111, 29}, 0}, {7, 0, 15, {4, 40}, 0},
                                           {7, 0, 12, {4, 40}, 0}}) {
        SCOPED_TRACE(testing::Message() << (int)k.actor << " " << (int)k.target << " " << (int)k.code);
        reset();
        u32 q = action(0, k.actor, {k.target}, {1}, CMD_WEAPON, MELEE);
        code(q, k.target, 0, k.code);
        convert();
        EXPECT_EQ(kinds_of_turn(1), k.steps);
        EXPECT_EQ(flags(1), k.reaction_flags);
    }
}

// The equipment kind of the command's weapon chooses the path.
TEST_F(ConversionWeaponTest, TheEquipmentKindChoosesMeleeOrRanged) {
    const std::vector<std::pair<u8, bool>> cases = {{0, true},   {4, true},   {27, true},  {28, true},
                                                    {35, true},  {5, false},  {26, false}, {29, false},
                                                    {34, false}, {36, false}};
    for (auto [kind, melee] : cases) {
        SCOPED_TRACE((int)kind);
        reset();
        weapon(RANGED, kind, 0);
        u32 q = action(0, 0, {6}, {1}, CMD_WEAPON, RANGED);
        code(q, 6, 0, 0);
        convert();
        EXPECT_EQ(kinds_of_turn(1), (melee ? K{4, 18} : K{7, 21, 1}));
    }
}

// The follow-up unit marked by code 28 strikes the actor in each target's
// place: 101, the follow-up attack by the follow weapon's type, the actor's
// reaction; the targets' own hits never appear.
TEST_F(ConversionWeaponTest, TheMeleeFollowUpGivesATriplePerTarget) {
    weapon(510, 1, 2);
    follow_weapon(9, 0x8000 | 510);
    u32 q = action(0, 0, {6, 7}, {2, 2}, CMD_WEAPON, MELEE);
    follower(q, 0, 9);
    code(q, 9, 0, 28);
    code(q, 0, 0, 14);
    values(q, 9, 0, 10);
    values(q, 0, 0, 40);
    code(q, 6, 0, 0);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{101, 109, 22, 101, 109, 22}));
    EXPECT_EQ(who(0), (std::vector<u8>{0, 6}));
    EXPECT_EQ(who(1), (std::vector<u8>{9, 0}));
    EXPECT_EQ(id(1), 0x8000 | 510);
    EXPECT_EQ(id2(1), 31);
    EXPECT_EQ(step_values(1), attack_copy(10));
    EXPECT_EQ(who(2), (std::vector<u8>{0, 0}));
    EXPECT_EQ(id(2), 510);  // the carried id without bit 15
    EXPECT_EQ(flags(2), 1);
    EXPECT_EQ(step_values(2), unit_copy(40));
    EXPECT_EQ(who(3), (std::vector<u8>{0, 7}));
}

TEST_F(ConversionWeaponTest, ASingleCounterStrikesBackAtTheActor) {
    u32 q = action(0, 0, {6}, {1}, CMD_WEAPON, MELEE);
    code(q, 6, 0, 0);
    u32 k = counter_by(0, 0, 6, 520);
    wr8(c, k + 104, 0x3C);
    actor_values(k, 100);
    values(k, 0, 0, 10);
    struct Case {
        u8 code;
        u16 kind;
        u8 flags;
    };
    for (const Case& e : std::vector<Case>{{0, 19, 0}, {14, 19, 1}, {20, 29, 0}, {12, 41, 0}, {18, 69, 2}, {19, 69, 3}}) {
        SCOPED_TRACE((int)e.code);
        code(k, 0, 0, e.code);
        convert();
        ASSERT_EQ(kinds_of_turn(1), (K{4, 18, 5, e.kind}));
        EXPECT_EQ(who(2), (std::vector<u8>{6, 0}));
        EXPECT_EQ(SesStepRec::action.get(c, step(2)), 0x3C);
        EXPECT_EQ(id(2), 520);
        EXPECT_EQ(step_values(2), actor_copy(100));
        EXPECT_EQ(who(3), (std::vector<u8>{0, 0}));
        EXPECT_EQ(id(3), 520);
        EXPECT_EQ(flags(3), e.flags);
        EXPECT_EQ(step_values(3), unit_copy(10));
    }
}

// A counter chained by code 27 gives the follow-up pair per hit of the
// counter record; the actor's heavy code in it then gives the kind-27 step,
// except for weapons 847-850 and enemy actors.
TEST_F(ConversionWeaponTest, AMultiHitCounterAndTheActorsStepAfterIt) {
    weapon(530, 1, 3);
    follow_weapon(7, 530);
    struct Case {
        u8 actor;
        u16 id;
        bool after;
    };
    for (const Case& e : std::vector<Case>{{0, MELEE, true}, {0, 848, false}, {1, 847, false}, {0, 850, false},
                                           {0, 851, true}, {0, 846, true}, {8, MELEE, false}}) {
        SCOPED_TRACE(testing::Message() << (int)e.actor << " " << e.id);
        reset();
        weapon(e.id, 1, 0);
        u32 q = action(0, e.actor, {6}, {1}, CMD_WEAPON, e.id);
        code(q, 6, 0, 0);
        u32 k = counter_by(0, 0, 6, 520);
        wr8(c, k + 18, 2);
        follower(k, 0, 7);
        follower(k, 1, 7);
        code(k, 7, 0, 27);
        code(k, 6, 0, 0);
        code(k, 6, 1, 18);
        code(k, e.actor, 0, 19);
        convert();
        K want = {4, static_cast<u16>(e.actor == 8 ? 19 : 18), 107, 20, 107, 24};
        if (e.actor == 8) want[0] = 111;
        if (e.after) want.push_back(27);
        ASSERT_EQ(kinds_of_turn(1), want);
        EXPECT_EQ(who(2), (std::vector<u8>{7, 6}));
        EXPECT_EQ(id2(2), 29);
        EXPECT_EQ(flags(5), 2);
        if (e.after) {
            EXPECT_EQ(who(6), (std::vector<u8>{0, 0}));
            EXPECT_EQ(flags(6), 3);
        }
    }
}

// A counter record naming another unit is left for that unit's turn: the
// counter index does not move on.
TEST_F(ConversionWeaponTest, ACounterRecordWaitsForTheTargetItNames) {
    u32 q = action(0, 0, {6, 7}, {1, 1}, CMD_WEAPON, MELEE);
    code(q, 6, 0, 0);
    code(q, 7, 0, 0);
    counter_by(0, 0, 7, 520);
    convert();
    EXPECT_EQ(kinds_of_turn(1), (K{4, 18, 4, 18, 5, 19}));
    EXPECT_EQ(who(4), (std::vector<u8>{7, 0}));
}

// The heavy flag is cleared before each target's counters: a heavy single
// counter on the first target keeps no kind-27 step from the second, whose
// examined (unconsumed) counter record has the actor's heavy code.
TEST_F(ConversionWeaponTest, TheHeavyFlagIsClearedForEachTargetsCounters) {
    u32 q = action(0, 0, {6, 7}, {1, 1}, CMD_WEAPON, MELEE);
    code(q, 6, 0, 0);
    code(q, 7, 0, 0);
    u32 k = counter_by(0, 0, 6, 520);
    code(k, 0, 0, 18);
    code(counter(0, 1), 0, 0, 19);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{4, 18, 5, 69, 4, 18, 27}));
    EXPECT_EQ(flags(6), 3);
}

// Each action reads its own counter records (8 per action) and its own
// counter count: a record naming the target under a count of 0 is not a
// counter.
TEST_F(ConversionWeaponTest, EachActionHasItsOwnCounterRecordsAndCount) {
    u32 q0 = action(0, 0, {6}, {1}, CMD_WEAPON, MELEE);
    code(q0, 6, 0, 0);
    fill(counter(0, 0), 6, {}, {}, CMD_WEAPON, 520);  // action 0's count stays 0
    u32 q1 = action(1, 1, {7}, {1}, CMD_WEAPON, MELEE);
    code(q1, 7, 0, 0);
    counter_by(1, 0, 7, 521);
    EXPECT_EQ(convert(), 2);
    EXPECT_EQ(kinds(start(0), start(1)), (K{4, 18}));
    ASSERT_EQ(kinds(start(1), start(2)), (K{4, 18, 5, 19}));
    EXPECT_EQ(who(4), (std::vector<u8>{7, 1}));
    EXPECT_EQ(id(4), 521);
}

// The heavy flag of a ranged heavy reaction outlives its action: a later
// attack on the actor itself gets no end step.
TEST_F(ConversionWeaponTest, TheRangedHeavyFlagOutlivesItsAction) {
    weapon(RANGED, 10, 0);
    u32 q0 = action(0, 0, {6}, {1}, CMD_WEAPON, RANGED);
    code(q0, 6, 0, 18);
    u32 q1 = action(1, 0, {0}, {1}, CMD_WEAPON, RANGED);
    code(q1, 0, 0, 0);
    EXPECT_EQ(convert(), 2);
    EXPECT_EQ(kinds(start(0), start(1)), (K{7, 25, 1}));
    EXPECT_EQ(kinds(start(1), start(2)), (K{114, 118}));
}

TEST_F(ConversionWeaponTest, RangedKindsFollowTheWeaponType) {
    struct Case {
        u8 type, target, code;
        K steps;
    };
    for (const Case& k : std::vector<Case>{{0, 6, 0, {7, 21, 1}},    {1, 6, 14, {7, 21, 1}},
                                           {2, 6, 0, {8, 22, 1}},    {3, 6, 18, {6, 24, 1}},
                                           {5, 6, 0, {0, 0, 1}},     {0, 6, 20, {7, 29, 1}},
                                           {0, 6, 15, {7, 39, 1}},   {2, 1, 0, {8, 22, 1}},
                                           {0, 0, 0, {114, 118, 1}}, {2, 0, 19, {115, 123}}}) {
        SCOPED_TRACE(testing::Message() << (int)k.type << " " << (int)k.target << " " << (int)k.code);
        reset();
        weapon(RANGED, 10, k.type);
        u32 q = action(0, 0, {k.target}, {1}, CMD_WEAPON, RANGED);
        code(q, k.target, 0, k.code);
        convert();
        EXPECT_EQ(kinds_of_turn(1), k.steps);
        if (k.steps.size() == 3) {
            EXPECT_EQ(who(2), (std::vector<u8>{0, 0}));
        }
    }
}

// The follow-up marked by code 29 strikes the actor, then the target stands
// in the actor's place: its end step and the end-of-action test.
TEST_F(ConversionWeaponTest, TheRangedFollowUpPutsTheTargetInTheActorsPlace) {
    weapon(RANGED, 10, 0);
    weapon(540, 10, 1);
    follow_weapon(9, 540);
    u32 q = action(0, 0, {6}, {3}, CMD_WEAPON, RANGED);
    follower(q, 0, 9);
    code(q, 9, 0, 29);
    code(q, 0, 0, 18);
    code(q, 6, 1, 32);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{101, 108, 25, 1, 110}));
    EXPECT_EQ(id2(1), 33);
    EXPECT_EQ(who(2), (std::vector<u8>{0, 0}));
    EXPECT_EQ(flags(2), 2);
    EXPECT_EQ(who(3), (std::vector<u8>{6, 6}));
    EXPECT_EQ(who(4), (std::vector<u8>{6, 6}));
}
// After an attack on the actor itself (the side relation 2 outlives its
// action), a ranged follow-up whose reaction is heavy raises the heavy flag:
// the target that took the actor's place gets no end step.
TEST_F(ConversionWeaponTest, AHeavyRangedFollowUpRaisesTheHeavyFlag) {
    weapon(RANGED, 10, 0);
    weapon(540, 10, 1);
    follow_weapon(9, 540);
    u32 q0 = action(0, 0, {0}, {1}, CMD_WEAPON, RANGED);
    code(q0, 0, 0, 0);
    u32 q1 = action(1, 1, {6}, {1}, CMD_WEAPON, RANGED);
    follower(q1, 0, 9);
    code(q1, 9, 0, 29);
    code(q1, 1, 0, 18);
    values(q1, 9, 0, 10);
    EXPECT_EQ(convert(), 2);
    EXPECT_EQ(kinds(start(0), start(1)), (K{114, 118, 1}));
    ASSERT_EQ(kinds(start(1), start(2)), (K{101, 108, 25}));
    EXPECT_EQ(who(4), (std::vector<u8>{9, 1}));
    EXPECT_EQ(step_values(4), attack_copy(10));
    EXPECT_EQ(who(5), (std::vector<u8>{1, 1}));
    EXPECT_EQ(flags(5), 2);
}
}  // namespace
