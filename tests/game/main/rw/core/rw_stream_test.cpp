// Errors, streams and the chunk format, over hand-built byte fixtures.
#include "support/game/main/rw/rw_fixture.h"

namespace {

// Drives the error, stream and chunk functions through the context c, over streams backed by
// memory, by faked file functions or by custom callbacks. The fake addresses reach the code under
// test through a stream description or a file slot, and the lambda installed at an address decides
// the result and can record the arguments. Reading error() also takes the pending error out, and
// only the first error raised is kept, so the order of these checks matters: an error left unread
// would hide the next one. The chunk tests lay out headers byte by byte and check both the result
// and the position at which the stream is left.
class RwStreamTest : public RwFixture {
protected:
    static constexpr u32 CB_READ = 0x000F0100, CB_WRITE = 0x000F0110, CB_SKIP = 0x000F0120, CB_CLOSE = 0x000F0130;
    static constexpr u32 F_OPEN = 0x000F0200, F_CLOSE = 0x000F0210, F_READ = 0x000F0220, F_WRITE = 0x000F0230,
                         F_EOF = 0x000F0240, F_SEEK = 0x000F0250, F_TELL = 0x000F0260;

    std::vector<u32> write_sizes;
    // Looked up by the write callback at each call, so a test can make writes fail after the
    // stream is open.
    bool write_ok = true;

    // A custom stream whose write callback records the sizes it is given.
    u32 open_recording() {
        fake(CB_WRITE, [this](EeCtx* c) {
            write_sizes.push_back(arg(c, 2));
            ret(c, write_ok ? 1 : 0);
        });
        u32 desc = SCRATCH;
        // The words are the close, read, write and skip callbacks and then the data word that
        // callbacks get as their first argument. Close is 0 here, so these streams have none.
        put_words(desc, {0, CB_READ, CB_WRITE, CB_SKIP, 0x1234});
        return call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMCUSTOM, (u32)rwSTREAMWRITE, desc);
    }
    // Only stores the addresses in the slots. A test must also install a fake at each address its
    // stream will call, and do both before the open.
    void file_slots() {
        rwFileSlot.set(c, RW_FILE_OPEN, F_OPEN);
        rwFileSlot.set(c, RW_FILE_CLOSE, F_CLOSE);
        rwFileSlot.set(c, RW_FILE_READ, F_READ);
        rwFileSlot.set(c, RW_FILE_WRITE, F_WRITE);
        rwFileSlot.set(c, RW_FILE_EOF, F_EOF);
        rwFileSlot.set(c, RW_FILE_SEEK, F_SEEK);
        rwFileSlot.set(c, RW_FILE_TELL, F_TELL);
    }
    // Gives the number of bytes read, while write gives the stream or 0. Both use the buffer at
    // SCRATCH + 0x1000, clear of the descriptions and outputs that tests put lower in SCRATCH.
    u32 read(u32 s, u32 n) { return call<u32>(c, 0, RwStreamRead, s, SCRATCH + 0x1000, n); }
    u32 write(u32 s, u32 n) { return call<u32>(c, 0, RwStreamWrite, s, SCRATCH + 0x1000, n); }
};

// ---- Errors -------------------------------------------------------------------

TEST_F(RwStreamTest, ErrorsKeepTheFirstAndStoreCoreCodesUnderPluginZero) {
    struct Case {
        std::vector<RwError> raised;
        RwError pending;
    };
    // Codes with the top bit set are filed under plugin 0, whichever plugin raised them. Code
    // 0x80000000 stores nothing, so {2, 7} raised after it still becomes the pending error,
    // whereas {1, 12} keeps its place against a later one.
    const Case cases[] = {
        {{}, NO_ERROR},
        {{{1, (s32)0x80000013u}}, {0, (s32)0x80000013u}},
        {{{1, 12}}, {1, 12}},
        {{{5, (s32)0x80000000u}}, NO_ERROR},
        {{{1, 12}, {2, (s32)0x80000004u}}, {1, 12}},
        {{{5, (s32)0x80000000u}, {2, 7}}, {2, 7}},
    };
    for (const Case& k : cases) {
        for (RwError e : k.raised) raise(e.plugin, e.code);
        EXPECT_EQ(error(), k.pending);
        EXPECT_EQ(error(), NO_ERROR);  // taken out
    }
    EXPECT_EQ(call<s32>(c, 0, _rwerror, 0x8000001Au, 99u), (s32)0x8000001Au);
}

