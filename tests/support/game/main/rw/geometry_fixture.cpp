/*
 * Prepares an emulated engine for tests of geometries, animation hierarchies and triangle strips,
 * then builds small inputs and checks results in guest memory. Each SetUp runs the base fixture
 * first, writes the game constants, installs fakes, and only then opens the engine modules through
 * real calls. The fakes share counters and logs with the test, which can make a request fail and
 * see what was asked for. The strip helpers work as a chain: triangle lists become a strip mesh or
 * a build mesh, and the checkers return an empty string or the first fault found.
 */
#include "support/game/main/rw/geometry_fixture.h"

void GeometryFixture::SetUp() {
    RwEngineFixture::SetUp();
    put_words(rpGeometryRegistry, {GEOMETRY_SIZE, GEOMETRY_SIZE, 0, 0, 0, 0});
    put_words(rpMaterialRegistry, {MATERIAL_SIZE, MATERIAL_SIZE, 0, 0, 0, 0});
    put_words(rpMaterialFreeListParams.addr, {16, 1});
    for (u32 i = 0; i < 3; i++) rpMaterialDefaultSurfaceProps.set(c, i, 1.0f);
    rpRadiusScale.set(c, 1.0f);
    for (u32 i = 0; i < 16; i++) wr8(c, rpMeshEmptyHeader + i, 0);
    // The tunnel finder's game data: a threshold base and a cost-sum stamp
    // that has been counting for a while.
    rpTriStripTunnelThresholdBase.set(c, 0.5f);
    rpTriStripTunnelCostStamp.set(c, 0x100);

    // A `grant` of 0 refuses, a positive one counts down, and a negative one never runs out: with
    // 2, two requests succeed and the third returns 0. Requests are logged before that test, so
    // refused ones count too. A request for 0 bytes takes one byte from the heap but is listed
    // with size 0.
    fake(TRACK_ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0), hint = arg(c, 1);
        alloc_log.push_back({size, hint});
        requests_made++;
        if (grant == 0) return ret(c, 0u);
        if (grant > 0) grant--;
        u32 a = call<u32>(c, 0, libc::malloc, size ? size : 1u);
        if (a) live[a] = size;
        ret(c, a);
    }, "alloc");
    // Moves the block on each successful call, so that code holding on to the old address is
    // caught. A refusal leaves the old block live and unchanged.
    fake(TRACK_REALLOC, [this](EeCtx* c) {
        u32 b = arg(c, 0), size = arg(c, 1), hint = arg(c, 2);
        alloc_log.push_back({size, hint});
        requests_made++;
        EXPECT_TRUE(live.count(b)) << "reallocating a block that is not live";
        if (grant == 0) return ret(c, 0u);
        if (grant > 0) grant--;
        u32 a = call<u32>(c, 0, libc::malloc, size ? size : 1u);
        if (a == 0) return ret(c, 0u);
        u32 keep = std::min(size, live[b]);
        for (u32 i = 0; i < keep; i++) wr8(c, a + i, rd8(c, b + i));
        // Bytes gained by growing get a visible pattern instead of zeros: going from 8 to 12 bytes
        // copies 8 and fills 4 with 0xCD.
        for (u32 i = keep; i < size; i++) wr8(c, a + i, 0xCD);
        call(c, 0, libc::free, b);
        live.erase(b);
        live[a] = size;
        ret(c, a);
    }, "realloc");
    fake(TRACK_FREE, [this](EeCtx* c) {
        u32 b = arg(c, 0);
        // Blocks made before the fixture took over the slots are not listed.
        EXPECT_TRUE(live.count(b) || libc_heap_block_size(b) != 0) << "freeing a block that is not live: " << std::hex << b;
        live.erase(b);
        call(c, 0, libc::free, b);
    }, "free");
    rwAllocFn.set(c, TRACK_ALLOC);
    rwReallocFn.set(c, TRACK_REALLOC);
    rwFreeFn.set(c, TRACK_FREE);

    // Only lowers the count and never releases anything, so a test can still read the texture
    // after its last reference is gone. The fixture's textures lie in scratch memory, not on the
    // heap.
    fake(
        addr_of::RwTextureDestroy,
        [](EeCtx* c) {
            u32 t = arg(c, 0);
            RwTexture::refCount.set(c, t, RwTexture::refCount.get(c, t) - 1);
            ret(c, 1);
        },
        "RwTextureDestroy");
    // Stands in for the strip builder: it records the triangles it was handed and answers with a
    // minimal header. A null build mesh returns 0 and keeps the previous record.
    fake(
        addr_of::_rpMeshOptimise,
        [this](EeCtx* c) {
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
                // With triangles present, an `optimise_result` of 1 forces a return of 0, and
                // another nonzero value is returned as it is. Both leave the build mesh alive, as
                // does a failed header allocation below.
                if (optimise_result) return ret(c, optimise_result == 1 ? 0u : optimise_result);
                // Room for a 16-byte header and one 12-byte mesh record, the same layout that
                // mesh_indices walks.
                h = call<u32>(c, 0, _rpMeshHeaderCreate, 16u + 12u);
                if (h == 0) return ret(c, 0u);
                put_words(h, {0, 0x00010001u, 0, 0, 0, 0, 0});
            }
            // The triangles were copied out above because this call ends the build mesh's life.
            call(c, 0, addr_of::_rpBuildMeshDestroy, bm);
            ret(c, h);
        },
        "_rpMeshOptimise");
    // Calls are numbered from 0, so a `callback_stop_at` of 2 makes the third call return 0. Other
    // calls return their first argument, or 0 when `callback_result` is unset.
    fake(CALLBACK, [this](EeCtx* c) {
        callback_args.push_back(arg(c, 0));
        int n = (int)callback_args.size() - 1;
        ret(c, n == callback_stop_at ? 0u : callback_result ? arg(c, 0) : 0u);
    }, "callback");

    open_registry();
    ASSERT_EQ(call<u32>(c, 0, _rpMaterialOpen, RW_ENGINE, (u32)OFF_MATERIAL, 4u), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpMeshOpen, RW_ENGINE, (u32)OFF_MESH, 48u), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpGeometryOpen, RW_ENGINE, (u32)OFF_GEOMETRY, 4u), RW_ENGINE);
    // Taken after the modules are open, so that a test can tell its own blocks from those the
    // engine keeps. The logs are cleared at the same point and then hold only the test's requests.
    baseline = live;
    calls.clear();
    alloc_log.clear();
    requests_made = 0;
}

