// The standard classes: tables from flag words, sharing, failures, the
// standard callback sets and the PS2 batch size.
#include "support/game/main/rw/particle/prtstd_cb_fixture.h"

using G = RpPrtStdGlobals;
using K = RpPrtStdEClass;
using T = RpPrtStdEmitterTankLink;

// Reads a class's property ids and callback words back from guest memory. The tests use the
// emitter class accessors for particle classes as well, which works because both kinds keep these
// fields at the same offsets.
class StdClassTest : public PrtStdCbFixture {
protected:
    std::vector<s32> ids(u32 t) {
        std::vector<s32> v;
        for (s32 i = 0; i < RpPrtStdPropTab::numProps.get(c, t); i++)
            v.push_back(ld<s32>(c, RpPrtStdPropTab::propIds.get(c, t) + 4 * (u32)i));
        return v;
    }
    // Reads from the start of the first set; one set is 11 words long for an emitter class and 7
    // for a particle class.
    std::vector<u32> slots(u32 k, u32 words) {
        std::vector<u32> v;
        for (u32 i = 0; i < words; i++) v.push_back(ld<u32>(c, K::callBackSets.get(c, k) + 4 * i));
        return v;
    }
};

TEST_F(StdClassTest, FlagWordsGiveTheirTables) {
    struct Case {
        bool emitter;
        u32 flags;
        std::vector<s32> ids, offsets;
        s32 data_size;
    };
    // Ids are listed in layout order, which is not numeric. Emitter flags 0x21 add 1 and 6 to the
    // base property 0; the sizes 48, 176 and 64 give the offsets 0, 48 and 224 and the data size
    // 288.
    const Case cases[] = {
        {true, 0x00, {0}, {0}, 48},
        {true, 0x7F, {0, 1, 2, 3, 6, 8, 5, 4}, {0, 48, 224, 288, 352, 416, 544, 576}, 592},
        {true, 0x21, {0, 1, 6}, {0, 48, 224}, 288},
        {false, 0x00, {0}, {0}, 16},
        {false, 0xFE, {0, 6, 1, 2, 3, 7, 5, 4}, {0, 16, 32, 48, 80, 112, 176, 208}, 224},
        {false, 0x12, {0, 1, 4}, {0, 16, 32}, 48},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.emitter ? "emitter " : "particle ") << std::hex << k.flags);
        u32 cls =
            call<u32>(c, 0, k.emitter ? addr_of::RpPrtStdEClassStdCreate : addr_of::RpPrtStdPClassStdCreate, k.flags);
        ASSERT_NE(cls, 0u);
        u32 t = K::propTab.get(c, cls);
        EXPECT_EQ(ids(t), k.ids);
        std::vector<s32> offs = offsets(t);
        // Dropped here because the same value is checked below as the class's data size.
        offs.pop_back();  // the end offset
        EXPECT_EQ(offs, k.offsets);
        EXPECT_EQ(K::dataSize.get(c, cls), k.data_size);
        EXPECT_EQ(K::id.get(c, cls), (s32)k.flags);
        EXPECT_EQ(cls_refs(cls), 1);
        EXPECT_EQ(tab_refs(t), 1);  // the class's own reference only
        ASSERT_EQ(K::numCallBackSets.get(c, cls), 1);
        // A particle class gets just an update callback; the zero words in either set are
        // callbacks left uninstalled.
        if (k.emitter)
            EXPECT_EQ(
                slots(cls, 11),
                (std::vector<u32>{addr_of::RpPrtStdEmitterStdEmitSkyCB, addr_of::RpPrtStdEmitterStdBeginUpdateCB,
                                  addr_of::RpPrtStdEmitterStdEndUpdateCB, addr_of::RpPrtStdEmitterStdRenderCB, 0,
                                  addr_of::RpPrtStdEmitterStdCreateCB, addr_of::RpPrtStdEmitterStdDestroyCB,
                                  addr_of::RpPrtStdEmitterStdStreamReadCB, addr_of::RpPrtStdEmitterStdStreamWriteCB,
                                  addr_of::RpPrtStdEmitterStdStreamGetSizeCB, addr_of::RpPrtStdEmitterStdCloneCB}));
        else EXPECT_EQ(slots(cls, 7), (std::vector<u32>{addr_of::RpPrtStdParticleStdUpdateSkyCB, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(StdClassTest, SameFlagsShareOneClassAndSpareBitsMakeAnother) {
    u32 a = call<u32>(c, 0, addr_of::RpPrtStdEClassStdCreate, 0x01u);
    u32 b = call<u32>(c, 0, addr_of::RpPrtStdEClassStdCreate, 0x01u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cls_refs(a), 2);
    EXPECT_EQ(K::numCallBackSets.get(c, a), 1);
    // (Flag words whose sizes are all multiples of 16, so that the table
    // lookup finds the first class's table again.)
    u32 z = call<u32>(c, 0, addr_of::RpPrtStdEClassStdCreate, 0x00u),
        d = call<u32>(c, 0, addr_of::RpPrtStdEClassStdCreate, 0x80u);
    // Bit 0x80 adds no emitter property, so both classes want the same table. The class id is the
    // whole flag word, however, so they stay two classes, each with one reference to that table.
    // Bit 0x01 plays the same part for particle classes below.
    EXPECT_NE(d, z);
    EXPECT_EQ(K::propTab.get(c, d), K::propTab.get(c, z));
    EXPECT_EQ(tab_refs(K::propTab.get(c, z)), 2);
    u32 p = call<u32>(c, 0, addr_of::RpPrtStdPClassStdCreate, 0x00u),
        q = call<u32>(c, 0, addr_of::RpPrtStdPClassStdCreate, 0x01u);
    EXPECT_NE(p, q);
    EXPECT_EQ(K::propTab.get(c, p), K::propTab.get(c, q));
    // The ID forms hand back the flag word, which is the class id, instead of the class address.
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEClassStdCreateID, 0x7Fu), 0x7Fu);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdPClassStdCreateID, 0xFEu), 0xFEu);
}

