// Materials and material lists: defaults, reference counts and the texture
// they hold, clones, the registry wrappers, list growth, search, copy and
// the allocation failures of each.
#include "support/game/main/rw/geometry_fixture.h"

namespace {

using M = RpMaterial;
using L = RpMaterialList;

// LIST and LIST2 are list records at fixed addresses in scratch memory, 0x20 apart, not allocated
// blocks. A list has to be initialised, or be the target of a copy, before append or find may use
// it; its array is what counts as allocated memory.
class RpMaterialTest : public GeometryFixture {
protected:
    static constexpr u32 LIST = SCRATCH + 0x100, LIST2 = SCRATCH + 0x120;
    s32 append(u32 l, u32 m) { return call<s32>(c, 0, _rpMaterialListAppendMaterial, l, m); }
    s32 find(u32 l, u32 m) { return call<s32>(c, 0, _rpMaterialListFindMaterialIndex, l, m); }
    std::vector<u32> entries(u32 l, s32 n) {
        std::vector<u32> v;
        for (s32 i = 0; i < n; i++) v.push_back(ld<u32>(c, L::materials.get(c, l) + 4 * (u32)i));
        return v;
    }
};

TEST_F(RpMaterialTest, NewMaterialsTakeTheCurrentDefaults) {
    u32 m = material();
    EXPECT_EQ(rd32(c, M::color.at(m)), 0xFFFFFFFFu);
    EXPECT_EQ(M::texture.get(c, m), 0u);
    EXPECT_EQ(M::pipeline.get(c, m), 0u);
    EXPECT_EQ(refs(m), 1);
    EXPECT_EQ(alloc_log.size(), 0u) << "materials come from their free list";

    st<float>(c, SCRATCH, 0.25f);
    st<float>(c, SCRATCH + 4, 0.5f);
    st<float>(c, SCRATCH + 8, 0.75f);
    // The defaults apply to materials made afterwards; a null pointer, further down, puts the
    // three values back to 1.0.
    call(c, 0, _rpMaterialSetDefaultSurfaceProperties, SCRATCH);
    u32 m2 = material();
    EXPECT_EQ(M::surfaceProps.get(c, m2, 0), 0.25f);
    EXPECT_EQ(M::surfaceProps.get(c, m2, 2), 0.75f);
    EXPECT_EQ(M::surfaceProps.get(c, m, 0), 1.0f) << "existing materials keep theirs";
    call(c, 0, _rpMaterialSetDefaultSurfaceProperties, 0u);
    u32 m3 = material();
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(M::surfaceProps.get(c, m3, i), 1.0f);
}

TEST_F(RpMaterialTest, ReferencesAndTheTexture) {
    u32 m = material(), t = texture(), t2 = texture();
    // Two references: the creator's and the material's. Setting another texture gives the first
    // one's reference back, from 2 to 1, and takes one on the new.
    call(c, 0, RpMaterialSetTexture, m, t);
    EXPECT_EQ(RwTexture::refCount.get(c, t), 2);
    call(c, 0, RpMaterialSetTexture, m, t);  // the same one again
    EXPECT_EQ(RwTexture::refCount.get(c, t), 2);
    call(c, 0, RpMaterialSetTexture, m, t2);
    EXPECT_EQ(RwTexture::refCount.get(c, t), 1);
    EXPECT_EQ(RwTexture::refCount.get(c, t2), 2);

    // Stands for a second owner, so that the first destroy only lowers the count and the texture
    // is let go with the last one.
    M::refCount.set(c, m, 2);
    EXPECT_EQ(call<u32>(c, 0, RpMaterialDestroy, m), 1u);
    EXPECT_EQ(refs(m), 1);
    EXPECT_EQ(RwTexture::refCount.get(c, t2), 2);
    EXPECT_EQ(call<u32>(c, 0, RpMaterialDestroy, m), 1u);
    EXPECT_EQ(RwTexture::refCount.get(c, t2), 1);
    // The entry went back to the free list: the next material reuses it.
    EXPECT_EQ(material(), m);
}

TEST_F(RpMaterialTest, CloneSharesTextureAndCopiesExtensions) {
    // A plugin of 8 bytes whose copy callback doubles the source's word.
    constexpr u32 COPY = 0x000F3200;
    fake(COPY, [](EeCtx* c) {
        // The arguments are destination, source and offset. Doubling tells a call of this callback
        // from a plain copy of the bytes, as 21 becomes 42.
        u32 d = arg(c, 0), s = arg(c, 1), off = arg(c, 2);
        st<u32>(c, d + off, ld<u32>(c, s + off) * 2);
        ret(c, d);
    });
    // The module is closed first because the free list's entries have a fixed size: the 8 extra
    // bytes have to be registered before the list is made again. They land at offset 28, the end
    // of the plain record.
    call<u32>(c, 0, _rpMaterialClose, RW_ENGINE, (u32)OFF_MATERIAL, 4u);
    s32 off = call<s32>(c, 0, RpMaterialRegisterPlugin, 8, 0x77u, 0u, 0u, COPY);
    EXPECT_EQ(off, 28);
    EXPECT_EQ(call<s32>(c, 0, RpMaterialGetPluginOffset, 0x77u), 28);
    EXPECT_EQ(call<s32>(c, 0, RpMaterialGetPluginOffset, 0x78u), -1);
    ASSERT_EQ(call<u32>(c, 0, _rpMaterialOpen, RW_ENGINE, (u32)OFF_MATERIAL, 4u), RW_ENGINE);

    u32 src = material(), t = texture();
    call(c, 0, RpMaterialSetTexture, src, t);
    wr32(c, M::color.at(src), 0x80402010u);
    M::pipeline.set(c, src, 0x1234);
    M::surfaceProps.set(c, src, 1, 3.5f);
    // The count of 5 belongs to the source and must not be copied: the clone starts at 1. The
    // texture goes to 3, for its creator, the source and the clone.
    M::refCount.set(c, src, 5);
    st<u32>(c, src + 28, 21);
    u32 cl = call<u32>(c, 0, RpMaterialClone, src);
    ASSERT_NE(cl, 0u);
    EXPECT_EQ(M::texture.get(c, cl), t);
    EXPECT_EQ(RwTexture::refCount.get(c, t), 3);
    EXPECT_EQ(rd32(c, M::color.at(cl)), 0x80402010u);
    EXPECT_EQ(M::pipeline.get(c, cl), 0x1234u);
    EXPECT_EQ(M::surfaceProps.get(c, cl, 1), 3.5f);
    EXPECT_EQ(refs(cl), 1);
    EXPECT_EQ(ld<u32>(c, cl + 28), 42u);
}

TEST_F(RpMaterialTest, ListGrowsByTwentyAndFindsTheHighest) {
    call(c, 0, _rpMaterialListInitialize, LIST);
    u32 a = material(), b = material();
    EXPECT_EQ(find(LIST, a), -1);
    EXPECT_EQ(append(LIST, a), 0);
    EXPECT_EQ(L::space.get(c, LIST), 20);
    EXPECT_EQ(alloc_log.back(), (std::pair<u32, u32>{80, 0x1030008}));
    // With a at 0 this loop fills the list to 20, putting a at 3 and b in the other 18 places. The
    // next append therefore needs the larger array, 40 entries or 160 bytes.
    for (int i = 1; i < 20; i++) append(LIST, i == 3 ? a : b);
    EXPECT_EQ(requests_made, 1);
    EXPECT_EQ(append(LIST, a), 20);
    EXPECT_EQ(L::space.get(c, LIST), 40);
    EXPECT_EQ(alloc_log.back().first, 160u);
    // The search answers the highest index that matches: a is at 0, 3 and 20, and each of those
    // entries holds a reference of its own.
    EXPECT_EQ(find(LIST, a), 20);
    EXPECT_EQ(find(LIST, b), 19);
    EXPECT_EQ(refs(a), 1 + 3);
    EXPECT_EQ(refs(b), 1 + 18);

    // A failed growth: {2, out of memory with the bytes}, nothing changed.
    L::numMaterials.set(c, LIST, 40);
    grant = 0;
    EXPECT_EQ(append(LIST, a), -1);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u})) << "a top-bit code is recorded under plugin 0";
    EXPECT_EQ(L::space.get(c, LIST), 40);
    EXPECT_EQ(refs(a), 4);
    // The true count goes back before the list is taken down, since entries 21 to 39 are no
    // materials whose references could be released.
    L::numMaterials.set(c, LIST, 21);
    grant = -1;

    call(c, 0, _rpMaterialListDeinitialize, LIST);
    EXPECT_EQ(L::materials.get(c, LIST), 0u);
    EXPECT_EQ(L::numMaterials.get(c, LIST), 0);
    EXPECT_EQ(refs(a), 1);
    EXPECT_EQ(refs(b), 1);
    EXPECT_EQ(leaks(), 0u);
}

