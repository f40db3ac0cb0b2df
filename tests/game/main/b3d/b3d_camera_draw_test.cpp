// One camera's draw: the order of its steps, the depth buckets and their
// ties, the visibility hook, texture targets and their locks, the DMA data
// groups, and the targets and bucket bytes the draw refuses to trust.
#include "support/game/main/b3d/b3d_fixture.h"
#include "game/own_addresses.h"

namespace {
// Prims made without a kind go to the first entry, which some tests replace to look inside a draw.
constexpr u32 RENDERERS[6] = {addr_of::B3D_Draw2DSprite, addr_of::B3D_Draw2DSpriteBatch,
                              addr_of::B3D_Draw2DQuad,   addr_of::B3D_Draw2DQuadBatch,
                              addr_of::B3D_Draw2DLine,   addr_of::B3D_Draw2DLineList};
// Guest addresses that stand for user callbacks. SetUp puts a logging fake on each, so storing one
// in a record is enough to see when it runs.
constexpr u32 CB_CAM_PRE = 0x00A20000, CB_CAM_POST = 0x00A20010, CB_MODEL_PRE = 0x00A20020,
              CB_MODEL_POST = 0x00A20030, CB_DMA_PRE = 0x00A20040, CB_DMA_POST = 0x00A20050;
}  // namespace

