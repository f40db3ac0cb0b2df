// Texture uploads: DMA sub-chains that stream a level or palette to the GIF
// in IMAGE chunks straight from the raster's memory, the calling packet that
// sets the GS transfer registers and calls such a chain, row-by-row chains
// for levels that are not contiguous, and the copies of prebuilt transfers
// into the frame's image-upload chain.
#include "game/main/lib/sce.h"
#include "game/guest_memory.h"
#include "game/main/rw/ps2/skytexcache.h"

namespace {

using X = RwSkyRasterExt;
using R = ::RwRaster;
// Prebuilt quadwords that the packets below copy unchanged.
constexpr u32 TPL = skyTexTransferTemplate;
// The MXL entries of skyUpLoadRaster: levels 4-6, levels 1-3, level 0.
constexpr u32 ENTRY_MIPTBP2 = addr_of::skyUpLoadRaster + 0x3FC, ENTRY_MIPTBP1 = addr_of::skyUpLoadRaster + 0x480,
              ENTRY_LEVEL0 = addr_of::skyUpLoadRaster + 0x504;

// One quadword at the open packet's write pointer.
void packet_qw(EeCtx* c, u64 lo, u64 hi) {
    // Relies on an open packet with room left; the write pointer is advanced by 16 bytes and no
    // limit is checked.
    u32 wp = dmaWritePtr.get(c);
    st<u64>(c, wp, lo);
    st<u64>(c, wp + 8, hi);
    dmaWritePtr.set(c, wp + 16);
}
void put_copy(EeCtx* c, u32 from) {
    u32 wp = dmaWritePtr.get(c);
    copy_qw(c, wp, from);
    dmaWritePtr.set(c, wp + 16);
}

// The seven quadwords that set the transfer registers and call a chain.
void write_call_packet(EeCtx* c, u32 chain, u32 rrw, u32 rrh, u32 dbp, u32 dbw, u32 psm) {
    // A CALL tag with six quadwords of its own: they set up the transfer, and then the DMA goes on
    // in `chain` until its RET.
    packet_qw(c, (u64)chain << 32 | 0x50000006u, 0);
    put_copy(c, TPL + 48);
    put_copy(c, TPL);
    // BITBLTBUF with the same format for source and destination. Base 0x2800, width 4 and format
    // 0x13 give 0x13042800130A0000.
    u64 bitblt = 0xA0000ull | (u64)(psm & 0x3F) << 24 | (u64)(dbp & 0x3FFF) << 32 | (u64)(dbw & 0x3F) << 48 |
                 (u64)(psm & 0x3F) << 56;
    packet_qw(c, bitblt, 0x50);
    put_copy(c, TPL + 16);
    // TRXREG: width in the low word, height in the high word.
    packet_qw(c, (u64)rrh << 32 | rrw, 0x52);
    put_copy(c, TPL + 32);
}

// The three quadwords that end a chain: RET with the A+D tag and TEXFLUSH.
u32 write_chain_end(EeCtx* c, u32 q) {
    put_qw(c, q, 0x60000002, 0, 0, 0x50000002);
    put_qw(c, q + 16, 0x8001, 0x10000000, 0xE, 0);
    copy_qw(c, q + 32, TPL);
    // Returns the address of the last quadword, not the end. Callers add 0x8F, which is 16 for
    // that quadword plus 127, to reach the end of their cache sync.
    return q + 32;
}

// One transfer piece: CNT with the IMAGE tag, then REF of n quadwords at src.
void write_piece(EeCtx* c, u32 q, u32 n, u32 src) {
    // A piece is 48 bytes of tags and refers to the pixels without copying them, so `src` must
    // stay valid and unchanged until the DMA has run.
    put_qw(c, q, 0x10000001, 0, 0, 0x50000001);
    put_qw(c, q + 16, n, 0x08000000, 0, 0);
    put_qw(c, q + 32, 0x30000000 + n, src, 0, 0x50000000 + n);
}

u32 create_pkt(EeCtx* c, u32 from, u32 w, u32 h, u32 image, u32 depth, u32 keep) {
    return call<u32>(c, from, skyCreateUpLoadPkt, w, h, image, depth, keep);
}

void count_use(EeCtx* c, u32 from, u32 ext) {
    // The pending count is read, raised and stored with interrupts off, so that an interrupt in
    // between cannot make an update get lost.
    call(c, from, DIntr);
    X::dmaRefPending.set(c, ext, X::dmaRefPending.get(c, ext) + 1);
    call(c, from, EIntr);
    u32 uses = X::dmaRefUses.get(c, ext);
    X::dmaRefUses.set(c, ext, uses + 1);
    // Registers the extension only when the use count was zero, so repeated uploads do not add it
    // again.
    if (uses == 0) call(c, from, _rwDMAAddPURef, ext);
}

u32 round16(u32 p) { return (p + 15) & ~15u; }
u32 level_count(EeCtx* c, u32 ext) {
    u32 mxl = (X::tex1Low.get(c, ext) >> 2) & 0x3F;
    return mxl > 6 ? 6 : mxl;  // the level tables hold seven levels
}
u32 bytes_copy(EeCtx* c, u32 to, u32 from, u32 n) {
    // Copies whole quadwords, so n should be a multiple of 16; the returned address advances by
    // exactly n.
    for (u32 i = 0; i < n; i += 16) copy_qw(c, to + i, from + i);
    return to + n;
}

void upload_body(EeCtx* c, u32 entry);

}  // namespace

