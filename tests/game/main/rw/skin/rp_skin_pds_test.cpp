// The skin pipe: bone matrices against the VU0 macro sequence, the object
// set-up's callback data, refusals and bone packet, and the weights cluster.
#include <cstring>

#include "support/game/main/rw/anim_fixture.h"
#include "game/vu0_macro.h"

namespace {

using K = RpSkin;
using D = ::PS2AllPipeState;

// Checks what the skin pipe computes and sends for a hand-built atomic. Geometry, hierarchy, node
// frames, camera and mesh header are plain words written at the fixed guest addresses below, and
// the routines that would need real objects are faked. The bone matrices come first: skin
// matrices, hierarchy and atomic frame go through _rpSkinMatrixUpdating into the shared matrix
// cache, and are compared with a reference run on the VU0 macro instructions. The later tests add
// what the set-up callback reads, then inspect the callback data, the packet it writes from that
// cache, and the weights copied for a mesh.
constexpr u32 ATOMIC = 0x00A60000, GEO = 0x00A60200, HIER = 0x00A60400, HMATS = 0x00A61000, NODES = 0x00A62000,
              LTM = 0x00A63000, CAMERA = 0x00A64000, HEADER = 0x00A65000, CACHEWORDS = 0x00A66000,
              DATA = 0x00A67000, OUTM = 0x00A67100, PACKET = 0x00A70000, SPHERE = 0x00A68000,
              FRAMES = 0x00A69000, MESHCACHE = 0x00A6A000, W_ARR = 0x00A6B800;

class SkinPipeTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        open_skin();
        // Offset 24 of an atomic holds its geometry; the set-up callback and the matrix update
        // both start from the atomic and reach the skin through it.
        st<u32>(c, ATOMIC + 24, GEO);
        st<u32>(c, ATOMIC + 4, 0x00A6F000);  // its frame
        fake(
            addr_of::RwFrameGetLTM,
            [](EeCtx* c) {
                u32 frame = arg(c, 0);
                // The atomic's own frame gives LTM. Other frame values give a matrix by their low
                // byte, so a node whose frame is 2 gets the one at FRAMES + 128.
                ret(c, frame == 0x00A6F000 ? LTM : FRAMES + 64 * (frame & 0xFF));
            },
            "RwFrameGetLTM");
        // No rotation and a translation of (10, 20, 30), so that taking the atomic's matrix out of
        // a result is a plain subtraction.
        set_matrix(LTM, {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}, 3);
    }
    // Takes twelve numbers, three to a row, with the translation last. The fourth word of row 0
    // carries the flags and those of the other rows are 0.
    void set_matrix(u32 m, std::vector<float> el, u32 flags) {
        for (u32 r = 0; r < 4; r++) {
            for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, el[3 * r + k]);
            wr32(c, m + 16 * r + 12, r == 0 ? flags : 0);
        }
    }
    // Makes a skin without vertices, whose matrices are zero until a test fills them. It is stored
    // straight into the geometry, so no weights are prepared on the way.
    u32 skin_of(s32 bones) {
        u32 skin = call<u32>(c, 0, _rpSkinCreateWithCounts, 0, bones, 1, 4, 0u, 0u, 0u);
        st<u32>(c, GEO + SKIN_GEOMETRY_OFFSET, skin);
        return skin;
    }
    // The reference: A . B by the VU0 macro instructions.
    void vu_reference(u32 dst, u32 a, u32 b) {
        using namespace vu0m;
        // The rows of a go to registers 4 to 7 and those of b to 8 to 11; the product is gathered
        // in 12 to 15.
        for (u32 k = 0; k < 4; k++) lqc2(c, 4 + k, a + 16 * k), lqc2(c, 8 + k, b + 16 * k);
        // Each of the first three rows is a.x * b0 + a.y * b1 + a.z * b2. The fourth words of b
        // are multiplied along with the rest, so they affect the bits of the result.
        for (u32 k = 0; k < 3; k++) {
            vu0_exec(c, vmula_bc(XYZW, 8, 4 + k, BC_X));
            vu0_exec(c, vmadda_bc(XYZW, 9, 4 + k, BC_Y));
            vu0_exec(c, vmadd_bc(XYZW, 12 + k, 10, 4 + k, BC_Z));
        }
        vu0_exec(c, vmula_bc(XYZW, 8, 7, BC_X));
        vu0_exec(c, vmadda_bc(XYZW, 9, 7, BC_Y));
        vu0_exec(c, vmadda_bc(XYZW, 10, 7, BC_Z));
        // Register 0 has a constant 1 in w, so this adds b's translation row once. It is also why
        // the z step before it goes to the accumulator and not yet to a register.
        vu0_exec(c, vmadd_bc(XYZW, 15, 11, 0, BC_W));
        for (u32 k = 0; k < 4; k++) sqc2(c, 12 + k, dst + 16 * k);
    }
};

