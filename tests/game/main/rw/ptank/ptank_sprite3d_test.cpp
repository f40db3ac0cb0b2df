// The 3-D sprite pipe: pipelines, per-tank geometry, object set-up with
// the clip test, the instance callback, the set-up instancers with their
// buffer rotation, and the bridge's DMA packet.
#include "support/game/main/rw/ptank/ptank_generic_fixture.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using R = RpPTankGENInstanceSetup;
using I = RpPTankInstancerSet;
using PS = PS2AllPipeState;

namespace {
// Fixed guest addresses used as recognisable handles and scratch blocks. Most of the pipeline
// handles are different values, so a log entry shows which handle was passed on. DEF's first word
// holds NAME, so a node search logged with NAME proves that the name was read out of the
// definition.
constexpr u32 GLOBALS = 0x00AB0000, PIPE = 0x00AB0100, LOCKED = 0x00AB0200, NODE = 0x00AB0300, DEF = 0x00AB0400,
              NAME = 0x00AB0480, HEADER = 0x00AB0500, STATE = 0x00AB0600, CACHE = 0x00AB0700, SLOT_WORD = 0x00AB07F0,
              MATRIX_OUT = 0x00AB0800, SPHERE = 0x00AB0900, MATPVT = 0x00AB1000, ENTRY0 = 0x00AB1400,
              ENTRY1 = 0x00AB1500, PACKET = 0x00AB2000, VIEW_RASTER = 0x00AB3000, MESH = 0x00AB3100;
// Plug-in offsets, each added to a different base: the first and last to the engine, CACHE_OFFSET
// to a geometry and CAM_EXT to the camera. SetUp stores them in the offset variables the code
// under test reads, so tests must place their data at the same sums.
constexpr u32 ENGINE_EXT = 0x500, CACHE_OFFSET = 0x60, CAM_EXT = 0x200, MESH_GLOBALS = 0x520;
}  // namespace

// Gives every test a tank of 30 particles and replaces the pipeline, mesh, DMA and render state
// calls with fakes. Calls faked here mostly go to plog. Geometry, material and atomic calls go to
// the inherited log, so order can be checked within one list but not between the two.
class PTankSprite3dTest : public PTankGenericFixture {
protected:
    // Calls in order, each as the name followed by its arguments, in hex unless a fake formats
    // them itself. Tests clear it between steps so that each expectation covers one call only.
    std::vector<std::string> plog;
    // Guest addresses: the tank data, its atomic, the platform data hung on the tank, and the
    // block inside the tank data (d + 80) that the instancing and render state calls receive.
    u32 d = 0, a = 0, p = 0, block = 0;
    u32 unlock_result = 1;  // 0: the geometry unlock fails
    void SetUp() override {
        PTankGenericFixture::SetUp();
        ptankEngineOffset.set(c, (s32)ENGINE_EXT);
        wr32(c, RW_ENGINE + ENGINE_EXT, GLOBALS);
        RpPTankSkyGlobals::spr3dGenPipe.set(c, GLOBALS, 0x3D6E);
        RpPTankSkyGlobals::spr3dObjPipe.set(c, GLOBALS, 0x3D0B);
        wr32(c, rpMeshModuleOffset.addr, MESH_GLOBALS);
        wr8(c, RW_ENGINE + MESH_GLOBALS + 45, 0x10);
        wr32(c, ps2allGeometryCacheOffset.addr, CACHE_OFFSET);
        wr32(c, skyCameraExtOffset.addr, CAM_EXT);
        // tank() also fills in d, so block and the platform data link can only be set after it.
        a = tank(30, 0x10000003, &d);
        block = d + 80;
        p = alloc(S::SIZE);
        D::platformData.set(c, d, p);
        wr32(c, DEF, NAME);

        // Builds a fake that logs its first args arguments and returns a fixed result. For example
        // logged("find", NODE, 2) called with LOCKED and NAME logs both in hex and returns NODE.
        // The inner lambda captures by value because name, result and args are gone once the
        // factory returns.
        auto logged = [this](const char* name, u32 result, int args) {
            return [this, name, result, args](EeCtx* c) {
                std::string s = name;
                for (int i = 0; i < args; i++) s += " " + hx(arg(c, i));
                plog.push_back(s);
                ret(c, result);
            };
        };
        // Results feed the next call: create gives PIPE, lock turns it into LOCKED and find gives
        // NODE. A later entry naming LOCKED therefore shows that the lock's return value was used,
        // not the pipeline it was given.
        fake(addr_of::RxPipelineCreate, logged("create", PIPE, 0));
        fake(addr_of::RxPipelineLock, logged("lock", LOCKED, 1));
        fake(addr_of::RxNodeDefinitionGetPS2All, logged("ps2all", DEF, 0));
        fake(addr_of::RxNodeDefinitionGetPS2AllMat, logged("ps2allmat", DEF, 0));
        fake(addr_of::RxLockedPipeAddFragment, logged("fragment", LOCKED, 4));
        fake(addr_of::RxPipelineFindNodeByName, logged("find", NODE, 2));
        fake(addr_of::RxLockedPipeUnlock, logged("unlock", LOCKED, 1));
        fake(addr_of::_rxPipelineDestroy, logged("destroy", 0, 1));
        fake(addr_of::RxPipelineNodePS2AllSetCallBack, logged("callback", NODE, 3));
        fake(addr_of::RxPipelineNodePS2AllGroupMeshes, logged("group", NODE, 2));
        fake(addr_of::RxPipelineNodePS2AllMatGenerateCluster, logged("cluster", NODE, 3));
        fake(addr_of::RxPipelineNodePS2AllMatSetPointListVUBufferSize, logged("points", NODE, 3));
        fake(addr_of::RxPipelineNodePS2AllMatSetVIFOffset, logged("vif", NODE, 2));
        fake(addr_of::RxPipelineNodePS2AllMatSetVU1CodeArray, logged("codes", NODE, 3));
        fake(addr_of::RxPipelineNodePS2AllMatSetCallBack, logged("matcb", NODE, 3));
        fake(addr_of::_rpMeshHeaderCreate, logged("header", HEADER, 1));
        fake(addr_of::_rpMeshGetNextSerialNumber, logged("serial", 0x77, 0));
        fake(addr_of::_rpMaterialListAppendMaterial, logged("append", 0, 2));
        // Logs to the fixture's log, not plog, so that the unlock can be ordered against geometry
        // and material creation and destruction. It reads unlock_result at call time, so a test
        // can switch failure on and off midway.
        fake(addr_of::RpGeometryUnlock, [this](EeCtx* c) {
            log.push_back("unlock");
            ret(c, unlock_result ? arg(c, 0) : 0u);
        });
        fake(addr_of::_rwDMAFreeSPR, logged("free spr", 0, 0));
        fake(addr_of::_rpPTankSkySetupRenderStateBlend, logged("blend", 1, 1));
        fake(addr_of::_rpPTankSkySetupRenderStateAddress, logged("address", 1, 2));
        fake(addr_of::_rpPTankSkySetupRenderStateRaster, logged("raster", 1, 2));
        fake(addr_of::_rwDMAAddPURef, logged("pu ref", 0, 1));
        fake(addr_of::DMADataFillTags, logged("fill tags", 1, 1));
        // Stands in for the mesh cache allocation: stores CACHE through the slot it is given,
        // writes the entry count in the first word and clears the first entry. CACHE + 4 is thus
        // the entry word for the single mesh, and zero there means no instance data yet.
        fake(addr_of::rpObjectGetMeshCacheResize, [this](EeCtx* c) {
            plog.push_back("resize " + std::to_string(arg(c, 1)));
            wr32(c, arg(c, 0), CACHE);
            wr32(c, CACHE, arg(c, 1));
            wr32(c, CACHE + 4, 0);
            ret(c, arg(c, 0));
        });
        fake(addr_of::RpAtomicGetWorldBoundingSphere, [](EeCtx* c) { ret(c, SPHERE); });
    }
    // Reads n consecutive guest words, so a whole block can be compared in one expectation.
    std::vector<u32> words(u32 addr, u32 n) {
        std::vector<u32> v;
        for (u32 i = 0; i < n; i++) v.push_back(ld<u32>(c, addr + 4 * i));
        return v;
    }
};