GAME_FUNC(skyFillInPktForUpLoadAlignedContiguousRectangle, 0x1E15C0, 436) {
    enter(c, 0x1E15C0);
    u32 buffer = arg(c, 0), image = arg(c, 1);
    s32 bytes = arg<s32>(c, 2);
    // Rounds the bytes up to quadwords, then the quadwords up to chunks. The last piece carries
    // what remains.
    s32 q = add32(bytes, 15) >> 4;
    s32 chunks = div_q(c, add32(q, (s32)SKY_UPLOAD_CHUNK_QW - 1), (s32)SKY_UPLOAD_CHUNK_QW);
    // The chain starts at the next 64-byte boundary, but the function returns the raw buffer.
    // Whoever calls the chain must round up the same way, as skyAddUpLoadPktCall does.
    u32 p = (buffer + 63) & ~63u;
    s32 remaining = q;
    u32 src = image;
    for (s32 i = 0; i < chunks; i++) {
        u32 n = remaining > (s32)SKY_UPLOAD_CHUNK_QW ? SKY_UPLOAD_CHUNK_QW : (u32)remaining;
        write_piece(c, p, n, src);
        p += 48;
        src += SKY_UPLOAD_CHUNK_BYTES;
        remaining -= (s32)SKY_UPLOAD_CHUNK_QW;
    }
    u32 flush = write_chain_end(c, p);
    call(c, addr_of::skyFillInPktForUpLoadAlignedContiguousRectangle, SyncDCache, (buffer + 63) & ~63u, flush + 0x8F);
    ret(c, buffer);
}

// Builds a chain for w x h texels of `depth` bits. With `keep` set it comes from the general
// allocator and can be called again; otherwise it lies in DMA packet memory and must not be
// remembered.
GAME_FUNC(skyCreateUpLoadPkt, 0x1DE650, 632) {
    enter(c, 0x1DE650);
    u32 w = arg(c, 0), h = arg(c, 1), image = arg(c, 2), depth = arg(c, 3);
    u8 keep = arg<u8>(c, 4);
    u32 b = (w * h * depth) >> 3;
    u32 m;
    u32 block;
    if (keep) {
        // May count one piece more than needed, never fewer.
        m = (u32)((u64)(b + 15) / SKY_UPLOAD_CHUNK_BYTES) + 1;
        // 48 bytes for each piece, and 176 that cover up to 63 bytes of alignment and the 48-byte
        // chain end.
        block = call<u32>(c, addr_of::skyCreateUpLoadPkt, rwAllocFn.get(c), m * 48 + 176, 0x30411);
    } else {
        call(c, addr_of::skyCreateUpLoadPkt, _rwDMAOpenGIFPkt, 10);
        m = (u32)((u64)(b + 15) / SKY_UPLOAD_CHUNK_BYTES) + 1;
        block = call<u32>(c, addr_of::skyCreateUpLoadPkt, _rwDMADMAPktAllocHigh, m * 48 + 176, 0);
    }
    // No memory: no chain is written and none is handed back.
    if (block == 0) return ret(c, 0u);
    call(c, addr_of::skyCreateUpLoadPkt, skyFillInPktForUpLoadAlignedContiguousRectangle, block, image, b);
    ret(c, block);
}

