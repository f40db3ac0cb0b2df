// The atomic, light and clump chunks: round trips, index checks, short and
// long structs, the geometry list, missing members and sizes.
#include "support/game/main/rw/world/world_fixture.h"

namespace {

using A = RpAtomic;
using L = RpLight;
using K = RpClump;
using G = RpGeometry;

// Writes objects to memory streams and reads them back, or feeds the readers chunks built by hand.
// The fixture's tables of live blocks, entries and geometries then show whether a reader or
// destroyer left anything behind.
class ObjectStreamTest : public WorldFixture {
protected:
    static constexpr u32 CB = 0x000F5600;
    std::vector<u32> seen;
    void SetUp() override {
        WorldFixture::SetUp();
        // Records the object it is called with and returns it, since a null result would end a
        // RenderWare ForAll walk early.
        fake(CB, [this](EeCtx* c) {
            seen.push_back(arg(c, 0));
            ret(c, arg(c, 0));
        });
    }
    // Runs a stream writer on `obj` and returns the bytes it produced; `result`, if given,
    // receives the writer's return value.
    std::vector<u8> write(void (*fn)(EeCtx*), u32 obj, u32* result = nullptr) {
        u32 s = open_memory_write();
        u32 r = call<u32>(c, 0, fn, obj, s);
        if (result) *result = r;
        // The bytes are copied out while the stream is still open.
        std::vector<u8> out = written(s);
        call(c, 0, RwStreamClose, s, 0u);
        return out;
    }
    // Reads with `fn` after skipping the chunk header.
    u32 read(void (*fn)(EeCtx*), const std::vector<u8>& b, u32 skip = 12) {
        std::map<u32, u32> before = live_blocks;
        u32 s = open_memory_read(b);
        std::vector<u32> mine;
        // Blocks that appeared while opening the stream belong to this helper, not to the reader
        // under test.
        for (auto& [a, n] : live_blocks)
            if (!before.count(a)) mine.push_back(a);
        call(c, 0, RwStreamSkip, s, skip);
        u32 r = call<u32>(c, 0, fn, s);
        call(c, 0, RwStreamClose, s, 0u);
        // Closing may already have released some of them, so only those still listed are freed.
        // What remains in live_blocks afterwards was left by the reader.
        for (u32 a : mine)
            if (live_blocks.count(a)) call(c, 0, TRACK_FREE, a);
        return r;
    }
    // Little-endian word at byte `off`; the caller must keep off + 3 inside the buffer.
    static u32 at(const std::vector<u8>& b, size_t off) {
        return (u32)b[off] | b[off + 1] << 8 | b[off + 2] << 16 | (u32)b[off + 3] << 24;
    }
};

TEST_F(ObjectStreamTest, AtomicRoundTrip) {
    u32 a = call<u32>(c, 0, RpAtomicCreate);
    u32 g = make_geometry(5);
    call(c, 0, RpAtomicSetGeometry, a, g, 0u);
    // Drops the creator's reference, so the atomic alone keeps the geometry alive.
    call(c, 0, addr_of::RpGeometryDestroy, g);
    A::flags.set(c, a, 0x05);
    call(c, 0, RpAtomicSetFrame, a, make_frame());
    u32 r;
    std::vector<u8> out = write(RpAtomicStreamWrite, a, &r);
    EXPECT_EQ(r, a);
    // The size function leaves out the chunk's own 12-byte header.
    EXPECT_EQ(out.size(), call<u32>(c, 0, RpAtomicStreamGetSize, a) + 12);
    EXPECT_EQ(at(out, 0), 0x14u);
    EXPECT_EQ(at(out, 8), 0x1803FFFFu);
    u32 b = read(RpAtomicStreamRead, out);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(A::flags.get(c, b), 0x05);
    // An atomic read on its own has no frame list to pick from, so it comes back without a frame
    // although the written one had one.
    EXPECT_EQ(A::frame.get(c, b), 0u);
    EXPECT_EQ(G::numVertices.get(c, A::geometry.get(c, b)), 5);
    // The reader must give up its own reference too: a count of 2 would keep the geometry alive
    // after the atomic is destroyed.
    EXPECT_EQ(G::refCount.get(c, A::geometry.get(c, b)), 1);
    EXPECT_EQ(_rpAtomicRightsPluginId.get(c), 0u);
    call(c, 0, RpAtomicDestroy, b);
    call(c, 0, RpAtomicDestroy, a);
    EXPECT_TRUE(live_geometries.empty());
}

// The struct: flags from the low byte, long structs skipped past, indices
// checked against the lists.
TEST_F(ObjectStreamTest, AtomicStructAndIndices) {
    u32 g0 = make_geometry(1), g1 = make_geometry(2);
    u32 f0 = make_frame(), f1 = make_frame();
    GuestFrame lists(c, 32);
    // Two lists of pointer and count come first, at 0 and 8, then the two-entry arrays they point
    // to, at 16 and 24.
    u32 frames = lists.addr(), geoms = lists.addr(8), farr = lists.addr(16), garr = lists.addr(24);
    put_words(farr, {f0, f1});
    put_words(garr, {g0, g1});
    put_words(frames, {farr, 2});
    put_words(geoms, {garr, 2});
    struct Case {
        u32 size;
        s32 frame, geometry;
        bool ok;
    } cases[] = {{16, 1, 1, true}, {20, 0, 1, true}, {16, 2, 0, false}, {16, -1, 0, false}, {16, 0, 2, false}};
    for (const Case& k : cases) {
        std::vector<u8> b;
        chunk(b, 1, k.size);
        // Frame index, geometry index, flags and an unused zero. Of the flags 0x105 the atomic
        // keeps 0x05.
        words(b, {(u32)k.frame, (u32)k.geometry, 0x105, 0});
        // If this word were not skipped, it would be taken for the start of the extension header.
        if (k.size > 16) words(b, {0xEEEEEEEE});
        extension_chunk(b);
        size_t before = live_entries.size();
        u32 s = open_memory_read(b);
        u32 a = call<u32>(c, 0, _rpAtomicChunkRead, s, frames, geoms);
        call(c, 0, RwStreamClose, s, 0u);
        EXPECT_EQ(a != 0, k.ok) << k.frame << " " << k.geometry;
        if (a) {
            EXPECT_EQ(A::flags.get(c, a), 0x05);
            EXPECT_EQ(A::frame.get(c, a), k.frame ? f1 : f0);
            EXPECT_EQ(A::geometry.get(c, a), k.geometry ? g1 : g0);
            call(c, 0, RpAtomicDestroy, a);
        } else {
            EXPECT_EQ(error(), (RwError{0, (s32)0x8000001A}));
            // A refused index must not leave a half-built atomic behind.
            EXPECT_EQ(live_entries.size(), before);
        }
    }
    call(c, 0, addr_of::RpGeometryDestroy, g0);
    call(c, 0, addr_of::RpGeometryDestroy, g1);
}

TEST_F(ObjectStreamTest, AtomicWriterContext) {
    u32 g = make_geometry();
    u32 f = make_frame();
    u32 a = call<u32>(c, 0, RpAtomicCreate);
    call(c, 0, RpAtomicSetGeometry, a, g, 0u);
    GuestFrame mem(c, 40);
    u32 ctx = mem.addr(), farr = mem.addr(24), garr = mem.addr(32);
    put_words(farr, {f});
    // The same geometry stands in the list twice, so that the lookup has two matches to choose
    // from.
    put_words(garr, {g, g});
    u32 s = open_memory_write();
    // Six words: stream, frame array and count, geometry array and count, and at offset 20 the
    // status, which starts at 1.
    put_words(ctx, {s, farr, 1, garr, 2, 1});
    // A frame outside the list: status 0, the two headers already written.
    EXPECT_EQ(call<u32>(c, 0, _rpAtomicChunkWrite, a, ctx), 0u);
    EXPECT_EQ(rd32(c, ctx + 20), 0u);
    EXPECT_EQ(written(s).size(), 24u);
    // On the listed frame: the lower of two geometry indices.
    call(c, 0, RpAtomicSetFrame, a, f);
    // The failed call cleared the status, so it is set again before the retry on the same stream.
    wr32(c, ctx + 20, 1);
    EXPECT_EQ(call<u32>(c, 0, _rpAtomicChunkWrite, a, ctx), a);
    std::vector<u8> out = written(s);
    // Past the failed call's 24 bytes and the two new headers of 24, offset 4 in the struct is the
    // geometry index.
    EXPECT_EQ(at(out, 24 + 24 + 4), 0u);
    // 12 for the struct header, 16 for the struct and 12 for the extension header make 40.
    EXPECT_EQ(at(out, 24 + 4), 40u);  // ATOMIC body: struct and extension headers
    call(c, 0, RwStreamClose, s, 0u);
    call(c, 0, RpAtomicDestroy, a);
    call(c, 0, addr_of::RpGeometryDestroy, g);
}

TEST_F(ObjectStreamTest, LightRoundTripAndStructSizes) {
    u32 l = call<u32>(c, 0, RpLightCreate, 0x81u);
    GuestFrame col(c, 16);
    put_words(col.addr(), {float_bits(0.25f), float_bits(0.5f), float_bits(0.75f), float_bits(0.1f)});
    call(c, 0, RpLightSetColor, l, col.addr());
    call(c, 0, RpLightSetRadius, l, 3.0f);
    L::minusCosAngle.set(c, l, -0.5f);
    std::vector<u8> out = write(RpLightStreamWrite, l);
    // Light header 12, struct header 12, struct 24 and extension header 12 make 60; the size
    // function below leaves out the first 12.
    EXPECT_EQ(out.size(), 60u);
    EXPECT_EQ(call<u32>(c, 0, RpLightStreamGetSize, l), 48u);
    // The last struct word packs the type, 0x81, in its upper half and the flags, 3, in its lower
    // half.
    EXPECT_EQ(at(out, 24 + 20), 0x00810003u);
    u32 k = read(RpLightStreamRead, out);
    ASSERT_NE(k, 0u);
    EXPECT_EQ(L::subType.get(c, k), 0x81);
    EXPECT_EQ(L::radius.get(c, k), 3.0f);
    EXPECT_EQ(L::color.get(c, k, 2), 0.75f);
    // The struct has no room for alpha: 0.1 was set, but the light comes back with 1.
    EXPECT_EQ(L::color.get(c, k, 3), 1.0f);
    EXPECT_EQ(L::minusCosAngle.get(c, k), -0.5f);
    // Zero here, where red, green and blue differ; the lights below have three equal components
    // and get 1.
    EXPECT_EQ(L::privateFlags.get(c, k), 0);
    call(c, 0, RpLightDestroy, k);
    // A 16-byte struct: type 0, flags 0, no cone; a 28-byte one read in part.
    for (u32 size : {16u, 28u}) {
        std::vector<u8> b;
        // A size of 0 does no harm, as read() skips this header.
        chunk(b, 0x12, 0);
        chunk(b, 1, size);
        words(b, {float_bits(2.0f), float_bits(1.0f), float_bits(1.0f), float_bits(1.0f)});
        // Type 0x80 in the upper half, flags 2 in the lower, then a surplus word that must be
        // skipped to reach the extension.
        if (size == 28) words(b, {float_bits(-1.0f), 0x00800002, 0xEEEEEEEE});
        extension_chunk(b);
        u32 m = read(RpLightStreamRead, b);
        ASSERT_NE(m, 0u) << size;
        EXPECT_EQ(L::radius.get(c, m), 2.0f);
        EXPECT_EQ(L::subType.get(c, m), size == 16 ? 0 : 0x80);
        EXPECT_EQ(L::flags.get(c, m), size == 16 ? 0 : 2);
        EXPECT_EQ(L::privateFlags.get(c, m), 1);
        call(c, 0, RpLightDestroy, m);
    }
    std::vector<u8> b = out;
    GuestFrame info(c, 28);
    u32 s = open_memory_read(b);
    call(c, 0, RwStreamSkip, s, 12u);
    EXPECT_EQ(call<u32>(c, 0, _rpLightChunkInfoRead, s, info.addr(), info.addr(24)), info.addr());
    // The reported size counts the 12-byte struct header along with the 24 bytes of struct.
    EXPECT_EQ(rd32(c, info.addr(24)), 36u);
    call(c, 0, RwStreamClose, s, 0u);
    call(c, 0, RpLightDestroy, l);
}

// A clump with two atomics on one geometry, a light and its frames.
TEST_F(ObjectStreamTest, ClumpRoundTripSharesTheGeometry) {
    u32 k = call<u32>(c, 0, RpClumpCreate);
    u32 root = make_frame(), fa = make_frame(1, 0, 0);
    call(c, 0, RwFrameAddChild, root, fa);
    K::frame.set(c, k, root);
    u32 g = make_geometry(4);
    for (u32 f : {root, fa}) {
        u32 a = call<u32>(c, 0, RpAtomicCreate);
        call(c, 0, RpAtomicSetFrame, a, f);
        call(c, 0, RpAtomicSetGeometry, a, g, 0u);
        call(c, 0, RpClumpAddAtomic, k, a);
    }
    // The two atomics now hold the only references, which the count of 2 after writing confirms.
    call(c, 0, addr_of::RpGeometryDestroy, g);
    u32 l = call<u32>(c, 0, RpLightCreate, 1u);
    call(c, 0, _rwObjectHasFrameSetFrame, l, fa);
    call(c, 0, RpClumpAddLight, k, l);
    u32 r;
    std::vector<u8> out = write(RpClumpStreamWrite, k, &r);
    EXPECT_EQ(r, k);
    EXPECT_EQ(out.size(), call<u32>(c, 0, RpClumpStreamGetSize, k) + 12u);
    EXPECT_EQ(G::refCount.get(c, g), 2);  // the writer's list released its reference
    u32 k2 = read(RpClumpStreamRead, out);
    ASSERT_NE(k2, 0u);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumAtomics, k2), 2);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumLights, k2), 1);
    call(c, 0, RpClumpForAllAtomics, k2, CB, 0u);
    ASSERT_EQ(seen.size(), 2u);
    u32 g2 = A::geometry.get(c, seen[0]);
    // Both atomics must point to one geometry object, not to two equal copies; its count of 2
    // shows that the reader's list let go of it.
    EXPECT_EQ(A::geometry.get(c, seen[1]), g2);
    EXPECT_EQ(G::refCount.get(c, g2), 2);
    EXPECT_NE(K::frame.get(c, k2), 0u);
    size_t before = live_entries.size();
    call(c, 0, RpClumpDestroy, k2);
    // Destroying the clump takes its members and the whole frame hierarchy with it, six entries in
    // all.
    EXPECT_EQ(before - live_entries.size(), 1u + 2u + 1u + 2u);  // clump, atomics, light, frames
    call(c, 0, RpClumpDestroy, k);
    // Both the original geometry and the one read back are gone once their last atomics are
    // destroyed.
    EXPECT_TRUE(live_geometries.empty());
}

