// The scene-model commands: render scenes, places, rotations and turns of
// whichever of an id's NPC record and model record exist.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/npc/npc_area_fixture.h"

using M = FMAP_ModelRec;
using R_ = FMAP_NpcRec;

class SceneModelsTest : public NpcAreaFixture {
protected:
    // The bases lie 0x20000 apart, so at 0x80 bytes per model the highest slot used here, 0x105,
    // ends at offset 0x8300 and stays clear of the particle blocks.
    static constexpr u32 MODELS = 0x1E40000, PARTICLES = 0x1E60000;
    void SetUp() override {
        NpcAreaFixture::SetUp();
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, MODELS + 0x80 * arg<u32>(c, 0)); });
        fake(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, PARTICLES + 0x40 * arg<u32>(c, 0)); });
        fake(addr_of::LDVREK_SceneSetModel);
        fake(fn(R.FMAP_execSceneModelCmd));
        // The fill makes an unwritten scene byte read 0xEE, a value no test sets as a scene. It
        // covers model slots 0 to 127 and particle slots 0 to 255; a higher model slot such as
        // 0x105 starts without it.
        for (u32 k = 0; k < 0x4000; k += 4) wr32(c, MODELS + k, 0xEEEEEEEE), wr32(c, PARTICLES + k, 0xEEEEEEEE);
    }
    u8 model_scene(u32 slot) { return ld<u8>(c, MODELS + 0x80 * slot + 8); }
    u8 particle_scene(u32 slot) { return ld<u8>(c, PARTICLES + 0x40 * slot + 12); }
    // Gives the record addresses in call order, so comparing the whole vector also checks sequence
    // and repeats. The second argument has to be 1 in each call.
    std::vector<u32> refreshed() {
        std::vector<u32> v;
        for (const FakeCall& k : calls_to(fn(R.FMAP_execSceneModelCmd))) {
            EXPECT_EQ(k.a[1], 1u);
            v.push_back((u32)k.a[0]);
        }
        return v;
    }
    std::vector<float> floats(u32 at, u32 n) {
        std::vector<float> v;
        for (u32 k = 0; k < n; k++) v.push_back(ld<float>(c, at + 4 * k));
        return v;
    }
    void put_floats(u32 at, std::vector<float> v) {
        for (u32 k = 0; k < v.size(); k++) st<float>(c, at + 4 * k, v[k]);
    }
};

TEST_F(SceneModelsTest, TheSceneGoesToTheModelsOfEachKind) {
    // The top bit of the shadow marks it as off, but the rest still names slot 4, which has to
    // receive the scene too.
    u32 plain = model({.modelId = 5, .kind = 0, .handle = 3, .shadow = 0x8004});  // shadow switched off
    u32 fx = model({.modelId = 2800, .kind = 2, .handle = 6});
    u32 other = model({.modelId = 2801, .kind = 1, .handle = 7});
    u32 bare = model({.modelId = 2802, .kind = 0, .handle = -1, .shadow = 8});
    // The scene is stored as a byte: 0x1FF arrives as 0xFF.
    run(N.FMAP_setSceneModel, {5, 0x1FF});
    run(N.FMAP_setSceneModel, {2800, 2});
    run(N.FMAP_setSceneModel, {2801, 2});
    run(N.FMAP_setSceneModel, {2802, 1});
    run(N.FMAP_setSceneModel, {2803, 1});  // no record
    EXPECT_EQ(model_scene(3), 0xFF);
    EXPECT_EQ(model_scene(4), 0xFF);
    EXPECT_EQ(particle_scene(6), 2);
    // Kind 1 writes neither a model nor a particle block, so slot 7 keeps its fill in both, yet
    // its record is still refreshed below.
    EXPECT_EQ(model_scene(7), 0xEE);
    EXPECT_EQ(particle_scene(7), 0xEE);
    // A handle of -1 skips the main model only; the shadow in slot 8 takes the scene on its own.
    EXPECT_EQ(model_scene(8), 1);
    EXPECT_EQ(refreshed(), (std::vector<u32>{plain, fx, other, bare}));
    EXPECT_TRUE(calls_to(addr_of::LDVREK_SceneSetModel).empty());
}