TEST_F(SkinPipeTest, BoneMatricesMatchTheVu0SequenceBitForBit) {
    u32 skin = skin_of(3);
    u32 S = K::skinToBoneMatrices.get(c, skin);
    // Small integers (exact) in the first, awkward fractions and flag-like
    // fourth words in the others.
    for (u32 i = 0; i < 16 * 3; i++) {
        st<float>(c, S + 4 * i, i < 16 ? (float)(i % 5) - 2.0f : 0.1f * (float)i - 1.7f);
        st<float>(c, HMATS + 4 * i, i < 16 ? (float)(i % 3) : 1.0f / (float)(i + 3));
    }
    st<u32>(c, ATOMIC + SKIN_ATOMIC_OFFSET, HIER);
    // In order: flags, node count, matrix array, an unused 0 and the node array. With 0x4000 set,
    // the expected matrix is just skin matrix times hierarchy matrix.
    put_words(HIER, {0x4000, 3, HMATS, 0, NODES});
    u32 cache = call<u32>(c, 0, _rpSkinMatrixUpdating, ATOMIC, skin);
    EXPECT_EQ(cache, SkinMatrixCache.get(c));
    for (u32 i = 0; i < 3; i++) {
        u32 want = 0x00A6C000;
        vu_reference(want, S + 64 * i, HMATS + 64 * i);
        // Whole 64-byte blocks are compared, fourth words included, because a float comparison
        // would let differences in rounding or in those words pass.
        EXPECT_EQ(bytes(cache + 64 * i, 64), bytes(want, 64)) << i;
    }
    // With the inverse of the atomic's matrix: (S . H) . inverse.
    wr32(c, HIER, 0);
    call(c, 0, _rpSkinMatrixUpdating, ATOMIC, skin);
    u32 inv = 0x00A6D000, sh = 0x00A6C000, want = 0x00A6E000;
    call(c, 0, RwMatrixInvert, inv, LTM);
    // The order of the two products matters: multiplying H by the inverse first would round
    // differently and miss the exact bits.
    vu_reference(sh, S + 64, HMATS + 64);
    vu_reference(want, sh, inv);
    EXPECT_EQ(bytes(cache + 64, 64), bytes(want, 64));
    // Flag 0x4000: the atomic's matrix has no say.
    wr32(c, HIER, 0x4000);
    call(c, 0, _rpSkinMatrixUpdating, ATOMIC, skin);
    std::vector<u8> first = bytes(cache, 192);
    // A clearly different atomic matrix; if it were used at all, the 192 bytes of the three cached
    // matrices would change.
    set_matrix(LTM, {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 5, 5}, 0);
    call(c, 0, _rpSkinMatrixUpdating, ATOMIC, skin);
    EXPECT_EQ(bytes(cache, 192), first);
}

