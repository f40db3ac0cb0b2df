/*
 * Runs the clump, light, camera, sector and world code on the emulated machine, with small C++
 * fakes at the guest addresses of the functions it calls in neighbouring areas. SetUp works in a
 * fixed order: the base fixture, the tracking allocator, the seeded tables, the fakes, then the
 * extension registrations and module openings that depend on these, and last a reset of the
 * counters. The chunk builders and the fake stream functions share one reduced format, a header
 * and a single count word, so the two sides must change together. Fakes report through members
 * such as live_blocks, executed and added_triangles, and read switches such as fail_alloc_at when
 * they are called, so a test can change them after SetUp.
 */
#include "support/game/main/rw/world/world_fixture.h"

#include <cmath>

using G = RpGeometry;

namespace {
// Fake material-list record: array of materials allocated by the fixture.
constexpr u32 MAT_LIST_CHUNK = 0x08;
// Takes the context as a parameter, so that fakes whose lambdas capture nothing can use it too.
void put_words_static(EeCtx* c, u32 a, std::initializer_list<u32> w) {
    for (u32 x : w) {
        wr32(c, a, x);
        a += 4;
    }
}
}  // namespace

void WorldFixture::f32(std::vector<u8>& out, float f) { word(out, float_bits(f)); }
void WorldFixture::words(std::vector<u8>& out, std::initializer_list<u32> w) {
    for (u32 x : w) word(out, x);
}
// The size field covers only the count word; the materials themselves have no bytes in the stream,
// because the fake reader makes them up from the count.
void WorldFixture::material_list_chunk(std::vector<u8>& out, u32 n) {
    chunk(out, MAT_LIST_CHUNK, 4);
    word(out, n);
}
void WorldFixture::extension_chunk(std::vector<u8>& out, const std::vector<u8>& subs) {
    chunk(out, 3, (u32)subs.size());
    out.insert(out.end(), subs.begin(), subs.end());
}
std::vector<u8> WorldFixture::camera_clump_chunk(float window_x, float window_y, float near, float far) {
    // The body is complete before its header is written, so the size is exact at each level of
    // nesting. The first struct, for example, holds three words and gets the size 12.
    auto wrapped = [](u32 type, const std::vector<u8>& body) {
        std::vector<u8> b;
        chunk(b, type, (u32)body.size());
        b.insert(b.end(), body.begin(), body.end());
        return b;
    };
    auto append = [](std::vector<u8>& to, const std::vector<u8>& b) { to.insert(to.end(), b.begin(), b.end()); };
    std::vector<u8> s, body;
    words(s, {0, 0, 1});  // atomics, lights, cameras
    append(body, wrapped(rwID_STRUCT, s));
    // The frame list: one frame, its rotation rows and position, no parent.
    std::vector<u8> frame, frames;
    word(frame, 1);
    for (float v : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f}) f32(frame, v);
    // The parent index -1 marks a root. With the count, twelve floats and these two words the
    // struct comes to 60 bytes.
    words(frame, {0xFFFFFFFFu, 0});
    append(frames, wrapped(rwID_STRUCT, frame));
    extension_chunk(frames);
    append(body, wrapped(0x0E, frames));
    // No geometries.
    std::vector<u8> none;
    word(none, 0);
    append(body, wrapped(0x1A, wrapped(rwID_STRUCT, none)));
    // The camera on frame 0: its settings, then its plugins' (none).
    std::vector<u8> index, info, camera;
    // The frame index travels in a struct of its own ahead of the camera chunk; 0 picks the only
    // frame in the list above.
    word(index, 0);
    append(body, wrapped(rwID_STRUCT, index));
    // Seven floats and the projection word, 32 bytes: view window, view offset, near plane, far
    // plane, and the far plane again as the fog plane.
    for (float v : {window_x, window_y, 0.f, 0.f, near, far, far}) f32(info, v);
    word(info, 1);  // perspective
    append(camera, wrapped(rwID_STRUCT, info));
    extension_chunk(camera);
    append(body, wrapped(0x05, camera));
    extension_chunk(body);
    return wrapped(0x10, body);
}
void WorldFixture::geometry_chunk(std::vector<u8>& out, u32 verts) {
    chunk(out, 0x0F, 4);
    word(out, verts);
}