TEST_F(PTankSprite3dTest, MaterialPipelineAndClusters) {
    // Each template has four different words, so a mixed-up source or a shifted copy would show.
    // The expectations below want words 0, 1 and 3 copied as they are and word 2 replaced, for
    // instance 0x01002003 by 0x0100000F for colour.
    put_words(0x354708, {0xC0, 0xC1, 0x01002003, 0xC3});
    put_words(0x3546C8, {0xA0, 0xA1, 0xA2, 0xA3});
    put_words(0x354738, {0xB0, 0xB1, 0xB2, 0xB3});
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreateMatPipe), LOCKED);
    // Clusters and the point list size are set before the unlock, while the VIF offset, the code
    // array and the callbacks come after it. The node is searched for again in between, so the
    // pointer found before the unlock is not carried across it.
    const std::vector<std::string> want = {
        "create", "lock " + hx(PIPE), "ps2allmat", "fragment " + hx(LOCKED) + " 0 " + hx(DEF) + " 0",
        "find " + hx(LOCKED) + " " + hx(NAME), "cluster " + hx(NODE) + " 4f02b8 4",
        "cluster " + hx(NODE) + " 4f02a8 6", "cluster " + hx(NODE) + " 4f02c8 7", "points " + hx(NODE) + " 3 50",
        "unlock " + hx(LOCKED), "find " + hx(LOCKED) + " " + hx(NAME), "vif " + hx(NODE) + " f0",
        "codes " + hx(NODE) + " 351800 4", "matcb " + hx(NODE) + " 2 1a6730", "matcb " + hx(NODE) + " 3 1651c8",
        "matcb " + hx(NODE) + " 4 164588"};
    EXPECT_EQ(plog, want);
    EXPECT_EQ(words(ptankSpr3dClusterColor, 4), (std::vector<u32>{0xC0, 0xC1, 0x0100000F, 0xC3}));
    EXPECT_EQ(words(ptankSpr3dClusterPosition, 4), (std::vector<u32>{0xA0, 0xA1, 0x6C00000D, 0xA3}));
    EXPECT_EQ(words(ptankSpr3dClusterUV, 4), (std::vector<u32>{0xB0, 0xB1, 0x6400000D, 0xB3}));
    // A failed unlock destroys the pipeline.
    fake(addr_of::RxLockedPipeUnlock, [](EeCtx* c) { ret(c, 0u); });
    plog.clear();
    // Zero must come back, not the locked handle, and the destroy names PIPE, the handle that
    // create returned.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreateMatPipe), 0u);
    EXPECT_EQ(plog.back(), "destroy " + hx(PIPE));
}

