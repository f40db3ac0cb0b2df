// Delta-morph playback: animations on atomics, the frame-chain walk with
// its loop callback and bounds, the render callback's application of the
// weighted deltas, the atomic extension and the plugin's registration.
#include <limits>

#include "support/game/main/rw/geometry_fixture.h"
#include "game/main/rw/dmorph/rpdmorph.h"

namespace {

using X = RpDMorphAtomicExt;
using T = RpDMorphTarget;
using G = RpGeometry;
using MT = RpMorphTarget;
using AT = ::RpAtomic;

class RpDMorphAtomicTest : public GeometryFixture {
protected:
    static constexpr u32 ATOMIC = SCRATCH + 0x1000, ATOMIC2 = SCRATCH + 0x1200, LOOP_CB = 0x000F3600,
                         RENDER_CB = 0x000F3610;
    u32 geo = 0;
    int loops = 0;
    void SetUp() override {
        GeometryFixture::SetUp();
        s32 off = call<s32>(c, 0, RpGeometryRegisterPlugin, 4, rpDMORPHPLUGIN, addr_of::_rpDMorphGeometryExtConstruct,
                            addr_of::_rpDMorphGeometryExtDestruct, addr_of::_rpDMorphGeometryExtCopy);
        ASSERT_GE(off, 0);
        rpDMorphGeometryExtOffset.set(c, off);
        rpDMorphAtomicExtOffset.set(c, 200);
        fake(LOOP_CB, [this](EeCtx* c) { loops++, ret(c, arg(c, 0)); });
        fake(RENDER_CB, [](EeCtx* c) { ret(c, arg(c, 0)); });
        geo = geometry(4, 0, 0x08);
        ASSERT_EQ(call<u32>(c, 0, RpDMorphGeometryCreateDMorphTargets, geo, 2), geo);
        for (u32 a : {ATOMIC, ATOMIC2}) {
            for (u32 i = 0; i < 256; i += 4) wr32(c, a + i, 0);
            AT::geometry.set(c, a, geo);
            AT::renderCallBack.set(c, a, RENDER_CB);
            call(c, 0, _rpDMorphAtomicExtConstruct, a, 200u, 12u);
        }
    }
    u32 anim(std::vector<std::vector<std::array<float, 4>>> targets) {  // {start, end, duration, next}
        u32 an = call<u32>(c, 0, RpDMorphAnimationCreate, (s32)targets.size());
        for (u32 i = 0; i < targets.size(); i++) {
            if (targets[i].empty()) continue;
            call(c, 0, RpDMorphAnimationCreateFrames, an, i, (s32)targets[i].size());
            for (u32 k = 0; k < targets[i].size(); k++)
                call(c, 0, RpDMorphAnimationFrameSet, an, i, k, (s32)targets[i][k][3], targets[i][k][0], targets[i][k][1],
                     targets[i][k][2]);
        }
        return an;
    }
    float value(u32 a, u32 i) { return ld<float>(c, X::values.get(c, rp_dmorph_atomic_ext(c, a)) + 4 * i); }
    void add(float t) { call(c, 0, RpDMorphAtomicAddTime, ATOMIC, t); }
};

TEST_F(RpDMorphAtomicTest, TheLoopExample) {
    u32 an = anim({{{0, 1, 2, 1}, {1, 0, 2, 0}}});
    ASSERT_EQ(call<u32>(c, 0, RpDMorphAtomicSetAnimation, ATOMIC, an), ATOMIC);
    EXPECT_EQ(value(ATOMIC, 1), 0.0f) << "the animation has one target: the second stops at 0";
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 1), -1);
    call(c, 0, RpDMorphAtomicSetAnimLoopCallBack, ATOMIC, LOOP_CB, 0x77u);
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAtomicGetAnimLoopCallBack, ATOMIC, SCRATCH), LOOP_CB);
    EXPECT_EQ(rd32(c, SCRATCH), 0x77u);
    add(1);
    EXPECT_EQ(value(ATOMIC, 0), 0.5f);
    add(2);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 0), 1);
    EXPECT_EQ(call<float>(c, 0, RpDMorphAtomicGetAnimFrameTime, ATOMIC, 0), 1.0f);
    EXPECT_EQ(value(ATOMIC, 0), 0.5f);
    EXPECT_EQ(loops, 0);
    add(2);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 0), 0);
    EXPECT_EQ(value(ATOMIC, 0), 0.5f);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ((u32)calls_to(LOOP_CB)[0].a[1], 0x77u);
    add(20);  // many frames in one step: at most one call
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(call<float>(c, 0, RpDMorphAtomicGetAnimTime, ATOMIC), 25.0f);
    // Frame time exactly at the duration stays in the frame with the end value.
    call(c, 0, RpDMorphAtomicSetAnimFrame, ATOMIC, 0, 0);
    add(2);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 0), 0);
    EXPECT_EQ(value(ATOMIC, 0), 1.0f);
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAtomicSetAnimFrameTime, ATOMIC, 0, 0.5f), ATOMIC);
    EXPECT_EQ(value(ATOMIC, 0), 0.25f);
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAtomicSetAnimFrameTime, ATOMIC, 1, 0.5f), 0u) << "a stopped target";
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAtomicGetAnimation, ATOMIC), an);
    call(c, 0, RpDMorphAtomicSetAnimation, ATOMIC, 0u);
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAtomicGetAnimation, ATOMIC), 0u);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 0), -1);
}

