// The material, material-list and geometry chunks: sizes, the bytes the
// writers produce, round trips, old and short structs, the right-to-render
// data, and hostile streams that must fail cleanly.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using G = RpGeometry;
using M = RpMaterial;
using MT = RpMorphTarget;
using L = RpMaterialList;
using Bytes = std::vector<u8>;

class RpStreamTest : public GeometryFixture {
protected:
    // RIGHTS_CB is an address that SetUp binds to a host lambda; PIPE and LIST are places in
    // scratch memory for a pipeline and a material list.
    static constexpr u32 RIGHTS_CB = 0x000F3300, PIPE = SCRATCH + 0x300, LIST = SCRATCH + 0x100;
    std::vector<std::pair<u32, u32>> rights;  // {material, data} of every rights call

    // The order matters: the material class is closed, the plugins are registered, and the class
    // is opened again, because RenderWare fixes an object's plugin layout before objects of that
    // class are created.
    void SetUp() override {
        GeometryFixture::SetUp();
        open_frames();  // material and build-mesh entries are tracked in live_entries
        // Textures stream as a chunk of type 6 holding the texture's raster word.
        fake(addr_of::RwTextureStreamGetSize, [](EeCtx* c) { ret(c, 4u); });
        fake(addr_of::RwTextureStreamWrite, [](EeCtx* c) {
            u32 t = arg(c, 0), s = arg(c, 1);
            // Header and word make 16 bytes, which agrees with the size of 4 reported by the fake
            // above plus the 12 bytes its caller adds for the header.
            call(c, 0, _rwStreamWriteVersionedChunkHeader, s, 6u, 4u, RW_VERSION, RW_BUILD);
            ret(c, call<u32>(c, 0, RwStreamWrite, s, RwTexture::raster.at(t), 4u));
        });
        fake(addr_of::RwTextureStreamRead, [this](EeCtx* c) {
            u32 s = arg(c, 0);
            // The raster word is read straight into a new texture; a read of fewer than 4 bytes
            // gives 0, the failure value.
            u32 t = texture();
            ret(c, call<u32>(c, 0, RwStreamRead, s, RwTexture::raster.at(t), 4u) == 4 ? t : 0u);
        });
        fake(RIGHTS_CB, [this](EeCtx* c) {
            // Arguments 0 and 3 are the material and the data word; returning 1 reports success.
            rights.push_back({arg(c, 0), arg(c, 3)});
            ret(c, 1);
        });
        // The right-to-render plugin as the world plugin registers it.
        call(c, 0, _rpMaterialClose, RW_ENGINE, (u32)OFF_MATERIAL, 4u);
        ASSERT_GE(call<s32>(c, 0, RpMaterialRegisterPlugin, 0, rpMATERIALRIGHTSPLUGIN, 0u, 0u, 0u), 0);
        ASSERT_GE(
            call<s32>(c, 0, RpMaterialRegisterPluginStream, rpMATERIALRIGHTSPLUGIN, addr_of::_rpReadMaterialRights,
                      addr_of::_rpWriteMaterialRights, addr_of::_rpSizeMaterialRights),
            0);
        // A pipeline plugin whose rights callback logs its calls.
        ASSERT_GE(call<s32>(c, 0, RpMaterialRegisterPlugin, 0, 0x116u, 0u, 0u, 0u), 0);
        ASSERT_GE(call<s32>(c, 0, RpMaterialSetStreamRightsCallBack, 0x116u, RIGHTS_CB), 0);
        ASSERT_EQ(call<u32>(c, 0, _rpMaterialOpen, RW_ENGINE, (u32)OFF_MATERIAL, 4u), RW_ENGINE);
        // Drops the calls logged during the set-up, so a test starts with an empty log.
        calls.clear();
    }
    static void w(Bytes& b, u32 v) { word(b, v); }
    // The version can be overridden to produce old or refused chunks; the build number stays the
    // same.
    static void hdr(Bytes& b, u32 type, u32 size, u32 version = RW_VERSION) {
        chunk(b, type, size, rw_stamp(version, RW_BUILD));
    }
    static void f(Bytes& b, float v) { word(b, float_bits(v)); }
    // A material chunk's contents: a struct of `n` bytes and an empty
    // extension (or `ext`).
    static Bytes material_body(u32 n, u32 colour = 0x11223344, u32 textured = 0, Bytes ext = {}) {
        Bytes b;
        hdr(b, 1, n);
        Bytes s;
        // The full struct is seven words, 28 bytes: 0, colour, 0, texture flag and three
        // coefficients.
        w(s, 0);
        w(s, colour);
        w(s, 0);
        w(s, textured);
        f(s, 0.5f);
        f(s, 0.25f);
        f(s, 2.0f);
        while (s.size() < n) s.push_back(0xEE);
        // For n below 28 this cuts fields off the end; for n above 28 the 0xEE bytes just added
        // stay. The header size equals the real length in both cases, so the chunk is well formed.
        s.resize(n);
        b.insert(b.end(), s.begin(), s.end());
        // The extension header is written even with size 0.
        hdr(b, 3, (u32)ext.size());
        b.insert(b.end(), ext.begin(), ext.end());
        return b;
    }
    u32 read_material(const Bytes& b) { return call<u32>(c, 0, RpMaterialStreamRead, open_memory_read(b)); }
    // Runs any writer that takes (object, stream), checks that it succeeds and hands back the
    // stream for written().
    u32 write_all(u32 fn, u32 a0) {
        u32 s = open_memory_write();
        EXPECT_NE(call<u32>(c, 0, fn, a0, s), 0u);
        return s;
    }
};

