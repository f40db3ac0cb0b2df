// The pipe registry, its plug-in and the pipeline builders, over a
// recording fake of the pipeline and node calls.
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

using R = PDSRegistry;
using E = PDSRegistryEntry;

constexpr u32 REG = 0x00A90000, DESC = 0x00A90100, TPL = 0x00A91000, CODE = 0x00A92000, DEF = 0x00A92100,
              PIPES = 0x00A93000, NODE = 0x00A94000;

class PdsTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // Pipelines are 64-byte records handed out in turn.
        fake(
            addr_of::RxPipelineCreate,
            [this](EeCtx* c) {
                u32 p = PIPES + 64 * next_pipe++;
                for (u32 k = 0; k < 64; k += 4) wr32(c, p + k, 0);
                ret(c, pipe_fails ? 0u : p);
            },
            "RxPipelineCreate");
        for (u32 a : {addr_of::RxPipelineLock, addr_of::RxLockedPipeUnlock})
            fake(a, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::RxLockedPipeAddFragment, [](EeCtx* c) { ret(c, arg(c, 0)); });
        put_words(DEF, {0x3B0000});
        for (u32 a : {addr_of::RxNodeDefinitionGetPS2AllMat, addr_of::RxNodeDefinitionGetPS2All})
            fake(a, [](EeCtx* c) { ret(c, DEF); });
        fake(addr_of::RxPipelineFindNodeByName, [](EeCtx* c) { ret(c, NODE); });
        for (u32 a :
             {addr_of::RxPipelineNodePS2AllMatGenerateCluster, addr_of::RxPipelineNodePS2AllMatSetLineVUBufferSizes,
              addr_of::RxPipelineNodePS2AllMatSetTriangleVUBufferSizes,
              addr_of::RxPipelineNodePS2AllMatSetPointListVUBufferSize, addr_of::RxPipelineNodePS2AllMatSetVU1CodeArray,
              addr_of::RxPipelineNodePS2AllGroupMeshes, addr_of::_rxPipelineDestroy})
            fake(a);
        for (u32 a : {addr_of::RxPipelineNodePS2AllMatSetVIFOffset, addr_of::RxPipelineNodePS2AllMatSetCallBack,
                      addr_of::RxPipelineNodePS2AllSetCallBack})
            fake(a, [](EeCtx* c) { ret(c, arg(c, 0)); });
        put_words(PDS_PRIM_JUMP_TABLE, {PDS_MAT_CREATE_LINE, PDS_MAT_CREATE_TRI, PDS_MAT_CREATE_POINT,
                                         PDS_MAT_CREATE_ERROR, PDS_MAT_CREATE_TRI, 0x000F3400, PDS_MAT_CREATE_TRI});
        fake(0x000F3400, [](EeCtx* c) { ret(c, 0xDEADu); }, "elsewhere");
        put_words(CODE, {0xC0DE, 3});
    }
    // A material template with `clusters` clusters and primitive type t.
    u32 mat_template(u32 at, u32 clusters, u32 t) {
        for (u32 k = 0; k < 132; k += 4) wr32(c, at + k, 0);
        put_words(at, {0x11, 0x22});
        for (u32 k = 0; k < clusters; k++) put_words(at + 8 + 8 * k, {0xC100 + k, 0xB000 + k});
        put_words(at + 88, {t, 5, 6, 7, 0x3F0, CODE, 0xCB1, 0xCB2, 0xCB3, 0xCB4, 0xCB5});
        return at;
    }
    u32 obj_template(u32 at) {
        put_words(at, {0x33, 0x44, 0xCA1, 0xCA2, 0x7777});
        return at;
    }
    bool add(u32 reg, u32 tpl, u32 mat_id, u32 id, u32 kind) {
        put_words(DESC, {tpl, mat_id, id, kind, 0});
        return call<u32>(c, 0, PDSRegistryAddPipe, reg, DESC) == reg;
    }
    u32 pipe_of(u32 reg, u32 id) {
        u32 e = call<u32>(c, 0, PDSRegistryGetPipe, reg, id);
        return e ? E::pipeline.get(c, e) : 0;
    }
    u32 next_pipe = 0;
    bool pipe_fails = false;
};

