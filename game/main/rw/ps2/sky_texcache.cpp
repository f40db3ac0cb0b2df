// The GS texture cache: one area of GS local memory from a start address to
// the end of memory, kept as a ring of page-rounded slots placed one behind
// the other and evicted oldest first, and the texture registers of the
// raster made current, patched to the raster's slot.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/skytexcache.h"

namespace {

using TC = RwSkyTexCache;
using SE = RwSkyTexCacheEntry;
using X = RwSkyRasterExt;
using R = ::RwRaster;
constexpr u32 TCA = RwSkyTexCacheAddr;

u32 ext_of(EeCtx* c, u32 raster) { return sky_raster_ext(c, raster); }
bool enabled(EeCtx* c) { return TC::enabled.get(c, TCA) != 0; }
// Wraps at ringSlots, not slotCount, because slots from ringSlots upwards lie outside the ring.
// With four ring slots, 3 is followed by 0.
s32 next_index(EeCtx* c, s32 i) {
    s32 n = i + 1;
    return (u32)n >= TC::ringSlots.get(c, TCA) ? 0 : n;
}
bool is_camera(EeCtx* c, u32 raster) { return (R::cType.get(c, raster) & 7) == 2; }

// Evicts every occupied slot from tail to head and empties the ring.
void flush_ring(EeCtx* c) {
    s32 head = TC::head.get(c, TCA);
    // A head of -1 marks an empty ring.
    if (head == -1 || TC::slots.get(c, TCA) == 0) return;
    for (s32 i = TC::tail.get(c, TCA);; i = next_index(c, i)) {
        u32 s = sky_tc_slot(c, i);
        if (SE::raster.get(c, s)) sky_tc_evict(c, s);
        // Tested after the slot is handled, so a ring with one slot, where head equals tail, still
        // has it evicted.
        if (i == head) break;
    }
    TC::head.set(c, TCA, -1);
    TC::tail.set(c, TCA, -1);
}

// Whether placing [a, a + r) behind the old head slot evicts the slot at
// word address l (the tail walk's rule).
bool evicts(u32 l, u32 a, u32 r, u32 ha, u32 he) {
    u32 new_end = a + r;
    // A slot at or below the old head goes if its start falls inside the new range.
    if (l <= ha) return a <= l && l < new_end;
    // A slot above the old head goes if the range behind the head reaches its start, or if
    // placement wrapped to the start of the area. With the head at 0x1000 to 0x1800 and r = 0x800,
    // a = 0x1800 evicts a slot at 0x1800 and keeps one at 0x2000.
    return (a >= he && l < new_end) || a <= ha;
}

// The use of an upload: the pending DMA count with interrupts off, the
// queued uses, and the reference ring on the first use.
void count_use(EeCtx* c, u32 from, u32 ext) {
    // Interrupts are off so that no handler can change the count between its read and its write.
    call(c, from, DIntr);
    X::dmaRefPending.set(c, ext, X::dmaRefPending.get(c, ext) + 1);
    call(c, from, EIntr);
    u32 uses = X::dmaRefUses.get(c, ext) + 1;
    X::dmaRefUses.set(c, ext, uses);
    // Only the step from 0 to 1 adds the extension, so it is not entered again while uses are
    // still counted.
    if (uses == 1) call(c, from, _rwDMAAddPURef, ext);
}

// The upload callback when the raster may need one.
void maybe_upload(EeCtx* c, u32 from, u32 raster, u32 speculative) {
    u32 ext = ext_of(c, raster);
    u32 cb = TC::uploadCallBack.get(c, TCA);
    // The callback is skipped for the raster made current last, for one with type bit 0x80, for
    // one without pixels and for one that already has an entry.
    if (TC::lastRaster.get(c, TCA) != raster && !(R::cType.get(c, raster) & 0x80) && R::cpPixels.get(c, raster) &&
        X::cacheEntry.get(c, ext) == 0 && cb != 0)
        call(c, from, cb, raster, speculative);
    // Read again because the callback may just have assigned the slot. With the cache disabled the
    // entry is a plain 0 or 1 flag, so it must not be used as a slot address.
    u32 slot = X::cacheEntry.get(c, ext);
    if (slot && enabled(c)) sky_tc_patch_tex0(c, ext, SE::address.get(c, slot));
}

void ad(EeCtx* c, u32& at, u64 value, u64 reg) {
    st<u64>(c, at, value);
    st<u64>(c, at + 8, reg);
    at += 16;
}

}  // namespace