void WorldFixture::SetUp() {
    RwEngineFixture::SetUp();
    open_registry();
    open_vector();
    open_frames();
    // The tracking allocator in the memory slots.
    fake(TRACK_ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0);
        alloc_calls++;
        // Refused calls are counted too, and the realloc fake shares the counter. With
        // fail_alloc_at 2 the second request of either kind gets 0 and the third is served again.
        if (fail_alloc_at && alloc_calls == fail_alloc_at) return ret(c, 0u);
        // A request for 0 bytes still gets an address of its own, from a one-byte malloc, but is
        // recorded with size 0.
        u32 a = call<u32>(c, 0, libc::malloc, size ? size : 1u);
        if (a) {
            live_blocks[a] = size;
            // malloc can hand out an address that was freed before, so it has to leave the set of
            // released blocks here.
            released.erase(a);
        }
        ret(c, a);
    }, "alloc");
    fake(TRACK_FREE, [this](EeCtx* c) {
        u32 a = arg(c, 0);
        if (a == 0) return;
        // Blocks of the fixture's own set-up pass through; a block of ours
        // freed twice is a fault.
        if (!live_blocks.count(a) && !untracked.erase(a)) {
            // The live table is asked first, so an untracked entry is used up only by the free it
            // excuses. An address in neither table is reported only if it was released earlier;
            // one never seen here, such as a record from make_material, passes.
            EXPECT_FALSE(released.count(a)) << "freed a block twice: " << std::hex << a << " from " << c->r[R_RA].w[0];
        }
        live_blocks.erase(a);
        released.insert(a);
        freed.push_back(a);
        call(c, 0, libc::free, a);
    }, "free");
    // The new block is taken before the old one is freed, so the address changes on success. The
    // smaller of the two sizes is copied: growing from 8 to 12 bytes copies 8. A refused call
    // returns before it touches the old block, which stays live.
    fake(TRACK_REALLOC, [this](EeCtx* c) {
        u32 a = arg(c, 0), size = arg(c, 1);
        alloc_calls++;
        if (fail_alloc_at && alloc_calls == fail_alloc_at) return ret(c, 0u);
        u32 n = call<u32>(c, 0, libc::malloc, size);
        u32 old = live_blocks.count(a) ? live_blocks[a] : 0;
        for (u32 i = 0; i < old && i < size; i++) wr8(c, n + i, rd8(c, a + i));
        live_blocks.erase(a);
        call(c, 0, libc::free, a);
        live_blocks[n] = size;
        released.erase(n);
        ret(c, n);
    }, "realloc");
    rwAllocFn.set(c, TRACK_ALLOC);
    rwFreeFn.set(c, TRACK_FREE);
    rwReallocFn.set(c, TRACK_REALLOC);

    // Registries at their core sizes, free-list parameters, constants.
    for (auto [reg, size] : {std::pair{rpAtomicRegistry, RP_ATOMIC_CORE_SIZE}, {rpClumpRegistry, RP_CLUMP_CORE_SIZE},
                             {rpLightRegistry, RP_LIGHT_CORE_SIZE}, {rpWorldSectorRegistry, RP_WORLD_SECTOR_CORE_SIZE},
                             {rpWorldRegistry, RP_WORLD_CORE_SIZE}})
        put_words(reg, {size, size, 0, 0, 0, 0});
    for (u32 a : {0x3C91E8u, 0x3C91F0u, 0x3C9208u, 0x3C9268u, 0x3C9270u}) put_words(a, {16, 1});
    // pi, pi/2, then the coefficients of the three cases.
    const float pi = 3.14159274f, pio2 = 1.57079637f, lo = 7.54978995e-08f;
    const float p0 = 1.6666667163e-01f, p1 = -3.2556581497e-01f, p2 = 2.0121252537e-01f, p3 = -4.0055535734e-02f,
                p4 = 7.9153501429e-04f, p5 = 3.4793309169e-05f, q1 = -2.4033949375e+00f, q2 = 2.0209457874e+00f,
                q3 = -6.8828397989e-01f, q4 = 7.7038154006e-02f;
    st<float>(c, 0x3C8B70, pi);
    st<float>(c, 0x3C8B74, pio2);
    // Each set is ten floats, 40 bytes, in this mixed order of p and q. The set at 0x3C8B78
    // therefore ends at 0x3C8BA0, where the next two constants stand, and the second set follows
    // at 0x3C8BA8.
    for (u32 set : {0x3C8B78u, 0x3C8BA8u, 0x3C8BD8u}) {
        const float k[10] = {p5, p4, p3, q4, q3, p2, q2, p1, q1, p0};
        for (u32 i = 0; i < 10; i++) st<float>(c, set + 4 * i, k[i]);
    }
    st<float>(c, 0x3C8BA0, lo);
    st<float>(c, 0x3C8BA4, pio2);
    st<float>(c, 0x3C8BD0, lo);
    st<float>(c, 0x3C8BD4, pi);
    st<float>(c, 0x3C8C00, pio2);
    // The shared empty header must be four zero words: the _rpMeshDestroy fake knows it by its
    // contents and does not free it.
    for (u32 i = 0; i < 16; i += 4) wr32(c, rpMeshEmptyHeader + i, 0);
    put_words(0x354420, {STRIP, 0x5157});
    rxPipelineGlobalsOffset.set(c, (u32)OFF_PIPE);
    // Replaces the base fixture's logging stub in slot 22, so calls to this function do not show
    // up in std_calls.
    rwStdFn.set(c, 22, STD22);
    fake(STD22, [](EeCtx*) {}, "standard function 22");

    // Platform functions: every creation succeeds.
    for (u32 a : {addr_of::_rpCreatePlatformMaterialPipelines, addr_of::_rpCreatePlatformAtomicPipelines,
                  addr_of::_rpCreatePlatformWorldSectorPipelines, addr_of::_rwfastIm3DPipesOpen,
                  addr_of::_rxWorldDevicePluginAttach})
        fake(a, [](EeCtx* c) { ret(c, 1u); }, "platform create");
    for (u32 a : {addr_of::_rpDestroyPlatformMaterialPipelines, addr_of::_rpDestroyPlatformAtomicPipelines,
                  addr_of::_rpDestroyPlatformWorldSectorPipelines, addr_of::_rwfastIm3DPipesClose,
                  addr_of::_rpWorldSectorSkyFreeResEntry, addr_of::_rpGeometrySkyFreeResEntry})
        fake(a, [](EeCtx*) {}, "platform release");
    fake(
        addr_of::RxPipelineExecute,
        [this](EeCtx* c) {
            // Setting the low bit makes the answer nonzero even for a null pipeline, so only
            // execute_result decides between success and failure.
            executed.push_back(arg(c, 1));
            ret(c, execute_result ? arg(c, 0) | 1u : 0u);
        },
        "RxPipelineExecute");
    fake(
        addr_of::RwCameraFrustumTestSphere, [this](EeCtx* c) { ret(c, sphere_test(arg(c, 0), arg(c, 1))); },
        "RwCameraFrustumTestSphere");

    // Registrations of other classes only make ids known.
    for (u32 a : {addr_of::RpGeometryRegisterPlugin, addr_of::RpGeometryRegisterPluginStream,
                  addr_of::RpMaterialRegisterPlugin, addr_of::RpMaterialRegisterPluginStream})
        fake(a, [](EeCtx* c) { ret(c, 0); }, "register");

    // Geometries: {type 8, ..., ref count +14, counts, morph targets +92}.
    fake(
        addr_of::_rpGeometryAddRef,
        [](EeCtx* c) {
            u32 g = arg(c, 0);
            G::refCount.set(c, g, (u16)(G::refCount.get(c, g) + 1));
        },
        "_rpGeometryAddRef");
    // Drops one reference and frees the geometry at zero: made with 1 and raised to 2, it survives
    // the first call and goes on the second. Both blocks go straight to libc free, as they came
    // from malloc, so they never touch the tracking allocator's tables.
    fake(
        addr_of::RpGeometryDestroy,
        [this](EeCtx* c) {
            u32 g = arg(c, 0);
            u16 n = (u16)(G::refCount.get(c, g) - 1);
            G::refCount.set(c, g, n);
            if (n == 0) {
                EXPECT_TRUE(live_geometries.count(g));
                live_geometries.erase(g);
                call(c, 0, libc::free, G::morphTarget.get(c, g));
                call(c, 0, libc::free, g);
            }
            ret(c, 1u);
        },
        "RpGeometryDestroy");
    // Expects the stream to stand behind the chunk header, reads the vertex count and builds a
    // fresh geometry with one reference. A short read answers 0 and creates nothing.
    fake(
        addr_of::RpGeometryStreamRead,
        [this](EeCtx* c) {
            u32 s = arg(c, 0);
            GuestFrame f(c, 4);
            if (call<u32>(c, 0, RwStreamRead, s, f.addr(), 4u) != 4) return ret(c, 0u);
            ret(c, make_geometry(rd32(c, f.addr())));
        },
        "RpGeometryStreamRead");
    fake(
        addr_of::RpGeometryStreamGetSize, [](EeCtx* c) { ret(c, 4u); }, "RpGeometryStreamGetSize");
    fake(
        addr_of::RpGeometryStreamWrite,
        [](EeCtx* c) {
            u32 g = arg(c, 0), s = arg(c, 1);
            if (call<u32>(c, 0, _rwStreamWriteVersionedChunkHeader, s, 0x0Fu, 4u, RW_VERSION, RW_BUILD) == 0)
                return ret(c, 0u);
            GuestFrame f(c, 4);
            wr32(c, f.addr(), (u32)G::numVertices.get(c, g));
            ret(c, call<u32>(c, 0, RwStreamWrite, s, f.addr(), 4u) ? g : 0u);
        },
        "RpGeometryStreamWrite");

    // Material lists {array, count, space}; the stream form is {count}.
    fake(
        addr_of::_rpMaterialListInitialize,
        [](EeCtx* c) {
            u32 l = arg(c, 0);
            put_words_static(c, l, {0, 0, 0});
            ret(c, l);
        },
        "_rpMaterialListInitialize");
    fake(
        addr_of::_rpMaterialListDeinitialize,
        [this](EeCtx* c) {
            u32 l = arg(c, 0);
            // Frees the array but not the materials in it. The record is zeroed afterwards, so a
            // second call finds no array to free.
            if (u32 arr = rd32(c, l)) call(c, 0, TRACK_FREE, arr);
            put_words_static(c, l, {0, 0, 0});
            ret(c, l);
        },
        "_rpMaterialListDeinitialize");
    fake(
        addr_of::_rpMaterialListStreamRead,
        [this](EeCtx* c) {
            u32 s = arg(c, 0), l = arg(c, 1);
            GuestFrame f(c, 4);
            if (call<u32>(c, 0, RwStreamRead, s, f.addr(), 4u) != 4) return ret(c, 0u);
            u32 n = rd32(c, f.addr());
            // An empty list allocates nothing and so uses up no allocation number. Three materials
            // cost one tracked block of 12 bytes; the materials come from malloc directly and are
            // not counted.
            u32 arr = n ? call<u32>(c, 0, TRACK_ALLOC, 4 * n, 0u) : 0u;
            if (n && !arr) return ret(c, 0u);
            for (u32 i = 0; i < n; i++) wr32(c, arr + 4 * i, make_material());
            put_words_static(c, l, {arr, n, n});
            ret(c, l);
        },
        "_rpMaterialListStreamRead");
    fake(
        addr_of::_rpMaterialListStreamGetSize, [](EeCtx* c) { ret(c, 4u); }, "_rpMaterialListStreamGetSize");
    fake(
        addr_of::_rpMaterialListStreamWrite,
        [](EeCtx* c) {
            u32 l = arg(c, 0), s = arg(c, 1);
            if (call<u32>(c, 0, _rwStreamWriteVersionedChunkHeader, s, 8u, 4u, RW_VERSION, RW_BUILD) == 0)
                return ret(c, 0u);
            // The count is the record's second word, so it is written straight from the list
            // without a copy.
            ret(c, call<u32>(c, 0, RwStreamWrite, s, l + 4, 4u) ? l : 0u);
        },
        "_rpMaterialListStreamWrite");
    fake(
        addr_of::RpMaterialSetTexture, [](EeCtx* c) { ret(c, arg(c, 0)); }, "RpMaterialSetTexture");

    // Build meshes {?, triangles}; mesh headers of 16 bytes.
    fake(
        addr_of::_rpBuildMeshCreate,
        [](EeCtx* c) {
            // Comes from the tracking allocator, so a test can make this step fail and can see a
            // build mesh left behind. The word at +4 counts the triangles.
            u32 bm = call<u32>(c, 0, TRACK_ALLOC, 16u, 0u);
            if (bm) put_words_static(c, bm, {0xB0, 0, 0, 0});
            ret(c, bm);
        },
        "_rpBuildMeshCreate");
    fake(
        addr_of::_rpBuildMeshAddTriangle,
        [this](EeCtx* c) {
            std::vector<u32> a;
            for (int i = 0; i < 9; i++) a.push_back(arg(c, i));
            added_triangles.push_back(a);
            u32 bm = arg(c, 0);
            wr32(c, bm + 4, rd32(c, bm + 4) + 1);
        },
        "_rpBuildMeshAddTriangle");
    fake(
        addr_of::_rpBuildMeshDestroy, [](EeCtx* c) { call(c, 0, TRACK_FREE, arg(c, 0)); }, "_rpBuildMeshDestroy");
    // Serves both the tri-list and the strip fake, so tri_list_result 0 refuses either kind. The
    // header is {kind, 1, triangle count, data}; the constant 1 keeps it from looking like the
    // empty header. It is copied into the fakes because they are called after SetUp has returned.
    auto make_header = [this](EeCtx* c, u32 kind) {
        if (!tri_list_result) return ret(c, 0u);
        u32 bm = arg(c, 0), data = arg(c, 1);
        u32 h = call<u32>(c, 0, TRACK_ALLOC, 16u, 0u);
        if (h == 0) return ret(c, 0u);
        put_words_static(c, h, {kind, 1, rd32(c, bm + 4), data});
        ret(c, h);
    };
    fake(
        addr_of::_rpTriListMeshGenerate, [make_header](EeCtx* c) { make_header(c, 0); }, "_rpTriListMeshGenerate");
    fake(STRIP, [make_header](EeCtx* c) { make_header(c, 1); }, "strip method");
    fake(
        addr_of::_rpMeshDestroy,
        [](EeCtx* c) {
            u32 h = arg(c, 0);
            // A header of four zero words is the shared empty one, which was never allocated.
            if (rd32(c, h) | rd32(c, h + 4) | rd32(c, h + 8) | rd32(c, h + 12)) call(c, 0, TRACK_FREE, h);
            ret(c, 1u);
        },
        "_rpMeshDestroy");
    // Mesh and native data travel in no stream of these tests.
    for (u32 a : {addr_of::_rpMeshSize, addr_of::_rpWorldSectorNativeSize, addr_of::_rpGeometryNativeSize})
        fake(a, [](EeCtx* c) { ret(c, 0u); }, "no stream data");
    fake(
        addr_of::_rpMeshHeaderForAllMeshes, [](EeCtx* c) { ret(c, arg(c, 0)); }, "_rpMeshHeaderForAllMeshes");

    // The world extensions, then the modules, as the engine's start does.
    ASSERT_EQ(call<u32>(c, 0, _rpWorldObjRegisterExtensions), 1u);
    ASSERT_EQ(call<u32>(c, 0, _rpClumpRegisterExtensions), 1u);
    // An opener answers with the engine address on success. ASSERT_EQ leaves SetUp at the first
    // mismatch, so no later module opens on top of a failed one.
    ASSERT_EQ(call<u32>(c, 0, _rwCameraOpen, RW_ENGINE, OFF_CAMERA, 4), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpClumpOpen, RW_ENGINE, OFF_CLUMP, 8), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpLightOpen, RW_ENGINE, OFF_LIGHT, 4), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpSectorOpen, RW_ENGINE, 0, 0), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpWorldModuleOpen, RW_ENGINE, OFF_WORLD, 12), RW_ENGINE);
    ASSERT_EQ(call<u32>(c, 0, _rpWorldObjModuleOpen, RW_ENGINE, OFF_WORLDOBJ, 12), RW_ENGINE);
    calls.clear();
    // Numbering restarts here, so fail_alloc_at 1 means the first allocation of the test itself.
    alloc_calls = 0;
    // The modules' own blocks are not the tests' concern.
    for (auto& [a, n] : live_blocks) untracked.insert(a);
    // Cleared only after the addresses were copied to untracked. What live_blocks holds from now
    // on was allocated by the test.
    live_blocks.clear();
}

