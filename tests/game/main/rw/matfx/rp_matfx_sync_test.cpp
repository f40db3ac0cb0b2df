// The effect matrix: object into effect-frame space, sectors, the camera's
// frame for a pass without one, and the one-entry cache.
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

constexpr u32 DATA = 0x00AB1000, ATOMIC = 0x00AB1100, SECTOR = 0x00AB1200, CAMERA = 0x00AB1300, DST = 0x00AB1400;
constexpr u32 FRAME_A = 0x00AB2000, FRAME_CAM = 0x00AB2100, FRAME_OBJ = 0x00AB2200;

class SyncTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // A frame's matrix lies 0x40 bytes after it: translations.
        for (auto [f, x] : {std::pair{FRAME_A, 10.0f}, {FRAME_CAM, 20.0f}, {FRAME_OBJ, 1.0f}}) translation(f + 0x40, x);
        fake(
            addr_of::RwFrameGetLTM,
            [this](EeCtx* c) {
                ltm_calls++;
                ret(c, arg(c, 0) + 0x40);
            },
            "RwFrameGetLTM");
        st<u32>(c, RW_ENGINE, CAMERA);
        st<u32>(c, CAMERA + 4, FRAME_CAM);
        st<u32>(c, ATOMIC + 4, FRAME_OBJ);
        wr8(c, SECTOR, 0xFF);
        st<u32>(c, 0x3C900C, 0xFFFFFFFF);
    }
    void translation(u32 m, float x) {
        for (u32 k = 0; k < 64; k += 4) wr32(c, m + k, 0);
        for (u32 r = 0; r < 3; r++) st<float>(c, m + 16 * r + 4 * r, 1.0f);
        st<float>(c, m + 48, x);
        wr32(c, m + 12, 3);
    }
    u32 sync(u32 frame, u32 object) {
        st<u32>(c, DATA + 8, object);
        return call<u32>(c, 0, _rpMatFXSyncEffectMatrix, frame, DST, DATA);
    }
    int ltm_calls = 0;
};

TEST_F(SyncTest, BuildsOnceAndKeysOnObjectFrameAndCounter) {
    EXPECT_EQ(sync(FRAME_A, ATOMIC), FRAME_A);
    EXPECT_EQ(ld<float>(c, DST + 48), 1.0f - 10.0f);
    EXPECT_EQ(ltm_calls, 2);
    EXPECT_EQ(sync(FRAME_A, ATOMIC), FRAME_A);
    EXPECT_EQ(ltm_calls, 2);
    st<u16>(c, 0x4F1058, 1);  // the next frame
    sync(FRAME_A, ATOMIC);
    EXPECT_EQ(ltm_calls, 4);
    // A sector: the plain inverse of the frame's matrix.
    sync(FRAME_A, SECTOR);
    EXPECT_EQ(ld<float>(c, DST + 48), -10.0f);
    // Frame 0: the camera's frame, which then hits the cache when given.
    EXPECT_EQ(sync(0, ATOMIC), FRAME_CAM);
    EXPECT_EQ(ld<float>(c, DST + 48), 1.0f - 20.0f);
    int before = ltm_calls;
    sync(FRAME_CAM, ATOMIC);
    EXPECT_EQ(ltm_calls, before);
    EXPECT_EQ(bytes(DST, 64), bytes(0x4F0130, 64));
}

}  // namespace
