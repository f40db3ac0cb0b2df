// The plugin registry: registration, the per-object calls, extension
// chunks, the close, and the per-class wrappers.
#include "support/game/main/rw/rw_fixture.h"

namespace {

constexpr u32 REG = 0x00A10000;  // a registry made up for the tests
constexpr u32 OBJ = 0x00A10100;

// Fixture for tests that run the emulated registry code. REG is filled in by hand with a starting
// size of 16 bytes, so in REG the first plugin of a test gets offset 16. The callbacks are host
// functions placed at made-up addresses, and they leave their traces in `log`.
class RwPluginTest : public RwFixture {
protected:
    static constexpr u32 CB = 0x000F1000;  // callbacks: CB + 0x10 * n
    static constexpr u32 PLAIN_ALLOC = 0x000F0700, PLAIN_FREE = 0x000F0710;
    // Names of the callbacks in the order they ran. Several tests clear it between calls, so that
    // each check sees one call only.
    std::vector<std::string> log;

    // The registry has to be open before a test calls `add`, because registrations are refused
    // while it is closed.
    void SetUp() override {
        RwFixture::SetUp();
        open_registry();
        registry(REG, 16);
    }
    // Writes the six words of a registry: current size, original size, maximum, static flag, first
    // entry and last entry. The two sizes start equal and the entry list starts empty. A `max` of
    // 0 means no maximum.
    void registry(u32 r, s32 size, s32 max = 0) { put_words(r, {(u32)size, (u32)size, (u32)max, 0, 0, 0}); }
    // Returns the offset of the plugin's data inside the object, or -1 when the registration is
    // refused. A callback left at 0 is replaced by the engine's default function, which
    // OffsetsSizesAndRefusals checks.
    s32 add(u32 r, s32 size, u32 id, u32 ctor = 0, u32 dtor = 0, u32 copy = 0) {
        return call<s32>(c, 0, _rwPluginRegistryAddPlugin, r, size, id, ctor, dtor, copy);
    }
    // A callback that logs its name and answers `result`.
    u32 cb(int n, const std::string& name, u32 result = 1) {
        u32 a = CB + 0x10 * (u32)n;
        fake(a, [this, name, result](EeCtx* c) {
            log.push_back(name);
            ret(c, result);
        });
        return a;
    }
    // The free-list slots as the engine sets them when free lists are off.
    void free_lists_off() {
        fake(PLAIN_ALLOC, [](EeCtx* c) {
            // The first argument is the free list, which supplies the block size. The second is
            // passed on to the allocator unchanged.
            ret(c, call<u32>(c, 0, rwAllocFn.get(c), (u32)RwFreeList::entrySize.get(c, arg(c, 0)), arg(c, 1)));
        });
        fake(PLAIN_FREE, [](EeCtx* c) {
            call(c, 0, rwFreeFn.get(c), arg(c, 1));
            ret(c, arg(c, 0));
        });
        rwFreeListAllocFn.set(c, PLAIN_ALLOC);
        rwFreeListFreeFn.set(c, PLAIN_FREE);
    }
    // Copies the engine's array of known registries, one guest address per word, in the order they
    // were listed.
    std::vector<u32> listed() {
        std::vector<u32> out;
        for (s32 i = 0; i < rwPluginRegistryCount.get(c); i++) out.push_back(rd32(c, rwPluginRegistryList.get(c) + 4 * (u32)i));
        return out;
    }
};

TEST_F(RwPluginTest, OffsetsSizesAndRefusals) {
    // Data sizes are rounded up to 4 bytes: 5 takes 8, so the next plugin starts at 16 + 8 = 24. A
    // plugin of size 0 takes no room, so 0x102 and 0x103 share offset 24, and the last 8 bytes
    // bring the total to 32.
    EXPECT_EQ(add(REG, 5, 0x101), 16);
    EXPECT_EQ(add(REG, 0, 0x102), 24);
    EXPECT_EQ(add(REG, 8, 0x103), 24);
    EXPECT_EQ(RwPluginRegistry::currentSize.get(c, REG), 32);
    std::vector<s32> sizes;
    for (u32 e = RwPluginRegistry::firstEntry.get(c, REG); e; e = RwPluginRegistryEntry::next.get(c, e))
        sizes.push_back(RwPluginRegistryEntry::size.get(c, e));
    // The entries keep the sizes as they were asked for, in order of registration. Only the
    // running total is rounded.
    EXPECT_EQ(sizes, (std::vector<s32>{5, 0, 8}));
    u32 e = RwPluginRegistry::firstEntry.get(c, REG);
    EXPECT_EQ(RwPluginRegistryEntry::constructCB.get(c, e), addr_of::_rwPluginDefaultConstructor);
    EXPECT_EQ(RwPluginRegistryEntry::destructCB.get(c, e), addr_of::_rwPluginDefaultDestructor);
    EXPECT_EQ(RwPluginRegistryEntry::copyCB.get(c, e), addr_of::_rwPluginDefaultCopy);
    EXPECT_EQ(RwPluginRegistryEntry::parentRegistry.get(c, e), REG);
    // A duplicate id: the first offset and error 0x80000017.
    EXPECT_EQ(add(REG, 64, 0x102), 24);
    EXPECT_EQ(RwPluginRegistry::currentSize.get(c, REG), 32);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000017u}));
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryGetPluginOffset, REG, 0x103u), 24);
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryGetPluginOffset, REG, 0x999u), -1);
    // The maximum: reached exactly is fine, exceeded is refused.
    u32 capped = 0x00A10200;
    registry(capped, 8, 20);
    EXPECT_EQ(add(capped, 9, 1), 8);  // 12 bytes: 20 exactly
    // Even 1 byte would need 4 more and pass the maximum of 20. This refusal leaves the current
    // size alone and, unlike a duplicate id, sets no error.
    EXPECT_EQ(add(capped, 1, 2), -1);
    EXPECT_EQ(RwPluginRegistry::currentSize.get(c, capped), 20);
    EXPECT_EQ(error(), NO_ERROR);
    // Not while an engine instance is open.
    st<s32>(c, 0x3C93B8, 1);
    EXPECT_EQ(add(REG, 4, 0x200), -1);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000017u}));
    // Put back to 0 so that the next refusal can come only from the closed registry.
    st<s32>(c, 0x3C93B8, 0);
    // Nor while the registry is closed.
    call(c, 0, _rwPluginRegistryClose);
    EXPECT_EQ(add(REG, 4, 0x200), -1);
}