void WorldFixture::TearDown() { RwEngineFixture::TearDown(); }

u32 WorldFixture::make_geometry(u32 verts, u32 targets, std::vector<float> spheres) {
    u32 g = call<u32>(c, 0, libc::malloc, 128u);
    // malloc does not clear memory, and the code under test may read fields that are not set
    // below.
    for (u32 i = 0; i < 128; i += 4) wr32(c, g + i, 0);
    G::type.set(c, g, 8);
    G::refCount.set(c, g, 1);
    G::numVertices.set(c, g, (s32)verts);
    G::numMorphTargets.set(c, g, (s32)targets);
    // Room for one morph target is taken even when targets is 0, so the pointer is never left
    // without a block.
    u32 mt = call<u32>(c, 0, libc::malloc, RP_MORPH_TARGET_SIZE * (targets ? targets : 1));
    // The sphere floats are reused in a circle: with four floats each target gets the same sphere,
    // with eight the second target takes floats 4 to 7. The list must not be empty, as its size is
    // the divisor.
    for (u32 t = 0; t < targets; t++)
        for (u32 k = 0; k < 4; k++)
            st<float>(c, mt + RP_MORPH_TARGET_SIZE * t + 4 + 4 * k, spheres[(4 * t + k) % spheres.size()]);
    G::morphTarget.set(c, g, mt);
    live_geometries.insert(g);
    return g;
}

