// The layer's end: every used slot deleted in the owners' order, joined
// children detached before any model goes, the rasters, the engine and the
// handler, and a stopped pass; and one life of the layer from start to
// second start.
#include <cstdio>
#include <utility>

#include "support/game/main/b3d/b3d_fixture.h"
#include "runtime/ee/kernel.h"

class TermTest : public B3DFixture {
protected:
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 2, 2, 3, 2, 2, 2, 4, 2, 2, 4};
    std::vector<std::string> log;
    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
#define TERM_LOG(name)                                                              \
    main_calls.name = [](EeCtx* c) {                                           \
        TermTest::current->log.push_back(std::string(#name) + " " + std::to_string(arg<s32>(c, 0))); \
        ret(c, 1);                                                                  \
    };
        current = this;
        TERM_LOG(B3D_DelScene)
        TERM_LOG(B3D_DelCamera)
        TERM_LOG(B3D_DelLight)
        TERM_LOG(B3D_DelParticle)
        TERM_LOG(B3D_RemoveChildModel)
        TERM_LOG(B3D_DelModel)
        TERM_LOG(B3D_DelAnimation)
        TERM_LOG(B3D_DelDMorphAnim)
        TERM_LOG(B3D_DelTextureDictionary)
#undef TERM_LOG
        fake(addr_of::B3D_DelTexture,
             [this](EeCtx* c) { log.push_back("B3D_DelTexture " + std::to_string(arg<s32>(c, 0))); });
        for (auto [a, n] :
             std::initializer_list<std::pair<u32, const char*>>{{addr_of::RwRasterDestroy, "RasterDestroy"},
                                                                {addr_of::RwEngineStop, "Stop"},
                                                                {addr_of::RwEngineClose, "Close"},
                                                                {addr_of::RwEngineTerm, "Term"}}) {
            std::string s = n;
            fake(a, [this, s](EeCtx* c) { log.push_back(s); });
        }
    }
    void TearDown() override {
        main_calls = main_call_defaults;
        B3DFixture::TearDown();
    }
    static inline TermTest* current = nullptr;
};

TEST_F(TermTest, NothingLoaded) {
    B3DDisplayRaster.set(c, 0x100);
    call(c, 0, B3D_TermSystem);
    EXPECT_EQ(log, (std::vector<std::string>{"RasterDestroy", "Stop", "Close", "Term"}));
    EXPECT_EQ(B3DDisplayRaster.get(c), 0u);
    EXPECT_EQ(B3D_Stopped.get(c), 1u);
    // The pass does nothing until the next start.
    fake(addr_of::_rwDMAWaitQueue);
    call(c, 0, addr_of::B3D_Main);
    EXPECT_TRUE(calls_to(addr_of::_rwDMAWaitQueue).empty());
}

TEST_F(TermTest, EveryUsedSlotInOrderChildrenFirst) {
    wr32(c, cell(0, 1), 1);
    B3DCamera::camera.set(c, camera(0), 1);
    B3DLight::light.set(c, light(1), 1);
    B3DParticle::clump.set(c, particle(0), 1);
    for (s32 n : {0, 3}) B3DModel::clump.set(c, model(n), 1);
    B3DModel::parentModel.set(c, model(3), 0);  // 3 is joined to 0
    wr32(c, cell(2, 0), 1);
    wr32(c, cell(3, 1), 1);
    B3DTexture::raster.set(c, texture(2), 1);
    wr32(c, cell(5, 0), 1);
    B3DZRaster.set(c, 0x200);
    call(c, 0, B3D_TermSystem);
    EXPECT_EQ(log, (std::vector<std::string>{"B3D_DelScene 1", "B3D_DelCamera 0", "B3D_DelLight 1",
                                             "B3D_DelParticle 0", "B3D_RemoveChildModel 3", "B3D_DelModel 0",
                                             "B3D_DelModel 3", "B3D_DelAnimation 0", "B3D_DelDMorphAnim 1",
                                             "B3D_DelTexture 2", "B3D_DelTextureDictionary 0", "RasterDestroy",
                                             "Stop", "Close", "Term"}));
}

