// Images: records from the image free list with one buffer of rows and,
// for 4- and 8-bit images, the palette behind them; copies and depth
// conversions; resizing; the IMAGE chunk; and the standard functions that
// move pixels between images and rasters.
#include "game/guest_memory.h"
#include "game/main/rw/raster/rwraster.h"
#include <algorithm>

namespace {

using I = RwImage;
using G = RwImageGlobals;

u32 image_free_list(EeCtx* c) { return G::freeList.get(c, rw_image_globals(c)); }

// A zero word is skipped and the word is cleared afterwards, so this may be called for a list that
// was never made or is already gone.
void destroy_list(EeCtx* c, u32 from, u32 g, const Field<u32>& f) {
    if (u32 list = f.get(c, g)) {
        call(c, from, RwFreeListDestroy, list);
        f.set(c, g, 0);
    }
}

// Rows and palette of one buffer, or 0 when the size does not fit 32 bits.
bool buffer_bytes(s32 height, s64 stride, u32 palette, u32* bytes) {
    // A negative height or stride is refused before the casts below would turn it into a huge
    // unsigned number.
    if (height < 0 || stride < 0) {
        *bytes = 0;
        return false;
    }
    // The sum is formed in 64 bits so that an oversized image is noticed rather than wrapped to a
    // small buffer: 65536 rows of 65536 bytes make 4294967296, one more than fits. The caller then
    // gets false, and *bytes holds just the low 32 bits.
    u64 n = (u64)(u32)height * (u64)stride + palette;
    *bytes = (u32)n;
    return n <= 0xFFFFFFFFu;
}

// The allocation steps of RwImageAllocatePixels.
u32 allocate_pixels(EeCtx* c, u32 from, u32 img) {
    s32 depth = I::depth.get(c, img), height = I::height.get(c, img);
    u32 pal = rw_image_palette_bytes(depth);
    s64 stride = rw_image_stride(depth, I::width.get(c, img));
    // A negative stride is stored as 0, but buffer_bytes still sees the original value and refuses
    // it.
    I::stride.set(c, img, stride < 0 ? 0 : (s32)stride);
    u32 bytes;
    // The allocator is not called at all for a refused size; both cases arrive at the same px == 0
    // branch.
    u32 px = buffer_bytes(height, stride, pal, &bytes) ? call<u32>(c, from, rwAllocFn.get(c), bytes, RW_IMAGE_HINT) : 0;
    I::cpPixels.set(c, img, px);
    if (px == 0) {
        rw_raise(c, from, 0x80000013u, bytes);
        return 0;
    }
    // The flag is set only once the buffer exists. After a failure on a new image it stays clear,
    // so RwImageDestroy does not try to free pixels.
    I::flags.set(c, img, I::flags.get(c, img) | rwIMAGEALLOCATED);
    // The palette starts directly behind the last row: with 64 rows of 64 bytes it lies at px +
    // 4096. Rows and palette are thus one block with one owner, and an image without a palette
    // keeps 0 here.
    I::palette.set(c, img, pal ? px + (u32)height * (u32)stride : 0);
    return img;
}

// Pointers and flags are cleared before the plugin constructors run, since a record from the free
// list may hold old contents. The stride is filled in later by allocate_pixels.
u32 create(EeCtx* c, u32 from, s32 w, s32 h, s32 d) {
    u32 img = call<u32>(c, from, rwFreeListAllocFn.get(c), image_free_list(c), RW_IMAGE_HINT);
    if (img == 0) return 0;
    I::width.set(c, img, w);
    I::height.set(c, img, h);
    I::depth.set(c, img, d);
    I::cpPixels.set(c, img, 0);
    I::palette.set(c, img, 0);
    I::flags.set(c, img, 0);
    call(c, from, _rwPluginRegistryInitObject, rwImageRegistry, img);
    return img;
}

// The stream's palette bytes: 4 << depth for any depth up to 8.
u32 stream_palette_bytes(s32 depth) { return depth <= 8 ? 4u << ((u32)depth & 31) : 0; }

}  // namespace

// Copies whole words first and then the remaining bytes: 10 bytes are two words and two bytes. It
// runs upward, so the ranges must not overlap with dst above src.
void rw_copy_bytes(EeCtx* c, u32 dst, u32 src, u32 n) {
    u32 i = 0;
    for (; i + 4 <= n; i += 4) st<u32>(c, dst + i, ld<u32>(c, src + i));
    for (; i < n; i++) st<u8>(c, dst + i, ld<u8>(c, src + i));
}

