// DMA manager packets: opening VIF and GIF packets in the scratchpad
// staging halves, GIF sections inside VIF packets, closing a packet with its
// terminator and its pending queue entry, and the staging flush through the
// fromSPR channel.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/rwsky.h"

// The most one open may ask for: with the terminator allowance it fills one
// staging half.
constexpr u32 SKY_MAX_OPEN_QWC = 508;

std::atomic<SkyStatusRead> sky_status_read{nullptr};

// Interrupts count as off only when bit 0x10000 of this value is clear. An installed reader
// replaces the direct read of COP0 register 12, and null selects the direct read.
static u32 sky_status(EeCtx* c) {
    SkyStatusRead read = sky_status_read.load(std::memory_order_relaxed);
    return read ? read(c) : rt_mfc0(c, 12);
}

// A single di is not taken on faith: the status is read back and di issued again until bit 0x10000
// is seen clear, so code after this call can change state shared with the interrupt handlers.
void sky_di(EeCtx* c) {
    rt_di(c);
    while (sky_status(c) & 0x10000) {
        preempt(c);
        rt_di(c);
    }
}

void sky_ei(EeCtx* c) { rt_ei(c); }

// Returns at once if channel 8 has no transfer running (CHCR bit 0x100). Otherwise it selects
// channel 8 in D_PCR, so that the COP0 condition being waited on reports this channel's end.
void sky_wait_spr(EeCtx* c) {
    if (!(ld<u32>(c, SKY_D8_CHCR) & 0x100)) return;
    st<u32>(c, SKY_D_PCR, 0x100);
    wait_cpcond0(c);
}

// A zero write pointer means that nothing is being staged, so the base is not subtracted from it.
static u32 staged_bytes(EeCtx* c) {
    u32 wp = dmaWritePtr.get(c);
    return wp ? wp - dmaSprBase.get(c) : 0;
}

// Starts the transfer and returns without waiting for it. The wait at the top is for the transfer
// before, which read the other half, so that half is free to be filled when the pointers move to
// it. Code that needs this data in main memory must call sky_wait_spr first.
void sky_staging_flush(EeCtx* c) {
    u32 staged = staged_bytes(c);
    if (staged == 0) return;
    sky_wait_spr(c);
    u32 base = dmaSprBase.get(c), dest = dmaSprDest.get(c);
    st<u32>(c, SKY_D_ENABLEW, 0x100);
    st<u32>(c, SKY_D8_SADR, base);
    st<u32>(c, SKY_D8_MADR, dest);
    // The count is in whole quadwords, so the write pointer must be 16-byte aligned here or the
    // tail would be lost.
    st<u32>(c, SKY_D8_QWC, staged >> 4);
    st<u32>(c, SKY_D8_CHCR, 0x100);
    // A placeholder tag in the flushed stretch is from now on reached at its
    // main-memory address (uncached, so the later rewrite is seen by DMA).
    u32 tag = dmaUploadTagPtr.get(c);
    // The unsigned subtraction tests both ends of the 16 KB scratchpad in one comparison. With
    // base 0x70002000 and dest 0x00500000, a tag at 0x70002040 becomes 0x20500040.
    if (tag != 0 && tag - 0x70000000u < 0x4000u) dmaUploadTagPtr.set(c, (tag - base + dest) | 0x20000000u);
    // The destination advances by what was sent, so destination plus staged bytes remains the
    // main-memory address of the write pointer. The open and close code relies on that sum.
    dmaSprDest.set(c, dest + staged);
    dmaSprBase.set(c, base ^ 0x2000);
    dmaWritePtr.set(c, base ^ 0x2000);
}

// Fills the queue slot that _rwDMAClosePkt reserved for the last closed packet. The fromSPR
// transfer of that packet must have ended before this runs, otherwise the queue could name data
// that is not in main memory yet.
void sky_publish_pending(EeCtx* c) {
    u32 word = dmaPendingWord.get(c);
    if (word == 0) return;
    u32 slot = dmaPendingSlot.get(c), chain = dmaPendingChain.get(c), gif = dmaPendingGifChain.get(c);
    if (gif == 0) {
        RwDMAQueueEntry::word.set(c, slot, word);
        RwDMAQueueEntry::addr.set(c, slot, chain);
    } else {
        // A packet with a PATH3 chain takes two adjacent entries, the VIF1 chain first and the GIF
        // chain 8 bytes after it, the layout the pair case of _rwDMAKickQueue reads.
        RwDMAQueueEntry::word.set(c, slot, 0x1121);
        RwDMAQueueEntry::addr.set(c, slot, chain);
        RwDMAQueueEntry::word.set(c, slot + 8, 0x122);
        RwDMAQueueEntry::addr.set(c, slot + 8, gif);
    }
    dmaPendingChain.set(c, 0);
    dmaPendingGifChain.set(c, 0);
    dmaPendingWord.set(c, 0);
    dmaPendingSlot.set(c, 0);
}

