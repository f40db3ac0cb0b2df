// The world chunk from a test-side encoder: header versions, the format
// word, native worlds, the failure rows under a failing allocator, the
// refusals of malformed streams, right-to-render data and the writer.
#include "support/game/main/rw/world/world_fixture.h"

namespace {

using W = RpWorld;
using S = RpWorldSector;
using PS = RpPlaneSector;

// One leaf of the tree as the encoder writes it. tri is three vertex indices followed by the
// material index, and the same four values are written for each of the tris triangles. An index in
// tri must stay below verts, and the material below the world's material count.
struct SectorDesc {
    u32 verts = 3, tris = 1;
    std::vector<u16> tri = {0, 1, 2, 0};
    float lo = -1, hi = 1;  // tight box on every axis
};

// The fields below are the encoder's inputs. They are read while a body is being built, so a test
// sets them before it calls atomic_sector, plane_sector or world, and a sector and its world
// header must be built under the same format. GoogleTest makes a new object for each test, but
// inside one test a changed field stays changed.
class WorldStreamTest : public WorldFixture {
protected:
    u32 version = RW_VERSION;
    // Bit 0x40000000 tells the reader to use the left and right values stored in a plane. Without
    // it both become the split value.
    u32 format = 0x40000000;
    s32 reserved = 0;
    std::vector<u8> world_ext;  // sub-chunks of the world's extension
    std::vector<float> header_box = {5, 5, 5, -5, -5, -5};

    static u32 stamp(u32 v) { return rw_stamp(v, RW_BUILD); }
    // Works out how many texture coordinate sets a format word asks for. A count in bits 16 to 23
    // wins over the flags: 0x00030084 gives 3 although 0x80 is set, while 0x84 gives 2 and 0x04
    // gives 1.
    static u32 sets_of(u32 f) {
        if (f & 0xFF0000) return (f >> 16) & 0xFF;
        return (f & 0x80) ? 2 : (f & 0x04) ? 1 : 0;
    }