TEST_F(PTankSprite3dTest, BothPipelines) {
    constexpr u32 MAT = 0x00AB5000;
    // Captured by reference in the fake, so changing mat later makes the same fake report a failed
    // material pipeline.
    u32 mat = MAT;
    fake(addr_of::_rpPTankSkyspr3dgenCreateMatPipe, [&](EeCtx* c) { ret(c, mat); });
    // A marker value, so that the test can tell a written word from one left alone.
    RpPTankSkyGlobals::spr3dObjPipe.set(c, GLOBALS, 0x1234);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreatePipes, GLOBALS), 1);
    EXPECT_EQ(RpPTankSkyGlobals::spr3dGenPipe.get(c, GLOBALS), MAT);
    EXPECT_EQ(RpPTankSkyGlobals::spr3dObjPipe.get(c, GLOBALS), PIPE);
    // After the unlock this pipeline is searched through PIPE, whereas the material pipeline is
    // searched through LOCKED both times. The last entry ties the two together: the object
    // pipeline's node is handed the material pipeline to group its meshes with.
    EXPECT_EQ(plog, (std::vector<std::string>{"create", "lock " + hx(PIPE), "ps2all",
                                              "fragment " + hx(LOCKED) + " 0 " + hx(DEF) + " 0",
                                              "find " + hx(LOCKED) + " " + hx(NAME), "unlock " + hx(LOCKED),
                                              "find " + hx(PIPE) + " " + hx(NAME), "callback " + hx(NODE) + " 1 164d10",
                                              "group " + hx(NODE) + " " + hx(MAT)}));
    // No material pipeline: the object pipeline's word is left alone.
    mat = 0;
    RpPTankSkyGlobals::spr3dObjPipe.set(c, GLOBALS, 0x1234);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreatePipes, GLOBALS), 0);
    EXPECT_EQ(RpPTankSkyGlobals::spr3dGenPipe.get(c, GLOBALS), 0u);
    EXPECT_EQ(RpPTankSkyGlobals::spr3dObjPipe.get(c, GLOBALS), 0x1234u);
    // An object pipeline that does not compile is destroyed and cleared.
    mat = MAT;
    fake(addr_of::RxLockedPipeUnlock, [](EeCtx* c) { ret(c, 0u); });
    plog.clear();
    // The material pipeline succeeds here, yet the result is still 0. The object word goes from
    // the marker to 0, unlike the case above, where creation stopped before reaching it.
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreatePipes, GLOBALS), 0);
    EXPECT_EQ(RpPTankSkyGlobals::spr3dObjPipe.get(c, GLOBALS), 0u);
    EXPECT_EQ(plog.back(), "destroy " + hx(PIPE));
}

TEST_F(PTankSprite3dTest, TankGeometryAndFailures) {
    // Only the ambient value comes from this global. It should appear as the first of the three
    // surface floats at material + 12, with the other two at 1.
    st<float>(c, ptankSpr3dMaterialAmbient, 0.375f);
    ASSERT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreate, a, 21, 0u), 1);
    // On success the material and geometry are still destroyed once each. This drops the creator's
    // own references after the mesh list and the atomic have taken theirs, which is why the
    // material goes before the geometry is set and the geometry after.
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "unlock", "material create",
                                             "material destroy " + hx(material), "set geometry 0",
                                             "geometry destroy " + hx(geometry)}));
    EXPECT_EQ(plog, (std::vector<std::string>{"header 1c", "serial", "append " + hx(geometry + 32) + " " + hx(material)}));
    EXPECT_EQ(floats(ld<u32>(c, geometry + 92) + 4, 4), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(floats(a + 28, 4), (std::vector<float>{0, 0, 0, 1}));
    // The header is 0x1C bytes, or seven words. The second word packs serial 0x77 in the upper
    // half with one mesh in the lower half, giving 0x770001. The mesh has 84 vertices because 21
    // particles take four each, and it is followed by the material.
    EXPECT_EQ(words(HEADER, 7), (std::vector<u32>{0x110, 0x770001, 0, 0, 0, 84, material}));
    EXPECT_EQ(ld<u32>(c, geometry + 84), HEADER);
    EXPECT_EQ(floats(material + 12, 3), (std::vector<float>{0.375f, 1, 1}));
    EXPECT_EQ(ld<u32>(c, material + 8), 0x3D6Eu);
    EXPECT_EQ(ld<u32>(c, a + 108), 0x3D0Bu);

    // Each failure releases what was made and leaves the atomic alone.
    st<u32>(c, a + 108, 0);
    unlock_result = 0;
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreate, a, 21, 0u), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "unlock", "geometry destroy " + hx(geometry)}));
    unlock_result = 1;
    // Refuses one creation only: the next case makes a material again without resetting this.
    materials_refused = 1;
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreate, a, 21, 0u), 0);
    EXPECT_EQ(log.back(), "geometry destroy " + hx(geometry));
    // This fake stays for the rest of the test. That does no harm to the last case, which stops at
    // the geometry creation before any header is asked for.
    fake(addr_of::_rpMeshHeaderCreate, [](EeCtx* c) { ret(c, 0u); });
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreate, a, 21, 0u), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "unlock", "material create",
                                             "material destroy " + hx(material), "geometry destroy " + hx(geometry)}));
    EXPECT_EQ(ld<u32>(c, a + 108), 0u);
    geometries_refused = 1;
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenCreate, a, 21, 0u), 0);
    // The refused creation is the single entry: there is nothing to release, so no destroy may
    // follow.
    EXPECT_EQ(log.size(), 1u);
}