void sky_drain_refs(EeCtx* c, u32 from) {
    u32 r = dmaRefRead.get(c), w = dmaRefWrite.get(c), n = dmaRefRingSize.get(c);
    // The indices are cleared before any entry is added, because _rwDMAAddPkt can reach
    // _rwDMAClosePkt, which would start draining the same ring again if they still differed.
    dmaRefRead.set(c, 0);
    dmaRefWrite.set(c, 0);
    if (n == 0) return;
    u32 ring = dmaRefRing.get(c);
    // At most one pass round the ring, whatever the indices hold.
    for (u32 i = r, k = 0; i != w && i < n && k < n; i = (i + 1 == n) ? 0 : i + 1, k++) {
        u32 rec = ld<u32>(c, ring + 4 * i);
        s32 left = (s32)RwDMAPURef::uses.get(c, rec);
        RwDMAPURef::uses.set(c, rec, 0);
        while (left > 0) {
            // The count field of a queue word is 16 bits wide, so larger counts are split: 70000
            // uses become entries of 65535 and 4465. The signed remainder then goes negative and
            // ends the loop.
            u32 count = left > 0xFFFF ? 0xFFFF : (u32)left;
            call(c, from, _rwDMAAddPkt, rec, (count << 12) | SKY_Q_RELEASE);
            left -= 0xFFFF;
        }
        preempt(c);
    }
}

// Ends the open GIF section: its header becomes CNT q with DIRECT q, or an
// empty section gives its header quadword back.
static void close_section(EeCtx* c) {
    u32 hdr = dmaDirectHeader.get(c);
    // Counts the quadwords after the header, both flushed and still staged. With the header at
    // 0x500000, the destination at 0x500010 and 0x40 bytes staged, q is 0x50 / 16 - 1 = 4.
    u32 q = ((dmaSprDest.get(c) - hdr) + (dmaWritePtr.get(c) - dmaSprBase.get(c))) / 16 - 1;
    // With q at 0 nothing was flushed or staged after the header, so moving the destination back
    // lets the next quadword take its place.
    if (q == 0) dmaSprDest.set(c, dmaSprDest.get(c) - 16);
    else put_qw(c, (hdr & ~15u) | 0x20000000u, 0x10000000u | q, 0, 0, 0x50000000u | q);
    dmaDirectHeader.set(c, 0);
    dmaOpenPacket.set(c, dmaOpenPacket.get(c) & 0x7FFFFFFFu);
}

// A new queue block in the packet space, linked from the current slot.
static bool new_queue_block(EeCtx* c) {
    // Blocks are 128 bytes on a 64-byte boundary: 15 entries, then a last slot at offset 120 kept
    // for the link to the next block. A low mark of 0x500050 gives a block at 0x500080. On failure
    // nothing has been changed.
    u32 a = (dmaLowMark.get(c) + 63) & ~63u;
    if (!(a + 128 < dmaHighLimit.get(c))) return false;
    u32 slot = dmaQueueWrite.get(c);
    RwDMAQueueEntry::word.set(c, slot, SKY_Q_LINK);
    RwDMAQueueEntry::addr.set(c, slot, a);
    dmaQueueWrite.set(c, a);
    dmaQueueLimit.set(c, a + 120);
    dmaLowMark.set(c, a + 128);
    return true;
}

// The end of a VIF packet whose uploads run on PATH3: END 3 sending a
// dummy A+D write through DIRECT, then FLUSHA and PATH3 unmasked.
static void end_vif_with_uploads(EeCtx* c) {
    // Writes four quadwords, which is the allowance of n + 4 made when a VIF packet is opened. An
    // open GIF section must be closed first, since its length is measured up to the write pointer.
    u32 wp = dmaWritePtr.get(c);
    put_qw(c, wp, 0x70000003, 0, 0x11000000, 0x50000002);
    put_qw(c, wp + 16, 0x00008001, 0x10000000, 0xE, 0);
    put_qw(c, wp + 32, 0, 0, 0x7F, 0);
    put_qw(c, wp + 48, 0x13000000, 0, 0x06000000, 0);
    dmaWritePtr.set(c, wp + 64);
}

static void too_big(EeCtx* c, u32 qwc) {
    rt_fatal(c, "RenderWare DMA: a packet of %u quadwords does not fit in a staging half (at most %u)", qwc,
             SKY_MAX_OPEN_QWC);
}

