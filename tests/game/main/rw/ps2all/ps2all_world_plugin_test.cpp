// Mesh caches, the world device plugin's callbacks, and the platform
// default pipelines.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

#include <string>

namespace {

// Runs the guest's mesh-cache and plugin code with the engine services it calls replaced by
// recording fakes. A cache is a heap array whose first word is the slot count and whose other
// words are resource entries, and a plugin word in the geometry, atomic or sector holds its
// address. The tests build such objects in guest memory, call the code and then read back the
// plugin word, the freed blocks and the buffer swaps. The alloc_budget setting carries over from
// step to step: 0 makes the next allocation fail and -1 lifts the limit, so a test that sets it
// has to restore it.
class PluginTest : public PS2AllFixture {
protected:
    static constexpr u32 GEOM = 0x00B00000, ATOMIC = 0x00B00400, SECTOR = 0x00B00800;
    std::vector<u32> freed_entries;
    int swaps = 0;
    void SetUp() override {
        PS2AllFixture::SetUp();
        fake(addr_of::_rwDMAForceBufferSwap, [this](EeCtx*) { swaps++; });
        fake(addr_of::RwResourcesFreeResEntry, [this](EeCtx* c) {
            u32 e = arg(c, 0);
            freed_entries.push_back(e);
            // The entry's own notify runs inside the fake free, so the buffer swaps it asks for
            // are counted along with those of the code that released the entry.
            if (u32 d = RwResEntry::destroyNotify.get(c, e)) call(c, 0, d, e);
            ret(c, 1u);
        });
    }
    // Makes an entry that is linked both ways: the slot holds the entry and ownerRef holds the
    // slot. Non-zero words at the start mark an entry as lying in the arena; such an entry is
    // unlinked on release, while one outside is handed to RwResourcesFreeResEntry. A non-zero refs
    // at +24 stands for DMA still pending, which costs buffer swaps on release.
    u32 entry(bool in_arena, u32 refs, u32 slot) {
        u32 e = take(64);
        if (in_arena) put_words(e, {0x111, 0x222});
        RwResEntry::ownerRef.set(c, e, slot);
        RwResEntry::destroyNotify.set(c, e, addr_of::reDestroyCallBack);
        st<u32>(c, e + 24, refs);
        st<u32>(c, slot, e);
        return e;
    }
};

TEST_F(PluginTest, ResizeReleasesEverySlot) {
    u32 word = take(4);
    call(c, 0, rpObjectGetMeshCacheResize, word, 3u);
    u32 cache = ld<u32>(c, word);
    ASSERT_NE(cache, 0u);
    EXPECT_EQ(words(cache, 4), (std::vector<u32>{3, 0, 0, 0}));
    EXPECT_EQ(allocs.back(), 16u);
    // The first and third slots are filled and the second stays 0, so the release has to step over
    // an empty slot. Three slots and the count make the 16 bytes checked above.
    u32 arena = entry(true, 0, cache + 4);
    u32 outside = entry(false, 1, cache + 12);
    // Resizing to the same count still makes a new cache.
    EXPECT_EQ(call<u32>(c, 0, rpObjectGetMeshCacheResize, word, 3u), word);
    EXPECT_NE(ld<u32>(c, word), cache);
    EXPECT_EQ(frees, (std::vector<u32>{cache}));
    // The arena entry merely loses its owner. It must not show up in freed_entries, where the
    // entry outside the arena stands alone.
    EXPECT_EQ(RwResEntry::ownerRef.get(c, arena), 0u);
    EXPECT_EQ(freed_entries, (std::vector<u32>{outside}));
    // Pending DMA: two swaps from the release, two more from the entry's own callback.
    EXPECT_EQ(swaps, 4);
    // A failed allocation leaves the word 0.
    alloc_budget = 0;
    call(c, 0, rpObjectGetMeshCacheResize, word, 2u);
    EXPECT_EQ(ld<u32>(c, word), 0u);
    // Destroy: slots from the last, then the array.
    alloc_budget = -1;
    call(c, 0, rpObjectGetMeshCacheResize, word, 2u);
    cache = ld<u32>(c, word);
    // Both entries lie outside the arena and have refs 0, so both are freed, yet the swap count
    // stays 0.
    u32 e1 = entry(false, 0, cache + 4), e2 = entry(false, 0, cache + 8);
    freed_entries.clear();
    swaps = 0;
    call(c, 0, rpObjectDestroyMeshCache, cache);
    EXPECT_EQ(freed_entries, (std::vector<u32>{e2, e1}));
    EXPECT_EQ(swaps, 0);
    EXPECT_EQ(frees.back(), cache);
}

TEST_F(PluginTest, AttachRegistersOnThreeKinds) {
    std::vector<std::vector<u32>> regs;
    // The results pair up with fns by index. The first three are the offsets handed out for
    // geometry, atomic and sector; the last two answer the stream-always setters.
    s32 results[5] = {8, 16, 24, 16, 24};
    u32 fns[5] = {addr_of::RpGeometryRegisterPlugin, addr_of::RpAtomicRegisterPlugin,
                  addr_of::RpWorldSectorRegisterPlugin, addr_of::RpAtomicSetStreamAlwaysCallBack,
                  addr_of::RpWorldSectorSetStreamAlwaysCallBack};
    // The index is captured by value because the fakes outlive the loop. The results are captured
    // by reference, so changing results[4] later alters what the fifth fake answers.
    for (int i = 0; i < 5; i++)
        fake(fns[i], [&, i](EeCtx* c) {
            regs.push_back({arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4)});
            ret(c, results[i]);
        });
    EXPECT_EQ(call<u32>(c, 0, _rxWorldDevicePluginAttach), 1u);
    ASSERT_EQ(regs.size(), 5u);
    EXPECT_EQ(regs[0], (std::vector<u32>{4, 0x50F, addr_of::_rxWorldDeviceMeshCacheConstructor,
                                         addr_of::_rxWorldDeviceMeshCacheDestructor,
                                         addr_of::_rxWorldDeviceGeometryMeshCacheCopy}));
    EXPECT_EQ(regs[1][4], addr_of::_rxWorldDeviceAtomicMeshCacheCopy);
    EXPECT_EQ(regs[2][4], addr_of::_rxWorldDeviceSectorMeshCacheCopy);
    // Two arguments are compared here because the fake logs five registers whatever the callee
    // takes, and the remaining ones hold leftovers.
    EXPECT_EQ(std::vector<u32>(regs[3].begin(), regs[3].begin() + 2),
              (std::vector<u32>{0x50F, addr_of::_rxWorldDeviceAtomicAlwaysCallBack}));
    EXPECT_EQ(regs[4][1], addr_of::_rxWorldDeviceSectorAlwaysCallBack);
    EXPECT_EQ(ps2allGeometryCacheOffset.get(c), 8);
    EXPECT_EQ(ps2allSectorCacheOffset.get(c), 24);
    // The last of the five calls now fails, which shows that a late failure still turns the result
    // of the whole attach into 0.
    results[4] = -1;
    EXPECT_EQ(call<u32>(c, 0, _rxWorldDevicePluginAttach), 0u);
}

