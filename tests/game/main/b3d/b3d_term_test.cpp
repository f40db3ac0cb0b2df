// The layer's end: every used slot deleted in the owners' order, joined
// children detached before any model goes, the rasters, the engine and the
// handler, and a stopped pass.
#include "support/b3d_bench.h"

using namespace b3d_ext;

class TermTest : public B3DBench {
protected:
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 2, 2, 3, 2, 2, 2, 4, 2, 2, 4};
    std::vector<std::string> log;
    void SetUp() override {
        B3DBench::SetUp();
        init(COUNTS);
#define TERM_LOG(name)                                                              \
    b3d_lower_calls.name = [](EeCtx* c) {                                           \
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
        fake(B3D_DelTexture, [this](EeCtx* c) { log.push_back("B3D_DelTexture " + std::to_string(arg<s32>(c, 0))); });
        for (auto [a, n] : std::initializer_list<std::pair<u32, const char*>>{
                 {RwRasterDestroy, "RasterDestroy"}, {RwEngineStop, "Stop"}, {RwEngineClose, "Close"},
                 {RwEngineTerm, "Term"}}) {
            std::string s = n;
            fake(a, [this, s](EeCtx* c) { log.push_back(s); });
        }
    }
    void TearDown() override {
        b3d_lower_calls = b3d_lower_defaults;
        B3DBench::TearDown();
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
    fake(0x1C7508);
    call(c, 0, B3D_Main_ADDR);
    EXPECT_TRUE(calls_to(0x1C7508).empty());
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
