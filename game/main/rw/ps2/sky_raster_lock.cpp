// Raster lock and unlock: camera rasters read back from GS memory, texture
// levels pointed at inside their pixel data (plain or packed), twiddled
// texels converted to plain rows and back.
#include "game/main/lib/sce.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;
constexpr Field<u32> rasParent{0}, rasBlock{36};
// A texture lock overwrites the live width, height and stride with the locked level's; unlock
// restores them from the three created values here.
constexpr Field<s32> rasStride{24}, rasCreatedWidth{40}, rasCreatedHeight{44}, rasCreatedStride{48};

void lock_body(EeCtx* c, u32 entry);

}  // namespace

GAME_FUNC(_rwSkyRasterLock, 0x1CE238, SIZE_UNKNOWN) {
    enter(c, 0x1CE238);
    lock_body(c, addr_of::_rwSkyRasterLock);
}
// The minimum-width entries are reached only through the lock's own table.
#define SKY_LOCK_LABEL(name, addr)                                           \
    GAME_LABEL(name, _rwSkyRasterLock, addr) {                               \
        rt_fatal(c, "_rwSkyRasterLock+0x%x entered outside its width table", \
                 (unsigned)(addr - addr_of::_rwSkyRasterLock));              \
    }
SKY_LOCK_LABEL(_rwSkyRasterLock_6b4, 0x1CE8EC)
SKY_LOCK_LABEL(_rwSkyRasterLock_6bc, 0x1CE8F4)
SKY_LOCK_LABEL(_rwSkyRasterLock_6c4, 0x1CE8FC)
SKY_LOCK_LABEL(_rwSkyRasterLock_6c8, 0x1CE900)
#undef SKY_LOCK_LABEL

