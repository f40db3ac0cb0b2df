// The advanced particle plugin's frame.
#include "support/game/main/rw/particle/particle_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using G = RpPrtStdGlobals;
using K = RpPrtStdEClass;
using PT = RpPrtStdPropTab;

// The fixture zeroes the advanced plugin's globals, attaches the plugin after attach() and opens
// it, so a test starts with no offsets cached by an earlier one. Tests pass flags to eclass_of or
// pclass_of, then read the resulting table and callback slots back out of guest memory.
class AdvTest : public ParticleFixture {
protected:
    u32 settings = SCRATCH + 0x600;
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        // This has to run before the attach and open calls, because they fill in engineOffset;
        // clearing afterwards would wipe the 0x200 that the first test expects.
        for (u32 i = 0; i < A::SIZE; i += 4) st<u32>(c, A::ADDR + i, 0);
        ASSERT_EQ(call<s32>(c, 0, RpPrtAdvPluginAttach), 1);
        call(c, 0, _rpPrtAdvEngineOpen, 0x1234u, 0, 0);
        put_words(settings, {0, 0, 0, 0, 0});
    }
    u32 eclass_of(u32 flags) { return call<u32>(c, 0, RpPrtAdvEClassStdCreate, flags, settings); }
    u32 pclass_of(u32 flags) { return call<u32>(c, 0, RpPrtAdvPClassStdCreate, flags, settings); }
    std::vector<s32> ids_of(u32 t) {
        std::vector<s32> v;
        for (s32 i = 0; i < PT::numProps.get(c, t); i++) v.push_back(ld<s32>(c, PT::propIds.get(c, t) + 4 * (u32)i));
        return v;
    }
    std::vector<s32> raw_of(u32 t) {
        std::vector<s32> v;
        for (s32 i = 0; i < PT::numProps.get(c, t); i++)
            v.push_back(ld<s32>(c, PT::propSizesUnrounded.get(c, t) + 4 * (u32)i));
        return v;
    }
    // Callback sets lie back to back, so a slot is found at base + set * set_size + byte offset.
    // For set 2 of an emitter class and offset 28 that is 2 * 44 + 28 = 116. Particle classes are
    // read through K too, with a set size of 28.
    u32 slot(u32 k, u32 set, u32 s, u32 set_size) { return ld<u32>(c, K::callBackSets.get(c, k) + set * set_size + s); }
};

TEST_F(AdvTest, AttachReplacesSetupsAndOpenInstallsHooks) {
    EXPECT_EQ(G::eClassSetupCB.get(c), addr_of::RpPrtAdvEClassStdSetupCB);
    EXPECT_EQ(G::pClassSetupCB.get(c), addr_of::RpPrtAdvPClassStdSetupCB);
    EXPECT_EQ(G::propTabPostReadCB.get(c), addr_of::_rpPrtAdvPropTabPostReadCB);
    EXPECT_EQ(G::propTabDtorCB.get(c), addr_of::_rpPrtAdvPropTabDtorCB);
    EXPECT_EQ(A::engineOffset.get(c), 0x200);
    // Closing returns its argument and leaves the table hooks installed, which the next line
    // checks.
    EXPECT_EQ(call<u32>(c, 0, _rpPrtAdvEngineClose, 7u), 7u);
    EXPECT_EQ(G::propTabDtorCB.get(c), addr_of::_rpPrtAdvPropTabDtorCB);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEClassStdCreateID, 0x20101u), 0x20101u);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvPClassStdCreateID, 0x86u), 0x86u);
}

TEST_F(AdvTest, CircleAndParticleEmittingClass) {
    u32 k = eclass_of(0x1 | 0x100 | 0x20000);
    ASSERT_NE(k, 0u);
    u32 t = K::propTab.get(c, k);
    EXPECT_EQ(ids_of(t), (std::vector<s32>{0, 1, 0x1000001, 0x1000007}));
    EXPECT_EQ(raw_of(t), (std::vector<s32>{48, 172, 20, 20}));
    EXPECT_EQ(K::id.get(c, k), 0x20101);
    // One standard set comes first, followed by one for each of the two advanced flags, 0x100 and
    // 0x20000.
    ASSERT_EQ(K::numCallBackSets.get(c, k), 3);
    const u32 ES = 44;
    EXPECT_EQ(slot(k, 0, 0, ES), addr_of::RpPrtStdEmitterStdEmitSkyCB);
    EXPECT_EQ(slot(k, 1, 0, ES), addr_of::RpPrtAdvEmtCircleEmitCB);  // circle
    EXPECT_EQ(slot(k, 2, 0, ES), addr_of::RpPrtAdvEmtPrtEmtEmitCB);  // particle-emitting
    EXPECT_EQ(slot(k, 0, 20, ES), addr_of::RpPrtStdEmitterStdCreateCB);
    // Neither row has a create callback: the column holds the standard one only.
    EXPECT_EQ(slot(k, 1, 20, ES), 0u);
    EXPECT_EQ(slot(k, 2, 20, ES), 0u);
    EXPECT_EQ(slot(k, 1, 28, ES), addr_of::RpPrtAdvEmtCircleStreamReadCB);
    EXPECT_EQ(slot(k, 2, 28, ES), addr_of::RpPrtAdvEmtPrtEmtStreamReadCB);
    EXPECT_EQ(slot(k, 1, 4, ES), 0u);
}

