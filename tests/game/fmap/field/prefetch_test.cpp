// The prefetch of the next area: the ring, the one-file-a-frame task, the
// kinds' handling of a finished read, the cancels and the closing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using W = FMAP_SakiyomiWork;

// Guest addresses of the task record and of the work it points to. They lie 0x100 bytes apart.
constexpr u32 REC = 0x1D60000, WORK = 0x1D60100;

// Runs the prefetch against a faked task system, disc and FIFO. A test steers the fakes through
// cached, done, next_req and cancels_over, advances time with frame(), and then checks both the
// ring in guest memory and the recorded calls.
class FieldPrefetchTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        // The work comes from the task heap uncleared.
        for (u32 k = 0; k < W::SIZE; k++) wr8(c, WORK + k, 0xA5);
        // The word at offset 4 of a task record names its work. Since the faked SYS_RgstTask
        // returns REC, the code under test ends up writing to WORK.
        wr32(c, REC + 4, WORK);
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, REC); });
        fake(addr_of::SYS_DelTask);
        // These two fakes make every number traceable: file 600 gets key 26600 and handle 26601,
        // which is the value the tests look for in FIFO_OpenMemory.
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0) + 1); });
        fake(addr_of::FIFO_OpenMemory);
        fake(dll_main_calls.FIFO_CheckID.addr, [this](EeCtx* c) { ret(c, cached.count((s32)arg(c, 0)) ? 1 : -1); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, done); });
        fake(fn(R.FMAP_DISC_RegistReadFile), [this](EeCtx* c) { ret(c, next_req); });
        fake(fn(R.FMAP_DISC_ReadCancelIsEnd), [this](EeCtx* c) { ret(c, cancels_over); });
        for (const Off* o : {&R.FMAP_DISC_CancelInit, &R.FMAP_DISC_CancelMain, &R.FMAP_DISC_ReadCancel}) fake(fn(*o));
        slots = global(R.FMAP_objSlotTbl_hi);
        // 0xFFFF marks a slot as holding no file, so that no registration is refused because of a
        // slot unless a test fills one.
        for (u32 n = 0; n < FMAP_ObjSlot::COUNT; n++) FMAP_ObjSlot::file.set(c, slots + n * FMAP_ObjSlot::SIZE, 0xFFFF);
    }
    void open() { run(R.FMAP_sakiyomi_open); }
    // The casts through u16 zero-extend the arguments, so a negative number would arrive as 0xFFFF
    // and not as a sign-extended word.
    void regist(s16 file, s16 kind) { run(R.FMAP_sakiyomiRegist, {(u32)(u16)file, (u32)(u16)kind}); }
    void frame() { run(R.FMAP_sakiyomiTask); }
    s16 file(u32 i) { return W::file.get(c, WORK, i); }
    s16 req(u32 i) { return W::req.get(c, WORK, i); }
    s32 a(const FakeCall& f, int i) const { return (s32)f.a[i]; }
    std::map<s32, bool> cached;  // FIFO keys already in memory
    // By default a read is still running, request 3 is handed out and no cancel is outstanding.
    s32 done = 0, next_req = 3, cancels_over = 1;
    u32 slots = 0;
};

TEST_F(FieldPrefetchTest, OpeningRegistersTheTaskAndEmptiesTheRingButNotItsKinds) {
    open();
    auto reg = calls_to(addr_of::SYS_RgstTask).at(0);
    EXPECT_EQ(reg.a[0], global(R.FMAP_sakiyomiTaskAddr_hi));
    EXPECT_EQ(reg.a[1], 144u);
    EXPECT_EQ(reg.a[2], 24u);
    EXPECT_EQ(rd32(c, global(R.FMAP_sakiyomiTaskPtr_hi)), REC);
    EXPECT_EQ(W::state.get(c, WORK), 0);
    EXPECT_EQ(calls_to(fn(R.FMAP_DISC_CancelInit)).size(), 1u);
    for (u32 i = 0; i < W::ENTRIES; i++) {
        EXPECT_EQ(file(i), -1);
        EXPECT_EQ(req(i), -1);
        // The kind bytes keep the 0xA5 fill: a kind means nothing while its entry's file is -1.
        EXPECT_EQ((u8)W::kind.get(c, WORK, i), 0xA5);
    }
    EXPECT_EQ(W::next.get(c, WORK), 0);
    EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 0);
}