TEST_F(RpDMorphAtomicTest, ChainEndsAndBounds) {
    // {frames of target 0, steps, frame after, value after}
    u32 an = anim({{{0, 1, 1, -1}}, {{0, 4, 1, 7}}});
    call(c, 0, RpDMorphAtomicSetAnimation, ATOMIC, an);
    add(0.5f);
    add(1.0f);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 0), -1) << "next -1 ends the chain";
    EXPECT_EQ(value(ATOMIC, 0), 0.5f) << "the value of the step before";
    EXPECT_EQ(call<float>(c, 0, RpDMorphAtomicGetAnimFrameTime, ATOMIC, 0), 0.5f);
    EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 1), -1) << "an index outside the array ends it too";
    add(1.0f);
    EXPECT_EQ(call<float>(c, 0, RpDMorphAtomicGetAnimFrameTime, ATOMIC, 0), 0.5f);
    // A cycle of frames of no duration stops instead of walking forever.
    u32 z = anim({{{0, 1, 0, 1}, {1, 0, 0, 0}}});
    call(c, 0, RpDMorphAtomicSetAnimation, ATOMIC, z);
    add(1.0f);
    SUCCEED();
}

// A walk that comes round its cycle to its mark (the frame it reaches one
// step after as many steps as the chain has frames) with the time it had
// there stops at the mark, once the round passed a frame of positive
// duration: one too small for the time (after a step of 1e30, or of an
// infinity, which the FPU makes the largest float) or one that a negative
// duration gives back. Rounds that still lower the time walk on, and a
// chain that reaches a cycle of frames of no duration stops where it did.
TEST_F(RpDMorphAtomicTest, AWalkThatComesRoundToTheSameTimeStops) {
    constexpr float INF = std::numeric_limits<float>::infinity(), MAX = std::numeric_limits<float>::max();
    struct Case {
        std::vector<std::array<float, 4>> frames;  // {start, end, duration, next}
        float step;
        s32 frame;
        float time;
    } cases[] = {
        {{{0, 1, 1, 0}}, 1e30f, 0, 1e30f},
        {{{0, 1, 1, 1}, {1, 0, 2, 0}}, INF, 1, MAX},
        {{{0, 1, 1, 1}, {1, 0, -1, 0}}, 5.0f, 1, 4.0f},            // 1 off, 1 back on
        {{{0, 1, 1e-10f, 1}, {1, 0, 1, 0}}, 5.5f, 1, 0.5f},        // the second frame lowers it every round
        {{{0, 1, 1e-10f, 1}, {1, 0, 0, 2}, {0, 1, 0, 1}}, 5.0f, 1, 5.0f},  // four frames of no duration in a row
    };
    for (const Case& k : cases) {
        call(c, 0, RpDMorphAtomicSetAnimation, ATOMIC, anim({k.frames}));
        add(k.step);
        EXPECT_EQ(call<s32>(c, 0, RpDMorphAtomicGetAnimFrame, ATOMIC, 0), k.frame) << k.step;
        EXPECT_EQ(call<float>(c, 0, RpDMorphAtomicGetAnimFrameTime, ATOMIC, 0), k.time) << k.step;
    }
}

