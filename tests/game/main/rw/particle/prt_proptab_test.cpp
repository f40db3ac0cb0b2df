// Property tables and the plugin's global record after attach.
#include "support/game/main/rw/particle/particle_fixture.h"

using G = RpPrtStdGlobals;
using PT = RpPrtStdPropTab;

// Attaches the plugin on top of the shared fixture, so each test starts with an empty table list
// and 128-byte work buffers.
class PropTabTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
    }
};

TEST_F(PropTabTest, AttachFillsTheGlobalRecord) {
    EXPECT_EQ(G::atomicOffset.get(c), (s32)ATOMIC_EXT);
    EXPECT_EQ(G::eClassList.get(c), 0u);
    EXPECT_EQ(G::pClassList.get(c), 0u);
    EXPECT_EQ(G::propTabList.get(c), 0u);
    EXPECT_EQ(G::streamEmbedded.get(c), 1);
    EXPECT_EQ(G::eClassSetupCB.get(c), addr_of::RpPrtStdEClassStdSetupSkyCB);
    EXPECT_EQ(G::pClassSetupCB.get(c), addr_of::RpPrtStdPClassStdSetupSkyCB);
    EXPECT_NE(G::sizeBuffer.get(c), 0u);
    EXPECT_NE(G::readBuffer.get(c), 0u);
    EXPECT_EQ(G::sizeBufferSize.get(c), 128);
    EXPECT_EQ(G::readBufferSize.get(c), 128);
    EXPECT_EQ(G::cachedEmitterPropTab.get(c), 0u);
    EXPECT_EQ(G::cachedParticlePropTab.get(c), 0u);
    for (u32 i = 0; i < 5; i++) {
        // -1 means that no offset is known; 0 could not say so, since the first property of a
        // table starts there.
        EXPECT_EQ(G::emitterPropOffsets.get(c, i), -1);
        EXPECT_EQ(G::particlePropOffsets.get(c, i), -1);
    }
}

TEST_F(PropTabTest, AttachReturnsOneWhateverTheRegistrationsGive) {
    fake(addr_of::RwEngineRegisterPlugin, [](EeCtx* c) { ret(c, -1); });
    fake(addr_of::RpAtomicRegisterPlugin, [](EeCtx* c) { ret(c, -1); });
    // With both registrations giving -1 and no allocation allowed, attach still answers 1, so the
    // stored offset of -1 is what tells a caller about the failure.
    alloc_budget = 0;
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPluginAttach), 1);
    EXPECT_EQ(G::atomicOffset.get(c), -1);
}

TEST_F(PropTabTest, CreateLaysOutAndSharesOrderFree) {
    u32 t = table({1, 2}, {16, 32});
    ASSERT_NE(t, 0u);
    EXPECT_EQ(t & 15, 0u);
    // Offsets are running sums of the rounded sizes, with the end of the last property as an extra
    // entry: 0, 0 + 16 = 16, 16 + 32 = 48.
    EXPECT_EQ(offsets(t), (std::vector<s32>{0, 16, 48}));
    EXPECT_EQ(rounded(t), (std::vector<s32>{16, 32}));
    // The key joins 0x30 for two properties with the ids 1 and 2, combined to 3 and shifted up by
    // 10 bits: 0x30 | 0xC00 = 0xC30.
    EXPECT_EQ(PT::id.get(c, t), 0xC30);
    EXPECT_EQ(tab_refs(t), 1);
    EXPECT_EQ(PT::next.get(c, t), t);
    EXPECT_EQ(G::propTabList.get(c), t);
    // The same id and size pairs in another order find t, which gains a reference but keeps the
    // order of its creation. Callers must therefore look offsets up by id, not by their own
    // position.
    EXPECT_EQ(table({2, 1}, {32, 16}), t);
    EXPECT_EQ(tab_refs(t), 2);
    EXPECT_EQ(offsets(t), (std::vector<s32>{0, 16, 48}));
}

TEST_F(PropTabTest, SizesOffSixteenAreNeverShared) {
    // 12 is stored both as given and rounded up to 16. The search compares a request with the
    // rounded size, and 12 differs from 16, so the second request makes its own table.
    u32 a = table({1}, {12});
    u32 b = table({1}, {12});
    EXPECT_NE(a, b);
    EXPECT_EQ(offsets(a), (std::vector<s32>{0, 16}));
    EXPECT_EQ(ld<s32>(c, PT::propSizesUnrounded.get(c, a)), 12);
    // A request of 16 matches the rounded size: the newest table is tried first.
    EXPECT_EQ(table({1}, {16}), b);
    EXPECT_EQ(tab_refs(b), 2);
    EXPECT_EQ(tab_refs(a), 1);
}

TEST_F(PropTabTest, EmptyTableHasKeySixteenAndIsShared) {
    u32 t = table({}, {});
    ASSERT_NE(t, 0u);
    EXPECT_EQ(PT::id.get(c, t), 0x10);
    EXPECT_EQ(offsets(t), (std::vector<s32>{0}));
    EXPECT_EQ(table({}, {}), t);
}