// Textures are placed 0x60 bytes apart in scratch memory, the second at SCRATCH + 0x8060, so
// making one uses up no `grant`. Each starts with one reference.
u32 GeometryFixture::texture(u32 raster) {
    u32 t = SCRATCH + 0x8000 + 0x60 * textures_made++;
    for (u32 i = 0; i < RW_TEXTURE_BASE_SIZE; i += 4) wr32(c, t + i, 0);
    RwTexture::raster.set(c, t, raster);
    RwTexture::refCount.set(c, t, 1);
    return t;
}

u32 GeometryFixture::material() {
    u32 m = call<u32>(c, 0, RpMaterialCreate);
    EXPECT_NE(m, 0u);
    return m;
}

// A failed creation is recorded as a test failure but does not stop the test; the caller still
// receives 0.
u32 GeometryFixture::geometry(s32 nv, s32 nt, u32 format) {
    u32 g = call<u32>(c, 0, RpGeometryCreate, nv, nt, format);
    EXPECT_NE(g, 0u);
    return g;
}

#include <algorithm>

#include "game/main/rw/hanim/rphanim.h"

void HAnimFixture::SetUp() {
    RwEngineFixture::SetUp();
    // Makes an interpolator as a cleared 76-byte head followed by n * k bytes that are left unset.
    // Offset 56 points to the block itself until a sub-interpolator replaces it with its parent.
    // `interp_grant` counts down like `grant`, apart from the allocator's own refusals.
    auto make = [this](EeCtx* c, u32 n, u32 k) -> u32 {
        if (interp_grant == 0) return 0;
        if (interp_grant > 0) interp_grant--;
        u32 a = call<u32>(c, 0, rwAllocFn.get(c), 76 + n * k, 0x3001Bu);
        if (a == 0) return 0;
        for (u32 i = 0; i < 76; i += 4) wr32(c, a + i, 0);
        wr32(c, a + 32, k);
        wr32(c, a + 36, k);
        wr32(c, a + 44, n);
        wr32(c, a + 56, a);
        interpolators.push_back(a);
        return a;
    };
    // The fakes run after SetUp has returned, so they hold `make` by value; a reference to this
    // local would dangle.
    fake(
        addr_of::RtAnimInterpolatorCreate, [make](EeCtx* c) { ret(c, make(c, arg(c, 0), arg(c, 1))); },
        "RtAnimInterpolatorCreate");
    fake(
        addr_of::RtAnimInterpolatorCreateSubInterpolator,
        [make](EeCtx* c) {
            u32 p = arg(c, 0), s = arg(c, 1), n = arg(c, 2);
            s32 k = arg<s32>(c, 3);
            // A size of -1 inherits the parent's value from offset 32.
            u32 a = make(c, n, k == -1 ? rd32(c, p + 32) : (u32)k);
            if (a) {
                wr32(c, a + 48, 1);
                wr32(c, a + 52, s);
                wr32(c, a + 56, p);
            }
            ret(c, a);
        },
        "RtAnimInterpolatorCreateSubInterpolator");
    fake(
        addr_of::RtAnimInterpolatorDestroy,
        [this](EeCtx* c) {
            u32 a = arg(c, 0);
            auto it = std::find(interpolators.begin(), interpolators.end(), a);
            EXPECT_NE(it, interpolators.end()) << "destroying an interpolator that is not live";
            // Erasing the end iterator is undefined, so an unlisted block is only reported here
            // and then still passed to the free function.
            if (it != interpolators.end()) interpolators.erase(it);
            call(c, 0, rwFreeFn.get(c), a);
        },
        "RtAnimInterpolatorDestroy");
    fake(
        addr_of::RtAnimRegisterInterpolationScheme,
        [this](EeCtx* c) {
            u32 r = arg(c, 0);
            // Keeps the twelve words of the latest registration only, copied so that they outlast
            // the caller's record.
            scheme.clear();
            for (u32 i = 0; i < 12; i++) scheme.push_back(rd32(c, r + 4 * i));
            ret(c, 1);
        },
        "RtAnimRegisterInterpolationScheme");

    // The keyframe constants: the linear threshold, the arc cosine's
    // coefficients and the sine's, for interpolation and for blending.
    const float acos_pq[10] = {3.4793309169e-05f, 7.9153501429e-04f, -4.0055535734e-02f, 7.7038154006e-02f,
                               -6.8828397989e-01f, 2.0121252537e-01f, 2.0209457874e+00f, -3.2556581497e-01f,
                               -2.4033949375e+00f, 1.6666667163e-01f};
    // The odd terms of the sine series, highest first, from 1/13! down to -1/3!.
    const float sine_k[6] = {1.0f / 6227020800.0f, -1.0f / 39916800.0f, 1.0f / 362880.0f,
                             -1.0f / 5040.0f, 1.0f / 120.0f, -1.0f / 6.0f};
    // Both tables have the same layout and are 172 bytes long, the last sine term ending at 148 +
    // 24, so the second begins exactly where the first ends.
    for (u32 base : {0x3C888Cu, 0x3C8938u}) {
        st<float>(c, base, 0.9995f);
        st<float>(c, base + 8, 1.5707963705e+00f);
        for (u32 i = 0; i < 10; i++) {
            st<float>(c, base + 12 + 4 * i, acos_pq[i]);
            st<float>(c, base + 108 + 4 * i, acos_pq[i]);
        }
        // This and the next value are pi/2 split into a small and a large part, which keeps more
        // precision than one float can.
        st<float>(c, base + 52, 7.5497894159e-08f);
        st<float>(c, base + 56, 1.5707962513e+00f);
        for (u32 i = 0; i < 6; i++) st<float>(c, base + 148 + 4 * i, sine_k[i]);
    }
    put_words(rpHAnimFreeListParams.addr, {16, 1});

    open_registry();
    // The plugin is attached between opening the registry and opening the frames, so it is in
    // place before a test creates its first frame.
    ASSERT_EQ(call<u32>(c, 0, RpHAnimPluginAttach), 1u);
    open_frames();
    ASSERT_EQ(call<u32>(c, 0, _rpHAnimEngineOpen, RW_ENGINE, 0u, 0u), RW_ENGINE);
    calls.clear();
}

