// The texture cache's locked slots packed downward from the top of its area,
// the re-send of the current texture registers, the palette re-send of a
// resident raster, and uploads to an address the caller chooses.
#include "game/main/rw/ps2/skytexcache.h"
#include "game/guest_memory.h"

namespace {

using TC = RwSkyTexCache;
using SE = RwSkyTexCacheEntry;
using X = RwSkyRasterExt;
using R = ::RwRaster;
// Guest address of the one cache record; each TC field in this file is read and written relative
// to it.
constexpr u32 TCA = RwSkyTexCacheAddr;

// The entry points that take or release slots test this first, so with the cache off they leave
// the slot table alone.
bool enabled(EeCtx* c) { return TC::enabled.get(c, TCA) != 0; }

// Frees the lowest locked slots back to the ring, as far as they are free.
void grow_ring(EeCtx* c) {
    // Starts one past the boundary because the caller has just emptied the slot at index ringSlots
    // itself. With ringSlots 10, slot 11 empty and slot 12 locked, the walk stops at 12 and slots
    // 0 to 11 belong to the ring again.
    u32 ring = TC::ringSlots.get(c, TCA) + 1;
    u32 count = TC::slotCount.get(c, TCA);
    while (ring < count && SE::raster.get(c, sky_tc_slot(c, (s32)ring)) == 0) ring++;
    // Invariant kept here: slots below ringSlots are the ring, and slots from ringSlots up to
    // slotCount are locked or holes between locked ones.
    TC::ringSlots.set(c, TCA, ring);
}

}  // namespace

// A non-zero second argument locks the raster into the highest ring slot, and zero unlocks it. The
// result is 1 when the raster ends up in the requested state and 0 when the cache is off or has no
// room.
GAME_FUNC(RpSkyTexCacheRasterLock, 0x1E0A78, 724) {
    enter(c, 0x1E0A78);
    u32 raster = arg(c, 0), lock = arg(c, 1);
    if (!enabled(c)) return ret(c, 0u);
    // The first word of a raster is its parent. Lock state is kept on the parent's extension, so
    // sub-rasters of one parent share a single lock.
    u32 parent = ld<u32>(c, raster);
    u32 pe = sky_raster_ext(c, parent);
    if (lock) {
        // Locks are not counted: a second lock changes nothing, and a single unlock releases the
        // raster however often it was locked.
        if (X::cacheLock.get(c, pe)) return ret(c, 1u);
        u32 ring = TC::ringSlots.get(c, TCA);
        // Keeps at least six slots in the ring: 7 may shrink to 6, but 6 may not shrink further.
        if (ring <= 6) return ret(c, 0u);
        u32 top = sky_tc_ring_end(c);
        u32 need = X::gsWords.get(c, pe);
        // The raster must fit between the start of the area and the ring's present end. This is
        // tested before the flush, so a refused lock evicts nothing.
        if (top - (u32)TC::start.get(c, TCA) < need) return ret(c, 0u);
        // Locking flushes the ring.
        s32 head = TC::head.get(c, TCA);
        // A head of -1 marks an empty ring.
        if (head != -1) {
            // Walks from tail to head inclusive and wraps at the ring size: with 8 slots, tail 6
            // and head 1, it visits 6, 7, 0, 1. The test for head sits at the end of the body so
            // that the head slot is evicted too.
            for (s32 i = TC::tail.get(c, TCA);; i = (u32)(i + 1) >= ring ? 0 : i + 1) {
                u32 s = sky_tc_slot(c, i);
                u32 r = SE::raster.get(c, s);
                if (r) {
                    // An evicted raster must not stay the last one, or RpSkyTexCacheRestore would
                    // send registers for memory that is no longer its own.
                    if (TC::lastRaster.get(c, TCA) == r) TC::lastRaster.set(c, TCA, 0);
                    sky_tc_evict(c, s);
                }
                if (i == head) break;
            }
        }
        // The ring is about to lose a slot, so old indices could point past its new end; both
        // restart as empty.
        TC::head.set(c, TCA, -1);
        TC::tail.set(c, TCA, -1);
        // The top ring slot becomes the lowest locked slot, and its texels take the last `need`
        // units below the old end. Storing k as the new ring size is what takes the slot away from
        // the ring.
        u32 k = ring - 1;
        u32 slot = sky_tc_slot(c, (s32)k);
        SE::raster.set(c, slot, raster);
        SE::address.set(c, slot, top - need);
        SE::size.set(c, slot, need);
        TC::ringSlots.set(c, TCA, k);
        X::cacheEntry.set(c, pe, slot);
        X::cacheLock.set(c, pe, 1);
        // Rasters with type bit 0x80 or without pixels get their space reserved but nothing sent.
        // The TEX0 patch below is made in both cases.
        if (!(R::cType.get(c, raster) & 0x80) && R::cpPixels.get(c, raster))
            call(c, addr_of::RpSkyTexCacheRasterLock, addr_of::skyUpLoadRaster, raster, top - need, 0);
        sky_tc_patch_tex0(c, pe, top - need);
        return ret(c, 1u);
    }
    // Unlocking a raster that is not locked counts as success.
    if (X::cacheLock.get(c, pe) == 0) return ret(c, 1u);
    X::cacheLock.set(c, pe, 0);
    if (u32 slot = X::cacheEntry.get(c, pe)) {
        SE::raster.set(c, slot, 0);
        X::cacheEntry.set(c, pe, 0);
        if (TC::lastRaster.get(c, TCA) == raster) TC::lastRaster.set(c, TCA, 0);
        // Only freeing the lowest locked slot moves the boundary. With locks in 10 and 11, freeing
        // 11 leaves a hole; freeing 10 later returns both slots to the ring.
        if ((u32)sky_tc_index(c, slot) == TC::ringSlots.get(c, TCA)) grow_ring(c);
    }
    ret(c, 1u);
}