// Checks the object set-up that runs before each draw: how the bounding sphere decides the clip
// bit, when the mesh cache is made, and what is copied into the pipe state.
TEST_F(PTankSprite3dTest, ObjectSetupClipTest) {
    u32 g = alloc(0x80);
    st<u32>(c, a + 24, g);
    st<u32>(c, g + 84, HEADER);
    put_words(HEADER, {0x110, 0x00050001});
    // Zero means the geometry has no mesh cache. The first call fills this slot, and the five
    // later ones must find it and not resize again.
    st<u32>(c, g + CACHE_OFFSET, 0);
    PS2AllPipeState::object.set(c, STATE, a);
    PS2AllPipeState::objInstance.set(c, STATE, 0x7);
    // The callback gets the address of a word that points at the output matrix, not the matrix
    // itself, hence the extra step through SLOT_WORD.
    wr32(c, SLOT_WORD, MATRIX_OUT);
    for (u32 i = 0; i < 16; i++) st<float>(c, CAMERA + 32 + 4 * i, (float)(i * 3));
    // The base transform type. A sphere wholly inside must yield 0x9 unchanged, and one that may
    // cross a plane gains bit 0x2, giving 0xB.
    wr8(c, skyRenderFlags.addr, 0x9);
    // Six planes of the box |x|, |y|, |z| <= 10, normals outward: a sphere
    // with n.c - d > -r for some plane is not wholly inside.
    u32 planes = CAMERA + CAM_EXT + 96;
    // k / 2 picks the axis and odd k flips the normal, so planes 0 and 1 are +x and -x. Each plane
    // takes 20 bytes, with the normal first and the distance at +12.
    for (u32 k = 0; k < 6; k++) {
        float n[3] = {0, 0, 0};
        n[k / 2] = (k & 1) ? -1.0f : 1.0f;
        for (u32 i = 0; i < 3; i++) st<float>(c, planes + 20 * k + 4 * i, n[i]);
        st<float>(c, planes + 20 * k + 12, 10.0f);
    }
    struct Case { float x, r; u8 trans; };
    // With r = 1, x = 9 gives 9 - 10 = -1, which is not greater than -1, so a sphere just touching
    // the plane counts as inside. x = 9.5 gives -0.5 and needs clipping, and -9.5 does the same
    // through the opposite plane. At x = 30 the sphere is fully outside, but it is still set up
    // with the clip bit and not rejected.
    const Case cases[] = {{0, 1, 0x9}, {8.5f, 1, 0x9}, {9, 1, 0x9}, {9.5f, 1, 0xB}, {-9.5f, 1, 0xB}, {30, 1, 0xB}};
    for (const Case& k : cases) {
        const float s[4] = {k.x, 0, 0, k.r};
        for (u32 i = 0; i < 4; i++) st<float>(c, SPHERE + 4 * i, s[i]);
        EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenObjectSetupCallBack, STATE, SLOT_WORD), 1);
        EXPECT_EQ(PS2AllPipeState::transType.get(c, STATE), k.trans) << k.x;
        EXPECT_EQ(PS2AllPipeState::primType.get(c, STATE), 4);
        EXPECT_EQ(PS2AllPipeState::matModulate.get(c, STATE), 1);
    }
    EXPECT_EQ(plog, (std::vector<std::string>{"resize 1"}));  // only the first draw makes the cache
    EXPECT_EQ(PS2AllPipeState::meshHeader.get(c, STATE), HEADER);
    EXPECT_EQ(PS2AllPipeState::meshCache.get(c, STATE), CACHE);
    // Started as 0x7: bit 0 is cleared and the other bits are kept.
    EXPECT_EQ(PS2AllPipeState::objInstance.get(c, STATE), 0x6u);
    EXPECT_EQ(floats(MATRIX_OUT, 16), floats(CAMERA + 32, 16));
}