TEST_F(RpStreamTest, MaterialChunkBytes) {
    u32 m = material();
    wr32(c, M::color.at(m), 0x04030201);
    // Coefficient 0 alone is changed; the other two are expected at 1.0 below, the value a new
    // material has.
    M::surfaceProps.set(c, m, 0, 0.5f);
    // 52 = 12 + 28 for the struct and 12 for the empty extension. The material's own 12-byte
    // header is not part of the size.
    EXPECT_EQ(call<u32>(c, 0, RpMaterialStreamGetSize, m), 52u);
    u32 s = write_all(addr_of::RpMaterialStreamWrite, m);
    Bytes want;
    hdr(want, 7, 52);
    hdr(want, 1, 28);
    w(want, 0);
    w(want, 0x04030201);
    w(want, 0);
    w(want, 0);
    f(want, 0.5f);
    f(want, 1.0f);
    f(want, 1.0f);
    hdr(want, 3, 0);
    EXPECT_EQ(written(s), want);

    // A texture: its chunk between the struct and the extension, flag 1;
    // a pipeline with an id writes the 8 bytes of rights.
    u32 t = texture(0xABCD);
    call(c, 0, RpMaterialSetTexture, m, t);
    // The word at offset 44 is the plugin id that selects the rights callback, and the one at 48
    // is the data passed to it.
    put_words(PIPE + 44, {0x116, 0x55});
    M::pipeline.set(c, m, PIPE);
    // On top of the 52 come 12 + 4 for the texture chunk and 12 + 8 for the rights inside the
    // extension, 88 in all.
    EXPECT_EQ(call<u32>(c, 0, RpMaterialStreamGetSize, m), 52u + 12 + 4 + 12 + 8);
    s = write_all(addr_of::RpMaterialStreamWrite, m);
    Bytes got = written(s);
    ASSERT_EQ(got.size(), 12u + 88);
    // 24 skips the two headers and 12 skips three words, which leads to the texture flag.
    EXPECT_EQ(rd32(c, RwStream::block.get(c, s) + 24 + 12), 1u);
    // Offsets in the written bytes: struct contents end at 24 + 28 = 52, where the texture header
    // starts; its word is at 64, the extension header at 68, the rights header at 80 and the
    // rights themselves at 92, the last 8 of 100 bytes.
    EXPECT_EQ(Bytes(got.begin() + 52, got.begin() + 56), (Bytes{6, 0, 0, 0}));
    EXPECT_EQ(Bytes(got.begin() + 64, got.begin() + 68), (Bytes{0xCD, 0xAB, 0, 0}));
    EXPECT_EQ(Bytes(got.begin() + 68, got.begin() + 72), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(Bytes(got.begin() + 80, got.begin() + 84), (Bytes{0x1F, 0, 0, 0}));
    EXPECT_EQ(Bytes(got.end() - 8, got.end()), (Bytes{0x16, 1, 0, 0, 0x55, 0, 0, 0}));
    // A pipeline of id 0 writes no rights.
    put_words(PIPE + 44, {0, 0x55});
    EXPECT_EQ(call<u32>(c, 0, RpMaterialStreamGetSize, m), 52u + 12 + 4);

    // Read back (after the chunk header): colour, texture, rights with data.
    put_words(PIPE + 44, {0x116, 0x55});
    Bytes body(got.begin() + 12, got.end());
    u32 r = read_material(body);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(rd32(c, M::color.at(r)), 0x04030201u);
    EXPECT_EQ(RwTexture::raster.get(c, M::texture.get(c, r)), 0xABCDu);
    EXPECT_EQ(M::surfaceProps.get(c, r, 0), 0.5f);
    // One call, for the newly read material and not for the one that was written.
    EXPECT_EQ(rights, (std::vector<std::pair<u32, u32>>{{r, 0x55}}));
}

TEST_F(RpStreamTest, MaterialShortLongAndOldStructs) {
    // {struct size, coefficient read, textured}
    struct Row {
        u32 size;
        float coef;
        bool ok;
    } rows[] = {{28, 0.5f, true}, {16, 0.0f, true}, {12, 0.0f, true}, {32, 0.5f, true}, {0, 0.0f, true}};
    // Fields past the end of a short struct read as zero: 16 bytes stop just before the first
    // coefficient and 12 before the texture flag, while 32 bytes carry four extra that must be
    // skipped.
    for (auto& r : rows) {
        u32 m = read_material(material_body(r.size, 0x11223344, 0));
        ASSERT_EQ(m != 0, r.ok) << r.size;
        EXPECT_EQ(M::surfaceProps.get(c, m, 0), r.coef) << r.size;
        EXPECT_EQ(M::texture.get(c, m), 0u);
        // The colour fills bytes 4 to 7, so it needs a struct of at least 8 bytes.
        EXPECT_EQ(rd32(c, M::color.at(m)), r.size >= 8 ? 0x11223344u : 0u) << r.size;
    }
    // The chunk-info reader: short structs read coefficients of 1.0.
    u32 buf = SCRATCH + 0x400, n = SCRATCH + 0x440;
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialChunkInfoRead, open_memory_read(material_body(16)), buf, n), buf);
    EXPECT_EQ(ld<float>(c, buf + 16), 1.0f);
    // The count is what was taken from the stream: 12 for the header plus the 16 bytes of the
    // short struct. That it equals the full struct size is chance.
    EXPECT_EQ(ld<s32>(c, n), 28);
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialChunkInfoRead, open_memory_read(material_body(40)), buf, n), buf);
    EXPECT_EQ(ld<float>(c, buf + 16), 0.5f);
    // The struct is 40 bytes long, but the record has room for 28; the 0xEE filler must not run
    // over the word behind it.
    EXPECT_EQ(ld<u32>(c, buf + 28), 0u) << "nothing beyond the buffer";
    // Refused versions, a missing texture chunk, a truncated struct.
    for (u32 v : {0x33FFFu, 0x36004u}) {
        Bytes b;
        hdr(b, 1, 28, v);
        // The contents have their full length, so the version is what the reader objects to.
        b.resize(12 + 28);
        EXPECT_EQ(read_material(b), 0u) << std::hex << v;
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000004u})) << "the finder's error";
    }
    Bytes cut = material_body(28);
    // The header promises 28 bytes and 18 are there: 30 less the 12 of the header.
    cut.resize(30);
    // The first stream sets the texture flag but goes on with the extension header where a texture
    // chunk is expected.
    for (const Bytes& b : {material_body(28, 1, 1), cut}) {
        u32 s = open_memory_read(b);
        size_t before = live_entries.size();
        EXPECT_EQ(call<u32>(c, 0, RpMaterialStreamRead, s), 0u);
        EXPECT_EQ(live_entries.size(), before) << "the half-built material was destroyed";
    }
}

