// Camera slots: creation from the built-in clump and the list order, the
// defaults, deletion, the reset, the screen grab and the projection.
#include "support/game/main/b3d/b3d_fixture.h"

// Runs the camera slot code against faked clump, frame and raster calls, so that slot records,
// list links and the order of library calls can be checked without a started engine. SetUp puts a
// small chunk in guest memory and makes the clump reader hand out a new address per clump. The
// fakes capture the fixture, so a test changes their answers through with_camera and hierarchy,
// while log keeps the order of the destroy, attach and frame calls. The projection and grab tests
// skip creation and write the camera pointer straight into a slot.
class CameraTest : public B3DFixture {
protected:
    // The tests below depend on a pool of eight cameras: slots 0 to 7 can be made and 8 is
    // refused.
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 4, 0, 4, 2, 4, 8, 16, 2, 2, 16};
    // Raised by 0x400 before use, so the first clump lies at 0x00A10400.
    u32 next_clump = 0x00A10000;
    bool with_camera = true;
    u32 hierarchy = 0;
    std::vector<std::string> log;

    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        std::vector<u8> b;
        chunk(b, 0x10, 4);
        word(b, 0);
        u32 tmp = block_of(b);
        for (u32 i = 0; i < b.size(); i++) wr8(c, 0x3B3F00 + i, rd8(c, tmp + i));
        fake(addr_of::RwStreamFindChunk, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::RpClumpStreamRead, [this](EeCtx* c) {
            // The 0x400 step leaves room for the made-up parts. For the first clump the frame is
            // at 0x00A10500, the camera's frame at 0x00A10580 and the camera itself at 0x00A10600.
            u32 k = next_clump += 0x400;
            wr32(c, k + 4, k + 0x100);           // the clump's frame
            wr32(c, k + 0x200 + 4, k + 0x180);  // the camera's frame
            ret(c, k);
        });
        fake(addr_of::RpClumpForAllCameras, [this](EeCtx* c) {
            // The callback in the second argument is not run. The fake writes to the caller's data
            // pointer what a callback visiting two cameras would leave there, or leaves it
            // untouched when the clump is to have none.
            if (with_camera) {
                wr32(c, arg(c, 2), arg(c, 0) + 0x300);  // a first camera, overwritten
                wr32(c, arg(c, 2), arg(c, 0) + 0x200);  // the last one stays
            }
            ret(c, arg(c, 0));
        });
        fake(addr_of::B3D_GetClumpHierarchy, [this](EeCtx* c) { ret(c, hierarchy); });
        for (auto [a, n] :
             std::initializer_list<std::pair<u32, const char*>>{{addr_of::RpClumpDestroy, "ClumpDestroy"},
                                                                {addr_of::RpHAnimHierarchyAttach, "Attach"},
                                                                {addr_of::RpHAnimHierarchyDetach, "Detach"},
                                                                {addr_of::RpHAnimHierarchyDestroy, "HDestroy"},
                                                                {addr_of::RwFrameOrthoNormalize, "Ortho"},
                                                                {addr_of::RwFrameUpdateObjects, "FrameUpdate"}}) {
            // Held as a string of its own and captured by value, since the fake runs long after
            // this loop has ended.
            std::string s = n;
            fake(a, [this, s](EeCtx* c) {
                log.push_back(s);
                ret(c, 1);
            });
        }
    }
    // With -1 the first free slot is taken, otherwise the slot asked for. The result is the slot
    // number, or -1 when it is in use, out of range or cannot be filled.
    s32 create(s32 n) { return call<s32>(c, 0, B3D_CreateCamera, n); }
    std::vector<s32> list() {
        std::vector<s32> v;
        // The limit of 20 ends the walk if the links ever form a ring, so a broken list fails a
        // comparison instead of hanging the test.
        for (u32 k = B3D_CameraHead.get(c); k && v.size() < 20; k = B3DCamera::next.get(c, k))
            v.push_back(B3DCamera::layer.get(c, k));
        return v;
    }
};

