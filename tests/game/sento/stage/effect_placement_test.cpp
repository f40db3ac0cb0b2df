// The placement of effect elements at their start, and the follow
// callbacks that keep them on a unit's node or on the funnel.
#include "support/game/sento/stage/stage_effect_fixture.h"

namespace {
using M = DllMainCalls;

// Drives one effect element through its first step and reads its place back from emulated memory.
// The start helpers build a one-element kind, fill slot 0 and step once. The tests write placement
// rows, node positions or unit numbers beforehand, and compare the resulting matrix, callback
// record and logged calls afterwards. The placement byte and the slot's class together choose the
// rule under test. Rows and records are addressed by raw strides of 32 and 20 bytes, so a change
// of layout must be carried into the helpers.
class PlacementTest : public StageEffectFixture {
protected:
    // One model element of the given class and placement byte, started in
    // the first call.
    u32 start_model(u16 cls, u8 place, u8 unit = 6, u8 target = 0, u16 p0 = 0, u16 p1 = 0) {
        // Frames 1 to 20 start the element in the first step and keep it alive for tests that step
        // again or run a callback.
        kind(KIND, {element(0, place, model_timing(1, 20))});
        u32 s = slot(0, KIND, 1, cls, unit, target);
        // The parameters must be in the slot before step(), because the placement reads them when
        // the element starts.
        SefEffectSlot::param0.set(c, s, p0);
        SefEffectSlot::param1.set(c, s, p1);
        step();
        return s;
    }
    u32 start_particle(u16 cls, u8 place, u8 unit = 6) {
        kind(KIND, {element(2, place, particle_timing({{1, 20, -1}}), 0, false, false)});
        u32 s = slot(0, KIND, 1, cls, unit);
        step();
        return s;
    }
    std::array<float, 3> pos(u32 m) { return {ld<float>(c, m + 48), ld<float>(c, m + 52), ld<float>(c, m + 56)}; }
    // 115 is the first id of the model set, so this holds while one model is loaded; a test that
    // starts several must free each before the next.
    std::array<float, 3> model_pos() { return pos(model_matrix(115)); }
    // A placement row: node, offset, quaternion.
    void row(u32 addr, u16 node, std::array<float, 3> p, std::array<float, 4> q = {0, 0, 0, 1}) {
        // A row takes 32 bytes: the node as 16 bits at 0, the offset at 4 and the quaternion at 16
        // with w last, so the default is no rotation.
        wr16(c, addr, node);
        for (u32 k = 0; k < 3; k++) st<float>(c, addr + 4 + 4 * k, p[k]);
        for (u32 k = 0; k < 4; k++) st<float>(c, addr + 16 + 4 * k, q[k]);
    }
    u32 rec(u32 k) const { return at(S.SefCallbackRec) + 20 * k; }
};

// The acting unit is 6 in every case, so the target alone picks the side. The lowest and highest
// draws give the two ends of each range: x runs from -35 to 34 for target 6 and from -40 to 39 for
// target 2, while z goes from 0 to -39 or from 40 to 1.
TEST_F(PlacementTest, RandomSidePositionsSpanTheirRanges) {
    struct Case {
        u8 target;
        u32 draw;
        std::array<float, 3> p;
    } cases[] = {
        {6, 0, {-35, 0, 0}},
        {6, 0xFFFFFFFF, {34, 15, -39}},
        {2, 0, {-40, 0, 40}},
        {2, 0xFFFFFFFF, {39, 15, 1}},
    };
    for (const Case& k : cases) {
        script_draws({k.draw, k.draw, k.draw});
        start_model(5, 0, 6, k.target);
        EXPECT_EQ(model_pos(), k.p) << (int)k.target << " " << k.draw;
        free_element();
    }
}

// Unit 7 is on the enemy side and gets z -27, unit 3 is on the player side and gets 27. The second
// half uses a particle system, whose matrix lies 16 bytes into its frame.
TEST_F(PlacementTest, MidLineByTheActingSide) {
    start_model(6, 0, 7);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{0, 0, -27}));
    free_element();
    start_particle(6, 0, 3);
    EXPECT_EQ(pos(particle_frame(0) + 16), (std::array<float, 3>{0, 0, 27}));
}