TEST_F(PdsTest, CapacitiesGrowByDoubling) {
    call(c, 0, PDSRegistrySetup, REG, 0);
    EXPECT_EQ(R::capacity.get(c, REG), 9);
    EXPECT_EQ(allocs.back(), (std::pair<u32, u32>{180, RPPDS_REGISTRY_HINT}));
    call(c, 0, PDSRegistryEmpty, REG);
    EXPECT_EQ(bytes(REG, 16), std::vector<u8>(16, 0));
    call(c, 0, PDSRegistrySetup, REG, 7);
    std::vector<s32> caps;
    for (u32 id = 1; id <= 15; id++) {
        ASSERT_TRUE(add(REG, TPL, 0, id, 1));
        caps.push_back(R::capacity.get(c, REG));
    }
    EXPECT_EQ(caps[6], 7);
    EXPECT_EQ(caps[7], 14);
    EXPECT_EQ(caps[13], 14);
    EXPECT_EQ(caps[14], 28);
    for (u32 id = 1; id <= 15; id++) EXPECT_EQ(E::pipeID.get(c, R::entries.get(c, REG) + 20 * (id - 1)), id);
    EXPECT_FALSE(add(REG, TPL, 0, 4, 1));
    EXPECT_EQ(error(), (RwError{RPPDS_PLUGIN, 2}));
    EXPECT_EQ(R::count.get(c, REG), 15);
    // A registry whose array could not be made takes nothing.
    alloc_budget = 0;
    call(c, 0, PDSRegistrySetup, REG + 32, 4);
    EXPECT_EQ(R::capacity.get(c, REG + 32), 0);
    EXPECT_FALSE(add(REG + 32, TPL, 0, 1, 1));
}

TEST_F(PdsTest, TwoPassBuildGroupsObjectsWithLaterMaterials) {
    call(c, 0, PDSRegistrySetup, REG, 4);
    u32 obj = obj_template(TPL + 0x100), obj0 = obj_template(TPL + 0x200);
    ASSERT_TRUE(add(REG, obj, 0x10, 0x20, 2));  // before its material pipe
    ASSERT_TRUE(add(REG, obj0, 0, 0x21, 2));
    ASSERT_TRUE(add(REG, mat_template(TPL, 1, 1), 0, 0x10, 1));
    ASSERT_TRUE(add(REG, TPL, 0, 0x30, 9));  // another kind: never built
    EXPECT_EQ(pipe_of(REG, 0x10), 0u);
    call(c, 0, PDSRegistryCreatePipes, REG);
    u32 mat = pipe_of(REG, 0x10);
    ASSERT_NE(mat, 0u);
    EXPECT_EQ(mat, PIPES);  // built first
    EXPECT_EQ(RpPDSObjPipeTemplate::matPipe.get(c, obj), mat);
    EXPECT_EQ(RpPDSObjPipeTemplate::matPipe.get(c, obj0), 0u);
    EXPECT_EQ(RxPipelinePDS::pluginData.get(c, pipe_of(REG, 0x20)), 0x20u);
    EXPECT_EQ(RxPipelinePDS::pluginId.get(c, pipe_of(REG, 0x20)), 0x33u);
    EXPECT_EQ(pipe_of(REG, 0x30), 0u);
    EXPECT_EQ(error(), NO_ERROR);
    // After the build: pipes are made at once; an unknown kind reports 1;
    // an object whose material pipe is unknown keeps its template word.
    u32 late = obj_template(TPL + 0x300);
    ASSERT_TRUE(add(REG, late, 0x99, 0x40, 2));
    EXPECT_EQ(RpPDSObjPipeTemplate::matPipe.get(c, late), 0x7777u);
    EXPECT_NE(pipe_of(REG, 0x40), 0u);
    EXPECT_TRUE(add(REG, TPL, 0, 0x41, 5));
    EXPECT_EQ(error(), (RwError{RPPDS_PLUGIN, 1}));
    call(c, 0, PDSRegistryEmpty, REG);
    EXPECT_EQ(calls_to(addr_of::_rxPipelineDestroy).size(), 4u);
}

TEST_F(PdsTest, PluginOpensBuildAndLastCloseEmpties) {
    for (u32 a : {addr_of::RwEngineRegisterPlugin, addr_of::RpMaterialRegisterPlugin, addr_of::RpAtomicRegisterPlugin,
                  addr_of::RpWorldSectorRegisterPlugin, addr_of::RpMaterialSetStreamRightsCallBack,
                  addr_of::RpAtomicSetStreamRightsCallBack, addr_of::RpWorldSectorSetStreamRightsCallBack})
        fake(a);
    EXPECT_EQ(call<u32>(c, 0, RpPDSPluginAttach, 0), 1u);
    EXPECT_EQ(R::capacity.get(c, PDSPipeRegistry), 9);
    EXPECT_EQ(PDSRegistryInitSize.get(c), 0);
    EXPECT_EQ(calls_to(addr_of::RpMaterialSetStreamRightsCallBack)[0].a[1], addr_of::PDSMaterialRightsCallBack);
    put_words(DESC, {mat_template(TPL, 0, 1), 0, 0x1002E, 1, 0});
    EXPECT_EQ(call<u32>(c, 0, RpPDSRegisterPipe, DESC), DESC);
    EXPECT_EQ(call<u32>(c, 0, RpPDSGetPipe, 0x1002E), 0u);  // not built yet
    call(c, 0, PDSPluginOpen, RW_ENGINE, 0, 0);
    call(c, 0, PDSPluginOpen, RW_ENGINE, 0, 0);
    u32 pipe = call<u32>(c, 0, RpPDSGetPipe, 0x1002E);
    EXPECT_NE(pipe, 0u);
    u32 mat = 0x00A95000;
    EXPECT_EQ(call<u32>(c, 0, PDSMaterialRightsCallBack, mat, 0, 0, 0x1002E), 1u);
    EXPECT_EQ(ld<u32>(c, mat + 8), pipe);
    call(c, 0, PDSWorldSectorRightsCallBack, mat, 0, 0, 0x5555);
    EXPECT_EQ(ld<u32>(c, mat + 124), 0u);
    call(c, 0, PDSPluginClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, RpPDSGetPipe, 0x1002E), pipe);
    call(c, 0, PDSPluginClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(bytes(PDSPipeRegistry, 16), std::vector<u8>(16, 0));
    // Registering again sets the registry up with the attach capacity.
    call(c, 0, RpPDSRegisterPipe, DESC);
    EXPECT_EQ(R::capacity.get(c, PDSPipeRegistry), 9);
}