TEST_F(PropTabTest, KeysTable) {
    struct Case { std::vector<s32> ids; s32 key; };
    // For one id the expected key is 0x20 | id << 10 | id >> 10. The id 0x40000 shows both shifts:
    // 0x10000000 | 0x100 | 0x20 = 0x10000120, while for 1 the right shift gives 0.
    const Case cases[] = {
        {{1}, 0x420},
        {{1, 2}, 0xC30},
        {{-1}, (s32)((0x20u) | (0xFFFFFFFFu << 10) | 0xFFFFFFFFu)},  // arithmetic right shift
        {{0x40000}, (s32)(0x20u | (0x40000u << 10) | (0x40000u >> 10))},
    };
    for (auto& k : cases) {
        std::vector<s32> sizes(k.ids.size(), 20);  // 20: never shared
        u32 t = table(k.ids, sizes);
        ASSERT_NE(t, 0u);
        EXPECT_EQ(PT::id.get(c, t), k.key) << k.ids[0];
    }
}

TEST_F(PropTabTest, GetFindsNewestThenOlderAndRingOrderSurvivesDestroy) {
    u32 a = table({1}, {20}), b = table({1}, {20}), t3 = table({1}, {20});
    // A new table is linked in behind the head and then becomes the head, so the newest is
    // followed by the oldest: t3, a, b. Removing t3 hands the head to b, its predecessor, and a
    // search still starts at the newest one left.
    EXPECT_EQ(ring(G::propTabList.get(c), 4), (std::vector<u32>{t3, a, b}));
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabGet, 0x420), t3);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabDestroy, t3), 1);
    EXPECT_EQ(G::propTabList.get(c), b);
    EXPECT_EQ(ring(G::propTabList.get(c), 4), (std::vector<u32>{b, a}));
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabGet, 0x420), b);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabGet, 0x999), 0u);
}

TEST_F(PropTabTest, OffsetAndIndexTakeTheFirstOccurrence) {
    // Create accepts the repeated id 3, at offsets 0 and 32, and the lookups stop at the first. -1
    // marks an absent id, because 0 is a valid offset and index.
    u32 t = table({3, 7, 3}, {16, 16, 16});
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabGetPropOffset, t, 3), 0);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabGetPropOffset, t, 7), 16);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabGetPropIndex, t, 7), 1);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabGetPropOffset, t, 9), -1);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabGetPropIndex, t, 9), -1);
    GuestFrame f(c, 16);
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabGetProperties, t, f.addr(0), 0u, f.addr(4), 0u), t);
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 3);
    EXPECT_EQ(ld<u32>(c, f.addr(4)), PT::propOffsets.get(c, t));
}

TEST_F(PropTabTest, AppendMakesANewTableAndRefusesDuplicates) {
    u32 t = table({1, 2}, {16, 32});
    put_props({3}, {8});
    u32 n = call<u32>(c, 0, RpPrtStdPropTabAppend, t, 1, ARRAYS, ARRAYS + 0x400);
    ASSERT_NE(n, 0u);
    ASSERT_NE(n, t);
    EXPECT_EQ(rounded(n), (std::vector<s32>{16, 32, 16}));
    EXPECT_EQ(offsets(n), (std::vector<s32>{0, 16, 48, 64}));
    EXPECT_EQ(ld<s32>(c, PT::propSizesUnrounded.get(c, n) + 8), 8);
    EXPECT_EQ(ld<s32>(c, PT::propSizesUnrounded.get(c, n) + 4), 32);
    EXPECT_EQ(tab_refs(t), 1);
    put_props({2}, {16});
    // Id 2 is already in t, so the append fails although the size differs from the stored 32.
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabAppend, t, 1, ARRAYS, ARRAYS + 0x400), 0u);
    // Nothing new: the same table with one more reference.
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabAppend, t, 0, ARRAYS, ARRAYS + 0x400), t);
    EXPECT_EQ(tab_refs(t), 2);
    // A refused temporary gives 0.
    alloc_budget = 0;
    put_props({9}, {16});
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabAppend, t, 1, ARRAYS, ARRAYS + 0x400), 0u);
}

TEST_F(PropTabTest, LastDestroyUnlinksClearsCacheCallsHookAndFrees) {
    u32 t = table({1}, {16});
    // Reads the arrays that table() left in guest memory, finds t and takes a second reference, so
    // the first destroy below merely lowers the count.
    call<u32>(c, 0, addr_of::RpPrtStdPropTabCreate, 1, ARRAYS, ARRAYS + 0x400);
    G::cachedEmitterPropTab.set(c, t);
    G::cachedParticlePropTab.set(c, t);
    // seen_list starts at 1 so that a later 0 proves the hook ran and saw an empty list.
    u32 seen_next = 0, seen_list = 1;
    fake(0x000F3E00, [&](EeCtx* c) {
        seen_next = PT::next.get(c, arg(c, 0));
        seen_list = G::propTabList.get(c);
    });
    call(c, 0, _rpPrtStdSetPropTabDtorCBack, 0x000F3E00u);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabDestroy, t), 1);
    EXPECT_EQ(tab_refs(t), 1);
    EXPECT_EQ(G::propTabList.get(c), t);
    EXPECT_TRUE(calls_to(0x000F3E00).empty());
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabDestroy, t), 1);
    ASSERT_EQ(calls_to(0x000F3E00).size(), 1u);
    EXPECT_EQ(calls_to(0x000F3E00)[0].a[0], (u64)t);
    EXPECT_EQ(seen_next, t);     // unlinked before the hook
    EXPECT_EQ(seen_list, 0u);
    EXPECT_EQ(G::cachedEmitterPropTab.get(c), 0u);
    EXPECT_EQ(G::cachedParticlePropTab.get(c), 0u);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabDestroy, 0u), 0);
}

