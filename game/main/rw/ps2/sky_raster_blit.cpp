// Raster blits onto the context raster: on a camera raster as textured
// sprites of bands of at most 64 source rows, each band a strip raster made
// resident through the texture cache; on a raster in main memory pixel by
// pixel on the CPU, converting between palettised, 16-bit and 32-bit
// pixels, 1:1 (with or without blending) or scaled with error terms.
#include "game/main/lib/sce.h"
#include "game/main/rw/ps2/skytexcache.h"

namespace {

using R = ::RwRaster;
using X = RwSkyRasterExt;

// The values index FN and CASES, so the order of all three must stay the same.
enum Kind { RENDER, SCALED, FAST };
constexpr u32 FN[3] = {addr_of::_rwSkyRasterRender, addr_of::_rwSkyRasterRenderScaled, addr_of::_rwSkyRasterRenderFast};
constexpr u32 CASES[3] = {skyBlitCaseRender, skyBlitCaseScaled, skyBlitCaseFast};

// The conversion cases of each function, by pairing.
enum Pair { P16_PAL, P16_16, P16_32, P32_PAL, P32_16, P32_32, SAME, REFUSE, NONE };
// The offset is counted in bytes from the start of the function; pair_of adds the function's
// address before comparing it with a table word.
struct Case {
    u32 off;
    Pair pair;
};
constexpr Case RENDER_CASES[] = {{0x1174, P16_PAL}, {0x1098, P16_16}, {0xedc, P16_32}, {0x5d8, P32_PAL},
                                 {0x4e0, P32_16},   {0x350, P32_32},  {0xb4, REFUSE}};
constexpr Case SCALED_CASES[] = {{0xf40, P16_PAL}, {0xe60, P16_16}, {0xc90, P16_32}, {0x618, P32_PAL},
                                 {0x510, P32_16},  {0x374, P32_32}, {0xc4, REFUSE}};
// SAME stands where the other two lists have separate 16-bit and 32-bit equal-size cases, which
// makes this list one shorter.
constexpr Case FAST_CASES[] = {{0x1190, P16_PAL}, {0x34c, SAME},   {0xeb0, P16_32},
                               {0x67c, P32_PAL},  {0x3f0, P32_16}, {0xb8, REFUSE}};

Pair pair_of(Kind k, u32 to) {
    const Case* cs = k == RENDER ? RENDER_CASES : k == SCALED ? SCALED_CASES : FAST_CASES;
    // The count must follow the lengths of the three lists above, otherwise the search misses an
    // entry or runs past the end.
    int n = k == FAST ? 6 : 7;
    for (int i = 0; i < n; i++)
        if (FN[k] + cs[i].off == to) return cs[i].pair;
    return NONE;
}

void blit_body(EeCtx* c, Kind k);

}  // namespace

GAME_FUNC(_rwSkyRasterRender, 0x1D4378, 7092) {
    enter(c, 0x1D4378);
    blit_body(c, RENDER);
}
GAME_FUNC(_rwSkyRasterRenderScaled, 0x1D5F30, 5728) {
    enter(c, 0x1D5F30);
    blit_body(c, SCALED);
}
GAME_FUNC(_rwSkyRasterRenderFast, 0x1D7590, 6676) {
    enter(c, 0x1D7590);
    blit_body(c, FAST);
}

