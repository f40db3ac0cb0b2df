// DMA manager blocks from the high end of the buffer being filled, image
// uploads on a PATH3 chain let through by upload windows of the VIF1 chain,
// and the ring of upload references released once their DMA has run.
#include "game/main/rw/ps2/rwsky.h"
#include "game/guest_memory.h"

namespace {

// Rounds the request and places it below the lowest block handed out; 0
// when it would reach the packet space. r receives the rounded size.
u32 high_fit(EeCtx* c, u32 size, u32& r) {
    u32 m = size > 127 ? 127 : 63;
    r = (size + m) & ~m;
    u32 limit = dmaHighLimit.get(c);
    u32 cand = (limit & ~m) - r;
    if (!(dmaLowMark.get(c) < cand)) return 0;
    dmaHighBlockEnd.set(c, limit);
    dmaHighLimit.set(c, cand);
    return cand;
}

}  // namespace

GAME_FUNC(_rwDMADMAPktAllocHigh, 0x1C6980, SIZE_UNKNOWN) {
    enter(c, 0x1C6980);
    u32 size = arg(c, 0), flush = arg(c, 1);
    for (;;) {
        if (flush != 0) {
            sky_staging_flush(c);
            sky_wait_spr(c);
        }
        u32 r = 0;
        if (u32 blk = high_fit(c, size, r)) return ret(c, blk);
        u32 k = ((dmaLowMark.get(c) - dmaSprDest.get(c)) + 0x9F) & ~127u;
        if (dmaBufferSize.get(c) < r + 128 + k) return ret(c, 0u);
        u32 w = dmaOpenPacket.get(c);
        call(c, addr_of::_rwDMADMAPktAllocHigh, _rwDMAClosePkt);
        if (dmaQueueWrite.get(c) != dmaBufferStart.get(c, dmaBufferIndex.get(c) & 1))
            call(c, addr_of::_rwDMADMAPktAllocHigh, _rwDMAForceBufferSwap);
        if (w == SKY_PKT_GIF) call(c, addr_of::_rwDMADMAPktAllocHigh, _rwDMAOpenGIFPkt, k / 16);
        else call(c, addr_of::_rwDMADMAPktAllocHigh, _rwDMAOpenVIFPkt, w & SKY_PKT_SECTION, k / 16);
        preempt(c);
    }
}

GAME_FUNC(_rwDMADMAAlloca, 0x1C75E8, SIZE_UNKNOWN) {
    enter(c, 0x1C75E8);
    u32 size = arg(c, 0), wait = arg(c, 1);
    for (;;) {
        if (wait != 0) sky_wait_spr(c);
        u32 r = 0;
        if (u32 blk = high_fit(c, size, r)) return ret(c, blk);
        if (dmaBufferSize.get(c) < r + 192) return ret(c, 0u);
        call(c, addr_of::_rwDMADMAAlloca, _rwDMAForceBufferSwap);
        preempt(c);
    }
}

GAME_FUNC(_rwDMAAddImageUpload, 0x1C6BE8, SIZE_UNKNOWN) {
    enter(c, 0x1C6BE8);
    u32 merge = arg(c, 0), q = arg(c, 1);
    if (call<u32>(c, addr_of::_rwDMAAddImageUpload, _rwDMAOpenVIFPkt, 0, 2) == 0) return ret(c, 0u);
    u32 t = dmaGifChainTail.get(c), p;
    if (t == 0 || dmaGifBlockEnd.get(c) - t < (q + 4) * 16) {
        p = call<u32>(c, addr_of::_rwDMAAddImageUpload, _rwDMADMAPktAllocHigh, (q + 3) * 16, 0);
        if (p == 0) return ret(c, 0u);
        dmaGifBlockEnd.set(c, dmaHighBlockEnd.get(c) | 0x30000000u);
        // The allocation may have closed the packet (its PATH3 chain ended)
        // and opened a fresh one: the upload is then that packet's first.
        t = dmaGifChainTail.get(c);
    } else {
        p = (t + 16) & 0xCFFFFFFFu;
    }
    u32 base = dmaBlockBase.get(c);
    if (t == 0) {
        dmaPacketGifChain.set(c, p);
    } else {
        // The earlier upload's trailer calls the dummy-write block, then
        // the chain goes on at this upload.
        put_qw(c, t - 48, 0x50000003, base + 0x3F0, 0, 0);
        put_qw(c, t, 0x00000040, 0x10000000, 0xE, 0);
        put_qw(c, t + 16, 0x20000000, p, 0, 0);
    }
    dmaGifChainTail.set(c, p | 0x30000000u);
    u32 wp = dmaWritePtr.get(c), tag = dmaUploadTagPtr.get(c);
    if (merge == 0 || tag == 0) {
        copy_qw(c, wp, dmaUploadTags + 32);
    } else {
        if (tag - 0x70000000u >= 0x4000u) sky_wait_spr(c);
        copy_qw(c, tag, dmaUploadTags);
        copy_qw(c, wp, dmaUploadTags + 16);
    }
    wp += 16;
    dmaUploadTagPtr.set(c, wp);
    copy_qw(c, wp, dmaUploadTags + 48);
    dmaWritePtr.set(c, wp + 16);
    ret(c, 1u);
}

GAME_FUNC(_rwDMAAddPURef, 0x1C7468, SIZE_UNKNOWN) {
    enter(c, 0x1C7468);
    u32 rec = arg(c, 0);
    u32 n = dmaRefRingSize.get(c);
    if (n == 0) return;
    u32 w = dmaRefWrite.get(c);
    if (w >= n) w = 0;
    st<u32>(c, dmaRefRing.get(c) + 4 * w, rec);
    w = (w + 1 == n) ? 0 : w + 1;
    dmaRefWrite.set(c, w);
    if (w == dmaRefRead.get(c)) {
        // Full: the oldest half is drained by the close, the rest stays.
        u32 h = dmaRefRead.get(c) + n / 2;
        if (h >= n) h -= n;
        dmaRefWrite.set(c, h);
        call(c, addr_of::_rwDMAAddPURef, _rwDMAClosePkt);
        dmaRefRead.set(c, h);
        dmaRefWrite.set(c, w);
    }
}
