// Clear and blit GS packets: the state a blit or clear draws with, one
// textured sprite, the restore, the rectangle clippers, and the rectangle
// clear on the GS or in locked pixels.
#include "game/main/rw/ps2/rwsky.h"

namespace {

using R = ::RwRaster;

// Opens a DMA packet and writes its GIF tag: A+D format, one register per loop, end of packet set.
// The caller must then call ad() exactly nloop times and store the advanced pointer in
// dmaWritePtr; with a wrong count the GIF would take other data for register writes, or these
// writes for a tag.
u32 open_gif(EeCtx* c, u32 from, u32 nloop) {
    call(c, from, _rwDMAOpenVIFPkt, 0x80000000u, 32);
    u32 wp = dmaWritePtr.get(c);
    st<u64>(c, wp, 0x1000000000008000ull | nloop);
    st<u64>(c, wp + 8, 0xE);
    return wp + 16;
}
void ad(EeCtx* c, u32& at, u64 value, u32 reg) {
    st<u64>(c, at, value);
    st<u64>(c, at + 8, reg);
    at += 16;
}

struct Rect {
    static constexpr Field<s32> x{0}, y{4}, w{8}, h{12};
};

// Edges that merely touch do not count: with a context at x 0 and width 640, a dst at x 640 gives
// false. A dst of zero width inside the context still passes, so the clippers test the sizes again
// at their end.
bool overlaps(EeCtx* c, u32 dst) {
    s32 cx = skyContextRect.get(c, 0), cy = skyContextRect.get(c, 1), cw = skyContextRect.get(c, 2),
        ch = skyContextRect.get(c, 3);
    s32 x = Rect::x.get(c, dst), y = Rect::y.get(c, dst), w = Rect::w.get(c, dst), h = Rect::h.get(c, dst);
    return cx < x + w && cy < y + h && x < cx + cw && y < cy + ch;
}

}  // namespace

// Mode 2 draws colour and keeps Z; any other mode writes Z and keeps colour. Pair each call with
// _rwSkyBlitRestorePkt before the next one: skyTex11Saved holds a single value, so a second call
// in a row would save the filter bits that the first had already changed.
GAME_FUNC(_rwSkyBlitStatePkt, 0x1D32D0, SIZE_UNKNOWN) {
    enter(c, 0x1D32D0);
    s32 mode = arg<s32>(c, 0);
    skyFrame1Image.set(c, ld<u64>(c, (skyFlipState.get(c) & 1) ? skyDrawFrameOdd : skyDrawFrameEven));
    u32 wp = open_gif(c, addr_of::_rwSkyBlitStatePkt, 6);
    u32 ctx = skyContextRaster.get(c);
    u64 test = skyTest1Image.get(c);
    if (mode == 2) {
        // The cast drops the upper half of FRAME, so its write mask becomes zero and every colour
        // bit is drawn. Bit 32 of ZBUF masks Z writes.
        ad(c, wp, (u32)skyFrame1Image.get(c), 0x4C);
        ad(c, wp, skyZbuf1Image.get(c) | 1ull << 32, 0x4E);
        // Turns off the alpha and destination alpha tests and sets the depth test to ALWAYS, so
        // that no pixel is rejected.
        ad(c, wp, (test & ~0x54001ull) | 0x30000, 0x47);
        ad(c, wp, (u32)R::depth.get(c, ctx) < 24 ? 1 : 0, 0x45);
    } else {
        ad(c, wp, skyZbuf1Image.get(c) & ~(1ull << 32), 0x4E);
        // An all-ones mask in the upper half of FRAME blocks colour, leaving Z as the only output.
        ad(c, wp, skyFrame1Image.get(c) | 0xFFFFFFFF00000000ull, 0x4C);
        ad(c, wp, (test & ~0x44001ull) | 0x30000, 0x47);
        ad(c, wp, 0, 0x45);
    }
    // Blend equation (Cs - Cd) * As + Cd, used by sprites that ask for blending.
    ad(c, wp, 0x44, 0x42);
    skyTex11Saved.set(c, skyTex11Image.get(c));
    // Sets MMAG and MMIN to linear in the memory copy; this packet does not send TEX1 itself.
    skyTex11Image.set(c, (skyTex11Image.get(c) & ~0x1E0ull) | 0x60);
    // XYOFFSET counts in sixteenths of a pixel, so a raster offset of 100 becomes 1600. The field
    // bit lands inside the Y offset as half a pixel.
    u64 ofx = ((u64)ld<u16>(c, ctx + 28) * 16) & 0xFFFF, ofy = (u64)(ld<u16>(c, ctx + 30) & 0xFFF) * 16;
    ad(c, wp, ofx | ofy << 32 | sky_field_offset_bit(c), 0x18);
    dmaWritePtr.set(c, wp);
}