    // Encodes a sector chunk: a 44-byte fixed part, the arrays the format asks for, then an
    // extension. A native format leaves all arrays out but keeps the counts.
    std::vector<u8> atomic_sector(const SectorDesc& s) {
        std::vector<u8> body;
        u32 v = s.verts;
        u32 nsets = sets_of(format);
        u32 arrays = 0;
        if (!(format & rpWORLDNATIVE)) {
            // This sum is declared in the struct's header before the arrays are pushed, so it has
            // to match the loops below byte for byte. For the default three vertices and one
            // triangle, without sets, it is 36 + 0 + 8 = 44, giving a struct of 88 bytes.
            arrays = v * 12 + v * 8 * nsets + s.tris * 8;
            if (format & 0x10) arrays += v * 4;
            if (format & 0x08) arrays += v * 4;
        }
        chunk(body, 1, 44 + arrays, stamp(version));
        words(body, {0, s.tris, v});
        // The low corner goes first here, the reverse of header_box and of the box kept in the
        // world.
        for (int i = 0; i < 3; i++) f32(body, s.lo);
        for (int i = 0; i < 3; i++) f32(body, s.hi);
        words(body, {0, 0});
        if (!(format & rpWORLDNATIVE)) {
            // Running values make an offset easy to check: the z of vertex 0 is 2. Normals and
            // prelight colours carry the vertex number in their low bits for the same reason.
            for (u32 i = 0; i < v * 3; i++) f32(body, (float)i);
            if (format & 0x10) for (u32 i = 0; i < v; i++) word(body, 0x7F000000 | i);
            if (format & 0x08) for (u32 i = 0; i < v; i++) word(body, 0xFF000000 | i);
            // Set k starts half a unit later than the set before it, so two sets that were swapped
            // or read twice would show.
            for (u32 k = 0; k < nsets; k++) for (u32 i = 0; i < v * 2; i++) f32(body, 0.5f * (float)(i + k));
            // Four 16-bit values per triangle, low byte first.
            for (u32 t = 0; t < s.tris; t++)
                for (u16 x : s.tri) body.push_back((u8)x), body.push_back((u8)(x >> 8));
        }
        extension_chunk(body);
        std::vector<u8> out;
        // The outer header needs the finished size, so the body is built apart and appended after
        // it.
        chunk(out, 9, (u32)body.size(), stamp(version));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    // Encodes a split with two children that are already encoded. The flags must agree with the
    // chunk types of left and right, 9 for a sector and 0x0A for another plane. The axis is a byte
    // offset into a vector, so 0, 4 and 8 stand for x, y and z.
    std::vector<u8> plane_sector(s32 axis, float value, const std::vector<u8>& left, bool left_atomic,
                                 const std::vector<u8>& right, bool right_atomic, float lv = 0, float rv = 0) {
        std::vector<u8> body;
        chunk(body, 1, 24, stamp(version));
        word(body, (u32)axis);
        f32(body, value);
        words(body, {left_atomic ? 1u : 0u, right_atomic ? 1u : 0u});
        f32(body, lv);
        f32(body, rv);
        body.insert(body.end(), left.begin(), left.end());
        body.insert(body.end(), right.begin(), right.end());
        std::vector<u8> out;
        chunk(out, 0x0A, (u32)body.size(), stamp(version));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }
    // A world body: header, materials, root, extension.
    std::vector<u8> world(const std::vector<u8>& root, bool root_atomic, u32 tris, u32 verts, u32 planes, u32 sectors,
                          u32 materials = 1) {
        // The result starts at the header struct, without the world's own 12-byte chunk header.
        // The four counts are written as given and not derived from root, which lets a test pass
        // counts that disagree with the tree.
        std::vector<u8> out;
        std::vector<u8> hdr;
        words(hdr, {root_atomic ? 1u : 0u});
        for (int i = 0; i < 3; i++) f32(hdr, -1.0f);  // inverse origin
        // Version 0x34000 has three additional words before the counts and no box at the end, so
        // its struct is 52 bytes instead of 64.
        if (version == 0x34000) words(hdr, {0xDD, 0xDD, 0xDD});
        words(hdr, {tris, verts, planes, sectors, (u32)reserved, format});
        if (version != 0x34000) for (float f : header_box) f32(hdr, f);
        chunk(out, 1, (u32)hdr.size(), stamp(version));
        out.insert(out.end(), hdr.begin(), hdr.end());
        material_list_chunk(out, materials);
        out.insert(out.end(), root.begin(), root.end());
        extension_chunk(out, world_ext);
        return out;
    }
    // Two sectors side by side on x: the left spans -1 to 1, the right 2 to 3. The split at 1.5
    // lies in the gap, and the side values 1 and 2 are the facing edges of the two boxes.
    std::vector<u8> two_sector_world() {
        SectorDesc a, b;
        b.lo = 2;
        b.hi = 3;
        return world(plane_sector(0, 1.5f, atomic_sector(a), true, atomic_sector(b), true, 1, 2), false, 2, 6, 1, 2);
    }
    // Reads a world from `body`; `fail_at` refuses that allocation of the
    // read. The stream's own block is released afterwards.
    u32 read(const std::vector<u8>& body, int fail_at = 0) {
        // Taken before the stream is opened, so that the blocks found afterwards are the stream's
        // own and can be told from those of the world.
        std::map<u32, u32> before = live_blocks;
        u32 s = open_memory_read(body);
        std::vector<u32> mine;
        for (auto& [a, n] : live_blocks)
            if (!before.count(a)) mine.push_back(a);
        // Counting starts after the stream is open, which makes fail_at a 1-based number among the
        // allocations from here on. Zero refuses none.
        alloc_calls = 0;
        fail_alloc_at = fail_at;
        u32 w = call<u32>(c, 0, RpWorldStreamRead, s);
        fail_alloc_at = 0;
        call(c, 0, RwStreamClose, s, 0u);
        // Closing may already have released some of these blocks, so each is freed just if it is
        // still live. What then remains beyond the earlier blocks belongs to the world.
        for (u32 a : mine)
            if (live_blocks.count(a)) call(c, 0, TRACK_FREE, a);
        return w;
    }
    // Six floats, high corner first.
    std::vector<float> box(u32 w) {
        std::vector<float> v;
        for (u32 i = 0; i < 6; i++) v.push_back(ld<float>(c, w + W::boundingBox.off + 4 * i));
        return v;
    }
};

TEST_F(WorldStreamTest, HeaderVersionsAndTheBox) {
    // 0x34001 and 0x34002 do carry a box in the header, yet the expected one comes from the
    // sectors. The header's box of 5 differs from the sector's tight box of 1, so the result shows
    // which was used.
    struct Case {
        u32 version;
        bool computed;
    } cases[] = {{0x34000, true}, {0x34001, true}, {0x34002, true}, {0x34003, false}, {0x36003, false}};
    for (const Case& k : cases) {
        version = k.version;
        u32 w = read(world(atomic_sector({}), true, 1, 3, 0, 1));
        ASSERT_NE(w, 0u) << std::hex << k.version;
        EXPECT_EQ(box(w), k.computed ? (std::vector<float>{1, 1, 1, -1, -1, -1}) : header_box) << std::hex << k.version;
        EXPECT_EQ(W::flags.get(c, w), format);
        EXPECT_EQ(W::privateFlags.get(c, w), rpWORLDSINGLEMALLOC);
        EXPECT_EQ(ld<float>(c, w + 68), 1.0f);  // the origin: the inverse negated
        u32 s = W::rootSector.get(c, w);
        EXPECT_EQ(S::numVertices.get(c, s), 3);
        EXPECT_NE(S::mesh.get(c, s), 0u);
        EXPECT_EQ(call<u32>(c, 0, RpWorldSectorGetWorld, s), w);
        EXPECT_EQ(call<u32>(c, 0, RpWorldSectorGetWorld, w + 4), w);  // any address of the block
        call(c, 0, RpWorldDestroy, w);
        // The world was the one thing left alive, so a block found here was not released by its
        // destruction.
        for (auto& [a, n] : live_blocks) ADD_FAILURE() << std::hex << k.version << " left " << a << " " << n;
    }
}

TEST_F(WorldStreamTest, OldSectorsHaveTheirTrianglesRotated) {
    for (u32 v : {0x36001u, 0x36002u}) {
        // Up to 0x36001 a stored triangle has its material first and is turned on reading: {7, 0,
        // 1, 2} becomes {0, 1, 2, 7}. From 0x36002 it is taken as it stands.
        version = v;
        SectorDesc s;
        s.tri = {7, 0, 1, 2};
        // The 7 is a material index in one version and a vertex index in the other, so the world
        // needs eight of both.
        s.verts = 8;
        u32 w = read(world(atomic_sector(s), true, 1, 8, 0, 1, 8));
        ASSERT_NE(w, 0u);
        u32 t = S::triangles.get(c, W::rootSector.get(c, w));
        std::vector<u16> got = {ld<u16>(c, t), ld<u16>(c, t + 2), ld<u16>(c, t + 4), ld<u16>(c, t + 6)};
        EXPECT_EQ(got, v == 0x36001 ? (std::vector<u16>{0, 1, 2, 7}) : (std::vector<u16>{7, 0, 1, 2}));
        call(c, 0, RpWorldDestroy, w);
    }
}

TEST_F(WorldStreamTest, FormatWordGivesTheSetsAndTheArrays) {
    struct Case {
        // The last row asks for normals and prelight colours with no texture sets, the others for
        // sets alone.
        u32 format, sets;
    } cases[] = {{0x00030084, 3}, {0x84, 2}, {0x04, 1}, {0x18, 0}};
    for (const Case& k : cases) {
        format = k.format;
        u32 w = read(world(atomic_sector({}), true, 1, 3, 0, 1));
        ASSERT_NE(w, 0u) << std::hex << k.format;
        EXPECT_EQ(W::numTexCoordSets.get(c, w), (s32)k.sets);
        u32 s = W::rootSector.get(c, w);
        // All eight slots are checked: those past the set count must be null.
        for (u32 i = 0; i < 8; i++) EXPECT_EQ(S::texCoords.get(c, s, i) != 0, i < k.sets) << i;
        EXPECT_EQ(S::normals.get(c, s) != 0, (k.format & 0x10) != 0);
        EXPECT_EQ(S::preLitLum.get(c, s) != 0, (k.format & 0x08) != 0);
        if (k.format & 0x10) {
            EXPECT_EQ(rd32(c, S::normals.get(c, s) + 8), 0x7F000002u);
        }
        EXPECT_EQ(ld<float>(c, S::vertices.get(c, s) + 8), 2.0f);
        call(c, 0, RpWorldDestroy, w);
    }
    // Native: no arrays at all, and a block without array memory.
    format = rpWORLDNATIVE;
    u32 w = read(world(atomic_sector({}), true, 1, 3, 0, 1));
    ASSERT_NE(w, 0u);
    u32 s = W::rootSector.get(c, w);
    // The twelve words after the sector's type hold the array pointers, and each must be null.
    for (u32 off = 4; off < 52; off += 4) EXPECT_EQ(rd32(c, s + off), 0u) << off;
    EXPECT_EQ(live_blocks[w], RP_WORLD_CORE_SIZE + sector_registry_size());
    call(c, 0, RpWorldDestroy, w);
}

TEST_F(WorldStreamTest, PlaneValuesOnlyWithTheirFlag) {
    for (u32 f : {0x40000000u, 0u}) {
        format = f;
        u32 w = read(two_sector_world());
        ASSERT_NE(w, 0u);
        u32 p = W::rootSector.get(c, w);
        // With the flag the stored 1 and 2 survive. Without it both sides take the split value
        // 1.5, and the sector boxes follow.
        EXPECT_EQ(PS::leftValue.get(c, p), f ? 1.0f : 1.5f);
        EXPECT_EQ(PS::rightValue.get(c, p), f ? 2.0f : 1.5f);
        // Sector boxes from the plane values.
        u32 r = PS::rightSubTree.get(c, p);
        // Offset 12 is the low x, the side on which the right sector meets the plane.
        EXPECT_EQ(ld<float>(c, r + S::boundingBox.off + 12), f ? 2.0f : 1.5f);
        call(c, 0, RpWorldDestroy, w);
    }
}

// Every allocation in turn refused: nothing left behind.
TEST_F(WorldStreamTest, EveryAllocationFailureCleansUp) {
    std::vector<u8> body = two_sector_world();
    // A read that succeeds gives the number of allocations, and the loop then refuses them one at
    // a time.
    u32 total = 0;
    {
        alloc_calls = 0;
        u32 w = read(body);
        ASSERT_NE(w, 0u);
        total = (u32)alloc_calls;

        call(c, 0, RpWorldDestroy, w);
    }
    // Registration entries are compared apart from live_blocks, because a failed read must also
    // take its own entry back.
    std::vector<u32> entries = live_entries;
    for (u32 n = 1; n <= total; n++) {
        // A refused registration entry leaves a working, unregistered world;
        // every other refusal fails the read.
        u32 w = read(body, (int)n);
        if (w) {
            EXPECT_EQ(call<u32>(c, 0, RpWorldSectorGetWorld, W::rootSector.get(c, w)), 0u) << n;
            call(c, 0, RpWorldDestroy, w);
        }
        for (auto& [a, size] : live_blocks) ADD_FAILURE() << "allocation " << n << " left " << std::hex << a << " " << size;
        EXPECT_EQ(live_entries, entries) << n;
        // Leftovers of one round would otherwise be reported again in the next.
        live_blocks.clear();
    }
}

TEST_F(WorldStreamTest, MalformedStreamsAreRefused) {
    SectorDesc big;
    // More vertices than a 16-bit index can reach. The row that uses it is native, so no arrays
    // are written and the count alone has to cause the refusal.
    big.verts = 70000;
    big.tris = 0;
    // body is a function because it changes the fixture's fields, which the loop resets before
    // each row. NO_ERROR in err means that the error is not compared; the read must still return
    // null.
    struct Case {
        const char* what;
        std::function<std::vector<u8>()> body;
        RwError err;
    } cases[] = {
        {"reserved word positive", [&] { reserved = 1; return world(atomic_sector({}), true, 1, 3, 0, 1); },
         {0, (s32)0x80000004}},
        {"split axis 12", [&] {
             // 12 is the first multiple of four past z, so it would select a component outside the
             // vector.
             return world(plane_sector(12, 0, atomic_sector({}), true, atomic_sector({}), true), false, 2, 6, 1, 2);
         }, {0, (s32)0x80000004}},
        {"nine texture sets", [&] { format = 0x00090000; return world(atomic_sector({}), true, 1, 3, 0, 1); },
         {0, (s32)0x80000004}},
        {"too many vertices", [&] { format = rpWORLDNATIVE; return world(atomic_sector(big), true, 0, 70000, 0, 1); },
         {0, (s32)0x80000004}},
        {"counts short of the tree", [&] { return world(atomic_sector({}), true, 0, 0, 0, 1); }, {0, (s32)0x80000004}},
        {"no material list", [&] {
             std::vector<u8> b = world(atomic_sector({}), true, 1, 3, 0, 1);
             // The world struct takes 12 + 64 bytes, so the next chunk begins at 76.
             b[76] = 0x0C;  // the material-list chunk's type
             return b;
         }, NO_ERROR},
    };
    for (const Case& k : cases) {
        reserved = 0;
        format = 0x40000000;
        std::vector<u8> b = k.body();
        EXPECT_EQ(read(b), 0u) << k.what;
        RwError e = error();
        if (k.err != NO_ERROR) {
            EXPECT_EQ(e, k.err) << k.what;
        }
        EXPECT_TRUE(live_blocks.empty()) << k.what;
        live_blocks.clear();
    }
    // A negative reserved word is accepted.
    reserved = -1;
    u32 w = read(world(atomic_sector({}), true, 1, 3, 0, 1));
    EXPECT_NE(w, 0u);
    call(c, 0, RpWorldDestroy, w);
}

// More than 63 planes on one path would overflow the walks' stacks.
TEST_F(WorldStreamTest, DeepTreesAreRefused) {
    for (u32 depth : {63u, 64u}) {
        // Native sectors carry no arrays, which keeps the stream small, and the second bit keeps
        // the side values 1 and -1.
        format = rpWORLDNATIVE | 0x40000000;
        std::vector<u8> tree = atomic_sector({});
        // Each round puts the tree so far on the left and a new sector on the right. The leftmost
        // path then crosses all depth planes, and the tree has depth + 1 sectors. The left child
        // is a sector in the first round alone.
        for (u32 i = 0; i < depth; i++) tree = plane_sector(0, 0, tree, i == 0, atomic_sector({}), true, 1, -1);
        u32 w = read(world(tree, false, depth + 1, 3 * (depth + 1), depth, depth + 1));
        EXPECT_EQ(w != 0, depth == 63) << depth;
        if (w) call(c, 0, RpWorldDestroy, w);
        live_blocks.clear();
    }
}

TEST_F(WorldStreamTest, WriterSizeAndReadBack) {
    // Two sets asked for by flag, with neither a count nor the plane value bit. The writer adds
    // both: 0x84 with 2 in bits 16 to 23 and 0x40000000 gives 0x40020084.
    format = 0x84;
    u32 w = read(two_sector_world());
    ASSERT_NE(w, 0u);
    EXPECT_EQ(W::numTexCoordSets.get(c, w), 2);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RpWorldStreamWrite, w, s), w);
    std::vector<u8> out = written(s);
    call(c, 0, RwStreamClose, s, 0u);
    u32 size = call<u32>(c, 0, RpWorldStreamGetSize, w);
    // The reported size leaves out the world's own 12-byte chunk header, which the writer does put
    // in the stream.
    ASSERT_EQ(out.size(), size + 12);
    EXPECT_EQ(rd32(c, 0), 0u);
    auto at = [&](u32 off) { return (u32)out[off] | out[off + 1] << 8 | out[off + 2] << 16 | (u32)out[off + 3] << 24; };
    EXPECT_EQ(at(0), 0x0Bu);
    // The struct starts at 24, after the world's header and its own. In it come the root flag at
    // 0, the inverse origin at 4, the counts from 16 to 31, the reserved word at 32 and the format
    // at 36.
    EXPECT_EQ(at(24 + 36), 0x40020084u);  // the format word
    EXPECT_EQ(at(24 + 0), 0u);            // plane root
    EXPECT_EQ(at(24 + 24), 1u);           // one plane
    EXPECT_EQ(at(24 + 28), 2u);           // two sectors
    // Read back: the same counts and arrays, not rotated.
    std::vector<u8> body(out.begin() + 12, out.end());
    u32 w2 = read(body);
    ASSERT_NE(w2, 0u);
    EXPECT_EQ(W::flags.get(c, w2), 0x40020084u);
    EXPECT_EQ(box(w2), box(w));
    u32 a = PS::leftSubTree.get(c, W::rootSector.get(c, w)), b = PS::leftSubTree.get(c, W::rootSector.get(c, w2));
    // If the written stream carried an old version stamp, reading it would turn {0, 1, 2, 0} into
    // {1, 2, 0, 0}.
    EXPECT_EQ(bytes(S::triangles.get(c, a), 8), bytes(S::triangles.get(c, b), 8));
    EXPECT_EQ(bytes(S::texCoords.get(c, a, 1), 24), bytes(S::texCoords.get(c, b, 1), 24));
    call(c, 0, RpWorldDestroy, w2);
    // A native world writes 44-byte sector structs.
    W::flags.set(c, w, rpWORLDNATIVE);
    // A sector takes two 12-byte headers, the 44-byte struct and a 12-byte extension, 80 in all.
    // The whole sum is 312, with no vertex or triangle arrays in it.
    EXPECT_EQ(call<u32>(c, 0, RpWorldStreamGetSize, w), 12 + 64 + 12 + 4 + 12 + (36 + 2 * (12 + 12 + 44 + 12)) + 12u);
    call(c, 0, RpWorldDestroy, w);
}

