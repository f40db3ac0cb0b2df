// The driver's DMA manager: block layout and ownership, handler install and
// unwinding, packet reservations and GIF sections in the scratchpad halves,
// closing and the pending entry, high blocks, image uploads, the reference
// ring, and the kick over a recording DMA controller.
#include <atomic>
#include <cstring>
#include <thread>

#include "support/game/main/rw/late_status.h"
#include "support/game/main/rw/ps2/sky_fixture.h"
#include "game/main/lib/sce.h"
#include "runtime/dma/dmac.h"
#include "runtime/dma/vif.h"
#include "runtime/ee/kernel.h"
#ifndef _WIN32
#include "support/tools/thread_switches.h"
#endif

namespace {

// What the channels were handed, in order: (channel, guest address, quadwords).
struct Xfer {
    int ch;
    u32 addr, qwc;
    // Lets a whole recorded transfer list be compared with the expected one in a single check.
    bool operator==(const Xfer&) const = default;
};
// Found by gtest when a comparison fails, so addresses print in hex next to the channel and the
// count.
std::ostream& operator<<(std::ostream& o, const Xfer& x) {
    return o << "ch" << x.ch << " " << std::hex << x.addr << std::dec << " x" << x.qwc;
}
// Global because the hooks are plain functions with no context argument; SetUp empties it before
// each test.
std::vector<Xfer> xfers;
// Turns a host pointer back into a guest address: scratchpad bytes map to 0x70000000 and up, and
// any other pointer is taken as an offset into main RAM.
u32 guest_of(const u8* p) {
    if (p >= rt_spr && p < rt_spr + RT_SPR_SIZE) return 0x70000000u | (u32)(p - rt_spr);
    return (u32)(p - rt_ram);
}
void rec_vif1(const u8* p, u32 q) { xfers.push_back({1, guest_of(p), q}); }
void rec_gif(const u8* p, u32 q) { xfers.push_back({2, guest_of(p), q}); }
// Reports the packet as ended and all q quadwords as taken, so the controller has nothing left to
// resend.
u32 rec_gif_packet(const u8* p, u32 q, int* ended) {
    xfers.push_back({2, guest_of(p), q});
    *ended = 1;
    return q;
}
void rec_tag(int, const u32*) {}
void rec_path2(const u8* p, u32 q) {
    u32 w;
    // Copied out with memcpy, which needs no alignment of p.
    std::memcpy(&w, p, 4);
    xfers.push_back({'2', w, q});  // PATH2 data: its first word stands for the address
}
void rec_vu(int, int, u32) {}

// Fixture for the DMA manager. A test opens the manager, reserves a packet with vif() or gif(),
// fills it with write(), then closes it and inspects the queue entries and the main-memory image.
// Staged data sits in the scratchpad until a flush, so tests call _rwDMAFreeSPR before reading it
// from RAM. The channel and VIF hooks are process-wide, hence they are saved in SetUp and put back
// in TearDown.
class SkyDmaTest : public SkyFixture {
protected:
    DmacHooks saved_hooks{};
    VifHooks saved_vif{};
    // Both are valid only after open(): b0 is the start of buffer 0 and base the aligned start of
    // the block.
    u32 b0 = 0, base = 0;