u32 HAnimFixture::frame() {
    u32 f = call<u32>(c, 0, RwFrameCreate);
    EXPECT_NE(f, 0u);
    return f;
}

// Nodes get the IDs 100, 101, 102 and so on. The flag and ID arrays are 0x400 bytes apart, so more
// than 256 nodes would overlap, and the next call overwrites both.
u32 HAnimFixture::hierarchy(const std::vector<u32>& node_flags, u32 flags, s32 max_key) {
    u32 fl = SCRATCH + 0x7000, ids = SCRATCH + 0x7400;
    for (u32 i = 0; i < node_flags.size(); i++) {
        wr32(c, fl + 4 * i, node_flags[i]);
        wr32(c, ids + 4 * i, 100 + i);
    }
    u32 h = call<u32>(c, 0, RpHAnimHierarchyCreate, (s32)node_flags.size(), fl, ids, flags, max_key);
    EXPECT_NE(h, 0u);
    return h;
}

// Writes `q` from offset 8 and `t` from offset 24 of the keyframe. The index expression advances
// `o` but stores at its old value, so four floats of `q` land at 8, 12, 16 and 20. A fifth would
// run into `t`; a shorter list leaves the remaining fields as they were.
void HAnimFixture::set_key(u32 h, u32 i, std::initializer_list<float> q, std::initializer_list<float> t) {
    u32 k = keyframe(h, i);
    u32 o = 8;
    for (float v : q) st<float>(c, k + (o += 4) - 4, v);
    o = 24;
    for (float v : t) st<float>(c, k + (o += 4) - 4, v);
}

