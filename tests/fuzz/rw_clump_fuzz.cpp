// libFuzzer target over the readers of models: clumps and atomics (frame
// lists, geometry lists, lights and their extension chunks), geometries with
// their material lists and meshes, and the extension readers a model's
// chunks reach: user data, skin, hierarchy animation frames, delta-morph
// animations and native instance data.
//
// Input: byte 0 picks the reader, byte 1 gives a count the reader's object
// is made with (vertices, bits 0-6) and whether the extension claims 1 GiB
// more than the stream holds (bit 7), the rest is the stream.
#include "support/game/main/rw/anim_fixture.h"
#include "support/game/main/rw/geometry_fixture.h"
#include "support/game/main/rw/world/world_fixture.h"
#include "game/main/rw/dmorph/rpdmorph.h"
#include "game/main/rw/hanim/rphanim.h"
#include "game/main/rw/ps2all/ps2all.h"
#include "game/main/rw/skin/rpskin.h"
#include "fuzz/chunk_fuzz.h"

namespace {

// Reads with `fn` from the start of the chunk of `type`.
template <class B>
void chunk_read(B& b, u32 type, void (*fn)(EeCtx*), const std::vector<u8>& bytes, void (*destroy)(EeCtx*)) {
    EeCtx* c = b.ctx_();
    u32 s = b.open_memory_read_(bytes);
    if (call<u32>(c, 0, RwStreamFindChunk, s, type, 0u, 0u) == 0) return;
    if (u32 r = call<u32>(c, 0, fn, s); r && destroy) call(c, 0, destroy, r);
    call(c, 0, RwStreamClose, s, 0u);
}

// The length an extension reader is given: the stream's, or one a damaged
// header claims.
u32 claimed = 0;

struct World : chunk_fuzz::Host<WorldFixture> {
    u32 open_memory_read_(const std::vector<u8>& b) { return open_memory_read(b); }
    void run(u32 mode, const std::vector<u8>& b) {
        if (mode == 0) return chunk_read(*this, 0x10u, RpClumpStreamRead, b, nullptr);
        if (mode == 1) return chunk_read(*this, 0x14u, RpAtomicStreamRead, b, nullptr);
        // User data on a frame, as the user-data tests place it.
        u32 frame = SCRATCH + 0x100;
        st<s32>(c, rpUserDataOffsetWords + 8 * 2, 0x40);
        put_words(frame + 0x40, {0, 0});
        u32 s = open_memory_read(b);
        call(c, 0, _rpUserDataObjectStreamRead, s, claimed, frame, 0x40u, 8u);
        call(c, 0, _rpUserDataObjectDestruct, frame, 0x40u, 8u);
    }
};

struct Geometry : chunk_fuzz::Host<GeometryFixture> {
    u32 open_memory_read_(const std::vector<u8>& b) { return open_memory_read(b); }
    void run(u32 mode, const std::vector<u8>& b) {
        if (mode == 3) return chunk_read(*this, 0x0Fu, RpGeometryStreamRead, b, nullptr);
        u32 s = open_memory_read(b);
        call(c, 0, RpDMorphAnimationStreamRead, s);
    }
};

struct Skin : chunk_fuzz::Host<AnimFixture> {
    void run(u32 n, const std::vector<u8>& b) {
        open_skin();
        u32 g = make_geometry((s32)n);
        u32 s = open_memory_read(b);
        call(c, 0, _rpSkinGeometryStreamReadCB, s, claimed, g, 0u, 0u);
    }
};

struct HAnim : chunk_fuzz::Host<HAnimFixture> {
    void run(const std::vector<u8>& b) {
        u32 f = frame();
        u32 s = open_memory_read(b);
        call(c, 0, _rpHAnimFrameExtStreamRead, s, claimed, f, 0u, 8u);
    }
};

// Native instance data of a geometry of one mesh, as its tests set it up.
struct Native : chunk_fuzz::Host<RwFixture> {
    void run(const std::vector<u8>& b) {
        constexpr u32 GEOM = 0x00B00000, HEADER = 0x00B00C00;
        ps2allGeometryCacheOffset.set(c, 200);
        st<u32>(c, 0x3C92A0, 4);
        fake(addr_of::SyncDCache, [](EeCtx*) {});
        for (u32 id = 0; id < 8; id++) {
            const u32 place = id == 1 ? 0x238 : id == 3 ? 0x248 : id == 6 ? 0x268 : 0x26C;
            st<u32>(c, 0x3BB110 + 4 * id, addr_of::_rpGeometryNativeRead + place);
        }
        ::RpGeometry::flags.set(c, GEOM, 0x1000000);
        ::RpGeometry::mesh.set(c, GEOM, HEADER);
        ::RpMeshHeader::numMeshes.set(c, HEADER, 2);
        u32 s = open_memory_read(b);
        if (call<u32>(c, 0, _rpGeometryNativeRead, s, GEOM, claimed))
            call(c, 0, _rpGeometrySkyFreeResEntry, GEOM);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 1 << 20) return 0;
    u32 mode = data[0] % 8, n = data[1] & 0x7F;
    std::vector<u8> b(data + 2, data + size);
    claimed = (u32)b.size() | (data[1] & 0x80 ? 0x40000000u : 0u);
    switch (mode) {
    case 0: case 1: case 2: chunk_fuzz::with<World>([&](World& w) { w.run(mode, b); }); break;
    case 3: case 4: chunk_fuzz::with<Geometry>([&](Geometry& g) { g.run(mode, b); }); break;
    case 5: chunk_fuzz::with<Skin>([&](Skin& k) { k.run(n, b); }); break;
    case 6: chunk_fuzz::with<HAnim>([&](HAnim& h) { h.run(b); }); break;
    default: chunk_fuzz::with<Native>([&](Native& p) { p.run(b); }); break;
    }
    return 0;
}