TEST_F(RpStreamTest, RightsOfEightFourAndTwelveBytes) {
    // Data reaches the callback for a length of exactly 8. With 4 there is none in the stream, and
    // with 12 the 0x77 is ignored; both pass 0 and still make the call.
    for (u32 len : {8u, 4u, 12u}) {
        rights.clear();
        Bytes ext;
        hdr(ext, 0x1F, len);
        w(ext, 0x116);
        if (len >= 8) w(ext, 0x77);
        if (len >= 12) w(ext, 0x99);
        u32 s = open_memory_read(material_body(28, 1, 0, ext));
        u32 m = call<u32>(c, 0, RpMaterialStreamRead, s);
        ASSERT_NE(m, 0u) << len;
        ASSERT_EQ(rights.size(), 1u) << len;
        EXPECT_EQ(rights[0], (std::pair<u32, u32>{m, len == 8 ? 0x77u : 0u})) << len;
        // Struct 12 + 28, extension header 12, rights header 12, then the payload. A payload whose
        // data is ignored must still be passed over, or the next chunk would be read from the
        // wrong place.
        EXPECT_EQ(RwStream::position.get(c, s), 12u + 28 + 12 + 12 + len) << "the sub-chunk is consumed";
    }
}

TEST_F(RpStreamTest, MaterialListRoundTrip) {
    u32 a = material(), b = material();
    wr32(c, M::color.at(a), 0xAA);
    wr32(c, M::color.at(b), 0xBB);
    call(c, 0, _rpMaterialListInitialize, LIST);
    for (u32 m : {a, b, a, a}) call(c, 0, _rpMaterialListAppendMaterial, LIST, m);
    // 12 + 4 for the struct header and the count, 16 for four indices, and two material chunks of
    // 12 + 52. A material used three times is written once.
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListStreamGetSize, LIST), 16u + 16 + 2 * (12 + 52));
    u32 s = write_all(addr_of::_rpMaterialListStreamWrite, LIST);
    Bytes got = written(s);
    Bytes head;
    hdr(head, 8, 16 + 16 + 128);
    hdr(head, 1, 20);
    // The count comes first. Then -1 means that a new material chunk follows, and any other value
    // names an earlier entry with the same material. For a, b, a, a this gives -1, -1, 0 and 2:
    // the last entry points at the nearest earlier a, entry 2, not at entry 0.
    for (u32 v : {4u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 2u}) w(head, v);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 44), head);
    EXPECT_EQ(got.size(), 12u + 160);

    u32 l2 = SCRATCH + 0x140;
    ASSERT_EQ(call<u32>(c, 0, _rpMaterialListStreamRead, open_memory_read(Bytes(got.begin() + 12, got.end())), l2), l2);
    EXPECT_EQ(L::numMaterials.get(c, l2), 4);
    EXPECT_EQ(L::space.get(c, l2), 4);
    u32 a2 = ld<u32>(c, L::materials.get(c, l2)), b2 = ld<u32>(c, L::materials.get(c, l2) + 4);
    EXPECT_EQ(rd32(c, M::color.at(a2)), 0xAAu);
    // Entry 3 refers to entry 2, which refers to entry 0, so all three must end up as the same
    // material.
    EXPECT_EQ(ld<u32>(c, L::materials.get(c, l2) + 12), a2);
    // One reference per entry that holds it (0, 2 and 3), with no extra one left over from
    // reading.
    EXPECT_EQ(refs(a2), 3);
    EXPECT_EQ(refs(b2), 1);

    // The empty list.
    call(c, 0, _rpMaterialListInitialize, LIST);
    s = write_all(addr_of::_rpMaterialListStreamWrite, LIST);
    Bytes e;
    hdr(e, 8, 16);
    hdr(e, 1, 4);
    w(e, 0);
    EXPECT_EQ(written(s), e);
    // Stale values in the list structure must be replaced even when there are no entries to store.
    put_words(l2, {1, 2, 3});
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListStreamRead, open_memory_read(Bytes(e.begin() + 12, e.end())), l2), l2);
    EXPECT_EQ(bytes(l2, 12), Bytes(12, 0));
}

