// Stream records: property tables, classes, emitter records, the particle
// extension, the global particle data and the emitter's tank block.
#include "support/game/main/rw/particle/particle_fixture.h"

using G = RpPrtStdGlobals;
using PT = RpPrtStdPropTab;
using K = RpPrtStdEClass;
using E = RpPrtStdEmitter;
using CB = RpPrtStdEmitterCallBackSet;
using T = RpPrtStdEmitterTankLink;

// Records are composed as bytes by the static builders and read through memory streams. One fake
// callback at SETUP serves emitter and particle classes alike; it logs the class it is given and
// returns it, so setups shows which classes a read really built.
class StreamTest : public ParticleFixture {
protected:
    static constexpr u32 SETUP = 0x000F3D00;  // logging class set-up callback
    std::vector<u32> setups;
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        fake(SETUP, [this](EeCtx* c) { setups.push_back(arg(c, 0)); ret(c, arg(c, 0)); });
        G::eClassSetupCB.set(c, SETUP);
        G::pClassSetupCB.set(c, SETUP);
    }
    static std::vector<u8> words(std::initializer_list<u32> ws) {
        std::vector<u8> out;
        for (u32 w : ws) word(out, w);
        return out;
    }
    static void append(std::vector<u8>& a, const std::vector<u8>& b) { a.insert(a.end(), b.begin(), b.end()); }
    // A table record: header, id, count, ids, sizes.
    static std::vector<u8> table_rec(s32 id, std::vector<s32> ids, std::vector<s32> sizes, s32 count = -99) {
        std::vector<u8> out;
        // -99 stands for the length of ids. Other counts go in as they are while the chunk length
        // still follows the lists, so a record can claim more properties than it carries. Two ids
        // with two sizes give 8 + 4 x 4 = 24 bytes.
        s32 n = count == -99 ? (s32)ids.size() : count;
        chunk(out, 0x25, 8 + 4 * (u32)(ids.size() + sizes.size()));
        word(out, (u32)id);
        word(out, (u32)n);
        for (s32 v : ids) word(out, (u32)v);
        for (s32 v : sizes) word(out, (u32)v);
        return out;
    }
    // The payload is the class id and the id of its table. Classes use the same chunk type as
    // tables, 0x25, so the type alone does not tell a reader which of the two comes next.
    static std::vector<u8> class_rec(s32 id, s32 tab) {
        std::vector<u8> out;
        chunk(out, 0x25, 8);
        word(out, (u32)id);
        word(out, (u32)tab);
        return out;
    }
    u32 read_table(const std::vector<u8>& rec) {
        // The table reader starts at the payload, so the 12-byte chunk header is skipped first.
        u32 s = open_memory_read(rec);
        call<u32>(c, 0, RwStreamSkip, s, 12u);
        return call<u32>(c, 0, addr_of::RpPrtStdPropTabStreamRead, s);
    }
};

TEST_F(StreamTest, TableRecordIsWrittenWithUnroundedSizes) {
    u32 t = table({0, 1}, {48, 172});
    // The size counts id, count, two ids and two sizes, 6 x 4 bytes, without the 12-byte header in
    // front. 172 is written as it was given, not as the 176 it occupies in the layout.
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPropTabStreamGetSize, t), 24);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdPropTabStreamWrite, t, s), t);
    std::vector<u8> want;
    chunk(want, 0x25, 24, 0x1803FFFF);
    append(want, words({(u32)PT::id.get(c, t), 2, 0, 1, 48, 172}));
    EXPECT_EQ(written(s), want);
    u32 k = eclass({0}, {48});
    K::id.set(c, k, 0x55);
    u32 s2 = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdEClassStreamWrite, k, s2), k);
    std::vector<u8> want2;
    chunk(want2, 0x25, 8, 0x1803FFFF);
    append(want2, words({0x55, (u32)PT::id.get(c, K::propTab.get(c, k))}));
    EXPECT_EQ(written(s2), want2);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdEClassStreamGetSize, k), 8);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdPClassStreamGetSize, k), 8);
}

