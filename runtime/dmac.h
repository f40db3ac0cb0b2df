// The DMA controller and the GS worker thread that runs VIF1 and GIF transfers.
#pragma once
#include <atomic>

#include "types.h"

// Register reads and writes of 0x10008000-0x1000EFFF. dmac_write returns 1
// when the address is a DMA register it handled.
u32 dmac_read(u32 addr);
int dmac_write(u32 addr, u32 value);
// One quadword written to the VIF1 FIFO register 0x10005000.
void dmac_vif1_fifo(const void* qw);
// 1 while the GS worker has work outstanding.
int dmac_gs_busy();
// 1 while a GIF transfer is held back by PATH3 masking.
int dmac_gif_held();
// The game has set the display buffer of a new picture.
void dmac_gs_flip();
// The DMA condition tested by the coprocessor-0 branch.
int rt_cpcond0();

// 1 while VIF1 has PATH3 masked (MSKPATH3); read by the register dispatch.
extern std::atomic<int> gif_path3_masked;
