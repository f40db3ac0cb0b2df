// DISC_: the disc layer's start on a real image and its read queue, over
// synthetic AFS archives inside xorriso ISOs, the real block memory and our
// ADX layer: partitions and their counts, files landing byte-exact under
// their keys, cached re-reads, joined requests, the full queue, handle 10,
// packing, the budget and its reserve, errors retried, cancels mid-read and
// reclaimed final blocks.
#include <cstring>

#include "support/game/main/lib/disc_fixture.h"
#include "support/tools/iso_image.h"
#include "support/tools/stderr_capture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/disc.h"
#include "game/main/core/sys_block.h"
#include "game/main/lib/cri_adx.h"
#include "runtime/iop/cdvd.h"

namespace {

using Q = DISC_ReadReq;
using H = DISC_HeldSrcRec;

struct Disc {
    TempDir dir;
    std::vector<std::string> files;
    std::string iso, broken_iso;
};
Disc* disc = nullptr;

constexpr u32 NFILES = 15;
const size_t SIZES[NFILES] = {100, 5000, 2048, 2049, 1, 70000, 300, 4096, 10, 20, 30, 40, 50, 60, 0};

class DiscRead : public DiscFixture {
protected:
    static void SetUpTestSuite() {
        if (disc || !have_iso_tools()) return;
        disc = new Disc;
        for (u32 i = 0; i < NFILES; i++) disc->files.push_back(afs_pattern(SIZES[i], i));
        std::string log;
        ASSERT_TRUE(disc_image(disc->dir, disc->files, {}, &disc->iso, &log)) << log;
        // A second image whose DATA.AFS is no archive.
        TempDir* d2 = new TempDir;
        std::string tree = *d2 / "tree";
        ASSERT_EQ(run_tool({"mkdir", "-p", tree}), 0);
        FILE* f = std::fopen((tree + "/DATA.AFS").c_str(), "wb");
        std::fputs("not an archive at all", f);
        std::fclose(f);
        disc->broken_iso = *d2 / "broken.iso";
        ASSERT_TRUE(make_iso(tree, disc->broken_iso, &log)) << log;
    }
    void SetUp() override {
        DiscFixture::SetUp();
        if (!disc) GTEST_SKIP() << "xorriso is missing";
        start(disc->iso);
    }