TEST_F(RwPluginTest, StaticPluginsSize) {
    struct Case {
        s32 max, size, new_max;
    };
    // The new maximum is the current size of 100 plus the 50 asked for. It replaces no maximum (0)
    // and one above the current size (120), but a maximum already below the current size (40)
    // stays. All three calls succeed and set the static flag.
    for (Case k : {Case{0, 50, 150}, Case{120, 50, 150}, Case{40, 50, 40}}) {
        put_words(REG, {100, 100, (u32)k.max, 0, 0, 0});
        EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistrySetStaticPluginsSize, REG, k.size), 1);
        EXPECT_EQ(RwPluginRegistry::maxSize.get(c, REG), k.new_max);
        EXPECT_EQ(RwPluginRegistry::staticAlloc.get(c, REG), 1);
    }
    // Once a plugin is registered the call is refused with 0 and the maximum stays as it was.
    put_words(REG, {100, 100, 0, 0, 0, 0});
    add(REG, 4, 1);
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistrySetStaticPluginsSize, REG, 50), 0);
    EXPECT_EQ(RwPluginRegistry::maxSize.get(c, REG), 0);
    // The frame's form rounds to 16: 20 becomes 32.
    put_words(rwFrameRegistry, {0xA0, 0xA0, 0, 0, 0, 0});
    EXPECT_EQ(call<s32>(c, 0, RwFrameSetStaticPluginsSize, 20), 1);
    EXPECT_EQ(RwPluginRegistry::maxSize.get(c, rwFrameRegistry), 0xA0 + 32);
}