TEST_F(FieldPrefetchTest, TheRingQueuesEachFileOnceAndDropsTheTwentyFirst) {
    regist(100, 0);  // no prefetch yet: nothing happens
    open();
    // A file that an object slot already holds must not be queued, so entry 0 stays empty after
    // the call below.
    FMAP_ObjSlot::file.set(c, slots + 40 * FMAP_ObjSlot::SIZE, 17400);
    regist(17400, 0);
    EXPECT_EQ(file(0), -1);
    // Files 100 to 120 are 21 requests for 20 entries, so 120 is dropped. The repeat of 100 with
    // kind 3 must not change the kind 1 already stored.
    for (s16 f = 100; f < 121; f++) regist(f, 1);
    regist(100, 3);
    for (u32 i = 0; i < W::ENTRIES; i++) EXPECT_EQ(file(i), (s16)(100 + i));
    EXPECT_EQ(W::kind.get(c, WORK, 0), 1);

    // With next at 5 and entries 5 to 19 taken, a new file goes to entry 0.
    run(R.FMAP_sakiyomiClear);
    W::next.set(c, WORK, 5);
    for (u32 i = 5; i < W::ENTRIES; i++) W::file.set(c, WORK, i, (s16)(200 + i));
    // The search wraps past entry 19 to 0. Only the low byte of the kind is kept: 0x102 is stored
    // as 2.
    regist(300, 0x102);
    EXPECT_EQ(file(0), 300);
    EXPECT_EQ(W::kind.get(c, WORK, 0), 2);
    // Registering leaves the read position where it was.
    EXPECT_EQ(W::next.get(c, WORK), 5);
}

TEST_F(FieldPrefetchTest, AFileAlreadyInMemoryIsDroppedWithoutARead) {
    open();
    cached[500 + 26000] = true;  // kinds 0 and 1 look up the file's FIFO key
    cached[501] = true;          // kinds 2 and 3 the file number
    regist(500, 0);
    regist(501, 3);
    // One frame for each of the two entries.
    frame();
    frame();
    EXPECT_EQ(file(0), -1);
    EXPECT_EQ(file(1), -1);
    EXPECT_TRUE(calls_to(fn(R.FMAP_DISC_RegistReadFile)).empty());
}

TEST_F(FieldPrefetchTest, KindsWarmTheCacheOrHoldTheirData) {
    open();
    regist(600, 0);
    regist(601, 1);
    regist(602, 2);
    regist(603, 3);
    // With reads reported as finished, each of the four frames registers a read and completes it,
    // so four frames serve four entries.
    done = 1;
    for (int n = 0; n < 4; n++) frame();
    auto reads = calls_to(fn(R.FMAP_DISC_RegistReadFile));
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ((std::vector<s32>{a(reads[0], 0), a(reads[0], 1), a(reads[0], 2)}), (std::vector<s32>{600, 4, -1}));
    EXPECT_EQ(a(reads[2], 1), 2);
    // Kinds 0 and 2 let go at once; 1 and 3 stay held.
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 600u + 26001);
    auto tenkai = calls_to(dll_main_calls.DISC_RegistTenkai.addr);
    ASSERT_EQ(tenkai.size(), 1u);
    EXPECT_EQ((std::vector<s32>{a(tenkai[0], 0), a(tenkai[0], 1), a(tenkai[0], 2)}), (std::vector<s32>{602, 1, 0}));
    EXPECT_EQ((std::vector<s16>{file(0), file(1), file(2), file(3)}), (std::vector<s16>{-1, 601, -1, 603}));
    // A request of -2 marks an entry whose read is over but whose data is still held. The file
    // number stays, which is how a later cancel finds it.
    EXPECT_EQ(req(1), -2);
    EXPECT_EQ(req(3), -2);

    // Held entries do not stop the task; their cancel gives the hold up.
    calls.clear();
    frame();
    EXPECT_TRUE(calls_to(addr_of::DISC_ReadEndChk).empty());
    run(R.FMAP_readCancel, {601});
    run(R.FMAP_readCancel, {603});
    // Cancelling a held entry releases it the way its kind's counterpart does at once: 601 through
    // the FIFO like kind 0, 603 through DISC_RegistTenkai like kind 2.
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 601u + 26001);
    EXPECT_EQ(a(calls_to(dll_main_calls.DISC_RegistTenkai.addr).at(0), 0), 603);
    EXPECT_EQ(file(1), -1);
    EXPECT_EQ(req(3), -1);
}

