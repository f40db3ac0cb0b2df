// Switching a unit's motion models between their two sets and hiding the
// joined one.
#include "support/game/sento/playback/playback_fixture.h"

namespace {
// Checks how SES_ChangeHandModel switches a unit between two sets of joined motion models. Three
// state bytes per unit drive it: whether the first set is the current one, whether it is hidden,
// and how many models a set has. A test writes those bytes, runs the call with mode 0 (second
// set), 1 (first set) or 2 (hide), and then reads the outcome from the state, from bit 0 of the
// models' flags and from the recorded remove and joint calls.
class MotionModelsTest : public PlaybackFixture {
protected:
    // Unit 0's body (item 5) has motion models in columns 0 and 2: count 2,
    // first set in slots 4 and 5, second set in 6 and 7.
    static constexpr u16 BODY = 5;
    // Answers of the faked SES_GetEnemyModelKind by unit. A unit with no entry gets 0, which the
    // class zero test relies on.
    std::map<u32, u32> model_kind;
    void SetUp() override {
        PlaybackFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        fake(fn(S.SES_GetEnemyModelKind), [this](EeCtx* c) { ret(c, model_kind[arg<u8>(c, 0)]); },
             "SES_GetEnemyModelKind");
        party(0, 0, 0);
        GlbVrekRec::parts.set(c, GlbVrekRec::at(0), 0, BODY);
        // The nonzero columns 0 and 2 pair with joint nodes 7 and 9 of the table below; node 8
        // belongs to the empty column and must not turn up in a joint call.
        put(at(S.SesMotionModelTbl) + 3 * BODY, {1, 0, 3});
        put(at(S.SesMotionJointNode), {7, 8, 9});
        SesUnitRec::model.set(c, at(S.SesUnitTbl), 1);
        // Scene 5 is a marker: a set that ends up shown must have had its scene put back to 0.
        for (s32 slot = 0; slot < 80; slot++) B3DModel::scene.set(c, model(slot), 5);
    }
    u32 state(u32 unit) { return at(S.SesUnitMotionModelTbl) + 3 * unit; }
    void set_state(u32 unit, u8 first, u8 hidden, u8 count) { put(state(unit), {first, hidden, count}); }
    bool active(s32 slot) { return B3DModel::flags.get(c, model(slot)) & 1; }
    // Bit 1 is set in both values, so a call that overwrites the flags instead of changing bit 0
    // is noticed.
    void show(s32 slot, bool on) { B3DModel::flags.set(c, model(slot), on ? 3 : 2); }
    std::vector<u32> slots_of(Callee DllMainCalls::*entry, u32 arg_index) {
        std::vector<u32> s;
        for (const FakeCall& f : main_calls_to(entry)) s.push_back((u32)f.a[arg_index]);
        return s;
    }
};

TEST_F(MotionModelsTest, TheStateTableOfTheTwoSets) {
    const struct {
        u8 first, hidden, mode, want_first, want_hidden;
        bool switched;
        char shown;  // 'F' the first set active after, 'S' the second, '-' neither
    } cases[] = {
        {1, 0, 0, 0, 0, true, 'S'},  {1, 0, 1, 1, 0, false, 'F'}, {1, 0, 2, 1, 1, false, '-'},
        {1, 1, 0, 0, 0, true, 'S'},  {1, 1, 1, 1, 0, false, 'F'}, {1, 1, 2, 1, 1, false, '-'},
        {0, 0, 0, 0, 0, false, 'S'}, {0, 0, 1, 1, 0, true, 'F'},  {0, 0, 2, 0, 1, false, '-'},
        {0, 1, 0, 0, 0, false, 'S'}, {0, 1, 1, 1, 0, true, 'F'},  {0, 1, 2, 0, 1, false, '-'},
    };
    // For example, state 1,1 with mode 0 removes slots 4 and 5, joins 6 and 7 to model 1 at nodes
    // 7 and 9, and leaves state 0,0. Asking for the set that is already current makes no calls but
    // still clears the hidden byte.
    for (const auto& k : cases) {
        set_state(0, k.first, k.hidden, 2);
        for (s32 slot : {4, 5}) show(slot, k.first == 1 && !k.hidden);
        for (s32 slot : {6, 7}) show(slot, k.first == 0 && !k.hidden);
        // Drops the calls of the previous case, which would otherwise be counted in this one.
        calls.clear();
        run(S.SES_ChangeHandModel, {0, k.mode});
        std::string what = std::to_string(k.first) + std::to_string(k.hidden) + " mode " + std::to_string(k.mode);
        EXPECT_EQ(rd8(c, state(0)), k.want_first) << what;
        EXPECT_EQ(rd8(c, state(0) + 1), k.want_hidden) << what;
        std::vector<u32> old_set = k.first ? std::vector<u32>{4, 5} : std::vector<u32>{6, 7};
        // Mode 2 also lands on the second set here, which does no harm because it never switches
        // and the value is then unused.
        std::vector<u32> new_set = k.mode == 1 ? std::vector<u32>{4, 5} : std::vector<u32>{6, 7};
        EXPECT_EQ(slots_of(&DllMainCalls::B3D_RemoveChildModel, 0), k.switched ? old_set : std::vector<u32>{}) << what;
        EXPECT_EQ(slots_of(&DllMainCalls::B3D_JointModel, 1), k.switched ? new_set : std::vector<u32>{}) << what;
        if (k.switched) {
            EXPECT_EQ(slots_of(&DllMainCalls::B3D_JointModel, 0), (std::vector<u32>{1, 1})) << what;
            EXPECT_EQ(slots_of(&DllMainCalls::B3D_JointModel, 2), (std::vector<u32>{7, 9})) << what;
            EXPECT_EQ(slots_of(&DllMainCalls::B3D_JointModel, 3), (std::vector<u32>{7, 9})) << what;
        }
        for (s32 slot : {4, 5}) EXPECT_EQ(active(slot), k.shown == 'F') << what << " slot " << slot;
        for (s32 slot : {6, 7}) EXPECT_EQ(active(slot), k.shown == 'S') << what << " slot " << slot;
        if (k.shown != '-') {
            for (s32 slot : k.shown == 'F' ? std::vector<s32>{4, 5} : std::vector<s32>{6, 7})
                EXPECT_EQ(B3DModel::scene.get(c, model(slot)), 0) << what;
        }
        EXPECT_EQ(B3DModel::flags.get(c, model(4)) & 2, 2) << what;  // the other bits are kept
    }
}

TEST_F(MotionModelsTest, AOnePieceBodyKeepsItsFirstSetOnModeZero) {
    // Unit 6: an enemy of model class 1, type 270 (row 2 of the one-piece
    // table), one motion model in slot 63.
    enemy(0, 3, 1000, 7);
    GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(7), 0, 270);
    model_kind[6] = 1;
    put(at(S.SesMotionModelTbl268) + 3 * 2, {4, 0, 0});
    // With a count of 1 there is no second set to go to, so mode 0 must leave the first byte at 1
    // and the model shown.
    set_state(6, 1, 0, 1);
    show(63, true);
    run(S.SES_ChangeHandModel, {6, 0});
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_RemoveChildModel).empty());
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_JointModel).empty());
    EXPECT_TRUE(active(63));
    EXPECT_EQ(rd8(c, state(6)), 1);
    run(S.SES_ChangeHandModel, {6, 2});
    EXPECT_FALSE(active(63));
    EXPECT_EQ(rd8(c, state(6) + 1), 1);
    run(S.SES_ChangeHandModel, {6, 1});
    EXPECT_TRUE(active(63));
}