    void SetUp() override {
        SkyFixture::SetUp();
        saved_hooks = dmac_hooks;
        saved_vif = vif_hooks;
        xfers.clear();
    }
    void TearDown() override {
        // Resets the controller while the test's hooks are still in place, so no transfer state
        // carries over into the next test.
        dmac_reset();
        dmac_hooks = saved_hooks;
        vif_hooks = saved_vif;
        SkyFixture::TearDown();
    }
    // Channels record what they are handed; `real_vif1` keeps VIF1's decoder.
    void record_channels(bool real_vif1 = false) {
        // With the real decoder, VIF1 data is interpreted and its PATH2 part comes out through
        // rec_path2; otherwise the raw transfer is logged.
        dmac_hooks.vif1_dma = real_vif1 ? saved_hooks.vif1_dma : rec_vif1;
        dmac_hooks.vif_tag = real_vif1 ? saved_hooks.vif_tag : rec_tag;
        dmac_hooks.gif_dma = rec_gif;
        dmac_hooks.gif_dma_packet = rec_gif_packet;
        vif_hooks = {rec_path2, rec_vu};
    }
    void open() {
        open_dma();
        base = dmaBlockBase.get(c);
        b0 = dmaBufferStart.get(c, 0);
    }
    // Bit 31 of flags asks for a GIF section inside the VIF packet. Calling this while a VIF
    // packet is open extends that packet or switches its mode.
    u32 vif(u32 flags, u32 qwc) { return call<u32>(c, 0, _rwDMAOpenVIFPkt, flags, qwc); }
    u32 gif(u32 qwc) { return call<u32>(c, 0, _rwDMAOpenGIFPkt, qwc); }
    void close() { call(c, 0, _rwDMAClosePkt); }
    // Writes n quadwords at the write position, word 0 = first + i.
    void write(u32 n, u32 first = 0xA000) {
        u32 wp = dmaWritePtr.get(c);
        for (u32 i = 0; i < n; i++) put_qw(c, wp + 16 * i, first + i, 0, 0, 0);
        // The manager learns how much was written from this pointer alone, so it must move past
        // the data before the next extend or close.
        dmaWritePtr.set(c, wp + 16 * n);
    }
    std::vector<u32> qw(u32 a) { return words(a, 4); }
};

using W = std::vector<u32>;

// ---- Open, close, hooks ----------------------------------------------------------

TEST_F(SkyDmaTest, EngineRequestLaysTheBlockOut) {
    open();
    // 2 MB plus 128 spare bytes, which lets the base be rounded up to a 128-byte boundary.
    ASSERT_EQ(allocs, std::vector<u32>{0x200080});
    u32 mem = dmaBlockMemory.get(c);
    EXPECT_EQ(base, (mem + 127) & ~127u);
    EXPECT_EQ(dmaBlockSize.get(c), 0u);  // the manager owns the block
    // (0x200000 - 2048 - 8000) / 2 = 1,043,552, rounded down to a multiple of 128: 1,043,456, or
    // 0xFEC00. The 2048 is the fixed area and 8000 the ring of 2000 words.
    EXPECT_EQ(dmaBufferSize.get(c), 0xFEC00u);
    EXPECT_EQ(b0, base + 0x800);
    EXPECT_EQ(dmaBufferStart.get(c, 1), base + 0xFF400);
    // The ring follows the second buffer: 0xFF400 + 0xFEC00 = 0x1FE000.
    EXPECT_EQ(dmaRefRing.get(c), base + 0x1FE000);
    EXPECT_EQ(dmaQueueWrite.get(c), b0);
    // 120 bytes make 15 entries of 8 bytes; packet data starts after the full 128-byte queue
    // block.
    EXPECT_EQ(dmaQueueLimit.get(c), b0 + 120);
    EXPECT_EQ(dmaLowMark.get(c), b0 + 128);
    EXPECT_EQ(dmaHighLimit.get(c), b0 + 0xFEC00);
    EXPECT_EQ(dmaSprBase.get(c), 0x70000000u);
    // The fixed area and the upload tags.
    EXPECT_EQ(qw(base), (W{0, 0, 0, 0}));
    EXPECT_EQ(qw(base + 0x70), (W{0x11000000, 0, 0, 0x06000000}));
    EXPECT_EQ(qw(base + 0x200), (W{0x06008000, 0, 0, 0}));
    EXPECT_EQ(qw(base + 0x210), (W{0x11000000, 0x13000000, 0x11000000, 0x13000000}));
    // A RET tag with a count of 0x40: its 64 quadwords are the run from base + 0x400 to base +
    // 0x7F0 checked next.
    EXPECT_EQ(qw(base + 0x3F0), (W{0x60000040, 0, 0, 0}));
    EXPECT_EQ(qw(base + 0x400), (W{0, 0, 0x7F, 0}));
    EXPECT_EQ(qw(base + 0x7F0), (W{0, 0, 0x7F, 0}));
    // The two REF tags differ by one quadword: 0x21 stops after base + 0x200, while 0x22 also
    // takes in base + 0x210.
    EXPECT_EQ(qw(dmaUploadTags), (W{0x30000021, base, 0x11000000, 0x13000000}));
    EXPECT_EQ(qw(dmaUploadTags + 32), (W{0x30000022, base, 0x11000000, 0x13000000}));
    EXPECT_EQ(qw(dmaUploadTags + 48), (W{0x10000000, 0, 0, 0}));
    // -1 stands for a handler that is not installed.
    EXPECT_NE(dmaVSyncHandlerId.get(c), -1);
    EXPECT_NE(dmaVif1HandlerId.get(c), -1);
    EXPECT_NE(dmaGifHandlerId.get(c), -1);
    EXPECT_EQ(dmaVSyncCount.get(c), 1u);
}

TEST_F(SkyDmaTest, CloseFreesItsOwnBlockOnceAndForgetsTheConfiguration) {
    open();
    u32 mem = dmaBlockMemory.get(c);
    call(c, 0, _rwDMADmaClose);
    // The address freed is the one the allocator returned, not the rounded base.
    EXPECT_EQ(frees, std::vector<u32>{mem});
    EXPECT_EQ(dmaBlockBase.get(c), 0u);
    EXPECT_EQ(dmaBlockMemory.get(c), 0u);
    EXPECT_EQ(dmaVSyncHandlerId.get(c), -1);
    EXPECT_EQ(dmaRefRingSize.get(c), 2000u);  // kept
    // Without a new request the next open takes the default 1 MB.
    ASSERT_EQ(call<u32>(c, 0, _rwDMADmaOpen), 1u);
    // 0x100000 plus the same 128 bytes for alignment.
    EXPECT_EQ(allocs.back(), 0x100080u);
    EXPECT_EQ(dmaBufferSize.get(c), ((0x100000u - 2048 - 8000) / 2) & ~127u);
    call(c, 0, _rwDMADmaClose);
    EXPECT_EQ(frees.size(), 2u);
}

TEST_F(SkyDmaTest, CallersBlockIsKeptAndNeverFreed) {
    // Aligned to 128 already, so the manager can use it as the base unchanged.
    const u32 block = 0x00600000;
    open_dma(0x200000, 2000, block);
    EXPECT_TRUE(allocs.empty());
    EXPECT_EQ(dmaBlockBase.get(c), block);
    // The size stays nonzero for a caller's block, whereas it reads 0 when the manager allocated
    // the block itself.
    EXPECT_EQ(dmaBlockSize.get(c), 0x200000u);
    call(c, 0, _rwDMADmaClose);
    EXPECT_TRUE(frees.empty());
}

TEST_F(SkyDmaTest, PreAllocRefusals) {
    // 0x00600040 is aligned to 64 but not to 128. The last case has just the 2048-byte fixed area
    // and a ring of 100 words, which leaves 0 bytes for the buffers.
    struct Case {
        const char* what;
        u32 size, ring, block;
    } cases[] = {
        {"unaligned block", 0x200000, 2000, 0x00600040},
        {"caller's block without a size", 0, 2000, 0x00600000},
        {"too small for two buffers", 2048 + 4 * 100, 100, 0},
    };
    // Marker values: a refused request must leave the earlier configuration untouched.
    dmaBlockSize.set(c, 0x1234);
    dmaRefRingSize.set(c, 7);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(call<u32>(c, 0, _rwDMAPreAlloc, k.size, k.ring, k.block), 0u);
        EXPECT_EQ(dmaBlockSize.get(c), 0x1234u);
        EXPECT_EQ(dmaRefRingSize.get(c), 7u);
        EXPECT_EQ(dmaBlockMemory.get(c), 0u);
    }
    // Ring 0 keeps the current size.
    EXPECT_EQ(call<u32>(c, 0, _rwDMAPreAlloc, 0x80000, 0, 0), 1u);
    EXPECT_EQ(dmaRefRingSize.get(c), 7u);
    ASSERT_EQ(call<u32>(c, 0, _rwDMADmaOpen), 1u);
    EXPECT_EQ(call<u32>(c, 0, _rwDMAPreAlloc, 0x200000, 2000, 0), 0u);  // while open
    EXPECT_EQ(dmaRefRingSize.get(c), 7u);
}

