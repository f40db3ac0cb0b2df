// The 2-D sprite pipe: the pipeline builds, the tank's geometry and mesh,
// the object set-up callback, the instance callback and the set-up
// instancers' buffer rotation and output pairs.
#include <functional>

#include "support/game/main/rw/ptank/ptank_sky_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_sprite2d.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using G = RpPTankSkyGlobals;
using PS = PS2AllPipeState;
using R = RpPTankGENInstanceSetup;

// Common ground for the pipe tests: calls into the pipeline library are replaced by fakes that log
// their arguments in hex. A test can then compare the whole sequence of calls as a list of
// strings.
class PTankSprite2dTest : public PTankSkyFixture {
protected:
    // A fake that logs "name a0 a1 ..." (hex) and answers `result`.
    void record(u32 addr, const char* name, int nargs, std::function<u32(EeCtx*)> result = {}) {
        fake(addr, [this, name, nargs, result](EeCtx* c) {
            std::string l = name;
            for (int i = 0; i < nargs; i++) l += " " + hx(arg(c, i));
            log.push_back(l);
            // Without a result function the fake answers 1, which callers take as success.
            ret(c, result ? result(c) : 1u);
        }, name);
    }
    static constexpr u32 PIPE = 0x9100, NODE = 0x9200;
    // At 0 no unlock is refused, because the count is already 1 when the first call is compared.
    // The count runs on across builds, so a test that wants a second round resets it.
    u32 refuse_unlock_pipe = 0;  // which unlock call (1, 2, ...) answers 0
    int unlocks = 0;
    void pipe_fakes() {
        // The first word of a node definition is what the find call receives as the name, so 4d41
        // or 4c4c in the log tells which node was looked for.
        put_words(ps2allMatNodeDefinition, {0x4D41});
        put_words(ps2allNodeDefinition, {0x4C4C});
        record(addr_of::RxPipelineCreate, "create", 0, [](EeCtx*) { return PIPE; });
        record(addr_of::RxPipelineLock, "lock", 1, [](EeCtx* c) { return arg(c, 0); });
        record(addr_of::RxLockedPipeAddFragment, "fragment", 4, [](EeCtx* c) { return arg(c, 0); });
        record(addr_of::RxPipelineFindNodeByName, "find", 4, [](EeCtx*) { return NODE; });
        record(addr_of::RxLockedPipeUnlock, "unlock", 1,
               [this](EeCtx* c) { return ++unlocks == (int)refuse_unlock_pipe ? 0u : arg(c, 0); });
        record(addr_of::_rxPipelineDestroy, "destroy", 1);
        record(addr_of::RxNodeDefinitionGetPS2All, "ps2all", 0, [](EeCtx*) { return ps2allNodeDefinition; });
        record(addr_of::RxNodeDefinitionGetPS2AllMat, "ps2allmat", 0, [](EeCtx*) { return ps2allMatNodeDefinition; });
        record(addr_of::RxPipelineNodePS2AllSetCallBack, "all callback", 3);
        record(addr_of::RxPipelineNodePS2AllGroupMeshes, "group", 2);
        record(addr_of::RxPipelineNodePS2AllMatGenerateCluster, "cluster", 3);
        record(addr_of::RxPipelineNodePS2AllMatSetPointListVUBufferSize, "point list", 3);
        record(addr_of::RxPipelineNodePS2AllMatSetVIFOffset, "vif offset", 2);
        record(addr_of::RxPipelineNodePS2AllMatSetVU1CodeArray, "code", 3);
        record(addr_of::RxPipelineNodePS2AllMatSetCallBack, "mat callback", 3);
    }
};

