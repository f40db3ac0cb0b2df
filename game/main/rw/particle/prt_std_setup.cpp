// The PS2 set-up of the standard emitter classes, and the scratchpad
// channel helpers of the standard callbacks.
#include "game/main/lib/sce.h"
#include "game/main/rw/particle/prtstd.h"

// Installs the standard emitter callbacks on a class and drives the two scratchpad DMA channels, 9
// into the scratchpad and 8 out of it. A start helper writes the address and count registers first
// and CHCR last, because its 0x100 bit starts the transfer. It does not check for a running
// transfer, so the matching wait has to come before the next start on that channel.
GAME_FUNC(RpPrtStdEClassStdSetupSkyCB, 0x1560D0, SIZE_UNKNOWN) {
    enter(c, 0x1560D0);
    u32 k = arg(c, 0);
    GuestFrame f(c, RpPrtStdEmitterCallBackSet::SIZE);
    u32 set = f.addr(0);
    const std::array<u32, 11> slots = prt_std_emitter_callbacks(addr_of::RpPrtStdEmitterStdEmitSkyCB);
    for (u32 i = 0; i < 11; i++) st<u32>(c, set + 4 * i, slots[i]);
    call(c, addr_of::RpPrtStdEClassStdSetupSkyCB, addr_of::RpPrtStdEClassSetCallBack, k, 1, set);
    ret(c, k);
}

static constexpr u32 CHCR9 = 0x1000D400, MADR9 = 0x1000D410, QWC9 = 0x1000D420, SADR9 = 0x1000D480;
static constexpr u32 CHCR8 = 0x1000D000, MADR8 = 0x1000D010, QWC8 = 0x1000D020, SADR8 = 0x1000D080;
static constexpr u32 D_PCR = 0x1000E020;

void prt_spr_wait_to(EeCtx* c) {
    if (!(ld<u32>(c, CHCR9) & 0x100)) return;
    // Bit 9 of D_PCR makes CPCOND0 report channel 9; the other wait uses bit 8 for channel 8.
    st<u32>(c, D_PCR, 0x200);
    wait_cpcond0(c);
    while (ld<u32>(c, CHCR9) & 0x100) wait_event(c);
}
void prt_spr_wait_from(EeCtx* c) {
    if (!(ld<u32>(c, CHCR8) & 0x100)) return;
    st<u32>(c, D_PCR, 0x100);
    wait_cpcond0(c);
}
void prt_spr_to(EeCtx* c, u32 spr, u32 ram, u32 qwc) {
    st<u32>(c, SADR9, spr);
    st<u32>(c, MADR9, ram);
    st<u32>(c, QWC9, qwc);
    st<u32>(c, CHCR9, 0x100);
}
void prt_spr_from(EeCtx* c, u32 spr, u32 ram, u32 qwc) {
    st<u32>(c, SADR8, spr);
    st<u32>(c, MADR8, ram);
    st<u32>(c, QWC8, qwc);
    st<u32>(c, CHCR8, 0x100);
}