TEST_F(SkyDmaTest, FailedGifHandlerUnwindsEverything) {
    int dmac_adds = 0;
    std::vector<std::pair<u32, u32>> removed_dmac, removed_intc;
    // The first DMAC handler, for VIF1, gets id 7; the second, for the GIF, fails with -1.
    route_syscall(18, [&](EeCtx* c) { ret(c, ++dmac_adds == 1 ? 7 : -1); });
    route_syscall(19, [&](EeCtx* c) { removed_dmac.push_back({arg(c, 0), arg(c, 1)}); });
    route_syscall(17, [&](EeCtx* c) { removed_intc.push_back({arg(c, 0), arg(c, 1)}); });
    ASSERT_EQ(call<u32>(c, 0, _rwDMAPreAlloc, 0x200000, 2000, 0), 1u);
    EXPECT_EQ(call<u32>(c, 0, _rwDMADmaOpen), 0u);
    s32 intc_id = -2;
    (void)intc_id;
    EXPECT_EQ(dmaVSyncHandlerId.get(c), -1);
    EXPECT_EQ(dmaVif1HandlerId.get(c), -1);
    EXPECT_EQ(dmaGifHandlerId.get(c), -1);
    // Just the VIF1 handler is taken off again, on channel 1 with the id it was given; the GIF one
    // was never added.
    EXPECT_EQ(removed_dmac, (std::vector<std::pair<u32, u32>>{{1, 7}}));
    ASSERT_EQ(removed_intc.size(), 1u);
    // Cause 2 is the start of vertical blank, so the vblank handler is unwound too.
    EXPECT_EQ(removed_intc[0].first, 2u);
    EXPECT_EQ(dmaBlockBase.get(c), 0u);
    EXPECT_EQ(frees.size(), 1u);  // the block it had allocated
    EXPECT_EQ(dmaBlockMemory.get(c), 0u);
}

// ---- Packets ----------------------------------------------------------------------

TEST_F(SkyDmaTest, VifReservationsAndExtension) {
    open();
    ASSERT_EQ(vif(0, 10), 1u);
    u32 start = b0 + 128;
    EXPECT_EQ(dmaPacketStart.get(c), start);
    // A VIF packet reserves four quadwords beyond the request: 10 + 4 = 14.
    EXPECT_EQ(dmaLowMark.get(c), start + 14 * 16);
    // Data is written to the scratchpad first; dmaPacketStart is its final place in main memory.
    EXPECT_EQ(dmaWritePtr.get(c), 0x70000000u);
    EXPECT_EQ(dmaOpenPacket.get(c), 0x1101u);
    write(3);
    ASSERT_EQ(vif(0, 5), 1u);  // extended in place
    EXPECT_EQ(dmaPacketStart.get(c), start);
    // The reservation is counted again from what was written, not added to the old one: 3
    // quadwords are 48 bytes, then 5 + 4 more.
    EXPECT_EQ(dmaLowMark.get(c), start + 48 + 9 * 16);
    write(5);
    close();
    // A section packet reserves two more, its header first.
    ASSERT_EQ(vif(0x80000000u, 10), 1u);
    u32 s2 = dmaPacketStart.get(c);
    EXPECT_EQ(s2 % 128, 0u);
    // The first packet held 8 quadwords and its closing tag takes a ninth, so the next one cannot
    // start earlier.
    EXPECT_GE(s2, start + 9 * 16);
    // 10 requested, 4 for the packet and 2 for the section make 16.
    EXPECT_EQ(dmaLowMark.get(c), s2 + 16 * 16);
    EXPECT_EQ(dmaDirectHeader.get(c), s2);
    // Data goes one quadword past the header, which is filled in once the section's length is
    // known.
    EXPECT_EQ(dmaSprDest.get(c), s2 + 16);
    EXPECT_EQ(dmaOpenPacket.get(c), 0x80001101u);
}

TEST_F(SkyDmaTest, GifSectionHeaderAndGiveBack) {
    open();
    ASSERT_EQ(vif(0, 4), 1u);
    u32 start = dmaPacketStart.get(c);
    write(2, 0xB000);
    ASSERT_EQ(vif(0x80000000u, 3), 1u);
    // The staged quadwords went to main memory and the header is reserved.
    call(c, 0, _rwDMAFreeSPR);
    EXPECT_EQ(ld<u32>(c, start), 0xB000u);
    EXPECT_EQ(ld<u32>(c, start + 16), 0xB001u);
    EXPECT_EQ(dmaDirectHeader.get(c), start + 32);
    EXPECT_EQ(dmaSprDest.get(c), start + 48);
    write(3, 0xC000);
    // Leaving the section is what completes its header, with both counts set to the 3 quadwords
    // written: a CNT tag and a DIRECT code.
    ASSERT_EQ(vif(0, 1), 1u);
    EXPECT_EQ(qw(start + 32), (W{0x10000003, 0, 0, 0x50000003}));
    EXPECT_EQ(dmaOpenPacket.get(c), 0x1101u);
    // An empty section gives its header quadword back.
    write(1, 0xD000);
    ASSERT_EQ(vif(0x80000000u, 1), 1u);
    // Taken after the header was reserved, so giving it back moves the destination down by 16
    // bytes.
    u32 dest = dmaSprDest.get(c);
    ASSERT_EQ(vif(0, 1), 1u);
    EXPECT_EQ(dmaSprDest.get(c), dest - 16);
    EXPECT_EQ(dmaDirectHeader.get(c), 0u);
}

