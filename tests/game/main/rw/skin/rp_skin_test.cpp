// The skin plug-in: attachment and its engine plug-in, skins on
// geometries, creation's worked-out counts, the weight encoding, split
// data, the stream forms with hostile input, and the choice of pipe.
#include <cstring>

#include "support/game/main/rw/anim_fixture.h"

namespace {

using K = RpSkin;

// Exercises the skin plug-in from its registration to the pipe an atomic ends up with. Skins are
// made from arrays at the fixed guest addresses below, or from byte streams built word by word,
// and are then read back from their records. Hanging a skin on a geometry prepares its weights,
// putting a bone slot into the low bits of each weight word, so many tests compare raw words and
// not floats. The stream tests write a skin and read it again, or feed in damaged counts and check
// that nothing stays allocated. The allocation lists and budgets of the fixture show what was
// requested, freed or refused.
constexpr u32 W = 0x00A50000, IX = 0x00A51000, MATS = 0x00A52000, ATOMIC = 0x00A53000;

class RpSkinTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        open_skin();
    }
    // A vertex has four floats in 16 bytes. Only the values given are written, so a shorter list
    // would leave older weights behind.
    void put_weights(u32 v, std::initializer_list<float> w) {
        u32 k = 0;
        for (float x : w) st<float>(c, W + 16 * v + 4 * k++, x);
    }
    void put_indices(u32 v, std::initializer_list<u8> b) {
        u32 k = 0;
        for (u8 x : b) wr8(c, IX + 4 * v + k++, x);
    }
    u32 create(s32 n, s32 b, u32 w = W, u32 ix = IX, u32 m = 0) {
        return call<u32>(c, 0, RpSkinCreate, n, b, w, ix, m);
    }
    // Returns the word as stored, with the slot still in its low bits; ld<float> would hide that
    // part.
    u32 weight_word(u32 skin, u32 v, u32 j) { return rd32(c, K::vertexBoneWeights.get(c, skin) + 16 * v + 4 * j); }
    std::vector<u8> used(u32 skin) { return bytes(K::boneIndices.get(c, skin), (u32)K::numBoneIds.get(c, skin)); }
    // Vertex v is weighted to bones v and v + 1, both modulo u_bones. With at least u_bones
    // vertices the skin therefore uses exactly that many bones, and two weights per vertex when
    // u_bones is above 1.
    u32 skinned_geometry(s32 n, s32 b, s32 u_bones) {
        for (s32 v = 0; v < n; v++) {
            put_weights(v, {0.75f, 0.25f, 0, 0});
            put_indices(v, {(u8)(v % u_bones), (u8)((v + 1) % u_bones), 0, 0});
        }
        u32 g = make_geometry(n);
        u32 skin = create(n, b);
        call(c, 0, RpSkinGeometrySetSkin, g, skin);
        return g;
    }
};

// ---- Plug-in and records ----------------------------------------------------------------

TEST_F(RpSkinTest, AttachRegistersInOrderAndKeepsTheOffsets) {
    const u32 regs[] = {addr_of::RwEngineRegisterPlugin,          addr_of::RpAtomicRegisterPlugin,
                        addr_of::RpAtomicRegisterPluginStream,    addr_of::RpAtomicSetStreamAlwaysCallBack,
                        addr_of::RpAtomicSetStreamRightsCallBack, addr_of::RpGeometryRegisterPlugin,
                        addr_of::RpGeometryRegisterPluginStream};
    // Each fake answers with its own number, 0x100 + 4 * i, so a stored offset tells which
    // registration it came from: 0x114 is the sixth, the geometry's.
    for (u32 i = 0; i < 7; i++) fake(regs[i], [i](EeCtx* c) { ret(c, 0x100 + 4 * i); });
    EXPECT_EQ(call<u32>(c, 0, RpSkinPluginAttach), 1u);
    ASSERT_EQ(calls.size(), 7u);
    for (u32 i = 0; i < 7; i++) EXPECT_EQ(calls[i].addr, regs[i]) << i;
    // Four bytes per atomic, room for the one hierarchy pointer.
    EXPECT_EQ(calls[1].a[0], 4u);
    EXPECT_EQ(calls[1].a[2], addr_of::_rpSkinAtomicConstructor);
    EXPECT_EQ(calls[3].a[1], addr_of::_rpSkinAtomicAlwaysCB);
    EXPECT_EQ(calls[6].a[1], addr_of::_rpSkinGeometryStreamReadCB);
    EXPECT_EQ(SkinEngineOffset.get(c), 0x100);
    EXPECT_EQ(SkinAtomicOffset.get(c), 0x104);
    EXPECT_EQ(SkinGeometryOffset.get(c), 0x114);
}

