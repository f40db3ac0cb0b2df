// The CRI ADX voice server on the IOP side and the audio output.
#pragma once
#include "runtime/ee/memory.h"

// Shown every SIF transfer (command packets included).
void cri_adxi_dma(EeCtx* c, u32 dst, u32 size);
// The handler of RPC server 0x90000200 "cri-adxi".
u32 srv_cri_adxi(EeCtx* c, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size);

// The number of voices in use that are playing (read without the lock).
int cri_voices_playing();
// Opens the audio output once: an SDL stream of float stereo at 48 kHz on
// the default playback device. QORVEL_AUDIO=0 keeps it closed; then stream
// data is consumed by wall-clock time instead.
void cri_audio_start();
// 0 output not tried yet, -1 tried and not playing, 1 playing.
int cri_audio_state();
// Mixes `frames` stereo float frames into `out` (overwritten): the CRI
// voices, then the IOP modules' sound and the movie sound, clamped to -1..1.
// The audio callback's work for one pass; any frame count.
void cri_audio_mix(float* out, int frames);
// Rewrites the WAV dump's header with its final size and closes it; run at
// process exit when QORVEL_AUDIO_DUMP opened one. Safe to call again.
void dump_close();
// Forgets every slot, stream buffer and voice and restarts the handle
// numbers (the audio output, once open, stays open). For tests.
void cri_adxi_reset();