// Runs the draw with the render library faked. Each fake appends a word to one shared log, so a
// test can compare the order of steps across unrelated functions, while calls_to gives the
// arguments of a single function. SetUp leaves camera 1 ready on scene 0; tests then link prims,
// models or lights and call draw().
class CameraDrawTest : public B3DFixture {
protected:
    // The last count is the number of depth buckets, 256, which the bucket arithmetic in the tests
    // depends on.
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 4, 0, 4, 2, 4, 4, 16, 2, 2, 256};
    static constexpr u32 RWCAM = 0x00A10000, WORLD = 0x00A10800, CLUMP = 0x00A10C00, RLIGHT = 0x00A11000,
                         PCLUMP = 0x00A11400, CAMFRAME = 0x00A11800;
    std::vector<std::string> log;
    s32 pvs = 0;
    std::vector<u32> atomics;  // what the alpha sort pushes

    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        B3DDisplayRaster.set(c, 0x00A30000);
        B3DZRaster.set(c, 0x00A30100);
        const std::pair<u32, const char*> fakes[] = {{addr_of::RwCameraClear, "Clear"},
                                                     {addr_of::RwCameraBeginUpdate, "Begin"},
                                                     {addr_of::RwCameraEndUpdate, "End"},
                                                     {addr_of::RpWorldAddCamera, "AddCamera"},
                                                     {addr_of::RpWorldAddLight, "AddLight"},
                                                     {addr_of::RpWorldAddClump, "AddClump"},
                                                     {addr_of::RpWorldRender, "Render"},
                                                     {addr_of::RpWorldForAllLights, "ForAllLights"},
                                                     {addr_of::RpWorldRemoveCamera, "RemoveCamera"},
                                                     {addr_of::RpPVSHook, "Hook"},
                                                     {addr_of::RpPVSSetViewPosition, "View"},
                                                     {addr_of::RpPVSUnhook, "Unhook"},
                                                     {addr_of::_rwDMAAddPkt, "Pkt"},
                                                     {addr_of::B3D_SetDefaultRenderStates, "Defaults"},
                                                     {addr_of::_rwDMAWaitQueue, "Wait"},
                                                     {addr_of::RwFrameUpdateObjects, "FrameUpdate"},
                                                     {addr_of::RwCameraSetProjection, "Projection"},
                                                     {addr_of::B3D_SetCameraFogStates, "Fog"},
                                                     {addr_of::RpSkyTexCacheRasterLock, "Lock"},
                                                     {CB_CAM_PRE, "CamPre"},
                                                     {CB_CAM_POST, "CamPost"},
                                                     {CB_MODEL_PRE, "ModelPre"},
                                                     {CB_MODEL_POST, "ModelPost"},
                                                     {CB_DMA_PRE, "DmaPre"},
                                                     {CB_DMA_POST, "DmaPost"}};
        for (auto& [a, n] : fakes) {
            // Each fake captures its own copy of the name, which stays valid after the loop.
            std::string s = n;
            fake(a, [this, s](EeCtx* c) {
                log.push_back(s);
                ret(c, arg(c, 0));
            });
        }
        // The seven state setters log the same word, so the order test fixes how many calls there
        // are and where they fall, but not their order among themselves.
        for (u32 a : {addr_of::B3D_SetTextureAddressState, addr_of::B3D_SetZTestState, addr_of::B3D_SetShadeModeState,
                      addr_of::B3D_SetZWriteState, addr_of::B3D_SetTextureFilterState, addr_of::B3D_SetSrcBlendState,
                      addr_of::B3D_SetDestBlendState})
            fake(a, [this](EeCtx* c) { log.push_back("State"); });
        // Reads pvs at call time, so a test can change the answer between draws.
        fake(addr_of::RpPVSQuery, [this](EeCtx* c) { ret(c, pvs); });
        for (u32 k = 0; k < 6; k++)
            fake(RENDERERS[k], [this](EeCtx* c) {
                // The prim's number is the 16-bit value at +10 of its record, which ties a log
                // line to the number given to add_prim.
                log.push_back("prim " + std::to_string(ld<s16>(c, arg(c, 0) + 10)));
            });
        // One library call serves several steps, so the log names the step after the callback
        // passed in.
        fake(addr_of::RpWorldForAllClumps, [this](EeCtx* c) {
            u32 cb = arg(c, 1);
            log.push_back(cb == addr_of::B3D_ClumpRenderCB      ? "Opaque"
                          : cb == addr_of::B3D_ClumpAlphaSortCB ? "Sort"
                          : cb == addr_of::B3D_ClumpRemoveCB       ? "RemoveClumps"
                                                                : "ForAllClumps");
            if (cb == addr_of::B3D_ClumpAlphaSortCB) {
                // The atomics go on bucket 5, in walk order.
                u32 head = rd32(c, B3D_BucketBase.addr) + 4 * 5;
                // Pushes at the front: each atomic takes the old head as its next and becomes the
                // head, so the last one in the list is drawn first.
                for (u32 a : atomics) {
                    wr32(c, a + 0x100, rd32(c, head));
                    wr32(c, head, a);
                }
            }
            ret(c, arg(c, 0));
        });
        fake(addr_of::B3D_RenderAtomic, [this](EeCtx* c) {
            // The low byte of the address, in decimal, tells atomics apart: 0x00A40010 logs as
            // "atomic 16".
            log.push_back("atomic " + std::to_string(arg(c, 0) & 0xFF));
            ret(c, arg(c, 0));
        });
        // Reads the link where the alpha sort fake above stores it, at +0x100.
        fake(addr_of::B3D_AtomicGetSortNext, [](EeCtx* c) { ret(c, rd32(c, arg(c, 0) + 0x100)); });
        // The camera: slot 1, scene 0, near 1, far 101.
        wr32(c, RWCAM + 4, CAMFRAME);
        st<float>(c, RWCAM + 128, 1.0f);
        st<float>(c, RWCAM + 132, 101.0f);
        // Scene 0's cell holds the world; a test that clears it gets a scene slot without a world.
        wr32(c, cell(0, 0), WORLD);
        u32 k = camera(1);
        B3DCamera::camera.set(c, k, RWCAM);
        B3DCamera::scene.set(c, k, 0);
        B3DCamera::flags.set(c, k, 0x0001);
        append(B3D_CameraHead.addr, 12, k);
    }
    u32 cam() { return camera(1); }
    // Prim n of the camera in `layer`, displayed, linked.
    u32 add_prim(s32 n, u8 layer, u32 kind = 0, u8 bucket = 0, float depth = 0) {
        u32 p = prim(n);
        B3D2DPrim::camera.set(c, p, 1);
        // Bit 0 displays the prim and the kind sits from bit 13 up, so kind 1 gives 0x2001.
        B3D2DPrim::flags.set(c, p, (u16)(0x0001 | kind << 13));
        B3D2DPrim::layer.set(c, p, layer);
        B3D2DPrim::priority.set(c, p, bucket);
        B3D2DPrim::z.set(c, p, depth);  // layer 2: the view depth the preparation takes
        call(c, 0, addr_of::B3D_Link2DDrawPrim, n);
        return p;
    }
    // Calls the draw of one camera directly, without the walk over the camera list that B3D_Main
    // makes.
    void draw() { b3d_draw_camera(c, cam()); }
    // Keeps the log entries that begin with the prefix; rfind with position 0 can only match at
    // the start.
    std::vector<std::string> only(const std::string& prefix) {
        std::vector<std::string> v;
        for (auto& s : log)
            if (s.rfind(prefix, 0) == 0) v.push_back(s);
        return v;
    }
};

