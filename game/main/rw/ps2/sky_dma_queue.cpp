// DMA manager queue: entries of the buffer being filled, the kick that runs
// the handed-over queue one transfer at a time from the DMAC end-of-transfer
// interrupt, the vertical-blank handler that releases held flips, the buffer
// swap and the flip request.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"
#include "runtime/ee/fps.h"
#include "runtime/ee/vu0.h"

namespace {

void put_entry(EeCtx* c, u32 slot, u32 word, u32 addr) {
    RwDMAQueueEntry::word.set(c, slot, word);
    RwDMAQueueEntry::addr.set(c, slot, addr);
}

// Both channels stopped, VIF1 idle with an empty FIFO, VU1 stopped and no
// GIF path active, all at one sample.
bool paths_idle(EeCtx* c) {
    return !(ld<u32>(c, SKY_D1_CHCR) & 0x100) && !(ld<u32>(c, SKY_D2_CHCR) & 0x100) &&
           (ld<u32>(c, SKY_VIF1_STAT) & 0x1F000003) == 0 && !(vu0_cfc2(c, 29) & 0x100) &&
           (ld<u32>(c, SKY_GIF_STAT) & 0xC00) == 0;
}
void wait_paths_idle(EeCtx* c) {
    while (!paths_idle(c)) wait_event(c);
}

// For callers outside an interrupt. The kick changes the same queue state as the handlers, so it
// runs with interrupts off; they are on at return, whatever they were before.
void kick_direct(EeCtx* c, u32 from) {
    sky_di(c);
    call(c, from, _rwDMAKickQueue, -1);
    sky_ei(c);
}

// The interrupted gp, and the driver's for the handler's run.
u64 handler_gp(EeCtx* c) {
    u64 was = c->r[R_GP].d[0];
    c->r[R_GP].d[0] = sext32(dmaSavedGp.get(c));
    return was;
}

bool filling_has_entries(EeCtx* c) {
    return dmaQueueWrite.get(c) != dmaBufferStart.get(c, dmaBufferIndex.get(c) & 1);
}

}  // namespace