TEST_F(RwPluginTest, ConstructorsUndoneInReverseOnFailure) {
    // Plugin i uses callback numbers i, 10 + i and 20 + i, which keeps the addresses apart. Only
    // the third constructor answers 0, which counts as a failure.
    for (int i = 1; i <= 4; i++)
        add(REG, 4, (u32)i, cb(i, "ctor" + std::to_string(i), i == 3 ? 0 : OBJ), cb(10 + i, "dtor" + std::to_string(i)),
            cb(20 + i, "copy" + std::to_string(i)));
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryInitObject, REG, OBJ), 0u);
    // The fourth constructor is never reached. The third plugin's own destructor is not run
    // either, since its constructor did not succeed; only the two finished before it are undone,
    // last one first.
    EXPECT_EQ(log, (std::vector<std::string>{"ctor1", "ctor2", "ctor3", "dtor2", "dtor1"}));
    log.clear();
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryDeInitObject, REG, OBJ), REG);
    // A plain teardown runs all four destructors in reverse order of registration. It does not
    // depend on how far the earlier construction got.
    EXPECT_EQ(log, (std::vector<std::string>{"dtor4", "dtor3", "dtor2", "dtor1"}));
    log.clear();
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryCopyObject, REG, OBJ, OBJ + 64), REG);
    EXPECT_EQ(log, (std::vector<std::string>{"copy1", "copy2", "copy3", "copy4"}));
    // Number 22 is the copy callback of the second plugin. It gets both objects in the order they
    // were passed, then its offset 16 + 4 = 20 and its size 4.
    auto copies = calls_to(CB + 0x10 * 22);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].a[0], OBJ);
    EXPECT_EQ(copies[0].a[1], OBJ + 64u);
    EXPECT_EQ(copies[0].a[2], 20u);
    EXPECT_EQ(copies[0].a[3], 4u);
    // Without entries: no calls, the registry back.
    u32 empty = 0x00A10200;
    registry(empty, 8);
    log.clear();
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryInitObject, empty, OBJ), empty);
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryDeInitObject, empty, OBJ), empty);
    EXPECT_TRUE(log.empty());
}

TEST_F(RwPluginTest, ExtensionChunksOut) {
    u32 s = open_memory_write();
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryGetSize, REG, OBJ), 0);
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryWriteDataChunks, REG, s, OBJ), REG);
    // An object with no extension data still gets a 12-byte header: type 3, length 0 and a version
    // word, all little-endian. The size asked for above is 0 because it leaves this outer header
    // out.
    EXPECT_EQ(written(s), (std::vector<u8>{3, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x03, 0x18}));
    // Two plugins with 8 and 0 bytes: size 20, one sub-chunk.
    add(REG, 4, 0x120);
    add(REG, 4, 0x121);
    u32 w = cb(1, "write");
    // Takes the place of the plain callback at the same address. The bytes go through a guest
    // stack frame because the stream writer reads its source from guest memory.
    fake(w, [](EeCtx* c) {
        u32 st = arg(c, 0);
        GuestFrame f(c, 8);
        for (u32 i = 0; i < 8; i++) wr8(c, f.addr(i), (u8)(0xA0 + i));
        call(c, 0, RwStreamWrite, st, f.addr(), 8u);
        ret(c, st);
    });
    call(c, 0, _rwPluginRegistryAddPluginStream, REG, 0x120u, 0u, w, cb(2, "size8", 8));
    call(c, 0, _rwPluginRegistryAddPluginStream, REG, 0x121u, 0u, cb(3, "w0"), cb(4, "size0", 0));
    // The 20 bytes are a 12-byte sub-chunk header plus 8 bytes of data. The plugin that answers 0
    // adds nothing, not even a header.
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryGetSize, REG, OBJ), 20);
    u32 t = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryWriteDataChunks, REG, t, OBJ), REG);
    std::vector<u8> want;
    chunk(want, 3, 20);
    chunk(want, 0x120, 8);
    for (u8 i = 0; i < 8; i++) want.push_back((u8)(0xA0 + i));
    EXPECT_EQ(written(t), want);
    EXPECT_TRUE(calls_to(CB + 0x30).empty());  // nothing to write: not called
}