// One life of the layer as boot, the frame loop and a soft reset drive it:
// the start, a camera made, one frame (the pass and the flip), the end and a
// second start, each step's calls in one log. The vertical blanks come from
// the kernel, through the handler the start installs and the end removes.
class FrameLogTest : public B3DFixture {
protected:
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 2, 2, 3, 2, 2, 2, 4, 2, 2, 4};
    static constexpr u32 DISPLAY = 0x00A30000, ZBUF = 0x00A30100, CLUMP = 0x00A10400;
    std::vector<std::string> log;
    void SetUp() override {
        B3DFixture::SetUp();
        kernel_reset();
        for (u32 i = 0; i < 12; i++) st<s32>(c, CONFIG + 4 * i, COUNTS[i]);
        // The engine start: the display and Z rasters.
        fake(addr_of::B3D_StartEngine, [this](EeCtx* c) {
            log.push_back("StartEngine " + std::to_string(arg<s32>(c, 0)));
            B3DDisplayRaster.set(c, DISPLAY);
            B3DZRaster.set(c, ZBUF);
            ret(c, 1);
        });
        // The built-in camera clump: a clump chunk read into a clump with a
        // frame at +4 whose camera (with its own frame) is at +0x200.
        std::vector<u8> b;
        chunk(b, 0x10, 4);
        word(b, 0);
        u32 tmp = block_of(b);
        for (u32 i = 0; i < b.size(); i++) wr8(c, 0x3B3F00 + i, rd8(c, tmp + i));
        fake(addr_of::RwStreamFindChunk, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::RpClumpStreamRead, [this](EeCtx* c) {
            log.push_back("ReadClump");
            wr32(c, CLUMP + 4, CLUMP + 0x100);
            wr32(c, CLUMP + 0x200 + 4, CLUMP + 0x180);
            ret(c, CLUMP);
        });
        fake(addr_of::RpClumpForAllCameras, [](EeCtx* c) {
            wr32(c, arg(c, 2), arg(c, 0) + 0x200);
            ret(c, arg(c, 0));
        });
        fake(addr_of::B3D_GetClumpHierarchy, [](EeCtx* c) { ret(c, 0); });  // no hierarchy
        const std::pair<u32, const char*> logged[] = {{addr_of::RwFrameOrthoNormalize, "Ortho"},
                                                      {addr_of::RwFrameUpdateObjects, "FrameUpdate"},
                                                      {addr_of::RwCameraSetFarClipPlane, "Far"},
                                                      {addr_of::RwCameraSetNearClipPlane, "Near"},
                                                      {addr_of::RwCameraSetViewWindow, "Window"},
                                                      {addr_of::RwCameraSetViewOffset, "Offset"},
                                                      {addr_of::RwCameraSetProjection, "Projection"},
                                                      {addr_of::_rwDMAWaitQueue, "Wait"},
                                                      {addr_of::RwCameraClear, "Clear"},
                                                      {addr_of::RwCameraBeginUpdate, "Begin"},
                                                      {addr_of::B3D_SetDefaultRenderStates, "Defaults"},
                                                      {addr_of::RwCameraEndUpdate, "End"},
                                                      {addr_of::RpClumpDestroy, "ClumpDestroy"},
                                                      {addr_of::RwEngineStop, "Stop"},
                                                      {addr_of::RwEngineClose, "Close"},
                                                      {addr_of::RwEngineTerm, "Term"}};
        for (auto& [a, n] : logged) {
            std::string s = n;
            fake(a, [this, s](EeCtx* c) {
                log.push_back(s);
                ret(c, 1);
            });
        }
        fake(addr_of::RwRasterDestroy, [this](EeCtx* c) { log.push_back("RasterDestroy " + hex(arg(c, 0))); });
        fake(addr_of::RwRasterShowRaster,
             [this](EeCtx* c) { log.push_back("Show " + hex(arg(c, 0))); });  // RwRasterShowRaster
    }
    void TearDown() override {
        kernel_reset();
        B3DFixture::TearDown();
    }
    static std::string hex(u32 v) {
        char s[16];
        std::snprintf(s, sizeof s, "%X", v);
        return s;
    }
    // The log of one step, emptied for the next.
    std::vector<std::string> step() { return std::exchange(log, {}); }
    void vblanks(int n) {
        for (int i = 0; i < n; i++) {
            kernel_raise_vblank();
            rt_poll(c);
        }
    }
    void start() { call(c, 0, addr_of::B3D_InitSystem, WORK, CONFIG, 76, 0x100000); }
    using Strings = std::vector<std::string>;
};