namespace {

// The 0 doubles as the lock's failure result, so callers pass it straight to ret.
u32 fail(EeCtx* c, u32 code) {
    rw_raise(c, addr_of::_rwSkyRasterLock, code);
    return 0;
}

// The minimum transfer width of a level of that PSM, from the game's table.
u32 min_width(EeCtx* c, u32 psm) {
    // The PSM field is six bits wide, so 59 to 63 can occur and must not index the table.
    if (psm >= 59) return 1;
    // The table holds code addresses, not widths; the cases translate each address into the width
    // it stands for.
    switch (u32 to = jump_word(c, skyLockMinWidthTable, psm)) {
    case 0x1CE8EC: return 2;
    case 0x1CE8F4: return 4;
    case 0x1CE8FC: return 8;
    case 0x1CE900: return 1;
    default: jump(c, to); return 1;
    }
}

// Copies the raster's pixels from GS memory into its cpPixels buffer in strips of whole rows. The
// buffer must exist and start on a 16-byte boundary; otherwise the result is 0 with no error
// raised.
u32 read_back(EeCtx* c, u32 out, u32 ras, bool camera) {
    u32 pix = R::cpPixels.get(c, ras);
    if (pix == 0 || (pix & 15)) return 0;
    call(c, addr_of::_rwSkyRasterLock, _rwDMAForceBufferSwap);
    call(c, addr_of::_rwSkyRasterLock, _rwDMAForceBufferSwap);
    call(c, addr_of::_rwSkyRasterLock, sceGsSyncPath, 0, 0);
    s32 width = R::width.get(c, ras), height = R::height.get(c, ras), depth = R::depth.get(c, ras);
    s32 row_bytes = (width * depth) >> 3;
    if (row_bytes <= 0) return 0;  // rows under a byte cannot be counted
    // One transfer carries at most 0xFFFF0 bytes. At 640 by 448 in 32 bits a row is 2560 bytes, so
    // a strip gets 409 rows and a second pass takes the other 39. Rows are dropped until a strip
    // is a multiple of 16 bytes, which keeps the next strip's destination aligned.
    s32 rows = 0xFFFF0 / row_bytes;
    if (rows < height) {
        while (rows > 0 && (u32)(rows * row_bytes) % 16 != 0) rows--;
        if (rows == 0) return 0;
    } else {
        rows = height;
    }
    // Done before the transfer so that no stale cache line covers the buffer while DMA fills it.
    call(c, addr_of::_rwSkyRasterLock, SyncDCache, pix, pix + (u32)(row_bytes * height));
    u32 ext = sky_raster_ext(c, ras);
    u32 base, bw, psm;
    if (camera) {
        // A camera raster is read from the current FRAME_1 image, whose base counts pages, hence
        // the 32 blocks per unit. The other kind uses its own TEX0, which already counts blocks.
        u64 f = skyFrame1Image.get(c);
        base = (u32)(f & 0x1FF) * 32, bw = (u32)(f >> 16) & 0x3F, psm = (u32)(f >> 24) & 0x3F;
    } else {
        u32 t = RwSkyRasterExt::tex0Low.get(c, ext);
        base = t & 0x3FFF, bw = (t >> 14) & 0x3F, psm = (t >> 20) & 0x3F;
    }
    s32 y = R::nOffsetY.get(c, ras), left = height;
    u32 dest = pix;
    while (left > 0) {
        call(c, addr_of::_rwSkyRasterLock, sceGsSetDefStoreImage, skyStoreImagePacket, base, bw, psm,
             (u32)R::nOffsetX.get(c, ras) & 0x7FF, (u32)y & 0x7FF, (u32)(s32)(s16)width, (u32)(s32)(s16)rows);
        // The packet must be in memory before DMA reads it, and channels 1 and 2 must have
        // stopped; 0x100 is their running bit.
        call(c, addr_of::_rwSkyRasterLock, SyncDCache, skyStoreImagePacket, skyStoreImagePacket + 111);
        while (ld<u32>(c, call<u32>(c, addr_of::_rwSkyRasterLock, sceDmaGetChan, 1)) & 0x100) wait_event(c);
        while (ld<u32>(c, call<u32>(c, addr_of::_rwSkyRasterLock, sceDmaGetChan, 2)) & 0x100) wait_event(c);
        call(c, addr_of::_rwSkyRasterLock, sceGsSyncPath, 0, 0);
        // A failed transfer gets one retry. After a second failure the strips already copied stay
        // in the buffer, but the stride and lock bit are left alone.
        if (call<s32>(c, addr_of::_rwSkyRasterLock, sceGsExecStoreImage, skyStoreImagePacket, dest) == -1 &&
            call<s32>(c, addr_of::_rwSkyRasterLock, sceGsExecStoreImage, skyStoreImagePacket, dest) == -1)
            return 0;
        left -= rows;
        y += rows;
        dest += (u32)(row_bytes * rows);
        if (rows > left) rows = left;
    }
    st<u32>(c, out, pix);
    rasStride.set(c, ras, row_bytes);
    R::privateFlags.set(c, ras, R::privateFlags.get(c, ras) | 2);
    return 1;
}

// Points the raster at one mip level by stepping over the levels before it, then gives it that
// level's size and stride. All of this lasts until unlock.
u32 texture_lock(EeCtx* c, u32 out, u32 ras, u32 level, u32 mode) {
    u32 ext = sky_raster_ext(c, ras);
    if (level > (u32)((RwSkyRasterExt::tex1Low.get(c, ext) >> 2) & 0x3F)) return fail(c, 0x8000000Fu);
    if (mode & 1) call(c, addr_of::_rwSkyRasterLock, addr_of::RpSkyTexCacheReleaseRaster, ras);
    // A sub-raster has its own width and height, but its rows lie in the parent's image, so steps
    // and stride use the parent's size.
    u32 top = rasParent.get(c, ras);
    s32 depth = R::depth.get(c, ras);
    u32 w = (u32)R::width.get(c, ras), h = (u32)R::height.get(c, ras);
    u32 tw = (u32)R::width.get(c, top), th = (u32)R::height.get(c, top);
    u8 flags = RwSkyRasterExt::uploadFlags.get(c, ext);
    u32 psm = (RwSkyRasterExt::tex0Low.get(c, ext) >> 20) & 0x3F;
    // The walk starts from level 0, so cpPixels must be as unlock leaves it.
    u32 p = R::cpPixels.get(c, ras);
    if (!(flags & 1)) {
        for (u32 n = 0; n < level; n++) {
            // Each level starts on a 16-byte boundary. For level 2 of an aligned 64 by 64 8-bit
            // texture the steps are 4096 and 1024, giving p + 5120 and a stride of 16.
            p = ((p + 15) & ~15u) + ((tw * (u32)depth) >> 3) * th;
            w >>= 1, h >>= 1, tw >>= 1, th >>= 1;
        }
        if (level > 0) {
            R::width.set(c, ras, (s32)w);
            R::height.set(c, ras, (s32)h);
        }
        R::cpPixels.set(c, ras, (p + 15) & ~15u);
        rasStride.set(c, ras, (s32)((tw * (u32)depth) >> 3));
    } else {
        u32 mw, mh;
        if ((flags & 2) && psm == 0x13) mw = 16, mh = 4;
        else if ((flags & 4) && psm == 0x14) mw = 32, mh = 4;
        else mw = min_width(c, psm), mh = 1;
        for (u32 n = 0; n < level; n++) {
            u32 xw = tw > mw ? tw : mw, xh = th > mh ? th : mh;
            // Here p points at texels, so a step covers this level's data rounded up to 16 bytes
            // plus the 80-byte header of the next. For a twiddled 32 by 32 PSMT8 texture, level 2
            // is at 1104 + 336 = 1440; it is 8 wide, but the minimum makes its stride 16.
            p += 80 + ((((xw * xh * (u32)depth) >> 3) + 15) & ~15u);
            w >>= 1, h >>= 1, tw >>= 1, th >>= 1;
        }
        if (level > 0) R::cpPixels.set(c, ras, p);
        R::width.set(c, ras, (s32)w);
        R::height.set(c, ras, (s32)h);
        rasStride.set(c, ras, (s32)(((tw > mw ? tw : mw) * (u32)depth) >> 3));
    }
    // Has to follow the size, stride and pointer updates, as the converter gets only the raster.
    // Mode 8 hands out the texels as stored.
    if ((mode & 2) && !(mode & 8) && rasStride.get(c, ras) >= 16) {
        if ((flags & 2) && psm == 0x13) call(c, addr_of::_rwSkyRasterLock, addr_of::_rwSkyRasterUntwiddle8, ras);
        else if ((flags & 4) && psm == 0x14) call(c, addr_of::_rwSkyRasterLock, addr_of::_rwSkyRasterUntwiddle4, ras);
    }
    st<u32>(c, out, R::cpPixels.get(c, ras));
    RwSkyRasterExt::lockFlag.set(c, ext, (u8)level);
    u8 pf = R::privateFlags.get(c, ras);
    // Unlock relies on these bits: 2 and 4 mark a read or write lock, and 0x20 stops it from
    // twiddling texels that were never converted.
    if (mode & 2) pf |= 2;
    if (mode & 1) pf |= 4;
    if (mode & 8) pf |= 0x20;
    R::privateFlags.set(c, ras, pf);
    return 1;
}

void lock_body(EeCtx* c, u32 entry) {
    (void)entry;
    u32 out = arg(c, 0), ras = arg(c, 1), flags = arg(c, 2);
    // The level sits in the second byte: flags 0x0203 mean level 2 with mode 3. Bit 4 of the low
    // byte is ignored.
    u32 level = (flags >> 8) & 0xFF, mode = flags & 0xFB;
    switch (R::cType.get(c, ras) & 7) {
    case 2:
        // GS memory can only be read back here, so any mode bit besides 2 is refused, as is any
        // level but 0.
        if (mode & ~2u) return ret(c, fail(c, 0x8000000Eu));
        if (level != 0) return ret(c, fail(c, 0x8000000Fu));
        return ret(c, read_back(c, out, ras, true));
    case 1: return ret(c, fail(c, 0x8000000Eu));
    case 5: {
        if (R::cFlags.get(c, ras) & 0x80) return ret(c, 0u);
        if (mode & ~2u) return ret(c, fail(c, 0x8000000Eu));
        if (RwSkyRasterExt::cacheEntry.get(c, sky_raster_ext(c, ras)) == 0) return ret(c, fail(c, 0x8000000Eu));
        if (level != 0) return ret(c, fail(c, 0x8000000Fu));
        return ret(c, read_back(c, out, ras, false));
    }
    default: return ret(c, texture_lock(c, out, ras, level, mode));
    }
}

}  // namespace