    s32 regist(u32 file, u32 kind, u32 dest = DISC_TO_FIFO) {
        return call<s32>(c, 0, _DISC_RegistReadFile, file, kind, dest);
    }
    s32 endchk(s32 h) { return call<s32>(c, 0, DISC_ReadEndChk, h); }
    s32 cancel(s32 h) { return call<s32>(c, 0, DISC_ReadCancel, h); }
    s32 cancelchk(s32 h) { return call<s32>(c, 0, DISC_CancelChk, h); }
    // The record that holds handle h.
    u32 rec(s32 h) {
        for (u32 i = 0; i < DISC_READ_REQS; i++)
            if (Q::file.get(c, disc_req(i)) != DISC_FREE && Q::handle.get(c, disc_req(i)) == h) return disc_req(i);
        return 0;
    }
    // (read state, conversion state, cancel state) of handle h.
    std::tuple<int, int, int> triple(s32 h) {
        u32 r = rec(h);
        return {Q::readStat.get(c, r), Q::convStat.get(c, r), Q::cancelStat.get(c, r)};
    }
    s32 poll(s32 h, int frames = 10) {
        for (int i = 0; i < frames; i++) {
            frame();
            if (s32 r = endchk(h)) return r;
        }
        return 0;
    }
    s8 closes(u32 key) { return FIFO_Block::closeCount.get(c, fifo_record((u32)call<s32>(c, 0, FIFO_GetHandle, key))); }
    // A block under `key` holding `bytes`.
    void put_block(u32 key, const std::string& bytes) {
        s32 id = call<s32>(c, 0, FIFO_GetMemory, key, (u32)bytes.size());
        ASSERT_GE(id, 0);
        u32 at = call<u32>(c, 0, FIFO_GetAddress, id);
        for (size_t i = 0; i < bytes.size(); i++) wr8(c, at + (u32)i, (u8)bytes[i]);
    }
};

TEST_F(DiscRead, StartLoadsThePartitionAndClearsTheTables) {
    EXPECT_EQ(ld<u16>(c, DISC_PartitionTbl), NFILES);
    EXPECT_EQ(rd32(c, DISC_PartitionTbl + 4 + 8), NFILES);
    for (u32 i = 0; i < NFILES; i++)
        EXPECT_EQ(disc_file_sectors(c, i), (SIZES[i] + 2047) / 2048) << "file " << i;
    // Every number below the count is in partition 0 and stays what it is;
    // the count and beyond are refused with both outputs unchanged.
    constexpr u32 FILE_AT = 0x100000, PT_AT = 0x100004;
    for (u32 f : {0u, 7u, NFILES - 1, NFILES, 0xFFFFu}) {
        wr16(c, FILE_AT, f);
        wr8(c, PT_AT, 0x5A);
        s32 r = call<s32>(c, 0, DISC_GetPtId, FILE_AT, PT_AT);
        EXPECT_EQ(r, f < NFILES ? 0 : -1) << f;
        EXPECT_EQ(rd16(c, FILE_AT), f);
        EXPECT_EQ(rd8(c, PT_AT), f < NFILES ? 0u : 0x5Au);
    }
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        EXPECT_EQ(Q::file.get(c, disc_req(i)), DISC_FREE);
        EXPECT_EQ(Q::handle.get(c, disc_req(i)), -1);
        EXPECT_EQ(DISC_HandleTbl.get(c, i), 0);
    }
    for (u32 i = 0; i < DISC_HELD_SRCS; i++) {
        EXPECT_EQ(H::file.get(c, disc_held(i)), DISC_FREE);
        EXPECT_EQ(H::count.get(c, disc_held(i)), 0);
    }
    EXPECT_EQ(DISC_MaxReadNum.get(c), 10);
    for (u32 s = 0; s < DISC_STREAM_SLOTS; s++) {
        EXPECT_EQ(DISC_StreamSlot::number.get(c, disc_slot(s)), DISC_FREE);
        EXPECT_EQ(DISC_StreamSlot::player.get(c, disc_slot(s)), 0u);
    }
    EXPECT_EQ(DISC_MasterVolume.get(c), 0);
    EXPECT_EQ(DISC_MaxStreamNo.get(c), 2);
    // The handler counts each vertical blank once.
    vblanks(3);
    EXPECT_EQ(DISC_VsyncCnt.get(c), 3u);
}

TEST_F(DiscRead, AnArchiveThatCannotBeLoadedStopsTheStartWithAMessage) {
    for (const char* name : {"\\MISSING.AFS;1", ""}) {
        cri_adx_reset();
        put_text(ARC_NAME, name);
        StderrCapture err;
        EXPECT_THROW(call(c, 0, DISC_SysInit), GameStop) << name;
        EXPECT_NE(err.text().find("AFS archive (partition 0) could not be loaded"), std::string::npos) << err.text();
    }
    cri_adx_reset();
    put_text(ARC_NAME, "\\DATA.AFS;1");
    ASSERT_EQ(cdvd_open(disc->broken_iso.c_str()), 0);
    EXPECT_THROW(call(c, 0, DISC_SysInit), GameStop);
}

TEST_F(DiscRead, EveryFileLandsByteExactUnderItsKeyAndARereadMakesNoDiscRead) {
    for (u32 k = 0; k < NFILES; k++) {
        s32 h = regist(k, 2);
        ASSERT_GE(h, 0);
        ASSERT_EQ(poll(h), 1) << "file " << k;
        EXPECT_EQ(block_data(k, (u32)SIZES[k]), disc->files[k]) << "file " << k;
    }
    u64 sectors = cri_adx_sectors_read();
    for (u32 k = 0; k < NFILES; k += 3) {
        s32 h = regist(k, 2);
        frame();
        EXPECT_EQ(triple(h), std::make_tuple(3, 2 * 0, 0));  // found held: read state 3 without a read
        EXPECT_EQ(endchk(h), 1);
    }
    EXPECT_EQ(cri_adx_sectors_read(), sectors);
}