TEST_F(PTankSprite3dTest, InstanceCallBackInstancesEveryParticleIntoTheClusters) {
    S::currentBuffer.set(c, p, 1);
    PS2AllPipeState::object.set(c, STATE, a);
    PS2AllPipeState::mesh.set(c, STATE, MESH);
    // The mesh's vertex count: 120 / 4 gives the 30 particles expected in the instance call.
    wr32(c, MESH + 4, 120);
    constexpr u32 CLUSTERS = 0x00AB4000;
    put_words(CLUSTERS, {0xC010, 0xC020, 0xC030});
    u32 slot_during = 0;
    // Samples the set-up callback while instancing runs. The callback must be the cluster variant
    // only for that time and the normal one again afterwards, or later application writes would go
    // through the wrong set-up.
    fake(addr_of::_rpPTankGENInstance, [&](EeCtx* c) {
        slot_during = I::insSetUpCallBack.get(c, d + D::instancers);
        plog.push_back("instance " + hx(arg(c, 0)) + " " + hx(arg(c, 1)) + " " + std::to_string(arg<s32>(c, 2)) + " " +
                       hx(arg(c, 3)));
        ret(c, 1);
    });
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenInstanceCallBack, STATE, CLUSTERS), 1);
    // The flags are all ones except 0x10000000, the flag that makes the normal set-up refresh the
    // blend state in the rotation test. All 30 particles are instanced.
    EXPECT_EQ(plog, (std::vector<std::string>{"instance " + hx(a) + " " + hx(block) + " 30 efffffff"}));
    EXPECT_EQ(slot_during, addr_of::rpPTankSkyInsSetupClusters_Spr3dGen);
    EXPECT_EQ(I::insSetUpCallBack.get(c, d + D::instancers), addr_of::rpPTankSkyInsSetup_Spr3dGen);
    // Cluster order differs from storage order: the second cluster is positions, the first colours
    // and the third texture coordinates. Each pointer goes into the current buffer's 36-byte
    // block, here buffer 1, and buffer 0's position pointer stays zero.
    EXPECT_EQ(ld<u32>(c, p + 320 + 36), 0xC020u);
    EXPECT_EQ(ld<u32>(c, p + 340 + 36), 0xC010u);
    EXPECT_EQ(ld<u32>(c, p + 352 + 36), 0xC030u);
    EXPECT_EQ(ld<u32>(c, p + 320), 0u);
}

TEST_F(PTankSprite3dTest, SetUpRotatesBuffersAndFillsTheRecord) {
    constexpr u32 REC = 0x00AB4100;
    u32 g = alloc(0x80);
    st<u32>(c, a + 24, g);
    // With double buffering on and 1 as the last buffer, each set-up call flips the current
    // buffer: 0, 1, 0, 1.
    S::doubleBuffered.set(c, p, 1);
    S::lastBuffer.set(c, p, 1);
    // Gives each buffer its own position, colour and texture coordinate pointers, so the record
    // shows which buffer was chosen.
    for (u32 b = 0; b < 2; b++) {
        st<u32>(c, p + 320 + 36 * b, 0xD000 + b);
        st<u32>(c, p + 340 + 36 * b, 0xE000 + b);
        st<u32>(c, p + 352 + 36 * b, 0xF000 + b);
    }
    // Fills the record with a pattern first, so that the expectations can tell a written zero from
    // a word never touched.
    auto setup = [&](u32 iflags) {
        for (u32 i = 0; i < R::SIZE; i += 4) st<u32>(c, REC + i, 0xAAAAAAAA);
        call(c, 0, addr_of::rpPTankSkyInsSetup_Spr3dGen, REC, a, block, 0, iflags);
    };
    // Buffer 0 to 1: a new cache, nothing parked for buffer 1 yet, so the
    // record is emptied.
    setup(0x80);
    EXPECT_EQ(S::currentBuffer.get(c, p), 1);
    EXPECT_EQ(plog, (std::vector<std::string>{"resize 1"}));
    EXPECT_EQ(words(REC, 13), (std::vector<u32>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAAAAAAAA}));
    // The node makes instance data for buffer 1; back to 0 parks it.
    wr32(c, CACHE + 4, ENTRY1);
    plog.clear();
    // Moving back to buffer 0 saves ENTRY1 in buffer 1's parking word and clears the cache slot.
    // The cache already exists, so there is no second resize.
    setup(0x10000000);
    EXPECT_EQ(S::currentBuffer.get(c, p), 0);
    EXPECT_EQ(S::bufferResEntry.get(c, p, 1), ENTRY1);
    // Offset 16 of a resource entry points back at the word that owns it. It must follow the entry
    // to its parking word, because freeing the entry clears its owner through that pointer and
    // would otherwise clear the live cache slot.
    EXPECT_EQ(ld<u32>(c, ENTRY1 + 16), S::bufferResEntry.at(p, 1));
    EXPECT_EQ(ld<u32>(c, CACHE + 4), 0u);
    EXPECT_EQ(plog, (std::vector<std::string>{"blend " + hx(block)}));
    wr32(c, CACHE + 4, ENTRY0);
    // To 1 again: buffer 1's entry comes back and buffer 0's is parked.
    plog.clear();
    // The first full round trip: ENTRY1 returns to the cache slot with its back pointer, ENTRY0 is
    // parked, and buffer 1's parking word is emptied so that no entry is owned twice. The
    // scratchpad is released only here, where the buffer has instance data to write.
    setup(0x2 | 0x80);
    EXPECT_EQ(S::currentBuffer.get(c, p), 1);
    EXPECT_EQ(ld<u32>(c, CACHE + 4), ENTRY1);
    EXPECT_EQ(ld<u32>(c, ENTRY1 + 16), CACHE + 4);
    EXPECT_EQ(S::bufferResEntry.get(c, p, 0), ENTRY0);
    EXPECT_EQ(S::bufferResEntry.get(c, p, 1), 0u);
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 16), S::bufferResEntry.at(p, 0));
    EXPECT_EQ(plog, (std::vector<std::string>{"free spr"}));
    // The first word marks positions and the next two the outputs asked for. Then come pointer and
    // stride pairs: positions at 16 bytes, texture coordinates at 8 and colours at 4, all from
    // buffer 1. The fourth word is left untouched.
    EXPECT_EQ(words(REC, 10), (std::vector<u32>{1, 1, 1, 0xAAAAAAAA, 0xD001, 16, 0xF001, 8, 0xE001, 4}));
    EXPECT_EQ(floats(REC + 48, 6), (std::vector<float>{-1, -2, -3, 4, 5, 6}));
    // Only positions: the other outputs stay as the instance step left them.
    setup(0);
    // Called twice to pass through buffer 0 and land on buffer 1 again, whose pointer 0xD001 is
    // expected below.
    setup(0);
    EXPECT_EQ(words(REC, 10), (std::vector<u32>{1, 0, 0, 0xAAAAAAAA, 0xD001, 16, 0xAAAAAAAA, 0xAAAAAAAA,
                                                0xAAAAAAAA, 0xAAAAAAAA}));
}