// ---- Streams ------------------------------------------------------------------

TEST_F(RwStreamTest, MemoryReadsStopAtTheEndWithError5) {
    u32 s = open_memory_read({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_NE(s, 0u);
    EXPECT_EQ(read(s, 4), 4u);
    EXPECT_EQ(error(), NO_ERROR);
    // Eight bytes are asked for with six left: the six are delivered and the error is raised as
    // well, so a short count comes with data that is valid.
    EXPECT_EQ(read(s, 8), 6u);
    EXPECT_EQ(bytes(SCRATCH + 0x1000, 6), (std::vector<u8>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(error(), (RwError{1, 5}));
    EXPECT_EQ(read(s, 8), 0u);
    EXPECT_EQ(error(), (RwError{1, 5}));
}

TEST_F(RwStreamTest, MemoryWritesGrowTheBlockBy512OrTheWrite) {
    struct Case {
        std::vector<u32> writes;
        u32 size, position;
    };
    // The sizes fit a first block of 512 that grows by the larger of 512 and the write. {1000}
    // ends at 512 + 1000 = 1512, and {512} fits exactly. In the run of 100s the sixth write needs
    // 600 bytes and takes the size to 1024, which also holds the seventh.
    const Case cases[] = {
        {{1}, 512, 1},          {{512}, 512, 512},       {{512, 1}, 1024, 513}, {{1000}, 1512, 1000},
        {{100, 100, 100, 100, 100, 100, 100}, 1024, 700}, {{700}, 1212, 700},
    };
    for (const Case& k : cases) {
        u32 s = open_memory_write();
        for (u32 n : k.writes) ASSERT_EQ(write(s, n), s);
        EXPECT_EQ(RwStream::size.get(c, s), k.size);
        // The heap may round a request up, so the real block is only required to be no smaller
        // than the recorded size.
        EXPECT_EQ(libc_heap_block_size(RwStream::block.get(c, s)) >= k.size, true);
        u32 desc = SCRATCH + 0x100;
        put_words(desc, {0, 0});
        // Closing a written memory stream fills the description with the block and the number of
        // bytes written, not the block's capacity.
        EXPECT_EQ(call<s32>(c, 0, RwStreamClose, s, desc), 1);
        EXPECT_EQ(rd32(c, desc + 4), k.position);
        EXPECT_NE(rd32(c, desc), 0u);
    }
    // Appending to {start, 100}: the first byte grows the caller's block to 612.
    u32 desc = SCRATCH + 0x100;
    put_words(desc, {block_of(std::vector<u8>(100, 7)), 100});
    u32 s = call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMMEMORY, (u32)rwSTREAMAPPEND, desc);
    EXPECT_EQ(RwStream::position.get(c, s), 100u);
    EXPECT_EQ(RwStream::size.get(c, s), 100u);
    ASSERT_EQ(write(s, 1), s);
    EXPECT_EQ(RwStream::size.get(c, s), 612u);
    // The last of the caller's bytes must survive the move to the larger block.
    EXPECT_EQ(rd8(c, RwStream::block.get(c, s) + 99), 7);
    // Closing a stream opened for reading leaves the description alone.
    u32 r = open_memory_read({1, 2});
    put_words(desc, {0xAAAA, 0xBBBB});
    EXPECT_EQ(call<s32>(c, 0, RwStreamClose, r, desc), 1);
    EXPECT_EQ(rd32(c, desc), 0xAAAAu);
}

TEST_F(RwStreamTest, ARefusedGrowthChangesNothing) {
    u32 s = open_memory_write();
    // 500 of 512 bytes are used, so the next 13 need 513, one more than the block holds, and force
    // a growth.
    ASSERT_EQ(write(s, 500), s);
    u32 block = RwStream::block.get(c, s);
    fake(0x000F0300, [](EeCtx* c) { ret(c, 0u); });
    rwReallocFn.set(c, 0x000F0300);
    EXPECT_EQ(write(s, 13), 0u);
    EXPECT_EQ(RwStream::block.get(c, s), block);
    EXPECT_EQ(RwStream::size.get(c, s), 512u);
    EXPECT_EQ(RwStream::position.get(c, s), 500u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
    // And a refused first block.
    u32 t = open_memory_write();
    // Set after the open, so that the refusal meets the write's first block and not the open
    // itself.
    alloc_budget = 0;
    EXPECT_EQ(write(t, 1), 0u);
    EXPECT_EQ(RwStream::block.get(c, t), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
}

TEST_F(RwStreamTest, FileNameStreams) {
    file_slots();
    fake(F_OPEN, [](EeCtx* c) { ret(c, 0x5000u); });
    u32 path = SCRATCH + 0x200;
    put_text(path, "a.dat");
    // Access 7: error 13 (then 0x80000002), no open, the record goes back.
    u32 before = open_memory_write();
    // The closed stream's record is the next one to be handed out, so its address later shows
    // whether a failed open gave its record back.
    call<s32>(c, 0, RwStreamClose, before, 0u);
    std::vector<u32> raised;
    // Only the first error stays pending, so the second can be seen only by listening here. The
    // lambda passes each error on to RwErrorSet, which keeps the pending error correct for the
    // check below.
    fake(addr_of::RwErrorSet, [&](EeCtx* c) {
        raised.push_back(ld<u32>(c, arg(c, 0) + 4));
        call(c, 0, RwErrorSet, arg(c, 0));
    });
    EXPECT_EQ(call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMFILENAME, 7u, path), 0u);
    EXPECT_EQ(raised, (std::vector<u32>{13, 0x80000002u}));
    EXPECT_EQ(error(), (RwError{1, 13}));
    // The fake open would have succeeded, so an empty call list shows that the access was refused
    // before any file was touched.
    EXPECT_TRUE(calls_to(F_OPEN).empty());
    EXPECT_EQ(open_memory_write(), before);  // the same record again
    // A refused open: 0x80000002 with the path.
    fake(F_OPEN, [](EeCtx* c) { ret(c, 0u); });
    EXPECT_EQ(call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMFILENAME, (u32)rwSTREAMREAD, path), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000002u}));
    ASSERT_EQ(calls_to(F_OPEN).size(), 1u);
    EXPECT_EQ(text((u32)calls_to(F_OPEN)[0].a[1]), "rb");
    // A close that fails gives FALSE, and the record still goes back.
    fake(F_OPEN, [](EeCtx* c) { ret(c, 0x5000u); });
    // The result is nonzero, which counts as a failed close, as with fclose.
    fake(F_CLOSE, [](EeCtx* c) { ret(c, -1); });
    u32 s = call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMFILENAME, (u32)rwSTREAMAPPEND, path);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(text((u32)calls_to(F_OPEN).back().a[1]), "ab");
    EXPECT_EQ(call<s32>(c, 0, RwStreamClose, s, 0u), 0);
    EXPECT_EQ(calls_to(F_CLOSE).back().a[0], 0x5000u);
    EXPECT_EQ(open_memory_write(), s);
}