TEST_F(PlacementTest, LoosePlacementsByteTagFixedRowOrOrigin) {
    // Tag 3 of the unit's position: the tag offset adds 3 to y here.
    start_model(0, 3, 8);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{10, 23, 30}));
    auto tag = calls_to(fn(S.SEF_AddTagOffset));
    ASSERT_EQ(tag.size(), 1u);
    EXPECT_EQ(tag[0].a[0], 8u);
    EXPECT_EQ(tag[0].a[1], 3u);
    free_element();

    // A stale x of 5 shows that 0x40 really writes the origin; an untouched matrix would keep the
    // 5.
    st<float>(c, model_matrix(115) + 48, 5.0f);
    start_model(0, 0x40);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{0, 0, 0}));
    free_element();

    // 0x41: the first fixed row, a quarter turn about z.
    row(at(S.SefPosTableFixed), 0, {1, 2, 3}, {0, 0, 0.70710677f, 0.70710677f});
    start_model(0, 0x41);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{1, 2, 3}));
    // The quaternion's z and w are the sine and cosine of 45 degrees, which turns the x axis onto
    // y. The rounded constants need the tolerance.
    EXPECT_NEAR(ld<float>(c, model_matrix(115) + 4), 1.0f, 1e-6);  // right = +y
}

TEST_F(PlacementTest, AttachedToANodeTakesTheNodesWorldMatrix) {
    node_pos[{16, 5}] = {1, 2, 3};  // unit 6's model is 16
    node_pos[{16, 7}] = {4, 5, 6};
    // Bit 0x80 attaches, and the low bits name the node: 0x85 is node 5.
    start_model(0, 0x85);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{1, 2, 3}));
    free_element();
    // The placement byte still says node 5, which has its own position, so reading the wrong
    // source would give 1, 2, 3.
    start_model(4, 0x85, 6, 0, 0, 7);  // class 4: the node from the second parameter
    EXPECT_EQ(model_pos(), (std::array<float, 3>{4, 5, 6}));
}

TEST_F(PlacementTest, ClassTwoRowsFollowTheUnitsNodeThroughACallback) {
    // Under class 2 the low bits of 0x83 are a row number, not a node. Row 3 names node 9, and its
    // offset is added to the node's position: 100 + 1 = 101.
    row(at(S.SefPosTableClass2) + 32 * 3, 9, {1, 0, 0});
    node_pos[{16, 9}] = {100, 0, 0};
    start_model(2, 0x83);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{101, 0, 0}));
    u32 r = rec(0);
    EXPECT_EQ(SefCallbackRec::kind.get(c, r), 1);
    EXPECT_EQ(SefCallbackRec::posRow.get(c, r), at(S.SefPosTableClass2) + 32 * 3);
    EXPECT_EQ(SefCallbackRec::effectKind.get(c, r), KIND);
    // The record's slot is the id of the placed model, and followed is the id of the unit's model,
    // whereas the callback below is registered by unit number 6.
    EXPECT_EQ(SefCallbackRec::slot.get(c, r), 115);
    EXPECT_EQ(SefCallbackRec::followed.get(c, r), 16);
    EXPECT_EQ(SefElement::flags.get(c, el(0)) & 0x08, 0x08);
    auto set = calls_to(fn(S.SES_SetModelCallback));
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].a[0], 6u);
    EXPECT_EQ((u32)set[0].a[1], fn(S.SEF_UnitNodeFollowCB));

    // The node moves: the callback places the element again.
    node_pos[{16, 9}] = {200, 0, 0};
    // The arguments are the followed model and the callback index, which together find the record.
    // The place is worked out afresh from the row, 200 + 1, and not added to the old one.
    run(S.SEF_UnitNodeFollowCB, {16, 0});
    EXPECT_EQ(model_pos(), (std::array<float, 3>{201, 0, 0}));
}