TEST_F(RpSkinTest, OpensCountAndOnlyTheLastCloseReleases) {
    // The fixture has opened the plug-in once already, so the open below is the second, and two
    // closes are needed to release it.
    u32 list = SkinFreeList.get(c), cache = SkinMatrixCache.get(c);
    EXPECT_EQ(list, SkinFreeListRecord);
    EXPECT_EQ(cache % 16, 0u);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinGetAlignedMatrixCache), cache);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinPluginOpen, RW_ENGINE, 0, 0), RW_ENGINE);
    EXPECT_EQ(SkinOpenCount.get(c), 2);
    EXPECT_EQ(SkinFreeList.get(c), list);
    call(c, 0, _rpSkinPluginClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(SkinFreeList.get(c), list);
    call(c, 0, _rpSkinPluginClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(SkinFreeList.get(c), 0u);
    EXPECT_EQ(SkinMatrixCacheBlock.get(c), 0u);
    // Closing clears the block pointer but not the aligned one worked out from it. A non-zero
    // SkinMatrixCache is therefore no sign that the plug-in is open.
    EXPECT_EQ(SkinMatrixCache.get(c), cache);
    // Without the cache the open fails and leaves no free list behind.
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, _rpSkinPluginOpen, RW_ENGINE, 0, 0), 0u);
    EXPECT_EQ(SkinFreeList.get(c), 0u);
    EXPECT_EQ(SkinOpenCount.get(c), 0);
}

TEST_F(RpSkinTest, GeometryOwnsItsSkinAndAtomicsShareHierarchies) {
    put_weights(0, {1, 0, 0, 0});
    put_indices(0, {2});
    u32 g = make_geometry(1);
    u32 skin = create(1, 4);
    ASSERT_NE(skin, 0u);
    call(c, 0, RpSkinGeometrySetSkin, g, skin);
    EXPECT_EQ(call<u32>(c, 0, RpSkinGeometryGetSkin, g), skin);
    // Attaching puts (bone + 1) * 4 into the low bits: for bone 2 that is 12, next to the bits of
    // 1.0.
    EXPECT_EQ(weight_word(skin, 0, 0), 0x3F800000u | 12);
    // The same skin again is not prepared a second time.
    wr32(c, K::vertexBoneWeights.get(c, skin), 0x3F800001u);
    // The marker put in above would have its low bits replaced by 12 if the weights were prepared
    // again.
    call(c, 0, RpSkinGeometrySetSkin, g, skin);
    EXPECT_EQ(weight_word(skin, 0, 0), 0x3F800001u);
    // 0 detaches without destroying.
    call(c, 0, RpSkinGeometrySetSkin, g, 0u);
    EXPECT_EQ(call<u32>(c, 0, RpSkinGeometryGetSkin, g), 0u);
    // A size other than 0 means the block is still allocated.
    EXPECT_NE(libc_heap_block_size(K::unaligned.get(c, skin)), 0u);
    // The destructor destroys: data and split blocks freed.
    call(c, 0, RpSkinGeometrySetSkin, g, skin);
    ASSERT_EQ(call<u32>(c, 0, _rpSkinSplitDataCreate, skin, 3, 4, 2, 5), skin);
    // Both addresses are noted first, since the destructor gives back the record they are read
    // from.
    u32 data = K::unaligned.get(c, skin), split = K::meshBoneRemapIndices.get(c, skin);
    EXPECT_EQ(call<u32>(c, 0, RpSkinIsSplit, skin), 1u);
    call(c, 0, _rpSkinGeometryDestructor, g, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, RpSkinGeometryGetSkin, g), 0u);
    EXPECT_EQ(libc_heap_block_size(data), 0u);
    EXPECT_EQ(libc_heap_block_size(split), 0u);

    u32 b = make_geometry(1);
    call(c, 0, _rpSkinGeometryConstructor, b, 0, 0);
    call(c, 0, _rpSkinGeometryCopy, b, g, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, RpSkinGeometryGetSkin, b), 0u);

    u32 a1 = ATOMIC, a2 = ATOMIC + 0x100;
    // An atomic only stores the hierarchy's address, so a made-up value will do. A copy shares it,
    // and the destructor just clears the atomic's own field.
    call(c, 0, RpSkinAtomicSetHAnimHierarchy, a1, 0x1234u);
    call(c, 0, _rpSkinAtomicCopy, a2, a1, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, RpSkinAtomicGetHAnimHierarchy, a2), 0x1234u);
    call(c, 0, _rpSkinAtomicDestructor, a1, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, RpSkinAtomicGetHAnimHierarchy, a1), 0u);
}

// ---- Creation and weights ------------------------------------------------------------

