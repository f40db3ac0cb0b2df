// The render pass's atomic steps, the default states and the time wrap.
#include <map>

#include "game/main/b3d/b3d.h"
#include "game/main/rw/ptank/ptank.h"
#include "support/game/game_fixture.h"

// Runs the per-atomic render step, the depth sorting, the default states and the time wrap against
// fakes that stand for the engine calls around them. The test picks the flags and depth those
// fakes report, makes one call, then reads back which atomics reached the render callback and
// which values reached each state setter. The recorded lists grow for the whole test, so a test
// that calls twice clears the one it checks again.
class RenderPassTest : public GameFixture {
protected:
    static constexpr u32 ATOMIC = 0x300000, CAMPOOL = 0x320000, BUCKETS = 0x330000, RENDER_CB = 0x11F80,
                         DEV_SET = 0x11F90, LTM = 0x340000;
    u16 ext_flags = 0;
    float depth = 0;
    std::vector<u32> rendered;
    // A setter that was not called reads as an empty list here, because indexing the map creates
    // the entry.
    std::map<u32, std::vector<u32>> set;  // setter address -> values

    void SetUp() override {
        GameFixture::SetUp();
        B3D_CameraPool.set(c, CAMPOOL);
        wr32(c, CAMPOOL + 128 * 2, 0x350000);
        B3D_BucketBase.set(c, BUCKETS);
        B3D_BucketCount.set(c, 256);
        B3D_CamFar.set(c, 1024.0f);  // near 0: K = 1 / 1024^2, exact
        B3D_CamK.set(c, 1.0f / 1048576.0f);
        B3DAtomicExtOffset.set(c, 0x60);
        wr32(c, ATOMIC + 72, RENDER_CB);
        wr32(c, ATOMIC + 4, 0x360000);
        // Pairs of source and destination blend, picked by an index: 0 gives 5 and 6, 1 gives 2
        // and 1, 2 gives 7 and 8.
        put_words(B3D_BLEND_TABLE, {5, 6, 2, 1, 7, 8});
        wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, DEV_SET);
        fake(addr_of::B3D_AtomicGetFlags, [this](EeCtx* c) { ret(c, (u32)ext_flags); });
        fake(addr_of::RpAtomicGetWorldBoundingSphere, [](EeCtx* c) { ret(c, 0x370000u); });
        fake(addr_of::RwCameraFrustumTestSphere, [](EeCtx* c) { ret(c, 1); });
        fake(RENDER_CB, [this](EeCtx* c) { rendered.push_back(arg(c, 0)); ret(c, arg(c, 0)); });
        fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, LTM); });
        // Writes only the Z of the first view-space point, which is the depth the sort works from;
        // the screen point is left alone.
        fake(addr_of::B3D_CameraProjectPoints, [this](EeCtx* c) { st<float>(c, arg(c, 1) + 8, depth); });
        // State and value share one word, state in the high half, so a single list also keeps the
        // order of the calls.
        fake(DEV_SET, [this](EeCtx* c) { set[DEV_SET].push_back(arg(c, 0) << 16 | arg(c, 1)); });
        for (u32 a : {addr_of::B3D_SetSrcBlendState, addr_of::B3D_SetDestBlendState, addr_of::B3D_SetZWriteState,
                      addr_of::B3D_SetZTestState, addr_of::B3D_SetShadeModeState, addr_of::B3D_SetCameraFogStates,
                      addr_of::B3D_SetTextureAddressState, addr_of::B3D_SetTextureFilterState,
                      addr_of::B3D_SetVertexAlphaState})
            fake(a, [this, a](EeCtx* c) { set[a].push_back(arg(c, 0)); });
    }
    void render(s32 pass) { call(c, 0, addr_of::B3D_RenderAtomic, ATOMIC, 2, pass); }
};

// Bit 0x04 moves an atomic from pass 0 to pass 1, and bit 0x01 hides it from both, even when 0x04
// is set too.
TEST_F(RenderPassTest, OpaqueAlphaAndHidden) {
    struct Case {
        u16 flags;
        bool opaque_pass, alpha_pass;
    } cases[] = {{0x00, true, false}, {0x04, false, true}, {0x01, false, false}, {0x05, false, false}};
    for (auto& k : cases) {
        ext_flags = k.flags;
        rendered.clear();
        render(0);
        EXPECT_EQ(rendered.size(), k.opaque_pass ? 1u : 0u) << k.flags;
        rendered.clear();
        render(1);
        EXPECT_EQ(rendered.size(), k.alpha_pass ? 1u : 0u) << k.flags;
    }
}

TEST_F(RenderPassTest, SettingsOfTheExtension) {
    ext_flags = 0x18;
    // Blend index 2 selects the third pair of the table, hence 7 and 8 below. Bit 0x04 is clear,
    // so pass 0 is the one that draws.
    wr8(c, ATOMIC + 0x60 + 6, 2);
    render(0);
    EXPECT_EQ(set[addr_of::B3D_SetSrcBlendState], (std::vector<u32>{7}));
    EXPECT_EQ(set[addr_of::B3D_SetDestBlendState], (std::vector<u32>{8}));
    EXPECT_EQ(set[addr_of::B3D_SetZWriteState], (std::vector<u32>{0}));
    EXPECT_EQ(set[addr_of::B3D_SetZTestState], (std::vector<u32>{0}));
    EXPECT_EQ(set[addr_of::B3D_SetShadeModeState], (std::vector<u32>{2}));
    EXPECT_EQ(set[addr_of::B3D_SetCameraFogStates], (std::vector<u32>{2}));
    // Outside the frustum: nothing.
    fake(addr_of::RwCameraFrustumTestSphere, [](EeCtx* c) { ret(c, 0); });
    rendered.clear();
    render(0);
    EXPECT_TRUE(rendered.empty());
}