TEST_F(RpStreamTest, HostileMaterialLists) {
    // Appends a complete material chunk, outer header included, as it appears inside a list.
    auto mat = [](Bytes& b) {
        Bytes m = material_body(28);
        hdr(b, 7, (u32)m.size());
        b.insert(b.end(), m.begin(), m.end());
    };
    struct Row {
        const char* what;
        std::vector<s32> words;  // count, indices
        // Together with the -1 entries this decides whether the reader runs out of chunks: two -1
        // entries with one chunk must fail on the second.
        int materials;           // material chunks that follow
        // Allocations that may succeed: with 0 the entry array is refused, with 1 it is granted
        // and the temporary array is refused; -1 sets no limit.
        int grant;
    } rows[] = {
        {"negative count", {-1}, 0, -1},
        {"index of an entry not yet read", {2, -1, 1}, 1, -1},
        {"index of itself", {1, 0}, 0, -1},
        {"second material chunk missing", {2, -1, -1}, 1, -1},
        {"temporary array refused", {2, -1, 0}, 1, 1},
        {"entry array refused", {2, -1, 0}, 1, 0},
        {"indices cut short", {3, -1}, 0, -1},
    };
    for (auto& r : rows) {
        Bytes b;
        // The struct size follows the words actually given, so {3, -1} claims three entries in a
        // struct that has room for one index.
        hdr(b, 1, 4 * (u32)r.words.size());
        for (s32 v : r.words) w(b, (u32)v);
        for (int i = 0; i < r.materials; i++) mat(b);
        u32 s = open_memory_read(b);
        size_t entries = live_entries.size();
        u32 l = SCRATCH + 0x180;
        // Nines make sure that the failing reader itself clears the list, which a caller may then
        // destroy without touching stale pointers.
        put_words(l, {9, 9, 9});
        grant = r.grant;
        EXPECT_EQ(call<u32>(c, 0, _rpMaterialListStreamRead, s, l), 0u) << r.what;
        grant = -1;
        EXPECT_EQ(bytes(l, 12), Bytes(12, 0)) << r.what;
        // Materials read before the failure, such as the first one in the row with a missing
        // second chunk, must have been released.
        EXPECT_EQ(live_entries.size(), entries) << r.what << ": materials left behind";
        error();
    }
}