TEST_F(RpMaterialTest, CopyTakesReferencesAndClearsTheTail) {
    call(c, 0, _rpMaterialListInitialize, LIST);
    u32 a = material(), b = material();
    for (u32 m : {a, b, a}) append(LIST, m);
    // LIST2 needs no initialising. The copy takes over the capacity of 20 as well as the three
    // entries, and adds a reference per entry: a has 1 + 2 + 2 = 5.
    ASSERT_EQ(call<u32>(c, 0, _rpMaterialListCopy, LIST2, LIST), LIST2);
    EXPECT_EQ(L::numMaterials.get(c, LIST2), 3);
    EXPECT_EQ(L::space.get(c, LIST2), 20);
    EXPECT_EQ(entries(LIST2, 3), (std::vector<u32>{a, b, a}));
    for (u32 i = 3; i < 20; i++) EXPECT_EQ(ld<u32>(c, L::materials.get(c, LIST2) + 4 * i), 0u) << i;
    EXPECT_EQ(refs(a), 5);
    EXPECT_EQ(refs(b), 3);
    EXPECT_EQ(find(LIST2, a), 2);

    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListCopy, SCRATCH + 0x140, LIST), 0u);
    EXPECT_EQ(L::materials.get(c, SCRATCH + 0x140), 0u);
    EXPECT_EQ(error().code, (s32)0x80000013u);
    // An empty source copies its counts and no array.
    grant = -1;
    put_words(SCRATCH + 0x160, {0, 0, 0});
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListCopy, SCRATCH + 0x180, SCRATCH + 0x160), SCRATCH + 0x180);
}

