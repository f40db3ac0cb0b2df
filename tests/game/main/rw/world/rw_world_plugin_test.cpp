// The world plugin's attach and modules, the world pipelines, the default
// pipeline setters, the registration forwarders of the five classes, the
// world-object registration and module, and engine stop with objects left.
#include "support/game/main/rw/world/world_fixture.h"

namespace {

// Exercises the world plugin through emulated calls: a test puts fakes in place of the engine
// functions underneath, calls an entry point with call, then checks the return value, the recorded
// calls and the engine's memory words. The first tests cover attach and pipeline open, where one
// step at a time is made to fail. The middle ones cover the pipeline setters and the thin
// forwarders in front of the plugin registries. The last ones register the world-object extensions
// and close the modules while a clump, an atomic and a light are still in a world. Tests without
// fakes for a function rely on the modules the fixture has already opened.
class WorldPluginTest : public WorldFixture {};

TEST_F(WorldPluginTest, AttachMakesEveryRegistrationAndFailsOnAnyOne) {
    // Pass 0 refuses nothing, since the counter starts at 1; passes 1 to 8 refuse one registration
    // each, the last being the eighth.
    for (int refuse = 0; refuse <= 8; refuse++) {
        int n = 0;
        std::vector<u32> ids;
        // Records the plugin id, the second argument, and answers with a distinct offset per call.
        // With refuse at 3 the answers run 16, 32, -1, 64 and so on up to 128.
        fake(addr_of::RwEngineRegisterPlugin, [&](EeCtx* c) {
            ids.push_back(arg(c, 1));
            ret(c, ++n == refuse ? -1 : 16 * n);
        });
        // Both extension registrations succeed here, so the result of the attach depends only on
        // the refused registration.
        fake(addr_of::_rpWorldObjRegisterExtensions, [](EeCtx* c) { ret(c, 1u); });  // the extension registrations
        fake(addr_of::_rpClumpRegisterExtensions, [](EeCtx* c) { ret(c, 1u); });
        calls.clear();
        EXPECT_EQ(call<u32>(c, 0, RpWorldPluginAttach), refuse == 0 ? 1u : 0u) << refuse;
        // The whole list is expected on every pass, so a refused registration must not cut the
        // sequence short. The order matters too: 0x50A comes before 0x507.
        EXPECT_EQ(ids, (std::vector<u32>{0x501, 0x502, 0x503, 0x504, 0x505, 0x50A, 0x507, 0x50B})) << refuse;
        // The world-object extensions are registered only once all eight engine registrations have
        // succeeded.
        EXPECT_EQ(calls_to(addr_of::_rpWorldObjRegisterExtensions).size(), refuse == 0 ? 1u : 0u) << refuse;
    }
}

// A failing step of the pipeline open releases in the close's order.
TEST_F(WorldPluginTest, PipelineOpenFailureReleasesInCloseOrder) {
    // Listed in the order the open runs them; the expected sequence below is built from a prefix
    // of this array.
    const u32 opens[4] = {addr_of::_rpCreatePlatformMaterialPipelines, addr_of::_rpCreatePlatformAtomicPipelines,
                          addr_of::_rpCreatePlatformWorldSectorPipelines, addr_of::_rwfastIm3DPipesOpen};
    // Exactly the reverse of the open order, so what was opened last is closed first.
    const std::vector<u32> close_order = {
        addr_of::_rwfastIm3DPipesClose, addr_of::_rpDestroyPlatformWorldSectorPipelines,
        addr_of::_rpDestroyPlatformAtomicPipelines, addr_of::_rpDestroyPlatformMaterialPipelines};
    for (int k = 0; k < 4; k++) {
        // Step k answers 0 and the other three answer 1, so k is the only point of failure.
        for (int i = 0; i < 4; i++) fake(opens[i], [=](EeCtx* c) { ret(c, i == k ? 0u : 1u); });
        // Fills the nine pipeline words at offsets 60 to 92 with a nonzero marker, so the zeros
        // checked after the call can only come from the failed open clearing them.
        for (u32 a = PIPE_P + 60; a <= PIPE_P + 92; a += 4) wr32(c, a, 0xEE);
        calls.clear();
        EXPECT_EQ(call<u32>(c, 0, _rpWorldPipelineOpen), 0u);
        std::vector<u32> seq;
        for (auto& f : calls) seq.push_back(f.addr);
        // The steps up to and including the failing one, then all four closes, even for steps that
        // were never reached. For k = 1 that is the material open, the atomic open and the four
        // closes, six calls in all.
        std::vector<u32> want(opens, opens + k + 1);
        want.insert(want.end(), close_order.begin(), close_order.end());
        EXPECT_EQ(seq, want) << k;
        for (u32 a = PIPE_P + 60; a <= PIPE_P + 92; a += 4) EXPECT_EQ(rd32(c, a), 0u);
        // The fakes still fail at step k, so the module open fails through its pipeline open and
        // must leave the open count as it was.
        s32 count = rpWorldModuleOpenCount.get(c);
        EXPECT_EQ(call<u32>(c, 0, _rpWorldModuleOpen, RW_ENGINE, OFF_WORLD, 12), 0u);
        EXPECT_EQ(rpWorldModuleOpenCount.get(c), count);
    }
}

TEST_F(WorldPluginTest, DefaultPipelineSetters) {
    struct Case {
        void (*set)(EeCtx*);
        // platform is the offset of the slot holding the platform's own pipeline, store that of
        // the current default. In each row the two lie 24 bytes apart, as with 88 and 64.
        u32 platform, store;
    } cases[] = {{RpWorldSetDefaultSectorPipeline, 88, 64}, {RpAtomicSetDefaultPipeline, 84, 60},
                 {RpMaterialSetDefaultPipeline, 92, 68}};
    for (const Case& k : cases) {
        // The value carries the slot's offset, 0xA058 for offset 88, so a setter that reads
        // another class's slot shows up.
        wr32(c, PIPE_P + k.platform, 0xA000 + k.platform);
        // A null pipeline selects the platform's one, which is both stored and returned; a nonnull
        // one is stored and returned as given.
        EXPECT_EQ(call<u32>(c, 0, k.set, 0u), 0xA000 + k.platform);
        EXPECT_EQ(rd32(c, PIPE_P + k.store), 0xA000 + k.platform);
        EXPECT_EQ(call<u32>(c, 0, k.set, 0x1234u), 0x1234u);
        EXPECT_EQ(rd32(c, PIPE_P + k.store), 0x1234u);
    }
    // After the world module opened: an empty list of worlds, one open.
    u32 g = RW_ENGINE + OFF_WORLD;
    // An empty circular list: both link words hold the address of the list head itself, at g + 4.
    EXPECT_EQ(rd32(c, g + 4), g + 4);
    EXPECT_EQ(rd32(c, g + 8), g + 4);
    EXPECT_EQ(rpWorldModuleOpenCount.get(c), 1);
    EXPECT_EQ(rpSectorOpenCount.get(c), 1);
}

// Each of the 28 entry points passes its arguments after its class's
// registry, or answers 1.
TEST_F(WorldPluginTest, RegistrationForwarders) {
    // registry is the address expected as the first forwarded argument, and args counts the
    // caller's arguments that follow it. An op of 0 marks an entry point that calls nothing and
    // answers 1.
    struct Row {
        const char* name;
        u32 addr, registry, op;
        int args;
    };
    const Row rows[] = {
        {"RpAtomicRegisterPlugin", addr_of::RpAtomicRegisterPlugin, rpAtomicRegistry,
         addr_of::_rwPluginRegistryAddPlugin, 5},
        {"RpAtomicRegisterPluginStream", addr_of::RpAtomicRegisterPluginStream, rpAtomicRegistry,
         addr_of::_rwPluginRegistryAddPluginStream, 4},
        {"RpAtomicSetStreamAlwaysCallBack", addr_of::RpAtomicSetStreamAlwaysCallBack, rpAtomicRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2},
        {"RpAtomicSetStreamRightsCallBack", addr_of::RpAtomicSetStreamRightsCallBack, rpAtomicRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmRightsCB, 2},
        {"RpAtomicGetPluginOffset", addr_of::RpAtomicGetPluginOffset, rpAtomicRegistry,
         addr_of::_rwPluginRegistryGetPluginOffset, 1},
        {"RpAtomicValidatePlugins", addr_of::RpAtomicValidatePlugins, 0, 0, 0},
        {"RpClumpRegisterPlugin", addr_of::RpClumpRegisterPlugin, rpClumpRegistry, addr_of::_rwPluginRegistryAddPlugin,
         5},
        {"RpClumpRegisterPluginStream", addr_of::RpClumpRegisterPluginStream, rpClumpRegistry,
         addr_of::_rwPluginRegistryAddPluginStream, 4},
        {"RpClumpSetStreamAlwaysCallBack", addr_of::RpClumpSetStreamAlwaysCallBack, rpClumpRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2},
        {"RpClumpGetPluginOffset", addr_of::RpClumpGetPluginOffset, rpClumpRegistry,
         addr_of::_rwPluginRegistryGetPluginOffset, 1},
        {"RpClumpValidatePlugins", addr_of::RpClumpValidatePlugins, 0, 0, 0},
        {"RpLightRegisterPlugin", addr_of::RpLightRegisterPlugin, rpLightRegistry, addr_of::_rwPluginRegistryAddPlugin,
         5},
        {"RpLightRegisterPluginStream", addr_of::RpLightRegisterPluginStream, rpLightRegistry,
         addr_of::_rwPluginRegistryAddPluginStream, 4},
        {"RpLightSetStreamAlwaysCallBack", addr_of::RpLightSetStreamAlwaysCallBack, rpLightRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2},
        {"RpLightGetPluginOffset", addr_of::RpLightGetPluginOffset, rpLightRegistry,
         addr_of::_rwPluginRegistryGetPluginOffset, 1},
        {"RpLightValidatePlugins", addr_of::RpLightValidatePlugins, 0, 0, 0},
        {"RpWorldSectorRegisterPlugin", addr_of::RpWorldSectorRegisterPlugin, rpWorldSectorRegistry,
         addr_of::_rwPluginRegistryAddPlugin, 5},
        {"RpWorldSectorRegisterPluginStream", addr_of::RpWorldSectorRegisterPluginStream, rpWorldSectorRegistry,
         addr_of::_rwPluginRegistryAddPluginStream, 4},
        {"RpWorldSectorSetStreamAlwaysCallBack", addr_of::RpWorldSectorSetStreamAlwaysCallBack, rpWorldSectorRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2},
        {"RpWorldSectorSetStreamRightsCallBack", addr_of::RpWorldSectorSetStreamRightsCallBack, rpWorldSectorRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmRightsCB, 2},
        {"RpWorldSectorGetPluginOffset", addr_of::RpWorldSectorGetPluginOffset, rpWorldSectorRegistry,
         addr_of::_rwPluginRegistryGetPluginOffset, 1},
        {"RpWorldSectorValidatePlugins", addr_of::RpWorldSectorValidatePlugins, 0, 0, 0},
        {"RpWorldRegisterPlugin", addr_of::RpWorldRegisterPlugin, rpWorldRegistry, addr_of::_rwPluginRegistryAddPlugin,
         5},
        {"RpWorldRegisterPluginStream", addr_of::RpWorldRegisterPluginStream, rpWorldRegistry,
         addr_of::_rwPluginRegistryAddPluginStream, 4},
        {"RpWorldSetStreamAlwaysCallBack", addr_of::RpWorldSetStreamAlwaysCallBack, rpWorldRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, 2},
        {"RpWorldSetStreamRightsCallBack", addr_of::RpWorldSetStreamRightsCallBack, rpWorldRegistry,
         addr_of::_rwPluginRegistryAddPlgnStrmRightsCB, 2},
        {"RpWorldGetPluginOffset", addr_of::RpWorldGetPluginOffset, rpWorldRegistry,
         addr_of::_rwPluginRegistryGetPluginOffset, 1},
        {"RpWorldValidatePlugins", addr_of::RpWorldValidatePlugins, 0, 0, 0},
    };
    // The registry functions answer -7, which no forwarder would produce by itself, so getting it
    // back proves that the result is passed through unchanged.
    for (u32 op : {addr_of::_rwPluginRegistryAddPlugin, addr_of::_rwPluginRegistryAddPluginStream,
                   addr_of::_rwPluginRegistryAddPlgnStrmlwysCB, addr_of::_rwPluginRegistryAddPlgnStrmRightsCB,
                   addr_of::_rwPluginRegistryGetPluginOffset})
        fake(op, [](EeCtx* c) { ret(c, -7); });
    for (const Row& r : rows) {
        calls.clear();
        // Five arguments are passed whatever the row needs; only the first r.args of them are
        // checked.
        s32 got = call<s32>(c, 0, r.addr, 11u, 12u, 13u, 14u, 15u);
        if (r.op == 0) {
            EXPECT_EQ(got, 1) << r.name;
            EXPECT_TRUE(calls.empty()) << r.name;
            continue;
        }
        EXPECT_EQ(got, -7) << r.name;
        // An assert rather than an expect, because the lines below index calls[0] and must not run
        // on an empty list.
        ASSERT_EQ(calls.size(), 1u) << r.name;
        EXPECT_EQ(calls[0].addr, r.op) << r.name;
        EXPECT_EQ((u32)calls[0].a[0], r.registry) << r.name;
        // The caller's arguments move up one place to make room for the registry. For a stream
        // registration with 4 arguments, a[1] to a[4] hold 11 to 14.
        for (int i = 0; i < r.args; i++) EXPECT_EQ((u32)calls[0].a[1 + i], 11u + (u32)i) << r.name;
    }
}

// The registries are not faked here, which shows that each class keeps its own: the same id
// registers for atomics and for clumps, while lights, where it was never added, answer -1 both to
// the offset lookup and to the stream registration, which needs the plugin to be registered first.
TEST_F(WorldPluginTest, RealRegistrationsPerClass) {
    s32 a = call<s32>(c, 0, RpAtomicRegisterPlugin, 4, 0x7701, 0u, 0u, 0u);
    EXPECT_GE(a, 0);
    EXPECT_GE(call<s32>(c, 0, RpClumpRegisterPlugin, 4, 0x7701, 0u, 0u, 0u), 0);
    EXPECT_EQ(call<s32>(c, 0, RpAtomicGetPluginOffset, 0x7701), a);
    EXPECT_EQ(call<s32>(c, 0, RpLightGetPluginOffset, 0x7701), -1);
    EXPECT_EQ(call<s32>(c, 0, RpLightRegisterPluginStream, 0x7701, 0u, 0u, 0u), -1);
}

// Twenty-one registrations whatever fails, then the pipe attach.
TEST_F(WorldPluginTest, WorldObjectRegistrations) {
    for (int refuse : {0, 4}) {
        int n = 0;
        // One counter is shared by all the fakes below, so refuse picks the n-th registration
        // overall, whichever class it belongs to.
        auto counter = [&](EeCtx* c) { ret(c, ++n == refuse ? -1 : 8); };
        for (u32 a : {addr_of::RwEngineRegisterPlugin, addr_of::RwCameraRegisterPlugin, addr_of::RpAtomicRegisterPlugin,
                      addr_of::RpClumpRegisterPlugin, addr_of::RpLightRegisterPlugin, addr_of::RpGeometryRegisterPlugin,
                      addr_of::RpWorldSectorRegisterPlugin, addr_of::RpGeometryRegisterPluginStream,
                      addr_of::RpWorldSectorRegisterPluginStream, addr_of::RpAtomicRegisterPluginStream,
                      addr_of::RpWorldRegisterPlugin, addr_of::RpWorldRegisterPluginStream,
                      addr_of::RpMaterialRegisterPlugin, addr_of::RpMaterialRegisterPluginStream})
            fake(a, counter);
        calls.clear();
        EXPECT_EQ(call<u32>(c, 0, _rpWorldObjRegisterExtensions), refuse ? 0u : 1u);
        // Fourteen functions are faked but 21 calls are expected, so some of them are called more
        // than once. The count stays the same when the fourth call fails.
        EXPECT_EQ(n, 21);
        // The fourth registration is the one whose result becomes the clump's extension offset. It
        // is stored even on failure, so the offset then reads -1.
        EXPECT_EQ(_rpClumpWorldExtOffset.get(c), refuse == 4 ? -1 : 8);
    }
}

TEST_F(WorldPluginTest, WorldObjectModuleAndStopWithObjectsLeft) {
    u32 g = RW_ENGINE + OFF_WORLDOBJ;
    EXPECT_EQ(rwRenderFrame.get(c), 1);
    EXPECT_EQ(rd32(c, g + 8), 0u);
    // A camera constructed and destroyed gets its own callbacks back.
    u32 cam = make_camera();
    EXPECT_EQ(RwCamera::beginUpdate.get(c, cam), addr_of::_rpCameraWorldBeginUpdate);
    // Objects tied into a world, then the engine stops in reverse order.
    u32 w = create_world({10, 10, 10, -10, -10, -10});
    u32 k = call<u32>(c, 0, RpClumpCreate);
    u32 a = call<u32>(c, 0, RpAtomicCreate);
    call(c, 0, RpAtomicSetFrame, a, make_frame());
    u32 geo = make_geometry();
    call(c, 0, RpAtomicSetGeometry, a, geo, 0u);
    // Geometries are reference counted: this drops the creator's reference and leaves the atomic
    // as the holder, so the check at the end covers a geometry that only the atomic keeps alive.
    call(c, 0, addr_of::RpGeometryDestroy, geo);
    call(c, 0, RpClumpAddAtomic, k, a);
    u32 l = call<u32>(c, 0, RpLightCreate, 0x80u);
    call(c, 0, _rwObjectHasFrameSetFrame, l, make_frame());
    call(c, 0, RpWorldAddClump, w, k);
    call(c, 0, RpWorldAddLight, w, l);
    // The frames have to be synchronised before the tie list is examined, as the ties to sectors
    // follow from the objects' updated positions.
    sync_frames();
    u32 s = rd32(c, w + RpWorld::rootSector.off);
    // An empty tie list points to its own head, so a different value proves that something is tied
    // to the root sector before the modules close.
    EXPECT_NE(rd32(c, s + RpWorldSector::tieList.off), s + RpWorldSector::tieList.off);
    // No object has been destroyed or taken out of the world at this point. The world-object
    // module closes first, then the world, light and clump modules, and each must cope with what
    // is left.
    call(c, 0, _rpWorldObjModuleClose, RW_ENGINE, OFF_WORLDOBJ, 12);
    EXPECT_EQ(rd32(c, g), 0u);
    EXPECT_EQ(rd32(c, g + 4), 0u);
    call(c, 0, _rpWorldModuleClose, RW_ENGINE, OFF_WORLD, 12);
    call(c, 0, _rpLightClose, RW_ENGINE, OFF_LIGHT, 4);
    call(c, 0, _rpClumpClose, RW_ENGINE, OFF_CLUMP, 8);
    // The atomic was never destroyed explicitly, so its geometry must have been released by one of
    // the closes above.
    EXPECT_TRUE(live_geometries.empty());
}

}  // namespace