// Runs entries until one starts a transfer, holds the queue or pauses it for a flip. A cause of 1
// or 2 is the channel whose transfer ended; -1 marks a direct call, for which the caller must have
// interrupts off and turns them on itself. Any other call swaps in the driver's gp and enables
// interrupts on leaving.
GAME_FUNC(_rwDMAKickQueue, 0x1C4B18, SIZE_UNKNOWN) {
    enter(c, 0x1C4B18);
    s32 cause = arg<s32>(c, 0);
    u64 gp = 0;
    if (cause != -1) gp = handler_gp(c);
    if ((cause == 1 || cause == 2) && dmaInFlight.get(c) > 0) dmaInFlight.set(c, dmaInFlight.get(c) - 1);
    // The in-flight count must reach 0 before the next entry is read, which keeps transfers in
    // queue order. Releases and links start nothing, so the loop goes straight on past them.
    while (dmaInFlight.get(c) == 0 && dmaQueueRead.get(c) != dmaQueueEnd.get(c) && dmaQueuePaused.get(c) == 0) {
        u32 e = dmaQueueRead.get(c);
        u32 w = RwDMAQueueEntry::word.get(c, e), a = RwDMAQueueEntry::addr.get(c, e);
        bool chain = (w & 0x300) != 0;
        switch (w & 0xFF) {
        case SKY_Q_VIF1:
            if (chain) {
                st<u32>(c, SKY_D1_TADR, a);
                st<u32>(c, SKY_D1_QWC, 0);
                // Shifts the mode bits 0x300 and the tag-transfer bit 0x1000 into their CHCR
                // places. For a word of 0x1121, 0x1100 >> 6 is 0x44, and the register gets 0x145.
                st<u32>(c, SKY_D1_CHCR, ((w & 0x1300) >> 6) | 0x101);
            } else {
                st<u32>(c, SKY_D1_MADR, a);
                // A plain transfer carries its length in bits 12 to 27 of the word, so one entry
                // moves at most 65535 quadwords.
                st<u32>(c, SKY_D1_QWC, (w & 0x0FFFF000) >> 12);
                st<u32>(c, SKY_D1_CHCR, 0x101);
            }
            dmaInFlight.set(c, dmaInFlight.get(c) + 1);
            break;
        case SKY_Q_GIF:
            // Channel 2 feeds the GIF directly, so work still running through VIF1 and VU1 has to
            // finish first or the two streams could reach the GS out of order.
            wait_paths_idle(c);
            st<u32>(c, SKY_GIF_MODE, 0);
            if (chain) {
                st<u32>(c, SKY_D2_TADR, a);
                st<u32>(c, SKY_D2_QWC, 0);
                st<u32>(c, SKY_D2_CHCR, ((w & 0x1300) >> 6) | 0x100);
            } else {
                st<u32>(c, SKY_D2_MADR, a);
                st<u32>(c, SKY_D2_QWC, (w & 0x0FFFF000) >> 12);
                st<u32>(c, SKY_D2_CHCR, 0x100);
            }
            dmaInFlight.set(c, dmaInFlight.get(c) + 1);
            break;
        case SKY_Q_PAIR: {
            // PATH3 masked first, so that the GIF chain waits for the VIF1
            // chain's upload windows.
            wait_paths_idle(c);
            u128 mask{};
            mask.w[0] = 0x06008000;
            st<u128>(c, SKY_VIF1_FIFO, mask);
            while (!(ld<u32>(c, SKY_GIF_STAT) & 2)) wait_event(c);
            // Intermittent mode lets the other paths cut in between slices of a PATH3 image
            // transfer.
            st<u32>(c, SKY_GIF_MODE, 4);
            st<u32>(c, SKY_D2_TADR, RwDMAQueueEntry::addr.get(c, e + 8));
            st<u32>(c, SKY_D2_QWC, 0);
            st<u32>(c, SKY_D2_CHCR, 0x104);
            st<u32>(c, SKY_D1_TADR, a);
            st<u32>(c, SKY_D1_QWC, 0);
            while (!(ld<u32>(c, SKY_GIF_STAT) & 0x1F000000)) wait_event(c);
            // VIF1 starts only once the GIF FIFO holds data, so the uploads are already waiting
            // when the chain first opens PATH3.
            st<u32>(c, SKY_D1_CHCR, 0x145);
            // Steps over the second entry of the pair; the common step after the switch covers the
            // first. The count rises by 2, so both channels must report their end before the queue
            // moves on.
            dmaQueueRead.set(c, dmaQueueRead.get(c) + 8);
            dmaInFlight.set(c, dmaInFlight.get(c) + 2);
            break;
        }
        case SKY_Q_FLIP0:
        case SKY_Q_FLIP1:
            // Nothing after the flip is run until _rwDMAVSyncHandler clears the pause. The context
            // and buffer are kept for it.
            dmaQueuePaused.set(c, 1);
            dmaFlipContext.set(c, a);
            dmaFlipBuffer.set(c, (w & 0xFF) == SKY_Q_FLIP1 ? 1 : 0);
            dmaFlipsPending.set(c, dmaFlipsPending.get(c) - 1);
            break;
        case SKY_Q_RELEASE: {
            // A count field of 0 stands for one use, so an entry without a count still releases
            // one.
            u32 n = (w & 0x0FFFF000) >> 12;
            RwDMAPURef::pending.set(c, a, RwDMAPURef::pending.get(c, a) - (n ? n : 1));
            break;
        }
        case SKY_Q_CALLBACK: {
            // A callback returning 0 holds the queue: the in-flight count is set to 1 with no
            // transfer behind it, and _rwDMACallbackRestart clears it. The second argument tells
            // the callback whether it runs from an interrupt.
            u32 held = call<u32>(c, addr_of::_rwDMAKickQueue, a, cause != -1 ? 1u : 0u) == 0;
            dmaInFlight.set(c, held ? 1 : 0);
            break;
        }
        case SKY_Q_LINK:
            dmaQueueRead.set(c, a);
            break;
        default:
            break;
        }
        // A link has already set the read pointer to the first entry of the next block; stepping
        // again would skip that entry.
        if ((w & 0xFF) != SKY_Q_LINK) dmaQueueRead.set(c, dmaQueueRead.get(c) + 8);
        preempt(c);
    }
    if (cause != -1) {
        c->r[R_GP].d[0] = gp;
        rt_ei(c);
    }
    ret(c, -1);
}