TEST_F(PluginTest, CopyAndStreamCallbacks) {
    // Two meshes in the header, so a cache made for it has two slots and starts with the word 2.
    u32 h = mesh_header(0, {{0, 3, 0}, {0, 3, 0}});
    RpAtomic::geometry.set(c, ATOMIC, GEOM);
    RpGeometry::mesh.set(c, GEOM, h);
    RpGeometry::numMorphTargets.set(c, GEOM, 1);
    u32 aword = ATOMIC + (u32)ps2allAtomicCacheOffset.get(c), gword = GEOM + (u32)ps2allGeometryCacheOffset.get(c);
    // A copied atomic starts with a stale word. With one morph target the copy clears it, since
    // the geometry's cache serves; with two the atomic gets a cache of its own.
    st<u32>(c, aword, 0xDEAD);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceAtomicMeshCacheCopy, ATOMIC, 0u, 0u, 4u), ATOMIC);
    EXPECT_EQ(ld<u32>(c, aword), 0u);
    RpGeometry::numMorphTargets.set(c, GEOM, 2);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceAtomicMeshCacheCopy, ATOMIC, 0u, 0u, 4u), ATOMIC);
    u32 cache = ld<u32>(c, aword);
    ASSERT_NE(cache, 0u);
    EXPECT_EQ(words(cache, 3), (std::vector<u32>{2, 0, 0}));
    // Stream-always: one morph target uses the geometry's cache.
    RpGeometry::numMorphTargets.set(c, GEOM, 1);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceAtomicAlwaysCallBack, ATOMIC, 0u, 4u), 1u);
    EXPECT_NE(ld<u32>(c, gword), 0u);
    // Without a mesh header: 1 and no cache; with a failed allocation: 0.
    RpGeometry::mesh.set(c, GEOM, 0);
    st<u32>(c, gword, 0);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceAtomicAlwaysCallBack, ATOMIC, 0u, 4u), 1u);
    EXPECT_EQ(ld<u32>(c, gword), 0u);
    RpGeometry::mesh.set(c, GEOM, h);
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceAtomicAlwaysCallBack, ATOMIC, 0u, 4u), 0u);
    // The budget is still 0 and the geometry's word is 0, so the copy has to allocate, fails and
    // answers 0 instead of the object.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceGeometryMeshCacheCopy, GEOM, 0u, 0u, 4u), 0u);
    alloc_budget = -1;
    // Sector: its own cache; the destructor destroys it, the constructor clears.
    RpWorldSector::mesh.set(c, SECTOR, h);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceSectorAlwaysCallBack, SECTOR, 0u, 4u), 1u);
    u32 sword = SECTOR + (u32)ps2allSectorCacheOffset.get(c);
    u32 sc = ld<u32>(c, sword);
    EXPECT_EQ(ld<u32>(c, sc), 2u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rxWorldDeviceSectorMeshCacheCopy, SECTOR, 0u, 0u, 4u), SECTOR);
    EXPECT_EQ(ld<u32>(c, sword), sc);  // the count fits: kept
    call(c, 0, addr_of::_rxWorldDeviceMeshCacheDestructor, SECTOR, (u32)ps2allSectorCacheOffset.get(c), 4u);
    EXPECT_EQ(frees.back(), sc);
    call(c, 0, addr_of::_rxWorldDeviceMeshCacheConstructor, SECTOR, (u32)ps2allSectorCacheOffset.get(c), 4u);
    EXPECT_EQ(ld<u32>(c, sword), 0u);
}