TEST_F(CameraDrawTest, TheOrderOfOneCamera) {
    u32 k = cam();
    B3DCamera::preRenderCB.set(c, k, CB_CAM_PRE);
    B3DCamera::postRenderCB.set(c, k, CB_CAM_POST);
    // The two bits above bit 0 ask for a clear and arrive in RwCameraClear as mode 3. With 0x0001
    // alone no clear is logged.
    B3DCamera::flags.set(c, k, 0x0007);
    u32 l = light(0);
    B3DLight::light.set(c, l, RLIGHT);
    B3DLight::scene.set(c, l, 0);
    B3DLight::flags.set(c, l, 1);
    append(B3D_LightHead.addr, 4, l);
    u32 m = model(2);
    B3DModel::clump.set(c, m, CLUMP);
    B3DModel::scene.set(c, m, 0);
    B3DModel::flags.set(c, m, 1);
    B3DModel::preRenderCB.set(c, m, CB_MODEL_PRE);
    B3DModel::postRenderCB.set(c, m, CB_MODEL_POST);
    append(B3D_ModelHead.addr, 0, m);
    u32 q = particle(0);
    B3DParticle::clump.set(c, q, PCLUMP);
    B3DParticle::scene.set(c, q, 0);
    B3DParticle::flags.set(c, q, 1);
    append(B3D_ParticleHead.addr, 4, q);
    // Two groups that differ in bit 0x0004, so that one is sent ahead of the layer 0 prims and the
    // other after the layer 3 prims. Bit 0 turns a group on and bit 1 asks for its packet.
    for (s32 i = 0; i < 2; i++) {
        u32 d = dma(i);
        B3DDmaData::flags.set(c, d, (u16)(0x0003 | (i ? 0x0004 : 0)));
        B3DDmaData::camera.set(c, d, 1);
        B3DDmaData::preCB.set(c, d, CB_DMA_PRE);
        B3DDmaData::postCB.set(c, d, CB_DMA_POST);
        append(B3D_DmaHead.addr, 8, d);
    }
    // One prim per layer, numbered like its layer, so "prim 2" in the log is also layer 2.
    add_prim(0, 0);
    add_prim(1, 1);
    add_prim(2, 2);
    add_prim(3, 3);
    draw();
    // The frame has two Begin and End pairs. The first draws layer 0 and then the world, and the
    // clumps join the world only after it. The second draws opaque clumps, layer 1, the sorted
    // translucent pass with layer 2, and layer 3. Everything added to the world is taken out again
    // at the end, so the next camera starts with an empty one.
    const std::vector<std::string> want = {
        "CamPre", "Clear", "AddCamera", "AddLight", "ModelPre", "Begin", "Defaults",
        "DmaPre", "Pkt", "DmaPost", "prim 0",
        "State", "State", "State", "State", "State", "State", "State", "Fog", "Render", "End",
        "AddClump", "AddClump", "Begin", "Defaults", "Opaque", "prim 1", "Sort", "prim 2", "prim 3",
        "DmaPre", "Pkt", "DmaPost", "End", "CamPost", "ModelPost", "RemoveCamera", "RemoveClumps",
        "ForAllLights"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(calls_to(addr_of::RwCameraClear)[0].a[1], k + 76);
    EXPECT_EQ(calls_to(addr_of::RwCameraClear)[0].a[2], 3u);
    // The second clump added is the particle's, so models go in ahead of particles.
    EXPECT_EQ(calls_to(addr_of::RpWorldAddClump)[1].a[1], PCLUMP);
    // With no target texture the camera's raster fields at +96 and +100 are pointed at the display
    // rasters.
    EXPECT_EQ(rd32(c, RWCAM + 96), 0x00A30000u);
    EXPECT_EQ(rd32(c, RWCAM + 100), 0x00A30100u);
    EXPECT_EQ(B3D_FrameRendered.get(c), 1u);
    EXPECT_EQ(calls_to(addr_of::RpWorldForAllLights)[0].a[1], addr_of::B3D_LightRemoveCB);
    // The depth values of the camera.
    EXPECT_EQ(B3D_CamNear.get(c), 1.0f);
    EXPECT_EQ(B3D_CamFar.get(c), 101.0f);
    // The depth range is 101 - 1 = 100: K is one over its square, 1 / 10000, and G spreads the Z
    // range over 100 units.
    EXPECT_EQ(B3D_CamK.get(c), fpu_div(1.0f, 10000.0f));
    EXPECT_EQ(B3D_CamG.get(c), fpu_div(fpu_sub(Z_FAR, Z_NEAR), 100.0f));
}

TEST_F(CameraDrawTest, ACameraWithoutASceneDrawsOnlyItsPrims) {
    B3DCamera::scene.set(c, cam(), -1);
    // Added in the reverse of drawing order: layer 0 must still come out before layer 2.
    add_prim(4, 2);
    add_prim(5, 0);
    u32 m = model(0);
    B3DModel::scene.set(c, m, 0);  // another scene: not for this camera
    B3DModel::flags.set(c, m, 1);
    B3DModel::preRenderCB.set(c, m, CB_MODEL_PRE);
    append(B3D_ModelHead.addr, 0, m);
    draw();
    EXPECT_EQ(log, (std::vector<std::string>{"Begin", "Defaults", "prim 5", "prim 4", "End"}));
}

// A scene slot whose cell holds no world: the world is not touched (no
// world call takes address 0), the prims are drawn, and the models of the
// slot still get their callbacks.
TEST_F(CameraDrawTest, ACameraOnASceneSlotWithoutAWorldDrawsOnlyItsPrims) {
    wr32(c, cell(0, 0), 0);
    // The light belongs to the same scene, so an attempt to add it to the missing world would
    // appear in the log as "AddLight".
    u32 l = light(0);
    B3DLight::light.set(c, l, RLIGHT);
    B3DLight::scene.set(c, l, 0);
    B3DLight::flags.set(c, l, 1);
    append(B3D_LightHead.addr, 4, l);
    add_prim(4, 2);
    add_prim(5, 0);
    u32 m = model(0);
    B3DModel::scene.set(c, m, 0);
    B3DModel::flags.set(c, m, 1);
    B3DModel::preRenderCB.set(c, m, CB_MODEL_PRE);
    B3DModel::postRenderCB.set(c, m, CB_MODEL_POST);
    append(B3D_ModelHead.addr, 0, m);
    draw();
    EXPECT_EQ(log, (std::vector<std::string>{"ModelPre", "Begin", "Defaults", "prim 5", "prim 4", "End",
                                             "ModelPost"}));
}

TEST_F(CameraDrawTest, LayerTwoAndTranslucentBuckets) {
    // B = 256, near 1, far 101: depth 101 -> bucket 0, 51 -> 64, 1 -> 255.
    std::vector<std::pair<s32, s32>> where;  // prim, bucket at draw time
    // Looks up, while the draw is running, which bucket chain the prim is on. A chain entry
    // carries a tag in bit 0, which is masked off before the address is compared or the link at +4
    // is followed.
    fake(RENDERERS[0], [&](EeCtx* c) {
        u32 p = arg(c, 0);
        for (s32 i = 0; i < 256; i++)
            for (u32 e = rd32(c, B3D_BucketBase.get(c) + 4 * i); e; e = rd32(c, (e & ~1u) + 4))
                if ((e & ~1u) == p) where.push_back({ld<s16>(c, p + 10), i});
        log.push_back("prim " + std::to_string(ld<s16>(c, p + 10)));
    });
    add_prim(1, 2, 0, 0, 101.0f);
    // Bucket = (depth - far)^2 / 100^2 * 256, so depth 51 gives 2500 / 10000 * 256 = 64. Depth 1
    // gives 256, one past the end, and is held at 255.
    add_prim(2, 2, 0, 0, 51.0f);
    add_prim(3, 2, 0, 0, 1.0f);
    add_prim(4, 2, 0, 0, 1000.0f);  // far beyond: the last bucket
    add_prim(5, 2, 1);              // kind 1 is not drawn in the translucent pass
    draw();
    // Buckets are walked from 255 down to 0. Prims 3 and 4 share 255, and 4 comes first because it
    // was pushed later.
    EXPECT_EQ(where, (std::vector<std::pair<s32, s32>>{{4, 255}, {3, 255}, {2, 64}, {1, 0}}));
}

TEST_F(CameraDrawTest, TiesDrawTheLastPushedFirst) {
    // Layer 0: two prims in one bucket, the higher-numbered first.
    add_prim(6, 0, 0, 9);
    // Same bucket as prim 6, so the pair is a tie; prim 8 on bucket 3 checks that layer 0 walks
    // its buckets upwards.
    add_prim(7, 0, 0, 9);
    add_prim(8, 0, 0, 3);
    // The translucent pass: atomics pushed first, prims after, one bucket.
    atomics = {0x00A40010, 0x00A40020};
    float d5 = 0;  // a depth that lands on bucket 5
    // Searches for a depth instead of naming one, using the same float helpers as the expected
    // camera values. Bucket 5 needs a distance from the far plane between about 13.98 and 15.31,
    // so 85.75 fits: 15.25^2 / 10000 * 256 is about 5.95.
    for (float z = 1; z < 101; z += 0.25f) {
        float dd = fpu_sub(z, 101.0f);
        if (fpu_cvt_w(fpu_mul(fpu_mul(fpu_mul(dd, fpu_div(1.0f, 10000.0f)), dd), 256.0f)) == 5) {
            d5 = z;
            break;
        }
    }
    // Without a depth on bucket 5 the prims would not share a bucket with the atomics, and the tie
    // would not be tested.
    ASSERT_NE(d5, 0.0f);
    add_prim(10, 2, 0, 0, d5);
    add_prim(11, 2, 0, 0, d5);
    draw();
    std::vector<std::string> got;
    for (auto& s : log)
        if (s.rfind("prim", 0) == 0 || s.rfind("atomic", 0) == 0) got.push_back(s);
    // In bucket 5 the prims were pushed after the atomics, so they come out first, and each group
    // is in reverse order of its own pushes.
    EXPECT_EQ(got, (std::vector<std::string>{"prim 8", "prim 7", "prim 6", "prim 11", "prim 10", "atomic 32",
                                             "atomic 16"}));
    for (auto& fc : calls_to(addr_of::B3D_RenderAtomic)) {
        EXPECT_EQ(fc.a[1], 1u);
        EXPECT_EQ(fc.a[2], 1u);
    }
}

TEST_F(CameraDrawTest, VisibilityHookOnlyWhenTheQueryAnswersOne) {
    // 2 is included because a plain non-zero test would hook on it too.
    for (s32 q : {0, 1, 2}) {
        pvs = q;
        log.clear();
        calls.clear();
        draw();
        EXPECT_EQ(only("Hook").size(), q == 1 ? 1u : 0u) << q;
        EXPECT_EQ(only("Render").size(), 1u);
        // The view position handed over is the address 64 bytes into the camera's frame, not a
        // copy.
        if (q == 1) EXPECT_EQ(calls_to(addr_of::RpPVSSetViewPosition)[0].a[1], CAMFRAME + 64);
    }
}

TEST_F(CameraDrawTest, TextureTargetsAndTheirLocks) {
    u32 t1 = texture(1), t2 = texture(2);
    B3DTexture::kind.set(c, t1, 1);
    B3DTexture::raster.set(c, t1, 0x00A50000);
    B3DTexture::zRaster.set(c, t1, 0x00A50100);
    // Sets which camera layer's draw ends the lock on this texture; the checks further down follow
    // it through three draws.
    B3DTexture::releaseLayer.set(c, t1, 2);
    B3DTexture::kind.set(c, t2, 2);
    B3DTexture::raster.set(c, t2, 0x00A60000);
    // Kind 1: locked, drawn into, the frame not marked rendered.
    B3DCamera::targetTexture.set(c, cam(), 1);
    draw();
    EXPECT_EQ(rd32(c, RWCAM + 96), 0x00A50000u);
    EXPECT_EQ(rd32(c, RWCAM + 100), 0x00A50100u);
    EXPECT_EQ(B3D_FrameRendered.get(c), 0u);
    EXPECT_EQ(B3DTexture::cacheLocked.get(c, t1), 1);
    ASSERT_EQ(calls_to(addr_of::RpSkyTexCacheRasterLock).size(), 1u);
    // The lock call takes 1 to lock; the release at the end of the test takes 0.
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheRasterLock)[0].a[1], 1u);
    // Released after the camera of layer 2 draws, not after layer 1.
    u32 k2 = camera(2);
    B3DCamera::camera.set(c, k2, RWCAM);
    B3DCamera::flags.set(c, k2, 1);
    // Moves the first camera to another target, so its next draw has no business with texture 1
    // and the lock on it must stay.
    B3DCamera::targetTexture.set(c, cam(), 2);
    draw();
    EXPECT_EQ(B3DTexture::cacheLocked.get(c, t1), 1);
    EXPECT_EQ(B3D_FrameRendered.get(c), 1u);  // kind 2: a window of the display
    b3d_draw_camera(c, k2);
    EXPECT_EQ(B3DTexture::cacheLocked.get(c, t1), 0);
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheRasterLock).back().a[1], 0u);
}