TEST_F(CameraTest, CreationFillsTheFirstFreeSlotInListOrder) {
    EXPECT_EQ(create(-1), 0);
    EXPECT_EQ(create(-1), 1);
    EXPECT_EQ(create(-1), 2);
    EXPECT_EQ(list(), (std::vector<s32>{0, 1, 2}));
    // Slot 5 is made before 4 so that 4 has to be linked in the middle, between 2 and 5, and not
    // just added at the end.
    EXPECT_EQ(create(5), 5);
    EXPECT_EQ(list(), (std::vector<s32>{0, 1, 2, 5}));
    EXPECT_EQ(create(4), 4);
    EXPECT_EQ(list(), (std::vector<s32>{0, 1, 2, 4, 5}));
    // Slot 5 is in use and slot 8 is one past the pool; both give -1.
    EXPECT_EQ(create(5), -1);
    EXPECT_EQ(create(8), -1);
    u32 k = camera(2);
    EXPECT_EQ(B3DCamera::camera.get(c, k), B3DCamera::clump.get(c, k) + 0x200);  // the last camera
    EXPECT_EQ(B3DCamera::nearClip.get(c, k), 1.0f);
    EXPECT_EQ(B3DCamera::farClip.get(c, k), 255.0f);
    EXPECT_EQ(B3DCamera::fogDistance.get(c, k), 5.0f);
    EXPECT_EQ(B3DCamera::layer.get(c, k), 2);
    EXPECT_EQ(B3DCamera::flags.get(c, k), 0);
    EXPECT_EQ(B3DCamera::anim.get(c, k), -1);
    // The word at offset 4 of a clump points to its frame, and the frame's own matrix starts 16
    // bytes in.
    u32 frame = ld<u32>(c, B3DCamera::clump.get(c, k) + 4);
    EXPECT_EQ(B3DCamera::rootMatrix.get(c, k), frame + 16);
    // Offset 40 of the matrix is the z of its at vector, 1 in an identity matrix. Offset 12 holds
    // the flags, where 0x20000 marks identity and the low bits 3 mark orthonormal.
    EXPECT_EQ(ld<float>(c, frame + 16 + 40), 1.0f);
    EXPECT_EQ(rd32(c, frame + 16 + 12) & 0x20003u, 0x20003u);
}

TEST_F(CameraTest, FullPoolAndHierarchy) {
    for (s32 i = 0; i < 8; i++) ASSERT_EQ(create(-1), i);
    EXPECT_EQ(create(-1), -1);
    // Slot 3 becomes the one free slot of a full pool, so the next creation with -1 must find it.
    call(c, 0, B3D_DelCamera, 3);
    hierarchy = 0x00A90000;
    wr32(c, hierarchy, 0x1);
    log.clear();
    EXPECT_EQ(create(-1), 3);
    // The bit set beforehand survives: 0x1 becomes 0x3001, with the two update bits 0x3000 added.
    EXPECT_EQ(rd32(c, hierarchy), 0x3001u);
    EXPECT_EQ(log, (std::vector<std::string>{"Attach", "Ortho", "Ortho"}));
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, B3D_DelCamera, 3), 1);
    // The hierarchy is detached and destroyed before the clump it was found in.
    EXPECT_EQ(log, (std::vector<std::string>{"Detach", "HDestroy", "ClumpDestroy"}));
}

TEST_F(CameraTest, AClumpWithoutACameraIsGivenBack) {
    with_camera = false;
    log.clear();
    // The failure comes after the clump has been read, so the clump must be destroyed, the slot
    // left empty and nothing linked.
    EXPECT_EQ(create(1), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"ClumpDestroy"}));
    EXPECT_EQ(B3DCamera::camera.get(c, camera(1)), 0u);
    EXPECT_EQ(B3DCamera::clump.get(c, camera(1)), 0u);
    EXPECT_TRUE(list().empty());
}

