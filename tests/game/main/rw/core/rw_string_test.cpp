// STRING chunks, chunk groups, the file and string tables and the string
// helpers.
#include "support/game/main/rw/rw_fixture.h"

namespace {

// Calls the guest's string, chunk group and file routines by address and compares their return
// values, memory and stream bytes with expected ones. Text goes into guest memory at SCRATCH
// through str(), while string_chunk() builds the bytes of a whole STRING chunk, which serve both
// as the expected output of a write and as the input of a read. SetUp runs the base fixture first
// and then open_chunk_group(), so both are done before a test body starts. A test that calls str()
// twice at the default address overwrites its earlier text.
class RwStringTest : public RwFixture {
protected:
    void SetUp() override {
        RwFixture::SetUp();
        open_chunk_group();
    }
    u32 str(const std::string& s, u32 at = SCRATCH) {
        put_text(at, s);
        return at;
    }
    // The terminator goes in before the padding, so the length is a multiple of 4 and at least 4:
    // "" gives 4 bytes, "abc" gives 4 and "abcd" gives 8.
    static std::vector<u8> payload(const std::string& s) {
        std::vector<u8> b(s.begin(), s.end());
        b.push_back(0);
        while (b.size() % 4) b.push_back(0);
        return b;
    }
    // The size in the header counts the terminator and the pad bytes but not the 12 header bytes,
    // so "name" makes a chunk of size 8 that takes 20 bytes.
    static std::vector<u8> string_chunk(const std::string& s, u32 stamp = rw_stamp(RW_VERSION, RW_BUILD)) {
        std::vector<u8> b;
        std::vector<u8> p = payload(s);
        chunk(b, 2, (u32)p.size(), stamp);
        b.insert(b.end(), p.begin(), p.end());
        return b;
    }
};

TEST_F(RwStringTest, StringChunksOut) {
    struct Case {
        std::string s;
        u32 size;
    };
    // The lengths sit on both sides of the rounding: 3 and 31 characters plus the terminator fill
    // their words exactly, while 4 characters spill into a second word.
    for (Case k : {Case{"", 4}, Case{"abc", 4}, Case{"abcd", 8}, Case{std::string(31, 'x'), 32}}) {
        EXPECT_EQ(call<u32>(c, 0, _rwStringStreamGetSize, str(k.s)), k.size);
        u32 s = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, _rwStringStreamWrite, SCRATCH, s), SCRATCH);
        EXPECT_EQ(written(s), string_chunk(k.s));  // pad bytes are zeros
    }
    // A null string is sized and written as an empty one. The write then returns rwEmptyString
    // instead of its null argument, which keeps success apart from the 0 of a failure.
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamGetSize, 0u), 4u);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamWrite, 0u, s), rwEmptyString);
    EXPECT_EQ(written(s), string_chunk(""));
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamWrite, SCRATCH, open_memory_write()), 0u);
}

