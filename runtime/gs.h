// GS emulation: the GIF paths, GS registers, local memory and the frames.
#pragma once
#include "types.h"

// PATH1: a GIF packet from VU1 data memory (XGKICK) at quadword `start_qw`,
// wrapping round the memory.
void gif_path1(const u8* vu1_data, u32 start_qw);
// PATH2: VIF1 DIRECT/DIRECTHL data in stream mode.
void gif_path2(const u8* data, u32 qwc);
// PATH3: the GIF DMA channel in stream mode.
void gif_dma(const u8* data, u32 qwc);
// PATH3 in packet mode: feeds up to `qwc` quadwords, stops at the end of one
// GIF packet; returns the quadwords consumed and sets *ended.
u32 gif_dma_packet(const u8* data, u32 qwc, int* ended);

// Seals the frame's draws for the main thread at a flip.
void gpu_seal_frame();
