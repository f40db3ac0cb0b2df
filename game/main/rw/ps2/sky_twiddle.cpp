// In-place conversions between plain 8-bit or 4-bit rows and the twiddled
// arrangement whose 32-bit (16-bit) upload lands each texel where a PSMT8
// (PSMT4) upload of plain rows would put it.
#include <cstring>

#include "game/main/rw/ps2/rwsky.h"

u32 sky_twiddle8_pos(u32 k, bool odd) {
    u32 b0 = k & 1, b1 = (k >> 1) & 1, b2 = (k >> 2) & 1, b3 = (k >> 3) & 1, b4 = (k >> 4) & 1, b5 = (k >> 5) & 1;
    u32 o = b5 << 4 | b1 << 3 | b4 << 2 | b3 << 1 | b2;
    if (!odd) {
        if (b0) o ^= 0x24;
    } else {
        o ^= (b0 << 5) | ((1 - b0) << 2);
    }
    return o;
}

u32 sky_twiddle4_pos(u32 k, bool odd) {
    u32 b0 = k & 1, b1 = (k >> 1) & 1, b2 = (k >> 2) & 1, b3 = (k >> 3) & 1, b4 = (k >> 4) & 1, b5 = (k >> 5) & 1,
        b6 = (k >> 6) & 1;
    u32 o = b6 << 5 | b5 << 4 | b1 << 3 | b4 << 2 | b3 << 1 | b2;
    if (!odd) {
        if (b0) o ^= 0x44;
    } else {
        o ^= (b0 << 6) | ((1 - b0) << 2);
    }
    return o;
}

