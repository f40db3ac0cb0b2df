// The effect programs: loading a kind's elements from its pack, playing
// them on their timelines, the passes and the release.
#include "support/game/sento/stage/stage_effect_fixture.h"

namespace {
class ProgramsTest : public StageEffectFixture {
protected:
    u32 count(Callee DllMainCalls::*entry) { return (u32)main_calls_to(entry).size(); }
};
using M = DllMainCalls;

TEST_F(ProgramsTest, ElementRgstTakesTheFirstFreeRecordAndResetsIt) {
    for (u32 e : {0u, 1u, 3u}) wr8(c, el(e), 1);
    u32 e2 = el(2);
    wr8(c, e2 + 3, 0xFF), wr8(c, e2 + 5, 2), wr8(c, e2 + 152 + 99, 5), wr8(c, e2 + 252, 3);
    wr8(c, e2 + 24 + 7, 1), wr8(c, e2 + 32, 1), wr32(c, e2 + 352, 7), wr32(c, e2 + 360, 9);
    EXPECT_EQ(run(S.SEF_ElementRgst), 2);
    EXPECT_EQ(rd8(c, e2), 0);  // the caller sets the type
    EXPECT_EQ(rd8(c, e2 + 3), 0);
    EXPECT_EQ(rd8(c, e2 + 5), 0);
    EXPECT_EQ(rd8(c, e2 + 152 + 99), 0xFF);
    EXPECT_EQ(rd8(c, e2 + 252), 0);
    EXPECT_EQ(rd8(c, e2 + 31), 0);
    EXPECT_EQ(rd8(c, e2 + 32), 0);
    for (u32 off : {352u, 356u, 360u}) EXPECT_EQ((s32)rd32(c, e2 + off), -1) << off;

    for (u32 e = 0; e < 100; e++) wr8(c, el(e), 3);
    EXPECT_EQ(run(S.SEF_ElementRgst), -1);
}

TEST_F(ProgramsTest, PackEntryIsStartPlusItsOffset) {
    u32 p = scratch(32);
    put_words(p + 12, {0x40, 0x1234});
    EXPECT_EQ((u32)run(S.SEF_GetPackDataAdr, {p, 1}), p + 0x1234);
}

// Everything at frame 1 with one pass: loaded, started, run and released
// in the first call.
TEST_F(ProgramsTest, AnEffectAllAtFrameOneLoadsRunsAndReleasesInOneCall) {
    for (s32 id = 115; id <= 146; id++) used_ids[115].insert(id);
    u32 m = element(0, 0x40, model_timing(1, 1));
    u32 p = element(2, 0x40, particle_timing({{1, 1, -1}}), 0, false, false);
    kind(KIND, {m, p});
    u32 s = slot(0, KIND, 1);
    EXPECT_EQ(step(), 1);

    // The model went to the lowest free model id with the pack's entries.
    auto set_model = main_calls_to(&M::B3D_SetModel);
    ASSERT_EQ(set_model.size(), 1u);
    EXPECT_EQ((u32)set_model[0].a[0], entry_addr(FILE, 1));
    EXPECT_EQ((s32)set_model[0].a[1], 276);
    EXPECT_EQ((s32)set_model[0].a[2], 147);
    EXPECT_EQ((u32)main_calls_to(&M::B3D_SetAnimation)[0].a[0], entry_addr(FILE, 3));
    // The particle system without a dictionary is made with dictionary 0.
    auto set_ptcl = main_calls_to(&M::B3D_SetParticle);
    ASSERT_EQ(set_ptcl.size(), 1u);
    EXPECT_EQ((s32)set_ptcl[0].a[1], 0);
    EXPECT_EQ((s32)set_ptcl[0].a[2], 0);
    // The pack's block is released once; the resources are given back.
    EXPECT_EQ(count(&M::FIFO_UnLockMemory), 1u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    EXPECT_EQ(count(&M::B3D_DelModel), 1u);
    EXPECT_EQ(count(&M::B3D_DelAnimation), 1u);
    EXPECT_EQ(count(&M::B3D_DelTextureDictionary), 1u);  // the model's only
    EXPECT_EQ(count(&M::B3D_DelParticle), 1u);
    EXPECT_EQ(used_ids[115].size(), 32u);
    EXPECT_TRUE(used_ids[73].empty());
    EXPECT_TRUE(used_ids[276].empty());
    EXPECT_TRUE(used_ids[0].empty());
    EXPECT_EQ(handle(s, 0), -1);
    EXPECT_EQ(handle(s, 1), -1);
    EXPECT_EQ(rd8(c, el(0)), 0);
    EXPECT_EQ(rd8(c, el(1)), 0);
    EXPECT_EQ(rd8(c, el(0) + 5), 2);
}

TEST_F(ProgramsTest, TheSharedFileIsLookedUpForEachEntryAndKeepsItsBlock) {
    pack(16684, ENTRIES);
    kind(KIND, {element(0, 0x40, model_timing(1, 5))});
    slot(0, KIND, 1, 0, 6, 0, 0x8000 | FILE);
    calls.clear();
    step();
    EXPECT_EQ((u32)main_calls_to(&M::B3D_SetModel)[0].a[0], entry_addr(16684, 1));
    EXPECT_EQ(calls_to(addr_of::FIFO_GetHandle).size(), 3u);  // dictionary, model, animation
    EXPECT_EQ(count(&M::FIFO_UnLockMemory), 0u);
}

TEST_F(ProgramsTest, RepeatZeroTurnsEndlessAndNeverReleases) {
    kind(KIND, {element(0, 0x40, model_timing(1, 2))});
    u32 s = slot(0, KIND, 0);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(time(s), 2.0f);
    EXPECT_EQ(step(), 0);  // the pass ends at frame 2: the count drops to -1
    EXPECT_EQ(SefEffectSlot::repeat.get(c, s), 0xFFFF);
    EXPECT_EQ(time(s), 1.0f);  // a counted pass restarts at 0 + step
    step();
    step();  // an endless pass restarts at 1.0 + step
    EXPECT_EQ(time(s), 2.0f);
    for (int k = 0; k < 10; k++) EXPECT_EQ(step(), 0);
    EXPECT_EQ(count(&M::B3D_DelModel), 0u);
    EXPECT_EQ(handle(s, 0), 0);
}

TEST_F(ProgramsTest, TwoPassesHideTheModelAfterTheFirstAndReleaseAfterTheSecond) {
    kind(KIND, {element(0, 0x40, model_timing(1, 2))});
    u32 s = slot(0, KIND, 2);
    step();
    u32 mdl = model(115);
    EXPECT_EQ(B3DModel::flags.get(c, mdl), 3);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(B3DModel::flags.get(c, mdl) & 1, 0);
    EXPECT_EQ(SefEffectSlot::repeat.get(c, s), 1);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(count(&M::B3D_DelModel), 1u);
}

// A lifetime of 10 frames over an animation of 20: 2.0 a frame, held at the
// end, or wrapped round with the loop flag.
TEST_F(ProgramsTest, TheAnimationIsStretchedOverTheLifetime) {
    struct Case {
        u8 flags;
        float at11;
    } cases[] = {{0, 20.0f}, {0x40, 0.0f}};
    for (const Case& k : cases) {
        anim_duration[73] = 20.0f;
        kind(KIND, {element(k.flags, 0x40, model_timing(1, 11))});
        slot(0, KIND, 0xFFFF);
        u32 mdl = model(115);
        step();
        EXPECT_EQ(SefElement::rate.get(c, el(0)), 2.0f);
        EXPECT_EQ(B3DModel::t2.get(c, mdl), 2.0f);
        for (int f = 2; f <= 9; f++) step();
        EXPECT_EQ(B3DModel::t2.get(c, mdl), 18.0f);
        step();
        EXPECT_EQ(B3DModel::t2.get(c, mdl), k.at11) << (int)k.flags;
        // Reset for the next case.
        free_element();
    }
}

TEST_F(ProgramsTest, TheSecondChannelEndsJustBeforeTheAnimationsEnd) {
    anim_duration[73] = 10.0f;
    kind(KIND, {element(0x80, 0x40, model_timing(1, 6))});
    slot(0, KIND, 0xFFFF);
    step();
    u32 mdl = model(115);
    EXPECT_EQ(B3DModel::morphEnd.get(c, mdl), fpu_sub(10.0f, 0.0001f));
    EXPECT_EQ(B3DModel::flags.get(c, mdl), 0x13);
    EXPECT_EQ(SefElement::flags.get(c, el(0)), 0x05);
}

TEST_F(ProgramsTest, ScaleAndHalfTurnFollowTheFlagsTheClassAndTheSide) {
    struct Case {
        u8 flags;
        u16 cls;
        u8 unit;
        float scale;
        bool turned;
    } cases[] = {
        {0, 0, 2, 2.0f, true},     // player side: turned
        {0x20, 0, 2, 1.0f, true},  // no slot scale
        {0, 1, 2, 2.0f, false},    // classes 1, 3 and 9 are not turned
        {0, 3, 2, 2.0f, false},
        {0, 9, 2, 2.0f, false},
        {0, 0, 6, 2.0f, false},    // enemy side
    };
    for (const Case& k : cases) {
        kind(KIND, {element(k.flags, 0x40, model_timing(5, 6))});
        u32 s = slot(0, KIND, 1, k.cls, k.unit);
        for (u32 i = 0; i < 3; i++) SefEffectSlot::scale.set(c, s, i, 2.0f);
        calls.clear();
        step();
        EXPECT_EQ(SefElement::scale.get(c, el(0), 2), k.scale) << k.cls << " " << (int)k.flags;
        auto turns = calls_to(ROTATE);
        ASSERT_EQ(turns.size(), k.turned ? 1u : 0u) << k.cls << " " << (int)k.unit;
        if (k.turned) expect_half_turn(turns[0], model_matrix(115));
        free_element();
    }
}

TEST_F(ProgramsTest, ParticleNodesShowStopEmittingAndHideOnCountedEffects) {
    u32 p = element(0x22, 0x40, particle_timing({{1, 3, 2}, {2, 4, -1}}), 0, false, false);
    kind(KIND, {p});
    u32 s = slot(0, KIND, 2);
    SefEffectSlot::scale.set(c, s, 0, 3.0f);
    step();
    auto scale = main_calls_to(&M::B3D_ParticleSetScale);
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ(scale[0].f[0], 1.0f);  // flag 0x20: not the slot's 3.0
    u32 e = el(0);
    EXPECT_EQ(rd8(c, e + 24), 1);
    EXPECT_EQ(rd8(c, e + 25), 0);
    EXPECT_EQ(B3DParticle::flags.get(c, particle(0)), 0x11);
    step();
    auto emit = calls_to(addr_of::B3D_ParticleSetEmitterFlags);
    ASSERT_EQ(emit.size(), 1u);
    EXPECT_EQ((s32)emit[0].a[1], 2);
    EXPECT_EQ((u32)emit[0].a[2], 0xF7u);
    EXPECT_EQ(rd8(c, e + 24), 0x81);
    step();
    EXPECT_EQ(rd8(c, e + 24), 0x82);  // hidden at its end, the stop kept
    step();
    EXPECT_EQ(rd8(c, e + 25), 2);
    // Both ended: the flags are cleared for the next pass.
    EXPECT_EQ(B3DParticle::flags.get(c, particle(0)), 0);
    EXPECT_EQ(SefEffectSlot::repeat.get(c, s), 1);
    EXPECT_EQ(count(&M::B3D_DelParticle), 0u);
}

// Only the low byte of the slot number counts.
TEST_F(ProgramsTest, TheSlotNumberIsItsLowByte) {
    kind(KIND, {element(0, 0x40, model_timing(1, 5))});
    u32 s = slot(3, KIND, 1);
    EXPECT_EQ(step(0x7F03), 0);
    EXPECT_EQ(SefEffectSlot::started.get(c, s), 1u);
    EXPECT_EQ(time(s), 2.0f);
}

TEST_F(ProgramsTest, AStartedFlagOtherThanZeroOrOneDoesNothing) {
    kind(KIND, {element(0, 0x40, model_timing(1, 1))});
    u32 s = slot(0, KIND, 1);
    SefEffectSlot::started.set(c, s, 2);
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ProgramsTest, ExhaustedPoolsStopTheGame) {
    kind(KIND, {element(0, 0x40, model_timing(1, 1))});
    slot(0, KIND, 1);
    for (s32 id = 115; id <= 242; id++) used_ids[115].insert(id);
    EXPECT_THROW(step(), GameStop);
    free_ids();
    for (u32 e = 0; e < 100; e++) wr8(c, el(e), 1);
    slot(0, KIND, 1);
    EXPECT_THROW(step(), GameStop);
}

// Kinds 3-31 take no resource and leave the record free: the slot must not
// keep its handle, which another effect may be given.
TEST_F(ProgramsTest, UnknownElementKindsKeepNoHandleAndCountAsEnded) {
    kind(KIND, {element(5, 0x40, model_timing(1, 1))});
    u32 s = slot(0, KIND, 1);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(handle(s, 0), -1);
    EXPECT_EQ(rd8(c, el(0)), 0);
}

// A kind-1 element has nothing to play: it ends at once and is given back
// with the last pass, so the effect ends by itself.
TEST_F(ProgramsTest, AnElementWithoutResourceEndsAndIsReleasedWithTheEffect) {
    kind(KIND, {element(1, 0x40, model_timing(1, 1)), element(0, 0x40, model_timing(1, 2))});
    u32 s = slot(0, KIND, 1);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(handle(s, 0), -1);
    EXPECT_EQ(rd8(c, el(0)), 0);
}
}  // namespace