// The conversion cases are entered only through the functions' case tables.
#define SKY_BLIT_LABEL(name, func, base, off)                                                         \
    GAME_LABEL(name, func, base + off) {                                                               \
        rt_fatal(c, #func "+0x%x entered outside its case table", (unsigned)(off));                    \
    }
SKY_BLIT_LABEL(_rwSkyRasterRender_b4, _rwSkyRasterRender, 0x1D4378, 0xb4)
SKY_BLIT_LABEL(_rwSkyRasterRender_350, _rwSkyRasterRender, 0x1D4378, 0x350)
SKY_BLIT_LABEL(_rwSkyRasterRender_4e0, _rwSkyRasterRender, 0x1D4378, 0x4e0)
SKY_BLIT_LABEL(_rwSkyRasterRender_5d8, _rwSkyRasterRender, 0x1D4378, 0x5d8)
SKY_BLIT_LABEL(_rwSkyRasterRender_edc, _rwSkyRasterRender, 0x1D4378, 0xedc)
SKY_BLIT_LABEL(_rwSkyRasterRender_1098, _rwSkyRasterRender, 0x1D4378, 0x1098)
SKY_BLIT_LABEL(_rwSkyRasterRender_1174, _rwSkyRasterRender, 0x1D4378, 0x1174)
SKY_BLIT_LABEL(_rwSkyRasterRenderScaled_c4, _rwSkyRasterRenderScaled, 0x1D5F30, 0xc4)
SKY_BLIT_LABEL(_rwSkyRasterRenderScaled_374, _rwSkyRasterRenderScaled, 0x1D5F30, 0x374)
SKY_BLIT_LABEL(_rwSkyRasterRenderScaled_510, _rwSkyRasterRenderScaled, 0x1D5F30, 0x510)
SKY_BLIT_LABEL(_rwSkyRasterRenderScaled_618, _rwSkyRasterRenderScaled, 0x1D5F30, 0x618)
SKY_BLIT_LABEL(_rwSkyRasterRenderScaled_c90, _rwSkyRasterRenderScaled, 0x1D5F30, 0xc90)
SKY_BLIT_LABEL(_rwSkyRasterRenderScaled_e60, _rwSkyRasterRenderScaled, 0x1D5F30, 0xe60)
SKY_BLIT_LABEL(_rwSkyRasterRenderScaled_f40, _rwSkyRasterRenderScaled, 0x1D5F30, 0xf40)
SKY_BLIT_LABEL(_rwSkyRasterRenderFast_b8, _rwSkyRasterRenderFast, 0x1D7590, 0xb8)
SKY_BLIT_LABEL(_rwSkyRasterRenderFast_34c, _rwSkyRasterRenderFast, 0x1D7590, 0x34c)
SKY_BLIT_LABEL(_rwSkyRasterRenderFast_3f0, _rwSkyRasterRenderFast, 0x1D7590, 0x3f0)
SKY_BLIT_LABEL(_rwSkyRasterRenderFast_67c, _rwSkyRasterRenderFast, 0x1D7590, 0x67c)
SKY_BLIT_LABEL(_rwSkyRasterRenderFast_eb0, _rwSkyRasterRenderFast, 0x1D7590, 0xeb0)
SKY_BLIT_LABEL(_rwSkyRasterRenderFast_1190, _rwSkyRasterRenderFast, 0x1D7590, 0x1190)
#undef SKY_BLIT_LABEL

namespace {

struct Rect {
    s32 x, y, w, h;
};
Rect rect_at(EeCtx* c, u32 a) { return {ld<s32>(c, a), ld<s32>(c, a + 4), ld<s32>(c, a + 8), ld<s32>(c, a + 12)}; }
void put_rect(EeCtx* c, u32 a, Rect r) {
    st<s32>(c, a, r.x);
    st<s32>(c, a + 4, r.y);
    st<s32>(c, a + 8, r.w);
    st<s32>(c, a + 12, r.h);
}

// ---- Pixel rules -------------------------------------------------------------------

u32 blend32(u32 s, u32 d) {
    // Anything above 0x7F000000 counts as opaque, which includes alpha 0x7F with any colour bit
    // set. What remains has an alpha of at most 127, so the weight 128 - a below cannot go
    // negative.
    if (s > 0x7F000000u) return s;
    u32 a = s >> 24, i = 128 - a;
    u32 out = 0;
    for (u32 sh = 0; sh < 24; sh += 8) {
        // The two weights add up to 128, so the sum is at most 255 * 128 = 0x7F80 and fits the
        // mask. Source 200 over 100 with alpha 64 gives 19200 >> 7 = 150.
        u32 v = ((((s >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * i) & 0x7F80) >> 7;
        out |= v << sh;
    }
    // Alpha is blended by the same weights, with the source's alpha weighted by itself: 64 over
    // 128 gives 12288 >> 7 = 96.
    u32 av = ((a * a + (d >> 24) * i) & 0x7F80) >> 7;
    return out | av << 24;
}
// Alpha is left out on purpose; each caller adds bit 15 by its own rule.
u32 pack16(u32 s) { return ((s & 0xF8) >> 3) | ((s & 0xF800) >> 6) | ((s & 0xF80000) >> 9); }
// The low three bits of each colour stay zero, so 0x7FFF widens to 0xF8F8F8.
u32 widen16(u32 p) { return ((p & 0x1F) << 3) | ((p & 0x3E0) << 6) | ((p & 0x7C00) << 9); }
u32 blend32to16(u32 s, u32 d) {
    u32 a = s >> 24;
    // The opaque threshold is alpha 0x80 here, so 0x7F is still blended, unlike in blend32.
    if (a > 0x7F) return pack16(s) | 0x8000;
    u32 i = 128 - a;
    // The destination is widened to eight bits per colour, and its single alpha bit counts as 0x80
    // or 0.
    u32 dr = (d << 3) & 0xF8, dg = (d >> 2) & 0xF8, db = (d >> 7) & 0xF8, da = (d >> 8) & 0x80;
    // The weighted sum carries seven extra bits from the weights and three from the reduction to
    // five bits. A full 255 at alpha 64 over black gives 16320 >> 10 = 15.
    u32 r5 = (((s & 0xFF) * a + dr * i) & 0x7C00) >> 10;
    u32 g5 = ((((s >> 8) & 0xFF) * a + dg * i) & 0x7C00) >> 5;
    u32 b5 = (((s >> 16) & 0xFF) * a + db * i) & 0x7C00;
    // Adding 0x2000 rounds, so the result bit is set when the blended alpha reaches 64. A source
    // alpha of 64 over a clear bit gives 12288 and stays clear; over a set bit it gives 20480 and
    // is set.
    u32 a1 = ((da * i + a * a + 0x2000) & 0x4000) << 1;
    return r5 | g5 | b5 | a1;
}

// A source value: 16-bit (p16) or 32-bit, and how it lands on a destination.
struct Src {
    // Tells how to read v: when true, a 16-bit pixel with alpha in bit 15; otherwise a 32-bit one
    // with alpha in the top byte.
    bool is16;
    u32 v;
};
void apply(EeCtx* c, Kind k, u32 dst, u32 dst_bytes, Src s) {
    if (dst_bytes == 4) {
        u32 out;
        // FAST overwrites without reading the destination. A set alpha bit moves from bit 15 to
        // bit 31, which gives alpha 0x80.
        if (k == FAST) out = s.is16 ? widen16(s.v) | (s.v & 0x8000) << 16 : s.v;
        else if (s.is16) {
            // In the blending kinds, the alpha bit of a 16-bit source acts as a mask: a clear bit
            // leaves the destination pixel as it is.
            if (!(s.v & 0x8000)) return;
            out = widen16(s.v) | 0x80000000u;
        } else out = blend32(s.v, ld<u32>(c, dst));
        st<u32>(c, dst, out);
    } else {
        u32 out;
        // The alpha bit is set from alpha 0x40 upwards, half of the opaque value 0x80.
        if (k == FAST) out = s.is16 ? s.v : pack16(s.v) | (s.v > 0x3FFFFFFFu ? 0x8000 : 0);
        else if (s.is16) {
            if (!(s.v & 0x8000)) return;
            out = s.v;
        } else out = blend32to16(s.v, ld<u16>(c, dst));
        st<u16>(c, dst, (u16)out);
    }
}

// Reads source pixels of one kind: palettised (4 or 8 bits), 16 or 32 bits.
struct Reader {
    u32 depth;      // 4, 8, 16, 32
    u32 palette;
    // Chooses between two-byte and four-byte palette entries, and so also which form entry()
    // returns.
    bool pal16;
    Src entry(EeCtx* c, u32 index) const {
        // 256-entry palettes are in GS CLUT order, in which index bits 3 and 4 are swapped: index
        // 0x08 reads entry 0x10 and 0x48 reads 0x50. Palettes of 16 entries are read in plain
        // order.
        if (depth == 8) index = (index & 0xE7) | ((index & 0x10) >> 1) | ((index & 0x08) << 1);
        if (pal16) return {true, ld<u16>(c, palette + 2 * index)};
        return {false, ld<u32>(c, palette + 4 * index)};
    }
    // The pixel at byte address p (and nibble `high` for 4 bits).
    Src at(EeCtx* c, u32 p, bool high = false) const {
        switch (depth) {
        case 4: {
            u8 b = ld<u8>(c, p);
            return entry(c, high ? b >> 4 : b & 0xF);
        }
        case 8: return entry(c, ld<u8>(c, p));
        case 16: return {true, ld<u16>(c, p)};
        default: return {false, ld<u32>(c, p)};
        }
    }
};

// ---- The CPU method ------------------------------------------------------------------

u32 cpu_blit(EeCtx* c, Kind k, u32 src, u32 ctx, Rect s, Rect d) {
    const u32 at = FN[k];
    u32 cpix = R::cpPixels.get(c, ctx), spix = R::cpPixels.get(c, src);
    if (cpix == 0 || spix == 0) return 0;
    s32 cdepth = R::depth.get(c, ctx), sdepth = R::depth.get(c, src);
    // Rasters of depth 0 have no pixels to convert (and would divide by 0).
    if (cdepth == 0 || sdepth == 0) return 0;
    // blit_body added the raster's offset for clipping. The addresses below are counted from
    // cpPixels, so the offset is taken off again.
    d.x -= R::nOffsetX.get(c, ctx);
    d.y -= R::nOffsetY.get(c, ctx);
    // Rounding up makes a 4-bit source count as one byte per pixel, the same as an 8-bit one;
    // `four` keeps the two apart.
    u32 dst_bytes = (u32)(cdepth + 7) >> 3, src_bytes = (u32)(sdepth + 7) >> 3;
    u32 cstride = ld<u32>(c, ctx + 24), sstride = ld<u32>(c, src + 24);
    bool four = sdepth == 4;
    u32 width = (u32)d.w;
    u32 src_skip = 0, dst_skip = 0;
    if (k != SCALED) {
        // For 4-bit sources the skip is in bytes, for others in pixels. An odd start with an odd
        // width touches one byte more than half the width: x = 1 and w = 3 read two bytes, while 3
        // / 2 gives only 1.
        src_skip = four ? sstride - (u32)div_q(c, (s32)width, 2) - (((u32)s.x & width) & 1)
                        : divu_q(c, sstride, src_bytes) - width;
        dst_skip = divu_q(c, cstride, dst_bytes) - width;
    }
    // Two-byte destinations with one-byte sources give slot 0, and four bytes to four bytes gives
    // slot 23. A one-byte destination goes below zero, wraps round as unsigned and is refused by
    // the range check.
    u32 index = dst_bytes * 10 + src_bytes - 21;
    if (index > 23) return 0;
    u32 to = jump_word(c, CASES[k], index);
    Pair pair = pair_of(k, to);
    if (pair == NONE) {
        jump(c, to);
        // The code jumped to leaves its result in register v0, which is passed on as this blit's
        // result.
        return (u32)c->r[R_V0].w[0];
    }
    if (pair == REFUSE) return 0;

    u32 drow = cpix + cstride * (u32)d.y + (u32)d.x * dst_bytes;
    u32 srow = spix + sstride * (u32)s.y + (four ? (u32)(s.x >> 1) : (u32)s.x * src_bytes);
    bool palettised = pair == P16_PAL || pair == P32_PAL;
    bool locked_here = false;
    Reader rd{(u32)sdepth, 0, false};
    if (palettised) {
        // Private flag 2 marks a source that is already locked. A lock taken here is remembered
        // and given back at the end, and the palette address is read only once the lock is held.
        if (!(R::privateFlags.get(c, src) & 2)) {
            call(c, at, addr_of::RwRasterLock, src, 0, 2);
            locked_here = true;
        }
        rd.palette = R::palette.get(c, src);
        rd.pal16 = (R::cFormat.get(c, src) & 0xF) == 1;
    }

    if (k == SCALED) {
        // For 4-bit sources `base` stays at the start of the row while `counter` counts pixels
        // from s.x, because a byte pointer cannot step by half a byte. Other depths step `sp`
        // instead.
        u32 base = spix + sstride * (u32)s.y;
        s32 err_y = -d.h;
        for (s32 row = 0; row < d.h; row++) {
            s32 err_x = -d.w;
            u32 dp = drow;
            u32 sp = srow;
            u32 counter = (u32)s.x;
            for (s32 col = 0; col < d.w; col++) {
                Src v = four ? rd.at(c, base + (counter >> 1), counter & 1) : rd.at(c, sp);
                apply(c, k, dp, dst_bytes, v);
                dp += dst_bytes;
                // Each destination pixel adds the source width to the error, and the source
                // advances while the error is above zero. Two source columns over four destination
                // columns are read as 0, 0, 0, 1. A row makes s.w - 1 steps in all, so reading
                // stays within its source columns.
                err_x += s.w;
                while (err_x > 0) {
                    err_x -= d.w;
                    sp += src_bytes;
                    counter++;
                }
            }
            drow += cstride;
            err_y += s.h;
            // Rows follow the same rule with the heights, and both row pointers move together.
            while (err_y > 0) {
                err_y -= d.h;
                srow += sstride;
                base += sstride;
            }
            preempt(c);
        }
    } else if (pair == SAME) {
        // Only the FAST list contains SAME, so these rows need neither masking nor blending and
        // can be copied whole.
        for (s32 row = 0; row < d.h; row++) {
            call(c, at, libc::memcpy, drow, srow, width * dst_bytes);
            drow += cstride;
            srow += sstride;
        }
    } else {
        // Both pointers run on from row to row, and the skips worked out above carry them from the
        // end of one row to the start of the next.
        u32 dp = drow, sp = srow;
        for (s32 row = 0; row < d.h; row++) {
            if (four) {
                u32 left = width;
                // An odd start column begins in the high nibble, so that pixel is drawn alone and
                // the rest can be read in pairs, low nibble first.
                if (left && (s.x & 1)) {
                    apply(c, k, dp, dst_bytes, rd.at(c, sp, true));
                    dp += dst_bytes;
                    sp++;
                    left--;
                }
                for (; left >= 2; left -= 2) {
                    apply(c, k, dp, dst_bytes, rd.at(c, sp, false));
                    apply(c, k, dp + dst_bytes, dst_bytes, rd.at(c, sp, true));
                    dp += 2 * dst_bytes;
                    sp++;
                }
                // The last odd pixel uses only the low nibble and leaves `sp` on its byte, which
                // src_skip takes into account.
                if (left) {
                    apply(c, k, dp, dst_bytes, rd.at(c, sp, false));
                    dp += dst_bytes;
                }
                sp += src_skip;
            } else {
                for (u32 i = 0; i < width; i++) {
                    apply(c, k, dp, dst_bytes, rd.at(c, sp));
                    dp += dst_bytes;
                    sp += src_bytes;
                }
                sp += src_skip * src_bytes;
            }
            dp += dst_skip * dst_bytes;
            preempt(c);
        }
    }
    if (locked_here) call(c, at, addr_of::RwRasterUnlock, src);
    return 1;
}

// ---- The GS method -------------------------------------------------------------------

void gs_blit(EeCtx* c, Kind k, u32 src, u32 ext, u32 srect, Rect s, Rect d) {
    const u32 at = FN[k];
    call(c, at, addr_of::_rwSkyBlitStatePkt, 2);
    u32 y = (u32)s.y, end = (u32)(s.y + s.h);
    u32 row = (u32)d.y;
    u32 fy = (u32)d.y << 16;
    for (;;) {
        u32 remaining = end - y;
        if (remaining == 0) break;
        u32 n = 64 < remaining ? 64 : remaining;
        // Every band but the last moves on by one row less than it holds, so neighbouring bands
        // share a source row. A height of 100 gives a band of 64 rows that advances 63, then one
        // of 37.
        u32 advance = 64 < remaining ? n - 1 : n;
        put_rect(c, srect, {s.x, (s32)y, s.w, (s32)n});
        // Two strip rasters take turns, so the one used for the previous band is not rebuilt while
        // the next is prepared.
        u32 idx = (u32)skySubRasterShellIndex.get(c) & 1;
        u32 strip = skySubRasterShells.get(c, idx);
        // The order matters: the strip gives up its cache entry before it is pointed at new rows,
        // its extension is rebuilt for them, and only then is it made resident.
        call(c, at, addr_of::RpSkyTexCacheReleaseRaster, strip);
        call(c, at, addr_of::RwRasterSubRaster, strip, src, srect);
        call(c, at, addr_of::_rwSkyRasterExtRebuild, strip);
        call(c, at, addr_of::RpSkyTexCacheAccessRaster, strip, 0);
        u32 y0, y1, fnext = 0;
        if (k == SCALED) {
            // The destination position is kept in 16.16 fixed point, so the fraction carries over
            // and each band starts where the last one ended. Drawing 100 rows into 50 ends the
            // first band at 31.5, drawn to row 31, and the second at 50.
            fnext = fy + divu_q(c, (advance << 16) * (u32)d.h, (u32)s.h);
            y0 = fy >> 16;
            y1 = fnext >> 16;
        } else {
            y0 = row;
            y1 = row + advance;
        }
        // The texture coordinates count sixteenths of a pixel and are inset by half a pixel at
        // each edge: a width of 32 runs from 8 to 504. The last argument is 0 only for FAST.
        call(c, at, addr_of::_rwSkyBlitSpritePkt, (u32)d.x, y0, (u32)(d.x + d.w), y1, 8, 8, (u32)s.w * 16 - 8,
             n * 16 - 8, k == FAST ? 0u : 1u);
        row = y1;
        fy = fnext;
        y += advance;
        skySubRasterShellIndex.set(c, (s32)(idx ^ 1));
        preempt(c);
    }
    call(c, at, addr_of::_rwSkyBlitRestorePkt);
    // Interrupts are off for the read and write of this counter, so an interrupt cannot change it
    // in between and have its update lost.
    call(c, at, DIntr);
    X::dmaRefPending.set(c, ext, X::dmaRefPending.get(c, ext) + 1);
    call(c, at, EIntr);
    u32 uses = X::dmaRefUses.get(c, ext) + 1;
    X::dmaRefUses.set(c, ext, uses);
    // Only the use that brings the count to 1 adds the reference, so further blits of the raster
    // do not add it again.
    if (uses == 1) call(c, at, _rwDMAAddPURef, ext);
}

void blit_body(EeCtx* c, Kind k) {
    const u32 at = FN[k];
    u32 src = arg(c, 0), pos = arg(c, 1);
    u32 ext = sky_raster_ext(c, src);
    // Rasters with a twiddling flag set, as _skyRasterSetTwiddling does, are refused before
    // anything is drawn.
    if (X::uploadFlags.get(c, ext) & 6) return ret(c, 0u);
    u32 ctx = skyContextRaster.get(c);
    GuestFrame f(c, 48);
    u32 srect = f.addr(0), drect = f.addr(16), band = f.addr(32);
    // Only SCALED reads a width and height from the caller's rectangle; the other kinds need just
    // x and y there and draw at the source's size.
    s32 w = k == SCALED ? ld<s32>(c, pos + 8) : R::width.get(c, src);
    s32 h = k == SCALED ? ld<s32>(c, pos + 12) : R::height.get(c, src);
    put_rect(c, srect, {0, 0, R::width.get(c, src), R::height.get(c, src)});
    put_rect(c, drect, {add32(ld<s32>(c, pos), R::nOffsetX.get(c, ctx)), add32(ld<s32>(c, pos + 4), R::nOffsetY.get(c, ctx)),
                        w, h});
    u32 clip = k == SCALED ? addr_of::_rwSkyBlitClipRectScaled : addr_of::_rwSkyBlitClipRect;
    // The clipper gets both rectangles by address, and they are read back afterwards for the
    // drawing. When nothing is left to draw, that counts as success.
    if (call<u32>(c, at, clip, srect, drect) == 0) return ret(c, 1u);
    u8 stype = R::cType.get(c, src);
    // This test follows the clipping, so a source of type 1 or 2 that is clipped away entirely
    // still returns 1.
    if (stype == 1 || stype == 2) return ret(c, 0u);
    Rect s = rect_at(c, srect), d = rect_at(c, drect);
    // The context raster's type picks the method: 2 draws through the GS and reports success,
    // while 0 and 4 convert on the CPU, which may still refuse a pairing of depths.
    switch (R::cType.get(c, ctx)) {
    case 2: gs_blit(c, k, src, ext, band, s, d); return ret(c, 1u);
    case 0:
    case 4: return ret(c, cpu_blit(c, k, src, ctx, s, d));
    default: return ret(c, 0u);
    }
}

}  // namespace