TEST_F(SkyDmaTest, GifPacketPlacementAndRefusals) {
    open();
    ASSERT_EQ(gif(3), 1u);
    u32 start = dmaPacketStart.get(c);
    // Puts the tag quadword just below a 128-byte boundary so that the data after it is aligned.
    // With b0 on a boundary, start is b0 + 240 and the data begins at b0 + 256.
    EXPECT_EQ(start, ((b0 + 128 + 0x8F) & ~127u) - 16);
    EXPECT_EQ((start + 16) % 128, 0u);
    // A GIF packet needs one extra quadword, for its tag: 3 + 1 = 4.
    EXPECT_EQ(dmaLowMark.get(c), start + 4 * 16);
    EXPECT_EQ(dmaOpenPacket.get(c), 0x102u);
    close();
    // Bigger than a buffer: refused at once, nothing open, no swap.
    u32 h = dmaBufferSize.get(c), limit = dmaHighLimit.get(c);
    // The buffer is shrunk to 100 quadwords. Both requests below reach exactly 100 once their
    // overheads are added: 85 + 4 + 11 and 81 + 1 + 18.
    dmaBufferSize.set(c, 100 * 16);
    dmaHighLimit.set(c, dmaLowMark.get(c) + 64);
    EXPECT_EQ(vif(0, 100 - 4 - 11), 0u);
    EXPECT_EQ(gif(100 - 1 - 18), 0u);
    EXPECT_EQ(dmaOpenPacket.get(c), 0u);
    EXPECT_EQ(dmaBufferIndex.get(c), 0u);
    // The true bounds go back before the fixture is torn down.
    dmaBufferSize.set(c, h);
    dmaHighLimit.set(c, limit);
}

TEST_F(SkyDmaTest, OverAStagingHalfIsAFatalStop) {
    open();
    // 509 + 4 = 513 quadwords, one more than the 512 that an 8192-byte half holds.
    EXPECT_DEATH(vif(0, 509), "does not fit in a staging half");
}

TEST_F(SkyDmaTest, FlushAcrossTheHalfLandsTheStagedBytes) {
    open();
    ASSERT_EQ(vif(0, 500), 1u);
    u32 start = dmaPacketStart.get(c);
    write(500, 0x10000);
    ASSERT_EQ(vif(0, 100), 1u);  // 8000 + 104 * 16 > 8192: flush first
    // Staging moves on to the other half, 8192 bytes up, while the first half is copied out.
    EXPECT_EQ(dmaSprBase.get(c), 0x70002000u);
    EXPECT_EQ(dmaWritePtr.get(c), 0x70002000u);
    // The destination advances by the 500 quadwords flushed, 8000 bytes, so the packet stays
    // contiguous in main memory.
    EXPECT_EQ(dmaSprDest.get(c), start + 8000);
    EXPECT_EQ(dmaLowMark.get(c), start + 8000 + 104 * 16);
    // The copy out of the scratchpad has to finish before main memory can be checked.
    call(c, 0, _rwDMAFreeSPR);
    for (u32 i : {0u, 1u, 250u, 499u}) EXPECT_EQ(ld<u32>(c, start + 16 * i), 0x10000u + i) << i;
    write(2, 0x20000);
    close();
    call(c, 0, _rwDMAFreeSPR);
    EXPECT_EQ(ld<u32>(c, start + 8000), 0x20000u);
    EXPECT_EQ(qw(start + 8032), (W{0x70000000, 0, 0x06000000, 0}));  // END; MSKPATH3 0
}

TEST_F(SkyDmaTest, ClosedPacketIsPublishedAtTheNextClose) {
    open();
    ASSERT_EQ(vif(0, 1), 1u);
    u32 s1 = dmaPacketStart.get(c);
    write(1);
    close();
    EXPECT_EQ(dmaPendingWord.get(c), 0x1101u);
    EXPECT_EQ(ld<u32>(c, b0), 0u);  // not yet written
    // The slot is already reserved although its entry is still held in dmaPendingWord, so the
    // queue looks one ahead of what is stored.
    EXPECT_EQ(dmaQueueWrite.get(c), b0 + 8);
    ASSERT_EQ(gif(1), 1u);
    u32 s2 = dmaPacketStart.get(c);
    write(1);
    close();
    // The second close writes out the first packet's entry and then holds back its own.
    EXPECT_EQ(entries(b0, b0 + 8), (std::vector<std::pair<u32, u32>>{{0x1101, s1}}));
    EXPECT_EQ(dmaPendingWord.get(c), 0x102u);
    EXPECT_EQ(dmaPendingChain.get(c), s2);
    // Closing with nothing open only drains the ring (empty here): no change.
    close();
    EXPECT_EQ(dmaPendingWord.get(c), 0x102u);
}

TEST_F(SkyDmaTest, QueueBlocksLinkWhenTheSlotsRunOut) {
    open();
    // 14 single packets fill slots 0..13; the next open, with fewer than
    // two slots left, links a new block from slot 14.
    for (int i = 0; i < 14; i++) {
        ASSERT_EQ(vif(0, 1), 1u);
        write(1);
        close();
    }
    // 14 entries of 8 bytes.
    EXPECT_EQ(dmaQueueWrite.get(c), b0 + 112);
    u32 low = dmaLowMark.get(c);
    ASSERT_EQ(vif(0, 1), 1u);
    // The new queue block starts at the old low mark, rounded up to 64 bytes.
    u32 blk = (low + 63) & ~63u;
    // 0x7F is the link entry: the kick carries on reading at the address stored with it.
    EXPECT_EQ(entries(b0 + 112, b0 + 120), (std::vector<std::pair<u32, u32>>{{0x7F, blk}}));
    EXPECT_EQ(dmaQueueWrite.get(c), blk);
    EXPECT_EQ(dmaQueueLimit.get(c), blk + 120);
    EXPECT_GE(dmaPacketStart.get(c), blk + 128);
}

// ---- High blocks, uploads, references ---------------------------------------------

TEST_F(SkyDmaTest, HighBlockRounding) {
    open();
    u32 top = dmaHighLimit.get(c);
    // Blocks are carved downwards from the top of the buffer. 200 bytes round up to 256 and 100 to
    // 128, but 40 takes only 64 and is aligned to 64.
    u32 a = call<u32>(c, 0, _rwDMADMAAlloca, 200, 0);
    EXPECT_EQ(a, top - 256);
    EXPECT_EQ(a % 128, 0u);
    u32 b = call<u32>(c, 0, _rwDMADMAAlloca, 100, 0);
    EXPECT_EQ(b, a - 128);
    u32 d = call<u32>(c, 0, _rwDMADMAAlloca, 40, 0);
    EXPECT_EQ(d, b - 64);
    EXPECT_EQ(d % 64, 0u);
    // The end of the newest block is the start of the one allocated before it.
    EXPECT_EQ(dmaHighBlockEnd.get(c), b);
    // A request for the whole buffer can never fit beside the queue block, so the result is 0.
    EXPECT_EQ(call<u32>(c, 0, _rwDMADMAAlloca, dmaBufferSize.get(c), 0), 0u);
}