TEST_F(RpSkinTest, MaximumWeightsDependOnVertexOrder) {
    const float nz = bits_float(0x80000000u);
    // The maximum starts at 1 and grows while the weight at that position is non-zero; earlier
    // positions are not looked at again. With "gap first" the first vertex stops at 1 and the
    // second lifts it to 2. Swapped, the first gives 2 and the third weight of the second vertex
    // then makes it 3.
    struct Case {
        const char* name;
        std::vector<std::vector<float>> weights;
        s32 max;
    } cases[] = {
        {"pairs", {{0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}}, 2},
        {"four at once", {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 0, 0, 0}}, 4},
        {"gap first", {{0.5f, 0, 0.5f, 0}, {0.5f, 0.5f, 0, 0}}, 2},
        {"gap second", {{0.5f, 0.5f, 0, 0}, {0.5f, 0, 0.5f, 0}}, 3},
        {"minus zero counts", {{1, nz, 0, 0}}, 2},
        {"no vertices", {}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (u32 v = 0; v < k.weights.size(); v++)
            for (u32 j = 0; j < 4; j++) st<float>(c, W + 16 * v + 4 * j, k.weights[v][j]);
        // Index 0 is valid for two bones, so whatever the previous test data left here cannot
        // spoil a case.
        for (u32 v = 0; v < 4; v++) wr32(c, IX + 4 * v, 0);
        u32 skin = create((s32)k.weights.size(), 2);
        ASSERT_NE(skin, 0u);
        EXPECT_EQ(K::maxNumWeightsForVertex.get(c, skin), k.max);
    }
    // The last case has no vertices and no used bones, so only two matrices and the 15 bytes for
    // alignment remain.
    EXPECT_EQ(allocs.back().first, 64u * 2 + 15);
}

TEST_F(RpSkinTest, CreationListsUsedBonesAndLaysOutTheBlock) {
    put_weights(0, {0.6f, 0.4f, 0, 0});
    // Bones 3 and 7 in the last two places have weight 0, so 7 never enters the list. The second
    // vertex repeats bone 1 and adds 5, giving 3, 1, 5 in the order of first use.
    put_indices(0, {3, 1, 3, 7});
    put_weights(1, {0.7f, 0.3f, 0, 0});
    put_indices(1, {1, 5, 0, 0});
    // Each word of the eight matrices is different, so a shifted or shortened copy is noticed.
    for (u32 k = 0; k < 64 * 8; k += 4) wr32(c, MATS + k, 0x1000 + k);
    allocs.clear();
    u32 skin = create(2, 8, W, IX, MATS);
    ASSERT_NE(skin, 0u);
    EXPECT_EQ(K::numBoneIds.get(c, skin), 3);
    EXPECT_EQ(used(skin), (std::vector<u8>{3, 1, 5}));
    ASSERT_EQ(allocs.size(), 1u);
    // One block holds everything: 3 used bones, 20 bytes for each of the 2 vertices, 8 * 64 bytes
    // of matrices, and 15 to spare for alignment.
    EXPECT_EQ(allocs[0], (std::pair<u32, u32>{3 + 40 + 512 + 15, RPSKIN_HINT}));
    u32 block = K::unaligned.get(c, skin);
    u32 mats = K::skinToBoneMatrices.get(c, skin);
    // The used bones come first, and the matrices follow at the next multiple of 16. Only the
    // matrices are aligned up; indices and weights follow them without a gap.
    EXPECT_EQ(mats, (block + 3 + 15) & ~15u);
    EXPECT_EQ(K::vertexBoneIndices.get(c, skin), mats + 512);
    EXPECT_EQ(K::vertexBoneWeights.get(c, skin), mats + 512 + 8);
    EXPECT_EQ(bytes(mats, 512), bytes(MATS, 512));
    EXPECT_EQ(bytes(K::vertexBoneIndices.get(c, skin), 8), bytes(IX, 8));
    // Without arrays the block stays zero-filled.
    u32 bare = call<u32>(c, 0, _rpSkinCreateWithCounts, 2, 2, 2, 4, 0u, 0u, 0u);
    EXPECT_EQ(K::maxNumWeightsForVertex.get(c, bare), 0);
    EXPECT_EQ(bytes(K::skinToBoneMatrices.get(c, bare), 128 + 40), std::vector<u8>(168, 0));
    // A block that cannot be made gives the record back.
    alloc_budget = 0;
    // The creation answers 0 and not a record without data.
    EXPECT_EQ(create(2, 8), 0u);
}