u32 sky_tc_slot(EeCtx* c, s32 i) { return TC::slots.get(c, TCA) + (u32)i * SE::SIZE; }
s32 sky_tc_index(EeCtx* c, u32 slot) { return (s32)((slot - TC::slots.get(c, TCA)) / SE::SIZE); }

u32 sky_tc_ring_end(EeCtx* c) {
    // When slots have been split off the ring, the first one past it marks where the ring's memory
    // stops. Otherwise the ring runs to the end of the whole area.
    u32 ring = TC::ringSlots.get(c, TCA);
    if (ring == TC::slotCount.get(c, TCA)) return (u32)TC::start.get(c, TCA) + (u32)TC::size.get(c, TCA);
    return SE::address.get(c, sky_tc_slot(c, (s32)ring));
}

void sky_tc_patch_tex0(EeCtx* c, u32 ext, u32 address) {
    // Addresses count 32-bit words and TEX0 counts blocks of 64 words. Address 0x28000 is block
    // 0xA00; with a palette offset of 0x10 the palette base is 0xA10, shifted by 5 to its place in
    // the high word, 0x14200.
    u32 block = address >> 6;
    X::tex0Low.set(c, ext, (X::tex0Low.get(c, ext) & 0xFFFFC000u) | (block & 0x3FFF));
    u32 cbp = ((X::paletteOffset.get(c, ext) + block) << 5) & 0x7FFE0u;
    X::tex0High.set(c, ext, (X::tex0High.get(c, ext) & 0xFFF8001Fu) | cbp);
}

// Cuts the link in both directions but leaves head, tail, address and size alone; moving the
// ring's ends is the caller's job.
void sky_tc_evict(EeCtx* c, u32 slot) {
    u32 r = SE::raster.get(c, slot);
    if (r) X::cacheEntry.set(c, ext_of(c, r), 0);
    SE::raster.set(c, slot, 0);
}

void sky_tc_send_regs(EeCtx* c, u32 from, u32 raster, u32 context, bool flush, bool tex1_always) {
    u32 ext = ext_of(c, raster);
    bool ctx2 = context != 0;
    bool tex1 = !ctx2 || tex1_always;
    // TEX0 and the two MIPTBP registers are always sent. This count has to match the ad calls
    // below, since the GIF reads exactly that many quadwords.
    u32 nloop = (flush ? 1 : 0) + 3 + (tex1 ? 1 : 0);
    call(c, from, _rwDMAOpenVIFPkt, 0x80000000u, flush ? (ctx2 ? 31u : 32u) : 32u);
    u32 wp = dmaWritePtr.get(c);
    ad(c, wp, 0x1000000000008000ull | nloop, 0xE);
    // TEXFLUSH comes first so that later drawing does not sample texels buffered before an upload.
    if (flush) ad(c, wp, 0, 0x3F);
    u32 low = X::tex0Low.get(c, ext);
    if (is_camera(c, raster)) {
        // A camera raster is read from the buffer being drawn.
        u32 frame = (u32)ld<u64>(c, (skyFlipState.get(c) & 1) ? skyDrawFrameOdd : skyDrawFrameEven);
        // The frame base counts pages of 32 blocks, so base 70 with a texture offset of 0x20 gives
        // 70 * 32 + 32 = 0x8E0. The sum goes into the packet only; the extension keeps the
        // relative offset for the next frame.
        low = (low & 0xFFFFC000u) | (((frame & 0x1FF) * 32 + (low & 0x3FFF)) & 0x3FFF);
    }
    ad(c, wp, (u64)X::tex0High.get(c, ext) << 32 | low, ctx2 ? 0x07 : 0x06);
    if (tex1) {
        u32 kl = X::mipmapKL.get(c, ext);
        // The mask clears K, L and the mipmap level fields and keeps the filter bits set by the
        // render states. The result is stored back so that a later filter change sends this
        // texture's mipmap values too.
        u64 t = (skyTex11Image.get(c) & 0xFFFFF000FFE7FDE3ull) | (u64)(kl & 0xFFF) << 32 |
                (u64)((kl >> 12) & 3) << 19 | X::tex1Low.get(c, ext);
        skyTex11Image.set(c, t);
        ad(c, wp, t, ctx2 ? 0x15 : 0x14);
    }
    u64 m1 = (u64)X::miptbp1High.get(c, ext) << 32 | X::miptbp1Low.get(c, ext);
    u64 m2 = (u64)X::miptbp2High.get(c, ext) << 32 | X::miptbp2Low.get(c, ext);
    if (enabled(c)) {
        // The factor has bits 0, 20 and 40 set, so one multiplication adds the base block to all
        // three addresses in a MIPTBP register. The stored values are relative to the slot, and
        // TEX0 must already be patched.
        u64 base = (u64)(X::tex0Low.get(c, ext) & 0x3FFF) * 0x10000100001ull;
        m1 += base;
        m2 += base;
    }
    ad(c, wp, m1, ctx2 ? 0x35 : 0x34);
    ad(c, wp, m2, ctx2 ? 0x37 : 0x36);
    dmaWritePtr.set(c, wp);
}