// Releases the slots above the ring in one pass, clearing both sides of each link: the slot's
// raster, and the lock and entry on the parent's extension.
GAME_FUNC(RpSkyTexCacheRasterUnlockAll, 0x1E11A0, 156) {
    enter(c, 0x1E11A0);
    if (!enabled(c)) return;
    u32 count = TC::slotCount.get(c, TCA);
    for (u32 i = TC::ringSlots.get(c, TCA); i < count; i++) {
        u32 s = sky_tc_slot(c, (s32)i);
        u32 r = SE::raster.get(c, s);
        // A hole left by an unlock that was not the lowest.
        if (r == 0) continue;
        // The lock was taken on the parent's extension.
        u32 pe = sky_raster_ext(c, ld<u32>(c, r));
        X::cacheLock.set(c, pe, 0);
        X::cacheEntry.set(c, pe, 0);
        if (TC::lastRaster.get(c, TCA) == r) TC::lastRaster.set(c, TCA, 0);
        SE::raster.set(c, s, 0);
    }
    // No locked slot remains, so the whole table becomes ring.
    TC::ringSlots.set(c, TCA, count);
}

GAME_FUNC(RpSkyTexCacheRestore, 0x1E0D50, 580) {
    enter(c, 0x1E0D50);
    u32 r = TC::lastRaster.get(c, TCA);
    // Evicting or unlocking the last raster zeroes this field, and then there is nothing to send
    // again.
    if (r == 0) return;
    sky_tc_send_regs(c, addr_of::RpSkyTexCacheRestore, r, TC::lastContext.get(c, TCA), false, true);
}