TEST_F(PropTabTest, WorkBufferGrowsAndKeepsItsSize) {
    std::vector<s32> ids, sizes;
    for (int i = 0; i < 40; i++) { ids.push_back(i); sizes.push_back(16); }
    ASSERT_NE(table(ids, sizes), 0u);
    // 40 ids of 4 bytes need 160 bytes, more than the initial 128. The one-property table that
    // follows does not shrink the buffer.
    EXPECT_EQ(G::sizeBufferSize.get(c), 160);
    ASSERT_NE(table({1}, {16}), 0u);
    EXPECT_EQ(G::sizeBufferSize.get(c), 160);
    // A refused growth leaves the buffer and returns 0.
    u32 buf = G::sizeBuffer.get(c);
    realloc_budget = 0;
    ids.push_back(99); ids.push_back(100); sizes.push_back(16); sizes.push_back(16);
    EXPECT_EQ(table(ids, sizes), 0u);
    EXPECT_EQ(G::sizeBuffer.get(c), buf);
    EXPECT_EQ(G::sizeBufferSize.get(c), 160);
}

TEST_F(PropTabTest, CreateFailsCleanly) {
    alloc_budget = 0;
    EXPECT_EQ(table({1}, {16}), 0u);
    EXPECT_EQ(G::propTabList.get(c), 0u);
    // After the close freed the buffer, a count that needs no growth gives 0.
    alloc_budget = -1;
    call(c, 0, _rpPrtStdEngineDtor, 0u, 0, 0);
    EXPECT_EQ(table({}, {}), 0u);
}

// Counts whose block would not fit, or negative ones, are refused before any
// memory is touched.
TEST_F(PropTabTest, HostileCountsAreRefused) {
    // The last value is the smallest count for which 16 * n + 71 passes 0x7FFFFFFF: 134217724
    // gives 2147483655, while one less gives 2147483639 and still fits.
    const s32 counts[] = {-1, -2, -0x7FFFFFFF, 0x7FFFFFFF, 0x08000000, (0x7FFFFFFF - 71) / 16 + 1};
    for (s32 n : counts) {
        int before = alloc_count;
        EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdPropTabCreate, n, ARRAYS, ARRAYS + 0x400), 0u) << n;
        EXPECT_EQ(alloc_count, before) << n;
    }
    EXPECT_EQ(G::propTabList.get(c), 0u);
}

TEST_F(PropTabTest, CompareAndAddHelpers) {
    u32 t = table({1, 2}, {16, 32});
    put_props({2, 1}, {32, 16});
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdPropTabCompareProp, t, 2, ARRAYS, ARRAYS + 0x400), 1);
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdPropTabCompareProp, t, 1, ARRAYS, ARRAYS + 0x400), 0);
    // 30 would round up to 32, but the helper compares the size as given, so there is no match.
    put_props({2, 1}, {30, 16});
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdPropTabCompareProp, t, 2, ARRAYS, ARRAYS + 0x400), 0);
    // Two bare blocks are enough for the list helper, which works on the link at byte 4. A first
    // entry links to itself; y then goes behind x and is returned as the new head.
    u32 x = SCRATCH + 0x100, y = SCRATCH + 0x200;
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdPropTabAdd, 0u, x), x);
    EXPECT_EQ(ld<u32>(c, x + 4), x);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtStdPropTabAdd, x, y), y);
    EXPECT_EQ(ld<u32>(c, x + 4), y);
    EXPECT_EQ(ld<u32>(c, y + 4), x);
}

TEST_F(PropTabTest, HookAccessors) {
    GuestFrame f(c, 8);
    // The getters write the hook to a guest address and return 1, so the hook is read from the
    // frame and not from the result.
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdSetPropTabPostReadCBack, addr_of::_rpPrtAdvPropTabPostReadCB), 1);
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdGetPropTabPostReadCBack, f.addr(0)), 1);
    EXPECT_EQ(ld<u32>(c, f.addr(0)), addr_of::_rpPrtAdvPropTabPostReadCB);
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdSetPropTabDtorCBack, addr_of::_rpPrtAdvPropTabDtorCB), 1);
    EXPECT_EQ(call<s32>(c, 0, _rpPrtStdGetPropTabDtorCBack, f.addr(4)), 1);
    EXPECT_EQ(ld<u32>(c, f.addr(4)), addr_of::_rpPrtAdvPropTabDtorCB);
}