TEST_F(CameraDrawTest, ATargetOutsideThePoolOrWithoutARasterDrawsNothing) {
    u32 k = cam();
    B3DCamera::preRenderCB.set(c, k, CB_CAM_PRE);
    B3DCamera::postRenderCB.set(c, k, CB_CAM_POST);
    B3DCamera::flags.set(c, k, 0x0007);
    add_prim(0, 0);
    // -2 is covered as well as the values past the end because only -1 stands for no target; 3 is
    // a valid slot that was never given a raster.
    for (s16 target : {(s16)3, (s16)4, (s16)-2, (s16)0x7FFF}) {  // 3: no raster; the rest outside
        B3DCamera::targetTexture.set(c, k, target);
        // A marker in the raster field: the draw has to turn the target down before it changes the
        // camera.
        wr32(c, RWCAM + 96, 0x1234);
        log.clear();
        draw();
        // Both user callbacks still run, but even the clear that flags 0x0007 ask for is left out.
        EXPECT_EQ(log, (std::vector<std::string>{"CamPre", "CamPost"})) << target;
        EXPECT_EQ(rd32(c, RWCAM + 96), 0x1234u);
        EXPECT_EQ(B3D_FrameRendered.get(c), 0u);
    }
}

TEST_F(CameraDrawTest, ABucketBytePastTheLastBucketIsTheLast) {
    // Sets the pools up again with only 4 buckets, so the scene cell and the camera record have to
    // be filled in again.
    init({2, 4, 4, 0, 4, 2, 4, 4, 16, 2, 2, 4});
    wr32(c, cell(0, 0), WORLD);
    u32 k = cam();
    B3DCamera::camera.set(c, k, RWCAM);
    B3DCamera::scene.set(c, k, -1);
    B3DCamera::flags.set(c, k, 1);
    // Four heads of 4 bytes end at +16. The marker words start right there, so a push to bucket
    // 200 or 255 that was not limited would change memory past the table or leave the prim
    // undrawn.
    u32 after = B3D_BucketBase.get(c) + 16;
    put_words(after, {0xCAFE, 0xCAFE, 0xCAFE, 0xCAFE});
    // Bucket 200 is held at 3 and so shares it with prim 1, which was pushed later and is drawn
    // first. Prim 2 makes the same check on layer 3.
    add_prim(0, 0, 0, 200);
    add_prim(1, 0, 0, 3);
    add_prim(2, 3, 0, 255);
    b3d_draw_camera(c, k);
    EXPECT_EQ(only("prim"), (std::vector<std::string>{"prim 1", "prim 0", "prim 2"}));
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(rd32(c, after + 4 * i), 0xCAFEu);
}