// Sharing compares the record's sizes with the rounded ones of a held table. 172 is held as 176,
// so the second read does not match the table the first one built, and two tables end up with the
// id 0x777.
TEST_F(StreamTest, ReadingUnroundedTablesTwiceBuildsTwo) {
    auto rec = table_rec(0x777, {0, 1}, {48, 172});
    u32 a = read_table(rec), b = read_table(rec);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(PT::id.get(c, a), 0x777);
    EXPECT_EQ(PT::id.get(c, b), 0x777);
}

// The pairs (2, 64) and (5, 32) match in either order, and both sizes are already multiples of 16,
// so no table is built. The held one gains a reference and takes the record's id, so its former id
// no longer names it.
TEST_F(StreamTest, ReadSharesARoundedTableOrderFreeAndOverwritesItsId) {
    u32 held = table({2, 5}, {64, 32});
    u32 post = 0;
    fake(0x000F3D10, [&](EeCtx* c) { post = arg(c, 0); });
    G::propTabPostReadCB.set(c, 0x000F3D10);
    EXPECT_EQ(read_table(table_rec(0x99, {5, 2}, {32, 64})), held);
    EXPECT_EQ(tab_refs(held), 2);
    EXPECT_EQ(PT::id.get(c, held), 0x99);
    EXPECT_EQ(post, held);
}

TEST_F(StreamTest, ReadBufferGrows) {
    std::vector<s32> ids, sizes;
    for (int i = 0; i < 20; i++) { ids.push_back(i); sizes.push_back(16); }
    ASSERT_NE(read_table(table_rec(1, ids, sizes)), 0u);
    // Each property needs 8 bytes, an id and a size: 20 of them outgrow the initial 128 bytes and
    // take 160. The smaller table read next keeps the same buffer.
    EXPECT_EQ(G::readBufferSize.get(c), 160);
    u32 buf = G::readBuffer.get(c);
    ASSERT_NE(read_table(table_rec(1, {1}, {16})), 0u);
    EXPECT_EQ(G::readBuffer.get(c), buf);
    // 21 properties need 168 bytes. With growth refused the read gives 0 and the recorded size
    // must stay 160, or a later read could overrun the old block.
    realloc_budget = 0;
    ids.push_back(21); sizes.push_back(16);
    EXPECT_EQ(read_table(table_rec(1, ids, sizes)), 0u);
    EXPECT_EQ(G::readBufferSize.get(c), 160);
}

TEST_F(StreamTest, OldVersionAdjustment) {
    // Version 2 grows property 1 by 4 bytes before rounding: 176 + 4 = 180 rounds to 192, so the
    // next offset is 48 + 192 = 240 instead of 224. The property is found by id and not by place,
    // as the last case has it third.
    struct Case { s32 version; std::vector<s32> ids, sizes, offs; };
    const Case cases[] = {
        {2, {0, 1, 5}, {48, 176, 32}, {0, 48, 240, 272}},
        {3, {0, 1, 5}, {48, 176, 32}, {0, 48, 224, 256}},
        {2, {1, 5}, {16, 32}, {0, 16, 48}},            // first rounded size 16: unchanged
        {2, {0, 2, 1}, {32, 16, 176}, {0, 32, 48, 240}},
    };
    for (auto& k : cases) {
        // The version is global state that the table reader consults, so it is set before each
        // read.
        G::streamVersion.set(c, k.version);
        u32 t = read_table(table_rec(3, k.ids, k.sizes));
        ASSERT_NE(t, 0u);
        EXPECT_EQ(offsets(t), k.offs) << k.version << " " << k.ids.size();
    }
    G::streamVersion.set(c, 2);
    u32 t = read_table(table_rec(3, {0, 1, 5}, {48, 176, 32}));
    EXPECT_EQ(rounded(t), (std::vector<s32>{48, 192, 32}));
    EXPECT_EQ(ld<s32>(c, PT::propSizesUnrounded.get(c, t) + 4), 180);
}