TEST_F(RwStreamTest, FileReadsAndSkipsTellTheEndFromAFailure) {
    file_slots();
    fake(F_TELL, [](EeCtx* c) { ret(c, 0); });
    bool at_end = true;
    // Delivers half of what is asked, so each read comes up short and the stream has to ask F_EOF
    // why.
    fake(F_READ, [](EeCtx* c) { ret(c, arg(c, 2) / 2); });
    fake(F_EOF, [&](EeCtx* c) { ret(c, at_end ? 1 : 0); });
    fake(F_SEEK, [](EeCtx* c) { ret(c, -1); });
    u32 s = call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMFILE, (u32)rwSTREAMREAD, 0x7000u);
    ASSERT_NE(s, 0u);
    EXPECT_EQ(read(s, 10), 5u);
    EXPECT_EQ(error(), (RwError{1, 5}));
    // The EOF fake holds this variable by reference, so the same short read now counts as a
    // failure: 0x8000001A instead of error 5.
    at_end = false;
    EXPECT_EQ(read(s, 10), 5u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x8000001Au}));
    EXPECT_EQ(call<u32>(c, 0, RwStreamSkip, s, 4u), 0u);
    EXPECT_EQ(error(), NO_ERROR);  // not at the end: no error
    // The third argument is the origin, as in fseek: 1 means relative to the current position.
    EXPECT_EQ(calls_to(F_SEEK).back().a[2], 1u);
    // A handle the position slot refuses gives no stream and no error.
    fake(F_TELL, [](EeCtx* c) { ret(c, -1); });
    EXPECT_EQ(call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMFILE, (u32)rwSTREAMREAD, 0x7000u), 0u);
    EXPECT_EQ(error(), NO_ERROR);
}