// Adds a geometry that uses all the optional arrays, and helpers that write it, read it back or
// build a bare body by hand. The plugin set-up is inherited.
class RpGeometryStreamTest : public RpStreamTest {
protected:
    // A geometry with everything: prelit, two coordinate sets, normals, two
    // morph targets, three triangles of two materials.
    u32 full() {
        // Bits 16 to 23 of the format hold the number of coordinate sets, here 2; the low bits are
        // flags.
        u32 g = geometry(4, 3, 0x00020008 | rpGEOMETRYNORMALS);
        call(c, 0, RpGeometryAddMorphTarget, g);
        u32 a = material(), b = material();
        wr32(c, M::color.at(b), 0x12345678);
        u32 tris = G::triangles.get(c, g);
        for (u32 i = 0; i < 3; i++) {
            // The corners are (0, 1, 2), (1, 2, 3) and (2, 3, 0); the mask wraps the 4 of the last
            // one to 0.
            call(c, 0, RpGeometryTriangleSetVertexIndices, g, tris + 8 * i, i, i + 1, (i + 2) & 3);
            // The middle triangle gets b, so the material list becomes a, b and material index 1
            // appears in the stream.
            call(c, 0, RpGeometryTriangleSetMaterial, g, tris + 8 * i, i == 1 ? b : a);
        }
        // Drops the references from material(); the geometry's list now keeps the materials alive
        // and they go when it is destroyed.
        call(c, 0, RpMaterialDestroy, a);
        call(c, 0, RpMaterialDestroy, b);
        // Four vertices with 4 bytes of colour each.
        for (u32 i = 0; i < 16; i++) wr8(c, G::preLitLum.get(c, g) + i, 0xC0 + i);
        for (u32 k = 0; k < 2; k++)
            for (u32 i = 0; i < 8; i++) st<float>(c, G::texCoords.get(c, g, k) + 4 * i, (float)(k * 10 + i));
        for (u32 t = 0; t < 2; t++) {
            u32 mt = target(g, t);
            for (u32 i = 0; i < 4; i++) MT::sphere.set(c, mt, i, (float)(t + i));
            // Four vertices of three floats. Target 1 starts at 100 and normals are negative, so
            // swapped arrays or targets cannot compare equal.
            for (u32 i = 0; i < 12; i++) {
                st<float>(c, MT::verts.get(c, mt) + 4 * i, (float)(100 * t + i));
                st<float>(c, MT::normals.get(c, mt) + 4 * i, (float)(-100.0 * t - i));
            }
        }
        return g;
    }
    Bytes write(u32 g) { return written(write_all(addr_of::RpGeometryStreamWrite, g)); }
    // The default skip removes the geometry's outer header; bodies made by body() have none and
    // are read with a skip of 0.
    u32 read(const Bytes& b, size_t skip = 12) {
        u32 s = open_memory_read(Bytes(b.begin() + (long)skip, b.end()));
        // Taken after the stream is open and just before the read, so a failed read can be checked
        // for materials or build meshes left behind.
        entries_at_read = live_entries.size();
        return call<u32>(c, 0, RpGeometryStreamRead, s);
    }
    size_t entries_at_read = 0;
    // A bare geometry body of a struct `s` (counts then the rest), an empty
    // material list and an empty extension.
    static Bytes body(const Bytes& s, u32 version = RW_VERSION, u32 list_version = RW_VERSION) {
        // The struct and the list take separate versions, which lets a test pair a new struct with
        // an old list.
        Bytes b;
        hdr(b, 1, (u32)s.size(), version);
        b.insert(b.end(), s.begin(), s.end());
        hdr(b, 8, 16, list_version);
        hdr(b, 1, 4, list_version);
        w(b, 0);
        hdr(b, 3, 0);
        return b;
    }
};