GAME_FUNC(_rwSkyRasterUnlock, 0x1CEB08, SIZE_UNKNOWN) {
    enter(c, 0x1CEB08);
    u32 ras = arg(c, 1), ext = sky_raster_ext(c, ras);
    u8 pf = R::privateFlags.get(c, ras);
    if (!(pf & 6)) return ret(c, 0u);
    u32 type = R::cType.get(c, ras) & 7;
    u32 pix = R::cpPixels.get(c, ras);
    // Must be taken before the size is restored below, because it measures the locked level.
    u32 span = (u32)(R::width.get(c, ras) * R::height.get(c, ras) * R::depth.get(c, ras)) / 8 + 127;
    if (type == 1 || type == 2 || type == 5) {
        if (pix) call(c, addr_of::_rwSkyRasterUnlock, SyncDCache, pix, pix + span);
    } else if (pix) {
        u8 flags = RwSkyRasterExt::uploadFlags.get(c, ext);
        u32 psm = (RwSkyRasterExt::tex0Low.get(c, ext) >> 20) & 0x3F;
        // Mirrors the lock's stride and format tests, and runs before the cache sync so that the
        // twiddled bytes are the ones written out.
        if (rasStride.get(c, ras) >= 16 && !(pf & 0x20)) {
            if ((flags & 2) && psm == 0x13) call(c, addr_of::_rwSkyRasterUnlock, addr_of::_rwSkyRasterTwiddle8, ras);
            else if ((flags & 4) && psm == 0x14)
                call(c, addr_of::_rwSkyRasterUnlock, addr_of::_rwSkyRasterTwiddle4, ras);
        }
        call(c, addr_of::_rwSkyRasterUnlock, SyncDCache, pix, pix + span);
    }
    R::width.set(c, ras, rasCreatedWidth.get(c, ras));
    R::height.set(c, ras, rasCreatedHeight.get(c, ras));
    rasStride.set(c, ras, rasCreatedStride.get(c, ras));
    u32 block = rasBlock.get(c, ras);
    R::cpPixels.set(c, ras, block);
    // In the packed form the block's second word is the first level's header, and the texels begin
    // 80 bytes after it.
    if (RwSkyRasterExt::uploadFlags.get(c, ext) & 1) R::cpPixels.set(c, ras, ld<u32>(c, block + 4) + 80);
    // Read before the flags are cleared: the 0x00040000 bit is the write-lock bit seen through the
    // whole word. Mipmaps are regenerated only after the raster is back at level 0 and unlocked.
    bool regen = (ld<u32>(c, ras + 32) & 0x90040000u) == 0x90040000u;
    R::privateFlags.set(c, ras, R::privateFlags.get(c, ras) & 0xD9);
    if (regen) call(c, addr_of::_rwSkyRasterUnlock, addr_of::RwTextureRasterGenerateMipmaps, ras, 0);
    ret(c, 1u);
}