TEST_F(CameraDrawTest, DmaDataCallbacksWithoutAPacket) {
    u32 d = dma(1);
    // Bit 0 without bit 1: the group is active and its callbacks run, but its packet is not sent.
    B3DDmaData::flags.set(c, d, 0x0001);
    B3DDmaData::camera.set(c, d, 1);
    B3DDmaData::preCB.set(c, d, CB_DMA_PRE);
    B3DDmaData::postCB.set(c, d, CB_DMA_POST);
    B3DDmaData::pkt.set(c, d, 0x1111);
    B3DDmaData::pktKind.set(c, d, 0x2222);
    append(B3D_DmaHead.addr, 8, d);
    u32 other = dma(0);  // another camera's
    B3DDmaData::flags.set(c, other, 0x0003);
    B3DDmaData::camera.set(c, other, 0);
    append(B3D_DmaHead.addr, 8, other);
    // Leaves out the world pass, so the log shows that DMA groups do not depend on a scene.
    B3DCamera::scene.set(c, cam(), -1);
    draw();
    EXPECT_EQ(only("Dma"), (std::vector<std::string>{"DmaPre", "DmaPost"}));
    EXPECT_TRUE(only("Pkt").empty());
    EXPECT_EQ(calls_to(CB_DMA_PRE)[0].a[0], 1u);
    // A pre callback that asks for the packet gets it sent in the same pass.
    fake(CB_DMA_PRE, [&](EeCtx* c) { B3DDmaData::flags.set(c, d, 0x0003); });
    // Only the second draw is counted. The callback sets bit 1 while the draw is under way, so the
    // flags must be read again after it returns; a copy taken before would miss the packet.
    calls.clear();
    draw();
    ASSERT_EQ(calls_to(addr_of::_rwDMAAddPkt).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAAddPkt)[0].a[0], 0x1111u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAAddPkt)[0].a[1], 0x2222u);
}

