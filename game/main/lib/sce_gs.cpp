// The console's graphics and DMA library, as far as the game's driver uses
// it: the GS reset, path and vertical-blank waits, default display and
// drawing environments, the double-buffer swap, and DMA channel starts.
#include "game/main/lib/sce.h"
#include "runtime/dma/dmac.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/vu0.h"
#include "runtime/gs/gs.h"
#include "runtime/host/frame_hold.h"

namespace {

constexpr u32 GS_PMODE = 0x12000000, GS_SMODE2 = 0x12000020, GS_DISPFB1 = 0x12000070, GS_DISPLAY1 = 0x12000080,
              GS_DISPFB2 = 0x12000090, GS_DISPLAY2 = 0x120000A0, GS_BGCOLOR = 0x120000E0, GS_CSR = 0x12001000;
constexpr u32 D_CTRL = 0x1000E000, D_STAT = 0x1000E010, D_PCR = 0x1000E020;
constexpr u32 VIF1_FBRST = 0x10003C10, GIF_CTRL = 0x10003000, VIF1_STAT = 0x10003C00, GIF_STAT = 0x10003020;
constexpr u32 D1_CHCR = 0x10009000, D2_CHCR = 0x1000A000;

void ad(EeCtx* c, u32& at, u64 value, u32 reg) {
    st<u64>(c, at, value);
    st<u64>(c, at + 8, reg);
    at += 16;
}

void draw_env(EeCtx* c, u32 ctx2) {
    u32 env = arg(c, 0), psm = arg(c, 1), ztest = arg(c, 4), zpsm = arg(c, 5);
    s32 w = arg<s32>(c, 2), h = arg<s32>(c, 3);
    u32 fbw = ((u32)w + 63) / 64;
    u64 ofx = (u64)(u32)(2048 - w / 2) * 16, ofy = (u64)(u32)(2048 - h / 2) * 16;
    u32 at = env;
    ad(c, at, (u64)fbw << 16 | (u64)(psm & 0x3F) << 24, 0x4C + ctx2);
    ad(c, at, (u64)(zpsm & 0xF) << 24, 0x4E + ctx2);
    ad(c, at, ofx | ofy << 32, 0x18 + ctx2);
    ad(c, at, (u64)(u32)(w - 1) << 16 | (u64)(u32)(h - 1) << 48, 0x40 + ctx2);
    ad(c, at, 1, 0x1A);   // PRMODECONT
    ad(c, at, 1, 0x46);   // COLCLAMP
    ad(c, at, 0, 0x45);   // DTHE
    ad(c, at, 1ull << 16 | (u64)(ztest & 3) << 17, 0x47 + ctx2);
    ret(c, 8u);
}

bool paths_busy(EeCtx* c) {
    return (ld<u32>(c, D1_CHCR) & 0x100) || (ld<u32>(c, D2_CHCR) & 0x100) || dmac_gs_busy() || dmac_gif_held();
}

}  // namespace

void sceGsResetGraph(EeCtx* c) {
    u32 inter = arg(c, 1), omode = arg(c, 2), ff = arg(c, 3);
    st<u32>(c, SCE_GS_STATE, inter);
    st<u32>(c, SCE_GS_STATE + 4, ff);
    c->r[R_A0].d[0] = inter;
    c->r[R_A1].d[0] = omode;
    c->r[R_A2].d[0] = ff;
    sce_syscall(c, 2);  // SetGsCrt
    st<u64>(c, GS_CSR, 0x200);
    st<u64>(c, GS_SMODE2, inter | ff << 1);
    ret(c, 0u);
}

void sceGsResetPath(EeCtx* c) {
    st<u32>(c, VIF1_FBRST, 1);
    st<u32>(c, GIF_CTRL, 1);
    ret(c, 0u);
}

// The game's frame wait ends here: the blank has come and its handlers have
// flipped the display to the frame finished before the wait, so shot mode
// holds the game here for its pictures. Under the scripted clock the wait
// raises the blank it waits for.
void sceGsSyncV(EeCtx* c) {
    u32 start = kernel_vblank_count();
    kernel_frame_wait_blank();
    while (kernel_vblank_count() == start) rt_wait_blank(c);
    frame_wait_point(kernel_vblank_count());
    ret(c, 0u);
}

void sceGsSyncPath(EeCtx* c) {
    u32 mode = arg(c, 0);
    if (mode == 1) return ret(c, paths_busy(c) ? 1u : 0u);
    while (paths_busy(c)) wait_event(c);
    ret(c, 0u);
}

