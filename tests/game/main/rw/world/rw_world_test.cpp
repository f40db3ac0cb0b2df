// Worlds: creation and destruction, the sector boxes, registration and the
// sector lookup, locking and unlocking, instancing, the sector meshes and
// their material window, and rendering through the frustum list.
#include "support/game/main/rw/world/world_fixture.h"

namespace {

using W = RpWorld;
using S = RpWorldSector;

class WorldTest : public WorldFixture {
protected:
    const std::vector<float> BOX = {10, 20, 30, -10, -20, -30};
};

TEST_F(WorldTest, NewWorldHasOneSectorWithTheSharedEmptyMesh) {
    u32 w = create_world(BOX);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(W::type.get(c, w), 7);
    EXPECT_EQ(W::renderOrder.get(c, w), 2);
    EXPECT_EQ(W::currentClumpLink.get(c, w), w + W::clumpList);
    EXPECT_EQ(W::renderCallBack.get(c, w), addr_of::_rpSectorDefaultRenderCallBack);
    for (u32 head : {W::clumpList, W::localLightList, W::directionalLightList}) EXPECT_EQ(rd32(c, w + head), w + head);
    u32 s = W::rootSector.get(c, w);
    EXPECT_EQ(S::type.get(c, s), -1);
    EXPECT_EQ(S::mesh.get(c, s), rpMeshEmptyHeader);
    EXPECT_EQ(bytes(s + S::boundingBox.off, 24), bytes(w + W::boundingBox.off, 24));
    EXPECT_EQ(bytes(s + S::tightBoundingBox.off, 24), bytes(w + W::boundingBox.off, 24));
    EXPECT_EQ(ld<float>(c, s + S::boundingBox.off + 16), -20.0f);
    EXPECT_EQ(S::matListWindowBase.get(c, s), 0);
    EXPECT_EQ(call<u32>(c, 0, RpWorldSectorGetWorld, s), w);
    // One sector walked, the registration found, then everything released.
    std::vector<u32> seen;
    fake(0x000F5000, [&](EeCtx* c) { seen.push_back(arg(c, 0)); ret(c, arg(c, 0)); });
    call(c, 0, RpWorldForAllWorldSectors, w, 0x000F5000u, 0u);
    EXPECT_EQ(seen, std::vector<u32>{s});
    EXPECT_EQ(call<u32>(c, 0, RpWorldDestroy, w), 1u);
    EXPECT_TRUE(live_blocks.empty());
    EXPECT_EQ(call<u32>(c, 0, RpWorldSectorGetWorld, s), 0u);
}

TEST_F(WorldTest, CreationFailuresLeaveNothing) {
    for (int n : {1, 2}) {
        alloc_calls = 0;
        fail_alloc_at = n;
        EXPECT_EQ(create_world(BOX), 0u) << n;
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000013}));
        EXPECT_TRUE(live_blocks.empty()) << n;
    }
}

// A world constructor that fails has been undone by the registry: the
// world goes without its destructors.
TEST_F(WorldTest, FailingConstructorFailsTheCreation) {
    constexpr u32 CTOR = 0x000F5010, DTOR = 0x000F5020;
    fake(CTOR, [](EeCtx* c) { ret(c, 0u); });
    fake(DTOR, [](EeCtx* c) { ret(c, arg(c, 0)); });
    ASSERT_GE(call<s32>(c, 0, RpWorldSectorRegisterPlugin, 4, 0x777, CTOR, DTOR, 0u), 0);
    EXPECT_EQ(create_world(BOX), 0u);
    EXPECT_TRUE(calls_to(DTOR).empty());
    EXPECT_TRUE(live_blocks.empty());
}