namespace {

using R = ::RwRaster;

// The level in whole 16 x 4 (32 x 4) groups, at most 1024 texels wide; any
// other level is left as it is.
bool convertible(EeCtx* c, u32 ras, u32 group, u32& pix, u32& w, u32& h, u32& stride) {
    pix = R::cpPixels.get(c, ras);
    s32 sw = R::width.get(c, ras), sh = R::height.get(c, ras), ss = ld<s32>(c, ras + 24);
    if (pix == 0 || sw <= 0 || sh < 4 || sw > 1024 || ss <= 0) return false;
    if ((u32)sw % group != 0 || (u32)sh % 4 != 0) return false;
    w = (u32)sw, h = (u32)sh, stride = (u32)ss;
    return true;
}

void convert(EeCtx* c, bool four, bool to_plain) {
    u32 ras = arg(c, 0), pix, w, h, stride;
    const u32 group = four ? 32 : 16;
    if (!convertible(c, ras, group, pix, w, h, stride)) return;
    const u32 row_bytes = four ? w / 2 : w;
    // The level's bytes, rows y .. y + 3 of a strip and its twiddled halves,
    // lie in one stretch of RAM; anything else is converted byte by byte.
    // The span is worked out in 64 bits: a huge stride must not wrap back
    // into the block.
    const u64 span = (u64)stride * (h - 1) + 2 * row_bytes;
    u8* mem = rt_is_ram(pix) && span <= RT_RAM_SIZE ? rt_guest_range(pix, (u32)span) : nullptr;
    const bool direct = mem != nullptr;
    // Where each byte (nibble) of a group goes, for even and odd strips.
    u8 pos[2][128];
    for (u32 odd = 0; odd < 2; odd++)
        for (u32 k = 0; k < (four ? 128u : 64u); k++)
            pos[odd][k] = (u8)(four ? sky_twiddle4_pos(k, odd) : sky_twiddle8_pos(k, odd));
    auto get = [&](u32 off) -> u8 { return direct ? mem[off] : ld<u8>(c, pix + off); };
    auto put = [&](u32 off, u8 v) {
        if (direct) mem[off] = v;
        else st<u8>(c, pix + off, v);
    };
    u8 strip[4][1024];
    u8 twiddled[64][64];  // per group (at most 1024 / 16): rows y and y + 2, 32 bytes each
    const u32 groups = w / group;
    for (u32 y = 0; y < h; y += 4) {
        const u8* o = pos[(y & 4) ? 1 : 0];
        if (to_plain) {
            for (u32 g = 0; g < groups; g++) {
                u32 base = four ? g * group : 2 * g * group;
                if (direct) {
                    std::memcpy(twiddled[g], mem + stride * y + base, 32);
                    std::memcpy(twiddled[g] + 32, mem + stride * (y + 2) + base, 32);
                    continue;
                }
                for (u32 i = 0; i < 32; i++) {
                    twiddled[g][i] = get(stride * y + base + i);
                    twiddled[g][32 + i] = get(stride * (y + 2) + base + i);
                }
            }
            std::memset(strip, 0, sizeof strip);
        } else {
            for (u32 r = 0; r < 4; r++) {
                if (direct) std::memcpy(strip[r], mem + stride * (y + r), row_bytes);
                else
                    for (u32 i = 0; i < row_bytes; i++) strip[r][i] = get(stride * (y + r) + i);
            }
            if (four) std::memset(twiddled, 0, sizeof twiddled);
        }
        for (u32 g = 0; g < groups; g++) {
            u32 x = g * group;
            u8* grp = twiddled[g];
            if (!four) {
                for (u32 k = 0; k < 64; k++) {
                    u8& plain = strip[o[k] >> 4][x + (o[k] & 15)];
                    if (to_plain) plain = grp[k];
                    else grp[k] = plain;
                }
            } else {
                for (u32 k = 0; k < 128; k++) {
                    u32 col = x + (o[k] & 31);
                    u8& plain = strip[o[k] >> 5][col / 2];
                    u8& tw = grp[k / 2];
                    if (to_plain) {
                        u32 nib = (k & 1) ? (tw >> 4) : (tw & 0xF);
                        plain |= (u8)((col & 1) ? nib << 4 : nib);
                    } else {
                        u32 nib = (col & 1) ? (plain >> 4) : (plain & 0xF);
                        tw |= (u8)((k & 1) ? nib << 4 : nib);
                    }
                }
            }
            preempt(c);
        }
        if (to_plain) {
            for (u32 r = 0; r < 4; r++) {
                if (direct) std::memcpy(mem + stride * (y + r), strip[r], row_bytes);
                else
                    for (u32 i = 0; i < row_bytes; i++) put(stride * (y + r) + i, strip[r][i]);
            }
        } else {
            for (u32 g = 0; g < groups; g++) {
                u32 base = four ? g * group : 2 * g * group;
                if (direct) {
                    std::memcpy(mem + stride * y + base, twiddled[g], 32);
                    std::memcpy(mem + stride * (y + 2) + base, twiddled[g] + 32, 32);
                    continue;
                }
                for (u32 i = 0; i < 32; i++) {
                    put(stride * y + base + i, twiddled[g][i]);
                    put(stride * (y + 2) + base + i, twiddled[g][32 + i]);
                }
            }
        }
        preempt(c);
    }
}

}  // namespace

GAME_FUNC(_rwSkyRasterUntwiddle8, 0x1CD508, SIZE_UNKNOWN) {
    enter(c, 0x1CD508);
    convert(c, false, true);
}
GAME_FUNC(_rwSkyRasterTwiddle8, 0x1CDBA8, SIZE_UNKNOWN) {
    enter(c, 0x1CDBA8);
    convert(c, false, false);
}
GAME_FUNC(_rwSkyRasterUntwiddle4, 0x1CD7F0, SIZE_UNKNOWN) {
    enter(c, 0x1CD7F0);
    convert(c, true, true);
}
GAME_FUNC(_rwSkyRasterTwiddle4, 0x1CDE88, SIZE_UNKNOWN) {
    enter(c, 0x1CDE88);
    convert(c, true, false);
}