TEST_F(MotionModelsTest, AClassZeroEnemyUsesTheBodyTable) {
    enemy(0, 3, 1000, 7);
    // With model kind 0 the count row is that of BODY, as for unit 0, but unit 6's slots start at
    // 63: two models in the first set, then 65 and 66.
    GlbEnemyVrekRec::parts.set(c, GlbEnemyVrekRec::at(7), 0, BODY);
    set_state(6, 1, 0, 2);
    run(S.SES_ChangeHandModel, {6, 2});
    EXPECT_EQ(rd8(c, state(6) + 1), 1);
    calls.clear();
    run(S.SES_ChangeHandModel, {6, 0});
    EXPECT_EQ(slots_of(&DllMainCalls::B3D_RemoveChildModel, 0), (std::vector<u32>{63, 64}));
    EXPECT_EQ(slots_of(&DllMainCalls::B3D_JointModel, 1), (std::vector<u32>{65, 66}));
}

TEST_F(MotionModelsTest, ASlotWithoutAModelIsNotWrittenThrough) {
    fake(
        addr_of::B3D_GetModel,
        [](EeCtx* c) {
            s32 slot = arg<s32>(c, 0);
            ret(c, slot == 6 || slot == 7 ? 0u : model(slot));
        },
        "B3D_GetModel");
    // A model pointer of 0 would send writes to the bottom of memory, so a pattern there reveals
    // them.
    for (u32 a = 0; a < 16; a += 4) wr32(c, a, 0xA5A5A5A5u);
    set_state(0, 1, 0, 2);
    show(4, true);
    run(S.SES_ChangeHandModel, {0, 0});
    for (u32 a = 0; a < 16; a += 4) EXPECT_EQ(rd32(c, a), 0xA5A5A5A5u) << a;
    // The missing models must not stop the rest of the switch: the old set is still turned off and
    // the state still moves to the second set.
    EXPECT_FALSE(active(4));
    EXPECT_EQ(rd8(c, state(0)), 0);
}
}  // namespace