// Lets a paused flip through once enough vertical blanks have been counted, sets the display
// registers for the current field and buffer, then gets the queue moving again.
GAME_FUNC(_rwDMAVSyncHandler, 0x1C5088, SIZE_UNKNOWN) {
    enter(c, 0x1C5088);
    s32 cause = arg<s32>(c, 0);
    u64 gp = handler_gp(c);
    u8 count = dmaVSyncCount.get(c);
    if (count < dmaMinVSyncCount.get(c)) {
        // Counted at every minimum, 255 included, so that a held flip is
        // always released in the end.
        dmaVSyncCount.set(c, count + 1);
    } else if (cause == 2 && dmaQueuePaused.get(c) != 0) {
        dmaQueuePaused.set(c, 0);
        // Counting restarts at 1, not 0, because this blank is the first of the new frame. With a
        // minimum of 2, the next blank raises the count to 2 and the one after can release a flip.
        dmaVSyncCount.set(c, 1);
        u32 ctx = dmaFlipContext.get(c);
        u32 b = dmaFlipBuffer.get(c) & 1;
        // Gives 0 or 2 from the GS field bit, so that b | f below is an index from 0 to 3 over
        // buffer and field.
        u32 f = (u32)(ld<u64>(c, SKY_GS_CSR) >> 12) & 2;
        call(c, addr_of::_rwDMAVSyncHandler, sceGsPutDispEnv, ctx + (f ? 0x350 : 0) + (b ? 40 : 0));
        // Each field has its own pair of register sets, one per buffer. For buffer 1 with f at 2
        // the address is ctx + 0x330 + 0x10 + 0x70 = ctx + 0x3B0.
        u32 regs = ctx + 0x330 + 16 * b + (f ? 0x70 : 0);
        st<u64>(c, SKY_GS_DISPFB1, ld<u64>(c, regs));
        st<u64>(c, SKY_GS_DISPLAY1, ld<u64>(c, regs + 8));
        if (skyInterlaceFrame.get(c) != 0) {
            dmaFlipField.set(c, f == 0 ? 1 : 0);
            for (u32 off : {b ? 0x1F4u : 0x84u, b ? 0x274u : 0x104u}) {
                u32 v = ld<u32>(c, ctx + off);
                st<u32>(c, ctx + off, f == 0 ? (v | 8) : (v & ~8u));
            }
        }
        // A nonzero word is a chain to run on channel 2 before the queue resumes. The channel is
        // free, since the flip entry was reached with nothing in flight. The chain is counted as
        // in flight, so its end interrupt restarts the queue; without a chain the kick is called
        // here.
        if (u32 copy = ld<u32>(c, ctx + 0x3C0 + 4 * (b | f))) {
            st<u32>(c, SKY_D2_TADR, copy);
            st<u32>(c, SKY_D2_QWC, 0);
            st<u32>(c, SKY_D2_CHCR, 0x104);
            dmaInFlight.set(c, dmaInFlight.get(c) + 1);
        } else {
            call(c, addr_of::_rwDMAVSyncHandler, _rwDMAKickQueue, -1);
        }
    }
    c->r[R_GP].d[0] = gp;
    rt_ei(c);
    ret(c, 0);
}

// Appends one entry to the buffer being filled. An open packet is closed and its pending entry
// written first, so the new entry comes after everything already built. The entry is not run until
// _rwDMAForceBufferSwap hands the buffer over.
GAME_FUNC(_rwDMAAddPkt, 0x1C5988, SIZE_UNKNOWN) {
    enter(c, 0x1C5988);
    u32 a = arg(c, 0), w = arg(c, 1);
    if (dmaWritePtr.get(c) != 0 || dmaGifChainTail.get(c) != 0) call(c, addr_of::_rwDMAAddPkt, _rwDMAClosePkt);
    if (dmaPendingWord.get(c) != 0) {
        // The pending packet may still be on its way from the scratchpad, and its entry may be
        // written only when it has arrived.
        sky_wait_spr(c);
        sky_publish_pending(c);
    }
    u32 slot = dmaQueueWrite.get(c);
    if (slot < dmaQueueLimit.get(c)) {
        put_entry(c, slot, w, a);
        dmaQueueWrite.set(c, slot + 8);
        return;
    }
    u32 blk = (dmaLowMark.get(c) + 63) & ~63u;
    if (blk + 128 <= dmaHighLimit.get(c)) {
        // The slot at the limit is the one kept for a link, so the chain of blocks can always be
        // continued from it.
        put_entry(c, slot, SKY_Q_LINK, blk);
        put_entry(c, blk, w, a);
        dmaQueueWrite.set(c, blk + 8);
        dmaQueueLimit.set(c, blk + 120);
        dmaLowMark.set(c, blk + 128);
    } else {
        // With no room for another block the link slot takes the entry itself. That works because
        // the swap follows at once and ends the queue right after it.
        put_entry(c, slot, w, a);
        dmaQueueWrite.set(c, slot + 8);
        call(c, addr_of::_rwDMAAddPkt, _rwDMAForceBufferSwap);
    }
}