TEST_F(SkyDmaTest, HighRequestThatDoesNotFitSwapsAndReopens) {
    open();
    ASSERT_EQ(gif(10), 1u);
    write(2);
    // What the open packet still has reserved, rounded up: 176 + 159 = 335 gives 256 bytes. The
    // reopened packet gets 16 quadwords plus 1 for its tag.
    u32 room = ((dmaLowMark.get(c) - dmaSprDest.get(c)) + 0x9F) & ~127u;
    // Leave less room below the high limit than the request needs.
    dmaHighLimit.set(c, dmaLowMark.get(c) + 256);
    u32 blk = call<u32>(c, 0, _rwDMADMAPktAllocHigh, 1024, 0);
    u32 b1 = dmaBufferStart.get(c, 1);
    EXPECT_EQ(dmaBufferIndex.get(c), 1u);
    // The block comes from the top of the new buffer, so the swap happened before the allocation.
    EXPECT_EQ(blk, b1 + dmaBufferSize.get(c) - 1024);
    EXPECT_EQ(dmaOpenPacket.get(c), 0x102u);  // a GIF packet again
    EXPECT_EQ(dmaLowMark.get(c), dmaPacketStart.get(c) + 16 * (room / 16 + 1));
}

TEST_F(SkyDmaTest, UploadsShareAChainAndMergeWindows) {
    open();
    u32 top = dmaHighLimit.get(c);
    ASSERT_EQ(call<u32>(c, 0, _rwDMAAddImageUpload, 0, 10), 1u);
    u32 p = dmaPacketGifChain.get(c);
    EXPECT_EQ(p, top - 256);  // (10 + 3) quadwords rounded to 256 bytes
    // The tail is kept as an address in the 0x30000000 alias, through which the CPU writes
    // uncached; the chain head is kept plain.
    EXPECT_EQ(dmaGifChainTail.get(c), p | 0x30000000u);
    u32 wp = dmaWritePtr.get(c);
    // A REF to the fixed area goes into the VIF packet, followed by an empty CNT tag.
    // dmaUploadTagPtr remembers that tag because a merged upload rewrites it.
    EXPECT_EQ(qw(wp - 32), (W{0x30000022, base, 0x11000000, 0x13000000}));
    EXPECT_EQ(qw(wp - 16), (W{0x10000000, 0, 0, 0}));
    EXPECT_EQ(dmaUploadTagPtr.get(c), wp - 16);
    // The caller writes its upload, ending with a 3-quadword trailer.
    u32 t = dmaGifChainTail.get(c) + 10 * 16;
    // Moving the tail is the caller's duty; the manager takes it as the end of the upload just
    // written.
    dmaGifChainTail.set(c, t);
    // A merged second upload with room in the same block.
    u32 placeholder = dmaUploadTagPtr.get(c);
    ASSERT_EQ(call<u32>(c, 0, _rwDMAAddImageUpload, 1, 1), 1u);
    // The trailer becomes a CALL whose three data quadwords run up to t. The last is a GIF tag for
    // 0x40 registers, and the 64 quadwords of the RET block at base + 0x3F0 supply them.
    EXPECT_EQ(qw(t - 48), (W{0x50000003, base + 0x3F0, 0, 0}));
    EXPECT_EQ(qw(t), (W{0x00000040, 0x10000000, 0xE, 0}));
    // A NEXT tag that points at itself, with the alias bits masked off. The tail stays on it, so
    // the second upload is written over it.
    EXPECT_EQ(qw(t + 16), (W{0x20000000, (t + 16) & 0xCFFFFFFFu, 0, 0}));
    EXPECT_EQ(dmaGifChainTail.get(c), t + 16);
    // Merging turns the old placeholder into the shorter REF and leaves a new placeholder 32 bytes
    // later.
    EXPECT_EQ(qw(placeholder), (W{0x30000021, base, 0x11000000, 0x13000000}));
    EXPECT_EQ(qw(placeholder + 16), (W{0x10000000, 0, 0x11000000, 0x13000000}));
    EXPECT_EQ(dmaUploadTagPtr.get(c), placeholder + 32);
    // A third that no longer fits the block gets a new one, linked by NEXT.
    u32 t2 = t + 32;  // after the second upload's one quadword
    dmaGifChainTail.set(c, t2);
    ASSERT_EQ(call<u32>(c, 0, _rwDMAAddImageUpload, 0, 4), 1u);
    u32 p3 = dmaHighLimit.get(c);
    // 4 + 3 quadwords are 112 bytes, rounded to 128; the first block had just 64 bytes left after
    // t2.
    EXPECT_EQ(p3, p - 128);
    EXPECT_EQ(qw(t2 + 16), (W{0x20000000, p3, 0, 0}));
    EXPECT_EQ(dmaGifChainTail.get(c), p3 | 0x30000000u);
    // The head of the chain stays at the first block; only the tail has moved to the new one.
    EXPECT_EQ(dmaPacketGifChain.get(c), p);
    // A flush moves the placeholder to its main-memory address, uncached.
    u32 base_spr = dmaSprBase.get(c), dest = dmaSprDest.get(c);
    // Read before the flush, while it is still a scratchpad address, to work out where it should
    // land.
    u32 ph = dmaUploadTagPtr.get(c);
    call(c, 0, _rwDMAFreeSPR);
    EXPECT_EQ(dmaUploadTagPtr.get(c), (ph - base_spr + dest) | 0x20000000u);
    // The close ends both chains: END on PATH3, END 3 with the dummy write.
    u32 tail = dmaGifChainTail.get(c);
    u32 start = dmaPacketStart.get(c);
    u32 end_at = dmaSprDest.get(c);
    close();
    call(c, 0, _rwDMAFreeSPR);
    EXPECT_EQ(qw(tail), (W{0x70000000, 0, 0, 0}));
    EXPECT_EQ(qw(end_at), (W{0x70000003, 0, 0x11000000, 0x50000002}));
    EXPECT_EQ(qw(end_at + 48), (W{0x13000000, 0, 0x06000000, 0}));
    EXPECT_EQ(dmaUploadTagPtr.get(c), 0u);
    call(c, 0, _rwDMAAddPkt, 0x1234, 0x43);  // publishes the pair
    EXPECT_EQ(entries(b0, b0 + 24),
              (std::vector<std::pair<u32, u32>>{{0x1121, start}, {0x122, p}, {0x43, 0x1234}}));
}