TEST_F(CameraTest, DeleteUnlinks) {
    create(0);
    create(1);
    create(2);
    // Slot 0 is the head of the list and slot 2, deleted next, its tail; both ends have to be
    // relinked correctly.
    EXPECT_EQ(call<s32>(c, 0, B3D_DelCamera, 0), 1);
    EXPECT_EQ(list(), (std::vector<s32>{1, 2}));
    EXPECT_EQ(call<s32>(c, 0, B3D_DelCamera, 2), 1);
    EXPECT_EQ(list(), (std::vector<s32>{1}));
    // An empty slot and a number outside the pool both return 0, which sets them apart from the -1
    // of a failed destroy below.
    EXPECT_EQ(call<s32>(c, 0, B3D_DelCamera, 2), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelCamera, 9), 0);
    // When the clump cannot be destroyed, the slot stays linked.
    fake(addr_of::RpClumpDestroy, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<s32>(c, 0, B3D_DelCamera, 1), -1);
    EXPECT_EQ(list(), (std::vector<s32>{1}));
    // The lookup checks the range but not the use: slot 7 is empty and still gives its address.
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetCamera, 7), camera(7));
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetCamera, 8), 0u);
}

TEST_F(CameraTest, ResetAnimPos) {
    // Without a camera in the slot the reset returns 0 and touches no frame.
    EXPECT_EQ(call<s32>(c, 0, B3D_CameraResetAnimPos, 1), 0);
    EXPECT_TRUE(log.empty());
    create(1);
    u32 cam = B3DCamera::camera.get(c, camera(1));
    u32 frame = ld<u32>(c, cam + 4);
    // Offset 48 of the matrix is the x of the position. The frame is the camera's own, not the
    // clump's.
    st<float>(c, frame + 16 + 48, 7.0f);
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, B3D_CameraResetAnimPos, 1), 1);
    EXPECT_EQ(ld<float>(c, frame + 16 + 48), 0.0f);
    // The frame must be reported as changed after its matrix is written, or the objects attached
    // to it would keep the old position.
    EXPECT_EQ(log, (std::vector<std::string>{"FrameUpdate"}));
}

TEST_F(CameraTest, ProjectionOfWorldPoints) {
    u32 k = camera(1), rwcam = 0x00A50000, ras = 0x00A50400;
    B3DCamera::camera.set(c, k, rwcam);
    B3DCamera::nearClip.set(c, k, 1.0f);
    B3DCamera::farClip.set(c, k, 101.0f);
    B3DDisplayRaster.set(c, ras);
    put_words(ras + 12, {640, 448});
    // The transform is a plain copy of 12 bytes per point, so the points below count as already
    // transformed and the results can be worked out by hand.
    fake(addr_of::RwV3dTransformPoints, [](EeCtx* c) {
        for (u32 i = 0; i < 12 * arg<u32>(c, 2); i += 4) wr32(c, arg(c, 0) + i, rd32(c, arg(c, 1) + i));
    });
    // Three points: the first tests the divide by depth, the other two lie on the near plane 1 and
    // the far plane 101.
    put_words(SCRATCH, {float_bits(1), float_bits(0.5f), float_bits(2), 0, 0, float_bits(1), 0, 0, float_bits(101)});
    u32 out = SCRATCH + 0x100;
    call(c, 0, B3D_WorldToScreenPos, out, SCRATCH + 0x200, SCRATCH, 3, 1);
    // x is 640 * 1 / 2 = 320 and y is 448 * 0.5 / 2 = 112. The results are 12 bytes apart, so
    // offsets 20 and 32 are the z of the second and third points.
    EXPECT_EQ(ld<float>(c, out), 320.0f);
    EXPECT_EQ(ld<float>(c, out + 4), 112.0f);
    EXPECT_EQ(ld<float>(c, out + 20), Z_NEAR);
    EXPECT_EQ(ld<float>(c, out + 32), Z_FAR);
    // Equal planes: the scale saturates; a kind-2 target uses the display size.
    u32 t = texture(0), sub = 0x00A50800;
    B3DTexture::raster.set(c, t, sub);
    // This raster gets no size of its own here, just a first word pointing to ras, so the 320
    // below shows that the width used was 640.
    wr32(c, sub, ras);
    B3DCamera::targetTexture.set(c, k, 0);
    call(c, 0, B3D_WorldToScreenPos, out, SCRATCH + 0x200, SCRATCH, 1, 1);
    EXPECT_EQ(ld<float>(c, out), 320.0f);
    // A target outside the pool: size 0; a camera outside: nothing.
    B3DCamera::targetTexture.set(c, k, 40);
    call(c, 0, B3D_WorldToScreenPos, out, SCRATCH + 0x200, SCRATCH, 1, 1);
    EXPECT_EQ(ld<float>(c, out), 0.0f);
    // A marker, to show that the refused call leaves the output untouched.
    wr32(c, out, 0xAAAA);
    call(c, 0, B3D_WorldToScreenPos, out, SCRATCH + 0x200, SCRATCH, 1, 8);
    EXPECT_EQ(rd32(c, out), 0xAAAAu);
}