TEST_F(DiscRead, JoinedRequestsShareOneReadAndOthersGetTheirOwnRecord) {
    s32 a = regist(5, 2), b = regist(5, 2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Q::refs.get(c, rec(a)), 2);
    u64 before = cri_adx_sectors_read();
    frame();  // the read starts and the server carries it out
    frame();  // the wait pass sees it ended
    EXPECT_EQ(cri_adx_sectors_read() - before, (SIZES[5] + 2047) / 2048);
    EXPECT_EQ(closes(5), 2);  // kind 2: one hold a reference
    // Another kind or destination is a second record; cancelling either gives
    // up the caller's hold and marks it while the other goes on.
    s32 other_kind = regist(5, 10), other_dest = regist(5, 2, 0x100000);
    EXPECT_NE(other_kind, a);
    EXPECT_NE(other_dest, a);
    EXPECT_NE(other_kind, other_dest);
    EXPECT_EQ(cancel(other_kind), 1);
    EXPECT_EQ(std::get<2>(triple(other_kind)), DISC_CN_REF);
    EXPECT_EQ(cancel(a), 1);
    EXPECT_EQ(std::get<2>(triple(a)), DISC_CN_REF);
    EXPECT_EQ(Q::refs.get(c, rec(a)), 1);
}

TEST_F(DiscRead, TheEleventhRequestAndHandleTenAreRefused) {
    for (u32 i = 0; i < 10; i++) EXPECT_EQ(regist(i, 2), (s32)i);
    EXPECT_EQ(regist(10, 2), -1);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistFileNum), 10);
    call(c, 0, DISC_DelReadReq, 3);
    // Handle 10 passes the range check but no record holds it; 11 stops.
    EXPECT_EQ(endchk(10), -1);
    EXPECT_EQ(cancel(10), -1);
    EXPECT_EQ(cancelchk(10), 1);
    EXPECT_EQ(cancelchk(3), 1);
    for (GuestFn fn : {DISC_ReadEndChk, DISC_ReadCancel, DISC_CancelChk}) EXPECT_THROW(call(c, 0, fn, 11), GameStop);
    EXPECT_THROW(call(c, 0, DISC_ReadEndChk, -1), GameStop);
}

TEST_F(DiscRead, SmallOperationsAtTheirEdges) {
    EXPECT_EQ(call<s32>(c, 0, DISC_GetFifoId, 26000), 52000);
    EXPECT_EQ(call<s32>(c, 0, DISC_GetFifoId, 26001), -1);
    EXPECT_EQ(call<s32>(c, 0, DISC_GetFifoId, 7), 26007);
    EXPECT_EQ(call<s32>(c, 0, DISC_SetMaxReadNum, 3), 0);
    for (s32 n : {0, 11, -1}) EXPECT_EQ(call<s32>(c, 0, DISC_SetMaxReadNum, n), -1);
    EXPECT_EQ(DISC_MaxReadNum.get(c), 3);
    // The registered-address values name no mapped memory: ordinary.
    for (u32 d : {0xFFFFFFF0u, 0xFFFFFFF1u, 0u, 0x100000u, DISC_TO_FIFO}) EXPECT_EQ(call<s32>(c, 0, DISC_RegistAdrNo, d), -1);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistAdr, 0x200000), 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistAdr, 0x300000), -1);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistAdr_FlagHenko, 0, 1), 1);
    EXPECT_EQ(call<u32>(c, 0, DISC_GetRegistAdr, 0), 0x200000u);
    call(c, 0, DISC_FreeRegistAdr, 0);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistAdr_FlagHenko, 0, 1), -1);
    // Classes from the game's table; kinds 0 and 13..15 are outside it.
    struct { u32 kind; s32 cls; } classes[] = {{4, 0}, {12, 0}, {2, 1}, {0x32, 1}, {10, 1}, {1, 2}, {0, -1}, {13, -1}, {15, -1}};
    for (auto& k : classes) EXPECT_EQ(call<s32>(c, 0, DISC_GetReadClass, k.kind), k.cls) << k.kind;
}

TEST_F(DiscRead, MaximumReadsInFlightHoldTheRestBack) {
    call(c, 0, DISC_SetMaxReadNum, 2);
    s32 h[4];
    for (u32 i = 0; i < 4; i++) h[i] = regist(i, 2);
    call(c, 0, DISC_ReadStep);
    EXPECT_EQ(DISC_ReadNum.get(c), 2);
    EXPECT_EQ(std::get<0>(triple(h[1])), DISC_RD_READING);
    EXPECT_EQ(std::get<0>(triple(h[2])), DISC_RD_WAIT);
    for (s32 x : h) EXPECT_EQ(poll(x), 1);
}

