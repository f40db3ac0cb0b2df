// The expansion step over real block memory, with read requests whose raw
// data the test put where a finished read leaves it (a block under the file
// number, kept once): stored and packed files, a destination without room,
// the frame's output limit, cancelled and not-served requests, kind 12,
// an empty output; and the disc pass's packing after a freed request.
#include "support/game/main/lib/disc_fixture.h"
#include "support/game/main/core/packed_ref.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/disc.h"
#include "game/main/core/packed.h"
#include "game/main/core/sys_block.h"

namespace {

using Q = DISC_ReadReq;
using B = FIFO_Block;
using packed_ref::Bytes;

constexpr u32 MAGICS = 0x285B00, FIXED_DEST = 0x300000;

class DiscPass : public DiscFixture {
protected:
    void SetUp() override {
        DiscFixture::SetUp();
        put_text(MAGICS + 0, "ZERO");
        put_text(MAGICS + 8, "RUNL");
        put_text(MAGICS + 16, "SLID");
        for (u32 m = 0; m < 3; m++) DISC_PackMagicTbl.set(c, m, MAGICS + 8 * m);
        for (u32 i = 0; i < DISC_READ_REQS; i++) {
            for (u32 b = 0; b < 20; b += 4) wr32(c, disc_req(i) + b, 0);
            Q::file.set(c, disc_req(i), DISC_FREE);
            Q::handle.set(c, disc_req(i), -1);
        }
        DISC_ReqChanged.set(c, 0);
    }
    // Raw data of file n as a finished read leaves it: a block under key n,
    // kept once, `room` bytes (the sectors read).
    void raw(u32 n, const Bytes& data, u32 room = 0) {
        if (room == 0) room = ((u32)data.size() + 2047) / 2048 * 2048;
        s32 id = call<s32>(c, 0, FIFO_GetMemory, n, room);
        ASSERT_GE(id, 0);
        u32 at = call<u32>(c, 0, FIFO_GetAddress, id);
        for (size_t i = 0; i < data.size(); i++) wr8(c, at + (u32)i, data[i]);
        call(c, 0, FIFO_CloseMemory, id);
    }
    void request(u32 i, u32 n, u8 kind, u32 dest, u32 size, u8 refs = 1, u8 cancel = 0) {
        u32 r = disc_req(i);
        Q::file.set(c, r, (u16)n);
        Q::handle.set(c, r, (s8)i);
        Q::refs.set(c, r, refs);
        Q::kind.set(c, r, kind);
        Q::readStat.set(c, r, DISC_RD_HELD);
        Q::convStat.set(c, r, DISC_CV_NONE);
        Q::cancelStat.set(c, r, cancel);
        Q::dest.set(c, r, dest);
        Q::size.set(c, r, size);
        DISC_HandleTbl.set(c, i, 1);
    }
    s32 step() { return call<s32>(c, 0, DISC_TenkaiStep); }
    u8 conv(u32 i) { return Q::convStat.get(c, disc_req(i)); }
    bool held(u32 key) { return call<s32>(c, 0, FIFO_CheckID, key, 0) == 1; }
    u32 rec(u32 key) { return fifo_record((u32)call<s32>(c, 0, FIFO_GetHandle, key)); }
    s32 closes(u32 key) { return B::closeCount.get(c, rec(key)); }
    s32 locks(u32 key) { return B::lockCount.get(c, rec(key)); }
    Bytes at(u32 addr, size_t n) {
        Bytes v(n);
        for (size_t i = 0; i < n; i++) v[i] = (u8)rd8(c, addr + (u32)i);
        return v;
    }
    Bytes final_data(u32 n, size_t size) {
        return at(call<u32>(c, 0, FIFO_GetAddress, call<s32>(c, 0, FIFO_GetHandle, n + DISC_FINAL_KEY)), size);
    }
};

TEST_F(DiscPass, StoredAndPackedFilesReachTheirDestinations) {
    Bytes plain = packed_ref::sample(4096, 1);
    plain[0] = 'N', plain[1] = 'O', plain[2] = 'P', plain[3] = 'E';
    raw(100, plain);
    request(0, 100, 4, FIXED_DEST, 4096);

    Bytes d = packed_ref::sample(20000, 2);
    raw(101, packed_ref::zero_run(d));
    request(1, 101, 4, DISC_TO_FIFO, 0x3000, 2);
    Bytes e = packed_ref::sample(9000, 3);
    raw(102, packed_ref::run_length(e));
    request(2, 102, 4, DISC_TO_FIFO, 0x3000);
    Bytes g = packed_ref::sample(30000, 4);
    raw(103, packed_ref::sliding_window(g));
    request(3, 103, 4, DISC_TO_FIFO, 0x3000);

    // Not served: a plain read (class 1) and a request still reading.
    raw(104, plain);
    request(4, 104, 2, DISC_TO_FIFO, 4096);
    raw(105, plain);
    request(5, 105, 4, DISC_TO_FIFO, 4096);
    Q::readStat.set(c, disc_req(5), DISC_RD_READING);

    EXPECT_EQ(step(), 0);
    // The stored file is copied with its request's size, header included.
    EXPECT_EQ(at(FIXED_DEST, 4096), plain);
    EXPECT_EQ(final_data(101, d.size()), d);
    EXPECT_EQ(final_data(102, e.size()), e);
    EXPECT_EQ(final_data(103, g.size()), g);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(conv(i), DISC_CV_READY) << i;
    EXPECT_EQ(conv(4), DISC_CV_NONE);
    EXPECT_EQ(conv(5), DISC_CV_NONE);
    EXPECT_FALSE(held(104 + DISC_FINAL_KEY));
    // The output is kept once a reference and unlocked; the raw data given up.
    EXPECT_EQ(closes(101 + DISC_FINAL_KEY), 2);
    EXPECT_EQ(closes(102 + DISC_FINAL_KEY), 1);
    EXPECT_EQ(locks(101 + DISC_FINAL_KEY), 0);
    for (u32 n = 100; n <= 103; n++) EXPECT_EQ(closes(n) + locks(n), 0) << n;
    EXPECT_EQ(closes(104), 1);
    // A second step finds nothing left to do.
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(closes(101 + DISC_FINAL_KEY), 2);
}

TEST_F(DiscPass, AnOutputWithoutRoomWaitsWithItsRawDataKept) {
    Bytes d(0x300000, 0);
    raw(200, packed_ref::zero_run(d));
    request(0, 200, 4, DISC_TO_FIFO, 0x800);
    // A locked work area leaves less than the output's 3 MiB.
    s32 filler = call<s32>(c, 0, FIFO_GetMemory, 0xD804u, FIFO_SIZE - 0x200000);
    ASSERT_GE(filler, 0);
    call(c, 0, FIFO_LockMemory, filler);
    for (int frame = 0; frame < 3; frame++) {
        EXPECT_EQ(step(), 0);
        EXPECT_EQ(conv(0), DISC_CV_NONE);
        EXPECT_EQ(closes(200), 1);
        EXPECT_FALSE(held(200 + DISC_FINAL_KEY));
    }
    call(c, 0, FIFO_UnLockMemory, filler);
    call(c, 0, FIFO_FreeMemory, filler);
    EXPECT_EQ(step(), 1);  // 3 MiB of output passes the frame's limit
    EXPECT_EQ(conv(0), DISC_CV_READY);
    EXPECT_EQ(final_data(200, 64), Bytes(64, 0));
}

TEST_F(DiscPass, TheFrameLimitStopsAfterTheFileThatPassesIt) {
    const u32 MiB = 0x100000;
    Bytes big[3];
    for (u32 i = 0; i < 3; i++) {
        big[i] = packed_ref::sample(i < 2 ? MiB : 1000, 10 + i);
        raw(300 + i, packed_ref::sliding_window(big[i]));
        request(i, 300 + i, 4, DISC_TO_FIFO, MiB + 0x10000);
    }
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(conv(0), DISC_CV_READY);
    EXPECT_EQ(conv(1), DISC_CV_READY) << "1 MiB is under the limit: the second file is expanded too";
    EXPECT_EQ(conv(2), DISC_CV_NONE);
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(conv(2), DISC_CV_READY);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(final_data(300 + i, big[i].size()), big[i]) << i;
}

TEST_F(DiscPass, CancelledKindTwelveAndEmptyOutputs) {
    Bytes d = packed_ref::sample(5000, 5);
    Bytes file = packed_ref::run_length(d);
    raw(400, file);
    request(0, 400, 4, DISC_TO_FIFO, 0x2000, 1, DISC_CN_ASKED);
    raw(401, file);
    request(1, 401, 4, DISC_TO_FIFO, 0x2000, 1, DISC_CN_REF);
    raw(402, file);
    request(2, 402, 12, DISC_TO_FIFO, 0x2000, 3);
    // A packed file of no bytes still gets its (one-unit) block.
    raw(403, packed_ref::sliding_window({}));
    request(3, 403, 4, DISC_TO_FIFO, 0x800);

    EXPECT_EQ(step(), 0);
    EXPECT_EQ(conv(0), DISC_CV_NONE) << "a cancelled request is never expanded";
    EXPECT_FALSE(held(400 + DISC_FINAL_KEY));
    EXPECT_EQ(conv(1), DISC_CV_READY);
    // Kind 12: the request is freed at once, its output left open under the key.
    EXPECT_EQ(Q::file.get(c, disc_req(2)), DISC_FREE);
    EXPECT_EQ(DISC_ReqChanged.get(c), 1);
    EXPECT_TRUE(held(402 + DISC_FINAL_KEY));
    EXPECT_EQ(closes(402 + DISC_FINAL_KEY) + locks(402 + DISC_FINAL_KEY), 0);
    EXPECT_EQ(final_data(402, d.size()), d);
    EXPECT_EQ(conv(3), DISC_CV_READY);
    EXPECT_TRUE(held(403 + DISC_FINAL_KEY));
}

TEST_F(DiscPass, TheDiscPassPacksTheTableAfterAFreedRequest) {
    Bytes d = packed_ref::sample(4000, 6);
    raw(500, packed_ref::zero_run(d));
    request(0, 500, 12, DISC_TO_FIFO, 0x1000);
    raw(501, packed_ref::zero_run(d));
    request(1, 501, 4, DISC_TO_FIFO, 0x1000);
    call(c, 0, DISC_SoundInit);  // the stream steps find no players
    call(c, 0, DISC_Main);
    EXPECT_EQ(Q::file.get(c, disc_req(0)), 501);
    EXPECT_EQ(Q::convStat.get(c, disc_req(0)), DISC_CV_READY);
    EXPECT_EQ(Q::file.get(c, disc_req(1)), DISC_FREE);
    EXPECT_EQ(DISC_ReqChanged.get(c), 0);
}

}  // namespace