TEST_F(RpGeometryStreamTest, RoundTrip) {
    u32 g = full();
    Bytes b = write(g);
    u32 size = call<u32>(c, 0, RpGeometryStreamGetSize, g);
    ASSERT_EQ(b.size(), 12u + size);
    // Counts 16, vertex colours 4 * 4, coordinates 2 * 4 * 8, triangles 3 * 8, and per morph
    // target a 24-byte record with 48 bytes of positions and 48 of normals: 360 in all.
    u32 s_size = 16 + 16 + 64 + 24 + 2 * (24 + 96);
    // Bytes 16 and 17 are the low half of the struct's size field, after the outer header and the
    // 4-byte type: 360 is 0x68 + 256 * 1.
    EXPECT_EQ(b[16] + 256u * b[17], s_size);
    // Format word: flags with the set count in bits 16-23.
    EXPECT_EQ(Bytes(b.begin() + 24, b.begin() + 40), (Bytes{0x98, 0, 2, 0, 3, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0}));
    // Triangle 1: vertices 1, 2, 3 and material 1 as 02 00 01 00 01 00 03 00.
    size_t tri = 40 + 16 + 64 + 8;
    // The second corner precedes the first, then come the material index and the third corner. A
    // writer that kept the natural order 1, 2, 3 would fail here.
    EXPECT_EQ(Bytes(b.begin() + (long)tri, b.begin() + (long)tri + 8), (Bytes{2, 0, 1, 0, 1, 0, 3, 0}));

    u32 r = read(b);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(G::flags.get(c, r), G::flags.get(c, g));
    EXPECT_EQ(G::numTexCoordSets.get(c, r), 2);
    EXPECT_EQ(G::numMorphTargets.get(c, r), 2);
    EXPECT_EQ(G::refCount.get(c, r), 1);
    EXPECT_EQ(bytes(G::preLitLum.get(c, r), 16), bytes(G::preLitLum.get(c, g), 16));
    EXPECT_EQ(bytes(G::texCoords.get(c, r, 1), 32), bytes(G::texCoords.get(c, g, 1), 32));
    EXPECT_EQ(bytes(G::triangles.get(c, r), 24), bytes(G::triangles.get(c, g), 24));
    // The comparison starts at offset 4 and covers the sphere, leaving out the record's pointers,
    // which differ between two geometries.
    EXPECT_EQ(bytes(target(r, 0) + 4, 16), bytes(target(g, 0) + 4, 16));
    EXPECT_EQ(bytes(target(r, 1) + 28 * 0 + 4, 16), bytes(target(g, 1) + 4, 16));
    EXPECT_EQ(bytes(MT::verts.get(c, target(r, 1)), 96), bytes(MT::verts.get(c, target(g, 1)), 96));
    EXPECT_EQ(L::numMaterials.get(c, r + G::matList), 2);
    u32 mb = ld<u32>(c, L::materials.get(c, r + G::matList) + 4);
    EXPECT_EQ(rd32(c, M::color.at(mb)), 0x12345678u);
    EXPECT_NE(G::mesh.get(c, r), 0u) << "the unlock built a header";
    EXPECT_EQ(optimised.size(), 3u);
    size_t blocks = leaks();
    call(c, 0, RpGeometryDestroy, r);
    EXPECT_EQ(leaks(), blocks - 4) << "block, morph targets, list array and mesh header";

    // The chunk-info reader: the four counts and the struct's bytes.
    u32 rec = SCRATCH + 0x500, n = SCRATCH + 0x520;
    u32 s = open_memory_read(Bytes(b.begin() + 12, b.end()));
    EXPECT_EQ(call<u32>(c, 0, _rpGeometryChunkInfoRead, s, rec, n), rec);
    EXPECT_EQ(ld<s32>(c, rec + 8), 4);
    // As with materials, the count includes the 12-byte header.
    EXPECT_EQ(ld<s32>(c, n), (s32)s_size + 12);
    EXPECT_EQ(RwStream::position.get(c, s), 12u + s_size);
}