// Hostile table records: no write outside the blocks (the sanitiser build
// checks the guest heap's host copy through the fixture allocator), no table.
TEST_F(StreamTest, HostileTableCounts) {
    // 0x20000000 properties of 8 bytes make 2^32, which is 0 in 32 bits, and 0x10000001 make
    // 0x80000008, which is negative as a signed size. These counts and the negative ones have to
    // be refused without allocating or growing the read buffer.
    struct Case { const char* what; s32 count; std::vector<s32> ids, sizes; };
    const Case cases[] = {
        {"negative", -2, {}, {}},
        {"most negative", (s32)0x80000000, {}, {}},
        {"huge", 0x20000000, {1}, {16}},
        {"above 31 bits of lists", 0x10000001, {}, {}},
    };
    for (auto& k : cases) {
        int allocs = alloc_count;
        u32 list = G::propTabList.get(c);
        EXPECT_EQ(read_table(table_rec(1, k.ids, k.sizes, k.count)), 0u) << k.what;
        EXPECT_EQ(G::propTabList.get(c), list) << k.what;
        EXPECT_LE(alloc_count - allocs, 1) << k.what;   // only the stream's own block
        EXPECT_EQ(G::readBufferSize.get(c), 128) << k.what;
    }
}

TEST_F(StreamTest, ClassReadSharesByIdOrBuilds) {
    u32 held = eclass({0}, {48});
    K::id.set(c, held, 0x40);
    u32 other = table({0, 1}, {48, 32});
    PT::id.set(c, other, 0x31);
    u32 s = open_memory_read(class_rec(0x40, 0x31));
    call<u32>(c, 0, RwStreamSkip, s, 12u);
    // The class id alone decides. The record names table 0x31, which the held class does not use,
    // and the class is shared all the same, with one more reference and no set-up call.
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEClassStreamRead, s), held);
    EXPECT_EQ(cls_refs(held), 2);
    EXPECT_TRUE(setups.empty());
    // An unknown id builds a class on the table of that id.
    u32 s2 = open_memory_read(class_rec(0x41, 0x31));
    call<u32>(c, 0, RwStreamSkip, s2, 12u);
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdPClassStreamRead, s2);
    ASSERT_NE(k, 0u);
    EXPECT_EQ(K::id.get(c, k), 0x41);
    EXPECT_EQ(K::propTab.get(c, k), other);
    // 48 + 32, the sizes of the table found by its id. The new class also adds its own reference
    // to that table.
    EXPECT_EQ(K::dataSize.get(c, k), 80);
    EXPECT_EQ(tab_refs(other), 2);
    EXPECT_EQ(setups, (std::vector<u32>{k}));
    EXPECT_EQ(G::pClassList.get(c), k);
    // A table id that names nothing gives a class without a table.
    u32 s3 = open_memory_read(class_rec(0x42, 0x999));
    call<u32>(c, 0, RwStreamSkip, s3, 12u);
    u32 k3 = call<u32>(c, 0, addr_of::RpPrtStdEClassStreamRead, s3);
    EXPECT_EQ(K::propTab.get(c, k3), 0u);
    EXPECT_EQ(K::dataSize.get(c, k3), 0);
}

TEST_F(StreamTest, TankBlockStreamsTwentyBytes) {
    u32 b = SCRATCH + 0x100;
    call(c, 0, addr_of::_rpPrtStdPTankCtor, b);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdPTankStreamWrite, s, b), b);
    // Five words: two masks of all ones, blend modes 2 and 2, vertex alpha 1. The tank atomic is
    // not among them. The read below uses five other values, so a field it missed would show.
    EXPECT_EQ(written(s), (std::vector<u8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPrtStdPTankStreamGetSize), 20);
    u32 d = SCRATCH + 0x200;
    call(c, 0, addr_of::_rpPrtStdPTankCtor, d);
    u32 r = open_memory_read(words({0x20000, 7, 5, 6, 0}));
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdPTankStreamRead, r, d), d);
    EXPECT_EQ(T::writeMask.get(c, d), 0x20000u);
    EXPECT_EQ(T::emitMask.get(c, d), 7u);
    EXPECT_EQ(T::srcBlendMode.get(c, d), 5);
    EXPECT_EQ(T::destBlendMode.get(c, d), 6);
    EXPECT_EQ(T::vertexAlphaOn.get(c, d), 0);
    EXPECT_EQ(T::tankAtomic.get(c, d), 0u);
}