GAME_FUNC(skyTexCacheOpenCache, 0x1DFE88, 256) {
    enter(c, 0x1DFE88);
    s32 start = arg<s32>(c, 0), size = arg<s32>(c, 1);
    TC::lowestStart.set(c, TCA, start);
    TC::size.set(c, TCA, size);
    TC::start.set(c, TCA, start);
    skyTexCacheSpeculative.set(c, 0);
    if (!enabled(c)) {
        TC::uploadCallBack.set(c, TCA, addr_of::skyTexCacheNoUpload);
    } else {
        u32 count = skyTexCacheSlotsAtOpen.get(c);
        u32 slots = call<u32>(c, addr_of::skyTexCacheOpenCache, rwAllocFn.get(c), count * SE::SIZE, 0x40411);
        TC::slots.set(c, TCA, slots);
        if (slots == 0) return ret(c, 0u);
        // -1 means that no slot is current for that GS context.
        TC::currentSlot1.set(c, TCA, -1);
        TC::currentSlot2.set(c, TCA, -1);
        TC::ringSlots.set(c, TCA, count);
        TC::slotCount.set(c, TCA, count);
        // Replaces any upload callback set earlier, so a caller's own callback has to be installed
        // after opening.
        TC::uploadCallBack.set(c, TCA, addr_of::skyTexCacheMakeResident);
        TC::head.set(c, TCA, -1);
        TC::tail.set(c, TCA, -1);
        TC::lastRaster.set(c, TCA, 0);
    }
    const u32 t = skyTexTransferTemplate;
    // The template starts with TEXFLUSH, TRXPOS and TRXDIR, the last being 0 for host to local,
    // and ends with a GIF tag for five A+D quadwords.
    put_qw(c, t, 0, 0, 0x3F, 0);
    put_qw(c, t + 16, 0, 0, 0x51, 0);
    put_qw(c, t + 32, 0, 0, 0x53, 0);
    put_qw(c, t + 48, 0x8005, 0x10000000, 0xE, 0);
    ret(c, 1u);
}

GAME_FUNC(skyTexCacheCloseCache, 0x1DFF88, 304) {
    enter(c, 0x1DFF88);
    if (enabled(c) && TC::slots.get(c, TCA) != 0) {
        flush_ring(c);
        // Slots outside the ring are not reached by flush_ring, so their rasters are released
        // here, before the slot array is freed.
        for (u32 i = TC::ringSlots.get(c, TCA); i < TC::slotCount.get(c, TCA); i++) {
            u32 r = SE::raster.get(c, sky_tc_slot(c, (s32)i));
            if (r == 0) continue;
            // The lock was taken on the parent's extension.
            u32 pe = ext_of(c, ld<u32>(c, r));
            X::cacheEntry.set(c, pe, 0);
            X::cacheLock.set(c, pe, 0);
        }
        call(c, addr_of::skyTexCacheCloseCache, rwFreeFn.get(c), TC::slots.get(c, TCA));
    }
    // Closing turns the cache back on, so a disable lasts for one opening and must be asked for
    // again.
    TC::enabled.set(c, TCA, 1);
    for (u32 off = 4; off <= 20; off += 4) st<u32>(c, TCA + off, 0);
    // A start of -1 is the closed mark tested by RpSkyTexCacheDisable and
    // RpSkyTexCacheSetStartAddress.
    TC::start.set(c, TCA, -1);
    TC::size.set(c, TCA, -1);
    TC::lowestStart.set(c, TCA, -1);
    TC::uploadCallBack.set(c, TCA, 0);
    TC::releaseCallBack.set(c, TCA, 0);
    TC::lastRaster.set(c, TCA, 0);
    ret(c, 1u);
}