// The right-to-render sub-chunk names the plugin whose rights callback runs.
TEST_F(WorldStreamTest, RightToRenderData) {
    constexpr u32 RIGHTS = 0x000F5500;
    std::vector<u32> got;
    fake(RIGHTS, [&](EeCtx* c) {
        // Argument 0 is the world and argument 3 the data word stored beside the plugin id.
        got.push_back(arg(c, 0));
        got.push_back(arg(c, 3));
        ret(c, arg(c, 0));
    });
    // The plugin adds no bytes to the world; it is registered so that the rights callback has an
    // entry to belong to.
    ASSERT_GE(call<s32>(c, 0, RpWorldRegisterPlugin, 0, 0x120, 0u, 0u, 0u), 0);
    ASSERT_GE(call<s32>(c, 0, RpWorldSetStreamRightsCallBack, 0x120, RIGHTS), 0);
    // Written from the pipeline's words and read back.
    u32 w = read(world(atomic_sector({}), true, 1, 3, 0, 1));
    W::pipeline.set(c, w, make_pipeline(0x120, 5));
    u32 s = open_memory_write();
    call(c, 0, RpWorldStreamWrite, w, s);
    std::vector<u8> out = written(s);
    call(c, 0, RwStreamClose, s, 0u);
    // The rights sub-chunk ends the stream: a 12-byte header and two words make 20 bytes.
    std::vector<u8> tail(out.end() - 20, out.end());
    std::vector<u8> want;
    chunk(want, 0x1F, 8);
    words(want, {0x120, 5});
    EXPECT_EQ(tail, want);
    u32 w2 = read(std::vector<u8>(out.begin() + 12, out.end()));
    ASSERT_NE(w2, 0u);
    // Exactly one pair, so the callback ran once, for the world read back, and not for the first,
    // whose stream had no rights data.
    EXPECT_EQ(got, (std::vector<u32>{w2, 5}));
    EXPECT_EQ(_rpWorldRightsPluginId.get(c), 0x120u);
    call(c, 0, RpWorldDestroy, w2);
    // With no pipeline there is nothing to write, and the size must be 0.
    W::pipeline.set(c, w, 0);
    EXPECT_EQ(call<u32>(c, 0, _rpSizeWorldRights, w, 0u, 0u), 0u);
    call(c, 0, RpWorldDestroy, w);
    // Lengths other than 8 carry the id alone and are skipped past.
    for (u32 len : {4u, 6u, 12u}) {
        got.clear();
        world_ext.clear();
        chunk(world_ext, 0x1F, len);
        words(world_ext, {0x120, 7, 9});
        // Three words are pushed and then cut to the declared length: 4 keeps the id, 6 adds half
        // of the next word, 12 keeps all. The callback gets 0 as data in each case, and the read
        // must still find the end of the chunk.
        world_ext.resize(12 + len);
        u32 w3 = read(world(atomic_sector({}), true, 1, 3, 0, 1));
        ASSERT_NE(w3, 0u) << len;
        EXPECT_EQ(got, (std::vector<u32>{w3, 0})) << len;
        call(c, 0, RpWorldDestroy, w3);
    }
}