// Adds a VIF1 chain and the GIF chain that runs beside it. The two entries must be adjacent and in
// the same block, as the kick finds the second one 8 bytes after the first.
GAME_FUNC(_rwDMAAddPkt2, 0x1C5B00, SIZE_UNKNOWN) {
    enter(c, 0x1C5B00);
    u32 v = arg(c, 0), g = arg(c, 1);
    if (dmaWritePtr.get(c) != 0 || dmaGifChainTail.get(c) != 0) call(c, addr_of::_rwDMAAddPkt2, _rwDMAClosePkt);
    if (dmaPendingWord.get(c) != 0) {
        sky_wait_spr(c);
        sky_publish_pending(c);
    }
    auto pair_at = [&](u32 s) {
        put_entry(c, s, 0x1121, v);
        put_entry(c, s + 8, 0x122, g);
    };
    u32 slot = dmaQueueWrite.get(c);
    if (slot < dmaQueueLimit.get(c) - 8) {
        pair_at(slot);
        dmaQueueWrite.set(c, slot + 16);
        return;
    }
    u32 blk = (dmaLowMark.get(c) + 63) & ~63u;
    if (blk + 128 <= dmaHighLimit.get(c)) {
        // The link may land one slot before the limit, when a single ordinary entry was left. The
        // slot after it then goes unused.
        put_entry(c, slot, SKY_Q_LINK, blk);
        pair_at(blk);
        dmaQueueWrite.set(c, blk + 16);
        dmaQueueLimit.set(c, blk + 120);
        dmaLowMark.set(c, blk + 128);
    } else if (slot < dmaQueueLimit.get(c)) {
        // One ordinary slot and the link slot remain, just enough for the pair, and the swap ends
        // the queue behind them.
        pair_at(slot);
        dmaQueueWrite.set(c, slot + 16);
        call(c, addr_of::_rwDMAAddPkt2, _rwDMAForceBufferSwap);
    } else {
        // Only the link slot is left, so the full buffer is sent first and the pair opens the new
        // one.
        call(c, addr_of::_rwDMAAddPkt2, _rwDMAForceBufferSwap);
        slot = dmaQueueWrite.get(c);
        pair_at(slot);
        dmaQueueWrite.set(c, slot + 16);
    }
}

// Hands the filled buffer to the kick and makes the other one current. It first waits until the
// queue handed over earlier has been read to its end with nothing in flight, since the buffer
// about to be filled is the one that queue was using.
GAME_FUNC(_rwDMAForceBufferSwap, 0x1C5770, SIZE_UNKNOWN) {
    enter(c, 0x1C5770);
    call(c, addr_of::_rwDMAForceBufferSwap, _rwDMAClosePkt);
    if (dmaPendingWord.get(c) != 0) {
        sky_wait_spr(c);
        sky_publish_pending(c);
    }
    u32 free_bytes = dmaHighLimit.get(c) - dmaLowMark.get(c);
    for (;;) {
        u32 busy = (dmaQueueRead.get(c) != dmaQueueEnd.get(c) || dmaInFlight.get(c) != 0) ? 1 : 0;
        // The callback is called on every pass, including the last, where busy is 0. The free byte
        // count is that of the buffer about to be sent, taken before the wait.
        if (u32 yield = dmaYieldCallback.get(c)) call(c, addr_of::_rwDMAForceBufferSwap, yield, busy, free_bytes);
        if (!busy) break;
        // The sent half drains at its channel ends and flips, which come with
        // interrupts: the thread sleeps until one may have come.
        wait_event(c);
    }
    // The end and read pointers are compared by the kick, so both change with interrupts off. The
    // index still names the filled buffer here and is switched only afterwards.
    sky_di(c);
    dmaQueueEnd.set(c, dmaQueueWrite.get(c));
    dmaQueueRead.set(c, dmaBufferStart.get(c, dmaBufferIndex.get(c) & 1));
    sky_ei(c);
    u8 idx = (dmaBufferIndex.get(c) ^ 1) & 1;
    dmaBufferIndex.set(c, idx);
    u32 s = dmaBufferStart.get(c, idx), h = dmaBufferSize.get(c);
    // The first 128 bytes of a buffer are its first queue block, with the link slot at offset 120.
    // Packet data starts behind it.
    dmaLowMark.set(c, s + 128);
    dmaQueueLimit.set(c, s + 120);
    dmaHighBlockEnd.set(c, s + h);
    dmaQueueWrite.set(c, s);
    dmaHighLimit.set(c, s + h);
    dmaWritePtr.set(c, 0);
    dmaGifChainTail.set(c, 0);
    // Drops cached lines of the buffer about to be refilled, because the fromSPR channel writes
    // main memory behind the cache. The end address is inclusive, hence the - 1.
    call(c, addr_of::_rwDMAForceBufferSwap, InvalidDCache, s, s + h - 1);
    kick_direct(c, addr_of::_rwDMAForceBufferSwap);
}