u32 WorldFixture::make_material(u32 texture, u32 pipeline) {
    u32 m = call<u32>(c, 0, libc::malloc, 16u);
    put_words(m, {texture, 0, pipeline, 0});
    return m;
}
u32 WorldFixture::make_texture(u32 raster) {
    u32 t = call<u32>(c, 0, libc::malloc, 16u);
    put_words(t, {raster, 0, 0, 0});
    return t;
}
u32 WorldFixture::make_pipeline(u32 plugin_id, u32 data) {
    u32 p = call<u32>(c, 0, libc::malloc, 64u);
    for (u32 i = 0; i < 64; i += 4) wr32(c, p + i, 0);
    wr32(c, p + 44, plugin_id);
    wr32(c, p + 48, data);
    return p;
}

u32 WorldFixture::make_frame(float x, float y, float z) {
    u32 f = call<u32>(c, 0, RwFrameCreate);
    // The vector is passed by guest address, so it has to lie in guest memory for the call.
    GuestFrame g(c, 12);
    st<float>(c, g.addr(), x);
    st<float>(c, g.addr(4), y);
    st<float>(c, g.addr(8), z);
    call(c, 0, RwFrameTranslate, f, g.addr(), 1u);
    return f;
}

void WorldFixture::sync_frames() { call(c, 0, _rwFrameSyncDirty); }

u32 WorldFixture::make_camera() { return call<u32>(c, 0, RwCameraCreate); }

// The box needs six floats, the maximum corner first; they are read without a check of the
// vector's size.
u32 WorldFixture::create_world(std::vector<float> box) {
    GuestFrame f(c, 24);
    for (u32 i = 0; i < 6; i++) st<float>(c, f.addr(4 * i), box[i]);
    return call<u32>(c, 0, RpWorldCreate, f.addr());
}