void sceGsSetDefDispEnv(EeCtx* c) {
    u32 env = arg(c, 0), psm = arg(c, 1);
    s32 w = arg<s32>(c, 2), h = arg<s32>(c, 3), dx = arg<s32>(c, 4), dy = arg<s32>(c, 5);
    u32 inter = ld<u32>(c, SCE_GS_STATE), ff = ld<u32>(c, SCE_GS_STATE + 4);
    u32 fbw = ((u32)w + 63) / 64;
    // Read circuit 2 on, ALP from the register. The driver's flip writes
    // circuit 1's buffer and display from the words it saves for line
    // blending (zero otherwise), and line blending turns both circuits on:
    // circuit 2, which only this environment sets, carries the picture.
    st<u64>(c, env, 0xFF00 | 0x20 | 0x04 | 0x02);
    st<u64>(c, env + 8, inter | ff << 1);
    st<u64>(c, env + 16, (u64)fbw << 9 | (u64)(psm & 0x1F) << 15 | (u64)(u32)dx << 32 | (u64)(u32)dy << 43);
    u64 magh = 3;  // 2560 clocks across
    st<u64>(c, env + 24, (u64)(u32)(dx + 636) | (u64)(u32)(dy + 50) << 12 | magh << 23 |
                             (u64)(u32)((w * 4) - 1) << 32 | (u64)(u32)(h - 1) << 44);
    st<u64>(c, env + 32, 0);
    ret(c, 0u);
}

void sceGsSetDefDrawEnv(EeCtx* c) { draw_env(c, 0); }
void sceGsSetDefDrawEnv2(EeCtx* c) { draw_env(c, 1); }

void sceGsPutDispEnv(EeCtx* c) {
    u32 env = arg(c, 0);
    st<u64>(c, GS_PMODE, ld<u64>(c, env));
    st<u64>(c, GS_SMODE2, ld<u64>(c, env + 8));
    st<u64>(c, GS_DISPFB1, ld<u64>(c, env + 16));
    st<u64>(c, GS_DISPFB2, ld<u64>(c, env + 16));
    st<u64>(c, GS_DISPLAY1, ld<u64>(c, env + 24));
    st<u64>(c, GS_DISPLAY2, ld<u64>(c, env + 24));
    st<u64>(c, GS_BGCOLOR, ld<u64>(c, env + 32));
}

void sceGsSwapDBuffDc(EeCtx* c) {
    u32 db = arg(c, 0), i = arg(c, 1) & 1;
    call(c, 0, sceGsPutDispEnv, db + 40 * i);
    u32 pkt = db + 80 + 368 * i;
    st<u32>(c, D2_CHCR + 0x10, pkt);  // MADR
    st<u32>(c, D2_CHCR + 0x20, 17);   // QWC
    st<u32>(c, D2_CHCR, 0x100);
    ret(c, 0u);
}

void sceDmaReset(EeCtx* c) {
    for (u32 ch = 0; ch < DMAC_CHANNELS; ch++) st<u32>(c, dmac_base[ch], 0);
    st<u32>(c, D_STAT, ld<u32>(c, D_STAT));  // clears the status bits, toggles the set masks off
    st<u32>(c, D_PCR, 0);
    st<u32>(c, D_CTRL, 1);
    ret(c, 0u);
}

void sceDmaGetChan(EeCtx* c) {
    u32 ch = arg(c, 0);
    ret(c, ch < DMAC_CHANNELS ? dmac_base[ch] : 0u);
}

void sceDmaSend(EeCtx* c) {
    u32 chan = arg(c, 0), chain = arg(c, 1);
    bool vif1 = chan == dmac_base[1];
    st<u32>(c, chan + 0x30, chain);  // TADR
    st<u32>(c, chan + 0x20, 0);
    st<u32>(c, chan, vif1 ? 0x145 : 0x104);
    ret(c, 0u);
}

void sceDmaSendN(EeCtx* c) {
    u32 chan = arg(c, 0), addr = arg(c, 1), qwc = arg(c, 2);
    bool vif1 = chan == dmac_base[1];
    st<u32>(c, chan + 0x10, addr);
    st<u32>(c, chan + 0x20, qwc);
    st<u32>(c, chan, vif1 ? 0x101 : 0x100);
    ret(c, 0u);
}

void sceGsSetDefStoreImage(EeCtx* c) {
    u32 rec = arg(c, 0);
    for (u32 i = 0; i < 112; i += 4) st<u32>(c, rec + i, 0);
    for (u32 i = 0; i < 7; i++) st<u32>(c, rec + 4 * i, arg(c, 1 + (int)i));
    ret(c, 0u);
}

void sceGsExecStoreImage(EeCtx* c) {
    u32 rec = arg(c, 0), dst = arg(c, 1);
    u32 bp = ld<u32>(c, rec), bw = ld<u32>(c, rec + 4), psm = ld<u32>(c, rec + 8);
    u32 x0 = ld<u32>(c, rec + 12), y0 = ld<u32>(c, rec + 16);
    u32 w = ld<u32>(c, rec + 20) & 0xFFFF, h = ld<u32>(c, rec + 24) & 0xFFFF;
    u32 bytes;
    switch (psm) {
    case PSMCT32: bytes = 4; break;
    case PSMCT24: bytes = 3; break;
    case PSMCT16: case PSMCT16S: bytes = 2; break;
    default: return ret(c, -1);
    }
    GsFmt f = gs_fmt(psm);
    for (u32 y = 0; y < h; y++) {
        for (u32 x = 0; x < w; x++) {
            u32 v = gs_pixel_read(f, bp, bw, (x0 + x) & 0x7FF, (y0 + y) & 0x7FF);
            u32 at = dst + (y * w + x) * bytes;
            for (u32 b = 0; b < bytes; b++) st<u8>(c, at + b, (u8)(v >> (8 * b)));
        }
        preempt(c);
    }
    ret(c, 0u);
}