TEST_F(CameraTest, GrabRestoresThePixelPointerOnEveryPath) {
    u32 k = camera(2), rwcam = 0x00A60000, ras = 0x00A60400, dst = 0x00A60800;
    B3DCamera::camera.set(c, k, rwcam);
    B3DCamera::postRenderCB.set(c, k, 0x1234);
    B3DCamera::grabTexture.set(c, k, 1);
    B3DTexture::raster.set(c, texture(1), dst);
    // Offset 96 of the camera is its frame buffer raster. The words put at ras + 4 are the pixel
    // pointer, a zero, then width 64, height 32 and depth 32.
    wr32(c, rwcam + 96, ras);
    put_words(ras + 4, {0x00777000, 0, 64, 32, 32});
    // Captured by reference, so setting either to 0 later makes that step fail without a new fake.
    u32 lock = 1, image = 0x00A61000;
    fake(addr_of::RwRasterLock, [&](EeCtx* c) { ret(c, lock); });
    fake(addr_of::RwImageCreate, [&](EeCtx* c) { ret(c, image); });
    for (u32 a : {addr_of::RwRasterUnlock, addr_of::RwImageAllocatePixels, addr_of::RwImageSetFromRaster,
                  addr_of::RwRasterSetFromImage, addr_of::RwImageDestroy, addr_of::RpSkyTexCacheFlush})
        fake(a);
    alloc_count = 0;
    u32 before = alloc_count;
    call(c, 0, B3D_GrabScreen, 2);
    EXPECT_EQ(rd32(c, ras + 4), 0x00777000u);
    EXPECT_EQ(calls_to(addr_of::RwRasterSetFromImage).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RwRasterSetFromImage)[0].a[0], dst);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheFlush).size(), 1u);
    // A finished grab clears the callback, which makes the grab happen once; a failed one keeps
    // it, as checked below.
    EXPECT_EQ(B3DCamera::postRenderCB.get(c, k), 0u);
    EXPECT_EQ((u32)alloc_count, before + 1);
    // A failed lock or image: restored, nothing set, the callback kept.
    B3DCamera::postRenderCB.set(c, k, 0x1234);
    lock = 0;
    call(c, 0, B3D_GrabScreen, 2);
    image = 0;
    lock = 1;
    call(c, 0, B3D_GrabScreen, 2);
    EXPECT_EQ(rd32(c, ras + 4), 0x00777000u);
    EXPECT_EQ(calls_to(addr_of::RwRasterSetFromImage).size(), 1u);
    // Three grabs have tried the lock, but the one whose lock failed must not unlock: the first
    // grab and the one without an image make 2.
    EXPECT_EQ(calls_to(addr_of::RwRasterUnlock).size(), 2u);
    EXPECT_EQ(B3DCamera::postRenderCB.get(c, k), 0x1234u);
    // No memory: nothing locked.
    alloc_budget = 0;
    call(c, 0, B3D_GrabScreen, 2);
    EXPECT_EQ(calls_to(addr_of::RwRasterLock).size(), 3u);
    alloc_budget = -1;
    // A grab texture outside the pool or without a raster: nothing allocated.
    int n = alloc_count;
    // Texture 9 is outside the pool, texture 3 has no raster and camera 40 does not exist; each
    // must be turned down before memory is asked for.
    B3DCamera::grabTexture.set(c, k, 9);
    call(c, 0, B3D_GrabScreen, 2);
    B3DCamera::grabTexture.set(c, k, 3);
    call(c, 0, B3D_GrabScreen, 2);
    call(c, 0, B3D_GrabScreen, 40);
    EXPECT_EQ(alloc_count, n);
    EXPECT_EQ(calls_to(addr_of::RwRasterLock).size(), 3u);
}