TEST_F(RpSkinTest, InitializeEncodesSlotsAndCountsVertices) {
    const float nz = bits_float(0x80000000u);
    put_weights(0, {0.25f, 0, 0, 0});
    put_indices(0, {2, 0, 0, 0});
    put_weights(1, {0.5f, 0.25f, nz, 0.25f});
    // Bone 255 is the extreme case: (255 + 1) * 4 = 1024 no longer fits in the ten low bits and
    // reaches bit 10. In 0x3F000000 that bit is clear, so the slot can still be read.
    put_indices(1, {255, 1, 2, 3});
    put_weights(2, {0.5f, 0.25f, 0.125f, 0.125f});
    put_indices(2, {0, 1, 2, 3});
    u32 skin = create(3, 256);
    u32 g = make_geometry(3);
    call(c, 0, RpSkinGeometrySetSkin, g, skin);
    // The ten low bits of the weight are cleared before the slot goes in, which costs a little
    // precision but keeps the two apart.
    EXPECT_EQ(weight_word(skin, 0, 0), (0x3E800000u & 0xFFFFFC00u) | 12);
    EXPECT_EQ(weight_word(skin, 1, 0), 0x3F000000u | 1024);
    EXPECT_EQ(weight_word(skin, 1, 1), 0x3E800000u | 8);
    EXPECT_EQ(weight_word(skin, 1, 2), 0u);  // -0.0 compares equal to 0.0
    EXPECT_EQ(weight_word(skin, 1, 3), 0x3E800000u | 16);
    // Entry k counts the vertices with k + 1 non-zero weights. The vertices here have 1, 3 and 4,
    // because the -0.0 is not counted, so entry 1 stays 0.
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(K::vertexMaps.get(c, skin, k), k == 0 ? 1 : k == 2 ? 1 : k == 3 ? 1 : 0) << k;
    // Again: the same words.
    std::vector<u8> once = bytes(K::vertexBoneWeights.get(c, skin), 48);
    // Preparing twice must be harmless: the old slot has to be cleared first, or the new one would
    // be mixed with it.
    call(c, 0, _rpSkinInitialize, g);
    EXPECT_EQ(bytes(K::vertexBoneWeights.get(c, skin), 48), once);
    // A split skin takes the slot from the remap table.
    call(c, 0, _rpSkinSplitDataCreate, skin, 2, 256, 1, 1);
    // Bone 2 is now remapped to 9, so its slot becomes (9 + 1) * 4 = 40.
    wr8(c, K::meshBoneRemapIndices.get(c, skin) + 2, 9);
    call(c, 0, _rpSkinInitialize, g);
    EXPECT_EQ(weight_word(skin, 0, 0) & 0x3FF, 40u);
    // A native geometry keeps its words.
    u32 ng = make_geometry(3, RPSKIN_GEOMETRY_NATIVE);
    // Stored directly, since RpSkinGeometrySetSkin would already prepare the weights and blur what
    // the call below does.
    st<u32>(c, ng + SKIN_GEOMETRY_OFFSET, skin);
    wr32(c, K::vertexBoneWeights.get(c, skin), 0x3E800000u);
    call(c, 0, _rpSkinInitialize, ng);
    EXPECT_EQ(weight_word(skin, 0, 0), 0x3E800000u);
}

// ---- Split data ------------------------------------------------------------------------

TEST_F(RpSkinTest, SplitDataReadsWritesAndRefusesHostileCounts) {
    // No vertices are needed, as the split tables depend only on the counts of bones, meshes and
    // runs.
    u32 skin = create(0, 40);
    // Not split: three zero words.
    u32 out = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rpSkinSplitDataStreamWrite, out, skin), out);
    EXPECT_EQ(written(out), std::vector<u8>(12, 0));
    EXPECT_EQ(call<u32>(c, 0, _rpSkinSplitDataStreamGetSize, skin), 12u);
    // Mesh count 0: read as not split, whatever else the words hold.
    std::vector<u8> s;
    // The words are bone limit, mesh count and run count. With no meshes the other two are
    // dropped, so the limit stays 0.
    for (u32 w : {5u, 0u, 7u}) word(s, w);
    EXPECT_NE(call<u32>(c, 0, _rpSkinSplitDataStreamRead, open_memory_read(s), skin), 0u);
    EXPECT_EQ(K::boneLimit.get(c, skin), 0);
    // 40 bones, 3 meshes, 10 runs: 78 bytes.
    s.clear();
    for (u32 w : {20u, 3u, 10u}) word(s, w);
    // The tables need 40 bytes for the bones, 3 * 2 for the meshes and 10 * 2 for the runs, 66 in
    // all. With the three words that makes 78.
    for (u32 i = 0; i < 66; i++) s.push_back((u8)i);
    u32 in = open_memory_read(s);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinSplitDataStreamRead, in, skin), in);
    EXPECT_EQ(RwStream::position.get(c, in), 78u);
    u32 remap = K::meshBoneRemapIndices.get(c, skin);
    // The three tables lie one behind the other in a single block, at 0, 40 and 40 + 6 = 46.
    EXPECT_EQ(K::meshBoneRLECount.get(c, skin), remap + 40);
    EXPECT_EQ(K::meshBoneRLE.get(c, skin), remap + 46);
    EXPECT_EQ(rd8(c, remap + 65), 65u);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinSplitDataStreamGetSize, skin), 78u);
    out = open_memory_write();
    call(c, 0, _rpSkinSplitDataStreamWrite, out, skin);
    EXPECT_EQ(written(out), s);
    // Creating again frees the old block first.
    frees.clear();
    allocs.clear();
    call(c, 0, _rpSkinSplitDataCreate, skin, 1, 40, 1, 1);
    // Only the remap table's address is freed, because the other two tables are parts of the same
    // block.
    EXPECT_EQ(frees, std::vector<u32>{remap});
    EXPECT_EQ(allocs.size(), 1u);

    // The counts come from the stream and must be checked before they are used for a size. The
    // last case needs 66 bytes and has 65; the negative ones would slip through a signed
    // comparison with an upper limit.
    struct Hostile {
        const char* name;
        u32 limit, meshes, runs;
        u32 extra;  // data bytes after the words
    } hostile[] = {
        {"negative meshes", 1, 0xFFFFFFFF, 1, 100},
        {"negative runs", 1, 2, 0x80000000, 100},
        {"runs past the data", 1, 2, 0x40000000, 100},
        {"one byte short", 1, 3, 10, 65},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.name);
        std::vector<u8> d;
        for (u32 w : {h.limit, h.meshes, h.runs}) word(d, w);
        d.resize(d.size() + h.extra);
        u64 left = d.size();
        u32 st = open_memory_read(d);
        EXPECT_FALSE(rpskin_split_read(c, 0, st, skin, left));
        // After a refusal the skin may be split or not, but a mesh count without a table, or a
        // table without a count, would mislead later readers.
        EXPECT_EQ(K::numMeshes.get(c, skin) == 0, K::meshBoneRemapIndices.get(c, skin) == 0);
    }
    EXPECT_EQ(call<u32>(c, 0, _rpSkinSplitDataDestroy, skin), 1u);
    // A second call finds nothing to free and still answers 1.
    EXPECT_EQ(call<u32>(c, 0, _rpSkinSplitDataDestroy, skin), 1u);
    // These 24 bytes are the split fields of the record, which must all be 0 so that the skin
    // reads as not split.
    EXPECT_EQ(bytes(skin + 44, 24), std::vector<u8>(24, 0));
}