TEST_F(SkinPipeTest, IdentityFramePathsAndBounds) {
    u32 skin = skin_of(2);
    u32 cache = SkinMatrixCache.get(c);
    // These values are put into the fourth words of rows 0 and 1 to see which survive. The
    // identity path ORs 0x20003 into the flags, so 0x100 becomes 0x20103, and leaves 0xBEEF alone.
    wr32(c, cache + 12, 0x100);
    wr32(c, cache + 28, 0xBEEF);
    call(c, 0, _rpSkinMatrixUpdating, ATOMIC, skin);  // no hierarchy
    EXPECT_EQ(ld<float>(c, cache), 1.0f);
    EXPECT_EQ(ld<float>(c, cache + 20), 1.0f);
    EXPECT_EQ(rd32(c, cache + 12), 0x20103u);
    EXPECT_EQ(rd32(c, cache + 28), 0xBEEFu);
    // Nothing was put into the second matrix's flags beforehand, so only the bits that must be set
    // are checked.
    EXPECT_EQ(rd32(c, cache + 64 + 12) & 0x20003u, 0x20003u);
    // The frame path with 0 nodes leaves the cache alone.
    st<u32>(c, ATOMIC + SKIN_ATOMIC_OFFSET, HIER);
    put_words(HIER, {0x2, 0, 0, 0, NODES});
    wr32(c, cache, 0x12345678);
    call(c, 0, _rpSkinMatrixUpdating, ATOMIC, skin);
    EXPECT_EQ(rd32(c, cache), 0x12345678u);
    // Node frames: node i's frame is 0x...i; identity skin matrices give
    // each node's matrix less the atomic's translation.
    u32 S = K::skinToBoneMatrices.get(c, skin);
    // The skin's matrices start out as zeros, which would wipe out the node translations;
    // identities let them through.
    for (u32 i = 0; i < 2; i++) set_matrix(S + 64 * i, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 3);
    for (u32 i = 0; i < 4; i++) {
        set_matrix(FRAMES + 64 * i, {1, 0, 0, 0, 1, 0, 0, 0, 1, 100.0f * (float)i, 0, 0}, 3);
        // A node record is 16 bytes with its frame in the last word. Node i names frame i, which
        // the fake turns into FRAMES + 64 * i, a matrix moved by 100 * i along x.
        put_words(NODES + 16 * i, {0, 0, 0, i});
    }
    // More nodes than bones: only the skin's two matrices are read.
    put_words(HIER, {0x2, 4, 0, 0, NODES});
    // Two bones fill 128 bytes, so this marker sits right behind the last matrix that may be
    // written.
    wr32(c, cache + 128, 0x5A5A5A5A);
    call(c, 0, _rpSkinMatrixUpdating, ATOMIC, skin);
    // Node 1 stands at x = 100 and the atomic at 10, which leaves 90; in y it is 0 - 20 = -20.
    EXPECT_EQ(ld<float>(c, cache + 64 + 48), 90.0f);
    EXPECT_EQ(ld<float>(c, cache + 64 + 52), -20.0f);
    EXPECT_EQ(rd32(c, cache + 128), 0x5A5A5A5Au);
}

// Adds to the atomic what the set-up callback reads: a camera with its frustum planes, a mesh
// header, a mesh cache and a bounding sphere. Opening a packet is faked, so the words written
// through the packet pointer stay at PACKET for inspection.
class SkinSetupTest : public SkinPipeTest {
protected:
    void SetUp() override {
        SkinPipeTest::SetUp();
        st<u32>(c, RW_ENGINE, CAMERA);
        st<u32>(c, 0x3C9814, 0x200);  // frustum planes at camera + 0x200 + 96
        st<u32>(c, 0x3C9708, 0x40);
        st<u32>(c, 0x3C970C, 0x40);
        wr8(c, 0x3C9510, 0x01);
        st<u32>(c, GEO + 84, HEADER);
        st<s32>(c, GEO + 24, 1);
        put_words(HEADER, {0x1, 0x00070001, 0, 0});  // tri-strip, 1 mesh, serial 7
        st<u32>(c, GEO + 0x40, MESHCACHE);
        put_words(MESHCACHE, {1, 0});
        // Planes facing out of a box around the origin, distance 100.
        const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        // A plane takes 20 bytes, the normal first and then the distance. The default sphere, at
        // the origin with radius 10, stays well within 100 of each of them.
        for (u32 p = 0; p < 6; p++) {
            u32 pl = CAMERA + 0x200 + 96 + 20 * p;
            for (u32 k = 0; k < 3; k++) st<float>(c, pl + 4 * k, n[p][k]);
            st<float>(c, pl + 12, 100.0f);
        }
        put_sphere(0, 0, 0, 10);
        fake(
            addr_of::RpAtomicGetWorldBoundingSphere, [](EeCtx* c) { ret(c, SPHERE); },
            "RpAtomicGetWorldBoundingSphere");
        fake(
            addr_of::rpObjectGetMeshCacheResize, [](EeCtx* c) { ret(c, arg(c, 0)); }, "rpObjectGetMeshCacheResize");
        // The set-up writes at this pointer and moves it on, so a test that wants a second packet
        // at PACKET has to set it again.
        st<u32>(c, 0x3C9778, PACKET);
        fake(
            addr_of::_rwDMAOpenVIFPkt, [](EeCtx* c) { ret(c, 1); }, "_rwDMAOpenVIFPkt");
        SkinLightingHook.set(c, 0x000F3300);
        fake(0x000F3300, {}, "lighting hook");
    }
    void put_sphere(float x, float y, float z, float r) {
        const float v[4] = {x, y, z, r};
        for (u32 k = 0; k < 4; k++) st<float>(c, SPHERE + 4 * k, v[k]);
    }
    u32 setup() { return call<u32>(c, 0, RpPDS_G3_Skin_PS2AllObjectSetupCallBack, DATA, OUTM); }
};