// ---- Emitter records and the extension ----

class EmitterStreamTest : public StreamTest {
protected:
    // Callback 20 streams 100 bytes (size only); 21 writes a word; 22 reads one.
    u32 ec = 0, pc = 0;
    // The base set-up attaches the plugin and must come first. Callback 20 stores its 100 through
    // the third argument. The class ids are set by hand so that records written out in the tests
    // can name these classes.
    void SetUp() override {
        StreamTest::SetUp();
        cb_action[20] = [](EeCtx* c) { st<s32>(c, arg(c, 2), 100); };
        ec = eclass({0, 1}, {48, 16}, {eset({{CB::streamGetSizeCB, cb(20)}, {CB::streamWriteCB, cb(21)},
                                             {CB::streamReadCB, cb(22)}})});
        pc = pclass({0, 2}, {16, 32});
        K::id.set(c, ec, 0xE1);
        K::id.set(c, pc, 0xB1);
    }
    u32 made(u32 flags = 0x3F) {
        u32 e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        E::flags.set(c, e, flags);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 9);
        return e;
    }
    u32 atomic_of(std::initializer_list<u32> es) {
        u32 a = new_atomic();
        for (u32 e : es) call(c, 0, addr_of::RpPrtStdAtomicAddEmitter, a, e);
        return a;
    }
};

TEST_F(EmitterStreamTest, SizesReferringAndEmbedded) {
    u32 a = atomic_of({made(), made()});
    G::streamEmbedded.set(c, 0);
    // 4 for the count word, then 2 x (20 for the record + 100 from the callback) = 244.
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPrtStdAtomicStreamGetSize, a, ATOMIC_EXT, 4), 244);
    G::streamEmbedded.set(c, 1);
    // Embedding adds 112 per emitter: two tables of 12 + 24 bytes and two classes of 12 + 8. They
    // are repeated for the second emitter although both use the same classes.
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPrtStdAtomicStreamGetSize, a, ATOMIC_EXT, 4), 244 + 2 * 112);
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPrtStdAtomicStreamGetSize, new_atomic(), ATOMIC_EXT, 4), 0);
    // A size callback that fails stops the walk: only the count word.
    cb_result[20] = 0;
    EXPECT_EQ(call<s32>(c, 0, addr_of::_rpPrtStdAtomicStreamGetSize, a, ATOMIC_EXT, 4), 4);
}

TEST_F(EmitterStreamTest, WriteThenReadRoundTripsReferring) {
    u32 e1 = made(0x3F), e2 = made(0x1F);
    u32 a = atomic_of({e1, e2});
    G::streamEmbedded.set(c, 0);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdAtomicStreamWrite, s, 0, a, ATOMIC_EXT, 4), s);
    auto bytes = written(s);
    ASSERT_EQ(bytes.size(), 4u + 2 * 20);
    // The first word packs version 3 in its top byte and the count in the low 24 bits. The record
    // follows as emitter class id, flags, particle class id, batch maximum and a last word that is
    // 0 when no tables and classes are embedded.
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 24),
              (std::vector<u8>{2, 0, 0, 3, 0xE1, 0, 0, 0, 0x3F, 0, 0, 0, 0xB1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdAtomicStreamWrite, s, 0, new_atomic(), ATOMIC_EXT, 4), 0u);
    // Read into a fresh atomic.
    u32 b = new_atomic();
    cb_log.clear();
    u32 r = open_memory_read(bytes);
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdAtomicStreamRead, r, (u32)bytes.size(), b, ATOMIC_EXT, 4), r);
    auto list = ring(ld<u32>(c, b + ATOMIC_EXT));
    ASSERT_EQ(list.size(), 2u);
    // The read adds 0x200 to the stored flags, and the first record ends up second in the ring.
    EXPECT_EQ(E::flags.get(c, list[1]), 0x23Fu);
    EXPECT_EQ(E::flags.get(c, list[0]), 0x21Fu);
    EXPECT_EQ(E::maxPerBatch.get(c, list[0]), 9);
    EXPECT_EQ(E::ownerAtomic.get(c, list[0]), b);
    EXPECT_EQ(RpAtomic::renderCallBack.get(c, b), addr_of::_rpPrtStdAtomicRenderCB);
    // The version goes back to 0 once the read is over, so it does not carry into later reads.
    EXPECT_EQ(G::streamVersion.get(c), 0);
    EXPECT_EQ(cls_refs(ec), 5);  // the class's own, two made and two read
}