// Builds the chains ahead of the first upload for rasters that keep them. For the others it clears
// the stored pointers, and skyUpLoadRaster then builds chains as it needs them.
GAME_FUNC(skyPrepareUploadRaster, 0x1DE8C8, 504) {
    enter(c, 0x1DE8C8);
    u32 raster = arg(c, 0);
    u32 ext = sky_raster_ext(c, raster);
    s32 width = R::width.get(c, raster), height = R::height.get(c, raster), depth = R::depth.get(c, raster);
    s32 stride = ld<s32>(c, raster + 24);
    // Rows without gaps can be sent as one block; any other stride needs the row-by-row chain.
    bool contiguous = stride == (mul32(width, depth) >> 3);
    u8 keep = X::needsUpload.get(c, ext);
    u32 p = R::cpPixels.get(c, raster);
    u32 mxl = level_count(c, ext);
    for (u32 l = 0; l <= mxl; l++) {
        if ((p & 15) == 0 && contiguous) {
            u32 slot = X::levelUpload.at(ext, l);
            if (keep == 0) st<u32>(c, slot, 0);
            else if (ld<u32>(c, slot) == 0)
                st<u32>(c, slot,
                        create_pkt(c, addr_of::skyPrepareUploadRaster, (u32)(width >> l), (u32)(height >> l), p,
                                   (u32)depth, keep));
        }
        // Levels follow each other on 16-byte boundaries: a 40-byte level advances by 48.
        // skyUpLoadRaster steps the same way, and the two must agree or a kept chain would point
        // at the wrong texels.
        p = round16(p + (u32)mul32(stride >> l, height >> l));
    }
    if (X::paletteBytes.get(c, ext) != 0 && depth >= 1 && depth <= 8) {
        // The palette format field of TEX0: 0 means 32-bit entries, anything else is treated as
        // 16-bit.
        u32 bits = ((X::tex0High.get(c, ext) >> 19) & 0xF) == 0 ? 32 : 16;
        u32 pw = ld<u32>(c, skyPaletteWidthTable + 4 * (u32)(depth - 1));
        u32 ph = ld<u32>(c, skyPaletteHeightTable + 4 * (u32)(depth - 1));
        if (keep == 0) X::paletteUpload.set(c, ext, 0);
        else if (X::paletteUpload.get(c, ext) == 0)
            X::paletteUpload.set(
                c, ext, create_pkt(c, addr_of::skyPrepareUploadRaster, pw, ph, R::palette.get(c, raster), bits, keep));
    }
}

GAME_FUNC(skyAddUpLoadPktCall, 0x1DEAC0, 564) {
    enter(c, 0x1DEAC0);
    u32 rrw = arg(c, 0), rrh = arg(c, 1), dbp = arg(c, 2), dbw = arg(c, 3), psm = arg(c, 4), chain = arg(c, 5);
    call(c, addr_of::skyAddUpLoadPktCall, _rwDMAOpenGIFPkt, 10);
    write_call_packet(c, (chain + 63) & ~63u, rrw, rrh, dbp, dbw, psm);
}