// Acquires the image free list, the format free list, the path buffer and the scratch buffer, in
// that order. When one cannot be had, those acquired before it are released and 0 is returned;
// success returns the instance argument.
GAME_FUNC(_rwImageOpen, 0x1BB0E8, SIZE_UNKNOWN) {
    enter(c, 0x1BB0E8);
    u32 instance = arg(c, 0);
    s32 offset = arg<s32>(c, 1);
    RwCoreModuleRec::globalsOffset.set(c, rwImageModule, offset);
    u32 g = rw_image_globals(c);
    // The record size is the registry's current size, plugin data included, so plugins must have
    // registered their space in images before this runs.
    u32 list = call<u32>(c, addr_of::_rwImageOpen, RwFreeListCreateAndPreallocateSpace,
                         RwPluginRegistry::currentSize.get(c, rwImageRegistry), rwImageFreeListParams.get(c, 0), 4,
                         rwImageFreeListParams.get(c, 1), rwImageFreeListStatic, 0x40018u);
    G::freeList.set(c, g, list);
    if (list == 0) return ret(c, 0u);
    u32 formats = call<u32>(c, addr_of::_rwImageOpen, RwFreeListCreateAndPreallocateSpace,
                            (s32)RW_IMAGE_FORMAT_ENTRY_SIZE, rwImageFormatFreeListParams.get(c, 0), 4,
                            rwImageFormatFreeListParams.get(c, 1), rwImageFormatFreeListStatic, 0x40406u);
    G::formatFreeList.set(c, g, formats);
    if (formats == 0) {
        destroy_list(c, addr_of::_rwImageOpen, g, G::freeList);
        return ret(c, 0u);
    }
    G::pathSize.set(c, g, 256);
    u32 path = call<u32>(c, addr_of::_rwImageOpen, rwAllocFn.get(c), 256u, 0x1040406u);
    G::path.set(c, g, path);
    if (path == 0) {
        destroy_list(c, addr_of::_rwImageOpen, g, G::formatFreeList);
        destroy_list(c, addr_of::_rwImageOpen, g, G::freeList);
        return ret(c, 0u);
    }
    // A zero first byte makes the path an empty string until one is set.
    st<u8>(c, path, 0);
    RwCoreModuleRec::numInstances.set(c, rwImageModule, add32(RwCoreModuleRec::numInstances.get(c, rwImageModule), 1));
    call(c, addr_of::_rwImageOpen, addr_of::RwImageSetGamma, 1.0f);
    G::scratchMemSize.set(c, g, 256);
    // An empty list head lets the loop in _rwImageClose end at once when no format was registered.
    G::formatList.set(c, g, 0);
    u32 work = call<u32>(c, addr_of::_rwImageOpen, rwAllocFn.get(c), 256u, 0x1040018u);
    G::scratchMem.set(c, g, work);
    // The last step to fail has the most to undo: the path buffer goes back to the allocator, then
    // both free lists are destroyed in the reverse order of their creation.
    if (work == 0) {
        call(c, addr_of::_rwImageOpen, rwFreeFn.get(c), path);
        G::path.set(c, g, 0);
        G::pathSize.set(c, g, 0);
        destroy_list(c, addr_of::_rwImageOpen, g, G::formatFreeList);
        destroy_list(c, addr_of::_rwImageOpen, g, G::freeList);
        return ret(c, 0u);
    }
    ret(c, instance);
}

// Each resource is tested before release and its word cleared after it. The format records must go
// back before their free list is destroyed, because they are returned to that very list.
GAME_FUNC(_rwImageClose, 0x1BB288, SIZE_UNKNOWN) {
    enter(c, 0x1BB288);
    u32 instance = arg(c, 0);
    u32 g = rw_image_globals(c);
    if (u32 work = G::scratchMem.get(c, g)) {
        call(c, addr_of::_rwImageClose, rwFreeFn.get(c), work);
        G::scratchMemSize.set(c, g, 0);
        G::scratchMem.set(c, g, 0);
    }
    if (u32 path = G::path.get(c, g)) {
        call(c, addr_of::_rwImageClose, rwFreeFn.get(c), path);
        G::pathSize.set(c, g, 0);
        G::path.set(c, g, 0);
    }
    // Each format record's first word links the next.
    while (u32 f = G::formatList.get(c, g)) {
        // The head moves on before the record is freed, since the link is stored in the record
        // itself.
        G::formatList.set(c, g, ld<u32>(c, f));
        call(c, addr_of::_rwImageClose, rwFreeListFreeFn.get(c), G::formatFreeList.get(c, g), f);
        preempt(c);
    }
    destroy_list(c, addr_of::_rwImageClose, g, G::formatFreeList);
    destroy_list(c, addr_of::_rwImageClose, g, G::freeList);
    RwCoreModuleRec::numInstances.set(c, rwImageModule, sub32(RwCoreModuleRec::numInstances.get(c, rwImageModule), 1));
    ret(c, instance);
}