// A one-plane tree on y: left value 10, right value 8, box y 0 to 20.
TEST_F(WorldTest, SectorBoxesFollowThePlaneValues) {
    u32 w = SCRATCH, plane = SCRATCH + 0x200, l = SCRATCH + 0x300, r = SCRATCH + 0x400;
    std::vector<float> box = {5, 20, 7, -5, 0, -7};
    for (u32 i = 0; i < 6; i++) st<float>(c, w + W::boundingBox.off + 4 * i, box[i]);
    W::rootSector.set(c, w, plane);
    put_words(plane, {4, float_bits(9), l, r, float_bits(10), float_bits(8)});
    S::type.set(c, l, -1);
    S::type.set(c, r, -1);
    EXPECT_EQ(call<u32>(c, 0, _rpWorldSetupSectorBoundingBoxes, w), w);
    auto b = [&](u32 s, u32 i) { return ld<float>(c, s + S::boundingBox.off + 4 * i); };
    EXPECT_EQ((std::vector<float>{b(l, 0), b(l, 1), b(l, 2), b(l, 3), b(l, 4), b(l, 5)}),
              (std::vector<float>{5, 10, 7, -5, 0, -7}));
    EXPECT_EQ((std::vector<float>{b(r, 0), b(r, 1), b(r, 2), b(r, 3), b(r, 4), b(r, 5)}),
              (std::vector<float>{5, 20, 7, -5, 8, -7}));
    // The smallest box around both tight boxes.
    for (u32 i = 0; i < 6; i++) {
        st<float>(c, l + S::tightBoundingBox.off + 4 * i, (float)(i < 3 ? 1 : -1));
        st<float>(c, r + S::tightBoundingBox.off + 4 * i, (float)(i < 3 ? 2 + i : 0));
    }
    GuestFrame f(c, 24);
    call(c, 0, _rpWorldFindBBox, w, f.addr());
    std::vector<float> got;
    for (u32 i = 0; i < 6; i++) got.push_back(ld<float>(c, f.addr(4 * i)));
    EXPECT_EQ(got, (std::vector<float>{2, 3, 4, -1, -1, -1}));
}