TEST_F(AdvTest, MultiPropertySizesAndOneSet) {
    // Word 2 is the count behind flag 0x200 and word 3 the one behind 0x1000; words 0 and 1 matter
    // only to the point shape tested below.
    put_words(settings, {0, 0, 2, 1, 0});
    u32 k = eclass_of(0x200 | 0x1000);
    u32 t = K::propTab.get(c, k);
    EXPECT_EQ(ids_of(t), (std::vector<s32>{0, 0x1000002, 0x1000005}));
    EXPECT_EQ(raw_of(t), (std::vector<s32>{48, 100, 44}));
    // Three properties give two sets, so a block in the table does not always bring callbacks with
    // it.
    EXPECT_EQ(K::numCallBackSets.get(c, k), 2);
    u32 p = pclass_of(0x200 | 0x1000);
    EXPECT_EQ(raw_of(K::propTab.get(c, p)), (std::vector<s32>{16, 76, 24}));
    EXPECT_EQ(K::numCallBackSets.get(c, p), 2);
    EXPECT_EQ(slot(p, 0, 0, 28), addr_of::RpPrtAdvPrtMultiPropUpdateCB);
    // In a particle class the standard update is the last set, whereas an emitter class keeps its
    // standard set at index 0.
    EXPECT_EQ(slot(p, 1, 0, 28), addr_of::RpPrtStdParticleStdUpdateSkyCB);
}

TEST_F(AdvTest, ShapesAndPointDirections) {
    struct Case { u32 flags; s32 points, dirs; std::vector<s32> raw; s32 sets; };
    // The shape is a number held in the high bits, not a group of separate flags: 0x30000 adds one
    // 12-byte block, not the blocks of 0x10000 and 0x20000 together. For three points, directions
    // add 3 * 12 = 36 bytes, taking 60 to 96. Shapes 0x40000 and 0x50000 add neither a block nor a
    // set.
    const Case cases[] = {
        {0x40000, 0, 0, {48}, 1},
        {0x50000, 0, 0, {48}, 1},
        {0x10000, 3, 0, {48, 60}, 2},
        {0x10000, 3, 1, {48, 96}, 2},
        {0x30000, 0, 0, {48, 12}, 2},
    };
    for (auto& k : cases) {
        put_words(settings, {(u32)k.points, (u32)k.dirs, 0, 0, 0});
        u32 cls = eclass_of(k.flags);
        EXPECT_EQ(raw_of(K::propTab.get(c, cls)), k.raw) << std::hex << k.flags;
        EXPECT_EQ(K::numCallBackSets.get(c, cls), k.sets) << std::hex << k.flags;
    }
}

TEST_F(AdvTest, ClassesAreSharedByTable) {
    u32 a = eclass_of(0x6);
    EXPECT_EQ(eclass_of(0x6), a);
    EXPECT_EQ(cls_refs(a), 2);
    EXPECT_EQ(eclass_of(0x86), a);   // 0x80 is not read by the emitter list
    EXPECT_EQ(cls_refs(a), 3);
    // The shared class keeps the id of the call that created it, although the third request passed
    // 0x86.
    EXPECT_EQ(K::id.get(c, a), 0x6);
    EXPECT_EQ(tab_refs(K::propTab.get(c, a)), 1);   // the class's own reference only
    // 172 is no multiple of 16: a new table and class every time.
    u32 b = eclass_of(0x1), b2 = eclass_of(0x1);
    EXPECT_NE(b, b2);
}

TEST_F(AdvTest, FailedClassAllocationReleasesTheNewTable) {
    u32 before = G::propTabList.get(c);
    // The table allocation succeeds and the class allocation after it is refused, so the new table
    // has to be taken off the list again.
    alloc_budget = 1;   // the table only
    EXPECT_EQ(eclass_of(0x6), 0u);
    EXPECT_EQ(G::propTabList.get(c), before);
}

TEST_F(AdvTest, ParticleUpdateOrder) {
    // Three advanced flags and the standard update make four sets, and their order is fixed by the
    // set-up code: the standard update runs after the advanced ones.
    u32 p = pclass_of(0x100 | 0x200 | 0x800);
    ASSERT_EQ(K::numCallBackSets.get(c, p), 4);
    const u32 want[4] = {addr_of::RpPrtAdvPrtEmtUpdateCB, addr_of::RpPrtAdvPrtMultiPropUpdateCB,
                         addr_of::RpPrtAdvPrtTexStepUpdateCB, addr_of::RpPrtStdParticleStdUpdateSkyCB};
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(slot(p, i, 0, 28), want[i]) << i;
}