// ---- Strip meshes ----

u32 StripMeshFixture::triangles(const std::vector<std::array<u16, 3>>& tris) {
    // Each record is 20 bytes with only its three indices written, and the array holds pointers to
    // the records. The areas are 0x10000 bytes apart, which leaves room for 3276 triangles. A
    // later call reuses both.
    u32 b = SCRATCH + 0x20000, arr = SCRATCH + 0x30000;
    for (u32 i = 0; i < tris.size(); i++) {
        for (u32 k = 0; k < 3; k++) st<u16>(c, b + 20 * i + 2 * k, tris[i][k]);
        wr32(c, arr + 4 * i, b + 20 * i);
    }
    return arr;
}

u32 StripMeshFixture::strip_mesh(const std::vector<std::array<u16, 3>>& tris) {
    u32 m = call<u32>(c, 0, _rpTriStripMeshCreate, triangles(tris), (u32)tris.size());
    EXPECT_NE(m, 0u);
    return m;
}

u32 StripMeshFixture::build(const std::vector<std::array<u16, 3>>& tris, const std::vector<u32>& mats) {
    // Each material gets its own material index, so that the sort groups it.
    std::map<u32, u32> key;
    u32 b = call<u32>(c, 0, _rpBuildMeshCreate, (u32)tris.size());
    for (u32 i = 0; i < tris.size(); i++) {
        u32 m = mats[i % mats.size()];
        // emplace keeps an existing entry, so a repeated material keeps its first number:
        // materials A, B, A give 0, 1, 0. `mats` must not be empty when there are triangles.
        u32 k = key.emplace(m, (u32)key.size()).first->second;
        call(c, 0, _rpBuildMeshAddTriangle, b, m, tris[i][0], tris[i][1], tris[i][2], k, 0, 0, 0);
    }
    return b;
}