TEST_F(DiscRead, PackingMovesLaterRecordsUpAndKeepsTheirHandles) {
    s32 a = regist(0, 2), b = regist(1, 2), d = regist(2, 2);
    frame();
    frame();
    EXPECT_EQ(endchk(b), 1);  // frees record 1
    EXPECT_EQ(Q::file.get(c, disc_req(1)), DISC_FREE);
    EXPECT_EQ(DISC_ReqChanged.get(c), 1);
    frame();
    EXPECT_EQ(DISC_ReqChanged.get(c), 0);
    EXPECT_EQ(Q::file.get(c, disc_req(1)), 2);
    EXPECT_EQ(Q::handle.get(c, disc_req(1)), d);
    EXPECT_EQ(Q::file.get(c, disc_req(2)), DISC_FREE);
    EXPECT_EQ(Q::handle.get(c, disc_req(2)), -1);
    // A new request takes the freed handle, in the first free record.
    EXPECT_EQ(regist(3, 2), b);
    EXPECT_EQ(Q::handle.get(c, disc_req(2)), b);
    EXPECT_EQ(endchk(a), 1);
    EXPECT_EQ(endchk(d), 1);
}

TEST_F(DiscRead, FinalDataAlreadyHeldCompletesWithoutReadingAndJoinersTakeHolds) {
    put_block(6 + DISC_FINAL_KEY, "final");
    u64 before = cri_adx_sectors_read();
    s32 h = regist(6, 4);
    frame();
    EXPECT_EQ(triple(h), std::make_tuple(3, 2, 0));
    EXPECT_EQ(closes(6 + DISC_FINAL_KEY), 1);
    EXPECT_EQ(regist(6, 4), h);
    EXPECT_EQ(closes(6 + DISC_FINAL_KEY), 2);
    EXPECT_EQ(cri_adx_sectors_read(), before);
    // Cancelling one of the two references gives its hold back.
    EXPECT_EQ(cancel(h), 1);
    EXPECT_EQ(closes(6 + DISC_FINAL_KEY), 1);
    EXPECT_EQ(endchk(h), 1);
    EXPECT_EQ(rec(h), 0u);
    // Kind 12 ends as soon as the data is held, without a hold.
    s32 k12 = regist(6, 12);
    frame();
    EXPECT_EQ(rec(k12), 0u);
    EXPECT_EQ(closes(6 + DISC_FINAL_KEY), 1);
}

// A cancel of a request whose file another request also holds gives up the
// caller's hold and frees the record: ten in a row leave the queue usable,
// and the other request goes on with the file.
TEST_F(DiscRead, CancelsOfASharedFileFreeTheirRecords) {
    s32 a = regist(3, 2);
    for (u32 i = 0; i < DISC_READ_REQS; i++) {
        s32 h = regist(3, 4, 0x200000 + 0x1000 * i);
        ASSERT_GE(h, 0) << i;
        EXPECT_EQ(cancel(h), 1);
        EXPECT_EQ(cancelchk(h), 0);  // under way while the record stands
        frame();
        EXPECT_EQ(rec(h), 0u) << i;
        EXPECT_EQ(cancelchk(h), 1);
    }
    EXPECT_EQ(poll(a), 1);
    EXPECT_EQ(block_data(3, (u32)SIZES[3]), disc->files[3]);
}

// Reads that the expansion step finishes: a stored file lands at its own
// size (the rest of its last sector does not overrun the destination), and
// a file of 0 bytes ends without a transfer, its final data a block of one
// unit under its key.
TEST_F(DiscRead, StoredFilesAreCopiedAtTheirOwnSizeAndEmptyOnesEndWithoutATransfer) {
    auto expand = [&](s32 h) {
        for (int i = 0; i < 10; i++) {
            frame();
            call(c, 0, DISC_TenkaiStep);
            if (s32 r = endchk(h)) return r;
        }
        return 0;
    };
    constexpr u32 DEST = 0x300000;
    for (u32 i = 0; i < 2048; i++) wr8(c, DEST + i, 0xEE);
    EXPECT_EQ(expand(regist(0, 4, DEST)), 1);
    std::string got(2048, '\0');
    for (u32 i = 0; i < 2048; i++) got[i] = (char)rd8(c, DEST + i);
    EXPECT_EQ(got.substr(0, SIZES[0]), disc->files[0]);
    EXPECT_EQ(got.substr(SIZES[0]), std::string(2048 - SIZES[0], '\xEE'));

    EXPECT_EQ(expand(regist(14, 4)), 1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 14 + DISC_FINAL_KEY, 0), 1);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 14, 0), 1);
    EXPECT_EQ(DISC_ReadNum.get(c), 0);
}

