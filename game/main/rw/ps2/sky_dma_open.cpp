// DMA manager opening and closing: the block's size and owner, its layout
// (fixed area, two buffers, reference ring), the upload tags, and the three
// interrupt handlers installed and removed around suspend and resume.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

constexpr u32 SKY_DEFAULT_BLOCK = 0x100000;
constexpr u32 SKY_DMA_HINT = 0x40411;

// Passes on the address the allocator returned, not the rounded base.
void free_block(EeCtx* c, u32 from) { call(c, from, rwFreeFn.get(c), dmaBlockMemory.get(c)); }

}  // namespace

// Reserves settings for the next _rwDMADmaOpen, so it is refused while a block is open. A ring
// size of 0 keeps the current one.
GAME_FUNC(_rwDMAPreAlloc, 0x1C77B0, SIZE_UNKNOWN) {
    enter(c, 0x1C77B0);
    u32 size = arg(c, 0), block = arg(c, 2);
    u16 n = arg<u16>(c, 1);
    if (dmaBlockBase.get(c) != 0) return ret(c, 0u);
    if (n == 0) n = dmaRefRingSize.get(c);
    // _rwDMADmaOpen rounds the block up to 128 bytes, which would push an unaligned caller's block
    // past its stated size.
    if (block != 0 && (block & 0x7F) != 0) return ret(c, 0u);
    // A caller's block needs its size: with size 0 the manager would take
    // the block for its own and free it at close.
    if (block != 0 && size == 0) return ret(c, 0u);
    // A size that leaves no room for two buffers after the fixed area and
    // the ring would lay the buffers out past the block.
    if (size != 0 && size < 2048 + 4u * n + 2 * 1024) return ret(c, 0u);
    if (block != 0) dmaBlockMemory.set(c, block);
    // With no block given, the size still counts: _rwDMADmaOpen allocates that much.
    dmaBlockSize.set(c, size);
    dmaRefRingSize.set(c, n);
    ret(c, 1u);
}