TEST_F(SkinSetupTest, SixtyFourBonesGoAsCountZeroAndSixtyFiveAreRefused) {
    skin_of(64);
    st<u32>(c, DATA + 8, ATOMIC);
    ASSERT_EQ(setup(), 1u);
    auto open = calls_to(addr_of::_rwDMAOpenVIFPkt);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].a[1], 256u | 2);
    // Four quadwords per bone make 256. The first word holds that count in full, but the UNPACK
    // count has only eight bits and carries 256 as 0, which is why 64 is the largest bone count.
    EXPECT_EQ(bytes(PACKET, 16), (std::vector<u8>{0x00, 0x01, 0x00, 0x10, 0, 0, 0, 0, 0x01, 0x01, 0x00, 0x01,
                                                    0xBC, 0x02, 0x00, 0x6C}));
    // One quadword of header and 256 of matrices.
    EXPECT_EQ(ld<u32>(c, 0x3C9778), PACKET + 16 * 257);
    EXPECT_EQ(bytes(PACKET + 16, 64 * 64), bytes(SkinMatrixCache.get(c), 64 * 64));
    auto hook = calls_to(0x000F3300);
    ASSERT_EQ(hook.size(), 1u);
    EXPECT_EQ(hook[0].a[0], 1u);
    EXPECT_EQ(hook[0].a[1], ATOMIC);

    // Both counts must be refused before a packet is opened, or one would be left half written.
    for (s32 bones : {65, 0}) {
        calls.clear();
        skin_of(bones);
        EXPECT_EQ(setup(), 0u) << bones;
        EXPECT_TRUE(calls_to(addr_of::_rwDMAOpenVIFPkt).empty());
    }
    // Three bones: UNPACK of 12.
    skin_of(3);
    // The first set-up moved the pointer on by 257 quadwords.
    st<u32>(c, 0x3C9778, PACKET);
    setup();
    // 3 * 4 = 12, seen as 0x0C in the count byte here and in the low bits of the first word.
    EXPECT_EQ(rd32(c, PACKET + 12), 0x6C0C02BCu);
    EXPECT_EQ(rd32(c, PACKET), 0x1000000Cu);
}