TEST_F(RpGeometryStreamTest, NativeAndEmptyGeometries) {
    u32 n = geometry(5, 2, rpGEOMETRYNATIVE);
    Bytes b = write(n);
    // A native geometry writes neither vertices nor triangles, although it has 5 and 2: 16 bytes
    // of counts and one 24-byte record.
    EXPECT_EQ(b[16], 40u);
    // Outer header 12, struct 12 + 40, empty list 12 + 16 and empty extension 12.
    EXPECT_EQ(b.size(), 12u + 12 + 40 + 28 + 12);
    call(c, 0, RpGeometryAddMorphTargets, n, 2);
    b = write(n);
    EXPECT_EQ(b[16], 16u + 3 * 24) << "every target's record is counted";
    EXPECT_EQ(b.size(), 12u + call<u32>(c, 0, RpGeometryStreamGetSize, n));
    u32 r = read(b);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(G::numMorphTargets.get(c, r), 3);

    // No vertices: no arrays or triangles, whatever the triangle count.
    u32 z = geometry(0, 3, 0x0C);
    b = write(z);
    // With no vertices, three triangles and the array flags add nothing to the counts and the one
    // record.
    EXPECT_EQ(b[16], 16u + 24);
    EXPECT_NE(read(b), 0u);
}

TEST_F(RpGeometryStreamTest, OldStructsAndMorphCountZero) {
    // Version 0x34000: 28 bytes of counts and surface properties; the
    // properties are the defaults while the list is read, then 1.0 again.
    Bytes s;
    for (u32 v : {0u, 0u, 1u, 0u}) w(s, v);  // one vertex, morph count 0
    f(s, 0.1f);
    f(s, 0.2f);
    f(s, 0.3f);
    Bytes rec;
    for (int i = 0; i < 4; i++) f(rec, 9.0f);
    // The two words after the sphere say whether positions and normals follow: here one position
    // and no normals.
    w(rec, 1);
    w(rec, 0);
    f(rec, 1.0f);
    f(rec, 2.0f);
    f(rec, 3.0f);
    Bytes st = s;
    st.insert(st.end(), rec.begin(), rec.end());
    // 7.0 is a marker; the check further down shows whether the reader reset the default or left
    // it alone.
    rpMaterialDefaultSurfaceProps.set(c, 0, 7.0f);
    u32 g = read(body(st, RW_VERSION_MIN, RW_VERSION_MIN), 0);
    ASSERT_NE(g, 0u);
    // A morph count of 0 still means one target, and its record is read from the stream.
    EXPECT_EQ(G::numMorphTargets.get(c, g), 1);
    EXPECT_EQ(MT::sphere.get(c, target(g, 0), 3), 9.0f);
    EXPECT_EQ(ld<float>(c, MT::verts.get(c, target(g, 0)) + 8), 3.0f);
    EXPECT_EQ(rpMaterialDefaultSurfaceProps.get(c, 0), 1.0f);
    // A newer struct with an old list: the defaults stay, nothing unread is used.
    Bytes st2(s.begin(), s.begin() + 16);
    st2.insert(st2.end(), rec.begin(), rec.end());
    rpMaterialDefaultSurfaceProps.set(c, 0, 7.0f);
    EXPECT_NE(read(body(st2, RW_VERSION, RW_VERSION_MIN), 0), 0u);
    EXPECT_EQ(rpMaterialDefaultSurfaceProps.get(c, 0), 7.0f);
}

