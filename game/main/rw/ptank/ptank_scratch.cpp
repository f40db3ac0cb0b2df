// Scratchpad fill and copy: a fill writes its pattern over the whole 16 KB
// scratchpad and replicates it to the destination with the from-scratchpad
// channel; the copy stages the source through the scratchpad. Transfers are
// at most 1024 quadwords; what is not a whole quadword goes by the
// processor (or not at all, for the 128- and 256-bit fills).
#include "game/main/lib/sce.h"
#include "game/main/rw/particle/prtstd.h"
#include "game/main/rw/ptank/ptank.h"

namespace {

constexpr u32 CHCR8 = 0x1000D000, MADR8 = 0x1000D010, QWC8 = 0x1000D020, SADR8 = 0x1000D080;
constexpr u32 CHCR9 = 0x1000D400, MADR9 = 0x1000D410, QWC9 = 0x1000D420, SADR9 = 0x1000D480;
constexpr u32 D_ENABLE_BITS = 0x1000E100;
constexpr u32 SPR = 0x70000000, SPR_QWC = 1024, CHUNK = 16384;

void start(EeCtx* c, u32 bit, u32 sadr, u32 madr, u32 qwcr, u32 chcr, u32 addr, u32 qwc) {
    st<u32>(c, D_ENABLE_BITS, bit);
    st<u32>(c, sadr, 0);
    st<u32>(c, madr, addr);
    st<u32>(c, qwcr, qwc);
    st<u32>(c, chcr, 0x100);
}
void start_from(EeCtx* c, u32 dst, u32 qwc) { start(c, 0x100, SADR8, MADR8, QWC8, CHCR8, dst, qwc); }
void start_to(EeCtx* c, u32 src, u32 qwc) { start(c, 0x200, SADR9, MADR9, QWC9, CHCR9, src, qwc); }

// The fills' skeleton: the pattern of `pattern_words` words repeated over the
// scratchpad, the transfers, and `tail` for the remainder (dst, bytes).
template <class Tail>
void fill(EeCtx* c, u32 from, u32 dst, s32 size, const u32* pattern, u32 pattern_words, bool ch9_first, Tail tail) {
    if (size < 0) size = 0;  // a negative count moves nothing
    u32 q = (u32)size / 16, r = (u32)size - 16 * q;
    call(c, from, FlushCache, 0u);
    if (ch9_first) {
        prt_spr_wait_to(c);
        prt_spr_wait_from(c);
    } else {
        prt_spr_wait_from(c);
        prt_spr_wait_to(c);
    }
    for (u32 i = 0; i < CHUNK / 4; i++) st<u32>(c, SPR + 4 * i, pattern[i % pattern_words]);
    while (q > SPR_QWC) {
        prt_spr_wait_from(c);
        start_from(c, dst, SPR_QWC);
        dst += CHUNK;
        q -= SPR_QWC;
        preempt(c);
    }
    if (q != 0) {
        prt_spr_wait_from(c);
        start_from(c, dst, q);
        dst += 16 * q;
    }
    if (r != 0) tail(dst, r);
}

}  // namespace

GAME_FUNC(_rptankscrMemSet32, 0x15FFB0, 1584) {
    enter(c, 0x15FFB0);
    u32 dst = arg(c, 0), v = arg(c, 2);
    const u32 pat[1] = {v};
    fill(c, addr_of::_rptankscrMemSet32, dst, arg<s32>(c, 1), pat, 1, false, [&](u32 d, u32 r) {
        for (u32 i = 0; i < r / 4; i++) st<u32>(c, d + 4 * i, v);
    });
}

GAME_FUNC(_rptankscrMemSet64, 0x1605E0, 1440) {
    enter(c, 0x1605E0);
    u32 dst = arg(c, 0), src = arg(c, 2);
    const u32 pat[2] = {ld<u32>(c, src), ld<u32>(c, src + 4)};
    fill(c, addr_of::_rptankscrMemSet64, dst, arg<s32>(c, 1), pat, 2, false, [&](u32 d, u32) {
        st<u32>(c, d, pat[0]);
        st<u32>(c, d + 4, pat[1]);
    });
}

GAME_FUNC(_rptankscrMemSet128, 0x160B80, 1384) {
    enter(c, 0x160B80);
    u32 dst = arg(c, 0), src = arg(c, 2);
    u32 pat[4];
    for (u32 i = 0; i < 4; i++) pat[i] = ld<u32>(c, src + 4 * i);
    fill(c, addr_of::_rptankscrMemSet128, dst, arg<s32>(c, 1), pat, 4, true, [](u32, u32) {});
}

GAME_FUNC(_rptankscrMemSet256, 0x1610E8, 1384) {
    enter(c, 0x1610E8);
    u32 dst = arg(c, 0), src = arg(c, 2);
    u32 pat[8];
    for (u32 i = 0; i < 8; i++) pat[i] = ld<u32>(c, src + 4 * i);
    fill(c, addr_of::_rptankscrMemSet256, dst, arg<s32>(c, 1), pat, 8, true, [](u32, u32) {});
}

GAME_FUNC(_rptankscrMemCopy, 0x161650, 1200) {
    enter(c, 0x161650);
    u32 dst = arg(c, 0), src = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    u32 size = n < 0 ? 0u : (u32)n, q = size / 16, r = size - 16 * q;
    call(c, addr_of::_rptankscrMemCopy, FlushCache, 0u);
    prt_spr_wait_from(c);
    prt_spr_wait_to(c);
    while (q > SPR_QWC) {
        prt_spr_wait_to(c);
        start_to(c, src, SPR_QWC);
        prt_spr_wait_from(c);
        prt_spr_wait_to(c);
        start_from(c, dst, SPR_QWC);
        src += CHUNK;
        dst += CHUNK;
        q -= SPR_QWC;
        preempt(c);
    }
    if (q != 0) {
        prt_spr_wait_to(c);
        start_to(c, src, q);
        prt_spr_wait_to(c);
        prt_spr_wait_from(c);
        start_from(c, dst, q);
        src += 16 * q;
        dst += 16 * q;
    }
    if (r != 0) call(c, addr_of::_rptankscrMemCopy, addr_of::memcpy, dst, src, r);
}