TEST_F(PTankSprite2dTest, MaterialPipelineBuild) {
    pipe_fakes();
    // Cluster templates with recognisable words: the first is for colour, the second for both
    // position and size, the third for the rectangle. The build copies each one and then adjusts
    // its third word.
    put_words(0x354708, {1, 2, 0x6E00200F, 4});
    put_words(0x354728, {5, 6, 0x68000001, 8});
    put_words(0x354738, {9, 10, 0x11, 12});
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyspr2dgenCreateMatPipe), PIPE);
    // The clusters and the point list are set while the pipeline is locked. The node is then
    // looked up again after the unlock, and the VIF offset, code array and callbacks go to that
    // second result. Hex 35 is 53 particles to a batch and d4 is an offset of 212.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "create", "ps2allmat", "lock 9100", "fragment 9100 0 354558 0", "find 9100 4d41 0 0",
                       "cluster 9200 4f0268 8", "cluster 9200 4f0278 4", "cluster 9200 4f0288 6",
                       "cluster 9200 4f0298 7", "point list 9200 4 35", "unlock 9100", "find 9100 4d41 0 0",
                       "vif offset 9200 d4", "code 9200 3517f0 4", "mat callback 9200 2 1a6730",
                       "mat callback 9200 3 163db8", "mat callback 9200 4 162818"}));
    // The third words end up as VIF unpack codes that fit the element sizes: four bytes for
    // colour, then three, two and four 32-bit words for position, size and rectangle. The
    // rectangle's template held 0x11 there, so that word is set by the build and not copied.
    EXPECT_EQ(ld<u32>(c, ptankSpr2dClusterColor + 8), 0x6E00000Fu);
    EXPECT_EQ(ld<u32>(c, ptankSpr2dClusterColor + 12), 4u);
    EXPECT_EQ(ld<u32>(c, ptankSpr2dClusterPosition + 8), 0x6800000Du);
    EXPECT_EQ(ld<u32>(c, ptankSpr2dClusterSize + 8), 0x6400000Du);
    EXPECT_EQ(ld<u32>(c, ptankSpr2dClusterSize), 5u);  // copied from the position template
    EXPECT_EQ(ld<u32>(c, ptankSpr2dClusterUV + 8), 0x6C00000Du);
    EXPECT_EQ(ld<u32>(c, ptankSpr2dClusterUV + 4), 10u);
}

TEST_F(PTankSprite2dTest, BothPipelines) {
    pipe_fakes();
    // The material build has its own test, so here it only returns a recognisable handle. That
    // handle has to reach both the globals and the group call.
    fake(addr_of::_rpPTankSkyspr2dgenCreateMatPipe, [](EeCtx* c) { ret(c, 0x4A7u); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyspr2dgenCreatePipes, GLOBALS), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"create", "ps2all", "lock 9100", "fragment 9100 0 3544c8 0",
                                             "unlock 9100", "find 9100 4c4c 0 0", "all callback 9200 1 162ff8",
                                             "group 9200 4a7"}));
    EXPECT_EQ(G::spr2dGenPipe.get(c, GLOBALS), 0x4A7u);
    EXPECT_EQ(G::spr2dObjPipe.get(c, GLOBALS), PIPE);
}

TEST_F(PTankSprite2dTest, PipelineFailures) {
    pipe_fakes();
    // The material pipeline's compile fails: it is destroyed, nothing stored.
    refuse_unlock_pipe = 1;
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyspr2dgenCreatePipes, GLOBALS), 0u);
    EXPECT_EQ(G::spr2dGenPipe.get(c, GLOBALS), 0u);
    // The object pipeline is not attempted after this failure, so its global keeps the value the
    // fixture gave it.
    EXPECT_EQ(G::spr2dObjPipe.get(c, GLOBALS), SPR2D_OBJ);
    EXPECT_EQ(log.back(), "destroy 9100");
    // The object pipeline's compile fails: the material pipeline stays.
    log.clear();
    // The first round already used up one unlock.
    unlocks = 0;
    refuse_unlock_pipe = 2;
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyspr2dgenCreatePipes, GLOBALS), 0u);
    // The material pipeline was stored before the object pipeline failed, and it is not taken
    // back.
    EXPECT_EQ(G::spr2dGenPipe.get(c, GLOBALS), PIPE);
    // Here the attempt was made, so the failure replaces the fixture's value with 0.
    EXPECT_EQ(G::spr2dObjPipe.get(c, GLOBALS), 0u);
    EXPECT_EQ(log.back(), "destroy 9100");
    // No pipeline at all.
    fake(addr_of::RxPipelineCreate, [](EeCtx* c) { ret(c, 0u); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPTankSkyspr2dgenCreateMatPipe), 0u);
}