TEST_F(SkinSetupTest, CallbackDataFromTheMeshHeaderAndSphere) {
    skin_of(2);
    st<u32>(c, DATA + 8, ATOMIC);
    // The header's flags choose the primitive at DATA + 41 and the transform byte at DATA + 40.
    // The rows with primitive 1 or 2 have 0x10 set in the latter, the others do not.
    struct Row {
        u32 flags;
        u8 prim, xform;
    } rows[] = {{0x1, 4, 0x01}, {0x100, 3, 0x05}, {0x2, 3, 0x05}, {0x10, 4, 0x01}, {0x8, 2, 0x11}, {0x4, 1, 0x15}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.flags);
        wr32(c, HEADER, r.flags);
        ASSERT_EQ(setup(), 1u);
        EXPECT_EQ(rd8(c, DATA + 41), r.prim);
        EXPECT_EQ(rd8(c, DATA + 40), r.xform);
    }
    // A sphere crossing a plane marks clipping.
    wr32(c, HEADER, 1);
    // The sphere reaches x = 105, past the plane at 100, which turns the transform byte 0x01 into
    // 0x03.
    put_sphere(95, 0, 0, 10);
    setup();
    EXPECT_EQ(rd8(c, DATA + 40), 0x03);
    put_sphere(0, 0, 0, 10);
    // Instance key and flags, mesh cache in the geometry.
    wr32(c, GEO + 8, 0x40 | 0x7F);
    st<u16>(c, GEO + 12, 2);
    wr32(c, DATA + 20, 1);
    setup();
    // The lowest part of the key is the serial 7, from the upper half of the header's second word.
    EXPECT_EQ(ld<u32>(c, DATA + 24), (1u << 24) | (0x1Fu << 16) | 7u);
    // The geometry's change flags, 2, are moved up by three bits and joined with 2, giving 18.
    // They are then cleared in the geometry, so that the same change is not handled twice.
    EXPECT_EQ(ld<u32>(c, DATA + 20), (2u * 8) | 2);
    EXPECT_EQ(ld<u16>(c, GEO + 12), 0u);
    EXPECT_EQ(rd8(c, DATA + 42), 1u);
    EXPECT_EQ(ld<u32>(c, DATA + 16), MESHCACHE);
    EXPECT_EQ(ld<u32>(c, DATA + 12), HEADER);
    // A native geometry skips the instance test; two morph targets keep the
    // cache in the atomic and give the morph factor.
    wr32(c, GEO + 8, RPSKIN_GEOMETRY_NATIVE);
    st<s32>(c, GEO + 24, 2);
    st<u32>(c, ATOMIC + 0x40, MESHCACHE);
    st<float>(c, ATOMIC + 88, 0.5f);
    st<float>(c, ATOMIC + 92, 3.0f);
    // A marker: if it is still there after the set-up, no instance key was written.
    wr32(c, DATA + 24, 0xAAAA);
    setup();
    EXPECT_EQ(ld<u32>(c, DATA + 24), 0xAAAAu);
    // The factor is the product of the atomic's two floats, 0.5 * 3.0.
    EXPECT_EQ(ld<float>(c, DATA + 28), 1.5f);
    EXPECT_EQ(ld<s32>(c, DATA + 32), 2);
    // No meshes: 0, nothing sent.
    calls.clear();
    put_words(HEADER, {0x1, 0x00070000});
    put_words(MESHCACHE, {0, 0});
    EXPECT_EQ(setup(), 0u);
    EXPECT_TRUE(calls_to(addr_of::_rwDMAOpenVIFPkt).empty());
}

TEST_F(SkinSetupTest, WeightsClusterCopiesTheWordsPerIndex) {
    // The twelve weights are all different, so a word taken from the wrong vertex or slot shows
    // up.
    for (u32 v = 0; v < 3; v++)
        for (u32 j = 0; j < 4; j++) st<float>(c, W_ARR + 16 * v + 4 * j, 0.1f * (float)(v * 4 + j + 1));
    u32 skin = call<u32>(c, 0, _rpSkinCreateWithCounts, 3, 2, 1, 4, W_ARR, 0u, 0u);
    st<u32>(c, GEO + SKIN_GEOMETRY_OFFSET, skin);
    u32 mesh = 0x00A6B000, idx = 0x00A6B100, dst = 0x00A6B200, clusters = 0x00A6B400;
    put_words(mesh, {idx, 3, 0});
    // The indices 2, 0, 2 are out of order and repeat one, so a plain copy of the array would not
    // pass.
    st<u16>(c, idx, 2);
    st<u16>(c, idx + 2, 0);
    st<u16>(c, idx + 4, 2);
    put_words(clusters, {dst});
    st<u32>(c, DATA + 8, ATOMIC);
    st<u32>(c, DATA + 44, mesh);
    fake(
        addr_of::RpAtomicPS2AllInstance, [](EeCtx* c) { ret(c, 1); }, "RpAtomicPS2AllInstance");
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3_Skin_PS2AllInstanceCallBack, DATA, clusters), 1u);
    u32 w = K::vertexBoneWeights.get(c, skin);
    // Vertex 2 starts at 2 * 16 = 32 bytes. The comparison is with the skin's own array, which is
    // what the callback copies from.
    EXPECT_EQ(bytes(dst, 16), bytes(w + 32, 16));
    EXPECT_EQ(bytes(dst + 16, 16), bytes(w, 16));
    EXPECT_EQ(bytes(dst + 32, 16), bytes(w + 32, 16));
    EXPECT_EQ(calls_to(addr_of::RpAtomicPS2AllInstance).size(), 1u);
    // Native: nothing.
    calls.clear();
    wr32(c, GEO + 8, RPSKIN_GEOMETRY_NATIVE);
    // The answer is still 1, so a native geometry counts as done and not as failed.
    EXPECT_EQ(call<u32>(c, 0, RpPDS_G3_Skin_PS2AllInstanceCallBack, DATA, clusters), 1u);
    EXPECT_TRUE(calls_to(addr_of::RpAtomicPS2AllInstance).empty());
}

}  // namespace