TEST_F(RwStringTest, StringChunksIn) {
    // A leading chunk of another type is skipped.
    std::vector<u8> b;
    chunk(b, 3, 4);
    word(b, 0xEEEEEEEE);
    std::vector<u8> sc = string_chunk("name");
    b.insert(b.end(), sc.begin(), sc.end());
    u32 buf = SCRATCH + 0x100;
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamFindAndRead, buf, open_memory_read(b), 64u), buf);
    EXPECT_EQ(text(buf), "name");
    // Allocated when no buffer is given.
    u32 got = call<u32>(c, 0, _rwStringStreamFindAndRead, 0u, open_memory_read(b));
    ASSERT_NE(got, 0u);
    EXPECT_EQ(text(got), "name");
    // The block must hold the whole padded payload: 5 bytes of text and terminator, rounded up to
    // 8.
    EXPECT_GE(libc_heap_block_size(got), 8u);
    // A bad version on the chunk before fails first, before any skipping.
    std::vector<u8> v;
    chunk(v, 3, 4, rw_stamp(0x33FFF, 0));
    word(v, 0);
    v.insert(v.end(), sc.begin(), sc.end());
    u32 s = open_memory_read(v);
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamFindAndRead, buf, s, 64u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000004u}));
    // Only the 12 bytes of the first header are consumed. The good STRING chunk behind it is not
    // reached.
    EXPECT_EQ(RwStream::position.get(c, s), 12u);
    // A UNICODESTRING of 12 bytes: 6 bytes out.
    std::vector<u8> u;
    chunk(u, 0x13, 12);
    // Each character becomes a 16-bit unit with a zero high byte. Five of them and a two-byte
    // terminator make the 12 bytes, and one byte per unit leaves 6.
    for (char ch : std::string("Abcde")) u.insert(u.end(), {(u8)ch, 0});
    u.insert(u.end(), {0, 0});
    // The 0x77 fill makes a write past the sixth byte visible.
    for (u32 i = 0; i < 8; i++) wr8(c, buf + i, 0x77);
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamFindAndRead, buf, open_memory_read(u), 6u), buf);
    EXPECT_EQ(bytes(buf, 7), (std::vector<u8>{'A', 'b', 'c', 'd', 'e', 0, 0x77}));
    // A short read frees what it allocated.
    std::vector<u8> cut = string_chunk("abcdefgh");
    // The payload is 12 bytes, 8 of text, the terminator and 3 of padding. Cutting 3 leaves the
    // text and its terminator whole, yet the read still has to fail, because the size in the
    // header is not met.
    cut.resize(cut.size() - 3);
    u32 cs = open_memory_read(cut);
    // Counted after the stream is opened, so that only what the reader itself allocates shows up.
    int before = alloc_count;
    std::vector<u32> freed;
    fake(0x000F0B00, [&](EeCtx* c) {
        freed.push_back(arg(c, 0));
        call(c, 0, libc::free, arg(c, 0));
    });
    rwFreeFn.set(c, 0x000F0B00);
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamFindAndRead, 0u, cs), 0u);
    EXPECT_EQ(alloc_count, before + 1);
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(libc_heap_block_size(freed[0]), 0u);
    // A skipped chunk with the top bit set in its size is no chunk.
    std::vector<u8> w;
    // As a signed number this size is -12, the length of a header. A skip by it would land on the
    // same header again, without end.
    chunk(w, 3, 0xFFFFFFF4u);
    w.insert(w.end(), sc.begin(), sc.end());
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamFindAndRead, buf, open_custom_read(w), 64u), 0u);
    ASSERT_TRUE(custom_skips.empty());  // (the custom stream first: it cannot loop)
    EXPECT_EQ(call<u32>(c, 0, _rwStringStreamFindAndRead, buf, open_memory_read(w), 64u), 0u);
}

TEST_F(RwStringTest, AReaderWithACapacityDropsTheRest) {
    std::string forty(40, 'n');
    // The letters run A to Z and then A to N, so text cut or shifted at the wrong place does not
    // compare equal.
    for (int i = 0; i < 40; i++) forty[i] = (char)('A' + i % 26);
    std::vector<u8> b = string_chunk(forty);
    // A word behind the chunk. The position checks expect the stream to stop right before it,
    // hence the size less 4.
    word(b, 0xFEEDFACE);
    u32 buf = SCRATCH + 0x200;
    // The host reader with its caller's capacity.
    for (u32 i = 0; i < 48; i++) wr8(c, buf + i, 0x77);
    u32 s = open_memory_read(b);
    EXPECT_EQ(rw_string_stream_find_and_read(c, 0, buf, s, RW_CHUNK_GROUP_SIZE), buf);
    EXPECT_EQ(text(buf), forty.substr(0, 32));
    // The text takes bytes 0 to 31 and the terminator byte 32, so the fill must be intact from
    // byte 33 on.
    EXPECT_EQ(bytes(buf + 33, 15), std::vector<u8>(15, 0x77));
    // The dropped characters are still consumed: 12 header bytes and 44 of payload put the
    // position at 56, ready for whatever follows the chunk.
    EXPECT_EQ(RwStream::position.get(c, s), (u32)b.size() - 4);
    // The guest entry takes two arguments: whatever a2 holds, the whole
    // payload (the text, its terminator and the pad bytes) goes to the
    // buffer, and nothing past it.
    for (u32 a2 : {0u, 1u, RW_CHUNK_GROUP_SIZE, 0xFFFFFFFFu}) {
        for (u32 i = 0; i < 48; i++) wr8(c, buf + i, 0x77);
        u32 t = open_memory_read(b);
        EXPECT_EQ(call<u32>(c, 0, _rwStringStreamFindAndRead, buf, t, a2), buf) << a2;
        EXPECT_EQ(text(buf), forty) << a2;
        // Bytes 40 to 43 are the terminator and three pad bytes. The fill resumes at 44, the end
        // of the payload.
        EXPECT_EQ(bytes(buf + 40, 8), (std::vector<u8>{0, 0, 0, 0, 0x77, 0x77, 0x77, 0x77})) << a2;
        EXPECT_EQ(RwStream::position.get(c, t), (u32)b.size() - 4);
    }
    // A group read from a stream keeps its name to the 33-byte record.
    std::vector<u8> g;
    // The input starts behind the CHUNKGROUPSTART header, with the word that precedes the name's
    // STRING chunk.
    word(g, 1);
    g.insert(g.end(), b.begin(), b.end());
    u32 t = open_memory_read(g);
    u32 group = call<u32>(c, 0, RwChunkGroupBeginStreamRead, t);
    ASSERT_NE(group, 0u);
    EXPECT_EQ(text(group), forty.substr(0, 32));
    EXPECT_EQ(RwStream::position.get(c, t), (u32)g.size() - 4);
}