// Runs the creation step with fakes for material, mesh header and serial number. Each stage can be
// refused on its own, to follow how the step undoes the ones before it.
class PTankSprite2dCreateTest : public PTankSprite2dTest {
protected:
    static constexpr u32 MESH_GLOBALS_OFF = 0x300;
    // The header handed out last, kept so that its words can be read after the call.
    u32 a = 0, d = 0, mh = 0;
    bool refuse_header = false;
    void SetUp() override {
        PTankSprite2dTest::SetUp();
        a = tank(30, 0x10000083, 0, &d);
        wr32(c, rpMeshModuleOffset.addr, MESH_GLOBALS_OFF);
        wr8(c, 0x4F1050 + MESH_GLOBALS_OFF + 45, 0x10);
        st<float>(c, ptankSpr2dMaterialAmbient.addr, 0.75f);
        fake(addr_of::RpMaterialCreate, [this](EeCtx* c) {
            log.push_back("material create");
            ret(c, refuse_material ? 0u : material);
        });
        record(addr_of::_rpMeshHeaderCreate, "header", 1,
               [this](EeCtx*) { return refuse_header ? 0u : (mh = call<u32>(c, 0, libc::calloc, 1u, 28u)); });
        record(addr_of::_rpMeshGetNextSerialNumber, "serial", 0, [](EeCtx*) { return 0x1234u; });
    }
    bool refuse_material = false;
    u32 material = 0x00A50000;
    // The last argument is a marker value. None of the expected results contain it.
    s32 create(s32 n) { return call<s32>(c, 0, addr_of::_rpPTankSkyspr2dgenCreate, a, n, 0xBADu); }
};

TEST_F(PTankSprite2dCreateTest, GeometryMeshAndPipelines) {
    EXPECT_EQ(create(30), 1);
    // The material list and the atomic hold their own references, so the creator gives up its
    // reference to the material after the append and to the geometry after it is set. Hex 1c is 28
    // bytes: a 16-byte mesh header and one 12-byte mesh.
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "geometry unlock", "material create",
                                             "header 1c", "serial", "append 20 a50000", "material destroy a50000",
                                             "set geometry 0", "geometry destroy"}));
    u32 g = geometry_created, mt = RpGeometry::morphTarget.get(c, g);
    // The radius of the morph target's bounding sphere, which follows the parent pointer and the
    // centre.
    EXPECT_EQ(ld<float>(c, mt + 16), 1.0f);
    EXPECT_EQ(RpGeometry::mesh.get(c, g), mh);
    // The second word holds the mesh count 1 in its low half and the serial number 0x1234 in its
    // high half. The last three words are the single mesh: no index pointer, the particle count as
    // index count, and the material.
    const u32 header[7] = {0x110, 0x12340001, 0, 0, 0, 30, material};
    for (u32 i = 0; i < 7; i++) EXPECT_EQ(ld<u32>(c, mh + 4 * i), header[i]) << i;
    EXPECT_EQ(ld<float>(c, material + 12), 0.75f);
    EXPECT_EQ(ld<float>(c, material + 16), 1.0f);
    EXPECT_EQ(ld<float>(c, material + 20), 1.0f);
    EXPECT_EQ(RpMaterial::pipeline.get(c, material), SPR2D_GEN);
    EXPECT_EQ(RpAtomic::pipeline.get(c, a), SPR2D_OBJ);
    EXPECT_EQ(RpAtomic::geometry.get(c, a), g);
}

// The mesh count does not depend on the number of particles. Only the mesh's index count becomes
// 0.
TEST_F(PTankSprite2dCreateTest, ZeroParticlesStillOneMesh) {
    EXPECT_EQ(create(0), 1);
    EXPECT_EQ(ld<u16>(c, mh + 4), 1);
    EXPECT_EQ(ld<u32>(c, mh + 20), 0u);
}