TEST_F(RpDMorphAtomicTest, RenderAppliesWeightedDeltas) {
    // Target 0 moves vertex 1 by (2, 4, 6); target 1 changes the colour of vertex 2.
    u32 t0 = call<u32>(c, 0, RpDMorphGeometryGetDMorphTarget, geo, 0);
    u32 pos = SCRATCH + 0x2000, col = SCRATCH + 0x2100;
    u32 base = MT::verts.get(c, target(geo, 0));
    for (u32 i = 0; i < 12; i++) st<float>(c, base + 4 * i, 1.0f), st<float>(c, pos + 4 * i, 1.0f);
    st<float>(c, pos + 12, 3.0f);
    st<float>(c, pos + 16, 5.0f);
    st<float>(c, pos + 20, 7.0f);
    rpDMorphPositionTolerance.set(c, 0.0f);
    ASSERT_EQ(call<u32>(c, 0, RpDMorphGeometryAddDMorphTarget, geo, 0, pos, 0u, 0u, 0u, (u32)rpDMORPHPOSITIONS), geo);
    for (u32 i = 0; i < 4; i++) wr32(c, G::preLitLum.get(c, geo) + 4 * i, 0x80808080), wr32(c, col + 4 * i, 0x80808080);
    wr32(c, col + 8, 0x7F808080);  // alpha one less: delta byte 0xFF
    ASSERT_EQ(call<u32>(c, 0, RpDMorphGeometryAddDMorphTarget, geo, 1, 0u, 0u, col, 0u, (u32)rpDMORPHPRELIT), geo);
    EXPECT_EQ(rd8(c, T::preLightColors.get(c, call<u32>(c, 0, RpDMorphGeometryGetDMorphTarget, geo, 1)) + 3), 0xFFu);
    (void)t0;

    call(c, 0, RpDMorphAtomicInitialize, ATOMIC);
    call(c, 0, RpDMorphAtomicInitialize, ATOMIC);  // a second time keeps the saved callback
    EXPECT_EQ(AT::renderCallBack.get(c, ATOMIC), addr_of::_rpDMorphAtomicRender);
    EXPECT_EQ(X::renderCallBack.get(c, rp_dmorph_atomic_ext(c, ATOMIC)), RENDER_CB);
    u32 vals = call<u32>(c, 0, RpDMorphAtomicGetDMorphValues, ATOMIC);
    ASSERT_NE(vals, 0u);
    calls.clear();
    call(c, 0, _rpDMorphAtomicRender, ATOMIC);
    EXPECT_EQ(calls_to(RENDER_CB).size(), 1u);
    EXPECT_EQ(G::lockedSinceLastInst.get(c, geo), 0u) << "unchanged values lock nothing";
    st<float>(c, vals, 1.0f);
    st<float>(c, vals + 4, 0.5f);
    call(c, 0, _rpDMorphAtomicRender, ATOMIC);
    EXPECT_EQ(ld<float>(c, base + 12), 3.0f);
    EXPECT_EQ(ld<float>(c, base + 20), 7.0f);
    EXPECT_EQ(ld<float>(c, base + 24), 1.0f);
    EXPECT_EQ(rd8(c, G::preLitLum.get(c, geo) + 11), (0x80u + 127) & 0xFF);
    EXPECT_EQ(G::lockedSinceLastInst.get(c, geo), 0x0Au);
    st<float>(c, vals + 4, 1.0f);
    call(c, 0, _rpDMorphAtomicRender, ATOMIC);
    EXPECT_EQ(rd8(c, G::preLitLum.get(c, geo) + 11), 0x7Fu) << "255 added in all";
    st<float>(c, vals, 0.0f);
    call(c, 0, _rpDMorphAtomicRender, ATOMIC);
    EXPECT_EQ(ld<float>(c, base + 12), 1.0f) << "back to the base";

    // A copy shares the values and the saved callback, not the play state.
    call(c, 0, RpDMorphAtomicSetAnimation, ATOMIC, anim({{}}));
    call(c, 0, _rpDMorphAtomicExtCopy, ATOMIC2, ATOMIC, 200u, 12u);
    u32 x2 = rp_dmorph_atomic_ext(c, ATOMIC2);
    EXPECT_EQ(X::playState.get(c, x2), 0u);
    EXPECT_EQ(X::renderCallBack.get(c, x2), RENDER_CB);
    EXPECT_EQ(live[X::values.get(c, x2)], 8u);
    call(c, 0, _rpDMorphAtomicExtDestruct, ATOMIC, 200u, 12u);
    EXPECT_EQ(X::values.get(c, rp_dmorph_atomic_ext(c, ATOMIC)), 0u);
    // The always callback puts atomics with targets on the callback route.
    AT::renderCallBack.set(c, ATOMIC2, RENDER_CB);
    EXPECT_EQ(call<s32>(c, 0, _rpDMorphAtomicExtAlways, ATOMIC2, 200u, 12u), 1);
    EXPECT_EQ(AT::renderCallBack.get(c, ATOMIC2), addr_of::_rpDMorphAtomicRender);
    // The pipeline type.
    put_words(SCRATCH + 0x3000 + 44, {0x122, 3});
    AT::pipeline.set(c, ATOMIC2, SCRATCH + 0x3000);
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAtomicGetType, ATOMIC2), 3u);
    put_words(SCRATCH + 0x3000 + 44, {0x116, 3});
    EXPECT_EQ(call<u32>(c, 0, RpDMorphAtomicGetType, ATOMIC2), 0u);
}