// ---- Stream forms ---------------------------------------------------------------------

TEST_F(RpSkinTest, CountedFormWritesSizesAndReadsBack) {
    u32 g = skinned_geometry(100, 20, 12);
    u32 skin = call<u32>(c, 0, RpSkinGeometryGetSkin, g);
    EXPECT_EQ(K::numBoneIds.get(c, skin), 12);
    // 4 bytes of header, 12 used bones, 100 * 4 of indices, 100 * 16 of weights, 20 * 64 of
    // matrices and 12 for the empty split data.
    EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamSizeCB, g, 0, 0), 3308u);
    u32 out = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamWriteCB, out, 0, g, 0, 0), out);
    std::vector<u8> data = written(out);
    ASSERT_EQ(data.size(), 3308u);
    EXPECT_EQ(data[0], 20);
    EXPECT_EQ(data[1], 12);
    EXPECT_EQ(data[2], 2);
    EXPECT_EQ(data[3], 0);
    // The weights as they stand, with their slot bits.
    u32 w0;
    // The weights start behind the header, the used bones and the indices, at 4 + 12 + 400 = 416.
    std::memcpy(&w0, &data[4 + 12 + 400], 4);
    EXPECT_EQ(w0, weight_word(skin, 0, 0));

    u32 g2 = make_geometry(100);
    u32 in = open_memory_read(data);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamReadCB, in, (u32)data.size(), g2, 0, 0), in);
    u32 back = call<u32>(c, 0, RpSkinGeometryGetSkin, g2);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(used(back), used(skin));
    // The words were written with slots in them, and reading attaches the skin and prepares it
    // again, so this also shows that a round trip does not change them.
    EXPECT_EQ(bytes(K::vertexBoneWeights.get(c, back), 1600), bytes(K::vertexBoneWeights.get(c, skin), 1600));
    EXPECT_EQ(K::maxNumWeightsForVertex.get(c, back), 2);

    // No skin: nothing written, size 0.
    u32 bare = make_geometry(4);
    out = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamWriteCB, out, 0, bare, 0, 0), out);
    EXPECT_TRUE(written(out).empty());
    EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamSizeCB, bare, 0, 0), 0u);
}

TEST_F(RpSkinTest, HeaderCarriesLowBytesOnly) {
    u32 g = make_geometry(0);
    u32 skin = call<u32>(c, 0, _rpSkinCreateWithCounts, 0, 300, 1, 4, 0u, 0u, 0u);
    // Hung on directly: only the header matters here, and 300 bones are more than one byte can
    // hold.
    st<u32>(c, g + SKIN_GEOMETRY_OFFSET, skin);
    u32 out = open_memory_write();
    call(c, 0, _rpSkinGeometryStreamWriteCB, out, 0, g, 0, 0);
    std::vector<u8> data = written(out);
    ASSERT_GE(data.size(), 4u);
    // 300 - 256 = 44.
    EXPECT_EQ(data[0], 44);
}