// Returns 1 with room for n quadwords at dmaWritePtr, or 0 if the request is too large for a
// buffer. An open VIF packet is extended where possible; otherwise it is closed and a new one
// started, after a buffer swap if the current buffer is full.
GAME_FUNC(_rwDMAOpenVIFPkt, 0x1C6368, SIZE_UNKNOWN) {
    enter(c, 0x1C6368);
    u32 flags = arg(c, 0), n = arg(c, 1);
    if (n > SKY_MAX_OPEN_QWC) too_big(c, n);
    bool section = (flags >> 31) != 0;
    for (;;) {
        u32 open = dmaOpenPacket.get(c);
        u32 need = (section && !(open >> 31)) ? n + 5 : n + 4;
        if (open != 0) {
            u32 staged = staged_bytes(c);
            if ((open & 0x7FFFFFFFu) == SKY_PKT_VIF && staged + dmaSprDest.get(c) + need * 16 < dmaHighLimit.get(c)) {
                // The request must lie in one staging half without a break. With 8000 bytes staged
                // and need at 14, 8000 + 224 exceeds 8192, so the half is sent and writing goes on
                // at the start of the other.
                if (staged + need * 16 > 8192) sky_staging_flush(c);
                // The low mark is moved past the whole reservation before the caller writes, as
                // later queue blocks and packets are placed from it. A caller that writes more
                // than it asked for can run into them.
                dmaLowMark.set(c, dmaWritePtr.get(c) - dmaSprBase.get(c) + dmaSprDest.get(c) + need * 16);
                if ((open ^ flags) >> 31) {
                    if (open >> 31) {
                        close_section(c);
                    } else {
                        // The flush makes dmaSprDest the exact address of the next quadword. That
                        // quadword becomes the section header: the destination skips it, so no
                        // staging transfer covers it, and close_section writes it in main memory
                        // once the length is known.
                        sky_staging_flush(c);
                        dmaDirectHeader.set(c, dmaSprDest.get(c));
                        dmaSprDest.set(c, dmaSprDest.get(c) + 16);
                        dmaOpenPacket.set(c, open | SKY_PKT_SECTION);
                    }
                }
                return ret(c, 1u);
            }
            if (section && !(open >> 31)) need -= 1;
            call(c, addr_of::_rwDMAOpenVIFPkt, _rwDMAClosePkt);
        }
        bool room = true;
        // Two free entries are required, because a VIF packet that gains a PATH3 chain is queued
        // as a pair.
        if (dmaQueueWrite.get(c) >= dmaQueueLimit.get(c) - 8) room = new_queue_block(c);
        if (flags != 0) need += 1;
        if (room) {
            // Packets start on a 128-byte boundary, so a low mark of 0x500050 gives 0x500080.
            u32 start = (dmaLowMark.get(c) + 127) & ~127u;
            if (start + need * 16 <= dmaHighLimit.get(c)) {
                dmaLowMark.set(c, start + need * 16);
                dmaWritePtr.set(c, dmaSprBase.get(c));
                dmaOpenPacket.set(c, SKY_PKT_VIF);
                dmaPacketStart.set(c, start);
                dmaSprDest.set(c, start);
                if (flags != 0) {
                    dmaDirectHeader.set(c, start);
                    dmaSprDest.set(c, start + 16);
                    dmaOpenPacket.set(c, SKY_PKT_SECTION | SKY_PKT_VIF);
                }
                return ret(c, 1u);
            }
        }
        if (flags != 0) need -= 1;
        // Gives up when the request would not fit even in an empty buffer; swapping would never
        // make room for it.
        if (dmaBufferSize.get(c) < need * 16 + 192) return ret(c, 0u);
        n = need - 1;
        call(c, addr_of::_rwDMAOpenVIFPkt, _rwDMAForceBufferSwap);
        preempt(c);
    }
}

