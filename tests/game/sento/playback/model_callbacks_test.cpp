// The unit model callbacks: the dispatcher over a unit's callback row, the
// funnel row, the common model following its body and the one-shot facing
// turn.
#include <array>
#include <vector>

#include "support/game/sento/playback/playback_fixture.h"

namespace {

// Sets up unit records, callback rows and model matrices directly. The fake callbacks log what the
// dispatchers hand them, and the real callbacks are judged by the matrices they move.
class ModelCallbacksTest : public PlaybackFixture {
protected:
    static constexpr u32 CB_A = 0x00018000, CB_B = 0x00018010;
    static constexpr s32 BODY = 5;
    // One callback call: which function ran, the argument it was given and the slot it was called
    // from.
    struct Seen {
        u32 fn;
        s32 a, slot;
        bool operator==(const Seen&) const = default;
    };
    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        // A body of -1 matches no model, so only units that a test gives a body can be found by
        // their model.
        for (u32 u = 0; u < 11; u++) body(u, -1);
        for (u32 f : {CB_A, CB_B})
            fake(f, [this, f](EeCtx* c) { seen.push_back({f, arg<s32>(c, 0), arg<s32>(c, 1)}); });
        fake(addr_of::B3D_MatrixUpdate, [this](EeCtx* c) { updated.push_back(arg(c, 0)); });
    }
    void body(u32 unit, s32 slot) { wr32(c, at(S.SesUnitTbl) + SesUnitRec::SIZE * unit, (u32)slot); }
    // A unit's row is 80 bytes, or 20 slots of four bytes. Slot 5 of unit 2 lies 180 bytes into
    // the table.
    u32 cb_slot(u32 unit, u32 s) { return at(S.SesModelCallbackTbl) + 80 * unit + 4 * s; }
    u32 motion(u32 unit) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * unit; }
    // The position is the fourth row of a matrix of four floats a row, so it starts 48 bytes in.
    void put_pos(u32 m, std::array<float, 3> p) {
        for (u32 k = 0; k < 3; k++) st<float>(c, m + 48 + 4 * k, p[k]);
    }
    std::array<float, 3> pos(u32 m) { return {ld<float>(c, m + 48), ld<float>(c, m + 52), ld<float>(c, m + 56)}; }
    // The unit's common model in slot 93 + unit at (1, 2, 3), shown or not.
    void common(u32 unit, bool shown) {
        // Starting at 93 keeps the common models apart from the body models 5 to 8 used in these
        // tests.
        s32 slot = 93 + (s32)unit;
        wr32(c, at(S.SesUnitCommonModelSlot) + 4 * unit, (u32)slot);
        // Bit 0 of the model's flags means shown, and it decides whether the callback moves the
        // model.
        B3DModel::flags.set(c, model(slot), shown ? 1 : 0);
        put_pos(model_matrix(slot), {1.0f, 2.0f, 3.0f});
    }

    std::vector<Seen> seen;
    std::vector<u32> updated;
};

TEST_F(ModelCallbacksTest, UnitCallbacksRunInSlotOrderForEveryUnitOfTheModel) {
    // Units 2 and 7 share one body model, so both rows must run, while unit 4 has another model
    // and must stay silent.
    body(2, BODY), body(7, BODY), body(4, BODY + 1);
    wr32(c, cb_slot(2, 0), CB_A);
    wr32(c, cb_slot(2, 5), CB_B);
    wr32(c, cb_slot(7, 3), CB_A);
    wr32(c, cb_slot(4, 0), CB_B);
    run(S.SES_UnitModelCB, {BODY});
    // The order is by unit and then by slot, with empty slots passed over. The second argument is
    // the slot within the unit's own row, so a callback can find its own entry.
    EXPECT_EQ(seen, (std::vector<Seen>{{CB_A, BODY, 0}, {CB_B, BODY, 5}, {CB_A, BODY, 3}}));
    seen.clear();
    run(S.SES_UnitModelCB, {9});  // no unit's model
    EXPECT_TRUE(seen.empty());
}

TEST_F(ModelCallbacksTest, ASlotIsReadWhenTheDispatcherReachesIt) {
    body(2, BODY);
    wr32(c, cb_slot(2, 1), CB_A);
    wr32(c, cb_slot(2, 2), CB_B);
    fake(CB_A, [this](EeCtx* c) {
        seen.push_back({CB_A, arg<s32>(c, 0), arg<s32>(c, 1)});
        // CB_A runs from slot 1 and empties slot 2 ahead of the dispatcher. Had the row been
        // copied before the loop, CB_B would still be called.
        wr32(c, cb_slot(2, 2), 0);
    });
    run(S.SES_UnitModelCB, {BODY});
    EXPECT_EQ(seen, (std::vector<Seen>{{CB_A, BODY, 1}}));
}