GAME_FUNC(RwImageCreate, 0x1BCD38, SIZE_UNKNOWN) {
    enter(c, 0x1BCD38);
    ret(c, create(c, addr_of::RwImageCreate, arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2)));
}

// Pixels are freed only if the image allocated them; a buffer attached by the caller stays the
// caller's. The plugin destructors run while the record still exists, and the record goes back to
// the free list last.
GAME_FUNC(RwImageDestroy, 0x1BCDD8, SIZE_UNKNOWN) {
    enter(c, 0x1BCDD8);
    u32 img = arg(c, 0);
    if (I::flags.get(c, img) & rwIMAGEALLOCATED) call(c, addr_of::RwImageDestroy, RwImageFreePixels, img);
    call(c, addr_of::RwImageDestroy, _rwPluginRegistryDeInitObject, rwImageRegistry, img);
    call(c, addr_of::RwImageDestroy, rwFreeListFreeFn.get(c), image_free_list(c), img);
    ret(c, 1);
}

// A buffer whose size does not fit 32 bits is refused like a failed
// allocation.
GAME_FUNC(RwImageAllocatePixels, 0x1BCE48, SIZE_UNKNOWN) {
    enter(c, 0x1BCE48);
    ret(c, allocate_pixels(c, addr_of::RwImageAllocatePixels, arg(c, 0)));
}

// One free releases rows and palette together, as they share a block, so both pointers are
// cleared. Clearing the flag keeps a later RwImageDestroy from freeing the block again. The flag
// is not tested here; RwImageDestroy does that before calling.
GAME_FUNC(RwImageFreePixels, 0x1BCF58, SIZE_UNKNOWN) {
    enter(c, 0x1BCF58);
    u32 img = arg(c, 0);
    call(c, addr_of::RwImageFreePixels, rwFreeFn.get(c), I::cpPixels.get(c, img));
    I::cpPixels.set(c, img, 0);
    I::palette.set(c, img, 0);
    I::flags.set(c, img, I::flags.get(c, img) & ~rwIMAGEALLOCATED);
    ret(c, img);
}