// Works like _rwDMAOpenVIFPkt with one quadword reserved for the end tag, but it can also take
// over an open VIF packet that has a PATH3 chain. Returns 1 when the packet is open and 0 when the
// buffer size is too small.
GAME_FUNC(_rwDMAOpenGIFPkt, 0x1C5E68, SIZE_UNKNOWN) {
    enter(c, 0x1C5E68);
    u32 n = arg(c, 0);
    if (n > SKY_MAX_OPEN_QWC) too_big(c, n);
    for (;;) {
        u32 need = n + 1;
        u32 open = dmaOpenPacket.get(c);
        if (open != 0) {
            u32 staged = staged_bytes(c);
            if (open == SKY_PKT_GIF && staged + dmaSprDest.get(c) + need * 16 < dmaHighLimit.get(c)) {
                if (staged + need * 16 > 8192) sky_staging_flush(c);
                dmaLowMark.set(c, dmaWritePtr.get(c) - dmaSprBase.get(c) + dmaSprDest.get(c) + need * 16);
                return ret(c, 1u);
            }
            bool continued = false;
            if (u32 tail = dmaGifChainTail.get(c)) {
                // The GIF packet continues the open VIF packet's PATH3 chain.
                u32 x = dmaWritePtr.get(c) - dmaSprBase.get(c) + dmaSprDest.get(c);
                // x is the packet's current main-memory address, and 64 bytes are left for the VIF
                // ending. The start lies 16 bytes before a 128-byte boundary, so the quadword
                // after it is aligned: x = 0x500100 gives 0x5001F0.
                u32 start = ((x + 64 + 0xCF) & ~127u) - 16;
                if (start + need * 16 <= dmaHighLimit.get(c)) {
                    if (open >> 31) close_section(c);
                    end_vif_with_uploads(c);
                    sky_staging_flush(c);
                    // The old tail of the chain becomes a NEXT tag leading to the new stretch.
                    // dmaPacketStart keeps naming the VIF chain, so the close still queues both
                    // chains together.
                    put_qw(c, tail, 0x20000000, start, 0, 0);
                    dmaLowMark.set(c, start + need * 16);
                    dmaOpenPacket.set(c, SKY_PKT_GIF);
                    dmaSprDest.set(c, start);
                    dmaWritePtr.set(c, dmaSprBase.get(c));
                    continued = true;
                }
            }
            if (continued) return ret(c, 1u);
            call(c, addr_of::_rwDMAOpenGIFPkt, _rwDMAClosePkt);
        }
        bool room = true;
        // One entry is enough here, since a GIF packet started on its own has no second chain.
        if (dmaQueueWrite.get(c) == dmaQueueLimit.get(c)) room = new_queue_block(c);
        if (room) {
            u32 start = ((dmaLowMark.get(c) + 0x8F) & ~127u) - 16;
            if (start + need * 16 <= dmaHighLimit.get(c)) {
                dmaLowMark.set(c, start + need * 16);
                dmaWritePtr.set(c, dmaSprBase.get(c));
                dmaOpenPacket.set(c, SKY_PKT_GIF);
                dmaPacketStart.set(c, start);
                dmaSprDest.set(c, start);
                return ret(c, 1u);
            }
        }
        if (dmaBufferSize.get(c) < need * 16 + 304) return ret(c, 0u);
        n = need - 1;
        call(c, addr_of::_rwDMAOpenGIFPkt, _rwDMAForceBufferSwap);
        preempt(c);
    }
}

// The terminator depends on the PATH3 chain. Without one, a single END tag closes the packet. With
// one, an open GIF packet ends the chain itself, while an open VIF packet needs an END at the
// chain's tail as well as its own ending. With no packet open, only waiting references are
// drained.
GAME_FUNC(_rwDMAClosePkt, 0x1C52F8, SIZE_UNKNOWN) {
    enter(c, 0x1C52F8);
    u32 open = dmaOpenPacket.get(c);
    if (open != 0) {
        if (open >> 31) close_section(c);
        u32 tail = dmaGifChainTail.get(c), wp = dmaWritePtr.get(c);
        if (tail == 0) {
            put_qw(c, wp, 0x70000000, 0, 0x06000000, 0);
            dmaWritePtr.set(c, wp + 16);
        } else if (open == SKY_PKT_GIF) {
            put_qw(c, wp, 0x70000000, 0, 0, 0);
            dmaWritePtr.set(c, wp + 16);
        } else {
            put_qw(c, tail, 0x70000000, 0, 0, 0);
            end_vif_with_uploads(c);
        }
        dmaUploadTagPtr.set(c, 0);
        sky_staging_flush(c);
        // The flush just above waited for the previous transfer before starting its own, so the
        // packet closed before this one is complete and its entry can be written. This packet's
        // entry is held as pending because its own transfer may still be running.
        sky_publish_pending(c);
        u32 slot = dmaQueueWrite.get(c);
        u32 gif = dmaPacketGifChain.get(c);
        dmaPendingSlot.set(c, slot);
        dmaPendingChain.set(c, dmaPacketStart.get(c));
        dmaPendingWord.set(c, dmaOpenPacket.get(c));
        dmaPendingGifChain.set(c, gif);
        // The slots are reserved now though filled later, which keeps the queue in the order of
        // closing.
        dmaQueueWrite.set(c, slot + (gif ? 16 : 8));
        dmaGifChainTail.set(c, 0);
        dmaWritePtr.set(c, 0);
        dmaPacketStart.set(c, 0);
        dmaPacketGifChain.set(c, 0);
        dmaOpenPacket.set(c, 0);
    }
    // Draining comes after the close so that the release entries stand behind the packet in the
    // queue.
    if (dmaRefRead.get(c) != dmaRefWrite.get(c)) sky_drain_refs(c, addr_of::_rwDMAClosePkt);
}

// On return the staged data is in main memory and channel 8 is stopped. An open packet stays open
// and continues in the other half.
GAME_FUNC(_rwDMAFreeSPR, 0x1C6820, SIZE_UNKNOWN) {
    enter(c, 0x1C6820);
    sky_staging_flush(c);
    sky_wait_spr(c);
}