TEST_F(EmitterStreamTest, EmbeddedRecordsBalanceReferences) {
    u32 e = made();
    u32 a = atomic_of({e});
    u32 s = open_memory_write();
    call(c, 0, addr_of::_rpPrtStdAtomicStreamWrite, s, 0, a, ATOMIC_EXT, 4);
    auto bytes = written(s);
    // 4 + 112 + 20 = 136. The embedding switch is not set in this test, so the size also pins
    // embedding as the default.
    EXPECT_EQ(bytes.size(), 4u + 112 + 20 - 20 + 20);  // count, record with classes
    // Read into an empty system: the plugin's close empties the rings.
    call(c, 0, RpPrtStdAtomicSetEmitter, a, 0u);
    // Without this close the read would find the classes still held under the same ids and share
    // them instead of building its own.
    call(c, 0, _rpPrtStdEngineDtor, 0u, 0, 0);
    attach();
    G::eClassSetupCB.set(c, SETUP);
    G::pClassSetupCB.set(c, SETUP);
    u32 b = new_atomic();
    // Version 2: the embedded tables are adjusted.
    bytes[3] = 2;
    u32 r = open_memory_read(bytes);
    call(c, 0, addr_of::_rpPrtStdAtomicStreamRead, r, (u32)bytes.size(), b, ATOMIC_EXT, 4);
    EXPECT_EQ(G::streamVersion.get(c), 0);
    u32 got = ld<u32>(c, b + ATOMIC_EXT);
    ASSERT_NE(got, 0u);
    u32 gec = E::emitterClass.get(c, got), gpc = E::particleClass.get(c, got);
    EXPECT_EQ(K::id.get(c, gec), 0xE1);
    // The emitter is the one holder of each class, and the class the one holder of its table. A
    // reference that the read took for itself must be gone by now, or destroying the emitter would
    // leave entries in the lists checked below.
    EXPECT_EQ(cls_refs(gec), 1);
    EXPECT_EQ(cls_refs(gpc), 1);
    EXPECT_EQ(tab_refs(K::propTab.get(c, gec)), 1);
    EXPECT_EQ(tab_refs(K::propTab.get(c, gpc)), 1);
    EXPECT_EQ(offsets(K::propTab.get(c, gec)), (std::vector<s32>{0, 48, 80}));  // id 1: 16 + 4 rounds to 32
    call(c, 0, addr_of::RpPrtStdEmitterDestroy, got);
    EXPECT_EQ(G::eClassList.get(c), 0u);
    EXPECT_EQ(G::pClassList.get(c), 0u);
    EXPECT_EQ(G::propTabList.get(c), 0u);
}