// Pixel positions are whole numbers, but u and v must already be in sixteenths of a texel, as the
// UV register takes them. The parts are ORed without masks, so an x outside 0 to 4095 would spill
// into y.
GAME_FUNC(_rwSkyBlitSpritePkt, 0x1D3528, SIZE_UNKNOWN) {
    enter(c, 0x1D3528);
    u32 x0 = arg(c, 0), y0 = arg(c, 1), x1 = arg(c, 2), y1 = arg(c, 3);
    u32 u0 = arg(c, 4), v0 = arg(c, 5), u1 = arg(c, 6), v1 = arg(c, 7), blend = arg(c, 8);
    u32 wp = open_gif(c, addr_of::_rwSkyBlitSpritePkt, 6);
    ad(c, wp, blend ? 0x156 : 0x116, 0x00);
    ad(c, wp, (u64)(u32)(v0 << 16 | u0), 0x03);
    // The sign extension also fills Z: from y 2048 up, bit 31 is set and Z becomes all ones; below
    // that it is 0.
    ad(c, wp, (u64)(s64)(s32)(y0 << 20 | x0 << 4), 0x05);
    // RGBAQ applies to both corners; alpha 0x80 is 1.0 to the GS. Q stays 0, which does no harm
    // because the primitive uses UV and not STQ.
    ad(c, wp, 0x80FFFFFF, 0x01);
    ad(c, wp, (u64)(u32)(v1 << 16 | u1), 0x03);
    ad(c, wp, (u64)(s64)(s32)(y1 << 20 | x1 << 4), 0x05);
    dmaWritePtr.set(c, wp);
}

GAME_FUNC(_rwSkyBlitRestorePkt, 0x1D36A0, SIZE_UNKNOWN) {
    enter(c, 0x1D36A0);
    u32 wp = open_gif(c, addr_of::_rwSkyBlitRestorePkt, 5);
    ad(c, wp, skyFrame1Image.get(c), 0x4C);
    ad(c, wp, skyZbuf1Image.get(c), 0x4E);
    ad(c, wp, (u64)skyAlpha1Image.get(c), 0x42);
    // Puts back only the filter bits, so other TEX1 changes made since the state packet survive.
    skyTex11Image.set(c, (skyTex11Image.get(c) & ~0x1E0ull) | (skyTex11Saved.get(c) & 0x1E0));
    // The field bit is worked out again, because the field may have changed since the image was
    // stored.
    u64 xy = (skyXyoffset1Image.get(c) & ~(1ull << 35)) | sky_field_offset_bit(c);
    ad(c, wp, xy, 0x18);
    ad(c, wp, xy, 0x19);
    dmaWritePtr.set(c, wp);
    skyTextureRaster.set(c, 0);
}

// Clips an unscaled blit. Without overlap neither rectangle is touched; otherwise both may be
// changed even when the result is 0. The source size is not read, only overwritten with the
// clipped dst size.
GAME_FUNC(_rwSkyBlitClipRect, 0x1D3C08, SIZE_UNKNOWN) {
    enter(c, 0x1D3C08);
    u32 src = arg(c, 0), dst = arg(c, 1);
    if (!overlaps(c, dst)) return ret(c, 0u);
    s32 cx = skyContextRect.get(c, 0), cy = skyContextRect.get(c, 1), cw = skyContextRect.get(c, 2),
        ch = skyContextRect.get(c, 3);
    s32 x = Rect::x.get(c, dst), y = Rect::y.get(c, dst), w = Rect::w.get(c, dst), h = Rect::h.get(c, dst);
    s32 sx = Rect::x.get(c, src), sy = Rect::y.get(c, src);
    // A cut on the left moves the source too: with cx 0, x -10, w 50 and sx 4 become x 0, w 40 and
    // sx 14. A cut on the right only shortens.
    if (x < cx) { s32 d = cx - x; w -= d; sx += d; x = cx; }
    if (cx + cw < x + w) w = cx + cw - x;
    if (y < cy) { s32 d = cy - y; h -= d; sy += d; y = cy; }
    if (cy + ch < y + h) h = cy + ch - y;
    Rect::x.set(c, dst, x);
    Rect::y.set(c, dst, y);
    Rect::w.set(c, dst, w);
    Rect::h.set(c, dst, h);
    Rect::x.set(c, src, sx);
    Rect::y.set(c, src, sy);
    if (w <= 0 || h <= 0) return ret(c, 0u);
    Rect::w.set(c, src, w);
    Rect::h.set(c, src, h);
    ret(c, 1u);
}

