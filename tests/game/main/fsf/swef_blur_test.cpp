// The screen blur: set-up, presets, parameter decay, the draw callback and
// the end of the effect, over the real DMA-data slots.
#include <map>

#include "game/main/b3d/b3d.h"
#include "game/main/rw/engine/rwengine.h"
#include "support/game/main/fsf/fsf_fixture.h"

namespace {
constexpr u32 DMA_POOL = 0x760000, CAMS = 0x720000, RWCAM = 0x730000, RASTER = 0x731000;
constexpr u32 DEV_SET = 0x11F20, DEV_GET = 0x11F30, DEV_INDEXED = 0x11F40;
}  // namespace

class BlurTest : public FsfFixture {
protected:
    std::map<u32, u32> dev_state;
    std::vector<std::pair<u32, u32>> dev_sets;  // (state, value) in call order
    std::vector<u32> draw_alpha;
    std::vector<std::vector<float>> draw_uv;

    void SetUp() override {
        FsfFixture::SetUp();
        B3D_DmaPool.set(c, DMA_POOL);
        B3D_DmaCount.set(c, 6);
        for (u32 i = 0; i < 6; i++) B3DDmaData::number.set(c, DMA_POOL + 60 * i, (s16)i);
        fake(addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, CAMS + 128 * arg<u32>(c, 0)); });
        wr32(c, CAMS + 128 * 3, RWCAM);
        st<float>(c, RWCAM + 128, 0.5f);
        fake(addr_of::RpSkyGetDisplayBufferRaster, [](EeCtx* c) { ret(c, RASTER); });
        wr32(c, RASTER + 12, 512);
        wr32(c, RASTER + 16, 512);
        rwDeviceZNear.set(c, 65535.0f);
        wr32(c, RW_DEVICE_SET_RENDER_STATE_SLOT, DEV_SET);
        wr32(c, RW_DEVICE_GET_RENDER_STATE_SLOT, DEV_GET);
        wr32(c, RW_DEVICE_IM2D_INDEXED_SLOT, DEV_INDEXED);
        fake(DEV_SET, [this](EeCtx* c) {
            dev_state[arg(c, 0)] = arg(c, 1);
            dev_sets.push_back({arg(c, 0), arg(c, 1)});
            ret(c, 1);
        });
        fake(DEV_GET, [this](EeCtx* c) { wr32(c, arg(c, 1), dev_state[arg(c, 0)]); ret(c, 1); });
        fake(DEV_INDEXED, [this](EeCtx* c) {
            u32 v = arg(c, 1);
            draw_alpha.push_back((u32)ld<float>(c, v + 44));
            std::vector<float> uv;
            for (u32 i = 0; i < 4; i++) uv.push_back(ld<float>(c, v + 64 * i + 16)), uv.push_back(ld<float>(c, v + 64 * i + 20));
            draw_uv.push_back(uv);
            ret(c, 1);
        });
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) {
            wr32(c, 0x7B0000 + 4, 0x7B0100);
            ret(c, 0x7B0000u);
        });
        fake(addr_of::SYS_DelTask);
        fake(addr_of::RND_Godo0, [](EeCtx* c) { ret(c, 0x12345678u); });
        put_words(0x285BA0, {addr_of::SWEF_BlurStepInit, addr_of::SWEF_BlurStepUpdate});
        put(0x2858A8, {0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0});
        // Preset 0: blend 1.0, decay 0.9, rate 1.0, no emit or wind.
        const float preset[8] = {1.0f, 0.9f, 1.0f, 0, 0, 0, 0, 0};
        for (u32 i = 0; i < 8; i++) st<float>(c, 0x2858B8 + 4 * i, preset[i]);
        put_words(0x2859D8, {0, float_bits(0.5f), 0});
        call(c, 0, SWEF_SwEffectReset);
    }
    u32 work() { return 0x7B0100; }
    u32 slot4() { return DMA_POOL + 60 * 4; }
    // One frame: the task pass, then the blur camera's late DMA-data group.
    void frame() {
        call(c, 0, addr_of::SWEF_BlurTask, 0x7B0000u);
        u16 f = B3DDmaData::flags.get(c, slot4());
        if ((f & 0x8005) == 0x8005) {
            call(c, 0, addr_of::SWEF_BlurPreDraw, 4);
            call(c, 0, addr_of::SWEF_BlurDraw, 4);
        }
    }
};

TEST_F(BlurTest, PresetZeroDrawsFiftyFramesAndStops) {
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurMake, 3), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurMake, 5), 1);  // kept
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 1u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurStart, 0u), 1);
    frame();
    EXPECT_EQ(rd16(c, work()), 1u);  // state 1
    EXPECT_EQ(B3DDmaData::flags.get(c, slot4()), 0x8007u);
    EXPECT_EQ(B3DDmaData::camera.get(c, slot4()), 3);
    EXPECT_EQ(B3DDmaData::pkt.get(c, slot4()), 0x3CA8B0u);
    EXPECT_EQ(B3D_DmaHead.get(c), slot4());
    EXPECT_EQ(rd64(c, 0x3CA8B0 + 32), 0xAull | 511ull << 14 | 447ull << 34);
    EXPECT_EQ(rd8(c, 0x3CA8B0 + 3), 0x70u);
    ASSERT_EQ(draw_alpha.size(), 1u);
    EXPECT_EQ(draw_alpha[0], (u32)fpu_cvt_w(fpu_mul(255.0f, 0.9f)));
    EXPECT_EQ(ld<float>(c, 0x3CA7B0 + 32), 255.0f);  // only the alpha is scaled
    for (int i = 0; i < 100; i++) frame();
    EXPECT_EQ(draw_alpha.size(), 50u);  // 0.9^k >= 0.005 up to k = 50
    EXPECT_EQ(B3DDmaData::flags.get(c, slot4()) & 7, 0u);
    EXPECT_EQ(call<float>(c, 0, addr_of::SWEF_BlurParam_GetBlend), 0.0f);
    // The render states come back as they were.
    EXPECT_EQ(dev_state[10], 0u);
    EXPECT_EQ(dev_state[1], 0u);
    call(c, 0, addr_of::SWEF_BlurRemove);
    EXPECT_EQ(SWEF_BlurHandle.get(c), 0u);
    EXPECT_EQ(B3D_DmaHead.get(c), 0u);
    EXPECT_EQ(B3DDmaData::preCB.get(c, slot4()), 0u);
}