std::vector<u16> StripMeshFixture::mesh_indices(u32 h, u32 k) {
    u32 m = h + 16 + 12 * k;
    std::vector<u16> v;
    for (u32 i = 0; i < RpMesh::numIndices.get(c, m); i++) v.push_back(ld<u16>(c, RpMesh::indices.get(c, m) + 2 * i));
    return v;
}

// Walks a circular list whose links hold next at 0 and back at 4, checking each back link on the
// way. Subtracting `link_offset` turns a link address into its owner's; a head pointing to itself
// gives an empty result. The size cap ends the walk when a damaged list never returns to its head.
std::vector<u32> StripMeshFixture::listed(u32 head, u32 link_offset) {
    std::vector<u32> v;
    u32 prev = head;
    for (u32 l = rd32(c, head); l != head && v.size() < 100000; l = rd32(c, l)) {
        EXPECT_EQ(rd32(c, l + 4), prev) << "a back link is broken";
        v.push_back(l - link_offset);
        prev = l;
    }
    EXPECT_EQ(rd32(c, head + 4), prev) << "the head's back link is broken";
    return v;
}

std::string StripMeshFixture::strip_faults(u32 m) {
    using P = RpTriStripPolygon;
    using E = RpTriStripEdge;
    u32 n = RpTriStripMesh::numPolygons.get(c, m);
    std::set<u32> ends;
    // Offset 0 yields link addresses, which are compared with polygon addresses below, so the
    // strip-end link has to sit at the start of the polygon.
    for (u32 p : listed(m + RpTriStripMesh::loneList, 0)) ends.insert(p);
    std::set<u32> seen;
    for (u32 i = 0; i < n; i++) {
        u32 p = poly(m, i), k = 0;
        for (u32 s = 0; s < 3; s++) {
            u32 e = P::edges.get(c, p, s);
            if (E::strip.get(c, e) == 0) continue;
            k++;
            if (E::poly2.get(c, e) == 0) return "a strip edge with one polygon";
        }
        if (k > 2) return "a polygon with three strip edges";
        // A polygon with no strip edge or one is an end and must be listed; one with two is
        // interior and must not be. A lone polygon therefore counts as a strip of its own.
        if ((k < 2) != (ends.count(p) != 0)) return "the strip-end list disagrees with polygon " + std::to_string(i);
        // Walk each strip once from an end; what stays unseen is a loop.
        if (k < 2 && !seen.count(p)) {
            u32 prev = 0, cur = p;
            while (cur && seen.insert(cur).second) {
                u32 nx = call<u32>(c, 0, RpTriStripPolygonFollowStrip, cur, prev);
                prev = cur;
                cur = nx;
            }
        }
    }
    // In a loop each polygon has two strip edges, so no walk starts there and its polygons are
    // never seen.
    if (seen.size() != n) return "a closed chain of strip edges";
    return "";
}