GAME_FUNC(skyTexCacheMakeResident, 0x1DF968, 1312) {
    enter(c, 0x1DF968);
    u32 raster = arg(c, 0), speculative = arg(c, 1);
    u32 ext = ext_of(c, raster);
    // Uploading ahead of use is done only for rasters with upload flag bit 0.
    if (speculative && !(X::uploadFlags.get(c, ext) & 1)) return;
    s32 head = TC::head.get(c, TCA);
    u32 own = X::cacheEntry.get(c, ext);
    // A raster in the newest slot stays where it is and only its use is counted. One in an older
    // slot goes on to be uploaded again behind the head.
    if (head != -1 && own == sky_tc_slot(c, head)) {
        if (speculative) return;
        count_use(c, addr_of::skyTexCacheMakeResident, ext);
        TC::lastRaster.set(c, TCA, raster);
        return;
    }
    if (X::cacheLock.get(c, ext)) return;
    u32 need = X::gsWords.get(c, ext);
    u32 end = sky_tc_ring_end(c);
    u32 start = (u32)TC::start.get(c, TCA);
    u32 a;
    u32 ha = 0, he = 0;
    if (head != -1) {
        u32 hs = sky_tc_slot(c, head);
        ha = SE::address.get(c, hs);
        he = ha + SE::size.get(c, hs);
    }
    // The upload goes right behind the head, or wraps to the start if the rest is too short.
    // Testing he < end first keeps the unsigned difference from wrapping. A raster larger than the
    // whole ring is left without a slot.
    if (head != -1 && he < end && end - he >= need) a = he;
    else if (end - start >= need) a = start;
    else return;
    // Rounds up to whole GS pages of 2048 words: 5000 words take 6144.
    u32 r = (need + 2047) & ~2047u;

    // A trial run of the evictions below that changes no slot. If a speculative upload would push
    // out a texture current in either context, it is given up.
    if (speculative && head != -1) {
        s32 cs1 = TC::currentSlot1.get(c, TCA), cs2 = TC::currentSlot2.get(c, TCA);
        // An index whose slot has since been emptied no longer protects anything and is dropped.
        if (cs1 != -1 && SE::raster.get(c, sky_tc_slot(c, cs1)) == 0) TC::currentSlot1.set(c, TCA, cs1 = -1);
        if (cs2 != -1 && SE::raster.get(c, sky_tc_slot(c, cs2)) == 0) TC::currentSlot2.set(c, TCA, cs2 = -1);
        s32 n = next_index(c, head), s = TC::tail.get(c, TCA);
        if (n == s) {
            if (n == cs1 || n == cs2) return;
            s = next_index(c, s);
        }
        for (s32 i = s; i != n; i = next_index(c, i)) {
            u32 slot = sky_tc_slot(c, i);
            if (SE::raster.get(c, slot) == 0) continue;
            // Slots are ordered by age, so the first one that survives ends the walk.
            if (!evicts(SE::address.get(c, slot), a, r, ha, he)) break;
            if (i == cs1 || i == cs2) return;
        }
    }

    // Comes after the last refusal, so a raster that cannot be placed keeps its old slot. The
    // emptied slot stays in the ring and later walks step over it.
    if (own) {
        SE::raster.set(c, own, 0);
        X::cacheEntry.set(c, ext, 0);
    }
    call(c, addr_of::skyTexCacheMakeResident, addr_of::skyUpLoadRaster, raster, a, speculative);

    if (head == -1) {
        TC::head.set(c, TCA, 0);
        TC::tail.set(c, TCA, 0);
        u32 s0 = sky_tc_slot(c, 0);
        SE::raster.set(c, s0, raster);
        SE::address.set(c, s0, a);
        SE::size.set(c, s0, r);
        X::cacheEntry.set(c, ext, s0);
        return;
    }
    s32 n = next_index(c, head);
    // All slots are in use, so the oldest entry gives up its slot even if its memory does not
    // overlap.
    if (n == TC::tail.get(c, TCA)) {
        sky_tc_evict(c, sky_tc_slot(c, n));
        TC::tail.set(c, TCA, next_index(c, n));
    }
    u32 ns = sky_tc_slot(c, n);
    SE::raster.set(c, ns, raster);
    SE::address.set(c, ns, a);
    SE::size.set(c, ns, r);
    X::cacheEntry.set(c, ext, ns);
    for (;;) {
        // Steps over emptied slots. Reaching n means the new slot is the only one left, and tail
        // and head will both point to it.
        s32 t = TC::tail.get(c, TCA);
        while (t != n && SE::raster.get(c, sky_tc_slot(c, t)) == 0) t = next_index(c, t);
        TC::tail.set(c, TCA, t);
        if (t == n) break;
        u32 ts = sky_tc_slot(c, t);
        if (!evicts(SE::address.get(c, ts), a, r, ha, he)) break;
        sky_tc_evict(c, ts);
        TC::tail.set(c, TCA, next_index(c, t));
    }
    TC::head.set(c, TCA, n);
}