// With bit 0x02 set, the blend goes into the particle data instead of the render states: index 1
// stores 2 at offset 172 and 1 at 176, and the two source and destination setters are bypassed.
TEST_F(RenderPassTest, ParticleAtomicsGiveTheirBlendToTheTank) {
    ext_flags = 0x06;
    wr8(c, ATOMIC + 0x60 + 6, 1);
    ptankAtomicExtOffset.set(c, 0x80);
    wr32(c, ATOMIC + 0x80, 0x380000);
    fake(addr_of::RpAtomicIsPTank, [](EeCtx* c) { ret(c, 1); });
    render(1);
    EXPECT_EQ(rd32(c, 0x380000 + 180), 1u);
    EXPECT_EQ(rd32(c, 0x380000 + 172), 2u);
    EXPECT_EQ(rd32(c, 0x380000 + 176), 1u);
    EXPECT_EQ(rd32(c, 0x380000 + 64), 0x10000000u);
    EXPECT_TRUE(set[addr_of::B3D_SetSrcBlendState].empty());
    // No tank: only the debug print, the atomic is still rendered.
    fake(addr_of::RpAtomicIsPTank, [](EeCtx* c) { ret(c, 0); });
    fake(addr_of::RpAtomicIsParticleEmitter, [](EeCtx* c) { ret(c, 0); });
    rendered.clear();
    render(1);
    EXPECT_EQ(rendered.size(), 1u);
    EXPECT_EQ(calls_to(addr_of::B3D_Printf).size(), 0u);  // the real print: nothing to see but no stop
}

TEST_F(RenderPassTest, SortedAtomicsGoToTheirDepthBucket) {
    fake(addr_of::B3D_AtomicSetSortNext, [](EeCtx* c) {
        wr32(c, arg(c, 0) + 0x60, arg(c, 1));
        ret(c, 1);
    });
    // The callback gets the camera number through a pointer to a byte, not as a value.
    wr8(c, 0x390000, 2);
    // Depth 512 is half of far but lands at 256 * (1 - 0.5 * 0.5) = 192, so the buckets are not
    // spaced evenly. Depths at far or behind the camera are held to 255 and 0. A bucket of -1
    // matches no index, so the whole table must stay empty.
    struct Case {
        u16 flags;
        float z;
        s32 bucket;
    } cases[] = {{0x04, 1024.0f, 255}, {0x04, 0.0f, 0}, {0x04, -100.0f, 0}, {0x04, 512.0f, 192},
                 {0x00, 10.0f, -1}, {0x05, 10.0f, -1}};
    for (auto& k : cases) {
        for (u32 i = 0; i < 256; i++) wr32(c, BUCKETS + 4 * i, 0);
        ext_flags = k.flags;
        depth = k.z;
        call(c, 0, addr_of::B3D_SortAtomicCB, ATOMIC, 0x390000u);
        for (u32 i = 0; i < 256; i++)
            EXPECT_EQ(rd32(c, BUCKETS + 4 * i), (s32)i == k.bucket ? ATOMIC : 0u) << k.z << " bucket " << i;
    }
    // Pushed at the front: the old head follows it.
    wr32(c, BUCKETS, 0x1234);
    ext_flags = 0x04;
    depth = 0.0f;
    call(c, 0, addr_of::B3D_SortAtomicCB, ATOMIC, 0x390000u);
    EXPECT_EQ(rd32(c, ATOMIC + 0x60), 0x1234u);
    EXPECT_EQ(rd32(c, BUCKETS), ATOMIC);
}

TEST_F(RenderPassTest, DefaultRenderStates) {
    call(c, 0, addr_of::B3D_SetDefaultRenderStates);
    // The exact order counts here, as the whole list is compared: state 1 gets 0, 20 gets 2, 14
    // gets 0, then 16 and 17 get 1.
    EXPECT_EQ(set[DEV_SET], (std::vector<u32>{1 << 16, 20 << 16 | 2, 14 << 16, 16 << 16 | 1, 17 << 16 | 1}));
    EXPECT_EQ(set[addr_of::B3D_SetSrcBlendState], (std::vector<u32>{5}));
    EXPECT_EQ(set[addr_of::B3D_SetDestBlendState], (std::vector<u32>{6}));
    EXPECT_EQ(set[addr_of::B3D_SetTextureFilterState], (std::vector<u32>{2}));
    EXPECT_EQ(set[addr_of::B3D_SetVertexAlphaState], (std::vector<u32>{0}));
}

TEST_F(RenderPassTest, WrapAnimTime) {
    // Forward, 25 in a range of 10 wraps to 5 and an exact multiple lands on the start, while a
    // time before the start is held there. Backward, -3 wraps to 7 and 12 is held at the end.
    // Speed 0 or an empty range returns the time unchanged.
    struct Case {
        float start, end, time, speed, want;
    } cases[] = {{0, 10, 25, 1, 5}, {0, 10, 20, 1, 0}, {0, 10, 40, 1, 0},  {0, 10, -3, 1, 0},
                 {0, 10, -3, -1, 7}, {0, 10, 12, -1, 10}, {0, 10, 4, 1, 4}, {0, 10, 12, 0, 12},
                 {5, 5, 7, 1, 7}};
    for (auto& k : cases)
        EXPECT_EQ(call<float>(c, 0, addr_of::B3D_WrapAnimTime, k.start, k.end, k.time, k.speed), k.want)
            << k.start << " " << k.end << " " << k.time << " " << k.speed;
}