TEST_F(FieldPrefetchTest, APendingEntryHoldsTheTaskUntilItsReadIsRegisteredAndDone) {
    open();
    regist(700, 1);
    regist(701, 0);
    next_req = -1;  // no request free
    frame();
    frame();
    EXPECT_EQ(req(0), -1);
    // Both frames retried file 700. File 701 behind it was not tried, since the task stays on the
    // entry at next.
    EXPECT_EQ(calls_to(fn(R.FMAP_DISC_RegistReadFile)).size(), 2u);
    next_req = (s16)0x0107;  // request 7 in the low byte
    frame();
    // The entry keeps the whole value 0x107, while the end check is asked about 7 alone.
    EXPECT_EQ(req(0), 0x107);
    EXPECT_EQ(a(calls_to(addr_of::DISC_ReadEndChk).back(), 0), 7);
    frame();
    EXPECT_EQ(W::next.get(c, WORK), 0);
    // The read is still running, so the fourth frame only polls: no further registration and no
    // step to the next entry.
    EXPECT_EQ(calls_to(fn(R.FMAP_DISC_RegistReadFile)).size(), 3u);
}

TEST_F(FieldPrefetchTest, ACancelReleasesAReadThatHasJustFinishedAndCancelsOneStillRunning) {
    open();
    for (s32 finished : {1, 0}) {
        calls.clear();
        regist(800, 0);
        // Puts request 9 in place by hand, as if the task had registered the read. No frame runs
        // here, so next stays 0 and the second round reuses entry 0.
        W::req.set(c, WORK, 0, 9);
        done = finished;
        run(R.FMAP_readCancel, {800});
        auto cancels = calls_to(fn(R.FMAP_DISC_ReadCancel));
        if (finished) {
            EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 800u + 26001);
            EXPECT_TRUE(cancels.empty());
        } else {
            EXPECT_TRUE(calls_to(addr_of::FIFO_OpenMemory).empty());
            ASSERT_EQ(cancels.size(), 1u);
            EXPECT_EQ(a(cancels[0], 0), 9);
            EXPECT_EQ(a(cancels[0], 1), 800);
        }
        EXPECT_EQ(file(0), -1);
        EXPECT_EQ(req(0), -1);
    }
}

TEST_F(FieldPrefetchTest, ClosingWhileCancelsRunEndsTheTaskThroughState254) {
    open();
    regist(900, 1);
    // Request 4 counts as running because done is 0, so the close has to cancel it.
    W::req.set(c, WORK, 0, 4);
    cancels_over = 0;
    run(R.FMAP_sakiyomi_close);
    // State 254 means closing but still waiting for cancels. The task must live on in this state,
    // because its frames drive FMAP_DISC_CancelMain.
    EXPECT_EQ(W::state.get(c, WORK), 254);
    EXPECT_EQ(calls_to(fn(R.FMAP_DISC_ReadCancel)).size(), 1u);
    EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 0);
    frame();
    EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 0);
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
    cancels_over = 1;
    frame();
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).at(0).a[0], REC);
    // Both frames ran the cancel step, including the one that found the cancels over and deleted
    // the task.
    EXPECT_EQ(calls_to(fn(R.FMAP_DISC_CancelMain)).size(), 2u);
    EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 1);
    EXPECT_EQ(rd32(c, global(R.FMAP_sakiyomiTaskPtr_hi)), 0u);

    // A close with nothing to wait for ends at once.
    open();
    // cancels_over is still 1 and the ring is empty, so the state goes straight to 255 without a
    // frame in between.
    run(R.FMAP_sakiyomi_close);
    EXPECT_EQ(W::state.get(c, WORK), 255);
    EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 1);
}

TEST_F(FieldPrefetchTest, CloseClearAndCancelsWithoutAPrefetchDoNothing) {
    wr32(c, 4, 0x1D60200);  // what a missing record's work word would name
    // If a call followed a null record, it would take the word at address 4 as its work and write
    // here. The 0x5A fill would show that.
    for (u32 k = 0; k < 0x100; k++) wr8(c, 0x1D60200 + k, 0x5A);
    run(R.FMAP_sakiyomi_close);
    run(R.FMAP_sakiyomiClear);
    run(R.FMAP_readCancelAll);
    run(R.FMAP_readCancel, {5});
    for (u32 k = 0; k < 0x100; k++) ASSERT_EQ(rd8(c, 0x1D60200 + k), 0x5A) << k;
    EXPECT_TRUE(calls.empty());
    // With no prefetch open the answer is 1, so a caller waiting for the end does not hang.
    EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 1);
}

}  // namespace