// Checks the two sprite axes written at REC + 48. The cluster variant is used because it does not
// rotate buffers, so this test needs no geometry or mesh cache.
TEST_F(PTankSprite3dTest, SpriteAxes) {
    constexpr u32 REC = 0x00AB4100;
    auto axes = [&](u32 flags, float theta) {
        D::dataFlags.set(c, d, flags);
        D::const2DRotate.set(c, d, theta);
        call(c, 0, addr_of::rpPTankSkyInsSetupClusters_Spr3dGen, REC, a, block, 0, 0u);
        return floats(REC + 48, 6);
    };
    const std::vector<float> camera = {-1, -2, -3, 4, 5, 6};
    // The angle is 0.5 but the rotate flag is off, so the plain camera axes must come out.
    EXPECT_EQ(axes(0x1, 0.5f), camera);
    EXPECT_EQ(axes(0x1 | ptankConst2DRotate, 0), camera);
    std::vector<float> t = axes(0x1 | ptankConst2DRotate, (float)M_PI_2);
    // At a quarter turn the first axis becomes cos * x - sin * y = -y, so (4, 5, 6) gives (-4, -5,
    // -6), and the second becomes sin * x + cos * y = x. The comparison is approximate because the
    // cosine of a float pi / 2 is not exactly zero.
    const float want[6] = {-4, -5, -6, -1, -2, -3};
    for (u32 i = 0; i < 6; i++) EXPECT_NEAR(t[i], want[i], 1e-5f) << i;
    const float m[8] = {7, 8, 9, 0, 10, 11, 12, 0};
    for (u32 i = 0; i < 8; i++) st<float>(c, d + D::constMatrix + 4 * i, m[i]);
    // The constant matrix wins over the rotation even when both flags are set. Its first two rows
    // are copied unrotated, skipping the fourth word of each row.
    EXPECT_EQ(axes(0x1 | ptankConstMatrix | ptankConst2DRotate, 1.0f), (std::vector<float>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(R::vertexStride.get(c, REC), 16);
}

// The bridge over a tank of 30 particles with 80-vertex buffers.
class PTankSprite3dBridgeTest : public PTankSprite3dTest {
protected:
    // Results of the two packet openings, set to 0 to make one fail. The fake reads them on each
    // call.
    s32 first_open = 1, second_open = 1;
    void SetUp() override {
        PTankSprite3dTest::SetUp();
        PS2AllPipeState::object.set(c, STATE, a);
        PS2AllPipeState::matNodeData.set(c, STATE, MATPVT);
        // Points at the mesh's entry word in the cache, through which the bridge reaches ENTRY0
        // and the instance data that starts 24 bytes into it.
        PS2AllPipeState::cacheSlot.set(c, STATE, CACHE + 4);
        wr32(c, CACHE + 4, ENTRY0);
        wr32(c, ENTRY0 + 24 + 8, 0xC4A1);
        PS2AllPipeState::transType.set(c, STATE, 0x2);
        put(STATE + 68, {200, 100, 50, 128});
        st<u32>(c, MATPVT + 20, 240);
        st<u32>(c, MATPVT + 24, ptankSpr3dVU1CodeArray);
        st<u32>(c, MATPVT + 504, 80);
        put_words(ptankSpr3dVU1CodeArray, {0xC0DE0, 0xC0DE1, 0xC0DE2, 0xC0DE3});
        // No microcode is loaded, so the first bridge call has to include the call that uploads
        // it.
        wr32(c, skyCurrentVU1Code.addr, 0);
        st<u32>(c, CAMERA + 96, VIEW_RASTER);
        st<s32>(c, VIEW_RASTER + 12, 640);
        st<s32>(c, VIEW_RASTER + 16, 448);
        st<float>(c, CAMERA + 112, 2.0f);
        st<float>(c, CAMERA + 116, 4.0f);
        put_words(0x355490, {1, 2, 3, 4});
        put_words(0x3554A0, {5, 6, 7, 8});
        st<float>(c, 0x3C8A90, 0.5f);
        st<float>(c, 0x3C8A94, 0.25f);
        st<float>(c, 0x3C8A98, 2.0f);
        skyZbuf1Image.set(c, 0x2B00000123ull);
        S::alphaReg.set(c, p, 0xA1A1);
        S::clampReg.set(c, p, 0xC1);
        S::testReg.set(c, p, 0x7E57);
        S::tex1Reg.set(c, p, 0x7E81);
        // 21 of 30 are active, giving 84 vertices: more than one 80-vertex buffer, so both the
        // batch count and the remainder get tested.
        D::activeParticles.set(c, d, 21);
        D::vertexAlphaEnable.set(c, d, 1);
        // Only the 12-quadword opening resets the write pointer to PACKET. The second leaves it
        // alone, so its data must continue straight after the first packet, and each new bridge
        // call overwrites the previous one.
        fake(addr_of::_rwDMAOpenVIFPkt, [this](EeCtx* c) {
            plog.push_back("open " + std::to_string(arg(c, 1)));
            if (arg(c, 1) == 12) {
                wr32(c, dmaWritePtr.addr, PACKET);
                return ret(c, first_open);
            }
            ret(c, second_open);
        });
        // Fills the area with a marker so that the tests can see where writing stopped.
        for (u32 i = 0; i < 0x200; i += 4) wr32(c, PACKET + i, 0xDEADBEEF);
    }
    s32 bridge() { return call<s32>(c, 0, addr_of::_rpPTankSkyspr3dgenBridgeCallBack, STATE); }
};

TEST_F(PTankSprite3dBridgeTest, PacketFollowsTheTable) {
    ASSERT_EQ(bridge(), 1);
    auto f = [](float v) { return float_bits(v); };
    const u32 prim = 0x20C | 0x40;
    // The first tag counts the ten quadwords after it, and 0x8005 announces the five register rows
    // that follow. The primitive bits start at bit 15 of their word, hence the shift. The last
    // five rows are the second packet: the colour scaled by 0.5, 0.5, 0.5 and 2, so 200 becomes
    // 100 and 128 becomes 256, then the calls to the microcode and the instance data.
    std::vector<u32> want = {
        0x1000000A, 0, 0x01000404, 0x6C0A03C6,
        f(-(640 * 2.0f * 0.5f)), f(-(448 * 4.0f * 0.5f)), 2, 4,  // 84 vertices: 80 + 4
        1, 2, 3, 4,
        5, 6, 7, 8,
        0, (prim << 15) | 0x30004000, 0x412, 0,
        0x00008005, 0x10000000, 0xE, 0,
        0xA1A1, 0, 0x43, 0,
        0xC1, 0, 0x09, 0,
        0x7E57, 0, 0x48, 0,
        0x7E81, 0, 0x15, 0,
        0x123, 0x2B, 0x4F, 0,
        0x10000002, 0, 0, 0,
        0, 0, 0x01000404, 0x6C0103FB,
        f(100), f(50), f(25), f(256),
        0x50000000, 0xC0DE3, 0, 0,       // fewer active than the tank holds, no fog
        0x50000000, 0xC4A1, 0x03000000, 0x02000000 | 240,
    };
    EXPECT_EQ(words(PACKET, (u32)want.size()), want);
    EXPECT_EQ(ld<u32>(c, PACKET + 4 * (u32)want.size()), 0xDEADBEEFu);
    EXPECT_EQ(dmaWritePtr.get(c), PACKET + 4 * (u32)want.size());
    EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, STATE), 3);
    EXPECT_EQ(skyCurrentVU1Code.get(c), 0xC0DE3u);
    EXPECT_EQ(plog, (std::vector<std::string>{"address " + hx(block) + " 0", "raster " + hx(block) + " 0", "open 12",
                                              "open 5", "pu ref " + hx(ENTRY0 + 24)}));
    // Two counters at the head of the instance data, both raised once per draw. The reference that
    // keeps the data alive for the DMA is added on the first draw and not repeated on the second.
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 24), 1u);
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 28), 1u);
    // Again: the code is there already and the reference is taken.
    plog.clear();
    ASSERT_EQ(bridge(), 1);
    // Row 14 held the microcode call the first time. With that code already current the call is
    // left out, and the instance data call moves up into its place.
    EXPECT_EQ(words(PACKET + 16 * 14, 4), (std::vector<u32>{0x50000000, 0xC4A1, 0x03000000, 0x02000000 | 240}));
    EXPECT_EQ(plog.back(), "open 5");
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 24), 2u);
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 28), 2u);
}