TEST_F(RwPluginTest, ExtensionChunksIn) {
    add(REG, 4, 0x130);
    add(REG, 4, 0x131);
    add(REG, 4, 0x132);
    call(c, 0, _rwPluginRegistryAddPluginStream, REG, 0x130u, cb(1, "read130"), 0u, 0u);
    u32 r131 = cb(2, "read131");
    // The read callback moves the stream past its own data; its second argument is the length of
    // that data.
    fake(r131, [this](EeCtx* c) {
        log.push_back("read131");
        call(c, 0, RwStreamSkip, arg(c, 0), arg(c, 1));
        ret(c, 1);
    });
    call(c, 0, _rwPluginRegistryAddPluginStream, REG, 0x131u, r131, 0u, 0u);
    call(c, 0, _rwPluginRegistryAddPlgnStrmlwysCB, REG, 0x132u, cb(3, "always132"));
    std::vector<u8> b;
    chunk(b, 1, 2);  // an earlier chunk is skipped by the search
    b.insert(b.end(), {0, 0});
    // The extension's length covers the headers of its sub-chunks too: 12 + 3 for the unknown one
    // and 12 + 4 for 0x131, 31 bytes in all.
    chunk(b, 3, 12 + 3 + 12 + 4);
    chunk(b, 0x777, 3);  // not registered: skipped
    b.insert(b.end(), {9, 9, 9});
    chunk(b, 0x131, 4);
    word(b, 0x11223344);
    word(b, 0xFEEDFACE);  // after the chunk
    u32 s = open_memory_read(b);
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryReadDataChunks, REG, s, OBJ), REG);
    // Plugin 0x130 has a reader but no chunk in the stream, so it is not called. The always
    // callback needs no chunk and runs after the chunks have been read.
    EXPECT_EQ(log, (std::vector<std::string>{"read131", "always132"}));
    auto rd = calls_to(r131);
    ASSERT_EQ(rd.size(), 1u);
    EXPECT_EQ(rd[0].a[1], 4u);
    EXPECT_EQ(rd[0].a[2], OBJ);
    // The reader gets the plugin's offset in the object: 16 plus the 4 bytes of plugin 0x130.
    EXPECT_EQ(rd[0].a[3], 20u);
    // The stream must stop right behind the extension, with just the 4-byte marker word left to
    // read.
    EXPECT_EQ(RwStream::position.get(c, s), (u32)b.size() - 4);
    // The same chunk skipped whole.
    u32 k = open_memory_read(b);
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistrySkipDataChunks, REG, k), REG);
    EXPECT_EQ(RwStream::position.get(c, k), (u32)b.size() - 4);
    // A failing always callback fails the read.
    call(c, 0, _rwPluginRegistryAddPlgnStrmlwysCB, REG, 0x132u, cb(4, "always0", 0));
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryReadDataChunks, REG, open_memory_read(b), OBJ), 0u);
}

TEST_F(RwPluginTest, ASubChunkSizeWithTheTopBitSetFailsTheWalk) {
    add(REG, 4, 0x140);
    call(c, 0, _rwPluginRegistryAddPluginStream, REG, 0x140u, cb(1, "read"), 0u, 0u);
    // An unknown id would be skipped and a registered one handed to its reader, so both paths have
    // to turn the size down.
    for (u32 id : {0x777u, 0x140u}) {
        std::vector<u8> b;
        chunk(b, 3, 24);
        // As a signed number this size is -12. Added to the 12-byte header it makes 0, so a walk
        // that took it would step back onto the same header and never use up the extension.
        chunk(b, id, 0xFFFFFFF4u);
        chunk(b, 0x140, 0);
        log.clear();
        // (Custom streams first: they cannot loop.)
        EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryReadDataChunks, REG, open_custom_read(b), OBJ), 0u);
        // This has to stop the test at once: a walk that accepts the size could run forever on the
        // memory streams below.
        ASSERT_TRUE(custom_skips.empty());
        EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistrySkipDataChunks, REG, open_custom_read(b)), 0u);
        ASSERT_TRUE(custom_skips.empty());
        ASSERT_TRUE(log.empty());  // not even a plugin gets to read it
        EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryReadDataChunks, REG, open_memory_read(b), OBJ), 0u);
        EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistrySkipDataChunks, REG, open_memory_read(b)), 0u);
    }
}

