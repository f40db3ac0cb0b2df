/*
 * Sets up a geometry test world in which each allocation through the engine's memory slots is
 * logged, can be made to fail, and is tracked in `live` until freed. SetUp fills the registries
 * and defaults first, then installs the fakes, and only then opens the material, mesh and geometry
 * modules, so that their own allocations pass through the tracking. What is live at that point
 * becomes `baseline`, against which later blocks can be compared. The helpers at the end make
 * textures, materials and geometries for the tests.
 */
#include "support/geometry_bench.h"

void GeometryBench::SetUp() {
    RwEngineBench::SetUp();
    put_words(rpGeometryRegistry, {GEOMETRY_SIZE, GEOMETRY_SIZE, 0, 0, 0, 0});
    put_words(rpMaterialRegistry, {MATERIAL_SIZE, MATERIAL_SIZE, 0, 0, 0, 0});
    put_words(rpMaterialFreeListParams.addr, {16, 1});
    for (u32 i = 0; i < 3; i++) rpMaterialDefaultSurfaceProps.set(c, i, 1.0f);
    rpRadiusScale.set(c, 1.0f);
    for (u32 i = 0; i < 16; i++) wr8(c, rpMeshEmptyHeader + i, 0);

    fake(TRACK_ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0), hint = arg(c, 1);
        alloc_log.push_back({size, hint});
        requests_made++;
        // `grant` is a budget shared with the realloc fake: 2 lets two requests through and
        // refuses the third, while a negative value never runs out.
        if (grant == 0) return ret(c, 0u);
        if (grant > 0) grant--;
        u32 a = call<u32>(c, 0, libc::malloc, size ? size : 1u);
        if (a) live[a] = size;
        ret(c, a);
    }, "alloc");
    fake(TRACK_REALLOC, [this](EeCtx* c) {
        u32 b = arg(c, 0), size = arg(c, 1), hint = arg(c, 2);
        alloc_log.push_back({size, hint});
        requests_made++;
        EXPECT_TRUE(live.count(b)) << "reallocating a block that is not live";
        // A refused realloc returns before the old block is touched, so it stays live and the
        // caller still owns it.
        if (grant == 0) return ret(c, 0u);
        if (grant > 0) grant--;
        u32 a = call<u32>(c, 0, libc::malloc, size ? size : 1u);
        if (a == 0) return ret(c, 0u);
        // Growing 8 bytes to 12 copies 8 and fills the last 4 with 0xCD, so code that reads them
        // as zero shows up. The block always moves.
        u32 keep = std::min(size, live[b]);
        for (u32 i = 0; i < keep; i++) wr8(c, a + i, rd8(c, b + i));
        for (u32 i = keep; i < size; i++) wr8(c, a + i, 0xCD);
        call(c, 0, libc::free, b);
        live.erase(b);
        live[a] = size;
        ret(c, a);
    }, "realloc");
    fake(TRACK_FREE, [this](EeCtx* c) {
        u32 b = arg(c, 0);
        // Blocks made before the bench took over the slots are not listed.
        EXPECT_TRUE(live.count(b) || libc_heap_block_size(b) != 0) << "freeing a block that is not live: " << std::hex << b;
        live.erase(b);
        call(c, 0, libc::free, b);
    }, "free");
    rwAllocFn.set(c, TRACK_ALLOC);
    rwReallocFn.set(c, TRACK_REALLOC);
    rwFreeFn.set(c, TRACK_FREE);

    fake(rw_geometry_ext::RW_TEXTURE_DESTROY_AT, [](EeCtx* c) {
        u32 t = arg(c, 0);
        // Only the count drops; nothing is freed at zero, so a test can still read it afterwards.
        RwTexture::refCount.set(c, t, RwTexture::refCount.get(c, t) - 1);
        ret(c, 1);
    }, "RwTextureDestroy");
    fake(rw_geometry_ext::RP_MESH_OPTIMISE, [this](EeCtx* c) {
        u32 bm = arg(c, 0);
        if (bm == 0) return ret(c, 0u);
        u32 n = RpBuildMesh::numTriangles.get(c, bm);
        u32 tris = RpBuildMesh::meshTriangles.get(c, bm);
        optimised.clear();
        for (u32 i = 0; i < n; i++) {
            u32 t = tris + RP_BUILD_MESH_TRIANGLE_SIZE * i;
            using BT = RpBuildMeshTriangle;
            optimised.push_back({BT::vertIndex.get(c, t, 0), BT::vertIndex.get(c, t, 1), BT::vertIndex.get(c, t, 2),
                                 BT::matIndex.get(c, t), BT::textureIndex.get(c, t), BT::rasterIndex.get(c, t),
                                 BT::pipelineIndex.get(c, t)});
        }
        u32 h = rpMeshEmptyHeader;
        if (n != 0) {
            // 0 builds a header as usual, 1 returns null, and any other value is returned as it
            // is; the last two leave the build mesh undestroyed.
            if (optimise_result) return ret(c, optimise_result == 1 ? 0u : optimise_result);
            h = call<u32>(c, 0, _rpMeshHeaderCreate, 16u + 12u);
            if (h == 0) return ret(c, 0u);
            put_words(h, {0, 0x00010001u, 0, 0, 0, 0, 0});
        }
        call(c, 0, RP_BUILD_MESH_DESTROY, bm);
        ret(c, h);
    }, "_rpMeshOptimise");
    fake(CALLBACK, [this](EeCtx* c) {
        callback_args.push_back(arg(c, 0));
        int n = (int)callback_args.size() - 1;
        // The index counts from 0: with `callback_stop_at` 2, the third call returns 0.
        ret(c, n == callback_stop_at ? 0u : callback_result ? arg(c, 0) : 0u);
    }, "callback");

    open_registry();
    ASSERT_EQ(call<u32>(c, 0, _rpMaterialOpen, RW_ENGINE, (u32)OFF_MATERIAL, 4u), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpMeshOpen, RW_ENGINE, (u32)OFF_MESH, 48u), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpGeometryOpen, RW_ENGINE, (u32)OFF_GEOMETRY, 4u), RW_ENGINE);
    baseline = live;
    // Dropped so that tests count only their own calls and requests, not those of the opening.
    calls.clear();
    alloc_log.clear();
    requests_made = 0;
}

u32 GeometryBench::texture(u32 raster) {
    // Taken from scratch memory, not the allocator, so textures never appear in `live`.
    u32 t = SCRATCH + 0x8000 + 0x60 * textures_made++;
    for (u32 i = 0; i < RW_TEXTURE_BASE_SIZE; i += 4) wr32(c, t + i, 0);
    RwTexture::raster.set(c, t, raster);
    RwTexture::refCount.set(c, t, 1);
    return t;
}

u32 GeometryBench::material() {
    u32 m = call<u32>(c, 0, RpMaterialCreate);
    EXPECT_NE(m, 0u);
    return m;
}

u32 GeometryBench::geometry(s32 nv, s32 nt, u32 format) {
    u32 g = call<u32>(c, 0, RpGeometryCreate, nv, nt, format);
    EXPECT_NE(g, 0u);
    return g;
}