GAME_FUNC(_rwSkyBlitClipRectScaled, 0x1D3D48, SIZE_UNKNOWN) {
    enter(c, 0x1D3D48);
    u32 src = arg(c, 0), dst = arg(c, 1);
    if (!overlaps(c, dst)) return ret(c, 0u);
    s32 cx = skyContextRect.get(c, 0), cy = skyContextRect.get(c, 1), cw = skyContextRect.get(c, 2),
        ch = skyContextRect.get(c, 3);
    s32 x = Rect::x.get(c, dst), y = Rect::y.get(c, dst), w = Rect::w.get(c, dst), h = Rect::h.get(c, dst);
    s32 sx = Rect::x.get(c, src), sy = Rect::y.get(c, src), sw = Rect::w.get(c, src), sh = Rect::h.get(c, src);
    // Converts a cut of d dst pixels into source units, multiplying first to keep precision.
    // Cutting 32 of 128 dst pixels from a 64 wide source takes 32 * 64 / 128 = 16. A zero dst size
    // gives 0 instead of a division by zero.
    auto cut = [&](s32 d, s32 ssize, s32 dsize) { return dsize ? div_q(c, mul32(d, ssize), dsize) : 0; };
    if (x < cx) { s32 d = cx - x, s = cut(d, sw, w); w -= d; sw -= s; x = cx; sx += s; }
    // Uses the sizes left by the cut before it, and s must be computed before w and sw shrink, or
    // the scale would drift.
    if (s32 d = (x + w) - (cx + cw); d > 0) { s32 s = cut(d, sw, w); w -= d; sw -= s; }
    if (y < cy) { s32 d = cy - y, s = cut(d, sh, h); h -= d; sh -= s; y = cy; sy += s; }
    if (s32 d = (y + h) - (cy + ch); d > 0) { s32 s = cut(d, sh, h); h -= d; sh -= s; }
    Rect::x.set(c, dst, x);
    Rect::y.set(c, dst, y);
    Rect::w.set(c, dst, w);
    Rect::h.set(c, dst, h);
    Rect::x.set(c, src, sx);
    Rect::y.set(c, src, sy);
    Rect::w.set(c, src, sw);
    Rect::h.set(c, src, sh);
    ret(c, (w > 0 && h > 0 && sw > 0 && sh > 0) ? 1u : 0u);
}

GAME_FUNC(_rwSkyRasterClearRect, 0x1D37E8, SIZE_UNKNOWN) {
    enter(c, 0x1D37E8);
    u32 rect = arg(c, 1), value = arg(c, 2);
    u32 ras = skyContextRaster.get(c);
    u8 type = R::cType.get(c, ras) & 7;
    s32 x = Rect::x.get(c, rect), y = Rect::y.get(c, rect), w = Rect::w.get(c, rect), h = Rect::h.get(c, rect);
    if (type == 1 || type == 2) {
        // The raster type doubles as the mode: type 2 fills colour, type 1 fills Z.
        call(c, addr_of::_rwSkyRasterClearRect, _rwSkyBlitStatePkt, (u32)type);
        u32 r, g, b, a;
        if ((((u32)R::cFormat.get(c, ras) << 8) & 0xF00) == 0x100) {
            // Widens 5-bit channels to 8 bits and the top bit to GS alpha 1.0: 0x801F gives r
            // 0xF8, g 0, b 0, a 0x80.
            r = (value & 0x1F) << 3;
            g = ((value >> 5) & 0x1F) << 3;
            b = ((value >> 10) & 0x1F) << 3;
            a = (value & 0x8000) ? 0x80 : 0;
        } else {
            r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF, a = value >> 24;
        }
        u32 wp = open_gif(c, addr_of::_rwSkyRasterClearRect, 4);
        ad(c, wp, 6, 0x00);
        // The clear value travels as Z and the unpacked colour as RGBA. The state packet masks
        // whichever does not apply, so one sprite serves both types.
        ad(c, wp, (u64)value << 32 | (u32)((u32)y << 20 | (u32)x << 4), 0x05);
        ad(c, wp, a << 24 | b << 16 | g << 8 | r, 0x01);
        ad(c, wp, (u64)value << 32 | (u32)((u32)(y + h) << 20 | (u32)(x + w) << 4), 0x05);
        dmaWritePtr.set(c, wp);
        call(c, addr_of::_rwSkyRasterClearRect, _rwSkyBlitRestorePkt);
        return ret(c, 1u);
    }
    if (type != 0 && type != 4) return ret(c, 0u);
    u32 pix = R::cpPixels.get(c, ras);
    if (pix == 0) return ret(c, 0u);
    // Rounds bits up to bytes: 16 gives 2 and 32 gives 4, while 24 gives 3 and is refused.
    u32 bpp = ((u32)R::depth.get(c, ras) + 7) >> 3;
    if (bpp != 2 && bpp != 4) return ret(c, 0u);
    // The fill stays inside the raster: a rectangle reaching past it is cut.
    s32 rw = R::width.get(c, ras), rh = R::height.get(c, ras), stride = ld<s32>(c, ras + 24);
    // Cutting the left edge shortens the width as well: x -3 and w 10 become x 0 and w 7. A
    // rectangle wholly outside ends with a size of zero or less, and the loops then write nothing.
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    if (x + w > rw) w = rw - x;
    if (y + h > rh) h = rh - y;
    u32 row = pix + (u32)(y * stride) + (u32)x * bpp;
    u32 step = ((u32)stride / bpp) * bpp;
    for (s32 j = 0; j < h; j++, row += step) {
        for (s32 i = 0; i < w; i++) {
            if (bpp == 2) st<u16>(c, row + 2 * (u32)i, (u16)value);
            else st<u32>(c, row + 4 * (u32)i, value);
        }
        preempt(c);
    }
    ret(c, 0u);
}