TEST_F(PdsTest, MaterialBuilderFollowsItsTemplate) {
    struct Case {
        u32 clusters, prim, buffer_call;
        bool error;
    } cases[] = {{0, 0, addr_of::RxPipelineNodePS2AllMatSetLineVUBufferSizes, false},
                 {10, 1, addr_of::RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, false},
                 {3, 2, addr_of::RxPipelineNodePS2AllMatSetPointListVUBufferSize, false},
                 {1, 3, 0, true},
                 {1, 7, 0, true},
                 {1, 0xFFFFFFFF, 0, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.prim);
        calls.clear();
        u32 p = call<u32>(c, 0, RpPDSSkyMatPipeCreate, mat_template(TPL, k.clusters, k.prim));
        ASSERT_NE(p, 0u);
        EXPECT_EQ(RxPipelinePDS::pluginId.get(c, p), 0x11u);
        EXPECT_EQ(RxPipelinePDS::pluginData.get(c, p), 0x22u);
        auto cl = calls_to(addr_of::RxPipelineNodePS2AllMatGenerateCluster);
        ASSERT_EQ(cl.size(), k.clusters);
        if (k.clusters) {
            EXPECT_EQ(cl.back().a[1], 0xC100u + k.clusters - 1);
            EXPECT_EQ(cl.back().a[2], 0xB000u + k.clusters - 1);
        }
        if (k.buffer_call) {
            auto b = calls_to(k.buffer_call);
            ASSERT_EQ(b.size(), 1u);
            EXPECT_EQ(b[0].a[0], NODE);
            EXPECT_EQ(b[0].a[1], 5u);
        }
        EXPECT_EQ(error(), k.error ? (RwError{RPPDS_PLUGIN, 0}) : NO_ERROR);
        auto cb = calls_to(addr_of::RxPipelineNodePS2AllMatSetCallBack);
        ASSERT_EQ(cb.size(), 5u);
        EXPECT_EQ(cb[4].a[1], 5u);
        EXPECT_EQ(cb[4].a[2], 0xCB5u);
        EXPECT_EQ(calls_to(addr_of::RxPipelineNodePS2AllMatSetVU1CodeArray)[0].a[1], 0xC0DEu);
        EXPECT_EQ(calls_to(addr_of::RxPipelineNodePS2AllMatSetVIFOffset)[0].a[1], 0x3F0u);
    }
    // A table word that is none of the labels continues there.
    calls.clear();
    call(c, 0, RpPDSSkyMatPipeCreate, mat_template(TPL, 0, 5));
    EXPECT_EQ(calls_to(0x000F3400).size(), 1u);
    // A pipeline that cannot be made gives 0.
    pipe_fails = true;
    EXPECT_EQ(call<u32>(c, 0, RpPDSSkyMatPipeCreate, mat_template(TPL, 0, 1)), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpPDSSkyObjPipeCreate, obj_template(TPL)), 0u);
}

TEST_F(PdsTest, ObjectBuilderSetsCallbacksAndGrouping) {
    u32 p = call<u32>(c, 0, RpPDSSkyObjPipeCreate, obj_template(TPL));
    ASSERT_NE(p, 0u);
    auto cb = calls_to(addr_of::RxPipelineNodePS2AllSetCallBack);
    ASSERT_EQ(cb.size(), 2u);
    EXPECT_EQ(cb[0].a[1], 1u);
    EXPECT_EQ(cb[1].a[2], 0xCA2u);
    EXPECT_EQ(calls_to(addr_of::RxPipelineNodePS2AllGroupMeshes)[0].a[1], 0x7777u);
    EXPECT_EQ(RxPipelinePDS::pluginData.get(c, p), 0x44u);
}

}  // namespace