TEST_F(PTankSprite2dCreateTest, FailuresReleaseWhatWasMade) {
    // The refusals are tried from the latest stage back to the earliest and stay switched on. That
    // does no harm, because each new one stops the step before it reaches the older ones.
    refuse_header = true;
    EXPECT_EQ(create(30), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "geometry unlock", "material create",
                                             "header 1c", "material destroy a50000", "geometry destroy"}));
    // The header is refused before the atomic is touched, so neither its geometry nor its pipeline
    // may have changed.
    EXPECT_EQ(RpAtomic::geometry.get(c, a), 0u);
    EXPECT_EQ(RpAtomic::pipeline.get(c, a), 0u);
    log.clear();
    refuse_material = true;
    EXPECT_EQ(create(30), 0);
    EXPECT_EQ(log.back(), "geometry destroy");
    log.clear();
    refuse_unlock = true;
    EXPECT_EQ(create(30), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"geometry create 0 0 0", "geometry unlock", "geometry destroy"}));
    log.clear();
    refuse_geometry = true;
    EXPECT_EQ(create(30), 0);
    // Only the attempt to create the geometry is logged, as there is nothing to destroy yet.
    EXPECT_EQ(log.size(), 1u);
}

// ---- The per-draw callbacks ------------------------------------------------------------

class PTankSprite2dDrawTest : public PTankSprite2dTest {
protected:
    static constexpr u32 GEO_EXT = 0x40, CAM_EXT = 0x100;
    u32 a = 0, d = 0, sky = 0, g = 0, state = 0, cam = 0, sphere = 0, matrix = 0, slot = 0;
    void SetUp() override {
        PTankSprite2dTest::SetUp();
        a = tank(30, 0x10000083, 0, &d);
        sky = call<u32>(c, 0, libc::calloc, 1u, 400u);
        D::platformData.set(c, d, sky);
        g = call<u32>(c, 0, libc::calloc, 1u, 0x80u);
        RpAtomic::geometry.set(c, a, g);
        u32 mh = call<u32>(c, 0, libc::calloc, 1u, 28u);
        // One mesh, which is the count the cache resize must ask for.
        st<u16>(c, mh + 4, 1);
        RpGeometry::mesh.set(c, g, mh);
        wr32(c, ps2allGeometryCacheOffset.addr, GEO_EXT);
        slot = g + GEO_EXT;
        state = call<u32>(c, 0, libc::calloc, 1u, 0x60u);
        PS2AllPipeState::object.set(c, state, a);
        // Bit 0 is set beforehand so that a test can see it being cleared.
        PS2AllPipeState::objInstance.set(c, state, 0x7);
        cam = call<u32>(c, 0, libc::calloc, 1u, 0x400u);
        wr32(c, RW_ENGINE, cam);
        // Sixteen different values, so a swapped or skipped matrix element would be noticed.
        for (u32 i = 0; i < 16; i++) st<float>(c, cam + 32 + 4 * i, (float)i + 0.5f);
        wr32(c, skyCameraExtOffset.addr, CAM_EXT);
        sphere = call<u32>(c, 0, libc::calloc, 1u, 16u);
        matrix = call<u32>(c, 0, libc::calloc, 1u, 64u);
        record(addr_of::RpAtomicGetWorldBoundingSphere, "sphere", 1, [this](EeCtx*) { return sphere; });
        // Stands in for the cache allocation: a count word followed by one entry per mesh, with
        // the new address stored in the slot. When refused, it clears the slot and answers 0.
        record(addr_of::rpObjectGetMeshCacheResize, "resize", 2, [this](EeCtx* c) {
            u32 at = arg(c, 0), count = arg(c, 1);
            if (refuse_cache) {
                st<u32>(c, at, 0);
                return 0u;
            }
            u32 cache = call<u32>(c, 0, libc::calloc, 1u, 4 * count + 4);
            st<u32>(c, cache, count);
            st<u32>(c, at, cache);
            return at;
        });
        wr8(c, skyRenderFlags.addr, 0x9);
    }
    bool refuse_cache = false;
    // Plane i: normal (nx, ny, nz), distance dist.
    void plane(u32 i, float nx, float ny, float nz, float dist) {
        // The planes lie 20 bytes apart. Only the four floats of each are filled in.
        u32 p = cam + CAM_EXT + 96 + 20 * i;
        st<float>(c, p, nx);
        st<float>(c, p + 4, ny);
        st<float>(c, p + 8, nz);
        st<float>(c, p + 12, dist);
    }
    s32 object_setup() {
        // The callback gets the address of a pointer to the matrix, so that pointer is put in a
        // guest stack frame.
        GuestFrame f(c, 16);
        st<u32>(c, f.addr(), matrix);
        return call<s32>(c, 0, addr_of::_rpPTankSkyspr2dgenObjectSetupCallBack, state, f.addr());
    }
};