TEST_F(DiscRead, AReclaimedFinalBlockSendsTheRequestBack) {
    put_block(7 + DISC_FINAL_KEY, "final");
    s32 h = regist(7, 4);
    frame();
    ASSERT_EQ(triple(h), std::make_tuple(3, 2, 0));
    // Block memory gives the final block up before the caller polls.
    s32 id = call<s32>(c, 0, FIFO_GetHandle, 7 + DISC_FINAL_KEY);
    call(c, 0, FIFO_OpenMemory, id);
    call(c, 0, FIFO_FreeMemory, id);
    EXPECT_EQ(endchk(h), 0);
    EXPECT_EQ(triple(h), std::make_tuple(1, 0, 0));  // no source either: read again
    frame();
    frame();
    EXPECT_EQ(triple(h), std::make_tuple(3, 0, 0));  // read; waits for the expansion pass
    EXPECT_EQ(block_data(7, (u32)SIZES[7]), disc->files[7]);
    // With the source still held only the conversion is undone.
    put_block(7 + DISC_FINAL_KEY, "again");
    st<u8>(c, rec(h) + 6, DISC_CV_READY);
    id = call<s32>(c, 0, FIFO_GetHandle, 7 + DISC_FINAL_KEY);
    call(c, 0, FIFO_FreeMemory, id);
    EXPECT_EQ(endchk(h), 0);
    EXPECT_EQ(triple(h), std::make_tuple(3, 0, 0));
}

TEST_F(DiscRead, TheReserveHoldsAReadBackAndAFileAboveTheBudgetIsTried) {
    // Lock all but 0x380000 + 4 KiB of reclaimable memory away: a 5000-byte
    // file (6144 bytes read) would leave no more than the reserve.
    u32 budget = call<u32>(c, 0, FIFO_KaihoKanoSize);
    s32 filler = call<s32>(c, 0, FIFO_GetMemory, 50000, budget - 0x380000 - 4096);
    ASSERT_GE(filler, 0);
    call(c, 0, FIFO_LockMemory, filler);
    s32 h = regist(1, 2);
    frame();
    EXPECT_EQ(triple(h), std::make_tuple(1, 0, 0));
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 1, 0), -1);
    // Nearly everything locked: the file is above the whole budget, the
    // difference wraps and the block is asked for (and not had).
    s32 rest = call<s32>(c, 0, FIFO_GetMemory, 50001, call<u32>(c, 0, FIFO_KaihoKanoSize) - 2048);
    ASSERT_GE(rest, 0);
    call(c, 0, FIFO_LockMemory, rest);
    frame();
    EXPECT_EQ(triple(h), std::make_tuple(1, 0, 0));
    EXPECT_EQ(Q::size.get(c, rec(h)), 6144u);  // stored by the attempt
    // Memory back: the read goes ahead.
    for (s32 id : {filler, rest}) call(c, 0, FIFO_UnLockMemory, id), call(c, 0, FIFO_FreeMemory, id);
    EXPECT_EQ(poll(h), 1);
    EXPECT_EQ(block_data(1, (u32)SIZES[1]), disc->files[1]);
}

TEST_F(DiscRead, AReadErrorIsClosedAndTriedAgain) {
    s32 h = regist(5, 2);
    cri_adx_fail_reads(2);
    frame();  // started and failed at the server
    call(c, 0, DISC_CancelStep);
    call(c, 0, DISC_ReadWaitStep);
    EXPECT_EQ(triple(h), std::make_tuple(1, 0, 0));
    EXPECT_EQ(DISC_ReadNum.get(c), 0);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 5, 0), -1);  // the block is freed
    EXPECT_EQ(poll(h, 5), 1);
    EXPECT_EQ(block_data(5, (u32)SIZES[5]), disc->files[5]);
}