TEST_F(EmitterStreamTest, EmbeddedClassHeldWithAnotherTableIsReplaced) {
    // One record of version 1, whose last word 1 announces the tables and classes behind it. The
    // tables come first because a class names its table by id.
    std::vector<u8> rec = words({0x01000001, 0xE1, 0x3F, 0xB1, 4, 1});
    append(rec, table_rec(0x10, {0, 2}, {16, 32}));
    append(rec, table_rec(0x11, {0, 7}, {48, 64}));
    append(rec, class_rec(0xB1, 0x10));
    append(rec, class_rec(0xE1, 0x11));
    s32 before = cls_refs(ec);
    u32 b = new_atomic();
    u32 r = open_memory_read(rec);
    call(c, 0, addr_of::_rpPrtStdAtomicStreamRead, r, (u32)rec.size(), b, ATOMIC_EXT, 4);
    u32 got = ld<u32>(c, b + ATOMIC_EXT);
    ASSERT_NE(got, 0u);
    u32 gec = E::emitterClass.get(c, got);
    // The held class 0xE1 has properties 0 and 1 and the record's has 0 and 7, so a second class
    // with the same id is built. Unlike a class record read alone, an embedded one is not shared
    // on its id alone.
    EXPECT_NE(gec, ec);
    EXPECT_EQ(K::id.get(c, gec), 0xE1);
    EXPECT_EQ(PT::id.get(c, K::propTab.get(c, gec)), 0x11);
    EXPECT_EQ(cls_refs(ec), before);
    EXPECT_EQ(cls_refs(gec), 1);
    // The particle class's table is shared by the held particle class: it is used.
    EXPECT_EQ(E::particleClass.get(c, got), pc);
}

TEST_F(EmitterStreamTest, FailedRecordsAreSkippedAndAShortHeaderEndsTheRead) {
    // A referring record of an unknown class, then a good one.
    std::vector<u8> rec = words({0x03000002, 0xE9, 0, 0xB1, 1, 0, 0xE1, 0, 0xB1, 1, 0});
    u32 b = new_atomic();
    u32 r = open_memory_read(rec);
    call(c, 0, addr_of::_rpPrtStdAtomicStreamRead, r, (u32)rec.size(), b, ATOMIC_EXT, 4);
    // The failed record is still consumed whole, 20 bytes, which leaves the stream at the start of
    // the good one.
    EXPECT_EQ(ring(ld<u32>(c, b + ATOMIC_EXT)).size(), 1u);
    // A count of 2^24 - 1 on a spent stream: one short read, then the end.
    std::vector<u8> spent = words({0x03FFFFFF, 0xE1});
    u32 b2 = new_atomic();
    u32 r2 = open_custom_read(spent);
    calls.clear();
    call(c, 0, addr_of::_rpPrtStdAtomicStreamRead, r2, 8u, b2, ATOMIC_EXT, 4);
    EXPECT_LE(calls_to(0x000F0C00).size(), 8u);  // the custom stream read function, not 2^24 rounds
    EXPECT_EQ(ld<u32>(c, b2 + ATOMIC_EXT), 0u);
    EXPECT_EQ(RpAtomic::renderCallBack.get(c, b2), addr_of::_rpPrtStdAtomicRenderCB);
    // A count of 0 leaves the render callback alone.
    u32 b3 = new_atomic();
    u32 r3 = open_memory_read(words({0x03000000}));
    call(c, 0, addr_of::_rpPrtStdAtomicStreamRead, r3, 4u, b3, ATOMIC_EXT, 4);
    EXPECT_EQ(RpAtomic::renderCallBack.get(c, b3), 0u);
}