TEST_F(PTankSprite3dBridgeTest, CodeIndexPrimAndScales) {
    struct Case { u32 tex; u8 trans; s32 vae; s32 active; u32 useActive; u8 index; u32 prim; u32 scale; };
    // Index bit 0 is set without fog. Bit 1 is set when fewer particles are active than the tank
    // holds and the active count is not used to shorten the data. In the primitive, fog adds 0x20,
    // a texture 0x10 and a vertex alpha value of 1 adds 0x40, while 2 counts as off. Textured
    // sprites also take the other colour scale: 200 * 0.25 = 50.
    const Case cases[] = {
        {0, 0x2, 1, 21, 0, 3, 0x24C, 0x3C8A90}, {0, 0x3, 1, 21, 0, 2, 0x26C, 0x3C8A90},
        {0, 0x2, 2, 30, 0, 1, 0x20C, 0x3C8A90}, {0, 0x3, 0, 30, 0, 0, 0x22C, 0x3C8A90},
        {0xB00, 0x2, 1, 21, 1, 1, 0x25C, 0x3C8A94}, {0xB00, 0x3, 1, 5, 1, 0, 0x27C, 0x3C8A94},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.active << " " << (int)k.trans << " " << k.vae << " " << k.useActive);
        PS2AllPipeState::texture.set(c, STATE, k.tex);
        PS2AllPipeState::transType.set(c, STATE, k.trans);
        D::vertexAlphaEnable.set(c, d, k.vae);
        D::activeParticles.set(c, d, k.active);
        S::useActiveCount.set(c, p, k.useActive);
        ASSERT_EQ(bridge(), 1);
        EXPECT_EQ(PS2AllPipeState::vu1CodeIndex.get(c, STATE), k.index);
        EXPECT_EQ(ld<u32>(c, PACKET + 16 * 4 + 4), (k.prim << 15) | 0x30004000);
        EXPECT_EQ(ld<float>(c, PACKET + 16 * 13), 200 * ld<float>(c, k.scale));
        EXPECT_EQ(skyCurrentVU1Code.get(c), 0xC0DE0u + k.index);
    }
}

