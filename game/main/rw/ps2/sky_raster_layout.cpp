// The GS memory layout of a mipmapped texture: the number of levels, each
// level's base block and buffer width, the levels that share one upload
// window (with their position inside it), the total size and the palette's
// block. Big levels follow one another page by page; small ones are packed
// to the right of or below the level before them and into remembered free
// strips. Positions are linear block numbers until the end, where they are
// turned into the GS's block numbering of the pixel format.
#include "game/main/rw/ps2/rwsky.h"

namespace {

// Page and block size in pixels of a pixel format.
struct Geometry {
    s64 pw, ph, bw, bh;
};

Geometry geometry(u32 psm) {
    switch (psm) {
    case 0x13: return {128, 64, 16, 16};                        // PSMT8
    case 0x14: return {128, 128, 32, 16};                       // PSMT4
    case 0x02: case 0x0A: case 0x32: case 0x3A: return {64, 64, 16, 8};  // the 16-bit formats
    default: return psm >= 59 ? Geometry{64, 64, 16, 8} : Geometry{64, 32, 8, 8};
    }
}

s64 up_div(s64 a, s64 b) { return (a + b - 1) / b; }

struct Strip {
    s64 height, width, pos;
};

void layout_body(EeCtx* c);

}  // namespace

// The bit order of a page's 32 blocks: bit i of the result is bit src[i] of
// the position column + row * (blocks per page row).
u32 sky_gs_block(u32 psm, u32 linear) {
    static constexpr int EIGHT[5] = {0, 3, 1, 4, 2}, FOUR[5] = {2, 0, 3, 1, 4}, S16[5] = {2, 0, 4, 3, 1};
    const int* order;
    u32 flip = 0;
    switch (psm) {
    case 0x00: case 0x01: case 0x13: order = EIGHT; break;
    case 0x02: case 0x14: order = FOUR; break;
    case 0x0A: order = S16; break;
    case 0x30: case 0x31: order = EIGHT, flip = 0x18; break;
    case 0x32: order = FOUR, flip = 0x18; break;
    case 0x3A: order = S16, flip = 0x18; break;
    default: return linear;
    }
    u32 u = linear & 31, b = 0;
    for (int i = 0; i < 5; i++) b |= ((u >> order[i]) & 1) << i;
    return (linear & ~31u) | (b ^ flip);
}

GAME_FUNC(_rwSkyRasterGSLayout, 0x1C9C90, SIZE_UNKNOWN) {
    enter(c, 0x1C9C90);
    layout_body(c);
}
// The geometry and block-numbering entries are reached only through the
// function's own tables by PSM; the body picks them from the PSM itself.
#define SKY_LAYOUT_LABEL(name, addr)                                            \
    GAME_LABEL(name, _rwSkyRasterGSLayout, addr) {                              \
        rt_fatal(c, "_rwSkyRasterGSLayout+0x%x entered outside its PSM tables", \
                 (unsigned)(addr - addr_of::_rwSkyRasterGSLayout));             \
    }
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_70, 0x1C9D00)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_88, 0x1C9D18)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_a0, 0x1C9D30)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_b4, 0x1C9D44)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_cc, 0x1C9D5C)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_e0, 0x1C9D70)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_d94, 0x1CAA24)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_da8, 0x1CAA38)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_db8, 0x1CAA48)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_e14, 0x1CAAA4)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_e68, 0x1CAAF8)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_ec4, 0x1CAB54)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_f0c, 0x1CAB9C)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_f5c, 0x1CABEC)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_fbc, 0x1CAC4C)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_10ac, 0x1CAD3C)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_10f0, 0x1CAD80)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_112c, 0x1CADBC)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_1170, 0x1CAE00)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_11b0, 0x1CAE40)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_11f8, 0x1CAE88)
SKY_LAYOUT_LABEL(_rwSkyRasterGSLayout_1240, 0x1CAED0)
#undef SKY_LAYOUT_LABEL