TEST_F(EmitterStreamTest, FailingStreamReadCallbackGivesEverythingBack) {
    // There is no count word in front, because the record reader is called directly and not
    // through the atomic's reader.
    std::vector<u8> rec = words({0xE1, 0x3F, 0xB1, 4, 1});
    append(rec, table_rec(0x10, {0, 2}, {16, 32}));
    append(rec, table_rec(0x11, {0, 7}, {48, 64}));
    append(rec, class_rec(0xB1, 0x10));
    append(rec, class_rec(0xE1, 0x11));
    cb_result[22] = 0;
    u32 classes = (u32)ring(G::eClassList.get(c)).size(), tables = (u32)ring(G::propTabList.get(c), 4).size();
    s32 before = cls_refs(pc);
    u32 b = new_atomic();
    u32 r = open_memory_read(rec);
    // The new emitter class the read built carries no read callback of its
    // own; give it the failing one through the set-up.
    fake(SETUP, [&](EeCtx* c) {
        u32 k = arg(c, 0);
        // The same set-up also serves particle classes. A class is taken for an emitter class when
        // it heads the emitter list, which relies on the read linking a class before its set-up
        // runs.
        if (G::eClassList.get(c) == k) set_callbacks(k, true, {eset({{CB::streamReadCB, cb(22)}})});
        ret(c, k);
    });
    // The callback fails after the classes are resolved, so the read has to undo its work: the new
    // emitter class and its table go, and the shared particle class loses the reference it gained.
    EXPECT_EQ(call<u32>(c, 0, addr_of::_rpPrtStdEmitterStreamRead, b, r), 0u);
    EXPECT_EQ(ld<u32>(c, b + ATOMIC_EXT), 0u);
    EXPECT_EQ(ring(G::eClassList.get(c)).size(), classes);
    EXPECT_EQ(ring(G::propTabList.get(c), 4).size(), tables);
    EXPECT_EQ(cls_refs(pc), before);
}

TEST_F(EmitterStreamTest, GlobalDataRoundTrip) {
    // SetUp has already made classes and tables. They are cleared first so that the sizes and
    // counts below cover just the two tables and two classes made here.
    call(c, 0, _rpPrtStdEngineDtor, 0u, 0, 0);
    attach();
    u32 t1 = table({1, 2}, {16, 32}), t2 = table({3, 4}, {16, 16});
    PT::id.set(c, t1, 0x71);
    PT::id.set(c, t2, 0x72);
    u32 k1 = call<u32>(c, 0, addr_of::RpPrtStdPClassCreate), k2 = call<u32>(c, 0, addr_of::RpPrtStdEClassCreate);
    call(c, 0, addr_of::RpPrtStdPClassSetPropTab, k1, t1);
    call(c, 0, addr_of::RpPrtStdEClassSetPropTab, k2, t2);
    // Two tables of 12 + 24 bytes and two classes of 12 + 8 make 112, and four plain words make up
    // the rest. The header of the whole chunk is extra, hence 140 bytes written.
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdGlobalDataStreamGetSize), 128);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdGlobalDataStreamWrite, s), s);
    auto bytes = written(s);
    ASSERT_EQ(bytes.size(), 140u);
    call(c, 0, _rpPrtStdEngineDtor, 0u, 0, 0);
    attach();
    G::eClassSetupCB.set(c, SETUP);
    G::pClassSetupCB.set(c, SETUP);
    u32 r = open_memory_read(std::vector<u8>(bytes.begin() + 12, bytes.end()));
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdGlobalDataStreamRead, r), r);
    // Unlike the atomic's read, this one leaves the version set when it returns.
    EXPECT_EQ(G::streamVersion.get(c), 3);
    EXPECT_EQ(ring(G::propTabList.get(c), 4).size(), 2u);
    EXPECT_NE(call<u32>(c, 0, addr_of::RpPrtStdPropTabGet, 0x71), 0u);
    EXPECT_EQ(ring(G::pClassList.get(c)).size(), 1u);
    EXPECT_EQ(ring(G::eClassList.get(c)).size(), 1u);
    u32 k = G::eClassList.get(c);
    // The class finds its table again through the id 0x72, since the table was built anew by this
    // read.
    EXPECT_EQ(K::propTab.get(c, k), call<u32>(c, 0, addr_of::RpPrtStdPropTabGet, 0x72));
    // A missing record chunk ends the read with 0.
    u32 r2 = open_memory_read(words({3, 1}));
    EXPECT_EQ(call<u32>(c, 0, RpPrtStdGlobalDataStreamRead, r2), 0u);
    call(c, 0, RpPrtStdGlobalDataSetStreamEmbedded, 5);
    EXPECT_EQ(call<s32>(c, 0, RpPrtStdGlobalDataGetStreamEmbedded), 5);
}