// A clump whose one member is a camera: the camera is read with its
// settings and put on the clump's root frame.
TEST_F(ObjectStreamTest, ClumpWithACameraReadsItOnItsFrame) {
    std::vector<u8> b = camera_clump_chunk(0.5f, 0.25f, 1.0f, 300.0f);
    // The size word counts what follows the 12-byte header, so this checks the built chunk before
    // it is read.
    EXPECT_EQ(at(b, 4), b.size() - 12);
    u32 k = read(RpClumpStreamRead, b);
    ASSERT_NE(k, 0u);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumCameras, k), 1);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumAtomics, k), 0);
    call(c, 0, RpClumpForAllCameras, k, CB, 0u);
    ASSERT_EQ(seen.size(), 1u);
    const u32 cam = seen[0];
    EXPECT_EQ(RwObject::parent.get(c, cam), K::frame.get(c, k));
    EXPECT_EQ(RwCamera::viewWindow.get(c, cam, 0), 0.5f);
    EXPECT_EQ(RwCamera::viewWindow.get(c, cam, 1), 0.25f);
    EXPECT_EQ(RwCamera::nearPlane.get(c, cam), 1.0f);
    EXPECT_EQ(RwCamera::farPlane.get(c, cam), 300.0f);
    EXPECT_EQ(RwCamera::projection.get(c, cam), 1u);
    call(c, 0, RpClumpDestroy, k);
}