TEST_F(BlurTest, TheQuadCoordinatesAtRest) {
    call(c, 0, addr_of::SWEF_BlurMake, 3);
    call(c, 0, addr_of::SWEF_BlurStart, 0u);
    frame();
    ASSERT_EQ(draw_uv.size(), 1u);
    auto& uv = draw_uv[0];
    EXPECT_EQ(uv[0], fpu_div(0.5f, 512.0f));
    EXPECT_EQ(uv[1], fpu_div(0.5f, 512.0f));
    EXPECT_EQ(uv[3], fpu_div(448.5f, 512.0f));  // vertex 1: bottom left
    EXPECT_EQ(uv[4], fpu_div(512.5f, 512.0f));
    EXPECT_EQ(ld<float>(c, 0x3CA7B0 + 64 + 4), 448.0f);
    EXPECT_EQ(ld<float>(c, 0x3CA7B0 + 12), 0.5f);
    EXPECT_EQ(ld<float>(c, 0x3CA7B0 + 24), 2.0f);
}

TEST_F(BlurTest, SettersEmitWeightsAndBlendModes) {
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurParam_Blend, 1.0f, 1.0f, 1.0f), 0);  // no blur
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurStart, 0u), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurQuery), 0);
    call(c, 0, addr_of::SWEF_BlurRemove);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
    call(c, 0, addr_of::SWEF_BlurMake, 3);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurStart, 17u), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurStop, 3u), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurParam_Emit, -5, 500, 0.01f, 1.0f), 1);
    EXPECT_EQ(ld<float>(c, work() + 60), 0.0f);
    EXPECT_EQ(ld<float>(c, work() + 64), 2.0f);
    EXPECT_EQ(ld<float>(c, work() + 68), 2.0f);
    EXPECT_EQ(ld<float>(c, work() + 72), 0.0f);
    call(c, 0, addr_of::SWEF_BlurParam_Emit, 128, 112, 0.01f, 1.0f);
    EXPECT_EQ(ld<float>(c, work() + 60), 0.5f);
    EXPECT_EQ(ld<float>(c, work() + 72), 1.5f);
    call(c, 0, addr_of::SWEF_BlurParam_BlendMode, 2, 2);
    EXPECT_EQ(ld<s32>(c, work() + 104), 0);
    call(c, 0, addr_of::SWEF_BlurParam_BlendMode, 5, 6);
    EXPECT_EQ(ld<s32>(c, work() + 104), 1);
    // With every channel scaled.
    call(c, 0, addr_of::SWEF_BlurParam_BlendMode, 2, 2);
    call(c, 0, addr_of::SWEF_BlurParam_Blend, 0.5f, 1.0f, 1.0f);
    frame();
    EXPECT_EQ(ld<float>(c, 0x3CA7B0 + 32), 127.0f);
    EXPECT_EQ(draw_alpha.back(), 127u);
}

TEST_F(BlurTest, StopEndsAtOnceAndTheCallbacksNeedTheHandle) {
    call(c, 0, addr_of::SWEF_BlurMake, 3);
    call(c, 0, addr_of::SWEF_BlurStart, 0u);
    frame();
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurStop, 0u), 1);  // end value 0.0
    EXPECT_EQ(call<float>(c, 0, addr_of::SWEF_BlurParam_GetBlend), 0.0f);
    size_t before = draw_alpha.size();
    frame();
    EXPECT_EQ(draw_alpha.size(), before);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurQuery), 1);  // the slot stays enabled
    call(c, 0, addr_of::SWEF_BlurStop, 1u);
    EXPECT_EQ(ld<float>(c, work() + 32), 0.5f);
    // A reset that leaves slot 4 linked: the callbacks do nothing.
    call(c, 0, addr_of::SWEF_BlurParam_Blend, 1.0f, 1.0f, 1.0f);
    call(c, 0, SWEF_SwEffectReset);
    before = draw_alpha.size();
    call(c, 0, addr_of::SWEF_BlurPreDraw, 4);
    call(c, 0, addr_of::SWEF_BlurDraw, 4);
    EXPECT_EQ(draw_alpha.size(), before);
}

// A blur made but not started (blend 0, as the battle's scene makes one)
// keeps its slot, whose clamp packet goes out every frame: its draw
// callback draws nothing but hands the texture addressing back, as a
// drawn quad does, so that the engine's record of the state is the GS's.
TEST_F(BlurTest, ABlurAtRestHandsTheAddressingBackAfterItsClampPacket) {
    call(c, 0, addr_of::SWEF_BlurMake, 3);
    dev_state[2] = 1;  // wrap
    for (int f = 0; f < 3; f++) {
        dev_sets.clear();
        frame();
        EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_BlurQuery), 1) << "frame " << f;
        if (f == 0) continue;  // the set-up frame: the slot is linked after the callbacks' turn
        EXPECT_TRUE(draw_alpha.empty()) << "frame " << f;
        ASSERT_EQ(dev_sets.size(), 1u) << "frame " << f;
        EXPECT_EQ(dev_sets[0], (std::pair<u32, u32>{2, 1})) << "frame " << f;
    }
}