// Triangles go to the build mesh with their material and the positions of
// its texture, raster and pipeline among the distinct ones.
TEST_F(WorldTest, MeshBuildIndexesDistinctTexturesRastersAndPipelines) {
    u32 t = make_texture(0xAA);
    u32 m0 = make_material(t, 0x11), m1 = make_material(t, 0x22), m2 = make_material(0, 0x11);
    u32 w = create_world(BOX);
    u32 s = W::rootSector.get(c, w);
    u32 arr = call<u32>(c, 0, TRACK_ALLOC, 12u, 0u);
    put_words(arr, {m0, m1, m2});
    W::materials.set(c, w, arr);
    W::numMaterials.set(c, w, 3);
    u32 tris = call<u32>(c, 0, TRACK_ALLOC, 24u, 0u);
    put_words(tris, {0x00010000, 0x00000002, 0x00040003, 0x00010005, 0x00070006, 0x00020008});
    S::triangles.set(c, s, tris);
    S::numTriangles.set(c, s, 3);
    EXPECT_EQ(call<u32>(c, 0, RpWorldLock, w), w);
    EXPECT_EQ(S::mesh.get(c, s), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpWorldSectorForAllMeshes, s, 0u, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpWorldUnlock, w), w);
    ASSERT_EQ(added_triangles.size(), 3u);
    // {material, v0, v1, v2, material index, texture, raster, pipeline}
    auto row = [&](int i) { return std::vector<u32>(added_triangles[i].begin() + 1, added_triangles[i].end()); };
    EXPECT_EQ(row(0), (std::vector<u32>{m0, 0, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(row(1), (std::vector<u32>{m1, 3, 4, 5, 1, 0, 0, 1}));
    EXPECT_EQ(row(2), (std::vector<u32>{m2, 6, 7, 8, 2, 1, 1, 0}));
    EXPECT_NE(S::mesh.get(c, s), rpMeshEmptyHeader);
    EXPECT_EQ(rd32(c, S::mesh.get(c, s)), 0u);  // tri-list
    // A material index past the world's list fails the build.
    call(c, 0, RpWorldLock, w);
    st<u16>(c, tris + 6, 3);
    EXPECT_EQ(call<u32>(c, 0, RpWorldUnlock, w), 0u);
    EXPECT_EQ(S::mesh.get(c, s), 0u);
    // Tri-strips go through the strip method with its data word.
    st<u16>(c, tris + 6, 0);
    W::flags.set(c, w, 1);
    EXPECT_EQ(call<u32>(c, 0, RpWorldUnlock, w), w);
    EXPECT_EQ(rd32(c, S::mesh.get(c, s)), 1u);
    EXPECT_EQ(rd32(c, S::mesh.get(c, s) + 12), 0x5157u);
    call(c, 0, RpWorldDestroy, w);
    EXPECT_TRUE(live_blocks.empty());
}

// A failing generator leaves the sector without a header and the walk
// stops at that sector.
TEST_F(WorldTest, UnlockStopsAtTheFailingSector) {
    u32 w = create_world(BOX);
    u32 root = W::rootSector.get(c, w);
    // Three sectors under two planes; the middle one fails.
    u32 p1 = SCRATCH, p2 = SCRATCH + 0x40;
    u32 s[3] = {root, SCRATCH + 0x100, SCRATCH + 0x200};
    for (u32 i = 1; i < 3; i++) {
        S::type.set(c, s[i], -1);
        rpw_list_init(c, s[i] + S::tieList.off);
        rpw_list_init(c, s[i] + S::lightTieList.off);
    }
    S::numTriangles.set(c, s[1], 1);
    u32 tri = SCRATCH + 0x300;
    put_words(tri, {0, 0});
    S::triangles.set(c, s[1], tri);
    u32 arr = call<u32>(c, 0, TRACK_ALLOC, 4u, 0u);
    put_words(arr, {make_material()});
    W::materials.set(c, w, arr);
    W::numMaterials.set(c, w, 1);
    put_words(p1, {0, 0, s[0], p2, 0, 0});
    put_words(p2, {0, 0, s[1], s[2], 0, 0});
    W::rootSector.set(c, w, p1);
    call(c, 0, RpWorldLock, w);
    tri_list_result = 0;
    EXPECT_EQ(call<u32>(c, 0, RpWorldUnlock, w), 0u);
    EXPECT_EQ(S::mesh.get(c, s[0]), rpMeshEmptyHeader);
    EXPECT_EQ(S::mesh.get(c, s[1]), 0u);
    EXPECT_EQ(S::mesh.get(c, s[2]), 0u);
    W::rootSector.set(c, w, 0);
    EXPECT_EQ(call<u32>(c, 0, RpWorldLock, w), 0u);
    W::rootSector.set(c, w, root);
    call(c, 0, RpWorldDestroy, w);
}

TEST_F(WorldTest, InstanceMarksTheWorldAndRendersEverySectorOnce) {
    u32 w = create_world(BOX);
    rwCurrentWorld.set(c, w);
    u32 seen_flags = 0;
    constexpr u32 CB = 0x000F5030;
    fake(CB, [&](EeCtx* c) {
        seen_flags = W::flags.get(c, w);
        ret(c, arg(c, 0));
    });
    call(c, 0, RpWorldSetSectorRenderCallBack, w, CB);
    EXPECT_EQ(call<u32>(c, 0, RpWorldInstance, w), 1u);
    EXPECT_EQ(seen_flags, rpWORLDNATIVEINSTANCE);
    EXPECT_EQ(W::flags.get(c, w), rpWORLDNATIVE);
    EXPECT_EQ(call<u32>(c, 0, RpWorldInstance, w), 1u);
    EXPECT_EQ(calls_to(CB).size(), 1u);
    call(c, 0, RpWorldSetSectorRenderCallBack, w, 0u);
    EXPECT_EQ(call<u32>(c, 0, RpWorldGetSectorRenderCallBack, w), addr_of::_rpSectorDefaultRenderCallBack);
    call(c, 0, RpWorldDestroy, w);
}

TEST_F(WorldTest, DefaultSectorRenderChoosesThePipeline) {
    u32 w = create_world(BOX);
    u32 s = W::rootSector.get(c, w);
    rwCurrentWorld.set(c, w);
    wr32(c, PIPE_P + 64, 0xD0);
    EXPECT_EQ(call<u32>(c, 0, RpWorldSectorRender, s), s);
    EXPECT_TRUE(executed.empty());  // no triangles
    S::numTriangles.set(c, s, 1);
    std::vector<u32> pipes;
    fake(addr_of::RxPipelineExecute, [&](EeCtx* c) {
        pipes.push_back(arg(c, 0));
        ret(c, execute_result);
    });
    call(c, 0, RpWorldSectorRender, s);
    W::pipeline.set(c, w, 0xD1);
    call(c, 0, RpWorldSectorRender, s);
    S::pipeline.set(c, s, 0xD2);
    execute_result = 0;
    EXPECT_EQ(call<u32>(c, 0, RpWorldSectorRender, s), 0u);
    EXPECT_EQ(pipes, (std::vector<u32>{0xD0, 0xD1, 0xD2}));
    S::numTriangles.set(c, s, 0);
    call(c, 0, RpWorldDestroy, w);
}

// RpWorldSectorRender runs the default sector callback in place while the
// world names it and the table holds it there. From the same start, the
// sector rendered with the default in place and through a callback at
// another address that forwards to it leaves the same registers, with a
// sector drawn and one without triangles; a fake at the default's own
// address is called.
TEST_F(WorldTest, SectorRenderInPlaceLeavesWhatTheCallLeaves) {
    constexpr u32 FORWARD = 0x000F5040;
    fake(FORWARD, [](EeCtx* c) { _rpSectorDefaultRenderCallBack(c); });
    u32 w = create_world(BOX);
    u32 s = W::rootSector.get(c, w);
    rwCurrentWorld.set(c, w);
    wr32(c, PIPE_P + 64, 0xD0);
    std::vector<u32> pipes;
    fake(addr_of::RxPipelineExecute, [&](EeCtx* c) {
        pipes.push_back(arg(c, 0));
        ret(c, arg(c, 0) | 1u);
    });
    for (u16 tris : {1, 0}) {
        SCOPED_TRACE(tris);
        S::numTriangles.set(c, s, tris);
        u64 regs[2][32];
        for (int run = 0; run < 2; run++) {
            W::renderCallBack.set(c, w, run ? FORWARD : addr_of::_rpSectorDefaultRenderCallBack);
            for (int i = 1; i < 32; i++)
                if (i != R_SP) c->r[i].d[0] = 0x0101010101010101ull * (u64)i;
            EXPECT_EQ(call<u32>(c, 0x00123450, RpWorldSectorRender, s), s);
            for (int i = 0; i < 32; i++) regs[run][i] = c->r[i].d[0];
        }
        for (int i = 0; i < 32; i++) EXPECT_EQ(regs[0][i], regs[1][i]) << "register " << i;
    }
    EXPECT_EQ(pipes, (std::vector<u32>{0xD0, 0xD0}));
    EXPECT_EQ(calls_to(FORWARD).size(), 2u);
    W::renderCallBack.set(c, w, addr_of::_rpSectorDefaultRenderCallBack);
    fake(addr_of::_rpSectorDefaultRenderCallBack, [](EeCtx* c) { ret(c, 0x77u); });
    EXPECT_EQ(call<u32>(c, 0, RpWorldSectorRender, s), 0x77u);
    call(c, 0, RpWorldDestroy, w);
}

TEST_F(WorldTest, WalksOverClumpsAndMaterials) {
    u32 w = create_world(BOX);
    constexpr u32 CB = 0x000F5040;
    std::vector<u32> seen;
    u32 stop_at = 0;
    fake(CB, [&](EeCtx* c) {
        seen.push_back(arg(c, 0));
        ret(c, arg(c, 0) == stop_at ? 0u : arg(c, 0));
    });
    call(c, 0, RpWorldForAllMaterials, w, CB, 0u);
    call(c, 0, RpWorldForAllClumps, w, CB, 0u);
    EXPECT_TRUE(seen.empty());
    u32 arr = call<u32>(c, 0, TRACK_ALLOC, 12u, 0u);
    put_words(arr, {0x71, 0x72, 0x73});
    W::materials.set(c, w, arr);
    W::numMaterials.set(c, w, 3);
    stop_at = 0x72;
    EXPECT_EQ(call<u32>(c, 0, RpWorldForAllMaterials, w, CB, 0u), w);
    EXPECT_EQ(seen, (std::vector<u32>{0x71, 0x72}));
    call(c, 0, RpWorldDestroy, w);
}

}  // namespace
