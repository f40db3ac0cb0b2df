// The SPU2 sound processor: two cores of 24 ADPCM voices over 2 MiB of
// sound memory, with an envelope per voice, a reverb per core and a
// streamed PCM input per core, mixed into 48 kHz float stereo.
#pragma once
#include "runtime/ee/types.h"

constexpr u32 SPU2_RAM_SIZE = 0x200000;
constexpr u32 SPU2_RAM_MASK = SPU2_RAM_SIZE - 1;
constexpr int SPU2_VOICES = 24;
constexpr int SPU2_MIX_MAX = 256;  // frames one spu2_mix call produces at most

// Entries are the sound library's 16-bit codes: bit 0 the core, bits 1-5 the
// voice (24-31 count as 0-7), bits 8-15 the register.
void spu2_init();
void spu2_set_param(u32 entry, u32 value);
u32 spu2_get_param(u32 entry);
void spu2_set_switch(u32 entry, u32 value);
u32 spu2_get_switch(u32 entry);
void spu2_set_addr(u32 entry, u32 addr);
u32 spu2_get_addr(u32 entry);
void spu2_set_core_attr(u32 entry, u32 on);
u32 spu2_get_core_attr(u32 entry);
// Loads the reverb preset `mode` (low byte 0-9; others are ignored) with
// the two depths; modes 7 and 8 derive their echo from delay and feedback.
// Bit 8 of `mode` also clears the work area.
void spu2_set_effect(u32 core, u32 mode, s16 depth_left, s16 depth_right, s32 delay, s32 feedback);
// Byte copies into and out of sound memory; addresses wrap at 2 MiB.
void spu2_write_ram(u32 addr, const void* data, u32 size);
void spu2_read_ram(u32 addr, void* buffer, u32 size);
// Streamed PCM input from IOP memory: mode 0 starts (bit 4 loops), 2 stops.
u32 spu2_block_trans(u32 core, u32 mode, u32 iop_addr, u32 size);
// 0 when idle; else bit 24 once the second half plays, and the IOP address
// being read (24 bits).
u32 spu2_block_status(u32 core);
// The cores whose IRQ fired since the last call (bit c = core c), cleared.
u32 spu2_take_irq();
// Adds min(count, 256) mixed frames (left, right floats) into `out`.
void spu2_mix(float* out, int count);

// Decodes one 16-byte ADPCM block into 28 samples with the history
// {newest, older}, which it updates. The mixer's own decoder.
void spu2_decode_block(const u8* block, s16 hist[2], s16 out[28]);

// Called when a streamed input crosses half its size or reaches its end
// (the IOP's transfer-end interrupt unless a test fixture replaces it).
extern void (*spu2_trans_done)(int core);