// Converts upward in depth, using the destination's width and height, so the source must be at
// least that large. Returns 1 on success and 0, with an error raised, for a pair of depths it does
// not handle.
GAME_FUNC(_rwImageCopyConvert, 0x1BC4E8, SIZE_UNKNOWN) {
    enter(c, 0x1BC4E8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    s32 w = I::width.get(c, dst), h = I::height.get(c, dst);
    // Source depth goes in the high byte and destination depth in the low one: 8 to 32 bits gives
    // 0x0820.
    u32 key = (u32)I::depth.get(c, src) * 256 + (u32)I::depth.get(c, dst);
    u32 dp = I::cpPixels.get(c, dst), sp = I::cpPixels.get(c, src), pal = I::palette.get(c, src);
    u32 ds = (u32)I::stride.get(c, dst), ss = (u32)I::stride.get(c, src);
    switch (key) {
    case 0x0404: case 0x0808: case 0x2020:
        // Equal depths succeed without moving any pixels; RwImageCopy copies those itself and does
        // not come here for them.
        break;
    case 0x0408:
        // A 4-bit image also stores one index per byte, so a row is w bytes on both sides and the
        // indices carry over unchanged. The strides may differ, hence the separate steps.
        for (s32 y = 0; y < h; y++) {
            rw_copy_bytes(c, dp, sp, (u32)w);
            dp += ds;
            sp += ss;
            preempt(c);
        }
        break;
    case 0x0420: case 0x0820:
        for (s32 y = 0; y < h; y++) {
            // Each index picks a 4-byte palette entry: index 3 reads the word at pal + 12.
            for (s32 x = 0; x < w; x++) st<u32>(c, dp + 4 * (u32)x, ld<u32>(c, pal + 4 * ld<u8>(c, sp + (u32)x)));
            dp += ds;
            sp += ss;
            preempt(c);
        }
        break;
    default:
        rw_raise(c, addr_of::_rwImageCopyConvert, 0x80000009u);
        return ret(c, 0);
    }
    ret(c, 1);
}

// Equal depths are copied row by row, others go through _rwImageCopyConvert. The destination's
// size governs the copy, so the source must cover it. Returns dst, or 0 when the conversion is
// refused.
GAME_FUNC(RwImageCopy, 0x1BCFA8, SIZE_UNKNOWN) {
    enter(c, 0x1BCFA8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    s32 depth = I::depth.get(c, src);
    if (I::depth.get(c, dst) == depth) {
        u32 dpal = I::palette.get(c, dst), spal = I::palette.get(c, src);
        // The palette has 1 << depth entries of 4 bytes: 64 bytes at depth 4, 1024 at depth 8. It
        // is copied only when both images have one.
        if (dpal && spal && depth <= 8) rw_copy_bytes(c, dpal, spal, 4u << ((u32)depth & 31));
        // Bits are rounded up to whole bytes per pixel: depth 4 gives 11 / 8 = 1, depth 32 gives
        // 4. Only pixel bytes are copied, so any padding at the end of a destination row is left
        // as it was.
        u32 row = (u32)mul32(add32(depth, 7) / 8, I::width.get(c, dst));
        u32 dp = I::cpPixels.get(c, dst), sp = I::cpPixels.get(c, src);
        for (s32 y = 0; y < I::height.get(c, dst); y++) {
            rw_copy_bytes(c, dp, sp, row);
            dp += (u32)I::stride.get(c, dst);
            sp += (u32)I::stride.get(c, src);
            preempt(c);
        }
    } else if (call<u32>(c, addr_of::RwImageCopy, _rwImageCopyConvert, dst, src) == 0) {
        return ret(c, 0u);
    }
    // The gamma state describes the pixels and so comes from the source; the other flags,
    // including the one for buffer ownership, remain the destination's own.
    I::flags.set(c, dst, (I::flags.get(c, dst) & ~rwIMAGEGAMMACORRECTED) | (I::flags.get(c, src) & rwIMAGEGAMMACORRECTED));
    ret(c, dst);
}

// Changes the size without scaling: the top left part common to both sizes is kept. Going from
// 100x50 to 64x80 copies 50 rows of 64 pixels, and the 30 new rows are not written. An image
// without a buffer of its own just gets the new width and height.
GAME_FUNC(RwImageResize, 0x1BB3B8, SIZE_UNKNOWN) {
    enter(c, 0x1BB3B8);
    u32 img = arg(c, 0);
    s32 w = arg<s32>(c, 1), h = arg<s32>(c, 2);
    u32 old = I::cpPixels.get(c, img);
    if ((I::flags.get(c, img) & rwIMAGEALLOCATED) && old) {
        s32 depth = I::depth.get(c, img);
        s64 stride = rw_image_stride(depth, w);
        s32 old_stride = I::stride.get(c, img);
        u32 pal = rw_image_palette_bytes(depth);
        u32 bytes;
        u32 px = buffer_bytes(h, stride, pal, &bytes)
                     ? call<u32>(c, addr_of::RwImageResize, rwAllocFn.get(c), bytes, RW_IMAGE_HINT)
                     : 0;
        // The image has not been touched yet, so a failure leaves it with its old size and pixels.
        if (px == 0) {
            rw_raise(c, addr_of::RwImageResize, 0x80000013u, bytes);
            return ret(c, 0u);
        }
        u32 new_pal = pal ? px + (u32)h * (u32)stride : 0;
        // The palette must be copied before the old buffer is freed, because for an allocated
        // image it lies inside that buffer.
        if (pal) rw_copy_bytes(c, new_pal, I::palette.get(c, img), pal);
        s32 rows = std::min(I::height.get(c, img), h);
        u32 row = (u32)mul32(add32(depth, 7) / 8, std::min(I::width.get(c, img), w));
        for (s32 y = 0; y < rows; y++) {
            rw_copy_bytes(c, px + (u32)y * (u32)stride, old + (u32)y * (u32)old_stride, row);
            preempt(c);
        }
        call(c, addr_of::RwImageResize, rwFreeFn.get(c), old);
        I::stride.set(c, img, (s32)stride);
        I::cpPixels.set(c, img, px);
        I::palette.set(c, img, new_pal);
    }
    I::width.set(c, img, w);
    I::height.set(c, img, h);
    ret(c, img);
}

// The 28 bytes are a 12-byte chunk header and the 16-byte struct behind it; the image chunk's own
// header is not counted. An 8-bit image with 64 rows of 64 bytes gives 4096 + 28 + 1024 = 5148.
GAME_FUNC(RwImageStreamGetSize, 0x1BD648, SIZE_UNKNOWN) {
    enter(c, 0x1BD648);
    u32 img = arg(c, 0);
    ret(c, (u32)I::stride.get(c, img) * (u32)I::height.get(c, img) + 28 + stream_palette_bytes(I::depth.get(c, img)));
}

// A depth of 8 or less without a palette buffer writes zeros in its place.
GAME_FUNC(RwImageStreamWrite, 0x1BD678, SIZE_UNKNOWN) {
    enter(c, 0x1BD678);
    u32 img = arg(c, 0), s = arg(c, 1);
    u32 size = call<u32>(c, addr_of::RwImageStreamWrite, RwImageStreamGetSize, img);
    if (call<u32>(c, addr_of::RwImageStreamWrite, _rwStreamWriteVersionedChunkHeader, s, rwID_IMAGE, size, RW_VERSION,
                  RW_BUILD) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::RwImageStreamWrite, _rwStreamWriteVersionedChunkHeader, s, rwID_STRUCT, 16u, RW_VERSION,
                  RW_BUILD) == 0)
        return ret(c, 0u);
    GuestFrame f(c, 64);
    u32 rec = f.addr();
    // These 16 bytes are what RwImageStreamRead takes back as width, height, depth and stride, in
    // that order.
    copy_words(c, rec, img + 4, 16);
    call(c, addr_of::RwImageStreamWrite, RwStreamWrite, s, rec, 16u);
    call(c, addr_of::RwImageStreamWrite, RwStreamWrite, s, I::cpPixels.get(c, img),
         (u32)I::stride.get(c, img) * (u32)I::height.get(c, img));
    s32 depth = I::depth.get(c, img);
    if (u32 pal = stream_palette_bytes(depth)) {
        if (u32 p = I::palette.get(c, img)) {
            call(c, addr_of::RwImageStreamWrite, RwStreamWrite, s, p, pal);
        } else {
            // The struct's scratch space serves as a block of 64 zeros: a 1024-byte palette takes
            // 16 writes. The amount must match stream_palette_bytes, which both the chunk size and
            // the reader count on.
            for (u32 i = 0; i < 64; i += 4) st<u32>(c, rec + i, 0);
            for (u32 done = 0; done < pal; done += 64)
                if (call<u32>(c, addr_of::RwImageStreamWrite, RwStreamWrite, s, rec, std::min(64u, pal - done)) == 0)
                    break;
        }
    }
    ret(c, img);
}

// Returns 0, destroying what it made, when the record or the pixels cannot
// be had; no row read goes past the image's own stride.
GAME_FUNC(RwImageStreamRead, 0x1BC890, SIZE_UNKNOWN) {
    // The stream must already stand inside the image chunk, since the search here is for the
    // struct within it.
    enter(c, 0x1BC890);
    u32 s = arg(c, 0);
    GuestFrame f(c, 16);
    u32 rec = f.addr();
    if (call<u32>(c, addr_of::RwImageStreamRead, RwStreamFindChunk, s, rwID_STRUCT, 0u, 0u) == 0) return ret(c, 0u);
    call(c, addr_of::RwImageStreamRead, RwStreamRead, s, rec, 16u);
    s32 w = ld<s32>(c, rec), h = ld<s32>(c, rec + 4), depth = ld<s32>(c, rec + 8);
    // The stride in the stream may differ from the one computed for the new image, so it is kept
    // apart and used only to step through the stored rows.
    u32 stored = ld<u32>(c, rec + 12);
    u32 img = create(c, addr_of::RwImageStreamRead, w, h, depth);
    if (img == 0) return ret(c, 0u);
    if (allocate_pixels(c, addr_of::RwImageStreamRead, img) == 0) {
        // Without pixels the ownership flag is clear, so this returns just the record and its
        // plugin data.
        call(c, addr_of::RwImageStreamRead, RwImageDestroy, img);
        return ret(c, 0u);
    }
    u32 stride = (u32)I::stride.get(c, img), px = I::cpPixels.get(c, img);
    // With equal strides the rows lie in the stream exactly as in memory, and one read takes them
    // all.
    if (stored == stride) {
        call(c, addr_of::RwImageStreamRead, RwStreamRead, s, px, (u32)h * stride);
    } else {
        // Rows stop at the stream's end: a damaged height must not run the
        // loop on over a spent stream.
        for (s32 y = 0; y < h; y++) {
            u32 row = px + (u32)y * stride;
            // A longer stored row is cut and its rest skipped: stored 72 and stride 64 read 64 and
            // skip 8. With stored 60, 60 bytes are read and the last 4 of the row stay unwritten.
            if (stored >= stride) {
                if (call<u32>(c, addr_of::RwImageStreamRead, RwStreamRead, s, row, stride) != stride) break;
                if (stored > stride && call<u32>(c, addr_of::RwImageStreamRead, RwStreamSkip, s, stored - stride) == 0)
                    break;
            } else if (call<u32>(c, addr_of::RwImageStreamRead, RwStreamRead, s, row, stored) != stored) {
                break;
            }
            preempt(c);
        }
    }
    // The stream's depth decides whether palette bytes follow. If the image has no room for them
    // they are skipped, so that the stream still moves past them.
    if (u32 pal = stream_palette_bytes(depth)) {
        if (u32 p = I::palette.get(c, img)) call(c, addr_of::RwImageStreamRead, RwStreamRead, s, p, pal);
        else call(c, addr_of::RwImageStreamRead, RwStreamSkip, s, pal);
    }
    ret(c, img);
}

GAME_FUNC(RwImageSetFromRaster, 0x1BDB18, SIZE_UNKNOWN) {
    enter(c, 0x1BDB18);
    u32 img = arg(c, 0), ras = arg(c, 1);
    if (call<u32>(c, addr_of::RwImageSetFromRaster, rwStdFn.get(c, 6), img, ras, 0u) == 0) return ret(c, 0u);
    // Bit 0 of the raster's private flags records gamma correction. It is carried over only when
    // set; a flag already on the image is not cleared.
    if (RwRaster::privateFlags.get(c, ras) & 1) I::flags.set(c, img, I::flags.get(c, img) | rwIMAGEGAMMACORRECTED);
    ret(c, img);
}

// The counterpart of RwImageSetFromRaster: another standard function moves the pixels, and the
// gamma state passes from image to raster. A failed transfer returns 0 before any flag changes.
GAME_FUNC(RwRasterSetFromImage, 0x1BDB80, SIZE_UNKNOWN) {
    enter(c, 0x1BDB80);
    u32 ras = arg(c, 0), img = arg(c, 1);
    if (call<u32>(c, addr_of::RwRasterSetFromImage, rwStdFn.get(c, 7), ras, img, 0u) == 0) return ret(c, 0u);
    if (I::flags.get(c, img) & rwIMAGEGAMMACORRECTED)
        RwRaster::privateFlags.set(c, ras, RwRaster::privateFlags.get(c, ras) | 1);
    ret(c, ras);
}

// A temporary raster record on the guest stack receives the answer, so no raster is created. The
// four output addresses are written without a test and must be valid; on failure they are left
// untouched.
GAME_FUNC(RwImageFindRasterFormat, 0x1BDDA8, SIZE_UNKNOWN) {
    enter(c, 0x1BDDA8);
    u32 img = arg(c, 0), type = arg(c, 1), pw = arg(c, 2), ph = arg(c, 3), pd = arg(c, 4), pf = arg(c, 5);
    GuestFrame f(c, 64);
    u32 ras = f.addr();
    if (call<u32>(c, addr_of::RwImageFindRasterFormat, rwStdFn.get(c, 9), ras, img, type) == 0) return ret(c, 0u);
    st<s32>(c, pw, RwRaster::width.get(c, ras));
    st<s32>(c, ph, RwRaster::height.get(c, ras));
    st<s32>(c, pd, RwRaster::depth.get(c, ras));
    // The record keeps the format as a byte, which belongs in bits 8 to 15 of the full value:
    // format byte 0x05 with type 0x04 gives 0x0504.
    st<u32>(c, pf, (u32)RwRaster::cFormat.get(c, ras) << 8 | RwRaster::cType.get(c, ras));
    ret(c, img);
}