TEST_F(RwStringTest, ChunkGroups) {
    u32 g = call<u32>(c, 0, RwChunkGroupCreate);
    ASSERT_NE(g, 0u);
    EXPECT_EQ(bytes(g, 33), std::vector<u8>(33, 0));
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupSetName, g, str(std::string(31, 'q'))), g);
    EXPECT_EQ(text(g), std::string(31, 'q'));
    // The setter takes at most 31 characters and leaves the old name in place when it refuses.
    // That is one fewer than the 32 a name read from a stream may keep.
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupSetName, g, str(std::string(32, 'r'))), 0u);
    EXPECT_EQ(text(g), std::string(31, 'q'));
    // A null name is no error: it clears the name and returns the group.
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupSetName, g, 0u), g);
    EXPECT_EQ(text(g), "");
    // An empty name: CHUNKGROUPSTART of size 20.
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupStreamGetSize, g), 20u);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupBeginStreamWrite, g, s), g);
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupEndStreamWrite, g, s), g);
    std::vector<u8> want;
    // The 20 bytes are 4 for the leading word, 12 for the header of the STRING chunk and 4 for its
    // padded empty payload.
    chunk(want, 0x29, 20);
    word(want, 1);
    std::vector<u8> sc = string_chunk("");
    want.insert(want.end(), sc.begin(), sc.end());
    chunk(want, 0x2A, 0);
    EXPECT_EQ(written(s), want);
    // Reading back a name of 8 bytes.
    std::vector<u8> in;
    word(in, 1);
    std::vector<u8> nc = string_chunk("groupAB");
    in.insert(in.end(), nc.begin(), nc.end());
    u32 r = call<u32>(c, 0, RwChunkGroupBeginStreamRead, open_memory_read(in));
    ASSERT_NE(r, 0u);
    EXPECT_EQ(text(r), "groupAB");
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupEndStreamRead, r), r);
    // A stream without the name gives the record back.
    std::vector<u8> bare;
    word(bare, 1);
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupBeginStreamRead, open_memory_read(bare)), 0u);
    // Records lie 36 bytes apart, which is 33 rounded up to a multiple of 4. Getting the slot
    // after r shows that the failed read released it.
    EXPECT_EQ(call<u32>(c, 0, RwChunkGroupCreate), r + 36);  // the freed one is next in the block
    EXPECT_EQ(call<s32>(c, 0, RwChunkGroupDestroy, 0u), 1);
    EXPECT_EQ(call<s32>(c, 0, RwChunkGroupDestroy, g), 1);
}