GAME_FUNC(skyUpLoadRectangle, 0x1DECF8, 860) {
    enter(c, 0x1DECF8);
    u32 w = arg(c, 0), h = arg(c, 1), pixels = arg(c, 2), dbp = arg(c, 3), dbw = arg(c, 4), depth = arg(c, 5),
        psm = arg(c, 6), stride = arg(c, 7);
    // A row is sent in whole quadwords, and the transfer width is widened to match. With w = 20 at
    // 8 bits, 20 bytes become 2 quadwords, so 32 texels per row are written.
    u32 rq = (((w * depth) >> 3) + 15) >> 4;
    u32 rrw = (u32)call<u64>(c, addr_of::skyUpLoadRectangle, __udivdi3, (u64)rq * 128, (u64)depth);
    call(c, addr_of::skyUpLoadRectangle, _rwDMAOpenGIFPkt, 10);
    // One 48-byte piece for each row and 48 bytes for the chain end.
    u32 chain = call<u32>(c, addr_of::skyUpLoadRectangle, _rwDMADMAPktAllocHigh, h * 48 + 48, 0);
    // No room for the rows: nothing is queued rather than a call to 0.
    if (chain == 0) return;
    call(c, addr_of::skyUpLoadRectangle, _rwDMAOpenGIFPkt, 10);
    write_call_packet(c, chain, rrw, h, dbp, dbw, psm);
    u32 q = chain;
    for (u32 r = 0; r < h; r++, q += 48) {
        // Each row gets its own reference, which lets the chain step over the gap between rows.
        write_piece(c, q, rq, pixels + r * stride);
        preempt(c);
    }
    u32 flush = write_chain_end(c, q);
    call(c, addr_of::skyUpLoadRectangle, SyncDCache, chain, flush + 0x8F);
}

GAME_FUNC(skyUpLoadRaster, 0x1DF058, 2320) {
    enter(c, 0x1DF058);
    upload_body(c, addr_of::skyUpLoadRaster);
}
// The MXL entries are reached only through the function's own table.
#define SKY_UPLOAD_LABEL(name, addr)                                        \
    GAME_LABEL(name, skyUpLoadRaster, addr) {                               \
        rt_fatal(c, "skyUpLoadRaster+0x%x entered outside its level table", \
                 (unsigned)(addr - addr_of::skyUpLoadRaster));              \
    }
SKY_UPLOAD_LABEL(skyUpLoadRaster_3fc, 0x1DF454)
SKY_UPLOAD_LABEL(skyUpLoadRaster_480, 0x1DF4D8)
SKY_UPLOAD_LABEL(skyUpLoadRaster_504, 0x1DF55C)
#undef SKY_UPLOAD_LABEL

GAME_FUNC(skyTexCacheNoUpload, 0x1E1778, 8) {}