// With the active count in use, the tags inside the instance data must match the number of
// vertices drawn. The data remembers the count it was last tagged for, so an unchanged count costs
// no rebuild.
TEST_F(PTankSprite3dBridgeTest, ActiveCountRetagsOncePerChange) {
    S::useActiveCount.set(c, p, 1);
    ASSERT_EQ(bridge(), 1);
    // 21 * 4 = 84 vertices, remembered for the next draw, split into two batches: 80 and 4.
    EXPECT_EQ(words(ENTRY0 + 24 + 12, 1), (std::vector<u32>{84}));
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 24 + 28), 2u);
    EXPECT_EQ(plog[0], "fill tags " + hx(STATE));
    plog.clear();
    ASSERT_EQ(bridge(), 1);
    EXPECT_EQ(plog[0], "address " + hx(block) + " 0");
    // 20 * 4 = 80 fills one buffer exactly. The result must be one batch of 80, not a full batch
    // followed by an empty one.
    D::activeParticles.set(c, d, 20);
    plog.clear();
    ASSERT_EQ(bridge(), 1);
    EXPECT_EQ(plog[0], "fill tags " + hx(STATE));
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 24 + 12), 80u);
    EXPECT_EQ(ld<u32>(c, ENTRY0 + 24 + 28), 1u);
    EXPECT_EQ(words(PACKET + 16 + 8, 2), (std::vector<u32>{1, 80}));
    // Without the active count the tags are never rebuilt.
    S::useActiveCount.set(c, p, 0);
    D::activeParticles.set(c, d, 3);
    plog.clear();
    ASSERT_EQ(bridge(), 1);
    EXPECT_EQ(plog[0], "address " + hx(block) + " 0");
    // The counts in the packet still follow the active particles, 3 * 4 = 12 in one batch, even
    // though the stored tags are left alone.
    EXPECT_EQ(words(PACKET + 16 + 8, 2), (std::vector<u32>{1, 12}));
}

TEST_F(PTankSprite3dBridgeTest, FailedOpensWriteNothingFurther) {
    first_open = 0;
    EXPECT_EQ(bridge(), 0);
    EXPECT_EQ(ld<u32>(c, PACKET), 0xDEADBEEFu);
    // The counters stay at zero, so a draw that never reached the DMA list leaves no reference to
    // wait for.
    EXPECT_EQ(words(ENTRY0 + 24, 2), (std::vector<u32>{0, 0}));
    first_open = 1;
    second_open = 0;
    EXPECT_EQ(bridge(), 0);
    // The first packet is complete and stays in the list when the second opening fails. The write
    // pointer rests just behind its 11 quadwords.
    EXPECT_EQ(ld<u32>(c, PACKET), 0x1000000Au);
    EXPECT_EQ(ld<u32>(c, PACKET + 16 * 11), 0xDEADBEEFu);  // nothing past the first packet
    EXPECT_EQ(dmaWritePtr.get(c), PACKET + 16 * 11);
    EXPECT_EQ(words(ENTRY0 + 24, 2), (std::vector<u32>{0, 0}));
    // The current code is recorded only once its upload is in the list. If it were set here, the
    // next draw would skip the upload and run with the wrong microcode.
    EXPECT_EQ(skyCurrentVU1Code.get(c), 0u);
}