GAME_FUNC(RpSkyTexCacheAccessRaster, 0x1E0468, 1036) {
    enter(c, 0x1E0468);
    u32 raster = arg(c, 0), context = arg(c, 1);
    maybe_upload(c, addr_of::RpSkyTexCacheAccessRaster, raster, 0);
    u32 ext = ext_of(c, raster);
    u32 slot = X::cacheEntry.get(c, ext);
    bool camera = is_camera(c, raster);
    // A camera raster needs no slot because it is read from the frame buffer; any other raster
    // without one fails.
    if (!camera && slot == 0) return ret(c, 0u);
    // The registers are already set for this raster and context. A texture raster of 0xFFFFFFFF
    // forces them out again, and a camera sub-raster is sent each time.
    if (TC::lastRaster.get(c, TCA) == raster && skyTextureRaster.get(c) != 0xFFFFFFFFu &&
        TC::lastContext.get(c, TCA) == context && !(camera && ld<u32>(c, raster) != raster))
        return ret(c, 1u);
    TC::lastRaster.set(c, TCA, raster);
    TC::lastContext.set(c, TCA, context);
    if (slot && enabled(c)) {
        // Remembering the slot per context is what lets speculative uploads avoid evicting it.
        if (context == 0) TC::currentSlot1.set(c, TCA, sky_tc_index(c, slot));
        else TC::currentSlot2.set(c, TCA, sky_tc_index(c, slot));
    }
    if (X::cacheLock.get(c, ext) == 0 && skyTexCacheSpeculative.get(c) == 0 && enabled(c)) dmaUploadTagPtr.set(c, 0);
    sky_tc_send_regs(c, addr_of::RpSkyTexCacheAccessRaster, raster, context, true, false);
    skyTexCacheSpeculative.set(c, 0);
    ret(c, 1u);
}

GAME_FUNC(RpSkyTexCacheAccessSpeculate, 0x1E10D0, 208) {
    enter(c, 0x1E10D0);
    // May upload and patch TEX0 but sends no texture registers, so the current texture is
    // unchanged.
    maybe_upload(c, addr_of::RpSkyTexCacheAccessSpeculate, arg(c, 0), 1);
}

GAME_FUNC(RpSkyTexCacheReleaseRaster, 0x1E0878, 508) {
    enter(c, 0x1E0878);
    u32 raster = arg(c, 0);
    u32 ext = ext_of(c, raster);
    u32 slot = X::cacheEntry.get(c, ext);
    if (!enabled(c)) {
        u32 cb = TC::releaseCallBack.get(c, TCA);
        // With the cache disabled the memory belongs to the callback's owner, and the entry only
        // tells whether the raster was marked valid.
        if (cb && slot) call(c, addr_of::RpSkyTexCacheReleaseRaster, cb, raster);
    } else if (slot) {
        SE::raster.set(c, slot, 0);
        s32 i = sky_tc_index(c, slot);
        if (TC::currentSlot1.get(c, TCA) == i) TC::currentSlot1.set(c, TCA, -1);
        if (TC::currentSlot2.get(c, TCA) == i) TC::currentSlot2.set(c, TCA, -1);
        s32 head = TC::head.get(c, TCA), tail = TC::tail.get(c, TCA);
        s32 ring = (s32)TC::ringSlots.get(c, TCA);
        // A freed head moves back to the nearest occupied slot, wrapping from 0 to the last ring
        // slot; a freed tail moves forward. A freed slot in between just stays empty.
        if (i == head && tail != i) {
            do head = head == 0 ? ring - 1 : head - 1;
            while (head != tail && SE::raster.get(c, sky_tc_slot(c, head)) == 0);
            TC::head.set(c, TCA, head);
        } else if (i == tail && head != i) {
            do tail = next_index(c, tail);
            while (tail != head && SE::raster.get(c, sky_tc_slot(c, tail)) == 0);
            TC::tail.set(c, TCA, tail);
        }
        // If the head is still empty, nothing occupied was found and the ring is marked empty.
        if (head != -1 && SE::raster.get(c, sky_tc_slot(c, head)) == 0) {
            TC::head.set(c, TCA, -1);
            TC::tail.set(c, TCA, -1);
        }
    }
    X::cacheEntry.set(c, ext, 0);
    // Otherwise a new raster at the same address would be taken for the current one and its
    // registers not sent.
    if (TC::lastRaster.get(c, TCA) == raster) TC::lastRaster.set(c, TCA, 0);
}