TEST_F(CameraDrawTest, TwoCamerasOnOneSceneEachAddAndRemoveTheModel) {
    u32 m = model(0);
    B3DModel::clump.set(c, m, CLUMP);
    B3DModel::scene.set(c, m, 0);
    B3DModel::flags.set(c, m, 1);
    append(B3D_ModelHead.addr, 0, m);
    u32 k2 = camera(3);
    B3DCamera::camera.set(c, k2, RWCAM);
    B3DCamera::scene.set(c, k2, 0);
    B3DCamera::flags.set(c, k2, 1);
    // Camera 1 is on the list from SetUp, so B3D_Main now walks two cameras that share one scene.
    append(B3D_CameraHead.addr, 12, k2);
    call(c, 0, addr_of::B3D_Main);
    // Each camera adds the clump for itself and removes it when done, so neither relies on what
    // the other left in the world.
    EXPECT_EQ(only("AddClump").size(), 2u);
    EXPECT_EQ(only("RemoveClumps").size(), 2u);
    EXPECT_EQ(only("Opaque").size(), 2u);
}

// A draw may store to the buckets: the walk of the heads sees a head that a
// prim's renderer wrote to a later bucket, or the bucket base it moved, in
// the layer-0 pass and in the translucent pass alike.
TEST_F(CameraDrawTest, TheBucketWalkSeesTheStoresOfADraw) {
    // Room for a second table of bucket heads, away from the pools, for the cases that move the
    // base.
    const u32 moved = 0x00A50000;
    struct Case { bool move_base; u8 layer; std::vector<std::string> want; };
    const Case cases[] = {
        {false, 0, {"prim 1", "prim 9", "prim 2"}},
        {true, 0, {"prim 1", "prim 9"}},
        {false, 2, {"prim 2", "prim 9", "prim 1"}},
        {true, 2, {"prim 2", "prim 9"}},
    };
    for (const Case& k : cases) {
        // Builds the fixture again for each case, because the one before may have left the bucket
        // base moved and prims linked.
        SetUp();
        log.clear();
        SCOPED_TRACE(testing::Message() << k.move_base << " " << (int)k.layer);
        // Layer 0 by bucket byte from 0 up (prim 1 on 2 first), layer 2 by
        // depth from the last bucket down (prim 2 on 64 first, prim 1 on 0).
        add_prim(1, k.layer, 0, 2, 101.0f);
        add_prim(2, k.layer, 0, 5, 51.0f);
        u32 extra = prim(9);  // never linked: only a bucket names it
        B3D2DPrim::flags.set(c, extra, 0x0001);
        // Ends the chain at prim 9, so it is drawn once and nothing follows it in its bucket.
        B3D2DPrim::sortNext.set(c, extra, 0);
        // A bucket the walk reaches after the first prim's and before the other's.
        const s32 later = k.layer == 0 ? 3 : 32;
        // The prim drawn first does the store: prim 1 on bucket 2 for layer 0, prim 2 on bucket 64
        // for layer 2. The bucket it writes to, 3 or 32, lies ahead of the walk in both
        // directions.
        const s16 first = k.layer == 0 ? 1 : 2;
        // Translucent buckets mix atomics and prims, and bit 0 marks a prim. Layer 0 chains hold
        // plain addresses, so the tag must be 0 there.
        const u32 tag = k.layer == 2 ? 1u : 0u;
        fake(RENDERERS[0], [&, later, first, tag](EeCtx* c) {
            s16 id = ld<s16>(c, arg(c, 0) + 10);
            log.push_back("prim " + std::to_string(id));
            // Only the first prim changes the table; prim 9 and the other prim just log
            // themselves.
            if (id != first) return;
            if (k.move_base) {
                // Clears all 256 new heads before the base is switched. The other prim is not in
                // the new table, so the cases that move the base expect it to be missing from the
                // log.
                for (u32 i = 0; i < 256; i++) wr32(c, moved + 4 * i, 0);
                wr32(c, moved + 4 * (u32)later, extra | tag);
                B3D_BucketBase.set(c, moved);
            } else {
                // Leaves the table where it is and replaces one head, so the other prim is still
                // reached after prim 9.
                wr32(c, B3D_BucketBase.get(c) + 4 * (u32)later, extra | tag);
            }
        });
        draw();
        EXPECT_EQ(only("prim"), k.want);
    }
}