TEST_F(WorldStreamTest, ChunkInfoReaders) {
    std::vector<u8> b = two_sector_world();
    u32 s = open_memory_read(b);
    // The first 64 bytes receive the header struct and the word at 64 the number of bytes
    // consumed: 12 + 64 = 76. Offset 28 in the struct is the sector count.
    GuestFrame f(c, 72);
    EXPECT_EQ(call<u32>(c, 0, _rpWorldChunkInfoRead, s, f.addr(), f.addr(64)), f.addr());
    EXPECT_EQ(rd32(c, f.addr(64)), 76u);
    EXPECT_EQ(rd32(c, f.addr(28)), 2u);
    call(c, 0, RwStreamClose, s, 0u);
}

}  // namespace

namespace {

// A scene's road: a world and a model read from chunks, added with a
// camera, synchronised, rendered, removed and destroyed; nothing is left.
TEST_F(WorldStreamTest, SceneRoad) {
    std::map<u32, u32> start = live_blocks;
    std::vector<u32> entries = live_entries;
    u32 w = read(two_sector_world());
    ASSERT_NE(w, 0u);
    // The model: a clump of one atomic on a child frame, written and read back.
    u32 model;
    {
        u32 k = call<u32>(c, 0, RpClumpCreate);
        u32 root = make_frame(), child = make_frame(1, 0, 0);
        call(c, 0, RwFrameAddChild, root, child);
        RpClump::frame.set(c, k, root);
        u32 a = call<u32>(c, 0, RpAtomicCreate);
        call(c, 0, RpAtomicSetFrame, a, child);
        u32 g = make_geometry(3, 1, {0, 0, 0, 1});
        call(c, 0, RpAtomicSetGeometry, a, g, 0u);
        // Gives up the test's own reference. The atomic keeps the geometry alive until it is
        // destroyed with its clump.
        call(c, 0, addr_of::RpGeometryDestroy, g);
        call(c, 0, RpClumpAddAtomic, k, a);
        u32 s = open_memory_write();
        ASSERT_EQ(call<u32>(c, 0, RpClumpStreamWrite, k, s), k);
        std::vector<u8> out = written(s);
        // The block's address is fetched while the stream still exists, since it has to be freed
        // after the close.
        u32 block = RwStream::block.get(c, s);
        call(c, 0, RwStreamClose, s, 0u);
        call(c, 0, TRACK_FREE, block);
        call(c, 0, RpClumpDestroy, k);
        std::map<u32, u32> before = live_blocks;
        u32 r = open_memory_read(out);
        std::vector<u32> mine;
        for (auto& [b, n] : live_blocks)
            if (!before.count(b)) mine.push_back(b);
        // The clump reader expects to start behind the clump's chunk header, so its 12 bytes are
        // skipped.
        call(c, 0, RwStreamSkip, r, 12u);
        model = call<u32>(c, 0, RpClumpStreamRead, r);
        call(c, 0, RwStreamClose, r, 0u);
        for (u32 b : mine)
            if (live_blocks.count(b)) call(c, 0, TRACK_FREE, b);
        ASSERT_NE(model, 0u);
    }
    u32 cam = make_camera();
    u32 ext = rpw_camera_ext(c, cam);
    fake(0x000F5800, [](EeCtx* c) { ret(c, arg(c, 0)); });
    rpCameraWorldExt::savedBeginUpdate.set(c, ext, 0x000F5800);
    rpCameraWorldExt::savedEndUpdate.set(c, ext, 0x000F5800);
    rpCameraWorldExt::savedSync.set(c, ext, 0x000F5800);
    u32 cf = make_frame(0, 0, -50);
    call(c, 0, _rwObjectHasFrameSetFrame, cam, cf);
    // Planes with a zero normal give the same answer for any point, and the box of 100 encloses
    // both sectors, so neither is culled.
    for (u32 p = 0; p < 6; p++) put_words(cam + RwCamera::frustumPlanes + 20 * p, {0, 0, 0, float_bits(1.0f), 0});
    std::vector<float> fbox = {100, 100, 100, -100, -100, -100};
    for (u32 i = 0; i < 6; i++) st<float>(c, cam + RwCamera::frustumBox + 4 * i, fbox[i]);
    std::vector<u32> drawn;
    fake(0x000F5810, [&](EeCtx* c) {
        drawn.push_back(arg(c, 0));
        ret(c, arg(c, 0));
    });
    // Run over the model's atomics to replace their render callback with the one that records
    // them.
    fake(0x000F5820, [](EeCtx* c) {
        RpAtomic::renderCallBack.set(c, arg(c, 0), 0x000F5810);
        ret(c, arg(c, 0));
    });
    // Takes the visited clump out of the world from inside the walk, which therefore has to finish
    // although its current link has gone.
    fake(0x000F5830, [](EeCtx* c) {
        call(c, 0, RpWorldRemoveClump, arg(c, 1), arg(c, 0));
        ret(c, arg(c, 0));
    });
    // The second round shows that removing the camera and the clump leaves them and the world fit
    // to be joined again.
    for (int frame = 0; frame < 2; frame++) {
        call(c, 0, RpWorldAddCamera, w, cam);
        call(c, 0, RpWorldAddClump, w, model);
        call(c, 0, RpClumpForAllAtomics, model, 0x000F5820u, 0u);
        // Frames are synchronised after the clump is added and before the camera update, so that
        // rendering sees current positions.
        sync_frames();
        rwCurrentCamera.set(c, cam);
        call(c, 0, RwCameraBeginUpdate, cam);
        call(c, 0, RpWorldRender, w);
        call(c, 0, RwCameraEndUpdate, cam);
        EXPECT_EQ(rpCameraWorldExt::numFrustumSectors.get(c, ext), 2);
        call(c, 0, RpWorldForAllClumps, w, 0x000F5830u, w);
        call(c, 0, RpWorldRemoveCamera, w, cam);
        EXPECT_EQ(RpWorld::numClumpsInWorld.get(c, w), 0);
    }
    // Both sectors and the model drawn each frame.
    EXPECT_EQ(executed.size(), 4u);
    // One atomic over two frames gives 2, as two sectors give the 4 above.
    EXPECT_EQ(drawn.size(), 2u);
    call(c, 0, RwCameraDestroy, cam);
    call(c, 0, RpClumpDestroy, model);
    call(c, 0, RpWorldDestroy, w);
    // Destroying the camera does not destroy the frame attached to it, so the frame goes
    // separately.
    call(c, 0, RwFrameDestroy, cf);
    EXPECT_EQ(live_blocks, start);
    EXPECT_EQ(live_entries, entries);
    EXPECT_TRUE(live_geometries.empty());
}

}  // namespace