GAME_FUNC(_rwDMADmaOpen, 0x1C70F0, SIZE_UNKNOWN) {
    enter(c, 0x1C70F0);
    u32 size = dmaBlockSize.get(c) ? dmaBlockSize.get(c) : SKY_DEFAULT_BLOCK;
    if (dmaBlockMemory.get(c) == 0) {
        // The extra 128 bytes leave room for rounding the base up by as much as 127.
        u32 m = call<u32>(c, addr_of::_rwDMADmaOpen, rwAllocFn.get(c), size + 128, SKY_DMA_HINT);
        dmaBlockMemory.set(c, m);
        if (m == 0) return ret(c, 0u);
        // A size of 0 beside a nonzero block marks the block as the manager's own, which
        // _rwDMADmaClose must free. The real size lives on in the local variable.
        dmaBlockSize.set(c, 0);
    }
    u32 base = (dmaBlockMemory.get(c) + 127) & ~127u;
    if (call<u32>(c, addr_of::_rwDMADmaOpen, _rwDMAHook) == 0) {
        // Only an own block is freed. A caller's block and its size stay recorded, and the base is
        // still 0, so the open can be tried again.
        if (dmaBlockSize.get(c) == 0) {
            free_block(c, addr_of::_rwDMADmaOpen);
            dmaBlockMemory.set(c, 0);
        }
        return ret(c, 0u);
    }
    dmaBlockBase.set(c, base);
    u32 n = dmaRefRingSize.get(c);
    // The fixed area and the ring come off first, and each half is rounded down to 128 bytes. With
    // the default size and 256 references, h is (1048576 - 2048 - 1024) / 2 = 522752.
    u32 h = ((size - 2048 - 4 * n) / 2) & ~127u;
    u32 b0 = base + 2048;
    dmaBufferStart.set(c, 0, b0);
    dmaBufferStart.set(c, 1, b0 + h);
    dmaBufferSize.set(c, h);
    dmaBufferIndex.set(c, 0);
    dmaRefRing.set(c, b0 + 2 * h);
    dmaRefRead.set(c, 0);
    dmaRefWrite.set(c, 0);
    dmaQueueWrite.set(c, b0);
    // The first 128 bytes of a buffer belong to the queue, and packet data starts at the low mark
    // after them. High blocks grow down from the buffer's end towards it.
    dmaQueueLimit.set(c, b0 + 120);
    dmaLowMark.set(c, b0 + 128);
    dmaHighBlockEnd.set(c, b0 + h);
    dmaHighLimit.set(c, b0 + h);
    dmaWritePtr.set(c, 0);
    dmaGifChainTail.set(c, 0);
    dmaPacketStart.set(c, 0);
    dmaDirectHeader.set(c, 0);
    dmaOpenPacket.set(c, 0);

    // The fixed area: the upload window, the PATH3 mask, the flushes and
    // the dummy-write block that PATH3 chains call.
    for (u32 q = 0; q < 128; q++) put_qw(c, base + 16 * q, 0, 0, 0, 0);
    put_qw(c, base + 0x070, 0x11000000, 0, 0, 0x06000000);
    put_qw(c, base + 0x200, 0x06008000, 0, 0, 0);
    put_qw(c, base + 0x210, 0x11000000, 0x13000000, 0x11000000, 0x13000000);
    // A DMA return tag with count 0x40: it sends the 64 quadwords after it, filled by the next
    // loop, and goes back to the chain that called. _rwDMAAddImageUpload links to this offset.
    put_qw(c, base + 0x3F0, 0x60000040, 0, 0, 0);
    for (u32 q = 0; q < 64; q++) put_qw(c, base + 0x400 + 16 * q, 0, 0, 0x7F, 0);

    // These are templates that _rwDMAAddImageUpload copies. Count 0x21 reads 33 quadwords from
    // base and stops after the one at 0x200; 0x22 takes in the one at 0x210 too.
    put_qw(c, dmaUploadTags, 0x30000021, base, 0x11000000, 0x13000000);
    put_qw(c, dmaUploadTags + 16, 0x10000000, 0, 0x11000000, 0x13000000);
    put_qw(c, dmaUploadTags + 32, 0x30000022, base, 0x11000000, 0x13000000);
    put_qw(c, dmaUploadTags + 48, 0x10000000, 0, 0, 0);
    // Writes the fixed area and both buffers back to memory for DMA; the range ends just before
    // the ring.
    call(c, addr_of::_rwDMADmaOpen, SyncDCache, base, base + 2 * h + 2047);

    dmaInFlight.set(c, 0);
    dmaSprBase.set(c, 0x70000000);
    dmaSprDest.set(c, 0);
    dmaPendingChain.set(c, 0);
    dmaPendingGifChain.set(c, 0);
    dmaPendingWord.set(c, 0);
    dmaQueuePaused.set(c, 0);
    // Zero tells _rwDMAAddImageUpload that there is no earlier upload to merge with.
    dmaUploadTagPtr.set(c, 0);
    dmaFlipQueued.set(c, 0);
    ret(c, 1u);
}

GAME_FUNC(_rwDMAHook, 0x1C6DE0, SIZE_UNKNOWN) {
    enter(c, 0x1C6DE0);
    dmaSavedGp.set(c, c->r[R_GP].w[0]);
    // Cause 2 is the start of vertical blank. DMA channels 1 (VIF1) and 2 (GIF) share one handler,
    // _rwDMAKickQueue.
    dmaVSyncHandlerId.set(c, call<s32>(c, addr_of::_rwDMAHook, AddIntcHandler, 2, addr_of::_rwDMAVSyncHandler, 0));
    if (dmaVSyncHandlerId.get(c) == -1) return ret(c, 0u);
    dmaVif1HandlerId.set(c, call<s32>(c, addr_of::_rwDMAHook, AddDmacHandler, 1, addr_of::_rwDMAKickQueue, 0));
    // A failed step removes what was installed before it and sets the id to -1, so a failure
    // leaves no handler behind.
    if (dmaVif1HandlerId.get(c) == -1) {
        call(c, addr_of::_rwDMAHook, RemoveIntcHandler, 2, dmaVSyncHandlerId.get(c));
        dmaVSyncHandlerId.set(c, -1);
        return ret(c, 0u);
    }
    dmaGifHandlerId.set(c, call<s32>(c, addr_of::_rwDMAHook, AddDmacHandler, 2, addr_of::_rwDMAKickQueue, 0));
    if (dmaGifHandlerId.get(c) == -1) {
        call(c, addr_of::_rwDMAHook, RemoveDmacHandler, 1, dmaVif1HandlerId.get(c));
        dmaVif1HandlerId.set(c, -1);
        call(c, addr_of::_rwDMAHook, RemoveIntcHandler, 2, dmaVSyncHandlerId.get(c));
        dmaVSyncHandlerId.set(c, -1);
        return ret(c, 0u);
    }
    dmaVSyncCount.set(c, 1);
    // Sources are enabled only after all three handlers are in place. The results are kept so that
    // _rwDMAUnhookPrimitive disables just what was enabled here.
    dmaVSyncEnabled.set(c, call<u8>(c, addr_of::_rwDMAHook, EnableIntc, 2));
    dmaVif1Enabled.set(c, call<u8>(c, addr_of::_rwDMAHook, EnableDmac, 1));
    dmaGifEnabled.set(c, call<u8>(c, addr_of::_rwDMAHook, EnableDmac, 2));
    // Bit 1 of the VIF error registers masks DMA-tag mismatch errors.
    u32 v = ld<u32>(c, SKY_VIF0_ERR);
    st<u32>(c, SKY_VIF0_ERR, v | 2);
    st<u32>(c, SKY_VIF1_ERR, v | 2);
    // Turns off cycle release and zeroes its cycle count, leaving the DMA enable in bit 0 alone.
    st<u32>(c, SKY_D_CTRL, ld<u32>(c, SKY_D_CTRL) & ~0x702u);
    ret(c, 1u);
}