// Replays just the palette's part of a prebuilt transfer into the image-upload chain, aimed at the
// slot the raster occupies. Returns 0 without sending unless the raster has a slot, carries flag
// 0x40 and was packed as prebuilt transfers.
GAME_FUNC(skyTexCacheUploadPalette, 0x1E00B8, 940) {
    enter(c, 0x1E00B8);
    u32 raster = arg(c, 0);
    u32 ext = sky_raster_ext(c, raster);
    u32 slot = X::cacheEntry.get(c, ext);
    // A disabled cache holds only a validity flag there, no slot to send to.
    if (!enabled(c) || slot == 0 || !(R::cFlags.get(c, raster) & 0x40) || !(X::uploadFlags.get(c, ext) & 1))
        return ret(c, 0u);
    u32 d = ld<u32>(c, raster + 36);
    u32 n = ld<u32>(c, d);
    // Entries are 64 bytes and start 16 bytes into the block; the palette's is the last. With n =
    // 3 it lies at d + 144.
    u32 p = d + 16 + 64 * (n - 1);
    u32 pal_bytes = X::paletteBytes.get(c, ext);
    call(c, addr_of::skyTexCacheUploadPalette, _rwDMAAddImageUpload, 0, pal_bytes / 16 + 8);
    u32 wp = dmaGifChainTail.get(c);
    copy_qw(c, wp, p);
    copy_qw(c, wp + 16, p + 16);
    copy_qw(c, wp + 32, p + 32);
    // Adds the slot's base block to the stored destination. Clearing the low six bits and shifting
    // by 26 equals (address / 64) << 32, the place of the destination base in BITBLTBUF.
    st<u64>(c, wp + 32, ld<u64>(c, p + 32) + ((u64)(SE::address.get(c, slot) & ~63u) << 26));
    copy_qw(c, wp + 48, p + 48);
    wp = copy_dwords(c, wp + 64, ld<u32>(c, p + 52), 80);
    // paletteBytes includes an 80-byte transfer header, so t is the size of the entries alone.
    u32 t = pal_bytes - 80;
    u32 pal = R::palette.get(c, raster);
    if (t < 64) {
        wp = copy_dwords(c, wp, pal, 32);
    } else {
        u32 done = 0;
        // Sends an odd 64-byte block first so that the rest divides into 128-byte copies: t = 192
        // goes as 64 + 128, t = 1024 as eight times 128.
        if (((0u - t) & 127) >= 64) {
            wp = copy_dwords(c, wp, pal, 64);
            done = 64;
        }
        for (; done < t; done += 128) wp = copy_dwords(c, wp, pal + done, 128);
    }
    put_qw(c, wp, 0x10000002, 0, 0, 0x50000002);
    put_qw(c, wp + 16, 0x8001, 0x10000000, 0xE, 0);
    put_qw(c, wp + 32, 0, 0, 0x7F, 0);
    dmaGifChainTail.set(c, wp + 48);
    u32 ctx = TC::lastContext.get(c, TCA);
    s32 current = ctx == 0 ? TC::currentSlot1.get(c, TCA) : TC::currentSlot2.get(c, TCA);
    // TEX0 is sent again only if this raster is still the one selected in the last used context,
    // so another texture's registers are not replaced.
    if (TC::lastRaster.get(c, TCA) == raster && sky_tc_index(c, slot) == current) {
        // Sending TEX0 again makes the GS load the new palette.
        call(c, addr_of::skyTexCacheUploadPalette, _rwDMAOpenVIFPkt, 0x80000000u, 3);
        u32 w = dmaWritePtr.get(c);
        // The GIF tag announces two A+D writes: TEXFLUSH first, then TEX0_1 or TEX0_2 depending on
        // the context.
        put_qw(c, w, 0x8002, 0x10000000, 0xE, 0);
        put_qw(c, w + 16, 0, 0, 0x3F, 0);
        st<u64>(c, w + 32, (u64)X::tex0High.get(c, ext) << 32 | X::tex0Low.get(c, ext));
        st<u64>(c, w + 40, ctx == 0 ? 0x06 : 0x07);
        dmaWritePtr.set(c, w + 48);
    }
    ret(c, 1u);
}

// Takes no cache slot here: the caller owns the target memory. TEX0 is patched afterwards so that
// the raster's register image names the new address.
GAME_FUNC(RpSkyTexCacheUploadRaster, 0x1E1518, 140) {
    enter(c, 0x1E1518);
    u32 raster = arg(c, 0), a = arg(c, 1);
    call(c, addr_of::RpSkyTexCacheUploadRaster, addr_of::skyUpLoadRaster, raster, a, 0);
    sky_tc_patch_tex0(c, sky_raster_ext(c, raster), a);
    ret(c, raster);
}

GAME_FUNC(RpSkyUploadPixelData, 0x1E14F0, 40) {
    enter(c, 0x1E14F0);
    u32 a[8];
    for (int i = 0; i < 8; i++) a[i] = arg(c, i);
    // DMA moves whole quadwords, so pixels off a 16-byte boundary are not sent. The result is 1 in
    // either case.
    if ((a[2] & 15) == 0)
        call(c, addr_of::RpSkyUploadPixelData, addr_of::skyUpLoadRectangle, a[0], a[1], a[2], a[3], a[4], a[5], a[6],
             a[7]);
    ret(c, 1u);
}