TEST_F(PTankSprite2dDrawTest, ObjectSetupMakesTheCacheCopiesTheViewAndTestsThePlanes) {
    // A sphere of radius 1 at the origin, and planes it lies well inside.
    st<float>(c, sphere + 12, 1.0f);
    // For each plane, distance of centre minus plane distance is 0 - 5 = -5, well below -1, so the
    // sphere crosses none.
    for (u32 i = 0; i < 6; i++) plane(i, 1, 0, 0, 5);
    EXPECT_EQ(object_setup(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"resize " + hx(slot) + " 1", "sphere " + hx(a)}));
    EXPECT_EQ(PS2AllPipeState::meshHeader.get(c, state), RpGeometry::mesh.get(c, g));
    EXPECT_EQ(PS2AllPipeState::meshCache.get(c, state), ld<u32>(c, slot));
    // 0x7 became 0x6: only bit 0 is cleared.
    EXPECT_EQ(PS2AllPipeState::objInstance.get(c, state), 0x6u);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(ld<float>(c, matrix + 4 * i), (float)i + 0.5f);
    EXPECT_EQ(PS2AllPipeState::primType.get(c, state), 4);
    EXPECT_EQ(PS2AllPipeState::transType.get(c, state), 0x9);
    EXPECT_EQ(PS2AllPipeState::matModulate.get(c, state), 1);
    // The cache of the right size is kept; a plane the sphere crosses sets
    // bit 1: 0 - 0.5 = -0.5 > -1.
    log.clear();
    plane(3, 1, 0, 0, 0.5f);
    object_setup();
    EXPECT_EQ(log, (std::vector<std::string>{"sphere " + hx(a)}));
    EXPECT_EQ(PS2AllPipeState::transType.get(c, state), 0xB);
    // Exactly -r is not greater: the test goes on.
    plane(3, 1, 0, 0, 1.0f);
    object_setup();
    // Bit 1 is gone again, so the value is worked out afresh from the render flags at each set-up
    // and does not accumulate.
    EXPECT_EQ(PS2AllPipeState::transType.get(c, state), 0x9);
}

// The callback stores the cluster addresses in the slots of the current buffer, then runs the
// instancing with the cluster variant of the set-up function installed for that one call.
TEST_F(PTankSprite2dDrawTest, InstanceCallbackRecordsTheClustersAndInstancesAll) {
    S::currentBuffer.set(c, sky, 1);
    u32 mesh = call<u32>(c, 0, libc::calloc, 1u, 12u);
    st<u32>(c, mesh + 4, 30);
    PS2AllPipeState::mesh.set(c, state, mesh);
    u32 clusters = call<u32>(c, 0, libc::calloc, 1u, 16u);
    // The clusters come in the order colour, size, rectangle, position, which is not the order of
    // the attribute numbers.
    put_words(clusters, {0xC010, 0x512E, 0x0070, 0x9050});
    u32 during = 0;
    fake(addr_of::_rpPTankGENInstance, [&](EeCtx* c) {
        log.push_back("instance " + hx(arg(c, 0)) + " +" + hx(arg(c, 1) - d) + " " + hx(arg(c, 2)) + " " +
                      hx(arg(c, 3)));
        // The set-up function pointer has to be read during the call, because it is changed again
        // before the callback returns.
        during = ld<u32>(c, d + 36);
        ret(c, 1);
    });
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPTankSkyspr2dgenInstanceCallBack, state, clusters), 1);
    // The lock data starts at d + 0x50 and 0x1e is the mesh's 30 particles. The flags ask for
    // everything except 0x10000000, the bit that makes the set-up instancers do the blend state.
    EXPECT_EQ(log, (std::vector<std::string>{"instance " + hx(a) + " +50 1e efffffff"}));
    EXPECT_EQ(during, addr_of::rpPTankSkyInsSetupClusters_Spr2dGen);
    EXPECT_EQ(ld<u32>(c, d + 36), addr_of::rpPTankSkyInsSetup_Spr2dGen);
    EXPECT_EQ(ld<u32>(c, S::attribute_slot(sky, 1, 0)), 0x9050u);
    EXPECT_EQ(ld<u32>(c, S::attribute_slot(sky, 1, 4)), 0xC010u);
    EXPECT_EQ(ld<u32>(c, S::attribute_slot(sky, 1, 3)), 0x512Eu);
    EXPECT_EQ(ld<u32>(c, S::attribute_slot(sky, 1, 7)), 0x0070u);
    // Buffer 1 is current, so buffer 0's slots must stay empty.
    EXPECT_EQ(ld<u32>(c, S::attribute_slot(sky, 0, 0)), 0u);
}