TEST_F(ObjectStreamTest, ClumpReadFailuresCleanUp) {
    // Two lights announced, one present; a light frame outside the list;
    // an empty frame list; a geometry count too large for its array.
    auto clump_chunk = [&](u32 lights_announced, u32 lights_present, u32 light_frame, u32 frames, u32 geoms) {
        std::vector<u8> b;
        chunk(b, 0x10, 0);
        chunk(b, 1, 12);
        // Counts of atomics, lights and cameras.
        words(b, {0, lights_announced, 0});
        std::vector<u8> fl;
        // A frame takes 56 bytes: twelve floats for the matrix make 48, then the parent index and
        // one more word make 8. The frame count in front adds 4.
        chunk(fl, 1, 4 + 56 * frames);
        word(fl, frames);
        for (u32 i = 0; i < frames; i++) {
            for (float v : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f}) f32(fl, v);
            // Parent index -1 marks a frame without a parent.
            words(fl, {0xFFFFFFFF, 0});
        }
        for (u32 i = 0; i < frames; i++) extension_chunk(fl);
        chunk(b, 0x0E, (u32)fl.size());
        b.insert(b.end(), fl.begin(), fl.end());
        chunk(b, 0x1A, 16);
        chunk(b, 1, 4);
        // No geometry chunks follow, whatever the count says.
        word(b, geoms);
        for (u32 i = 0; i < lights_present; i++) {
            // A light is preceded by a small struct of its own with the index of its frame.
            chunk(b, 1, 4);
            word(b, light_frame);
            chunk(b, 0x12, 0);
            chunk(b, 1, 24);
            words(b, {0, 0, 0, 0, 0, 0x00010003});
            extension_chunk(b);
        }
        extension_chunk(b);
        return b;
    };
    // The control case: one light on the one frame is read well, so the failures below come from
    // the value changed in them.
    u32 ok = read(RpClumpStreamRead, clump_chunk(1, 1, 0, 1, 0));
    ASSERT_NE(ok, 0u);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumLights, ok), 1);
    call(c, 0, RpClumpDestroy, ok);
    struct Case {
        const char* what;
        std::vector<u8> b;
    } cases[] = {
        {"missing light", clump_chunk(2, 1, 0, 1, 0)},
        {"light frame outside the list", clump_chunk(1, 1, 1, 1, 0)},
        {"no frames", clump_chunk(0, 0, 0, 0, 0)},
        {"geometry count overflows", clump_chunk(0, 0, 0, 1, 0x40000001)},
    };
    for (const Case& k : cases) {
        size_t before = live_entries.size();
        EXPECT_EQ(read(RpClumpStreamRead, k.b), 0u) << k.what;
        EXPECT_NE(error(), NO_ERROR) << k.what;
        EXPECT_EQ(live_entries.size(), before) << k.what;
        for (auto& [a, n] : live_blocks) ADD_FAILURE() << k.what << " left " << std::hex << a << " " << n;
        // Emptied so that a block left by one case is not reported again for the next.
        live_blocks.clear();
    }
}

}  // namespace