TEST_F(RpMaterialTest, SetSizeAndAlloc) {
    call(c, 0, _rpMaterialListInitialize, LIST);
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListSetSize, LIST, 5), LIST);
    EXPECT_EQ(L::space.get(c, LIST), 5);
    EXPECT_EQ(L::numMaterials.get(c, LIST), 0);
    // Asking for less than the capacity succeeds and leaves the capacity as it is.
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListSetSize, LIST, 3), LIST);
    EXPECT_EQ(L::space.get(c, LIST), 5);
    grant = 0;
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListSetSize, LIST, 9), 0u);
    EXPECT_EQ(L::space.get(c, LIST), 5);
    grant = -1;
    // A size whose bytes do not fit 32 bits fails as an allocation.
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialListSetSize, LIST, 0x40000001), 0u);
    u32 arr = call<u32>(c, 0, _rpMaterialListAlloc, 7);
    EXPECT_EQ(live[arr], 28u);
}

TEST_F(RpMaterialTest, ModuleOpenAndClose) {
    EXPECT_EQ(rpMaterialModuleCount.get(c), 1);
    u32 fl = ld<u32>(c, RW_ENGINE + OFF_MATERIAL);
    EXPECT_EQ(fl, rpMaterialFreeListStatic);
    EXPECT_EQ(RwFreeList::entrySize.get(c, fl), 28);
    call(c, 0, RpMaterialSetFreeListCreateParams, 7, 2);
    EXPECT_EQ(rpMaterialFreeListParams.get(c, 0), 7);
    // Closing brings the count from 1 to 0 and clears the engine's slot for the free list.
    EXPECT_EQ(call<u32>(c, 0, _rpMaterialClose, RW_ENGINE, (u32)OFF_MATERIAL, 4u), RW_ENGINE);
    EXPECT_EQ(ld<u32>(c, RW_ENGINE + OFF_MATERIAL), 0u);
    EXPECT_EQ(rpMaterialModuleCount.get(c), 0);
    EXPECT_EQ(call<u32>(c, 0, RpMaterialValidatePlugins, 0u), 1u);
}

}  // namespace