// Calls the set-up instancers on a zeroed record. Words 0 to 3 of it switch position, rectangle,
// colour and size on, and words 4 to 11 are their (address, stride) pairs in the same order.
class PTankSprite2dSetupTest : public PTankSprite2dDrawTest {
protected:
    u32 rec = 0;
    void SetUp() override {
        PTankSprite2dDrawTest::SetUp();
        rec = call<u32>(c, 0, libc::calloc, 1u, 72u);
        record(addr_of::_rpPTankSkySetupRenderStateBlend, "blend", 1);
        record(addr_of::_rwDMAFreeSPR, "free spr", 0);
        // Each address names its buffer and attribute: 0x1007 is attribute 7 of buffer 0, and
        // 0x2000 is the position of buffer 1.
        for (s32 b = 0; b < 2; b++)
            for (u32 k = 0; k < 9; k++) st<u32>(c, S::attribute_slot(sky, b, k), 0x1000 * (u32)(b + 1) + k);
    }
    void setup(u32 flags, u32 fn = addr_of::rpPTankSkyInsSetup_Spr2dGen) { call(c, 0, fn, rec, a, d + 80, 30, flags); }
    u32 w(u32 i) { return ld<u32>(c, rec + 4 * i); }
    // Read from the slot every time, because the cache does not exist until the first set-up has
    // made it.
    u32 cache() { return ld<u32>(c, slot); }
};