GAME_FUNC(RpSkyTexCacheFlush, 0x1E1240, 160) {
    enter(c, 0x1E1240);
    if (enabled(c)) flush_ring(c);
    // Both current-raster records are cleared so that the next texture is sent in full.
    skyTextureRaster.set(c, 0);
    TC::lastRaster.set(c, TCA, 0);
}

GAME_FUNC(RpSkyTexCacheSetStartAddress, 0x1E0F98, 308) {
    enter(c, 0x1E0F98);
    u32 a = arg(c, 0);
    s32 start = TC::start.get(c, TCA);
    if (start == -1 || !enabled(c)) return ret(c, 0u);
    // Rounds up to a page, so 0x28001 becomes 0x28800.
    u32 s = (a + 2047) & ~2047u;
    u32 end = sky_tc_ring_end(c);
    if (!((u32)TC::lowestStart.get(c, TCA) <= s && s < end)) return ret(c, 0u);
    // Slot addresses belong to the old layout, so the ring is emptied before the start moves.
    flush_ring(c);
    skyTextureRaster.set(c, 0);
    // The end stays fixed: moving the start from 0x28000 to 0x30000 shrinks a size of 0xD8000 to
    // 0xD0000.
    TC::size.set(c, TCA, sub32(TC::size.get(c, TCA), sub32((s32)s, start)));
    TC::start.set(c, TCA, (s32)s);
    TC::lastRaster.set(c, TCA, 0);
    ret(c, 1u);
}

GAME_FUNC(RpSkyTexCacheDisable, 0x1E12E0, 48) {
    enter(c, 0x1E12E0);
    // Refused while the cache is open, because the flag decides whether entries are slot addresses
    // or plain flags. A nonzero argument disables.
    if (TC::start.get(c, TCA) != -1) return ret(c, 0u);
    TC::enabled.set(c, TCA, arg(c, 0) == 0 ? 1u : 0u);
    ret(c, 1u);
}

GAME_FUNC(RpSkyTexGetStartAddress, 0x1E1310, 12) { ret(c, TC::start.get(c, TCA)); }
GAME_FUNC(RpSkyTexCacheGetStartAddress, 0x1E15A8, 12) { ret(c, TC::start.get(c, TCA)); }
GAME_FUNC(RpSkyTexGetSize, 0x1E1320, 12) { ret(c, TC::size.get(c, TCA)); }
GAME_FUNC(RpSkyTexCacheSetCallBack, 0x1E1330, 16) {
    TC::uploadCallBack.set(c, TCA, arg(c, 0));
    ret(c, 1u);
}
GAME_FUNC(RpSkyTexCacheGetCallBack, 0x1E1340, 12) { ret(c, TC::uploadCallBack.get(c, TCA)); }
GAME_FUNC(RpSkyTexCacheSetReleaseCallBack, 0x1E1350, 16) {
    // Called on release only while the cache is disabled, and cleared when the cache is closed.
    TC::releaseCallBack.set(c, TCA, arg(c, 0));
    ret(c, 1u);
}
GAME_FUNC(RpSkyTexCacheGetReleaseCallBack, 0x1E1360, 12) { ret(c, TC::releaseCallBack.get(c, TCA)); }

GAME_FUNC(RpSkyTexCacheValidateRaster, 0x1E14C0, 48) {
    enter(c, 0x1E14C0);
    u32 raster = arg(c, 0), valid = arg(c, 1);
    if (enabled(c)) return ret(c, 0u);
    // For an owner that manages GS memory itself: 1 makes accesses treat the raster as resident
    // and skip the upload callback, 0 makes them ask for an upload again.
    X::cacheEntry.set(c, ext_of(c, raster), valid ? 1u : 0u);
    ret(c, raster);
}

GAME_FUNC(skyTexCacheEndFrame, 0x1E15B8, 8) {}