TEST_F(RwStringTest, StringHelpers) {
    u32 a = SCRATCH, b = SCRATCH + 0x40;
    // The two strings are 0x40 bytes apart, so each must stay below 64 bytes with its terminator.
    auto cmp = [&](const char* x, const char* y) {
        return call<s32>(c, 0, _rwStringCaseCompare, str(x, a), str(y, b));
    };
    EXPECT_EQ(cmp("Abc", "aBC"), 0);
    EXPECT_EQ(cmp("abc", "abd"), -1);
    // These two codes are 32 apart, just like a letter and its other case, but they are not
    // letters and must not compare equal.
    EXPECT_EQ(cmp("[", "{"), 91 - 123);
    // The shorter string's terminator takes part as 0, so the result is 0 - 99.
    EXPECT_EQ(cmp("ab", "abc"), -'c');
    EXPECT_EQ(call<s32>(c, 0, _rwStringCaseCompare, 0u, b), 0);
    // '{' comes right after 'z' and 0xE1 is beyond ASCII. Neither may change in either direction.
    put(a, {'a', 'Z', '{', 0xE1, 'q', 0});
    EXPECT_EQ(call<u32>(c, 0, _rwStringToUpper, a), a);
    EXPECT_EQ(bytes(a, 6), (std::vector<u8>{'A', 'Z', '{', 0xE1, 'Q', 0}));
    call(c, 0, _rwStringToLower, a);
    EXPECT_EQ(bytes(a, 6), (std::vector<u8>{'a', 'z', '{', 0xE1, 'q', 0}));
    EXPECT_EQ(call<u32>(c, 0, _rwStringToUpper, 0u), 0u);
    str("a/b/c", a);
    EXPECT_EQ(call<u32>(c, 0, _rwStringFindChar, a, (u32)'/'), a + 1);
    EXPECT_EQ(call<u32>(c, 0, _rwStringFindLastChar, a, 0x100u | '/'), a + 3);  // the low byte counts
    EXPECT_EQ(call<u32>(c, 0, _rwStringFindChar, a, (u32)'x'), 0u);
    // A search for 0 finds the terminator, at index 5 of "a/b/c", from either end.
    EXPECT_EQ(call<u32>(c, 0, _rwStringFindLastChar, a, 0u), a + 5);
    EXPECT_EQ(call<u32>(c, 0, _rwStringFindChar, a, 0u), a + 5);
    struct Path {
        const char* p;
        s32 absolute;
    };
    // A leading backslash or a letter with a colon makes a path absolute. A forward slash does
    // not, nor does a digit before the colon.
    for (Path k : {Path{"\\x", 1}, Path{"c:x", 1}, Path{"C:", 1}, Path{"/x", 0}, Path{"1:x", 0}, Path{"", 0},
                   Path{"cd", 0}})
        EXPECT_EQ(call<s32>(c, 0, _rwpathisabsolute, str(k.p)), k.absolute) << k.p;
    EXPECT_EQ(call<s32>(c, 0, _rwpathisabsolute, 0u), 0);
    // The string slots the engine's callers use.
    EXPECT_EQ(rwStringSlot.get(c, RW_STR_LEN), addr_of::strlen);
    EXPECT_EQ(rwStringSlot.get(c, 11), addr_of::_rwStringCaseCompare);
    EXPECT_EQ(call<u32>(c, 0, rwStringSlot.get(c, RW_STR_LEN), str("four")), 4u);
}

TEST_F(RwStringTest, FileSystemAndModules) {
    EXPECT_EQ(call<u32>(c, 0, RwOsGetFileInterface), RW_FILE_TABLE);
    EXPECT_EQ(rwFileSlot.get(c, RW_FILE_EXISTS), addr_of::_rwFileSystemFileExists);
    EXPECT_EQ(rwFileSlot.get(c, RW_FILE_OPEN), addr_of::fopen);
    EXPECT_EQ(rwFileSlot.get(c, RW_FILE_TELL), addr_of::ftell);
    constexpr u32 OPEN = 0x000F0A00, CLOSE = 0x000F0A10;
    // Both slots now lead to fakes, so the existence check opens no real file and its calls can be
    // counted.
    rwFileSlot.set(c, RW_FILE_OPEN, OPEN);
    rwFileSlot.set(c, RW_FILE_CLOSE, CLOSE);
    u32 handle = 0x6000;
    // The handle is captured by reference, so setting it to 0 further down makes the same fake
    // report a failed open.
    fake(OPEN, [&](EeCtx* c) { ret(c, handle); });
    fake(CLOSE, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<s32>(c, 0, _rwFileSystemFileExists, str("there")), 1);
    ASSERT_EQ(calls_to(CLOSE).size(), 1u);
    EXPECT_EQ(calls_to(CLOSE)[0].a[0], 0x6000u);
    EXPECT_EQ(text((u32)calls_to(OPEN)[0].a[1]), "rb");
    handle = 0;
    EXPECT_EQ(call<s32>(c, 0, _rwFileSystemFileExists, str("absent")), 0);
    // Still the one close from before: a failed open leaves nothing to close.
    EXPECT_EQ(calls_to(CLOSE).size(), 1u);

    s32 n = rwColorOpenCount.get(c);
    EXPECT_EQ(call<u32>(c, 0, _rwColorOpen, RW_ENGINE, 0, 0), RW_ENGINE);
    EXPECT_EQ(rwColorOpenCount.get(c), n + 1);
    EXPECT_EQ(call<u32>(c, 0, _rwColorClose, RW_ENGINE, 0, 0), RW_ENGINE);
    EXPECT_EQ(rwColorOpenCount.get(c), n);
    u32 p = call<u32>(c, 0, libc::malloc, 16u);
    EXPECT_EQ(call<s32>(c, 0, _rwStringDestroy, p), 1);
    EXPECT_EQ(libc_heap_block_size(p), 0u);
    EXPECT_EQ(call<s32>(c, 0, _rwgetcurrenttime), 0);
    EXPECT_EQ(call<s32>(c, 0, _rwIm3DCreatePlatformTransformPipeline, 0u), 1);
    EXPECT_EQ(call<s32>(c, 0, _rwIm3DCreatePlatformRenderPipelines, 0u), 1);
}

}  // namespace