namespace {

// Copies the raster's prebuilt transfer entries into the image-upload chain, each rebased to
// `address`, followed by the palette if flag 0x40 asks for it inline.
void upload_prebuilt(EeCtx* c, u32 raster, u32 ext, u32 address, u32 speculative) {
    u32 t = ld<u32>(c, raster + 36);
    u32 n = ld<u32>(c, t);
    skyTexCacheSpeculative.set(c, speculative);
    bool inline_palette = R::cFlags.get(c, raster) & 0x40;
    u32 pal_bytes = X::paletteBytes.get(c, ext);
    // Quadwords to reserve. Two entries and 1104 palette bytes reserve 8 + 4 + 69 = 81, enough for
    // the 8 + 5 + 64 + 3 = 80 written below.
    u32 q = 4 * n + 4 + (inline_palette ? pal_bytes >> 4 : 0);
    call(c, addr_of::skyUpLoadRaster, _rwDMAAddImageUpload, speculative, q);
    u32 wp = dmaGifChainTail.get(c);
    u64 dbp = (u64)(address >> 6) << 32;
    for (u32 k = 0; k < n; k++) {
        u32 e = t + 16 + 64 * k;
        copy_qw(c, wp, e);
        copy_qw(c, wp + 16, e + 16);
        copy_qw(c, wp + 32, e + 32);
        // The stored destinations are relative to block 0, so adding the base block moves the
        // transfer to its place.
        st<u64>(c, wp + 32, ld<u64>(c, e + 32) + dbp);
        copy_qw(c, wp + 48, e + 48);
        wp += 64;
    }
    if (inline_palette) {
        // The palette's 80-byte header is named by the last entry, or by the block's second word
        // when there are no entries.
        u32 xfer = n ? ld<u32>(c, t + 16 + 64 * (n - 1) + 52) : ld<u32>(c, t + 4);
        wp = bytes_copy(c, wp, xfer, 80);
        u32 count = pal_bytes - 80;
        u32 pal = R::palette.get(c, raster);
        if (count <= 63) {
            wp = bytes_copy(c, wp, pal, 32);
        } else {
            u32 done = 0;
            // An odd 64 bytes go first, and the rest follows in blocks of 128.
            if (count % 128 == 64) {
                wp = bytes_copy(c, wp, pal, 64);
                done = 64;
            }
            for (; done < count; done += 128) wp = bytes_copy(c, wp, pal + done, 128);
        }
    }
    put_qw(c, wp, 0x10000002, 0, 0, 0x50000002);
    put_qw(c, wp + 16, 0x8001, 0x10000000, 0xE, 0);
    put_qw(c, wp + 32, 0, 0, 0x7F, 0);
    dmaGifChainTail.set(c, wp + 48);
}

// Packed rasters go out through upload_prebuilt. Others get, for each level, a call to a
// contiguous chain or a row-by-row upload, and then the palette. Both paths end in count_use.
void upload_body(EeCtx* c, u32 entry) {
    (void)entry;
    u32 raster = arg(c, 0), address = arg(c, 1), speculative = arg(c, 2);
    u32 ext = sky_raster_ext(c, raster);
    if (X::uploadFlags.get(c, ext) & 1) {
        upload_prebuilt(c, raster, ext, address, speculative);
        return count_use(c, addr_of::skyUpLoadRaster, ext);
    }
    skyTexCacheSpeculative.set(c, 0);
    u32 tex0 = X::tex0Low.get(c, ext);
    u32 psm = (tex0 >> 20) & 0x3F;
    s32 width = R::width.get(c, raster), height = R::height.get(c, raster), depth = R::depth.get(c, raster);
    s32 stride = ld<s32>(c, raster + 24);
    bool contiguous = stride == (mul32(width, depth) >> 3);
    u32 base = address >> 6;
    u8 keep = X::needsUpload.get(c, ext);
    u8 flags = X::uploadFlags.get(c, ext);
    u32 mxl_raw = (X::tex1Low.get(c, ext) >> 2) & 0x3F;
    u32 mxl = level_count(c, ext);

    // The destinations of the levels, decoded from the entry the table names.
    u32 off[7] = {}, tbw[7] = {};
    tbw[0] = (tex0 >> 14) & 0x3F;
    u64 m1 = (u64)X::miptbp1High.get(c, ext) << 32 | X::miptbp1Low.get(c, ext);
    u64 m2 = (u64)X::miptbp2High.get(c, ext) << 32 | X::miptbp2Low.get(c, ext);
    auto decode = [&](u64 m, u32 first) {
        for (u32 k = 0; k < 3; k++) {
            // Each level takes 20 bits of a MIPTBP register: 14 for the base block and 6 for the
            // buffer width.
            off[first + k] = (u32)(m >> (20 * k)) & 0x3FFF;
            tbw[first + k] = (u32)(m >> (20 * k + 14)) & 0x3F;
        }
    };
    u32 to = jump_word(c, skyUpLoadMxlTable, mxl_raw > 6 ? 6 : mxl_raw);
    switch (to) {
    // Falls through on purpose: a raster with levels 4 to 6 also needs levels 1 to 3 decoded.
    case ENTRY_MIPTBP2: decode(m2, 4); [[fallthrough]];
    case ENTRY_MIPTBP1: decode(m1, 1); [[fallthrough]];
    case ENTRY_LEVEL0: break;
    default: return jump(c, to);
    }

    u32 p = R::cpPixels.get(c, raster);
    for (u32 l = 0; l <= mxl; l++) {
        u32 w = (u32)(width >> l), h = (u32)(height >> l), s = (u32)(stride >> l);
        // The level bases in the extension are offsets from the raster's own base block.
        u32 dbp = base + off[l], dbw = tbw[l];
        // Twiddled texels are sent in a wider format at half width and height, with the same byte
        // count: 128 x 64 at 8 bits is 8192 bytes, as is 64 x 32 at 32 bits. The 4-bit case uses
        // 16-bit texels in the same way.
        bool t8 = (flags & 2) && psm == 0x13, t4 = !t8 && (flags & 4) && psm == 0x14;
        // A level that does not start on a quadword is not sent, but p still advances past it.
        if ((p & 15) == 0) {
            if (contiguous) {
                u32 slot = X::levelUpload.at(ext, l);
                u32 chain = ld<u32>(c, slot);
                if (chain == 0) {
                    // Takes the plain size and depth even for twiddled levels, since only the byte
                    // count matters to the chain.
                    chain = create_pkt(c, addr_of::skyUpLoadRaster, w, h, p, (u32)depth, keep);
                    st<u32>(c, slot, chain);
                }
                if (chain != 0) {
                    if (t8)
                        call(c, addr_of::skyUpLoadRaster, skyAddUpLoadPktCall, w >> 1, h >> 1, dbp, dbw >> 1, 0, chain);
                    else if (t4)
                        call(c, addr_of::skyUpLoadRaster, skyAddUpLoadPktCall, w >> 1, h >> 1, dbp, dbw >> 1, 2, chain);
                    else call(c, addr_of::skyUpLoadRaster, skyAddUpLoadPktCall, w, h, dbp, dbw, psm, chain);
                }
                // Without `keep` the chain lies in packet memory that will be used again, so the
                // pointer must not survive this call.
                if (keep == 0) st<u32>(c, slot, 0);
            } else if (t8) {
                call(c, addr_of::skyUpLoadRaster, skyUpLoadRectangle, w >> 1, h >> 1, p, dbp, dbw >> 1, 32, 0, s);
            } else if (t4) {
                call(c, addr_of::skyUpLoadRaster, skyUpLoadRectangle, w >> 1, h >> 1, p, dbp, dbw >> 1, 16, 2, s);
            } else {
                call(c, addr_of::skyUpLoadRaster, skyUpLoadRectangle, w, h, p, dbp, dbw, (u32)depth, psm, s);
            }
        }
        p = round16(p + s * h);
    }
    if (X::paletteBytes.get(c, ext) != 0 && depth >= 1 && depth <= 8) {
        // paletteOffset is in blocks from the raster's base, like the level offsets.
        u32 cbp = base + X::paletteOffset.get(c, ext);
        u32 cpsm = (X::tex0High.get(c, ext) >> 19) & 0xF;
        u32 bits = cpsm == 0 ? 32 : 16;
        u32 pw = ld<u32>(c, skyPaletteWidthTable2 + 4 * (u32)(depth - 1));
        u32 ph = ld<u32>(c, skyPaletteHeightTable2 + 4 * (u32)(depth - 1));
        if (X::paletteUpload.get(c, ext) == 0)
            X::paletteUpload.set(
                c, ext, create_pkt(c, addr_of::skyUpLoadRaster, pw, ph, R::palette.get(c, raster), bits, keep));
        if (u32 chain = X::paletteUpload.get(c, ext))
            call(c, addr_of::skyUpLoadRaster, skyAddUpLoadPktCall, pw, ph, cbp, 1, cpsm, chain);
        if (keep == 0) X::paletteUpload.set(c, ext, 0);
    }
    count_use(c, addr_of::skyUpLoadRaster, ext);
}

}  // namespace
