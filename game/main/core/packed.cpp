// PS_: the one-shot expanders of the three packed formats, and the fill
// they share with the stepwise ones.
//
// Zero-run body: groups {u8 Z zeros, u8 L, L literals}.
// Run-length body: items {s8 c; c >= 0: c + 1 literals; c < 0: one byte
// repeated 2 - c times}.
// Sliding-window body: groups of a flag byte and eight items, bit 0 first; a
// clear bit is a literal, a set bit a code b0 b1 [b2] with n = b0 & 15 and
// v = (b1 << 4) | (b0 >> 4): n 0 copies b2 + 16 bytes from v back, 1 repeats
// b1 (b0 >> 4) + 3 times, 2 copies v + 18 bytes of input, 3..15 copy n
// bytes from v back. A copy from the output goes a byte at a time, so a
// distance below the length repeats the last bytes.
#include <algorithm>
#include <cstring>

#include "game/guest_memory.h"
#include "game/main/core/packed.h"
#include "game/main/core/packed_core.h"

u32 ps_dec_zero(const u8* in, size_t in_len, u8* out, u32 size) {
    PsOut o{out, size};
    size_t ip = PS_HDR_SIZE;
    while (ip < in_len) {
        u32 z = in[ip++];
        if (z != 0) {
            o.zeros(z);
            if (o.pos >= size) break;
        }
        if (ip >= in_len) break;
        u32 l = in[ip++];
        if (l == 0) continue;
        ip += o.literals(in, in_len, ip, l);
        if (o.pos >= size || ip >= in_len) break;
    }
    return o.pos;
}

u32 ps_dec_runlen(const u8* in, size_t in_len, u8* out, u32 size) {
    PsOut o{out, size};
    size_t ip = PS_HDR_SIZE;
    while (o.pos < size && ip < in_len) {
        s32 ctl = (s8)in[ip++];
        if (ctl >= 0) {
            size_t want = (size_t)ctl + 1;
            if (o.literals(in, in_len, ip, (u32)want) < want) break;  // the input ended
            ip += want;
        } else {
            if (ip >= in_len) break;
            o.fill(in[ip++], (u32)(2 - ctl));
        }
    }
    return o.pos;
}

u32 ps_dec_slide(const u8* in, size_t in_len, u8* out, u32 size) {
    PsOut o{out, size};
    size_t ip = PS_HDR_SIZE;
    s64 remaining = size;
    auto byte = [&](u32* v) {
        if (ip >= in_len) return false;
        *v = in[ip++];
        return true;
    };
    for (;;) {
        u32 f = 0;
        if (!byte(&f)) return size;
        for (u32 i = 0; i < 8; i++) {
            if ((f >> i) == 0) {
                // The rest of the group is literals, cut at the size.
                s64 left = 8 - i;
                if (remaining <= left) {
                    if (remaining > 0) o.literals(in, in_len, ip, (u32)remaining);
                    return size;
                }
                ip += o.literals(in, in_len, ip, (u32)left);
                remaining -= left;
                if (ip >= in_len) return size;
                break;
            }
            if (!((f >> i) & 1)) {
                u32 b = 0;
                if (!byte(&b)) return size;
                o.put((u8)b);
                remaining--;
                continue;
            }
            u32 b0 = 0, b1 = 0;
            if (!byte(&b0) || !byte(&b1)) return size;
            u32 n = b0 & 0xF, v = (b1 << 4) | (b0 >> 4);
            u32 len = 0;
            if (n == 0) {
                u32 b2 = 0;
                if (!byte(&b2)) return size;
                len = b2 + 16;
                o.back(v, len);
            } else if (n == 1) {
                len = (b0 >> 4) + 3;
                o.fill((u8)b1, len);
            } else if (n == 2) {
                len = v + 18;
                size_t got = o.literals(in, in_len, ip, len);
                ip += got;
                if (got < len && o.pos < size) return size;  // the input ended
            } else {
                len = n;
                o.back(v, len);
            }
            remaining -= len;
        }
        if (remaining <= 0) return size;
    }
}

namespace {

// A guest one-shot call: the packed file and its destination as host
// ranges, the destination cut where guest memory ends.
template <u32 (*Core)(const u8*, size_t, u8*, u32)>
u32 guest_expand(EeCtx* c, u32* size_out) {
    u32 dest = arg(c, 0), src = arg(c, 1);
    u32 size = DISC_PackHdr::size.get(c, src);
    *size_out = size;
    size_t in_len = 0, out_len = 0;
    const u8* in = guest_span(src, &in_len);
    u8* out = guest_span(dest, &out_len);
    if (!in || in_len < PS_HDR_SIZE) return 0;
    if (!out) out_len = 0;
    return Core(in, in_len, out, (u32)std::min<size_t>(size, out_len));
}

}  // namespace

// PS_DecZero(destination, packed file) -> bytes written.
void PS_DecZero(EeCtx* c) {
    u32 size = 0;
    ret(c, guest_expand<ps_dec_zero>(c, &size));
}

// PS_DecRunlen(destination, packed file) -> bytes written.
void PS_DecRunlen(EeCtx* c) {
    u32 size = 0;
    ret(c, guest_expand<ps_dec_runlen>(c, &size));
}

// PS_DecSlide(destination, packed file) -> the header's size.
void PS_DecSlide(EeCtx* c) {
    u32 size = 0;
    guest_expand<ps_dec_slide>(c, &size);
    ret(c, size);
}

// PS_FillMem(address, u8 value, count) -> address; a count of 0 or less
// writes nothing.
void PS_FillMem(EeCtx* c) {
    u32 a = arg(c, 0);
    u8 v = arg<u8>(c, 1);
    s32 n = arg<s32>(c, 2);
    if (n > 0) {
        size_t avail = 0;
        if (u8* p = guest_span(a, &avail)) std::memset(p, v, std::min<size_t>((size_t)n, avail));
    }
    ret(c, a);
}