TEST_F(SkyDmaTest, GifPacketContinuesTheUploadChain) {
    open();
    ASSERT_EQ(call<u32>(c, 0, _rwDMAAddImageUpload, 0, 5), 1u);
    u32 tail = dmaGifChainTail.get(c) + 5 * 16;
    dmaGifChainTail.set(c, tail);
    // Where the next staged quadword will land in main memory, and so where the closing VIF
    // packet's END tag must appear.
    u32 x = dmaWritePtr.get(c) - dmaSprBase.get(c) + dmaSprDest.get(c);
    ASSERT_EQ(gif(2), 1u);
    // The VIF packet's end takes 64 bytes at x; the GIF packet then starts 16 bytes below a
    // 128-byte boundary, as in a plain open.
    u32 start = ((x + 64 + 0xCF) & ~127u) - 16;
    call(c, 0, _rwDMAFreeSPR);
    // The upload chain is not ended but linked by NEXT to the new packet, so both go out as one
    // GIF chain.
    EXPECT_EQ(qw(tail), (W{0x20000000, start, 0, 0}));
    EXPECT_EQ(qw(x), (W{0x70000003, 0, 0x11000000, 0x50000002}));
    EXPECT_EQ(dmaOpenPacket.get(c), 0x102u);
    EXPECT_EQ(dmaSprDest.get(c), start);
    EXPECT_EQ(dmaLowMark.get(c), start + 48);
}

TEST_F(SkyDmaTest, FullRingDrainsItsOldestHalf) {
    // Calls open_dma directly to get a ring of 4 entries, so b0 has to be fetched by hand.
    open_dma(0x200000, 4);
    b0 = dmaBufferStart.get(c, 0);
    const u32 R = 0x00700000;
    // Use counts 1 to 4 make each record recognisable in the queue entries.
    for (u32 i = 0; i < 4; i++) RwDMAPURef::uses.set(c, R + 16 * i, 1 + i);
    for (u32 i = 0; i < 3; i++) call(c, 0, _rwDMAAddPURef, R + 16 * i);
    EXPECT_EQ(dmaRefWrite.get(c), 3u);
    // A fourth entry would wrap the write index onto the read index, which would look like an
    // empty ring. The two oldest are drained first, leaving read at 2 and write at 0.
    call(c, 0, _rwDMAAddPURef, R + 48);
    EXPECT_EQ(dmaRefRead.get(c), 2u);
    EXPECT_EQ(dmaRefWrite.get(c), 0u);
    EXPECT_EQ(entries(b0, b0 + 16),
              (std::vector<std::pair<u32, u32>>{{(1 << 12) | 0x42, R}, {(2 << 12) | 0x42, R + 16}}));
    // Draining moves the count into the queue entry, above bit 12, and zeroes it in the record.
    EXPECT_EQ(RwDMAPURef::uses.get(c, R), 0u);
    EXPECT_EQ(RwDMAPURef::uses.get(c, R + 32), 3u);  // still in the ring
}

TEST_F(SkyDmaTest, LargeUseCountsSplitIntoReleaseEntries) {
    open();
    const u32 R = 0x00700000;
    // The count field of one entry holds up to 65535, so 70000 becomes 65535 + 4465.
    RwDMAPURef::uses.set(c, R, 70000);
    call(c, 0, _rwDMAAddPURef, R);
    // No packet is open, so this close does nothing but drain the ring.
    close();
    EXPECT_EQ(entries(b0, b0 + 16),
              (std::vector<std::pair<u32, u32>>{{(0xFFFFu << 12) | 0x42, R}, {(4465u << 12) | 0x42, R}}));
    EXPECT_EQ(dmaRefRead.get(c), dmaRefWrite.get(c));
}

// ---- The kick ----------------------------------------------------------------------