TEST_F(StdClassTest, FailuresLeaveNoClassBehind) {
    for (bool emitter : {true, false}) {
        SCOPED_TRACE(emitter);
        Global<u32> list = emitter ? G::eClassList : G::pClassList;
        u32 fn = emitter ? addr_of::RpPrtStdEClassStdCreate : addr_of::RpPrtStdPClassStdCreate;
        size_t before = ring(list.get(c)).size();
        alloc_budget = 0;  // no class
        EXPECT_EQ(call<u32>(c, 0, fn, 0x02u), 0u);
        // The class is allocated before its table, so the one allowed allocation yields a class
        // that has to be taken out again when the table fails.
        alloc_budget = 1;  // a class, no table
        EXPECT_EQ(call<u32>(c, 0, fn, 0x02u), 0u);
        EXPECT_EQ(ring(list.get(c)).size(), before);
        alloc_budget = -1;
        // The same flags now make a new class and the list grows by one. A half-made class left in
        // the list could have been found and shared instead.
        u32 k = call<u32>(c, 0, fn, 0x02u);
        ASSERT_NE(k, 0u);
        EXPECT_EQ(ring(list.get(c)).size(), before + 1);
    }
}

TEST_F(StdClassTest, GenericSetUpsInstallTheirSets) {
    // Starts with two sets, so that a count of 1 afterwards shows that the set-up replaces what
    // was there and does not add to it.
    u32 e = eclass({0}, {48}, {eset({}), eset({})});
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEClassStdSetupCB, e), e);
    ASSERT_EQ(K::numCallBackSets.get(c, e), 1);
    EXPECT_EQ(slots(e, 11),
              (std::vector<u32>{addr_of::RpPrtStdEmitterStdEmitCB, addr_of::RpPrtStdEmitterStdBeginUpdateCB,
                                addr_of::RpPrtStdEmitterStdEndUpdateCB, addr_of::RpPrtStdEmitterStdRenderCB, 0,
                                addr_of::RpPrtStdEmitterStdCreateCB, addr_of::RpPrtStdEmitterStdDestroyCB,
                                addr_of::RpPrtStdEmitterStdStreamReadCB, addr_of::RpPrtStdEmitterStdStreamWriteCB,
                                addr_of::RpPrtStdEmitterStdStreamGetSizeCB, addr_of::RpPrtStdEmitterStdCloneCB}));
    u32 p = pclass({0}, {16});
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdPClassStdSetupCB, p), p);
    EXPECT_EQ(slots(p, 7), (std::vector<u32>{addr_of::RpPrtStdParticleStdUpdateCB, 0, 0, 0, 0, 0, 0}));
    // Out of memory: the class keeps its sets and is still the answer.
    u32 sets = K::callBackSets.get(c, p);
    alloc_budget = 0;
    // The old sets may be given up only once the new ones are allocated. The result is the same as
    // on success, so a caller cannot learn of the failure from it.
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdPClassStdSetupSkyCB, p), p);
    EXPECT_EQ(K::callBackSets.get(c, p), sets);
    EXPECT_EQ(slots(p, 7)[0], addr_of::RpPrtStdParticleStdUpdateCB);
}