// A sub-chunk, or a header, longer than what remains of the extension
// fails the walk instead of running on into the chunks behind it.
TEST_F(RwPluginTest, SubChunksPastTheExtensionFailTheWalk) {
    add(REG, 4, 0x140);
    call(c, 0, _rwPluginRegistryAddPluginStream, REG, 0x140u, cb(1, "read"), 0u, 0u);
    struct Case {
        const char* what;
        u32 ext, id, sub, tail;  // extension length, its sub-chunk, bytes after the sub-chunk's payload
    } cases[] = {
        {"unknown sub-chunk of 56 in 28", 28, 0x777, 56, 0},
        {"plugin's sub-chunk of 56 in 28", 28, 0x140, 56, 0},
        {"4 bytes after a sub-chunk", 16, 0x777, 0, 4},
    };
    for (const Case& k : cases) {
        std::vector<u8> b;
        chunk(b, 3, k.ext);
        chunk(b, k.id, k.sub);
        // The claimed bytes really are in the stream, so the failure must come from the
        // extension's length and not from the stream running out.
        b.resize(b.size() + k.sub + k.tail, 0);
        chunk(b, 0x140, 0);  // a chunk after the extension
        log.clear();
        u32 s = open_memory_read(b);
        EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryReadDataChunks, REG, s, OBJ), 0u) << k.what;
        // A walk that ran on through the chunk behind the extension would end at the end of the
        // stream.
        EXPECT_LT(RwStream::position.get(c, s), (u32)b.size()) << k.what;
        u32 t = open_memory_read(b);
        EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistrySkipDataChunks, REG, t), 0u) << k.what;
        EXPECT_LT(RwStream::position.get(c, t), (u32)b.size()) << k.what;
        EXPECT_TRUE(log.empty()) << k.what;
    }
}

TEST_F(RwPluginTest, RightsAndStreamSetters) {
    add(REG, 8, 0x150);
    // The setters look the plugin up by id and return its offset, or -1 for an id that is not
    // registered. The callback values here are placeholders that are never called.
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryAddPlgnStrmRightsCB, REG, 0x999u, 1u), -1);
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryInvokeRights, REG, 0x150u, OBJ, 7u), 0u);  // no callback
    u32 r = cb(1, "rights");
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryAddPlgnStrmRightsCB, REG, 0x150u, r), 16);
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryInvokeRights, REG, 0x150u, OBJ, 7u), REG);
    // The extra value given to the invoke call arrives as the callback's fourth argument.
    EXPECT_EQ(calls_to(r)[0].a[3], 7u);
    // An id that is not registered gives the same 0 as a registered plugin without a rights
    // callback.
    EXPECT_EQ(call<u32>(c, 0, _rwPluginRegistryInvokeRights, REG, 0x151u, OBJ, 7u), 0u);
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryAddPluginStream, REG, 0x151u, 1u, 2u, 3u), -1);
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryAddPlgnStrmlwysCB, REG, 0x151u, 1u), -1);
}

TEST_F(RwPluginTest, CloseReturnsEveryRegistryToItsStartingSize) {
    add(REG, 4, 1);
    // The close must also reset the engine's own registries, not just the one made up by the
    // tests.
    add(rwCameraRegistry, 12, 2);
    call(c, 0, _rwPluginRegistryClose);
    EXPECT_EQ(rwPluginEntryFreeList.get(c), 0u);
    EXPECT_EQ(RwPluginRegistry::currentSize.get(c, REG), 16);
    EXPECT_EQ(RwPluginRegistry::firstEntry.get(c, REG), 0u);
    EXPECT_EQ(RwPluginRegistry::lastEntry.get(c, rwCameraRegistry), 0u);
    // Opening again starts from empty registries: the ids registered before the close are not
    // found.
    open_registry();
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryGetPluginOffset, REG, 1u), -1);
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryGetPluginOffset, rwCameraRegistry, 2u), -1);
}

TEST_F(RwPluginTest, WithFreeListsOffRegistriesAreListed) {
    free_lists_off();
    u32 r2 = 0x00A10200, r3 = 0x00A10300;
    registry(r2, 8);
    registry(r3, 8);
    add(REG, 4, 1);
    add(r2, 4, 1);
    add(REG, 4, 2);
    add(r3, 4, 1);
    // REG registers twice but is listed once, in the place of its first registration.
    EXPECT_EQ(listed(), (std::vector<u32>{REG, r2, r3}));
    // A registry whose first registration was refused is listed empty; the
    // close skips it instead of reading an entry at address 0.
    u32 r4 = 0x00A10400, decoy = 0x00A10500;
    registry(r4, 8, 4);
    // 8 + 8 = 16 is over the maximum of 4, so no entry is made, yet the registry is already in the
    // list.
    EXPECT_EQ(add(r4, 8, 1), -1);
    EXPECT_EQ(listed().size(), 4u);
    // The current size 99 differs from the original size 8, and the entry pointers are not 0. A
    // close that reached this registry would change both, and the checks after the close would see
    // it.
    put_words(decoy, {99, 8, 0, 0, 0x00A10600, 0x00A10600});
    wr32(c, 0x38, decoy);  // what the entry at 0 would name as its registry
    std::vector<u32> entries;
    // Collected before the close, because afterwards the registries no longer lead to their
    // entries.
    for (u32 r : {REG, r2, r3})
        for (u32 e = RwPluginRegistry::firstEntry.get(c, r); e; e = RwPluginRegistryEntry::next.get(c, e))
            entries.push_back(e);
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryClose), 1);
    EXPECT_EQ(RwPluginRegistry::currentSize.get(c, decoy), 99);
    EXPECT_EQ(RwPluginRegistry::firstEntry.get(c, decoy), 0x00A10600u);
    for (u32 r : {REG, r2, r3}) {
        EXPECT_EQ(RwPluginRegistry::firstEntry.get(c, r), 0u);
        EXPECT_EQ(RwPluginRegistry::currentSize.get(c, r), RwPluginRegistry::originalSize.get(c, r));
    }
    // A block size of 0 means that the heap no longer holds the block.
    for (u32 e : entries) EXPECT_EQ(libc_heap_block_size(e), 0u) << "entry not given back";
    EXPECT_EQ(rwPluginRegistryList.get(c), 0u);
}