TEST_F(RpSkinTest, PlainLayoutWorksOutItsLists) {
    std::vector<u8> s;
    word(s, 0x00000905);  // 5 bones, byte 1 ignored, plain
    // The lowest byte is a vertex's first bone. The first vertex uses 4 and 2, the second only 2,
    // as its other weight is 0, so the list worked out is 4, 2.
    const u32 idx[2] = {0x00000204, 0x00000402};
    const float wts[2][4] = {{0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    for (u32 v : idx) word(s, v);
    for (auto& v : wts)
        for (float f : v) word(s, float_bits(f));
    for (u32 b = 0; b < 5; b++) {
        // In this layout a word that is read and dropped stands before each matrix, which makes 68
        // bytes per bone.
        word(s, 0xDEAD);
        for (u32 k = 0; k < 16; k++) word(s, float_bits(k == 0 || k == 5 || k == 10 ? 1.0f : 0.0f));
    }
    u32 g = make_geometry(2);
    u32 in = open_memory_read(s);
    ASSERT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamReadCB, in, (u32)s.size(), g, 0, 0), in);
    u32 skin = call<u32>(c, 0, RpSkinGeometryGetSkin, g);
    EXPECT_EQ(K::numBoneIds.get(c, skin), 2);
    EXPECT_EQ(used(skin), (std::vector<u8>{4, 2}));
    EXPECT_EQ(K::maxNumWeightsForVertex.get(c, skin), 2);
    // Float 5 of the last matrix. It is 1.0 only if all five leading words were skipped; one
    // missed word would shift the values.
    EXPECT_EQ(ld<float>(c, K::skinToBoneMatrices.get(c, skin) + 64 * 4 + 20), 1.0f);
}

TEST_F(RpSkinTest, HostileStreamsFailAndReleaseTheirSkin) {
    // The first word holds the bone count, the used count and the weight maximum from its lowest
    // byte up. The bad index 5 carries weight 1.0 and so cannot be ignored, and the used bone 9
    // exceeds a count of 1.
    struct Hostile {
        const char* name;
        std::vector<u32> words;
        u32 vertices;
    } hostile[] = {
        {"bone index past the count", {0x00000002, 0x00000005, 0x3F800000, 0, 0, 0}, 1},
        {"weight maximum 5", {0x00050202, 0x00000100}, 1},
        {"data past the length", {0x00000002, 0x00000001, 0x3F800000, 0, 0, 0}, 1},
        {"counted, used bone past the count", {0x00010101, 0x00000009}, 1},
    };
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.name);
        std::vector<u8> s;
        for (u32 w : h.words) word(s, w);
        // The stream runs on past the extension; only the last case's
        // length stops before its matrices.
        u32 length = std::string(h.name) == "data past the length" ? (u32)s.size() : (u32)s.size() + 4096;
        // The extra zeros make sure the failure comes from the check under test and not from
        // reaching the end of the stream.
        s.resize(s.size() + 4096);
        u32 g = make_geometry((s32)h.vertices);
        u32 in = open_memory_read(s);
        // Cleared after the geometry is made, so that the list holds only what the read itself
        // allocates.
        alloc_addrs.clear();
        EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamReadCB, in, length, g, 0, 0), 0u);
        EXPECT_EQ(call<u32>(c, 0, RpSkinGeometryGetSkin, g), 0u);
        for (u32 a : alloc_addrs) EXPECT_EQ(libc_heap_block_size(a), 0u);
    }
}

// An index past the bone count under a zero weight is kept out of the
// matrix array (made 0); the skin itself is kept.
TEST_F(RpSkinTest, UnweightedIndexPastTheCountBecomesZero) {
    std::vector<u8> s;
    // The second word gives bones 0, 3, 5 and 0 while the skin has two. Only the first has a
    // weight, so 3 and 5 influence nothing and can be replaced by 0 without a change in the
    // result.
    for (u32 w : {0x00000002u, 0x00050300u, 0x3F800000u, 0u, 0u, 0u}) word(s, w);
    s.resize(s.size() + 2 * 68);
    u32 g = make_geometry(1);
    u32 in = open_memory_read(s);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamReadCB, in, (u32)s.size(), g, 0, 0), in);
    u32 skin = call<u32>(c, 0, RpSkinGeometryGetSkin, g);
    ASSERT_NE(skin, 0u);
    EXPECT_EQ(ld<u32>(c, K::vertexBoneIndices.get(c, skin)), 0u);
}