// Queues a small drawing packet and then the flip entry; _rwDMAAddPkt closes the packet, so it
// stands ahead of the flip. The lowest bit of counter selects the buffer.
GAME_FUNC(_rwDMAReqFlip, 0x1C5CD0, SIZE_UNKNOWN) {
    enter(c, 0x1C5CD0);
    u32 context = arg(c, 0), counter = arg(c, 1);
    call(c, addr_of::_rwDMAReqFlip, _rwDMAOpenVIFPkt, 0, 24);
    u32 wp = dmaWritePtr.get(c);
    // A CNT tag over the 23 quadwords that follow: a dummy A+D write sent through DIRECT, a
    // FLUSHA, and zeros, which VIF1 reads as NOPs. Together with the tag that is the 24 quadwords
    // asked for, or 384 bytes.
    put_qw(c, wp, 0x10000017, 0, 0x11000000, 0x50000002);
    put_qw(c, wp + 16, 0x00008001, 0x10000000, 0xE, 0);
    put_qw(c, wp + 32, 0, 0, 0x7F, 0);
    put_qw(c, wp + 48, 0, 0, 0x13000000, 0);
    for (u32 i = 4; i < 24; i++) put_qw(c, wp + 16 * i, 0, 0, 0, 0);
    dmaWritePtr.set(c, wp + 384);
    // If a flip was already requested since the last _rwDMAWaitQueue, the buffer holding it is
    // sent before another is added.
    if (dmaFlipQueued.get(c) != 0) call(c, addr_of::_rwDMAReqFlip, _rwDMAForceBufferSwap);
    dmaFlipQueued.set(c, 1);
    call(c, addr_of::_rwDMAReqFlip, _rwDMAAddPkt, context, (counter & 1) ? SKY_Q_FLIP1 : SKY_Q_FLIP0);
    sky_di(c);
    // The kick lowers this count from interrupts, so it is raised with them off.
    dmaFlipsPending.set(c, dmaFlipsPending.get(c) + 1);
    if (dmaInFlight.get(c) == 0 && dmaQueuePaused.get(c) == 0) call(c, addr_of::_rwDMAReqFlip, _rwDMAKickQueue, -1);
    sky_ei(c);
}

// Does nothing unless a flip was requested since the last call. It restarts a handed-over queue
// that stands idle, then sends the buffer being filled if that has entries; the waiting itself
// happens inside the swap.
GAME_FUNC(_rwDMAWaitQueue, 0x1C7508, SIZE_UNKNOWN) {
    enter(c, 0x1C7508);
    if (dmaFlipQueued.get(c) == 0) return;
    dmaFlipQueued.set(c, 0);
    if (dmaQueueRead.get(c) != dmaQueueEnd.get(c) && dmaInFlight.get(c) == 0 && dmaQueuePaused.get(c) == 0)
        kick_direct(c, addr_of::_rwDMAWaitQueue);
    if (filling_has_entries(c)) call(c, addr_of::_rwDMAWaitQueue, _rwDMAForceBufferSwap);
}

// Resumes a queue held by a callback that returned 0. The kick has already stepped past that
// entry, so its type is read 8 bytes back, from the low byte of the word. Returns 1 if the queue
// was resumed and 0 if no callback was holding it.
GAME_FUNC(_rwDMACallbackRestart, 0x1C73F0, SIZE_UNKNOWN) {
    enter(c, 0x1C73F0);
    sky_di(c);
    if (dmaInFlight.get(c) != 0 && ld<u8>(c, dmaQueueRead.get(c) - 8) == SKY_Q_CALLBACK) {
        dmaInFlight.set(c, 0);
        call(c, addr_of::_rwDMACallbackRestart, _rwDMAKickQueue, -1);
        sky_ei(c);
        return ret(c, 1u);
    }
    sky_ei(c);
    ret(c, 0u);
}

// The function set here is called from the wait in _rwDMAForceBufferSwap with a busy flag and the
// free byte count; 0 turns the call off.
GAME_FUNC(_rwDMAYieldCallbackSet, 0x1C73E0, SIZE_UNKNOWN) {
    enter(c, 0x1C73E0);
    dmaYieldCallback.set(c, arg(c, 0));
}

GAME_FUNC(_rwDMAMinVsyncCntSet, 0x1C73E8, SIZE_UNKNOWN) {
    enter(c, 0x1C73E8);
    hle_rwDMAMinVsyncCntSet(c);
}