namespace {

void layout_body(EeCtx* c) {
    s64 width = arg<s32>(c, 0), height = arg<s32>(c, 1);
    u32 psm = arg(c, 2);
    u32 tbp_out = arg(c, 3), tbw_out = arg(c, 4), off_out = arg(c, 5), total_out = arg(c, 6), pal_out = arg(c, 7);
    if (width < 1) width = 1;  // the create never asks for an empty level
    if (height < 1) height = 1;
    const Geometry g = geometry(psm);
    const s64 PW = g.pw, PH = g.ph, BW = g.bw, BH = g.bh;

    s32 max_levels = skyMaxMipLevels.get(c);
    if (max_levels > 7) max_levels = 7;
    int levels = 1;
    s64 m = width < height ? width : height;
    if (m >= 9) {
        while (levels < max_levels) {
            levels++;
            m >>= 1;
            if (m < 9) break;
        }
    }

    s64 tbp[7] = {}, tbw[7] = {}, py[7] = {}, tb[7] = {};
    tbw[0] = up_div(width, PW) * (PW / 64);
    py[0] = up_div(height, PH);
    s64 x = 0, y = 0;
    int f = 0;
    Strip strips[7];
    int ns = 0;
    s64 W = width, H = height;
    for (int n = 1; n < levels; n++, W /= 2, H /= 2) {
        s64 wp = W > BW ? W : BW, hp = H > BH ? H : BH;
        if (W >= PW && H >= PH) {
            tbp[n] = tbp[n - 1] + (W / BW) * (H / BH);
            tbw[n] = up_div(W / 2, PW) * (PW / 64);
            py[n] = up_div(H / 2, PH);
            tb[n] = tbp[n];
            x = y = 0;
            continue;
        }
        tb[n] = tb[n - 1], tbw[n] = tbw[n - 1], py[n] = py[n - 1];
        const s64 right = tbp[n - 1] + up_div(W, BW);
        const s64 below = tbp[n - 1] + up_div(H, BH) * (PW / BW);
        auto push_right = [&]() {
            strips[ns++] = {hp, wp, below};
            x += wp;
            tbp[n] = right;
        };
        bool use_strip = false;
        if (W >= PW) {
            if (y + hp >= PH) {
                tbp[n] = right;
                x += wp;
            } else {
                y += hp;
                tbp[n] = tbp[n - 1] + up_div(H, BH) * (PW / BW) * (tbw[n] / (PW / 64));
            }
        } else if (H >= PH) {
            if (x + wp < PW) push_right();
            else if (ns == 0) {
                y += hp;
                tbp[n] = below;
            } else use_strip = true;
        } else {
            if (x + wp < tbw[n] * 64) push_right();
            else if (y + hp < py[n] * PH && f == 0) {
                f = n;
                y += H;
                tbp[n] = below;
            } else use_strip = true;
        }
        if (use_strip) {
            if (ns == 0) {
                // No strip is left to fill: the level goes below the one before.
                tbp[n] = below;
            } else {
                Strip& s = strips[ns - 1];
                s64 w2 = W / 2 > BW ? W / 2 : BW, h2 = H / 2 > BH ? H / 2 : BH;
                tbp[n] = s.pos;
                if (w2 >= s.width) {
                    if (h2 >= s.height) ns--;
                    else {
                        s.pos += up_div(H / 2, BH) * (PW / BW);
                        s.height -= h2;
                    }
                } else {
                    s.pos += up_div(W / 2, BW);
                    s.width -= w2;
                }
            }
            f = 1;
        }
    }

    // The palette: right after a last level that fills its window, else in
    // the last blocks of the window's last page.
    const int L = levels - 1;
    s64 WL = width, HL = height;
    for (int n = 0; n < L; n++) WL /= 2, HL /= 2;
    s64 pal = 0;
    const bool palettised = psm == 0x13 || psm == 0x14;
    if (palettised) {
        if (WL == tbw[L] * 64 && HL == py[L] * PH) {
            pal = tb[L] + (tbw[L] * 64 / BW) * HL / BH;
        } else {
            s64 end = tb[L] + (tbw[L] * 64 / PW) * py[L] * 32;
            pal = psm == 0x13 ? end - tbw[L] * 64 / BW - 2 : end - 1;
        }
    }

    // Transfer windows: a level inside the current window's buffer width
    // (and within the 2048 rows a position can name) rides in its transfer.
    s64 win_w = tbw[0], win_b = tb[0];
    for (int n = 0; n < levels; n++) {
        u32 off = 0;
        bool fresh = true;
        if (tbw[n] == win_w && tbp[n] >= win_b) {
            s64 d = tbp[n] - win_b, span = tbw[n] * 64;
            s64 px = (d * BW) % span, py_ = ((d * BW) / span) * BH;
            if (py_ < 2048) {
                off = (u32)(py_ << 16 | px);
                fresh = false;
            }
        }
        if (fresh) {
            win_w = tbw[n];
            win_b = tb[n];
        }
        st<u64>(c, tbp_out + 8 * (u32)n, sky_gs_block(psm, (u32)tbp[n]));
        st<u64>(c, tbw_out + 8 * (u32)n, (u64)tbw[n]);
        st<u32>(c, off_out + 4 * (u32)n, off);
        preempt(c);
    }

    if (palettised) {
        s64 pages = win_w * 64 / PW;
        if (pages >= 2) {
            s64 r = win_w * 64 / BW, q = PW / BW, t = 32 / q;
            pal = (pal & ~(32 * pages - q)) | ((pal & (r - q)) * t) | ((pal & (32 * pages - r)) / pages);
        }
        pal = sky_gs_block(psm, (u32)pal);
    }
    st<s32>(c, pal_out, (s32)pal);
    st<s32>(c, total_out, (s32)((tb[L] + (tbw[L] * 64 / BW) * (py[L] * PH / BH)) * 64));
}

}  // namespace