TEST_F(RpGeometryStreamTest, Refusals) {
    // Order of the counts: format, triangles, vertices, morph targets.
    auto counts = [](u32 fmt, u32 nt, u32 nv, u32 nmt) {
        Bytes s;
        for (u32 v : {fmt, nt, nv, nmt}) w(s, v);
        return s;
    };
    // A morph-target record: a zero sphere, then the positions flag and the normals flag.
    auto rec = [](u32 pf, u32 nf) {
        Bytes r(16, 0);
        w(r, pf);
        w(r, nf);
        return r;
    };
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    Bytes pos12(12, 0);
    struct Row {
        const char* what;
        Bytes stream;
    } rows[] = {
        {"normals flag without normals", body(join(join(counts(0, 0, 1, 1), rec(1, 1)), Bytes(24, 0)))},
        {"positions flag without vertices", body(join(counts(0, 0, 0, 1), rec(1, 0)))},
        {"flags of a native geometry", body(join(counts(rpGEOMETRYNATIVE, 0, 1, 1), rec(1, 0)))},
        {"short counts", Bytes{1, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}},
        {"triangles cut short", body(join(counts(0, 2, 3, 1), Bytes(12, 0)))},
        {"record missing", body(counts(0, 0, 1, 1))},
        {"no material list", [&] {
             Bytes b;
             Bytes st = join(join(counts(0, 0, 1, 1), rec(1, 0)), pos12);
             hdr(b, 1, (u32)st.size());
             return join(b, st);
         }()},
        {"too many vertices", body(counts(0, 0, 70000, 1))},
    };
    for (auto& r : rows) {
        size_t blocks = leaks();
        EXPECT_EQ(read(r.stream, 0), 0u) << r.what;
        EXPECT_EQ(leaks(), blocks + 1) << r.what << ": only the stream's block stays";
        EXPECT_EQ(live_entries.size(), entries_at_read) << r.what;
        error();
    }
    // A morph-target block that cannot grow fails and frees the geometry.
    Bytes two = body(join(join(counts(0, 0, 0, 2), rec(0, 0)), rec(0, 0)));
    // The same bytes load when memory is available, so the failure that follows is due to the
    // refused allocation.
    EXPECT_NE(read(two, 0), 0u);
    // Two allocations succeed and the third is refused.
    grant = 2;
    EXPECT_EQ(read(two, 0), 0u);
    grant = -1;
    EXPECT_EQ(live_entries.size(), entries_at_read);
}

TEST_F(RpGeometryStreamTest, WriterStopsAtTheFirstFailure) {
    u32 g = full();
    // A custom write stream that refuses its Nth write.
    constexpr u32 WRITE = 0x000F3400;
    int left = 0;
    size_t bytes_ok = 0;
    fake(WRITE, [&](EeCtx* c) {
        // After n accepted writes one is refused; left then goes negative and later writes would
        // be accepted. A writer that overlooked the refusal could carry on and return success,
        // which the test would catch.
        if (left-- == 0) return ret(c, 0u);
        bytes_ok += arg(c, 2);
        ret(c, 1u);
    });
    u32 desc = SCRATCH + 0x600;
    // In the descriptor of a custom stream the third word is the write function; the others stay
    // 0, as this stream is never read.
    put_words(desc, {0, 0, WRITE, 0, 0});
    // The full geometry needs more than eleven writes, so each n from 0 to 11 hits a different
    // write and the result has to be 0 every time.
    for (int n = 0; n < 12; n++) {
        u32 s = call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMCUSTOM, (u32)rwSTREAMWRITE, desc);
        left = n;
        EXPECT_EQ(call<u32>(c, 0, RpGeometryStreamWrite, g, s), 0u) << n;
        call(c, 0, RwStreamClose, s, 0u);
        error();
    }
}

}  // namespace