TEST_F(RwPluginTest, ARegistryListThatCannotGrowRefusesTheRegistration) {
    free_lists_off();
    add(REG, 4, 1);
    // The list already exists for REG, so listing a second registry has to enlarge it.
    u32 array = rwPluginRegistryList.get(c);
    u32 r2 = 0x00A10200;
    registry(r2, 8);
    // From here on every allocation fails. The value -1 further down lifts the limit again.
    alloc_budget = 0;
    EXPECT_EQ(add(r2, 4, 1), -1);
    // The failed growth must leave the old array in place and still listing REG. The close below
    // needs it to find that registry.
    EXPECT_EQ(rwPluginRegistryList.get(c), array);
    EXPECT_EQ(listed(), (std::vector<u32>{REG}));
    EXPECT_EQ(RwPluginRegistry::firstEntry.get(c, r2), 0u);
    alloc_budget = -1;
    EXPECT_EQ(call<s32>(c, 0, _rwPluginRegistryClose), 1);
    EXPECT_EQ(RwPluginRegistry::currentSize.get(c, REG), 16);
}

TEST_F(RwPluginTest, ClassWrappersForwardToTheirRegistry) {
    enum Kind { REGISTER, OFFSET, VALIDATE, STREAM, ALWAYS };
    struct Case {
        GuestFn fn;
        u32 registry;
        Kind kind;
    };
    // Order matters: each class registers its plugin before the other calls look it up by the same
    // id. The validate calls do not use it.
    const Case cases[] = {
        {RwCameraRegisterPlugin, rwCameraRegistry, REGISTER},   {RwCameraGetPluginOffset, rwCameraRegistry, OFFSET},
        {RwCameraValidatePlugins, rwCameraRegistry, VALIDATE},  {RwCameraRegisterPluginStream, rwCameraRegistry, STREAM},
        {RwCameraSetStreamAlwaysCallBack, rwCameraRegistry, ALWAYS},
        {RwFrameRegisterPlugin, rwFrameRegistry, REGISTER},     {RwFrameGetPluginOffset, rwFrameRegistry, OFFSET},
        {RwFrameValidatePlugins, rwFrameRegistry, VALIDATE},    {RwFrameRegisterPluginStream, rwFrameRegistry, STREAM},
        {RwFrameSetStreamAlwaysCallBack, rwFrameRegistry, ALWAYS},
        {RwImageRegisterPlugin, rwImageRegistry, REGISTER},     {RwImageGetPluginOffset, rwImageRegistry, OFFSET},
        {RwImageValidatePlugins, rwImageRegistry, VALIDATE},
        {RwRasterRegisterPlugin, rwRasterRegistry, REGISTER},   {RwRasterGetPluginOffset, rwRasterRegistry, OFFSET},
        {RwRasterValidatePlugins, rwRasterRegistry, VALIDATE},
        {RwTextureRegisterPlugin, rwTextureRegistry, REGISTER}, {RwTextureGetPluginOffset, rwTextureRegistry, OFFSET},
        {RwTextureValidatePlugins, rwTextureRegistry, VALIDATE},
        {RwTextureRegisterPluginStream, rwTextureRegistry, STREAM},
        {RwTextureSetStreamAlwaysCallBack, rwTextureRegistry, ALWAYS},
        {RwTexDictionaryRegisterPlugin, rwTexDictionaryRegistry, REGISTER},
        {RwTexDictionaryGetPluginOffset, rwTexDictionaryRegistry, OFFSET},
        {RwTexDictionaryValidatePlugins, rwTexDictionaryRegistry, VALIDATE},
        {RwTexDictionaryRegisterPluginStream, rwTexDictionaryRegistry, STREAM},
        {RwTexDictionarySetStreamAlwaysCallBack, rwTexDictionaryRegistry, ALWAYS},
        {RwEngineRegisterPlugin, rwEngineRegistry, REGISTER},   {RwEngineGetPluginOffset, rwEngineRegistry, OFFSET},
    };
    const u32 ID = 0x4321;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.registry);
        // Nothing has been registered in these registries before, so the first plugin's offset is
        // the registry's original size.
        s32 start = RwPluginRegistry::originalSize.get(c, k.registry);
        // Still 0 when the case is a registration, which is why that case reads it again after its
        // call. The stream and always cases find the entry made by the earlier registration.
        u32 e = RwPluginRegistry::firstEntry.get(c, k.registry);
        switch (k.kind) {
        case REGISTER:
            EXPECT_EQ(call<s32>(c, 0, k.fn, 6, ID, 0x1110u, 0x2220u, 0x3330u), start);
            e = RwPluginRegistry::firstEntry.get(c, k.registry);
            ASSERT_NE(e, 0u);
            EXPECT_EQ(RwPluginRegistryEntry::pluginId.get(c, e), ID);
            EXPECT_EQ(RwPluginRegistryEntry::size.get(c, e), 6);
            EXPECT_EQ(RwPluginRegistryEntry::constructCB.get(c, e), 0x1110u);
            EXPECT_EQ(RwPluginRegistryEntry::destructCB.get(c, e), 0x2220u);
            // The engine's wrapper does not pass on a copy callback, so its entry gets the default
            // one and the fifth argument has no effect.
            EXPECT_EQ(RwPluginRegistryEntry::copyCB.get(c, e),
                      k.registry == rwEngineRegistry ? addr_of::_rwPluginDefaultCopy : 0x3330u);
            break;
        case OFFSET:
            EXPECT_EQ(call<s32>(c, 0, k.fn, ID), start);
            EXPECT_EQ(call<s32>(c, 0, k.fn, ID + 1), -1);
            break;
        // Validation answers 1 whatever the two arguments are; the values here are arbitrary.
        case VALIDATE: EXPECT_EQ(call<s32>(c, 0, k.fn, 0x1234u, 5u), 1); break;
        case STREAM:
            // Three different values show that the wrapper passes the read, write and size
            // callbacks in the right order. They are only stored, never called.
            EXPECT_EQ(call<s32>(c, 0, k.fn, ID, 0xAu, 0xBu, 0xCu), start);
            EXPECT_EQ(RwPluginRegistryEntry::readCB.get(c, e), 0xAu);
            EXPECT_EQ(RwPluginRegistryEntry::writeCB.get(c, e), 0xBu);
            EXPECT_EQ(RwPluginRegistryEntry::getSizeCB.get(c, e), 0xCu);
            break;
        case ALWAYS:
            EXPECT_EQ(call<s32>(c, 0, k.fn, ID, 0xDu), start);
            EXPECT_EQ(RwPluginRegistryEntry::alwaysCB.get(c, e), 0xDu);
            break;
        }
    }
    // The free-list parameter setters.
    const std::pair<GuestFn, u32> params[] = {
        {RwCameraSetFreeListCreateParams, 0x3C93B0}, {RwFrameSetFreeListCreateParams, 0x3C93BC},
        {RwImageSetFreeListCreateParams, 0x3C93C4},  {RwImageFormatSetFreeListCreateParams, 0x3C93CC},
        {RwRasterSetFreeListCreateParams, 0x3C93D4}, {RwTextureSetFreeListCreateParams, 0x3C93F8},
        {RwTexDictionarySetFreeListCreateParams, 0x3C9400}, {RwChunkGroupSetFreeListCreateParams, 0x3C958C},
    };
    for (auto [fn, words] : params) {
        call(c, 0, fn, 17, 3);
        EXPECT_EQ(rd32(c, words), 17u);
        EXPECT_EQ(rd32(c, words + 4), 3u);
    }
}

}  // namespace