GAME_FUNC(_rwDMAUnhook, 0x1C6F10, SIZE_UNKNOWN) {
    enter(c, 0x1C6F10);
    // Work is flushed in stages: the open packet, the pending chain, the upload references, then
    // the buffer. The handlers come off only when nothing is in flight or paused.
    call(c, addr_of::_rwDMAUnhook, _rwDMAClosePkt);
    if (dmaPendingWord.get(c) != 0) {
        sky_wait_spr(c);
        sky_publish_pending(c);
    }
    if (dmaRefRead.get(c) != dmaRefWrite.get(c)) sky_drain_refs(c, addr_of::_rwDMAUnhook);
    // A write position past the buffer's start means entries are still queued, and the swap
    // submits them.
    if (dmaQueueWrite.get(c) != dmaBufferStart.get(c, dmaBufferIndex.get(c) & 1))
        call(c, addr_of::_rwDMAUnhook, _rwDMAForceBufferSwap);
    while (dmaInFlight.get(c) != 0 || dmaQueuePaused.get(c) != 0) wait_event(c);
    call(c, addr_of::_rwDMAUnhook, _rwDMAUnhookPrimitive);
}

GAME_FUNC(_rwDMAUnhookPrimitive, 0x1C76D0, SIZE_UNKNOWN) {
    enter(c, 0x1C76D0);
    // Each source is disabled before its handler is removed, so no interrupt arrives without one.
    if (dmaGifEnabled.get(c)) {
        call(c, addr_of::_rwDMAUnhookPrimitive, DisableDmac, 2);
        dmaGifEnabled.set(c, 0);
    }
    if (dmaVif1Enabled.get(c)) {
        call(c, addr_of::_rwDMAUnhookPrimitive, DisableDmac, 1);
        dmaVif1Enabled.set(c, 0);
    }
    if (dmaVSyncEnabled.get(c)) {
        call(c, addr_of::_rwDMAUnhookPrimitive, DisableIntc, 2);
        dmaVSyncEnabled.set(c, 0);
    }
    call(c, addr_of::_rwDMAUnhookPrimitive, RemoveDmacHandler, 2, dmaGifHandlerId.get(c));
    dmaGifHandlerId.set(c, -1);
    call(c, addr_of::_rwDMAUnhookPrimitive, RemoveDmacHandler, 1, dmaVif1HandlerId.get(c));
    dmaVif1HandlerId.set(c, -1);
    call(c, addr_of::_rwDMAUnhookPrimitive, RemoveIntcHandler, 2, dmaVSyncHandlerId.get(c));
    dmaVSyncHandlerId.set(c, -1);
}

GAME_FUNC(_rwDMADmaClose, 0x1C7768, SIZE_UNKNOWN) {
    enter(c, 0x1C7768);
    // Must come first: the DMA may still be reading the block until this returns.
    call(c, addr_of::_rwDMADmaClose, _rwDMAUnhook);
    dmaBlockBase.set(c, 0);
    // Size 0 marks an own block. The free has to precede the clearing of dmaBlockMemory, which
    // free_block reads.
    if (dmaBlockSize.get(c) == 0) free_block(c, addr_of::_rwDMADmaClose);
    dmaBlockMemory.set(c, 0);
    // A caller's block is forgotten here, so _rwDMAPreAlloc must supply it again before the next
    // open; the ring size is kept.
    dmaBlockSize.set(c, 0);
    dmaYieldCallback.set(c, 0);
    dmaMinVSyncCount.set(c, 0);
}