TEST_F(SkyDmaTest, KickRunsEachEntryKind) {
    open();
    record_channels();
    // Without channel-end interrupts dmaInFlight keeps the value the kick gave it.
    dmac_hooks.kernel_raise_dmac = [](int) {};  // channel ends are delivered by hand
    const u32 Q = 0x00700000, A = 0x00710000, REC = 0x00720000, CB = 0x000F3800;
    put_qw(c, A, 0x70000002, 0, 0, 0);  // an END chain of 2 quadwords
    // The callback returns 0, which keeps it in flight until it is restarted.
    u32 cb_result = 0;
    std::vector<u32> cb_args;
    fake(CB, [&](EeCtx* c) {
        cb_args.push_back(arg(c, 0));
        ret(c, cb_result);
    });
    // In the normal-mode words the count sits above bit 12: 0x3001 sends 3 quadwords from A and
    // 0x5002 sends 5. The chain words read the tag at A first, so their data starts at A + 16.
    struct Case {
        const char* what;
        u32 word, addr;
        std::vector<Xfer> want;
        u32 in_flight;
    } cases[] = {
        {"VIF1 chain", 0x1101, A, {{1, A + 16, 2}}, 1},
        {"VIF1 normal", 0x3001, A, {{1, A, 3}}, 1},
        {"GIF chain", 0x102, A, {{2, A + 16, 2}}, 1},
        {"GIF normal", 0x5002, A, {{2, A, 5}}, 1},
        {"nothing", 0x43, 0, {}, 0},
        {"unknown", 0x55, 0, {}, 0},
        {"callback that holds", 0x4F, CB, {}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        xfers.clear();
        dmaInFlight.set(c, 0);
        put_qw(c, Q, k.word, k.addr, 0, 0);
        dmaQueueRead.set(c, Q);
        // The queue ends after a single entry, so each case runs one kind alone.
        dmaQueueEnd.set(c, Q + 8);
        // The kick is entered with interrupts disabled here; the argument -1 marks a direct call,
        // as opposed to a channel's end handler.
        sky_di(c);
        EXPECT_EQ(call<s32>(c, 0, _rwDMAKickQueue, -1), -1);
        sky_ei(c);
        EXPECT_EQ(xfers, k.want);
        EXPECT_EQ(dmaInFlight.get(c), k.in_flight);
        EXPECT_EQ(dmaQueueRead.get(c), Q + 8);
    }
    EXPECT_EQ(cb_args, std::vector<u32>{0});  // called directly: a0 = 0
    // A held callback is restarted once; with nothing held the restart says 0.
    dmaQueueEnd.set(c, Q + 8);
    // The hold left by the last case is still in flight, which is what gives the restart something
    // to do.
    EXPECT_EQ(call<u32>(c, 0, _rwDMACallbackRestart), 1u);
    EXPECT_EQ(dmaInFlight.get(c), 0u);
    EXPECT_EQ(call<u32>(c, 0, _rwDMACallbackRestart), 0u);

    // Releases, a link, a flip, and an end interrupt that finds nothing in flight.
    RwDMAPURef::pending.set(c, REC, 10);
    // Two release entries share one quadword, since an entry is 8 bytes.
    put_qw(c, Q, (3 << 12) | 0x42, REC, 0x42, REC);
    // The link skips to Q + 0x100, so reaching the flip there proves that it was followed.
    put_qw(c, Q + 16, 0x7F, Q + 0x100, 0, 0);
    put_qw(c, Q + 0x100, 0x41, 0x4F5940, 0, 0);
    dmaQueueRead.set(c, Q);
    dmaQueueEnd.set(c, Q + 0x108);
    dmaFlipsPending.set(c, 1);
    dmaInFlight.set(c, 0);
    EXPECT_EQ(call<s32>(c, 0, _rwDMAKickQueue, 1), -1);  // as the channel-1 handler
    EXPECT_EQ(RwDMAPURef::pending.get(c, REC), 6u);        // 3, then 0 counting as 1
    // The channel end came with nothing in flight, and the count must not wrap below zero.
    EXPECT_EQ(dmaInFlight.get(c), 0u);
    // A flip stops the queue until the vblank handler releases it.
    EXPECT_EQ(dmaQueuePaused.get(c), 1u);
    EXPECT_EQ(dmaFlipContext.get(c), 0x4F5940u);
    EXPECT_EQ(dmaFlipBuffer.get(c), 1u);
    EXPECT_EQ(dmaFlipsPending.get(c), 0u);
    EXPECT_EQ(dmaQueueRead.get(c), Q + 0x108);
    EXPECT_TRUE(rt_mfc0(c, 12) & 0x10000);  // the handler's closing EI
}

// ---- With the kernel, the DMA controller and VIF1 -----------------------------------

TEST_F(SkyDmaTest, UploadsPassOnlyInsideTheirWindow) {
    open();
    // VIF1 must really decode here, since its MSKPATH3 codes are what open and shut the window.
    record_channels(true);
    // A VIF packet: DIRECT data A, an upload window, DIRECT data B.
    auto direct = [&](u32 mark) {
        ASSERT_EQ(vif(0, 2), 1u);
        u32 wp = dmaWritePtr.get(c);
        put_qw(c, wp, 0x10000001, 0, 0, 0x50000001);  // CNT 1; NOP; DIRECT 1
        put_qw(c, wp + 16, mark, 0, 0, 0);
        dmaWritePtr.set(c, wp + 32);
    };
    direct(0xAAAA);
    ASSERT_EQ(call<u32>(c, 0, _rwDMAAddImageUpload, 0, 5), 1u);
    u32 t = dmaGifChainTail.get(c);
    put_qw(c, t, 0x10000001, 0, 0, 0);  // CNT 1: the upload's data
    put_qw(c, t + 16, 0x8001, 0, 0, 0);
    put_qw(c, t + 32, 0x10000002, 0, 0, 0x50000002);  // the trailer
    put_qw(c, t + 48, 0x8001, 0x10000000, 0xE, 0);
    put_qw(c, t + 64, 0, 0, 0x7F, 0);
    // 80 bytes are the five quadwords requested: a tag, one data quadword and the three of the
    // trailer.
    dmaGifChainTail.set(c, t + 80);
    direct(0xBBBB);
    close();
    // The swap hands the finished buffer to the sender, which is what starts the transfers.
    call(c, 0, _rwDMAForceBufferSwap);
    EXPECT_EQ(dmaInFlight.get(c), 2u);  // both ends still to come
    // Each preempt lets waiting interrupts in. The limit of four makes a lost channel end fail the
    // test instead of hanging it.
    for (int i = 0; i < 4 && dmaInFlight.get(c) != 0; i++) preempt(c);
    EXPECT_EQ(dmaInFlight.get(c), 0u);
    // Positions in the transfer log; -1 means not seen, so the checks below also catch data that
    // was not sent.
    int a = -1, b = -1, first_gif = -1, last_gif = -1;
    for (int i = 0; i < (int)xfers.size(); i++) {
        const Xfer& x = xfers[i];
        if (x.ch == '2' && x.addr == 0xAAAA) a = i;
        if (x.ch == '2' && x.addr == 0xBBBB) b = i;
        if (x.ch == 2) {
            if (first_gif < 0) first_gif = i;
            last_gif = i;
        }
    }
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(first_gif, 0) << "the upload never reached the GIF";
    // The whole upload must fall between the two DIRECT blocks, which is the order the packet was
    // written in.
    EXPECT_LT(a, first_gif);
    EXPECT_LT(last_gif, b);
}

TEST_F(SkyDmaTest, FlipsWaitForTheMinimumVblanks) {
    open();
    record_channels();
    const u32 ctx = skyDisplayContext;
    skyInterlaceFrame.set(c, 1);
    // The smallest counts and 255, the largest that fits the byte.
    for (u32 m : {1u, 2u, 255u}) {
        SCOPED_TRACE(m);
        dmaMinVSyncCount.set(c, (u8)m);
        // Different in each round, so register values left over from the round before cannot
        // satisfy the checks.
        const u64 fb = 0xF00D0000u + m, disp = 0xD1500000u + m;
        for (u32 off : {0x340u, 0x3B0u}) {  // buffer 1, either field
            st<u64>(c, ctx + off, fb);
            st<u64>(c, ctx + off + 8, disp);
        }
        st<u32>(c, ctx + 0x1F4, 0x100);
        st<u32>(c, ctx + 0x274, 0x108);
        call(c, 0, _rwDMAReqFlip, ctx, 1);
        call(c, 0, _rwDMAWaitQueue);
        // Steps until the kick has reached the flip and paused; blanks must not be counted before
        // that.
        for (int i = 0; i < 4 && dmaQueuePaused.get(c) == 0; i++) preempt(c);
        ASSERT_EQ(dmaQueuePaused.get(c), 1u) << "the flip entry was never reached";
        EXPECT_EQ(dmaFlipBuffer.get(c), 1u);
        u32 released_at = 0;
        // Bounded at 300, above the largest count of 255, so a flip that is not released ends as a
        // failed comparison.
        for (u32 v = 1; v <= 300 && released_at == 0; v++) {
            kernel_raise_vblank();
            preempt(c);
            if (dmaQueuePaused.get(c) == 0) released_at = v;
        }
        EXPECT_EQ(released_at, m);
        // The GS registers DISPFB1 and DISPLAY1, which must hold the values stored for buffer 1.
        EXPECT_EQ(rd64(c, 0x12000070), fb);
        EXPECT_EQ(rd64(c, 0x12000080), disp);
        // Bit 13 of the GS CSR is the current field, so the expected values follow whichever field
        // the blank fell on.
        bool field0 = ((rd64(c, 0x12001000) >> 12) & 2) == 0;
        EXPECT_EQ(dmaFlipField.get(c), field0 ? 1u : 0u);
        EXPECT_EQ(ld<u32>(c, ctx + 0x1F4), field0 ? 0x108u : 0x100u);
        EXPECT_EQ(ld<u32>(c, ctx + 0x274), field0 ? 0x108u : 0x100u);
        // The count starts over at 1 after a flip, so the next flip has its full wait ahead of it.
        EXPECT_EQ(dmaVSyncCount.get(c), 1u);
    }
}

TEST_F(SkyDmaTest, ChannelEndWaitsForInterruptsToBeEnabled) {
    open();
    dmaInFlight.set(c, 1);
    sky_di(c);
    // Raised while interrupts are disabled, so the request has to stay pending until EIE is set.
    kernel_raise_dmac(1);
    preempt(c);
    EXPECT_EQ(dmaInFlight.get(c), 1u);  // held while EIE is clear
    call(c, 0, _rwDMAYieldCallbackSet, 0);  // a system-call-free stretch stays shielded
    sky_ei(c);
    preempt(c);
    EXPECT_EQ(dmaInFlight.get(c), 0u);
}

TEST_F(SkyDmaTest, InterruptGuardRepeatsDiUntilStatusReadsEieClear) {
    // How many status reads still show EIE set after a DI: none, one or several.
    for (int late : {0, 1, 3}) {
        SCOPED_TRACE(late);
        // Each round has to start with interrupts enabled, or the guard would have nothing to
        // clear.
        sky_ei(c);
        LateStatus status(late);
        sky_di(c);
        EXPECT_EQ(rt_cop0_status & 0x10000u, 0u);
        // One read per DI, each after a DI of its own, until one reads clear.
        EXPECT_EQ(LateStatus::reads, std::vector<LateStatus::Read>((size_t)late + 1, {true, 0}));
    }
    // Turns interrupts back on, since the last round leaves them disabled.
    sky_ei(c);
}

TEST_F(SkyDmaTest, SecondFlipHandsTheFirstBufferOver) {
    open();
    record_channels();
    // The first flip stays in the buffer being filled; it takes a second one to force the swap.
    call(c, 0, _rwDMAReqFlip, skyDisplayContext, 0);
    EXPECT_EQ(dmaBufferIndex.get(c), 0u);
    call(c, 0, _rwDMAReqFlip, skyDisplayContext, 1);
    EXPECT_EQ(dmaBufferIndex.get(c), 1u);
    // The kick may already have reached the first flip, in which case it has paused the queue and
    // taken one off the count.
    EXPECT_EQ(dmaFlipsPending.get(c), 2u - (dmaQueuePaused.get(c) ? 1u : 0u));
}

#ifndef _WIN32
// A swap while the sending half is held behind a flip waits for the blank
// that releases it: asleep, not spinning (a spinning thread makes no
// voluntary context switch).
TEST_F(SkyDmaTest, SwapWaitsAsleepForTheHeldFlip) {
    open();
    record_channels();
    dmaMinVSyncCount.set(c, 1);
    call(c, 0, _rwDMAReqFlip, skyDisplayContext, 1);
    call(c, 0, _rwDMAWaitQueue);
    for (int i = 0; i < 4 && dmaQueuePaused.get(c) == 0; i++) preempt(c);
    ASSERT_EQ(dmaQueuePaused.get(c), 1u) << "the flip entry was never reached";
    // A packet swapped into the sending half waits there behind the flip;
    // the next swap has to wait for it to be sent.
    for (u32 mark : {0xA000u, 0xB000u}) {
        ASSERT_EQ(vif(0, 1), 1u);
        write(1, mark);
        close();
        // Just the first packet is swapped here. The second stays in the filling buffer for the
        // measured swap further down.
        if (mark == 0xA000u) call(c, 0, _rwDMAForceBufferSwap);
    }
    ASSERT_EQ(dmaQueuePaused.get(c), 1u);
    std::atomic<bool> done{false};
    std::thread blanks([&] {
        // The delay gives the main thread time to reach its wait before the first blank arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Blanks are repeated until the swap returns, so the test does not hang on a single one
        // that came too early.
        while (!done.load()) {
            kernel_raise_vblank();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Sampled right before and after the swap, so that waits elsewhere in the test are not
    // counted.
    long switches = voluntary_switches();
    call(c, 0, _rwDMAForceBufferSwap);
    switches = voluntary_switches() - switches;
    // Set before the join; the blank thread loops until it sees it.
    done.store(true);
    blanks.join();
    EXPECT_EQ(dmaQueuePaused.get(c), 0u);
    EXPECT_GE(switches, 1);
}
#endif

}  // namespace
