// The double buffers of a chain-mode tank: swap, status, the current and
// previous arrays, and the wait for queued DMA.
#include "support/game/main/rw/ptank/ptank_fixture.h"
// (after the fixture)
#include "game/main/rw/ptank/ptank_sky.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using H = RpPTankSkyBufferHeader;

// Builds a tank whose platform record has two buffers of nine arrays, and marks each pointer with
// its origin: 0x1xxxxx for buffer 0, 0x2xxxxx for buffer 1 and 0x9xxxxx for the tank's own locks.
// A returned or stored address then tells which source the code read.
class PTankBufferTest : public PTankFixture {
protected:
    u32 a = 0, d = 0, sky = 0;
    int forced = 0;
    void SetUp() override {
        PTankFixture::SetUp();
        a = bare_tank(&d);
        sky = call<u32>(c, 0, libc::calloc, 1u, S::SIZE);
        D::platformData.set(c, d, sky);
        D::dataFlags.set(c, d, 0x1FF);
        for (s32 b = 0; b < 2; b++)
            for (u32 k = 0; k < 9; k++) st<u32>(c, S::attribute_slot(sky, b, k), 0x100000u * (u32)(b + 1) + 0x100 * k);
        // The nine lock entries start at +84 and are 8 bytes apart, with the pointer first.
        for (u32 k = 0; k < 9; k++) st<u32>(c, d + 84 + 8 * k, 0x900000 + 0x100 * k);
        fake(
            addr_of::_rwDMAForceBufferSwap, [this](EeCtx*) { forced++; }, "_rwDMAForceBufferSwap");
    }
    // The record stores the index of the last buffer, not the count, so two buffers are written as
    // 1.
    void chain(s32 buffers) {
        S::chainMode.set(c, sky, 1);
        S::lastBuffer.set(c, sky, buffers - 1);
    }
    s32 swap() { return call<s32>(c, 0, addr_of::RpPTankAtomicSkySwapFrames, a); }
    s32 status() { return call<s32>(c, 0, addr_of::RpPTankAtomicSkyCurrentBufferStatus, a); }
    u32 prev(u32 flag) { return call<u32>(c, 0, addr_of::RpPTankAtomicSkyGetPreviousBuffer, a, flag); }
    u32 cur(u32 flag) { return call<u32>(c, 0, addr_of::RpPTankAtomicSkyLock, a, flag); }
    void pending(s32 b, s32 n) { H::dmaPending.set(c, S::header(sky, b), n); }
    void wait() { call(c, 0, addr_of::_rpPTankSkyWaitForDispatch, a); }
};

TEST_F(PTankBufferTest, WithoutChainModeNothingMoves) {
    // Buffer 0 is marked busy, yet swap and status still return 1 and wait forces nothing, because
    // chain mode is off.
    pending(0, 3);
    EXPECT_EQ(swap(), 1);
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(S::currentBuffer.get(c, sky), 0);
    EXPECT_EQ(prev(0x4), 0x900300u);  // the lock of size (index 3)
    wait();
    EXPECT_EQ(forced, 0);
}

TEST_F(PTankBufferTest, OneBufferStaysPut) {
    chain(1);
    EXPECT_EQ(swap(), 1);
    EXPECT_EQ(S::currentBuffer.get(c, sky), 0);
    EXPECT_EQ(ld<u32>(c, d + 84), 0x900000u);  // locks untouched
    EXPECT_EQ(prev(0x2), cur(0x2));
    // The array index is not the bit number: flag 0x2 selects index 4, as 0x4 selects 3 and 0x8
    // selects 1.
    EXPECT_EQ(cur(0x2), 0x100400u);
    pending(0, 1);
    EXPECT_EQ(swap(), 0);
    EXPECT_EQ(status(), 0);
}

TEST_F(PTankBufferTest, TwoBuffersAlternateAndABusySwapStillMoves) {
    chain(2);
    // The return value reports whether the new current buffer is idle, not whether the swap took
    // place.
    pending(1, 2);
    EXPECT_EQ(swap(), 0);  // onto buffer 1, still in use
    EXPECT_EQ(S::currentBuffer.get(c, sky), 1);
    for (u32 k = 0; k < 9; k++) EXPECT_EQ(ld<u32>(c, d + 84 + 8 * k), 0x200000u + 0x100 * k) << k;
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(prev(0x1), 0x100000u);
    EXPECT_EQ(swap(), 1);  // back to 0
    EXPECT_EQ(S::currentBuffer.get(c, sky), 0);
    EXPECT_EQ(ld<u32>(c, d + 84 + 8 * 8), 0x100800u);
    EXPECT_EQ(prev(0x100), 0x200800u);
    EXPECT_EQ(cur(0x8), 0x100100u);
}

TEST_F(PTankBufferTest, OtherFlagValuesGiveZero) {
    chain(2);
    // No bit, two bits at once, and the bit just above the highest attribute flag, 0x100.
    for (u32 flag : {0x0u, 0x3u, 0x200u}) {
        EXPECT_EQ(cur(flag), 0u) << flag;
        EXPECT_EQ(prev(flag), 0u) << flag;
    }
}

TEST_F(PTankBufferTest, AlternativeSetLocksForThePreviousArray) {
    chain(2);
    D::platformFlags.set(c, d, 0x10);
    EXPECT_EQ(prev(0x2), 0x900400u);
    // The lock request leaves its mark: the asked flag 0x2 combined with 0x40000000.
    EXPECT_EQ(D::lockFlags.get(c, d), 0x40000002u);
    // Chain mode is on and buffer 0 is busy, but with platform flag 0x10 the wait does not force a
    // swap.
    pending(0, 1);
    wait();
    EXPECT_EQ(forced, 0);
}

TEST_F(PTankBufferTest, WaitForcesTwoSwapsPerBusyBuffer) {
    chain(2);
    wait();
    EXPECT_EQ(forced, 0);
    pending(1, 1);
    wait();
    EXPECT_EQ(forced, 2);
    forced = 0;
    // The fake does not lower the pending counts, so buffer 1 is still busy from before: two
    // buffers at two swaps each give 4. The count of 5 makes no difference.
    pending(0, 5);
    wait();
    EXPECT_EQ(forced, 4);
}