// A slot the 3-D layer does not know answers 0: nothing is written at the
// bottom of memory.
TEST_F(SceneModelsTest, ASlotWithoutARecordTakesNoScene) {
    fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, 0); });
    fake(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, 0); });
    model({.modelId = 5, .handle = 300, .shadow = 301});
    model({.modelId = 2800, .kind = 2, .handle = 300});
    // With a block address of 0 the scene bytes would land at addresses 8 and 12. Distinct words
    // there reveal a stray write: scene 2 would turn 0x33333333 into 0x33333302.
    put_words(0, {0x11111111, 0x22222222, 0x33333333, 0x44444444});
    run(N.FMAP_setSceneModel, {5, 2});
    run(N.FMAP_setSceneModel, {2800, 2});
    EXPECT_EQ(rd32(c, 8), 0x33333333u);
    EXPECT_EQ(rd32(c, 12), 0x44444444u);
    // The refresh depends on the record, not on the block, so it happens for both ids.
    EXPECT_EQ(refreshed().size(), 2u);
}

// A Vrek model of a Vrek model record moves the whole Vrek; one outside
// those records only its B3D models. A cockpit takes its second model along.
TEST_F(SceneModelsTest, VreksAndCockpitsTakeTheirOtherModelsAlong) {
    u32 vreks = global(R.FMAP_vrekModelRecTbl_hi);
    model({.modelId = 800, .handle = 0x102}, vreks + 2 * M::SIZE);
    model({.modelId = 801, .handle = 0x105});
    u32 first = model({.modelId = 1107, .handle = 10});
    u32 second = model({.modelId = 1129, .handle = 11, .shadow = 12});
    run(N.FMAP_setSceneModel, {800, 0xFE});
    run(N.FMAP_setSceneModel, {801, 3});
    run(N.FMAP_setSceneModel, {1107, 4});
    auto v = calls_to(addr_of::LDVREK_SceneSetModel);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].a[0], 2u);
    // The scene reaches this call as a signed byte, so 0xFE becomes -2.
    EXPECT_EQ((s32)v[0].a[1], -2);
    // Outside the Vrek records the whole handle is the model slot, with no high byte stripped.
    EXPECT_EQ(model_scene(0x105), 3);
    EXPECT_EQ(model_scene(10), 4);
    EXPECT_EQ(model_scene(11), 4);
    EXPECT_EQ(model_scene(12), 4);
    // One refresh each for 800 and 801, then two for the single command on 1107, the cockpit's own
    // record first.
    EXPECT_EQ(refreshed().size(), 4u);
    EXPECT_EQ(refreshed()[2], first);
    EXPECT_EQ(refreshed()[3], second);
}