// Compares multisets, so a triangle that is lost, doubled or given the wrong material shows up
// whatever the output order. `tris` and `mats` must be those passed to build, since materials are
// again assigned by `i % mats.size()`.
std::string StripMeshFixture::decode_faults(u32 h, const std::vector<std::array<u16, 3>>& tris,
                                          const std::vector<u32>& mats, bool winding) {
    std::multiset<std::array<u32, 4>> got, want;
    // With `winding`, the triangle is rotated until its smallest index leads, which keeps its
    // direction: 5, 2, 7 becomes 2, 7, 5. Without it, sorting gives 2, 5, 7 and drops the
    // direction.
    auto canon = [&](std::array<u16, 3> t, u32 mat) {
        if (!winding) std::sort(t.begin(), t.end());
        else
            while (t[0] != std::min({t[0], t[1], t[2]})) std::rotate(t.begin(), t.begin() + 1, t.end());
        return std::array<u32, 4>{t[0], t[1], t[2], mat};
    };
    for (u32 i = 0; i < tris.size(); i++) {
        auto t = tris[i];
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        want.insert(canon(t, mats[i % mats.size()]));
    }
    u32 total = 0;
    for (u32 k = 0; k < RpMeshHeader::numMeshes.get(c, h); k++) {
        auto s = mesh_indices(h, k);
        total += (u32)s.size();
        u32 mat = RpMesh::material.get(c, h + 16 + 12 * k);
        // Adding 2 to `j` avoids the unsigned wrap that `s.size() - 2` would give for a mesh of
        // fewer than two indices.
        for (size_t j = 0; j + 2 < s.size(); j++) {
            std::array<u16, 3> t{s[j], s[j + 1], s[j + 2]};
            if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
            // Every second strip triangle runs the other way: 0, 1, 2, 3 decodes to 0, 1, 2 and 1,
            // 3, 2. Skipped degenerate triangles still advance `j`, so they keep their effect on
            // the direction.
            if (j & 1) std::swap(t[1], t[2]);
            got.insert(canon(t, mat));
        }
    }
    if (total != RpMeshHeader::totalIndicesInMesh.get(c, h)) return "the total index count is wrong";
    if (got != want) {
        std::string s = "decoded " + std::to_string(got.size()) + " triangles for " + std::to_string(want.size());
        return s;
    }
    return "";
}

std::vector<std::array<u16, 3>> StripMeshFixture::grid(std::mt19937& rng, u32 w, u32 h, u32 drop_one_in) {
    std::vector<std::array<u16, 3>> tris;
    for (u32 y = 0; y < h; y++)
        for (u32 x = 0; x < w; x++) {
            // Vertices are numbered row by row, `w + 1` to a row: with `w` 2, the cell at x 1, y 1
            // has corners 4, 5, 7 and 8. Both ways of cutting a cell give triangles of the same
            // winding. The vertex count must fit in 16 bits.
            u16 p = (u16)(y * (w + 1) + x), q = (u16)(p + 1), r = (u16)(p + w + 1), s = (u16)(r + 1);
            bool diag = rng() & 1;
            std::array<u16, 3> a = diag ? std::array<u16, 3>{p, r, q} : std::array<u16, 3>{p, s, q};
            std::array<u16, 3> b = diag ? std::array<u16, 3>{q, r, s} : std::array<u16, 3>{p, r, s};
            // A `drop_one_in` of 0 keeps all triangles, 1 drops them all, and larger values leave
            // random holes.
            for (auto t : {a, b})
                if (drop_one_in == 0 || rng() % drop_one_in) tris.push_back(t);
        }
    std::shuffle(tris.begin(), tris.end(), rng);
    return tris;
}

// Joins two neighbouring polygons by hand, keeping the strip-end list in the state strip_faults
// expects. Call it once for a pair, because a repeat could remove a polygon from the list again.
void StripMeshFixture::link(u32 m, u32 i, u32 j) {
    using P = RpTriStripPolygon;
    using E = RpTriStripEdge;
    u32 a = poly(m, i), b = poly(m, j), e = 0;
    for (u32 s = 0; s < 3 && !e; s++) {
        u32 g = P::edges.get(c, a, s);
        if (E::poly1.get(c, g) == b || E::poly2.get(c, g) == b) e = g;
    }
    ASSERT_NE(e, 0u) << "polygons " << i << " and " << j << " share no edge";
    E::strip.set(c, e, 1);
    for (u32 p : {a, b}) {
        u32 k = 0;
        for (u32 s = 0; s < 3; s++) k += E::strip.get(c, P::edges.get(c, p, s)) != 0;
        // The second strip edge makes a polygon interior. After linking 0 to 1 and then 1 to 2,
        // polygon 1 leaves the list while 0 and 2 stay as ends.
        if (k == 2) rp_tristrip_list_remove(c, p + P::stripEndLink);
    }
}