TEST_F(PlacementTest, WithAllCallbackRecordsInUseTheElementIsPlacedOnce) {
    // The first byte of a record is its kind, and any value but 0 marks it as taken; there are 30
    // records.
    for (u32 k = 0; k < 30; k++) wr8(c, rec(k), 1);
    row(at(S.SefPosTableClass2), 9, {1, 0, 0});
    start_model(2, 0x80);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(SefElement::flags.get(c, el(0)) & 0x08, 0);
    EXPECT_TRUE(calls_to(fn(S.SES_SetModelCallback)).empty());
}

TEST_F(PlacementTest, ClassOneAndSevenRowsComeFromTheirBases) {
    // Class 1: bases by the first parameter, plus the second.
    wr16(c, at(S.SefPosTableClass1Base) + 2 * 4, 10);
    row(at(S.SefPosTableClass1) + 32 * 12, 0, {7, 0, 0});
    start_model(1, 0x80, 6, 0, 4, 2);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{7, 0, 0}));
    EXPECT_TRUE(calls_to(fn(S.SES_SetModelCallback)).empty());
    free_element();

    // Class 7 picks one of three table pairs by the first parameter. The first pair is indexed by
    // the parameter itself, up to 38; the others count from 268 and 351, so those values read
    // entry 0. Each base of 3 plus the second parameter 1 leads to row 4.
    struct Case {
        u16 p0;
        const Off& bases;
        const Off& rows;
        u32 index;
    } cases[] = {{38, S.SefPosTableClass7Base1, S.SefPosTableClass7Rows1, 38},
                 {268, S.SefPosTableClass7Base2, S.SefPosTableClass7Rows2, 0},
                 {351, S.SefPosTableClass7Base3, S.SefPosTableClass7Rows3, 0}};
    // A different x for each case keeps a matrix left from the case before from passing.
    float x = 1;
    for (const Case& k : cases) {
        wr16(c, at(k.bases) + 2 * k.index, 3);
        row(at(k.rows) + 32 * 4, 0, {x, 0, 0});
        start_model(7, 0x80, 6, 0, k.p0, 1);
        EXPECT_EQ(model_pos()[0], x) << k.p0;
        // The element, the callback records and the ids are freed by hand here, so that the next
        // case again gets element 0 and model 115.
        wr8(c, el(0), 0);
        for (u32 r = 0; r < 30; r++) wr8(c, rec(r), 0);
        free_ids();
        x += 1;
    }
}

// Placements the data has none for (class 7 with a first parameter
// 39-267, attach with class 8) only update the matrix.
TEST_F(PlacementTest, UndefinedPlacementsLeaveTheMatrix) {
    for (u16 cls : {7, 8}) {
        // The 5 is a marker: a placement that wrote the origin or a row would replace it.
        st<float>(c, model_matrix(115) + 48, 5.0f);
        start_model(cls, 0x80, 6, 0, 100, 0);
        EXPECT_EQ(model_pos(), (std::array<float, 3>{5, 0, 0})) << cls;
        EXPECT_TRUE(calls_to(fn(S.SES_SetModelCallback)).empty());
        free_element();
    }
}