// Builds a native skin chunk for a skin with two bones, one of them used. The body is written
// first because the chunk's header has to state its size.
std::vector<u8> native_chunk(u32 version, u32 platform) {
    std::vector<u8> body;
    auto w = [&](u32 x) {
        for (int i = 0; i < 4; i++) body.push_back((u8)(x >> (8 * i)));
    };
    w(platform);
    w(0x00020102);  // 2 bones, 1 used, max 2
    body.push_back(1);
    // Each matrix byte equals its own offset, so a check of byte 127 shows that both matrices
    // arrived in place.
    for (u32 k = 0; k < 128; k++) body.push_back((u8)k);
    // These become the four vertex counts of the record, the last of them 6.
    for (u32 k : {3u, 4u, 5u, 6u}) w(k);
    w(0), w(0), w(0);  // no split data
    std::vector<u8> out;
    auto o = [&](u32 x) {
        for (int i = 0; i < 4; i++) out.push_back((u8)(x >> (8 * i)));
    };
    o(1);
    o((u32)body.size());
    o(rw_stamp(version, 0xFFFF));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST_F(RpSkinTest, NativeFormChecksVersionAndPlatform) {
    // Versions 0x34000 and 0x36003 are the ends of the accepted range, and the cases just outside
    // it must fail. The last case has a good version and only the platform wrong.
    struct Case {
        u32 version, platform;
        bool reads;
    } cases[] = {{0x33FFF, 4, false}, {0x36004, 4, false}, {0x34000, 4, true}, {0x36003, 4, true}, {0x36003, 3, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version);
        u32 g = make_geometry(10, RPSKIN_GEOMETRY_NATIVE);
        std::vector<u8> s = native_chunk(k.version, k.platform);
        u32 in = open_memory_read(s);
        u32 r = call<u32>(c, 0, _rpSkinGeometryStreamReadCB, in, (u32)s.size(), g, 0, 0);
        EXPECT_EQ(r != 0, k.reads);
        error();
        if (!k.reads) continue;
        u32 skin = call<u32>(c, 0, RpSkinGeometryGetSkin, g);
        // The native form has no vertex arrays in it, so both pointers must stay 0.
        EXPECT_EQ(K::vertexBoneIndices.get(c, skin), 0u);
        EXPECT_EQ(K::vertexBoneWeights.get(c, skin), 0u);
        EXPECT_EQ(K::vertexMaps.get(c, skin, 3), 6);
        EXPECT_EQ(used(skin), (std::vector<u8>{1}));
        EXPECT_EQ(rd8(c, K::skinToBoneMatrices.get(c, skin) + 127), 127u);
        // Written back: the same chunk, sized to match.
        EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamSizeCB, g, 0, 0), (u32)s.size());
        u32 out = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, _rpSkinGeometryStreamWriteCB, out, 0, g, 0, 0), out);
        // The chunk is always written with version 0x36003, so one read as 0x34000 comes back with
        // a newer stamp but the same body and size.
        std::vector<u8> again = native_chunk(0x36003, 4);
        EXPECT_EQ(written(out), again);
    }
}

TEST_F(RpSkinTest, AtomicFormSkipsItsWholeLengthAndReads) {
    // Atomic form: 2 bones, 1 vertex, then a further sub-chunk.
    std::vector<u8> s;
    word(s, 2);
    // The value of this word does not matter; the number of vertices comes from the geometry.
    word(s, 0xEEEE);
    word(s, 0x00000100);
    for (float f : {0.5f, 0.5f, 0.0f, 0.0f}) word(s, float_bits(f));
    for (u32 b = 0; b < 2; b++) {
        // In the atomic form three words are skipped before each matrix, against one in the plain
        // layout.
        for (u32 k = 0; k < 3; k++) word(s, 0xCCCC);
        for (u32 k = 0; k < 16; k++) word(s, float_bits((float)(b * 16 + k)));
    }
    u32 length = (u32)s.size();
    word(s, 0x1234);  // what follows the extension
    u32 g = make_geometry(1);
    st<u32>(c, ATOMIC + 24, g);
    u32 in = open_memory_read(s);
    ASSERT_EQ(call<u32>(c, 0, _rpSkinAtomicStreamReadCB, in, length, ATOMIC, SKIN_ATOMIC_OFFSET, 4), in);
    u32 skin = call<u32>(c, 0, RpSkinGeometryGetSkin, g);
    ASSERT_NE(skin, 0u);
    EXPECT_EQ(used(skin), (std::vector<u8>{0, 1}));
    // The second matrix starts at 16, and its second float is 17.
    EXPECT_EQ(ld<float>(c, K::skinToBoneMatrices.get(c, skin) + 64 + 4), 17.0f);
    EXPECT_EQ(RwStream::position.get(c, in), length);
    // A geometry with a skin already: the whole extension is skipped and the
    // next word still reads.
    in = open_memory_read(s);
    ASSERT_EQ(call<u32>(c, 0, _rpSkinAtomicStreamReadCB, in, length, ATOMIC, SKIN_ATOMIC_OFFSET, 4), in);
    EXPECT_EQ(call<u32>(c, 0, RpSkinGeometryGetSkin, g), skin);
    // Guest stack space for the word to be read, since the stream routine writes to a guest
    // address.
    GuestFrame f(c, 16);
    ASSERT_NE(call<u32>(c, 0, addr_of::RwStreamReadInt32, in, f.addr(), 4u), 0u);
    EXPECT_EQ(ld<u32>(c, f.addr()), 0x1234u);
    // A bone count whose matrices cannot be in the data fails.
    std::vector<u8> big;
    // 0x10000 bones would need 4 MB for their matrices alone, while the extension is 64 bytes
    // long.
    word(big, 0x10000);
    big.resize(64);
    u32 g2 = make_geometry(1);
    st<u32>(c, ATOMIC + 0x100 + 24, g2);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinAtomicStreamReadCB, open_memory_read(big), 64u, ATOMIC + 0x100, 0, 4), 0u);
}