TEST_F(AdvTest, PostReadHookConvertsOldTables) {
    u32 t = table({0, 0x1000002}, {16, 88});
    // Version 3 tables are already in the current layout, so the hook must leave their sizes
    // alone.
    G::streamVersion.set(c, 3);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtAdvPropTabPostReadCB, t), t);
    EXPECT_EQ(raw_of(t), (std::vector<s32>{16, 88}));
    G::streamVersion.set(c, 2);
    // For version 2 the raw size drops from 88 to 76, and the rounded sizes and offsets must be
    // rebuilt with it: 76 rounds to 80, and 16 + 80 = 96 becomes the end offset. The offsets array
    // has one entry more than the properties.
    call(c, 0, _rpPrtAdvPropTabPostReadCB, t);
    EXPECT_EQ(raw_of(t), (std::vector<s32>{16, 76}));
    EXPECT_EQ(rounded(t), (std::vector<s32>{16, 80}));
    EXPECT_EQ(offsets(t), (std::vector<s32>{0, 16, 96}));
    struct Case { std::vector<s32> ids, sizes, raw_after; };
    // The stream version is still 2 here. The same id 0x1000002 shrinks by 12 in the table above,
    // whose first block is 16 bytes, and grows by 12 here, where it is 48. An id such as 7 keeps
    // its size.
    const Case cases[] = {
        {{0, 0x1000003}, {16, 80}, {16, 60}},
        {{0, 0x1000002}, {48, 80}, {48, 92}},
        {{0, 0x1000004}, {48, 80}, {48, 100}},
        {{0, 7}, {48, 80}, {48, 80}},
    };
    for (auto& k : cases) {
        u32 x = table(k.ids, k.sizes);
        call(c, 0, _rpPrtAdvPropTabPostReadCB, x);
        EXPECT_EQ(raw_of(x), k.raw_after) << std::hex << k.ids[1];
        EXPECT_EQ(rounded(x)[1], (k.raw_after[1] + 15) & ~15);
    }
}

TEST_F(AdvTest, OffsetCacheAndDestroyHook) {
    put_words(settings, {0, 0, 1, 1, 0});
    u32 ec = eclass_of(0x1 | 0x20 | 0x200 | 0x20000), pc = pclass_of(0x40 | 0x200);
    K::numCallBackSets.set(c, ec, 0);   // the emitter is made for its offsets only
    u32 e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
    call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 4);
    EXPECT_EQ(call<u32>(c, 0, _rpPrtAdvEmitterGetPropOffset, e), e);
    EXPECT_EQ(A::cachedEmitterPropTab.get(c), K::propTab.get(c, ec));
    // Offsets are running sums of rounded sizes: 48 for the header, then 48 + 176 = 224, then 224
    // + 64 = 288, then 288 + 64 = 352 for the circle block.
    EXPECT_EQ(A::emitterStdOffsets.get(c, 0), 48);      // id 1
    EXPECT_EQ(A::emitterStdOffsets.get(c, 4), 224);     // id 6
    EXPECT_EQ(A::emitterAdvOffsetsB.get(c, 0), 288);    // 0x1000002
    EXPECT_EQ(A::emitterShapeOffsets.get(c, 1), 352);   // circle
    // A property that the table lacks is cached as -1, since 0 is a real offset for particles.
    EXPECT_EQ(A::emitterShapeOffsets.get(c, 0), -1);
    // Cache slots are not property ids: particle slot 1 holds id 0 and slot 5 holds id 6, while
    // emitter slot 4 holds id 6.
    EXPECT_EQ(A::particleStdOffsets.get(c, 1), 0);      // id 0
    EXPECT_EQ(A::particleStdOffsets.get(c, 5), 16);     // id 6
    EXPECT_EQ(A::particleAdvOffsets.get(c, 2), 32);
    EXPECT_EQ(A::particleAdvIndices.get(c, 2), 2);
    // The destroy hook forgets a cached table, the sub-emitter's too.
    u32 pt = K::propTab.get(c, pc);
    A::cachedSubEmitterPropTab.set(c, pt);
    // The cache names tables by address, so a destroyed table must vanish from every word that
    // holds it. The emitter's entry names another table and stays.
    call(c, 0, _rpPrtAdvPropTabDtorCB, pt);
    EXPECT_EQ(A::cachedParticlePropTab.get(c), 0u);
    EXPECT_EQ(A::cachedSubEmitterPropTab.get(c), 0u);
    EXPECT_EQ(A::cachedEmitterPropTab.get(c), K::propTab.get(c, ec));
    call(c, 0, _rpPrtAdvPropTabDtorCB, 0x999u);
    EXPECT_EQ(A::cachedEmitterPropTab.get(c), K::propTab.get(c, ec));
}

TEST_F(AdvTest, StreamReadClassesGetAdvancedCallbacksByTheirId) {
    // A class built by the standard stream code is set up through the
    // replaced set-up word, by its id.
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdEClassCreate);
    // Creation sets the id to the class's own address, so the wanted id has to be stored before
    // the set-up callback reads it.
    K::id.set(c, k, 0x30000);
    call(c, 0, G::eClassSetupCB.get(c), k);
    ASSERT_EQ(K::numCallBackSets.get(c, k), 2);
    EXPECT_EQ(slot(k, 1, 0, 44), addr_of::RpPrtAdvEmtSphereEmitCB);
}