TEST_F(FrameLogTest, StartCameraFrameEndStart) {
    // Start: the engine, the pools, the counters and the handler.
    start();
    EXPECT_EQ(step(), Strings{"StartEngine 76"});
    std::vector<u8> table = bytes(B3D_POOLS, 96);
    EXPECT_EQ(B3D_Stopped.get(c), 0u);
    EXPECT_EQ(B3D_FirstFrame.get(c), 1u);
    EXPECT_EQ(B3DVsyncCount.get(c), 0u);
    vblanks(2);
    EXPECT_EQ(B3DVsyncCount.get(c), 2u);

    // A camera in the first slot, linked, then switched on.
    ASSERT_EQ(call<s32>(c, 0, B3D_CreateCamera, -1), 0);
    EXPECT_EQ(step(), (Strings{"ReadClump", "Ortho", "Ortho"}));
    u32 k = camera(0);
    EXPECT_EQ(B3D_CameraHead.get(c), k);
    EXPECT_EQ(B3DCamera::camera.get(c, k), CLUMP + 0x200);
    B3DCamera::flags.set(c, k, 0x0001);

    // One frame: interval 0 on the first pass; the camera's settings reach
    // its RwCamera (all differ from a fresh one), then it draws into the
    // display raster, which the flip shows.
    call(c, 0, addr_of::B3D_Main);
    call(c, 0, B3D_ShowRaster);
    EXPECT_EQ(step(), (Strings{"FrameUpdate", "Far", "Near", "Window", "Projection", "Wait", "Begin", "Defaults",
                               "End", "Show " + hex(DISPLAY)}));
    EXPECT_EQ(B3D_VsyncInterval.get(c), 0u);
    EXPECT_EQ(B3D_FirstFrame.get(c), 0u);
    EXPECT_EQ(B3D_PrevVsync.get(c), 2u);
    EXPECT_EQ(B3D_PassCount.get(c), 1u);
    EXPECT_EQ(B3D_FrameRendered.get(c), 0u);
    EXPECT_EQ(rd32(c, CLUMP + 0x200 + 96), DISPLAY);  // the RwCamera's frame and Z buffers
    EXPECT_EQ(rd32(c, CLUMP + 0x200 + 100), ZBUF);

    // End: the camera deleted and unlinked, both rasters, the engine; the
    // handler is gone, so blanks no longer count, and the pass is stopped.
    call(c, 0, B3D_TermSystem);
    EXPECT_EQ(step(), (Strings{"ClumpDestroy", "RasterDestroy " + hex(DISPLAY), "RasterDestroy " + hex(ZBUF), "Stop",
                               "Close", "Term"}));
    EXPECT_EQ(B3D_CameraHead.get(c), 0u);
    EXPECT_EQ(B3DCamera::camera.get(c, k), 0u);
    EXPECT_EQ(B3DDisplayRaster.get(c), 0u);
    EXPECT_EQ(B3DZRaster.get(c), 0u);
    EXPECT_EQ(B3D_Stopped.get(c), 1u);
    vblanks(1);
    EXPECT_EQ(B3DVsyncCount.get(c), 2u);
    call(c, 0, addr_of::B3D_Main);
    EXPECT_TRUE(step().empty());
    EXPECT_EQ(B3D_PassCount.get(c), 1u);

    // The second start: the same pools, fresh counters, the camera slot
    // empty again, the handler counting again.
    start();
    EXPECT_EQ(step(), Strings{"StartEngine 76"});
    EXPECT_EQ(bytes(B3D_POOLS, 96), table);
    EXPECT_EQ(B3D_Stopped.get(c), 0u);
    EXPECT_EQ(B3D_FirstFrame.get(c), 1u);
    EXPECT_EQ(B3D_PassCount.get(c), 0u);
    EXPECT_EQ(B3D_PrevVsync.get(c), 0u);
    EXPECT_EQ(B3DVsyncCount.get(c), 0u);
    EXPECT_EQ(B3DCamera::flags.get(c, k), 0);
    EXPECT_EQ(B3DCamera::farClip.get(c, k), 150.0f);
    EXPECT_EQ(B3DDisplayRaster.get(c), DISPLAY);
    vblanks(1);
    EXPECT_EQ(B3DVsyncCount.get(c), 1u);
    call(c, 0, addr_of::B3D_Main);
    EXPECT_EQ(step(), Strings{"Wait"});
    EXPECT_EQ(B3D_VsyncInterval.get(c), 0u);
    EXPECT_EQ(B3D_PrevVsync.get(c), 1u);
}