TEST_F(ModelCallbacksTest, FunnelCallbacksGetTheArgumentAndTheirSlot) {
    wr32(c, at(S.SesFunnelCallbackTbl) + 4, CB_A);
    wr32(c, at(S.SesFunnelCallbackTbl) + 4 * 19, CB_B);
    // The value 0x1234 is no model slot in use; the funnel row runs without looking up a unit and
    // passes the argument on unchanged.
    run(S.SES_FunnelCB, {0x1234});
    EXPECT_EQ(seen, (std::vector<Seen>{{CB_A, 0x1234, 1}, {CB_B, 0x1234, 19}}));
}

TEST_F(ModelCallbacksTest, ShownCommonModelTakesTheBodyNodesXAndZAndKeepsItsHeight) {
    body(2, BODY), body(3, 7);
    common(2, true), common(3, false);
    // Positions are keyed by model slot and node, and node 3 of the body is the one that the
    // common model follows.
    node_pos[{BODY, 3}] = {10.0f, 20.0f, 30.0f};
    node_pos[{7, 3}] = {40.0f, 50.0f, 60.0f};
    run(S.SES_CommonModelCB, {BODY, 4});
    // Only x and z come from the node: y stays at 2 although the node is at 20.
    EXPECT_EQ(pos(model_matrix(95)), (std::array<float, 3>{10.0f, 2.0f, 30.0f}));
    EXPECT_EQ(updated, std::vector<u32>{model_matrix(95)});
    run(S.SES_CommonModelCB, {7, 0});  // an inactive common model stays where it is
    EXPECT_EQ(pos(model_matrix(96)), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    run(S.SES_CommonModelCB, {9, 0});  // no unit's model
    // The count is still 1, so neither the hidden model nor the unknown one had its matrix
    // updated.
    EXPECT_EQ(updated.size(), 1u);
}

TEST_F(ModelCallbacksTest, AllUnitsCommonModelsFollowTheirBodies) {
    body(0, BODY), body(8, 7), body(9, 8);
    common(0, true), common(8, true), common(9, false);
    node_pos[{BODY, 3}] = {10.0f, 20.0f, 30.0f};
    node_pos[{7, 3}] = {-4.0f, 50.0f, 6.5f};
    // The hidden model's body gets a position of its own, so following it by mistake would show as
    // 9 instead of 1, 2, 3.
    node_pos[{8, 3}] = {9.0f, 9.0f, 9.0f};
    run(S.SES_CommonModelAllCB);
    EXPECT_EQ(pos(model_matrix(93)), (std::array<float, 3>{10.0f, 2.0f, 30.0f}));
    EXPECT_EQ(pos(model_matrix(101)), (std::array<float, 3>{-4.0f, 2.0f, 6.5f}));
    EXPECT_EQ(pos(model_matrix(102)), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
}

TEST_F(ModelCallbacksTest, FacingTurnsOnceTowardTheTargetsLineAndClearsItself) {
    struct Turn {
        u32 matrix, up;
        std::array<float, 3> target;
    };
    std::vector<Turn> turns;
    // The target is copied during the call, since the address may point to memory that is reused
    // afterwards; the up vector is compared by address.
    fake(addr_of::B3D_SetMatrixLookAt, [&turns](EeCtx* c) {
        u32 t = arg(c, 1);
        turns.push_back({arg(c, 0), arg(c, 2), {ld<float>(c, t), ld<float>(c, t + 4), ld<float>(c, t + 8)}});
    });
    body(4, BODY);
    // Stand positions are three floats, 12 bytes a unit, so this is the entry of unit 6.
    u32 stand = at(S.SesStandPosTbl) + 12 * 6;
    for (u32 k = 0; k < 3; k++) st<float>(c, stand + 4 * k, 4.0f + (float)k);
    // Slot 0 is taken first, which makes the registration below choose slot 1 and lets the test
    // see that only that slot is emptied.
    wr32(c, cb_slot(4, 0), CB_A);
    u32 slot = run(S.SES_SetModelCallback, {4, fn(S.SES_LookAtCB)});
    ASSERT_EQ(slot, 1u);
    SesMotionRec::faceUnit.set(c, motion(4), 6);
    // The callback's slot has to be stored in the motion record as well, because the end of the
    // turn resets this field together with the table entry.
    SesMotionRec::lookAtSlot.set(c, motion(4), (u8)slot);

    run(S.SES_UnitModelCB, {BODY});
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].matrix, model_matrix(BODY));
    // The stand position is (4, 5, 6), but the z handed over is 0.
    EXPECT_EQ(turns[0].target, (std::array<float, 3>{4.0f, 5.0f, 0.0f}));
    EXPECT_EQ(turns[0].up, at(S.SesStandUpVec));
    EXPECT_EQ(rd32(c, cb_slot(4, 1)), 0u);
    // The value 255 means that no facing callback is registered.
    EXPECT_EQ(SesMotionRec::lookAtSlot.get(c, motion(4)), 255);
    EXPECT_EQ(rd32(c, cb_slot(4, 0)), CB_A);  // the other callbacks stay

    run(S.SES_UnitModelCB, {BODY});
    EXPECT_EQ(turns.size(), 1u);
    // CB_A ran in both passes while the turn ran in the first only, so removing one callback did
    // not stop the row.
    EXPECT_EQ(seen.size(), 2u);
}
}  // namespace