TEST_F(RpDMorphAtomicTest, RenderFollowsTheFpuRulesOnEveryLane) {
    // 4 vertices x 3 components: overflow, denormals, NaN, signed zeros and
    // ordinary values, applied with weight 1.5 against the scalar rules.
    u32 t = call<u32>(c, 0, RpDMorphGeometryGetDMorphTarget, geo, 0);
    const float edge[12] = {3e38f, -3e38f, 1e-39f, -1e-39f, std::numeric_limits<float>::quiet_NaN(), -0.0f,
                            1.25f, -7.5f, 1e-30f, 2e38f, 0.1f, 1e-38f};
    const float base_v[12] = {3e38f, -1e38f, 1e-39f, 0.0f, 1.0f, 0.0f, 2.0f, 7.5f, -1e-30f, 2e38f, 0.2f, -1e-38f};
    u32 base = MT::verts.get(c, target(geo, 0));
    u32 rle = call<u32>(c, 0, rwAllocFn.get(c), 4u, 0u), deltas = call<u32>(c, 0, rwAllocFn.get(c), 48u, 0u);
    wr8(c, rle, 0x84);
    for (u32 i = 0; i < 12; i++) st<float>(c, base + 4 * i, base_v[i]), st<float>(c, deltas + 4 * i, edge[i]);
    put_words(t + 8, {rpDMORPHPOSITIONS, 0x02, rle, 1, 4, deltas, deltas});
    u32 vals = call<u32>(c, 0, RpDMorphAtomicGetDMorphValues, ATOMIC);
    st<float>(c, vals, 1.5f);
    call(c, 0, _rpDMorphAtomicRender, ATOMIC);
    for (u32 i = 0; i < 12; i++)
        EXPECT_EQ(rd32(c, base + 4 * i), float_bits(fpu_add(base_v[i], fpu_mul(1.5f, edge[i])))) << i;
}

TEST_F(RpDMorphAtomicTest, PluginRegistration) {
    fake(addr_of::RpAtomicRegisterPlugin, [](EeCtx* c) { ret(c, 300); });
    fake(addr_of::RpAtomicSetStreamAlwaysCallBack, [](EeCtx* c) { ret(c, 300); });
    fake(addr_of::RpAtomicSetStreamRightsCallBack, [](EeCtx* c) { ret(c, 300); });
    EXPECT_EQ(call<s32>(c, 0, RpDMorphPluginAttach), 1);
    EXPECT_GE(rpDMorphGeometryExtOffset.get(c), 0);
    EXPECT_EQ(rpDMorphAtomicExtOffset.get(c), 300);
    EXPECT_EQ((u32)calls_to(addr_of::RpAtomicSetStreamRightsCallBack)[0].a[1], addr_of::_rpDMorphAtomicRightsCallBack);
    EXPECT_EQ((u32)calls_to(addr_of::RpAtomicRegisterPlugin)[0].a[0], 12u);
    // Opens and closes.
    rpDMorphOpenCount.set(c, 0);
    call(c, 0, _rpDMorphEngineOpen, RW_ENGINE, 0u, 0u);
    call(c, 0, _rpDMorphEngineOpen, RW_ENGINE, 0u, 0u);
    call(c, 0, _rpDMorphEngineClose, RW_ENGINE, 0u, 0u);
    EXPECT_EQ(rpDMorphOpenCount.get(c), 1);
    EXPECT_EQ(call<u32>(c, 0, _rpDMorphEngineClose, RW_ENGINE, 0u, 0u), RW_ENGINE);
    EXPECT_EQ(rpDMorphOpenCount.get(c), 0);
    u32 m = material();
    EXPECT_EQ(call<u32>(c, 0, _rpDMorphMaterialSetPipeline, m, 0x4444u), m);
    EXPECT_EQ(RpMaterial::pipeline.get(c, m), 0x4444u);
    // A refused geometry registration stops before the atomic one.
    fake(addr_of::RpGeometryRegisterPlugin, [](EeCtx* c) { ret(c, -1); });
    calls.clear();
    EXPECT_EQ(call<s32>(c, 0, RpDMorphPluginAttach), 0);
    EXPECT_TRUE(calls_to(addr_of::RpAtomicRegisterPlugin).empty());
}

}  // namespace