TEST_F(PlacementTest, CameraRelativeRowsAreTakenIntoTheCamerasSpaceEachFrame) {
    // The vector transforms, as the engine makes them (row vectors).
    auto transform = [](bool point) {
        // The flag is captured by value because the returned function outlives this call.
        return [point](EeCtx* c) {
            u32 out = arg(c, 0), in = arg(c, 1), m = arg(c, 2);
            float v[3], r[3];
            for (u32 k = 0; k < 3; k++) v[k] = ld<float>(c, in + 4 * k);
            for (u32 k = 0; k < 3; k++) {
                float x = fpu_add(fpu_add(fpu_mul(v[0], ld<float>(c, m + 4 * k)), fpu_mul(v[1], ld<float>(c, m + 16 + 4 * k))),
                                  fpu_mul(v[2], ld<float>(c, m + 32 + 4 * k)));
                r[k] = point ? fpu_add(x, ld<float>(c, m + 48 + 4 * k)) : x;
            }
            // The result is stored after all of the input has been read, so out and in may be the
            // same vector.
            for (u32 k = 0; k < 3; k++) st<float>(c, out + 4 * k, r[k]);
        };
    };
    fake(addr_of::RwV3dTransformVector, transform(false), "RwV3dTransformVector");
    fake(addr_of::RwV3dTransformPoint, transform(true), "RwV3dTransformPoint");
    fake(addr_of::RwMatrixOrthoNormalize, {}, "RwMatrixOrthoNormalize");
    u32 rwcam = scratch(16), frame = scratch(80);
    B3DCamera::camera.set(c, camera(3), rwcam);
    wr32(c, rwcam + 4, frame);
    u32 cm = frame + 16;  // the fixture's LTM is the frame's matrix
    st<float>(c, cm, 1.0f), st<float>(c, cm + 20, 1.0f), st<float>(c, cm + 40, 1.0f);
    // Offset 56 is the z of the matrix's position, so the row's z of 3 becomes 13, and 23 once the
    // camera moves to 20.
    st<float>(c, cm + 56, 10.0f);
    row(at(S.SefPosTableClass3) + 32 * 2, 0, {1, 2, 3});
    start_model(3, 0x82);
    EXPECT_EQ(model_pos(), (std::array<float, 3>{1, 2, 13}));
    st<float>(c, cm + 56, 20.0f);
    // No callback is run here: the element's own step places it again, which is how it keeps up
    // with the camera.
    step();
    EXPECT_EQ(model_pos(), (std::array<float, 3>{1, 2, 23}));
}

TEST_F(PlacementTest, FunnelModelsAreJoinedAndDetachedBeforeDeletion) {
    // A life of one frame makes the single step start, join, detach and delete the model. The low
    // bits of 0x84 are added to 500, giving the funnel's node 504.
    kind(KIND, {element(0, 0x84, model_timing(1, 1))});
    slot(0, KIND, 1, 9, 2);
    EXPECT_EQ(step(), 1);
    auto join = main_calls_to(&M::B3D_JointModel);
    ASSERT_EQ(join.size(), 1u);
    EXPECT_EQ((s32)join[0].a[0], 22);
    EXPECT_EQ((s32)join[0].a[1], 115);
    EXPECT_EQ((s32)join[0].a[2], 504);
    EXPECT_EQ((s32)join[0].a[3], 1);
    // The model must leave its parent before it is deleted, so the two calls are picked from the
    // common log, which keeps their order.
    std::vector<u32> order;
    for (const FakeCall& k : calls)
        if (k.addr == main_call(&M::B3D_RemoveChildModel) || k.addr == main_call(&M::B3D_DelModel))
            order.push_back(k.addr);
    EXPECT_EQ(order, (std::vector<u32>{main_call(&M::B3D_RemoveChildModel), main_call(&M::B3D_DelModel)}));
}

TEST_F(PlacementTest, FunnelParticlesFollowTheFunnelsMatrix) {
    node_pos[{22, 503}] = {0, 5, 0};
    start_particle(9, 0x83, 2);
    u32 pm = particle_frame(0) + 16;
    EXPECT_EQ(pos(pm), (std::array<float, 3>{0, 5, 0}));
    u32 r = rec(0);
    // Kind 3 marks a particle system, where a model has kind 1. The record holds the node number
    // 503 itself, from 500 + 3.
    EXPECT_EQ(SefCallbackRec::kind.get(c, r), 3);
    EXPECT_EQ(SefCallbackRec::node.get(c, r), 503);
    EXPECT_EQ(SefCallbackRec::followed.get(c, r), 22);
    EXPECT_EQ((u32)calls_to(fn(S.SES_SetFunnelCallback))[0].a[0], fn(S.SEF_FunnelFollowCB));
    // Particles of the player side get the half turn, class 9 too.
    EXPECT_EQ(calls_to(ROTATE).size(), 1u);

    u32 f = scratch(64);
    st<float>(c, f, 1.0f), st<float>(c, f + 20, 1.0f), st<float>(c, f + 40, 1.0f);
    st<float>(c, f + 48, 7.0f);
    // This callback is handed the address of a matrix, not a model id, so the new position comes
    // from f and not from node_pos.
    run(S.SEF_FunnelFollowCB, {f, 0});
    EXPECT_EQ(pos(pm), (std::array<float, 3>{7, 0, 0}));
}

