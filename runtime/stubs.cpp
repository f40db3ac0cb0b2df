// Seams of areas that are not built yet. Each gives the neutral behaviour the
// callers can live with, and goes away when its area lands.
#include <cstdio>

#include "cpu.h"
#include "discord.h"
#include "kernel.h"

// ---- EE kernel ----
u32 kernel_vblank_count() { return 0; }
int kernel_token_holder() { return -1; }

// ---- Presence ----
void discord_note_dll(const char*) {}

// ---- Hardware registers: until they are modelled every address outside RAM
// and the scratchpad is unmapped.
u32 rt_mmio_read(EeCtx* c, u32 addr, int len) {
    rt_fatal(c, "read%d from unmapped address %08X", len * 8, addr);
}
void rt_mmio_write(EeCtx* c, u32 addr, int len, u64) {
    rt_fatal(c, "write%d to unmapped address %08X", len * 8, addr);
}
void rt_mmio_read128(EeCtx* c, u32 addr, void* dst) {
    u32* w = (u32*)dst;
    for (int i = 0; i < 4; i++) w[i] = rt_mmio_read(c, addr + 4 * i, 4);
}
void rt_mmio_write128(EeCtx* c, u32 addr, const void* src) {
    const u64* d = (const u64*)src;
    rt_mmio_write(c, addr, 8, d[0]);
    rt_mmio_write(c, addr + 8, 8, d[1]);
}