TEST_F(PluginTest, PlatformPipelines) {
    std::vector<std::pair<s32, s32>> errors;
    fake(addr_of::_rwerror, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::RwErrorSet, [&](EeCtx* c) {
        errors.push_back({ld<s32>(c, arg(c, 0)), ld<s32>(c, arg(c, 0) + 4)});
        ret(c, arg(c, 0));
    });
    bool missing_atomic = true;
    // The answer carries the requested id, so 0x00C01001 in a global shows that pipe 0x1001 was
    // stored there. The flag is read at call time, which lets the test supply pipe 0x1002 later.
    fake(addr_of::RpPDSGetPipe, [&](EeCtx* c) {
        u32 id = arg(c, 0);
        ret(c, id == 0x1002 && missing_atomic ? 0u : 0x00C00000u + id);
    });
    u32 g = RW_ENGINE + (u32)OFF_PIPE_GLOBALS;
    EXPECT_EQ(call<u32>(c, 0, _rpCreatePlatformMaterialPipelines), 1u);
    // A missing pipe does not fail the creation: the result is still 1, and the loss shows in the
    // 0 default and in the single recorded error.
    EXPECT_EQ(call<u32>(c, 0, _rpCreatePlatformAtomicPipelines), 1u);
    EXPECT_EQ(call<u32>(c, 0, _rpCreatePlatformWorldSectorPipelines), 1u);
    EXPECT_EQ(call<u32>(c, 0, RpMaterialSkyGetPS2AllMatPipeline), 0x00C01001u);
    EXPECT_EQ(call<u32>(c, 0, RpWorldSectorSkyGetPS2AllPipeline), 0x00C01003u);
    EXPECT_EQ(call<u32>(c, 0, RpAtomicSkyGetPS2AllPipeline), 0u);
    EXPECT_EQ(ld<u32>(c, g + 68), 0x00C01001u);
    EXPECT_EQ(ld<u32>(c, g + 64), 0x00C01003u);
    EXPECT_EQ(ld<u32>(c, g + 60), 0u);
    EXPECT_EQ(errors, (std::vector<std::pair<s32, s32>>{{2, (s32)0x80000006u}}));
    missing_atomic = false;
    call(c, 0, _rpCreatePlatformAtomicPipelines);
    EXPECT_EQ(ld<u32>(c, g + 60), 0x00C01002u);
    // Another default, then the destroy puts the platform pipe back.
    st<u32>(c, g + 60, 0x1234);
    call(c, 0, _rpDestroyPlatformAtomicPipelines);
    EXPECT_EQ(ld<u32>(c, g + 60), 0x00C01002u);
    // The platform pipe is also held at +84, apart from the current default at +60, so it survives
    // when the default is overwritten.
    EXPECT_EQ(ld<u32>(c, g + 84), 0x00C01002u);
    call(c, 0, _rpDestroyPlatformMaterialPipelines);
    call(c, 0, _rpDestroyPlatformWorldSectorPipelines);
    EXPECT_EQ(ld<u32>(c, g + 68), 0x00C01001u);
}

}  // namespace