TEST_F(SceneModelsTest, APointPlacesAndTurnsGivenCoordinatesOnlyPlace) {
    // Scene id 5 has both an NPC record and a model record, 6 only the NPC record and 7 only the
    // model record, so each half of the command is seen working without the other.
    u32 n = node({{.model = 50, .scene = 5}, {.scene = 6}}, {{.number = 3, .pose = {1, 2, 3, 0.1f, 0.2f, 0.3f}}});
    u32 npc = rec(n, 0), lone = rec(n, 1);
    u32 m = model({.modelId = 5});
    u32 only_model = model({.modelId = 7});
    // Nines in the rotation show that placing by coordinates leaves it alone.
    put_floats(R_::rot.at(lone), {9, 9, 9});
    run(N.FMAP_setLocateModel, {5, 3});
    EXPECT_EQ(floats(R_::pos.at(npc), 6), (std::vector<float>{1, 2, 3, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(floats(M::x.at(m), 6), (std::vector<float>{1, 2, 3, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(R_::flags.get(c, npc), 0x0200);
    // A point the area lacks changes nothing.
    run(N.FMAP_setLocateModel, {6, 4});
    EXPECT_EQ(floats(R_::pos.at(lone), 6), (std::vector<float>{0, 0, 0, 9, 9, 9}));
    EXPECT_EQ(R_::flags.get(c, lone), 0);
    // Float arguments travel in registers from f12 up, separate from the integer list given to
    // run. They are set once and serve both calls that follow.
    c->f[12] = 4, c->f[13] = 5, c->f[14] = 6;
    run(N.FMAP_setLocateModelXYZ, {6});
    run(N.FMAP_setLocateModelXYZ, {7});
    EXPECT_EQ(floats(R_::pos.at(lone), 6), (std::vector<float>{4, 5, 6, 9, 9, 9}));
    EXPECT_EQ(R_::flags.get(c, lone), 0x0200);
    EXPECT_EQ(floats(M::x.at(only_model), 3), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(refreshed(), (std::vector<u32>{m, only_model}));
}

TEST_F(SceneModelsTest, RotationsFromAnglesOrAQuaternionHoldTheNpc) {
    u32 npc = rec(node({{.scene = 5}}), 0);
    u32 m = model({.modelId = 5});
    put_floats(R_::pos.at(npc), {1, 2, 3});
    c->f[12] = 0.5f, c->f[13] = 0.25f, c->f[14] = -1;
    run(N.FMAP_setRotetoModelXYZ, {5});
    EXPECT_EQ(floats(R_::pos.at(npc), 6), (std::vector<float>{1, 2, 3, 0.5f, 0.25f, -1}));
    EXPECT_EQ(floats(M::rx.at(m), 3), (std::vector<float>{0.5f, 0.25f, -1}));
    // A rotation sets 0x0800 on top of the 0x0200 that placing sets.
    EXPECT_EQ(R_::flags.get(c, npc), 0x0A00);
    // The fake adds the fourth component to each of the first three and stores the sums through
    // the three pointers. An expected 1.5 is 0.5 + 1, so a swapped pointer or a lost component
    // would show up.
    fake(fn(N.FMAP_QuatToEuler), [](EeCtx* c) {
        for (u32 i = 0; i < 3; i++) st<float>(c, arg(c, i), farg(c, i) + farg(c, 3));
    });
    c->f[12] = 0.5f, c->f[13] = 0.25f, c->f[14] = 0.125f, c->f[15] = 1;
    run(N.FMAP_setRotetoModelQut, {5});
    EXPECT_EQ(floats(R_::rot.at(npc), 3), (std::vector<float>{1.5f, 1.25f, 1.125f}));
    EXPECT_EQ(floats(M::rx.at(m), 3), (std::vector<float>{1.5f, 1.25f, 1.125f}));
    EXPECT_EQ(refreshed(), (std::vector<u32>{m, m}));
}

// Number 9 is deliberately both a scene id and a point, with different positions and headings, so
// the result tells which one a command looked up first. The look functions are faked: they record
// the request and turn nothing.
class TurnModelTest : public SceneModelsTest {
protected:
    void SetUp() override {
        SceneModelsTest::SetUp();
        n_ = node({{.scene = 5}, {.scene = 9}}, {{.number = 9, .pose = {7, 8, 9, 0, 0.75f, 0}},
                                                 {.number = 4, .pose = {1, 2, 3, 0, -0.5f, 0}}});
        put_floats(R_::pos.at(target()), {10, 11, 12, 0, 2.5f, 0});
        model({.modelId = 6});  // a model record without an NPC record
        fake(fn(N.FMAP_setNpcLook));
        fake(fn(N.FMAP_setNpcLookAtPos));
    }
    u32 npc() const { return rec(n_, 0); }
    u32 target() const { return rec(n_, 1); }
    // Both ids are sign-extended to 32 bits, which keeps negative degrees negative; the step goes
    // in f12.
    void turn(const Off& fn_row, s16 m, s16 arg, float step) {
        c->f[12] = step;
        run(fn_row, {(u32)(s32)m, (u32)(s32)arg});
    }
    u32 n_ = 0;
};

TEST_F(TurnModelTest, TurnsTowardATargetNpcOrAPoint) {
    turn(N.FMAP_setTurnModel1, 5, 9, 0.1f);   // the NPC of scene id 9 before point 9
    turn(N.FMAP_setTurnModel1, 5, 4, 0.2f);   // point 4
    turn(N.FMAP_setTurnModel1, 5, 11, 0.2f);  // neither
    turn(N.FMAP_setTurnModel1, 6, 9, 0.2f);   // no NPC record
    auto v = calls_to(fn(N.FMAP_setNpcLookAtPos));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].a[0], npc());
    // The target NPC's position, not the 7, 8, 9 of point 9, followed by the step.
    EXPECT_EQ(std::vector<float>(v[0].f, v[0].f + 4), (std::vector<float>{10, 11, 12, 0.1f}));
    EXPECT_EQ(std::vector<float>(v[1].f, v[1].f + 4), (std::vector<float>{1, 2, 3, 0.2f}));
    EXPECT_EQ(R_::flags.get(c, npc()), 0x0A00);
}

TEST_F(TurnModelTest, TurnsToTheHeadingOfAPointBeforeAnNpc) {
    // A flag set beforehand has to survive: 0x0001 with 0x0A00 added gives the 0x0A01 checked at
    // the end.
    R_::flags.set(c, npc(), 0x0001);
    turn(N.FMAP_setTurnModel2, 5, 9, 0.1f);   // point 9 first
    turn(N.FMAP_setTurnModel2, 5, 4, 0.1f);
    // Renumbering the point to 99 makes the search for point 9 fail, so the heading comes from the
    // NPC, 2.5 instead of 0.75.
    st<s16>(c, n_ + 52 + 344 + 2, 99);         // point 9 gone: the NPC of scene id 9
    turn(N.FMAP_setTurnModel2, 5, 9, 0.3f);
    turn(N.FMAP_setTurnModel2, 5, 11, 0.3f);
    turn(N.FMAP_setTurnModel2, 6, 9, 0.3f);
    auto v = calls_to(fn(N.FMAP_setNpcLook));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].a[0], npc());
    EXPECT_EQ(v[0].f[0], 0.75f);
    EXPECT_EQ(v[1].f[0], -0.5f);
    EXPECT_EQ(v[2].f[0], 2.5f);
    EXPECT_EQ(v[2].f[1], 0.3f);
    EXPECT_EQ(R_::flags.get(c, npc()), 0x0A01);
}

// Degrees convert in double precision with one form for every argument;
// a change wraps by one turn at most.
TEST_F(TurnModelTest, DegreeTurnsAskForHeadingsInRadians) {
    struct Case {
        const Off* fn;
        float heading;
        s16 degrees;
        float want;
    };
    // The first command takes the angle as it is: 270 degrees stays 4.712389. The second adds it
    // to the current heading: 3.0 + 0.5236 passes pi and loses one turn, giving -2.7596. With 400
    // degrees the sum is 9.9813, and one turn less is 3.6981, still above pi.
    const Case cases[] = {
        {&N.FMAP_setTurnModel3, 0.0f, 90, 1.5707964f},   {&N.FMAP_setTurnModel3, 0.0f, 270, 4.712389f},
        {&N.FMAP_setTurnModel3, 0.0f, 200, 3.4906585f},  {&N.FMAP_setTurnModel3, 0.0f, -45, -0.78539819f},
        {&N.FMAP_setTurnModel4, 3.0f, 30, -2.7595868f},  {&N.FMAP_setTurnModel4, 1.0f, 30, 1.5235988f},
        {&N.FMAP_setTurnModel4, -3.0f, -30, 2.7595868f}, {&N.FMAP_setTurnModel4, 3.0f, 400, 3.698132f},
    };
    for (const Case& k : cases) {
        // Clearing the log for each case lets the size check demand exactly one request per turn.
        calls.clear();
        R_::heading.set(c, npc(), k.heading);
        turn(*k.fn, 5, k.degrees, 0.05f);
        auto v = calls_to(fn(N.FMAP_setNpcLook));
        ASSERT_EQ(v.size(), 1u) << k.degrees;
        EXPECT_EQ(v[0].f[0], k.want) << k.heading << " " << k.degrees;
        EXPECT_EQ(v[0].f[1], 0.05f);
    }
    calls.clear();
    turn(N.FMAP_setTurnModel3, 6, 90, 0.05f);
    turn(N.FMAP_setTurnModel4, 6, 90, 0.05f);
    EXPECT_TRUE(calls_to(fn(N.FMAP_setNpcLook)).empty());
}

TEST_F(TurnModelTest, TheTurnLastsWhileTheNpcIsTurning) {
    // The fake reports the end of a turn as 1 once flag 0x0002 is clear. The command answers the
    // opposite question, so its result is inverted: 1 while turning.
    fake(fn(N.FMAP_chkNpcLookAtIsEnd), [](EeCtx* c) { ret(c, (R_::flags.get(c, arg(c, 0)) & 0x0002) ? 0 : 1); });
    R_::flags.set(c, npc(), 0x0A02);
    EXPECT_EQ(run(N.FMAP_statTurnModel, {5}), 1);
    R_::flags.set(c, npc(), 0x0A00);
    EXPECT_EQ(run(N.FMAP_statTurnModel, {5}), 0);
    // Another NPC is turning, but id 6 has no NPC record, so the answer is 0 and a script waiting
    // on it would not hang.
    R_::flags.set(c, target(), 0x0002);
    EXPECT_EQ(run(N.FMAP_statTurnModel, {6}), 0);
}