// ---- Pipes ---------------------------------------------------------------------------------

TEST_F(RpSkinTest, PipeChoiceFollowsTypeFlagAndPlugins) {
    bool matfx = true, other = false;
    // Captures both switches by reference, so the loop below can change which plug-ins seem to be
    // attached without installing the fake again.
    fake(addr_of::RwEngineGetPluginOffset, [&](EeCtx* c) {
        u32 id = arg(c, 0);
        ret(c, (id == 0x120 && matfx) || (id == 0x12E && other) ? 0x20 : -1);
    });
    fake(addr_of::RpAtomicGetPluginOffset, [](EeCtx* c) { ret(c, 0x90); });
    // Answers with the pipe's id under a marker, so the atomic's pipe field tells which id was
    // asked for.
    fake(addr_of::RpPDSGetPipe, [](EeCtx* c) { ret(c, 0x50000000u | arg(c, 0)); });
    u32 g = make_geometry(1);
    st<u32>(c, ATOMIC + 24, g);
    // Types 0 with the flag set and 2 without it both lead to 0x11013, or to 0x11014 if the
    // geometry has 0x80, provided plug-in 0x120 is there. Type 2 without it falls back to 0x11002;
    // types 1 and 3 give 0x11002 in each case here, whatever their flags.
    struct Case {
        s32 type;
        u8 flag;
        u32 geo_flags;
        bool matfx, other;
        u32 id;
    } cases[] = {
        {0, 0, 0x80, true, false, 0x11002}, {0, 1, 0, true, false, 0x11013},  {0, 1, 0x80, true, false, 0x11014},
        {2, 0, 0, true, false, 0x11013},    {2, 0, 0x80, true, false, 0x11014}, {2, 1, 0, false, false, 0x11002},
        {3, 0, 0, true, true, 0x11002},     {3, 0, 0, true, false, 0x11002},  {1, 1, 0x80, true, false, 0x11002},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.type << " " << (int)k.flag << " " << k.geo_flags);
        matfx = k.matfx;
        other = k.other;
        wr8(c, ATOMIC + 0x90, k.flag);
        wr32(c, g + 8, k.geo_flags);
        EXPECT_EQ(call<u32>(c, 0, RpSkinAtomicSetType, ATOMIC, k.type), ATOMIC);
        EXPECT_EQ(ld<u32>(c, ATOMIC + 108), 0x50000000u | k.id);
    }
    // The stream callbacks: only a skinned atomic changes pipe, and the
    // rights record's type wins over the always callback's choice.
    matfx = true;
    wr8(c, ATOMIC + 0x90, 0);
    wr32(c, g + 8, 0);
    st<u32>(c, ATOMIC + 108, 0x77);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinAtomicAlwaysCB, ATOMIC, 0, 0), 1u);
    EXPECT_EQ(ld<u32>(c, ATOMIC + 108), 0x77u);
    // Any non-zero value makes the atomic count as skinned here.
    st<u32>(c, g + SKIN_GEOMETRY_OFFSET, 0xABC0u);
    call(c, 0, _rpSkinAtomicAlwaysCB, ATOMIC, 0, 0);
    EXPECT_EQ(ld<u32>(c, ATOMIC + 108), 0x50011002u);
    EXPECT_EQ(call<u32>(c, 0, _rpSkinAtomicRightsCB, ATOMIC, 0, 0, 2), 1u);
    // Type 2 chooses again and replaces the 0x11002 set a moment ago, so the rights callback has
    // to run after the always callback.
    EXPECT_EQ(ld<u32>(c, ATOMIC + 108), 0x50011013u);
    // The type of a pipeline of the skin plug-in.
    u32 pipeline = 0x00A54000;
    // The type is the word after the plug-in id, and it is only believed when that id is 0x116;
    // with another id the answer is 0.
    put_words(pipeline + 44, {0x116, 0x11013});
    st<u32>(c, ATOMIC + 108, pipeline);
    EXPECT_EQ(call<u32>(c, 0, RpSkinAtomicGetType, ATOMIC), 0x11013u);
    wr32(c, pipeline + 44, 0x120);
    EXPECT_EQ(call<u32>(c, 0, RpSkinAtomicGetType, ATOMIC), 0u);
}

}  // namespace