TEST_F(StdClassTest, SingleTablesHoldOneProperty) {
    u32 t = call<u32>(c, 0, addr_of::_rpPrtStdEmitterStdPropTabCreate);
    EXPECT_EQ(ids(t), std::vector<s32>{1});
    // Agrees with the tables built from flag words, where property 1 runs from 48 to 224: 224 - 48
    // = 176.
    EXPECT_EQ(rounded(t), std::vector<s32>{176});
    u32 u = call<u32>(c, 0, addr_of::_rpPrtStdParticleStdPropTabCreate);
    EXPECT_EQ(ids(u), std::vector<s32>{0});
    EXPECT_EQ(rounded(u), std::vector<s32>{16});
}

TEST_F(StdClassTest, BatchSizeFromParticleSizeAndLargestWrittenStride) {
    struct Case {
        u32 pflags;         // particle data size through the class
        u32 mask, write;    // attributeMask, updateMask
        std::vector<s32> strides;
        s32 want;
    };
    // The wanted size is 15248 / (particle size + largest written stride), rounded down to a
    // multiple of 4. Strides 8 and 4 with 16-byte particles give 15248 / 24 = 635 and so 632;
    // adding both strides would give 544.
    const Case cases[] = {
        {0x00, 0, 0, {}, 952},                          // 15248 / 16 = 953
        {0xFE, 0x01, 0x01, {64}, 52},                   // 15248 / 288 = 52
        {0xFE, 0x07, 0x06, {500, 64, 32}, 52},           // 0x01 not written: its entry is skipped
        {0x00, 0x03, 0x03, {8, 4}, 632},                // 0x01 takes the first entry, 0x02 only if larger
        {0x00, 0x01, 0x01, {1891}, 4},                  // 15248 / 1907 = 7, cleared to 4
        {0x00, 0x01, 0x01, {2000}, 4},                  // 7 -> 4
        {0x00, 0x10, 0x10, {9999}, 952},                // 0x10 is not an attribute bit here
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.pflags << " " << k.mask << " " << k.write);
        u32 e = std_emitter(0x21, k.pflags);
        u32 tank = prop(e, 6);
        T::attribFlags.set(c, tank, k.mask);
        T::writeMask.set(c, tank, k.write);
        u32 strides = ARRAYS + 0xC00;
        // Strides are packed in bit order, one for each attribute in the mask, whether written or
        // not. With mask 0x07 and write mask 0x06 the 500 is passed over but still takes the first
        // entry, and 64 is the largest: 224 + 64 = 288.
        for (size_t i = 0; i < k.strides.size(); i++) st<s32>(c, strides + 4 * (u32)i, k.strides[i]);
        T::cursorStrides.set(c, tank, strides);
        EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPrtStdParticleStdGetBatchSizeSky, e), k.want);
    }
    // Flags 0x01 leave out the tank property that 0x21 brings in, so there are no strides to look
    // at and the answer is -1.
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPrtStdParticleStdGetBatchSizeSky, std_emitter(0x01)), -1);
}