// Player-side particles are turned in every class but 1 (classes 3 and 9
// too, unlike models), about the pivot and axis in that order.
TEST_F(PlacementTest, ParticleHalfTurnByClassAndSide) {
    struct Case {
        u16 cls;
        u8 unit;
        bool turned;
    } cases[] = {{0, 5, true}, {3, 2, true}, {9, 2, true}, {1, 2, false}, {0, 6, false}};
    for (const Case& k : cases) {
        // Turns are counted for each case, so calls logged by the case before must go first.
        calls.clear();
        start_particle(k.cls, 0x40, k.unit);
        auto turns = calls_to(ROTATE);
        ASSERT_EQ(turns.size(), k.turned ? 1u : 0u) << k.cls << " " << (int)k.unit;
        if (k.turned) expect_half_turn(turns[0], particle_frame(0) + 16);
        free_element();
    }
}

// The scan stops at the first record whose model and index match, in use
// or not.
TEST_F(PlacementTest, FollowScanStopsAtTheFirstMatchEvenWhenFree) {
    // Both records match model 16 and index 4, but the first is free. The scan ends there without
    // placing anything, so model 120 stays at the origin although the second record is in use.
    // Once the first is filled in, the same call places the model.
    u32 r0 = rec(0), r1 = rec(1);
    SefCallbackRec::followed.set(c, r0, 16);
    SefCallbackRec::index.set(c, r0, 4);
    SefCallbackRec::followed.set(c, r1, 16);
    SefCallbackRec::index.set(c, r1, 4);
    SefCallbackRec::kind.set(c, r1, 1);
    SefCallbackRec::slot.set(c, r1, 120);
    SefCallbackRec::posRow.set(c, r1, at(S.SefPosTableClass2));
    row(at(S.SefPosTableClass2), 0, {9, 9, 9});
    run(S.SEF_UnitNodeFollowCB, {16, 4});
    EXPECT_EQ(pos(model_matrix(120)), (std::array<float, 3>{0, 0, 0}));
    SefCallbackRec::kind.set(c, r0, 1);
    SefCallbackRec::slot.set(c, r0, 120);
    SefCallbackRec::posRow.set(c, r0, at(S.SefPosTableClass2));
    run(S.SEF_UnitNodeFollowCB, {16, 4});
    EXPECT_EQ(pos(model_matrix(120)), (std::array<float, 3>{9, 9, 9}));
}

TEST_F(PlacementTest, ReleasingAFollowingElementClearsItsCallback) {
    row(at(S.SefPosTableClass2), 9, {1, 0, 0});
    // The callback is given index 5, which the release must pass back along with unit 7; a default
    // of 0 could hide a lost index.
    next_callback = 5;
    kind(KIND, {element(0, 0x80, model_timing(1, 1))});
    slot(0, KIND, 1, 2, 7);
    EXPECT_EQ(step(), 1);
    // Setting the kind to 0 is what frees the record for another follower.
    EXPECT_EQ(SefCallbackRec::kind.get(c, rec(0)), 0);
    auto clear = calls_to(fn(S.SES_ClearModelCallback));
    ASSERT_EQ(clear.size(), 1u);
    EXPECT_EQ(clear[0].a[0], 7u);
    EXPECT_EQ(clear[0].a[1], 5u);
}
}  // namespace