// An image cut inside file 5: the start says so and goes on, a file before
// the cut reads as before, and file 5's read fails at the server as a read
// error, logged once with its sector while the disc layer's own error path
// closes it and queues it again each frame.
TEST_F(DiscRead, ATruncatedImageGivesItsMessageAndReadErrorsPastTheCut) {
    u32 arc = 0, arc_size = 0;
    ASSERT_TRUE(cdvd_find("\\DATA.AFS;1", &arc, &arc_size));
    std::string afs = afs_build(disc->files);
    u32 off5 = 0;
    std::memcpy(&off5, &afs[8 + 8 * 5], 4);
    std::string whole = read_file(disc->iso);
    size_t cut = (size_t)arc * 2048 + off5 + 3 * 2048 + 7;
    ASSERT_LT(cut, whole.size());
    std::string cut_iso = disc->dir / "cut.iso";
    write_file(cut_iso, whole.substr(0, cut));
    cri_adx_reset();
    std::string log;
    {
        StderrCapture err;
        start(cut_iso);
        log = err.text();
    }
    EXPECT_NE(log.find("bytes shorter than its volume: is it truncated?"), std::string::npos) << log;
    s32 early = regist(1, 2);
    EXPECT_EQ(poll(early), 1);
    EXPECT_EQ(block_data(1, (u32)SIZES[1]), disc->files[1]);

    s32 h = regist(5, 2);
    {
        StderrCapture err;
        EXPECT_EQ(poll(h, 6), 0);
        log = err.text();
    }
    EXPECT_EQ(triple(h), std::make_tuple(1, 0, 0));  // queued again
    EXPECT_EQ(DISC_ReadNum.get(c), 0);
    const std::string line = "read error at sector " + std::to_string(arc + off5 / 2048) +
                             " (35 sectors), past the end of the disc image";
    size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;  // once, not every try
}

TEST_F(DiscRead, ACancelMidReadStopsTheReadAndFreesItsBlock) {
    s32 h = regist(5, 2);
    call(c, 0, DISC_ReadStep);
    ASSERT_EQ(std::get<0>(triple(h)), DISC_RD_READING);
    EXPECT_EQ(cancel(h), 1);
    EXPECT_EQ(cancelchk(h), 0);
    call(c, 0, DISC_CancelStep);
    EXPECT_EQ(std::get<2>(triple(h)), DISC_CN_STOPPING);
    EXPECT_EQ(regist(5, 2), -1);  // the file is being cancelled
    call(c, 0, ADXM_ExecMain);
    call(c, 0, DISC_CancelStep);
    EXPECT_EQ(rec(h), 0u);
    EXPECT_EQ(DISC_ReadNum.get(c), 0);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 5, 0), -1);
    EXPECT_EQ(cancelchk(h), 1);
    // Cancels before the read and after it.
    s32 w = regist(4, 2);
    cancel(w);
    frame();
    EXPECT_EQ(rec(w), 0u);
    EXPECT_EQ(call<s32>(c, 0, FIFO_CheckID, 4, 0), -1);
    s32 held = regist(3, 4);
    frame();
    frame();
    ASSERT_EQ(triple(held), std::make_tuple(3, 0, 0));
    EXPECT_EQ(closes(3), 1);
    cancel(held);
    frame();
    EXPECT_EQ(rec(held), 0u);
    EXPECT_EQ(closes(3), 0);  // cached without a hold
}

TEST_F(DiscRead, HeldSourceCountsGrowByCompletionAndAreSpentByExpansions) {
    s32 a = regist(8, 2), b = regist(9, 2);
    EXPECT_EQ(poll(a), 1);
    EXPECT_EQ(endchk(b), 1);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistReadOnly, 8), 0);
    EXPECT_EQ(H::file.get(c, disc_held(0)), 8);
    EXPECT_EQ(H::count.get(c, disc_held(0)), 2);
    EXPECT_EQ(H::file.get(c, disc_held(1)), 9);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistTenkai, 12, 0, DISC_TO_FIFO), -2);  // no entry: nothing changes
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistTenkai, 8, 1, DISC_TO_FIFO), 0);   // drop one
    s32 t = call<s32>(c, 0, DISC_RegistTenkai, 8, 0, DISC_TO_FIFO);       // register one
    EXPECT_GE(t, 0);
    EXPECT_EQ(Q::kind.get(c, rec(t)) & 0xF, 4);
    // The entry is gone and 9's moves up.
    EXPECT_EQ(H::file.get(c, disc_held(0)), 9);
    EXPECT_EQ(H::file.get(c, disc_held(1)), DISC_FREE);
    frame();
    EXPECT_EQ(triple(t), std::make_tuple(3, 0, 0));  // the source is held: no read
    // A full table refuses a read-and-hold registration and a finished
    // kind-2 read keeps its reference.
    s32 late = regist(10, 2);
    frame();
    frame();
    for (u32 f = 100; f < 119; f++) call(c, 0, DISC_RegistReadOnly, f);
    EXPECT_EQ(call<s32>(c, 0, DISC_RegistReadOnly, 200), -1);
    EXPECT_EQ(regist(11, 2), -1);
    EXPECT_EQ(endchk(late), -2);
    EXPECT_NE(rec(late), 0u);
}

}  // namespace