TEST_F(RwStreamTest, InvalidTypesRaise14) {
    for (u32 type : {0u, 5u}) {
        EXPECT_EQ(call<u32>(c, 0, RwStreamOpen, type, (u32)rwSTREAMREAD, 0u), 0u);
        EXPECT_EQ(error(), (RwError{1, 14}));
    }
    u32 s = SCRATCH + 0x300;
    // Built by hand, because RwStreamOpen refuses type 5 and would never give such a stream.
    put_words(s, {5, 1, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(call<u32>(c, 0, RwStreamSkip, s, 0u), s);  // a skip of 0 always succeeds
    EXPECT_EQ(error(), NO_ERROR);
    EXPECT_EQ(read(s, 1), 0u);
    EXPECT_EQ(error(), (RwError{1, 14}));
    EXPECT_EQ(write(s, 1), 0u);
    EXPECT_EQ(error(), (RwError{1, 14}));
    EXPECT_EQ(call<u32>(c, 0, RwStreamSkip, s, 1u), 0u);
    EXPECT_EQ(error(), (RwError{1, 14}));
    EXPECT_EQ(call<s32>(c, 0, RwStreamClose, s, 0u), 0);
    EXPECT_EQ(error(), (RwError{1, 14}));
}

TEST_F(RwStreamTest, MemorySkipsAndCustomCallbacks) {
    u32 s = open_memory_read(std::vector<u8>(20, 0));
    EXPECT_EQ(call<u32>(c, 0, RwStreamSkip, s, 8u), s);
    EXPECT_EQ(call<u32>(c, 0, RwStreamSkip, s, 0xFFFFFFFCu), s);  // the 32-bit wrap moves back
    EXPECT_EQ(RwStream::position.get(c, s), 4u);
    // From position 4 this would reach 21 in a block of 20. The position stops at the end instead
    // of staying at 4.
    EXPECT_EQ(call<u32>(c, 0, RwStreamSkip, s, 17u), 0u);
    EXPECT_EQ(RwStream::position.get(c, s), 20u);
    EXPECT_EQ(error(), (RwError{1, 5}));

    fake(CB_READ, [](EeCtx* c) { ret(c, 3u); });
    fake(CB_SKIP, [](EeCtx* c) { ret(c, 0); });
    fake(CB_CLOSE);
    u32 desc = SCRATCH;
    put_words(desc, {CB_CLOSE, CB_READ, CB_WRITE, CB_SKIP, 0x1234});
    u32 cs = call<u32>(c, 0, RwStreamOpen, (u32)rwSTREAMCUSTOM, (u32)rwSTREAMREAD, desc);
    // The callback's count is passed on as it is. Three of nine bytes raise no error, unlike a
    // short read from memory.
    EXPECT_EQ(read(cs, 9), 3u);
    EXPECT_EQ(calls_to(CB_READ)[0].a[0], 0x1234u);
    EXPECT_EQ(call<u32>(c, 0, RwStreamSkip, cs, 2u), 0u);
    EXPECT_EQ(call<s32>(c, 0, RwStreamClose, cs, 0u), 1);
    EXPECT_EQ(calls_to(CB_CLOSE).size(), 1u);
    // As the first error would still be pending, this one check covers the short read, the failed
    // skip and the close.
    EXPECT_EQ(error(), NO_ERROR);
}

// ---- Chunks -------------------------------------------------------------------

TEST_F(RwStreamTest, StampsAndVersions) {
    // A new stamp holds the build in its low 16 bits: 0x1803FFFF gives build 0xFFFF, and 0x1803
    // above it unpacks to 0x36003. An old stamp is the version shifted right by 8, with no build:
    // 0x340 gives 0x34000. The cases sit on both sides of the accepted range, with 0x34000 and
    // 0x36003 accepted and 0x33F3F and 0x36004 refused.
    struct Case {
        u32 stamp, version, build;
        bool accepted;
    };
    // Bits 7-6 of a version are not carried: 0x33FFF comes back as 0x33F3F.
    const Case cases[] = {
        {0x1803FFFF, 0x36003, 0xFFFF, true},       {0x10000000, 0x34000, 0, true},
        {0x00000340, 0x34000, 0, true},            {0x00000310, 0x31000, 0, false},
        {rw_stamp(0x33FFF, 1), 0x33F3F, 1, false}, {rw_stamp(0x36004, 2), 0x36004, 2, false},
    };
    EXPECT_EQ(rw_stamp(0x36003, 0xFFFF), 0x1803FFFFu);
    EXPECT_EQ(rw_stamp(0x34000, 0), 0x10000000u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stamp);
        std::vector<u8> b;
        chunk(b, 7, 2, k.stamp);  // two other chunks of the same stamp first
        b.insert(b.end(), {0xEE, 0xEE});
        chunk(b, 8, 0, k.stamp);
        chunk(b, 0x0E, 5, k.stamp);
        u32 s = open_memory_read(b);
        u32 out = SCRATCH + 0x400;
        // Zeroed first, so the checks below can tell that a refused version leaves both outputs
        // unwritten.
        put_words(out, {0, 0});
        EXPECT_EQ(call<s32>(c, 0, RwStreamFindChunk, s, 0x0Eu, out, out + 4), k.accepted ? 1 : 0);
        EXPECT_EQ(RwStream::position.get(c, s), 38u);  // behind the wanted header, whatever its version
        EXPECT_EQ(error(), (k.accepted ? NO_ERROR : RwError{0, (s32)0x80000004u}));
        EXPECT_EQ(rd32(c, out), k.accepted ? 5u : 0u);
        EXPECT_EQ(rd32(c, out + 4), k.accepted ? k.version : 0u);
        // The plain header read decodes the same pair.
        u32 r = open_memory_read(b);
        // 12 bytes of header, 2 of data and another 12 of header lead to the third header, at 26.
        // Reading it ends at 38.
        call(c, 0, RwStreamSkip, r, 26u);
        // This call does not judge the version, so it succeeds for the refused stamps too. The
        // size output is passed as 0 and is skipped.
        EXPECT_EQ(call<s32>(c, 0, _rwStreamReadChunkHeader, r, out, 0u, out + 4, out + 8), 1);
        EXPECT_EQ(rd32(c, out), 0x0Eu);
        EXPECT_EQ(rd32(c, out + 4), k.version);
        EXPECT_EQ(rd32(c, out + 8), k.build);
    }
}

TEST_F(RwStreamTest, FindChunkFailures) {
    // No chunk of the type: the end of the data, whose error 5 stays.
    std::vector<u8> b;
    chunk(b, 1, 4);
    word(b, 0);
    EXPECT_EQ(call<s32>(c, 0, RwStreamFindChunk, open_memory_read(b), 2u, 0u, 0u), 0);
    EXPECT_EQ(error(), (RwError{1, 5}));
    // A size with the top bit set would wrap the skip onto the same header.
    std::vector<u8> w;
    // After the 12-byte header the position is 12, and 12 + 0xFFFFFFF4 wraps to 0: a search that
    // made this skip would read the same header for ever.
    chunk(w, 1, 0xFFFFFFF4u);
    chunk(w, 2, 0);
    // (The custom stream first: it cannot loop.)
    EXPECT_EQ(call<s32>(c, 0, RwStreamFindChunk, open_custom_read(w), 2u, 0u, 0u), 0);
    // An ASSERT, so that a failure ends the test before the memory stream below can loop.
    ASSERT_TRUE(custom_skips.empty());  // not even asked for
    u32 s = open_memory_read(w);
    EXPECT_EQ(call<s32>(c, 0, RwStreamFindChunk, s, 2u, 0u, 0u), 0);
    // A header cut short.
    EXPECT_EQ(call<s32>(c, 0, RwStreamFindChunk, open_memory_read({1, 0, 0, 0, 0}), 1u, 0u, 0u), 0);
    error();
    u32 info = SCRATCH + 0x500;
    std::vector<u8> h;
    chunk(h, 0x10, 9);
    EXPECT_EQ(call<u32>(c, 0, RwStreamReadChunkHeaderInfo, s = open_memory_read(h), info), s);
    EXPECT_EQ(rd32(c, info), 0x10u);
    EXPECT_EQ(rd32(c, info + 4), 9u);
    EXPECT_EQ(rd32(c, info + 16), 1u);  // a clump is a container
}

TEST_F(RwStreamTest, ComplexTypesFollowTheTable) {
    u32 info = SCRATCH + 0x500;
    // The table is indexed by type minus 1, so 0 falls before its first entry. These types must
    // give 0 without a table lookup.
    for (u32 t : {0u, 27u, 0x3FFFFFFFu}) {
        wr32(c, info, t);
        EXPECT_EQ(call<u32>(c, 0, _rwStreamChunkTypeIsComplex, info), 0u);
    }
    wr32(c, info, 1);
    EXPECT_EQ(call<u32>(c, 0, _rwStreamChunkTypeIsComplex, info), 0u);
    wr32(c, info, 3);
    EXPECT_EQ(call<u32>(c, 0, _rwStreamChunkTypeIsComplex, info), 1u);
    // Any other word continues at that address.
    fake(0x000F0400, [](EeCtx* c) { ret(c, 77u); });
    // Entry 25 belongs to type 26. The entries are code addresses, so the result is whatever the
    // code there returns, here 77.
    wr32(c, rwChunkTypeComplexTable + 4 * 25, 0x000F0400);
    wr32(c, info, 26);
    EXPECT_EQ(call<u32>(c, 0, _rwStreamChunkTypeIsComplex, info), 77u);
}

TEST_F(RwStreamTest, ArraysOfRealsAndIntegers) {
    u32 s = open_recording();
    u32 src = SCRATCH + 0x2000;
    EXPECT_EQ(call<u32>(c, 0, RwStreamWriteReal, s, src, 600u), s);
    // The 600 bytes go out through pieces of at most 256: 256 + 256 + 88.
    EXPECT_EQ(write_sizes, (std::vector<u32>{256, 256, 88}));
    write_sizes.clear();
    EXPECT_EQ(call<u32>(c, 0, RwStreamWriteReal, s, src, 0u), s);
    EXPECT_TRUE(write_sizes.empty());
    write_ok = false;
    EXPECT_EQ(call<u32>(c, 0, RwStreamWriteReal, s, src, 600u), 0u);
    // The first refused piece ends the write; the other two are not tried.
    EXPECT_EQ(write_sizes.size(), 1u);
    EXPECT_EQ(call<u32>(c, 0, RwStreamWriteInt32, s, src, 8u), s);  // the stream in every case
    EXPECT_EQ(call<u32>(c, 0, RwStreamWriteInt16, s, src, 8u), s);

    u32 r = open_memory_read({1, 2, 3, 4});
    // A read of 0 bytes counts as a failure, although a write of 0 bytes succeeds.
    EXPECT_EQ(call<u32>(c, 0, RwStreamReadReal, r, src, 0u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x8000001Au}));
    EXPECT_EQ(call<u32>(c, 0, RwStreamReadInt32, r, src, 8u), r);  // 4 of 8: still the stream
    EXPECT_EQ(error(), (RwError{1, 5}));
    // The read before took the last 4 bytes, so this one gets nothing and gives 0, where the
    // partial read still gave the stream.
    EXPECT_EQ(call<u32>(c, 0, RwStreamReadInt16, r, src, 2u), 0u);
}

}  // namespace
