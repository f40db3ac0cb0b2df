// The four EE timers, computed from host time; the host clock they and the
// COP0 Count register read; and the values the hardware-register dispatch
// synthesises for the status registers it does not keep in its images.
#pragma once
#include "runtime/ee/types.h"

// Host monotonic time in nanoseconds for the EE timers and COP0 Count:
// platform_now_ns, unless a test puts its own clock here.
extern u64 (*rt_clock_ns)();

// Timer registers of T0..T3 (0x10000000 + 0x800 x n: COUNT +0x00, MODE +0x10,
// COMP +0x20, HOLD +0x30), by address with the segment bits removed. Each
// returns 1 when the address is a timer register it served, else 0.
int timer_read(u32 addr, u32* out);
int timer_write(u32 addr, u32 value);

// GIF_STAT from the GS worker's state: FIFO full, path 3 active and output
// busy while the worker is busy, FIFO full while a GIF transfer is held back
// by PATH3 masking, M3P while VIF1 masks PATH3.
u32 mmio_gif_stat(int gs_busy, int gif_held, int path3_masked);
// VIF1_STAT: FIFO count 31 while the GS worker is busy.
u32 mmio_vif1_stat(int gs_busy);
// The GS CSR: HSINT and VSINT always set, FIELD following the vertical blanks.
u32 mmio_csr(u32 vblanks);

// Where the register dispatch hands a flip (DISPFB1/DISPFB2 write) and a
// completed VIF1 FIFO quadword: dmac_gs_flip and dmac_vif1_fifo, unless a
// test watches them.
extern void (*mmio_flip_fn)();
extern void (*mmio_vif1_fifo_fn)(const void* qw);