// Position is given out even with no flags set. An attribute that is off leaves both its switch
// and its pair at 0. The cluster variant does not ask for a mesh cache, so no resize is logged.
TEST_F(PTankSprite2dSetupTest, OutputPairsByFlags) {
    struct Case { u32 flags; u32 words[12]; };
    const Case cases[] = {
        {0x80, {1, 1, 0, 0, 0x1000, 16, 0x1007, 16, 0, 0, 0, 0}},
        {0x80000 | 0x2002 | 0x4, {1, 1, 1, 1, 0x1000, 16, 0x1007, 16, 0x1004, 4, 0x1003, 8}},
        {0x0, {1, 0, 0, 0, 0x1000, 16, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        for (u32 i = 0; i < 18; i++) st<u32>(c, rec + 4 * i, 0);
        log.clear();
        setup(k.flags, addr_of::rpPTankSkyInsSetupClusters_Spr2dGen);
        for (u32 i = 0; i < 12; i++) EXPECT_EQ(w(i), k.words[i]) << std::hex << k.flags << " word " << i;
        EXPECT_EQ(log, (std::vector<std::string>{"free spr"}));
    }
    log.clear();
    setup(0x10000000, addr_of::rpPTankSkyInsSetupClusters_Spr2dGen);
    // The blend state is set up before the scratchpad is released.
    EXPECT_EQ(log, (std::vector<std::string>{"blend " + hx(d + 80), "free spr"}));
}

TEST_F(PTankSprite2dSetupTest, NoInstanceDataNoOutput) {
    // Filled with junk, so the zeros below must have been written by the instancer.
    for (u32 i = 0; i < 12; i++) st<u32>(c, rec + 4 * i, 0x55);
    setup(0x10000082);
    for (u32 i = 0; i < 12; i++) EXPECT_EQ(w(i), 0u) << i;
    // The blend state is still handled and the cache made, but without output there is no
    // scratchpad release.
    EXPECT_EQ(log, (std::vector<std::string>{"blend " + hx(d + 80), "resize " + hx(slot) + " 1"}));
    // With data in place, the current buffer's arrays.
    st<u32>(c, cache() + 4, 0xE0);
    log.clear();
    setup(0x80);
    EXPECT_EQ(w(0), 1u);
    EXPECT_EQ(w(4), 0x1000u);
    EXPECT_EQ(log, (std::vector<std::string>{"free spr"}));
    EXPECT_EQ(S::currentBuffer.get(c, sky), 0);  // single buffered: no rotation
}

// Each set-up parks the cache's entry under the index that was current, moves on to the next
// index, and brings that buffer's parked entry into the cache. Buffers 0 and 1 thus take turns
// while the rest of the pipe sees a single cache entry.
TEST_F(PTankSprite2dSetupTest, DoubleBufferRotatesTheResourceEntries) {
    S::doubleBuffered.set(c, sky, 1);
    S::lastBuffer.set(c, sky, 1);
    u32 e0 = call<u32>(c, 0, libc::calloc, 1u, 32u), e1 = call<u32>(c, 0, libc::calloc, 1u, 32u);
    setup(0x1);  // makes the cache; buffer 1 is current, it has no data yet
    EXPECT_EQ(S::currentBuffer.get(c, sky), 1);
    EXPECT_EQ(w(0), 0u);
    st<u32>(c, cache() + 4, e1);  // the material node made buffer 1's data
    setup(0x1);
    EXPECT_EQ(S::currentBuffer.get(c, sky), 0);
    EXPECT_EQ(S::bufferResEntry.get(c, sky, 1), e1);  // parked under the index that was current
    // Word +16 of a resource entry points back to the place that holds the entry, and is used to
    // clear that place when the entry is freed. It has to follow every move, or the wrong word
    // would be cleared.
    EXPECT_EQ(ld<u32>(c, e1 + 16), S::bufferResEntry.at(sky, 1));
    // Buffer 0 had no parked entry, so the cache is left empty for its data to be made.
    EXPECT_EQ(ld<u32>(c, cache() + 4), 0u);
    st<u32>(c, cache() + 4, e0);
    setup(0x1);
    EXPECT_EQ(S::currentBuffer.get(c, sky), 1);
    // The second turn brings e1 back from its parking place, which is emptied below so that the
    // entry is held in one place only.
    EXPECT_EQ(ld<u32>(c, cache() + 4), e1);
    EXPECT_EQ(ld<u32>(c, e1 + 16), cache() + 4);
    EXPECT_EQ(S::bufferResEntry.get(c, sky, 0), e0);
    EXPECT_EQ(ld<u32>(c, e0 + 16), S::bufferResEntry.at(sky, 0));
    EXPECT_EQ(S::bufferResEntry.get(c, sky, 1), 0u);
    EXPECT_EQ(w(4), 0x2000u);  // buffer 1's position array
}

// Without a cache there is nothing to exchange, so the current index must stay at 0. Moving it
// would separate the index from the entries.
TEST_F(PTankSprite2dSetupTest, NoCacheNoRotation) {
    S::doubleBuffered.set(c, sky, 1);
    S::lastBuffer.set(c, sky, 1);
    refuse_cache = true;
    for (u32 i = 0; i < 12; i++) st<u32>(c, rec + 4 * i, 0x55);
    setup(0x1);
    EXPECT_EQ(S::currentBuffer.get(c, sky), 0);
    // The junk is gone: a failed resize still switches every output off.
    for (u32 i = 0; i < 12; i++) EXPECT_EQ(w(i), 0u) << i;
}
